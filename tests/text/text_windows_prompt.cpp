// The prompt lines of both display modes, the framed graphics box, nodes drawn into a
// picture, and the small picture, cell record and cursor helpers.
#include "cmdproc_fixture.h"

#include "display/primitives.h"
#include "pc/bios.h"
#include "text/text_windows.h"
#include "ui/boxes.h"

using namespace cmd_test;

namespace {

// Every test picks its display mode first, because the same helpers act on pixels in one mode and
// on character cells in the other. The readers take their coordinates in different orders:
// pixel_at has the column first, while row_text and attr_at have the row first and then the
// column.
class TextWindows : public CmdTest {};

TEST_F(TextWindows, UiLineSetupRestoresTheTextStateButNotPenAndMargins) {
    graphics();
    ASSERT_EQ(register_font("big.set"), 0);
    TestFont small;
    small.height = 5;
    small.advance = 4;
    ASSERT_EQ(register_font("small.set", small), 1);
    // Handle 0 is selected explicitly, so that finding it again after the call proves a return
    // from the node's ".FONT 1".
    text::SET_FONT(0);
    text::text_state_reset();
    text::set_glyph_hook(record_glyph);
    load_res({"*ui_line_setup", ".FONT 1", ".COLOR 1", ".SL 1", ".OUTLINE 1", ".SHADOW 1", ".ALIGN 2", ".LM 4",
              ".RM 315", ".YPOS 190", "*press", "Press Space"});
    text::GfxTextState& g = text::gfx_state();
    // Colour 2 and layout 0 differ from the node's ".COLOR 1" and ".ALIGN 2". With equal values
    // the checks after the call could not tell a restored field from one that was left as the node
    // set it.
    g.colour = 2;
    g.layout_type = 0;

    text::ui_line_setup("press");
    // The prompt was drawn in the set-up node's font, colour and layout: centred, small.
    ASSERT_EQ(drawn_text(), "PressSpace");
    EXPECT_EQ(drawn[0].y, 190);
    EXPECT_EQ(drawn[0].colour, 1);
    // The margins 4 and 315 are 311 apart, so the centre is 4 + 155 = 159. Ten characters of
    // "Press Space" take 4 pixels and a gap of 1, the last takes 4 without a gap: 54 pixels, half
    // of which is 27. The first glyph therefore starts at 132. The space counts in the width
    // although the hook's text does not show it.
    EXPECT_EQ(drawn[0].x, 4 + 311 / 2 - (10 * (4 + 1) + 4) / 2) << "in the small font with the FONT gaps";
    // Then everything but the pen and the margins came back.
    EXPECT_EQ(text::current_font_handle(), 0);
    EXPECT_EQ(g.colour, 2);
    EXPECT_EQ(g.typing_pause, 0);
    EXPECT_EQ(g.outline, 0);
    EXPECT_EQ(g.effects, 0);
    EXPECT_EQ(g.layout_type, 0);
    // The margin is still the 4 of ".LM 4": it belongs to the state that is left as the set-up
    // node made it.
    EXPECT_EQ(g.left_margin, 4);
    // The pen stands one line below the prompt: row 190, plus the small font's 5 rows, plus a line
    // gap of 2, which is 197.
    EXPECT_EQ(g.pen_y, 190 + 5 + 2);

    // The frame at the foot of the screen: cyan all round.
    EXPECT_EQ(pixel_at(0, 188), 1);
    EXPECT_EQ(pixel_at(319, 199), 1);
    EXPECT_EQ(pixel_at(160, 199), 1);
    EXPECT_EQ(pixel_at(0, 177), 0) << "no tab without a box";
}

TEST_F(TextWindows, UiLineSetupDrawsTheTabAndShowsOnlyTheNodeWithoutSetup) {
    graphics();
    ASSERT_EQ(register_font("big.set"), 0);
    text::set_glyph_hook(record_glyph);
    // This resource has no "*ui_line_setup" node, so the prompt node has to bring its own
    // position.
    load_res({"*press", ".XPOS 30", ".YPOS 190", "Go"});
    // Only the column and the width are filled in. The tab is still expected at rows 177 to 188,
    // so its height on the screen does not come from the box.
    const ui::Box tab{100, 0, 60, 0};
    text::ui_line_setup("press", &tab);
    EXPECT_EQ(drawn_text(), "Go");
    // Column 100 and width 60 make the tab's edges columns 100 and 159. The checks after the loop
    // look one pixel outside each edge, at 99 and 160, and at the hollow inside.
    for (const auto& [x, y] : {std::pair{100, 177}, {159, 177}, {100, 188}, {159, 183}, {130, 177}})
        EXPECT_EQ(pixel_at(x, y), 1) << x << "," << y;
    EXPECT_EQ(pixel_at(99, 177), 0);
    EXPECT_EQ(pixel_at(160, 177), 0);
    EXPECT_EQ(pixel_at(130, 180), 0);
}

TEST_F(TextWindows, SetupTxtUiClearsOneOrTwoRowsAndRestores) {
    text_mode();
    // Colour 143 is 8Fh, the same attribute that is passed for the cleared cells below, so the
    // text and the blanks around it match.
    load_res({"*setup_txt_ui", ".COLOR 143", ".SL 0", ".ALIGN 2", ".LM 0", ".RM 79", ".YPOS 24", "*keys",
              "Esc to go back"});
    for (const int two_rows : {0, 1}) {
        // The dots are laid afresh for each pass. A row that still reads "..." was not touched,
        // and the first pass cannot leave cleared cells behind for the second.
        display::cell_fill(0, 0, 80, 25, '.', 0x07);
        text::txt_state().attribute = 0x1E;
        text::txt_state().typing_pause = 1;
        text::gfx_state().layout_type = 0;
        text::setup_txt_ui("keys", 0x8F, two_rows);
        // The text has 14 characters, which leaves 80 - 14 = 66 free columns, 33 on each side, so
        // it starts at column 33.
        EXPECT_EQ(row_text(24, 33, 14), "Esc to go back");
        EXPECT_EQ(attr_at(24, 33), 143);
        EXPECT_EQ(row_text(24, 0, 5), "     ");
        EXPECT_EQ(attr_at(24, 0), 0x8F);
        // Row 23 is cleared only when two rows are asked for; row 22 keeps its dots in both
        // passes.
        EXPECT_EQ(row_text(23, 0, 3), two_rows ? "   " : "...");
        EXPECT_EQ(row_text(22, 0, 3), "...");
        EXPECT_EQ(text::txt_state().attribute, 0x1E);
        EXPECT_EQ(text::txt_state().typing_pause, 1);
        EXPECT_EQ(text::gfx_state().layout_type, 0);
    }
}

TEST_F(TextWindows, GfxFrameBoxIsTwoCyanLinesAroundAWhiteInside) {
    graphics();
    // The ground is red because the frame itself has black lines: on a black screen a line that
    // was never drawn would pass for one that was.
    display::rect_fill(2, 0, 0, 319, 199);
    text::gfx_frame_box(ui::Box{10, 20, 50, 30});
    // The colours from the edge inwards are cyan, black, cyan, black, then white. The box covers
    // columns 10 to 59 and rows 20 to 49, so the loop walks in from 10 and 59 across, and from 20
    // and 49 down, and all four sides must show the same order.
    const int expected[] = {1, 0, 1, 0, 3, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pixel_at(10 + i, 35), expected[i]) << i;
        EXPECT_EQ(pixel_at(59 - i, 35), expected[i]) << i;
        EXPECT_EQ(pixel_at(30, 20 + i), expected[i]) << i;
        EXPECT_EQ(pixel_at(30, 49 - i), expected[i]) << i;
    }
    EXPECT_EQ(pixel_at(9, 35), 2);
    EXPECT_EQ(pixel_at(60, 35), 2);
}

TEST_F(TextWindows, NodeIntoPictureDrawsTheTargetLayoutsOffScreenThenShowsThem) {
    graphics();
    ASSERT_EQ(register_font("big.set"), 0);
    text::text_state_reset();
    load_res({"*card", ".ALIGN 3", ".COLOR 2", ".XPOS 60", ".YPOS 60", "AB", ".ALIGN 0"});
    // A byte holds four pixels of two bits, so 55h (01 01 01 01) fills with colour 1. The picture
    // must start on a byte boundary, which is why column 41 becomes 40. The width of 100 then
    // covers columns 40 to 139, and the 30 rows cover 50 to 79.
    display::Picture* p = text::node_into_picture("card", 41, 50, 100, 30, 0x55, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text::text_target_picture(), p) << "the picture stays the text target";
    EXPECT_EQ(p->header.x(), 40);
    // The fill (cyan) and the glyphs (red) reached the screen through the picture.
    EXPECT_EQ(pixel_at(40, 50), 1);
    EXPECT_EQ(pixel_at(139, 79), 1);
    EXPECT_EQ(pixel_at(60, 60), 2);
    EXPECT_EQ(pixel_at(39, 50), 0);
    // Two glyphs of 6 by 8 solid pixels give 96. A higher or lower count would mean that a glyph
    // was clipped, or drawn twice at different places.
    EXPECT_EQ(count_pixels(2), 2 * 6 * 8);
    display::scp_kill(p);
    // The picture is still the text target after the call, so the target has to be cleared along
    // with killing the picture, or later text would go to a picture that is gone.
    text::set_text_target_picture(nullptr);
}

TEST_F(TextWindows, PictureFillSetsEveryStoredByte) {
    graphics();
    display::Picture* p = display::scp_make(0, 0, 10, 3);
    text::picture_fill(p, 0xAB);
    // Ten pixels at four to a byte need 3 bytes a row, and 3 rows make the 9 bytes checked here.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(p->data[i], 0xAB) << i;
    EXPECT_EQ(text::picture_show(p, 0, 0), 1);
    // ABh is 10 10 10 11 in pairs of bits, and the leftmost pixel comes from the highest pair, so
    // it has colour 2.
    EXPECT_EQ(pixel_at(0, 0), 2);
    display::scp_kill(p);
    // A null picture must be accepted without a crash; there is no result to check.
    text::picture_fill(nullptr, 1);
}

TEST_F(TextWindows, BoxCellsGetOnlyInTextMode) {
    graphics();
    EXPECT_EQ(text::box_cells_get(ui::Box{1, 1, 3, 2}), nullptr);
    text_mode();
    display::cell_fill(0, 0, 80, 25, '.', 0x07);
    display::cell_write("abc", 0x1F, 1, 1);
    display::CellRecord* r = text::box_cells_get(ui::Box{1, 1, 3, 2});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x(), 1);
    EXPECT_EQ(r->width(), 3);
    EXPECT_EQ(r->cells()[0], 'a');
    EXPECT_EQ(r->cells()[1], 0x1F);
    // Each cell is a character byte followed by its attribute, so a row of three cells takes 6
    // bytes and byte 6 is the first character of the second row.
    EXPECT_EQ(r->cells()[6], '.');
    display::tcp_kill(r);
}

TEST_F(TextWindows, CellRecordBlitCopiesABlockAndStaysInsideRecordAndScreen) {
    text_mode();
    display::cell_fill(0, 0, 80, 25, '.', 0x07);
    display::CellRecord* r = display::tcp_make_buffer(0, 0, 5, 4);
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 5; ++c) {
            // The record's rows read "abcde", "fghij", "klmno" and "pqrst", and the attributes run
            // from 10h to 13h by row, so any cell on the screen shows which record cell it came
            // from.
            r->cells()[(row * 5 + c) * 2] = static_cast<uint8_t>('a' + row * 5 + c);
            r->cells()[(row * 5 + c) * 2 + 1] = static_cast<uint8_t>(0x10 + row);
        }
    // The arguments are the screen column and row, the width and height, then the column and row
    // inside the record. Starting at column 1 of row 1, a block of 2 by 2 picks "gh" and "lm"; the
    // second line comes from record row 2 and so has attribute 12h.
    text::cell_record_blit(r, 10, 3, 2, 2, 1, 1);
    EXPECT_EQ(row_text(3, 9, 4), ".gh.");
    EXPECT_EQ(row_text(4, 9, 4), ".lm.");
    EXPECT_EQ(row_text(5, 9, 4), "....");
    EXPECT_EQ(attr_at(4, 10), 0x12);

    // Asked for more than the record holds, or than the screen shows: the part that exists.
    text::cell_record_blit(r, 0, 10, 9, 9, 3, 2);
    EXPECT_EQ(row_text(10, 0, 3), "no.");
    EXPECT_EQ(row_text(11, 0, 3), "st.");
    EXPECT_EQ(row_text(12, 0, 3), "...");
    // At column 78 of row 24 the screen has room for two columns and one row, so only "ab" of the
    // 5 by 4 block appears.
    text::cell_record_blit(r, 78, 24, 5, 4, 0, 0);
    EXPECT_EQ(row_text(24, 78, 2), "ab");
    EXPECT_EQ(row_text(0, 0, 2), "..") << "nothing wrapped to the top";
    // Source column 7 lies beyond the record's five columns, so nothing at all is copied.
    text::cell_record_blit(r, 0, 0, 2, 2, 7, 0);
    EXPECT_EQ(row_text(0, 0, 2), "..");
    display::tcp_kill(r);
}

TEST_F(TextWindows, CursorGetReadsTheBiosCursor) {
    text_mode();
    display::cursor_move(7, 42);
    // The variables start at -1, which no cursor position can equal, so an output that is never
    // written shows up.
    int row = -1, column = -1;
    text::cursor_get(row, column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 42);
}

} // namespace
