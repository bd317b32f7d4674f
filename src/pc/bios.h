// BIOS services as register calls, the way the system's C code calls int86().
#pragma once
#include <cstdint>

namespace pc {

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, es = 0;
    bool zf = false;     // zero flag after the call (16h function 1: set when no key waits)
    bool cf = false;     // carry flag after the call
    const void* ptr = nullptr; // far pointer argument (ES:DX or ES:BX) into the caller's memory

    uint8_t al() const { return ax & 0xFF; }
    uint8_t ah() const { return ax >> 8; }
    uint8_t bl() const { return bx & 0xFF; }
    uint8_t bh() const { return bx >> 8; }
    uint8_t cl() const { return cx & 0xFF; }
    uint8_t ch() const { return cx >> 8; }
    uint8_t dl() const { return dx & 0xFF; }
    uint8_t dh() const { return dx >> 8; }
    void al(uint8_t v) { ax = (ax & 0xFF00) | v; }
    void ah(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
    void bl(uint8_t v) { bx = (bx & 0xFF00) | v; }
    void bh(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
    void cl(uint8_t v) { cx = (cx & 0xFF00) | v; }
    void ch(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
    void dl(uint8_t v) { dx = (dx & 0xFF00) | v; }
    void dh(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
};

// Interrupt 10h (video), 16h (keyboard) and 1Ah (time of day). Other numbers do nothing.
void int86(int number, Regs& r);

} // namespace pc
