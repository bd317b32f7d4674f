// The PC speaker: timer channel 2 (ports 42h, 43h) and the speaker bits of port 61h,
// turned into tone-on/tone-off events for the host.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t pit_hz = 1193182;

uint8_t speaker_port_in(uint16_t port);
void speaker_port_out(uint16_t port, uint8_t value);
// The state last sent to the host: on with the tone's frequency when bits 0 and 1 of 61h
// are set and channel 2 runs a count in mode 3; on with 0 Hz when bit 1 alone is set (the
// cone held out, as the noise clicks it); off with 0 Hz otherwise.
bool speaker_on();
uint32_t speaker_hz();
void speaker_reset();

} // namespace pc
