// The resource text file of named nodes: one file loaded at a time, its headers ("*name"
// at a line start) indexed, sorted without regard to case and found by binary search.
#pragma once
#include "data/memfile.h"

#include <cstddef>
#include <cstdint>

namespace data {

int res_load(const char* name);      // replaces the loaded file; 0 (failures end the program)
void res_kill();                     // releases the loaded file
void use_res_file(const char* name); // res_load unless `name` (compared with case) is loaded
const char* res_loaded_name();       // the name last loaded through use_res_file, "" for none
// 1 with the read position at the node's first body line, or 0 (position unchanged).
int res_find(const char* node);
// Copies the next line of the current node (at most size - 1 characters, terminated) and
// returns 1, or returns 0 when the node is exhausted.
int res_getline(char* buffer, std::size_t size);
int res_node_count();
void res_reset();                    // releases the file and forgets every state (tests)

// Indexes `file` as the loaded text (line ends become NULs); used by res_load.
void res_index(MemFile* file);

} // namespace data
