// The clock: the BIOS tick counter (18.2 ticks a second) and the millisecond delay, on
// the host's time source.
#pragma once
#include <cstdint>

namespace pc {

struct Regs;

constexpr uint32_t ticks_per_day = 0x1800B0;

uint32_t clock_ticks();            // ticks since the machine started (no wrap at midnight)
uint64_t clock_tick_time_us(uint32_t tick); // host time at which tick number `tick` begins
uint32_t clock_ticks_of_day();     // BIOS time of day: ticks since midnight
void clock_delay_ms(uint32_t ms);  // the run-time library's delay(): host time passes
// A delay that a keystroke ends: returns at once when a key waits, else once `ms` have
// passed or a key arrived. True when a key waits (it stays in the buffer). It polls no
// BIOS function, so it is never taken for a waiting loop.
bool clock_delay_ms_or_key(uint32_t ms);
uint32_t clock_seconds();          // seconds since machine start plus a fixed epoch, for seeding
void clock_int1a(Regs& r);         // function 0: CX:DX ticks of day, AL midnight flag (cleared);
                                   // function 1: set the ticks of day to CX:DX
void clock_reset();

} // namespace pc
