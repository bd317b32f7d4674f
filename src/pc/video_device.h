// The adapter's private state, shared by the units of the video device: memory and
// BIOS state (video.cpp), the BIOS services (video_bios.cpp), the ports and the beam
// (video_ports.cpp) and the picture (video_render.cpp).
#pragma once
#include "pc/machine.h"

#include <array>
#include <cstdint>

namespace pc {

using Rgb6 = std::array<uint8_t, 3>;   // a DAC register: 6-bit red, green, blue

struct VideoDevice {
    Adapter adapter = Adapter::vga;
    std::array<uint8_t, 0x8000> text_mem{};      // B800h
    std::array<uint8_t, 0x10000> graphics_mem{}; // A000h
    int bios_mode = 3;

    // CRT controller (6845 / EGA / VGA)
    std::array<uint8_t, 32> crtc{};
    uint8_t crtc_index = 0;

    // CGA and MCGA mode control (3D8h) and colour select (3D9h); MDA mode control (3B8h)
    uint8_t mode_control = 0;
    uint8_t colour_select = 0;

    // EGA/VGA attribute controller: 0..15 palette, 10h mode, 11h overscan, 12h plane
    // enable, 13h pan, 14h colour select
    std::array<uint8_t, 21> attr{};
    uint8_t attr_index = 0;       // with bit 5: palette address source (display on)
    bool attr_data_next = false;  // the flip-flop: false = next write is an index

    // VGA/MCGA DAC
    std::array<Rgb6, 256> dac{};
    uint8_t dac_write_index = 0, dac_read_index = 0;
    uint8_t dac_write_step = 0, dac_read_step = 0;
    std::array<uint8_t, 3> dac_latch{};
    bool dac_reading = false;
    uint8_t pel_mask = 0xFF;

    // Status-port polling: the last read, and whether nothing else came between.
    uint16_t last_status_port = 0;
    uint8_t last_status_value = 0;
    bool polling = false;
    int status_repeats = 0;
    uint64_t last_retrace_frame = ~uint64_t{0};
    uint64_t beam_reads = 0;      // status reads when the beam moves per read

    std::array<uint8_t, 256 * 16> font{};
    bool font_set = false;

    uint64_t changes = 0;
};

// The one adapter (inline: the status port is read once or twice for every cell written).
extern VideoDevice video_device_state;
inline VideoDevice& video_device() { return video_device_state; }

// Adapter families.
inline bool adapter_is_mono(Adapter a) {   // MDA, Hercules, EGA on a monochrome display
    return a == Adapter::mda || a == Adapter::hercules || a == Adapter::ega_mono;
}
inline bool adapter_has_attr(Adapter a) {  // EGA and VGA attribute controller
    return a == Adapter::ega || a == Adapter::ega_mono || a == Adapter::vga;
}
bool adapter_has_dac(Adapter a);       // VGA and MCGA
bool adapter_has_cga_regs(Adapter a);  // CGA and MCGA mode control and colour select
uint16_t crtc_base(Adapter a);         // 3D4h or 3B4h
int cell_scan_lines(Adapter a);        // character cell height of the text modes

// Something that the frame shows changed.
inline void video_touch(VideoDevice& d) { ++d.changes; }
// Another access came between two status reads: the program is not just polling.
inline void video_not_polling(VideoDevice& d) { d.polling = false; }

// BIOS helpers used across units.
void video_set_bios_mode(int mode, bool clear);
void video_sync_cursor();              // CRTC cursor registers from the BIOS data area
void crtc_write(uint8_t index, uint8_t value);

// Beam position at host time `t_us`: the status bits (bit 0 display disabled or
// horizontal retrace, bit 3 vertical retrace) and the time of their next change.
uint8_t beam_status(uint64_t t_us);
uint64_t beam_next_edge(uint64_t t_us);
uint64_t beam_frame(uint64_t t_us);

} // namespace pc
