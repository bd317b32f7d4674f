// The display effects of cell records, checked by what comes onto the screen and when.
#include "cell_picture_fixture.h"

#include <algorithm>
#include <set>

using namespace display;
using namespace cell_test;

namespace {

class CellEffects : public CellPictureTest {};

struct OrderCase {
    int effect;
    int width;
    int height;
    bool by_rows;
    const char* order;
};

// Columns and rows in the order they come, "|" where a pause of the pace value falls.
constexpr OrderCase order_cases[] = {
    {1, 4, 3, false, "0 | 1 | 2 | 3 |"},
    {2, 4, 3, false, "3 | 2 | 1 | 0 |"},
    {3, 4, 3, false, "0 3 | 1 2"},              // no pause after the last pair
    {3, 5, 3, false, "0 4 | 1 3 | 2"},          // the middle column is the last step
    {4, 5, 3, false, "2 3 | 1 4 | 0 |"},
    {4, 4, 3, false, "1 2 | 0 3 |"},
    {9, 3, 4, true, "0 | 1 | 2 | 3 |"},
    {10, 3, 4, true, "3 | 2 | 1 | 0 |"},
    {11, 3, 4, true, "0 3 | 1 2"},
    {11, 3, 5, true, "0 4 | 1 3 | 2"},
    {12, 3, 5, true, "2 3 | 1 4 | 0"},          // two pauses: none after the last step
    {12, 3, 4, true, "1 2 | 0 3"},
    {1, 1, 1, false, "0 |"},
    {3, 1, 2, false, "0"},
    {12, 2, 1, true, "0"},
};

} // namespace

TEST_F(CellEffects, ColumnAndRowOrders) {
    for (const OrderCase& c : order_cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        EXPECT_EQ(draw_order(c.effect, c.width, c.height, c.by_rows), c.order);
        EXPECT_TRUE(shows_pattern(10, 5, c.width, c.height));
        fill_background();
    }
}

TEST_F(CellEffects, PlainCopyForEffectZeroAndUnknownNumbers) {
    for (int effect : {0, 5, 8, 15, 24, 29, -1, 300}) {
        SCOPED_TRACE(effect);
        EXPECT_EQ(draw_order(effect, 4, 2, false), "0 1 2 3");
        EXPECT_EQ(host.pauses(), 0);
        EXPECT_TRUE(shows_pattern(10, 5, 4, 2));
        fill_background();
    }
}

TEST_F(CellEffects, PaceZeroLetsNoTimePass) {
    for (int effect : {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 25, 26, 27, 28}) {
        SCOPED_TRACE(effect);
        CellRecord* r = pattern_record(20, 10, 7, 5);
        host.waits.clear();
        show_watched(r, 0, effect);
        uint64_t longest = 0;
        for (const Wait& w : host.waits) longest = std::max(longest, w.length_us);
        EXPECT_LT(longest, 20'000u) << "only beam waits, no pauses";
        EXPECT_TRUE(shows_pattern(20, 10, 7, 5));
        fill_background();
    }
}

// The slides: what each step leaves on the screen, as the picture rows (or columns)
// found in each screen row (or column) of the rectangle, '.' for the background.
TEST_F(CellEffects, SlidesShowTheRightPartsAtEachStep) {
    const int x = 30, y = 8, W = 3, H = 3;
    auto rows_seen = [&](const Screen& s) {
        std::string out;
        for (int r = 0; r < H; ++r) {
            const uint8_t a = attr_at(s, y + r, x);
            out += a == background_attr ? '.' : static_cast<char>('0' + (a & 0x7F));
        }
        return out;
    };
    auto columns_seen = [&](const Screen& s) {
        std::string out;
        for (int c = 0; c < W; ++c) {
            const uint8_t ch = char_at(s, y, x + c);
            out += ch == background_char ? '.' : static_cast<char>('0' + (ch - 'A'));
        }
        return out;
    };
    struct SlideCase {
        int effect;
        bool rows;
        std::vector<std::string> steps;
    };
    const SlideCase cases[] = {
        {25, true, {"2..", "12.", "012"}},   // down from the top edge
        {26, true, {"..0", ".01", "012"}},   // up from the bottom edge
        {27, false, {"..0", ".01", "012"}},  // in from the right edge
        {28, false, {"2..", "12.", "012"}},  // in from the left edge
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.effect);
        fill_background();
        CellRecord* r = pattern_record(x, y, W, H);
        host.waits.clear();
        show_watched(r, 1000, c.effect);
        std::vector<std::string> steps;
        for (const Wait& w : host.waits)
            if (w.is_pause()) steps.push_back(c.rows ? rows_seen(w.screen) : columns_seen(w.screen));
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(shows_pattern(x, y, W, H));
    }
}

TEST_F(CellEffects, SlideDownPausesLengthenAsThePictureComesToRest) {
    CellRecord* r = pattern_record(0, 0, 2, 3);
    show_watched(r, 1000, 25);
    std::vector<uint64_t> pauses;
    for (const Wait& w : host.waits)
        if (w.is_pause()) pauses.push_back(w.length_us / 1000);
    // effect_pace(1000, n, 4) for n = 2, 1, 0: the divisor 0 is skipped.
    EXPECT_EQ(pauses, (std::vector<uint64_t>{1250, 2500, 2500}));
}

// The explode on a full screen: each pause shows a centred window that grows by 6
// columns and 2 rows, until the whole screen.
TEST_F(CellEffects, ExplodeWindowSizesOnAFullScreen) {
    CellRecord* r = pattern_record(0, 0, 80, 25);
    host.pauses_only = true;
    show_watched(r, 6000, tcp_explode);

    std::vector<std::string> sizes;
    std::vector<uint64_t> lengths;
    for (const Wait& w : host.waits) {
        if (!w.is_pause()) continue;
        int left = 80, right = -1, top = 25, bottom = -1;
        for (int row = 0; row < 25; ++row)
            for (int c = 0; c < 80; ++c)
                if (char_at(w.screen, row, c) != background_char || attr_at(w.screen, row, c) != background_attr) {
                    left = std::min(left, c);
                    right = std::max(right, c);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        sizes.push_back(std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + "@" +
                        std::to_string(left) + "," + std::to_string(top));
        lengths.push_back(w.length_us / 1000);
    }
    ASSERT_GE(sizes.size(), 4u);
    EXPECT_EQ(sizes[0], "6x2@37,11");
    EXPECT_EQ(sizes[1], "12x5@34,10");
    EXPECT_EQ(sizes[2], "18x7@31,9");
    EXPECT_EQ(sizes[3], "24x9@28,8");
    EXPECT_EQ(sizes.back(), "80x25@0,0");
    EXPECT_EQ(sizes[sizes.size() - 2], "78x25@1,0");
    EXPECT_EQ(sizes.size(), 14u);
    // effect_pace(6000 x 10, 25, 80) after each window.
    for (uint64_t ms : lengths) EXPECT_EQ(ms, 300u);
    EXPECT_TRUE(shows_pattern(0, 0, 80, 25));
}

// Inside the window stand the picture's four corners; the rest of it is blank.
TEST_F(CellEffects, ExplodeWindowHoldsThePictureCorners) {
    CellRecord* r = pattern_record(0, 0, 80, 25);
    host.pauses_only = true;
    show_watched(r, 6000, tcp_explode);
    const Wait* second = nullptr;
    int seen = 0;
    for (const Wait& w : host.waits)
        if (w.is_pause() && ++seen == 2) second = &w;
    ASSERT_NE(second, nullptr);
    // The 12 x 5 window at 34, 10: picture columns 0..5 and 74..79, rows 0..2 and 23..24.
    const Screen& s = second->screen;
    EXPECT_EQ(char_at(s, 10, 34), pattern_char(0));
    EXPECT_EQ(attr_at(s, 10, 34), pattern_attr(0));
    EXPECT_EQ(char_at(s, 10, 39), pattern_char(5));
    EXPECT_EQ(char_at(s, 10, 40), pattern_char(74));
    EXPECT_EQ(char_at(s, 12, 45), pattern_char(79));
    EXPECT_EQ(attr_at(s, 12, 45), pattern_attr(2));
    EXPECT_EQ(attr_at(s, 13, 34), pattern_attr(23));
    EXPECT_EQ(attr_at(s, 14, 45), pattern_attr(24));
    EXPECT_EQ(char_at(s, 14, 45), pattern_char(79));
}

TEST_F(CellEffects, ExplodeOfOddSizesEndsWithTheWholePicture) {
    const int sizes[][2] = {{5, 5}, {1, 1}, {3, 1}, {1, 7}, {9, 4}, {79, 25}, {33, 11}, {80, 1}, {2, 25}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        fill_background();
        CellRecord* r = pattern_record(0, 0, size[0], size[1]);
        tcp_disp(r, 0, tcp_explode);
        tcp_kill(r);
        EXPECT_TRUE(shows_pattern(0, 0, size[0], size[1]));
        // Nothing was drawn outside the picture's rectangle (nothing would cover it again).
        for (int row = 0; row < 25; ++row)
            for (int c = 0; c < 80; ++c)
                if (row >= size[1] || c >= size[0]) {
                    ASSERT_EQ(char_at(row, c), background_char);
                }
    }
}

TEST_F(CellEffects, ExplodeOfANullRecordBlanksTheScreen) {
    tcp_disp(nullptr, 0, tcp_explode);
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(char_at(row, c), ' ');
            ASSERT_EQ(attr_at(row, c), 0x07);
        }
}

TEST_F(CellEffects, NullRecordWithOtherEffectsDrawsNothing) {
    for (int effect : {0, 1, 9, 13, 25}) EXPECT_EQ(tcp_disp(nullptr, 0, effect), 0);
    EXPECT_EQ(char_at(0, 0), background_char);
}

TEST_F(CellEffects, RecordWithoutCellsDrawsItsStreamsOrBlanks) {
    CellRecord* r = tcp_make(2, 1, 3, 1);
    tcp_disp(r, 0, 0);
    EXPECT_EQ(char_at(1, 2), ' ');
    EXPECT_EQ(attr_at(1, 4), 0x07);

    r->chars.reset(new uint8_t[3]{'x', 'y', 'z'});
    r->chars_size = 3;
    r->attrs.reset(new uint8_t[2]{0x1E, 0x2E});   // one attribute short
    r->attrs_size = 2;
    tcp_disp(r, 0, tcp_explode);
    EXPECT_EQ(char_at(1, 2), 'x');
    EXPECT_EQ(char_at(1, 4), 'z');
    EXPECT_EQ(attr_at(1, 3), 0x2E);
    EXPECT_EQ(attr_at(1, 4), 0x07);
    tcp_kill(r);
}

TEST_F(CellEffects, CollapseClosesTheOldScreenIntoTheCentre) {
    // Mark the old screen's corners of the rectangle so they can be followed.
    const int x = 10, y = 4, W = 20, H = 9;
    CellRecord* r = pattern_record(x, y, W, H);
    show_watched(r, 6000, tcp_collapse);
    std::vector<int> old_cells;
    for (const Wait& w : host.waits) {
        if (!w.is_pause()) continue;
        int n = 0;
        for (int row = 0; row < H; ++row)
            for (int c = 0; c < W; ++c) n += !painted(w.screen, x, y, row, c);
        old_cells.push_back(n);
    }
    ASSERT_GE(old_cells.size(), 2u);
    EXPECT_TRUE(std::is_sorted(old_cells.rbegin(), old_cells.rend())) << "the old content shrinks";
    EXPECT_LT(old_cells.front(), W * H);
    EXPECT_TRUE(shows_pattern(x, y, W, H));
    // Outside the rectangle nothing changed.
    EXPECT_EQ(char_at(y - 1, x), background_char);
    EXPECT_EQ(char_at(y, x + W), background_char);
}

TEST_F(CellEffects, EmptyRectanglesDrawNothing) {
    for (int effect : {0, 1, 3, 4, 12, 13, 14, 25, 27}) {
        CellRecord* r = tcp_make_buffer(5, 5, 0, 3);
        EXPECT_EQ(tcp_disp(r, 100, effect), 0);
        tcp_kill(r);
        r = tcp_make_buffer(5, 5, 3, 0);
        EXPECT_EQ(tcp_disp(r, 100, effect), 0);
        tcp_kill(r);
    }
    EXPECT_EQ(char_at(5, 5), background_char);
}
