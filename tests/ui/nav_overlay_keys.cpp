// The navigation overlay through its key readers, in both display modes, with the real
// nodes and pictures: what each key of the section bar and the topic list does, the
// code a topic gives and where the driver goes with it, and the screen and text
// settings put back exactly when the user leaves.
#include "nav_fixture.h"

#include "data/resource.h"
#include "frame/node_tables.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/nav_overlay.h"
#include "ui/navigation.h"

#include <array>

namespace {

using namespace nav_test;

enum class Mode { graphics, text };

class NavOverlayKeys : public NavTest, public ::testing::WithParamInterface<Mode> {
protected:
    void screen() const { GetParam() == Mode::graphics ? graphics_screen() : text_screen(); }
};

std::string mode_name(const ::testing::TestParamInfo<Mode>& info) {
    return info.param == Mode::graphics ? "Graphics" : "Text";
}

TEST_P(NavOverlayKeys, EscLeavesTheScreenAsItWasAndGetGoesOnWithoutASound) {
    screen();
    const Bytes before = video_memory();
    type({f9, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    EXPECT_EQ(video_memory(), before);
    EXPECT_EQ(error_sounds(), 0);

    // nav_key_get: the overlay opened and closed, a refused key, then an allowed one.
    ui::key_set_add(' ');
    type({f9, right, esc, letter_x, space});
    EXPECT_EQ(ui::nav_key_get(), ' ');
    EXPECT_EQ(error_sounds(), 1);   // the x alone
    EXPECT_EQ(video_memory(), before);
}

TEST_P(NavOverlayKeys, EscInTheTopicListGoesBackToTheSectionBar) {
    screen();
    const Bytes before = video_memory();
    // Enter opens section 1's topics; Esc closes them, the bar takes Right and Enter.
    type({f9, enter, esc, right, enter, enter});
    EXPECT_EQ(ui::nav_key_read(), 198);
    EXPECT_EQ(video_memory(), before);
    // The screen that waited for the key after the first Esc is the section bar's again.
    ASSERT_GE(host.at_key.size(), 4u);
    EXPECT_EQ(host.at_key[3], host.at_key[1]);

    type({f9, enter, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    EXPECT_EQ(video_memory(), before);
}

// Each case: the keys after F9 and the code they choose.
struct Route {
    const char* name;
    std::vector<Key> keys;
    int code;
};

TEST_P(NavOverlayKeys, KeysOfTheBarAndTheListChooseTheirTopic) {
    const std::vector<Route> routes = {
        {"digit then two downs", {digit('3'), down, down, enter}, 205},
        {"left from the first section wraps to the last", {left, enter, enter}, 214},
        {"up from the first topic wraps to the last", {digit('5'), up, enter}, 215},
        {"right four times is the last section", {right, right, right, right, enter, down, enter}, 215},
        {"right from the last section wraps to the first", {digit('5'), esc, right, enter, enter}, 193},
        {"down past the last topic wraps to the first", {digit('4'), down, down, down, down, enter}, 210},
        {"refused keys change nothing", {letter_x, digit('2'), letter_x, down, enter}, 199},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        screen();
        host.traces.clear();
        ui::key_set_clear();
        host.keys.push_back(f9);
        for (const Key& k : r.keys) host.keys.push_back(k);
        EXPECT_EQ(ui::nav_key_read(), r.code);
        EXPECT_TRUE(ui::key_set_has(r.code));
        EXPECT_TRUE(host.keys.empty());
    }
}

TEST_P(NavOverlayKeys, RefusedKeysSoundOnceEach) {
    screen();
    type({f9, letter_x, enter, letter_x, left, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    EXPECT_EQ(error_sounds(), 3);   // x in the bar, x and Left in the list
}

TEST_P(NavOverlayKeys, EveryTopicGivesTheCodeOfTheGlobalTable) {
    // The nodes that each section's topics lead to.
    const std::array<std::vector<int>, 5> targets = {{
        {4, 5, 6, 7, 8}, {35, 36, 44, 89, 96}, {23, 24, 25, 26, 27, 28, 29}, {9, 11, 12, 19}, {20, 21}}};
    for (int s = 0; s < ui::nav_section_count; ++s) {
        const auto& nodes = targets[static_cast<std::size_t>(s)];
        ASSERT_EQ(static_cast<int>(nodes.size()), ui::nav_topic_counts[static_cast<std::size_t>(s)]);
        for (int t = 0; t < static_cast<int>(nodes.size()); ++t) {
            SCOPED_TRACE("section " + std::to_string(s + 1) + " topic " + std::to_string(t + 1));
            screen();
            type({f9, digit(static_cast<char>('1' + s))});
            for (int i = 0; i < t; ++i) type({down});
            type({enter});
            const int code = ui::nav_key_read();
            EXPECT_EQ(code, ui::nav_first_codes[static_cast<std::size_t>(s)] + t);
            EXPECT_EQ(frame::global_transition(2, code), nodes[static_cast<std::size_t>(t)]);
        }
    }
}

TEST_P(NavOverlayKeys, AGlobalCodeTypedDirectlyChoosesNothing) {
    screen();
    ui::key_set_add(195);
    type({alt_c});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    // nav_key_get takes the global codes out of the set and ignores Alt letters silently.
    ui::key_set_add(195);
    ui::key_set_add(27);
    type({alt_c, alt_a, esc});
    EXPECT_EQ(ui::nav_key_get(), 27);
    EXPECT_FALSE(ui::key_set_has(195));
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(NavTest, TheGraphicsTextSettingsComeBack) {
    graphics_screen();
    text::SET_FONT(3);
    text::GfxTextState& g = text::gfx_state();
    g.colour = 1;
    g.typing_pause = 1;
    g.outline = 1;
    g.effects = 1;
    g.layout_type = 3;
    const text::GfxTextState kept = g;
    type({f9, digit('2'), down, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    EXPECT_EQ(text::current_font_handle(), 3);
    EXPECT_EQ(g.colour, kept.colour);
    EXPECT_EQ(g.typing_pause, kept.typing_pause);
    EXPECT_EQ(g.outline, kept.outline);
    EXPECT_EQ(g.effects, kept.effects);
    EXPECT_EQ(g.layout_type, kept.layout_type);
}

TEST_F(NavTest, TheTextModeSettingsComeBack) {
    text_screen();
    text::txt_state().attribute = 0x1E;
    text::txt_state().typing_pause = 1;
    text::gfx_state().layout_type = 1;
    type({f9, digit('3'), down, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    EXPECT_EQ(text::txt_state().attribute, 0x1E);
    EXPECT_EQ(text::txt_state().typing_pause, 1);
    EXPECT_EQ(text::gfx_state().layout_type, 1);
}

TEST_F(NavTest, TheTextBarAndListMarkTheirChoice) {
    text_screen();
    type({f9, right, right, enter, down, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    ASSERT_EQ(host.at_key.size(), 7u);
    // The bar: the icon of section 3 highlighted, section 1 back to normal.
    const Bytes& bar = host.at_key[3];
    EXPECT_EQ(attr_at(bar, 20, 40), ui::nav_icon_on);
    EXPECT_EQ(attr_at(bar, 20, 28), ui::nav_icon_off);
    // The list stands over the screen below, not over the bar; topic 2 is highlighted.
    const Bytes& list = host.at_key[5];
    EXPECT_EQ(attr_at(list, 15, 14), ui::nav_topic_on);
    EXPECT_EQ(attr_at(list, 14, 14), ui::nav_topic_off);
    EXPECT_EQ(char_at(list, 15, 3), char_at(host.at_key[0], 15, 3));   // left of the popup
    snap("text-bar", bar);
    snap("text-topics", list);
}

TEST_F(NavTest, TheGraphicsBarAndListMarkTheirChoice) {
    graphics_screen();
    type({f9, right, right, enter, down, esc, esc});
    EXPECT_EQ(ui::nav_key_read(), ui::nav_nothing);
    ASSERT_EQ(host.at_key.size(), 7u);
    const auto pixel = [](const Bytes& m, int x, int y) {
        const int offset = (y & 1) * 0x2000 + (y >> 1) * 80 + x / 4;
        return (m[static_cast<std::size_t>(offset)] >> (6 - 2 * (x & 3))) & 3;
    };
    const Bytes& bar = host.at_key[3];
    const ui::Box on = ui::nav_icon_frame(2), off = ui::nav_icon_frame(0);
    EXPECT_EQ(pixel(bar, on.x + 5, on.y), 3);    // a white outline
    EXPECT_EQ(pixel(bar, off.x + 5, off.y), 0);  // erased
    snap("graphics-bar", bar);
    snap("graphics-topics", host.at_key[5]);
}

// Screens of the graph that read their keys through the overlay, and one that ends the
// run where a jump lands.
std::vector<std::string> res_switches;
void record_switch(const char* name) {
    res_switches.emplace_back(name);
    data::use_res_file(name);
}
int graphics_test_screen(int) {
    graphics_screen();
    return ui::nav_key_get();
}
int text_test_screen(int) {
    text_screen();
    return ui::nav_key_get();
}
int landed(int) { return 0; }

TEST_F(NavTest, TheDriverGoesWhereTheChosenTopicLeads) {
    struct Case {
        const char* name;
        int node;
        frame::NodeHandler screen;
        std::vector<Key> keys;
        int target;
        std::vector<std::string> trace;
        const char* res_file;
    };
    const std::vector<Case> cases = {
        {"section 3 topic 3 from a graphics screen", 5, graphics_test_screen, {f9, digit('3'), down, down, enter}, 25,
         {"node 5 in 0 out 205", "node 25 in 205 out 0", "end 0"}, "calvo.res"},
        {"the workbook's questions from a text screen", 45, text_test_screen, {f9, digit('2'), down, down, enter}, 44,
         {"node 45 in 0 out 200", "node 44 in 200 out 0", "end 0"}, "calvo2.res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame::screen_graph_reset();
        res_switches.clear();
        host.traces.clear();
        frame::screen_graph_set_handler(c.node, c.screen);
        frame::screen_graph_set_handler(c.target, landed);
        frame::screen_graph_set_resource_switch(record_switch);
        for (const Key& k : c.keys) host.keys.push_back(k);
        EXPECT_EQ(frame::run_screen_graph(c.node), 0);
        EXPECT_EQ(graph_trace(), c.trace);
        EXPECT_EQ(res_switches, std::vector<std::string>{c.res_file});
        EXPECT_EQ(error_sounds(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, NavOverlayKeys, ::testing::Values(Mode::graphics, Mode::text), mode_name);

} // namespace
