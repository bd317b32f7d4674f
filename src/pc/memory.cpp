/*
 * Sends each byte access to the BIOS data area or to the video code, chosen by address, and builds
 * words from two byte accesses, low byte first. The data area is a 256-byte array, except that
 * reads of the timer count come from the clock. Addresses that match neither read FFh.
 */
#include "pc/memory.h"

#include "pc/bda.h"
#include "pc/clock.h"
#include "pc/video.h"

#include <array>

namespace pc {

namespace {
std::array<uint8_t, 256> bda;
} // namespace

// With a tick count of 0F0000h, offset 6Eh shifts by 16 and returns 0Fh.
uint8_t bda_read(uint16_t offset) {
    // The timer count at 6Ch lives in the clock; the BIOS keeps it here.
    if (offset >= 0x6C && offset < 0x70) return (clock_ticks_of_day() >> (8 * (offset - 0x6C))) & 0xFF;
    return offset < bda.size() ? bda[offset] : 0xFF;
}
void bda_write(uint16_t offset, uint8_t value) {
    if (offset < bda.size()) bda[offset] = value;
}
uint16_t bda_read16(uint16_t offset) {
    return static_cast<uint16_t>(bda_read(offset) | (bda_read(offset + 1) << 8));
}
void bda_write16(uint16_t offset, uint16_t value) {
    bda_write(offset, value & 0xFF);
    bda_write(offset + 1, value >> 8);
}
void bda_reset() { bda.fill(0); }

uint8_t peek(uint16_t segment, uint16_t offset) {
    if (segment == 0x0040) return bda_read(offset);
    // The same bytes by their other address: 0000:0449 is 0040:0049.
    if (segment == 0x0000 && offset >= 0x400 && offset < 0x500) return bda_read(offset - 0x400);
    if (video_owns_segment(segment)) return video_mem_read(segment, offset);
    return 0xFF;
}

void poke(uint16_t segment, uint16_t offset, uint8_t value) {
    if (segment == 0x0040) bda_write(offset, value);
    else if (segment == 0x0000 && offset >= 0x400 && offset < 0x500) bda_write(offset - 0x400, value);
    else if (video_owns_segment(segment)) video_mem_write(segment, offset, value);
}

uint16_t peekw(uint16_t segment, uint16_t offset) {
    // The cast keeps the offset within the segment: at FFFFh the high byte comes from offset 0.
    return static_cast<uint16_t>(peek(segment, offset) | (peek(segment, static_cast<uint16_t>(offset + 1)) << 8));
}

void pokew(uint16_t segment, uint16_t offset, uint16_t value) {
    poke(segment, offset, value & 0xFF);
    poke(segment, static_cast<uint16_t>(offset + 1), value >> 8);
}

} // namespace pc
