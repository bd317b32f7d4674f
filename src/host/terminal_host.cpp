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
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace host {

namespace {

constexpr uint64_t forever = ~uint64_t{0};
constexpr uint64_t frame_interval_us = 33'000;   // a terminal redraws at most 30 times a second
constexpr uint64_t escape_wait_us = 40'000;      // a lone ESC is the Esc key after this
constexpr uint64_t bell_interval_us = 250'000;   // refused keys in a row ring once
// Input is read at least this often while the program waits in short steps (the beam's
// edges are tens of microseconds apart); reading is a call into the kernel.
constexpr uint64_t input_poll_us = 1000;
// The most that the machine's clock is let run behind the host's: a short sleep that
// wakes later than this shows the program the lateness beyond it.
constexpr uint64_t max_late_us = 1000;
constexpr unsigned long timer_slack_ns = 1000;
// How long the start waits for the terminal to say what it can draw.
constexpr int answer_wait_ms = 500;
// How long the end waits for the terminal to take the last picture.
constexpr int drain_wait_ms = 2000;

// What must be put back, reachable from the signal handlers.
struct SavedTerminal {
    bool active = false;
    termios attributes{};
    volatile std::sig_atomic_t title_set = 0;   // the terminal's own title was saved (pushed)
};
SavedTerminal saved;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_signal = 0;   // a signal that ends the run in order

// CAN first: it ends any sequence the terminal was in the middle of receiving.
constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?1l\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr char leave_sequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// What can you draw: colour registers and the largest sixel picture (XTSMGRAPHICS), the
// cell in pixels, and last the primary device attributes, which every terminal answers,
// so that their answer says all answers are in.
constexpr char question_sequence[] = "\x1b[?1;1;0S\x1b[?2;1;0S\x1b[16t\x1b[c";
constexpr char geometry_question[] = "\x1b[?2;1;0S";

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

// What shows `title` as the terminal's title (OSC 2); control characters of a
// directory's name are not sent to the terminal. The terminal's own title is saved the
// first time.
std::string title_sequence(std::string_view title) {
    std::string out;
    if (!saved.title_set) {
        out = title_push;
        saved.title_set = 1;
    }
    out += "\x1b]2;";
    for (const char c : title) out += static_cast<uint8_t>(c) < 0x20 || c == 0x7F ? '?' : c;
    out += '\x07';
    return out;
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

// SIGTERM, SIGINT and SIGHUP end the run in order, as closing the window does: the host
// sees the flag at its next wait (a sleep the signal cuts short). A second one before
// that leaves at once.
void on_stop_signal(int sig) {
    if (stop_signal != 0) {
        on_fatal_signal(sig);
        return;
    }
    stop_signal = sig;
}

void on_resize(int) { resized = 1; }

constexpr int fatal_signals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGILL};
constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGTERM};

// Without SA_RESTART: a signal cuts a sleep or a write to the terminal short.
void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, nullptr);
}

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
        drain_output();
        if (out_fd_ != STDOUT_FILENO) ::close(out_fd_);
        restore_terminal();
        if (!console_.empty()) write_all(console_.data(), console_.size());
        if (!notices_.empty()) std::fputs(notices_.c_str(), stderr);
    }

    bool open(std::string& error);

    // The machine's clock: the host's, less what the last short sleep woke late.
    uint64_t now_us() override { return real_us() - late_us_; }
    void wait_until(uint64_t t_us) override { run_until(t_us, false); }
    void wait_until_key(uint64_t t_us) override { run_until(t_us, true); }
    void wait_key() override { run_until(forever, true); }
    void idle(uint64_t until_us) override { run_until(until_us, true); }
    void speaker(bool, uint32_t) override {}
    void retrace() override {
        poll_input(false);
        show_if_due(now_us());
    }
    // What the program writes to the DOS console is shown once the terminal is back.
    void console_out(std::string_view bytes) override { console_.append(bytes); }
    // In the title for a few seconds; on standard error at once unless that is the
    // terminal the screen is drawn on (then once the terminal is back).
    void notice(std::string_view line) override {
        if (saved.active) send(title_sequence(title_.notice(line, now_us())));
        if (saved.active && isatty(STDERR_FILENO)) notices_ += "nestplan: " + std::string(line) + "\n";
        else Host::notice(line);
    }
    void trace(std::string_view line) override {
        // The error sound (effect 128) rings the bell; other sounds stay silent.
        if (!mute_ && line.starts_with("sound 128 ")) {
            const uint64_t now = now_us();
            if (now - last_bell_us_ >= bell_interval_us || last_bell_us_ == 0) {
                last_bell_us_ = now;
                send("\a");
            }
        }
    }

private:
    uint64_t real_us() const {
        const auto d = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }
    void run_until(uint64_t deadline, bool stop_on_key);
    void wait_for_input(uint64_t deadline, bool precise);
    void sleep_until(uint64_t deadline);
    void poll_input(bool now);
    void read_input();
    void after_input();
    uint64_t next_screen_change(uint64_t now) const;
    bool screen_changed() const;
    void show_if_due(uint64_t now);
    void send(std::string_view bytes);
    void flush_output();
    void drain_output();
    bool output_pending() const { return out_at_ < out_.size(); }
    void ask_terminal();
    SixelTerminal sixel_terminal(const winsize& ws) const;

    bool mute_;
    TermColours colours_;
    std::chrono::steady_clock::time_point start_;
    uint64_t late_us_ = 0;            // how far the machine's clock runs behind the host's
    uint64_t last_poll_us_ = 0;       // real time of the last look at the input
    TerminalKeyDecoder decoder_;
    uint64_t last_input_us_ = 0;      // real time the terminal last sent bytes
    TermPicture shown_;               // what the terminal shows once the output is taken
    bool force_ = true;
    uint64_t cached_changes_ = 0;
    uint64_t next_frame_us_ = 0;
    uint64_t last_bell_us_ = 0;
    std::string console_;
    HostTitle title_;
    std::string notices_;   // for standard error once the terminal is back
    // Output goes through a descriptor of its own that never blocks, so that a terminal
    // slow to take a picture holds back the next picture, never the program's clock.
    // Everything written to the terminal goes through send().
    int out_fd_ = STDOUT_FILENO;
    std::string out_;
    std::size_t out_at_ = 0;          // out_ before this was written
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
    for (int sig : fatal_signals) install(sig, on_fatal_signal);
    for (int sig : stop_signals) install(sig, on_stop_signal);
    install(SIGWINCH, on_resize);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
        error = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
        return false;
    }
    saved.active = true;
    std::atexit(restore_terminal);
    // A second open of the terminal, so that making it non-blocking leaves standard
    // output, which the shell shares, as it was.
    if (const char* name = ttyname(STDOUT_FILENO)) {
        const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) out_fd_ = fd;
    }
    write_all(enter_sequence, sizeof enter_sequence - 1);
    const std::string title = title_sequence(title_.base());
    write_all(title.data(), title.size());
    // Short waits (the beam's retrace) must not overshoot by the kernel's default slack.
    prctl(PR_SET_TIMERSLACK, timer_slack_ns, 0, 0, 0);
    ask_terminal();
    return true;
}

// Asks what the terminal can draw and waits a moment for the answers. Later answers are
// taken when they come.
void TerminalHost::ask_terminal() {
    write_all(question_sequence, sizeof question_sequence - 1);
    const uint64_t end = real_us() + uint64_t{answer_wait_ms} * 1000;
    while (!decoder_.report().attributes && !stop_signal) {
        const uint64_t now = real_us();
        if (now >= end) break;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const uint64_t wait = end - now;
        timespec timeout{static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
        if (ppoll(&fd, 1, &timeout, nullptr) <= 0) continue;
        uint8_t buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) break;
        std::vector<BiosKey> typed_early;   // keys typed before the program runs are not kept
        decoder_.feed(buf, static_cast<std::size_t>(n), typed_early);
    }
}

void TerminalHost::run_until(uint64_t deadline, bool stop_on_key) {
    for (;;) {
        poll_input(false);
        // A keystroke first goes to the program: the picture drawn now would be stale.
        if (stop_on_key && pc::keyboard_pending() > 0) return;
        const uint64_t now = now_us();
        show_if_due(now);
        if (const auto title = title_.due(now)) send(title_sequence(*title));
        if (now >= deadline) return;
        const uint64_t wake = std::min({deadline, next_screen_change(now), title_.until_us()});
        if (wake > now) wait_for_input(wake, !stop_on_key);
    }
}

// A program's delay must end on time, so its last part below two milliseconds is slept
// to its absolute deadline on the clock; input is read again within a millisecond by
// run_until. A wait for a key may end up to a millisecond late.
void TerminalHost::wait_for_input(uint64_t deadline, bool precise) {
    const uint64_t now = now_us();
    if (now >= deadline) return;
    const uint64_t us = deadline - now;
    if (precise && us < 2000) {
        sleep_until(deadline);
        return;
    }
    const uint64_t wait = precise ? us - 1000 : us;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {out_fd_, POLLOUT, 0}};
    const nfds_t count = output_pending() ? 2 : 1;
    const uint64_t capped = std::min<uint64_t>(wait, 1'000'000'000'000ull);
    timespec timeout{static_cast<time_t>(capped / 1'000'000), static_cast<long>(capped % 1'000'000) * 1000};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    last_poll_us_ = real_us();
    if (ready > 0) {
        if (count == 2 && fds[1].revents) flush_output();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
    }
    after_input();
}

// The program waits this way for the beam: a status-port loop sleeps to the beam's next
// edge, a few tens of microseconds at a time, and a cell write waits for a horizontal
// retrace, which lasts 16 us. A sleep wakes some tens of microseconds late, past such a
// retrace, which would make every cell write wait for the line after. So the machine is
// woken at its deadline: the lateness of the wake (up to max_late_us) is taken out of the
// machine's clock, and the next sleep aims at its deadline on the host's clock, which
// takes that lateness back. The beam keeps its real pace and nothing spins.
void TerminalHost::sleep_until(uint64_t deadline) {
    if (real_us() < deadline) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            (start_ + std::chrono::microseconds(deadline)).time_since_epoch())
                            .count();
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR && !stop_signal) {
        }
    }
    late_us_ = std::min(real_us() - deadline, max_late_us);
    after_input();
}

// Looks at the input (at most every input_poll_us unless `now`): reads what came, hands
// out a held escape once the terminal has been quiet, and ends the run on a stop signal.
void TerminalHost::poll_input(bool now) {
    const uint64_t t = real_us();
    if (!now && t - last_poll_us_ < input_poll_us && !stop_signal) return;
    last_poll_us_ = t;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {out_fd_, POLLOUT, 0}};
    const nfds_t count = output_pending() ? 2 : 1;
    timespec zero{0, 0};
    if (ppoll(fds, count, &zero, nullptr) > 0) {
        if (count == 2 && fds[1].revents) flush_output();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
    }
    after_input();
}

void TerminalHost::read_input() {
    uint8_t buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal went away: nobody is left to answer.
        if (!stop_signal) pc::machine_exit(0);
        return;
    }
    if (n < 0) return;
    last_input_us_ = real_us();
    const TerminalReport before = decoder_.report();
    std::vector<BiosKey> keys;
    decoder_.feed(buf, static_cast<std::size_t>(n), keys);
    for (BiosKey k : keys) pc::keyboard_push(k.character, k.scan);
    // A late answer about graphics: draw the screen anew the way it allows.
    if (!(decoder_.report() == before)) force_ = true;
}

void TerminalHost::after_input() {
    if (stop_signal) pc::machine_exit(128 + stop_signal);
    // Ctrl-T then q: the run ends at once, as when the window is closed.
    if (decoder_.quit_requested()) pc::machine_exit(0);
    if (decoder_.holding() && real_us() - last_input_us_ >= escape_wait_us) {
        std::vector<BiosKey> keys;
        decoder_.flush(keys);
        for (BiosKey k : keys) pc::keyboard_push(k.character, k.scan);
    }
}

bool TerminalHost::screen_changed() const {
    return force_ || resized || pc::video_changes() != cached_changes_;
}

// The next moment anything must happen without input: a picture that is due (once the
// terminal has taken the last one), or a held escape that becomes the Esc key.
uint64_t TerminalHost::next_screen_change(uint64_t now) const {
    uint64_t wake = forever;
    if (screen_changed() && !output_pending()) wake = std::max(now, next_frame_us_);
    if (decoder_.holding()) {
        const uint64_t real = real_us();
        const uint64_t quiet = real - last_input_us_;
        wake = std::min(wake, now + (quiet >= escape_wait_us ? 0 : escape_wait_us - quiet));
    }
    return wake;
}

void TerminalHost::show_if_due(uint64_t now) {
    if (output_pending()) return;   // the terminal is still taking the last picture
    if (resized) {
        resized = 0;
        force_ = true;
        shown_ = TermPicture{};
        // The largest sixel picture may grow or shrink with the window.
        if (decoder_.report().sixel) send(geometry_question);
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
        const SixelTerminal sixel = sixel_terminal(ws);
        next = sixel.cell_width > 0 ? picture_sixel(frame, cols, rows, sixel) : picture_from_frame(frame, cols, rows);
    }
    cached_changes_ = changes;
    force_ = false;
    next_frame_us_ = now + frame_interval_us;
    if (next == shown_) return;
    send(picture_update(shown_, next, colours_, sixel_terminal(ws).registers));
    shown_ = std::move(next);
}

// How the terminal draws sixel pictures; a cell width of 0 when it cannot (braille then).
// The cell's size comes from the kernel's window size in pixels, else from the terminal.
SixelTerminal TerminalHost::sixel_terminal(const winsize& ws) const {
    const TerminalReport& r = decoder_.report();
    SixelTerminal t;
    if (!r.sixel) return t;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        t.cell_width = ws.ws_xpixel / ws.ws_col;
        t.cell_height = ws.ws_ypixel / ws.ws_row;
    } else {
        t.cell_width = r.cell_width;
        t.cell_height = r.cell_height;
    }
    if (t.cell_width <= 0 || t.cell_height <= 0) return SixelTerminal{};
    t.max_width = r.sixel_max_width;
    t.max_height = r.sixel_max_height;
    if (r.colour_registers > 0) t.registers = r.colour_registers;
    return t;
}

void TerminalHost::send(std::string_view bytes) {
    out_.append(bytes);
    flush_output();
}

// Writes what the terminal takes now.
void TerminalHost::flush_output() {
    while (output_pending()) {
        const ssize_t n = ::write(out_fd_, out_.data() + out_at_, out_.size() - out_at_);
        if (n > 0) {
            out_at_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        out_at_ = out_.size();   // the terminal is gone
    }
    out_.clear();
    out_at_ = 0;
}

// Lets the terminal take what is left, for a while at most.
void TerminalHost::drain_output() {
    const uint64_t end = real_us() + uint64_t{drain_wait_ms} * 1000;
    flush_output();
    while (output_pending() && real_us() < end) {
        pollfd fd{out_fd_, POLLOUT, 0};
        if (poll(&fd, 1, 50) > 0) flush_output();
    }
    out_.clear();
    out_at_ = 0;
}

} // namespace

bool terminal_present() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<Host> make_terminal_host(const Options& options, std::string& error) {
    auto h = std::make_unique<TerminalHost>(options);
    if (!h->open(error)) return nullptr;
    return h;
}

} // namespace host
