// The BIOS data area at segment 0040h (256 bytes) that the BIOS services and the
// system share: 49h mode, 4Ah columns, 50h cursor positions, 60h cursor shape,
// 62h page, 63h CRT controller base, 65h mode-select value, 66h colour select, 6Ch ticks.
#pragma once
#include <cstdint>

namespace pc {

uint8_t bda_read(uint16_t offset);
void bda_write(uint16_t offset, uint8_t value);
uint16_t bda_read16(uint16_t offset);
void bda_write16(uint16_t offset, uint16_t value);
void bda_reset();

} // namespace pc
