// The PC speaker: timer channel 2 (ports 42h, 43h) and the speaker bits of port 61h,
// turned into tone-on/tone-off events for the host.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t pit_hz = 1193182;

uint8_t speaker_port_in(uint16_t port);
void speaker_port_out(uint16_t port, uint8_t value);
bool speaker_on();          // bits 0 and 1 of 61h both set (or bit 1 alone: cone out)
uint32_t speaker_hz();      // frequency of channel 2, 0 when bit 0 gates it off
void speaker_reset();

} // namespace pc
