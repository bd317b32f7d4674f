/*
 * Carries out a script on the graphics screen and stores the captured pixels as a picture file of
 * kind A, C, X or Z. PictureScript hands over the lines: block_line() takes the rows of an open
 * bitmap, command() the rest. Texts are laid out twice, first with a hook that only measures and
 * then with the real one, so one that would cross the edge is refused before a pixel changes.
 * finish() captures the rectangle, and scp_file_of() puts the coded pixels behind the header.
 * scp_preview goes the other way and shows such a file.
 */
#include "common/picture_screen.h"

#include "common/lzw_encode.h"
#include "common/picture_source.h"
#include "data/rle.h"
#include "display/primitives.h"
#include "base/video.h"
#include "pc/machine.h"
#include "text/font.h"
#include "text/graphics_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

namespace tools {

namespace {

constexpr int screen_width = 320, screen_height = 200;

struct FontName {
    const char* name;   // as scripts write it
    const char* file;   // as the program registers it
};
constexpr std::array<FontName, 4> font_names = {{
    {"big16", "big16.set"}, {"small9", "small9.set"}, {"tiny7", "tiny7.set"}, {"bold", "bold.set"},
}};

// The index is the colour number that the drawing calls take, so the order matters.
constexpr std::array<const char*, 4> colour_names = {"black", "cyan", "red", "white"};

// Where the glyphs of a text would land, found by drawing it once through this hook
// instead of the real one: the text engine lays it out, the hook only looks.
struct GlyphExtent {
    // The four bounds are inclusive and mean something only once any is true.
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;

    void add(int x, int y) {
        // The first pixel sets all four sides. Merged with the initial zeros instead, it would
        // stretch the box to the screen's corner at 0,0.
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

struct ScreenCompilerState {
    GlyphExtent extent;
};
// At namespace scope because measure_glyph is a plain function without a context argument. text()
// clears the extent before each measurement; two measurements cannot run at the same time.
ScreenCompilerState state;

// The set pixels of glyph c exactly as glyph_draw would set them.
void measure_glyph(int x, int y, int, int c, display::Picture*) {
    const text::FNT* font = text::current_font();
    if (!font || !text::glyph_in_font(c)) return;
    // The character for a line break draws nothing. The text engine still has to move down, or the
    // glyphs after it would be measured in the wrong place.
    if (c == '|') {
        text::gfx_newline();
        return;
    }
    const int bpr = font->bytes_per_row, rows = font->height, width = font->cell_width;
    // A glyph above the size limit, or with rows too short for the cell, adds no pixels. A cell 9
    // pixels wide needs 2 bytes a row, as 1 * 8 is less than 9.
    if (bpr * rows > text::fnt_glyph_max_bytes || bpr * 8 < width) return;
    const uint8_t* bits = text::glyph_bits(c);
    if (!bits) return;
    const text::GfxTextState& g = text::gfx_state();
    // The outline counts only when effects are on as well; text() sets both together.
    const bool outline = g.outline && g.effects;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < width; ++k) {
            // The leftmost pixel is the highest bit: k 10 is in byte 1 under the mask 0x80 >> 2 =
            // 0x20.
            if (!(bits[r * bpr + k / 8] & (0x80 >> (k % 8)))) continue;
            state.extent.add(x + k, y + r);
            // An outline reaches one pixel further on each side. The two diagonal neighbours are
            // enough to widen the box in all four directions.
            if (outline) {
                state.extent.add(x + k - 1, y + r - 1);
                state.extent.add(x + k + 1, y + r + 1);
            }
        }
}

// A pattern of the primitives for colour c: the pixels that `mask` sets (its non-zero
// pairs) in c, the others black.
uint16_t pattern_in_colour(int c, unsigned mask) {
    // A pattern holds eight pixels of two bits. Colour 2 with mask 0x3003 has pairs 0 and 6 set
    // and gives 0x2002. Pair values 1, 2 and 3 count alike, since the mask says only where to
    // draw.
    unsigned out = 0;
    for (int pair = 0; pair < 8; ++pair)
        if ((mask >> (2 * pair)) & 3) out |= static_cast<unsigned>(c & 3) << (2 * pair);
    return static_cast<uint16_t>(out);
}

// Folds both sides, so neither has to be in lower case. The casts are needed because tolower is
// not defined for negative char values.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A file of `dir` named `name` without regard to case, as DOS would find it.
bool dir_holds(const std::filesystem::path& dir, const std::string& name) {
    // A directory that cannot be read holds nothing and gives false instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (same_name(entry.path().filename().string(), name) && entry.is_regular_file(ec)) return true;
    return false;
}

enum class Align { left, centre, right };

// One object compiles one script. The kind, the registered fonts and the open bitmap carry over
// from line to line.
class ScreenCompiler : public PictureScript {
public:
    ScreenCompiler(const std::string& file, const ScreenPictureOptions& options)
        : PictureScript(file, screen_width, screen_height), options_(options) {}

    ScreenPictureResult run(std::string_view source);

private:
    const ScreenPictureOptions& options_;
    // 0 until a kind line sets it; finish() then chooses the kind itself unless the options name
    // one.
    char kind_ = 0;
    // Handles by the name in font_names, so a font is registered once however often and in
    // whatever case the script names it.
    std::map<std::string, int> font_handles_;

    // The open bitmap block.
    bool in_bitmap_ = false;
    // The line of the bitmap command is kept for the message about a missing "end". The row
    // counter also counts refused rows, so the rows after a mistake keep their places.
    int bitmap_line_ = 0, bitmap_x_ = 0, bitmap_y_ = 0, bitmap_colour_ = 0, bitmap_row_ = 0;

    void command(const Words& w, const std::vector<std::string>& lines, std::size_t& next) override;
    bool block_line(const std::string& line) override;
    void end_of_script() override;
    void bitmap_row(const std::string& row);

    std::optional<int> colour(const Word& w);
    bool area(long x, long y, long w, long h);
    bool point(long x, long y);

    bool text(const Words& w, Align align);
    int font_handle(const std::string& name);
    bool bars(const Words& w);
    bool finish(ScreenPictureResult& result);
};

// Names are tried first, in either case, then the numbers. An empty result means that the message
// has been recorded.
std::optional<int> ScreenCompiler::colour(const Word& w) {
    for (int c = 0; c < 4; ++c)
        if (same_name(w.text, colour_names[c])) return c;
    const auto v = unquoted_integer(w);
    if (!v || *v < 0 || *v > 3) {
        fail("a colour is 0..3 (black, cyan, red, white), not \"" + w.text + "\"");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

bool ScreenCompiler::point(long x, long y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) return true;
    return fail("the point " + std::to_string(x) + "," + std::to_string(y) + " lies outside the picture (" +
                std::to_string(width_) + " x " + std::to_string(height_) + ")");
}

// The right and bottom edges are exclusive: in a picture 320 wide, x 300 with width 20 fits and
// width 21 does not.
bool ScreenCompiler::area(long x, long y, long w, long h) {
    if (w < 1 || h < 1) return fail("a width and a height are at least 1");
    if (x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_) return true;
    return fail("the area " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + " x " +
                std::to_string(h) + " passes the edge of the picture (" + std::to_string(width_) + " x " +
                std::to_string(height_) + ")");
}

// Returns -1 after recording the reason, so callers only test for a negative handle.
int ScreenCompiler::font_handle(const std::string& name) {
    const FontName* font = nullptr;
    for (const FontName& f : font_names)
        if (same_name(name, f.name)) font = &f;
    if (!font) {
        fail("the fonts are big16, small9, tiny7 and bold, not \"" + name + "\"");
        return -1;
    }
    if (const auto known = font_handles_.find(font->name); known != font_handles_.end()) return known->second;
    if (options_.fonts.empty()) {
        fail(std::string("text needs the compiled fonts: give the directory that holds ") + font->file);
        return -1;
    }
    // Looked for on the host first, so that a missing file gets a message with the directory
    // instead of the general refusal after REGISTER_FNT.
    if (!dir_holds(options_.fonts, font->file)) {
        fail(std::string("there is no ") + font->file + " in " + options_.fonts.string());
        return -1;
    }
    const int handle = text::REGISTER_FNT(font->file);
    if (handle < 0) {
        fail(std::string("the program cannot register ") + font->file);
        return -1;
    }
    font_handles_[font->name] = handle;
    return handle;
}

bool ScreenCompiler::text(const Words& w, Align align) {
    // text X Y FONT C "words" [outline C] / centre Y FONT C "words" [...] / right X Y ...
    const std::size_t first = align == Align::centre ? 2 : 3;   // index of FONT
    const char* usage = align == Align::left     ? "text X Y FONT COLOUR \"words\" [outline COLOUR]"
                        : align == Align::centre ? "centre Y FONT COLOUR \"words\" [outline COLOUR]"
                                                 : "right X Y FONT COLOUR \"words\" [outline COLOUR]";
    if (!count(w, first + 2, first + 4, usage)) return false;
    // count() accepts a range, and two cases within it are still wrong: "outline" without its
    // colour, and another word in its place. For the left form 6 or 8 words in all are valid and 7
    // are not.
    if (w.size() == first + 4 || (w.size() == first + 5 && w[first + 3].text != "outline"))
        return fail(std::string("usage: ") + usage);
    long x = 0;
    if (align != Align::centre) {
        // x may equal the width, one past the last column, for the sake of texts aligned right. A
        // left text placed there is caught by the measured extent.
        const auto vx = integer(w[1], "x", 0, width_);
        if (!vx) return false;
        x = *vx;
    }
    // Y stands directly before FONT in all three forms.
    const auto y = integer(w[first - 1], "y", 0, height_ - 1);
    const auto c = colour(w[first + 1]);
    if (!y || !c) return false;
    if (!w[first + 2].quoted) return fail("the words of a text are written in quotes");
    std::optional<int> outline;
    if (w.size() == first + 5) {
        outline = colour(w[first + 4]);
        if (!outline) return false;
    }
    std::string error;
    const auto words = utf8_to_cp437(w[first + 2].text, error);
    if (!words) return fail(error);
    if (words->empty()) return fail("the text is empty");
    const int handle = font_handle(w[first].text);
    if (handle < 0) return false;
    if (!begin_drawing()) return false;
    text::SET_FONT(handle);

    // The text engine's shared state. The same function draws in both passes, so the measured
    // layout and the drawn one come from the same settings.
    text::GfxTextState& g = text::gfx_state();
    const auto draw = [&] {
        // Cleared for each pass, so that an escape left over from measuring cannot affect the
        // drawing.
        g.escape = text::GfxEscape{};
        g.left_margin = static_cast<int16_t>(align == Align::left ? x_ + x : x_);
        g.right_margin = static_cast<int16_t>(x_ + width_ - 1);
        g.outline = g.effects = outline ? 1 : 0;
        g.outline_colour = static_cast<uint16_t>(outline.value_or(0));
        const int top = y_ + static_cast<int>(*y);
        switch (align) {
        case Align::left: text::gfx_text_at(x_ + static_cast<int>(x), top, *c, *words, nullptr); break;
        case Align::centre: text::gfx_centre(x_, x_ + width_, top, *c, *words, nullptr); break;
        case Align::right: text::gfx_right(x_ + static_cast<int>(x), top, *c, *words, nullptr); break;
        }
        // The state outlives this call, so the effects are switched off for whatever is drawn
        // next.
        g.outline = g.effects = 0;
    };

    // Without this the box of an earlier text would be merged into the new one.
    state.extent = GlyphExtent{};
    text::set_glyph_hook(measure_glyph);
    draw();
    // The real hook returns before either of the checks below can leave the method; with the
    // measuring hook still set, later texts would leave no pixels.
    text::set_glyph_hook(text::glyph_draw);
    const GlyphExtent e = state.extent;
    if (!e.any) return fail("the font draws none of these characters");
    // The extent is inclusive and in screen coordinates, hence >= on the far sides: for a picture
    // 320 wide at x_ 0, right 319 fits and 320 does not.
    if (e.left < x_ || e.top < y_ || e.right >= x_ + width_ || e.bottom >= y_ + height_)
        return fail("the text covers " + std::to_string(e.left - x_) + "," + std::to_string(e.top - y_) + " to " +
                    std::to_string(e.right - x_) + "," + std::to_string(e.bottom - y_) +
                    " and passes the edge of the picture (" + std::to_string(width_) + " x " +
                    std::to_string(height_) + ")");
    draw();
    return true;
}

bool ScreenCompiler::bars(const Words& w) {
    constexpr const char* usage = "bars X Y W H COLOUR VALUE...";
    if (w.size() < 7) return fail(std::string("usage: ") + usage);
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    const auto bw = integer(w[3], "width", 1, width_), bh = integer(w[4], "height", 1, height_);
    const auto c = colour(w[5]);
    if (!x || !y || !bw || !bh || !c || !area(*x, *y, *bw, *bh)) return false;
    std::vector<double> values;
    for (std::size_t i = 6; i < w.size(); ++i) {
        const auto v = unquoted_decimal(w[i]);
        if (!v || *v < 0) return fail("a bar's value is a number of 0 or more, not \"" + w[i].text + "\"");
        values.push_back(*v);
    }
    const long n = static_cast<long>(values.size());
    // Whole pixels for each value. With W 50 and 4 values a slot is 12, the gap 3 and a bar 9
    // wide; the bars begin at X + 1, X + 13 and so on, and the 2 pixels left over stay free at the
    // right.
    const long slot = *bw / n;
    // A slot of 2 is the least that holds one pixel of bar and one of gap.
    if (slot < 2) return fail("bars of " + std::to_string(n) + " values need a width of at least " + std::to_string(2 * n));
    if (!begin_drawing()) return true;
    const double top = *std::max_element(values.begin(), values.end());
    const long gap = std::max(1L, slot / 4);
    const int bottom = y_ + static_cast<int>(*y + *bh - 1);
    for (long i = 0; i < n; ++i) {
        // Heights are relative to the largest value, which fills H: 1, 2 and 4 in a height of 10
        // give 3 (2.5 rounded), 5 and 10. If the values are all 0, no bar is drawn and nothing is
        // divided by 0.
        const long h = top > 0 ? std::lround(values[static_cast<std::size_t>(i)] / top * static_cast<double>(*bh)) : 0;
        // A height of 0 would put the top of the rectangle below its bottom.
        if (h <= 0) continue;
        const int left = x_ + static_cast<int>(*x + i * slot + gap / 2);
        display::rect_fill(*c, left, bottom - static_cast<int>(h) + 1, left + static_cast<int>(slot - gap) - 1, bottom);
    }
    return true;
}

void ScreenCompiler::bitmap_row(const std::string& row) {
    // The row is counted even though it cannot be drawn, so that "end" does not also complain
    // about a bitmap without rows.
    if (!begin_drawing()) {
        ++bitmap_row_;
        return;
    }
    const int y = bitmap_y_ + bitmap_row_++;
    for (std::size_t k = 0; k < row.size(); ++k) {
        const char ch = row[k];
        // A dot leaves the pixel as it was, while '0' paints it black. As dots are passed over
        // before the edge test, a row may run past the edge with dots.
        if (ch == '.') continue;
        int c = 0;
        if (ch >= '0' && ch <= '3') c = ch - '0';
        else if (ch == '#') c = bitmap_colour_;
        else {
            fail(std::string("a bitmap row holds '.', '#' and '0'..'3', not '") + ch + "'");
            return;
        }
        const long x = bitmap_x_ + static_cast<long>(k);
        // Ends the row at its first pixel outside, which gives one message for the row instead of
        // one for each pixel.
        if (!point(x, y)) return;
        // pixel_plot takes the colour, then y, then x.
        display::pixel_plot(c, y_ + y, x_ + static_cast<int>(x));
    }
}

void ScreenCompiler::command(const Words& w, const std::vector<std::string>&, std::size_t&) {
    const std::string& name = w[0].text;
    if (name == "size") {
        size(w);
    } else if (name == "at") {
        const auto corner = at(w);
        if (!corner) return;
        if (corner->x % 4) {
            fail("a picture's x is a multiple of 4 (the screen holds 4 pixels a byte)");
            return;
        }
        place(*corner);
    } else if (name == "kind") {
        if (!setting(name) || !count(w, 1, 1, "kind A|C|X|Z")) return;
        const std::string& k = w[1].text;
        // The length is tested as well, because only the first character is looked up. The letter
        // has to be a capital.
        if (k.size() != 1 || std::string_view("ACXZ").find(k[0]) == std::string_view::npos) {
            fail("the kinds are A (raw), C (run-length), Z (LZW) and X (run-length for the XOR draw), not \"" + k + "\"");
            return;
        }
        kind_ = k[0];
    } else if (name == "fill") {
        if (!count(w, 1, 1, "fill COLOUR")) return;
        const auto c = colour(w[1]);
        if (c && begin_drawing()) display::rect_fill(*c, x_, y_, x_ + width_ - 1, y_ + height_ - 1);
    } else if (name == "rect" || name == "box" || name == "dither") {
        const bool box = name == "box", dither = name == "dither";
        const char* usage = box ? "box X Y W H COLOUR [PATTERN]" : dither ? "dither X Y W H COLOUR COLOUR"
                                                                         : "rect X Y W H COLOUR";
        if (!count(w, 5, box || dither ? 6 : 5, usage)) return;
        // count() lets five or six words through for box and dither alike; dither needs its second
        // colour, so five are refused here.
        if (dither && w.size() != 7) {
            fail(std::string("usage: ") + usage);
            return;
        }
        const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
        const auto rw = integer(w[3], "the width", 1, width_), rh = integer(w[4], "the height", 1, height_);
        const auto c = colour(w[5]);
        if (!x || !y || !rw || !rh || !c || !area(*x, *y, *rw, *rh)) return;
        const int left = x_ + static_cast<int>(*x), top = y_ + static_cast<int>(*y);
        // The drawing calls take inclusive corners: x 10 with width 5 covers 10 to 14.
        const int right = left + static_cast<int>(*rw) - 1, bottom = top + static_cast<int>(*rh) - 1;
        if (dither) {
            const auto c2 = colour(w[6]);
            if (!c2 || !begin_drawing()) return;
            // The checkerboard is counted from the picture's corner, not the rectangle's, so two
            // dithers side by side continue the same pattern. The pixel at 0,0 takes the first
            // colour, 1,0 the second and 1,1 the first again.
            for (int py = top; py <= bottom; ++py)
                for (int px = left; px <= right; ++px)
                    display::pixel_plot(((px - x_) + (py - y_)) % 2 ? *c2 : *c, py, px);
        } else if (box) {
            // Without a PATTERN word the outline is solid in the colour.
            uint16_t pattern = display::solid_pattern(*c);
            if (w.size() == 7) {
                const auto mask = integer(w[6], "the pattern", 0, 0xFFFF);
                if (!mask) return;
                pattern = pattern_in_colour(*c, static_cast<unsigned>(*mask));
            }
            if (begin_drawing()) display::rect_draw(pattern, left, top, right, bottom);
        } else if (begin_drawing()) {
            display::rect_fill(*c, left, top, right, bottom);
        }
    } else if (name == "line") {
        if (!count(w, 5, 6, "line X1 Y1 X2 Y2 COLOUR [PATTERN]")) return;
        // Each end is checked on its own. A straight line between two points of a rectangle stays
        // inside it, so no area test is needed.
        const auto x1 = integer(w[1], "x1", 0, width_ - 1), y1 = integer(w[2], "y1", 0, height_ - 1);
        const auto x2 = integer(w[3], "x2", 0, width_ - 1), y2 = integer(w[4], "y2", 0, height_ - 1);
        const auto c = colour(w[5]);
        if (!x1 || !y1 || !x2 || !y2 || !c) return;
        uint16_t pattern = display::solid_pattern(*c);
        if (w.size() == 7) {
            const auto mask = integer(w[6], "the pattern", 0, 0xFFFF);
            if (!mask) return;
            pattern = pattern_in_colour(*c, static_cast<unsigned>(*mask));
        }
        if (begin_drawing())
            display::line_draw(pattern, x_ + static_cast<int>(*x1), y_ + static_cast<int>(*y1),
                               x_ + static_cast<int>(*x2), y_ + static_cast<int>(*y2));
    } else if (name == "text") {
        text(w, Align::left);
    } else if (name == "centre" || name == "center") {
        text(w, Align::centre);
    } else if (name == "right") {
        text(w, Align::right);
    } else if (name == "bitmap") {
        if (!count(w, 3, 3, "bitmap X Y COLOUR, then rows of . # 0 1 2 3, then end")) return;
        const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
        const auto c = colour(w[3]);
        if (!x || !y || !c) return;
        // From here block_line() takes the lines until "end". The flag is set only once the three
        // values are valid.
        in_bitmap_ = true;
        bitmap_line_ = line_;
        bitmap_x_ = static_cast<int>(*x);
        bitmap_y_ = static_cast<int>(*y);
        bitmap_colour_ = *c;
        bitmap_row_ = 0;
    } else if (name == "bars") {
        bars(w);
    } else if (name == "end") {
        // block_line() consumes the "end" of an open bitmap, so one that arrives here closes
        // nothing.
        fail("\"end\" closes a bitmap, and no bitmap is open");
    } else {
        fail("unknown command \"" + name +
             "\" (size, at, kind, fill, rect, box, line, dither, text, centre, right, bitmap, bars)");
    }
}

// The rows of an open bitmap, up to its "end".
bool ScreenCompiler::block_line(const std::string& line) {
    // False leaves the line to be read as a command; true means that it has been used up.
    if (!in_bitmap_) return false;
    std::string row = line;
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
    std::size_t lead = row.find_first_not_of(" \t");
    // "end" may be indented, but the row itself keeps its leading blanks, which bitmap_row() then
    // refuses. An empty line is a row without pixels and moves the bitmap down by one.
    if (row.substr(lead == std::string::npos ? row.size() : lead) == "end") {
        in_bitmap_ = false;
        if (bitmap_row_ == 0) fail("the bitmap has no rows");
    } else {
        bitmap_row(row);
    }
    return true;
}

void ScreenCompiler::end_of_script() {
    if (!in_bitmap_) return;
    // Moved back so that the message names the line where the bitmap was opened, not the end of
    // the script.
    line_ = bitmap_line_;
    fail("the bitmap is not closed with \"end\"");
}

bool ScreenCompiler::finish(ScreenPictureResult& result) {
    display::Picture* picture = display::scp_get(x_, y_, width_, height_);
    if (!picture || !picture->data) {
        errors_.push_back(file_ + ": the picture could not be captured from the screen");
        if (picture) display::scp_kill(picture);
        return false;
    }
    // The shorter of the stored size and the header's area, so the view stays within the data. It
    // points into the picture, which therefore has to live until the coding below is done.
    const std::span<const uint8_t> rows(picture->data.get(), std::min<std::size_t>(picture->data_size, picture->header.area()));
    const display::ScpHeader header = picture->header;
    std::string error;
    // A kind in the options wins over the script's kind line; if neither is given, the loop below
    // decides.
    char kind = options_.kind ? options_.kind : kind_;
    std::optional<std::vector<uint8_t>> bytes;
    if (kind) {
        bytes = scp_file_of(header, rows, kind, error);
    } else {
        // The smallest of the three kinds that loading expands; the simpler on a tie.
        for (const char k : {'A', 'C', 'Z'}) {
            std::string ignored;
            auto candidate = scp_file_of(header, rows, k, ignored);
            // The strict comparison keeps the earlier kind on a tie: with sizes 900, 400 and 400
            // for A, C and Z the file is C. A kind that exceeds the size limit simply drops out.
            if (candidate && (!bytes || candidate->size() < bytes->size())) {
                bytes = std::move(candidate);
                kind = k;
            }
        }
    }
    display::scp_kill(picture);
    if (!bytes) {
        errors_.push_back(file_ + ": " + error);
        return false;
    }
    result.file = std::move(*bytes);
    result.kind = kind;
    return true;
}

ScreenPictureResult ScreenCompiler::run(std::string_view source) {
    ScreenPictureResult result;
    // Declared before the machine, so the directory is removed only after the machine has gone. It
    // serves as the drive when no fonts directory is given.
    TempDir scratch;
    PictureMachine machine(options_.fonts.empty() ? scratch.path() : options_.fonts, false);
    // Selects the graphics mode and the real glyph hook before drawing; text() relies on that hook
    // being the normal one and puts it back after measuring.
    const auto start = [] {
        display::video_set_mode(1);
        text::set_glyph_hook(text::glyph_draw);
    };
    read(source, machine.host, start, [&] { finish(result); });
    hand_over(result.file, result.errors);
    return result;
}

} // namespace

std::vector<uint8_t> rle_encode_any(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    if (bytes.empty()) return out;
    // The system's coder where the coded form fits; the same runs otherwise.
    std::vector<uint8_t> fit(bytes.size());
    // The output buffer is only as long as the input. A result of 0 means that the coder gave no
    // coded form within it, and the loop below then builds one that may be longer.
    const std::size_t n = data::rle_encode(bytes.data(), fit.data(), bytes.size());
    if (n > 0) {
        fit.resize(n);
        return fit;
    }
    const auto flush = [&](uint8_t value, int run) {
        if (run == 0) return;
        // A single byte below 0xC0 stands for itself; other cases need a count byte of 0xC0 plus
        // the run. 05 stays 05 and 05 05 05 becomes C3 05, but a single C7 becomes C1 C7, or it
        // would be read as a count.
        if (run == 1 && value < 0xC0) {
            out.push_back(value);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 + run));
            out.push_back(value);
        }
    };
    uint8_t value = bytes[0];
    int run = 0;
    for (const uint8_t b : bytes) {
        if (b != value) {
            flush(value, run);
            value = b;
            run = 0;
        }
        // 0xC0 + 63 is 0xFF, the largest count byte. A run of 70 equal bytes is therefore split
        // into FF v C7 v.
        if (++run == 63) {
            flush(value, run);
            run = 0;
        }
    }
    // The loop writes a run only when the value changes or the run is full, so the last one is
    // still open here. After a full run the counter is 0 and nothing is added.
    flush(value, run);
    return out;
}

std::optional<std::vector<uint8_t>> scp_file_of(const display::ScpHeader& header, std::span<const uint8_t> rows,
                                                char kind, std::string& error) {
    std::vector<uint8_t> data;
    switch (kind) {
    case 'A': data.assign(rows.begin(), rows.end()); break;
    // C and X hold the same run-length data; only the kind byte in the header differs.
    case 'C':
    case 'X': data = rle_encode_any(rows); break;
    case 'Z': data = lzw_encode(rows); break;
    default: error = std::string("unknown picture kind '") + kind + "'"; return std::nullopt;
    }
    // Tested on the coded data without the header, and before the length is cut down to a 16-bit
    // word.
    if (data.size() > static_cast<std::size_t>(display::scp_buffer_size)) {
        error = std::string("the picture stored as kind ") + kind + " needs " + std::to_string(data.size()) +
                " bytes, more than the " + std::to_string(display::scp_buffer_size) + " that the program reads";
        return std::nullopt;
    }
    // Works on a copy, so finish() can pass the same header for one kind after another.
    display::ScpHeader h = header;
    h.bytes[display::scp_off_kind] = static_cast<uint8_t>(kind);
    h.set_word(display::scp_off_length, static_cast<uint16_t>(data.size()));
    std::vector<uint8_t> out(h.bytes.begin(), h.bytes.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

ScreenPictureResult scp_compile(const std::string& file, std::string_view source, const ScreenPictureOptions& options) {
    return ScreenCompiler(file, options).run(source);
}

bool scp_preview(const std::vector<uint8_t>& file, const std::filesystem::path& png, std::string& error) {
    return preview_picture(file, "PICTURE.SCP", png, error, [](std::string& refused) {
        display::video_set_mode(1);
        display::Picture* picture = display::scp_load("PICTURE.SCP");
        if (!picture) {
            refused = "the program does not load the picture";
            return false;
        }
        // The effect depends on how the file was stored: a picture for the XOR draw is shown with
        // a different one from the rest.
        const int effect = picture->header.kind() == display::scp_kind_xor_rle ? 29 : 0;
        const int shown = display::scp_disp(picture, 0, 0, 0, 0, effect);
        // Released before the outcome is examined, so a picture that could not be shown is freed
        // too.
        display::scp_kill(picture);
        if (shown == 0) return true;
        refused = "the program does not show the picture";
        return false;
    });
}

} // namespace tools
