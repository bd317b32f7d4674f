// Adapter identification, the display modes and their palettes, the cursor and the
// retrace waits. The cell operations are in video_cells.cpp.
#include "base/video.h"

#include "base/console.h"
#include "base/video_detail.h"
#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "base/keyboard.h"

#include <cstdio>
#include <utility>

namespace display {

namespace {
// Detection fills the adapter fields and mode entry branches on them, so video_detect has to run
// before a mode is set. With adapter 0 the switches fall to their default branches.
VideoState state;

constexpr uint16_t status_port = 0x3DA;

pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

// The mode number alone in AX leaves AH 0, the BIOS set-mode function.
void bios_mode(uint8_t mode) { int10(mode); }

// The BIOS takes red in DH, green in CH and blue in CL, each 0..63: red 56 goes out as DX = 3800h.
void set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue) {
    int10(0x1010, index, static_cast<uint16_t>((green << 8) | blue), static_cast<uint16_t>(red << 8));
}

// --- detection --------------------------------------------------------------------

// Adapter type of each display combination code 0..12.
constexpr uint8_t dcc_adapter[13] = {0, 1, 2, 0, 3, 3, 0, 5, 5, 0, 4, 4, 4};
// Display type of each EGA switch setting pair (CL / 2).
constexpr uint8_t ega_switch_display[6] = {2, 3, 1, 2, 3, 1};

uint8_t adapter_of_code(uint8_t code) { return code < sizeof dcc_adapter ? dcc_adapter[code] : 0; }

// The first adapter found becomes primary and the next secondary, so the order of the tests in
// video_detect matters.
void found(uint8_t adapter, uint8_t display_type) {
    if (state.primary_adapter == 0) {
        state.primary_adapter = adapter;
        state.primary_display = display_type;
    } else {
        state.secondary_adapter = adapter;
        state.secondary_display = display_type;
    }
}

// A 6845-style controller answers at `port` when its cursor-location register keeps
// what was written to it.
bool controller_present(uint16_t port) {
    pc::outp(port, 0x0F);
    const uint8_t old = pc::inp(port + 1);
    pc::outp(port + 1, 0x66);
    // The original's settling delay of 256 empty loop turns.
    volatile int turns = 0;
    while (turns < 256) turns = turns + 1;
    const uint8_t back = pc::inp(port + 1);
    // The probe overwrote the low byte of the cursor location, so the old value goes back whatever
    // the answer was.
    pc::outp(port + 1, old);
    return back == 0x66;
}

// --- mode entry -------------------------------------------------------------------

void wait_retrace_start() {
    // A retrace already under way is let pass first, so the caller gets a whole one from its
    // start.
    while (pc::inp(status_port) & 0x08) {
    }
    while (!(pc::inp(status_port) & 0x08)) {
    }
}

void enter_graphics() {
    switch (state.primary_adapter) {
    case adapter_ega:
        bios_mode(4);
        wait_retrace_start();
        // Palette register 2 becomes light red; the index write with bit 5 clear blanks
        // the screen until 20h turns the palette source back on.
        pc::inp(status_port);
        pc::outp(0x3C0, 0x02);
        pc::outp(0x3C0, 0x3C);
        // Reading the status port makes 3C0h expect an index again; without it 20h could be taken
        // as palette data.
        pc::inp(status_port);
        pc::outp(0x3C0, 0x20);
        break;
    case adapter_cga:
        bios_mode(5);
        break;
    case adapter_mcga:
    case adapter_vga:
        bios_mode(4);
        int10(0x0B00, 0x0000);   // black background and border
        int10(0x0B00, 0x0101);   // palette 1: cyan, magenta, white
        set_dac(0, 0, 0, 0);
        set_dac(3, 0, 42, 42);
        // Colour 5, the magenta of palette 1, is loaded with red instead.
        set_dac(5, 56, 0, 0);
        set_dac(7, 42, 42, 42);
        break;
    default:
        bios_mode(4);
        break;
    }
    state.segment = 0xB800;
}

// Clears the blink-enable bit of the CGA mode-control register that the BIOS keeps.
void cga_blink_off() {
    // The mask drops bit 5, the blink enable, along with bits 6 and 7: 29h becomes 09h. The
    // register sits 4 above the controller's base port (3D4h + 4 = 3D8h), and the BIOS copy is
    // updated to stay in step with it.
    const uint8_t value = pc::bda_read(0x65) & 0x1F;
    pc::outp(static_cast<uint16_t>(pc::bda_read16(0x63) + 4), value);
    pc::bda_write(0x65, value);
}

// The VGA reaches text colour 12 through DAC register 60, the MCGA through register 12 itself.
// Other adapters keep their fixed colour.
void text_colour_12(uint8_t red) {
    if (state.primary_adapter == adapter_vga) set_dac(60, red, 0, 0);
    else if (state.primary_adapter == adapter_mcga) set_dac(12, red, 0, 0);
}

void enter_text() {
    bios_mode(3);
    switch (state.primary_adapter) {
    case adapter_ega:
    case adapter_mcga:
    case adapter_vga:
        bios_mode(3);
        int10(0x1003, 0x0000);
        break;
    case adapter_cga:
        bios_mode(3);
        cga_blink_off();
        break;
    case adapter_mda:
    case adapter_hercules:
        bios_mode(7);
        break;
    default: break;
    }
    text_colour_12(56);
    state.segment = 0xB800;
}

// The 16 palette registers of modes 2 and 3 (the values 0..15) and a black border.
constexpr uint8_t planar_palette[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

// When the mode is already set the BIOS call is skipped, which keeps the picture, but the palette
// is still reloaded.
void enter_planar(int mode, uint8_t bios) {
    if (state.display_mode != mode) bios_mode(bios);
    state.segment = 0xA000;
    if (state.primary_adapter != adapter_cga && state.primary_adapter != adapter_ega) {
        pc::Regs r;
        r.ax = 0x1002;
        r.ptr = planar_palette;
        pc::int86(0x10, r);
    }
}

void unknown_mode(int mode) {
    enter_text();
    // Through the console, as every other message: the line ends in CR LF.
    frame::console_printf("Error.  Unknown video mode: %d\n", mode);
    ui::key_read();
    bios_mode(0x10);
    state.segment = 0xA000;
    state.display_mode = 2;
}
} // namespace

const VideoState& video_state() { return state; }
void video_state_reset() { state = VideoState{}; }

uint16_t video_segment() { return state.segment; }

// Asks the BIOS for the display combination first and probes the hardware only for what that
// leaves open. Both slots are emptied at the start because found() fills the first empty one.
void video_detect() {
    state.primary_adapter = state.secondary_adapter = 0;
    state.primary_display = state.secondary_display = 0;
    bool test_ega = true, test_cga = true, test_mono = true;

    const pc::Regs dcc = int10(0x1A00);
    // AL comes back as 1Ah only if the BIOS knows this function; otherwise all three tests below
    // stay enabled.
    if (dcc.al() == 0x1A) {
        state.primary_adapter = adapter_of_code(dcc.bl());
        if (dcc.bh() != 0) state.secondary_adapter = adapter_of_code(dcc.bh());
        test_ega = test_cga = test_mono = false;
        // A monochrome subsystem is left to the monochrome test, which tells an MDA
        // from a Hercules card.
        if (state.primary_adapter == adapter_mda) {
            state.primary_adapter = state.primary_display = 0;
            test_mono = true;
        } else if (state.secondary_adapter == adapter_mda) {
            state.secondary_adapter = state.secondary_display = 0;
            test_mono = true;
        }
    }
    if (test_ega) {
        const pc::Regs ega = int10(0x1200, 0x0010);
        // BL still holding 10h means that no EGA BIOS answered. Otherwise CL carries the switches:
        // CL = 9 gives entry 4, display type 3.
        if (ega.bl() != 0x10) {
            const unsigned entry = ega.cl() / 2u;
            const uint8_t display_type = entry < sizeof ega_switch_display ? ega_switch_display[entry] : 0;
            found(adapter_ega, display_type);
            // An EGA occupies either the monochrome or the colour addresses, so a second card can
            // only be of the other kind.
            if (display_type == display_mono) test_mono = false;
            else test_cga = false;
        }
    }
    if (test_cga && controller_present(0x3D4)) found(adapter_cga, display_cga);
    if (test_mono && controller_present(0x3B4)) {
        const uint8_t first = pc::inp(0x3BA) & 0x80;
        bool changed = false;
        // Bit 7 of the status port toggles on a Hercules card and stands still on an MDA. The loop
        // gives up after 32768 reads without a change.
        for (int i = 0; i < 0x8000 && !changed; ++i) changed = (pc::inp(0x3BA) & 0x80) != first;
        found(changed ? adapter_hercules : adapter_mda, display_mono);
    }
    if (state.primary_adapter != 0 && state.secondary_adapter != 0 && state.primary_adapter < 4 &&
        state.secondary_adapter < 4) {
        // With two older cards the active one must be primary. The mask also accepts mode 0Fh, the
        // EGA's monochrome graphics mode; a disagreement with the primary display type swaps both
        // pairs.
        const bool mode7 = (int10(0x0F00).al() & 7) == 7;
        const bool mono_primary = state.primary_display == display_mono;
        if ((mode7 && !mono_primary) || (!mode7 && mono_primary)) {
            std::swap(state.primary_adapter, state.secondary_adapter);
            std::swap(state.primary_display, state.secondary_display);
        }
    }
}

int video_is_mono() { return int10(0x0F00).al() == 7 ? 1 : 0; }

// Sets up the colours of a text mode that is already on, without a mode set that would clear the
// screen. Colour 12 gets the full red 63 here, against 56 in enter_text.
void video_text_colours() {
    switch (state.primary_adapter) {
    case adapter_ega:
    case adapter_mcga:
    case adapter_vga: int10(0x1003, 0x0000); break;
    case adapter_cga: cga_blink_off(); break;
    default: break;
    }
    text_colour_12(63);
}

// Modes 0 and 1 are entered only on a change, while mode 4 is set afresh on each call and so
// clears the screen.
void video_set_mode(int mode) {
    switch (mode) {
    case 0:
        if (state.display_mode != 0) enter_text();
        state.segment = 0xB800;
        break;
    case 1:
        if (state.display_mode != 1) enter_graphics();
        state.segment = 0xB800;
        break;
    case 2: enter_planar(2, 0x10); break;
    case 3: enter_planar(3, 0x12); break;
    case 4:
        bios_mode(0x13);
        state.segment = 0xA000;
        break;
    default:
        unknown_mode(mode);
        // Returns early because unknown_mode has already recorded mode 2; falling through would
        // store the invalid number.
        return;
    }
    // Recorded last, since the branches above compare the request with the mode still in force.
    state.display_mode = static_cast<int16_t>(mode);
}

int video_get_mode() { return state.display_mode; }
// Records a mode without touching the hardware or the segment.
void video_mark_mode(int mode) { state.display_mode = static_cast<int16_t>(mode); }

int display_switch(int mode) {
    cursor_hide();
    if (mode == state.display_mode) return mode;
    const int previous = state.display_mode;
    // The old screen is wiped before the switch, while the segment still points at its memory.
    if (previous == 1) graphics_wipe(0, 2);
    else if (previous == 0) text_clear(7);
    video_set_mode(mode);
    // Setting a mode brings the cursor back, so it is hidden a second time.
    cursor_hide();
    return previous;
}

void graphics_wipe(uint8_t fill, int pause) {
    uint8_t row[80];
    for (auto& b : row) b = fill;
    const auto copy_row = [&](uint16_t offset) {
        for (int i = 0; i < 80; ++i) pc::poke(state.segment, static_cast<uint16_t>(offset + i), row[i]);
    };
    ui::key_pause(pause);
    for (int n = 99; n >= 0; --n) {
        copy_row(static_cast<uint16_t>(0x2000 + n * 80));
        ui::key_pause(pause);
        copy_row(static_cast<uint16_t>(n * 80));
        ui::key_pause(pause);
    }
}

void cursor_hide() {
    if (state.primary_adapter >= adapter_cga && state.primary_adapter <= adapter_vga) cursor_set_shape(cursor_hidden);
}

void cursor_set_shape(uint16_t shape) { int10(0x0100, 0, shape); }

// The BIOS moves the cursor of a given page, so the active page is asked for first. Row 24, column
// 5 goes out as DX = 1805h.
void cursor_move(int row, int column) {
    const uint8_t page = int10(0x0F00).bh();
    int10(0x0200, static_cast<uint16_t>(page << 8), 0,
          static_cast<uint16_t>(((row & 0xFF) << 8) | (column & 0xFF)));
}

// Interrupts would be disabled around these waits on the real machine; here nothing
// else runs meanwhile.
void retrace_wait() { wait_retrace_start(); }

// Waits for the end of a vertical retrace, then counts scan lines by bit 0, returning as the
// blanking after the last one begins. A count of 0 is taken as 1; a negative count skips the line
// loop.
void retrace_wait_line(int count) {
    while (!(pc::inp(status_port) & 0x08)) {
    }
    while (pc::inp(status_port) & 0x08) {
    }
    if (count == 0) count = 1;
    for (int i = 0; i < count; ++i) {
        while (pc::inp(status_port) & 0x01) {
        }
        while (!(pc::inp(status_port) & 0x01)) {
        }
    }
}

// Integer division may round down to 0, but a non-zero value must still pause, so 1 is returned
// then: value 1 with a = 20 gives 10 / 20 = 0, hence 1. A divisor of 0 is left out.
int effect_pace(int value, int a, int b) {
    if (value == 0) return 0;
    int pause = value * 10;
    if (a != 0) pause /= a;
    if (b != 0) pause /= b;
    return pause == 0 ? 1 : pause;
}

} // namespace display
