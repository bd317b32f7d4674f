// A thin layer over the DOS handle services that every loader uses. Each call returns
// -1 on failure; the DOS error code is not kept.
#pragma once
#include <cstdint>

namespace data {

int file_open(const char* name, int mode);                 // mode 0 = read only
int file_close(int handle);                                // 0
int file_read(int handle, void* buffer, unsigned count);   // bytes read; count at most 65535
int file_write(int handle, const void* buffer, unsigned count);
int32_t file_seek(int handle, int32_t offset, int origin); // origin 0 start, 1 current, 2 end
int file_create(const char* name, unsigned attributes);

// Writes a string to DOS standard output (handle 1) or standard error (handle 2) as the
// C library's text streams do, each "\n" as CR LF.
void file_puts(int handle, const char* text);

} // namespace data
