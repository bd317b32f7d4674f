// Single cells of text-mode output: txt_put_at and txt_putc on the screen and into cell
// records, the markup they act on, and the typing pause.
#include "text_mode_fixture.h"

#include <vector>

using namespace text;
using namespace text_test;

namespace {

// Puts characters one at a time on the screen and into cell records, then compares video memory,
// record bytes and the shared pen state with exact values. The fixture hands each test a screen of
// dots with attribute 0x07, a reset pen and the typing pause off, so an untouched cell still reads
// as a dot. The pause tests bring the pause back with txt_state_reset, and one of them also swaps
// in a host that logs the waits.
class TextCells : public TextModeTest {};

} // namespace

TEST_F(TextCells, PutAtWritesOneCellAndLeavesThePen) {
    txt_state().column = 5;
    txt_put_at(40, 12, 0x1F, 'Q', 0, nullptr);
    EXPECT_EQ(char_at(12, 40), 'Q');
    EXPECT_EQ(attr_at(12, 40), 0x1F);
    EXPECT_EQ(txt_state().column, 5);
    txt_put_at(41, 12, 0x1F, '~', 0, nullptr);
    EXPECT_EQ(char_at(12, 41), '|');
    // With txt_chars_only the 0x4E is dropped and the cell keeps the 0x07 of the fixture's fill.
    txt_put_at(42, 12, 0x4E, 'k', txt_chars_only, nullptr);
    EXPECT_EQ(char_at(12, 42), 'k');
    EXPECT_EQ(attr_at(12, 42), 0x07);
}

// The position passed in differs from the pen, so the effects can be told apart: the caret makes
// the pen's column 25 the left margin, the tab adds 4 to the pen, and the bar returns it to that
// margin one row down.
TEST_F(TextCells, PutAtMarkupActsOnThePenNotThePosition) {
    txt_state().column = 25;
    txt_state().row = 3;
    txt_put_at(70, 20, 0x07, '^', 0, nullptr);
    EXPECT_EQ(txt_state().left_margin, 25);
    txt_put_at(70, 20, 0x07, '\t', 0, nullptr);
    EXPECT_EQ(txt_state().column, 29);
    txt_put_at(70, 20, 0x07, '|', 0, nullptr);
    EXPECT_EQ(txt_state().column, 25);
    EXPECT_EQ(txt_state().row, 4);
    EXPECT_EQ(char_at(20, 70), '.') << "no cell is written";
}

TEST_F(TextCells, PutcAdvancesThePen) {
    txt_state().column = 10;
    txt_state().row = 2;
    txt_state().attribute = 0x2A;
    txt_putc('a', nullptr);
    EXPECT_EQ(txt_state().column, 11);
    txt_putc('\t', nullptr);
    EXPECT_EQ(txt_state().column, 16) << "a tab moves 5 columns with no gap";
    // The gap is added to the advance of a glyph: 16 + 1 + 2 = 19.
    txt_state().char_gap = 2;
    txt_putc('b', nullptr);
    EXPECT_EQ(char_at(2, 16), 'b');
    EXPECT_EQ(attr_at(2, 16), 0x2A);
    EXPECT_EQ(txt_state().column, 19);
    txt_state().indent_column = 7;
    txt_putc('^', nullptr);
    EXPECT_EQ(txt_state().column, 7);
    EXPECT_EQ(txt_state().left_margin, 7);
    txt_putc('|', nullptr);
    EXPECT_EQ(txt_state().column, 7);
    EXPECT_EQ(txt_state().row, 3);
}

// Rows and columns are screen positions, not offsets into the record: this one covers columns 10
// to 13 and rows 5 and 6. The cases sit on both sides of its edges.
TEST_F(TextCells, CellRecordPutInsideAndOutside) {
    display::CellRecord* r = display::tcp_make_buffer(10, 5, 4, 2);
    display::tcp_fill(r, ' ', 0x90);
    struct Case {
        int row, column, result;
    };
    const Case cases[] = {{5, 10, 0}, {6, 13, 0}, {5, 9, -1}, {5, 14, -1}, {4, 10, -1}, {7, 10, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(cell_record_put('x', 0x1E, c.row, c.column, r), c.result);
    }
    EXPECT_EQ(r->cells()[0], 'x');
    EXPECT_EQ(r->cells()[1], 0x1E);
    // Two bytes a cell, character first: row 1, column 3 of a record 4 wide is cell 7, byte 14.
    EXPECT_EQ(r->cells()[(1 * 4 + 3) * 2], 'x');
    int written = 0;
    for (std::size_t i = 0; i < r->cells_size; i += 2) written += r->cells()[i] == 'x';
    EXPECT_EQ(written, 2) << "positions outside the record change nothing";

    EXPECT_EQ(cell_record_put_char('y', 5, 11, r), 0);
    EXPECT_EQ(r->cells()[2], 'y');
    // The character-only form leaves the attribute from the fill.
    EXPECT_EQ(r->cells()[3], 0x90);
    EXPECT_EQ(cell_record_put_char('y', 5, 8, r), -1);
    display::tcp_kill(r);

    display::CellRecord* bare = display::tcp_make(0, 0, 4, 4);
    EXPECT_EQ(cell_record_put('x', 7, 0, 0, bare), -1) << "a record without cells";
    EXPECT_EQ(cell_record_put('x', 7, 0, 0, nullptr), -1);
    display::tcp_kill(bare);
}

TEST_F(TextCells, PutIntoATargetKeepsAttributesWithTheFlag) {
    display::CellRecord* r = display::tcp_make_buffer(0, 0, 3, 1);
    display::tcp_fill(r, ' ', 0x90);
    txt_put_at(1, 0, 0x4F, 'a', txt_chars_only, r);
    txt_put_at(2, 0, 0x4F, 'b', 0, r);
    EXPECT_EQ(r->cells()[2], 'a');
    EXPECT_EQ(r->cells()[3], 0x90);
    EXPECT_EQ(r->cells()[5], 0x4F);
    EXPECT_EQ(char_at(0, 1), '.');
    display::tcp_kill(r);
}

TEST_F(TextCells, TypingPauseAfterEachScreenCell) {
    // The delays the program asks for, as lengths in microseconds (the beam waits of
    // the cell writes are shorter than a millisecond).
    struct DelayHost : test_support::FakeHost {
        std::vector<uint64_t> delays;
        void wait_until(uint64_t t) override {
            // The length has to be taken before the base call moves the clock.
            if (t >= now + 1000) delays.push_back(t - now);
            FakeHost::wait_until(t);
        }
    } delay_host;
    // The setup is repeated because the fixture prepared its own host; txt_state_reset comes last
    // and turns the pause on at 10 ms.
    test_support::fresh_machine(delay_host);
    display::video_state_reset();
    ui::keyboard_state_reset();
    display::video_set_mode(0);
    txt_state_reset();

    txt_flow(0, 0, 0x07, "ab c", 4, 0, nullptr);
    EXPECT_EQ(delay_host.delays, (std::vector<uint64_t>{10'000, 10'000, 10'000, 10'000})) << "four cells";

    delay_host.delays.clear();
    txt_state().typing_pause_amount = 25;
    txt_put_at(0, 1, 0x07, 'z', 0, nullptr);
    txt_put_at(0, 1, 0x07, '|', 0, nullptr);   // markup writes no cell and does not pause
    display::CellRecord* r = display::tcp_make_buffer(0, 0, 2, 2);
    txt_put_at(0, 1, 0x07, 'y', 0, r);         // nor does a cell into a record
    display::tcp_kill(r);
    EXPECT_EQ(delay_host.delays, (std::vector<uint64_t>{25'000}));
    // The local host ends with this test, so the machine goes back to the fixture's host, which
    // outlives it.
    test_support::fresh_machine(host);
}

TEST_F(TextCells, AWaitingKeySkipsThePauseAndStays) {
    // The fixture switched the pause off; without this reset the time check would pass for the
    // wrong reason. Two unskipped pauses would take 20,000 microseconds.
    txt_state_reset();
    pc::keyboard_push('x', 0x2D);
    const uint64_t before = host.now;
    txt_put_at(0, 0, 0x07, 'a', 0, nullptr);
    txt_putc('b', nullptr);
    EXPECT_LT(host.now - before, 1'000u);
    EXPECT_EQ(ui::key_ready(), 1) << "the key is left for the reader";
}
