/*
 * Turns the text drawing of a bitmap font into the bytes of a font set file. The text is cut into
 * lines and each goes through a small state machine: header values first, then glyph lines, each
 * followed by as many rows of '#' and '.' as the header's height says. Problems are collected with
 * their line numbers instead of ending the run at the first one, and the parser then sorts the
 * glyphs and looks for holes in their codes. Bytes are written only from a font that gave no
 * error, since the writer checks nothing itself.
 */
#include "common/font_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace tools {

namespace {

constexpr int header_size = 62;
constexpr uint8_t font_id = 0x10;
// The codes a glyph may have. The file stores the font's first character as its distance from 32,
// so a font that starts at 'A' (65) stores 33.
constexpr int first_code = 32, last_code = 255;

std::string describe(int code) {
    if (code >= 32 && code <= 126) return "'" + std::string(1, static_cast<char>(code)) + "'";
    return std::to_string(code);
}

// The whole word must be a decimal number: "12x", "+5" and a value too large for an int give
// nullopt. A minus sign does pass, so callers check the range themselves.
std::optional<int> number(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// An empty line is not a row, so a blank line can end a glyph but never counts as one of its rows.
bool is_row(const std::string& s) {
    return !s.empty() && s.find_first_not_of("#.") == std::string::npos;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Blank lines are kept, because a line's index plus one is the number shown in messages. A last
// line without a newline still counts, while a newline at the very end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    // A carriage return or blanks at the end would otherwise make a row fail is_row or change its
    // length.
    for (std::string& l : lines) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t')) l.pop_back();
    }
    return lines;
}

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2.
int row_bytes(int width) { return (width + 7) / 8; }

class Parser {
public:
    // Keeps references only, so the file name and the result must outlive the parser. font_ is the
    // result's own font, filled in place as lines are read.
    Parser(const std::string& file, FontResult& result) : file_(file), result_(result), font_(result.font) {}

    void run(const std::string& text) {
        const std::vector<std::string> lines = lines_of(text);
        for (std::size_t i = 0; i < lines.size() && !stopped_; ++i) line(static_cast<int>(i + 1), lines[i]);
        // Without a height there is no telling how many rows a glyph should have, so the closing
        // checks would only add false errors.
        if (stopped_) return;
        end_glyph(static_cast<int>(lines.size()) + 1, true);
        // Said only when nothing else went wrong: if every glyph line was refused, those errors
        // already explain the empty font.
        if (font_.glyphs.empty() && result_.errors.empty())
            error(static_cast<int>(lines.size()), "no glyphs: a font needs at least one \"char\" line");
        check_range();
    }

private:
    const std::string& file_;
    FontResult& result_;
    FontSource& font_;
    std::map<std::string, int> header_lines_;   // key -> its line
    std::map<int, int> glyph_lines_;            // code -> its line
    FontGlyph* open_ = nullptr;                 // the glyph whose rows are being read
    // Set by the first "char" line, even one that is then refused. From then on header lines are
    // rejected, so the height cannot change while rows are being counted.
    bool header_checked_ = false;
    bool header_failed_ = false;
    bool stopped_ = false;

    void error(int line, const std::string& what) {
        result_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + what);
    }

    // The order of the tests matters. While a glyph still lacks rows, a line is tried as a row
    // first; after that it may be a comment, a surplus row, a glyph or a header line. A glyph with
    // all its rows stays open until the next "char" line, which lets a surplus row be reported
    // under its name.
    void line(int n, const std::string& s) {
        if (open_ && static_cast<int>(open_->rows.size()) < font_.height) {
            if (is_row(s)) {
                row(n, s);
                return;
            }
            if (!s.empty() && s[0] != ';' && !is_keyword_line(s)) {
                error(n, "row " + std::to_string(open_->rows.size() + 1) + " of char " + describe(open_->code) +
                             " holds \"" + s + "\": rows are made of '#' (ink) and '.' (blank)");
                // The bad row is kept so that it still counts towards the height. Otherwise the
                // glyph would also be reported as a row short, or would take the next line in its
                // place.
                open_->rows.push_back(s);
                return;
            }
            // A glyph, header, comment or blank line ends the glyph early; it is read as what it is.
            end_glyph(n, false);
        }
        if (s.empty() || s[0] == ';') return;
        if (is_row(s)) {
            if (open_)
                error(n, "a row too many: char " + describe(open_->code) + " already has its " +
                             std::to_string(font_.height) + " rows");
            else
                error(n, "a row outside a glyph");
            return;
        }
        const std::vector<std::string> w = words(s);
        if (w[0] == "char") {
            glyph(n, s);
            return;
        }
        header(n, w);
    }

    static constexpr const char* keys[] = {"font", "height", "baseline", "space", "gap", "linegap"};

    static bool is_keyword_line(const std::string& s) {
        const std::vector<std::string> w = words(s);
        if (w.empty()) return false;
        return w[0] == "char" || std::find(std::begin(keys), std::end(keys), w[0]) != std::end(keys);
    }

    void header(int n, const std::vector<std::string>& w) {
        if (std::find(std::begin(keys), std::end(keys), w[0]) == std::end(keys)) {
            error(n, "unknown line \"" + w[0] + "\": expected font, height, baseline, space, gap, linegap or char");
            return;
        }
        if (!font_.glyphs.empty() || header_checked_) {
            error(n, "\"" + w[0] + "\" after the first glyph: the header comes first");
            return;
        }
        if (header_lines_.count(w[0])) {
            error(n, "\"" + w[0] + "\" given twice (first at line " + std::to_string(header_lines_[w[0]]) + ")");
            return;
        }
        // Noted before the value is checked, so a second line with the same key is a repeat even
        // if the first one's value was refused.
        header_lines_[w[0]] = n;
        if (w.size() != 2) {
            error(n, "\"" + w[0] + "\" takes one value");
            return;
        }
        if (w[0] == "font") {
            if (w[1].size() > font_name_max) {
                error(n, "the font name \"" + w[1] + "\" is longer than " + std::to_string(font_name_max) + " characters");
                return;
            }
            font_.name = w[1];
            return;
        }
        const auto v = number(w[1]);
        // A height of 0 would leave glyphs without rows; the other values may be 0. The upper
        // limit is 255 because each is stored in one byte.
        const int low = w[0] == "height" ? 1 : 0;
        if (!v || *v < low || *v > 255) {
            error(n, "\"" + w[0] + "\" must be a number from " + std::to_string(low) + " to 255, not \"" + w[1] + "\"");
            return;
        }
        if (w[0] == "height") font_.height = *v;
        else if (w[0] == "baseline") font_.baseline = *v;
        else if (w[0] == "space") font_.space = *v;
        else if (w[0] == "gap") font_.gap = *v;
        else font_.line_gap = *v;
    }

    // The header must be whole before the first glyph: the height says how many rows follow.
    bool check_header(int n) {
        // The header is judged once, at the first glyph line, so a missing key is reported once
        // and not again for each glyph. A negative value counts as not given. The "font" line is
        // not among the needed ones.
        if (header_checked_) return !header_failed_;
        header_checked_ = true;
        const std::pair<const char*, int> needed[] = {{"height", font_.height}, {"baseline", font_.baseline},
                                                      {"space", font_.space},   {"gap", font_.gap},
                                                      {"linegap", font_.line_gap}};
        for (const auto& [key, value] : needed) {
            if (value < 0) {
                error(n, std::string("the header has no \"") + key + "\" line before the first glyph");
                header_failed_ = true;
            }
        }
        // The baseline is a row counted from 0: with a height of 14 it may be 0 to 13.
        if (font_.height > 0 && font_.baseline >= font_.height) {
            error(header_lines_["baseline"], "the baseline " + std::to_string(font_.baseline) +
                                                 " is not a row of a glyph " + std::to_string(font_.height) +
                                                 " rows high");
            header_failed_ = true;
        }
        if (font_.height < 0) stopped_ = true;   // the rows cannot be told from what follows
        return !header_failed_;
    }

    void glyph(int n, const std::string& s) {
        check_header(n);
        if (stopped_) return;
        // "char 'X' W": the quoted form takes any one character, a quote or a space too.
        std::string rest = s.substr(4);
        const std::size_t start = rest.find_first_not_of(" \t");
        int code = -1;
        std::string width_text;
        // The character is taken by position between the quotes, not by splitting into words,
        // which would lose a space. For " 'A' 7" start is 1, the code is 65 and the width text is
        // " 7"; "'''" gives the quote itself, code 39.
        if (start != std::string::npos && rest[start] == '\'' && start + 2 < rest.size() && rest[start + 2] == '\'') {
            code = static_cast<unsigned char>(rest[start + 1]);
            width_text = rest.substr(start + 3);
        } else if (start != std::string::npos) {
            const std::vector<std::string> w = words(rest);
            if (const auto v = number(w[0])) code = *v;
            else {
                error(n, "\"" + w[0] + "\" is not a character: write 'A' or a code such as 65");
                skip_glyph();
                return;
            }
            width_text = rest.substr(rest.find(w[0]) + w[0].size());
        }
        const std::vector<std::string> w = words(width_text);
        // The code is still -1 when nothing follows "char", and a negative number ends here too.
        // Exactly one word must be left for the width.
        if (code < 0 || w.size() != 1) {
            error(n, "a glyph line is: char 'A' WIDTH (or char 65 WIDTH)");
            skip_glyph();
            return;
        }
        if (code < first_code || code > last_code) {
            error(n, "character code " + std::to_string(code) + " is outside 32..255");
            skip_glyph();
            return;
        }
        const auto width = number(w[0]);
        if (!width || *width < 1 || *width > 255) {
            error(n, "the width of char " + describe(code) + " must be a number from 1 to 255, not \"" + w[0] + "\"");
            skip_glyph();
            return;
        }
        if (const auto seen = glyph_lines_.find(code); seen != glyph_lines_.end()) {
            error(n, "char " + describe(code) + " is given twice (first at line " + std::to_string(seen->second) + ")");
            skip_glyph();
            return;
        }
        // Size of the glyph at its own width: 9 pixels by 14 rows is 2 x 14 = 28 bytes.
        const int bytes = row_bytes(*width) * font_.height;
        if (bytes > font_glyph_max_bytes) {
            error(n, "char " + describe(code) + " is " + std::to_string(*width) + " pixels wide: " +
                         std::to_string(row_bytes(*width)) + " bytes a row x " + std::to_string(font_.height) +
                         " rows = " + std::to_string(bytes) + " bytes, more than the " +
                         std::to_string(font_glyph_max_bytes) + " a glyph may hold");
            skip_glyph();
            return;
        }
        // Noted only once the line has passed every check, so a refused glyph line does not make a
        // later, correct one for the same code a duplicate.
        glyph_lines_[code] = n;
        font_.glyphs.push_back({code, *width, {}, n});
        // Adding a glyph may move the whole vector, so the pointer must be taken after push_back
        // and is good only until the next one.
        open_ = &font_.glyphs.back();
    }

    // A refused glyph line: its rows are read and dropped so that they give no more errors.
    void skip_glyph() {
        // The width of -1 turns off the length check in row(), and end_glyph() knows this glyph by
        // its address. Clearing the rows makes the count start again for each refused glyph.
        skipped_.code = -1;
        skipped_.width = -1;
        skipped_.rows.clear();
        open_ = &skipped_;
    }
    FontGlyph skipped_;

    void row(int n, const std::string& s) {
        const int r = static_cast<int>(open_->rows.size()) + 1;
        if (open_->width >= 0 && static_cast<int>(s.size()) != open_->width)
            error(n, "row " + std::to_string(r) + " of char " + describe(open_->code) + " is " +
                         std::to_string(s.size()) + " pixels long, not its width " + std::to_string(open_->width));
        // A row of the wrong length is stored as well, to keep the count right; the error already
        // prevents the font from being written.
        open_->rows.push_back(s);
    }

    // Called when a line cuts a glyph short and once after the last line. There n is one past the
    // end, so the message is put on the last line instead.
    void end_glyph(int n, bool at_end) {
        if (!open_) return;
        const int have = static_cast<int>(open_->rows.size());
        if (open_ != &skipped_ && have < font_.height)
            error(at_end ? n - 1 : n, "char " + describe(open_->code) + " (line " + std::to_string(open_->line) +
                                          ") has " + std::to_string(have) + " rows, not " +
                                          std::to_string(font_.height) + ": a row is missing");
        open_ = nullptr;
    }

    void check_range() {
        // Glyph lines may come in any order, but the file has no code per glyph, only the first
        // code and the count, so a glyph's place has to follow from its code.
        std::sort(font_.glyphs.begin(), font_.glyphs.end(),
                  [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
        if (font_.glyphs.empty()) return;
        for (std::size_t i = 1; i < font_.glyphs.size(); ++i) {
            const FontGlyph& before = font_.glyphs[i - 1];
            const FontGlyph& after = font_.glyphs[i];
            // One error for each missing code: 'A' followed by 'D' gives two, for 'B' and 'C',
            // both at the line of 'D'.
            for (int c = before.code + 1; c < after.code; ++c)
                error(after.line, "no glyph for " + describe(c) + " (code " + std::to_string(c) + "), between char " +
                                      describe(before.code) + " and char " + describe(after.code) +
                                      ": the characters must run without a hole");
        }
        const int count = font_.glyphs.back().code - font_.glyphs.front().code + 1;
        if (count > font_max_glyphs)
            error(font_.glyphs.back().line, "the font runs from " + describe(font_.glyphs.front().code) + " to " +
                                                describe(font_.glyphs.back().code) + ": " + std::to_string(count) +
                                                " glyphs, more than the " + std::to_string(font_max_glyphs) +
                                                " a font holds");
    }
};

// Low byte first: 0x0123 is written as 23 01.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

} // namespace

// Writes the header, a 16-bit offset for each glyph, a width byte for each glyph, then the
// bitmaps. The glyphs must be sorted by code without holes, and no row may be longer than its
// glyph's width, or the bit loop would write past its row buffer.
std::vector<uint8_t> font_set_bytes(const FontSource& font) {
    int cell = 1;
    for (const FontGlyph& g : font.glyphs) cell = std::max(cell, g.width);
    const int bpr = row_bytes(cell);
    const int n = static_cast<int>(font.glyphs.size());
    // The header starts as zeros, so a short name is padded with them and bytes not set below stay
    // 0.
    std::vector<uint8_t> out(header_size, 0);
    out[0] = font_id;
    for (std::size_t i = 0; i < font.name.size() && i < font_name_max; ++i)
        out[1 + i] = static_cast<uint8_t>(font.name[i]);
    out[font_off_version] = font_layout_version;
    out[16] = static_cast<uint8_t>(n);
    out[17] = static_cast<uint8_t>(font.glyphs.empty() ? 0 : font.glyphs.front().code - first_code);
    out[font_off_baseline] = static_cast<uint8_t>(font.baseline);
    out[19] = static_cast<uint8_t>(cell);
    out[20] = static_cast<uint8_t>(font.height);
    out[21] = static_cast<uint8_t>(bpr);
    out[22] = static_cast<uint8_t>(font.space);
    out[23] = static_cast<uint8_t>(font.gap);
    out[24] = static_cast<uint8_t>(font.line_gap);
    const uint32_t glyph_bytes = static_cast<uint32_t>(bpr * font.height);
    // Offsets count from the start of the bitmaps, not of the file. All glyphs take the same
    // space: with 2 bytes a row and 14 rows they are 0, 28, 56 and so on.
    for (int i = 0; i < n; ++i) put16(out, static_cast<uint32_t>(i) * glyph_bytes);
    for (const FontGlyph& g : font.glyphs) out.push_back(static_cast<uint8_t>(g.width));
    for (const FontGlyph& g : font.glyphs) {
        for (const std::string& r : g.rows) {
            // The leftmost pixel is the highest bit, so "#.#" gives 0xA0, and the pixel at k = 10
            // is bit 0x20 of the second byte. A glyph narrower than the widest is filled up with
            // blank bits on the right.
            std::vector<uint8_t> bytes(static_cast<std::size_t>(bpr), 0);
            for (std::size_t k = 0; k < r.size(); ++k)
                if (r[k] == '#') bytes[k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

// The font is returned even when there are errors, but the file bytes are made only without them,
// so callers should look at the errors first.
FontResult font_compile(const std::string& text, const std::string& file) {
    FontResult result;
    Parser(file, result).run(text);
    // Every glyph is stored as wide as the widest, which the check of each glyph's
    // bytes has already held to the draw buffer.
    if (result.errors.empty()) result.set_file = font_set_bytes(result.font);
    return result;
}

} // namespace tools
