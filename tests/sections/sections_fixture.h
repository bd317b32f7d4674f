// The first screens under test: a fresh machine whose drive C holds a small data set
// (four fonts, calvo.res with the nodes the screens look up, their pictures), started
// the way the program starts, and a host that records what the screens showed when.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "display/animation.h"
#include "display/cell_picture.h"
#include "base/lib_error.h"
#include "display/screen_picture.h"
#include "base/sound.h"
#include "base/video.h"
#include "frame/screen_graph.h"
#include "frame/startup.h"
#include "frame/text_assets.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "sections/main_menu.h"
#include "support/temp_drive.h"
#include "text/box_command.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "base/keyboard.h"

#include "display/screen_picture_fixture.h"
#include "text/cmdproc_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sections_test {

using test_support::Bytes;
using Key = std::pair<uint8_t, uint8_t>;   // character byte, scan code

constexpr Key key_up{0, 0x48}, key_down{0, 0x50}, key_left{0, 0x4B}, key_f1{0, 0x3B}, key_f9{0, 0x43};
constexpr Key key_enter{13, 0x1C}, key_esc{27, 0x01}, key_space{' ', 0x39};
constexpr Key digit(char d) { return {static_cast<uint8_t>(d), static_cast<uint8_t>(d == '0' ? 0x0B : 0x02 + (d - '1'))}; }
constexpr Key letter(char c) { return {static_cast<uint8_t>(c), 0x1E}; }

using scp_test::pixel_at;
using scp_test::screen_bytes;

// The screen at some moment, with the host time and the tick count.
struct Shot {
    uint64_t at_us = 0;
    uint32_t ticks = 0;
    uint64_t wait_us = 0;   // holds: how long the wait was
    Bytes screen;
};

class ScreenHost : public test_support::FakeHost {
public:
    std::deque<std::vector<Key>> bursts;   // typed together, one group each time the program blocks
    std::vector<Shot> at_key_wait;         // each time the program blocks for a keystroke
    std::vector<Shot> wipe_starts;         // the first pause of each run of 2 ms pauses
    std::vector<Shot> holds;               // waits of one second or more
    std::optional<uint64_t> key_after_mark_us;   // a Space this long after the clock mark
    bool key_in_first_pause = false;       // a Space typed during the first pause of an effect

    void wait_key() override {
        at_key_wait.push_back(shot());
        if (!bursts.empty()) {
            for (const Key& k : bursts.front()) pc::keyboard_push(k.first, k.second);
            bursts.pop_front();
            return;
        }
        FakeHost::wait_key();
    }
    void wait_until(uint64_t t) override {
        const uint64_t d = t > now ? t - now : 0;
        if (d == 2000 && last_wait_ != 2000) wipe_starts.push_back(shot());
        if (d >= 1'000'000) {
            holds.push_back(shot());
            holds.back().wait_us = d;
        }
        if (key_in_first_pause && d >= 1000) {
            key_in_first_pause = false;
            pc::keyboard_push(' ', 0x39);
        }
        last_wait_ = d;
        FakeHost::wait_until(t);
    }
    void idle(uint64_t until) override {
        const uint32_t mark = ui::clock_mark_ticks();
        if (key_after_mark_us && mark && now >= pc::clock_tick_time_us(mark) + *key_after_mark_us) {
            key_after_mark_us.reset();
            pc::keyboard_push(' ', 0x39);
            return;
        }
        FakeHost::idle(until);
    }
    Shot shot() const { return {now, pc::clock_ticks(), 0, screen_bytes()}; }
    // Forgets what was recorded (a fresh start of the screens).
    void forget() {
        at_key_wait.clear();
        wipe_starts.clear();
        holds.clear();
        traces.clear();
        speaker_events.clear();
        last_wait_ = 0;
    }

private:
    uint64_t last_wait_ = 0;
};

// A picture file of `fill` bytes with a one-pixel frame of colour `edge` (-1: none).
inline Bytes picture_file(int x, int y, int width, int height, uint8_t fill, int edge = -1) {
    const int row_bytes = (width + 3) / 4;
    Bytes data(static_cast<std::size_t>(row_bytes * height), fill);
    if (edge >= 0) {
        const auto set = [&](int px, int py) {
            uint8_t& b = data[static_cast<std::size_t>(py * row_bytes + px / 4)];
            const int shift = 6 - 2 * (px & 3);
            b = static_cast<uint8_t>((b & ~(3 << shift)) | (edge << shift));
        };
        for (int px = 0; px < width; ++px) set(px, 0), set(px, height - 1);
        for (int py = 0; py < height; ++py) set(0, py), set(width - 1, py);
    }
    scp_test::FileHeader h;
    h.x = static_cast<unsigned>(x);
    h.y = static_cast<unsigned>(y);
    h.width = static_cast<unsigned>(width);
    h.height = static_cast<unsigned>(height);
    return scp_test::scp_file(h, data);
}

// Where the test pictures of the items stand: inside the item frames.
constexpr int item_picture_x = 28, item_picture_size = 16;
constexpr int item_picture_y(int item) { return 31 + 22 * item; }
constexpr int plain_colour = 1, highlight_colour = 2;

// The colour inside item i's picture, of its outline, and of its mark.
inline int item_fill(const Bytes& screen, int item) {
    const int x = item_picture_x + 8, y = item_picture_y(item) + 8;
    return (screen[static_cast<std::size_t>(y * 80 + x / 4)] >> (6 - 2 * (x & 3))) & 3;
}
inline int screen_pixel(const Bytes& screen, int x, int y) {
    return (screen[static_cast<std::size_t>(y * 80 + x / 4)] >> (6 - 2 * (x & 3))) & 3;
}
inline int outline_colour(const Bytes& screen, int item) {
    const ui::Box f = sections::menu_item_frame(item);
    return screen_pixel(screen, f.x + f.width / 2, f.y);   // the top side
}
inline int mark_colour(const Bytes& screen, int item) {
    return screen_pixel(screen, sections::menu_mark_x + 2, sections::menu_mark_y(item) + 3);
}

// One glyph handed to the glyph hook.
struct Glyph {
    int x, y, colour, c;
    bool into_picture;
};
inline std::vector<Glyph> glyphs;
inline void recording_glyph(int x, int y, int colour, int c, display::Picture* target) {
    glyphs.push_back({x, y, colour, c, target != nullptr});
    text::glyph_draw(x, y, colour, c, target);
}
inline std::string glyph_text(bool into_picture) {
    std::string s;
    for (const Glyph& g : glyphs)
        if (g.into_picture == into_picture) s += static_cast<char>(g.c);
    return s;
}
inline std::string all_glyph_text() {
    std::string s;
    for (const Glyph& g : glyphs) s += static_cast<char>(g.c);
    return s;
}

// The nodes the first screens look up. Every text is a word of its own, so that a test
// can tell from the glyphs drawn which node ran.
inline std::vector<std::string> resource_lines() {
    std::vector<std::string> l = {
        "*ui_line_setup", ".FONT 2", ".COLOR 3",
        "*t0-intro-setup", ".FONT 0", ".ALIGN 4", ".COLOR 3", ".LM 8", ".RM 311",
        "*t0-0-intro", ".YPOS 36", "INTRO0",
        "*t0-1-intro", ".YPOS 80", "INTRO1",
        "*t0-2-intro", ".YPOS 140", "INTRO2",
        "*opening_text", ".ALIGN 2", ".FONT 1", ".COLOR 3", ".YPOS 176", "OPENING",
        "*setup_mainmenu_text", ".FONT 1", ".ALIGN 3", ".COLOR 3",
        "*mm_ui", ".XPOS 156", ".YPOS 190", "PROMPT",
        "*mmenu-text-setup", ".FONT 1", ".ALIGN 0", ".COLOR 0", ".LM 24", ".RM 296", ".XPOS 24", ".YPOS 150",
        "*setup_mainmenu_text_on_screen", ".FONT 1", ".ALIGN 0",
        "*t-menu-f1-text", ".FONT 1", ".ALIGN 0", ".COLOR 0", ".LM 24", ".RM 296", ".XPOS 24", ".YPOS 44",
        "HELP",
        "*copyright1", ".FONT 1", ".ALIGN 2", ".COLOR 0", ".YPOS 100", "COPYONE", ".DEL 1000",
        "*copyright2", ".FONT 1", ".ALIGN 2", ".COLOR 0", ".YPOS 100", "COPYTWO",
    };
    for (int i = 0; i < 5; ++i) {
        l.push_back("*mm-" + std::to_string(i));
        l.push_back(".XPOS 60");
        l.push_back(".YPOS " + std::to_string(36 + 22 * i));
        l.push_back("LABEL" + std::to_string(i + 1));
        l.push_back("*mm-text-" + std::to_string(i));
        l.push_back("DESC" + std::to_string(i + 1));
    }
    return l;
}

class SectionsTest : public ::testing::Test {
protected:
    ScreenHost host;
    test_support::TempDir dir{"np-sections"};

    void SetUp() override { boot(false); }
    void TearDown() override { reset_units(); }

    // A fresh machine, the data set written, start-up as the program runs it and the
    // recording glyph hook. `readable` uses fonts made from the console glyphs (false
    // when this machine has none), else solid blocks 6 x 8.
    bool boot(bool readable) {
        dir.mount_as_c(host);
        reset_units();
        const bool fonts_ok = write_fonts(readable);
        write_data_set();
        frame::init_system(frame::archive_file_name);
        frame::load_text_assets();
        text::set_glyph_hook(recording_glyph);
        glyphs.clear();
        host.forget();
        return fonts_ok;
    }

    void write(const std::string& name, const Bytes& content) const { dir.write(name, content); }
    void write_text(const std::string& name, const std::vector<std::string>& lines) const {
        std::string s;
        for (const std::string& line : lines) s += line + "\r\n";
        dir.write(name, s);
    }

    void type(std::initializer_list<Key> keys) {
        for (const Key& k : keys) host.keys.push_back(k);
    }
    // The sound lines of the trace, and the node and end lines.
    std::vector<std::string> trace_lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& t : host.traces)
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    int error_sounds() const {
        int n = 0;
        for (const std::string& t : host.traces) n += t == "sound 128 1";
        return n;
    }

    // `screen` put back on the graphics screen and written as a PNG into the build
    // directory, for a person to look at.
    static bool snap(const std::string& name, const Bytes& screen) {
        if (display::video_state().display_mode != 1) display::video_set_mode(1);
        for (int row = 0; row < 200; ++row)
            for (int c = 0; c < 80; ++c) scp_test::set_screen_byte(row, c, screen[static_cast<std::size_t>(row * 80 + c)]);
        pc::Frame frame;
        pc::video_render(frame, false);
        return host::png_write(std::string(NESTPLAN_BUILD_DIR) + "/" + name, frame);
    }

    static void reset_units() {
        sections::main_menu_state_reset();
        display::anim_state_reset();
        cmd_test::reset_text_units();
        frame::screen_graph_reset();
    }

private:
    bool write_fonts(bool readable) {
        const char* names[] = {"big16.set", "small9.set", "tiny7.set", "bold.set"};
        std::string error;
        const auto console = readable ? host::console_font_default(error) : std::nullopt;
        for (int i = 0; i < 4; ++i) {
            cmd_test::TestFont font;
            if (console) font = i == 0   ? cmd_test::console_font(*console, 1, 14, 1)
                                : i == 2 ? cmd_test::console_font(*console, 1, 7, 2)
                                         : cmd_test::console_font(*console, 1, 8, 2);
            write(names[i], cmd_test::set_file(font));
        }
        return console.has_value();
    }
    void write_data_set() {
        write("calvo.glb", font_test_empty_archive());
        write_text("calvo.res", resource_lines());
        write_text("calvo2.res", {"*t2-1-title", "WORKBOOK"});
        write("02.scp", picture_file(40, 120, 240, 40, 0x55, 3));
        write("mm-title.scl", picture_file(0, 0, 320, 24, 0x55, 3));
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i + 1);
            write("mm" + n + ".scl", picture_file(item_picture_x, item_picture_y(i), item_picture_size,
                                                  item_picture_size, 0x55, 3));
            write("mmh" + n + ".scl", picture_file(item_picture_x, item_picture_y(i), item_picture_size,
                                                   item_picture_size, 0xAA, 3));
        }
        write("endlogo.scp", picture_file(0, 0, 320, 200, 0x55, 3));
        write("endnode.scp", picture_file(0, 0, 320, 200, 0xAA, 3));
    }
    // A library archive without members: the terminator alone, padded to 27 bytes.
    static Bytes font_test_empty_archive() {
        Bytes b(27, 0);
        b[0] = 17;
        return b;
    }
};

} // namespace sections_test
