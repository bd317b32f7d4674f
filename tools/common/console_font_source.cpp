/*
 * Compiles the text source of an 8 x 16 console font into the bytes of a PSF2 file.
 * `console_font_compile` reads line by line in two states: while pixel rows are due, a line is a
 * row of the current glyph, otherwise it is a keyword line. A good "char" line switches to the
 * first state for 16 lines. Errors gather in the result through `Parser`, and `psf2_bytes` runs at
 * the end only when there are none.
 */
#include "common/console_font_source.h"

#include "host/snap_cp437.h"

#include <sstream>

namespace tools {

namespace {

// Holds references, not copies: an error lands directly in the caller's list, and both objects
// must outlive the parser.
struct Parser {
    const std::string& file;
    std::vector<std::string>& errors;
    void error(int line, const std::string& what) { errors.push_back(file + ":" + std::to_string(line) + ": " + what); }
};

// "41h" -> 65; -1 when it is not two hex digits and an h.
int parse_code(const std::string& word) {
    if (word.size() != 3 || (word[2] != 'h' && word[2] != 'H')) return -1;
    int v = 0;
    for (int i = 0; i < 2; ++i) {
        const char c = word[static_cast<std::size_t>(i)];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return -1;
        // "E1h" gives 14, then 14 * 16 + 1 = 225.
        v = v * 16 + d;
    }
    return v;
}

// Dropping the "\r" lets CRLF sources parse too. Leading blanks stay, so an indented pixel row
// fails the width test.
std::string strip_comment(const std::string& line) {
    const std::size_t semi = line.find(';');
    std::string s = semi == std::string::npos ? line : line.substr(0, semi);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

// The PSF2 file: a 32-byte header, the glyphs, then per glyph its UTF-8 characters
// ended by FFh.
std::vector<uint8_t> psf2_bytes(const std::array<uint8_t, 256 * console_font_height>& glyphs) {
    std::vector<uint8_t> out;
    auto le32 = [&out](uint32_t v) {
        // Shifting writes the low byte first whatever the byte order of the host.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    le32(0x864AB572);   // the magic 72 B5 4A 86
    le32(0);            // version
    le32(32);           // header size
    le32(1);            // flags: a Unicode table follows
    le32(256);
    // One byte holds a row of 8 pixels, so a glyph takes as many bytes as it has rows.
    le32(console_font_height);   // bytes of a glyph
    le32(console_font_height);
    le32(console_font_width);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    for (int c = 0; c < 256; ++c) {
        std::string utf8;
        // Byte 0 is shown as a blank but stands for no character.
        if (c != 0) host::append_utf8(utf8, host::cp437_to_unicode(static_cast<uint8_t>(c)));
        // The Greek letters that code page 437's ß and µ also serve as.
        if (c == 0xE1) host::append_utf8(utf8, U'\u03B2');
        if (c == 0xE6) host::append_utf8(utf8, U'\u03BC');
        out.insert(out.end(), utf8.begin(), utf8.end());
        // FFh never occurs in UTF-8, so it ends an entry unambiguously. Code 0 gets one too, since
        // a reader matches entries to glyphs by position.
        out.push_back(0xFF);
    }
    return out;
}

} // namespace

ConsoleFontResult console_font_compile(const std::string& text, const std::string& file) {
    ConsoleFontResult result;
    Parser p{file, result.errors};
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    bool have_name = false, have_width = false, have_height = false;
    int next_code = 0;          // the code the next "char" must name
    int rows_left = 0;          // rows still due for the current glyph
    int code = -1, char_line = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        // Tested before the row state, so a comment line may stand between two pixel rows without
        // counting as one.
        if (!raw.empty() && raw[0] == ';') continue;
        const std::string line = strip_comment(raw);
        if (rows_left > 0) {
            const int row = console_font_height - rows_left;
            if (line.size() != console_font_width || line.find_first_not_of("#.") != std::string::npos) {
                p.error(line_no, "glyph " + std::string(1, "0123456789ABCDEF"[code >> 4]) +
                                     "0123456789ABCDEF"[code & 15] + "h: row " + std::to_string(row) +
                                     " must be 8 pixels of '#' and '.'");
                // Abandons the glyph, so that later lines are read as keywords again and the
                // short-glyph error below stays silent.
                rows_left = 0;
                continue;
            }
            // "...##..." sets 10h and 08h, giving 18h.
            uint8_t bits = 0;
            for (int x = 0; x < console_font_width; ++x)
                if (line[static_cast<std::size_t>(x)] == '#') bits |= static_cast<uint8_t>(0x80 >> x);
            result.glyphs[static_cast<std::size_t>(code * console_font_height + row)] = bits;
            --rows_left;
            continue;
        }
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string key, value, extra;
        words >> key >> value;
        if (words >> extra) {
            p.error(line_no, "unexpected \"" + extra + "\"");
            continue;
        }
        if (key == "font") {
            have_name = !value.empty();
            if (!have_name) p.error(line_no, "the font needs a name");
        } else if (key == "width" || key == "height") {
            const std::string want = key == "width" ? "8" : "16";
            // A wrong value still counts as present, which avoids a second error about a missing
            // line.
            if (value != want) p.error(line_no, "the console font's " + key + " is " + want + ", not " + value);
            (key == "width" ? have_width : have_height) = true;
        } else if (key == "char") {
            code = parse_code(value);
            if (code < 0) {
                p.error(line_no, "char wants a code such as 41h, not \"" + value + "\"");
                // Parsing stops here because the order of all later glyphs depends on this code;
                // `psf_file` stays empty.
                return result;
            }
            // One comparison catches gaps, repeats and a surplus glyph: after FFh `next_code` is
            // 256, which two hex digits cannot reach.
            if (code != next_code) {
                std::ostringstream what;
                what << "char " << value << " is out of order: the glyphs run from 00h to FFh, each once";
                p.error(line_no, what.str());
                return result;
            }
            ++next_code;
            rows_left = console_font_height;
            char_line = line_no;
        } else {
            p.error(line_no, "unknown line \"" + line + "\"");
        }
    }
    // The source ended inside a glyph, so the message points at its "char" line rather than at the
    // last line.
    if (rows_left > 0) p.error(char_line, "the last glyph has fewer than 16 rows");
    if (!have_name || !have_width || !have_height) p.error(line_no, "the source needs its font, width and height lines");
    if (next_code != 256) {
        std::ostringstream what;
        what << "the font has " << next_code << " glyphs; code page 437 has 256";
        p.error(line_no, what.str());
    }
    if (result.errors.empty()) result.psf_file = psf2_bytes(result.glyphs);
    return result;
}

} // namespace tools
