// The main menu's key loop: moving the highlight, picking, help and refused keys.
#include "sections/main_menu.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

// Feeds keys to the main menu and checks the value it returns, the screen kept at each wait for a
// key, the glyphs drawn and the error sounds. The current item, the visited marks and the saved
// screen outlive a run of the menu, so some tests run it twice on purpose, while the looped ones
// call boot first to start afresh.
class MainMenuKeys : public SectionsTest {
protected:
    // The menu as the driver runs it: node 2's keys armed.
    int run_menu() {
        // The keys are armed before the menu starts, as its loop refuses those outside the armed
        // set.
        frame::arm_node_keys(2);
        return sections::main_menu(32);
    }
};

struct MoveCase {
    const char* name;
    std::vector<Key> keys;   // before the Enter
    int picked;              // index 0..4
    std::string description; // the last description drawn
};

TEST_F(MainMenuKeys, ArrowsMoveTheHighlightRoundTheListAndEnterPicksIt) {
    // The index wraps at both ends: in the last case five Downs go 1, 2, 3, 4, 0 and the Up then
    // gives 4, which is returned as '5'.
    const std::vector<MoveCase> cases = {
        {"up from the first item", {key_up}, 4, "DESC5"},
        {"down from the first item", {key_down}, 1, "DESC2"},
        {"down from the last item", {key_up, key_down}, 0, "DESC1"},
        {"two steps down", {key_down, key_down}, 2, "DESC3"},
        {"round the whole list", {key_down, key_down, key_down, key_down, key_down, key_up}, 4, "DESC5"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        boot(false);
        for (const Key& k : c.keys) host.keys.push_back(k);
        host.keys.push_back(key_enter);
        EXPECT_EQ(run_menu(), '1' + c.picked);
        EXPECT_EQ(sections::main_menu_current(), c.picked);
        EXPECT_TRUE(sections::main_menu_visited(c.picked));

        // At the Enter: the picked item highlighted and outlined, every other item plain.
        const Bytes& before_enter = host.at_key_wait.back().screen;
        // All five items are checked, so a highlight or outline left behind on the way would show.
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(item_fill(before_enter, i), i == c.picked ? highlight_colour : plain_colour);
            EXPECT_EQ(outline_colour(before_enter, i), i == c.picked ? 3 : 0);
        }
        // Descriptions passed on the way are in the glyph record too, hence the search from the
        // end.
        const std::string text = all_glyph_text();
        EXPECT_EQ(text.substr(text.rfind("DESC"), 5), c.description);
        EXPECT_EQ(error_sounds(), 0);
    }
}

TEST_F(MainMenuKeys, ADigitPicksItsItemAtOnce) {
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        boot(false);
        type({digit(static_cast<char>('1' + item))});
        EXPECT_EQ(run_menu(), '1' + item);
        EXPECT_EQ(sections::main_menu_current(), item);
        EXPECT_TRUE(sections::main_menu_visited(item));
        EXPECT_EQ(host.at_key_wait.size(), 1u);   // no further key read
        // The item is highlighted, its mark drawn and the first item plain again.
        EXPECT_EQ(item_fill(screen_bytes(), item), highlight_colour);
        EXPECT_EQ(mark_colour(screen_bytes(), item), sections::menu_mark_colour);
        // For the digit 1 the first item is itself the picked one and stays highlighted.
        if (item != 0) {
            EXPECT_EQ(item_fill(screen_bytes(), 0), plain_colour);
        }
    }
}

TEST_F(MainMenuKeys, TheHighlightedItemsDigitDoesNotRedrawTheDescription) {
    type({key_down, key_down, key_enter});
    ASSERT_EQ(run_menu(), '3');

    // The first run left the highlight on index 2. With the record emptied, a "DESC" found below
    // can only come from the second run, whose digit moves nothing.
    glyphs.clear();
    type({digit('3')});
    EXPECT_EQ(run_menu(), '3');
    EXPECT_EQ(all_glyph_text().find("DESC"), std::string::npos);

    glyphs.clear();
    type({digit('4')});
    EXPECT_EQ(run_menu(), '4');
    EXPECT_NE(all_glyph_text().find("DESC4"), std::string::npos);
}

TEST_F(MainMenuKeys, TwoDownsTypedTogetherMoveTheHighlightOnce) {
    // Keys in one burst are waiting together. The second Down is dropped, or the answer would be
    // '3'; Enter has its own burst so that it is not lost with it.
    host.bursts = {{key_down, key_down}, {key_enter}};
    EXPECT_EQ(run_menu(), '2');
    EXPECT_EQ(sections::main_menu_current(), 1);
}

TEST_F(MainMenuKeys, HelpComesOnF1AndSpaceAloneClosesItLeavingTheScreenAsItWas) {
    type({key_f1, letter('x'), key_f9, key_enter, key_esc, key_space, key_esc});
    EXPECT_EQ(run_menu(), 27);

    // One shot per key: 0 is the menu before F1, 1 the help just opened, 2 to 5 the help before
    // each later key up to Space, and 6 the menu again before the last Esc. The first Esc is
    // refused, so it does not leave the menu.
    ASSERT_EQ(host.at_key_wait.size(), 7u);
    const Bytes& menu = host.at_key_wait[0].screen;
    const Bytes& help = host.at_key_wait[1].screen;
    EXPECT_NE(help, menu);
    const ui::Box box = sections::menu_help_box;
    EXPECT_EQ(screen_pixel(help, box.x, box.y), 1);                                     // the cyan frame
    EXPECT_EQ(screen_pixel(help, box.x + box.width / 2, box.y + box.height - 10), 3);   // the white inside
    for (std::size_t i = 2; i <= 5; ++i) EXPECT_EQ(host.at_key_wait[i].screen, help) << i;
    EXPECT_EQ(host.at_key_wait[6].screen, menu);
    EXPECT_NE(all_glyph_text().find("HELP"), std::string::npos);
    EXPECT_EQ(error_sounds(), 4);   // 'x', F9, Enter and Esc inside the help
}

TEST_F(MainMenuKeys, RefusedKeysSoundAndChangeNothing) {
    // '0' and '6' lie just outside the digits '1' to '5', and Space, which closes the help, does
    // nothing in the menu itself.
    const std::vector<Key> refused = {letter('a'), letter('Z'), key_f9, key_left, digit('6'),
                                      digit('0'), key_space, {9, 0x0F}};
    for (const Key& k : refused) host.keys.push_back(k);
    host.keys.push_back(key_esc);
    EXPECT_EQ(run_menu(), 27);

    EXPECT_EQ(error_sounds(), static_cast<int>(refused.size()));
    // The extra wait is the one before Esc, so the effect of the last refused key is compared as
    // well.
    ASSERT_EQ(host.at_key_wait.size(), refused.size() + 1);
    for (const Shot& s : host.at_key_wait) EXPECT_EQ(s.screen, host.at_key_wait[0].screen);
    EXPECT_EQ(sections::main_menu_current(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(sections::main_menu_visited(i));
}

TEST_F(MainMenuKeys, AnAllowedKeyWithoutAnActionIsPassedOn) {
    // Armed here and not through run_menu, because 'N' has to be added between the arming and the
    // start of the menu. The lower-case key matches the capital in the set and comes back as
    // typed.
    frame::arm_node_keys(2);
    ui::key_set_add('N');
    type({letter('n')});
    EXPECT_EQ(sections::main_menu(32), 'n');
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(MainMenuKeys, EscLeavesAndDropsTheSavedScreen) {
    type({digit('2')});
    ASSERT_EQ(run_menu(), '2');
    // A pick keeps the saved screen for the return from the section; leaving with Esc gives it up.
    EXPECT_TRUE(sections::main_menu_has_saved_screen());
    type({key_esc});
    EXPECT_EQ(run_menu(), 27);
    EXPECT_FALSE(sections::main_menu_has_saved_screen());
    EXPECT_EQ(text::gfx_state().layout_type, 0);
}

} // namespace
