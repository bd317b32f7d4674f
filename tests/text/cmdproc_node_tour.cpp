// A resource node that uses every command, run through show_node in both display modes
// from a resource file on drive C, with fonts made from this machine's console font. The
// screens are written as PNG files into the build directory for a person to look at:
// cmdproc_tour_graphics.png and cmdproc_tour_text.png.
#include "cmdproc_fixture.h"

using namespace cmd_test;

namespace {

// Plays two long resource nodes, one written for the graphics screen and one for text mode, and
// checks landmarks on the finished screens. Each test joins both lists into one resource file on
// the temporary drive, loads it and runs its own node by name with show_node, which passes every
// line to the command processor. The lines depend on those before them, since margins, pen,
// colours and box values carry over, and the checks repeat positions from the lists, so a moved
// line needs its check moved too.
const std::vector<std::string> tour_lines = {
    "*tour",
    "# Every dot-command once, on the graphics screen.",
    ".RESET",
    ".FONT 0",
    ".COLOR 3",
    ".LM 10",
    ".RM 310",
    ".YPOS 6",
    ".ALIGN 2",
    ".OUTLINE 1",
    ".OUT_COL 1",
    ".SHADOW 1",
    "Planning Your Retirement",
    ".OUTLINE 0",
    ".SHADOW 0",
    ".SH_COL 2",
    ".ALIGN 0",
    ".SL 1",
    ".DEL 10",
    ".SL 0",
    ".FO 1",
    ".VGAP 3",
    ".HGAP 1",
    ".SPACE 4",
    ".LEFT 10",
    ".RIGHT 200",
    ".XP 10",
    ".YP 32",
    ".COLOR 2",
    "The sooner you start to save, the longer your money has to grow.",
    ".COLOR 3",
    "Even \\c1small\\c amounts add up: \\x41, B, C.",
    "",
    ".DX 20",
    ".DY 4",
    ".DLM 20",
    ".DRM -20",
    "Indented by the relative commands, this paragraph wraps inside the narrower margins.",
    "",
    ".BOXX 215",
    ".BOXY 30",
    ".BOXW 95",
    ".BOXH 60",
    ".BOXCLR1 170",
    ".BOXCLR2 255",
    ".BOXCLR3 0",
    ".CBOX 1",
    ".LM 215",
    ".RM 310",
    ".YPOS 54",
    ".ALIGN 2",
    ".COLOR 3",
    "Shadowed",
    ".BOXY 100",
    ".BOXH 30",
    ".BOXCLR1 1",
    ".BOXCLR2 3",
    ".CBOX 2",
    ".YPOS 111",
    ".COLOR 0",
    "Framed",
    ".BOXY 140",
    ".BOXH 20",
    ".BOXCLR1 2",
    ".CBOX 0",
    ".ALIGN 1",
    ".RIGHT 310",
    ".YFPOS -180",
    ".COLOR 1",
    "Right-aligned, line as read",
    ".WKEY 1",
    ".ALIGN 0",
    ".RESET",
    ".YPOS 186",
    "# A comment line: .CBOX 1 is not run.",
    "Press Space to go on",
};

// The text under ALIGN 1 goes to the cell record that the test sets up, so its column 22 and row
// 15 must lie inside that record. VGAP and CBOX are here to draw the two messages the test
// expects.
const std::vector<std::string> tour_text_lines = {
    "*tour-text",
    "# Every command that text mode knows, and a few that it does not.",
    ".RESET",
    ".SL 0",
    ".COLOR 31",
    ".LM 5",
    ".RM 75",
    ".YPOS 1",
    ".ALIGN 2",
    "Planning Your Retirement",
    ".ALIGN 0",
    ".COLOR 14",
    ".XPOS 5",
    ".YPOS 3",
    "The sooner you start to save, the longer your money has to grow. Even small amounts",
    "add up over the years: \\x41, B, C.",
    "",
    ".DX 4",
    ".DY 1",
    ".HGAP 1",
    ".COLOR 10",
    "Spaced",
    ".HGAP 0",
    ".LEFT 10",
    ".RIGHT 70",
    ".XP 10",
    ".YP 10",
    ".COLOR 15",
    ".SL 1",
    ".DEL 10",
    ".SL 0",
    ".WKEY 1",
    "Left margin 10, right margin 70: this line wraps at column 70 and goes on at 10.",
    ".ALIGN 1",
    ".COLOR 159",
    ".LM 22",
    ".XPOS 22",
    ".YPOS 15",
    "Written into the cell record",
    ".ALIGN 3",
    "Not shown in text mode",
    ".VGAP 3",
    ".CBOX 1",
    ".MAX_ANSWERS 4",
    ".CORR_ANSWER 2",
    ".ALIGN 0",
    ".COLOR 112",
    ".XPOS 0",
    ".YPOS 24",
    ".LM 0",
    "Press Space to go on",
};

class NodeTour : public CmdTest {
protected:
    // Registers the large font first and the small one second, because the nodes call them 0 and
    // 1. The large one takes rows 1 to 14 of each glyph, the small one every second row from 1 to
    // 15. Returns false, with nothing registered, when there is no console font. The checks are
    // EXPECT because ASSERT needs a function that returns void.
    bool console_fonts() {
        std::string error;
        const auto glyphs = host::console_font_default(error);
        if (!glyphs) return false;
        EXPECT_EQ(register_font("big.set", console_font(*glyphs, 1, 14, 1)), 0);
        EXPECT_EQ(register_font("small.set", console_font(*glyphs, 1, 8, 2)), 1);
        return true;
    }
};

TEST_F(NodeTour, GraphicsScreenLooksAsTheCommandsSay) {
    graphics();
    // The graphics node selects fonts 0 and 1 in its first lines, so it cannot run without them.
    if (!console_fonts()) GTEST_SKIP() << "no console font on this machine";
    std::vector<std::string> lines = tour_lines;
    // With both nodes in the file, show_node must also stop at the next node name: the answer
    // commands of the second node would end a graphics run with 255.
    lines.insert(lines.end(), tour_text_lines.begin(), tour_text_lines.end());
    load_res(lines);

    // Asked for in capitals, though the file has the name in small letters.
    ASSERT_EQ(text::show_node("TOUR"), 1);
    // An empty console means that no command was refused on the way.
    EXPECT_EQ(console(), "");
    EXPECT_TRUE(snap("cmdproc_tour_graphics.png"));

    // The title: white glyphs with a cyan outline in the top rows.
    EXPECT_GT(count_pixels(3, 0, 4, 319, 22), 200);
    EXPECT_GT(count_pixels(1, 0, 4, 319, 22), 200);
    // The red paragraph wraps at 200 and nothing of it lies right of the margin.
    EXPECT_GT(count_pixels(2, 10, 32, 200, 50), 100);
    // Columns 201 to 214 are the strip between the paragraph's right margin and the first box at
    // 215.
    EXPECT_EQ(count_pixels(2, 201, 32, 214, 90), 0);
    // The shadowed box: red fill, white frame, black shadow; the framed one: cyan, white.
    EXPECT_EQ(pixel_at(215, 30), 2);
    EXPECT_EQ(pixel_at(216, 31), 3);
    // The last shadow pixel: 215 + 95 - 1 + 3 = 312 across and 30 + 60 - 1 + 3 = 92 down.
    EXPECT_EQ(pixel_at(312, 92), 0);
    EXPECT_EQ(pixel_at(215, 100), 1);
    EXPECT_EQ(pixel_at(216, 101), 3);
    EXPECT_EQ(pixel_at(240, 150), 2) << "the fill-only box";
    // The right-aligned line in cyan ends at 310, at y 170.
    EXPECT_GT(count_pixels(1, 150, 170, 310, 184), 50);
    // YFPOS -180 puts the line at 350 - 180 = 170, and RIGHT 310 is its limit.
    EXPECT_EQ(count_pixels(1, 311, 170, 319, 184), 0);
    // After the last RESET, the prompt in white at the reset left margin.
    EXPECT_GT(count_pixels(3, 10, 186, 200, 199), 50);
    EXPECT_EQ(text::gfx_state().left_margin, 10);
}

TEST_F(NodeTour, TextScreenLooksAsTheCommandsSay) {
    text_mode();
    display::cell_fill(0, 0, 80, 25, ' ', 0x07);
    std::vector<std::string> lines = tour_lines;
    lines.insert(lines.end(), tour_text_lines.begin(), tour_text_lines.end());
    load_res(lines);
    // Covers columns 20 to 59 and rows 14 to 17. It must be the target before the node runs, as
    // the node only writes into it and does not make it.
    display::CellRecord* cells = display::tcp_make_buffer(20, 14, 40, 4);
    display::tcp_fill(cells, ' ', 0x90);
    text::set_text_target_cells(cells);

    ASSERT_EQ(text::show_node("tour-text"), 1);
    // One message each for VGAP and CBOX. The line under ALIGN 3 is dropped without a message.
    EXPECT_EQ(console(), "What is going on(20)\nWhat is going on(30)\n");
    EXPECT_EQ(text::answer_count(), 4);
    EXPECT_EQ(text::correct_answer(), 2);

    EXPECT_EQ(row_text(1, 29, 24), "Planning Your Retirement") << "5 + 70 / 2 - 24 / 2 + 1";
    EXPECT_EQ(attr_at(1, 29), 31);
    EXPECT_EQ(row_text(3, 5, 10), "The sooner");
    EXPECT_EQ(attr_at(3, 5), 14);
    // Joins rows 3 to 7 so that the search does not depend on which row the wrapped paragraph puts
    // these words.
    const std::string all = [] {
        std::string s;
        for (int r = 3; r < 8; ++r) s += row_text(r, 0, 80);
        return s;
    }();
    EXPECT_NE(all.find("years: A, B, C."), std::string::npos);
    EXPECT_EQ(row_text(10, 10, 4), "Left");
    EXPECT_NE(char_at(11, 10), ' ') << "the paragraph goes on at column 10";
    EXPECT_EQ(char_at(11, 9), ' ');
    for (int r = 10; r <= 11; ++r) EXPECT_EQ(row_text(r, 71, 9), std::string(9, ' ')) << "nothing past 70";
    EXPECT_EQ(row_text(14, 0, 80), std::string(80, ' ')) << "the record is not on the screen yet";

    // Copies the record to the screen, where its text appears at the row and column the node gave.
    display::tcp_disp(cells, 0, 0);
    EXPECT_EQ(row_text(15, 22, 28), "Written into the cell record");
    EXPECT_EQ(attr_at(15, 22), 159);
    EXPECT_EQ(row_text(24, 0, 20), "Press Space to go on");
    std::string error;
    // Without a console font snap returns false in text mode, so the picture is asked for only
    // when there is one.
    if (host::console_font_default(error)) {
        EXPECT_TRUE(snap("cmdproc_tour_text.png"));
    }
    // The test made the record and gives it up itself, then clears the target so that no later
    // line is sent to it.
    display::tcp_kill(cells);
    text::set_text_target_cells(nullptr);
}

} // namespace
