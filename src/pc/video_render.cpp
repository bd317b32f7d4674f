// The picture: screen memory through each adapter's colour path into an RGB frame.
#include "pc/video.h"
#include "pc/video_device.h"
#include "pc/video_tables.h"

#include <algorithm>

namespace pc {

namespace {
namespace vt = video_tables;

constexpr uint32_t mono_normal = vt::rgb8(0xAA, 0xAA, 0xAA);
constexpr uint32_t mono_bright = vt::rgb8(0xFF, 0xFF, 0xFF);

// These modes make the EGA branch of attribute_colour decode its palette registers differently.
bool two_hundred_lines(int mode) { return mode == 4 || mode == 5; }

// The pel mask is applied before the lookup, so the index stays within 0..255 and several indexes
// can share one DAC entry.
uint32_t dac_rgb(const VideoDevice& d, int index) { return vt::rgb_of(d.dac[index & d.pel_mask & 0xFF]); }

// Colour of attribute-controller input `c` (0..15): a text colour, or a pixel value.
uint32_t attribute_colour(const VideoDevice& d, int c) {
    c &= 15;
    switch (d.adapter) {
    case Adapter::cga: return vt::cga_rgb(c);
    case Adapter::mcga: return dac_rgb(d, c);
    case Adapter::vga: {
        // Bit 7 of the mode register decides how much of the DAC index the colour select register
        // supplies. With register value 14h and colour select 3, the index is 34h when the bit is
        // set and 14h when it is clear.
        const uint8_t v = d.attr[c];
        const int index = (d.attr[0x10] & 0x80) ? (((d.attr[0x14] & 0x0F) << 4) | (v & 0x0F))
                                                : (((d.attr[0x14] & 0x0C) << 4) | (v & 0x3F));
        return dac_rgb(d, index);
    }
    case Adapter::ega:
    case Adapter::ega_mono: {
        const uint8_t v = d.attr[c];
        // Register value 13h becomes colour 11 here: 3 from the low bits, plus 8 from bit 4.
        if (two_hundred_lines(d.bios_mode)) return vt::cga_rgb(vt::ega_200_line_colour(v));
        return vt::rgb_of(vt::ega_colour6(v));
    }
    default: return vt::cga_rgb(c);
    }
}

// Whether the display shows anything: the CGA's video-enable bit, the attribute
// controller's palette address source.
bool display_enabled(const VideoDevice& d) {
    // Adapters in neither family have no enable bit modelled here and always show their picture.
    if (adapter_has_cga_regs(d.adapter)) return d.mode_control & 0x08;
    if (adapter_has_attr(d.adapter)) return d.attr_index & 0x20;
    return true;
}

bool blink_enabled(const VideoDevice& d) {
    if (adapter_has_attr(d.adapter)) return d.attr[0x10] & 0x08;
    return d.mode_control & 0x20;
}

void fill(Frame& f, int w, int h, uint32_t colour) {
    f.width = w;
    f.height = h;
    // Every pixel is overwritten, so nothing of the previous frame survives when a renderer
    // returns early.
    f.pixels.assign(static_cast<std::size_t>(w) * h, colour);
}

uint8_t glyph_row(const VideoDevice& d, uint8_t ch, int y) {
    // Glyphs take 16 bytes each, so y must stay within 0..15.
    if (d.font_set) return d.font[ch * 16 + y];
    // No font yet: a box for every glyph that is not blank.
    if (ch == 0x00 || ch == 0x20 || ch == 0xFF) return 0;
    return (y >= 2 && y <= 13) ? 0x7E : 0;
}

struct CellColours {
    uint32_t fg, bg;
    bool underline = false;
};

// Only a few attribute patterns matter: 70h is reverse video, 01h underlined, 09h bright and
// underlined. Other attributes with foreground 0 come out black on black, even with the intensity
// bit set.
CellColours mono_colours(uint8_t a, bool blink) {
    const int fg = a & 7, bg = (a >> 4) & 7;
    const bool bright_bg = !blink && (a & 0x80);
    if (bg == 7 && fg == 0) return {0, bright_bg ? mono_bright : mono_normal};
    if (fg == 0) return {0, 0};
    return {(a & 8) ? mono_bright : mono_normal, 0, fg == 1};
}

void render_text(const VideoDevice& d, Frame& f, bool cursor_phase) {
    fill(f, 640, 400, 0);
    if (!display_enabled(d)) return;
    const bool mono = d.bios_mode == 7;
    const bool blink = blink_enabled(d);
    // The CRTC start address counts cells of two bytes, character then attribute, hence the
    // doubling.
    const uint32_t start = ((d.crtc[0x0C] << 8) | d.crtc[0x0D]) * 2u;
    const auto cell = [&](int i) -> std::pair<uint8_t, uint8_t> {
        // The mask wraps a scrolled screen round the end of text memory, which works because its
        // size is a power of two.
        const uint32_t off = (start + i * 2u) & (d.text_mem.size() - 1);
        return {d.text_mem[off], d.text_mem[(off + 1) & (d.text_mem.size() - 1)]};
    };
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            const auto [ch, a] = cell(row * 80 + col);
            CellColours c;
            // With blinking on, bit 7 is the blink flag, which leaves eight background colours
            // instead of sixteen.
            if (mono) c = mono_colours(a, blink);
            else c = {attribute_colour(d, a & 15), attribute_colour(d, (a >> 4) & (blink ? 7 : 15))};
            // In the off phase a blinking cell shows only its background, so the underline is
            // dropped too.
            const bool hide_fg = blink && (a & 0x80) && !cursor_phase;
            for (int y = 0; y < 16; ++y) {
                uint8_t bits = hide_fg ? 0 : glyph_row(d, ch, y);
                if (c.underline && y == 14 && !hide_fg) bits = 0xFF;
                uint32_t* px = &f.pixels[(row * 16 + y) * 640 + col * 8];
                for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? c.fg : c.bg;
            }
        }
    }
    // The hardware cursor, in the foreground colour of its cell.
    const uint8_t cs = d.crtc[0x0A], ce = d.crtc[0x0B] & 0x1F;
    if (!cursor_phase || (cs & 0x20) || (cs & 0x1F) > ce) return;
    // The cursor address is absolute, so the start cell is subtracted: cursor 165 with start 80
    // gives 85, row 1, column 5. Positions off the 25 rows are skipped.
    const int pos = ((d.crtc[0x0E] << 8) | d.crtc[0x0F]) - static_cast<int>(start / 2);
    if (pos < 0 || pos >= 2000) return;
    const int lines = cell_scan_lines(d.adapter);
    const int first = (cs & 0x1F) * 16 / lines;
    const int last = std::min(15, (ce + 1) * 16 / lines - 1);
    const auto [ch, a] = cell(pos);
    (void)ch;
    const uint32_t colour = mono ? mono_colours(a, blink).fg : attribute_colour(d, a & 15);
    const int row = pos / 80, col = pos % 80;
    for (int y = first; y <= last; ++y)
        std::fill_n(&f.pixels[(row * 16 + y) * 640 + col * 8], 8, mono && colour == 0 ? mono_normal : colour);
}

// Colour of a 2-bit pixel in modes 4 and 5.
uint32_t cga_pixel_colour(const VideoDevice& d, int p) {
    if (!adapter_has_cga_regs(d.adapter)) return attribute_colour(d, p);
    int n;
    if (p == 0) {
        n = d.colour_select & 0x0F;
    } else {
        static constexpr int palette0[3] = {2, 4, 6}, palette1[3] = {3, 5, 7}, mode5[3] = {3, 4, 7};
        // Mode control bit 2 overrides the palette choice. With it clear and colour select 30h,
        // pixel 1 takes 3 from palette1 and gains 8 for intensity, giving 11.
        const int* pal = (d.mode_control & 0x04) ? mode5 : ((d.colour_select & 0x20) ? palette1 : palette0);
        n = pal[p - 1] | ((d.colour_select & 0x10) ? 8 : 0);
    }
    return d.adapter == Adapter::mcga ? dac_rgb(d, n) : vt::cga_rgb(n);
}

void render_cga_graphics(const VideoDevice& d, Frame& f) {
    fill(f, 320, 200, 0);
    if (!display_enabled(d)) return;
    uint32_t colours[4];
    for (int p = 0; p < 4; ++p) colours[p] = cga_pixel_colour(d, p);
    for (int y = 0; y < 200; ++y) {
        const std::size_t row = (y & 1) * 0x2000 + (y / 2) * 80;
        for (int x = 0; x < 320; ++x) {
            const uint8_t b = d.text_mem[row + x / 4];
            // The leftmost pixel sits in the top two bits of its byte.
            f.pixels[y * 320 + x] = colours[(b >> (6 - (x & 3) * 2)) & 3];
        }
    }
}

void render_vga_256(const VideoDevice& d, Frame& f) {
    fill(f, 320, 200, 0);
    if (!display_enabled(d)) return;
    for (int i = 0; i < 320 * 200; ++i) f.pixels[i] = dac_rgb(d, d.graphics_mem[i]);
}
} // namespace

// The BIOS mode alone picks the renderer and frame size. The cursor phase matters only in text
// modes, where it times both the cursor and blinking characters.
void video_render(Frame& frame, bool cursor_phase) {
    const VideoDevice& d = video_device();
    switch (d.bios_mode) {
    case 0x03:
    case 0x07: render_text(d, frame, cursor_phase); break;
    case 0x04:
    case 0x05: render_cga_graphics(d, frame); break;
    case 0x13: render_vga_256(d, frame); break;
    case 0x10: fill(frame, 640, 350, 0); break;   // planar modes show black
    case 0x12: fill(frame, 640, 480, 0); break;
    default: fill(frame, 640, 400, 0); break;
    }
}

} // namespace pc
