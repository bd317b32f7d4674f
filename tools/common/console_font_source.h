// The glyph source of the console font (the face of the text screen) and its
// compilation into a PSF2 font file, which the program and any other PSF reader load.
//
// A source is plain text (LF line ends) that a person can review:
//
//     ; console8x16: the text screen     lines that begin with ";" are comments
//     font     CONSOLE8X16               a name
//     width    8                         the cell: 8 x 16, the text screen's
//     height   16
//
//     char 41h   ; U+0041 A              the code page 437 code in hex (a comment may
//     ...##...                           follow), then 16 rows of 8 pixels: '#' ink,
//     ..####..                           '.' blank
//     ...
//
// All 256 codes stand in order from 00h to FFh, each once. The PSF2 file carries a
// Unicode table that gives each glyph its code page 437 character, so that a reader
// that maps through Unicode finds the same glyphs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr int console_font_width = 8;
inline constexpr int console_font_height = 16;

struct ConsoleFontResult {
    std::array<uint8_t, 256 * console_font_height> glyphs{};   // row bytes, leftmost pixel in bit 7
    std::vector<uint8_t> psf_file;       // empty when there were errors
    std::vector<std::string> errors;     // "file:line: what is wrong"
};

// Parses and checks the source `text`; `file` names it in the messages.
ConsoleFontResult console_font_compile(const std::string& text, const std::string& file);

} // namespace tools
