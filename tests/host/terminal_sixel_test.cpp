#include "host/terminal_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using host::TermImage;
using host::TermPicture;

namespace {

// What a terminal draws from one sixel string: the pixels it sets, in the colours its
// registers were given (percent, scaled back to 0..255), at its raster size. Unset
// pixels are 0xFF000000.
struct Drawn {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::size_t registers_used = 0;
};

int number(const std::string& s, std::size_t& i) {
    int v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    return v;
}

Drawn draw(const std::string& s) {
    Drawn d;
    std::size_t i = s.find("q\"");
    if (s.rfind("\x1bP", 0) != 0 || i == std::string::npos) return d;
    i += 2;
    int raster[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && s[i++] != ';') return d;
        raster[k] = number(s, i);
    }
    d.width = raster[2];
    d.height = raster[3];
    d.pixels.assign(static_cast<std::size_t>(d.width) * d.height, 0xFF000000u);
    std::map<int, uint32_t> colours;
    int colour = 0, x = 0, y = 0;
    while (i < s.size() && s[i] != '\x1b') {
        const char c = s[i];
        if (c == '#') {
            ++i;
            colour = number(s, i);
            if (i < s.size() && s[i] == ';') {
                ++i;
                number(s, i);   // 2: RGB
                uint32_t rgb = 0;
                for (int k = 0; k < 3; ++k) {
                    ++i;
                    rgb = rgb << 8 | static_cast<uint32_t>((number(s, i) * 255 + 50) / 100);
                }
                colours[colour] = rgb;
            }
            continue;
        }
        int repeat = 1;
        if (c == '!') {
            ++i;
            repeat = number(s, i);
        } else if (c == '$') {
            x = 0;
            ++i;
            continue;
        } else if (c == '-') {
            x = 0;
            y += 6;
            ++i;
            continue;
        }
        const int bits = s[i++] - 63;
        for (int r = 0; r < repeat; ++r, ++x)
            for (int k = 0; k < 6; ++k)
                if (bits & 1 << k && x < d.width && y + k < d.height)
                    d.pixels[static_cast<std::size_t>(y + k) * d.width + x] = colours.at(colour);
    }
    d.registers_used = colours.size();
    return d;
}

TermImage image_of(int w, int h, uint32_t (*colour)(int x, int y)) {
    TermImage im;
    im.width = w;
    im.height = h;
    im.cell_width = 6;
    im.cell_height = 13;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.pixels.push_back(colour(x, y));
    return im;
}

// Sixel colours are given in percent: a colour comes back within two steps of 255.
bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 2 || (a >> 24) != (b >> 24)) return false;
    return true;
}

// Pixels of `drawn` unlike those of `want`, a unset one counting as unlike.
int unlike(const std::vector<uint32_t>& drawn, const std::vector<uint32_t>& want) {
    if (drawn.size() != want.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) n += !near(drawn[i], want[i]);
    return n;
}

uint32_t pattern(int x, int y) {
    static constexpr uint32_t pc[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
    return pc[(x / 3 + y / 2 + (x * y) % 7 / 5) % 4];
}

TEST(TerminalSixel, TheTerminalDrawsThePicturesPixels) {
    // Sizes that end inside a band of six rows, runs long and short, blanks at a row's end.
    for (const auto& [w, h] : {std::pair{31, 17}, std::pair{320, 200}, std::pair{5, 1}}) {
        const TermImage im = image_of(w, h, pattern);
        const Drawn d = draw(host::sixel_encode(im, 0, h, 16));
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        EXPECT_EQ(unlike(d.pixels, im.pixels), 0) << w << " x " << h;
    }
}

TEST(TerminalSixel, ColoursBeyondTheRegistersTakeTheNearest) {
    // Mostly black and white, a little dark grey: with two registers the grey is black.
    const TermImage im = image_of(12, 6, [](int x, int) -> uint32_t { return x < 6 ? 0 : x < 11 ? 0xFFFFFF : 0x333333; });
    const Drawn d = draw(host::sixel_encode(im, 0, 6, 2));
    EXPECT_EQ(d.registers_used, 2u);
    EXPECT_TRUE(near(d.pixels[11], 0x000000u));
    EXPECT_TRUE(near(d.pixels[10], 0xFFFFFFu));
}

TEST(TerminalSixel, AFrameFillsTheTerminalAtTheMonitorsShapeAboveTheLastRow) {
    pc::Frame f;
    f.width = 320;
    f.height = 200;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) f.pixels.push_back(pattern(x, y));
    const struct {
        int cols, rows;
        host::SixelTerminal terminal;
        int col, row, width, height;
    } cases[] = {
        // xterm's 6 x 13 cells, its window as the largest picture: height-bound.
        {80, 25, {6, 13, 480, 325, 16}, 5, 0, 416, 312},
        // 10 x 20 cells: 800 x 480 above the last row, 640 x 480 centred.
        {80, 25, {10, 20, 0, 0, 16}, 8, 0, 640, 480},
        // A wide terminal: the height decides; a tall one: the width.
        {200, 30, {8, 16, 0, 0, 16}, 61, 0, 618, 463},
        {80, 60, {8, 16, 0, 0, 16}, 0, 14, 640, 480},
    };
    for (const auto& c : cases) {
        const TermPicture p = host::picture_sixel(f, c.cols, c.rows, c.terminal);
        EXPECT_EQ(p.image.col, c.col) << c.cols << " x " << c.rows;
        EXPECT_EQ(p.image.row, c.row) << c.cols << " x " << c.rows;
        EXPECT_EQ(p.image.width, c.width) << c.cols << " x " << c.rows;
        EXPECT_EQ(p.image.height, c.height) << c.cols << " x " << c.rows;
        const int cell_rows = (p.image.height + c.terminal.cell_height - 1) / c.terminal.cell_height;
        EXPECT_LE(p.image.row + cell_rows, c.rows - 1) << "the last row stays free";
        // The corners show the frame's corners.
        EXPECT_EQ(p.image.pixels.front(), f.pixels.front());
        EXPECT_EQ(p.image.pixels.back(), f.pixels.back());
    }
}

TEST(TerminalSixel, AChangeRedrawsOnlyItsBandOfCellRows) {
    pc::Frame f;
    f.width = 320;
    f.height = 200;
    f.pixels.assign(320 * 200, 0x0000AA);
    const host::SixelTerminal t{6, 13, 480, 325, 16};
    const TermPicture before = host::picture_sixel(f, 80, 25, t);
    // The first picture is drawn whole, after a clear.
    const std::string first = host::picture_update(TermPicture{}, before, host::TermColours::truecolor);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(draw(first.substr(first.find("\x1bP"))).height, before.image.height);

    for (int x = 0; x < 320; ++x) f.pixels[100 * 320 + x] = 0xFFFF55;   // one line across the middle
    const TermPicture after = host::picture_sixel(f, 80, 25, t);
    const std::string out = host::picture_update(before, after, host::TermColours::truecolor);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    const std::size_t dcs = out.find("\x1bP");
    ASSERT_NE(dcs, std::string::npos);
    EXPECT_EQ(out.find("\x1bP", dcs + 1), std::string::npos) << "one band";
    // The line is at picture row 156 (of 312): cell row 12, drawn from its top.
    EXPECT_NE(out.rfind("\x1b[13;6H", dcs), std::string::npos);
    const Drawn band = draw(out.substr(dcs));
    ASSERT_EQ(band.height, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < band.width; x += 37)
            EXPECT_TRUE(near(band.pixels[static_cast<std::size_t>(y) * band.width + x],
                             after.image.pixels[static_cast<std::size_t>(12 * 13 + y) * after.image.width + x]))
                << x << ", " << y;
    EXPECT_TRUE(host::picture_update(after, after, host::TermColours::truecolor).find("\x1bP") == std::string::npos);
}

} // namespace
