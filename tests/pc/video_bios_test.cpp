#include "video_fixture.h"

#include <array>

namespace {

using namespace video_test;

class VideoBios : public Machine {};

TEST_F(VideoBios, StartModeAndControllerBasePerAdapter) {
    struct Case {
        Adapter adapter;
        int mode;
        uint16_t crtc;
    };
    const Case cases[] = {
        {Adapter::vga, 3, 0x3D4},      {Adapter::mcga, 3, 0x3D4}, {Adapter::ega, 3, 0x3D4},
        {Adapter::ega_mono, 7, 0x3B4}, {Adapter::cga, 3, 0x3D4},  {Adapter::mda, 7, 0x3B4},
        {Adapter::hercules, 7, 0x3B4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot(c.adapter);
        EXPECT_EQ(pc::video_bios_mode(), c.mode);
        EXPECT_EQ(pc::bda_read(0x49), c.mode);
        EXPECT_EQ(pc::bda_read16(0x63), c.crtc);
        EXPECT_EQ(int10(0x0F00).al(), c.mode);
        EXPECT_EQ(int10(0x0F00).ah(), 80);
    }
    boot(Adapter::vga, 7);   // a VGA set up for a monochrome start
    EXPECT_EQ(pc::video_bios_mode(), 7);
}

TEST_F(VideoBios, ModeSetClearsMemoryAndFillsTheDataArea) {
    pc::poke(0xB800, 0x0100, 0x41);
    int10(0x0004);
    EXPECT_EQ(pc::peek(0xB800, 0x0100), 0);
    EXPECT_EQ(pc::peek(0xB800, 0x3FFF), 0);
    EXPECT_EQ(pc::bda_read(0x49), 4);
    EXPECT_EQ(pc::bda_read16(0x4A), 40);
    EXPECT_EQ(pc::bda_read(0x65), 0x2A);
    EXPECT_FALSE(pc::video_text_mode());

    pc::poke(0xB800, 0x0100, 0x55);
    int10(0x0003);
    EXPECT_TRUE(pc::video_text_mode());
    EXPECT_EQ(pc::peekw(0xB800, 0x0000), 0x0720);
    EXPECT_EQ(pc::peekw(0xB800, 0x0F9E), 0x0720);
    int unblank = 0;   // every page of the 32 KB, to its last cell
    for (uint32_t off = 0; off < 0x8000; off += 2) unblank += pc::peekw(0xB800, static_cast<uint16_t>(off)) != 0x0720;
    EXPECT_EQ(unblank, 0);
    EXPECT_EQ(pc::bda_read16(0x4A), 80);
    EXPECT_EQ(pc::bda_read16(0x60), 0x0607);
    EXPECT_EQ(pc::bda_read(0x62), 0);
    EXPECT_EQ(pc::bda_read(0x65), 0x29);

    // Bit 7 of the mode number keeps the memory.
    pc::poke(0xB800, 0x0100, 0x55);
    int10(0x0084);
    EXPECT_EQ(pc::bda_read(0x49), 4);
    EXPECT_EQ(pc::peek(0xB800, 0x0100), 0x55);

    pc::poke(0xA000, 0xF000, 9);
    int10(0x0013);
    EXPECT_EQ(pc::peek(0xA000, 0xF000), 0);
}

TEST_F(VideoBios, ScreenMemoryWrapsAndMirrors) {
    pc::poke(0xB800, 0x0002, 0x5A);
    EXPECT_EQ(pc::peek(0xB800, 0x8002), 0x5A);   // past 32 KiB: the same byte
    pc::poke(0xB800, 0x0802, 0x3C);
    EXPECT_EQ(pc::peek(0xB880, 0x0002), 0x3C);   // the same address by another segment
    pc::poke(0xA000, 0xFFFF, 0x77);
    EXPECT_EQ(pc::peek(0xA000, 0xFFFF), 0x77);
    EXPECT_EQ(pc::peek(0xA800, 0x7FFF), 0x77);
    EXPECT_EQ(pc::peek(0xB000, 0x0000), 0xFF);   // no memory at B000h
}

TEST_F(VideoBios, MonochromeCardsKnowOnlyMode7) {
    boot(Adapter::mda);
    int10(0x0003);
    EXPECT_EQ(pc::video_bios_mode(), 7);
    boot(Adapter::cga);
    int10(0x0013);   // not a CGA mode: nothing changes
    EXPECT_EQ(pc::video_bios_mode(), 3);
}

TEST_F(VideoBios, DisplayCombinationPerAdapter) {
    struct Case {
        Adapter adapter;
        bool answers;
        uint16_t bx;
    };
    const Case cases[] = {
        {Adapter::vga, true, 0x0008},  {Adapter::mcga, true, 0x000C}, {Adapter::ega, false, 0},
        {Adapter::ega_mono, false, 0}, {Adapter::cga, false, 0},      {Adapter::mda, false, 0},
        {Adapter::hercules, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot(c.adapter);
        const pc::Regs r = int10(0x1A00);
        EXPECT_EQ(r.al() == 0x1A, c.answers);
        if (c.answers) {
            EXPECT_EQ(r.bx, c.bx);
        }
    }
}

TEST_F(VideoBios, EgaInformationPerAdapter) {
    struct Case {
        Adapter adapter;
        uint8_t bl, bh, cl;
    };
    const Case cases[] = {
        {Adapter::vga, 0x03, 0, 0x09}, {Adapter::ega, 0x03, 0, 0x09}, {Adapter::ega_mono, 0x03, 1, 0x0B},
        {Adapter::mcga, 0x10, 0, 0},   {Adapter::cga, 0x10, 0, 0},    {Adapter::mda, 0x10, 0, 0},
        {Adapter::hercules, 0x10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot(c.adapter);
        const pc::Regs r = int10(0x1200, 0x0010);
        EXPECT_EQ(r.bl(), c.bl);
        if (c.bl != 0x10) {
            EXPECT_EQ(r.bh(), c.bh);
            EXPECT_EQ(r.cl(), c.cl);
        }
    }
}

uint8_t crtc(uint8_t index) {
    pc::outp(0x3D4, index);
    return pc::inp(0x3D5);
}

TEST_F(VideoBios, CursorPositionAndShapeFollowTheController) {
    int10(0x0200, 0x0000, 0, 0x0A05);   // row 10, column 5
    EXPECT_EQ(pc::bda_read(0x50), 5);
    EXPECT_EQ(pc::bda_read(0x51), 10);
    EXPECT_EQ((crtc(0x0E) << 8) | crtc(0x0F), 10 * 80 + 5);
    const pc::Regs r = int10(0x0300);
    EXPECT_EQ(r.dh(), 10);
    EXPECT_EQ(r.dl(), 5);
    EXPECT_EQ(r.cx, 0x0607);

    // Page 1's cursor is kept apart and leaves the shown cursor alone.
    int10(0x0200, 0x0100, 0, 0x0102);
    EXPECT_EQ(pc::bda_read(0x52), 2);
    EXPECT_EQ(pc::bda_read(0x53), 1);
    EXPECT_EQ((crtc(0x0E) << 8) | crtc(0x0F), 10 * 80 + 5);

    int10(0x0100, 0, 0x2000);
    EXPECT_EQ(pc::bda_read16(0x60), 0x2000);
    EXPECT_EQ(crtc(0x0A), 0x20);
    int10(0x0100, 0, 0x0607);   // the VGA scales the 8-line shape to its 16-line cells
    EXPECT_EQ(crtc(0x0A), 12);
    EXPECT_EQ(crtc(0x0B), 15);
    boot(Adapter::cga);
    int10(0x0100, 0, 0x0407);
    EXPECT_EQ(crtc(0x0A), 4);
    EXPECT_EQ(crtc(0x0B), 7);
}

TEST_F(VideoBios, TextTeletypeWritesAdvancesAndScrolls) {
    int10(0x0200, 0, 0, 0x0000);
    for (char c : std::string("AB\rC\n\bD")) int10(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)));
    EXPECT_EQ(pc::peek(0xB800, 0), 'C');
    EXPECT_EQ(pc::peek(0xB800, 2), 'B');
    EXPECT_EQ(pc::peek(0xB800, 160), 'D');   // LF kept column 1, BS went back to 0
    EXPECT_EQ(pc::bda_read(0x51), 1);
    EXPECT_EQ(pc::bda_read(0x50), 1);

    int10(0x0200, 0, 0, 0x1800);   // bottom row
    pc::poke(0xB800, 24 * 160 + 3, 0x1E);   // the cell the cursor will stand on
    int10(0x0E00 | 'X');
    int10(0x0E0A);
    EXPECT_EQ(pc::peek(0xB800, 23 * 160), 'X');   // moved up one row
    EXPECT_EQ(pc::peek(0xB800, 24 * 160), ' ');
    EXPECT_EQ(pc::peek(0xB800, 24 * 160 + 1), 0x1E);   // the new row takes the cursor's attribute
    EXPECT_EQ(pc::peek(0xB800, 0), 'D');   // row 1 is now row 0
    EXPECT_EQ(pc::bda_read(0x51), 24);
}

TEST_F(VideoBios, GraphicsTeletypeDrawsInColourAndXors) {
    std::array<uint8_t, 256 * 16> font{};
    for (int y = 0; y < 16; ++y) font['#' * 16 + y] = 0xFF;   // a solid glyph
    pc::video_set_font(font);
    int10(0x0004);
    int10(0x0E00 | '#', 0x0002);
    // Row 0 and row 1 (the second bank) of the first cell, both bytes: colour 2 everywhere.
    EXPECT_EQ(pc::peek(0xB800, 0x0000), 0xAA);
    EXPECT_EQ(pc::peek(0xB800, 0x0001), 0xAA);
    EXPECT_EQ(pc::peek(0xB800, 0x2000), 0xAA);
    EXPECT_EQ(pc::peek(0xB800, 0x2000 + 3 * 80), 0xAA);   // row 7
    EXPECT_EQ(pc::peek(0xB800, 0x0002), 0x00);
    EXPECT_EQ(pc::bda_read(0x50), 1);
    int10(0x0E08);                         // back over it
    int10(0x0E00 | '#', 0x0083);           // XOR colour 3: 2 ^ 3 = 1
    EXPECT_EQ(pc::peek(0xB800, 0x0000), 0x55);
}

TEST_F(VideoBios, PaletteServicesOnVga) {
    auto attr = [](uint8_t index) {
        pc::inp(0x3DA);
        pc::outp(0x3C0, index);
        const uint8_t v = pc::inp(0x3C1);
        pc::outp(0x3C0, 0x20);
        return v;
    };
    int10(0x0004);
    EXPECT_EQ(attr(1), 0x13);   // the BIOS palette of mode 4: bright cyan, magenta, white
    int10(0x0B00, 0x0000);      // background 0 and no intensity
    EXPECT_EQ(attr(1), 0x03);   // palette 1 without the intensity bit
    int10(0x0B00, 0x0101);
    EXPECT_EQ(attr(0), 0);
    EXPECT_EQ(attr(1), 3);
    EXPECT_EQ(attr(2), 5);
    EXPECT_EQ(attr(3), 7);
    int10(0x0B00, 0x0100);
    EXPECT_EQ(attr(1), 2);
    EXPECT_EQ(attr(3), 6);
    int10(0x0B00, 0x0011);   // blue background with intensity
    EXPECT_EQ(attr(0), 1);
    EXPECT_EQ(attr(1), 0x12);

    const uint8_t regs[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    pc::Regs r;
    r.ax = 0x1002;
    r.ptr = regs;
    pc::int86(0x10, r);
    EXPECT_EQ(attr(6), 6);

    set_dac(60, 56, 0, 0);
    pc::outp(0x3C7, 60);
    EXPECT_EQ(pc::inp(0x3C9), 56);
    EXPECT_EQ(pc::inp(0x3C9), 0);
    EXPECT_EQ(pc::inp(0x3C9), 0);

    int10(0x0003);
    EXPECT_TRUE(attr(0x10) & 0x08);   // blinking after a mode set
    int10(0x1003, 0x0000);
    EXPECT_FALSE(attr(0x10) & 0x08);
    EXPECT_FALSE(pc::bda_read(0x65) & 0x20);
}

} // namespace
