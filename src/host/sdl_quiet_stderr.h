// Standard error sent to /dev/null for a while: the libraries under SDL (ALSA, Wayland)
// print their own complaints while SDL looks for a device, and the host reports what it
// found once, in its own words.
#pragma once
#include <fcntl.h>
#include <unistd.h>

namespace host {

class QuietStderr {
public:
    QuietStderr() : saved_(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

} // namespace host
