// The opening screen: three boxes held two seconds each, then the picture and the text.
#include "sections/intro.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

class IntroScreen : public SectionsTest {};

// The number of pixels of `colour` inside the rectangle.
int count_in(const Bytes& screen, const sections::IntroBox& b, int colour) {
    int n = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x) n += screen_pixel(screen, x, y) == colour;
    return n;
}

TEST_F(IntroScreen, EachBoxIsHeldTwoSecondsAloneThenThePictureAndTheTextFollow) {
    EXPECT_EQ(sections::intro_screen(0), 32);
    EXPECT_EQ(display::video_state().display_mode, 1);

    ASSERT_EQ(host.holds.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Shot& hold = host.holds[static_cast<std::size_t>(i)];
        EXPECT_EQ(hold.wait_us, 2'000'000u);
        for (int j = 0; j < 3; ++j) {
            const int white = count_in(hold.screen, sections::intro_boxes[j], 3);
            // Six solid glyphs of 6 x 8 pixels in the box on show; the others are gone.
            EXPECT_EQ(white, j == i ? 6 * 6 * 8 : 0) << j;
        }
    }
    // The box texts went into the box pictures, centred; the opening text to the screen.
    EXPECT_EQ(glyph_text(true), "INTRO0INTRO1INTRO2");
    EXPECT_EQ(glyph_text(false), "OPENING");
    EXPECT_EQ(text::text_target_picture(), nullptr);

    const Bytes end = screen_bytes();
    for (const sections::IntroBox& b : sections::intro_boxes) {
        if (b.y + b.height <= 120) {
            EXPECT_EQ(count_in(end, b, 3), 0);   // above the picture
        }
    }
    EXPECT_EQ(screen_pixel(end, 40, 120), 3);   // the picture's frame
    EXPECT_EQ(screen_pixel(end, 41, 130), 1);   // its inside
}

TEST_F(IntroScreen, TheBoxesStandWhereTheirRectanglesSay) {
    EXPECT_EQ(sections::intro_screen(0), 32);
    // The centred words: 6 glyphs of 6 pixels and 5 gaps of 1 between margins 8 and 311.
    std::vector<Glyph> into;
    for (const Glyph& g : glyphs)
        if (g.into_picture) into.push_back(g);
    ASSERT_EQ(into.size(), 18u);
    const int ys[] = {36, 80, 140};
    for (int i = 0; i < 3; ++i) {
        const Glyph& first = into[static_cast<std::size_t>(6 * i)];
        EXPECT_EQ(first.y, ys[i]);
        EXPECT_NEAR(first.x, (8 + 311) / 2 - 20, 3);
    }
}

TEST_F(IntroScreen, AGraphicsScreenIsWipedFirst) {
    display::display_switch(1);
    scp_test::fill_screen(0xFF);
    EXPECT_EQ(sections::intro_screen(0), 32);
    ASSERT_FALSE(host.wipe_starts.empty());
    EXPECT_EQ(host.wipe_starts[0].screen, Bytes(16000, 0xFF));
    // Nothing of the old screen is left outside the picture.
    EXPECT_EQ(screen_pixel(screen_bytes(), 0, 0), 0);
    EXPECT_EQ(screen_pixel(screen_bytes(), 319, 199), 0);
}

} // namespace
