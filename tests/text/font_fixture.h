// Fonts and graphics text under test: a fresh machine with a scratch drive C in graphics
// mode, a writer of small ".set" fonts, a library archive builder, and a hook that
// records the glyphs handed to it.
#pragma once
#include "data/archive.h"
#include "base/lib_error.h"
#include "display/screen_picture.h"
#include "base/sound.h"
#include "base/video.h"
#include "pc/memory.h"
#include "support/temp_drive.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace font_test {

using test_support::Bytes;
using test_support::exit_status;

// What goes into a test font. Glyph i is character first + i; by default its advance is
// `advance` and its bitmap a solid block `advance` pixels wide and `height` rows high,
// so a drawn glyph is easy to find on the screen.
struct FontRecipe {
    uint8_t id = 0x10;
    int first = 32;
    int count = 95;            // 32..126
    int cell_width = 8;
    int height = 8;
    int bytes_per_row = -1;    // -1: (cell_width + 7) / 8
    int space_width = 4;
    int char_gap = 1;
    int line_gap = 2;
    int advance = 6;
    std::vector<int> widths;   // per glyph; empty: all `advance`
    Bytes bitmaps;             // empty: solid blocks
    int cut = 0;               // bytes left off the end of the file
};

inline int row_bytes(const FontRecipe& s) { return s.bytes_per_row < 0 ? (s.cell_width + 7) / 8 : s.bytes_per_row; }

inline Bytes set_file(const FontRecipe& s) {
    Bytes out(62, 0);
    out[0] = s.id;
    out[16] = static_cast<uint8_t>(s.count);
    out[17] = static_cast<uint8_t>(s.first - 32);
    out[19] = static_cast<uint8_t>(s.cell_width);
    out[20] = static_cast<uint8_t>(s.height);
    out[21] = static_cast<uint8_t>(row_bytes(s));
    out[22] = static_cast<uint8_t>(s.space_width);
    out[23] = static_cast<uint8_t>(s.char_gap);
    out[24] = static_cast<uint8_t>(s.line_gap);
    for (int i = 0; i < s.count; ++i) {   // the word table: anything, it is not used
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(0xA5);
    }
    for (int i = 0; i < s.count; ++i)
        out.push_back(static_cast<uint8_t>(s.widths.empty() ? s.advance : s.widths[i]));
    const int bpr = row_bytes(s);
    if (!s.bitmaps.empty()) {
        out.insert(out.end(), s.bitmaps.begin(), s.bitmaps.end());
    } else {
        for (int i = 0; i < s.count; ++i) {
            const int w = s.widths.empty() ? s.advance : s.widths[i];
            for (int r = 0; r < s.height; ++r)
                for (int b = 0; b < bpr; ++b) {
                    const int bits = w - 8 * b;
                    out.push_back(bits >= 8 ? 0xFF : bits <= 0 ? 0 : static_cast<uint8_t>(0xFF << (8 - bits)));
                }
        }
    }
    out.resize(out.size() - static_cast<size_t>(s.cut));
    return out;
}

// A plain library archive holding `members` in order.
inline Bytes archive_file(const std::vector<std::pair<std::string, Bytes>>& members) {
    const auto directory = static_cast<uint32_t>((members.size() + 1) * 17);
    Bytes out;
    test_support::put_le16(out, directory);
    uint32_t offset = 2 + directory;
    for (const auto& [name, data] : members) {
        test_support::put_le32(out, offset);
        std::string padded = name;
        padded.resize(13, '\0');
        out.insert(out.end(), padded.begin(), padded.end());
        offset += 4 + static_cast<uint32_t>(data.size());
    }
    out.insert(out.end(), 17, 0);
    for (const auto& [name, data] : members) {
        test_support::put_le32(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    if (out.size() < 27) out.resize(27, 0);
    return out;
}

// One glyph the hook was given.
struct Drawn {
    int x, y, colour, c;
    bool to_screen;
    bool operator==(const Drawn&) const = default;
};
inline std::vector<Drawn> drawn;
inline void record_glyph(int x, int y, int colour, int c, display::Picture* target) {
    drawn.push_back({x, y, colour, c, target == nullptr});
}

constexpr uint16_t screen_segment = 0xB800;
inline int pixel_at(int x, int y) {
    const uint8_t byte = pc::peek(screen_segment, static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + x / 4));
    return (byte >> (6 - 2 * (x & 3))) & 3;
}
inline int count_pixels(int colour) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) n += pixel_at(x, y) == colour;
    return n;
}

class FontTest : public ::testing::Test {
protected:
    test_support::FakeHost host;
    test_support::TempDir dir{"np-fnt"};

    void SetUp() override {
        dir.mount_as_c(host);
        reset_units();
        display::video_set_mode(1);
        host.console.clear();
        drawn.clear();
    }
    void TearDown() override { reset_units(); }

    void write(const std::string& name, const Bytes& content) const { dir.write(name, content); }
    // Keys for the error screens that a test expects.
    void type_keys(int count) {
        for (int i = 0; i < count; ++i) host.keys.emplace_back(' ', 0x39);
    }
    // Writes the font as a loose file and registers it; the handle.
    int register_font(const std::string& name, const FontRecipe& recipe = {}) {
        write(name, set_file(recipe));
        return text::REGISTER_FNT(name.c_str());
    }
    // The console text of the error screens, with DOS line ends as "\n".
    std::string messages() const {
        std::string out;
        for (const char ch : host.console)
            if (ch != '\r') out += ch;
        return out;
    }

private:
    static void reset_units() {
        text::font_state_reset();
        text::gfx_state_clear();
        display::scp_state_reset();
        display::video_state_reset();
        display::lib_error_reset();
        display::sound_state_reset();
        data::glib_reset();
        ui::keyboard_state_reset();
    }
};

// The pen under test: the test font registered as handle 0, the text state fresh, and
// the glyphs handed to the recording hook.
class RecordingPenTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_EQ(register_font("f.set"), 0);
        text::text_state_reset();
        text::set_glyph_hook(record_glyph);
    }
};

} // namespace font_test
