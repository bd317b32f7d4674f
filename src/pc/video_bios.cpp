// The video BIOS (interrupt 10h): mode set, cursor, palettes, DAC, teletype and the
// adapter's identification answers.
#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/video.h"
#include "pc/video_device.h"
#include "pc/video_tables.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

namespace pc {

namespace {
namespace vt = video_tables;

// One row describes a mode the BIOS can set. video_set_bios_mode copies columns and page_size (in
// bytes) into the BIOS data area, and the cursor and page arithmetic reads them back from there;
// only the row count is still looked up here afterwards.
struct ModeInfo {
    int mode;
    uint16_t columns;
    uint16_t rows;
    uint16_t page_size;
    uint8_t mode_select;   // the CGA mode-control value the BIOS keeps at 0040:0065
    bool text;
};
constexpr ModeInfo mode_table[] = {
    {0x03, 80, 25, 0x1000, 0x29, true},  {0x04, 40, 25, 0x4000, 0x2A, false},
    {0x05, 40, 25, 0x4000, 0x2E, false}, {0x07, 80, 25, 0x1000, 0x29, true},
    {0x10, 80, 25, 0x8000, 0x29, false}, {0x12, 80, 30, 0x9600, 0x29, false},
    {0x13, 40, 25, 0xFA00, 0x29, false},
};

// Null means the mode is not in the table, such as 6. video_set_bios_mode then leaves everything
// as it was, and rows() falls back to 25.
const ModeInfo* mode_info(int mode) {
    for (const auto& m : mode_table)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The modes each adapter's BIOS offers; monochrome set-ups know only mode 7.
bool adapter_offers(Adapter a, int mode) {
    switch (a) {
    // This answers true even for numbers that are no mode at all, so it must be asked only after
    // mode_info has found the mode.
    case Adapter::vga: return true;
    case Adapter::mcga: return mode == 3 || mode == 4 || mode == 5 || mode == 0x13;
    case Adapter::ega: return mode == 3 || mode == 4 || mode == 5 || mode == 0x10;
    case Adapter::cga: return mode == 3 || mode == 4 || mode == 5;
    default: return mode == 7;
    }
}

// CRTC values of the 6845 for the text and graphics layouts (registers 0..9).
constexpr std::array<uint8_t, 10> crtc_text = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07};
// Registers 1, 6 and 9 give the layout: 28h is 40 character columns, 64h is 100 character rows,
// and 01h means two scan lines a row, which makes 200 lines.
constexpr std::array<uint8_t, 10> crtc_graphics = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01};
// The same layout at 14 scan lines a cell (register 9 holds the last line, 0Dh): 25 rows of 14
// make 350 lines.
constexpr std::array<uint8_t, 10> crtc_mono = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D};

uint16_t bios_cursor_shape() { return bda_read16(0x60); }

// The CRTC cursor start/end for a BIOS shape. The VGA and MCGA BIOS scale an 8-line
// shape to their 16-line cells (cursor emulation); the others take it as it is.
void program_cursor_shape(uint16_t shape) {
    auto& d = video_device();
    uint8_t start = shape >> 8, end = shape & 0xFF;
    if (cell_scan_lines(d.adapter) == 16 && !(start & 0x60) && start < 8 && end < 8) {
        start = static_cast<uint8_t>(start * 2);
        end = static_cast<uint8_t>(end * 2 + 1);
    }
    crtc_write(0x0A, start);
    crtc_write(0x0B, end);
}

// The table holds sixteen colours and then the overscan, which goes to register 11h rather than to
// the next index, because 10h is the attribute mode register.
void load_attr_palette(const vt::Palette17& p) {
    auto& d = video_device();
    for (int i = 0; i < 16; ++i) d.attr[i] = p[i] & 0x3F;
    d.attr[0x11] = p[16] & 0x3F;
    video_touch(d);
}

void set_dac(int index, uint8_t r, uint8_t g, uint8_t b) {
    auto& d = video_device();
    // The index wraps at 256 and each component is cut to the six bits a DAC register holds, so
    // callers may pass raw register values.
    d.dac[index & 0xFF] = Rgb6{static_cast<uint8_t>(r & 0x3F), static_cast<uint8_t>(g & 0x3F),
                              static_cast<uint8_t>(b & 0x3F)};
    video_touch(d);
}

void load_mode_dac(int mode) {
    auto& d = video_device();
    // Here the whole DAC is replaced. The other branches write only entries 0 to 63, the range a
    // six-bit attribute value can select, and leave the rest as they were.
    if (d.adapter == Adapter::mcga || mode == 0x13) {
        d.dac = vt::default_dac;
    } else if (mode == 4 || mode == 5) {
        // Modes 4 and 5 have 200 lines, where the EGA colour numbers are read differently from the
        // 350-line modes, hence a separate conversion.
        for (int i = 0; i < 64; ++i) d.dac[i] = vt::cga_colour6(vt::ega_200_line_colour(i));
    } else {
        for (int i = 0; i < 64; ++i) d.dac[i] = vt::ega_colour6(i);
    }
    d.pel_mask = 0xFF;
}

void clear_memory(const ModeInfo& m) {
    auto& d = video_device();
    if (m.text) {
        // Blank cells: the first one, then the filled part copied over the rest, doubling
        // (a handful of block moves instead of a store for every byte).
        d.text_mem[0] = 0x20;
        d.text_mem[1] = 0x07;
        // The filled part doubles from 2 bytes to 4, 8 and so on. Source and destination never
        // overlap, since each copy starts where the filled part ends, and the minimum stops the
        // last copy at the end of the memory.
        for (std::size_t n = 2; n < d.text_mem.size(); n *= 2)
            std::memcpy(&d.text_mem[n], &d.text_mem[0], std::min(n, d.text_mem.size() - n));
    } else if (m.mode == 4 || m.mode == 5) {
        // CGA graphics live in the same memory as text, so here a cleared screen is all zero bytes
        // rather than spaces with an attribute.
        d.text_mem.fill(0);
    } else {
        d.graphics_mem.fill(0);
    }
}

// --- cursor and pages -------------------------------------------------------------

int active_page() { return bda_read(0x62) & 7; }
// Each page has a column byte followed by a row byte from 0040:0050 on, so page 2 uses 54h and
// 55h. Pages must be 0 to 7 to stay within these sixteen bytes.
int cursor_column(int page) { return bda_read(0x50 + page * 2); }
int cursor_row(int page) { return bda_read(0x51 + page * 2); }
// The position is stored without a range check, and the hardware cursor moves only if the page is
// the one shown; a hidden page's position takes effect when function 05h selects it.
void set_cursor(int page, int row, int column) {
    bda_write(0x50 + page * 2, static_cast<uint8_t>(column));
    bda_write(0x51 + page * 2, static_cast<uint8_t>(row));
    if (page == active_page()) video_sync_cursor();
}
// A stored width of 0 counts as 1, so that the last column, columns() - 1, never becomes negative.
int columns() { return std::max<int>(1, bda_read16(0x4A)); }
int rows() {
    const ModeInfo* m = mode_info(video_device().bios_mode);
    return m ? m->rows : 25;
}
bool is_text() { return video_text_mode(); }
// The result is in bytes: text page 3 starts at 3000h. The CRTC counts cells instead, so its
// callers halve this value.
uint16_t page_offset(int page) { return static_cast<uint16_t>(page * bda_read16(0x4C)); }

// Plane 0 is the character and plane 1 its attribute. Page 1, row 2, column 3, plane 1 gives 1000h
// + (2 * 80 + 3) * 2 + 1 = 1147h. The mask wraps positions beyond the memory, which cursor rows
// set by a program can reach, and needs a size that is a power of two. Writing through the
// reference does not count as a change, so the caller must call video_touch.
uint8_t& text_byte(int page, int row, int column, int plane) {
    auto& d = video_device();
    const uint32_t off = page_offset(page) + (row * columns() + column) * 2 + plane;
    return d.text_mem[off & (d.text_mem.size() - 1)];
}

// --- graphics characters ----------------------------------------------------------

// Row `r` of the 8 x 8 BIOS glyph of `ch`: two rows of the 8 x 16 console glyph merged,
// so that one-row strokes survive.
uint8_t glyph8(uint8_t ch, int r) {
    const auto& d = video_device();
    // Without a font a character is a box in rows 1 to 6, six pixels wide, and the codes that look
    // blank stay blank.
    if (!d.font_set) return (ch == 0 || ch == 0x20 || ch == 0xFF) ? 0 : (r == 0 || r == 7 ? 0 : 0x7E);
    return d.font[ch * 16 + r * 2] | d.font[ch * 16 + r * 2 + 1];
}

// CGA graphics byte of pixel row y (even rows in the first bank, odd in the second).
uint16_t cga_row_offset(int y) { return static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80); }

void draw_graphics_char(uint8_t ch, uint8_t colour, int row, int column) {
    auto& d = video_device();
    // Bit 7 of the colour asks for exclusive-or drawing, so drawing the same character twice
    // restores the picture. Without it the background pixels are written as 0 and the cell's old
    // contents are replaced.
    const bool xor_mode = colour & 0x80;
    if (d.bios_mode == 4 || d.bios_mode == 5) {
        // Cursor positions are stored unchecked, and a row of 255 would write far outside the
        // picture; a cell off the screen is therefore skipped.
        if (column >= 40 || row >= 25) return;
        const uint8_t c = colour & 3;
        for (int r = 0; r < 8; ++r) {
            const uint8_t bits = glyph8(ch, r);
            uint16_t word = 0;
            // Each glyph bit becomes a two-bit pixel, leftmost in the top bits: glyph row 80h in
            // colour 3 gives C000h, so byte C0h goes first and 00h after it.
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) word |= static_cast<uint16_t>(c << (14 - b * 2));
            const uint16_t off = static_cast<uint16_t>(cga_row_offset(row * 8 + r) + column * 2);
            const uint8_t hi = word >> 8, lo = word & 0xFF;
            d.text_mem[off] = xor_mode ? (d.text_mem[off] ^ hi) : hi;
            d.text_mem[off + 1] = xor_mode ? (d.text_mem[off + 1] ^ lo) : lo;
        }
        video_touch(d);
    } else if (d.bios_mode == 0x13) {
        if (column >= 40 || row >= 25) return;
        for (int r = 0; r < 8; ++r) {
            const uint8_t bits = glyph8(ch, r);
            for (int b = 0; b < 8; ++b) {
                uint8_t& px = d.graphics_mem[(row * 8 + r) * 320 + column * 8 + b];
                // Mode 13h has one byte a pixel. In exclusive-or mode bit 7 is the request and not
                // part of the colour, so it is masked off below.
                const uint8_t v = (bits & (0x80 >> b)) ? colour : 0;
                px = xor_mode ? static_cast<uint8_t>(px ^ (v & 0x7F)) : v;
            }
        }
        video_touch(d);
    }
    // Modes 10h and 12h are planar; their characters are not drawn.
}

// Scrolls the window rows top..bottom, columns left..right up (lines > 0) or down
// (lines < 0); lines 0 blanks the window. Text modes only.
void scroll_text(int lines, uint8_t attribute, int top, int left, int bottom, int right) {
    const int cols = columns(), rws = rows();
    // Callers may pass a window larger than the screen, such as FFh for the last column; it is cut
    // to the screen first, so that the height and the copies below stay within the page.
    right = std::min(right, cols - 1);
    bottom = std::min(bottom, rws - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    const int page = active_page();
    // A count as large as the window has nothing to keep, so it is handled like 0: with n equal to
    // the height, the copy branch below is never taken. The direction no longer matters then.
    if (lines == 0 || std::abs(lines) >= height) lines = height;
    const bool up = lines > 0;
    const int n = std::abs(lines);
    for (int i = 0; i < height; ++i) {
        // Rows are filled from the side the text moves towards, so each source row is read before
        // it is overwritten. For one line up in rows 0 to 24, rows 0 to 23 take the row below them
        // and row 24 is blanked.
        const int dst = up ? top + i : bottom - i;
        const int src = up ? dst + n : dst - n;
        for (int c = left; c <= right; ++c) {
            if (i < height - n) {
                text_byte(page, dst, c, 0) = text_byte(page, src, c, 0);
                text_byte(page, dst, c, 1) = text_byte(page, src, c, 1);
            } else {
                text_byte(page, dst, c, 0) = 0x20;
                text_byte(page, dst, c, 1) = attribute;
            }
        }
    }
    video_touch(video_device());
}

void scroll_graphics_up() {
    auto& d = video_device();
    if (d.bios_mode == 4 || d.bios_mode == 5) {
        for (int y = 0; y < 200; ++y) {
            const uint16_t dst = cga_row_offset(y);
            // Rows y and y + 8 are both even or both odd, so they lie in the same bank and the
            // copy is a plain move of 80 bytes. Going from the top down reads each row before it
            // is replaced; the last eight rows are cleared.
            if (y < 192) std::copy_n(&d.text_mem[cga_row_offset(y + 8)], 80, &d.text_mem[dst]);
            else std::fill_n(&d.text_mem[dst], 80, 0);
        }
    } else if (d.bios_mode == 0x13) {
        // One character row is 320 * 8 = 2560 bytes. The areas overlap, but a forward copy to a
        // lower address is well defined for std::copy.
        std::copy(d.graphics_mem.begin() + 320 * 8, d.graphics_mem.begin() + 64000, d.graphics_mem.begin());
        std::fill(d.graphics_mem.begin() + 320 * 192, d.graphics_mem.begin() + 64000, 0);
    }
    video_touch(d);
}

void teletype(uint8_t ch, uint8_t colour) {
    // Graphics modes keep a single cursor, that of page 0, whatever page number the BIOS data
    // holds.
    const int page = is_text() ? active_page() : 0;
    int row = cursor_row(page), col = cursor_column(page);
    const int cols = columns(), rws = rows();
    switch (ch) {
    case 0x0D: col = 0; break;
    case 0x0A: ++row; break;
    // Backspace only moves the cursor: it erases nothing and stops at the left margin.
    case 0x08: if (col > 0) --col; break;
    case 0x07: break;   // the bell: the speaker belongs to the timer, not to the adapter
    default:
        if (is_text()) {
            // Text output keeps the attribute already in the cell; the colour argument counts in
            // graphics modes only.
            text_byte(page, row, col, 0) = ch;
            video_touch(video_device());
        } else {
            draw_graphics_char(ch, colour, row, col);
        }
        if (++col >= cols) {
            col = 0;
            ++row;
        }
        break;
    }
    if (row >= rws) {
        row = rws - 1;
        // The new bottom line takes the attribute found in the bottom row at the cursor's column,
        // read before the scroll moves it. A character in row 24, column 79 thus leaves the cursor
        // at column 0 of row 24, with the screen one line up.
        if (is_text()) scroll_text(1, text_byte(page, row, col, 1), 0, 0, rws - 1, cols - 1);
        else scroll_graphics_up();
    }
    set_cursor(page, row, col);
}

// --- palettes ---------------------------------------------------------------------

// Interrupt 10h function 0Bh. CGA and MCGA keep the choice in the colour-select
// register; the EGA and VGA BIOS program the attribute palette so that pixel values
// 1..3 show the same colours (3, 5, 7 or 2, 4, 6, plus 10h for the intensity bit).
void set_cga_palette(uint8_t which, uint8_t value) {
    auto& d = video_device();
    uint8_t sel = bda_read(0x66);
    // The background value also carries the intensity bit: setting background 1 when the register
    // holds 30h gives 21h, which keeps the palette choice but drops the intensity.
    if (which == 0) sel = static_cast<uint8_t>((sel & 0xE0) | (value & 0x1F));
    else if (which == 1) sel = static_cast<uint8_t>((sel & 0xDF) | ((value & 1) << 5));
    else return;
    bda_write(0x66, sel);
    if (adapter_has_cga_regs(d.adapter)) {
        d.colour_select = sel;
        video_touch(d);
        return;
    }
    if (!adapter_has_attr(d.adapter)) return;
    // The intensity bit moves from bit 3 to bit 4, where the attribute registers expect it in
    // 200-line modes: colour 9 becomes 11h.
    const uint8_t background = static_cast<uint8_t>((sel & 7) | ((sel & 8) << 1));
    d.attr[0x11] = background;
    // In text modes only the border follows the choice, since the sixteen palette registers hold
    // the text colours there. In graphics with the register at 30h, pixels 1 to 3 become 13h, 15h
    // and 17h.
    if (!is_text()) {
        d.attr[0] = background;
        const uint8_t intensity = sel & 0x10;
        const bool palette1 = sel & 0x20;
        for (int i = 1; i <= 3; ++i)
            d.attr[i] = static_cast<uint8_t>((palette1 ? i * 2 + 1 : i * 2) | intensity);
    }
    video_touch(d);
}

// The BIOS copy of the mode register is changed for every adapter that gets here, so it agrees
// with the hardware: attribute register 10h bit 3 where there is one, the mode-control register on
// the MCGA.
void set_blink(bool blink) {
    auto& d = video_device();
    uint8_t sel = bda_read(0x65);
    sel = blink ? (sel | 0x20) : (sel & ~0x20);
    bda_write(0x65, sel);
    if (adapter_has_attr(d.adapter)) {
        d.attr[0x10] = blink ? (d.attr[0x10] | 0x08) : (d.attr[0x10] & ~0x08);
    } else if (d.adapter == Adapter::mcga) {
        d.mode_control = sel;
    }
    video_touch(d);
}

void palette_services(Regs& r) {
    auto& d = video_device();
    const bool attr = adapter_has_attr(d.adapter);
    const bool dac = adapter_has_dac(d.adapter);
    // The table a program passes by pointer; functions 02h and 12h do nothing when it is null. It
    // must hold 17 bytes for 02h and three bytes for each register of CX for 12h.
    const auto* bytes = static_cast<const uint8_t*>(r.ptr);
    switch (r.al()) {
    case 0x00:   // one palette register
        if (attr && r.bl() < 16) d.attr[r.bl()] = r.bh() & 0x3F;
        break;
    case 0x01:   // overscan
        if (attr) d.attr[0x11] = r.bh();
        break;
    case 0x02:   // 16 palette registers and the overscan
        if (attr && bytes) {
            for (int i = 0; i < 16; ++i) d.attr[i] = bytes[i] & 0x3F;
            d.attr[0x11] = bytes[16];
        }
        break;
    case 0x03:
        if (attr || d.adapter == Adapter::mcga) set_blink(r.bl() != 0);
        break;
    case 0x07:
        if (d.adapter == Adapter::vga && r.bl() < 21) r.bh(d.attr[r.bl()]);
        break;
    case 0x10:
        if (dac) set_dac(r.bx, r.dh(), r.ch(), r.cl());
        break;
    case 0x12:   // a block of DAC registers: BX first, CX count, three bytes each
        // The block ends at register 255 instead of wrapping: BX 250 with CX 10 sets six
        // registers.
        if (dac && bytes)
            for (int i = 0; i < r.cx && r.bx + i < 256; ++i)
                set_dac(r.bx + i, bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
        break;
    case 0x15:
        if (dac) {
            const Rgb6& c = d.dac[r.bx & 0xFF];
            r.dh(c[0]);
            r.ch(c[1]);
            r.cl(c[2]);
        }
        break;
    default: break;
    }
    video_touch(d);
}

void display_combination(Regs& r) {
    const Adapter a = video_device().adapter;
    // AL = 1Ah in the answer tells a program that the function exists. For the other adapters the
    // registers stay untouched, which is how it learns that they are older than this function.
    if (r.al() != 0x00) return;
    if (a == Adapter::vga) {
        r.al(0x1A);
        r.bx = 0x0008;
    } else if (a == Adapter::mcga) {
        r.al(0x1A);
        r.bx = 0x000C;
    }
}

// Function 12h, BL = 10h: EGA information. Switch settings 09h (enhanced colour display)
// and 0Bh (monochrome display); memory code 3 is 256 KiB.
void ega_information(Regs& r) {
    // BH is 0 for colour and 1 for monochrome. An adapter without this function leaves BL at 10h,
    // the usual test for the absence of an EGA.
    const Adapter a = video_device().adapter;
    if (r.bl() != 0x10) return;
    if (a == Adapter::vga || a == Adapter::ega) {
        r.bx = 0x0003;
        r.cx = 0x0009;
    } else if (a == Adapter::ega_mono) {
        r.bx = 0x0103;
        r.cx = 0x000B;
    }
}

} // namespace

void video_sync_cursor() {
    const int page = active_page();
    // The CRTC wants the cursor's address in cells, not bytes: page 1, row 1, column 5 is 800h +
    // 80 + 5 = 855h, sent as 08h and 55h.
    const uint16_t cells = static_cast<uint16_t>(page_offset(page) / 2 + cursor_row(page) * columns() +
                                                 cursor_column(page));
    crtc_write(0x0E, cells >> 8);
    crtc_write(0x0F, cells & 0xFF);
}

void video_set_bios_mode(int mode, bool clear) {
    auto& d = video_device();
    // A monochrome set-up turns every request into mode 7, even one for an unknown mode, so there
    // a mode set always succeeds.
    if (adapter_is_mono(d.adapter)) mode = 7;
    const ModeInfo* m = mode_info(mode);
    // The refusal comes before the first change, so a mode the adapter lacks leaves the screen,
    // the BIOS data and the registers as they were.
    if (!m || !adapter_offers(d.adapter, mode)) return;
    d.bios_mode = mode;
    if (clear) clear_memory(*m);

    const bool mono = mode == 7;
    bda_write(0x49, static_cast<uint8_t>(mode));
    bda_write16(0x4A, m->columns);
    bda_write16(0x4C, m->page_size);
    bda_write16(0x4E, 0);
    // All eight cursor positions return to the top left, a column and a row byte each.
    for (int i = 0; i < 16; ++i) bda_write(0x50 + i, 0);
    bda_write16(0x60, mono ? 0x0B0C : 0x0607);
    bda_write(0x62, 0);
    bda_write16(0x63, mono ? 0x3B4 : 0x3D4);
    bda_write(0x65, m->mode_select);
    bda_write(0x66, 0x30);
    if (d.adapter == Adapter::vga || d.adapter == Adapter::mcga || d.adapter == Adapter::ega ||
        d.adapter == Adapter::ega_mono) {
        // The last row number (24, or 29 in mode 12h) and the cell height are kept only for these
        // adapters; rows() therefore uses the mode table and not this byte.
        bda_write(0x84, static_cast<uint8_t>(m->rows - 1));
        bda_write16(0x85, static_cast<uint16_t>(cell_scan_lines(d.adapter)));
    }
    // The equipment word's initial video mode: 80 x 25 colour or monochrome.
    bda_write(0x10, static_cast<uint8_t>((bda_read(0x10) & ~0x30) | (adapter_is_mono(d.adapter) ? 0x30 : 0x20)));

    // Clearing all registers first also returns the display start to page 0. The cursor shape and
    // position must be programmed after this, and after the BIOS data above, from which they are
    // computed.
    d.crtc.fill(0);
    const auto& regs = mono ? crtc_mono : (m->text ? crtc_text : crtc_graphics);
    std::copy(regs.begin(), regs.end(), d.crtc.begin());
    d.crtc_index = 0;
    if (m->text) program_cursor_shape(bios_cursor_shape());
    else {
        d.crtc[0x0A] = 0x20;   // no cursor in graphics modes
        d.crtc[0x0B] = 0x00;
    }
    d.mode_control = m->mode_select;
    d.colour_select = 0x30;

    if (adapter_has_attr(d.adapter)) {
        if (mono) load_attr_palette(vt::mono_palette);
        else if (mode == 4 || mode == 5) load_attr_palette(vt::cga_graphics_palette);
        else if (mode == 0x13) load_attr_palette(vt::identity_palette);
        else load_attr_palette(vt::text_palette);
        // Bit 3 is blinking, on in the text modes; bit 0 selects graphics and bit 6 the 256-colour
        // pixels of mode 13h.
        d.attr[0x10] = mono ? 0x0E : (m->text ? (d.adapter == Adapter::vga ? 0x0C : 0x08) : (mode == 0x13 ? 0x41 : 0x01));
        d.attr[0x12] = 0x0F;
        d.attr[0x13] = (m->text && d.adapter == Adapter::vga) ? 0x08 : 0x00;
        d.attr[0x14] = 0x00;
        d.attr_index = 0x20;
        d.attr_data_next = false;
    }
    if (adapter_has_dac(d.adapter)) load_mode_dac(mode);
    video_sync_cursor();
    video_touch(d);
}

void video_int10(Regs& r) {
    auto& d = video_device();
    video_not_polling(d);
    switch (r.ah()) {
    case 0x00:
        // Bit 7 of AL asks to keep the screen memory: 83h sets mode 3 without clearing it.
        video_set_bios_mode(r.al() & 0x7F, !(r.al() & 0x80));
        break;
    case 0x01:
        // The shape is stored as given even in graphics modes. Function 03h returns this stored
        // value and not the scaled one, so a program that saves and restores the shape does not
        // have it scaled twice.
        bda_write16(0x60, r.cx);
        if (is_text()) program_cursor_shape(r.cx);
        break;
    case 0x02:
        set_cursor(r.bh() & 7, r.dh(), r.dl());
        break;
    case 0x03:
        r.dh(static_cast<uint8_t>(cursor_row(r.bh() & 7)));
        r.dl(static_cast<uint8_t>(cursor_column(r.bh() & 7)));
        r.cx = bios_cursor_shape();
        break;
    case 0x05:
        if (is_text() && r.al() < 8) {
            bda_write(0x62, r.al());
            // The BIOS data holds the page start in bytes and the CRTC in cells: page 2 is 2000h
            // here and 1000h there. The page number must be stored first, because
            // video_sync_cursor takes its page from it.
            bda_write16(0x4E, page_offset(r.al()));
            crtc_write(0x0C, static_cast<uint8_t>((page_offset(r.al()) / 2) >> 8));
            crtc_write(0x0D, static_cast<uint8_t>((page_offset(r.al()) / 2) & 0xFF));
            video_sync_cursor();
        }
        break;
    case 0x06:
    case 0x07:
        if (is_text())
            scroll_text(r.ah() == 6 ? r.al() : -r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
        break;
    case 0x08:
        if (is_text()) {
            const int page = r.bh() & 7;
            r.al(text_byte(page, cursor_row(page), cursor_column(page), 0));
            r.ah(text_byte(page, cursor_row(page), cursor_column(page), 1));
        }
        break;
    case 0x09:
    case 0x0A: {
        const int page = is_text() ? (r.bh() & 7) : 0;
        int row = cursor_row(page), col = cursor_column(page);
        // The cursor itself does not move. Output runs on into the next row but stops at the
        // bottom without scrolling: from row 24, column 78, a count of 5 writes two cells.
        // Function 0Ah leaves the attributes as they are in text modes.
        for (int i = 0; i < r.cx && row < rows(); ++i) {
            if (is_text()) {
                text_byte(page, row, col, 0) = r.al();
                if (r.ah() == 0x09) text_byte(page, row, col, 1) = r.bl();
            } else {
                draw_graphics_char(r.al(), r.bl(), row, col);
            }
            if (++col >= columns()) {
                col = 0;
                ++row;
            }
        }
        video_touch(d);
        break;
    }
    case 0x0B:
        set_cga_palette(r.bh(), r.bl());
        break;
    case 0x0E:
        teletype(r.al(), r.bl());
        break;
    case 0x0F:
        r.al(bda_read(0x49));
        r.ah(static_cast<uint8_t>(columns()));
        r.bh(static_cast<uint8_t>(active_page()));
        break;
    case 0x10:
        palette_services(r);
        break;
    case 0x12:
        ega_information(r);
        break;
    case 0x1A:
        display_combination(r);
        break;
    default: break;
    }
}

} // namespace pc
