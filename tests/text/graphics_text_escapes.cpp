// The graphics text pen and its escapes: where the pen ends, in which colour, and which
// glyphs were handed to the glyph-draw hook.
#include "font_fixture.h"

namespace {

using font_test::Drawn;
using font_test::drawn;

// The test font: 95 glyphs from the space, each 6 pixels wide with a gap of 1 (a step
// of 7), space width 4, height 8, line gap 2.
class GfxEscapes : public font_test::RecordingPenTest {};

struct Case {
    const char* text;
    int start_x;
    int end_x, end_y, end_colour;
    std::vector<Drawn> glyphs;
};

Drawn at(int x, int y, int colour, int c) { return {x, y, colour, c, true}; }

const std::vector<Case> cases = {
    {"A|B", 10, 17, 20, 3, {at(10, 10, 3, 'A'), at(10, 20, 3, 'B')}},
    {"\\c2red\\c text", 10, 63, 10, 3,
     {at(10, 10, 2, 'r'), at(17, 10, 2, 'e'), at(24, 10, 2, 'd'), at(35, 10, 3, 't'), at(42, 10, 3, 'e'),
      at(49, 10, 3, 'x'), at(56, 10, 3, 't')}},
    {"\\x+20\\", 10, 30, 10, 3, {}},
    {"\\x-20X", 50, 37, 10, 3, {at(30, 10, 3, 'X')}},
    {"\\x+20\\A\\x B", 50, 61, 10, 3, {at(70, 10, 3, 'A'), at(54, 10, 3, 'B')}},
    {"\\n ", 50, 10, 20, 3, {}},
    {"\\r", 50, 6, 10, 3, {}},
    {"\\b", 50, 46, 10, 3, {}},
    {"\\z", 10, 17, 10, 3, {at(10, 10, 3, 'z')}},
    {"\\\\", 10, 17, 10, 3, {at(10, 10, 3, '\\')}},
    {"\\#", 10, 17, 10, 3, {at(10, 10, 3, '#')}},
    // An escaped space is a glyph; its advance is the space width and the gap.
    {"\\ A", 10, 22, 10, 3, {at(10, 10, 3, ' '), at(15, 10, 3, 'A')}},
    {"\\x12\\\\y34\\", 10, 12, 34, 3, {}},   // the backslash that ends an argument goes with it
    {"\\x12\\y", 10, 19, 10, 3, {at(12, 10, 3, 'y')}},
    {"\\y+5A", 10, 17, 15, 3, {at(10, 15, 3, 'A')}},
    {"\\c-1A", 10, 17, 10, 2, {at(10, 10, 2, 'A')}},
    {"\\cA", 10, 17, 10, 0, {at(10, 10, 0, 'A')}},   // nothing saved yet: the reset value 0
    {"\\x5-A", 10, 19, 10, 3, {at(5, 10, 3, '-'), at(12, 10, 3, 'A')}},   // a sign after a digit ends it
    {"\\x+-5\\", 10, 5, 10, 3, {}},   // the last sign before the digits counts
    {"\\x007\\A", 10, 14, 10, 3, {at(7, 10, 3, 'A')}},
    // More digits than any number holds: the argument keeps its low 16 bits.
    {"\\x1555555555000\\", 10, 5816, 10, 3, {}},
    {"\\x-1555555555000\\", 10, 10 - 5816, 10, 3, {}},
    {"~A~", 10, 31, 10, 3, {at(10, 10, 1, '~'), at(17, 10, 3, 'A'), at(24, 10, 1, '~')}},
    {"A\x01\xC8" "B", 10, 24, 10, 3, {at(10, 10, 3, 'A'), at(17, 10, 3, 'B')}},   // outside the font
    {"\\p3A", 10, 17, 10, 3, {at(10, 10, 3, 'A')}},
    {"A B", 10, 28, 10, 3, {at(10, 10, 3, 'A'), at(21, 10, 3, 'B')}},
};

TEST_F(GfxEscapes, PenColourAndGlyphsAfterEachString) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text::text_state_reset();
        drawn.clear();
        text::gfx_text_at(c.start_x, 10, 3, c.text, nullptr);
        const text::GfxTextState& t = text::gfx_state();
        EXPECT_EQ(t.pen_x, c.end_x);
        EXPECT_EQ(t.pen_y, c.end_y);
        EXPECT_EQ(t.colour, c.end_colour);
        EXPECT_EQ(drawn, c.glyphs);
    }
    EXPECT_TRUE(host.console.empty());
}

TEST_F(GfxEscapes, TheEscapeStateCarriesAcrossCalls) {
    text::gfx_text_at(10, 10, 3, "\\c", nullptr);
    text::gfx_putc('2', nullptr);
    text::gfx_putc('A', nullptr);
    EXPECT_EQ(drawn, std::vector<Drawn>{at(10, 10, 2, 'A')});
    // A reset clears a pending escape.
    text::gfx_putc('\\', nullptr);
    text::text_state_reset();
    text::gfx_putc('c', nullptr);
    EXPECT_EQ(drawn.back(), at(10, 10, 3, 'c'));
}

TEST_F(GfxEscapes, PositionMarks) {
    text::GfxTextState& t = text::gfx_state();
    text::gfx_text_at(30, 40, 3, "\\p5A", nullptr);
    EXPECT_EQ(t.marks[5].x, 30);
    EXPECT_EQ(t.marks[5].y, 40);
    EXPECT_EQ(t.marks[4].x, 0);
    text::gfx_text_at(30, 40, 3, "\\x+10\\\\p A", nullptr);
    for (const text::GfxMark& m : t.marks) {   // \p alone: all sixteen at the pen
        EXPECT_EQ(m.x, 40);
        EXPECT_EQ(m.y, 40);
    }
    t.marks = {};
    text::gfx_text_at(30, 40, 3, "\\p16A\\p15A", nullptr);   // 16 lies outside the marks
    for (int i = 0; i < 15; ++i) EXPECT_EQ(t.marks[i].x, 0);
    EXPECT_EQ(t.marks[15].x, 37);
    t.marks = {};
    text::gfx_text_at(30, 40, 3, "\\p99999999999999A", nullptr);   // 16383 after wrapping: no mark
    for (const text::GfxMark& m : t.marks) EXPECT_EQ(m.x, 0);
}

TEST_F(GfxEscapes, TheDEscapeSoundsAndStartsALine) {
    host.speaker_events.clear();
    text::gfx_text_at(50, 10, 3, "\\d", nullptr);
    const text::GfxTextState& t = text::gfx_state();
    EXPECT_EQ(t.pen_x, 6);
    EXPECT_EQ(t.pen_y, 20);
    bool high_tone = false;
    for (const auto& [on, hz] : host.speaker_events) high_tone |= on && hz >= 2390 && hz <= 2410;
    EXPECT_TRUE(high_tone);
}

TEST_F(GfxEscapes, AnEscapedBarReachesTheHookWhichStartsALine) {
    text::set_glyph_hook(text::glyph_draw);
    text::gfx_text_at(50, 10, 3, "\\|", nullptr);
    const text::GfxTextState& t = text::gfx_state();
    EXPECT_EQ(t.pen_x, 10 + 7);   // the new line, then the advance of "|"
    EXPECT_EQ(t.pen_y, 20);
    EXPECT_EQ(font_test::count_pixels(3), 0);
}

TEST_F(GfxEscapes, TheHashPausesOnlyOnTheScreen) {
    uint64_t start = host.now;
    text::gfx_text_at(10, 10, 3, "A#B", nullptr);
    EXPECT_GE(host.now - start, 400'000u);
    EXPECT_EQ((std::vector<int>{drawn[0].c, drawn[1].c}), (std::vector<int>{'A', 'B'}));

    display::Picture* picture = display::scp_make(0, 0, 80, 20);
    drawn.clear();
    start = host.now;
    text::gfx_text_at(10, 10, 3, "A#B", picture);
    EXPECT_EQ(host.now, start);
    EXPECT_EQ(drawn, (std::vector<Drawn>{{10, 10, 3, 'A', false}, {17, 10, 3, '#', false}, {24, 10, 3, 'B', false}}));
    display::scp_kill(picture);
}

TEST_F(GfxEscapes, TheTypingPauseComesOnTopOfTheHooksOwn) {
    text::GfxTextState& t = text::gfx_state();
    t.typing_pause = 1;
    t.typing_amount = 20;
    uint64_t start = host.now;
    text::gfx_text_at(10, 10, 3, "AB", nullptr);   // the recording hook does not pause
    EXPECT_GE(host.now - start, 2 * 20'000u);
    EXPECT_LT(host.now - start, 3 * 20'000u);

    text::set_glyph_hook(text::glyph_draw);
    start = host.now;
    text::gfx_text_at(10, 10, 3, "AB", nullptr);
    EXPECT_GE(host.now - start, 4 * 20'000u);
    EXPECT_LT(host.now - start, 5 * 20'000u);
}

TEST_F(GfxEscapes, DrawingWithoutTheHookEndsTheProgram) {
    text::set_glyph_hook(nullptr);
    type_keys(1);
    EXPECT_EQ(font_test::exit_status([] { text::gfx_text_at(10, 10, 3, "A", nullptr); }), 1);
    EXPECT_EQ(messages(), "Font code not initialized.");
}

TEST_F(GfxEscapes, ResetKeepsTheLayoutTypeAndOutlineColour) {
    text::GfxTextState& t = text::gfx_state();
    t = {};
    t.pen_x = 99, t.pen_y = 98, t.colour = 1, t.left_margin = 40, t.right_margin = 200;
    t.typing_pause = 1, t.typing_amount = 5, t.outline = 1, t.effects = 1;
    t.outline_colour = 2, t.layout_type = 4;
    t.escape.pending = true;
    text::text_state_reset();
    EXPECT_EQ(t.pen_x, 10);
    EXPECT_EQ(t.pen_y, 10);
    EXPECT_EQ(t.colour, 3);
    EXPECT_EQ(t.left_margin, 10);
    EXPECT_EQ(t.right_margin, 319);
    EXPECT_EQ(t.typing_pause, 0);
    EXPECT_EQ(t.typing_amount, 20);
    EXPECT_EQ(t.outline, 0);
    EXPECT_EQ(t.effects, 0);
    EXPECT_FALSE(t.escape.pending);
    EXPECT_EQ(t.outline_colour, 2);
    EXPECT_EQ(t.layout_type, 4);
}

} // namespace
