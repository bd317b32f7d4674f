// Section 5's screens driven by keys: the literature menu, the fund picker in both modes,
// the sender form and the letter viewer.
#include "section5_fixture.h"

#include "sections/section5_letter.h"
#include "sections/section5_literature.h"
#include "sections/section5_sender.h"

namespace {

using namespace section5_test;
using sections::section5_state;

TEST_F(Section5Test, TheLiteratureMenuTicksEntriesAndMovesRoundTheList) {
    // Up from the first entry reaches the last; Down from there the first again.
    type({key_enter, key_up, key_enter, key_down, key_down, key_enter, key_enter, key_space});
    EXPECT_EQ(run_node(21, sections::literature_menu, 32), 32);
    EXPECT_EQ(section5_state().literature, (std::array<int16_t, 8>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(screen_text(8, 5, 1), "\xFB");
    EXPECT_EQ(screen_text(15, 5, 1), "\xFB");
    EXPECT_EQ(screen_text(9, 5, 1), " ");
    EXPECT_EQ(screen_attr(9, 11), 207);   // the highlight stands on entry 1
    EXPECT_EQ(error_sounds(), 0);
    EXPECT_TRUE(sections::main_menu_visited(4));
}

TEST_F(Section5Test, WithoutProspectusesNode22GoesStraightToTheFormAndTheLetter) {
    section5_state().literature[3] = 1;
    set_field(1, "Ann Lee");
    set_field(2, "12 Elm St");
    type({key_f10, key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 27);
    // The letter stood in its window: the last snap before Esc.
    const std::string shown = screen_text(17, 11, 40);
    EXPECT_EQ(shown.substr(0, 36), "Dear Calvora Investor Service Center");
}

TEST_F(Section5Test, EscapeInTheCategoryMenuLeadsBackToTheLiteratureMenu) {
    section5_state().literature[0] = 1;
    type({key_esc});
    const int result = run_node(22, sections::fund_and_letter, 32);
    EXPECT_EQ(result, 136);
    EXPECT_EQ(frame::node_transition(22, result), 21);
}

TEST_F(Section5Test, InSection4ModeSpaceIsRefusedAndAFundMarkedThereIsInTheLetter) {
    section5_state().literature[0] = 1;
    // Space refused; category 3, its second fund, its description, order it; back out.
    type({key_space, key_down, key_down, key_enter, key_down, key_enter, key_enter, key_esc, key_esc});
    EXPECT_EQ(run_node(19, sections::fund_and_letter, 131), 136);
    EXPECT_EQ(error_sounds(), 1);
    EXPECT_EQ(section5_state().fund_selected[2][1], 1);
    EXPECT_EQ(section5_state().category_visited[2], 1);
    EXPECT_FALSE(sections::main_menu_visited(4));   // no visited mark from section 4
    EXPECT_EQ(screen_text(1, 4, 36), " Building Your Retirement Portfolio ");
    EXPECT_NE(sections::letter_text().find("|  Calvora Aggressive Growth Fund|"), std::string::npos);
}

TEST_F(Section5Test, EnterOnAnOrderedFundCancelsItAndEscapeInTheDescriptionOrdersNothing) {
    section5_state().literature[0] = 1;
    section5_state().fund_selected[0][0] = 1;
    // Money funds: Enter cancels the first; Down, Enter, Esc leaves the second unordered;
    // F3 shows the help until Space.
    type({key_enter, key_enter, key_down, key_enter, key_esc, key_f3, key_space, key_esc, key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 136);
    EXPECT_EQ(section5_state().fund_selected[0][0], 0);
    EXPECT_EQ(section5_state().fund_selected[0][1], 0);
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(Section5Test, TheSenderFormFillsTheLetterAndTheViewerKeepsToItsLimits) {
    section5_state().literature[1] = 1;
    type_text("May 4, 1992");
    type({key_enter});
    type_text("Ann Lee");
    type({key_down});
    type_text("12 Elm St");
    // Up at the top refused, PgDn to the end, Down there refused, PgUp back, F7 asks
    // whether the printer is ready (N), Esc leaves.
    type({key_f10, key_up, key_pgdn, key_down, key_pgup, key_f7, {'n', 0x31}, key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 27);
    EXPECT_STREQ(section5_state().sender[0].data(), "May 4, 1992");
    EXPECT_STREQ(section5_state().sender[1].data(), "Ann Lee");
    EXPECT_STREQ(section5_state().sender[2].data(), "12 Elm St");
    EXPECT_EQ(error_sounds(), 2);
    EXPECT_EQ(screen_text(5, 11, 11), "May 4, 1992");   // back at the top after PgUp
}

// Text row `row` of a shot taken while the screen was in text mode (its bytes kept in
// the order of the graphics screen: text byte o at 2 * 80 * (o / 80) + o % 80).
std::string shot_row(const sections_test::Shot& shot, int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) {
        const std::size_t o = static_cast<std::size_t>((row * 80 + c) * 2);
        s += static_cast<char>(shot.screen.at(o / 80 * 2 * 80 + o % 80));
    }
    return s;
}

// F10 asks for the name and the street first, and the form goes on at the first of them
// that is empty; filled in, F10 builds the letter.
TEST_F(Section5Test, ALetterNeedsANameAndAStreet) {
    set_field(1, "Ann Lee");
    type({key_f10, key_space});
    type_text("12 Elm St");
    type({key_f10, key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 27);
    EXPECT_STREQ(section5_state().sender[2].data(), "12 Elm St");   // typed into the street
    int told = 0;
    for (const auto& shot : host.at_key_wait)
        told += shot_row(shot, 17).find("Your letter needs at least your name") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(error_sounds(), 0);
}

// Nothing typed at all: told, then the name is the field typed into.
TEST_F(Section5Test, AnEmptyFormGoesBackToTheName) {
    type({key_f10, key_space});
    type_text("Ann Lee");
    type({key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 27);
    EXPECT_STREQ(section5_state().sender[0].data(), "");
    EXPECT_STREQ(section5_state().sender[1].data(), "Ann Lee");
}

// Esc leaves the form with the field being typed kept; F9 left with Esc is no key.
TEST_F(Section5Test, EscKeepsWhatWasTypedAndTheOverlayLeftEmptyIsSilent) {
    type_text("May 4");
    type({key_enter});
    type_text("Ann");
    type({Key{0, 0x43}, key_esc});   // F9, then Esc in the overlay
    type_text(" Lee");
    type({key_esc});
    EXPECT_EQ(run_node(22, sections::fund_and_letter, 32), 27);
    EXPECT_STREQ(section5_state().sender[0].data(), "May 4");
    EXPECT_STREQ(section5_state().sender[1].data(), "Ann Lee");
    EXPECT_EQ(error_sounds(), 0);
}

} // namespace
