/*
 * Speaker changes stamped in host microseconds become events at sample numbers, which SDL's audio
 * thread turns into a square wave as it asks for samples. Both threads use the same timeline, so
 * the sending side takes the device lock that SDL holds around the callback. Until the device has
 * been opened, speaker changes are dropped.
 */
#include "host/sdl_audio.h"

#include "host/sdl_quiet_stderr.h"

#include <SDL.h>

namespace host {

SquareWave::SquareWave(uint32_t sample_rate, int16_t amplitude)
    : rate_(sample_rate ? sample_rate : 1), amplitude_(amplitude) {}

void SquareWave::schedule(uint64_t at, bool on, uint32_t hz) {
    // Rendering looks only at the front of the queue, so times must not decrease: after an event
    // at 100, one for 90 is moved to 100 and, applied second, wins.
    if (!events_.empty() && at < events_.back().at) at = events_.back().at;
    events_.push_back(Event{at, on, hz});
}

// The step is the fraction of a turn per sample, scaled to 2^32: 1000 Hz at 44100 gives 97391548.
// The phase then wraps by unsigned overflow at the end of each cycle.
void SquareWave::apply(const Event& e) {
    if (e.on && !on_) phase_ = 0;
    on_ = e.on;
    hz_ = e.on ? e.hz : 0;
    // A tone at or above half the sample rate cannot be played; it is above hearing.
    step_ = hz_ && hz_ < rate_ / 2 ? static_cast<uint32_t>((uint64_t{hz_} << 32) / rate_) : 0;
}

void SquareWave::render(int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++pos_) {
        // Several events can be due at one sample; all are applied in order before it is computed.
        while (!events_.empty() && events_.front().at <= pos_) {
            apply(events_.front());
            events_.pop_front();
        }
        int16_t v = 0;
        if (on_) {
            if (hz_ == 0) {
                v = amplitude_;
            } else if (step_ != 0) {
                v = phase_ < 0x80000000u ? amplitude_ : static_cast<int16_t>(-amplitude_);
                phase_ += step_;
            }
        }
        out[i] = v;
    }
}

SpeakerTimeline::SpeakerTimeline(uint32_t sample_rate, uint32_t lead_samples)
    : wave_(sample_rate), lead_(lead_samples) {}

// Times are counted from the burst's anchor, so rounding does not add up. With the anchor at
// sample 45636, an event 1000 us later at 44100 Hz lands on 45680. A time before the anchor sets a
// new one, since the unsigned subtraction would wrap.
void SpeakerTimeline::speaker(uint64_t host_us, bool on, uint32_t hz) {
    if (wave_.silent() || host_us < anchor_us_) {
        anchor_us_ = host_us;
        anchor_sample_ = wave_.position() + lead_;
    }
    const uint64_t at = anchor_sample_ + (host_us - anchor_us_) * wave_.sample_rate() / 1'000'000u;
    wave_.schedule(at, on, hz);
}

// The device's buffer: 512 samples (about 12 ms at 44.1 kHz). A burst is placed three
// buffers ahead, so that an event is never due before the callback that renders it.
namespace {
constexpr int buffer_samples = 512;
constexpr uint32_t lead_buffers = 3;
}

SdlAudio::~SdlAudio() {
    // Closing the device ends the callbacks before the timeline they use is destroyed.
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::open(std::string& error) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_samples;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can count
    // on 16-bit mono.
    const SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const uint32_t samples = have.samples ? have.samples : buffer_samples;
    timeline_ = std::make_unique<SpeakerTimeline>(static_cast<uint32_t>(have.freq), samples * lead_buffers);
    device_ = dev;
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

void SdlAudio::speaker(uint64_t host_us, bool on, uint32_t hz) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    timeline_->speaker(host_us, on, hz);
    SDL_UnlockAudioDevice(device_);
}

uint32_t SdlAudio::sample_rate() const { return timeline_ ? timeline_->wave().sample_rate() : 0; }

// Runs on SDL's audio thread, with the device lock held.
void SdlAudio::callback(void* self, uint8_t* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const auto count = static_cast<std::size_t>(len) / sizeof(int16_t);
    if (!audio->timeline_) {
        SDL_memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    audio->timeline_->render(out, count);
}

} // namespace host
