/*
 * Turns the emulated PC's screen into a terminal picture and a picture into escape sequences, and
 * checks both steps. Text tests poke cells at segment 0xB800 and cursor bytes in the BIOS data
 * area, which picture_from_text then reads; graphics tests pass a pc::Frame directly. The fixture
 * resets the machine first, because that memory is shared between tests. picture_update compares
 * two pictures, an empty one standing for a terminal not yet drawn.
 */
#include "host/terminal_screen.h"

#include "pc/bda.h"
#include "pc/machine.h"
#include "pc/memory.h"

#include <gtest/gtest.h>

#include <string>

using host::TermCell;
using host::TermColours;
using host::TermPicture;

namespace {

class TerminalScreen : public testing::Test {
protected:
    void SetUp() override { pc::machine_reset(pc::Config{}); }
    static void put(int row, int col, uint8_t ch, uint8_t attr) {
        // Two bytes a cell, the character at the even offset and its attribute after it: row 24,
        // column 79 is (24 * 80 + 79) * 2 = 3998.
        const auto off = static_cast<uint16_t>((row * 80 + col) * 2);
        pc::poke(0xB800, off, ch);
        pc::poke(0xB800, static_cast<uint16_t>(off + 1), attr);
    }
};

TEST_F(TerminalScreen, TextCellsKeepCharacterForegroundAndBrightBackground) {
    put(0, 0, 0xC9, 0x1F);   // a box corner, bright white on blue
    put(24, 79, 'x', 0xF0);  // black on bright white: bit 7 is a bright background
    const TermPicture p = host::picture_from_text(80, 25);
    ASSERT_EQ(p.cols, 80);
    // Code page 437 has the double-line corner at 0xC9, which is U+2554 in Unicode. The
    // attribute's low four bits give the foreground, the high four the background.
    EXPECT_EQ(p.cells[0], (TermCell{U'\u2554', 0xFFFFFF, 0x0000AA}));
    EXPECT_EQ(p.cells[24 * 80 + 79], (TermCell{U'x', 0x000000, 0xFFFFFF}));
}

TEST_F(TerminalScreen, TextIsCentredInALargerTerminal) {
    put(0, 0, 'A', 0x07);
    const TermPicture p = host::picture_from_text(100, 31);
    // The margins are (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10 columns.
    EXPECT_EQ(p.cells[3 * 100 + 10].ch, U'A');
}

TEST_F(TerminalScreen, TheCursorFollowsTheBiosAndHidesWithItsShape) {
    // One word holds both coordinates, the row in the high byte and the column in the low one.
    pc::bda_write16(0x50, 0x0C05);   // row 12, column 5
    pc::bda_write(0x61, 0x06);
    pc::bda_write(0x60, 0x07);
    auto p = host::picture_from_text(80, 25);
    EXPECT_TRUE(p.cursor_shown);
    EXPECT_EQ(p.cursor_row, 12);
    EXPECT_EQ(p.cursor_col, 5);
    pc::bda_write(0x61, 0x20);       // start line with bit 5: no cursor
    EXPECT_FALSE(host::picture_from_text(80, 25).cursor_shown);
}

TEST_F(TerminalScreen, AnUpdateRedrawsOnlyTheChangedCells) {
    const TermPicture before = host::picture_from_text(80, 25);
    put(10, 40, 'Q', 0x4E);
    const TermPicture after = host::picture_from_text(80, 25);
    const std::string out = host::picture_update(before, after, TermColours::truecolor);
    // Terminal positions count from 1, so row 10, column 40 becomes 11;41.
    EXPECT_NE(out.find("\x1b[11;41H"), std::string::npos);
    // Attribute 0x4E is yellow (0xFFFF55) on red (0xAA0000), written here as decimal components.
    EXPECT_NE(out.find("\x1b[38;2;255;255;85m\x1b[48;2;170;0;0mQ"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    // A bound that a redraw of 2000 cells could not meet.
    EXPECT_LT(out.size(), 80u);
    // The first picture is drawn whole.
    EXPECT_NE(host::picture_update(TermPicture{}, after, TermColours::basic16).find("\x1b[2J"), std::string::npos);
}

TEST(TerminalColours, NearestColoursOfThePalettes) {
    // ANSI numbers give red the value 1 and blue 4; the PC's attribute bits have them the other
    // way round.
    EXPECT_EQ(host::basic16_index(0x0000AA), 4);    // PC blue is ANSI 4
    EXPECT_EQ(host::basic16_index(0xAA0000), 1);    // PC red is ANSI 1
    EXPECT_EQ(host::basic16_index(0xFFFF55), 11);   // yellow, bright
    // Black and white are expected from the 6 x 6 x 6 cube, 16 to 231. Grey comes from the ramp
    // above it: 244 is step 12 from 232, and 8 + 12 * 10 = 128 = 0x80.
    EXPECT_EQ(host::xterm256_index(0x000000), 16);
    EXPECT_EQ(host::xterm256_index(0xFFFFFF), 231);
    EXPECT_EQ(host::xterm256_index(0x808080), 244);
}

TEST(TerminalGraphics, AFrameBecomesBrailleAtTheMonitorsShape) {
    pc::Frame f;
    f.width = 320;
    f.height = 200;
    f.pixels.assign(320 * 200, 0x000000);
    for (int x = 0; x < 320; ++x) f.pixels[100 * 320 + x] = 0x55FFFF;   // a one-pixel line across
    const TermPicture p = host::picture_from_frame(f, 80, 25);
    // 80 columns would need 30 rows at 4:3; 25 rows hold 66 columns, centred.
    int drawn_cols = 0, line_rows = 0;
    for (int r = 0; r < 25; ++r) {
        bool line = false;
        for (int c = 0; c < 80; ++c) {
            const TermCell& cell = p.cells[static_cast<std::size_t>(r * 80 + c)];
            // This range includes the empty pattern U+2800, so cells without dots must hold
            // something else for line_rows to come out as 1.
            if (cell.ch >= 0x2800 && cell.ch <= 0x28FF) {
                line = true;
                EXPECT_EQ(cell.fg, 0x55FFFFu);
                EXPECT_EQ(cell.bg, 0x000000u);
            }
        }
        line_rows += line;
    }
    for (int c = 0; c < 80; ++c) drawn_cols += p.cells[static_cast<std::size_t>(12 * 80 + c)].ch != U' ';
    EXPECT_EQ(line_rows, 1);   // the thin line survives the shrinking
    // 25 rows of 4 dots are 100 dots high; 4:3 makes that 133 dots wide, or 66 whole columns of 2
    // dots.
    EXPECT_EQ(drawn_cols, 66);
}

TEST(TerminalGraphics, ASmallTerminalIsToldSo) {
    const TermPicture p = host::picture_too_small(60, 20);
    std::string text;
    for (const TermCell& c : p.cells) {
        const char ch = c.ch < 128 ? static_cast<char>(c.ch) : '?';
        // A blank is kept only after a non-blank, so margins vanish and a phrase broken across two
        // rows can still be found.
        if (ch != ' ' || (!text.empty() && text.back() != ' ')) text += ch;   // rows joined by one blank
    }
    EXPECT_NE(text.find("60 x 20"), std::string::npos);
    EXPECT_NE(text.find("80 x 25"), std::string::npos);
    EXPECT_NE(text.find("Ctrl-T then q ends"), std::string::npos);   // the way out
}

} // namespace

namespace {

// A terminal that reports 65535 x 65535 (stty rows 65535 cols 65535) is drawn as a
// picture of at most 1000 x 500 cells, the text screen in its middle.
TEST_F(TerminalScreen, AHugeTerminalIsDrawnAtTheLargestPictureSize) {
    put(0, 0, 'A', 0x07);
    pc::Frame f;
    f.width = 320;
    f.height = 200;
    f.pixels.assign(320 * 200, 0x55FFFF);
    const struct {
        const char* what;
        TermPicture picture;
        // A height below the limit stays as it is, hence 20 in the last case.
        int rows;
    } cases[] = {
        {"text", host::picture_from_text(65535, 65535), host::max_picture_rows},
        {"graphics", host::picture_from_frame(f, 65535, 65535), host::max_picture_rows},
        {"too small a height", host::picture_too_small(65535, 20), 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture.cols, host::max_picture_cols) << c.what;
        EXPECT_EQ(c.picture.rows, c.rows) << c.what;
        EXPECT_EQ(c.picture.cells.size(), static_cast<std::size_t>(c.picture.cols) * c.picture.rows) << c.what;
    }
    // The margins round down: (500 - 25) / 2 = 237 rows and 460 columns, so the cell is 237460.
    EXPECT_EQ(cases[0].picture.cells[(500 - 25) / 2 * 1000 + (1000 - 80) / 2].ch, U'A');
    EXPECT_FALSE(host::picture_update(TermPicture{}, cases[1].picture, TermColours::truecolor).empty());
}

} // namespace
