// Measuring, aligning and flowing graphics text: word wrap at the right margin and the
// spaces that join the lines of a paragraph.
#include "font_fixture.h"

namespace {

using font_test::Drawn;
using font_test::drawn;

// The test font: a step of 7 pixels a glyph (width 6, gap 1), space width 4, height 8,
// line gap 2; lines are 10 pixels apart.
class GfxFlow : public font_test::RecordingPenTest {
protected:
    // Where each glyph went, as (x, y).
    static std::vector<std::pair<int, int>> places() {
        std::vector<std::pair<int, int>> out;
        for (const Drawn& d : drawn) out.emplace_back(d.x, d.y);
        return out;
    }
};

TEST_F(GfxFlow, WidthsSkipTheEscapes) {
    const std::vector<std::pair<const char*, int>> widths = {
        {"", 0},          {"AB", 14},        {"A B", 18},       {"\\c2AB", 14},   {"\\x-20\\A", 7},
        {"\\p3\\", 0},    {"\\y+5A", 7},     {"\\nA", 7},        {"\\b\\d\\rA", 7}, {"\\\\", 7},
        {"\\zA", 14},     {"A\\", 7},        {"A|#~", 28},       {"A\x01", 8},      // a gap for the unknown character
    };
    for (const auto& [s, width] : widths) EXPECT_EQ(text::gfx_width(s), width) << s;
}

TEST_F(GfxFlow, RightAndCentredText) {
    EXPECT_EQ(text::gfx_right(100, 30, 2, "AB", nullptr), 86);
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{86, 30}, {93, 30}}));
    EXPECT_EQ(text::gfx_state().pen_x, 100);
    EXPECT_EQ(text::gfx_state().colour, 2);
    EXPECT_EQ(text::gfx_centre(0, 100, 30, 3, "AB", nullptr), 43);
    EXPECT_EQ(text::gfx_centre(0, 101, 30, 3, "ABC", nullptr), 40);   // 50 - 10: halves truncated
    EXPECT_EQ(text::gfx_centre(60, 20, 30, 3, "A", nullptr), 60 - 20 - 3);   // 7 / 2 toward zero
}

TEST_F(GfxFlow, AWordEndingAtTheRightMarginStaysOnTheLine) {
    // "AB" ends at 24, the space brings the pen to 28 and "CD" would end at 42.
    for (const auto& [margin, wrapped] : std::vector<std::pair<int, bool>>{{42, false}, {41, true}}) {
        drawn.clear();
        text::gfx_state().right_margin = static_cast<int16_t>(margin);
        text::gfx_flow(10, 10, 3, "AB CD", nullptr);
        const std::vector<std::pair<int, int>> expected =
            wrapped ? std::vector<std::pair<int, int>>{{10, 10}, {17, 10}, {10, 20}, {17, 20}}
                    : std::vector<std::pair<int, int>>{{10, 10}, {17, 10}, {28, 10}, {35, 10}};
        EXPECT_EQ(places(), expected) << margin;
    }
}

TEST_F(GfxFlow, AWordWiderThanTheLineGetsALineOfItsOwn) {
    text::gfx_state().right_margin = 30;
    text::gfx_flow(10, 10, 3, "ABCDEF G", nullptr);
    // The pen stood at the left margin: the first line stays empty.
    EXPECT_EQ(drawn.front().y, 20);
    EXPECT_EQ(drawn[5].x, 45);   // past the margin
    EXPECT_EQ(drawn.back().x, 10);
    EXPECT_EQ(drawn.back().y, 30);
}

TEST_F(GfxFlow, BreakCharacters) {
    text::gfx_flow(10, 10, 3, std::string_view("A|B\0C  D", 8), nullptr);
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{10, 10}, {10, 20}, {17, 20}, {32, 20}}));
    // A word is measured with its escapes as glyphs: "\x+9\A" counts 6 characters, 42 pixels.
    drawn.clear();
    text::gfx_state().right_margin = 60;
    text::gfx_flow(10, 10, 3, "\\x+9\\A", nullptr);
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{19, 10}}));
    drawn.clear();
    text::gfx_state().right_margin = 51;
    text::gfx_flow(10, 10, 3, "\\x+9\\A", nullptr);   // 10 + 42 > 51: a new line first
    EXPECT_EQ(places(), (std::vector<std::pair<int, int>>{{19, 20}}));
}

TEST_F(GfxFlow, LinesOfAParagraphRunOn) {
    struct Join {
        const char* line;
        int next_x;   // where the first word of the next line starts
    };
    for (const Join& j : {Join{"AB.", 31 + 8}, Join{"AB;", 39}, Join{"AB?", 39}, Join{"AB", 28}, Join{"AB ", 28},
                          Join{"AB,", 31 + 4}}) {
        drawn.clear();
        text::text_state_reset();
        text::gfx_paragraph(j.line, nullptr);
        text::gfx_paragraph("C", nullptr);
        EXPECT_EQ(drawn.back().x, j.next_x) << j.line;
        EXPECT_EQ(drawn.back().y, 10) << j.line;
    }
}

TEST_F(GfxFlow, AnEmptyLineEndsTheParagraph) {
    text::gfx_paragraph("AB.", nullptr);
    text::gfx_paragraph("", nullptr);
    text::gfx_paragraph("C", nullptr);
    EXPECT_EQ(drawn.back().x, 10);
    EXPECT_EQ(drawn.back().y, 20);
}

TEST_F(GfxFlow, AParagraphKeeps499Characters) {
    text::gfx_state().right_margin = 32000;
    const std::string line = std::string(498, 'A') + "BC";
    text::gfx_paragraph(line, nullptr);
    ASSERT_EQ(drawn.size(), 499u);
    EXPECT_EQ(drawn.back().c, 'B');
    EXPECT_EQ(text::gfx_state().pen_x, 10 + 499 * 7 + 4);
}

TEST_F(GfxFlow, FlowIntoATargetPicture) {
    display::Picture* picture = display::scp_make(0, 0, 80, 40);
    text::gfx_flow(10, 10, 1, "A #", picture);
    EXPECT_EQ(drawn, (std::vector<Drawn>{{10, 10, 1, 'A', false}, {21, 10, 1, '#', false}}));
    display::scp_kill(picture);
}

} // namespace
