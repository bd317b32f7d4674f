// Pixels, lines, rectangles and bitmaps on the CGA screen and into picture records.
#include "display/primitives.h"

#include "screen_picture_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace display;
using namespace scp_test;

namespace {

using Points = std::set<std::pair<int, int>>;

// The pixels of colour `colour` in the box 0..w-1 x 0..h-1.
Points pixels_of(int colour, int w = 40, int h = 20) {
    Points out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel_at(x, y) == colour) out.insert({x, y});
    return out;
}

TEST(PixelPlot, SetsOnePixelInEitherBank) {
    PictureBench bench;
    fill_screen(0x00);
    pixel_plot(1, 0, 0);
    EXPECT_EQ(screen_byte(0, 0), 0x40);
    pixel_plot(2, 0, 1);
    EXPECT_EQ(screen_byte(0, 0), 0x60);
    pixel_plot(7, 0, 3);   // colour AND 3
    EXPECT_EQ(screen_byte(0, 0), 0x63);
    pixel_plot(0, 0, 0);
    EXPECT_EQ(screen_byte(0, 0), 0x23);

    pixel_plot(3, 199, 318);   // the last row lies in the odd bank
    EXPECT_EQ(pc::peek(0xB800, 0x2000 + 99 * 80 + 79), 0x0C);
    fill_screen(0xFF);
    pixel_plot(0, 5, 9);
    EXPECT_EQ(screen_byte(5, 2), 0xCF);
    EXPECT_EQ(pixel_at(9, 5), 0);
    EXPECT_EQ(pixels_of(0).size(), 1u);
}

TEST(LineDraw, BresenhamSteps) {
    struct Case {
        int x1, y1, x2, y2;
        Points want;
    };
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {7, 7, 7, 7, {{7, 7}}},
        {2, 5, 2, 1, {{2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {10, 2, 6, 6, {{10, 2}, {9, 3}, {8, 4}, {7, 5}, {6, 6}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x1) + "," + std::to_string(k.y1) + " to " + std::to_string(k.x2) + "," +
                     std::to_string(k.y2));
        PictureBench bench;
        fill_screen(0x00);
        line_draw(solid_pattern(3), k.x1, k.y1, k.x2, k.y2);
        EXPECT_EQ(pixels_of(3), k.want);
    }
}

TEST(LineDraw, PatternsRepeatLowestPairFirst) {
    PictureBench bench;
    fill_screen(0x55);   // colour 1, so that pattern colour 0 shows
    EXPECT_EQ(line_draw(0x00FF, 0, 0, 15, 0), 0x00FF);   // 16 pixels: two whole turns
    EXPECT_EQ(line_draw(0x0003, 0, 1, 15, 1), 0x0003);
    EXPECT_EQ(line_draw(0x00E4, 0, 2, 2, 2), 0x9003);    // three pairs used: 0, 1, 2
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(pixel_at(x, 0), (x % 8) < 4 ? 3 : 0) << x;
        EXPECT_EQ(pixel_at(x, 1), (x % 8) == 0 ? 3 : 0) << x;
    }
    EXPECT_EQ(pixel_at(0, 2), 0);
    EXPECT_EQ(pixel_at(1, 2), 1);
    EXPECT_EQ(pixel_at(2, 2), 2);
    EXPECT_EQ(pixel_at(3, 2), 1);   // past the end: untouched
}

TEST(RectDraw, FourSidesEachFromTheSamePattern) {
    PictureBench bench;
    fill_screen(0x55);
    // One white pixel, then seven black, on each side: each side starts white on the
    // corner where the side before it ended black, and the last side ends black on the
    // first corner (its fifth pixel).
    rect_draw(0x0003, 2, 3, 9, 7);
    for (auto [x, y] : Points{{9, 3}, {9, 7}, {2, 7}}) EXPECT_EQ(pixel_at(x, y), 3) << x << "," << y;
    EXPECT_EQ(pixel_at(2, 3), 0);
    EXPECT_EQ(pixel_at(3, 3), 0);
    EXPECT_EQ(pixel_at(9, 4), 0);
    EXPECT_EQ(pixel_at(5, 5), 1);   // inside untouched

    fill_screen(0x00);
    rect_draw(solid_pattern(2), 2, 3, 9, 7);
    Points outline;
    for (int x = 2; x <= 9; ++x) outline.insert({x, 3}), outline.insert({x, 7});
    for (int y = 3; y <= 7; ++y) outline.insert({2, y}), outline.insert({9, y});
    EXPECT_EQ(pixels_of(2), outline);
}

TEST(RectFill, MergesTheEdgeBytes) {
    PictureBench bench;
    fill_screen(0xFF);
    rect_fill(2, 5, 10, 6, 10);
    EXPECT_EQ(screen_byte(10, 1), 0xEB);   // (FFh AND C3h) OR 28h
    fill_screen(0x00);
    rect_fill(2, 5, 10, 6, 10);
    EXPECT_EQ(screen_byte(10, 1), 0x28);
    EXPECT_EQ(pixels_of(0).size(), 40u * 20 - 2);
    EXPECT_EQ(screen_byte(10, 0), 0);
    EXPECT_EQ(screen_byte(10, 2), 0);
    EXPECT_EQ(screen_byte(9, 1), 0);
    EXPECT_EQ(screen_byte(11, 1), 0);
}

// Against pixel-by-pixel filling on a varied background, for every edge position.
TEST(RectFill, MatchesFillingPixelByPixel) {
    PictureBench bench;
    for (int x1 = 0; x1 < 8; ++x1)
        for (int x2 = x1; x2 < x1 + 14; ++x2) {
            for (int row = 0; row < 8; ++row)
                for (int c = 0; c < 8; ++c) set_screen_byte(row, c, static_cast<uint8_t>(row * 29 + c * 71 + x1));
            Bytes reference;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 32; ++x) {
                    const bool inside = x >= x1 && x <= x2 && y >= 1 && y <= 6;
                    reference.push_back(static_cast<uint8_t>(inside ? (x1 + x2) % 4 : pixel_at(x, y)));
                }
            rect_fill((x1 + x2) % 4, x1, 1, x2, 6);
            Bytes got;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 32; ++x) got.push_back(static_cast<uint8_t>(pixel_at(x, y)));
            ASSERT_EQ(got, reference) << "x " << x1 << ".." << x2;
        }
}

TEST(RectFill, SinglePixel) {
    PictureBench bench;
    fill_screen(0x00);
    rect_fill(1, 13, 4, 13, 4);
    EXPECT_EQ(pixels_of(1), (Points{{13, 4}}));
}

TEST(BitmapDraw, TenPixelRowsUseTwoBytesAndOnlyTheSetBits) {
    PictureBench bench;
    fill_screen(0x55);
    const uint8_t bits[] = {0x81, 0xFF,    // pixels 0, 7, 8, 9; the low six bits are not part of the row
                            0x00, 0x40};   // pixel 9
    bitmap_draw(4, 2, 2, 10, 2, bits, nullptr);
    EXPECT_EQ(pixels_of(2), (Points{{4, 2}, {11, 2}, {12, 2}, {13, 2}, {13, 3}}));
    EXPECT_EQ(pixel_at(14, 2), 1);
    EXPECT_EQ(pixel_at(5, 2), 1);
}

TEST(BitmapDraw, IntoAPictureInsteadOfTheScreen) {
    PictureBench bench;
    fill_screen(0x00);
    Picture* p = scp_make(8, 4, 16, 3);   // 4 bytes a row
    std::fill(p->data.get(), p->data.get() + p->data_size, 0);
    const uint8_t bits[] = {0xC0, 0x80, 0x80};   // three rows of 2 pixels; the third row lies outside
    bitmap_draw(11, 5, 3, 2, 3, bits, p);
    EXPECT_EQ(p->data[1 * 4 + 0], 0x03);   // (11, 5): byte 0 of row 1, position 3
    EXPECT_EQ(p->data[1 * 4 + 1], 0xC0);   // (12, 5)
    EXPECT_EQ(p->data[2 * 4 + 0], 0x03);   // (11, 6)
    EXPECT_TRUE(pixels_of(3).empty());
    scp_kill(p);
}

TEST(PicturePlot, InsideOutsideAndDamagedRecords) {
    PictureBench bench;
    Picture* p = scp_make(20, 10, 8, 2);
    std::fill(p->data.get(), p->data.get() + p->data_size, 0);
    EXPECT_EQ(picture_plot(2, 11, 27, p), 0);
    EXPECT_EQ(p->data[3], 0x02);
    for (auto [x, y] : Points{{19, 10}, {28, 10}, {20, 9}, {20, 12}}) {
        EXPECT_EQ(picture_plot(3, y, x, p), -1) << x << "," << y;
    }
    EXPECT_EQ(Bytes(p->data.get(), p->data.get() + 4), (Bytes{0, 0, 0, 0x02}));
    EXPECT_EQ(picture_plot(3, 10, 20, nullptr), -1);

    // A width that runs past the rows the record holds.
    p->header.set_word(scp_off_width, 400);
    EXPECT_EQ(picture_plot(3, 11, 400, p), -1);
    scp_kill(p);
}

} // namespace
