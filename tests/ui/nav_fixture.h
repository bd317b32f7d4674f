// The navigation overlay and the scroll view under test: a fresh machine whose drive C
// holds the built data set (the overlay's real nodes and pictures), started the way the
// program starts, and a host that keeps screen memory each time the program waits for
// a key, so that a test can compare the screen before, during and after.
#pragma once
#include "base/keyboard.h"
#include "base/video.h"
#include "display/primitives.h"
#include "frame/screen_graph.h"
#include "frame/startup.h"
#include "frame/text_assets.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "support/temp_drive.h"
#include "text/cmdproc_fixture.h"
#include "text/text_windows.h"
#include "ui/scroll_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace nav_test {

using test_support::Bytes;
using Key = std::pair<uint8_t, uint8_t>;   // character byte, scan code

constexpr Key f9{0, 0x43}, esc{27, 0x01}, enter{13, 0x1C}, space{' ', 0x39};
constexpr Key up{0, 0x48}, down{0, 0x50}, left{0, 0x4B}, right{0, 0x4D}, pgup{0, 0x49}, pgdn{0, 0x51};
constexpr Key alt_a{0, 0x1E}, alt_c{0, 0x2E}, letter_x{'x', 0x2D};
constexpr Key digit(char d) { return {static_cast<uint8_t>(d), static_cast<uint8_t>(0x02 + (d - '1'))}; }

const std::filesystem::path data_dir = std::filesystem::path(NESTPLAN_BUILD_DIR) / "data";

// Both banks of screen memory at B800h.
inline Bytes video_memory() {
    Bytes out(0x4000);
    for (uint16_t i = 0; i < out.size(); ++i) out[i] = pc::peek(0xB800, i);
    return out;
}
inline uint8_t char_at(const Bytes& m, int row, int column) { return m[static_cast<std::size_t>(row * 160 + column * 2)]; }
inline uint8_t attr_at(const Bytes& m, int row, int column) { return m[static_cast<std::size_t>(row * 160 + column * 2 + 1)]; }
inline std::string text_at(const Bytes& m, int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(char_at(m, row, column + i));
    return s;
}

// A graphics screen with something everywhere, the prompt line included, so that
// whatever the overlay leaves behind shows.
inline void graphics_screen() {
    display::display_switch(1);
    display::rect_fill(1, 0, 0, 319, 199);
    for (int y = 0; y < 200; y += 10) display::rect_fill(2, 0, y, 319, y + 3);
    for (int x = 0; x < 320; x += 16) display::rect_fill(3, x, 0, x + 5, 199);
    text::ui_line_setup("navigate_section_ui");
}
// A text screen of varied cells, the two help rows included.
inline void text_screen() {
    display::display_switch(0);
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column)
            display::cell_put(static_cast<uint8_t>('A' + (row + column) % 26),
                              static_cast<uint8_t>(0x10 + (row * 7 + column) % 0x70), row, column, 1);
}

// Screen memory as the program would show it, as a PNG in the build directory.
inline void snap(const std::string& name, const Bytes& memory) {
    std::string error;
    if (const auto glyphs = host::console_font_default(error)) pc::video_set_font(*glyphs);
    for (uint16_t i = 0; i < memory.size(); ++i) pc::poke(0xB800, i, memory[i]);
    pc::Frame frame;
    pc::video_render(frame, false);
    std::filesystem::create_directories(std::filesystem::path(NESTPLAN_BUILD_DIR) / "nav-snaps");
    host::png_write(std::string(NESTPLAN_BUILD_DIR) + "/nav-snaps/" + name + ".png", frame);
}

// Types the next key only when the program waits for one, as a person who watches the
// screen does: the overlay flushes keys typed while it draws.
class NavHost : public test_support::FakeHost {
public:
    std::vector<Bytes> at_key;   // screen memory each time the program waited for a key
    void wait_key() override {
        at_key.push_back(video_memory());
        FakeHost::wait_key();
    }
    void idle(uint64_t until) override {
        if (until > now) now = until;
        if (++idles > 10'000'000) pc::machine_exit(3);
    }
};

class NavTest : public ::testing::Test {
protected:
    NavHost host;
    test_support::TempDir dir{"np-nav"};

    void SetUp() override {
        if (!std::filesystem::exists(data_dir / frame::archive_file_name)) GTEST_SKIP() << "the data set is not built";
        dir.mount_as_c(host);
        reset_units();
        dir.write(frame::archive_file_name, test_support::read_host_file(data_dir / frame::archive_file_name));
        frame::init_system(frame::archive_file_name);
        frame::load_text_assets();
        host.traces.clear();
    }
    void TearDown() override { reset_units(); }

    static void reset_units() {
        ui::scroll_view_state_reset();
        frame::screen_graph_reset();
        cmd_test::reset_text_units();
    }

    void type(std::initializer_list<Key> keys) {
        for (const Key& k : keys) host.keys.push_back(k);
    }
    int error_sounds() const {
        int n = 0;
        for (const std::string& t : host.traces) n += t == "sound 128 1";
        return n;
    }
    std::vector<std::string> graph_trace() const {
        std::vector<std::string> out;
        for (const std::string& t : host.traces)
            if (t.rfind("node ", 0) == 0 || t.rfind("end ", 0) == 0) out.push_back(t);
        return out;
    }
};

} // namespace nav_test
