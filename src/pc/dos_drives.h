// The drives of the stand-in DOS: host directories shown under drive letters, the
// current drive and the current directory of each drive, and DOS paths turned into
// host paths that never leave the directory a drive shows.
#pragma once
#include "pc/dos_names.h"
#include "pc/machine.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pc::dos {

constexpr int drive_count = 26;
// DOS keeps a directory path of at most 64 characters with its leading "\".
constexpr std::size_t max_directory_chars = 63;

// absent: no drive of that letter; not_ready: a drive whose host directory is missing
// (a drive without its diskette); ready: the host directory is there.
enum class DriveState { absent, not_ready, ready };

DriveState drive_state(uint8_t drive);             // 0 = A; a drive in memory is always ready
std::filesystem::path drive_root(uint8_t drive);   // canonical host directory; empty unless ready
                                                   // (and for a drive in memory)
MemoryFiles* drive_memory(uint8_t drive);          // the files of a drive in memory; nullptr for others
bool drive_write_protected(uint8_t drive);         // a read-only mount or an injected fault
bool drive_read_only_mount(uint8_t drive);
void drive_set_write_protect(uint8_t drive, bool on);
uint8_t drives_current();
void drives_set_current(uint8_t drive);
const std::vector<std::string>& drive_cwd(uint8_t drive);
void drive_set_cwd(uint8_t drive, std::vector<std::string> dirs);
std::string join_dirs(const std::vector<std::string>& dirs);   // "DATA\SUB"

// What a path names after DOS has read it, before any host access.
enum class PathKind { file, pattern, directory };
struct DosPath {
    uint8_t drive = 0;
    std::vector<std::string> dirs;   // the directory, from the root, in DOS names
    std::string name;                // the final name or pattern; empty: the directory itself
    Device device = Device::none;    // the final name is a device ("PRN", "NUL" ...)
};
// Reads `path` (drive letter, "\" or "/", ".", "..", 8.3 truncation). Returns 0, or
// 2 / 3 as DOS answers for a name or a path it refuses.
uint16_t parse_path(const char* path, PathKind kind, DosPath& out);

// A host directory entry as DOS sees it.
struct HostEntry {
    std::string dos_name;               // upper-case 8.3 name
    std::filesystem::path link;         // the entry in its host directory
    std::filesystem::path target;       // where it leads, canonical, inside the drive
    bool directory = false;
};

// The host directory of `dirs` on a ready drive; nullopt when a part is missing.
std::optional<std::filesystem::path> resolve_dir(uint8_t drive, const std::vector<std::string>& dirs);
// The entry named `dos_name` in the host directory `dir` of the drive, found without
// regard to case; entries leading outside the drive, dangling links and special files
// are not there.
std::optional<HostEntry> find_entry(uint8_t drive, const std::filesystem::path& dir,
                                    const std::string& dos_name);
// Every entry DOS sees in `dir`, sorted by DOS name (host names that differ only in
// case: the first in host byte order).
std::vector<HostEntry> list_entries(uint8_t drive, const std::filesystem::path& dir);

void drives_reset();   // power-on state under machine_config()

} // namespace pc::dos
