#include "host/sdl_host.h"

#include "host/sdl_audio.h"
#include "host/sdl_keys.h"
#include "host/sdl_video.h"
#include "host/title.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <SDL.h>

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <limits>

namespace host {

namespace {

struct SdlHostState {
    SdlHostStats stats;
    bool told_no_sound = false;   // the missing audio device is reported once a run
};
SdlHostState state;

constexpr uint64_t forever = std::numeric_limits<uint64_t>::max();
// Events are fetched at least this often while the program waits in short steps (the
// beam's edges are tens of microseconds apart); fetching is a call into the display.
constexpr uint64_t event_poll_us = 1000;
constexpr unsigned long timer_slack_ns = 1000;
// The most that the machine's clock is let run behind the host's: a short sleep that wakes
// later than this shows the program the lateness beyond it.
constexpr uint64_t max_late_us = 1000;

// SDL turns SIGINT and SIGTERM into a request to quit, as if the window were closed. The
// run then ends in order with 128 + the signal's number, as it does in the terminal, so
// that a caller can tell a stopped run from one the user ended.
volatile std::sig_atomic_t quit_signal = 0;
struct sigaction sdl_on_signal[2];
constexpr int quit_signals[2] = {SIGINT, SIGTERM};

void note_quit_signal(int sig) {
    quit_signal = sig;
    const struct sigaction& next = sdl_on_signal[sig == SIGINT ? 0 : 1];
    if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN && !(next.sa_flags & SA_SIGINFO))
        next.sa_handler(sig);
}

// Put in front of SDL's own handlers, which it installs when its video starts.
void watch_quit_signals() {
    for (std::size_t i = 0; i < 2; ++i) {
        struct sigaction sa {};
        sa.sa_handler = note_quit_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(quit_signals[i], &sa, &sdl_on_signal[i]);
    }
}

// Owns SDL as a whole; the last member to go, so SDL_Quit comes after the window and
// the audio device are closed.
struct SdlLibrary {
    SdlLibrary() { SDL_SetMainReady(); }
    ~SdlLibrary() { SDL_Quit(); }
};

class SdlHost final : public Host {
public:
    explicit SdlHost(const Options& options)
        : options_(options), start_(std::chrono::steady_clock::now()) {}

    bool open(std::string& error);

    // The machine's clock: the host's, less what the last short sleep woke late.
    uint64_t now_us() override { return real_us() - late_us_; }
    void wait_until(uint64_t t_us) override { run_until(t_us, false); }
    void wait_until_key(uint64_t t_us) override { run_until(t_us, true); }
    void wait_key() override { run_until(forever, true); }
    void idle(uint64_t until_us) override { run_until(until_us, true); }
    void speaker(bool on, uint32_t hz) override { audio_.speaker(now_us(), on, hz); }
    void retrace() override {
        poll_events(false);
        show_if_due(now_us());
    }
    void console_out(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }
    // On standard error, and for a few seconds in the window's title.
    void notice(std::string_view line) override {
        Host::notice(line);
        SDL_SetWindowTitle(video_.window(), title_.notice(line, now_us()).c_str());
    }

private:
    uint64_t real_us() const {
        const auto d = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }
    void sleep_until(uint64_t deadline);
    void run_until(uint64_t deadline, bool stop_on_key);
    void wait_for_event(uint64_t deadline, bool precise);
    void poll_events(bool now);
    void handle(const SDL_Event& e);
    static int blink_slot(uint64_t now);
    bool changed() const;
    bool blink_due(uint64_t now) const;
    void show_if_due(uint64_t now);
    uint64_t next_screen_change(uint64_t now) const;
    void store(BiosKey k);

    SdlLibrary sdl_;
    Options options_;
    HostTitle title_{options_};
    std::chrono::steady_clock::time_point start_;
    uint64_t late_us_ = 0;             // how far the machine's clock runs behind the host's
    SdlVideo video_;
    SdlAudio audio_;
    KeyTranslator keys_;
    pc::Frame frames_[2];              // the screen with the cursor off and on
    bool uploaded_[2] = {false, false};
    uint64_t cached_changes_ = 0;      // video_changes() when frames_ were rendered
    bool have_cache_ = false;
    bool blink_matters_ = false;       // the two phases differ: the cursor shows
    int shown_slot_ = -1;
    bool force_ = true;                // render even if the machine reports no change
    uint64_t frame_interval_us_ = 15'000;
    uint64_t next_change_us_ = 0;      // the earliest frame for a changed screen
    uint64_t next_any_us_ = 0;         // the earliest frame for a blink
    uint64_t last_poll_us_ = 0;
};

bool SdlHost::open(std::string& error) {
    // The short sleeps to the beam's edges end within a few microseconds of their deadline
    // rather than the default 50.
    prctl(PR_SET_TIMERSLACK, timer_slack_ns, 0, 0, 0);
    if (!video_.open(options_.scale, options_.fullscreen, error)) return false;
    SDL_SetWindowTitle(video_.window(), title_.base().c_str());
    watch_quit_signals();
    SDL_StopTextInput();   // keys come from scancodes; no input method in between
    // A frame at most every refresh of the display, with a little slack so that the
    // machine's 60 Hz retraces each get theirs on a 60 Hz display.
    frame_interval_us_ = 900'000u / static_cast<uint64_t>(std::max(video_.refresh_hz(), 1));

    if (!options_.mute) {
        std::string audio_error;
        if (!audio_.open(audio_error) && !state.told_no_sound) {
            state.told_no_sound = true;
            std::fprintf(stderr, "nestplan: no audio device (%s); running without sound\n",
                         audio_error.c_str());
        }
    }
    return true;
}

// Sleeps in the display's event wait until `deadline`, a keystroke (when asked for) or
// the next moment the picture must change (a frame that is due, the cursor's blink).
void SdlHost::run_until(uint64_t deadline, bool stop_on_key) {
    for (;;) {
        poll_events(false);
        // A keystroke first goes to the program: the frame drawn now would be stale.
        if (stop_on_key && pc::keyboard_pending() > 0) return;
        const uint64_t now = now_us();
        show_if_due(now);
        if (now >= deadline) return;
        const uint64_t wake = std::min({deadline, next_screen_change(now), title_.until_us()});
        if (wake > now) wait_for_event(wake, !stop_on_key);
    }
}

// A program's delay must end on time, so its last part below two milliseconds is slept
// to its absolute deadline on the clock rather than in the display's event wait, which
// counts in milliseconds. Events are fetched again within a millisecond by run_until.
// A wait for a key may end up to a millisecond late.
void SdlHost::wait_for_event(uint64_t deadline, bool precise) {
    const uint64_t now = now_us();
    if (now >= deadline) return;
    const uint64_t us = deadline - now;
    if (precise && us < 2000) {
        sleep_until(deadline);
        return;
    }
    const uint64_t ms64 = precise ? us / 1000 - 1 : (us + 999) / 1000;
    const int ms = static_cast<int>(std::min<uint64_t>(ms64, 1'000'000));
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, ms) == 1;
    last_poll_us_ = now_us();
    if (got) {
        handle(e);
        poll_events(true);
    }
}

// The program waits this way for the beam: a status-port loop sleeps to the beam's next
// edge, a few tens of microseconds at a time, and a cell write waits for a horizontal
// retrace, which lasts 16 us. A sleep wakes some tens of microseconds late, past such a
// retrace, which would make every cell write wait for the line after. So the machine is
// woken at its deadline: the lateness of the wake (up to max_late_us) is taken out of the
// machine's clock, and the next sleep aims at its deadline on the host's clock, which
// takes that lateness back. The beam keeps its real pace and nothing spins.
void SdlHost::sleep_until(uint64_t deadline) {
    if (real_us() < deadline) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            (start_ + std::chrono::microseconds(deadline)).time_since_epoch())
                            .count();
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    late_us_ = std::min(real_us() - deadline, max_late_us);
}

void SdlHost::poll_events(bool now) {
    const uint64_t t = now_us();
    if (!now && t - last_poll_us_ < event_poll_us) return;
    last_poll_us_ = t;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (const auto title = title_.due(t)) SDL_SetWindowTitle(video_.window(), title->c_str());
    if (quit_signal) pc::machine_exit(128 + quit_signal);   // SDL was told not to handle signals
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // The window was closed, or a signal asked to stop: end the run now; the entry
        // point shuts down in order.
        pc::machine_exit(quit_signal ? 128 + quit_signal : 0);
    case SDL_KEYDOWN: {
        const auto sc = e.key.keysym.scancode;
        const KeyMods mods = key_mods_from_sdl(e.key.keysym.mod);
        if (is_fullscreen_toggle(sc, mods)) {
            if (!e.key.repeat) {
                video_.toggle_fullscreen();
                force_ = true;
            }
            break;
        }
        if (auto k = keys_.key_down(sc, mods)) store(*k);
        break;
    }
    case SDL_KEYUP:
        if (auto k = keys_.key_up(e.key.keysym.scancode, key_mods_from_sdl(e.key.keysym.mod))) store(*k);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: video_.redraw(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: keys_.focus_lost(); break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        video_.textures_lost();
        force_ = true;
        break;
    default: break;
    }
}

void SdlHost::store(BiosKey k) {
    pc::keyboard_push(k.character, k.scan);
    ++state.stats.keystrokes;
    state.stats.last_keystroke_us = now_us();
    state.stats.keystroke_unshown = true;
}

int SdlHost::blink_slot(uint64_t now) {
    uint64_t next = 0;
    return sdl_cursor_phase(now, next) ? 1 : 0;
}

bool SdlHost::changed() const {
    return force_ || !have_cache_ || pc::video_changes() != cached_changes_;
}

bool SdlHost::blink_due(uint64_t now) const { return blink_matters_ && blink_slot(now) != shown_slot_; }

// Draws when the machine's picture or the cursor's phase changed, at most once a
// refresh of the display. A changed screen is rendered in both blink phases; when they
// come out alike (no cursor, or graphics) the blink costs nothing, else each blink
// presents the other, already scaled, picture. A blink waits for a refresh interval
// after any frame; a change only after the last change, so a blink that came just
// before a keystroke does not hold back the keystroke's frame.
void SdlHost::show_if_due(uint64_t now) {
    const bool change = changed();
    if (change ? now < next_change_us_ : (!blink_due(now) || now < next_any_us_)) return;
    if (change) {
        pc::video_render(frames_[0], false);
        blink_matters_ = false;
        if (pc::video_text_mode()) {
            pc::video_render(frames_[1], true);
            blink_matters_ = frames_[1].width != frames_[0].width || frames_[1].pixels != frames_[0].pixels;
        }
        uploaded_[0] = uploaded_[1] = false;
        cached_changes_ = pc::video_changes();
        have_cache_ = true;
        force_ = false;
        next_change_us_ = now + frame_interval_us_;
    }
    const int slot = blink_matters_ ? blink_slot(now) : 0;
    if (!uploaded_[slot]) {
        video_.set_frame(slot, frames_[slot]);
        uploaded_[slot] = true;
    }
    video_.present(slot);
    shown_slot_ = slot;
    next_any_us_ = now + frame_interval_us_;
    ++state.stats.presents;
    state.stats.last_present_us = now_us();
    if (state.stats.keystroke_unshown) {
        state.stats.keystroke_unshown = false;
        state.stats.first_present_after_keystroke_us = state.stats.last_present_us;
    }
}

uint64_t SdlHost::next_screen_change(uint64_t now) const {
    if (changed()) return std::max(now, next_change_us_);
    if (!blink_matters_) return forever;
    uint64_t next_blink = forever;
    sdl_cursor_phase(now, next_blink);
    if (blink_due(now)) next_blink = now;
    return std::max(next_blink, next_any_us_);
}

} // namespace

bool sdl_cursor_phase(uint64_t now_us, uint64_t& next_us) {
    // Half a period is 8 frames at 60 Hz: 400000 / 3 us.
    const uint64_t half = now_us * 3 / 400'000;
    next_us = ((half + 1) * 400'000 + 2) / 3;
    return half % 2 == 0;
}

const SdlHostStats& sdl_host_stats() { return state.stats; }
void sdl_host_stats_reset() { state.stats = SdlHostStats{}; }

std::unique_ptr<Host> make_sdl_host(const Options& options, std::string& error) {
    auto h = std::make_unique<SdlHost>(options);
    std::string why;
    if (!h->open(why)) {
        error = "SDL cannot open one (" + why + ")";
        return nullptr;
    }
    return h;
}

} // namespace host
