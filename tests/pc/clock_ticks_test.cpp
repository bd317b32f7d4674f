/*
 * Checks the PC timer's tick count, its BIOS time of day and the delay against a simulated host
 * clock. Tests set host.now in microseconds and the ticks follow from it, so no real time passes.
 * Two counts run side by side: clock_ticks starts at 0 at the machine reset, while the time of day
 * starts at a configured value, wraps at midnight and can be set through interrupt 1Ah.
 */
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeHost;

// Function 0 returns the time of day in CX:DX and the midnight flag in AL; function 1 sets the
// time from CX:DX.
pc::Regs int1a(uint8_t function, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ah(function);
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x1A, r);
    return r;
}

uint32_t tod_of(const pc::Regs& r) { return (uint32_t{r.cx} << 16) | r.dx; }

class Clock : public ::testing::Test {
protected:
    FakeHost host;
    // Resets the machine on the same host, so the present host.now becomes tick 0; tests call it
    // again to restart at another moment or value.
    void start(uint32_t start_ticks_of_day = 0x0F0000) {
        pc::Config config;
        config.start_ticks_of_day = start_ticks_of_day;
        test_support::fresh_machine(host, config);
    }
    void SetUp() override { start(); }
};

TEST_F(Clock, TickStartsAreExactFloorsWithoutDrift) {
    struct Case {
        uint32_t tick;
        uint64_t us;
    };
    // floor(n * 65536e6 / 1193182)
    constexpr Case cases[] = {
        {0, 0}, {1, 54925}, {2, 109850}, {18, 988657}, {19, 1043582},
        {145, 7964183}, {146, 8019108}, {1193182, 65'536'000'000ull},
        {0x1800B0, 86'399'853'031ull},
        {0xFFFFFFFFu, 235'902'801'622'149ull},
    };
    // Rounding a single tick and multiplying would drift: 19 * 54925 is 1043575, while the exact
    // floor is 1043582.
    for (const Case& c : cases) EXPECT_EQ(pc::clock_tick_time_us(c.tick), c.us) << c.tick;
}

TEST_F(Clock, TicksChangeExactlyWhereTicksBegin) {
    for (uint32_t n : {1u, 2u, 37u, 145u, 146u, 1193182u, 1193183u, 0x1800B0u}) {
        host.now = pc::clock_tick_time_us(n);
        EXPECT_EQ(pc::clock_ticks(), n);
        // One microsecond before a tick begins, the previous one must still be counted.
        host.now -= 1;
        EXPECT_EQ(pc::clock_ticks(), n - 1);
    }
    host.now = 8'000'000;
    EXPECT_EQ(pc::clock_ticks(), 145u);
    host.now = 2'000'000;
    EXPECT_EQ(pc::clock_ticks(), 36u);
}

TEST_F(Clock, CountsFromTheMachineResetNotFromTheHostStart) {
    host.now = 5'000'000;
    start();
    EXPECT_EQ(pc::clock_ticks(), 0u);
    // The result is an absolute host time: the reset at 5,000,000 plus 54,925.
    EXPECT_EQ(pc::clock_tick_time_us(1), 5'054'925u);
    host.now = 5'000'000 + 8'000'000;
    EXPECT_EQ(pc::clock_ticks(), 145u);
}

TEST_F(Clock, DelayLetsHostTimePassAndEndsAnIdleRun) {
    pc::clock_delay_ms(500);
    EXPECT_EQ(host.now, 500'000u);
    pc::clock_delay_ms(0);
    EXPECT_EQ(host.now, 500'000u);
    // 500,000 / 54,925.4 is 9.1, so nine whole ticks have passed.
    EXPECT_EQ(pc::clock_ticks(), 9u);
}

TEST_F(Clock, TimeOfDayCarriesAcrossMidnightAndFlagsItOnce) {
    // A day has 0x1800B0 ticks; starting two short of it, three ticks lead past midnight to 1.
    start(0x1800B0 - 2);
    pc::Regs r = int1a(0);
    EXPECT_EQ(tod_of(r), 0x1800B0u - 2);
    EXPECT_EQ(r.al(), 0);
    host.now = pc::clock_tick_time_us(3);
    EXPECT_EQ(pc::clock_ticks_of_day(), 1u);
    EXPECT_EQ(pc::clock_ticks(), 3u);  // the run-time count goes on
    r = int1a(0);
    EXPECT_EQ(tod_of(r), 1u);
    EXPECT_NE(r.al(), 0);
    // Reading the time clears the flag, so the second read at the same moment finds 0.
    r = int1a(0);
    EXPECT_EQ(r.al(), 0);  // reported once
    // A whole day later the flag comes once more.
    host.now = pc::clock_tick_time_us(3 + 0x1800B0);
    r = int1a(0);
    EXPECT_EQ(tod_of(r), 1u);
    EXPECT_NE(r.al(), 0);
}

TEST_F(Clock, StartValueAtOrBeyondADayIsTakenModuloADay) {
    start(0x1800B0 + 5);
    EXPECT_EQ(pc::clock_ticks_of_day(), 5u);
}

TEST_F(Clock, SettingTheTimeOfDayMovesOnlyTheTimeOfDay) {
    host.now = pc::clock_tick_time_us(100);
    // CX is the high word, so 0x0017:0x0000 is 0x170000; ten ticks later the clock reads 0x17000A.
    int1a(1, 0x0017, 0x0000);
    EXPECT_EQ(pc::clock_ticks_of_day(), 0x170000u);
    EXPECT_EQ(pc::clock_ticks(), 100u);
    host.now = pc::clock_tick_time_us(110);
    pc::Regs r = int1a(0);
    EXPECT_EQ(tod_of(r), 0x17000Au);
    EXPECT_EQ(r.al(), 0);
    // Set to just before midnight: crossing it still raises the flag.
    int1a(1, 0x0018, 0x00AF);
    // Two ticks on from 0x1800AF: the first wraps to 0, the second gives 1.
    host.now = pc::clock_tick_time_us(112);
    r = int1a(0);
    EXPECT_EQ(tod_of(r), 1u);
    EXPECT_NE(r.al(), 0);
}

TEST_F(Clock, SecondsForSeedsAdvanceWithHostTime) {
    const uint32_t s0 = pc::clock_seconds();
    EXPECT_GT(s0, 700'000'000u);  // a plausible 1992 date
    host.now = 3'500'000;
    EXPECT_EQ(pc::clock_seconds(), s0 + 3);
    // The reset happens at 3.5 seconds of host time, so none has elapsed when the seconds are read
    // again.
    start();
    host.now = 3'500'000;
    EXPECT_EQ(pc::clock_seconds(), s0);  // counted from the reset, same every run
}

} // namespace
