// Byte and word access to the PC's memory by segment:offset: screen memory at B800h
// (32 KiB) and A000h (64 KiB) and the BIOS data area at 0040h. Other addresses read
// FFh and ignore writes.
#pragma once
#include <cstdint>

namespace pc {

uint8_t peek(uint16_t segment, uint16_t offset);
void poke(uint16_t segment, uint16_t offset, uint8_t value);
uint16_t peekw(uint16_t segment, uint16_t offset);              // little-endian
void pokew(uint16_t segment, uint16_t offset, uint16_t value);

} // namespace pc
