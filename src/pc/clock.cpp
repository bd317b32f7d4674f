#include "pc/clock.h"

#include "pc/host_link.h"
#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/speaker.h"

#include <stdexcept>

namespace pc {

namespace {

// The timer's channel 0 counts 1193182 Hz down from 65536: one BIOS tick is
// 65536 / 1193182 s. Tick n begins at floor(n * tick_us_num / pit_hz) microseconds.
constexpr uint64_t tick_us_num = 65536ull * 1'000'000ull;

// A fixed epoch for clock_seconds() (1 September 1992, 00:00 UTC), so that seeds
// are plausible and runs under virtual time repeat.
constexpr uint32_t epoch_seconds = 715'305'600u;

struct Clock {
    uint64_t base_us = 0;        // host time at machine reset
    int64_t day_offset = 0;      // ticks of day at tick 0 (plus whole days after a set)
    uint64_t last_read_day = 0;  // day number at the last function-0 read
};
Clock clock_state;

uint64_t host_now() { return machine_host().now_us(); }

uint64_t elapsed_us() {
    const uint64_t now = host_now();
    return now > clock_state.base_us ? now - clock_state.base_us : 0;
}

// Ticks begun by `t` microseconds: the largest n with floor(n * A / B) <= t, which is
// floor(((t + 1) * B - 1) / A) for A = tick_us_num, B = pit_hz. Split so that no
// product leaves 64 bits whatever t is.
uint64_t ticks_at(uint64_t t) {
    const uint64_t t1 = t + 1;
    const uint64_t whole = t1 / tick_us_num;     // each whole A adds exactly B ticks
    const uint64_t rest = t1 % tick_us_num;      // rest * B < 2^57
    if (rest == 0) return whole * pit_hz - 1;
    return whole * pit_hz + (rest * pit_hz - 1) / tick_us_num;
}

uint64_t day_total() {
    return static_cast<uint64_t>(clock_state.day_offset + static_cast<int64_t>(clock_ticks()));
}

} // namespace

uint32_t clock_ticks() { return static_cast<uint32_t>(ticks_at(elapsed_us())); }

uint64_t clock_tick_time_us(uint32_t tick) {
    // floor(tick * A / B) with tick = q * B + s: q * A + floor(s * A / B), s * A < 2^57.
    const uint64_t q = tick / pit_hz;
    const uint64_t s = tick % pit_hz;
    return clock_state.base_us + q * tick_us_num + s * tick_us_num / pit_hz;
}

uint32_t clock_ticks_of_day() { return static_cast<uint32_t>(day_total() % ticks_per_day); }

void clock_delay_ms(uint32_t ms) {
    host::Host& h = machine_host();
    h.wait_until(h.now_us() + uint64_t{ms} * 1000u);
    keyboard_delay_happened();
}

bool clock_delay_ms_or_key(uint32_t ms) {
    host::Host& h = machine_host();
    const uint64_t end = h.now_us() + uint64_t{ms} * 1000u;
    while (keyboard_pending() == 0 && h.now_us() < end) h.wait_until_key(end);
    keyboard_delay_happened();
    return keyboard_pending() != 0;
}

uint32_t clock_seconds() {
    const uint64_t start_s = uint64_t{machine_config().start_ticks_of_day % ticks_per_day} *
                             65536u / pit_hz;
    return epoch_seconds + static_cast<uint32_t>(start_s + elapsed_us() / 1'000'000u);
}

// Function 0 reads the time of day and the midnight flag (set once a midnight passed
// since the last read, then cleared, as the BIOS keeps it). Function 1 sets the time
// of day: later reads count on from the new value; the run-time clock (clock_ticks)
// is not affected, and the midnight flag is cleared as on an AT.
void clock_int1a(Regs& r) {
    switch (r.ah()) {
    case 0x00: {
        const uint64_t total = day_total();
        const uint64_t day = total / ticks_per_day;
        const uint32_t tod = static_cast<uint32_t>(total % ticks_per_day);
        r.cx = static_cast<uint16_t>(tod >> 16);
        r.dx = static_cast<uint16_t>(tod & 0xFFFF);
        r.al(day > clock_state.last_read_day ? 1 : 0);
        clock_state.last_read_day = day;
        break;
    }
    case 0x01: {
        const uint32_t tod = ((uint32_t{r.cx} << 16) | r.dx) % ticks_per_day;
        const uint64_t day = day_total() / ticks_per_day;
        clock_state.day_offset = static_cast<int64_t>(day * ticks_per_day + tod) -
                                 static_cast<int64_t>(clock_ticks());
        clock_state.last_read_day = day;
        break;
    }
    default: break;
    }
}

void clock_reset() {
    clock_state = Clock{};
    try {
        clock_state.base_us = host_now();
    } catch (const std::logic_error&) {
        clock_state.base_us = 0;  // no host yet: its time counts from its own start
    }
    clock_state.day_offset = machine_config().start_ticks_of_day % ticks_per_day;
}

} // namespace pc
