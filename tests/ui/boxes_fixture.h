// A text-mode machine for the box, panel and menu tests: drive C is a temporary
// directory, the host keeps a copy of the text screen each time the program waits for a
// key, and helpers read cells and type the keys the menus know.
#pragma once
#include "display/cell_picture.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "pc/memory.h"
#include "support/temp_drive.h"
#include "base/keyboard.h"
#include "ui/scroll_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace box_test {

using Screen = std::array<uint8_t, 4000>;

inline Screen screen_now() {
    Screen s{};
    for (int i = 0; i < 4000; ++i) s[i] = pc::peek(0xB800, static_cast<uint16_t>(i));
    return s;
}
inline uint8_t char_at(const Screen& s, int row, int column) { return s[row * 160 + column * 2]; }
inline uint8_t attr_at(const Screen& s, int row, int column) { return s[row * 160 + column * 2 + 1]; }
inline uint8_t char_at(int row, int column) { return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2)); }
inline uint8_t attr_at(int row, int column) { return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2 + 1)); }
inline std::string text_at(const Screen& s, int row, int column, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(char_at(s, row, column + i));
    return out;
}

// A keystroke as the BIOS gives it: character byte and scan code.
using Keystroke = std::pair<uint8_t, uint8_t>;
constexpr Keystroke enter{13, 0x1C}, esc{27, 0x01}, home{0, 71}, end{0, 79}, up{0, 72}, down{0, 80},
    pgup{0, 73}, pgdn{0, 81}, letter_x{'x', 0x2D}, f1{0, 59};

// The whole of screen memory at B800h (both graphics banks).
inline std::vector<uint8_t> video_memory() {
    std::vector<uint8_t> out(0x4000);
    for (uint16_t i = 0; i < out.size(); ++i) out[i] = pc::peek(0xB800, i);
    return out;
}

// Keeps the text screen as it stood at each key the program waited for, and, while
// watching, screen memory at each pause of 20 ms or more.
class KeyHost : public test_support::FakeHost {
public:
    std::vector<Screen> at_key;
    std::function<void()> before_key;   // called as the program waits for each key
    bool watching = false;
    std::vector<std::vector<uint8_t>> at_pause;
    void wait_key() override {
        at_key.push_back(screen_now());
        if (before_key) before_key();
        FakeHost::wait_key();
    }
    void wait_until(uint64_t t) override {
        if (watching && t >= now + 20'000) at_pause.push_back(video_memory());
        FakeHost::wait_until(t);
    }
};

constexpr uint8_t background_char = 0xB0, background_attr = 0x17;

class BoxTest : public ::testing::Test {
protected:
    KeyHost host;
    test_support::TempDir drive{"np-box"};
    std::filesystem::path dir = drive.path;

    void SetUp() override {
        drive.mount_as_c(host);
        display::video_state_reset();
        display::lib_error_reset();
        display::tcp_state_reset();
        ui::keyboard_state_reset();
        ui::menu_state_reset();
        display::video_detect();   // VGA: attribute bit 7 is a bright background
        display::video_set_mode(0);
        fill_background();
    }
    void TearDown() override {
        ui::menu_state_reset();
        display::tcp_state_reset();
        display::lib_error_reset();
    }

    static void fill_background() {
        for (int i = 0; i < 4000; i += 2) {
            pc::poke(0xB800, static_cast<uint16_t>(i), background_char);
            pc::poke(0xB800, static_cast<uint16_t>(i + 1), background_attr);
        }
    }

    void type(std::initializer_list<Keystroke> keys) {
        for (const Keystroke& k : keys) host.keys.push_back(k);
    }

    template <class F> static int exit_status(F&& f) { return test_support::exit_status(f); }
    bool console_has(const std::string& text) const { return host.console.find(text) != std::string::npos; }
};

// A list of `count` labels "ITEM00", "ITEM01", ...
inline ui::MenuItem* numbered_list(int count) {
    ui::MenuItem* list = nullptr;
    for (int i = 0; i < count; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "ITEM%02d", i);
        list = ui::mnu_add(label, list);
    }
    return list;
}

} // namespace box_test
