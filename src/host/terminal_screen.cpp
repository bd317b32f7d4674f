/*
 * Builds terminal pictures as grids of coloured cells and turns a pair of them into the escape
 * string that leads from one to the other. The builders take their content from text memory, from
 * a rendered frame or from a short message, and clamp the grid size before filling it.
 * picture_update then compares the old and new grids cell by cell and sends colours and cursor
 * moves only where they are needed. A sixel picture goes out after the cells. No drawing state is
 * kept between calls, so the caller passes in the picture the terminal shows now.
 */
#include "host/terminal_screen.h"

#include "host/snap_cp437.h"
#include "pc/bda.h"
#include "pc/memory.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace host {

namespace {

constexpr int text_cols = 80, text_rows = 25;
constexpr uint16_t text_segment = 0xB800;

// In PC order, bit 0 of the index is blue, bit 1 green, bit 2 red and bit 3 bright. Entry 6 breaks
// the pattern: it is brown, with half the green.
constexpr std::array<uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Squared distance is enough, as results are only compared with each other. The largest, 3 * 255 *
// 255 = 195075, fits an int.
int distance(uint32_t a, uint32_t b) {
    const int dr = int(a >> 16 & 255) - int(b >> 16 & 255);
    const int dg = int(a >> 8 & 255) - int(b >> 8 & 255);
    const int db = int(a & 255) - int(b & 255);
    return dr * dr + dg * dg + db * db;
}

void append_sgr(std::string& out, bool foreground, uint32_t rgb, TermColours colours) {
    char buf[32];
    switch (colours) {
    case TermColours::truecolor:
        std::snprintf(buf, sizeof buf, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48, rgb >> 16 & 255,
                      rgb >> 8 & 255, rgb & 255);
        break;
    case TermColours::xterm256:
        std::snprintf(buf, sizeof buf, "\x1b[%d;5;%dm", foreground ? 38 : 48, xterm256_index(rgb));
        break;
    // Basic colours are 30..37 for characters and 40..47 for backgrounds, and the bright ones lie
    // 60 higher: index 12 as a background gives 40 + 60 + 4 = 104.
    case TermColours::basic16: {
        const int i = basic16_index(rgb);
        const int base = (foreground ? 30 : 40) + (i >= 8 ? 60 : 0);
        std::snprintf(buf, sizeof buf, "\x1b[%dm", base + (i & 7));
        break;
    }
    }
    out += buf;
}

// A terminal's size as the size of its picture.
int picture_cols(int cols) { return std::clamp(cols, 1, max_picture_cols); }
int picture_rows(int rows) { return std::clamp(rows, 1, max_picture_rows); }

std::size_t cell_count(int cols, int rows) { return static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows); }

// The last argument is the row length, so the same formula also finds pixels in a frame when given
// its width.
std::size_t cell_index(int col, int row, int cols) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
}

} // namespace

uint32_t text_colour(int index) { return palette[static_cast<std::size_t>(index & 15)]; }

// Picks the nearer of two candidates, one from the 6 x 6 x 6 cube and one from the grey ramp. For
// 0xAAAAAA the cube offers 175 per channel (distance 75) and the ramp 168 (distance 12), so the
// result is 232 + 16 = 248.
int xterm256_index(uint32_t rgb) {
    static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        return best;
    };
    const int r = level(rgb >> 16 & 255), g = level(rgb >> 8 & 255), b = level(rgb & 255);
    const uint32_t cube = uint32_t(levels[r]) << 16 | uint32_t(levels[g]) << 8 | uint32_t(levels[b]);
    // The ramp runs from 8 to 238 in steps of 10. The clamp matters at the top: white gives (255 -
    // 8) / 10 = 24, one past the last step.
    const int grey_step = std::clamp(((int(rgb >> 16 & 255) + int(rgb >> 8 & 255) + int(rgb & 255)) / 3 - 8) / 10, 0, 23);
    const uint32_t gv = uint32_t(8 + grey_step * 10);
    const uint32_t grey = gv << 16 | gv << 8 | gv;
    // On a tie the cube wins.
    if (distance(grey, rgb) < distance(cube, rgb)) return 232 + grey_step;
    return 16 + 36 * r + 6 * g + b;
}

// ANSI order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
int basic16_index(uint32_t rgb) {
    // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so the table swaps
    // them. Bit 3, bright, means the same in both and is added back below: PC 9 becomes 4 + 8 =
    // 12.
    static constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(palette[i], rgb) < distance(palette[best], rgb)) best = i;
    return ansi_of_pc[best & 7] + (best & 8);
}

// The size is raised to 80 x 25 first, which keeps the margins from going negative; the picture
// can therefore be larger than a small terminal.
TermPicture picture_from_text(int cols, int rows) {
    TermPicture p;
    p.cols = picture_cols(std::max(cols, text_cols));
    p.rows = picture_rows(std::max(rows, text_rows));
    p.cells.assign(cell_count(p.cols, p.rows), TermCell{U' ', 0xAAAAAA, 0});
    const int left = (p.cols - text_cols) / 2, top = (p.rows - text_rows) / 2;
    const uint16_t page = pc::bda_read16(0x4E);
    for (int r = 0; r < text_rows; ++r)
        for (int c = 0; c < text_cols; ++c) {
            // Each cell is two bytes, the character and then its attribute, so row 1, column 2
            // lies 164 bytes into the page. The cast wraps the offset within the 64 KB segment.
            const auto offset = static_cast<uint16_t>(page + (r * text_cols + c) * 2);
            const uint8_t ch = pc::peek(text_segment, offset);
            const uint8_t attr = pc::peek(text_segment, static_cast<uint16_t>(offset + 1));
            // Bit 7 is a bright background: the program turns blinking off.
            p.cells[cell_index(left + c, top + r, p.cols)] =
                TermCell{cp437_to_unicode(ch), palette[attr & 15], palette[attr >> 4]};
        }
    // Column in the low byte, row in the high one: 0x0205 is row 2, column 5.
    const uint16_t pos = pc::bda_read16(0x50);
    const uint8_t start = pc::bda_read(0x61), end = pc::bda_read(0x60);
    const int col = pos & 0xFF, row = pos >> 8;
    // Bit 5 of the start line hides the cursor, and so does a start line below the end line. A
    // position outside the 80 x 25 text is not shown either.
    p.cursor_shown = !(start & 0x20) && (start & 0x1F) <= (end & 0x1F) && col < text_cols && row < text_rows;
    p.cursor_col = left + col;
    p.cursor_row = top + row;
    return p;
}

TermPicture picture_from_frame(const pc::Frame& frame, int cols, int rows) {
    TermPicture p;
    p.cols = cols = picture_cols(cols);
    p.rows = rows = picture_rows(rows);
    p.cells.assign(cell_count(cols, rows), TermCell{U' ', 0, 0});
    if (frame.width <= 0 || frame.height <= 0) return p;
    // A cell is about twice as tall as wide and holds 2 x 4 braille dots, so the dots are
    // square; 4:3 across means rows = cols * 3 / 8.
    const int w = std::min(cols, rows * 8 / 3);
    // An 80 x 25 terminal gives w = 66 and h = 24. The inner max keeps one row when the terminal
    // is under three columns wide, so that dh is never zero.
    const int h = std::min(rows, std::max(1, w * 3 / 8));
    const int left = (cols - w) / 2, top = (rows - h) / 2;
    const int dw = w * 2, dh = h * 4;   // dots across and down
    // One dot ends where the next begins, so shrinking neither skips a pixel nor counts it twice.
    auto x_of = [&](int dx) { return dx * frame.width / dw; };
    auto y_of = [&](int dy) { return dy * frame.height / dh; };
    auto pixel = [&](int x, int y) { return frame.pixels[cell_index(x, y, frame.width)]; };
    // Unicode numbers the upper six braille dots down the left column and then down the right, and
    // adds the bottom pair last, hence the uneven last row.
    static constexpr uint8_t dot_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // The cell's colours: the one that covers most of it, and the most of the rest.
            const int x0 = x_of(c * 2), x1 = std::max(x0 + 1, x_of(c * 2 + 2));
            // The + 1 gives a cell at least one pixel when the frame has fewer pixels than the
            // picture has dots.
            const int y0 = y_of(r * 4), y1 = std::max(y0 + 1, y_of(r * 4 + 4));
            uint32_t seen[8];
            int counts[8] = {};
            int kinds = 0;
            for (int y = y0; y < y1 && y < frame.height; ++y)
                for (int x = x0; x < x1 && x < frame.width; ++x) {
                    const uint32_t v = pixel(x, y);
                    int k = 0;
                    while (k < kinds && seen[k] != v) ++k;
                    if (k == kinds) {
                        // Pixels of a ninth colour are not counted and cannot become a cell
                        // colour, but they still count as ink below.
                        if (kinds == 8) continue;
                        seen[kinds++] = v;
                    }
                    ++counts[k];
                }
            if (kinds == 0) continue;
            int first = 0;
            for (int k = 1; k < kinds; ++k)
                if (counts[k] > counts[first]) first = k;
            int second = -1;
            for (int k = 0; k < kinds; ++k)
                if (k != first && (second < 0 || counts[k] > counts[second])) second = k;
            const uint32_t bg = seen[first];
            // With a single colour no pixel differs from the background, so no dot is set.
            const uint32_t fg = second < 0 ? bg : seen[second];
            // A dot is drawn where a third of what it covers is not the background, so
            // that one-pixel lines and letters stay visible.
            int bits = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int px0 = x_of(c * 2 + dx), px1 = std::max(px0 + 1, x_of(c * 2 + dx + 1));
                    const int py0 = y_of(r * 4 + dy), py1 = std::max(py0 + 1, y_of(r * 4 + dy + 1));
                    int ink = 0, area = 0;
                    for (int y = py0; y < py1 && y < frame.height; ++y)
                        for (int x = px0; x < px1 && x < frame.width; ++x, ++area)
                            if (pixel(x, y) != bg) ++ink;
                    // Of 4 pixels 2 must differ (2 * 3 >= 4, but 3 < 4); of 3 pixels one is
                    // enough.
                    if (area > 0 && ink * 3 >= area) bits |= dot_bit[dy][dx];
                }
            // A cell without dots takes the background as its foreground too, so that a second
            // colour too faint to draw does not make equal-looking cells compare as changed.
            TermCell cell{bits ? static_cast<char32_t>(0x2800 + bits) : U' ', bits ? fg : bg, bg};
            p.cells[cell_index(left + c, top + r, cols)] = cell;
        }
    return p;
}

TermPicture picture_too_small(int cols, int rows) {
    TermPicture p;
    p.cols = picture_cols(cols);
    p.rows = picture_rows(rows);
    p.cells.assign(cell_count(p.cols, p.rows), TermCell{U' ', 0xFFFFFF, 0x0000AA});
    char line[160];
    std::snprintf(line, sizeof line,
                  "This terminal is %d x %d; the program needs 80 x 25. Please enlarge it. "
                  "(Ctrl-T then q ends the program.)",
                  cols, rows);
    const std::string text = line;
    // Word-wrapped into the width there is.
    int r = 0, c = 0;
    std::size_t i = 0;
    while (i < text.size() && r < p.rows) {
        std::size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        const int len = static_cast<int>(j - i);
        // The test for c > 0 keeps a word longer than a row from leaving empty rows behind; it is
        // cut at the edge instead. At width 10, "This" leaves c at 5, and "terminal" (5 + 8 > 10)
        // moves down.
        if (c > 0 && c + len > p.cols) {
            ++r;
            c = 0;
            if (r >= p.rows) break;
        }
        for (int k = 0; k < len && c < p.cols; ++k, ++c)
            p.cells[cell_index(c, r, p.cols)].ch = static_cast<char32_t>(text[i + static_cast<std::size_t>(k)]);
        if (c < p.cols) ++c;
        i = j + 1;
    }
    return p;
}

namespace {

// Equal pixel counts are part of the test because append_image compares both pixel vectors over
// the same ranges.
bool same_place(const TermImage& a, const TermImage& b) {
    return a.col == b.col && a.row == b.row && a.width == b.width && a.height == b.height &&
           a.cell_width == b.cell_width && a.cell_height == b.cell_height && a.pixels.size() == b.pixels.size();
}

// The sixel picture of `after` where it differs from `before` (all of it when `whole`): each
// run of cell rows with a changed pixel is sent again as a band of its own.
void append_image(std::string& out, const TermImage& before, const TermImage& after, bool whole, int registers) {
    if (after.width <= 0) return;
    const int ch = after.cell_height;
    const std::size_t w = static_cast<std::size_t>(after.width);
    // Rounded up, so a last band shorter than a cell is included: 100 pixels in cells of 16 make 7
    // bands.
    const int bands = (after.height + ch - 1) / ch;
    // Reads `before` at the offsets of `after`, so it may run only when the two images match in
    // place and size; the checks of `whole` come first for that reason.
    const auto changed = [&](int band) {
        const std::size_t from = static_cast<std::size_t>(band) * static_cast<std::size_t>(ch) * w;
        const std::size_t to = std::min(after.pixels.size(), from + static_cast<std::size_t>(ch) * w);
        return !std::equal(after.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                           after.pixels.begin() + static_cast<std::ptrdiff_t>(to),
                           before.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    };
    for (int b = 0; b < bands;) {
        if (!whole && !changed(b)) {
            ++b;
            continue;
        }
        // Neighbouring changed bands are joined into one picture, which needs only one cursor move
        // and one colour list.
        int e = b + 1;
        while (e < bands && (whole || changed(e))) ++e;
        char buf[40];
        std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", after.row + b + 1, after.col + 1);
        out += buf;
        out += sixel_encode(after, b * ch, std::min(after.height, e * ch), registers);
        b = e;
    }
}

} // namespace

std::string picture_update(const TermPicture& before, const TermPicture& after, TermColours colours,
                           int registers) {
    std::string out;
    const bool whole = before.cols != after.cols || before.rows != after.rows ||
                       before.cells.size() != after.cells.size() || !same_place(before.image, after.image);
    if (whole) {
        // Cleared in black, the colour round the PC's screen (the last cell is never written).
        out += "\x1b[0m";
        // The background is set before the erase because many terminals fill the cleared screen
        // with the current one.
        append_sgr(out, false, 0x000000, colours);
        out += "\x1b[2J";
    }
    out += "\x1b[?25l";   // no cursor while drawing
    // The colours the terminal was left with are not known here, so the first cell written sends
    // both.
    bool have_colours = false;
    uint32_t fg = 0, bg = 0;
    for (int r = 0; r < after.rows; ++r) {
        int next_col = -1;   // where the terminal's cursor stands after the last character
        for (int c = 0; c < after.cols; ++c) {
            const std::size_t i = cell_index(c, r, after.cols);
            const TermCell& cell = after.cells[i];
            if (!whole && before.cells[i] == cell) continue;
            // The last column is left alone: writing it makes some terminals scroll.
            if (r == after.rows - 1 && c == after.cols - 1) continue;
            // A cursor move is sent only where a run of changed cells starts: for columns 5, 6 and
            // 9, before 5 and before 9.
            if (next_col != c) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", r + 1, c + 1);
                out += buf;
            }
            if (!have_colours || cell.fg != fg) append_sgr(out, true, cell.fg, colours);
            if (!have_colours || cell.bg != bg) append_sgr(out, false, cell.bg, colours);
            have_colours = true;
            fg = cell.fg;
            bg = cell.bg;
            append_utf8(out, cell.ch);
            next_col = c + 1;
        }
    }
    // The image lies over the cells, so it has to follow them; otherwise the blanks written
    // beneath would land on top of it.
    append_image(out, before.image, after.image, whole, registers);
    // Placed last, since drawing cells and image moves the cursor. When it is not to be shown, it
    // stays hidden from the escape sent above.
    if (after.cursor_shown) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "\x1b[%d;%dH\x1b[?25h", after.cursor_row + 1, after.cursor_col + 1);
        out += buf;
    }
    return out;
}

} // namespace host
