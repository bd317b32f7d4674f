// The library archive: a directory of named members in one file, plain or appended to a
// DOS executable behind the mark "GLIB". One archive at a time; it stays open for the run.
#pragma once
#include "data/file_layer.h"

#include <cstdint>

namespace data {

constexpr int glib_max_entries = 512;
constexpr int glib_entry_size = 17;      // 4-byte offset + 13-byte 8.3 name
constexpr int glib_name_size = 13;

// Opens the archive and reads its directory: 0, or -1 after raising a library error.
int glib_open(const char* name);
// Length of the member `name` (case-insensitive), the archive handle standing at its first
// data byte; 0 when not found or after a library error. The search starts after the entry
// last found, so duplicate names are returned in turn.
int32_t glib_find(const char* name);
int glib_handle();                       // -1 while no archive is open
int glib_count();                        // entries in the directory
void glib_reset();                       // forget the archive (tests); does not close the handle

} // namespace data
