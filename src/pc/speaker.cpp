#include "pc/speaker.h"

#include "pc/host_link.h"
#include "pc/machine.h"

namespace pc {

// Channel 2 of the timer drives the speaker through port 61h: bit 0 gates the channel,
// bit 1 passes its output to the cone. A new count takes effect when its last byte is
// written, so reprogramming a sounding tone (control word, low byte, high byte) gives one
// change of pitch, not a silence in between. Channels 0 and 1 belong to the BIOS clock
// and memory refresh; their ports accept writes and read 0.

namespace {

enum Access : uint8_t { latch = 0, low_only = 1, high_only = 2, low_high = 3 };

struct Speaker {
    // Channel 2 as last programmed by the control word.
    uint8_t mode = 0;
    Access access = low_high;
    bool high_next = false;        // the next byte of a low/high access is the high byte
    uint8_t low_byte = 0;
    // The count in effect and the mode it was loaded under.
    bool loaded = false;
    uint8_t loaded_mode = 0;
    uint32_t divisor = 65536;
    uint64_t load_us = 0;          // host time at which the count was loaded
    // Reading the counter back.
    bool latched = false;
    uint16_t latch_value = 0;
    bool read_high_next = false;
    // Port 61h.
    uint8_t port61 = 0;
    // Last state told to the host.
    bool on = false;
    uint32_t hz = 0;
};
Speaker sp;

uint64_t host_now() { return machine_host().now_us(); }

bool square_wave(uint8_t mode) { return (mode & 3) == 3; }  // modes 3 and 7 are mode 3

// Position of channel 2 in its square wave, in timer cycles since the count was loaded.
uint64_t cycles_since_load() {
    const uint64_t now = host_now();
    const uint64_t dt = now > sp.load_us ? now - sp.load_us : 0;
    return dt * pit_hz / 1'000'000u;
}

// Output of channel 2: a square wave while gated in mode 3, high otherwise.
bool channel2_output() {
    if (!sp.loaded || !(sp.port61 & 1) || !square_wave(sp.loaded_mode)) return true;
    return cycles_since_load() % sp.divisor < (sp.divisor + 1) / 2;
}

uint16_t channel2_count() {
    if (!sp.loaded) return 0;
    const uint64_t phase = cycles_since_load() % sp.divisor;
    return static_cast<uint16_t>(sp.divisor - phase);  // 65536 reads as 0
}

void update_host() {
    bool on = false;
    uint32_t hz = 0;
    const bool gate = sp.port61 & 1;
    const bool data = sp.port61 & 2;
    if (data && gate) {
        if (sp.loaded && square_wave(sp.loaded_mode)) {
            on = true;
            hz = pit_hz / sp.divisor;
        }
    } else if (data) {
        on = true;  // cone held out, no tone: the clicks of a noise
    }
    if (on == sp.on && hz == sp.hz) return;
    sp.on = on;
    sp.hz = hz;
    machine_host().speaker(on, hz);
}

void load_count(uint32_t count) {
    sp.divisor = count == 0 ? 65536 : count;
    sp.loaded = true;
    sp.loaded_mode = sp.mode;
    sp.load_us = host_now();
    update_host();
}

void control_word(uint8_t value) {
    if ((value >> 6) != 2) return;             // another channel or the read-back command
    const auto access = static_cast<Access>((value >> 4) & 3);
    if (access == latch) {
        sp.latched = true;
        sp.latch_value = channel2_count();
        sp.read_high_next = false;
        return;
    }
    sp.access = access;
    sp.mode = (value >> 1) & 7;
    sp.high_next = false;
    sp.read_high_next = false;
}

void count_byte(uint8_t value) {
    switch (sp.access) {
    case low_only: load_count(value); break;
    case high_only: load_count(uint32_t{value} << 8); break;
    default:
        if (!sp.high_next) {
            sp.low_byte = value;
            sp.high_next = true;
        } else {
            sp.high_next = false;
            load_count((uint32_t{value} << 8) | sp.low_byte);
        }
        break;
    }
}

uint8_t read_count_byte() {
    const uint16_t v = sp.latched ? sp.latch_value : channel2_count();
    bool high = sp.access == high_only;
    bool last = true;  // the read that completes the value frees the latch
    if (sp.access == low_high) {
        high = sp.read_high_next;
        last = sp.read_high_next;
        sp.read_high_next = !sp.read_high_next;
    }
    if (last) sp.latched = false;
    return static_cast<uint8_t>(high ? v >> 8 : v & 0xFF);
}

} // namespace

// Port 61h reads back the bits last written, with bit 4 toggling every 15 us (memory
// refresh) and bit 5 showing channel 2's output, as on an AT.
uint8_t speaker_port_in(uint16_t port) {
    switch (port) {
    case 0x42: return read_count_byte();
    case 0x61: {
        const bool refresh = (host_now() * 1000u / 15'085u) & 1;
        return static_cast<uint8_t>((sp.port61 & ~0x30) | (refresh ? 0x10 : 0) |
                                    (channel2_output() ? 0x20 : 0));
    }
    case 0x43: return 0xFF;
    default: return 0;
    }
}

void speaker_port_out(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x42: count_byte(value); break;
    case 0x43: control_word(value); break;
    case 0x61:
        // Bits 4 and 5 are read-only status; a program writing back what it read
        // does not set them.
        // Raising the gate restarts the square wave (mode 3 reloads on a rising gate).
        if ((value & 1) && !(sp.port61 & 1) && sp.loaded) sp.load_us = host_now();
        sp.port61 = value & ~0x30;
        update_host();
        break;
    default: break;
    }
}

bool speaker_on() { return sp.on; }
uint32_t speaker_hz() { return sp.hz; }

void speaker_reset() { sp = Speaker{}; }

} // namespace pc
