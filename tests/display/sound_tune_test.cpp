/*
 * Checks sound_tune, which takes a unit length, a repeat byte and then pairs of effect code and
 * duration up to a (0, 0) pair. The tests read the host's trace to see which effects a tune
 * became. A buffer may also end without the closing pair.
 */
#include "base/sound.h"

#include "pc/speaker.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace display;

namespace {

class Tune : public ::testing::Test {
protected:
    test_support::FakeHost host;
    void SetUp() override {
        test_support::fresh_machine(host);
        sound_state_reset();
    }
    void TearDown() override { sound_state_reset(); }
    int note_lines() const {
        int n = 0;
        for (const std::string& t : host.traces) n += t.rfind("sound 49 ", 0) == 0;
        return n;
    }
};

TEST_F(Tune, RepeatByteChoosesThePlays) {
    struct Case {
        uint8_t repeat;
        int plays;
    };
    // Without bit 7 the tune plays once, whatever the other bits hold. With it, the low four bits
    // plus 2 give the plays: 0x83 gives 3 + 2 = 5 and 0xFF gives 15 + 2 = 17.
    for (const Case c : {Case{0x03, 1}, Case{0x00, 1}, Case{0x83, 5}, Case{0x80, 2}, Case{0xFF, 17}}) {
        host.traces.clear();
        const std::vector<uint8_t> tune = {10, c.repeat, 49, 3, 0, 0};
        sound_tune(tune);
        EXPECT_EQ(note_lines(), c.plays) << int{c.repeat};
    }
}

TEST_F(Tune, PairsPlayAsEffectsOfUnitTimesDuration) {
    const std::vector<uint8_t> tune = {20, 0, 49, 5, 0, 3, 52, 1, 0, 0, 40, 9};
    sound_tune(tune);
    // Duration 5 times unit 20 gives 100 ms. The pair after (0, 0) is not played.
    EXPECT_EQ(host.traces, (std::vector<std::string>{"sound 49 100", "sound 0 60", "sound 52 20"}));
    EXPECT_EQ(host.now, 180'000u);
    EXPECT_FALSE(pc::speaker_on());   // off after the last play
}

TEST_F(Tune, AnUnendedTuneStopsAtItsLastByte) {
    // No (0, 0) pair and an odd byte at the end: nothing beyond the buffer is read.
    const std::vector<uint8_t> bytes = {5, 0x81, 49, 2, 52};
    sound_tune(std::span<const uint8_t>(bytes.data(), bytes.size()));
    // 0x81 means 1 + 2 = 3 plays, and the lone 52 is dropped each time.
    EXPECT_EQ(host.traces, (std::vector<std::string>(3, "sound 49 10")));
    sound_tune({});
    sound_tune(std::span<const uint8_t>(bytes.data(), 1));
    EXPECT_EQ(host.traces.size(), 3u);
    EXPECT_FALSE(pc::speaker_on());
}

} // namespace
