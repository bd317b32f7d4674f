/*
 * Builds the resting title once, at construction, and lets a notice replace it until a deadline
 * that notice() sets and due() clears.
 */
#include "host/title.h"

#include <filesystem>
#include <system_error>

namespace host {

namespace {

constexpr const char* program_title = "Calvora Nestplan for PCs";

} // namespace

std::string drive_c_dir(const Options& options) {
    for (const pc::DriveMount& d : options.machine.drives) {
        if (d.letter != 'C') continue;
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(d.dir, ec);
        // A path that cannot be made absolute is shown as the option gave it.
        return ec ? d.dir : absolute.lexically_normal().string();
    }
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

HostTitle::HostTitle(const Options& options) : base_(program_title) {
    const std::string c = drive_c_dir(options);
    if (!c.empty()) base_ += " - drive C: is " + c;
}

std::string HostTitle::notice(std::string_view line, uint64_t now_us) {
    until_us_ = now_us + notice_us;
    // Zero stands for no notice, so a deadline that wraps to 0 becomes 1.
    if (until_us_ == 0) until_us_ = 1;
    return std::string(program_title) + " - " + std::string(line);
}

std::optional<std::string> HostTitle::due(uint64_t now_us) {
    // A notice at 1'000'000 ends at 7'000'000: asking at 6'999'999 gives nothing.
    if (until_us_ == 0 || now_us < until_us_) return std::nullopt;
    until_us_ = 0;
    return base_;
}

} // namespace host
