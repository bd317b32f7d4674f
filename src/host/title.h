// The title a window or a terminal shows: the program's name and the host directory
// that is drive C:, so that the user knows where workbooks are saved; for a few seconds
// after a notice (where a print-out went, why printing failed), that line instead.
#pragma once
#include "host/options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The host directory that drive C: shows in this run: the --drive=C= directory, else
// the start directory.
std::string drive_c_dir(const Options& options);

class HostTitle {
public:
    static constexpr uint64_t notice_us = 6'000'000;   // how long a notice stays

    explicit HostTitle(const Options& options);
    const std::string& base() const { return base_; }
    // The title while `line` is shown, from `now_us` on.
    std::string notice(std::string_view line, uint64_t now_us);
    // The title to show once a notice's time is over (asked at `now_us`), once; else nothing.
    std::optional<std::string> due(uint64_t now_us);
    // When a notice's time is over; the largest value while none is shown.
    uint64_t until_us() const { return until_us_ == 0 ? ~uint64_t{0} : until_us_; }

private:
    std::string base_;
    uint64_t until_us_ = 0;   // 0: no notice shown
};

} // namespace host
