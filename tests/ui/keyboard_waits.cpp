#include "pc/clock.h"
#include "support/fake_host.h"
#include "base/keyboard.h"
#include "host/headless.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

namespace {

class KeyWaits : public ::testing::Test {
protected:
    test_support::FakeHost host;
    void SetUp() override {
        test_support::fresh_machine(host);
        ui::keyboard_state_reset();
    }
    // Lets virtual time run on to the start of tick `tick`.
    void run_to_tick(uint32_t tick) { host.now = pc::clock_tick_time_us(tick); }
};

TEST_F(KeyWaits, TimeoutTicksFollowTheSecondsRule) {
    const std::pair<int, uint32_t> cases[] = {{2, 36}, {3, 54}, {5, 91}, {8, 145}};
    for (const auto& [seconds, ticks] : cases) {
        const uint32_t start = pc::clock_ticks();
        EXPECT_EQ(ui::key_wait_timed(seconds, 32), 32) << seconds;
        EXPECT_EQ(pc::clock_ticks() - start, ticks) << seconds;
    }
}

// The machine lets an idle poll run on to the next tick, so a wait whose deadline is
// already due may see a tick or two pass before its first look at the clock.
constexpr uint32_t idle_slack = 2;

TEST_F(KeyWaits, ZeroSecondsTimeOutAtOnce) {
    const uint32_t start = pc::clock_ticks();
    EXPECT_EQ(ui::key_wait_timed(0, 32), 32);
    EXPECT_LE(pc::clock_ticks() - start, idle_slack);
}

TEST_F(KeyWaits, KeysTypedBeforeTheWaitAreDiscarded) {
    pc::keyboard_push('x', 45);
    pc::keyboard_push(0, 59);
    EXPECT_EQ(ui::key_wait_timed(2, 99), 99);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
}

TEST_F(KeyWaits, AKeyTypedDuringTheWaitEndsIt) {
    host.keys = {{0, 60}};   // typed when the program first sits idle
    const uint32_t start = pc::clock_ticks();
    EXPECT_EQ(ui::key_wait_timed(5, 32), 129);
    EXPECT_LT(pc::clock_ticks() - start, 91u);
}

TEST_F(KeyWaits, NegativeSecondsCountFromTheClockMark) {
    run_to_tick(100);
    ui::clock_mark();
    EXPECT_EQ(ui::clock_mark_ticks(), 100u);
    run_to_tick(100 + 54);   // the page took 3 s to draw
    EXPECT_EQ(ui::key_wait_timed(-8, 32), 32);
    EXPECT_EQ(pc::clock_ticks(), 100u + 145u);
}

TEST_F(KeyWaits, NegativeSecondsWithoutAMarkCountFromTheCall) {
    run_to_tick(40);
    EXPECT_EQ(ui::key_wait_timed(-8, 32), 32);
    EXPECT_EQ(pc::clock_ticks(), 40u + 145u);
}

TEST_F(KeyWaits, AMarkLongPastTimesOutAtOnce) {
    run_to_tick(10);
    ui::clock_mark();
    run_to_tick(500);
    EXPECT_EQ(ui::key_wait_timed(-8, 7), 7);
    EXPECT_LE(pc::clock_ticks(), 500u + idle_slack);
}

TEST_F(KeyWaits, PauseWithAKeyWaitingReturnsItAtOnce) {
    pc::keyboard_push(' ', 57);
    const uint64_t before = host.now;
    EXPECT_EQ(ui::key_pause(500), ' ');
    EXPECT_EQ(host.now, before);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    EXPECT_EQ(ui::key_pause(500), 0);
    EXPECT_EQ(host.now, before + 500'000u);
}

// A pause under a key script: a key typed in its middle ends it at once and is used up;
// a plain scripted key is not typed into it (the program is not asking for input).
TEST(KeyPause, AKeyTypedDuringAPauseEndsItAtOnce) {
    struct Case {
        const char* script;
        int result;          // key_pause(2000)
        uint64_t end_us;     // when it returned
        int next;            // the key key_read gets afterwards
    };
    const Case cases[] = {
        {"+700:x y", 'x', 700'000, 'y'},
        {"+100:snap +300:x y", 'x', 400'000, 'y'},
        {"+2500:x", 0, 2'000'000, 'x'},
        {"x", 0, 2'000'000, 'x'},
        {"x+y", 0, 2'000'000, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        auto tokens = host::parse_key_script(c.script, error);
        ASSERT_TRUE(tokens) << error;
        host::HeadlessHooks hooks;
        hooks.console = nullptr;
        host::HeadlessHost h(*tokens, hooks);
        pc::machine_attach_host(&h);
        pc::machine_reset({});
        ui::keyboard_state_reset();
        EXPECT_EQ(ui::key_pause(2000), c.result);
        EXPECT_EQ(h.now_us(), c.end_us);
        EXPECT_EQ(pc::keyboard_pending(), 0u);
        EXPECT_EQ(ui::key_read(), c.next);
        pc::machine_attach_host(nullptr);
    }
}

} // namespace
