// A text-mode machine for the cell-picture tests: drive C is a temporary directory, the
// host notes every wait with a snap of the text screen, and helpers build pictures whose
// cells tell their own column and row.
#pragma once
#include "data/archive.h"
#include "display/cell_picture.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "pc/memory.h"
#include "support/temp_drive.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cell_test {

using Screen = std::array<uint8_t, 4000>;

inline Screen screen_now() {
    Screen s{};
    for (int i = 0; i < 4000; ++i) s[i] = pc::peek(0xB800, static_cast<uint16_t>(i));
    return s;
}

// Waits of the program: beam waits are below one frame; a pause of the effects' tests
// is 50 ms or more.
struct Wait {
    uint64_t length_us;
    Screen screen;
    bool is_pause() const { return length_us >= 50'000; }
};

class WatchingHost : public test_support::FakeHost {
public:
    bool watching = false;
    bool pauses_only = false;   // keep only the pauses (large pictures)
    std::vector<Wait> waits;
    void wait_until(uint64_t t) override {
        const uint64_t length = t > now ? t - now : 0;
        if (watching && (!pauses_only || length >= 50'000)) waits.push_back({length, screen_now()});
        FakeHost::wait_until(t);
    }
    int pauses() const {
        int n = 0;
        for (const Wait& w : waits) n += w.is_pause();
        return n;
    }
};

// A cell of a test picture: the character tells the column, the attribute the row.
inline uint8_t pattern_char(int column) { return static_cast<uint8_t>('A' + column); }
inline uint8_t pattern_attr(int row) { return static_cast<uint8_t>(0x80 | row); }
constexpr uint8_t background_char = '.', background_attr = 0x70;

class CellPictureTest : public ::testing::Test {
protected:
    WatchingHost host;
    test_support::TempDir dir{"np-tcp"};

    void SetUp() override {
        dir.mount_as_c(host);
        display::video_state_reset();
        display::lib_error_reset();
        display::tcp_state_reset();
        data::glib_reset();
        ui::keyboard_state_reset();
        display::video_detect();   // so that text mode switches blinking off
        display::video_set_mode(0);
        display::lib_error_mode(1);
        fill_background();
    }
    void TearDown() override {
        display::tcp_state_reset();
        display::lib_error_reset();
        data::glib_reset();
    }

    static void fill_background() {
        for (int i = 0; i < 4000; i += 2) {
            pc::poke(0xB800, static_cast<uint16_t>(i), background_char);
            pc::poke(0xB800, static_cast<uint16_t>(i + 1), background_attr);
        }
    }

    // A record at (x, y) whose cells carry the pattern.
    static display::CellRecord* pattern_record(int x, int y, int width, int height) {
        display::CellRecord* r = display::tcp_make_buffer(x, y, width, height);
        for (int row = 0; row < height; ++row)
            for (int c = 0; c < width; ++c) {
                r->cells()[(row * width + c) * 2] = pattern_char(c);
                r->cells()[(row * width + c) * 2 + 1] = pattern_attr(row);
            }
        return r;
    }

    static uint8_t char_at(const Screen& s, int row, int column) { return s[row * 160 + column * 2]; }
    static uint8_t attr_at(const Screen& s, int row, int column) { return s[row * 160 + column * 2 + 1]; }
    static uint8_t char_at(int row, int column) { return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2)); }
    static uint8_t attr_at(int row, int column) { return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2 + 1)); }

    // Whether the screen shows the picture's cell (row, column) of a pattern record at (x, y).
    static bool painted(const Screen& s, int x, int y, int row, int column) {
        return char_at(s, y + row, x + column) == pattern_char(column) &&
               attr_at(s, y + row, x + column) == pattern_attr(row);
    }
    // True when the whole pattern record stands on the screen.
    static bool shows_pattern(int x, int y, int width, int height) {
        const Screen s = screen_now();
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if (!painted(s, x, y, r, c)) return false;
        return true;
    }

    // Shows `r` with `effect`, the host keeping its waits meanwhile, and frees it.
    void show_watched(display::CellRecord* r, int pace, int effect) {
        host.watching = true;
        display::tcp_disp(r, pace, effect);
        host.watching = false;
        display::tcp_kill(r);
    }

    // Runs the effect on a pattern record and gives the order in which its columns (or
    // rows) came onto the screen, "|" for each pause: "0 4 | 1 3 | 2".
    std::string draw_order(int effect, int width, int height, bool by_rows, int pace = 100) {
        const int x = 10, y = 5;
        display::CellRecord* r = pattern_record(x, y, width, height);
        host.waits.clear();
        show_watched(r, pace, effect);
        host.waits.push_back({0, screen_now()});

        std::vector<bool> seen(by_rows ? height : width, false);
        std::string out;
        for (const Wait& w : host.waits) {
            for (int row = 0; row < height; ++row)
                for (int c = 0; c < width; ++c) {
                    const int unit = by_rows ? row : c;
                    if (seen[unit] || !painted(w.screen, x, y, row, c)) continue;
                    seen[unit] = true;
                    if (!out.empty()) out += ' ';
                    out += std::to_string(unit);
                }
            if (w.is_pause()) out += " |";
        }
        return out;
    }

    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) const { dir.write(name, bytes); }
    std::vector<uint8_t> read_file(const std::string& name) const { return dir.read(name); }
    void type_keys(int count) {
        for (int i = 0; i < count; ++i) host.keys.emplace_back(' ', 0x39);
    }
    bool console_has(const std::string& text) const { return host.console.find(text) != std::string::npos; }
};

// A cell-picture file: the header fields, then the streams as given.
struct TcpFile {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> chars, attrs;
    bool chars_coded = false, attrs_coded = false;
    int char_count = -1, attr_count = -1;   // -1: width x height
    std::array<uint8_t, 4> signature = display::tcp_signature;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(display::tcp_header_size, 0);
        auto word = [&](int off, int v) {
            out[off] = static_cast<uint8_t>(v);
            out[off + 1] = static_cast<uint8_t>(v >> 8);
        };
        std::copy(signature.begin(), signature.end(), out.begin());
        word(6, x);
        word(8, y);
        word(10, width);
        word(12, height);
        word(14, width * 2);
        out[16] = chars_coded;
        word(18, char_count < 0 ? width * height : char_count);
        word(20, static_cast<int>(chars.size()));
        word(22, 32);
        out[24] = attrs_coded;
        word(26, attr_count < 0 ? width * height : attr_count);
        word(28, static_cast<int>(attrs.size()));
        word(30, 32 + static_cast<int>(chars.size()));
        out.insert(out.end(), chars.begin(), chars.end());
        out.insert(out.end(), attrs.begin(), attrs.end());
        return out;
    }
};

} // namespace cell_test
