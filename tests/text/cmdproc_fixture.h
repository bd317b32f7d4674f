// The command processor and the text windows under test: a fresh machine whose drive C
// is a temporary directory, the text engine's hooks installed as start-up installs them,
// small ".set" fonts, resource texts written and loaded, and the screen read back.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "display/cell_picture.h"
#include "base/lib_error.h"
#include "display/screen_picture.h"
#include "base/sound.h"
#include "base/video.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "support/temp_drive.h"
#include "text/box_command.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace cmd_test {

using test_support::Bytes;
using test_support::exit_status;

// A font for the tests. Glyph i is character first + i; without bitmaps each glyph is a
// solid block `advance` pixels wide, so drawn text is easy to find.
struct TestFont {
    int first = 32;
    int count = 95;
    int cell_width = 8;
    int height = 8;
    int space_width = 4;
    int char_gap = 1;
    int line_gap = 2;
    int advance = 6;
    std::vector<int> widths;   // per glyph; empty: all `advance`
    Bytes bitmaps;             // height bytes a glyph (cell width 8); empty: solid blocks
};

inline Bytes set_file(const TestFont& f) {
    Bytes out(62, 0);
    out[0] = 0x10;
    out[16] = static_cast<uint8_t>(f.count);
    out[17] = static_cast<uint8_t>(f.first - 32);
    out[19] = static_cast<uint8_t>(f.cell_width);
    out[20] = static_cast<uint8_t>(f.height);
    out[21] = static_cast<uint8_t>((f.cell_width + 7) / 8);
    out[22] = static_cast<uint8_t>(f.space_width);
    out[23] = static_cast<uint8_t>(f.char_gap);
    out[24] = static_cast<uint8_t>(f.line_gap);
    out.insert(out.end(), static_cast<std::size_t>(2 * f.count), 0);   // the word table
    for (int i = 0; i < f.count; ++i) out.push_back(static_cast<uint8_t>(f.widths.empty() ? f.advance : f.widths[i]));
    if (!f.bitmaps.empty()) {
        out.insert(out.end(), f.bitmaps.begin(), f.bitmaps.end());
        return out;
    }
    const int bytes_per_row = (f.cell_width + 7) / 8;
    for (int i = 0; i < f.count; ++i)
        for (int r = 0; r < f.height; ++r)
            for (int b = 0; b < bytes_per_row; ++b) {
                const int bits = f.advance - 8 * b;
                out.push_back(bits >= 8 ? 0xFF : bits <= 0 ? 0 : static_cast<uint8_t>(0xFF << (8 - bits)));
            }
    return out;
}

// A proportional font from the console glyphs of 32..126: rows `top` .. `top` + `rows` - 1
// of each 8 x 16 glyph, taking every `step`th row; each glyph as wide as its ink.
inline TestFont console_font(const host::ConsoleGlyphs& glyphs, int top, int rows, int step) {
    TestFont f;
    f.height = rows;
    f.space_width = 3;
    f.char_gap = 1;
    f.line_gap = 2;
    for (int c = 32; c < 127; ++c) {
        int right = 0;
        for (int r = 0; r < rows; ++r) {
            const uint8_t row = glyphs[static_cast<std::size_t>(c * 16 + top + r * step)];
            f.bitmaps.push_back(row);
            for (int k = 0; k < 8; ++k)
                if (row & (0x80 >> k)) right = std::max(right, k + 1);
        }
        f.widths.push_back(std::max(right, 2));
    }
    return f;
}

// One glyph the recording hook was given.
struct Drawn {
    int x, y, colour, c;
    display::Picture* target;
};
inline std::vector<Drawn> drawn;
inline void record_glyph(int x, int y, int colour, int c, display::Picture* target) {
    drawn.push_back({x, y, colour, c, target});
}
inline std::string drawn_text() {
    std::string s;
    for (const Drawn& d : drawn) s += static_cast<char>(d.c);
    return s;
}

constexpr uint16_t screen_segment = 0xB800;

inline int pixel_at(int x, int y) {
    const uint8_t byte = pc::peek(screen_segment, static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + x / 4));
    return (byte >> (6 - 2 * (x & 3))) & 3;
}
inline int count_pixels(int colour, int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel_at(x, y) == colour;
    return n;
}
inline uint8_t char_at(int row, int column) {
    return pc::peek(screen_segment, static_cast<uint16_t>(row * 160 + column * 2));
}
inline uint8_t attr_at(int row, int column) {
    return pc::peek(screen_segment, static_cast<uint16_t>(row * 160 + column * 2 + 1));
}
inline std::string row_text(int row, int column, int width) {
    std::string s;
    for (int c = column; c < column + width; ++c) s += static_cast<char>(char_at(row, c));
    return s;
}

// The units under the text engine back to their reset state.
inline void reset_text_units() {
    text::font_state_reset();
    text::gfx_state_clear();
    text::txt_state_reset();
    text::box_command_reset();
    text::cmdproc_state_reset();
    data::res_reset();
    data::glib_reset();
    display::scp_state_reset();
    display::tcp_state_reset();
    display::video_state_reset();
    display::lib_error_reset();
    display::sound_state_reset();
    ui::keyboard_state_reset();
    ui::edit_field_state_reset();
}

class CmdTest : public ::testing::Test {
protected:
    test_support::FakeHost host;
    test_support::TempDir dir{"np-cmd"};

    void SetUp() override {
        dir.mount_as_c(host);
        reset_text_units();
        // As start-up installs them.
        text::set_glyph_hook(text::glyph_draw);
        text::set_text_reset_hook(text::text_state_reset);
        text::set_box_draw_hook(text::box_draw);
        text::set_box_record(&text::box_command());
        drawn.clear();
    }
    void TearDown() override { reset_text_units(); }

    // Graphics mode as a screen gets it after start-up identified the adapter.
    void graphics() {
        display::video_detect();
        display::video_set_mode(1);
        host.console.clear();
    }
    // Text mode as start-up leaves it (bright backgrounds, no blinking), with the typing
    // pause off.
    void text_mode() {
        display::video_set_mode(0);
        display::video_detect();
        display::video_text_colours();
        text::txt_state().typing_pause = 0;
        host.console.clear();
    }

    void write(const std::string& name, const Bytes& content) const { dir.write(name, content); }
    // Writes the lines as a DOS text file and makes it the loaded resource file.
    void load_res(const std::vector<std::string>& lines, const std::string& name = "test.res") {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        write(name, Bytes(text.begin(), text.end()));
        data::res_load(name.c_str());
    }
    int register_font(const std::string& name, const TestFont& font = {}) {
        write(name, set_file(font));
        return text::REGISTER_FNT(name.c_str());
    }
    void run(std::initializer_list<const char*> lines) {
        for (const char* l : lines) text::do_text(l);
    }

    void type(uint8_t character, uint8_t scan) { host.keys.emplace_back(character, scan); }
    void type_text(const std::string& s) {
        for (const char c : s) type(static_cast<uint8_t>(c), 0x10);   // any scan code but 0 (Alt + keypad)
    }

    // Standard output with DOS line ends as "\n".
    std::string console() const {
        std::string out;
        for (const char ch : host.console)
            if (ch != '\r') out += ch;
        return out;
    }

    // The screen as a PNG in the build directory, for a person to look at; false (and
    // nothing written) without a console font in text mode.
    static bool snap(const std::string& name) {
        std::string error;
        if (const auto glyphs = host::console_font_default(error)) pc::video_set_font(*glyphs);
        else if (display::video_state().display_mode == 0) return false;
        pc::Frame frame;
        pc::video_render(frame, false);
        return host::png_write(std::string(NESTPLAN_BUILD_DIR) + "/" + name, frame);
    }
};

} // namespace cmd_test
