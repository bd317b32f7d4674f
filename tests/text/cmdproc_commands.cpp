// Dot-command lines in both display modes: names without regard to case, missing values,
// relative moves, comments, the commands text mode has no use for, and the faults.
#include "cmdproc_fixture.h"

#include <functional>

using namespace cmd_test;

namespace {

// Feeds single lines to do_text and checks what each one changes: the graphics or text-mode state,
// the current font, the console, the clock or the exit status. The display mode chosen at the
// start of a test decides which of the two state records a command writes, and the layout type is
// shared by both. State lasts from line to line, so tests that need known starting values reset it
// first. Faults end the program through an exception, which exit_status turns into a number.
class Commands : public CmdTest {};

// One line to run and the field it should set. The field is a closure because it must be read
// after the line has run, not when the table is built.
struct GraphicsCase {
    const char* line;
    std::function<int()> field;
    int expected;
};

// The relative cases count from the reset values, pen 10, 10 and margins 10 and 319: DRM -19 gives
// 319 - 19 = 300. YFPOS adds 350 to its value, so -300 puts the pen at 50.
TEST_F(Commands, GraphicsLinesSetTheGraphicsTextState) {
    graphics();
    const text::GfxTextState& g = text::gfx_state();
    const std::vector<GraphicsCase> cases = {
        {".lm 20", [&] { return g.left_margin; }, 20},
        {".LM 20", [&] { return g.left_margin; }, 20},
        {".Left   7", [&] { return g.left_margin; }, 7},
        {".RM 300", [&] { return g.right_margin; }, 300},
        {".RIGHT 301", [&] { return g.right_margin; }, 301},
        {".XPOS 40", [&] { return g.pen_x; }, 40},
        {".XP 41", [&] { return g.pen_x; }, 41},
        {".YPOS 50", [&] { return g.pen_y; }, 50},
        {".YP 51", [&] { return g.pen_y; }, 51},
        {".YFPOS -300", [&] { return g.pen_y; }, 50},
        {".COLOR 2", [&] { return g.colour; }, 2},
        {".DX -5", [&] { return g.pen_x; }, 5},       // from the reset pen x 10
        {".DY +7", [&] { return g.pen_y; }, 17},
        {".DLM 5", [&] { return g.left_margin; }, 15},
        {".DRM -19", [&] { return g.right_margin; }, 300},
        {".OUTLINE 1", [&] { return g.outline; }, 1},
        {".OUTLINE 2", [&] { return g.outline; }, 0},
        {".OUT_COL 2", [&] { return g.outline_colour; }, 2},
        {".SHADOW 1", [&] { return g.effects; }, 1},
        {".ALIGN 2", [&] { return g.layout_type; }, 2},
        {".LM20", [&] { return g.left_margin; }, -1},   // one name "LM20": not a command
    };
    for (const GraphicsCase& c : cases) {
        // Without this each relative move would start from where the case before it left the pen
        // or margin.
        text::text_state_reset();
        // In this table a negative expected value marks a line that must end the program with 255.
        // The table of huge values below compares its negative results as they are, so the two
        // loops cannot be merged.
        if (c.expected < 0) {
            EXPECT_EQ(exit_status([&] { text::do_text(c.line); }), 255) << c.line;
            continue;
        }
        text::do_text(c.line);
        EXPECT_EQ(c.field(), c.expected) << c.line;
    }
}

TEST_F(Commands, SlowTypingIsOnOnlyForOneAndAMissingValueIsZero) {
    for (const bool text_screen : {false, true}) {
        if (text_screen) text_mode();
        else graphics();
        // Reads the pause of the mode under test; each mode has a field of its own.
        const auto pause = [&] { return text_screen ? text::txt_state().typing_pause : text::gfx_state().typing_pause; };
        run({".SL 1"});
        EXPECT_EQ(pause(), 1);
        run({".SL"});
        EXPECT_EQ(pause(), 0) << "no value reads as 0";
        // The pause is turned on first, so the 0 afterwards can only come from the value 2.
        run({".SL 1", ".SL 2"});
        EXPECT_EQ(pause(), 0);
    }
}

TEST_F(Commands, CommentLinesChangeNothing) {
    graphics();
    run({"#.LM 20", "# .CBOX 1", "#Command NOPE"});
    EXPECT_EQ(text::gfx_state().left_margin, 10);
    EXPECT_EQ(count_pixels(0), 320 * 200);
    EXPECT_EQ(console(), "");
}

TEST_F(Commands, FontSelectsResetsAndSetsTheGaps) {
    graphics();
    // Handles are given out in order of registration, and the FONT lines below rely on a.set being
    // 0 and b.set being 1.
    ASSERT_EQ(register_font("a.set"), 0);
    TestFont wide;
    wide.space_width = 9;
    wide.char_gap = 7;
    wide.line_gap = 5;
    ASSERT_EQ(register_font("b.set", wide), 1);
    // Starts from the other font, so that FONT 1 has a change to make.
    text::SET_FONT(0);
    text::GfxTextState& g = text::gfx_state();
    // Three values that differ from those after a reset, to tell what FONT resets from what it
    // keeps.
    g.pen_x = 99;
    g.typing_amount = 3;
    g.layout_type = 4;

    run({".FONT 1"});
    EXPECT_EQ(text::current_font_handle(), 1);
    const text::FNT* b = text::current_font();
    // The file of b.set asked for gaps 5 and 7 and space 9; choosing the font by command replaces
    // them with 2, 1 and 4.
    EXPECT_EQ(b->line_gap, 2);
    EXPECT_EQ(b->char_gap, 1);
    EXPECT_EQ(b->space_width, 4);
    EXPECT_EQ(g.pen_x, 10) << "the text-state reset hook ran";
    EXPECT_EQ(g.typing_amount, 20);
    EXPECT_EQ(g.layout_type, 4) << "a reset keeps the layout type";

    // A refused handle (after its error screen) leaves the font before, with the gaps set.
    type(' ', 0x39);
    // Spoils the width again, so the 4 below proves that the gaps are set even when the handle is
    // refused.
    text::font_at(1)->space_width = 9;
    run({".FO 7"});
    EXPECT_EQ(text::current_font_handle(), 1);
    EXPECT_EQ(text::font_at(1)->space_width, 4);

    run({".VGAP 6", ".HGAP 3", ".SPACE 11"});
    EXPECT_EQ(b->line_gap, 6);
    EXPECT_EQ(b->char_gap, 3);
    EXPECT_EQ(b->space_width, 11);
    EXPECT_EQ(text::font_at(0)->line_gap, 2) << "the other font keeps its file's gap";
}

TEST_F(Commands, ResetInGraphicsKeepsLayoutAndSetsTheTypingAmount) {
    graphics();
    // Only the pen goes back to its start on RESET; the layout type and the outline colour must
    // outlast it.
    run({".XPOS 70", ".ALIGN 3", ".OUT_COL 2"});
    text::gfx_state().typing_amount = 5;
    run({".RESET"});
    EXPECT_EQ(text::gfx_state().pen_x, 10);
    EXPECT_EQ(text::gfx_state().typing_amount, 20);
    EXPECT_EQ(text::gfx_state().layout_type, 3);
    EXPECT_EQ(text::gfx_state().outline_colour, 2);
}

TEST_F(Commands, TextModeLinesSetTheTextModeState) {
    text_mode();
    const text::TextModeState& t = text::txt_state();
    // The relative moves follow absolute ones: column 5 - 2 = 3 and row 7 + 3 = 10. COLOR 4660 is
    // 1234h, of which the attribute keeps 34h.
    run({".lm 20", ".RM 60", ".XPOS 5", ".DX -2", ".YPOS 7", ".DY 3", ".COLOR 4660", ".HGAP 2", ".ALIGN 2"});
    EXPECT_EQ(t.left_margin, 20);
    EXPECT_EQ(t.right_margin, 60);
    EXPECT_EQ(t.column, 3);
    EXPECT_EQ(t.row, 10);
    EXPECT_EQ(t.attribute, 0x34) << "the low byte of 1234h";
    EXPECT_EQ(t.char_gap, 2);
    EXPECT_EQ(text::gfx_state().layout_type, 2) << "one layout type for both modes";
    EXPECT_EQ(text::gfx_state().left_margin, 10) << "the graphics state is not touched";

    run({".MAX_ANSWERS 4", ".CORR_ANSWER 2"});
    EXPECT_EQ(text::answer_count(), 4);
    EXPECT_EQ(text::correct_answer(), 2);

    run({".RESET"});
    EXPECT_EQ(t.left_margin, 10);
    EXPECT_EQ(t.attribute, 0x0F);
    EXPECT_EQ(t.typing_pause, 1);
    EXPECT_EQ(text::gfx_state().layout_type, 2);
    EXPECT_EQ(console(), "");
}

// Each pair is a line and the number its message carries. The messages pile up on the console and
// are compared once at the end, so their order counts too.
TEST_F(Commands, TextModeSaysWhichCommandsItHasNoUseFor) {
    text_mode();
    const std::vector<std::pair<const char*, int>> unsupported = {
        {".YFPOS 10", 18}, {".DLM 2", 9}, {".DRM 2", 10}, {".FO 1", 11}, {".FONT 1", 11},
        {".OUTLINE 1", 12}, {".OUT_COL 1", 13}, {".SHADOW 1", 14}, {".SH_COL 1", 15},
        {".VGAP 3", 20}, {".SPACE 2", 22}, {".BOXX 50", 23}, {".BOXY 1", 24}, {".BOXW 1", 25},
        {".BOXH 1", 26}, {".BOXCLR1 1", 27}, {".BOXCLR2 1", 28}, {".BOXCLR3 1", 29}, {".CBOX 1", 30},
    };
    std::string expected;
    for (const auto& [line, kind] : unsupported) {
        text::do_text(line);
        expected += "What is going on(" + std::to_string(kind) + ")\n";
    }
    EXPECT_EQ(console(), expected);
    EXPECT_EQ(text::box_command().x, 3) << "box commands do nothing in text mode";
    EXPECT_EQ(text::txt_state().row, 0) << "YFPOS does not move the pen";
    // An ordinary command still works after all the refusals, which shows that none of them ended
    // the program.
    run({".LM 33"});
    EXPECT_EQ(text::txt_state().left_margin, 33) << "the run goes on";
}

TEST_F(Commands, UnknownCommandEndsTheRunAtOnceWith255) {
    for (const bool text_screen : {false, true}) {
        if (text_screen) text_mode();
        else graphics();
        // No key is typed: a key wait would end the run with the fake host's status 3.
        EXPECT_EQ(exit_status([&] { text::do_text(".centre 12"); }), 255);
        // The name is reported in capitals although it was typed in small letters. Setting the
        // mode clears the console, so each pass sees only its own message.
        EXPECT_EQ(console(), "Command CENTRE NOT FOUND\n");
    }
}

TEST_F(Commands, AnswerCommandsInGraphicsAreAFaultAfterAKey) {
    graphics();
    for (const char* line : {".MAX_ANSWERS 3", ".CORR_ANSWER 1"}) {
        // The first line's message would otherwise still be there when the second is compared.
        host.console.clear();
        // The key has to be queued before the line runs, because the fault waits for it before it
        // exits.
        type(' ', 0x39);
        EXPECT_EQ(exit_status([&] { text::do_text(line); }), 255) << line;
        EXPECT_EQ(console(), "Error in Function EXEC_COMMAND\n");
        EXPECT_TRUE(host.keys.empty()) << "the fault waits for a key";
    }
}

TEST_F(Commands, DelayAndKeyWaitUseTheClock) {
    graphics();
    const uint64_t before = host.now;
    run({".DEL 500"});
    // The fake clock counts microseconds, so 500 thousandths of a second are 500,000; the bound
    // leaves some room below that.
    EXPECT_GE(host.now - before, 450'000u);
    const uint64_t waited = host.now;
    run({".WKEY 2"});   // nobody types: two seconds pass
    EXPECT_GE(host.now - waited, 1'900'000u);
}

// Values far beyond what the 16-bit fields hold stop at -32768..65535 where they are
// read, so no sum leaves the int range (the sanitizer build would catch it).
TEST_F(Commands, HugeValuesStopAtTheSixteenBitRange) {
    graphics();
    const text::GfxTextState& g = text::gfx_state();
    // Each value is first limited, then added, then cut to 16 bits. DX gives 10 + 65535 = 65545,
    // which is stored as 9; DLM gives 10 - 32768 = -32758; YFPOS gives 65535 + 350 = 65885, stored
    // as 349. COLOR alone keeps 65535 as it is.
    const std::vector<GraphicsCase> cases = {
        {".DX 2147483647", [&] { return g.pen_x; }, static_cast<int16_t>(10 + 65535)},
        {".DY 99999999999", [&] { return g.pen_y; }, static_cast<int16_t>(10 + 65535)},
        {".DLM -2147483648", [&] { return g.left_margin; }, static_cast<int16_t>(10 - 32768)},
        {".DRM 2147483647", [&] { return g.right_margin; }, static_cast<int16_t>(319 + 65535)},
        {".YFPOS 2147483647", [&] { return g.pen_y; }, static_cast<int16_t>(65535 + 350)},
        {".COLOR 65535", [&] { return g.colour; }, 65535},
    };
    for (const GraphicsCase& c : cases) {
        text::text_state_reset();
        text::do_text(c.line);
        EXPECT_EQ(c.field(), c.expected) << c.line;
    }
    // The most negative int as a wait from the clock mark: a key ends it as any other.
    host.keys.push_back({' ', 0x39});
    run({".WKEY -2147483648"});
    EXPECT_TRUE(host.keys.empty());
}

} // namespace
