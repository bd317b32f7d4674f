// Section 3 with its real words and pictures: the two lettered menus, the footnotes
// that open and close, the keys each screen refuses, the chart studies' keys, and F9 on
// every screen.
#include "sections/main_menu.h"
#include "sections/section3_charts.h"
#include "sections/section3_menus.h"
#include "sections/section3_pages.h"
#include "sections/section3_state.h"
#include "sections/section3_topics.h"
#include "ui/nav_fixture.h"

namespace {

using namespace nav_test;

constexpr Key f3{0, 0x3D}, f4{0, 0x3E};
constexpr Key key(char c) { return {static_cast<uint8_t>(c), 0x1E}; }
// F9, the third section, its first topic: the jump to node 23.
constexpr int section3_jump = 203;

class Section3Test : public NavTest {
protected:
    void TearDown() override {
        sections::section3_state_reset();
        sections::main_menu_state_reset();
        NavTest::TearDown();
    }
    int run(int node, int (*handler)(int), std::initializer_list<Key> keys) {
        type(keys);
        frame::arm_node_keys(node);
        return handler(0);
    }
    static uint8_t attr(int row, int column) { return attr_at(video_memory(), row, column); }
    static uint8_t chr(int row, int column) { return char_at(video_memory(), row, column); }
};

TEST_F(Section3Test, ALowerCaseLetterChoosesItsTopicAtOnceAndMarksIt) {
    EXPECT_EQ(run(23, sections::section3_menu, {key('c')}), 'C');
    EXPECT_EQ(sections::section3_state().topics[2], 1);
    EXPECT_EQ(sections::section3_state().topics[0], 0);
    EXPECT_TRUE(sections::main_menu_visited(sections::section3_menu_item));
    EXPECT_EQ(chr(11, sections::s3_mark_column), sections::s3_mark);
    EXPECT_EQ(attr(11, sections::s3_mark_column), sections::s3_mark_attribute);
    EXPECT_EQ(attr(11, sections::s3_label_column), sections::s3_highlight);
    EXPECT_EQ(attr(7, sections::s3_label_column), 0xF0);   // A is no longer highlighted
    // The mark is there on the next visit.
    EXPECT_EQ(run(23, sections::section3_menu, {esc}), 27);
    EXPECT_EQ(chr(11, sections::s3_mark_column), sections::s3_mark);
    EXPECT_NE(chr(7, sections::s3_mark_column), sections::s3_mark);
}

TEST_F(Section3Test, UpAndDownGoRoundBothMenus) {
    struct Case {
        int node;
        int (*handler)(int);
        std::initializer_list<Key> keys;
        int result;
        int first_row;
        int last_row;
    };
    const Case cases[] = {
        {23, sections::section3_menu, {up, enter}, 'F', 7, 17},
        {23, sections::section3_menu, {up, down, enter}, 'A', 7, 17},
        {31, sections::section3_sub_menu, {up, enter}, 'C', 8, 12},
        {31, sections::section3_sub_menu, {up, down, down, enter}, 'B', 8, 12},
    };
    for (const Case& c : cases) {
        sections::section3_state_reset();
        host.at_key.clear();
        EXPECT_EQ(run(c.node, c.handler, c.keys), c.result) << c.node;
        // After the first Up the last topic is highlighted and the first is not.
        ASSERT_GE(host.at_key.size(), 2u);
        EXPECT_EQ(attr_at(host.at_key[1], c.last_row, sections::s3_letter_column), sections::s3_highlight) << c.node;
        EXPECT_EQ(attr_at(host.at_key[1], c.first_row, sections::s3_letter_column), sections::s3_letter_plain)
            << c.node;
        EXPECT_EQ(error_sounds(), 0) << c.node;
    }
}

TEST_F(Section3Test, KeysTheMenusRefuse) {
    // Node 23 refuses other letters; node 31 refuses Space although its row lists it.
    EXPECT_EQ(run(23, sections::section3_menu, {key('x'), key('g'), esc}), 27);
    EXPECT_EQ(error_sounds(), 2);
    host.traces.clear();
    EXPECT_EQ(run(31, sections::section3_sub_menu, {space, key('d'), key('b')}), 'B');
    EXPECT_EQ(error_sounds(), 2);
    EXPECT_EQ(sections::section3_state().sub_topics[1], 1);
}

TEST_F(Section3Test, TheTimeHorizonNoteOpensAndClosesAgainAndOtherKeysAreSilent) {
    // Space to the picture; F3 and Space twice; a letter and Enter ignored; Space on to
    // the goals, then Esc at the last prompt.
    const int result = run(25, sections::time_horizon,
                           {space, f3, space, f3, key('x'), space, key('x'), enter, space, esc});
    EXPECT_EQ(result, 27);
    EXPECT_EQ(error_sounds(), 0);
    EXPECT_EQ(sections::section3_state().topics[1], 1);
    // The screen before the note (index 1, after the picture) comes back each time.
    // Waits: 1 the picture, 2 the note, 3 the picture, 4 and 5 the note, 6 the picture.
    ASSERT_GE(host.at_key.size(), 7u);
    EXPECT_NE(host.at_key[2], host.at_key[1]);
    EXPECT_EQ(host.at_key[3], host.at_key[1]);
    EXPECT_EQ(host.at_key[5], host.at_key[4]);
    EXPECT_EQ(host.at_key[6], host.at_key[1]);
    // The two column labels end lit after their flashing.
    EXPECT_EQ(attr_at(host.at_key[1], sections::s3_short_label.y, sections::s3_short_label.x), 0xF4);
}

TEST_F(Section3Test, TheChartStudiesTakeSpaceOnlyInTheirBoxesAndF4InTheList) {
    // Two boxes with Space; in the list Space sounds; study 1, F4 back to the list; Esc.
    EXPECT_EQ(run(27, sections::chart_studies, {space, space, space, key('1'), f4, esc}), 27);
    EXPECT_EQ(error_sounds(), 1);
    EXPECT_EQ(sections::section3_state().topics[3], 1);
    EXPECT_FALSE(ui::key_set_has(ui::key_space));
    EXPECT_TRUE(ui::key_set_has(131));
    EXPECT_EQ(display::video_state().display_mode, 1);   // back in the list after the study
    // Esc in a study ends the topic.
    EXPECT_EQ(run(27, sections::chart_studies, {space, space, key('3'), esc}), 27);
    EXPECT_EQ(display::video_state().display_mode, 0);
}

TEST_F(Section3Test, TheMixesMoveRoundAndTheirNoteComesAndGoes) {
    host.at_key.clear();
    EXPECT_EQ(run(28, sections::sample_mixes, {space, up, f3, key('x'), space, space}), 32);
    EXPECT_EQ(error_sounds(), 1);   // a key other than Space in the note
    ASSERT_GE(host.at_key.size(), 6u);
    // Up from the first mix highlights the third.
    EXPECT_EQ(attr_at(host.at_key[2], 4, 54), 0xCF);
    EXPECT_EQ(attr_at(host.at_key[2], 4, 4), 0x1F);
    EXPECT_EQ(host.at_key[5], host.at_key[2]);   // the note is gone again
}

TEST_F(Section3Test, PagesAndNotes) {
    EXPECT_EQ(run(29, sections::fund_pages, {space, space, space}), 32);
    EXPECT_EQ(sections::section3_state().topics[5], 1);
    EXPECT_EQ(run(29, sections::fund_pages, {space, esc}), 27);
    host.at_key.clear();
    EXPECT_EQ(run(30, sections::averaging_page, {f3, enter, space, f3, space, space}), 32);
    EXPECT_EQ(error_sounds(), 1);
    ASSERT_GE(host.at_key.size(), 5u);
    EXPECT_EQ(host.at_key[3], host.at_key[0]);
    EXPECT_EQ(run(24, sections::risk_tolerance, {space, space}), 32);
    EXPECT_EQ(run(26, sections::diversification, {esc}), 27);
    // The second menu's pages put the menu's prompt rows back.
    run(31, sections::section3_sub_menu, {esc});
    const Bytes before = video_memory();
    EXPECT_EQ(run(32, sections::company_plans, {space, esc}), 27);
    EXPECT_EQ(error_sounds(), 2);   // Space is not allowed on the page
    const Bytes after = video_memory();
    EXPECT_EQ(text_at(after, 23, 0, 80), text_at(before, 23, 0, 80));
    EXPECT_EQ(text_at(after, 24, 0, 80), text_at(before, 24, 0, 80));
    EXPECT_EQ(run(34, sections::fund_checklist, {pgdn, esc}), 27);
}

TEST_F(Section3Test, F9JumpsFromEveryScreen) {
    struct Case {
        int node;
        int (*handler)(int);
        std::vector<Key> before;   // the keys that reach the screen's last wait
    };
    const std::vector<Case> cases = {
        {23, sections::section3_menu, {}},
        {24, sections::risk_tolerance, {space}},
        {25, sections::time_horizon, {}},
        {25, sections::time_horizon, {space}},
        {25, sections::time_horizon, {space, f3}},
        {25, sections::time_horizon, {space, space}},
        {26, sections::diversification, {}},
        {27, sections::chart_studies, {}},
        {27, sections::chart_studies, {space, space}},
        {28, sections::sample_mixes, {}},
        {28, sections::sample_mixes, {space}},
        {29, sections::fund_pages, {space}},
        {30, sections::averaging_page, {}},
        {31, sections::section3_sub_menu, {}},
        {32, sections::company_plans, {}},
        {33, sections::retirement_accounts, {}},
        {34, sections::fund_checklist, {}},
    };
    for (const Case& c : cases) {
        for (const Key& k : c.before) host.keys.push_back(k);
        type({f9, {'3', 0x04}, enter});
        frame::arm_node_keys(c.node);
        EXPECT_EQ(c.handler(0), section3_jump) << "node " << c.node << " after " << c.before.size() << " keys";
        EXPECT_TRUE(host.keys.empty()) << c.node;
        host.keys.clear();
    }
}

} // namespace
