// Text typed on the graphics screen with a font made from this machine's console font,
// written as a PNG into the build directory for a person to look at.
#include "font_fixture.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/video.h"

namespace {

// A proportional font from rows 1..14 of the 8 x 16 console glyphs of 32..126: each
// glyph as wide as its rightmost pixel.
font_test::FontRecipe console_set(const host::ConsoleGlyphs& glyphs) {
    font_test::FontRecipe recipe;
    recipe.first = 32;
    recipe.count = 95;
    recipe.cell_width = 8;
    recipe.height = 14;
    recipe.space_width = 4;
    recipe.char_gap = 1;
    recipe.line_gap = 2;
    for (int c = 32; c < 127; ++c) {
        int right = 0;
        for (int r = 1; r <= 14; ++r) {
            const uint8_t row = glyphs[c * 16 + r];
            recipe.bitmaps.push_back(row);
            for (int k = 0; k < 8; ++k)
                if (row & (0x80 >> k)) right = std::max(right, k + 1);
        }
        recipe.widths.push_back(std::max(right, 2));
    }
    return recipe;
}

class GfxPicture : public font_test::FontTest {};

TEST_F(GfxPicture, TypedTextLooksRight) {
    std::string error;
    const auto glyphs = host::console_font_default(error);
    if (!glyphs) GTEST_SKIP() << error;
    ASSERT_EQ(register_font("console.set", console_set(*glyphs)), 0);
    text::set_glyph_hook(text::glyph_draw);
    text::text_state_reset();
    text::GfxTextState& t = text::gfx_state();

    // An outlined title, centred.
    t.outline = t.effects = 1;
    t.outline_colour = 1;
    text::gfx_centre(0, 319, 8, 3, "Planning for Retirement", nullptr);
    t.outline = t.effects = 0;

    // A paragraph of three lines that wraps at the right margin, with a red word and a
    // cyan mark.
    t.left_margin = 12;
    t.right_margin = 300;
    t.pen_x = 12;
    t.pen_y = 40;
    t.colour = 3;
    text::gfx_paragraph("The sooner you start to save, the longer your money has to grow.", nullptr);
    text::gfx_paragraph("Even \\c2small\\c amounts put aside each month add up over the years~", nullptr);
    text::gfx_paragraph("", nullptr);
    const int after_paragraph = t.pen_y;
    text::gfx_right(308, 150, 1, "Press Space to go on", nullptr);
    text::gfx_text_at(12, 170, 2, "A|B \\x+40\\moved", nullptr);

    EXPECT_GE(after_paragraph, 40 + 2 * 16);   // at least two lines further down
    int red = 0, cyan = 0, white = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int p = font_test::pixel_at(x, y);
            red += p == 2, cyan += p == 1, white += p == 3;
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(cyan, 100);
    EXPECT_GT(white, 500);
    for (int x = 0; x < 320; ++x) EXPECT_EQ(font_test::pixel_at(x, 0), 0);   // nothing above the title's outline

    pc::Frame frame;
    pc::video_render(frame, false);
    ASSERT_EQ(frame.width, 320);
    const std::string path = std::string(NESTPLAN_BUILD_DIR) + "/text_graphics_sample.png";
    EXPECT_TRUE(host::png_write(path, frame)) << path;
}

} // namespace
