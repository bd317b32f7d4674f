// Speaker sounds through the machine's timer channel 2 and port 61h.
#include "base/sound.h"

#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/ports.h"

#include <string>

namespace display {

namespace {

constexpr uint32_t timer_hz = 1193181;   // the divisor base the sounds were written for
constexpr uint16_t port_control = 0x43, port_channel2 = 0x42, port_speaker = 0x61;
constexpr uint8_t speaker_bits = 0x03;   // bit 0 gates channel 2, bit 1 drives the cone
constexpr uint8_t cone_bit = 0x02;

// The fixed beeps: a frequency held for a time, repeated count times.
struct Beep {
    uint16_t hz;
    uint16_t ms;
};
constexpr Beep beeps[] = {
    {100, 50},    // 128 the error sound
    {500, 15},    // 129
    {100, 200},   // 130
    {2400, 20},   // 131
    {2400, 20},   // 132
    {400, 90},    // 133
    {100, 5},     // 134
};
constexpr int first_beep = 128;
constexpr int beep_count = static_cast<int>(sizeof beeps / sizeof beeps[0]);

struct SoundState {
    bool on = true;          // the sound switch
    uint32_t random = 1;     // the noise generator
};
SoundState state;

void wait_ms(int ms) {
    if (ms > 0) pc::clock_delay_ms(static_cast<uint32_t>(ms));
}

// The small linear congruential generator of the DOS C libraries, 15-bit results.
void random_seed(uint32_t seed) { state.random = seed; }
uint16_t random15() {
    state.random = state.random * 214013u + 2531011u;
    return static_cast<uint16_t>((state.random >> 16) & 0x7FFF);
}

// A count of 0 still plays once.
int repetitions(int count) { return count < 1 ? 1 : count; }

void noise(int count) {
    const uint8_t remembered = pc::inp(port_speaker);
    random_seed(pc::clock_seconds());
    for (int n = repetitions(count); n > 0; --n) {
        const uint16_t bits = random15();
        for (int b = 0; b < 15; ++b) {
            const bool out = (bits >> b) & 1;
            pc::outp(port_speaker, out ? static_cast<uint8_t>(remembered | cone_bit)
                                       : static_cast<uint8_t>(remembered & ~speaker_bits));
            wait_ms(1);
        }
    }
    pc::outp(port_speaker, static_cast<uint8_t>(remembered & ~speaker_bits));
    pc::outp(port_speaker, remembered);
}

bool plays_something(int code) {
    return (code >= 0 && code <= note_count) || (code >= first_beep && code <= sound_click);
}

} // namespace

void speaker_tone(uint32_t hz) {
    if (hz == 0) {
        speaker_off();
        return;
    }
    const uint32_t divisor = timer_hz / hz;   // 65536 and above load as 0: the lowest tone
    pc::outp(port_control, 0xB6);             // channel 2, low then high byte, mode 3
    pc::outp(port_channel2, static_cast<uint8_t>(divisor & 0xFF));
    pc::outp(port_channel2, static_cast<uint8_t>((divisor >> 8) & 0xFF));
    pc::outp(port_speaker, static_cast<uint8_t>(pc::inp(port_speaker) | speaker_bits));
}

void speaker_off() {
    pc::outp(port_speaker, static_cast<uint8_t>(pc::inp(port_speaker) & ~speaker_bits));
}

void sound_effect(int code, int count) {
    if (!state.on || !plays_something(code)) return;
    pc::trace("sound " + std::to_string(code) + " " + std::to_string(count));

    if (code == 0) {
        speaker_off();
        wait_ms(count);
    } else if (code <= note_count) {
        speaker_tone(note_hz[code]);
        wait_ms(count);
    } else if (code - first_beep < beep_count) {
        const Beep& beep = beeps[code - first_beep];
        for (int n = repetitions(count); n > 0; --n) {
            speaker_tone(beep.hz);
            wait_ms(beep.ms);
            speaker_off();
        }
    } else if (code == sound_noise) {
        noise(count);
    } else {   // the click, once whatever the count
        speaker_off();
        speaker_tone(300);
        wait_ms(10);
        speaker_tone(1500);
        wait_ms(5);
        speaker_off();
    }
}

void sound_tune(std::span<const uint8_t> tune) {
    if (tune.size() >= 2) {
        const int unit = tune[0];
        const uint8_t repeat = tune[1];
        const int plays = (repeat & 0x80) ? (repeat & 0x0F) + 2 : 1;
        for (int play = 0; play < plays; ++play) {
            for (std::size_t i = 2; i + 1 < tune.size(); i += 2) {
                const int code = tune[i], duration = tune[i + 1];
                if (code == 0 && duration == 0) break;
                sound_effect(code, unit * duration);
            }
        }
    }
    speaker_off();
}

bool sound_switch() { return state.on; }

void sound_switch_set(bool on) { state.on = on; }

void sound_state_reset() { state = SoundState{}; }

} // namespace display
