/*
 * Loads a PSF console font and turns it into 256 bitmaps of 16 bytes, one for each code page 437
 * character. The whole file is read into memory, its first bytes select the PSF1 or PSF2 parser,
 * and the parser fills a RawFont with the layout and, if present, a map from code points to
 * glyphs. Only after the parser has checked the sizes are glyph rows fetched and fitted to the
 * cell. Failures come back as an empty optional with the reason in the error string.
 */
#include "host/console_font.h"

#include "host/snap_cp437.h"
#include "pc/dos_fallback.h"

#ifdef __EMSCRIPTEN__
// The browser reads the data set's own font, which is not compressed: plain stdio reads it.
#include <cstdio>
namespace {
using gzFile = std::FILE*;
// These three stand in for the zlib calls of the same names, so the reading loop is written once
// for both builds.
gzFile gzopen(const char* path, const char* mode) { return std::fopen(path, mode); }
int gzread(gzFile f, void* buf, unsigned n) {
    // fread reports an error only as a short count, so ferror is asked and -1 returned, which is
    // how gzread signals failure.
    const std::size_t got = std::fread(buf, 1, n, f);
    return std::ferror(f) ? -1 : static_cast<int>(got);
}
int gzclose(gzFile f) { return std::fclose(f); }
} // namespace
#else
#include <zlib.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace host {

// Glyphs are made 8 x 16: a narrower glyph stands at the left of the cell, a wider one
// keeps its leftmost 8 columns; a shorter glyph is repeated row by row as often as
// fits whole (8 rows become 16, 14 rows stay 14) and centred with blank rows, a taller
// one loses rows evenly.

namespace {

#ifndef NESTPLAN_BUILD_DATA_DIR
#define NESTPLAN_BUILD_DATA_DIR ""
#endif
// 8 MiB, counted after decompression, so a small compressed file that expands without end is given
// up early.
constexpr std::size_t max_font_bytes = 8u << 20;
constexpr int cell_rows = 16;

// Where the glyphs lie in the file's bytes; it holds no pixels itself. The same data vector must
// therefore be passed along with it whenever a row is fetched.
struct RawFont {
    std::size_t glyph_count = 0;
    std::size_t glyph_bytes = 0;     // bytes of one glyph
    int width = 8;
    int height = 16;
    std::size_t glyph_offset = 0;    // of glyph 0 in the file
    std::map<char32_t, std::size_t> unicode;  // first glyph for each code point
    bool has_unicode = false;
};

// gzread passes a file that is not compressed through unchanged, so plain and gzipped fonts take
// the same path. Each way out after a successful open closes the file.
std::optional<std::vector<uint8_t>> read_file(const std::string& path, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open the console font " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buf[16384];
    while (true) {
        const int n = gzread(f, buf, sizeof buf);
        if (n < 0) {
            gzclose(f);
            error = "cannot read the console font " + path;
            return std::nullopt;
        }
        // 0 is the end of the file; a short but positive count is simply appended and the loop
        // goes on.
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
        if (data.size() > max_font_bytes) {
            gzclose(f);
            error = "the console font " + path + " is too large to be a PSF font";
            return std::nullopt;
        }
    }
    gzclose(f);
    return data;
}

// Reads a little-endian value; the caller makes sure that 4 bytes exist at `at`. The top byte is
// widened to unsigned first, since shifting it as an int could reach the sign bit. The bytes 20 00
// 00 00 give 32.
uint32_t le32(const std::vector<uint8_t>& d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// emplace leaves an existing entry alone.
void add_unicode(RawFont& font, char32_t u, std::size_t glyph) {
    font.unicode.emplace(u, glyph);   // the first glyph that lists it wins
}

// PSF1: 2-byte magic, mode, height; 256 or 512 glyphs 8 wide; a table of 16-bit code
// points per glyph, each list ended by FFFFh, FFFEh starting the sequences.
bool parse_psf1(const std::vector<uint8_t>& d, RawFont& font, std::string& error) {
    // Bytes 2 and 3 exist because the caller has checked for at least 4 bytes.
    const uint8_t mode = d[2];
    font.height = d[3];
    font.width = 8;
    font.glyph_bytes = d[3];
    font.glyph_count = (mode & 0x01) ? 512 : 256;
    font.glyph_offset = 4;
    font.has_unicode = (mode & 0x06) != 0;
    if (font.height == 0) {
        error = "the PSF1 font has glyphs of 0 rows";
        return false;
    }
    // The Unicode table starts right behind the glyphs: with 256 glyphs of 16 bytes, at 4 + 4096 =
    // 4100. This check also covers every later read of a glyph row.
    std::size_t at = font.glyph_offset + font.glyph_count * font.glyph_bytes;
    if (at > d.size()) {
        error = "the PSF1 font is shorter than its glyphs";
        return false;
    }
    if (!font.has_unicode) return true;
    for (std::size_t g = 0; g < font.glyph_count; ++g) {
        // Sequences combine several code points into one glyph, which a single character cannot
        // select, so everything from the first FFFEh to the end of this glyph's list is read past
        // but not stored.
        bool in_sequence = false;
        while (true) {
            if (at + 2 > d.size()) {
                error = "the PSF1 font's Unicode table is cut short";
                return false;
            }
            const uint16_t u = static_cast<uint16_t>(d[at] | d[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) in_sequence = true;
            else if (!in_sequence) add_unicode(font, u, g);
        }
    }
    return true;
}

// One UTF-8 code point at `at` (advanced); nullopt for a malformed one.
std::optional<char32_t> utf8_at(const std::vector<uint8_t>& d, std::size_t& at, std::size_t end) {
    // Needs `at` below `end` on entry. The first byte tells how many 6-bit continuation bytes
    // follow: C3h A9h gives 3 << 6 | 29h = E9h.
    const uint8_t b = d[at++];
    int more = 0;
    char32_t u = 0;
    if (b < 0x80) return b;
    if ((b & 0xE0) == 0xC0) more = 1, u = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) more = 2, u = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) more = 3, u = b & 0x07;
    else return std::nullopt;
    for (int i = 0; i < more; ++i) {
        if (at >= end || (d[at] & 0xC0) != 0x80) return std::nullopt;
        u = u << 6 | (d[at++] & 0x3F);
    }
    return u;
}

// PSF2: a 32-byte header (magic, version, header size, flags, count, glyph bytes,
// height, width); a UTF-8 table per glyph, each list ended by FFh, FEh starting the
// sequences.
bool parse_psf2(const std::vector<uint8_t>& d, RawFont& font, std::string& error) {
    if (d.size() < 32) {
        error = "the PSF2 font's header is cut short";
        return false;
    }
    const uint32_t header = le32(d, 8), flags = le32(d, 12), count = le32(d, 16);
    const uint32_t bytes = le32(d, 20), height = le32(d, 24), width = le32(d, 28);
    // The limits keep the size arithmetic small: at most 65536 glyphs of 64 x 8 = 512 bytes make
    // 32 MiB. Rows are padded to whole bytes, so a glyph 9 wide and 16 high must have 16 x 2 = 32
    // bytes.
    if (header < 32 || count == 0 || count > 0x10000 || height == 0 || height > 64 || width == 0 ||
        width > 64 || bytes != height * ((width + 7) / 8)) {
        error = "the PSF2 font's header is not valid";
        return false;
    }
    font.glyph_offset = header;
    font.glyph_count = count;
    font.glyph_bytes = bytes;
    font.height = static_cast<int>(height);
    font.width = static_cast<int>(width);
    font.has_unicode = (flags & 1) != 0;
    std::size_t at = font.glyph_offset + font.glyph_count * font.glyph_bytes;
    // The header size is tested by itself because the sum could wrap where size_t has 32 bits; a
    // header no longer than the file rules that out.
    if (header > d.size() || at > d.size()) {
        error = "the PSF2 font is shorter than its glyphs";
        return false;
    }
    if (!font.has_unicode) return true;
    for (std::size_t g = 0; g < font.glyph_count; ++g) {
        bool in_sequence = false;
        while (true) {
            if (at >= d.size()) {
                error = "the PSF2 font's Unicode table is cut short";
                return false;
            }
            // FFh and FEh can never begin a UTF-8 character, so both marks are tested before
            // decoding.
            if (d[at] == 0xFF) {
                ++at;
                break;
            }
            if (d[at] == 0xFE) {
                ++at;
                in_sequence = true;
                continue;
            }
            const auto u = utf8_at(d, at, d.size());
            if (!u) {
                error = "the PSF2 font's Unicode table holds malformed UTF-8";
                return false;
            }
            if (!in_sequence) add_unicode(font, *u, g);
        }
    }
    return true;
}

// Row `row` of glyph `g` as 8 pixels, the leftmost in bit 7.
uint8_t source_row(const std::vector<uint8_t>& d, const RawFont& font, std::size_t g, int row) {
    const std::size_t row_bytes = (static_cast<std::size_t>(font.width) + 7) / 8;
    // Only the first byte of the row is fetched, which is what cuts a wider glyph to its leftmost
    // 8 columns.
    uint8_t bits = d[font.glyph_offset + g * font.glyph_bytes + static_cast<std::size_t>(row) * row_bytes];
    // Clears the padding bits, which the file need not keep at 0: for width 6 the mask is FCh.
    if (font.width < 8) bits &= static_cast<uint8_t>(0xFF << (8 - font.width));
    return bits;
}

void put_glyph(const std::vector<uint8_t>& d, const RawFont& font, std::size_t g, uint8_t* out) {
    std::memset(out, 0, cell_rows);
    const int h = font.height;
    if (h >= cell_rows) {
        // Spreads the 16 rows over the full height: a 32-row glyph gives rows 0, 2, 4 up to 30.
        for (int r = 0; r < cell_rows; ++r) out[r] = source_row(d, font, g, r * h / cell_rows);
        return;
    }
    // The height must not be 0 here; both parsers refuse such a font. For 8 rows k is 2 and top 0;
    // for 14 rows k is 1 and top 1, leaving one blank row above and below.
    const int k = cell_rows / h;
    const int top = (cell_rows - k * h) / 2;
    for (int r = 0; r < k * h; ++r) out[top + r] = source_row(d, font, g, r / k);
}

// The stand-in for a glyph the font lacks: a hollow box, plainly not a character.
void put_box(uint8_t* out) {
    std::memset(out, 0, cell_rows);
    // 7Eh draws the top and bottom edges and 42h the two sides, with the outermost columns left
    // blank so that neighbouring boxes do not touch.
    out[2] = out[13] = 0x7E;
    for (int r = 3; r < 13; ++r) out[r] = 0x42;
}

} // namespace

std::optional<ConsoleGlyphs> console_font_load(const std::string& path, std::string& error) {
    auto data = read_file(path, error);
    if (!data) return std::nullopt;
    const std::vector<uint8_t>& d = *data;
    RawFont font;
    bool ok = false;
    // The size is tested before the magic bytes, so a file of fewer than 4 bytes is reported as no
    // PSF font and never indexed.
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) ok = parse_psf1(d, font, error);
    else if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) ok = parse_psf2(d, font, error);
    else error = "not a PSF font";
    if (!ok) {
        error = path + ": " + error;
        return std::nullopt;
    }
    // Without a table the character code itself serves as the glyph number, so all of 0 to 255
    // must exist. Glyphs beyond 255 are then not used.
    if (!font.has_unicode && font.glyph_count < 256) {
        error = path + ": a font without a Unicode table needs 256 glyphs in code page 437 order";
        return std::nullopt;
    }

    ConsoleGlyphs glyphs{};
    std::string missing;
    int missing_count = 0;
    for (int c = 0; c < 256; ++c) {
        uint8_t* out = glyphs.data() + c * cell_rows;
        if (!font.has_unicode) {
            put_glyph(d, font, static_cast<std::size_t>(c), out);
            continue;
        }
        if (c == 0) continue;   // byte 0 shows nothing
        const char32_t u = cp437_to_unicode(static_cast<uint8_t>(c));
        auto it = font.unicode.find(u);
        // A font without a no-break space gets its ordinary space instead, as both are blank;
        // otherwise that character would show as a box.
        if (it == font.unicode.end() && u == 0x00A0) it = font.unicode.find(U' ');
        if (it != font.unicode.end()) {
            put_glyph(d, font, it->second, out);
            continue;
        }
        put_box(out);
        // A missing glyph does not fail the load. The message names the first 12 and counts the
        // rest: with 15 missing, it ends in "and 3 more".
        if (++missing_count <= 12) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02Xh U+%04X", missing.empty() ? "" : ", ", c,
                          static_cast<unsigned>(u));
            missing += name;
        }
    }
    if (missing_count > 12) missing += " and " + std::to_string(missing_count - 12) + " more";
    if (missing_count)
        std::fprintf(stderr, "nestplan: the console font %s has no glyph for %s; drawn as hollow boxes\n",
                     path.c_str(), missing.c_str());
    return glyphs;
}

std::optional<ConsoleGlyphs> console_font_default(const std::string& data_dir, std::string& error) {
    std::vector<std::string> dirs;
    if (!data_dir.empty()) dirs.push_back(data_dir);
    const std::string own = pc::dos::choose_data_dir("", NESTPLAN_BUILD_DATA_DIR);
    // The directory given by the caller comes first, and the program's own choice is added only if
    // it differs, so that no place is tried twice.
    if (!own.empty() && own != data_dir) dirs.push_back(own);
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + console_font_file;
        // The probe tells an absent file from a bad one. The first directory where the file opens
        // decides: if loading fails there, that error is returned and the next directory is not
        // tried.
        if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
            std::fclose(probe);
            return console_font_load(path, error);
        }
    }
    error = std::string("the console font ") + console_font_file + " is not in the data set" +
            (dirs.empty() ? std::string() : " (" + dirs.front() + ")") + "; give --font=PATH";
    return std::nullopt;
}

std::optional<ConsoleGlyphs> console_font_default(std::string& error) { return console_font_default("", error); }

} // namespace host
