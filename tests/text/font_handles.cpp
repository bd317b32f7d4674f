// The ten font handles, the current font, glyph lookup and the glyph-draw hook.
#include "font_fixture.h"

#include <algorithm>
#include <tuple>

namespace {

using font_test::count_pixels;
using font_test::exit_status;
using font_test::pixel_at;
using font_test::FontRecipe;

// Registers small made-up fonts and checks the results through return codes, the text of the error
// screens and counts of coloured pixels in screen memory. Every test begins with empty handles,
// because the base fixture resets the units before and after it. REGISTER_FNT and SET_FONT choose
// the current font, and glyph_width, glyph_bits and glyph_draw then work on that font without
// being told which. Drawing tests call glyph_draw directly and so need no hook; only fnt_glyph
// goes through it.
class FontHandles : public font_test::FontTest {
protected:
    // Space widths 10 to 13 mark the fonts, so glyph_width(' ') tells which one is current: 13
    // after all four are registered, 10 once handle 0 is set. A failed ASSERT_EQ here leaves only
    // this helper, and the calling test goes on.
    void register_four() {
        for (int i = 0; i < 4; ++i) {
            FontRecipe recipe;
            recipe.space_width = 10 + i;
            ASSERT_EQ(register_font("f" + std::to_string(i) + ".set", recipe), i);
        }
    }
};

TEST_F(FontHandles, RegisteringFillsTheSlotsInOrderAndMakesEachCurrent) {
    register_four();
    EXPECT_EQ(text::font_count(), 4);
    EXPECT_EQ(text::current_font_handle(), 3);
    EXPECT_EQ(text::current_font(), text::font_at(3));
    EXPECT_STREQ(text::font_name(2), "f2.set");
    EXPECT_EQ(text::glyph_width(' '), 13);
}

TEST_F(FontHandles, TheEleventhRegistrationFindsNoRoom) {
    for (int i = 0; i < 10; ++i) ASSERT_EQ(register_font("f" + std::to_string(i) + ".set"), i);
    // An error screen takes a key, so one is queued for each screen the test expects.
    type_keys(1);
    EXPECT_EQ(register_font("f10.set"), -1);
    EXPECT_EQ(messages(), "REGISTER_FNT: Error.  No room to register Font f10.set.\n");
    EXPECT_EQ(text::font_count(), 10);
    EXPECT_EQ(text::current_font_handle(), 9);
    for (int i = 0; i < 10; ++i) EXPECT_NE(text::font_at(i), nullptr);
}

TEST_F(FontHandles, SetFontChecksTheHandle) {
    register_four();
    EXPECT_EQ(text::SET_FONT(1), 1);
    EXPECT_EQ(text::current_font(), text::font_at(1));
    EXPECT_EQ(text::SET_FONT(1), 1);   // the current handle: nothing changes
    EXPECT_TRUE(host.console.empty());

    type_keys(2);
    EXPECT_EQ(text::SET_FONT(4), -1);
    EXPECT_EQ(text::SET_FONT(-1), -1);
    EXPECT_EQ(messages(), "Error.  Handle (=4) out of range in SET_FONT\n"
                          "Error.  Handle (=-1) out of range in SET_FONT\n");
    EXPECT_EQ(text::current_font_handle(), 1);
}

TEST_F(FontHandles, AnEjectedFontIsGoneUntilAnotherIsSet) {
    register_four();
    text::SET_FONT(2);
    const int before = count_pixels(3);
    // A successful eject of the current font returns -1 too, the same as a refusal, so the count
    // below is what proves it.
    EXPECT_EQ(text::FNT_EJECT(2), -1);
    EXPECT_EQ(text::font_count(), 3);
    EXPECT_EQ(text::current_font_handle(), -1);
    EXPECT_EQ(text::current_font(), nullptr);
    EXPECT_STREQ(text::font_name(2), "f2.set");   // the name stays
    EXPECT_EQ(text::glyph_width('A'), 0);
    text::glyph_draw(20, 20, 3, 'A', nullptr);   // no font: nothing is drawn
    EXPECT_EQ(count_pixels(3), before);

    type_keys(1);
    EXPECT_EQ(text::SET_FONT(2), -1);
    EXPECT_EQ(messages(), "SET_FNT: Error.  Font requested was ejected earlier\n");
    EXPECT_EQ(text::SET_FONT(0), 0);
    EXPECT_EQ(text::glyph_width(' '), 10);

    // Registering again takes the first empty slot.
    EXPECT_EQ(register_font("again.set"), 2);
    EXPECT_EQ(text::font_count(), 4);
}

TEST_F(FontHandles, EjectRefusesBadHandlesAndEmptySlots) {
    register_four();
    type_keys(3);
    EXPECT_EQ(text::FNT_EJECT(10), -1);
    EXPECT_EQ(text::FNT_EJECT(-1), -1);
    // Slot 5 is inside the range 0 to 9 but empty, so it passes the range check and is refused
    // later, with a different message.
    EXPECT_EQ(text::FNT_EJECT(5), -1);   // never registered: the message names the current handle
    EXPECT_EQ(messages(), "Error.  Handle 10 out of range in FNT_EJECT\n"
                          "Error.  Handle -1 out of range in FNT_EJECT\n"
                          "Error in FNT_KILL for handle 3\n");
    EXPECT_EQ(text::font_count(), 4);
    EXPECT_EQ(text::SET_FONT(3), 3);
}

TEST_F(FontHandles, GlyphWidthsAndBits) {
    FontRecipe recipe;
    recipe.first = 'A';
    recipe.count = 3;
    recipe.widths = {3, 7, 5};
    recipe.space_width = 9;
    register_font("abc.set", recipe);
    EXPECT_EQ(text::glyph_width(' '), 9);   // a space is not in this font, yet has its width
    EXPECT_EQ(text::glyph_width('A'), 3);
    EXPECT_EQ(text::glyph_width('C'), 5);
    EXPECT_EQ(text::glyph_width('@'), 0);
    EXPECT_EQ(text::glyph_width('D'), 0);
    EXPECT_EQ(text::glyph_width(0xFF), 0);
    const text::FNT* font = text::current_font();
    // Glyph 1 starts one bitmap in: 8 rows of 1 byte. Its 7 pixels fill the byte from the top bit,
    // 0xFF << 1 cut to 0xFE.
    EXPECT_EQ(text::glyph_bits('B'), font->bitmaps.get() + 8);
    EXPECT_EQ(text::glyph_bits('B')[0], 0xFE);   // 7 pixels
    EXPECT_EQ(text::glyph_bits('D'), nullptr);
}

TEST_F(FontHandles, AnEmptyFontHoldsNoCharacter) {
    // With no glyphs the last character lies below the first (here it wraps to 255).
    FontRecipe recipe;
    recipe.count = 0;
    std::vector<uint8_t> bytes = font_test::set_file(recipe);
    bytes[17] = 224;   // 224 + 32 wraps to a first character of 0
    write("empty.set", bytes);
    ASSERT_EQ(text::REGISTER_FNT("empty.set"), 0);
    EXPECT_EQ(text::current_font()->first, 0);
    EXPECT_EQ(text::current_font()->last, 255);
    // 'A' is 65 and lies within 0 to 255, so a test against first and last alone would accept it
    // and index tables that have no entries.
    EXPECT_EQ(text::glyph_width('A'), 0);
    EXPECT_EQ(text::glyph_bits('A'), nullptr);
    text::glyph_draw(10, 10, 3, 'A', nullptr);
    EXPECT_EQ(count_pixels(3), 0);
}

TEST_F(FontHandles, GlyphDrawPutsTheBitmapAtThePen) {
    register_font("f.set");
    text::glyph_draw(20, 30, 2, 'A', nullptr);
    EXPECT_EQ(count_pixels(2), 6 * 8);
    EXPECT_EQ(pixel_at(20, 30), 2);
    // The block covers x 20 to 25 and y 30 to 37, so this is its last pixel, and the next two
    // checks sit just beyond its right and lower edges.
    EXPECT_EQ(pixel_at(25, 37), 2);
    EXPECT_EQ(pixel_at(26, 30), 0);
    EXPECT_EQ(pixel_at(20, 38), 0);
}

TEST_F(FontHandles, TheOutlineNeedsBothFlags) {
    register_font("f.set");
    text::GfxTextState& t = text::gfx_state();
    t.outline_colour = 1;
    for (const auto& [outline, effects, outlined] :
         std::vector<std::tuple<int, int, bool>>{{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}}) {
        // Each case gets a freshly set mode, so pixels of the case before do not add to its
        // counts.
        display::video_set_mode(1);
        t.outline = static_cast<uint16_t>(outline);
        t.effects = static_cast<uint16_t>(effects);
        text::glyph_draw(20, 30, 3, 'A', nullptr);
        EXPECT_EQ(count_pixels(3), 48);
        // The outline shows one pixel around the block: the four sides of 6 x 8.
        EXPECT_EQ(count_pixels(1), outlined ? 2 * 6 + 2 * 8 : 0) << outline << effects;
        EXPECT_EQ(pixel_at(19, 31), outlined ? 1 : 0);
        EXPECT_EQ(pixel_at(22, 29), outlined ? 1 : 0);
        // A full ring would have 4 more pixels, 32 instead of 28.
        EXPECT_EQ(pixel_at(19, 29), 0);   // the corners stay
    }
}

TEST_F(FontHandles, TheBarStartsANewLineAndDrawsNothing) {
    register_font("f.set");
    text::GfxTextState& t = text::gfx_state();
    t.left_margin = 15;
    t.pen_x = 100;
    t.pen_y = 40;
    text::glyph_draw(100, 40, 3, '|', nullptr);
    EXPECT_EQ(t.pen_x, 15);
    EXPECT_EQ(t.pen_y, 40 + 8 + 2);
    EXPECT_EQ(count_pixels(3), 0);
}

TEST_F(FontHandles, TheTypingPauseIsForTheScreenAndSkippedWhileAKeyWaits) {
    register_font("f.set");
    text::GfxTextState& t = text::gfx_state();
    t.typing_pause = 1;
    t.typing_amount = 30;

    uint64_t start = host.now;
    text::glyph_draw(10, 10, 3, 'A', nullptr);
    // An amount of 30 must move the host clock by at least 30000; staying under the same bound
    // later shows that the pause was skipped.
    EXPECT_GE(host.now - start, 30'000u);

    display::Picture* picture = display::scp_make(0, 0, 40, 20);
    start = host.now;
    text::glyph_draw(10, 10, 3, 'A', picture);
    EXPECT_EQ(host.now, start);
    display::scp_kill(picture);

    pc::keyboard_push(' ', 0x39);
    start = host.now;
    text::glyph_draw(10, 10, 3, 'A', nullptr);
    EXPECT_LT(host.now - start, 30'000u);
    EXPECT_EQ(ui::key_ready(), 1);   // the key is left for the reader
}

TEST_F(FontHandles, GlyphsGoIntoATargetPicture) {
    register_font("f.set");
    display::Picture* picture = display::scp_make(16, 8, 16, 8);
    std::fill_n(picture->data.get(), picture->data_size, 0);
    // The picture spans y 8 to 15 and the glyph y 10 to 17, so its last two rows are clipped.
    text::glyph_draw(20, 10, 1, 'A', picture);   // 6 x 8 block; rows 8..15 of the screen only
    EXPECT_EQ(count_pixels(1), 0);
    int set = 0;
    // Each byte holds four pixels of two bits, the leftmost in the top bits.
    for (size_t i = 0; i < picture->data_size; ++i)
        for (int p = 0; p < 4; ++p) set += ((picture->data[i] >> (6 - 2 * p)) & 3) == 1;
    EXPECT_EQ(set, 6 * 6);   // rows 10..15 lie inside
    display::scp_kill(picture);
}

TEST_F(FontHandles, FntGlyphNeedsTheHook) {
    register_font("f.set");
    type_keys(1);
    // With no hook set, fnt_glyph ends the program with status 1; exit_status catches that, so the
    // test can go on.
    EXPECT_EQ(exit_status([] { text::fnt_glyph(10, 10, 3, 'A'); }), 1);
    EXPECT_EQ(messages(), "Font code not initialized.");

    display::video_set_mode(1);
    text::set_glyph_hook(text::glyph_draw);
    text::fnt_glyph(10, 10, 3, 'A');
    EXPECT_EQ(count_pixels(3), 48);
}

} // namespace
