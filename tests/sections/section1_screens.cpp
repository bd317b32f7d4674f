// Section 1: the menu's first build and later visits, its keys, and the pages and keys
// of the topic screens.
#include "sections/section1_menu.h"
#include "sections/section1_topics.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

// Function keys arrive as character 0 and are told apart by the scan code alone.
constexpr Key key_f3{0, 0x3D};

class Section1Test : public SectionsTest {
protected:
    // The base class has to set up first, because write_section1 extends its resource lines and
    // reloads the file. Clearing the glyphs last leaves just what the test itself draws.
    void SetUp() override {
        SectionsTest::SetUp();
        write_section1();
        glyphs.clear();
    }
    void TearDown() override {
        // The visited topics and the saved screen outlive a handler call, so without this reset
        // they would carry over into the next test.
        sections::section1_state_reset();
        SectionsTest::TearDown();
    }

    // The keys are queued before the handler starts, since it runs to its end within this one
    // call. A key list therefore has to finish with a key that leaves the screen.
    int run(int node, int (*handler)(int), std::initializer_list<Key> keys) {
        type(keys);
        frame::arm_node_keys(node);
        return handler(0);
    }
    int menu(std::initializer_list<Key> keys) { return run(4, sections::section1_menu, keys); }

    // The colour inside entry i's picture and of its mark.
    static int entry_fill(const Bytes& screen, int topic) { return screen_pixel(screen, 64, 80 + 22 * topic); }
    // Samples a point 2 right and 3 down from the mark's origin; the tests expect 0 there for an
    // entry without a mark.
    static int entry_mark(const Bytes& screen, int topic) {
        return screen_pixel(screen, sections::section1_mark_x + 2, sections::section1_mark_y(topic) + 3);
    }

    // Every node a word of its own; every picture a plain rectangle where it stands.
    void write_section1() {
        std::vector<std::string> l = resource_lines();
        // Takes the lines by value so that they can be moved into the file after their "*name"
        // header.
        const auto node = [&](const std::string& name, std::vector<std::string> lines) {
            l.push_back("*" + name);
            for (std::string& s : lines) l.push_back(std::move(s));
        };
        node("sec1_1", {".FONT 1", ".ALIGN 0", ".COLOR 3", ".XPOS 10", ".YPOS 40", "INTRO"});
        node("setup_sec1_text", {".FONT 1", ".ALIGN 3", ".COLOR 3"});
        // The labels sit at y 76, 98, 120 and 142, each 4 below the top of its entry's picture and
        // to the right of it.
        for (int i = 0; i < 4; ++i)
            node("sec1-" + std::to_string(i), {".XPOS 86", ".YPOS " + std::to_string(76 + 22 * i), "S" + std::to_string(i)});
        for (const char* n : {"sec1_ui", "sec1a_ui", "sec1a2_ui", "sec1b_ui", "sec1b2_ui", "sec1c2_ui", "sec1d_ui",
                              "sec1d_ui2", "F3_ui"})
            node(n, {".YPOS 190", "P"});
        node("ui_line_close_setup", {".FONT 2", ".COLOR 3", ".ALIGN 0"});
        // The two row styles differ only in colour, 3 for normal and 2 for highlighted, which is
        // how the row test tells the old row from the new one.
        node("setup_row_norm", {".FONT 1", ".COLOR 3", ".ALIGN 0"});
        node("setup_row_high", {".FONT 1", ".COLOR 2", ".ALIGN 0"});
        for (int r = 0; r < 5; ++r) node("row" + std::to_string(r), {".XPOS 20", ".YPOS 96", "R" + std::to_string(r)});
        // Each of these nodes prints T and its own name, so finding "Tsec1a_f3" among the glyphs
        // proves that this footnote ran.
        for (const char* n : {"sec1a_1", "sec1a_2", "sec1a_3", "sec1a_4", "sec1a_5", "sec1a_6", "sec1a_7", "sec1a_8",
                              "sec1a_9", "sec1a_f3", "sec1b_1", "sec1b_2", "sec1b_f3", "sec1c_1", "sec1c_2", "sec1c_f3",
                              "sec1d_1", "sec1d_2", "sec1d_space", "sec1d_space2", "sec1d_space3", "sec1d_space4",
                              "sec1d_f3"})
            node(n, {".FONT 1", ".ALIGN 0", ".COLOR 3", ".XPOS 120", ".YPOS 150", std::string("T") + n});
        write_text("calvo.res", l);
        data::res_load("calvo.res");   // start-up loaded the file without these nodes

        write("s1-title.scl", picture_file(0, 0, 320, 24, 0x55, 3));
        for (int i = 0; i < 4; ++i) {
            // At two bits a pixel, 0x55 fills with colour 1 and 0xAA with colour 2, so entry_fill
            // reads 1 for a plain entry and 2 for a highlighted one. Entry 0 covers x 56 to 71 and
            // y 72 to 87, and the sample at (64, 80) falls inside it.
            const std::string n = std::to_string(i + 1);
            write("s1-mm" + n + ".scl", picture_file(56, 72 + 22 * i, 16, 16, 0x55));
            write("s1-mmh" + n + ".scl", picture_file(56, 72 + 22 * i, 16, 16, 0xAA));
        }
        for (const char* n : {"111base.scp", "112base.scp", "113base.scp", "114base.scp"})
            write(n, picture_file(0, 0, 320, 200, 0x00, 1));
        for (const char* n : {"1122a.scl", "1122b.scl", "113base1.scl", "1130.scl", "1132.scl", "1142a.scl"})
            write(n, picture_file(160, 40, 40, 20, 0x55));
        // Seven pictures side by side, from x 52 for a to x 268 for g, which ends at 304, within
        // the 320 pixel width.
        for (char c = 'a'; c <= 'g'; ++c)
            write(std::string("1142d_") + c + ".scl", picture_file(52 + 36 * (c - 'a'), 100, 36, 20, 0xFF));
    }
};

TEST_F(Section1Test, TheFirstVisitBuildsTheEntriesOneByOneAndALaterVisitShowsTheSavedScreen) {
    ASSERT_EQ(menu({key_esc}), 27);
    // The labels went into the grabbed boxes, in order; the rest to the screen.
    EXPECT_EQ(glyph_text(true), "S0S1S2S3");
    EXPECT_EQ(glyph_text(false), "INTROP");
    EXPECT_TRUE(sections::main_menu_visited(0));
    EXPECT_TRUE(sections::section1_has_saved_screen());
    // A copy, because the second visit adds more waits to the list this screen comes from.
    const Bytes first = host.at_key_wait.at(0).screen;
    EXPECT_EQ(entry_fill(first, 0), 2);   // highlighted
    for (int i = 1; i < 4; ++i) EXPECT_EQ(entry_fill(first, i), 1);
    EXPECT_EQ(screen_pixel(first, 62, 71), 3);   // the white outline of entry 0

    glyphs.clear();
    // The number of waits so far is also the index of the next visit's first wait.
    const std::size_t waits = host.at_key_wait.size();
    ASSERT_EQ(menu({key_esc}), 27);
    EXPECT_EQ(glyph_text(true), "");
    EXPECT_EQ(host.at_key_wait.at(waits).screen, first);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(display::cga_anim_picture(display::anim_sequence(display::AnimId::sec1_mm), k), nullptr);
}

// Letters choose at once in either case, while the arrows need Enter. The result is a digit
// character, so '3' means topic index 2.
TEST_F(Section1Test, KeysOfTheMenu) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int result;
    };
    const std::vector<Case> cases = {
        {"c picks topic 3", {letter('c')}, '3'},
        {"capital D picks topic 4", {letter('D')}, '4'},
        {"Up on the first wraps to the fourth", {key_up, key_enter}, '4'},
        {"Down twice", {key_down, key_down, key_enter}, '3'},
        {"a digit is refused, then Enter", {digit('2'), key_enter}, '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(false);
        write_section1();
        // Clears the visited topics and the highlight left by the case before, as each case counts
        // its arrow moves from the first entry.
        sections::section1_state_reset();
        for (const Key& k : c.keys) host.keys.push_back(k);
        frame::arm_node_keys(4);
        EXPECT_EQ(sections::section1_menu(0), c.result);
        EXPECT_TRUE(sections::section1_topic_visited(c.result - '1'));
        EXPECT_EQ(sections::section1_current_topic(), c.result - '1');
        // Only the case that begins with the refused digit expects a sound; its Enter then picks
        // the first entry, still highlighted.
        EXPECT_EQ(error_sounds(), c.keys.front() == digit('2') ? 1 : 0);
    }
}

// Covers a topic picked in the menu and one marked from outside it. The third visit checks that a
// mark also survives a visit that was merely left with Esc.
TEST_F(Section1Test, TopicsSeenCarryTheirMarkOnEveryLaterVisit) {
    ASSERT_EQ(menu({key_down, key_enter}), '2');
    sections::section1_set_topic_visited(3);   // as node 8 does on entry
    ASSERT_EQ(menu({key_esc}), 27);
    const Bytes back = host.at_key_wait.back().screen;
    EXPECT_EQ(entry_mark(back, 0), 0);
    EXPECT_EQ(entry_mark(back, 1), sections::section1_mark_colour);
    EXPECT_EQ(entry_mark(back, 3), sections::section1_mark_colour);
    EXPECT_EQ(entry_fill(back, 1), 2);   // still the highlighted one
    ASSERT_EQ(menu({key_esc}), 27);
    EXPECT_EQ(entry_mark(host.at_key_wait.back().screen, 1), sections::section1_mark_colour);
}

TEST_F(Section1Test, TopicPagesAndTheirKeys) {
    struct Case {
        const char* name;
        int node;
        int (*handler)(int);
        std::vector<Key> keys;
        int result;
        int sounds;
        std::string last_help;   // the footnote node that ran, if any
    };
    // Each key list is traced page by page. In topic 3, Space goes to page 2, F3 opens the
    // footnote, the next Space only closes it and the last one leaves with 32. In topic 1 the Left
    // key pressed while the footnote is open does nothing and makes no sound.
    const std::vector<Case> cases = {
        {"topic 1: Space twice", 5, sections::section1_topic1, {key_space, key_space}, 32, 0, ""},
        {"topic 1: Esc at once", 5, sections::section1_topic1, {key_esc}, 27, 0, ""},
        {"topic 1: F3, then Space closes it", 5, sections::section1_topic1, {key_f3, key_left, key_space, key_esc}, 27, 0,
         "Tsec1a_f3"},
        // A jump code typed directly reads as nothing chosen (176), which is silent.
        {"topic 2: Alt-C is nothing chosen, silent", 6, sections::section1_topic2, {{0, 0x2E}, key_esc}, 27, 0, ""},
        {"topic 2: a letter sounds", 6, sections::section1_topic2, {letter('x'), key_space, key_space}, 32, 1, ""},
        {"topic 3: F3 on page 2", 7, sections::section1_topic3, {key_space, key_f3, key_space, key_space}, 32, 0,
         "Tsec1c_f3"},
        {"topic 4: F3 on page 1 sounds", 8, sections::section1_topic4, {key_f3, key_esc}, 27, 1, ""},
        // The two Enters end the waits before the call-outs.
        {"topic 4: Space on page 2 sounds", 8, sections::section1_topic4,
         {key_space, key_enter, key_enter, key_space, key_esc}, 27, 1, ""},
        {"topic 4: F3 after the first Space", 8, sections::section1_topic4, {key_space, key_enter, key_enter, key_f3, key_space, key_esc}, 27, 0, "Tsec1d_f3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(false);
        write_section1();
        glyphs.clear();
        for (const Key& k : c.keys) host.keys.push_back(k);
        frame::arm_node_keys(c.node);
        EXPECT_EQ(c.handler(0), c.result);
        EXPECT_EQ(error_sounds(), c.sounds);
        // Nodes 5 to 8 are topics 0 to 3, and the topic counts as visited whether it was left with
        // Space or Esc.
        EXPECT_TRUE(sections::section1_topic_visited(c.node - 5));
        const std::string text = all_glyph_text();
        if (!c.last_help.empty()) {
            EXPECT_NE(text.find(c.last_help), std::string::npos);
        }
        // Among the texts written above, "_f3" occurs only in footnotes, so this also proves that
        // none opened in the cases that name none.
        EXPECT_EQ(text.find("_f3") != std::string::npos, !c.last_help.empty());
        // Without this, a later case on the same topic would find it already visited and the check
        // above would prove nothing.
        sections::section1_state_reset();
    }
}

TEST_F(Section1Test, TheHelpBoxPutsBackWhatWasUnderIt) {
    ASSERT_EQ(run(7, sections::section1_topic3, {key_space, key_f3, key_space, key_esc}), 27);
    const auto& waits = host.at_key_wait;
    // Stops the test here if a wait is lacking, since the lines below index up to 3.
    ASSERT_EQ(waits.size(), 4u);   // page 1, page 2, the help box, page 2 again
    EXPECT_NE(waits[2].screen, waits[1].screen);
    EXPECT_EQ(waits[3].screen, waits[1].screen);
}

TEST_F(Section1Test, TopicOneRowsMoveWithWrapAround) {
    type({key_up, key_down, key_down, key_esc});
    frame::arm_node_keys(5);
    ASSERT_EQ(sections::section1_topic1(0), 27);
    // Collects each R and the digit right after it. Digits from other texts are dropped, because
    // by then the string is empty or already ends in a digit.
    std::string rows;
    for (const Glyph& g : glyphs)
        if (g.c == 'R' || (g.c >= '0' && g.c <= '4' && !rows.empty() && rows.back() == 'R'))
            rows += static_cast<char>(g.c);
    EXPECT_EQ(rows, "R0R4R4R0R0R1");   // 0 -> 4 -> 0 -> 1, each old row then the new
    std::string colours;
    for (const Glyph& g : glyphs)
        if (g.c == 'R') colours += static_cast<char>('0' + g.colour);
    // Three moves of two rows each: the old row is redrawn in colour 3, then the new one in colour
    // 2.
    EXPECT_EQ(colours, "323232");
}

} // namespace
