/*
 * Draws known bytes into screen memory, renders a frame and compares single pixels with the
 * colours each adapter should show. A test boots an adapter, sets a mode through INT 10h, adjusts
 * palette ports or DAC entries where the adapter has them, and then writes cells or pixels at
 * B800h or A000h. Setting the mode comes before drawing, because it clears the memory. The last
 * test draws two whole screens and also saves them as PNG files for a person to look at.
 */
#include "video_fixture.h"

#include "host/console_font.h"
#include "host/png.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace video_test;

// The dac_ colours are six-bit DAC levels scaled to eight bits: 42 of 63 becomes AAh, and 56 of 63
// becomes E3h.
constexpr uint32_t black = 0x000000, cga_light_cyan = 0x55FFFF, cga_light_red = 0xFF5555,
                   white = 0xFFFFFF, dac_cyan = 0x00AAAA, dac_red = 0xE30000, light_grey = 0xAAAAAA,
                   brown = 0xAA5500, blue = 0x0000AA, light_blue = 0x5555FF;

class VideoRender : public Machine {};

// Pixel values 0, 1, 2, 3 in the first four pixels of row 0 (and the same in row 1).
void draw_four_pixels() {
    // 1Bh is 00 01 10 11 in binary, two bits a pixel with the leftmost pixel in the top bits.
    // Offset 2000h is the bank of the odd rows.
    pc::poke(0xB800, 0x0000, 0x1B);
    pc::poke(0xB800, 0x2000, 0x1B);
}

// Two samples come from row 0 and two from row 1, so a fault in either memory bank shows up in the
// result.
std::array<uint32_t, 4> four_colours() {
    const pc::Frame f = render();
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 200);
    return {pixel(f, 0, 0), pixel(f, 1, 0), pixel(f, 2, 1), pixel(f, 3, 1)};
}

void wait_vertical_retrace() {
    // A retrace already running is waited out first, so the function returns at the start of a new
    // one and not somewhere inside it. The reads themselves move the fake host's clock on, which
    // is why the loops end.
    while (pc::inp(0x3DA) & 8) {
    }
    while (!(pc::inp(0x3DA) & 8)) {
    }
}

// Graphics mode programmed the way the system programs each adapter family.
void program_graphics(Adapter a, bool display_on = true) {
    switch (a) {
    // Mode 5 gives cyan, red and white on a CGA, where mode 4 would give magenta in place of red.
    case Adapter::cga: int10(0x0005); break;
    case Adapter::ega:
        int10(0x0004);
        // Reading 3DAh makes the next write to 3C0h an index. Index 02h without bit 5 opens the
        // palette to the processor and darkens the screen; 3Ch is then the data for pixel value 2.
        // Writing 20h hands the palette back to the display, so leaving it out keeps the screen
        // dark.
        wait_vertical_retrace();
        pc::inp(0x3DA);
        pc::outp(0x3C0, 0x02);
        pc::outp(0x3C0, 0x3C);
        pc::inp(0x3DA);
        if (display_on) pc::outp(0x3C0, 0x20);
        break;
    default:
        int10(0x0004);
        // Background 0 also switches the intensity off. Palette 1 then sends pixel values 1, 2 and
        // 3 to DAC entries 3, 5 and 7, which is why those entries are the ones loaded below.
        int10(0x0B00, 0x0000);
        int10(0x0B00, 0x0101);
        set_dac(0, 0, 0, 0);
        set_dac(3, 0, 42, 42);
        set_dac(5, 56, 0, 0);
        set_dac(7, 42, 42, 42);
        break;
    }
}

TEST_F(VideoRender, GraphicsPaletteOfEachFamily) {
    struct Case {
        Adapter adapter;
        std::array<uint32_t, 4> colours;
    };
    const Case cases[] = {
        {Adapter::cga, {black, cga_light_cyan, cga_light_red, white}},
        {Adapter::ega, {black, cga_light_cyan, cga_light_red, white}},
        {Adapter::mcga, {black, dac_cyan, dac_red, light_grey}},
        {Adapter::vga, {black, dac_cyan, dac_red, light_grey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        // A new machine for each case keeps palette and DAC changes from reaching the next
        // adapter.
        boot(c.adapter);
        program_graphics(c.adapter);
        draw_four_pixels();
        EXPECT_EQ(four_colours(), c.colours);
    }
}

TEST_F(VideoRender, BiosGraphicsPalettesBeforeTheProgramming) {
    // Mode 4 as the BIOS leaves it: palette 1 with intensity on CGA, EGA and VGA.
    for (Adapter a : {Adapter::cga, Adapter::ega, Adapter::vga, Adapter::mcga}) {
        SCOPED_TRACE(adapter_name(a));
        boot(a);
        int10(0x0004);
        draw_four_pixels();
        EXPECT_EQ(four_colours(), (std::array<uint32_t, 4>{black, cga_light_cyan, 0xFF55FF, white}));
        // The bytes in memory stay as they are; only the palette changes, and the intensity left
        // by the mode set remains on.
        int10(0x0B00, 0x0100);   // palette 0: green, red, brown (bright)
        EXPECT_EQ(four_colours(), (std::array<uint32_t, 4>{black, 0x55FF55, cga_light_red, 0xFFFF55}));
    }
}

TEST_F(VideoRender, EgaScreenStaysDarkUntilThePaletteSourceIsBack) {
    boot(Adapter::ega);
    program_graphics(Adapter::ega, false);
    draw_four_pixels();
    EXPECT_EQ(four_colours(), (std::array<uint32_t, 4>{black, black, black, black}));
    // The last access to the attribute ports was a read of 3DAh, so this single write is taken as
    // an index.
    pc::outp(0x3C0, 0x20);
    EXPECT_EQ(four_colours()[2], cga_light_red);
}

TEST_F(VideoRender, InterlacedBanks) {
    boot(Adapter::cga);
    int10(0x0004);
    // An even row r starts at (r / 2) * 80, so row 2 is at 80, and 03h sets the lowest two bits,
    // the fourth pixel. Row 3 has the same offset in the second bank; C0h in its second byte is
    // pixel 4.
    pc::poke(0xB800, 80, 0x03);                // row 2, pixel 3
    pc::poke(0xB800, 0x2000 + 80 + 1, 0xC0);   // row 3, pixel 4
    const pc::Frame f = render();
    EXPECT_NE(pixel(f, 3, 2), black);
    EXPECT_EQ(pixel(f, 2, 2), black);
    EXPECT_NE(pixel(f, 4, 3), black);
    EXPECT_EQ(pixel(f, 4, 2), black);
    EXPECT_EQ(pixel(f, 5, 3), black);
}

// A font whose every glyph is solid, so cell colours read straight off the frame.
std::array<uint8_t, 256 * 16> solid_font() {
    // Codes 0 and space stay blank. In the other cells x offsets 0 to 3 show the foreground and 4
    // to 7 the background.
    std::array<uint8_t, 256 * 16> f{};
    for (int c = 0; c < 256; ++c)
        for (int y = 0; y < 16; ++y) f[c * 16 + y] = (c == 0 || c == ' ') ? 0 : 0xF0;   // left half
    return f;
}

// Text mode as the system enters it: blinking off, colour 12 pure red where there is a DAC.
void program_text(Adapter a) {
    int10(0x0003);
    switch (a) {
    case Adapter::cga: {
        // Bit 5 of the mode control register enables blinking, and the mask clears it: 29h becomes
        // 09h. The register is at the controller base plus 4, and the data area copy is updated to
        // match.
        const uint8_t v = pc::bda_read(0x65) & 0x1F;
        pc::outp(static_cast<uint16_t>(pc::bda_read16(0x63) + 4), v);
        pc::bda_write(0x65, v);
        break;
    }
    default: int10(0x1003, 0x0000); break;
    }
    // On the VGA, colour 12 passes through the attribute palette to DAC entry 60; on the MCGA it
    // uses entry 12 directly.
    if (a == Adapter::vga) set_dac(60, 56, 0, 0);
    if (a == Adapter::mcga) set_dac(12, 56, 0, 0);
}

TEST_F(VideoRender, TextColoursAndBrightBackgrounds) {
    struct Case {
        Adapter adapter;
        uint32_t colour12;
    };
    const Case cases[] = {{Adapter::cga, cga_light_red}, {Adapter::ega, cga_light_red},
                          {Adapter::mcga, dac_red}, {Adapter::vga, dac_red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot(c.adapter);
        pc::video_set_font(solid_font());
        program_text(c.adapter);
        // Hides the cursor, which would otherwise stand on the first cell being sampled.
        int10(0x0100, 0, 0x2000);
        pc::pokew(0xB800, 0, 0x0C41);   // colour 12 on black
        pc::pokew(0xB800, 2, 0x0641);   // brown
        pc::pokew(0xB800, 4, 0x9F41);   // bright white on bright blue
        // This is the phase in which blinking text disappears, so finding white at x = 16 shows
        // that blinking is really off.
        const pc::Frame f = render(false);
        EXPECT_EQ(f.width, 640);
        EXPECT_EQ(f.height, 400);
        EXPECT_EQ(pixel(f, 0, 5), c.colour12);
        EXPECT_EQ(pixel(f, 7, 5), black);
        EXPECT_EQ(pixel(f, 8, 5), brown);
        EXPECT_EQ(pixel(f, 16, 5), white);
        EXPECT_EQ(pixel(f, 23, 5), light_blue);   // no blinking: a bright background
    }
}

TEST_F(VideoRender, BlinkingShowsTheForegroundInOnePhase) {
    for (Adapter a : {Adapter::cga, Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot(a);
        pc::video_set_font(solid_font());
        int10(0x0100, 0, 0x2000);
        // With blinking on, bit 7 of 9Fh is the blink flag, leaving background 1, plain blue, and
        // foreground 15.
        pc::pokew(0xB800, 0, 0x9F41);
        EXPECT_EQ(pixel(render(true), 0, 5), white);
        EXPECT_EQ(pixel(render(false), 0, 5), blue);
        EXPECT_EQ(pixel(render(false), 7, 5), blue);
    }
}

TEST_F(VideoRender, CursorShapeAndHiding) {
    for (Adapter a : {Adapter::cga, Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot(a);
        int10(0x0200, 0, 0, 0x0203);   // row 2, column 3
        // x is inside the cell at column 3, and y is the top line of row 2 at 16 lines a row.
        const int x = 3 * 8 + 6, y = 2 * 16;
        pc::Frame f = render(true);
        EXPECT_EQ(pixel(f, x, y + 11), black);
        EXPECT_EQ(pixel(f, x, y + 12), light_grey);   // 0607h: the last quarter of the cell
        EXPECT_EQ(pixel(f, x, y + 15), light_grey);
        EXPECT_EQ(pixel(render(false), x, y + 13), black);
        int10(0x0100, 0, 0x0407);
        EXPECT_EQ(pixel(render(true), x, y + 8), light_grey);
        EXPECT_EQ(pixel(render(true), x, y + 7), black);
        int10(0x0100, 0, 0x2000);
        EXPECT_EQ(pixel(render(true), x, y + 13), black);
        int10(0x0100, 0, 0x0706);   // start after end: no cursor either
        EXPECT_EQ(pixel(render(true), x, y + 13), black);
    }
}

TEST_F(VideoRender, MonochromeAttributes) {
    boot(Adapter::mda);
    pc::video_set_font(solid_font());
    int10(0x0100, 0, 0x2000);
    // The monochrome card's cells are written at B800h here too, like those of the colour
    // adapters.
    pc::pokew(0xB800, 0, 0x0741);   // normal
    pc::pokew(0xB800, 2, 0x0F41);   // intense
    pc::pokew(0xB800, 4, 0x7041);   // reverse
    pc::pokew(0xB800, 6, 0x0120);   // underlined space
    const pc::Frame f = render(true);
    EXPECT_EQ(pixel(f, 0, 5), light_grey);
    EXPECT_EQ(pixel(f, 8, 5), white);
    EXPECT_EQ(pixel(f, 16, 5), black);
    EXPECT_EQ(pixel(f, 23, 5), light_grey);
    EXPECT_EQ(pixel(f, 24, 14), light_grey);
    EXPECT_EQ(pixel(f, 24, 5), black);
}

TEST_F(VideoRender, Mode13ThroughTheDac) {
    int10(0x0013);
    pc::poke(0xA000, 0, 40);            // the default DAC's pure red
    // One byte is one pixel and a row has 320 of them, so offset 321 is x = 1, y = 1.
    pc::poke(0xA000, 321, 15);
    pc::Frame f = render();
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(pixel(f, 0, 0), 0xFF0000);
    EXPECT_EQ(pixel(f, 1, 1), white);
    // Memory is left alone: the same pixel value must turn blue through the DAC entry alone.
    set_dac(40, 0, 0, 63);
    EXPECT_EQ(pixel(render(), 0, 0), 0x0000FF);
    int10(0x0012);
    f = render();
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 480);
}

TEST_F(VideoRender, WithoutAFontGlyphsShowAsBoxes) {
    pc::video_forget_font();
    int10(0x0100, 0, 0x2000);
    pc::pokew(0xB800, 0, 0x0741);
    const pc::Frame f = render();
    EXPECT_EQ(pixel(f, 3, 8), light_grey);
    EXPECT_EQ(pixel(f, 11, 8), black);   // the blank cell next to it
}

// --- pictures to look at --------------------------------------------------------------

void text_at(int row, int column, const std::string& s, uint8_t attribute) {
    // The cast to uint8_t stops characters above 7Fh from being sign-extended over the attribute
    // byte. A string running past column 79 continues on the next row.
    for (std::size_t i = 0; i < s.size(); ++i)
        pc::pokew(0xB800, static_cast<uint16_t>(row * 160 + (column + i) * 2),
                  static_cast<uint16_t>((attribute << 8) | static_cast<uint8_t>(s[i])));
}

TEST_F(VideoRender, PicturesOfAKnownTextAndGraphicsScreen) {
    std::string error;
    const auto font = host::console_font_default(error);
    // The pictures need a real font from the machine, so the test is skipped, not failed, where
    // there is none.
    if (!font) GTEST_SKIP() << "no console font on this machine: " << error;
    pc::video_set_font(*font);
    program_text(Adapter::vga);
    for (int r = 0; r < 25; ++r) text_at(r, 0, std::string(80, static_cast<char>(0xB0)), 0x17);
    text_at(5, 10, "\xDA" + std::string(40, '\xC4') + "\xBF", 0x1F);
    for (int r = 6; r < 12; ++r) text_at(r, 10, "\xB3" + std::string(40, ' ') + "\xB3", 0x1F);
    text_at(12, 10, "\xC0" + std::string(40, '\xC4') + "\xD9", 0x1F);
    text_at(7, 14, "Retirement planning workbook", 0x1E);
    text_at(9, 14, "Colour 12 (red) on black", 0x0C);
    text_at(10, 14, "Bright background", 0xF0);
    for (int c = 0; c < 16; ++c) text_at(20, 10 + c * 3, "\xDB\xDB", static_cast<uint8_t>(c));
    int10(0x0200, 0, 0, 0x0A20);
    const std::string text_png = std::string(NESTPLAN_BUILD_DIR) + "/video_text_screen.png";
    pc::Frame text = render(true);
    ASSERT_TRUE(host::png_write(text_png, text));
    // Attribute F0h is black on bright white, so the sample has to fall between the strokes of the
    // letter B.
    EXPECT_EQ(pixel(text, 14 * 8 + 3, 10 * 16 + 8), white);   // the bright background's cell

    program_graphics(Adapter::vga);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 80; ++x) {
            // The bytes 00h, 55h, AAh and FFh repeat one pixel value four times, and 20 bytes make
            // a bar 80 pixels wide. Rows from 100 down stay black for the caption.
            const uint8_t value = static_cast<uint8_t>((x / 20) * 0x55);   // four bars
            pc::poke(0xB800, static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + x), y < 100 ? value : 0);
        }
    // Row 15 of 8-line cells begins at pixel row 120, inside the black half.
    int10(0x0200, 0, 0, 0x0F02);
    for (char c : std::string("Four colours: black cyan red white"))
        int10(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)), 0x0003);
    const std::string graphics_png = std::string(NESTPLAN_BUILD_DIR) + "/video_graphics_screen.png";
    pc::Frame graphics = render(true);
    ASSERT_TRUE(host::png_write(graphics_png, graphics));
    // x = 100 is in byte 25, so in the second bar, whose pixel value 1 is cyan.
    EXPECT_EQ(pixel(graphics, 100, 50), dac_cyan);
}

} // namespace
