#include "host/terminal_host.h"

#include "host/terminal_keys.h"
#include "host/terminal_screen.h"
#include "host/title.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

constexpr uint64_t forever = ~uint64_t{0};
constexpr uint64_t frame_interval_us = 33'000;   // a terminal redraws at most 30 times a second
constexpr uint64_t escape_wait_us = 40'000;      // a lone ESC is the Esc key after this
constexpr uint64_t bell_interval_us = 250'000;   // refused keys in a row ring once

// What must be put back, reachable from the signal handlers.
struct SavedTerminal {
    bool active = false;
    termios attributes{};
    volatile std::sig_atomic_t title_set = 0;   // the terminal's own title was saved (pushed)
};
SavedTerminal saved;
volatile std::sig_atomic_t resized = 0;

constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?1l\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

void write_all(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

constexpr char title_push[] = "\x1b[22;0t";   // xterm: save the title ...
constexpr char title_pop[] = "\x1b[23;0t";    // ... and put it back

// Shows `title` as the terminal's title (OSC 2); control characters of a directory's
// name are not sent to the terminal. The terminal's own title is saved the first time.
void show_title(std::string_view title) {
    std::string out;
    if (!saved.title_set) {
        out = title_push;
        saved.title_set = 1;
    }
    out += "\x1b]2;";
    for (const char c : title) out += static_cast<uint8_t>(c) < 0x20 || c == 0x7F ? '?' : c;
    out += '\x07';
    write_all(out.data(), out.size());
}

// Async-signal-safe: only write and tcsetattr.
void restore_terminal() {
    if (!saved.active) return;
    saved.active = false;
    write_all(leave_sequence, sizeof leave_sequence - 1);
    if (saved.title_set) write_all(title_pop, sizeof title_pop - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.attributes);
}

void on_fatal_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_resize(int) { resized = 1; }

constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV, SIGBUS, SIGABRT, SIGILL};

TermColours colours_of_terminal() {
    const char* ct = std::getenv("COLORTERM");
    if (ct && (std::strstr(ct, "truecolor") || std::strstr(ct, "24bit"))) return TermColours::truecolor;
    const char* term = std::getenv("TERM");
    if (term && std::strstr(term, "256")) return TermColours::xterm256;
    if (term && std::strcmp(term, "linux") == 0) return TermColours::basic16;
    return TermColours::xterm256;
}

class TerminalHost final : public Host {
public:
    explicit TerminalHost(const Options& options)
        : mute_(options.mute), colours_(colours_of_terminal()), start_(std::chrono::steady_clock::now()),
          title_(options) {}
    ~TerminalHost() override {
        restore_terminal();
        if (!console_.empty()) write_all(console_.data(), console_.size());
        if (!notices_.empty()) std::fputs(notices_.c_str(), stderr);
    }

    bool open(std::string& error);

    uint64_t now_us() override {
        const auto d = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }
    void wait_until(uint64_t t_us) override { run_until(t_us, false); }
    void wait_key() override { run_until(forever, true); }
    void idle(uint64_t until_us) override { run_until(until_us, true); }
    void speaker(bool, uint32_t) override {}
    void retrace() override {
        read_input(0);
        show_if_due(now_us());
    }
    // What the program writes to the DOS console is shown once the terminal is back.
    void console_out(std::string_view bytes) override { console_.append(bytes); }
    // In the title for a few seconds; on standard error at once unless that is the
    // terminal the screen is drawn on (then once the terminal is back).
    void notice(std::string_view line) override {
        if (saved.active) show_title(title_.notice(line, now_us()));
        if (saved.active && isatty(STDERR_FILENO)) notices_ += "nestplan: " + std::string(line) + "\n";
        else Host::notice(line);
    }
    void trace(std::string_view line) override {
        // The error sound (effect 128) rings the bell; other sounds stay silent.
        if (!mute_ && line.starts_with("sound 128 ")) {
            const uint64_t now = now_us();
            if (now - last_bell_us_ >= bell_interval_us || last_bell_us_ == 0) {
                last_bell_us_ = now;
                write_all("\a", 1);
            }
        }
    }

private:
    void run_until(uint64_t deadline, bool stop_on_key);
    void read_input(uint64_t wait_us);
    void show_if_due(uint64_t now);

    bool mute_;
    TermColours colours_;
    std::chrono::steady_clock::time_point start_;
    TerminalKeyDecoder decoder_;
    uint64_t escape_since_us_ = 0;    // when the decoder began holding an escape
    TermPicture shown_;
    bool force_ = true;
    uint64_t cached_changes_ = 0;
    uint64_t next_frame_us_ = 0;
    uint64_t last_bell_us_ = 0;
    std::string console_;
    HostTitle title_;
    std::string notices_;   // for standard error once the terminal is back
};

bool TerminalHost::open(std::string& error) {
    if (!terminal_present()) {
        error = "standard input and output must be a terminal";
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &saved.attributes) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return false;
    }
    termios raw = saved.attributes;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    for (int sig : fatal_signals) std::signal(sig, on_fatal_signal);
    std::signal(SIGWINCH, on_resize);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
        error = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
        return false;
    }
    saved.active = true;
    std::atexit(restore_terminal);
    write_all(enter_sequence, sizeof enter_sequence - 1);
    show_title(title_.base());
    // Short waits (the beam's retrace) must not overshoot by the kernel's default slack.
    prctl(PR_SET_TIMERSLACK, 50'000UL, 0, 0, 0);
    return true;
}

void TerminalHost::run_until(uint64_t deadline, bool stop_on_key) {
    for (;;) {
        read_input(0);
        if (stop_on_key && pc::keyboard_pending() > 0) return;
        uint64_t now = now_us();
        show_if_due(now);
        if (const auto title = title_.due(now)) show_title(*title);
        if (now >= deadline) return;
        uint64_t wake = std::min(deadline, title_.until_us());
        const bool changed = force_ || resized || pc::video_changes() != cached_changes_;
        if (changed) wake = std::min(wake, std::max(now, next_frame_us_));
        if (decoder_.holding()) wake = std::min(wake, escape_since_us_ + escape_wait_us);
        read_input(wake > now ? wake - now : 0);
    }
}

// Reads what the terminal sent, waiting up to `wait_us` for the first byte.
void TerminalHost::read_input(uint64_t wait_us) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    timespec timeout{static_cast<time_t>(wait_us / 1'000'000), static_cast<long>(wait_us % 1'000'000) * 1000};
    const int ready = ppoll(&fd, 1, &timeout, nullptr);
    std::vector<BiosKey> keys;
    if (ready > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) {
        uint8_t buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // The terminal went away: nobody is left to answer.
            pc::machine_exit(0);
        }
        if (n > 0) {
            const bool was_holding = decoder_.holding();
            decoder_.feed(buf, static_cast<std::size_t>(n), keys);
            if (decoder_.holding() && !was_holding) escape_since_us_ = now_us();
        }
    } else if (decoder_.holding() && now_us() - escape_since_us_ >= escape_wait_us) {
        decoder_.flush(keys);
    }
    for (BiosKey k : keys) pc::keyboard_push(k.character, k.scan);
}

void TerminalHost::show_if_due(uint64_t now) {
    if (resized) {
        resized = 0;
        force_ = true;
        shown_ = TermPicture{};
    }
    const uint64_t changes = pc::video_changes();
    if (!force_ && changes == cached_changes_) return;
    if (now < next_frame_us_) return;
    winsize ws{};
    int cols = 80, rows = 25;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    }
    TermPicture next;
    if (cols < 80 || rows < 25) {
        next = picture_too_small(cols, rows);
    } else if (pc::video_text_mode()) {
        next = picture_from_text(cols, rows);
    } else {
        pc::Frame frame;
        pc::video_render(frame, false);
        next = picture_from_frame(frame, cols, rows);
    }
    cached_changes_ = changes;
    force_ = false;
    next_frame_us_ = now + frame_interval_us;
    if (next == shown_) return;
    const std::string out = picture_update(shown_, next, colours_);
    write_all(out.data(), out.size());
    shown_ = std::move(next);
}

} // namespace

bool terminal_present() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<Host> make_terminal_host(const Options& options, std::string& error) {
    auto h = std::make_unique<TerminalHost>(options);
    if (!h->open(error)) return nullptr;
    return h;
}

} // namespace host
