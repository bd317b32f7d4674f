// The font preview: compiles the four glyph sources and draws them with the program's own
// font loader and text engine on the graphics screen, saved as PNG files at real size and
// at four times that, for a person to look at.
//
//   fontpreview --fonts=DIR --out=DIR
//
// For each font NAME it writes NAME.png and NAME-4x.png (every glyph and some text), and
// sample.png and sample-4x.png: a page of tutorial text in all four faces. The compiled
// ".set" files stay in the output folder. The console font of the text screen
// (console8x16.txt) is drawn on the text screen the same way, as console8x16.png: its 256
// characters in code order, boxes and shades, and text.
#include "common/console_font_source.h"
#include "common/font_source.h"
#include "common/host_files.h"
#include "common/quiet_host.h"

#include "display/primitives.h"
#include "base/video.h"
#include "host/png.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "text/font.h"
#include "text/graphics_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* font_files[] = {"big16", "small9", "tiny7", "bold"};   // handles 0..3
constexpr int scale = 4;

bool save(const fs::path& out, const std::string& name) {
    pc::Frame frame;
    pc::video_render(frame, false);
    pc::Frame big;
    big.width = frame.width * scale;
    big.height = frame.height * scale;
    big.pixels.resize(static_cast<std::size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<std::size_t>(y) * big.width + x] =
                frame.pixels[static_cast<std::size_t>(y / scale) * frame.width + x / scale];
    const bool ok = host::png_write((out / (name + ".png")).string(), frame) &&
                    host::png_write((out / (name + "-4x.png")).string(), big);
    if (!ok) std::fprintf(stderr, "fontpreview: cannot write %s\n", (out / name).string().c_str());
    return ok;
}

// Setting the mode again does not clear a screen that is already in it.
void fresh_screen() {
    display::video_set_mode(1);
    for (uint16_t at = 0; at < 0x4000; ++at) pc::video_mem_write(0xB800, at, 0);
    text::text_state_reset();
}

// Every glyph from the font's first to its last, drawn with the routine the glyph-draw
// hook uses (the hook itself turns "|" into a new line), then some running text.
void glyph_sheet(int handle) {
    fresh_screen();
    text::SET_FONT(handle);
    const text::FNT* f = text::current_font();
    const int pitch = f->height + f->line_gap + 3;
    int x = 4, y = 4;
    for (int c = f->first; c <= f->last; ++c) {
        const int w = text::glyph_width(c);
        if (x + w > 316) {
            x = 4;
            y += pitch;
        }
        // A faint tick under each glyph shows its advance, so spacing can be judged.
        for (int k = 0; k < w; ++k) display::bitmap_draw(x + k, y + f->height, 1, 1, 2, (const uint8_t*)"\x80", nullptr);
        display::bitmap_draw(x, y, f->height, f->cell_width, 3, text::glyph_bits(c), nullptr);
        x += w + f->char_gap + 2;
    }
    y += pitch + 4;
    text::GfxTextState& s = text::gfx_state();
    s.left_margin = 4;
    s.right_margin = 315;
    const char* lines[] = {
        "The quick brown fox jumps over the lazy dog.",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
        "Save $2,500 a year at 7.5% (after taxes): $148,170.",
        "Age 65 - \"Social Security\" & pension/IRA 0123456789",
        "glyph jumpy quips; hamburger minimum; Illinois 1lI",
    };
    for (const char* line : lines) {
        if (y + f->height > 199) break;
        text::gfx_flow(4, y, 3, line, nullptr);
        y = s.pen_y + f->height + f->line_gap + 3;
    }
}

void sample_page() {
    fresh_screen();
    text::GfxTextState& s = text::gfx_state();
    s.left_margin = 12;
    s.right_margin = 307;
    text::SET_FONT(0);
    text::gfx_centre(0, 319, 6, 1, "Planning for Retirement", nullptr);
    text::SET_FONT(2);
    text::gfx_centre(0, 319, 26, 2, "SECTION 1  -  WHY A PLAN MATTERS", nullptr);
    text::SET_FONT(1);
    text::gfx_flow(12, 40, 3,
                   "Planning for retirement starts with a simple question: how much will you need?  "
                   "Most people need 70% to 80% of their income before retirement to keep the way "
                   "of life they are used to.  Social Security and a company pension may cover part "
                   "of it; your own savings must cover the rest.",
                   nullptr);
    const int after = s.pen_y + 11 + 4;
    text::SET_FONT(3);
    text::gfx_text_at(12, after, 2, "Start early.", nullptr);
    const int bx = s.pen_x;
    text::SET_FONT(1);
    s.right_margin = 307;
    text::gfx_flow(bx + 4, after, 3,
                   "$2,000 a year from age 25 grows to about $518,000 by 65 at 8% a year; "
                   "starting at 45, it grows to only $92,000.",
                   nullptr);
    text::SET_FONT(2);
    const int ty = 176;
    text::gfx_text_at(12, ty - 10, 1, "Age 25     Age 35     Age 45     Age 55     Age 65", nullptr);
    text::gfx_centre(0, 319, ty + 8, 3, "Space: go on   Esc: go back   F1: help   F9: menu", nullptr);
}

// Writes `text` (code page 437 bytes) at row `y`, column `x` of the text screen.
void put_text(int x, int y, const std::string& text, uint8_t attribute) {
    for (std::size_t i = 0; i < text.size() && x + static_cast<int>(i) < 80; ++i) {
        const auto at = static_cast<uint16_t>((y * 80 + x + static_cast<int>(i)) * 2);
        pc::video_mem_write(0xB800, at, static_cast<uint8_t>(text[i]));
        pc::video_mem_write(0xB800, static_cast<uint16_t>(at + 1), attribute);
    }
}

// The console font on the text screen: the 256 characters in a 16 x 16 table (row and
// column give the code's digits), a double and a single box with their joints, the
// shades, and running text.
void console_sheet() {
    display::video_set_mode(0);
    for (uint16_t at = 0; at < 4000; at += 2) {
        pc::video_mem_write(0xB800, at, ' ');
        pc::video_mem_write(0xB800, static_cast<uint16_t>(at + 1), 0x07);
    }
    const char* digits = "0123456789ABCDEF";
    for (int c = 0; c < 16; ++c) put_text(4 + 2 * c, 0, std::string(1, digits[c]), 0x08);
    for (int r = 0; r < 16; ++r) {
        put_text(1, 1 + r, std::string(1, digits[r]), 0x08);
        for (int c = 0; c < 16; ++c) put_text(4 + 2 * c, 1 + r, std::string(1, static_cast<char>(r * 16 + c)), 0x0F);
    }
    const char* box[] = {
        "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xBB  \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
        "\xBA Your \xBA Goal \xBA  \xB3 Age  \xB3 Save \xB3",
        "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xB9  \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
        "\xBA  65  \xBA  80% \xBA  \xB3  35  \xB3  10% \xB3",
        "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xBC  \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
        "\xD5\xCD\xCD\xD1\xCD\xCD\xB8 \xD6\xC4\xC4\xD2\xC4\xC4\xB7  \xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB",
        "\xC6\xCD\xCD\xD8\xCD\xCD\xB5 \xC7\xC4\xC4\xD7\xC4\xC4\xB6  \xDC\xDC\xDF\xDF\xDD\xDE\xDD\xDE \xFE \x10\x11\x1E\x1F",
        "\xD4\xCD\xCD\xCF\xCD\xCD\xBE \xD3\xC4\xC4\xD0\xC4\xC4\xBD  \x18\x19\x1A\x1B\x12\x1D \x01\x02\x03\x04\x05\x06",
    };
    for (int i = 0; i < 8; ++i) put_text(40, 2 + i, box[i], static_cast<uint8_t>(i < 5 ? 0x1F : 0x0E));
    put_text(40, 12, "Caf\x82, na\x8Bve, \x8E\x99\x9A \x84\x94\x81 \xE1 \xA4\xA5 \x87\x80", 0x0B);
    put_text(40, 13, "12\xF8 \xF1 3\xFD  \xAB \xAC  \x9C" "9.99  \xE3r\xFD  \xF2 \xF3 \xF7 \xFB", 0x0B);
    put_text(0, 19, "The quick brown fox jumps over the lazy dog.  0123456789  (a+b)*c/d <= 100%", 0x07);
    put_text(0, 20, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!  @#$&[]{}|\\^_`~\"';:,.?", 0x07);
    put_text(0, 22, " Question 1: What average yearly rate of inflation do you expect from now   ", 0x70);
    put_text(0, 23, "  Save $2,500 a year at 7.5% (after taxes): $148,170 at age 65.            ", 0x1E);
    put_text(0, 24, " Enter accepts   PgUp PgDn \x18\x19 read more   F6 Back   F8 Save   Esc Leave ", 0x70);
}

} // namespace

int main(int argc, char** argv) {
    fs::path fonts, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--fonts=", 0) == 0) fonts = a.substr(8);
        else if (a.rfind("--out=", 0) == 0) out = a.substr(6);
        else fonts.clear();
    }
    if (fonts.empty() || out.empty()) {
        std::fputs("usage: fontpreview --fonts=DIR --out=DIR\n", stderr);
        return 2;
    }
    fs::create_directories(out);
    for (const char* name : font_files) {
        const fs::path source = fonts / (std::string(name) + ".txt");
        const auto text = tools::read_file_text(source);
        if (!text) {
            std::fprintf(stderr, "fontpreview: cannot read %s\n", source.string().c_str());
            return 1;
        }
        const tools::FontResult result = tools::font_compile(*text, source.string());
        for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
        if (!result.errors.empty()) return 1;
        if (!tools::write_file_bytes(out / (std::string(name) + ".set"), result.set_file)) return 1;
    }
    const fs::path console_source = fonts / "console8x16.txt";
    const auto console_text = tools::read_file_text(console_source);
    if (!console_text) {
        std::fprintf(stderr, "fontpreview: cannot read %s\n", console_source.string().c_str());
        return 1;
    }
    const tools::ConsoleFontResult console = tools::console_font_compile(*console_text, console_source.string());
    for (const std::string& e : console.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!console.errors.empty()) return 1;

    tools::QuietHost host;
    pc::Config config;
    config.drives = {{'C', out.string()}};
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
    int status = 0;
    try {
        display::video_detect();   // so that the graphics palette is the program's
        display::video_set_mode(1);
        text::set_glyph_hook(text::glyph_draw);
        for (const char* name : font_files) text::REGISTER_FNT((std::string(name) + ".set").c_str());
        for (int h = 0; h < 4; ++h) {
            glyph_sheet(h);
            if (!save(out, font_files[h])) status = 1;
        }
        sample_page();
        if (!save(out, "sample")) status = 1;
        std::array<uint8_t, 256 * 16> glyphs{};
        std::copy(console.glyphs.begin(), console.glyphs.end(), glyphs.begin());
        pc::video_set_font(glyphs);
        console_sheet();
        if (!save(out, "console8x16")) status = 1;
    } catch (const pc::Exit& e) {
        std::fprintf(stderr, "fontpreview: the program ended with status %d: %s\n", e.status, host.console.c_str());
        status = 1;
    }
    text::font_state_reset();
    pc::machine_attach_host(nullptr);
    return status;
}
