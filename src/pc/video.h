// The video adapter: screen memory, BIOS video state, CRT controller, status ports,
// attribute controller and DAC of the configured adapter, and the frame they show.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace pc {

struct Regs;

// An RGB frame as a person sees it: 0xRRGGBB pixels, row by row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Screen memory and the BIOS data area bytes it shares with the BIOS.
uint8_t video_mem_read(uint16_t segment, uint16_t offset);   // B800h and A000h
void video_mem_write(uint16_t segment, uint16_t offset, uint8_t value);
bool video_owns_segment(uint16_t segment);

void video_int10(Regs& r);
bool video_owns_port(uint16_t port);   // depends on the adapter (3Bxh only with a monochrome card)
uint8_t video_port_in(uint16_t port);
// A read of the status port (3DAh, 3BAh) when the adapter has it; -1 when it does not.
int video_status_in(uint16_t port);
void video_port_out(uint16_t port, uint8_t value);

// The text console font: 256 glyphs of 16 rows, code page 437 order. Hosts load it.
void video_set_font(const std::array<uint8_t, 256 * 16>& glyphs);
// The font outlives video_reset (hosts load it once); this drops it again, so that text
// shows the fallback boxes.
void video_forget_font();

// The current BIOS mode (3, 4, 5, 7, 10h, 12h, 13h) and whether it is a text mode.
int video_bios_mode();
bool video_text_mode();

// Renders the screen: 640 x 400 for 80 x 25 text (8 x 16 cells), 320 x 200 for modes
// 4, 5 and 13h, 640 x 350 and 640 x 480 for 10h and 12h. `cursor_phase` is the blink
// phase of the hardware cursor (drawn when true and not hidden).
void video_render(Frame& frame, bool cursor_phase);

// Counts every change to screen memory or to what the frame shows; hosts redraw when it moves.
uint64_t video_changes();

void video_reset();   // power-on state under machine_config(): the start BIOS mode set

} // namespace pc
