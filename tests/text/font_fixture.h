// Fonts and graphics text under test: a fresh machine with a scratch drive C in graphics
// mode, a writer of small ".set" fonts, a library archive builder, and a hook that
// records the glyphs handed to it.
#pragma once
#include "data/archive.h"
#include "display/lib_error.h"
#include "display/screen_picture.h"
#include "display/sound.h"
#include "display/video.h"
#include "pc/memory.h"
#include "support/fake_host.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace font_test {

using Bytes = std::vector<uint8_t>;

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
    const size_t directory = (members.size() + 1) * 17;
    Bytes out;
    const auto le16 = [&](size_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto le32 = [&](size_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    le16(directory);
    size_t offset = 2 + directory;
    for (const auto& [name, data] : members) {
        le32(offset);
        std::string padded = name;
        padded.resize(13, '\0');
        out.insert(out.end(), padded.begin(), padded.end());
        offset += 4 + data.size();
    }
    out.insert(out.end(), 17, 0);
    for (const auto& [name, data] : members) {
        le32(data.size());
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

template <class F> int exit_status(F&& f) {
    try {
        f();
    } catch (const pc::Exit& e) {
        return e.status;
    }
    return -1;
}

class FontTest : public ::testing::Test {
protected:
    test_support::FakeHost host;
    std::filesystem::path dir;

    void SetUp() override {
        char pattern[] = "/tmp/np-fnt-XXXXXX";
        dir = ::mkdtemp(pattern);
        pc::Config config;
        config.drives = {{'C', dir.string()}};
        config.current_drive = 'C';
        test_support::fresh_machine(host, config);
        reset_units();
        display::video_set_mode(1);
        host.console.clear();
        drawn.clear();
    }
    void TearDown() override {
        reset_units();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void write(const std::string& name, const Bytes& content) const {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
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

} // namespace font_test
