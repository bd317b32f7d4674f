/*
 * Checks the video layer on emulated adapters by what it leaves in video memory, the BIOS data
 * area, the ports, the DAC and the rendered frame. A test boots a fresh machine with one adapter,
 * usually runs the program's start-up steps, and then switches to text or graphics mode before it
 * writes anything. Waits run on the host's virtual clock, so retraces and wipe pauses can be
 * measured. The host can also look at the screen at each wait, which shows a wipe in progress.
 */
#include "base/video.h"
#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/video.h"
#include "support/adapter_names.h"
#include "support/fake_host.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using display::video_state;
using pc::Adapter;

const auto name_of = test_support::adapter_name;

// Records, at every wait of the program, which graphics rows are filled.
class WipeWatchingHost : public test_support::FakeHost {
public:
    bool watching = false;
    std::vector<std::vector<int>> filled_at_each_wait;
    void wait_until(uint64_t t) override {
        if (watching) {
            std::vector<int> rows;
            // One byte in the middle of each row stands for the whole row. Odd rows lie 0x2000
            // higher, so row 3 is read at 0x2000 + 80 + 40.
            for (int y = 0; y < 200; ++y)
                if (pc::peek(0xB800, static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + 40)) == 0xFF)
                    rows.push_back(y);
            filled_at_each_wait.push_back(rows);
        }
        // The rows are noted before the clock moves, so each entry shows the screen as it stood
        // when that pause began.
        FakeHost::wait_until(t);
    }
};

class VideoLayer : public ::testing::Test {
protected:
    WipeWatchingHost host;
    // Video and keyboard state outlive a machine, so both are reset whenever a new adapter is
    // booted. Tests that loop over adapters depend on this.
    void boot(Adapter a) {
        pc::Config c;
        c.adapter = a;
        test_support::fresh_machine(host, c);
        display::video_state_reset();
        ui::keyboard_state_reset();
    }
    void SetUp() override { boot(Adapter::vga); }
    // Start-up as the program does it, then the first screen's switch.
    void start(Adapter a) {
        boot(a);
        display::video_detect();
        display::video_mark_mode(0);
        display::video_text_colours();
        // -1 means that no mode is known. The next display_switch returns it as the previous mode,
        // programs the hardware in full and has no old screen to clear.
        display::video_mark_mode(-1);
    }
    static pc::Frame frame() {
        pc::Frame f;
        pc::video_render(f, false);
        return f;
    }
    static uint32_t px(const pc::Frame& f, int x, int y) { return f.pixels.at(static_cast<size_t>(y) * f.width + x); }
    static uint16_t cursor_shape() { return pc::bda_read16(0x60); }
    static std::array<uint8_t, 3> dac(int index) {
        pc::Regs r;
        // BIOS function 1015h reads one DAC register and returns red in DH, green in CH and blue
        // in CL, each from 0 to 63.
        r.ax = 0x1015;
        r.bx = static_cast<uint16_t>(index);
        pc::int86(0x10, r);
        return {r.dh(), r.ch(), r.cl()};
    }
};

TEST_F(VideoLayer, DetectsEveryAdapter) {
    struct Case {
        Adapter adapter;
        uint8_t primary, display;
        int mono;
    };
    // A display value of 1 is what makes an adapter count as monochrome, so the EGA appears twice:
    // with value 3 it is a colour system, with value 1 it is not.
    const Case cases[] = {
        {Adapter::vga, display::adapter_vga, 0, 0},      {Adapter::mcga, display::adapter_mcga, 0, 0},
        {Adapter::ega, display::adapter_ega, 3, 0},      {Adapter::ega_mono, display::adapter_ega, 1, 1},
        {Adapter::cga, display::adapter_cga, 2, 0},      {Adapter::mda, display::adapter_mda, 1, 1},
        {Adapter::hercules, display::adapter_hercules, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name_of(c.adapter));
        boot(c.adapter);
        display::video_detect();
        EXPECT_EQ(video_state().primary_adapter, c.primary);
        EXPECT_EQ(video_state().primary_display, c.display);
        EXPECT_EQ(video_state().secondary_adapter, 0);
        EXPECT_EQ(video_state().secondary_display, 0);
        EXPECT_EQ(display::video_is_mono(), c.mono);
    }
}

constexpr uint32_t black = 0x000000, white = 0xFFFFFF, light_grey = 0xAAAAAA;

TEST_F(VideoLayer, GraphicsModeShowsBlackCyanRedWhiteOnEveryFamily) {
    struct Case {
        Adapter adapter;
        std::array<uint32_t, 4> colours;
        int bios_mode;
    };
    // The CGA gets its red palette from BIOS mode 5, while the others stay in mode 4. On MCGA and
    // VGA the red is 0xE3, which is DAC level 56 of 63 scaled to 255.
    const Case cases[] = {
        {Adapter::cga, {black, 0x55FFFF, 0xFF5555, white}, 5},
        {Adapter::ega, {black, 0x55FFFF, 0xFF5555, white}, 4},
        {Adapter::mcga, {black, 0x00AAAA, 0xE30000, light_grey}, 4},
        {Adapter::vga, {black, 0x00AAAA, 0xE30000, light_grey}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name_of(c.adapter));
        start(c.adapter);
        EXPECT_EQ(display::display_switch(1), -1);
        EXPECT_EQ(pc::video_bios_mode(), c.bios_mode);
        EXPECT_EQ(display::video_get_mode(), 1);
        EXPECT_EQ(video_state().segment, 0xB800);
        // 0x1B is 00 01 10 11 in binary, with the leftmost pixel in the top two bits, so one byte
        // shows all four colours.
        pc::poke(0xB800, 0, 0x1B);   // pixels 0, 1, 2, 3
        const pc::Frame f = frame();
        EXPECT_EQ((std::array<uint32_t, 4>{px(f, 0, 0), px(f, 1, 0), px(f, 2, 0), px(f, 3, 0)}), c.colours);
    }
}

TEST_F(VideoLayer, TextModeColoursOnEveryFamily) {
    struct Case {
        Adapter adapter;
        uint32_t colour12;
        int bios_mode;
    };
    const Case cases[] = {
        {Adapter::cga, 0xFF5555, 3}, {Adapter::ega, 0xFF5555, 3}, {Adapter::mcga, 0xE30000, 3},
        {Adapter::vga, 0xE30000, 3}, {Adapter::mda, white, 7},    {Adapter::hercules, white, 7},
    };
    std::array<uint8_t, 256 * 16> font{};
    for (auto& b : font) b = 0xF0;   // every glyph's left half lit
    for (const auto& c : cases) {
        SCOPED_TRACE(name_of(c.adapter));
        start(c.adapter);
        pc::video_set_font(font);
        // Going through graphics first makes the switch to text a real mode change, and its return
        // value of 1 names the mode it left.
        display::display_switch(1);
        EXPECT_EQ(display::display_switch(0), 1);
        EXPECT_EQ(pc::video_bios_mode(), c.bios_mode);
        display::cell_put('A', 0x0C, 0, 0, 1);
        // Attribute 0x9F is white on background 9. If bit 7 still meant blinking, the background
        // would be plain blue and the text would be hidden in this frame.
        display::cell_put('A', 0x9F, 0, 1, 1);
        const pc::Frame f = frame();   // the blink phase that would hide blinking text
        if (c.bios_mode == 3) {
            EXPECT_EQ(px(f, 0, 4), c.colour12);
            EXPECT_EQ(px(f, 8, 4), white);        // bit 7 is a bright background, not blink
            // Pixel 15 is in the unlit right half of the second cell, so it shows the background
            // colour.
            EXPECT_EQ(px(f, 15, 4), 0x5555FF);
        } else {
            EXPECT_EQ(px(f, 0, 4), white);        // intense on monochrome
        }
    }
    // The DAC values behind colour 12: 56 after entering text mode, 63 at start-up.
    start(Adapter::vga);
    // On the VGA colour 12 goes through DAC register 60, on the MCGA through register 12, so the
    // two are read at different places.
    EXPECT_EQ(dac(60), (std::array<uint8_t, 3>{63, 0, 0}));
    display::display_switch(0);
    EXPECT_EQ(dac(60), (std::array<uint8_t, 3>{56, 0, 0}));
    start(Adapter::mcga);
    EXPECT_EQ(dac(12), (std::array<uint8_t, 3>{63, 0, 0}));
    display::display_switch(0);
    EXPECT_EQ(dac(12), (std::array<uint8_t, 3>{56, 0, 0}));
}

TEST_F(VideoLayer, CgaBlinkBitClearedInTheModeControlRegister) {
    start(Adapter::cga);
    // Bit 5 of this register turns blinking on. The start-up steps have cleared it already, before
    // any switch.
    EXPECT_EQ(pc::inp(0x3D8) & 0x20, 0);
    // The BIOS data area keeps a copy of the register, and it has to agree with the port.
    EXPECT_EQ(pc::bda_read(0x65), 0x09);
    display::display_switch(0);
    EXPECT_EQ(pc::inp(0x3D8), 0x09);
}

TEST_F(VideoLayer, SwitchToTheSameModeOnlyHidesTheCursor) {
    start(Adapter::vga);
    display::display_switch(0);
    display::cell_put('Z', 0x1E, 3, 4, 1);
    display::cursor_set_shape(display::cursor_underline);
    // The time is taken to show that no clearing took place, since a clear would wait for
    // retraces.
    const uint64_t t = host.now;
    EXPECT_EQ(display::display_switch(0), 0);
    EXPECT_EQ(pc::peek(0xB800, 3 * 160 + 8), 'Z');
    EXPECT_EQ(cursor_shape(), display::cursor_hidden);
    EXPECT_EQ(host.now, t);
}

TEST_F(VideoLayer, FirstSwitchClearsNothingAndProgramsTheHardware) {
    start(Adapter::vga);
    // The adapter still blinks and DAC 60 holds the start-up red: a switch that thought
    // text mode was set would leave both.
    pc::Regs r;
    // BIOS function 1003h with BL = 1 turns blinking on, which sets up the state that the switch
    // must undo.
    r.ax = 0x1003;
    r.bx = 1;
    pc::int86(0x10, r);
    const uint64_t t = host.now;
    EXPECT_EQ(display::display_switch(0), -1);
    EXPECT_EQ(host.now, t);   // no text_clear: it would have waited for 25 retraces
    EXPECT_EQ(dac(60), (std::array<uint8_t, 3>{56, 0, 0}));
    // Reading 3DAh makes the next write to 3C0h an index. 0x30 selects register 10h and keeps bit
    // 5 set so that the picture stays on. Bit 3 of the value read is the blink bit.
    pc::inp(0x3DA);
    pc::outp(0x3C0, 0x30);
    EXPECT_EQ(pc::inp(0x3C1) & 0x08, 0);
    // Index 0 with bit 5 set leaves the palette connected to the display.
    pc::outp(0x3C0, 0x20);
    EXPECT_EQ(cursor_shape(), display::cursor_hidden);
}

TEST_F(VideoLayer, LeavingTextModeClearsItFirst) {
    start(Adapter::vga);
    display::display_switch(0);
    display::cell_fill(0, 0, 80, 25, 'x', 0x4F);
    const uint64_t t = host.now;
    display::text_clear(7);
    // The clear starts somewhere inside a frame, so the first wait may be short. 25 rows therefore
    // guarantee only 24 whole frames.
    EXPECT_GE(host.now - t, 24 * 16666u);   // one vertical retrace per row
    // 0x0720 is a space in the low byte and attribute 7 in the high byte, for all 80 * 25 cells.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(pc::peekw(0xB800, static_cast<uint16_t>(i * 2)), 0x0720);
    EXPECT_EQ(cursor_shape(), display::cursor_hidden);
}

TEST_F(VideoLayer, GraphicsWipeGoesBottomUpOneRowPerPause) {
    start(Adapter::vga);
    display::display_switch(1);
    host.watching = true;
    display::graphics_wipe(0xFF, 2);
    host.watching = false;
    const auto& seen = host.filled_at_each_wait;
    ASSERT_EQ(seen.size(), 201u);   // one pause first, then one after each of 200 rows
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // At wait i exactly i rows are filled and the topmost is 200 - i: row 199 at wait 1, row 0
        // at wait 200. Both checks together prove that the rows fill upwards without a gap.
        ASSERT_EQ(seen[i].size(), i) << "pause " << i;
        if (i > 0) {
            EXPECT_EQ(seen[i].front(), 200 - static_cast<int>(i)) << "pause " << i;
        }
    }
    for (int x = 0; x < 80; ++x) EXPECT_EQ(pc::peek(0xB800, static_cast<uint16_t>(x)), 0xFF);

    // Leaving graphics mode wipes with 0 and a pause of 2 ms a row.
    const uint64_t t = host.now;
    display::display_switch(0);
    // 201 pauses of 2000 microseconds are 402 ms. It is a lower bound because the switch may take
    // more time elsewhere.
    EXPECT_GE(host.now - t, 201u * 2000u);
}

TEST_F(VideoLayer, UnknownModeReportsAndFallsBackToMode2) {
    start(Adapter::vga);
    // The error message waits for a key, so one is queued beforehand. The empty queue below shows
    // that it was used.
    host.keys.push_back({' ', 0x39});
    display::video_set_mode(9);
    EXPECT_EQ(host.console, "Error.  Unknown video mode: 9\r\n");
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(display::video_get_mode(), 2);
    // The fallback is set up completely, with its own segment and BIOS mode, not just recorded as
    // the mode number.
    EXPECT_EQ(video_state().segment, 0xA000);
    EXPECT_EQ(pc::video_bios_mode(), 0x10);
}

TEST_F(VideoLayer, OtherModes) {
    start(Adapter::vga);
    display::video_set_mode(3);
    EXPECT_EQ(pc::video_bios_mode(), 0x12);
    EXPECT_EQ(video_state().segment, 0xA000);
    display::video_set_mode(4);
    EXPECT_EQ(pc::video_bios_mode(), 0x13);
    EXPECT_EQ(display::video_get_mode(), 4);
    display::video_set_mode(0);
    EXPECT_EQ(video_state().segment, 0xB800);
    EXPECT_EQ(pc::video_bios_mode(), 3);
}

TEST_F(VideoLayer, CursorCalls) {
    start(Adapter::vga);
    display::display_switch(0);
    display::cursor_move(12, 40);
    EXPECT_EQ(pc::bda_read(0x51), 12);
    EXPECT_EQ(pc::bda_read(0x50), 40);
    // Row 25 is one below the last text row, so the position is stored but the cursor is off the
    // screen.
    display::cursor_move(25, 80);   // parked
    EXPECT_EQ(pc::bda_read(0x51), 25);
    display::cursor_set_shape(display::cursor_block);
    EXPECT_EQ(cursor_shape(), display::cursor_block);
    display::cursor_hide();
    EXPECT_EQ(cursor_shape(), display::cursor_hidden);

    start(Adapter::mda);   // not one of the colour adapters: the cursor stays
    display::cursor_hide();
    // The shape word still holds its start-up value, so the hide call changed nothing on this
    // adapter.
    EXPECT_EQ(cursor_shape(), 0x0B0C);
}

TEST_F(VideoLayer, RetraceWaits) {
    start(Adapter::vga);
    constexpr double frame_us = 1e6 / 60;
    host.now = 5000;
    display::retrace_wait();
    // The first retrace after 5000 begins at 1,000,000 / 60 = 16,666.7 microseconds, rounded up to
    // a whole one.
    EXPECT_EQ(host.now, 16667u);
    EXPECT_EQ(pc::inp(0x3DA) & 8, 8);

    // A count of 0 counts one horizontal retrace after the vertical one ends.
    host.now = 5000;
    display::retrace_wait_line(0);
    const uint64_t after_zero = host.now;
    // The vertical retrace lasts 1200 microseconds here, and the next horizontal one must come
    // within a line time of about 64.
    EXPECT_GT(after_zero, frame_us + 1200);
    EXPECT_LE(after_zero, frame_us + 1200 + 64);
    // Bit 0 set with bit 3 clear means a horizontal retrace outside the vertical one.
    EXPECT_EQ(pc::inp(0x3DA) & 9, 1);
    host.now = 5000;
    display::retrace_wait_line(1);
    // Counts 0 and 1 end at the same moment, so 100 lines lie 99 line times after it, about 6298
    // microseconds.
    EXPECT_EQ(host.now, after_zero);
    host.now = 5000;
    display::retrace_wait_line(100);   // about 99 lines of 63.6 us further down
    EXPECT_NEAR(static_cast<double>(host.now - after_zero), 99 * 1e6 / 60 / 262, 2);
}

TEST_F(VideoLayer, CellPutAndWrite) {
    start(Adapter::cga);
    display::display_switch(0);
    std::vector<uint8_t> before(4000);
    for (int i = 0; i < 4000; ++i) before[i] = pc::peek(0xB800, static_cast<uint16_t>(i));
    // A count of 0 and an empty string must both leave all 4000 bytes of the screen as they were.
    display::cell_put('Q', 0x70, 5, 5, 0);
    EXPECT_EQ(display::cell_write("", 0x70, 5, 5), 0);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(pc::peek(0xB800, static_cast<uint16_t>(i)), before[i]);

    display::cell_put('Q', 0x70, 5, 5, 3);
    // Three cells from column 5 end at column 7, byte 14 of the row. Column 8 at byte 16 is still
    // blank.
    EXPECT_EQ(pc::peekw(0xB800, 5 * 160 + 14), 0x7051);
    EXPECT_EQ(pc::peekw(0xB800, 5 * 160 + 16), 0x0720);
    display::cell_put_char('R', 5, 6, 1);
    // cell_put_char changes only the character, so the attribute 0x70 from the call before
    // remains.
    EXPECT_EQ(pc::peekw(0xB800, 5 * 160 + 12), 0x7052);
    // Three characters from column 77 end exactly in the last cell of the screen, and the return
    // value is the number written.
    EXPECT_EQ(display::cell_write("abc", 0x1F, 24, 77), 3);
    EXPECT_EQ(pc::peekw(0xB800, 24 * 160 + 158), 0x1F63);
}

TEST_F(VideoLayer, CellRectangles) {
    start(Adapter::vga);
    display::display_switch(0);
    // The rectangle calls take the column before the row, unlike cell_put. Here columns 2 to 5 of
    // rows 3 and 4 are filled, so byte 12, column 6, stays blank.
    display::cell_fill(2, 3, 4, 2, '#', 0x2E);
    EXPECT_EQ(pc::peekw(0xB800, 3 * 160 + 4), 0x2E23);
    EXPECT_EQ(pc::peekw(0xB800, 4 * 160 + 10), 0x2E23);
    EXPECT_EQ(pc::peekw(0xB800, 4 * 160 + 12), 0x0720);
    display::cell_fill_attr(3, 3, 1, 1, 0x41);
    // The new attribute joins the old character '#', 0x23. This one odd cell later shows whether
    // save and restore keep the positions.
    EXPECT_EQ(pc::peekw(0xB800, 3 * 160 + 6), 0x4123);

    // Two bytes for width and height, then 4 * 2 cells of two bytes each, 18 in all. The caller
    // has to provide this room.
    std::vector<uint8_t> saved(2 + 4 * 2 * 2);
    display::cell_save(2, 3, 4, 2, saved.data());
    EXPECT_EQ(saved[0], 4);
    EXPECT_EQ(saved[1], 2);
    EXPECT_EQ(saved[2], '#');
    // The second cell's attribute is at 2 + 2 + 1 = 5, since each cell stores its character first.
    EXPECT_EQ(saved[5], 0x41);
    display::cell_fill(0, 0, 80, 25, ' ', 7);
    saved[0] = saved[1] = 0xEE;   // the prefix is not read back
    // The size comes from the arguments, so the damaged prefix does no harm. The odd cell, one
    // column in from the left, lands at column 11, byte 22.
    display::cell_restore(10, 20, 4, 2, saved.data());
    EXPECT_EQ(pc::peekw(0xB800, 20 * 160 + 22), 0x4123);
    EXPECT_EQ(pc::peekw(0xB800, 21 * 160 + 26), 0x2E23);
    EXPECT_EQ(pc::peekw(0xB800, 21 * 160 + 28), 0x0720);
}

TEST_F(VideoLayer, CellFrameStyles) {
    start(Adapter::vga);
    display::display_switch(0);
    struct Case {
        int style;
        uint8_t tl, t, tr, l, r, bl, b, br;
    };
    // Style 3 mixes thick and thin lines, so its left and right sides differ and each position
    // needs its own entry. Style 7 gives the same characters as style 2.
    const Case cases[] = {
        {0, 218, 196, 191, 179, 179, 192, 196, 217}, {1, 201, 205, 187, 186, 186, 200, 205, 188},
        {2, '+', '-', '+', '|', '|', '+', '-', '+'}, {3, 220, 196, 191, 219, 179, 219, 220, 217},
        {7, '+', '-', '+', '|', '|', '+', '-', '+'},
    };
    auto ch = [](int row, int col) { return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + col * 2)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        display::cell_fill(0, 0, 80, 25, '.', 7);
        // Column 10 with width 5 ends at column 14, and row 5 with height 4 ends at row 8. The
        // width and height include the border.
        display::cell_frame(10, 5, 5, 4, c.style, 0x1F);
        EXPECT_EQ(ch(5, 10), c.tl);
        EXPECT_EQ(ch(5, 11), c.t);
        EXPECT_EQ(ch(5, 13), c.t);
        EXPECT_EQ(ch(5, 14), c.tr);
        EXPECT_EQ(ch(6, 10), c.l);
        EXPECT_EQ(ch(7, 14), c.r);
        EXPECT_EQ(ch(8, 10), c.bl);
        EXPECT_EQ(ch(8, 12), c.b);
        EXPECT_EQ(ch(8, 14), c.br);
        EXPECT_EQ(ch(6, 11), '.');   // inside untouched
        EXPECT_EQ(ch(5, 15), '.');
        EXPECT_EQ(pc::peek(0xB800, 8 * 160 + 14 * 2 + 1), 0x1F);
    }
    // The smallest frame: corners only.
    display::cell_frame(0, 0, 2, 2, 0, 7);
    EXPECT_EQ(ch(0, 0), 218);
    EXPECT_EQ(ch(0, 1), 191);
    EXPECT_EQ(ch(1, 0), 192);
    EXPECT_EQ(ch(1, 1), 217);
}

TEST_F(VideoLayer, Shading) {
    start(Adapter::vga);
    display::display_switch(0);
    const uint8_t attrs[] = {0x1F, 0x9F, 0x07, 0xFF, 0x70};
    // A bright background loses its bright bit and a dark one turns black, while the white text
    // becomes grey: 0x9F gives 0x17 and 0x1F gives 0x07.
    const uint8_t shaded[] = {0x07, 0x17, 0x07, 0x77, 0x00};
    for (int i = 0; i < 5; ++i) display::cell_put('s', attrs[i], 2, i, 1);
    display::cell_shade(2, 0, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pc::peek(0xB800, static_cast<uint16_t>(2 * 160 + i * 2 + 1)), shaded[i]);
    EXPECT_EQ(pc::peek(0xB800, 2 * 160 + 9), 0x70);   // past the count
    EXPECT_EQ(pc::peek(0xB800, 2 * 160), 's');

    std::vector<uint8_t> window(10 * 3 * 2, 0x1F);
    // This form shades a window held in memory, with its width of 10 cells as the last argument.
    // Two cells from column 8 reach the end of row 1, and the first cell of row 2 must stay as it
    // was.
    display::window_shade(1, 8, 2, window.data(), 10);
    EXPECT_EQ(window[(1 * 10 + 8) * 2 + 1], 0x07);
    EXPECT_EQ(window[(1 * 10 + 9) * 2 + 1], 0x07);
    EXPECT_EQ(window[(1 * 10 + 8) * 2], 0x1F);   // characters stay
    EXPECT_EQ(window[(1 * 10 + 7) * 2 + 1], 0x1F);
    EXPECT_EQ(window[(2 * 10 + 0) * 2 + 1], 0x1F);
}

TEST_F(VideoLayer, EffectPace) {
    struct Case {
        int value, a, b, pause;
    };
    // The expected pauses fit value * 10 / (a * b), with a factor of 0 taken as 1: 30, 3, 2 gives
    // 300 / 6 = 50 and 50, 0, 200 gives 2. The result is cut to a whole number but is at least 1
    // unless the value is 0, as 1, 4, 80 shows.
    const Case cases[] = {
        {0, 4, 80, 0}, {0, 0, 0, 0}, {1, 4, 80, 1}, {50, 0, 200, 2}, {50, 5, 0, 100}, {7, 0, 0, 70}, {30, 3, 2, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::effect_pace(c.value, c.a, c.b), c.pause) << c.value << " " << c.a << " " << c.b;
}

} // namespace
