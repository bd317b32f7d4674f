// The graphics-mode boxes: outline, fill, grab and flash, read back from the pixels.
#include "ui/boxes.h"

#include "boxes_fixture.h"
#include "display/primitives.h"
#include "display/screen_picture.h"

#include <gtest/gtest.h>

using namespace box_test;

namespace {

// Reads a two-bit pixel from the interleaved graphics memory: even rows in the first bank, odd
// rows 0x2000 higher, 80 bytes a row, the leftmost pixel in the top bits. For (21,31) that is byte
// 0x2000 + 15 * 80 + 5, shifted right by 4.
int pixel(const std::vector<uint8_t>& mem, int x, int y) {
    const uint8_t b = mem[(y & 1) * 0x2000 + (y / 2) * 80 + x / 4];
    return (b >> ((3 - (x & 3)) * 2)) & 3;
}

class GraphicsBox : public BoxTest {
protected:
    // The base set-up must run first, as it resets the display state and selects text mode. The
    // two coloured blocks give the tests something to lose, both under the box and away from it.
    void SetUp() override {
        BoxTest::SetUp();
        display::video_set_mode(1);
        display::rect_fill(0, 0, 0, 319, 199);
        display::rect_fill(2, 25, 35, 50, 45);      // inside the box
        display::rect_fill(1, 100, 100, 120, 110);  // elsewhere
    }
    const ui::Box box{20, 30, 40, 25};
    // The right and bottom edges lie at x 60 and y 55, one past the last pixel that box_fill
    // paints.
    bool on_outline(int x, int y) const {
        const int l = box.x, t = box.y, r = box.x + box.width, b = box.y + box.height;
        return ((y == t || y == b) && x >= l && x <= r) || ((x == l || x == r) && y >= t && y <= b);
    }
};

TEST_F(GraphicsBox, FrameCoversWidthPlusOneByHeightPlusOneAndPatternZeroErasesIt) {
    const std::vector<uint8_t> before = video_memory();
    ui::box_frame(box, 0xFFFF);
    const std::vector<uint8_t> framed = video_memory();
    int outline = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (on_outline(x, y)) {
                ++outline;
                EXPECT_EQ(pixel(framed, x, y), 3) << x << "," << y;
            } else {
                ASSERT_EQ(pixel(framed, x, y), pixel(before, x, y)) << x << "," << y;
            }
        }
    // Two rows of 41 pixels, and two columns of 26 less the corners already counted.
    EXPECT_EQ(outline, 2 * 41 + 2 * 24);
    // The outline crosses only black pixels, missing the block at 25..50, 35..45, so erasing it to
    // 0 gives back the earlier screen exactly.
    ui::box_frame(box, 0);
    EXPECT_EQ(video_memory(), before);
}

TEST_F(GraphicsBox, FillCoversWidthByHeight) {
    const std::vector<uint8_t> before = video_memory();
    ui::box_fill(box, 2);
    const std::vector<uint8_t> after = video_memory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 20 && x < 60 && y >= 30 && y < 55;
            ASSERT_EQ(pixel(after, x, y), inside ? 2 : pixel(before, x, y)) << x << "," << y;
        }
}

// The caller owns the grabbed picture and frees it with scp_kill. Filling the box first proves
// that the pixels come back from the grab and were not merely left on the screen.
TEST_F(GraphicsBox, GrabHoldsThePixelsUnderTheBox) {
    display::Picture* grab = ui::box_grab(box);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->header.x(), 20);
    EXPECT_EQ(grab->header.y(), 30);
    EXPECT_EQ(grab->header.height(), 25);
    const std::vector<uint8_t> before = video_memory();
    ui::box_fill(box, 3);
    display::scp_disp(grab, 0, 0, 0, 0, 0);
    EXPECT_EQ(video_memory(), before);
    display::scp_kill(grab);
}

TEST_F(GraphicsBox, GrabInTextModeIsNone) {
    display::video_set_mode(0);
    EXPECT_EQ(ui::box_grab(box), nullptr);
}

TEST_F(GraphicsBox, BlinkFlashesCountTimesAndPutsThePixelsBack) {
    const std::vector<uint8_t> before = video_memory();
    ui::box_fill(box, 1);
    const std::vector<uint8_t> filled = video_memory();
    // The fill above was only to record the expected lit screen. The scene of SetUp is drawn again
    // so that the blink starts from `before`.
    display::rect_fill(0, 0, 0, 319, 199);
    display::rect_fill(2, 25, 35, 50, 45);
    display::rect_fill(1, 100, 100, 120, 110);
    host.watching = true;
    ui::box_blink(box, 1, 100, 3);
    host.watching = false;
    // Three flashes give two pauses each, lit then restored, so even entries match `filled` and
    // odd ones `before`. KeyHost records only pauses of 20 ms or more, and only while watching.
    ASSERT_EQ(host.at_pause.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(host.at_pause[i], i % 2 == 0 ? filled : before) << i;
    EXPECT_EQ(video_memory(), before);
    EXPECT_EQ(display::lib_error_get(), 0);
}

} // namespace
