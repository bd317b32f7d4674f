// Text lines by layout type in both display modes, the hexadecimal escapes, the layout
// fault and show_node.
#include "cmdproc_fixture.h"

using namespace cmd_test;

namespace {

class Layout : public CmdTest {
protected:
    display::Picture* picture = nullptr;

    void TearDown() override {
        if (picture) display::scp_kill(picture);
        CmdTest::TearDown();
    }
    // Graphics with a solid test font (advance 6, gap 1, space 4, height 8, line gap 2)
    // and the recording glyph hook.
    void recording_graphics() {
        graphics();
        ASSERT_EQ(register_font("solid.set"), 0);
        text::set_glyph_hook(record_glyph);
        text::text_state_reset();
    }
};

TEST(HexEscapes, ReplaceBackslashXAndOneOrTwoDigits) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\\x41", "A"},
        {"\\X41", "A"},
        {"a\\x42c", "aBc"},
        {"\\x414", "A4"},          // two digits at most
        {"\\x4g", "\x04g"},        // one digit is enough
        {"\\xg1", "\\xg1"},        // no digit: unchanged
        {"\\x+20\\", "\\x+20\\"},  // a relative pen move keeps its meaning
        {"\\x-5X", "\\x-5X"},
        {"\\x", "\\x"},
        {"\\\\x41", "\\A"},        // the second backslash starts an escape of its own
        {"\\c2red", "\\c2red"},
        {"\\x7e\\x7C", "~|"},
    };
    for (const auto& [in, out] : cases) {
        std::vector<char> s(in.begin(), in.end());
        s.push_back('\0');
        text::hex_escapes(s.data());
        EXPECT_EQ(std::string(s.data()), out) << in;
    }
}

TEST_F(Layout, HexEscapesAreConvertedExceptInRightAlignedLines) {
    recording_graphics();
    run({".XPOS 100", "\\x41B"});
    EXPECT_EQ(drawn_text(), "AB");
    EXPECT_EQ(drawn[0].x, 100);

    // Layout 1 takes the line as read: "\x41" is the graphics escape that puts the pen at
    // x 41, and only B is drawn, there.
    drawn.clear();
    run({".ALIGN 1", ".YPOS 60", "\\x41B"});
    ASSERT_EQ(drawn_text(), "B");
    EXPECT_EQ(drawn[0].x, 41);
    EXPECT_EQ(drawn[0].y, 60);
}

TEST_F(Layout, GraphicsLayoutsOnTheScreen) {
    recording_graphics();
    const text::GfxTextState& g = text::gfx_state();
    // 0: a paragraph from the pen; the next line runs on after the added space.
    run({".LM 20", ".XPOS 20", ".YPOS 30", "AB", "C"});
    ASSERT_EQ(drawn_text(), "ABC");
    EXPECT_EQ(drawn[2].x, 20 + 2 * 7 + 4);
    EXPECT_TRUE(drawn[0].target == nullptr);

    // 1: right-aligned at the right margin, at pen y, in the colour; no new line.
    drawn.clear();
    run({".ALIGN 1", ".RM 300", ".COLOR 2", ".YPOS 80", "AB"});
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 300 - 14);
    EXPECT_EQ(drawn[0].colour, 2);
    EXPECT_EQ(g.pen_y, 80);

    // 2: centred between the margins, then a new line.
    drawn.clear();
    run({".ALIGN 2", ".LM 100", ".RM 200", ".YPOS 90", "AB"});
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 100 + 50 - 7);
    EXPECT_EQ(drawn[0].y, 90);
    EXPECT_EQ(g.pen_y, 90 + 8 + 2);
    EXPECT_EQ(g.pen_x, 100);
}

TEST_F(Layout, GraphicsTargetLayoutsDrawIntoTheTargetPicture) {
    recording_graphics();
    picture = display::scp_make(0, 0, 320, 100);
    text::set_text_target_picture(picture);
    for (const int type : {3, 4, 5, 6, 7}) {
        drawn.clear();
        text::do_text((".ALIGN " + std::to_string(type)).c_str());
        run({".XPOS 10", ".YPOS 10", "A"});
        ASSERT_EQ(drawn.size(), 1u) << type;
        EXPECT_EQ(drawn[0].target, picture) << type;
        const int y_after = text::gfx_state().pen_y;
        EXPECT_EQ(y_after, type == 4 || type == 7 ? 20 : 10) << "the centred layouts end with a new line";
    }
    drawn.clear();
    run({".ALIGN 6", ".RM 200", "\\x41B"});
    ASSERT_EQ(drawn_text(), "B") << "layout 6 takes the line as read";
}

TEST_F(Layout, GraphicsLayoutOutsideZeroToSevenIsFatalAfterAKey) {
    recording_graphics();
    for (const char* align : {".ALIGN 8", ".ALIGN -1"}) {
        host.console.clear();
        text::do_text(align);
        type(' ', 0x39);
        EXPECT_EQ(exit_status([] { text::do_text("Words"); }), 1) << align;
        EXPECT_EQ(console(), "Error in function do_text in cmdproc\n");
        EXPECT_TRUE(drawn.empty());
    }
    // Comments and commands still run under such a layout type.
    run({"#x", ".ALIGN 0"});
}

TEST_F(Layout, TextModeLayouts) {
    text_mode();
    display::cell_fill(0, 0, 80, 25, '.', 0x07);
    // 0: flowed on the screen from the pen; "\x41" shows "A".
    run({".LM 2", ".XPOS 2", ".YPOS 1", ".COLOR 31", "\\x41bc"});
    EXPECT_EQ(row_text(1, 2, 4), "Abc ");
    EXPECT_EQ(attr_at(1, 2), 31);

    // An empty line is a new line in any layout type.
    run({".ALIGN 3", ""});
    EXPECT_EQ(text::txt_state().row, 2);
    EXPECT_EQ(text::txt_state().column, 2);
    run({"Hidden"});
    EXPECT_EQ(row_text(2, 0, 10), "..........") << "layout types above 2 show nothing";

    // 2: centred between the margins at the pen row, no new line.
    run({".ALIGN 2", ".LM 10", ".RM 70", ".YPOS 5", "ABCD"});
    EXPECT_EQ(row_text(5, 39, 4), "ABCD");
    EXPECT_EQ(text::txt_state().row, 5);

    // 1: flowed into the text target cell record.
    display::CellRecord* cells = display::tcp_make_buffer(0, 10, 80, 3);
    display::tcp_fill(cells, ' ', 0x90);
    text::set_text_target_cells(cells);
    run({".ALIGN 1", ".LM 4", ".XPOS 4", ".YPOS 11", "In the record"});
    EXPECT_EQ(row_text(11, 0, 20), "....................") << "not on the screen";
    std::string record_row;
    for (int c = 4; c < 17; ++c) record_row += static_cast<char>(cells->cells()[(80 + c) * 2]);
    EXPECT_EQ(record_row, "In the record");
    display::tcp_kill(cells);
    text::set_text_target_cells(nullptr);
}

TEST_F(Layout, ShowNodeRunsEveryLineOfTheNode) {
    text_mode();
    display::cell_fill(0, 0, 80, 25, '.', 0x07);
    load_res({"*first", ".XPOS 0", ".YPOS 3", ".LM 0", "One", "two.", "*empty", "*last", "# only a comment"});
    EXPECT_EQ(text::show_node("missing"), 0);
    EXPECT_EQ(text::show_node("EMPTY"), 1);
    EXPECT_EQ(row_text(3, 0, 10), "..........");
    EXPECT_EQ(text::show_node("First"), 1);
    EXPECT_EQ(row_text(3, 0, 10), "One two.  ");
    EXPECT_EQ(text::show_node("last"), 1);
}

TEST_F(Layout, LongLinesAreCutToTheLineBuffer) {
    recording_graphics();
    text::gfx_state().right_margin = 30000;   // one line: nothing wraps
    std::string line(600, 'A');
    text::do_text(line.c_str());
    EXPECT_EQ(drawn.size(), 499u) << "the copy keeps 511 characters, a paragraph 499";
}

} // namespace
