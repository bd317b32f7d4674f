/*
 * Checks when polling for a key with interrupt 0x16 function 1 makes the machine idle through the
 * host instead of spinning. Two rules are covered: the fourth empty poll in a row idles, and
 * polling with delays in between idles after 60 seconds. Time is the fake host's `now`, which
 * delays and idles move forward, so a minute passes without real waiting.
 */
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeHost;

bool poll_empty() {
    pc::Regs r;
    r.ah(1);
    pc::int86(0x16, r);
    return r.zf;
}

// Takes the key out of the buffer, or waits for the host to type one, and also restarts the
// 60-second count.
uint16_t read_key() {
    pc::Regs r;
    r.ah(0);
    pc::int86(0x16, r);
    return r.ax;
}

class KeyboardIdle : public ::testing::Test {
protected:
    FakeHost host;
    void SetUp() override { test_support::fresh_machine(host); }
};

TEST_F(KeyboardIdle, FourthEmptyPollInARowIdlesUntilTheNextTick) {
    host.now = 100'000;  // inside tick 1
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 0);   // a pause that checks twice is no waiting loop
    EXPECT_EQ(host.now, 100'000u);
    EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 1);
    EXPECT_EQ(host.now, pc::clock_tick_time_us(2));
    EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 2);
    EXPECT_EQ(host.now, pc::clock_tick_time_us(3));
}

TEST_F(KeyboardIdle, DelayOrReadBetweenPollsIsNoIdleLoop) {
    EXPECT_TRUE(poll_empty());
    pc::clock_delay_ms(1);
    EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 0);

    host.keys = {{'a', 0x1E}};
    EXPECT_EQ(read_key(), 0x1E00 | 'a');
    EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 0);
}

TEST_F(KeyboardIdle, PollThatFindsAKeyEndsTheRun) {
    EXPECT_TRUE(poll_empty());
    pc::keyboard_push('k', 0x25);
    EXPECT_FALSE(poll_empty());
    EXPECT_EQ(read_key(), 0x2500 | 'k');
    EXPECT_TRUE(poll_empty());
    EXPECT_EQ(host.idles, 0);
}

TEST_F(KeyboardIdle, KeyTypedDuringTheIdleIsSeenByThatPoll) {
    host.keys = {{'y', 0x15}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(poll_empty());
    // The fourth poll idles, the host types the key meanwhile, and the poll looks again before it
    // answers, so the key isn't reported one poll late.
    EXPECT_FALSE(poll_empty());
    EXPECT_EQ(host.idles, 1);
    EXPECT_EQ(read_key(), 0x1500 | 'y');
}

TEST_F(KeyboardIdle, PollingBetweenDelaysIdlesAfterSixtySeconds) {
    host.keys = {{' ', 0x39}};
    int rounds = 0;
    while (poll_empty()) {
        pc::clock_delay_ms(10);
        // At 10 ms a round, 60 seconds take about 6,000 rounds; the cap turns an idle that never
        // comes into a failure instead of an endless loop.
        ASSERT_LT(++rounds, 10'000);
    }
    EXPECT_EQ(host.idles, 1);
    EXPECT_GE(host.now, 60'000'000u);
    EXPECT_LT(host.now, 60'020'000u);
}

TEST_F(KeyboardIdle, SixtySecondsCountFromTheLastReadAndFromTheLastIdle) {
    auto poll_for = [](uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 10) {
            poll_empty();
            pc::clock_delay_ms(10);
        }
    };
    poll_for(50'000);
    host.keys = {{'a', 0x1E}};
    read_key();
    poll_for(50'000);
    EXPECT_EQ(host.idles, 0);
    // 50 s and 10.1 s make 60.1 s since the read. About 0.1 s of that follows the idle, so 59 s
    // more stays short of 60, and the last 2 s pass it.
    poll_for(10'100);
    EXPECT_EQ(host.idles, 1);  // 60 s after the read
    poll_for(59'000);
    EXPECT_EQ(host.idles, 1);  // the idle starts the next 60 s
    poll_for(2'000);
    EXPECT_EQ(host.idles, 2);
}

} // namespace
