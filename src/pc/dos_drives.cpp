/*
 * Keeps the drive table and turns DOS paths into host paths. parse_path works on text alone,
 * starting from the stored current drive and directory; resolve_dir then walks the resulting names
 * through find_entry, one host directory at a time. Lookups and listings both go through visible,
 * which orders the DOS names, and usable, which rejects targets outside the drive's canonical
 * root. drives_reset fills the shared table from the machine configuration, so it has to run
 * before the rest is of use.
 */
#include "pc/dos_drives.h"

#include "pc/dos.h"
#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace fs = std::filesystem;

namespace pc::dos {

namespace {

struct Drive {
    bool mounted = false;
    fs::path dir;                    // absolute host directory as configured
    bool read_only = false;          // mounted read-only: every write is refused
    bool write_protect = false;      // injected fault, may be lifted at any time
    std::vector<std::string> cwd;    // current directory, DOS names from the root
    std::shared_ptr<MemoryFiles> memory;   // a drive in memory: its files, not `dir`
};

struct Drives {
    std::array<Drive, drive_count> drive;
    uint8_t current = 2;
};
Drives drives;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool separator(char c) { return c == '\\' || c == '/'; }

// Both paths must be canonical and root not empty, which the callers check first. The prefix must
// end at a separator: under root /a/b, /a/b/c passes and /a/bc does not. A root of "/" already
// ends in one.
bool inside(const fs::path& root, const fs::path& p) {
    const std::string& r = root.native();
    const std::string& s = p.native();
    if (s.size() < r.size() || s.compare(0, r.size(), r) != 0) return false;
    if (s.size() == r.size()) return true;
    return r.back() == '/' || s[r.size()] == '/';
}

// The canonical target of a host entry when it stays inside the drive and is a plain
// file or a directory; nullopt otherwise.
std::optional<HostEntry> usable(const fs::path& root, const fs::path& link, std::string dos_name) {
    std::error_code ec;
    // canonical follows symbolic links and fails on dangling ones, so the inside test sees where
    // the entry leads, not where it sits.
    fs::path target = fs::canonical(link, ec);
    if (ec || !inside(root, target)) return std::nullopt;
    const auto st = fs::status(target, ec);
    if (ec) return std::nullopt;
    if (!fs::is_regular_file(st) && !fs::is_directory(st)) return std::nullopt;
    return HostEntry{std::move(dos_name), link, std::move(target), fs::is_directory(st)};
}

struct Candidate {
    std::string dos_name;
    std::string host_name;
    fs::path link;
};

std::vector<Candidate> visible(const fs::path& dir) {
    std::vector<Candidate> out;
    std::error_code ec;
    // A failed open or step sets ec and ends the loop, so an unreadable directory yields what was
    // gathered so far, possibly nothing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string host_name = it->path().filename().string();
        if (auto name = host_visible_name(host_name))
            out.push_back({std::move(*name), std::move(host_name), it->path()});
    }
    // Equal DOS names become neighbours, lowest host name first. find_entry depends on that order
    // for its choice and list_entries for dropping duplicates.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
    });
    return out;
}

} // namespace

// The host is asked on each call, so a directory that disappears makes its drive not_ready until
// it returns.
DriveState drive_state(uint8_t drive) {
    if (drive >= drive_count || !drives.drive[drive].mounted) return DriveState::absent;
    if (drives.drive[drive].memory) return DriveState::ready;
    std::error_code ec;
    return fs::is_directory(drives.drive[drive].dir, ec) ? DriveState::ready : DriveState::not_ready;
}

fs::path drive_root(uint8_t drive) {
    if (drive_state(drive) != DriveState::ready || drives.drive[drive].memory) return {};
    std::error_code ec;
    fs::path root = fs::canonical(drives.drive[drive].dir, ec);
    return ec ? fs::path{} : root;
}

// The pointer is borrowed: the table holds a shared reference, which drives_reset lets go.
MemoryFiles* drive_memory(uint8_t drive) {
    return drive < drive_count ? drives.drive[drive].memory.get() : nullptr;
}

bool drive_write_protected(uint8_t drive) {
    return drive < drive_count && (drives.drive[drive].read_only || drives.drive[drive].write_protect);
}

bool drive_read_only_mount(uint8_t drive) {
    return drive < drive_count && drives.drive[drive].read_only;
}

// Lifting the fault leaves read_only alone, so a read-only mount stays protected.
void drive_set_write_protect(uint8_t drive, bool on) {
    if (drive < drive_count) drives.drive[drive].write_protect = on;
}

uint8_t drives_current() { return drives.current; }
void drives_set_current(uint8_t drive) {
    if (drive < drive_count) drives.current = drive;
}

const std::vector<std::string>& drive_cwd(uint8_t drive) {
    static const std::vector<std::string> none;
    return drive < drive_count ? drives.drive[drive].cwd : none;
}

void drive_set_cwd(uint8_t drive, std::vector<std::string> dirs) {
    if (drive < drive_count) drives.drive[drive].cwd = std::move(dirs);
}

std::string join_dirs(const std::vector<std::string>& dirs) {
    std::string out;
    for (const auto& d : dirs) {
        if (!out.empty()) out += '\\';
        out += d;
    }
    return out;
}

// The path is split into parts; each but the last must name a directory, and kind decides how the
// last is read. The drive letter need not be mounted. After an error, out may hold a partial
// result.
uint16_t parse_path(const char* path, PathKind kind, DosPath& out) {
    const uint16_t bad_name = kind == PathKind::directory ? path_not_found : file_not_found;
    out = DosPath{};
    out.drive = drives.current;
    if (!path) return bad_name;
    std::string_view p(path);
    if (p.size() > 127) return path_not_found;
    bool had_drive = false;
    if (p.size() >= 2 && p[1] == ':') {
        const char letter = upper(p[0]);
        if (letter < 'A' || letter > 'Z') return path_not_found;
        out.drive = static_cast<uint8_t>(letter - 'A');
        p.remove_prefix(2);
        had_drive = true;
    }
    if (p.empty() && !had_drive) return bad_name;
    const bool absolute = !p.empty() && separator(p.front());
    // "\X" starts from the root, while "X" or "C:X" starts from the drive's current directory.
    if (absolute) p.remove_prefix(1);
    else out.dirs = drive_cwd(out.drive);

    std::vector<std::string_view> parts;
    // "A\B" gives A and B, "DATA\" gives DATA and an empty part, and "A\\B" has an empty part in
    // the middle, which is refused below. A bare "\" or "C:" gives no parts and so names a
    // directory.
    while (!p.empty()) {
        const auto cut = std::find_if(p.begin(), p.end(), separator) - p.begin();
        parts.push_back(p.substr(0, cut));
        if (static_cast<std::size_t>(cut) == p.size()) break;
        p.remove_prefix(cut + 1);
        if (p.empty()) parts.push_back({});   // a trailing separator
    }

    auto step = [&](std::string_view part) -> bool {
        if (part == ".") return true;
        if (part == "..") {   // at the root, ".." stays at the root
            if (!out.dirs.empty()) out.dirs.pop_back();
            return true;
        }
        auto name = dos_name(part);
        if (!name) return false;
        out.dirs.push_back(std::move(*name));
        return true;
    };

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        if (!last || kind == PathKind::directory) {
            if (part.empty()) {
                if (last) break;   // "DATA\" names the directory DATA
                return path_not_found;
            }
            if (!step(part)) return path_not_found;
            continue;
        }
        if (part.empty()) {
            if (kind == PathKind::file) return path_not_found;
            break;   // a pattern of nothing matches nothing
        }
        // For a file, "." or ".." acts on dirs and leaves the name empty, so the path names a
        // directory; a pattern keeps the dots as its name.
        if (part == "." || part == "..") {
            if (kind == PathKind::pattern) {
                out.name = std::string(part);
            } else {
                step(part);
            }
            break;
        }
        // Devices are recognised before dos_name can alter the part, and the name is kept as
        // typed.
        if (kind == PathKind::file) {
            out.device = device_name(part);
            if (out.device != Device::none) {
                out.name = std::string(part);
                break;
            }
        }
        auto name = dos_name(part, kind == PathKind::pattern);
        if (!name) return file_not_found;
        out.name = std::move(*name);
    }
    // Measured after ".." has been applied, so only the final directory counts.
    if (join_dirs(out.dirs).size() > max_directory_chars) return path_not_found;
    return ok;
}

std::optional<fs::path> resolve_dir(uint8_t drive, const std::vector<std::string>& dirs) {
    fs::path cur = drive_root(drive);
    if (cur.empty()) return std::nullopt;
    for (const auto& d : dirs) {
        auto entry = find_entry(drive, cur, d);
        if (!entry || !entry->directory) return std::nullopt;
        // The walk goes on from the canonical target. find_entry checks each level against the
        // drive root, so a link leading outside stops the walk with nullopt.
        cur = entry->target;
    }
    return cur;
}

std::optional<HostEntry> find_entry(uint8_t drive, const fs::path& dir, const std::string& dos_name) {
    const fs::path root = drive_root(drive);
    if (root.empty()) return std::nullopt;
    for (auto& c : visible(dir)) {
        if (c.dos_name != dos_name) continue;
        // An unusable entry does not end the search: if DATA is a dangling link and data a real
        // directory, data is returned.
        if (auto entry = usable(root, c.link, std::move(c.dos_name))) return entry;
    }
    return std::nullopt;
}

std::vector<HostEntry> list_entries(uint8_t drive, const fs::path& dir) {
    std::vector<HostEntry> out;
    const fs::path root = drive_root(drive);
    if (root.empty()) return out;
    for (auto& c : visible(dir)) {
        // Thanks to the sorting, a look at the last accepted entry is enough. One rejected by
        // usable was not added, so its twin still gets a turn.
        if (!out.empty() && out.back().dos_name == c.dos_name) continue;
        if (auto entry = usable(root, c.link, std::move(c.dos_name))) out.push_back(std::move(*entry));
    }
    return out;
}

void drives_reset() {
    drives = Drives{};
    const Config& config = machine_config();
    std::error_code ec;
    if (config.drives.empty()) {
        Drive& c = drives.drive[2];
        c.mounted = true;
        c.dir = fs::current_path(ec);
        if (ec) c.mounted = false;
    }
    for (const DriveMount& mount : config.drives) {
        const char letter = upper(mount.letter);
        if (letter < 'A' || letter > 'Z') continue;
        Drive& d = drives.drive[letter - 'A'];
        d.mounted = true;
        // Made absolute now, so a later change of the host's working directory does not move the
        // drive.
        d.dir = fs::absolute(mount.dir, ec);
        if (ec) d.dir = mount.dir;
        d.read_only = mount.read_only;
        d.memory = mount.memory;
    }
    for (char c : config.faults.write_protect) {
        const char letter = upper(c);
        if (letter >= 'A' && letter <= 'Z') drives.drive[letter - 'A'].write_protect = true;
    }
    const char wanted = upper(config.current_drive);
    if (wanted >= 'A' && wanted <= 'Z' && drives.drive[wanted - 'A'].mounted) {
        drives.current = static_cast<uint8_t>(wanted - 'A');
    } else {
        // The lowest mounted letter takes over: with D and F mounted and A wanted, drive 3 becomes
        // current. With nothing mounted, current stays at 2.
        for (uint8_t i = 0; i < drive_count; ++i)
            if (drives.drive[i].mounted) {
                drives.current = i;
                break;
            }
    }
}

} // namespace pc::dos
