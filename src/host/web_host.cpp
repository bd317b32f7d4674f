#include "host/web_host.h"

#include "host/sdl_keys.h"
#include "host/web_keys.h"
#include "pc/keyboard.h"
#include "pc/video.h"

#include <emscripten.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

// The page's side (web.js) is reached through Module.web, set up before the program
// starts: the canvas, the key queue, the speaker, the files and the end of the run.

// Milliseconds of the page's monotonic clock.
EM_JS(double, web_clock_ms, (), { return performance.now(); });

// The next key event the page queued, packed (see web.js), or -1 for none.
EM_JS(int, web_next_key_event, (), { return Module.web.nextKeyEvent(); });

// Sleeps `ms` milliseconds, or less when the page gets a key event meanwhile: the
// browser runs its event loop in between.
EM_ASYNC_JS(void, web_sleep, (double ms), { await Module.web.sleep(ms); });

EM_JS(void, web_present, (const uint8_t* rgba, int width, int height), {
    Module.web.present(rgba, width, height);
});

EM_JS(void, web_speaker, (int on, int hz, double delay_ms), { Module.web.speaker(on, hz, delay_ms); });

EM_JS(void, web_console, (const char* bytes, int count), { Module.web.console(bytes, count); });

// The program waits for a keystroke (1: reading, 2: polling) or goes on (0): for the page's tests and benchmarks.
EM_JS(void, web_waiting_for_key, (int waiting), { Module.web.waitingForKey(waiting); });

EM_JS(void, web_key_made, (int character, int scan), { Module.web.logKey(`bios ${character} ${scan}`); });

EM_JS(void, web_drive_changed, (), { Module.web.driveChanged(); });

EM_JS(void, web_print_ready, (const char* path), { Module.web.printReady(UTF8ToString(path)); });

namespace host {

namespace {

constexpr uint64_t forever = std::numeric_limits<uint64_t>::max();
// The machine's clock may run this far ahead of real time before the program sleeps:
// about a frame of a 60 Hz display, so the browser gets its turn every frame while a
// picture moves, and never once per retrace poll.
constexpr uint64_t frame_lead_us = 16'667;
// A program that computes for this long without waiting still gives the browser a
// turn, so the page shows its frames and takes its keys.
constexpr uint64_t max_busy_us = 50'000;
// The longest single sleep while waiting for a key with nothing on the screen to change.
constexpr double max_sleep_ms = 1000.0;

// What a file looks like from outside: changed size or time means it was written.
struct FileMark {
    std::string name;
    uintmax_t size = 0;
    int64_t mtime = 0;
    bool operator==(const FileMark&) const = default;
};

std::vector<FileMark> folder_marks(const std::string& dir) {
    std::vector<FileMark> marks;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0) continue;
        marks.push_back({e.path().filename().string(), static_cast<uintmax_t>(st.st_size),
                         static_cast<int64_t>(st.st_mtime)});
    }
    std::sort(marks.begin(), marks.end(), [](const FileMark& a, const FileMark& b) { return a.name < b.name; });
    return marks;
}

FileMark file_mark(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {path, static_cast<uintmax_t>(st.st_size), static_cast<int64_t>(st.st_mtime)};
}

class WebHost final : public Host {
public:
    explicit WebHost(const WebPaths& paths)
        : paths_(paths), start_ms_(web_clock_ms()), drive_marks_(folder_marks(paths.drive_c)),
          print_mark_(file_mark(paths.print_pdf)) {}

    // The machine's clock: its own time, which the waits move on, never behind real time.
    uint64_t now_us() override {
        clock_ = std::max(clock_, real_us());
        return clock_;
    }
    void wait_until(uint64_t t_us) override {
        set_waiting(going_on);
        take_keys();
        clock_ = std::max(now_us(), t_us);
        if (clock_ > real_us() + frame_lead_us) sleep_until(clock_, false);
        else if (real_us() - last_turn_us_ > max_busy_us) give_turn(0);
    }
    void wait_until_key(uint64_t t_us) override { wait_or_key(t_us, false); }
    void idle(uint64_t until_us) override { wait_or_key(until_us, true); }
    void wait_key() override {
        take_keys();
        if (pc::keyboard_pending() > 0) return;
        // The program is between actions: what it saved or printed is done.
        notice_files();
        set_waiting(reading);
        while (pc::keyboard_pending() == 0) {
            present_if_changed();
            const uint64_t now = real_us();
            const uint64_t next = next_screen_change(now);
            const double ms = next == forever ? max_sleep_ms
                                              : std::min(max_sleep_ms, static_cast<double>(next - now) / 1000.0);
            give_turn(ms);
            take_keys();
        }
        set_waiting(going_on);
        now_us();
    }
    void speaker(bool on, uint32_t hz) override {
        // The machine's clock may lead real time: the change sounds when real time gets there.
        const uint64_t real = real_us();
        const uint64_t lead = clock_ > real ? clock_ - real : 0;
        web_speaker(on ? 1 : 0, static_cast<int>(hz), static_cast<double>(lead) / 1000.0);
    }
    void retrace() override {
        if (real_us() - last_turn_us_ > max_busy_us) give_turn(0);
    }
    void console_out(std::string_view bytes) override {
        web_console(bytes.data(), static_cast<int>(bytes.size()));
    }

private:
    // Tells the page whether the program now waits for a keystroke (a blocking read or
    // a polling loop), as a script that types like a patient user needs to know.
    enum Waiting { going_on = 0, reading = 1, polling = 2 };
    void set_waiting(Waiting waiting) {
        if (waiting == waiting_) return;
        waiting_ = waiting;
        web_waiting_for_key(waiting);
    }

    uint64_t real_us() const { return static_cast<uint64_t>((web_clock_ms() - start_ms_) * 1000.0); }

    // A pause that a key cuts short, or the program polling the keyboard until `t_us`.
    void wait_or_key(uint64_t t_us, bool polling) {
        take_keys();
        if (pc::keyboard_pending() > 0) return;
        set_waiting(polling ? Waiting::polling : going_on);
        const uint64_t now = now_us();
        if (t_us <= now) return;
        if (t_us <= real_us() + frame_lead_us) {
            clock_ = t_us;
            if (real_us() - last_turn_us_ > max_busy_us) give_turn(0);
            return;
        }
        sleep_until(t_us, true);
    }

    // Sleeps until real time reaches `t_us` (or a key comes, when asked), showing what
    // changed on the way; the machine's clock is then at `t_us`, or at the key's moment.
    void sleep_until(uint64_t t_us, bool stop_on_key) {
        for (;;) {
            present_if_changed();
            const uint64_t real = real_us();
            if (real + 1000 >= t_us) break;
            const uint64_t wake = std::min(t_us, std::max(next_screen_change(real), real + 1000));
            give_turn(static_cast<double>(wake - real) / 1000.0);
            take_keys();
            if (stop_on_key && pc::keyboard_pending() > 0) {
                set_waiting(going_on);
                now_us();
                return;
            }
        }
        clock_ = std::max(clock_, t_us);
    }

    void give_turn(double ms) {
        web_sleep(ms);
        last_turn_us_ = real_us();
    }

    void take_keys() {
        for (int e = web_next_key_event(); e >= 0; e = web_next_key_event()) {
            if (e == 0) {   // the page lost the focus
                keys_.focus_lost();
                continue;
            }
            const WebKeyEvent k = web_key_unpack(static_cast<uint32_t>(e));
            std::optional<BiosKey> bios;
            if (k.usage != 0) {
                const auto sc = static_cast<SDL_Scancode>(k.usage);
                KeyMods mods;
                mods.shift = k.shift;
                mods.ctrl = k.ctrl;
                mods.alt = k.alt;
                mods.caps_lock = k.caps_lock;
                mods.num_lock = k.num_lock;
                bios = k.down ? keys_.key_down(sc, mods) : keys_.key_up(sc, mods);
            } else if (k.down) {
                uint8_t character = 0, scan = 0;
                if (web_key_for_char(k.character, character, scan)) bios = BiosKey{character, scan};
            }
            if (bios) {
                pc::keyboard_push(bios->character, bios->scan);
                web_key_made(bios->character, bios->scan);
                set_waiting(going_on);
            }
        }
    }

    void notice_files() {
        auto marks = folder_marks(paths_.drive_c);
        if (marks != drive_marks_) {
            drive_marks_ = std::move(marks);
            web_drive_changed();
        }
        const FileMark print = file_mark(paths_.print_pdf);
        if (print.size > 0 && !(print == print_mark_)) {
            print_mark_ = print;
            web_print_ready(paths_.print_pdf.c_str());
        }
    }

    bool changed() const { return !have_frame_ || pc::video_changes() != shown_changes_; }

    // Renders and shows the screen when it changed or the cursor's blink is due.
    void present_if_changed() {
        const uint64_t now = real_us();
        uint64_t next = 0;
        const bool phase = web_cursor_phase(now, next);
        if (!changed() && (!blink_matters_ || phase == shown_phase_)) return;
        if (changed()) {
            shown_changes_ = pc::video_changes();
            have_frame_ = true;
            pc::video_render(frames_[0], false);
            blink_matters_ = false;
            if (pc::video_text_mode()) {
                pc::video_render(frames_[1], true);
                blink_matters_ = frames_[1].pixels != frames_[0].pixels;
            }
        }
        const pc::Frame& f = frames_[blink_matters_ && phase ? 1 : 0];
        rgba_.resize(f.pixels.size());
        for (std::size_t i = 0; i < f.pixels.size(); ++i) {
            const uint32_t p = f.pixels[i];
            rgba_[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
        web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), f.width, f.height);
        shown_phase_ = phase;
    }

    uint64_t next_screen_change(uint64_t now) const {
        if (changed()) return now;
        if (!blink_matters_) return forever;
        uint64_t next = forever;
        web_cursor_phase(now, next);
        return next;
    }

    WebPaths paths_;
    Waiting waiting_ = going_on;
    double start_ms_;
    uint64_t clock_ = 0;
    uint64_t last_turn_us_ = 0;
    KeyTranslator keys_;
    pc::Frame frames_[2];         // the screen with the cursor off and on
    std::vector<uint32_t> rgba_;  // the frame shown, as the canvas takes it
    bool have_frame_ = false;
    uint64_t shown_changes_ = 0;
    bool blink_matters_ = false;
    bool shown_phase_ = false;
    std::vector<FileMark> drive_marks_;
    FileMark print_mark_;
};

} // namespace

bool web_cursor_phase(uint64_t now_us, uint64_t& next_us) {
    // Half a period is 8 frames at 60 Hz: 400000 / 3 us.
    const uint64_t half = now_us * 3 / 400'000;
    next_us = ((half + 1) * 400'000 + 2) / 3;
    return half % 2 == 0;
}

std::unique_ptr<Host> make_web_host(const WebPaths& paths) { return std::make_unique<WebHost>(paths); }

} // namespace host
