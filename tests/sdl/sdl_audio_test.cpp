// The speaker's square wave: frequency by zero crossings, duration by sample count, and
// the host-time timeline that keeps the effects' durations exact.
#include "host/sdl_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t rate = 44100;

// The sounding stretches of a sample stream: first sample, length, sign changes.
struct Burst {
    std::size_t first = 0;
    std::size_t length = 0;
    int crossings = 0;
};

std::vector<Burst> bursts(const std::vector<int16_t>& s, std::size_t max_gap = 0) {
    std::vector<Burst> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        Burst b;
        b.first = i;
        std::size_t last = i;
        int16_t prev = s[i];
        for (std::size_t j = i; j < s.size() && j <= last + max_gap + 1; ++j) {
            if (s[j] == 0) continue;
            if ((s[j] > 0) != (prev > 0)) ++b.crossings;
            prev = s[j];
            last = j;
        }
        b.length = last - b.first + 1;
        out.push_back(b);
        i = last + 1;
    }
    return out;
}

std::vector<int16_t> render(host::SquareWave& w, std::size_t n) {
    std::vector<int16_t> s(n);
    // In uneven pieces, as an audio device asks for them.
    std::size_t done = 0, piece = 1;
    while (done < n) {
        const std::size_t k = std::min(piece, n - done);
        w.render(s.data() + done, k);
        done += k;
        piece = piece * 3 % 1000 + 7;
    }
    return s;
}

TEST(SquareWave, ErrorSoundIs100HzFor50ms) {
    host::SquareWave w(rate);
    w.schedule(1000, true, 100);
    w.schedule(1000 + rate / 20, false, 0);
    const auto s = render(w, rate / 2);
    const auto b = bursts(s);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].first, 1000u);
    EXPECT_EQ(b[0].length, rate / 20);             // 2205 samples: 50 ms
    EXPECT_EQ(b[0].crossings, 9);                  // 5 whole periods: 100 Hz
    EXPECT_GT(s[1000], 0);                         // starts at the top of the wave
    EXPECT_TRUE(w.silent());
}

TEST(SquareWave, NotesByZeroCrossings) {
    for (uint32_t hz : {27u, 262u, 440u, 2400u, 4186u}) {
        SCOPED_TRACE(hz);
        host::SquareWave w(rate);
        w.schedule(0, true, hz);
        w.schedule(rate, false, 0);               // one second
        const auto b = bursts(render(w, rate + 100));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].length, rate);
        EXPECT_NEAR(b[0].crossings, 2 * static_cast<int>(hz), 2);
    }
}

TEST(SquareWave, RepeatedEffectsAndPitchChanges) {
    host::SquareWave w(rate);
    // Three error sounds back to back, as sound_effect(128, 3) plays them.
    for (uint64_t i = 0; i < 3; ++i) {
        w.schedule(i * 2205, true, 100);
        w.schedule(i * 2205 + 2205, false, 0);
    }
    EXPECT_FALSE(w.silent());
    const auto s = render(w, 3 * 2205 + 10);
    EXPECT_EQ(bursts(s).size(), 1u);
    // A change of pitch while sounding keeps the phase: no sample of silence between.
    host::SquareWave p(rate);
    p.schedule(0, true, 300);
    p.schedule(441, true, 1500);
    p.schedule(441 + 220, false, 0);
    const auto b = bursts(render(p, 2000));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].length, 661u);
}

TEST(SquareWave, ConeHeldOutAndInaudibleTones) {
    host::SquareWave w(rate);
    w.schedule(0, true, 0);            // bit 1 alone: a constant level, the click of a noise
    w.schedule(44, false, 0);
    w.schedule(100, true, 30000);      // above half the sample rate: nothing to play
    w.schedule(200, false, 0);
    const auto s = render(w, 300);
    for (int i = 0; i < 44; ++i) EXPECT_GT(s[i], 0);
    for (int i = 44; i < 300; ++i) EXPECT_EQ(s[i], 0) << i;
}

TEST(SquareWave, LateEventTakesEffectAtOnce) {
    host::SquareWave w(rate);
    std::vector<int16_t> s(100);
    w.render(s.data(), 100);
    w.schedule(10, true, 100);         // already past: starts with the next sample
    w.schedule(150, false, 0);
    w.render(s.data(), 100);
    EXPECT_GT(s[0], 0);
    EXPECT_EQ(bursts(s).size(), 1u);
    EXPECT_EQ(bursts(s)[0].length, 50u);
}

TEST(SpeakerTimeline, HostTimeDistancesBecomeSampleDistances) {
    host::SpeakerTimeline t(rate, 1536);
    std::vector<int16_t> s(rate);
    t.render(s.data(), 5000);          // the device has taken 5000 samples already
    // The error sound at host time 2.000 s, off at 2.050 s.
    t.speaker(2'000'000, true, 100);
    t.speaker(2'050'000, false, 0);
    t.render(s.data(), s.size());
    const auto b = bursts(s);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].first, 1536u);      // placed `lead` past what the device had taken
    EXPECT_EQ(b[0].length, 2205u);
    EXPECT_EQ(b[0].crossings, 9);
    // Much later, after silence, the next burst is placed afresh: no drift from the gap.
    t.render(s.data(), 300);
    t.speaker(9'000'000, true, 440);
    t.speaker(9'000'000 + 500'000, true, 0);   // still on, the cone held
    t.speaker(9'000'000 + 600'000, false, 0);
    t.render(s.data(), s.size());
    const auto c = bursts(s);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].first, 1536u);
    EXPECT_EQ(c[0].length, rate * 6 / 10);
    EXPECT_NEAR(c[0].crossings, 440, 2);
}

// Through SDL's disk audio driver: the host's speaker calls at real host times come
// out of the device as samples of the same frequency and length.
TEST(SdlAudioDevice, DiskDriverWritesTheErrorSound) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("np_sdl_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    uint64_t on_us = 0, off_us = 0;
    uint32_t sample_rate = 0;
    {
        host::SdlAudio audio;
        std::string error;
        if (!audio.open(error)) {
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "no disk audio driver: " << error;
        }
        sample_rate = audio.sample_rate();
        const auto start = std::chrono::steady_clock::now();
        auto now = [&] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        on_us = now();
        audio.speaker(on_us, true, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        off_us = now();
        audio.speaker(off_us, false, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    std::filesystem::remove_all(dir);
    const auto b = bursts(s);
    ASSERT_EQ(b.size(), 1u);
    const uint64_t want = (off_us - on_us) * sample_rate / 1'000'000u;
    EXPECT_NEAR(static_cast<double>(b[0].length), static_cast<double>(want), 1.0);
    // 100 Hz: one sign change every half period of the measured length.
    const double hz = (b[0].crossings + 1) / 2.0 / (b[0].length / static_cast<double>(sample_rate));
    EXPECT_NEAR(hz, 100.0, 1.0 + 0.5e6 / static_cast<double>(off_us - on_us));
}

} // namespace
