// Speaker sounds: notes of an 88-key piano, the fixed effects (the error sound above
// all), the cone-clicking noise and tunes, on timer channel 2 and port 61h. The waits
// are the millisecond delay, which a keystroke does not cut short.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace display {

constexpr int note_count = 88;
constexpr int sound_error = 128;   // the answer to every refused key and invalid entry
constexpr int sound_escape_d = 131;
constexpr int sound_noise = 135;
constexpr int sound_click = 136;

// Frequency in hertz of piano key k (1..88) in equal temperament, key 49 = 440 Hz,
// rounded to the nearest hertz; index 0 is unused. Key 1 (27.5 Hz) is stored as 27.
inline constexpr std::array<uint16_t, note_count + 1> note_hz = {
    0,
    27,   29,   31,   33,   35,   37,   39,   41,   44,   46,   49,   52,
    55,   58,   62,   65,   69,   73,   78,   82,   87,   92,   98,   104,
    110,  117,  123,  131,  139,  147,  156,  165,  175,  185,  196,  208,
    220,  233,  247,  262,  277,  294,  311,  330,  349,  370,  392,  415,
    440,  466,  494,  523,  554,  587,  622,  659,  698,  740,  784,  831,
    880,  932,  988,  1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661,
    1760, 1865, 1976, 2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322,
    3520, 3729, 3951, 4186,
};
static_assert(note_hz[1] == 27 && note_hz[4] == 33 && note_hz[40] == 262 && note_hz[49] == 440 &&
              note_hz[52] == 523 && note_hz[88] == 4186);

// Plays sound `code` (0 rest, 1..88 notes that keep sounding, 128..136 effects; others
// nothing) with `count` as its length in milliseconds or its number of repetitions.
void sound_effect(int code, int count);

// Plays a tune: byte 0 the time unit in ms, byte 1 the repeat byte (bit 7 set: bits
// 0..3 + 2 plays, else one), then (code, duration) pairs up to the pair (0, 0). Nothing
// is read past the end of `tune`; the speaker is off afterwards.
void sound_tune(std::span<const uint8_t> tune);

// The sound switch: on at start; while off, sound_effect does nothing.
bool sound_switch();
void sound_switch_set(bool on);

// The speaker driven at `hz` by timer channel 2, and switched off (tests, tunes).
void speaker_tone(uint32_t hz);
void speaker_off();

void sound_state_reset();   // switch on

} // namespace display
