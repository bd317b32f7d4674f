// Cell records: the header a new record gets, capturing the screen, filling, freeing,
// and the library errors of failed allocations.
#include "cell_picture_fixture.h"

using namespace display;
using namespace cell_test;

namespace {

// Checks records made in memory, without picture files: tcp_make gives a header alone,
// tcp_make_buffer adds the cells, and tcp_get also fills them from text memory. The expected bytes
// and cell positions are worked out by hand from the rectangle. Failures are forced through
// tcp_fail_allocations_after, which has to be switched off again before later allocations can
// succeed.
class CellRecords : public CellPictureTest {};

} // namespace

TEST_F(CellRecords, MakeBuildsTheHeaderWithoutBuffers) {
    CellRecord* r = tcp_make(3, 4, 20, 6);
    ASSERT_NE(r, nullptr);
    // Words are low byte first: position 3 and 4, size 20 and 6, row length 40 bytes, then a count
    // and a length of 120 for each stream. The stream offsets at bytes 22 and 30 are still 0 here.
    const std::array<uint8_t, 32> expected = {
        0xDE, 0xAD, 0x1B, 0x0F, 0, 0, 3, 0, 4, 0, 20, 0, 6, 0, 40, 0,
        0,    0,    120,  0,    120, 0, 0, 0, 0, 0, 120, 0, 120, 0, 0, 0};
    EXPECT_EQ(r->header.bytes, expected);
    EXPECT_EQ(r->chars, nullptr);
    EXPECT_EQ(r->attrs, nullptr);
    EXPECT_EQ(r->cells(), nullptr);
    EXPECT_EQ(tcp_kill(r), 0);
}

TEST_F(CellRecords, MakeBufferAllocatesTheCellsWithTwoToSpare) {
    CellRecord* r = tcp_make_buffer(0, 0, 80, 25);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cells_size, 4000u);
    ASSERT_NE(r->cells(), nullptr);
    // The cells start two bytes into their block, so cell_block and not cells() is the start of
    // the allocation.
    EXPECT_EQ(r->cells(), r->cell_block.get() + 2);
    tcp_fill(r, ' ', 0x90);
    for (std::size_t i = 0; i < r->cells_size; i += 2) {
        ASSERT_EQ(r->cells()[i], ' ');
        ASSERT_EQ(r->cells()[i + 1], 0x90);
    }
    tcp_kill(r);
}

TEST_F(CellRecords, GetCopiesTheRectangleRowByRow) {
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c) {
            // Each screen cell holds its own column as character and row as attribute, so a copied
            // cell tells where it came from.
            pc::poke(0xB800, static_cast<uint16_t>(row * 160 + c * 2), static_cast<uint8_t>(c));
            pc::poke(0xB800, static_cast<uint16_t>(row * 160 + c * 2 + 1), static_cast<uint8_t>(row));
        }
    // Columns 70 to 79 and rows 22 to 24 end exactly at the screen's lower right corner, so a
    // wrong row step would show in the last cells.
    CellRecord* r = tcp_get(70, 22, 10, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x(), 70);
    EXPECT_EQ(r->y(), 22);
    ASSERT_EQ(r->cells_size, 60u);
    EXPECT_EQ(r->cells()[0], 70);
    EXPECT_EQ(r->cells()[1], 22);
    EXPECT_EQ(r->cells()[(1 * 10 + 9) * 2], 79);
    EXPECT_EQ(r->cells()[(2 * 10 + 3) * 2 + 1], 24);

    // Put back elsewhere on the screen, the same cells appear there.
    fill_background();
    r->header.set_x(0);
    r->header.set_y(0);
    tcp_disp(r, 0, 0);
    EXPECT_EQ(char_at(0, 0), 70);
    EXPECT_EQ(char_at(2, 9), 79);
    EXPECT_EQ(attr_at(2, 9), 24);
    // Column 10 is the first one right of the moved rectangle and must stay untouched.
    EXPECT_EQ(char_at(0, 10), background_char);
    tcp_kill(r);
}

TEST_F(CellRecords, KillOfNullIsIgnored) { EXPECT_EQ(tcp_kill(nullptr), 0); }

TEST_F(CellRecords, FillOfARecordWithoutCellsDoesNothing) {
    CellRecord* r = tcp_make(0, 0, 4, 4);
    tcp_fill(r, 'x', 0x1F);
    tcp_fill(nullptr, 'x', 0x1F);
    EXPECT_EQ(r->cells(), nullptr);
    tcp_kill(r);
}

// With 0 allowed the record itself fails; with 1 the record succeeds and its cells fail.
struct AllocationCase {
    const char* what;
    int allowed;          // allocations that succeed first
    bool (*run)();        // true when the call gave a record
    const char* shown;    // the last report on the screen
};

TEST_F(CellRecords, FailedAllocationsGiveTheirLibraryErrors) {
    const AllocationCase cases[] = {
        {"make, record", 0, [] { return tcp_make(0, 0, 2, 2) != nullptr; }, "BKL Error (tcp_make): No memory for hdr"},
        {"make_buffer, record", 0, [] { return tcp_make_buffer(0, 0, 2, 2) != nullptr; },
         "BKL Error (tcp_make_buffer): No memory for clip"},
        {"make_buffer, cells", 1, [] { return tcp_make_buffer(0, 0, 2, 2) != nullptr; },
         "BKL Error (tcp_make_buffer): No memory for clip"},
        {"get, cells", 1, [] { return tcp_get(0, 0, 2, 2) != nullptr; }, "BKL Error (tcp_get): No memory for clip"},
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.console.clear();
        // Two keys leave room for a call that reports more than once; what remains is dropped at
        // the end of the round.
        type_keys(2);
        tcp_fail_allocations_after(c.allowed);
        EXPECT_FALSE(c.run());
        tcp_fail_allocations_after(-1);
        EXPECT_TRUE(console_has(c.shown)) << host.console;
        host.keys.clear();
    }
}

TEST_F(CellRecords, RectanglesBeyondWhatAHeaderCountsAreRefused) {
    type_keys(2);
    // 300 * 300 is 90000 cells, more than the 65535 that a 16-bit header word can hold.
    EXPECT_EQ(tcp_make_buffer(0, 0, 300, 300), nullptr);
    EXPECT_EQ(lib_error_get(), 6);
    EXPECT_EQ(tcp_make_buffer(0, 0, -1, 3), nullptr);
}

TEST_F(CellRecords, InErrorModeZeroAFailureEndsTheProgram) {
    lib_error_mode(0);
    type_keys(1);
    tcp_fail_allocations_after(0);
    // Stays -1 if no exit is thrown, so the check below fails in that case too.
    int status = -1;
    try {
        tcp_make(0, 0, 1, 1);
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
}
