// The word flow, paragraphs, centring and the minimal writer of text-mode output.
#include "text_mode_fixture.h"

#include <cstring>

using namespace text;
using namespace text_test;

namespace {

// Runs strings through the word flow, paragraphs, centring and the minimal writer, and reads the
// result back as screen rows, record rows and pen positions. The flow measures a word before
// placing it and moves to the left margin when it would pass the right one, 10 and 70 after a
// reset. Paragraphs start at the pen in the shared state and leave it ready for the next line,
// while the minimal writer takes its own position and ignores the margins. Tests set the state
// before the call, since margins, gaps and the indent column are read from it.
class TextFlow : public TextModeTest {
protected:
    // Passes the length without the terminating NUL, no flags and the screen as target.
    void flow(int column, int row, const char* s, uint8_t attribute = 0x1E) {
        txt_flow(column, row, attribute, s, static_cast<int>(std::strlen(s)), 0, nullptr);
    }
};

} // namespace

TEST_F(TextFlow, ResetValues) {
    txt_state() = TextModeState{};
    txt_state().column = 33;
    txt_state().right_margin = 5;
    // Called again here because the fixture's SetUp clears typing_pause after its own reset.
    txt_state_reset();
    const TextModeState& s = txt_state();
    EXPECT_EQ(s.column, 0);
    EXPECT_EQ(s.row, 0);
    EXPECT_EQ(s.attribute, 0x0F);
    EXPECT_EQ(s.flags, 0);
    EXPECT_EQ(s.typing_pause, 1);
    EXPECT_EQ(s.typing_pause_amount, 10);
    EXPECT_EQ(s.left_margin, 10);
    EXPECT_EQ(s.right_margin, 70);
    EXPECT_EQ(s.indent_column, 0);
    EXPECT_EQ(s.space_width, 1);
    EXPECT_EQ(s.char_gap, 0);
    EXPECT_EQ(s.line_gap, 0);
}

// The first letter is not counted in the measure, but the break after the word is. The pen then
// stands at 71, so "fgh" goes to column 10 of the next row.
TEST_F(TextFlow, AWordThatExactlyReachesTheMarginStays) {
    // "abcde" from column 65 measures 5 (b, c, d, e and the space): 65 + 5 is the margin.
    flow(65, 2, "abcde fgh");
    EXPECT_EQ(row_text(2, 65, 6), "abcde ");
    EXPECT_EQ(attr_at(2, 65), 0x1E);
    EXPECT_EQ(row_text(3, 10, 3), "fgh");
    EXPECT_EQ(txt_state().row, 3);
    EXPECT_EQ(txt_state().column, 13);
}

// The limit is inclusive: 66 + 4 = 70 stays, 66 + 5 = 71 wraps.
TEST_F(TextFlow, AWordOneColumnLongerWraps) {
    flow(66, 2, "abcde");
    // Without a break after it, the word measures 4 and stays; with one it measures 5.
    EXPECT_EQ(row_text(2, 66, 5), "abcde");
    flow(66, 5, "abcde ");
    EXPECT_EQ(row_text(5, 66, 5), ".....");
    EXPECT_EQ(row_text(6, 10, 5), "abcde");
}

TEST_F(TextFlow, LineGapAndCharacterGapTakePart) {
    txt_state().line_gap = 1;
    txt_state().char_gap = 1;
    flow(60, 1, "ab cdef");
    EXPECT_EQ(row_text(1, 60, 5), "a.b. ");
    // "cdef" measures 3 x 2 = 6 from column 66: beyond the margin, two rows down.
    EXPECT_EQ(row_text(3, 10, 7), "c.d.e.f");
}

TEST_F(TextFlow, ABarInsideAWordStartsANewLine) {
    flow(20, 3, "ab|cd");
    EXPECT_EQ(row_text(3, 20, 3), "ab.");
    EXPECT_EQ(row_text(4, 10, 2), "cd");
}

TEST_F(TextFlow, TildeShowsAsABar) {
    flow(0, 0, "a~b");
    EXPECT_EQ(row_text(0, 0, 3), "a|b");
}

// The caret keeps the row, so "cd" lands at column 0 of row 3; as the margin moved too, the later
// bar returns to column 0 and not to 10.
TEST_F(TextFlow, CaretSendsThePenToTheIndentColumnAndMakesItTheMargin) {
    flow(20, 3, "ab^cd|ef");
    EXPECT_EQ(row_text(3, 20, 2), "ab");
    EXPECT_EQ(row_text(3, 0, 2), "cd");
    EXPECT_EQ(row_text(4, 0, 2), "ef");
    EXPECT_EQ(txt_state().left_margin, 0);

    txt_state().indent_column = 4;
    flow(30, 10, "x^y z|w");
    EXPECT_EQ(row_text(10, 4, 3), "y z");
    EXPECT_EQ(row_text(11, 4, 1), "w");
}

TEST_F(TextFlow, NulInTheTextIsABreakThatWritesNothing) {
    const char s[] = {'a', 'b', '\0', 'c', 'd'};
    // The length is given by hand, as strlen would stop at the NUL after two characters.
    txt_flow(5, 5, 0x07, s, 5, 0, nullptr);
    EXPECT_EQ(row_text(5, 5, 5), "abcd.");
}

// The typing pause is off here, so the key is dropped by the flow itself. Single-cell output
// leaves it waiting.
TEST_F(TextFlow, FlowDiscardsWaitingKeys) {
    pc::keyboard_push(' ', 0x39);
    flow(0, 0, "abc");
    EXPECT_EQ(ui::key_ready(), 0);
}

// A full stop, question mark or semicolon adds two spaces, a trailing space adds none, and other
// endings add one: "End." gives 4 + 2, "Word" 4 + 1, "Space " 6 + 0.
TEST_F(TextFlow, ParagraphAddsSpacesAfterTheLastCharacter) {
    struct Case {
        const char* line;
        int advance;
    };
    const Case cases[] = {{"End.", 6}, {"Why?", 6}, {"a;", 4}, {"Word", 5}, {"Space ", 6}, {"x,", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        txt_state().column = 12;
        txt_state().row = 7;
        txt_paragraph(c.line, nullptr);
        EXPECT_EQ(txt_state().column, 12 + c.advance);
        EXPECT_EQ(txt_state().row, 7);
    }
    // An empty line adds no spaces; it moves the pen to the left margin of the next row.
    txt_paragraph("", nullptr);
    EXPECT_EQ(txt_state().column, 10);
    EXPECT_EQ(txt_state().row, 8);
}

TEST_F(TextFlow, ParagraphUsesTheStateAttributeAndNoFlags) {
    txt_state().attribute = 0x4F;
    txt_state().flags = txt_chars_only;
    txt_state().column = 3;
    txt_state().row = 4;
    txt_paragraph("Hi", nullptr);
    EXPECT_EQ(attr_at(4, 3), 0x4F);
    // The flags are cleared in the shared state, not just ignored for this call.
    EXPECT_EQ(txt_state().flags, 0);
}

TEST_F(TextFlow, ParagraphTakesAtMost499Characters) {
    std::string longline(600, 'x');
    txt_state().right_margin = 2000;   // one long word on one line
    txt_state().column = 0;
    txt_paragraph(longline.c_str(), nullptr);
    EXPECT_EQ(txt_state().column, 500);   // 499 characters and a space
}

// The start is the middle minus half the width plus one: 40 - 2 + 1 = 39. Odd sums are truncated,
// so 79 / 2 gives 39 and 3 / 2 gives 1.
TEST_F(TextFlow, CentreStartsWhereTheHalvesSay) {
    EXPECT_EQ(txt_centre(10, 70, 12, 0x2F, "Menu", 0, nullptr), 39);
    EXPECT_EQ(row_text(12, 39, 4), "Menu");
    EXPECT_EQ(attr_at(12, 42), 0x2F);
    EXPECT_EQ(txt_state().row, 12);
    EXPECT_EQ(txt_state().column, 43);
    EXPECT_EQ(txt_centre(0, 79, 0, 0x07, "abc", 0, nullptr), 39 - 1 + 1);
}

TEST_F(TextFlow, WidthCountsEachKindOfCharacter) {
    EXPECT_EQ(txt_width("a b\t|^"), 7);
    txt_state().char_gap = 1;
    txt_state().space_width = 2;
    // The wider space makes 7 into 8, and each of the six characters, markup included, adds a gap
    // of 1.
    EXPECT_EQ(txt_width("a b\t|^"), 8 + 6);
    EXPECT_EQ(txt_width(""), 0);
}

// The bar goes to column 0 although the left margin is 10.
TEST_F(TextFlow, WriteContinuesAtColumnZeroOfTheNextRow) {
    txt_write(30, 5, 0x1F, "ab|cd", 0);
    EXPECT_EQ(row_text(5, 30, 3), "ab.");
    EXPECT_EQ(row_text(6, 0, 3), "cd.");
    EXPECT_EQ(attr_at(6, 1), 0x1F);
}

TEST_F(TextFlow, WriteCaretTildeAndFlags) {
    txt_write(50, 9, 0x1F, "xy^z~", 0);
    // This writer stores a tilde as character 7, where the flow shows a bar.
    EXPECT_EQ(row_text(9, 0, 2), "z\x07");
    EXPECT_EQ(row_text(9, 50, 2), "xy");
    txt_write(60, 9, 0x4E, "kept", txt_chars_only);
    EXPECT_EQ(row_text(9, 60, 4), "kept");
    EXPECT_EQ(attr_at(9, 60), 0x07);
    // The writer leaves the pen of the flow alone and does not wrap.
    EXPECT_EQ(txt_state().column, 0);
    txt_write(78, 0, 0x07, "abc", 0);
    // Column 80 of row 0 and column 0 of row 1 are the same cell, at byte 160.
    EXPECT_EQ(char_at(1, 0), 'c');   // the third cell lies past the row's end
}

TEST_F(TextFlow, ParagraphIntoACellRecord) {
    display::CellRecord* r = display::tcp_make_buffer(10, 5, 30, 3);
    display::tcp_fill(r, ' ', 0x90);
    // The pause is on, so the time check means something: 47 pauses of 10 ms would take 470,000
    // microseconds.
    txt_state().typing_pause = 1;
    // Margins are screen columns. The record starts at column 10, so text at 12 is indented by two
    // cells. "for" with its space just fits, 33 + 3 = 36, and "you." wraps.
    txt_state().left_margin = 12;
    txt_state().right_margin = 36;
    txt_state().column = 12;
    txt_state().row = 5;
    txt_state().attribute = 0x9F;
    const uint64_t before = host.now;
    txt_paragraph("Saving early lets compound growth work for you.", r);
    EXPECT_LT(host.now - before, 100'000u) << "no typing pause into a record (47 cells)";
    auto padded = [](std::string t) { return t + std::string(30 - t.size(), ' '); };
    EXPECT_EQ(record_row(r, 0), padded("  Saving early lets"));
    EXPECT_EQ(record_row(r, 1), padded("  compound growth work for"));
    EXPECT_EQ(record_row(r, 2), padded("  you."));
    EXPECT_EQ(r->cells()[(0 * 30 + 2) * 2 + 1], 0x9F);
    EXPECT_EQ(row_text(5, 10, 30), std::string(30, '.')) << "nothing on the screen";
    display::tcp_kill(r);
}
