/*
 * Checks the sound effects by when the speaker changes on a virtual clock, so that lengths are
 * compared to the microsecond without real waiting. The host notes each speaker change with its
 * time, and its trace lines tell which effects were played. Most tests call sound_effect and
 * compare the recorded timeline, while the noise tests also look at port 61h. Machine and sound
 * state are reset before each test, so a timeline starts at time 0 unless the test moves the clock
 * itself.
 */
#include "base/sound.h"

#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "support/fake_host.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace display;

namespace {

// Speaker changes with the virtual time at which they happen.
struct SpeakerEvent {
    uint64_t us;
    bool on;
    uint32_t hz;
    // Lets whole timelines be compared with one EXPECT_EQ.
    bool operator==(const SpeakerEvent&) const = default;
};
// Test failures print events through this operator. It has to be in the same namespace as the type
// to be found.
std::ostream& operator<<(std::ostream& os, const SpeakerEvent& e) {
    return os << "{" << e.us << "us " << (e.on ? "on " : "off ") << e.hz << "}";
}
using Timeline = std::vector<SpeakerEvent>;

struct TimedHost : test_support::FakeHost {
    Timeline timeline;
    void speaker(bool on, uint32_t hz) override {
        // The base host still gets the call, so its own record of the speaker stays in step with
        // the timeline.
        FakeHost::speaker(on, hz);
        timeline.push_back({now, on, hz});
    }
};

class Sound : public ::testing::Test {
protected:
    TimedHost host;
    void SetUp() override {
        // The machine comes first, because the resets after it work on state that belongs to the
        // new one.
        test_support::fresh_machine(host);
        sound_state_reset();
        ui::keyboard_state_reset();
    }
    void TearDown() override { sound_state_reset(); }
    // Host time is in microseconds, so 50 * ms is 50,000.
    static constexpr uint64_t ms = 1000;
};

TEST_F(Sound, NoteTableIsEqualTemperament) {
    for (int k = 2; k <= note_count; ++k) {
        // Key 49 is the 440 Hz reference and twelve keys make an octave. Key 52 is three steps up:
        // 440 * 2^(3/12) is 523.25, rounded to 523.
        const double hz = 440.0 * std::pow(2.0, (k - 49) / 12.0);
        EXPECT_EQ(note_hz[k], static_cast<int>(std::lround(hz))) << "key " << k;
    }
    // Rounding 27.5 would give 28, so key 1 cannot go through the loop and is checked alone.
    EXPECT_EQ(note_hz[1], 27);   // the table's own value for 27.5 Hz
}

TEST_F(Sound, ErrorSoundPlaysAtLeastOnce) {
    // A count of 0 gives the same single 50 ms beep as a count of 1.
    for (int count : {0, 1}) {
        host.timeline.clear();
        const uint64_t start = host.now;
        sound_effect(128, count);
        EXPECT_EQ(host.timeline, (Timeline{{start, true, 100}, {start + 50 * ms, false, 0}}))
            << "count " << count;
    }
}

TEST_F(Sound, ErrorSoundRepeatsBackToBack) {
    sound_effect(128, 3);
    // The speaker goes off and on again in the same microsecond, so there is no pause between
    // beeps, but each one has its own off event.
    EXPECT_EQ(host.timeline, (Timeline{{0, true, 100},
                                       {50 * ms, false, 0},
                                       {50 * ms, true, 100},
                                       {100 * ms, false, 0},
                                       {100 * ms, true, 100},
                                       {150 * ms, false, 0}}));
}

TEST_F(Sound, FixedBeeps) {
    struct Case {
        int code;
        uint32_t hz;
        uint64_t length_ms;
    };
    const Case cases[] = {{129, 500, 15}, {130, 100, 200}, {131, 2400, 20},
                          {132, 2400, 20}, {133, 400, 90},  {134, 100, 5}};
    for (const Case& c : cases) {
        host.timeline.clear();
        const uint64_t start = host.now;
        // A count of 2 shows both the length of one beep and that the second starts where the
        // first ends. Code 130 gives 200 ms twice, 400 ms in all.
        sound_effect(c.code, 2);
        EXPECT_EQ(host.timeline, (Timeline{{start, true, c.hz},
                                           {start + c.length_ms * ms, false, 0},
                                           {start + c.length_ms * ms, true, c.hz},
                                           {start + 2 * c.length_ms * ms, false, 0}}))
            << "code " << c.code;
    }
}

TEST_F(Sound, NoteKeepsSoundingUntilARest) {
    // For a note the second argument is its length in milliseconds, not a repeat count. The call
    // returns after that time with the tone still on.
    sound_effect(49, 500);
    EXPECT_EQ(host.now, 500 * ms);
    EXPECT_TRUE(pc::speaker_on());
    EXPECT_EQ(pc::speaker_hz(), 440u);
    // A new note changes the pitch without a gap.
    sound_effect(52, 100);
    EXPECT_EQ(pc::speaker_hz(), 523u);
    // A rest of length 0 turns the tone off and takes no time.
    sound_effect(0, 0);
    EXPECT_FALSE(pc::speaker_on());
    EXPECT_EQ(host.now, 600 * ms);
    sound_effect(0, 250);   // a rest waits its length
    EXPECT_EQ(host.now, 850 * ms);
    // The second rest finds the speaker already silent and adds no event. Only the clock moves,
    // from 600 to 850 ms.
    EXPECT_EQ(host.timeline,
              (Timeline{{0, true, 440}, {500 * ms, true, 523}, {600 * ms, false, 0}}));
}

TEST_F(Sound, ChannelTwoGetsTheDivisorInModeThree) {
    sound_effect(40, 0);
    // Latch channel 2 and read it back: a count no higher than the divisor for 262 Hz.
    pc::outp(0x43, 0x80);
    // The latched count is read low byte first, so the two reads must stay in this order. The
    // divisor for 262 Hz is 1193181 / 262 = 4554.
    const int low = pc::inp(0x42);
    const int count = low | (pc::inp(0x42) << 8);
    EXPECT_LE(count, 1193181 / 262);
    // Bits 0 and 1 are the timer gate and the speaker line, and a tone needs both.
    EXPECT_EQ(pc::inp(0x61) & 3, 3);
    EXPECT_EQ(pc::speaker_hz(), 262u);
}

TEST_F(Sound, CodesWithoutASoundDoNothing) {
    // The values lie on both sides of the valid codes: 89 to 127 between notes and effects, 137
    // and up after them.
    for (int code : {-1, 89, 100, 127, 137, 200, 255, 1000}) {
        sound_effect(code, 5);
        EXPECT_EQ(host.now, 0u) << code;
    }
    EXPECT_TRUE(host.timeline.empty());
    EXPECT_TRUE(host.traces.empty());
}

TEST_F(Sound, ClickPlaysOnceWhateverTheCount) {
    sound_effect(49, 0);   // a tone that the click cuts off first
    host.timeline.clear();
    sound_effect(136, 4);
    // The running tone is cut at time 0. Then come 10 ms at 300 Hz and 5 ms at 1500 Hz, and the
    // count of 4 changes nothing.
    EXPECT_EQ(host.timeline, (Timeline{{0, false, 0},
                                       {0, true, 300},
                                       {10 * ms, true, 1500},
                                       {15 * ms, false, 0}}));
    EXPECT_EQ(host.now, 15 * ms);
}

TEST_F(Sound, TraceHasOneLinePerSoundPlayed) {
    sound_effect(128, 3);
    sound_effect(100, 5);
    sound_effect(0, 0);
    sound_effect(136, 9);
    // Code 100 makes no sound and leaves no line. The click's line still shows the count as
    // passed, 9, although it plays once.
    EXPECT_EQ(host.traces, (std::vector<std::string>{"sound 128 3", "sound 0 0", "sound 136 9"}));
}

TEST_F(Sound, SwitchOffSilencesEffects) {
    EXPECT_TRUE(sound_switch());
    // With the switch off an effect also skips its waiting time, so the clock must stay at 0.
    sound_switch_set(false);
    EXPECT_FALSE(sound_switch());
    sound_effect(128, 3);
    sound_effect(49, 500);
    sound_effect(135, 2);
    EXPECT_TRUE(host.timeline.empty());
    EXPECT_TRUE(host.traces.empty());
    EXPECT_EQ(host.now, 0u);
    sound_switch_set(true);
    sound_effect(128, 1);
    EXPECT_EQ(host.timeline.size(), 2u);
}

TEST_F(Sound, WaitsAreNotCutShortByAKey) {
    pc::keyboard_push('x', 45);
    sound_effect(130, 1);
    sound_effect(49, 300);
    // 200 ms for the beep and 300 ms for the note, in full, although a key is waiting.
    EXPECT_EQ(host.now, 500 * ms);
    EXPECT_EQ(pc::keyboard_pending(), 1u);   // and the key is still there
}

TEST_F(Sound, RefusedKeyGivesTheErrorSoundOnce) {
    ui::key_refuse();
    EXPECT_EQ(host.timeline, (Timeline{{0, true, 100}, {50 * ms, false, 0}}));
    EXPECT_EQ(host.traces, (std::vector<std::string>{"sound 128 1"}));
}

// The noise: port 61h as the speaker sees it after every write.
TEST_F(Sound, NoiseClicksTheConeAndRestoresThePort) {
    pc::outp(0x61, 0x0C);   // bits the noise must give back as they were
    host.timeline.clear();
    sound_effect(135, 3);
    // 15 bits a repetition, 1 ms each.
    EXPECT_EQ(host.now, 45 * ms);
    // Bits 2 and 3 were set before the noise and have to come back, with the two speaker bits
    // clear.
    EXPECT_EQ(pc::inp(0x61) & 0x0F, 0x0C);
    EXPECT_FALSE(pc::speaker_on());
    // The cone goes out (on, 0 Hz: bit 1 alone) and back; never a tone.
    ASSERT_FALSE(host.timeline.empty());
    for (const SpeakerEvent& e : host.timeline) EXPECT_EQ(e.hz, 0u);
    EXPECT_TRUE(host.timeline.front().on);
    EXPECT_FALSE(host.timeline.back().on);
    // Every change lies on a 1 ms step of the noise.
    for (const SpeakerEvent& e : host.timeline) EXPECT_EQ(e.us % ms, 0u);
}

TEST_F(Sound, NoiseWithGateBitSetLeavesItSet) {
    pc::outp(0x61, 0x01);   // channel 2 gated, cone off
    sound_effect(135, 0);   // count 0: one repetition
    EXPECT_EQ(host.now, 15 * ms);
    // Bit 0 must survive while the cone bit returns to 0, so the port cannot simply be cleared at
    // the end.
    EXPECT_EQ(pc::inp(0x61) & 0x03, 0x01);
}

TEST_F(Sound, NoiseDependsOnTheTimeOfSeeding) {
    auto pattern = [this] {
        host.timeline.clear();
        sound_effect(135, 4);
        Timeline t = host.timeline;
        const uint64_t start = t.empty() ? 0 : t.front().us;
        // Times are made relative to the first event, so two runs differ only if their patterns
        // do, not because one started later.
        for (SpeakerEvent& e : t) e.us -= start;
        return t;
    };
    const Timeline first = pattern();
    host.now += 7'000'000;   // later seconds seed differently
    const Timeline second = pattern();
    EXPECT_NE(first, second);
}

} // namespace
