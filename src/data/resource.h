// Memory files and the resource text file of named nodes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace data {

struct MemFile;
MemFile* memf_init(const char* name);
MemFile* memf_kill(MemFile* file);

int res_load(const char* name);
void res_kill();
void use_res_file(const char* name);
const char* res_loaded_name();     // the name last loaded through use_res_file, "" for none
int res_find(const char* node);
int res_getline(char* buffer, std::size_t size);
void res_reset();

} // namespace data
