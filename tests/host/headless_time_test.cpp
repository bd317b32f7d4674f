#include "host/headless.h"

#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A headless host on a fresh keyboard, counting snaps and the end of its script.
struct ScriptedRun {
    std::unique_ptr<host::HeadlessHost> host;
    std::vector<uint64_t> snap_times;
    int script_ends = 0;
    std::ostringstream trace;

    explicit ScriptedRun(std::string_view script) {
        std::string error;
        auto tokens = host::parse_key_script(script, error);
        EXPECT_TRUE(tokens) << error;
        host::HeadlessHooks hooks;
        hooks.snap = [this] { snap_times.push_back(host->now_us()); };
        hooks.script_end = [this] { ++script_ends; };
        hooks.trace = &trace;
        hooks.console = nullptr;
        host = std::make_unique<host::HeadlessHost>(tokens ? *tokens : std::vector<host::ScriptToken>{},
                                                    std::move(hooks));
        pc::keyboard_reset();
        pc::machine_attach_host(host.get());
    }
    ~ScriptedRun() { pc::machine_attach_host(nullptr); }

    // The keystrokes in the buffer, emptied: (character, scan) pairs.
    std::vector<std::pair<int, int>> drain() {
        std::vector<std::pair<int, int>> out;
        while (pc::keyboard_pending()) {
            pc::Regs r{};
            r.ax = 0x0000;
            pc::keyboard_int16(r);
            out.emplace_back(r.ax & 0xFF, r.ax >> 8);
        }
        return out;
    }

    int exit_status_of_wait_key() {
        try {
            host->wait_key();
        } catch (const pc::Exit& e) {
            return e.status;
        }
        return -1;
    }
};

} // namespace

TEST(HeadlessTime, TimeMovesOnlyWhenTheProgramWaits) {
    ScriptedRun run("");
    EXPECT_EQ(run.host->now_us(), 0u);
    run.host->wait_until(5000);
    EXPECT_EQ(run.host->now_us(), 5000u);
    run.host->wait_until(100);   // never backwards
    EXPECT_EQ(run.host->now_us(), 5000u);
}

TEST(HeadlessTime, WaitKeyTypesTheNextKeyAndEndsWithThreeWhenUsedUp) {
    ScriptedRun run("enter a+b");
    run.host->wait_key();
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{0x0D, 0x1C}}));
    run.host->wait_key();
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{'a', 0x1E}, {'b', 0x30}}));
    EXPECT_EQ(run.script_ends, 0);
    EXPECT_EQ(run.exit_status_of_wait_key(), 3);
    EXPECT_EQ(run.script_ends, 1);
    EXPECT_EQ(run.host->now_us(), 0u);   // patient keys take no time
}

TEST(HeadlessTime, WaitAndSnapBeforeAKeyAreDoneByWaitKey) {
    ScriptedRun run("snap wait=300 snap esc");
    run.host->wait_until(1000);
    run.host->wait_key();
    EXPECT_EQ(run.snap_times, (std::vector<uint64_t>{1000, 301000}));
    EXPECT_EQ(run.host->now_us(), 301000u);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{0x1B, 0x01}}));
}

TEST(HeadlessTime, WaitUntilDoesTimedTokensEachAtItsOwnTime) {
    // +MS counts from the previous token: the snap at 100 ms, enter at 350 ms, f1 at 1350 ms.
    ScriptedRun run("+100:snap +250:enter +1000:f1");
    run.host->wait_until(50'000);
    EXPECT_TRUE(run.snap_times.empty());
    run.host->wait_until(400'000);
    EXPECT_EQ(run.snap_times, (std::vector<uint64_t>{100'000}));
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{0x0D, 0x1C}}));
    EXPECT_EQ(run.host->now_us(), 400'000u);
    run.host->wait_until(2'000'000);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{0x00, 0x3B}}));
    EXPECT_EQ(run.host->now_us(), 2'000'000u);
}

TEST(HeadlessTime, TimedKeyArrivesWhileTheProgramIsBusy) {
    // The key lands in the buffer during a delay, before the program reads anything.
    ScriptedRun run("+30:space");
    run.host->wait_until(10'000);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    run.host->wait_until(40'000);
    EXPECT_EQ(pc::keyboard_pending(), 1u);
}

TEST(HeadlessTime, APauseEndsAtATimedKeyAndTakesNoPlainKey) {
    // The snap falls due in the pause and does not end it; the key at 400 ms does.
    ScriptedRun run("+100:snap +300:x y");
    run.host->wait_until_key(2'000'000);
    EXPECT_EQ(run.snap_times, (std::vector<uint64_t>{100'000}));
    EXPECT_EQ(run.host->now_us(), 400'000u);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{'x', 0x2D}}));
    // A plain key waits for the program to ask: the pause runs its length.
    run.host->wait_until_key(3'000'000);
    EXPECT_EQ(run.host->now_us(), 3'000'000u);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    run.host->wait_key();
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{'y', 0x15}}));
}

TEST(HeadlessTime, WaitKeyLetsTimePassUntilATimedKey) {
    ScriptedRun run("a +2000:b");
    run.host->wait_until(500);
    run.host->wait_key();                // a, at 500 us
    run.drain();
    run.host->wait_key();                // b falls due 2 s after a
    EXPECT_EQ(run.host->now_us(), 2'000'500u);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{'b', 0x30}}));
}

TEST(HeadlessTime, IdleTypesAPatientKeyAtOnce) {
    ScriptedRun run("tab");
    run.host->idle(55'000);
    EXPECT_EQ(run.host->now_us(), 0u);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{0x09, 0x0F}}));
}

TEST(HeadlessTime, IdleAdvancesToTheNextTickOrTheNextTimedToken) {
    ScriptedRun run("+120:a");
    run.host->idle(55'000);
    EXPECT_EQ(run.host->now_us(), 55'000u);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    run.host->idle(110'000);
    run.host->idle(165'000);             // the key falls due at 120 ms, before the tick
    EXPECT_EQ(run.host->now_us(), 120'000u);
    EXPECT_EQ(pc::keyboard_pending(), 1u);
}

TEST(HeadlessTime, IdleSpendsAWaitTickByTickThenTypes) {
    ScriptedRun run("wait=100 x");
    run.host->idle(55'000);
    EXPECT_EQ(run.host->now_us(), 55'000u);
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    run.host->idle(110'000);             // the wait ends at 100 ms: x is typed then
    EXPECT_EQ(run.host->now_us(), 100'000u);
    EXPECT_EQ(run.drain(), (std::vector<std::pair<int, int>>{{'x', 0x2D}}));
}

TEST(HeadlessTime, PollingWithTheScriptUsedUpEndsWithThreeAfterAMinute) {
    ScriptedRun run("snap");
    // A timed wait of a few seconds still runs out on its own ...
    uint64_t t = 0;
    for (; t < 8'000'000; t += 55'000) run.host->idle(t);
    EXPECT_EQ(run.snap_times.size(), 1u);
    EXPECT_EQ(run.script_ends, 0);
    // ... but a minute of polling for a key that no one types ends the run.
    try {
        for (; t < 120'000'000; t += 55'000) run.host->idle(t);
        ADD_FAILURE() << "the run went on";
    } catch (const pc::Exit& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(run.script_ends, 1);
    EXPECT_GE(run.host->now_us(), 60'000'000u);
    EXPECT_LT(run.host->now_us(), 61'000'000u);
}

TEST(HeadlessTime, SpeakerEventsAndTraceLinesAreRecorded) {
    ScriptedRun run("");
    run.host->wait_until(1000);
    run.host->speaker(true, 880);
    run.host->wait_until(2000);
    run.host->speaker(false, 0);
    run.host->trace("node 1 in 0 out 32");
    ASSERT_EQ(run.host->speaker_events().size(), 2u);
    EXPECT_EQ(run.host->speaker_events()[0].time_us, 1000u);
    EXPECT_TRUE(run.host->speaker_events()[0].on);
    EXPECT_EQ(run.host->speaker_events()[0].hz, 880u);
    EXPECT_FALSE(run.host->speaker_events()[1].on);
    EXPECT_EQ(run.trace.str(), "node 1 in 0 out 32\n");
}

TEST(HeadlessTime, ConsoleOutputTurnsCrLfIntoLf) {
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    {
        host::HeadlessHooks hooks;
        hooks.console = f;
        host::HeadlessHost h({}, std::move(hooks));
        h.console_out("one\r");
        h.console_out("\ntwo\rthree\r\n");
        h.console_out("end\r");
    }
    std::rewind(f);
    char buf[64] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "one\ntwo\rthree\nend\r");
}
