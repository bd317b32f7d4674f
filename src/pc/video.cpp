// The video adapter's state, its screen memory and the power-on state.
#include "pc/video.h"

#include "pc/video_device.h"

namespace pc {

VideoDevice video_device_state;

namespace {
VideoDevice& device = video_device_state;

constexpr uint32_t text_base = 0xB8000, text_size = 0x8000;
constexpr uint32_t graphics_base = 0xA0000, graphics_size = 0x10000;

// The byte behind segment:offset, or null outside screen memory. B800h offsets past
// 32 KiB mirror the area, as the CGA's partly decoded addresses do.
uint8_t* screen_byte(uint16_t segment, uint16_t offset) {
    if (segment == 0xB800) return &device.text_mem[offset & (text_size - 1)];
    if (segment == 0xA000) return &device.graphics_mem[offset];
    const uint32_t linear = (uint32_t{segment} << 4) + offset;
    if (linear >= text_base && linear < text_base + text_size * 2)
        return &device.text_mem[(linear - text_base) & (text_size - 1)];
    if (linear >= graphics_base && linear < graphics_base + graphics_size)
        return &device.graphics_mem[linear - graphics_base];
    return nullptr;
}
} // namespace

bool adapter_has_dac(Adapter a) { return a == Adapter::vga || a == Adapter::mcga; }
bool adapter_has_cga_regs(Adapter a) { return a == Adapter::cga || a == Adapter::mcga; }
uint16_t crtc_base(Adapter a) { return adapter_is_mono(a) ? 0x3B4 : 0x3D4; }
int cell_scan_lines(Adapter a) {
    switch (a) {
    case Adapter::vga:
    case Adapter::mcga: return 16;
    case Adapter::mda:
    case Adapter::hercules:
    case Adapter::ega_mono: return 14;
    default: return 8;
    }
}

bool video_owns_segment(uint16_t segment) {
    return (segment >= 0xA000 && segment <= 0xAFFF) || (segment >= 0xB800 && segment <= 0xBFFF);
}

uint8_t video_mem_read(uint16_t segment, uint16_t offset) {
    video_not_polling(device);
    const uint8_t* p = screen_byte(segment, offset);
    return p ? *p : 0xFF;
}

void video_mem_write(uint16_t segment, uint16_t offset, uint8_t value) {
    video_not_polling(device);
    uint8_t* p = screen_byte(segment, offset);
    if (p && *p != value) {
        *p = value;
        video_touch(device);
    }
}

void video_set_font(const std::array<uint8_t, 256 * 16>& glyphs) {
    device.font = glyphs;
    device.font_set = true;
    video_touch(device);
}

void video_forget_font() {
    device.font.fill(0);
    device.font_set = false;
    video_touch(device);
}

int video_bios_mode() { return device.bios_mode; }
bool video_text_mode() { return device.bios_mode == 3 || device.bios_mode == 7; }
uint64_t video_changes() { return device.changes; }

void video_reset() {
    // The font is the host's and survives a reset of the machine.
    const auto font = device.font;
    const bool font_set = device.font_set;
    const uint64_t changes = device.changes;
    static const VideoDevice power_on{};   // copied, not built anew on the stack each reset
    device = power_on;
    device.font = font;
    device.font_set = font_set;
    device.changes = changes + 1;
    device.adapter = machine_config().adapter;
    int start = machine_config().start_bios_mode;
    if (start < 0) start = adapter_is_mono(device.adapter) ? 7 : 3;
    video_set_bios_mode(start, true);
}

} // namespace pc
