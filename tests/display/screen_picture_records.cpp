// Picture records: making, capturing, copying, freeing, the check before drawing, screen
// positions and the saved whole screen.
#include "screen_picture_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace display;
using namespace scp_test;

namespace {

// A new record has its full header and a data buffer sized for its rows. The words are stored low
// byte first. x is rounded down to a multiple of 4 because a byte holds four pixels, so 6 is
// stored as 4. 13 pixels need 4 bytes a row, and 7 rows of 4 give the length 28.
TEST(ScpMake, BuildsTheHeaderInItsFileLayout) {
    PictureBench bench;
    Picture* p = scp_make(6, 10, 13, 7);
    ASSERT_NE(p, nullptr);
    const Bytes want = {0x07, 'B', 'K', 'L', 0x1A, 4, 0, 10, 0, 13, 0, 7, 0, 4, 0, 'A', 1, 28, 0};
    EXPECT_EQ(Bytes(p->header.bytes.begin(), p->header.bytes.end()), want);
    EXPECT_EQ(p->data_size, 28u);
    EXPECT_EQ(scp_kill(p), 0);
}

TEST(ScpMake, RefusesASizeTheHeaderCannotHold) {
    PictureBench bench;
    // With mode 1 a reported error comes back as a return value and a code that can be read.
    // Without it the program ends, as the standard-setting test below shows.
    lib_error_mode(1);
    bench.type_keys(2);
    // 320 pixels take 80 bytes, and 80 times 4000 is far above 65,535, the most the header's
    // 16-bit length word can hold.
    EXPECT_EQ(scp_make(0, 0, 320, 4000), nullptr);   // 320,000 bytes
    EXPECT_EQ(lib_error_get(), 6);
    EXPECT_EQ(scp_make(0, 0, 8, -1), nullptr);
    EXPECT_NE(bench.host.console.find("BKL Error (scp_make): No memory for clip"), std::string::npos);
}

TEST(ScpGet, CopiesTheRectangleRowByRowAcrossBothBanks) {
    PictureBench bench;
    // The pattern makes the captured bytes run on without a gap: row 3, column 2 gives 3 * 3 + 2 =
    // 11 and row 5, column 4 gives 19. A wrong row, column or bank would break the sequence.
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) set_screen_byte(row, c, static_cast<uint8_t>(row * 3 + c));
    Picture* p = scp_get(9, 3, 10, 3);   // x rounds down to 8: byte columns 2..4, rows 3..5
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.x(), 8);
    EXPECT_EQ(p->header.row_bytes(), 3);
    const Bytes want = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(Bytes(p->data.get(), p->data.get() + 9), want);

    // What scp_get kept goes back with the plain copy.
    fill_screen(0);
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 0), 0);
    for (int r = 3; r <= 5; ++r)
        for (int c = 2; c <= 4; ++c) EXPECT_EQ(screen_byte(r, c), r * 3 + c);
    // Column 5 is the first one right of the picture, so it must keep the fill value.
    EXPECT_EQ(screen_byte(3, 5), 0);
    scp_kill(p);
}

TEST(ScpCopy, GivesAnIndependentRecord) {
    PictureBench bench;
    Picture* p = numbered_picture(16, 20, 3, 2);
    Picture* q = scp_copy(p);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->header.bytes, p->header.bytes);
    EXPECT_EQ(Bytes(q->data.get(), q->data.get() + 6), Bytes(p->data.get(), p->data.get() + 6));
    // Changing the source after the copy shows that the two records do not share one data buffer.
    // Both therefore have to be freed.
    p->data[0] = 99;
    EXPECT_EQ(q->data[0], 1);
    scp_kill(p);
    scp_kill(q);
}

TEST(ScpKill, NullRecordAndRecordWithoutData) {
    PictureBench bench;
    lib_error_mode(1);
    bench.type_keys(2);
    EXPECT_EQ(scp_kill(nullptr), -1);
    EXPECT_EQ(lib_error_get(), 1);
    EXPECT_NE(bench.host.console.find("BKL Error (scp_kill): Null clip"), std::string::npos);

    Picture* p = scp_make(0, 0, 4, 1);
    // Dropping the buffer leaves a record whose header is intact, so only the data check can
    // refuse it, with code 2 instead of 1.
    p->data.reset();
    EXPECT_EQ(scp_kill(p), -1);
    EXPECT_EQ(lib_error_get(), 2);
    EXPECT_NE(bench.host.console.find("BKL Error (scp_kill): Null clip data"), std::string::npos);
    delete p;   // scp_kill left it alone
}

TEST(ScreenAddr, BothModesAndARefusedMode) {
    PictureBench bench;
    struct Case {
        int row, column, mode, offset;
    };
    // In mode 1 odd rows lie 0x2000 higher and each bank holds every second row, so row 2, column
    // 5 is 80 + 5 = 85. In mode 0 a row is 160 bytes and the column counts bytes, not cells. Row
    // 26 falls in a second block at 8192, one row after its start.
    const Case cases[] = {
        {0, 0, 1, 0},       {1, 0, 1, 0x2000},           {2, 5, 1, 85},
        {199, 79, 1, 0x2000 + 99 * 80 + 79},             {3, 5, 0, 3 * 160 + 5},
        {26, 2, 0, 160 + 2 + 8192},
    };
    for (const Case& k : cases) EXPECT_EQ(screen_addr(k.row, k.column, k.mode), k.offset) << k.row << "," << k.mode;
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(screen_addr(0, 0, 2), -1);
    EXPECT_EQ(lib_error_get(), 12);
    EXPECT_NE(bench.host.console.find("BKL Error (screen_addr): Parameter error"), std::string::npos);
}

// A record that fails the check is reported and not drawn.
TEST(ScpDispCheck, RefusesDamagedRecords) {
    struct Case {
        const char* what;
        std::function<void(Picture&)> damage;
    };
    // Each entry spoils a good record of 3 rows by 3 bytes, to show that its own check is enough
    // for a refusal.
    const Case cases[] = {
        {"signature", [](Picture& p) { p.header.bytes[3] = 'k'; }},
        {"no rows", [](Picture& p) { p.header.set_word(scp_off_height, 0); }},
        {"rows past the buffer", [](Picture& p) {
             // 201 rows of 80 bytes make 16,080, just over the 16,000 bytes of a full screen.
             p.header.set_word(scp_off_height, 201);
             p.header.set_word(scp_off_row_bytes, 80);
         }},
        {"stored length past the buffer", [](Picture& p) { p.header.set_word(scp_off_length, 16001); }},
        {"x off the screen", [](Picture& p) { p.header.set_word(scp_off_x, 320); }},
        {"y off the screen", [](Picture& p) { p.header.set_word(scp_off_y, 200); }},
        {"rows longer than the data", [](Picture& p) { p.header.set_word(scp_off_height, 9); }},
        {"no data", [](Picture& p) { p.data.reset(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PictureBench bench;
        lib_error_mode(1);
        bench.type_keys(1);
        Picture* p = numbered_picture(0, 0, 3, 3);
        k.damage(*p);
        EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 0), -1);
        EXPECT_EQ(lib_error_get(), 13);
        EXPECT_NE(bench.host.console.find("BKL Error (scp_disp): Corrupted data"), std::string::npos);
        // The numbered picture would have put 1, 2, 3 at the start of the top row, so finding
        // other values there shows that nothing was drawn.
        for (int c = 0; c < 3; ++c) EXPECT_NE(screen_byte(0, c), c + 1);
        // scp_kill refuses a record without data and does not free it, so this one has to be
        // deleted directly.
        if (!p->data) {
            delete p;
        } else {
            scp_kill(p);
        }
    }
}

// Drawing must still succeed with these two bytes changed. A stricter check would refuse records
// that are accepted now.
TEST(ScpDispCheck, TheFifthSignatureByteAndTheKindByteAreNotChecked) {
    PictureBench bench;
    Picture* p = numbered_picture(0, 0, 2, 1);
    p->header.bytes[4] = 0;
    p->header.bytes[scp_off_one] = 7;
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(screen_byte(0, 1), 2);
    scp_kill(p);
}

TEST(ScpDispCheck, ANullRecordIsReported) {
    PictureBench bench;
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(scp_disp(nullptr, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(lib_error_get(), 1);
}

// lib_error_mode is left alone here, so the failed check ends the program with status 1 instead of
// returning -1.
TEST(ScpDispCheck, AFailedCheckEndsTheProgramInTheStandardSetting) {
    PictureBench bench;
    bench.type_keys(1);
    Picture* p = numbered_picture(0, 0, 2, 1);
    p->header.bytes[0] = 0;
    EXPECT_EQ(PictureBench::exit_status([&] { scp_disp(p, 0, 0, 0, 0, 0); }), 1);
    scp_kill(p);
}

TEST(EntireScreen, SaveAndRedraw) {
    PictureBench bench;
    // Row XOR column varies along both axes, so a shifted or swapped row would show in the
    // comparison.
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) set_screen_byte(row, c, static_cast<uint8_t>(row ^ c));
    const Bytes before = screen_bytes();
    save_entire_screen();
    save_entire_screen();   // replaces the first, which is freed
    fill_screen(0x55);
    redraw_entire_screen();
    EXPECT_EQ(screen_bytes(), before);
}

// Nothing has been saved on this fresh bench, and the redraw ends the program instead of returning
// an error.
TEST(EntireScreen, RedrawWithoutASavedScreenEndsTheProgram) {
    PictureBench bench;
    bench.type_keys(1);
    EXPECT_EQ(PictureBench::exit_status([] { redraw_entire_screen(); }), 1);
    EXPECT_NE(bench.host.console.find("OUT_OF_MEMORY:  redraw_entire_screen."), std::string::npos);
}

} // namespace
