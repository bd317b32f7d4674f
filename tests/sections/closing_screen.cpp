// The closing screen: the first picture and text held eight seconds from the clock mark
// unless a key comes, then the second picture and text, and black.
#include "sections/closing.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

class ClosingScreen : public SectionsTest {};

int count_in_row(const Bytes& screen, int y, int colour) {
    int n = 0;
    for (int x = 0; x < 320; ++x) n += screen_pixel(screen, x, y) == colour;
    return n;
}

bool all_of_colour(const Bytes& screen, uint8_t byte) {
    for (const uint8_t b : screen)
        if (b != byte) return false;
    return true;
}
// The share of the screen bytes that hold `byte`.
double share(const Bytes& screen, uint8_t byte) {
    int n = 0;
    for (const uint8_t b : screen) n += b == byte;
    return double(n) / double(screen.size());
}

TEST_F(ClosingScreen, ShowsBothPicturesWithTheirTextsAndEndsOnABlackScreen) {
    EXPECT_EQ(sections::closing_screen(0), 27);

    // Started in text mode: the wipe after the hold and the last one.
    ASSERT_EQ(host.wipe_starts.size(), 2u);
    const Bytes& first = host.wipe_starts[0].screen;
    const Bytes& second = host.wipe_starts[1].screen;
    EXPECT_GT(share(first, 0x55), 0.9);   // endlogo.scp
    EXPECT_GT(share(second, 0xAA), 0.9);  // endnode.scp
    // The black words of the texts: seven solid glyphs 6 pixels wide across row 101.
    EXPECT_EQ(count_in_row(first, 101, 0), 7 * 6);
    EXPECT_EQ(count_in_row(second, 101, 0), 7 * 6);
    EXPECT_EQ(glyph_text(false), "COPYONECOPYTWO");
    EXPECT_TRUE(all_of_colour(screen_bytes(), 0));
    EXPECT_EQ(display::video_state().display_mode, 1);
}

struct HoldCase {
    const char* name;
    std::optional<uint64_t> key_after_mark_us;
    bool key_while_drawing;
    // From the clock mark to the first pause of the wipe that follows the hold; that
    // pause's key check may sit out the rest of the tick the hold ended in.
    int ticks_min, ticks_max;
};

TEST_F(ClosingScreen, TheHoldLastsEightSecondsFromTheFirstTextUnlessAKeyComes) {
    const std::vector<HoldCase> cases = {
        {"no key", std::nullopt, false, 145, 146},
        {"a key after 3 s", 3'000'000, false, 54, 57},
        {"a key while the first picture is drawn", std::nullopt, true, 145, 146},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        boot(false);
        host.wipe_starts.clear();
        host.key_after_mark_us = c.key_after_mark_us;
        host.key_in_first_pause = c.key_while_drawing;
        const uint64_t start = host.now;
        EXPECT_EQ(sections::closing_screen(0), 27);

        const uint32_t mark = ui::clock_mark_ticks();
        ASSERT_NE(mark, 0u);
        // The mark comes after the first text is complete (its pause of one second).
        EXPECT_GE(pc::clock_tick_time_us(mark) - start, 1'000'000u);
        ASSERT_EQ(host.wipe_starts.size(), 2u);
        const uint32_t held = host.wipe_starts[0].ticks - mark;
        EXPECT_GE(held, static_cast<uint32_t>(c.ticks_min));
        EXPECT_LE(held, static_cast<uint32_t>(c.ticks_max));
        EXPECT_FALSE(ui::key_ready());   // the key, if any, is used up
    }
}

TEST_F(ClosingScreen, AGraphicsScreenIsWipedBeforeTheFirstPicture) {
    display::display_switch(1);
    scp_test::fill_screen(0xFF);
    EXPECT_EQ(sections::closing_screen(0), 27);
    ASSERT_EQ(host.wipe_starts.size(), 3u);
    EXPECT_TRUE(all_of_colour(host.wipe_starts[0].screen, 0xFF));
    EXPECT_GT(share(host.wipe_starts[1].screen, 0x55), 0.9);
}

} // namespace
