// The DOS file layer and the library archive.
#pragma once
#include <cstdint>

namespace data {

int file_open(const char* name, int mode);
int file_close(int handle);
int file_read(int handle, void* buffer, unsigned count);
int file_write(int handle, const void* buffer, unsigned count);
int32_t file_seek(int handle, int32_t offset, int origin);
int file_create(const char* name, unsigned attributes);

int glib_open(const char* name);
int32_t glib_find(const char* name);
int glib_handle();
void glib_reset();

} // namespace data
