// I/O ports: the CRT controllers (3B4h/3B5h, 3D4h/3D5h), status (3BAh, 3DAh), CGA mode
// and colour select (3D8h, 3D9h), attribute controller (3C0h/3C1h), DAC (3C7h-3C9h),
// timer (40h-43h) and the speaker port 61h. Unknown ports read FFh.
#pragma once
#include <cstdint>

namespace pc {

uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

} // namespace pc
