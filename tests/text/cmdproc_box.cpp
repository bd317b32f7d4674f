// The box commands: the record they fill, and the three ways box_draw draws it.
#include "cmdproc_fixture.h"

#include "display/primitives.h"

using namespace cmd_test;

namespace {

// Sends box commands through the text engine and checks the pixels they leave on a 320 x 200
// screen. The BOX lines write one shared record through an installed pointer, and CBOX hands its
// style to an installed draw hook, so values set by earlier lines still hold for a later CBOX. The
// screen is painted cyan first where black fills and shadows have to be counted.
class BoxCommands : public CmdTest {
protected:
    // A cyan screen, so that black shows.
    void cyan_graphics() {
        graphics();
        display::rect_fill(1, 0, 0, 319, 199);
    }
};

TEST_F(BoxCommands, CboxOneDrawsTheDefaultBox) {
    cyan_graphics();
    text::do_text(".CBOX 1");
    // The record starts at 3, 3, 100 x 100: a red fill (170 mod 4), a white frame one pixel
    // inside and a black shadow 3 pixels down and right.
    EXPECT_EQ(pixel_at(2, 2), 1);
    EXPECT_EQ(pixel_at(3, 3), 2);
    EXPECT_EQ(pixel_at(4, 4), 3);
    EXPECT_EQ(pixel_at(50, 4), 3);
    EXPECT_EQ(pixel_at(4, 50), 3);
    EXPECT_EQ(pixel_at(5, 5), 2);
    EXPECT_EQ(pixel_at(101, 101), 3);
    EXPECT_EQ(pixel_at(102, 102), 2);
    // The fill ends at 3 + 100 - 1 = 102, so 103 is the first pixel of the shadow alone; the
    // shadow ends at 105.
    EXPECT_EQ(pixel_at(103, 103), 0);
    EXPECT_EQ(pixel_at(105, 105), 0);
    EXPECT_EQ(pixel_at(106, 106), 1);
    EXPECT_EQ(pixel_at(105, 6), 0);
    EXPECT_EQ(pixel_at(105, 5), 1) << "the shadow starts 3 rows down";
    // The frame runs from 4 to 101, 98 pixels a side with each corner counted once: 4 * 98 - 4 =
    // 388.
    EXPECT_EQ(count_pixels(3), 4 * 97);
    EXPECT_EQ(count_pixels(0), 100 * 100 - 97 * 97);
}

TEST_F(BoxCommands, StylesTwoAndOthers) {
    cyan_graphics();
    run({".BOXX 20", ".BOXY 30", ".BOXW 40", ".BOXH 20", ".BOXCLR1 0", ".BOXCLR2 6", ".BOXCLR3 3", ".CBOX 2"});
    EXPECT_EQ(pixel_at(20, 30), 0);
    EXPECT_EQ(pixel_at(21, 31), 2) << "frame colour 6 mod 4";
    EXPECT_EQ(pixel_at(58, 48), 2);
    EXPECT_EQ(pixel_at(60, 50), 1) << "style 2 has no shadow";
    EXPECT_EQ(count_pixels(3), 0);

    // The record keeps its black box of 40 x 20 across the new mode set; only the style changes.
    cyan_graphics();
    run({".CBOX 0"});
    EXPECT_EQ(pixel_at(21, 31), 0) << "any other style only fills";
    EXPECT_EQ(count_pixels(0), 40 * 20);
    cyan_graphics();
    run({".CBOX 7"});
    EXPECT_EQ(count_pixels(0), 40 * 20);
}

TEST_F(BoxCommands, TheRecordChangesOnlyWhileItIsInstalled) {
    graphics();
    run({".BOXX 20", ".BOXY 21", ".BOXW 22", ".BOXH 23", ".BOXCLR1 1", ".BOXCLR2 2", ".BOXCLR3 3"});
    const text::BoxCommand& b = text::box_command();
    EXPECT_EQ(b.x, 20);
    EXPECT_EQ(b.y, 21);
    EXPECT_EQ(b.width, 22);
    EXPECT_EQ(b.height, 23);
    EXPECT_EQ(b.fill, 1);
    EXPECT_EQ(b.frame, 2);
    EXPECT_EQ(b.shadow, 3);

    // b refers to the record itself, so it can still show that BOXX wrote nothing.
    text::set_box_record(nullptr);
    run({".BOXX 90"});
    EXPECT_EQ(b.x, 20);
}

TEST_F(BoxCommands, CboxWithoutTheHookAndBoxDrawInTextMode) {
    graphics();
    text::set_box_draw_hook(nullptr);
    run({".CBOX 1"});
    EXPECT_EQ(count_pixels(0), 320 * 200);

    text_mode();
    display::cell_fill(0, 0, 80, 25, 'x', 0x07);
    EXPECT_EQ(text::box_draw(1), -1);
    EXPECT_EQ(row_text(0, 0, 10), "xxxxxxxxxx");
}

} // namespace
