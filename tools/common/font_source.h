// The glyph source of a font and its compilation into the ".set" font file.
//
// A source is plain text (LF line ends) that a person can review:
//
//     ; small9: body text           lines that begin with ";" are comments
//     font     SMALL9               a name of at most 14 characters (file bytes 1..14)
//     height   9                    rows of every glyph
//     baseline 6                    the row capitals stand on (file byte 18)
//     space    4                    space width in pixels
//     gap      1                    pixels added after every glyph
//     linegap  2                    pixels added to the height at a new line
//
//     char 'A' 5                    the character (quoted, or a decimal code) and its
//     .###.                         advance width, then exactly `height` rows of
//     #...#                         exactly that many pixels: '#' ink, '.' blank
//     ...
//
// Blank lines may stand between glyphs. The characters must run without a hole from the
// first to the last (at most 128 of them, codes 32..255). The file carries: byte 0 the
// font id 10h, 1..14 the name, 15 the layout version, 16 the glyph count, 17 the first
// character minus 32, 18 the baseline, 19 the cell width (the widest glyph), 20 the
// height, 21 the bytes of a glyph row, 22 the space width, 23 the gap, 24 the line gap;
// then per glyph a 16-bit offset of its bitmap in the bitmap table, the advance widths
// and the bitmaps (most significant bit leftmost).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr int font_name_max = 14;
inline constexpr int font_max_glyphs = 128;
inline constexpr int font_glyph_max_bytes = 500;   // what the glyph-draw buffer holds
inline constexpr uint8_t font_layout_version = 1;
inline constexpr int font_off_baseline = 18;
inline constexpr int font_off_version = 15;

struct FontGlyph {
    int code = 0;
    int width = 0;                   // advance width in pixels
    std::vector<std::string> rows;   // `height` rows of `width` characters, '#' or '.'
    int line = 0;                    // source line of its "char" line
};

struct FontSource {
    std::string name;
    int height = -1;
    int baseline = -1;
    int space = -1;
    int gap = -1;
    int line_gap = -1;
    std::vector<FontGlyph> glyphs;   // in character order
};

struct FontResult {
    std::vector<uint8_t> set_file;     // empty when there were errors
    FontSource font;
    std::vector<std::string> errors;   // "file:line: what is wrong"
};

// Parses and checks the source `text`; `file` names it in the messages.
FontResult font_compile(const std::string& text, const std::string& file);

// The ".set" bytes of a checked source.
std::vector<uint8_t> font_set_bytes(const FontSource& font);

} // namespace tools
