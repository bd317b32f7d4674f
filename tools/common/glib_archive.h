// The library archive as the archive tool writes and reads it: a directory of 17-byte
// entries (32-bit offset, 13-byte 8.3 name) behind its 16-bit length, then the member
// records (32-bit length, content); plain, or appended to a DOS executable behind
// "GLIB" and two bytes. All numbers little-endian.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tools {

using Bytes = std::vector<uint8_t>;

inline constexpr std::size_t glib_max_members = 512;
// The two bytes between "GLIB" and the directory: the layout version of this builder.
inline constexpr uint8_t glib_layout_version[2] = {0x01, 0x00};

struct GlibMember {
    std::string name;   // upper-case 8.3 name
    Bytes content;
};

// The archive member name of `name` (a file name, no directory): upper case, or nullopt
// with `error` set when it is not an 8.3 name as it stands.
std::optional<std::string> glib_member_name(const std::string& name, std::string& error);

// The plain archive of `members`, in their order. Refuses (nullopt, `error`) a name
// that is not 8.3, a duplicate name (without regard to case), an empty member (the
// program reads a length of 0 as "not there"), more than 512 members, or an archive
// past 4 GB.
std::optional<Bytes> glib_build(const std::vector<GlibMember>& members, std::string& error);

// `archive` appended to the DOS executable `exe` at the size its header gives, behind
// "GLIB" and the layout version. Refuses an executable that is not one ("MZ", a size
// within the file), or that holds data past its image (it would be lost).
std::optional<Bytes> glib_append_to_executable(const Bytes& exe, const Bytes& archive, std::string& error);

// The size of a DOS executable's image from its header (pages and bytes in the last
// page), or nullopt when `exe` does not begin with a header.
std::optional<uint32_t> dos_executable_size(std::span<const uint8_t> exe);

// A small DOS program of our own: it prints a line saying what the file holds and ends.
Bytes glib_dos_stub();

// Reads an archive in either form, checking every offset and length against the file.
// Member names are checked to be 8.3 names, so they are safe to use as file names.
std::optional<std::vector<GlibMember>> glib_parse(std::span<const uint8_t> file, std::string& error);

} // namespace tools
