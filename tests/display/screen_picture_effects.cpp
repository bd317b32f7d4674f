// The display effects, watched at each of their pauses: the test snaps the picture's area
// and clears it again, so each snap holds exactly what one step drew.
#include "screen_picture_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace display;
using namespace scp_test;

namespace {

constexpr int left_col = 3, top_row = 10;
// Each pause at least 100 ms for a picture of 5 or 4 bytes and rows.
constexpr int slow = 1000;

struct Snap {
    int row_bytes, height;
    Bytes bytes;   // the target area, row by row
    uint8_t at(int r, int c) const { return bytes[static_cast<std::size_t>(r * row_bytes + c)]; }
};

// Runs `effect` on a numbered picture and snaps the target area at every pause.
std::vector<Snap> steps_of(int effect, int row_bytes, int height) {
    PictureBench bench;
    std::vector<Snap> snaps;
    bench.host.on_pause = [&] {
        Snap s{row_bytes, height, {}};
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < row_bytes; ++c) {
                s.bytes.push_back(screen_byte(top_row + r, left_col + c));
                set_screen_byte(top_row + r, left_col + c, 0);
            }
        snaps.push_back(s);
    };
    Picture* p = numbered_picture(left_col * 4, top_row, row_bytes, height);
    EXPECT_EQ(scp_disp(p, 0, slow, 0, 0, effect), 0);
    scp_kill(p);
    return snaps;
}

uint8_t value(int row_bytes, int r, int c) { return static_cast<uint8_t>(r * row_bytes + c + 1); }

// The columns that a step drew whole, failing on any byte out of place.
std::vector<int> columns_drawn(const Snap& s) {
    std::vector<int> out;
    for (int c = 0; c < s.row_bytes; ++c) {
        int whole = 0, any = 0;
        for (int r = 0; r < s.height; ++r) {
            whole += s.at(r, c) == value(s.row_bytes, r, c);
            any += s.at(r, c) != 0;
        }
        EXPECT_TRUE(any == 0 || whole == s.height) << "column " << c << " drawn in part";
        if (whole == s.height) out.push_back(c);
    }
    return out;
}

std::vector<int> rows_drawn(const Snap& s) {
    std::vector<int> out;
    for (int r = 0; r < s.height; ++r) {
        int whole = 0, any = 0;
        for (int c = 0; c < s.row_bytes; ++c) {
            whole += s.at(r, c) == value(s.row_bytes, r, c);
            any += s.at(r, c) != 0;
        }
        EXPECT_TRUE(any == 0 || whole == s.row_bytes) << "row " << r << " drawn in part";
        if (whole == s.row_bytes) out.push_back(r);
    }
    return out;
}

std::string describe(const std::vector<std::vector<int>>& steps) {
    std::string out;
    for (const auto& step : steps) {
        if (!out.empty()) out += " | ";
        for (std::size_t i = 0; i < step.size(); ++i) out += (i ? "," : "") + std::to_string(step[i]);
    }
    return out;
}

struct OrderCase {
    int effect, row_bytes, height;
    bool by_columns;
    const char* order;   // what each pause saw drawn
};
// Names the case in test listings (the default would print the pointer's bytes).
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << "effect " << c.effect << ", " << c.row_bytes << " x " << c.height;
}

class EffectOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EffectOrder, StepsDrawInOrder) {
    const OrderCase& k = GetParam();
    std::vector<std::vector<int>> drawn;
    for (const Snap& s : steps_of(k.effect, k.row_bytes, k.height))
        drawn.push_back(k.by_columns ? columns_drawn(s) : rows_drawn(s));
    EXPECT_EQ(describe(drawn), k.order) << "effect " << k.effect;
}

INSTANTIATE_TEST_SUITE_P(
    Wipes, EffectOrder,
    ::testing::Values(OrderCase{1, 5, 3, true, "0 | 1 | 2 | 3 | 4"},
                      OrderCase{2, 5, 3, true, "4 | 3 | 2 | 1 | 0"},
                      OrderCase{3, 5, 3, true, "0,4 | 1,3 | 2"},
                      OrderCase{3, 4, 3, true, "0,3 | 1,2"},
                      OrderCase{4, 4, 3, true, "2 | 1,3 | 0"},
                      OrderCase{4, 5, 3, true, "2 | 1,3 | 0,4"},
                      OrderCase{4, 1, 3, true, "0"},
                      OrderCase{9, 3, 5, false, "0 | 1 | 2 | 3 | 4"},
                      OrderCase{10, 3, 5, false, "4 | 3 | 2 | 1 | 0"},
                      OrderCase{11, 3, 5, false, "0 | 4 | 1 | 3 | 2 | 2"},
                      OrderCase{11, 3, 4, false, "0 | 3 | 1 | 2"},
                      OrderCase{12, 3, 5, false, "2 | 2 | 1 | 3 | 0 | 4"},
                      OrderCase{12, 3, 4, false, "1 | 2 | 0 | 3"},
                      OrderCase{12, 3, 1, false, "0 | 0"}));

// The slides move the picture in: each snap holds the part of the picture that has come in.
TEST(EffectSlides, EachStepShowsTheEdgeThatHasComeIn) {
    constexpr int w = 4, h = 4;
    auto expect_step = [&](const Snap& s, int step, auto picture_of_target) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const auto [pr, pc_] = picture_of_target(r, c);
                const uint8_t want = pr < 0 ? 0 : value(w, pr, pc_);
                EXPECT_EQ(s.at(r, c), want) << "step " << step << " target " << r << "," << c;
            }
    };
    struct Slide {
        int effect;
        // The picture byte that target (r, c) shows after step k, {-1, -1} for none.
        std::pair<int, int> (*source)(int k, int r, int c);
    };
    const Slide slides[] = {
        {25, [](int k, int r, int c) { return r <= k ? std::pair{h - 1 - k + r, c} : std::pair{-1, -1}; }},
        {26, [](int k, int r, int c) {   // step k shows picture rows 0..k in the bottom k + 1 rows
             return r >= h - 1 - k ? std::pair{r - (h - 1 - k), c} : std::pair{-1, -1};
         }},
        {27, [](int k, int r, int c) { return c >= w - 1 - k ? std::pair{r, c - (w - 1 - k)} : std::pair{-1, -1}; }},
        {28, [](int k, int r, int c) { return c <= k ? std::pair{r, w - 1 - k + c} : std::pair{-1, -1}; }},
    };
    for (const Slide& slide : slides) {
        SCOPED_TRACE("effect " + std::to_string(slide.effect));
        const std::vector<Snap> snaps = steps_of(slide.effect, w, h);
        ASSERT_EQ(snaps.size(), 4u);
        for (int k = 0; k < 4; ++k)
            expect_step(snaps[k], k, [&](int r, int c) { return slide.source(k, r, c); });
    }
}

// Every drawing effect ends with the picture on the screen, and without pace it pauses
// nowhere and lets no time pass (the dissolve still waits for the beam).
TEST(EffectResult, EveryEffectLeavesThePictureWithoutPauseAtPaceZero) {
    for (int effect : {0, 1, 2, 3, 4, 9, 10, 11, 12, 20, 22, 23, 25, 26, 27, 28}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        PictureBench bench;
        fill_screen(0x00);
        Picture* p = numbered_picture(20, 33, 7, 9);
        const uint64_t before = bench.host.now;
        EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, effect), 0);
        EXPECT_TRUE(bench.host.pauses_us.empty());
        if (effect != 20) {
            EXPECT_EQ(bench.host.now, before);
        }
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 7; ++c) ASSERT_EQ(screen_byte(33 + r, 5 + c), p->data[r * 7 + c]) << r << "," << c;
        EXPECT_EQ(screen_byte(33, 4), 0);
        EXPECT_EQ(screen_byte(33, 12), 0);
        EXPECT_EQ(screen_byte(32, 5), 0);
        EXPECT_EQ(screen_byte(42, 5), 0);
        scp_kill(p);
    }
}

// The pause of each step follows the picture's size: columns, half columns, rows, phases.
TEST(EffectResult, PausesScaleWithThePicture) {
    struct Case {
        int effect;
        int pace;
        std::size_t steps;
        uint64_t pause_ms;
    };
    // A picture of 10 bytes a row and 8 rows.
    const Case cases[] = {
        {1, 400, 10, 400 * 10 / 4 / 10},
        {28, 400, 10, 400 * 10 / 4 / 10},
        {4, 400, 6, 400 * 10 / 4 / 5},
        {3, 400, 5, 400 * 10 / 4 / 5},
        {9, 400, 8, 400 * 10 / 8},
        {26, 400, 8, 400 * 10 / 8},
        {12, 400, 8, 400 * 10 / 8},
        {20, 400, 4, 400 * 10 / 3 + 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("effect " + std::to_string(k.effect));
        PictureBench bench;
        Picture* p = numbered_picture(0, 0, 10, 8);
        EXPECT_EQ(scp_disp(p, 0, k.pace, 0, 0, k.effect), 0);
        EXPECT_EQ(bench.host.pauses_us, std::vector<uint64_t>(k.steps, k.pause_ms * 1000));
        scp_kill(p);
    }
}

TEST(EffectResult, AKeyCutsThePausesShort) {
    PictureBench bench;
    Picture* p = numbered_picture(0, 0, 10, 8);
    pc::keyboard_push(' ', 0x39);
    EXPECT_EQ(scp_disp(p, 0, 400, 0, 0, 1), 0);
    // The first pause reads the key; the others run in full.
    EXPECT_EQ(bench.host.pauses_us.size(), 9u);
    EXPECT_EQ(ui::key_ready(), 0);
    scp_kill(p);
}

TEST(EffectPosition, FlagBitZeroPlacesThePictureOnAByteColumn) {
    PictureBench bench;
    Picture* p = numbered_picture(100, 50, 2, 2);
    EXPECT_EQ(scp_disp(p, 1, 0, 6, 7, 0), 0);   // (6 + 3) / 4 = byte column 2
    EXPECT_EQ(screen_byte(7, 2), 1);
    EXPECT_EQ(screen_byte(7, 3), 2);
    EXPECT_EQ(screen_byte(8, 2), 3);
    EXPECT_EQ(screen_byte(8, 3), 4);
    EXPECT_EQ(screen_byte(7, 1), 0);
    EXPECT_EQ(screen_byte(50, 25), 0);   // not at its own place

    EXPECT_EQ(scp_disp(p, 0, 0, 6, 7, 0), 0);   // flags 0: its own x and y
    EXPECT_EQ(screen_byte(50, 25), 1);
    EXPECT_EQ(screen_byte(51, 26), 4);
    scp_kill(p);
}

TEST(EffectDissolve, FourPhasesCopyEachPixelOnce) {
    PictureBench bench;
    fill_screen(0x00);
    Picture* p = scp_make(0, 0, 16, 8);   // 4 bytes a row, screen rows 0..7
    std::fill(p->data.get(), p->data.get() + p->data_size, 0xFF);
    std::vector<Bytes> phases;
    bench.host.on_pause = [&] {
        Bytes area;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 4; ++c) area.push_back(screen_byte(r, c));
        phases.push_back(area);
    };
    EXPECT_EQ(scp_disp(p, 0, slow, 0, 0, 20), 0);
    ASSERT_EQ(phases.size(), 4u);

    // The first phase: one pixel of each byte, its place chosen by the row mod 4.
    const uint8_t first[4] = {0x30, 0x03, 0xC0, 0x0C};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(phases[0][r * 4 + c], first[r % 4]) << r;
    // Each phase adds exactly one new pixel to every byte, none twice.
    for (std::size_t ph = 1; ph < 4; ++ph)
        for (std::size_t i = 0; i < phases[ph].size(); ++i) {
            const uint8_t added = phases[ph][i] & ~phases[ph - 1][i];
            EXPECT_EQ(phases[ph][i] & phases[ph - 1][i], phases[ph - 1][i]);
            EXPECT_TRUE(added == 0xC0 || added == 0x30 || added == 0x0C || added == 0x03) << int(added);
        }
    for (uint8_t b : phases[3]) EXPECT_EQ(b, 0xFF);
    scp_kill(p);
}

TEST(EffectDissolve, MergesPixelsOfBothSides) {
    PictureBench bench;
    fill_screen(0x55);
    Picture* p = scp_make(8, 3, 8, 5);   // rows 3..7 start the mask table at row mod 4 = 3
    std::fill(p->data.get(), p->data.get() + p->data_size, 0xAA);
    EXPECT_EQ(scp_disp(p, 0, 1, 0, 0, 20), 0);
    for (int r = 3; r < 8; ++r) {
        EXPECT_EQ(screen_byte(r, 2), 0xAA);
        EXPECT_EQ(screen_byte(r, 3), 0xAA);
        EXPECT_EQ(screen_byte(r, 4), 0x55);
    }
    scp_kill(p);
}

TEST(EffectXor, TwiceRestoresTheScreen) {
    PictureBench bench;
    uint32_t seed = 12345;
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) {
            seed = seed * 1103515245u + 12345u;
            set_screen_byte(row, c, static_cast<uint8_t>(seed >> 16));
        }
    const Bytes before = screen_bytes();
    Picture* p = scp_make(40, 17, 40, 11);
    for (std::size_t i = 0; i < p->data_size; ++i) p->data[i] = static_cast<uint8_t>(i * 37 + 5);

    EXPECT_EQ(scp_disp(p, 0, 5, 0, 0, 29), 0);
    EXPECT_TRUE(bench.host.pauses_us.empty());
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(screen_byte(17 + r, 10 + c), before[(17 + r) * 80 + 10 + c] ^ p->data[r * 10 + c]);
    EXPECT_EQ(scp_disp(p, 0, 5, 0, 0, 29), 0);
    EXPECT_EQ(screen_bytes(), before);
    scp_kill(p);
}

TEST(EffectUnassigned, ReportsErrorElevenAndDrawsNothing) {
    for (int effect : {5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 21, 24, 30, 31, -1, 1000}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        PictureBench bench;
        lib_error_mode(1);
        bench.type_keys(1);
        Picture* p = numbered_picture(0, 0, 3, 3);
        EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, effect), -1);
        EXPECT_EQ(lib_error_get(), 11);
        EXPECT_NE(bench.host.console.find("BKL Error (nofunc): Unknown effect #"), std::string::npos);
        // The report leaves the display in text mode; no picture byte lands on it.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NE(screen_byte(r, c), p->data[r * 3 + c]);
        scp_kill(p);
    }
}

} // namespace
