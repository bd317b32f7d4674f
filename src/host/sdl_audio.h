// The speaker as sound: a square-wave generator that plays the speaker's on/off events
// at the sample times they were given, and the SDL audio device that it feeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace host {

// Turns a timeline of speaker states into signed 16-bit mono samples. A tone that is
// switched on starts at the top of its wave (the timer's square wave restarts when its
// gate rises); a change of pitch while sounding keeps the phase, so it does not click.
class SquareWave {
public:
    explicit SquareWave(uint32_t sample_rate, int16_t amplitude = 6000);

    // From sample `at` on, the speaker is `on` at `hz` (hz 0 while on: the cone held out,
    // a constant level). Events come in time order; one that lies before what was
    // already rendered takes effect at the next sample.
    void schedule(uint64_t at, bool on, uint32_t hz);
    void render(int16_t* out, std::size_t count);

    uint64_t position() const { return pos_; }    // samples rendered so far
    bool silent() const { return !on_ && events_.empty(); }
    uint32_t sample_rate() const { return rate_; }

private:
    struct Event {
        uint64_t at;
        bool on;
        uint32_t hz;
    };
    void apply(const Event& e);

    uint32_t rate_;
    int16_t amplitude_;
    std::deque<Event> events_;
    uint64_t pos_ = 0;
    bool on_ = false;
    uint32_t hz_ = 0;
    uint32_t phase_ = 0;   // position in the wave, a full turn is 2^32
    uint32_t step_ = 0;
};

// Host time to sample time. A burst of speaker events keeps the exact distances between
// its events; a burst that begins in silence is placed `lead` samples past what the
// device has already taken, so the audio clock never drifts away from the host's.
class SpeakerTimeline {
public:
    SpeakerTimeline(uint32_t sample_rate, uint32_t lead_samples);

    void speaker(uint64_t host_us, bool on, uint32_t hz);
    void render(int16_t* out, std::size_t count) { wave_.render(out, count); }
    const SquareWave& wave() const { return wave_; }

private:
    SquareWave wave_;
    uint32_t lead_;
    uint64_t anchor_us_ = 0;
    uint64_t anchor_sample_ = 0;
};

// The audio device: opened with the window unless muted. Without a device the program
// runs silently; `error` says why.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open(std::string& error);
    bool is_open() const { return device_ != 0; }
    void speaker(uint64_t host_us, bool on, uint32_t hz);
    uint32_t sample_rate() const;

private:
    static void callback(void* self, uint8_t* stream, int len);
    uint32_t device_ = 0;
    std::unique_ptr<SpeakerTimeline> timeline_;
};

} // namespace host
