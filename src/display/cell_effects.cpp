// The display effects of cell records: wipes by columns and rows, slides, explode and
// collapse, and the random dissolve.
#include "display/cell_picture.h"

#include "display/cell_picture_detail.h"
#include "base/video.h"
#include "base/console.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "base/keyboard.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace display {

namespace {

using detail::CellSource;

// A step's pause; a pause of 0 is skipped, so that a pace of 0 neither waits nor takes
// a waiting key.
void pause(int p) {
    if (p > 0) ui::key_pause(p);
}

uint16_t cell_offset(int row, int column) { return static_cast<uint16_t>(row * 160 + column * 2); }

// A block of cells with the 2-byte prefix that cell_restore skips.
struct Block {
    std::vector<uint8_t> bytes;
    int width;
    Block(int w, int h) : bytes(tcp_prefix + static_cast<std::size_t>(w) * h * 2, 0), width(w) {}
    uint8_t* cell(int row, int column) { return bytes.data() + tcp_prefix + (static_cast<std::size_t>(row) * width + column) * 2; }
    const uint8_t* data() const { return bytes.data(); }
};

// Picture columns first..first + count - 1, all rows, drawn at screen column `column`.
void draw_columns(const CellSource& s, int x, int y, int first, int count, int column) {
    Block b(count, s.height);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < count; ++c) std::memcpy(b.cell(r, c), s.cell(r, first + c), 2);
    cell_restore(x + column, y, count, s.height, b.data());
}

// Picture rows first..first + count - 1 drawn from screen row `row` down.
void draw_rows(const CellSource& s, int x, int y, int first, int count, int row) {
    cell_restore(x, y + row, s.width, count, s.cell(first, 0) - tcp_prefix);
}

// One row as a single block move into text memory, started at a vertical retrace.
void move_row(const CellSource& s, int x, int y, int r) {
    retrace_wait();
    const uint16_t segment = video_state().segment;
    const uint8_t* in = s.cell(r, 0);
    for (int c = 0; c < s.width * 2; ++c) pc::poke(segment, static_cast<uint16_t>(cell_offset(y + r, x) + c), in[c]);
}

// Both ends inwards: column (or row) k and its mirror each step; a pause while the next
// pair has not crossed, so the middle one of an odd count is drawn twice.
template <class Draw> void ends_inwards(int n, int v, Draw draw) {
    for (int k = 0; k <= n - 1 - k; ++k) {
        draw(k);
        draw(n - 1 - k);
        if (k + 1 <= n - 2 - k) pause(v);
    }
}

// The window of one step of the explode: its place in the rectangle, its size and the
// half sizes of the picture's corners shown in it.
struct Window {
    int left, top, t, u, hw, hh;
};

// The windows of the explode, from the first small one to the full rectangle.
std::vector<Window> explode_windows(int W, int H) {
    int g = std::min(W / H, 10);
    if (g == 0) g = 1;
    const int ow = W % 2, oh = H % 2;
    const int hw_max = W / 2 + ow, hh_max = H / 2 + oh;
    Window w;
    w.t = std::min(2 * g, W);
    w.u = std::min(H, 2);
    w.hw = w.t / 2 + ow;
    w.hh = w.u / 2 + oh;
    w.left = std::max(0, W / 2 - w.hw + ow);
    w.top = std::max(0, H / 2 - w.hh + oh);
    std::vector<Window> out;
    for (;;) {
        out.push_back(w);
        if (w.t == W && w.u == H) break;
        const Window old = w;
        w.hw = std::min(w.hw + g, hw_max);
        w.hh = std::min(w.hh + 1, hh_max);
        w.t = std::min(2 * w.hw - ow, W);
        w.u = std::min(2 * w.hh - oh, H);
        if (old.t < W) w.left = std::max(0, w.left - g);
        if (old.u < H) w.top = std::max(0, w.top - 1);
        // Keep the grown window inside the rectangle.
        w.left = std::min(w.left, W - w.t);
        w.top = std::min(w.top, H - w.u);
    }
    return out;
}

// Puts the four corners of `s` (hw x hh quarters, as the window's size gives them) into
// the window block, clipped to the window.
void put_corners(const CellSource& s, const Window& w, Block& b) {
    const int W = s.width, H = s.height, ow = W % 2, oh = H % 2;
    auto put = [&](int wr, int wc, int pr, int pc) {
        if (wr < 0 || wr >= w.u || wc < 0 || wc >= w.t) return;
        if (pr < 0 || pr >= H || pc < 0 || pc >= W) return;
        std::memcpy(b.cell(wr, wc), s.cell(pr, pc), 2);
    };
    const int right_w = w.hw - ow, bottom_h = w.hh - oh;
    const int right_at = w.t / 2 + ow, bottom_at = w.u / 2 + oh;
    for (int r = 0; r < w.hh; ++r) {
        for (int c = 0; c < w.hw; ++c) put(r, c, r, c);
        for (int c = 0; c < right_w; ++c) put(r, right_at + c, r, W - right_w + c);
    }
    for (int r = 0; r < bottom_h; ++r) {
        for (int c = 0; c < w.hw; ++c) put(bottom_at + r, c, H - bottom_h + r, c);
        for (int c = 0; c < right_w; ++c) put(bottom_at + r, right_at + c, H - bottom_h + r, W - right_w + c);
    }
}

void fill_blank(Block& b) {
    for (std::size_t i = tcp_prefix; i + 1 < b.bytes.size(); i += 2) {
        b.bytes[i] = detail::blank_character;
        b.bytes[i + 1] = detail::blank_attribute;
    }
}

void explode(const CellSource& s, int x, int y, int v) {
    const int W = s.width, H = s.height;
    for (const Window& w : explode_windows(W, H)) {
        Block b(w.t, w.u);
        fill_blank(b);
        put_corners(s, w, b);
        cell_restore(x + w.left, y + w.top, w.t, w.u, b.data());
        pause(effect_pace(v * 10, H, W));
    }
    cell_restore(x, y, W, H, s.block);
}

// The reverse of the explode: the old screen under the picture closes into the centre in
// the explode's windows, largest first, while the picture fills in from the edges.
void collapse(const CellSource& s, int x, int y, int v) {
    const int W = s.width, H = s.height;
    CellSource old;
    old.copy.assign(tcp_prefix + static_cast<std::size_t>(W) * H * 2, 0);
    cell_save(x, y, W, H, old.copy.data());
    old.block = old.copy.data();
    old.width = W;
    old.height = H;
    std::vector<Window> windows = explode_windows(W, H);
    windows.pop_back();   // the full window would show the old screen unchanged
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const Window& w = *it;
        Block frame(W, H);
        std::memcpy(frame.bytes.data(), s.block, frame.bytes.size());
        Block inner(w.t, w.u);
        fill_blank(inner);
        put_corners(old, w, inner);
        for (int r = 0; r < w.u; ++r)
            std::memcpy(frame.cell(w.top + r, w.left), inner.cell(r, 0), static_cast<std::size_t>(w.t) * 2);
        cell_restore(x, y, W, H, frame.data());
        pause(effect_pace(v * 10, H, W));
    }
    cell_restore(x, y, W, H, s.block);
}

} // namespace

int tcp_disp(const CellRecord* record, int pace, int effect) {
    CellSource s;
    if (!detail::cell_source(record, effect == tcp_explode, s)) return 0;
    const int W = s.width, H = s.height;
    if (W <= 0 || H <= 0) return 0;
    const int x = record ? record->x() : 0, y = record ? record->y() : 0;
    const int v = pace;
    auto column = [&](int c) { draw_columns(s, x, y, c, 1, c); };
    auto row = [&](int r) { move_row(s, x, y, r); };

    switch (effect) {
    case tcp_columns_right:
        for (int c = 0; c < W; ++c) {
            column(c);
            pause(v);
        }
        break;
    case tcp_columns_left:
        for (int c = W - 1; c >= 0; --c) {
            column(c);
            pause(v);
        }
        break;
    case tcp_columns_in:
        ends_inwards(W, v, column);
        break;
    case tcp_columns_out: {
        const int c = (W + 1) / 2;
        for (int k = 0; k < c; ++k) {
            column(c - 1 - k);
            if (c + k < W) column(c + k);
            pause(v);
        }
        break;
    }
    case tcp_rows_down:
        for (int r = 0; r < H; ++r) {
            row(r);
            pause(v);
        }
        break;
    case tcp_rows_up:
        for (int r = H - 1; r >= 0; --r) {
            row(r);
            pause(v);
        }
        break;
    case tcp_rows_in:
        ends_inwards(H, v, row);
        break;
    case tcp_rows_out: {
        const int c = (H + 1) / 2;
        for (int k = 0; k < c; ++k) {
            if (c - 1 - k >= 0) row(c - 1 - k);
            if (c + k < H) row(c + k);
            if (k + 1 < c) pause(v);
        }
        break;
    }
    case tcp_collapse:
        collapse(s, x, y, v);
        break;
    case tcp_explode:
        explode(s, x, y, v);
        break;
    case tcp_slide_down:
        for (int n = H - 1; n >= 0; --n) {
            draw_rows(s, x, y, n, H - n, 0);
            pause(effect_pace(v, n, 4));
        }
        break;
    case tcp_slide_up:
        for (int n = H - 1; n >= 0; --n) {
            draw_rows(s, x, y, 0, H - n, n);
            pause(effect_pace(v, n, 4));
        }
        break;
    case tcp_slide_from_right:
        for (int i = 1; i <= W; ++i) {
            draw_columns(s, x, y, 0, i, W - i);
            pause(effect_pace(v, H, 2 * i));
        }
        break;
    case tcp_slide_from_left:
        for (int i = 1; i <= W; ++i) {
            draw_columns(s, x, y, W - i, i, 0);
            pause(effect_pace(v, H, 2 * i));
        }
        break;
    default:
        cell_restore(x, y, W, H, s.block);
        break;
    }
    return 0;
}

namespace {

// The dissolve's generator (xorshift): any will do, seeded from the time.
struct Random {
    uint32_t seed;
    explicit Random(uint32_t s) : seed(s == 0 ? 1 : s) {}
    uint32_t next() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    }
};

} // namespace

int tcp_dissolve(const CellRecord* record, int pause_ms, int x, int y) {
    CellSource s;
    if (!detail::cell_source(record, false, s)) return 0;
    const int W = s.width;
    const long n = static_cast<long>(s.width) * s.height;
    if (n <= 0) return 0;
    std::unique_ptr<uint16_t[]> cellmap;
    if (detail::tcp_allocation_allowed()) cellmap.reset(new (std::nothrow) uint16_t[static_cast<std::size_t>(n)]);
    if (!cellmap) {
        frame::console_write("ERROR in fmalloc of cellmap\n");
        pc::machine_exit(255);
    }
    for (long i = 0; i < n; ++i) cellmap[i] = static_cast<uint16_t>(i);

    Random random(pc::clock_seconds());
    for (long i = 0; i <= n - 4; ++i) std::swap(cellmap[i], cellmap[random.next() % (n - i)]);
    for (long i = n - 1; i >= 4; --i) std::swap(cellmap[i], cellmap[random.next() % i]);

    const uint16_t segment = video_state().segment;
    for (long i = 0; i < n; ++i) {
        const int d = cellmap[i];
        const uint8_t* cell = s.cell(d / W, d % W);
        const uint16_t offset = cell_offset(y + d / W, x + d % W);
        pc::poke(segment, offset, cell[0]);
        pc::poke(segment, static_cast<uint16_t>(offset + 1), cell[1]);
        pc::clock_delay_ms(static_cast<uint32_t>(std::max(pause_ms, 0)));
    }
    return 0;
}

} // namespace display
