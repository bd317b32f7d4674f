#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using test_support::FakeHost;
using Events = std::vector<std::pair<bool, uint32_t>>;

class Speaker : public ::testing::Test {
protected:
    FakeHost host;
    void SetUp() override { test_support::fresh_machine(host); }

    // The way the system starts a tone: mode 3, low/high count, then both speaker bits.
    static void set_divisor(uint16_t divisor, uint8_t control = 0xB6) {
        pc::outp(0x43, control);
        pc::outp(0x42, divisor & 0xFF);
        pc::outp(0x42, divisor >> 8);
    }
    static void bits_on() { pc::outp(0x61, pc::inp(0x61) | 3); }
    static void bits_off() { pc::outp(0x61, pc::inp(0x61) & ~3); }
};

TEST_F(Speaker, ToneOnAndOff) {
    set_divisor(1193181 / 440);
    EXPECT_TRUE(host.speaker_events.empty());  // the count alone makes no sound
    bits_on();
    EXPECT_TRUE(pc::speaker_on());
    EXPECT_EQ(pc::speaker_hz(), 440u);
    bits_off();
    EXPECT_FALSE(pc::speaker_on());
    EXPECT_EQ(pc::speaker_hz(), 0u);
    EXPECT_EQ(host.speaker_events, (Events{{true, 440}, {false, 0}}));
}

TEST_F(Speaker, NewCountWhileSoundingChangesPitchWithoutAGap) {
    set_divisor(1193181 / 440);
    bits_on();
    set_divisor(1193181 / 262);
    set_divisor(1193181 / 262);  // the same note again: nothing new for the host
    bits_on();
    EXPECT_EQ(host.speaker_events, (Events{{true, 440}, {true, 262}}));
}

TEST_F(Speaker, CountsAndModes) {
    struct Case {
        const char* what;
        uint8_t control;
        std::vector<uint8_t> count_bytes;
        bool on;
        uint32_t hz;
    };
    const Case cases[] = {
        {"divisor 0 is 65536", 0xB6, {0, 0}, true, 18},
        {"divisor 1", 0xB6, {1, 0}, true, 1193182},
        {"mode 7 is mode 3", 0xBE, {0x97, 0x0A}, true, 440},
        {"low byte only", 0x96, {0xFF}, true, 1193182 / 255},
        {"high byte only", 0xA6, {0x0B}, true, 1193182 / 0x0B00},
        {"mode 0 is no tone", 0xB0, {0x97, 0x0A}, false, 0},
        {"mode 2 is no tone", 0xB4, {0x97, 0x0A}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::speaker_reset();
        pc::outp(0x61, 3);
        pc::outp(0x43, c.control);
        for (uint8_t b : c.count_bytes) pc::outp(0x42, b);
        EXPECT_EQ(pc::speaker_on(), c.on);
        EXPECT_EQ(pc::speaker_hz(), c.hz);
    }
}

TEST_F(Speaker, OtherChannelsLeaveTheToneAlone) {
    set_divisor(1193181 / 440);
    bits_on();
    pc::outp(0x43, 0x36);  // channel 0, the clock
    pc::outp(0x40, 0);
    pc::outp(0x40, 0);
    EXPECT_EQ(host.speaker_events, (Events{{true, 440}}));
}

TEST_F(Speaker, GateAloneIsSilent) {
    set_divisor(1193181 / 440);
    pc::outp(0x61, 1);
    EXPECT_FALSE(pc::speaker_on());
    EXPECT_TRUE(host.speaker_events.empty());
}

TEST_F(Speaker, DataBitAloneClicksTheCone) {
    // The noise: the remembered port value with bit 1 set for a 1 bit, bits 0 and 1
    // cleared for a 0 bit, then restored.
    const uint8_t remembered = pc::inp(0x61);
    for (int bit : {1, 1, 0, 1, 0, 0}) {
        pc::outp(0x61, bit ? remembered | 2 : remembered & ~3);
    }
    pc::outp(0x61, remembered & ~3);
    pc::outp(0x61, remembered);
    EXPECT_EQ(host.speaker_events,
              (Events{{true, 0}, {false, 0}, {true, 0}, {false, 0}}));
}

TEST_F(Speaker, Port61ReadsBackTheWrittenBitsWithLiveStatusBits) {
    pc::outp(0x61, 0x0C | 0x30);
    EXPECT_EQ(pc::inp(0x61) & 0xCF, 0x0C);
    // Bit 4 follows memory refresh.
    const uint8_t a = pc::inp(0x61) & 0x10;
    host.now += 16;  // one toggle every 15.085 us
    const uint8_t b = pc::inp(0x61) & 0x10;
    EXPECT_NE(a, b);
    // Bit 5 is channel 2's square wave while gated.
    set_divisor(2712);  // 2272.9 us a period
    pc::outp(0x61, 1);
    EXPECT_TRUE(pc::inp(0x61) & 0x20);
    host.now += 1500;
    EXPECT_FALSE(pc::inp(0x61) & 0x20);
    host.now += 1000;
    EXPECT_TRUE(pc::inp(0x61) & 0x20);
}

TEST_F(Speaker, LatchedCountReadsLowThenHigh) {
    set_divisor(1000);
    pc::outp(0x61, 1);
    host.now += 100;  // 119 cycles
    pc::outp(0x43, 0x80);
    host.now += 100;  // the latch holds the earlier value
    const uint8_t low = pc::inp(0x42);
    const uint8_t high = pc::inp(0x42);
    EXPECT_EQ((high << 8) | low, 1000 - 119);
}

} // namespace
