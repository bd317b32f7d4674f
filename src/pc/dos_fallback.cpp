/*
 * Remembers one host directory that stands behind the root of one drive, and finds plain files in
 * it by DOS name. set_fallback_dir must come after the drives are set up, because it records the
 * drive that is current at that moment; fallback_find answers for that drive alone.
 * choose_data_dir picks a directory but does not install it.
 */
#include "pc/dos_fallback.h"

#include "pc/dos_drives.h"
#include "pc/dos_names.h"

namespace fs = std::filesystem;

namespace pc::dos {

namespace {

struct Fallback {
    fs::path dir;         // canonical; empty: none
    uint8_t drive = 0;    // the drive whose root it stands behind
};
Fallback fallback;

// lexically_relative compares text only, so both paths must be canonical. Under /d, /d/a gives "a"
// and passes, /e gives "../e" and fails, and /d itself gives "." and fails.
bool inside(const fs::path& root, const fs::path& p) {
    const fs::path rel = p.lexically_relative(root);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

} // namespace

void set_fallback_dir(const std::string& host_dir) {
    // Cleared first, so a bad directory leaves no fallback instead of the former one.
    fallback = Fallback{};
    if (host_dir.empty()) return;
    std::error_code ec;
    fs::path dir = fs::canonical(host_dir, ec);
    if (ec || !is_dir(dir)) return;
    fallback.dir = std::move(dir);
    fallback.drive = drives_current();
}

fs::path fallback_dir() { return fallback.dir; }

std::optional<fs::path> fallback_find(uint8_t drive, const std::vector<std::string>& dirs,
                                      const std::string& dos_name) {
    if (fallback.dir.empty() || drive != fallback.drive || !dirs.empty() || dos_name.empty()) return std::nullopt;
    std::error_code ec;
    std::optional<fs::path> found;
    std::string found_host;
    for (fs::directory_iterator it(fallback.dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string host_name = it->path().filename().string();
        const auto name = host_visible_name(host_name);
        if (!name || *name != dos_name) continue;
        // A separate error code keeps a dangling link from setting ec, which would end the
        // directory scan.
        std::error_code link_ec;
        const fs::path target = fs::canonical(it->path(), link_ec);
        if (link_ec || !inside(fallback.dir, target) || !fs::is_regular_file(target, link_ec)) continue;
        // Host names that differ only in case: the first in host byte order, as in a drive.
        if (!found || host_name < found_host) {
            found = target;
            found_host = host_name;
        }
    }
    return found;
}

std::string choose_data_dir(const std::string& option, const fs::path& executable,
                            const std::string& build_data_dir) {
    if (!option.empty()) return option;
    if (!executable.empty()) {
        // An executable /usr/bin/x leads to /usr/bin/../share/nestplan, returned as
        // /usr/share/nestplan.
        const fs::path installed = executable.parent_path() / ".." / "share" / "nestplan";
        if (is_dir(installed)) return installed.lexically_normal().string();
    }
    if (is_dir(build_data_dir)) return build_data_dir;
    return {};
}

std::string choose_data_dir(const std::string& option, const std::string& build_data_dir) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path skips the installed directory.
    return choose_data_dir(option, ec ? fs::path{} : self, build_data_dir);
}

void fallback_reset() { fallback = Fallback{}; }

} // namespace pc::dos
