/*
 * Checks the keyboard buffer from both ends: keys enter through keyboard_push() or are typed by
 * the fake host, and leave through BIOS interrupt 0x16. Function 0 takes a key, waiting through
 * the host if there is none, function 1 only looks, and function 2 gives the shift state. The
 * break flag is kept apart from the buffered keys, so reading keys doesn't clear it. The fixture
 * sets up a fresh machine for each test, as the buffer is shared state.
 */
#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeHost;

// Returns the registers as the interrupt left them: the character in AL, the scan code in AH and,
// for function 1, ZF set when no key waits.
pc::Regs int16(uint8_t function) {
    pc::Regs r;
    r.ah(function);
    pc::int86(0x16, r);
    return r;
}

class KeyboardBuffer : public ::testing::Test {
protected:
    FakeHost host;
    void SetUp() override { test_support::fresh_machine(host); }
};

TEST_F(KeyboardBuffer, KeepsFifteenKeysInOrderAndLosesTheSixteenth) {
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::keyboard_push('a' + i, 0x10 + i)) << i;
    EXPECT_FALSE(pc::keyboard_push('z', 0x2C));
    EXPECT_EQ(pc::keyboard_pending(), 15u);
    for (int i = 0; i < 15; ++i) {
        const pc::Regs r = int16(0);
        EXPECT_EQ(r.al(), 'a' + i);
        EXPECT_EQ(r.ah(), 0x10 + i);
    }
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    // The ring wraps: room again for a full buffer.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::keyboard_push('0', 0x0B));
    EXPECT_FALSE(pc::keyboard_push('1', 0x02));
}

TEST_F(KeyboardBuffer, StatusShowsTheNextKeyWithoutTakingIt) {
    pc::keyboard_push(0, 0x3B);  // F1
    pc::keyboard_push('x', 0x2D);
    for (int i = 0; i < 2; ++i) {
        const pc::Regs r = int16(1);
        EXPECT_FALSE(r.zf);
        // Scan code 0x3B in the high byte and character 0 in the low one, the form of a key that
        // has no character.
        EXPECT_EQ(r.ax, 0x3B00);
    }
    EXPECT_EQ(pc::keyboard_pending(), 2u);
    EXPECT_EQ(int16(0).ax, 0x3B00);
    EXPECT_EQ(int16(1).ax, 0x2D00 | 'x');
    EXPECT_EQ(int16(0).ax, 0x2D00 | 'x');
    EXPECT_TRUE(int16(1).zf);
}

TEST_F(KeyboardBuffer, ReadBlocksThroughTheHostUntilAKeyComes) {
    host.keys = {{'q', 0x10}, {'w', 0x11}};
    EXPECT_EQ(int16(0).ax, 0x1000 | 'q');
    EXPECT_EQ(host.keys.size(), 1u);  // one key typed per wait, not all of them
    EXPECT_EQ(int16(0).ax, 0x1100 | 'w');
    // Nothing left to type: the fake host ends the run.
    try {
        // Only the exception is a pass; without it a read that returned with no key would go
        // unnoticed.
        int16(0);
        FAIL() << "read returned without a key";
    } catch (const pc::Exit& e) {
        EXPECT_EQ(e.status, 3);
    }
}

TEST_F(KeyboardBuffer, CtrlBreakIsAZeroEntryAndRaisesTheBreakFlag) {
    EXPECT_FALSE(pc::keyboard_break_pending());
    EXPECT_TRUE(pc::keyboard_push(0, 0));
    EXPECT_TRUE(pc::keyboard_break_pending());
    const pc::Regs status = int16(1);
    EXPECT_FALSE(status.zf);
    EXPECT_EQ(status.ax, 0);
    pc::Regs r;
    // This works out to 0x00FF: function 0 with a filled AL, so the 0 expected below proves that
    // both halves were overwritten.
    r.ax = 0xFFFF & ~0xFF00;  // AH 0, AL garbage
    pc::int86(0x16, r);
    EXPECT_EQ(r.ax, 0);
    EXPECT_TRUE(pc::keyboard_break_pending());  // reading the key does not clear the flag
    pc::keyboard_clear_break();
    EXPECT_FALSE(pc::keyboard_break_pending());
}

TEST_F(KeyboardBuffer, CtrlBreakIntoAFullBufferStillRaisesTheFlag) {
    for (int i = 0; i < 15; ++i) pc::keyboard_push('a', 0x1E);
    // The entry itself is lost, as false says, but the break must still get through when a program
    // has stopped reading keys.
    EXPECT_FALSE(pc::keyboard_push(0, 0));
    EXPECT_TRUE(pc::keyboard_break_pending());
}

TEST_F(KeyboardBuffer, ShiftStateIsZeroAndResetEmptiesEverything) {
    pc::keyboard_push('a', 0x1E);
    pc::keyboard_push(0, 0);
    pc::Regs r;
    // AH 2 asks for the shift state, and AL starts as 0xFF so that a call that changed nothing
    // would be caught.
    r.ax = 0x02FF;
    pc::int86(0x16, r);
    EXPECT_EQ(r.al(), 0);
    EXPECT_EQ(pc::keyboard_pending(), 2u);  // function 2 takes nothing
    pc::keyboard_reset();
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    EXPECT_FALSE(pc::keyboard_break_pending());
}

} // namespace
