// The main menu across visits: the opening on the first, the saved screen and the marks
// on later ones, and the resource file it selects.
#include "sections/main_menu.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

class MainMenuVisits : public SectionsTest {
protected:
    int visit(std::initializer_list<Key> keys) {
        type(keys);
        frame::arm_node_keys(2);
        return sections::main_menu(0);
    }
};

TEST_F(MainMenuVisits, TheFirstVisitOpensWithTheTitleAndTheLabelsDrawnIntoTheirStrips) {
    EXPECT_TRUE(sections::main_menu_first_visit());
    EXPECT_EQ(visit({key_esc}), 27);
    EXPECT_FALSE(sections::main_menu_first_visit());

    // The labels went into the grabbed strips, in order; the prompt and the first
    // description to the screen.
    EXPECT_EQ(glyph_text(true), "LABEL1LABEL2LABEL3LABEL4LABEL5");
    EXPECT_EQ(glyph_text(false), "PROMPTDESC1");
    std::vector<Glyph> into;
    for (const Glyph& g : glyphs)
        if (g.into_picture) into.push_back(g);
    ASSERT_EQ(into.size(), 30u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(into[static_cast<std::size_t>(6 * i)].x, 60);
        EXPECT_EQ(into[static_cast<std::size_t>(6 * i)].y, 36 + 22 * i);
    }

    const Bytes& menu = host.at_key_wait.at(0).screen;
    EXPECT_EQ(screen_pixel(menu, 100, 0), 3);   // the title picture's frame
    EXPECT_EQ(screen_pixel(menu, 60, 38), 3);   // the first label, white
    EXPECT_EQ(item_fill(menu, 0), highlight_colour);
    EXPECT_EQ(outline_colour(menu, 0), 3);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(item_fill(menu, i), plain_colour);
    const ui::Box panel = sections::menu_description_panel;
    EXPECT_EQ(screen_pixel(menu, panel.x, panel.y), 1);
    EXPECT_EQ(screen_pixel(menu, panel.x + 4, panel.y + 4), 3);
    EXPECT_EQ(screen_pixel(menu, 0, 188), 1);   // the prompt line's frame
    // The three blinks of the strip left it as it was.
    EXPECT_EQ(screen_pixel(menu, 157, 192), 3);

    // The opening's pictures are freed again, and the item pictures on leaving.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(display::cga_anim_picture(display::anim_sequence(display::AnimId::opening), k), nullptr);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(display::cga_anim_picture(display::anim_sequence(display::AnimId::main_menu_entries), k),
                  nullptr);
}

TEST_F(MainMenuVisits, ALaterVisitPutsBackTheScreenOfTheLastPickWithItsMark) {
    ASSERT_EQ(visit({key_down, key_enter}), '2');
    const Bytes at_pick = screen_bytes();
    EXPECT_EQ(mark_colour(at_pick, 1), sections::menu_mark_colour);
    EXPECT_EQ(screen_pixel(at_pick, 61, 59), sections::menu_mark_colour);   // the label in the visited colour

    glyphs.clear();
    ASSERT_EQ(visit({key_up, key_up, key_up, key_enter}), '4');   // item 1 -> 0 -> 4 -> 3
    const Bytes& second = host.at_key_wait.at(2).screen;
    EXPECT_EQ(second, at_pick);
    EXPECT_EQ(glyph_text(true), "");   // no opening again
    EXPECT_TRUE(sections::main_menu_has_saved_screen());

    const Bytes after_two = screen_bytes();
    EXPECT_EQ(mark_colour(after_two, 1), sections::menu_mark_colour);
    EXPECT_EQ(mark_colour(after_two, 2), 0);
    EXPECT_EQ(mark_colour(after_two, 3), sections::menu_mark_colour);

    ASSERT_EQ(visit({digit('5')}), '5');
    const Bytes& third = host.at_key_wait.back().screen;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mark_colour(third, i), (i == 1 || i == 3) ? sections::menu_mark_colour : 0);
        EXPECT_EQ(item_fill(third, i), i == 3 ? highlight_colour : plain_colour);
    }
}

TEST_F(MainMenuVisits, PartsReachedElsewhereCarryTheirMarkToo) {
    ASSERT_EQ(visit({digit('1')}), '1');
    sections::main_menu_set_visited(2);
    sections::main_menu_set_visited(7);    // not an item: ignored
    sections::main_menu_set_visited(-1);
    glyphs.clear();
    ASSERT_EQ(visit({key_esc}), 27);

    const Bytes& screen = host.at_key_wait.back().screen;
    EXPECT_EQ(mark_colour(screen, 0), sections::menu_mark_colour);
    EXPECT_EQ(mark_colour(screen, 2), sections::menu_mark_colour);
    EXPECT_EQ(mark_colour(screen, 4), 0);
    // Each mark and label comes again in the visited colour.
    std::string marked;
    for (const Glyph& g : glyphs)
        if (g.colour == sections::menu_mark_colour) marked += static_cast<char>(g.c);
    EXPECT_EQ(marked, "/LABEL1/LABEL3");
}

TEST_F(MainMenuVisits, TheMenuSelectsTheMainResourceFileOnEveryEntry) {
    data::use_res_file("calvo2.res");
    ASSERT_EQ(data::res_find("mm-0"), 0);
    EXPECT_EQ(visit({key_esc}), 27);
    EXPECT_STREQ(data::res_loaded_name(), "calvo.res");
    EXPECT_EQ(glyph_text(true), "LABEL1LABEL2LABEL3LABEL4LABEL5");
}

TEST_F(MainMenuVisits, FromTextModeTheMenuSwitchesToGraphics) {
    display::display_switch(0);
    EXPECT_EQ(visit({key_esc}), 27);
    EXPECT_EQ(display::video_state().display_mode, 1);
}

} // namespace
