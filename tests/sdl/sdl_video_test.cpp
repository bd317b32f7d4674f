// Where the window puts the picture, how it scales it, and the cursor's blink.
#include "host/sdl_host.h"
#include "host/sdl_video.h"

#include <gtest/gtest.h>

namespace {

using host::PictureRect;

TEST(SdlPicture, FourByThreeInAnyOutput) {
    struct Case {
        int w, h, scale;
        PictureRect want;
    };
    const Case cases[] = {
        {640, 480, 0, {0, 0, 640, 480}},
        {640, 480, 1, {0, 0, 640, 480}},
        {1280, 960, 2, {0, 0, 1280, 960}},
        // A wide screen: black bars left and right.
        {1920, 1080, 0, {240, 0, 1440, 1080}},
        {1920, 1080, 1, {320, 60, 1280, 960}},     // the largest whole multiple that fits
        {1920, 1080, 3, {320, 60, 1280, 960}},
        // A tall window: bars above and below.
        {800, 1000, 0, {0, 200, 800, 600}},
        {800, 1000, 1, {80, 260, 640, 480}},
        // Too small for 640 x 480: the integer mode fits like the smooth one.
        {400, 300, 1, {0, 0, 400, 300}},
        {0, 300, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.scale);
        EXPECT_EQ(host::picture_rect(c.w, c.h, c.scale), c.want);
    }
}

TEST(SdlPicture, WindowSizeFromScale) {
    EXPECT_EQ(host::initial_window(1024, 768, 0), (PictureRect{0, 0, 640, 480}));
    EXPECT_EQ(host::initial_window(1920, 1080, 0), (PictureRect{0, 0, 1280, 960}));
    EXPECT_EQ(host::initial_window(3840, 2160, 0), (PictureRect{0, 0, 2560, 1920}));
    EXPECT_EQ(host::initial_window(800, 600, 0), (PictureRect{0, 0, 640, 480}));   // at least 1
    EXPECT_EQ(host::initial_window(1024, 768, 3), (PictureRect{0, 0, 1920, 1440})); // as asked
}

TEST(SdlPicture, SharpFactorsKeepPixelsWhole) {
    // Graphics 320 x 200 in 1280 x 960: pixels repeated 4 x 4, then 800 -> 960 smoothed.
    EXPECT_EQ(host::sharp_factor(320, 1280), 4);
    EXPECT_EQ(host::sharp_factor(200, 960), 4);
    // Text 640 x 400 in 640 x 480: nothing to repeat, only the smoothing.
    EXPECT_EQ(host::sharp_factor(640, 640), 1);
    EXPECT_EQ(host::sharp_factor(400, 480), 1);
    EXPECT_EQ(host::sharp_factor(640, 300), 1);   // smaller than the frame
    EXPECT_EQ(host::sharp_factor(0, 300), 1);
}

TEST(SdlCursor, BlinksEightFramesOnEightOff) {
    uint64_t next = 0;
    EXPECT_TRUE(host::sdl_cursor_phase(0, next));
    EXPECT_EQ(next, 133'334u);
    EXPECT_TRUE(host::sdl_cursor_phase(133'333, next));
    EXPECT_FALSE(host::sdl_cursor_phase(133'334, next));
    EXPECT_EQ(next, 266'667u);
    EXPECT_TRUE(host::sdl_cursor_phase(266'667, next));
    // 3.75 blinks a second: 15 changes in 2 s.
    int changes = 0;
    uint64_t t = 0;
    host::sdl_cursor_phase(t, next);
    while (next < 2'000'000) {
        t = next;
        host::sdl_cursor_phase(t, next);
        ++changes;
    }
    EXPECT_EQ(changes, 14);   // changes at 1/7.5 s .. 14/7.5 s; the 15th falls on 2 s
}

} // namespace
