// The display effects: plain copy, wipes by byte columns and rows, slides, the dissolve
// and the XOR draw. Each writes screen memory straight; the pauses between steps are
// scaled by the picture's size so an effect takes about as long for a clip as for a
// whole screen.
#include "display/screen_effects.h"

#include "base/lib_error.h"
#include "base/video.h"
#include "pc/memory.h"
#include "base/keyboard.h"

#include <array>

namespace display {

namespace {

// Offset of screen row `row`, byte column `column`: even rows in the first bank,
// odd rows 2000h further on.
constexpr uint16_t offset_of(int row, int column) {
    // For rows 0..199 the offset within a bank stays below 2000h, so the XOR acts as an addition:
    // row 3, column 5 gives 85 + 2000h = 2055h.
    return static_cast<uint16_t>(((row / 2) * 80 + column) ^ ((row & 1) ? 0x2000 : 0));
}

// Gives the effects picture-relative coordinates and adds the job's top and left when it touches
// the screen. Columns are bytes, four pixels wide, and nothing is clipped here.
class Painter {
public:
    explicit Painter(const EffectJob& job) : job_(job), segment_(video_state().segment) {}

    int row_bytes() const { return job_.row_bytes; }
    int height() const { return job_.height; }

    // Picture row `row`, columns first..first+count-1, to target row `target_row` from
    // target column `target_column`.
    void span(int row, int first, int count, int target_row, int target_column) const {
        const uint8_t* src = job_.rows + static_cast<std::size_t>(row) * job_.row_bytes + first;
        for (int c = 0; c < count; ++c)
            pc::poke(segment_, offset_of(job_.top + target_row, job_.left + target_column + c), src[c]);
    }
    // Source and target positions are the same here and in column(), so a wipe puts each part
    // straight in its final place; the slides call span() with differing positions.
    void row(int r) const { span(r, 0, job_.row_bytes, r, 0); }
    void column(int c) const {
        for (int r = 0; r < job_.height; ++r) span(r, c, 1, r, c);
    }
    // Each byte of the picture merged into the screen under `mask`.
    void merge_row(int r, uint8_t mask) const {
        const uint8_t* src = job_.rows + static_cast<std::size_t>(r) * job_.row_bytes;
        for (int c = 0; c < job_.row_bytes; ++c) {
            const uint16_t at = offset_of(job_.top + r, job_.left + c);
            const uint8_t screen = pc::peek(segment_, at);
            // A mask of 30h takes the second pixel from the picture and keeps the other three from
            // the screen.
            pc::poke(segment_, at, static_cast<uint8_t>((src[c] & mask) | (screen & ~mask)));
        }
    }
    // Applying the same row twice restores the screen, as the second XOR cancels the first.
    void xor_row(int r) const {
        const uint8_t* src = job_.rows + static_cast<std::size_t>(r) * job_.row_bytes;
        for (int c = 0; c < job_.row_bytes; ++c) {
            const uint16_t at = offset_of(job_.top + r, job_.left + c);
            pc::poke(segment_, at, static_cast<uint8_t>(pc::peek(segment_, at) ^ src[c]));
        }
    }
    int top() const { return job_.top; }

private:
    // Held by reference, so the job must outlive the painter.
    const EffectJob& job_;
    uint16_t segment_;
};

// A wait of 0 skips the call altogether, so such an effect runs through without stopping.
void pause(int ms) {
    if (ms != 0) ui::key_pause(ms);
}

// The pause after one column step, and after one step of the two-sided column wipes.
int column_pace(const Painter& p, int pace) { return effect_pace(pace, 4, p.row_bytes()); }
// These wipes draw two columns a step and so take about half as many steps, which is why half the
// width is passed.
int half_column_pace(const Painter& p, int pace) { return effect_pace(pace, 4, p.row_bytes() / 2); }
int row_pace(const Painter& p, int pace) { return effect_pace(pace, 0, p.height()); }

// The pace is unused; the parameter is there to match the Routine signature.
void plain_copy(const Painter& p, int) {
    for (int r = 0; r < p.height(); ++r) p.row(r);
}

void wipe_from_left(const Painter& p, int pace) {
    const int wait = column_pace(p, pace);
    for (int c = 0; c < p.row_bytes(); ++c) {
        p.column(c);
        pause(wait);
    }
}

void wipe_from_right(const Painter& p, int pace) {
    const int wait = column_pace(p, pace);
    for (int c = p.row_bytes() - 1; c >= 0; --c) {
        p.column(c);
        pause(wait);
    }
}

void wipe_sides_inwards(const Painter& p, int pace) {
    const int wait = half_column_pace(p, pace);
    // Stops once the two sides meet. With 5 columns k runs 0..2 and the middle column is drawn
    // twice; with 4 it runs 0..1.
    for (int k = 0; k <= p.row_bytes() - 1 - k; ++k) {
        p.column(k);
        p.column(p.row_bytes() - 1 - k);
        pause(wait);
    }
}

void wipe_centre_outwards(const Painter& p, int pace) {
    const int wait = half_column_pace(p, pace);
    const int m = p.row_bytes() / 2;
    for (int k = 0; k <= m; ++k) {
        p.column(m - k);
        // An even width has one column more to the left of m than to the right: with 4 columns m
        // is 2, and at k = 2 column 0 is drawn while column 4 does not exist.
        if (m + k < p.row_bytes()) p.column(m + k);
        pause(wait);
    }
}

void wipe_down(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    for (int r = 0; r < p.height(); ++r) {
        p.row(r);
        pause(wait);
    }
}

void wipe_up(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    for (int r = p.height() - 1; r >= 0; --r) {
        p.row(r);
        pause(wait);
    }
}

void wipe_ends_inwards(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    // Rounded up so that an odd height reaches its middle row, which is then drawn twice. Each row
    // has its own pause, so the full-height row pace fits here, unlike in the two-sided column
    // wipes.
    const int steps = (p.height() + 1) / 2;
    for (int k = 0; k < steps; ++k) {
        p.row(k);
        pause(wait);
        p.row(p.height() - 1 - k);
        pause(wait);
    }
}

void wipe_middle_outwards(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    const int h = p.height();
    // upper + lower stays at height - 1, so testing upper alone also keeps lower in range. Height
    // 5 starts with both at row 2, height 4 with rows 1 and 2.
    int upper = (h % 2) ? (h - 1) / 2 : h / 2 - 1;
    int lower = (h % 2) ? (h - 1) / 2 : h / 2;
    for (; upper >= 0; --upper, ++lower) {
        p.row(upper);
        pause(wait);
        p.row(lower);
        pause(wait);
    }
}

// Pixel position (0 leftmost) that each phase copies on screen rows 0..3 mod 4: after the
// four phases every pixel has been copied once, in a scattered order.
constexpr std::array<std::array<int, 4>, 4> dissolve_positions = {{
    {1, 3, 0, 2},
    {0, 2, 3, 1},
    {2, 0, 1, 3},
    {3, 1, 2, 0},
}};
// Positions 0..3 give C0h, 30h, 0Ch and 03h.
constexpr uint8_t position_mask(int position) { return static_cast<uint8_t>(0xC0 >> (2 * position)); }
static_assert(position_mask(dissolve_positions[0][0]) == 0x30 && position_mask(dissolve_positions[3][3]) == 0xC0);

void dissolve(const Painter& p, int pace) {
    // Not scaled by the picture's size, since there are four pauses whatever the height: pace 3
    // waits 3 * 10 / 3 + 1 = 11.
    const int wait = pace != 0 ? pace * 10 / 3 + 1 : 0;
    for (const auto& phase : dissolve_positions) {
        retrace_wait_line(p.top());
        for (int r = 0; r < p.height(); ++r) {
            // Taken from the screen row, not the picture row, so the scatter stays fixed to the
            // screen wherever the picture lies. The second modulo keeps the index in 0..3 for a
            // negative row: -1 gives 3.
            const int s = ((p.top() + r) % 4 + 4) % 4;
            p.merge_row(r, position_mask(phase[s]));
        }
        pause(wait);
    }
}

void slide_down(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    const int h = p.height();
    for (int k = 0; k < h; ++k) {
        // Shows the bottom k + 1 rows at the top of the area. With height 4 and k = 1, rows 2 and
        // 3 go to rows 0 and 1; the last step puts every row in its place.
        for (int t = 0; t <= k; ++t) p.span(h - 1 - k + t, 0, p.row_bytes(), t, 0);
        pause(wait);
    }
}

void slide_up(const Painter& p, int pace) {
    const int wait = row_pace(p, pace);
    const int h = p.height();
    for (int k = 1; k <= h; ++k) {
        // The top k rows sit at the bottom of the area: with height 4, step 1 puts row 0 on row 3.
        for (int r = 0; r < k; ++r) p.span(r, 0, p.row_bytes(), h - k + r, 0);
        pause(wait);
    }
}

void slide_from_right(const Painter& p, int pace) {
    const int wait = column_pace(p, pace);
    const int w = p.row_bytes();
    for (int k = 0; k < w; ++k) {
        // The leading k + 1 columns end at the right edge: with 80 columns, step 0 puts column 0
        // at column 79.
        for (int r = 0; r < p.height(); ++r) p.span(r, 0, k + 1, r, w - 1 - k);
        pause(wait);
    }
}

void slide_from_left(const Painter& p, int pace) {
    const int wait = column_pace(p, pace);
    const int w = p.row_bytes();
    for (int k = 0; k < w; ++k) {
        // Mirror of the slide from the right: the last k + 1 columns start at the left edge, so
        // step 0 shows the picture's last column at column 0.
        for (int r = 0; r < p.height(); ++r) p.span(r, w - 1 - k, k + 1, r, 0);
        pause(wait);
    }
}

void xor_draw(const Painter& p, int) {
    for (int r = 0; r < p.height(); ++r) p.xor_row(r);
}

using Routine = void (*)(const Painter&, int);

// Indexed by effect number, so entries must keep their places. A null slot marks a number that
// scp_effect_assigned refuses.
constexpr std::array<Routine, 31> effect_table = {
    plain_copy,           // 0
    wipe_from_left,       // 1
    wipe_from_right,      // 2
    wipe_sides_inwards,   // 3
    wipe_centre_outwards, // 4
    nullptr, nullptr, nullptr, nullptr,   // 5..8
    wipe_down,            // 9
    wipe_up,              // 10
    wipe_ends_inwards,    // 11
    wipe_middle_outwards, // 12
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 13..19
    dissolve,             // 20
    nullptr,              // 21
    plain_copy,           // 22
    plain_copy,           // 23
    nullptr,              // 24
    slide_down,           // 25
    slide_up,             // 26
    slide_from_right,     // 27
    slide_from_left,      // 28
    xor_draw,             // 29
    nullptr,              // 30
};

} // namespace

bool scp_effect_assigned(int effect) {
    // The range tests must come first, as they guard the table lookup.
    return effect >= 0 && effect < static_cast<int>(effect_table.size()) && effect_table[effect] != nullptr;
}

int scp_effect_run(const EffectJob& job, int pace, int effect) {
    // Checked before the dispatch because a null entry cannot be called; a refused effect leaves
    // the screen untouched.
    if (!scp_effect_assigned(effect)) {
        lib_error_set(11, "nofunc");
        return -1;
    }
    // The temporary painter lives until the routine returns, and the job outlasts it.
    effect_table[effect](Painter(job), pace);
    return 0;
}

} // namespace display
