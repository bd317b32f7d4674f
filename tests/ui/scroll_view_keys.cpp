// The scroll view: a node rendered once into a cell buffer and shown through a window,
// moved by the scrolling keys within its limits, ended by the keys the screen allows,
// with the help rows put back and the allowed key set left as it was.
#include "nav_fixture.h"

#include "data/resource.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "ui/scroll_view.h"
#include "text/text_mode.h"

#include <array>
#include <string>

namespace {

using namespace nav_test;

constexpr int vx = 5, vy = 4, vw = 40, vh = 15;
constexpr uint8_t view_attribute = 0xF0;

// `lines` rows "Row 00", "Row 01" ... from column 1 of the buffer.
std::string rows_node(const std::string& name, int lines) {
    std::string s = "*" + name + "\r\n.LM 1\r\n.XPOS 1\r\n";
    // An empty line ends each: the pen goes to the next row at the left margin.
    for (int i = 0; i < lines; ++i) s += "Row " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n\r\n";
    return s;
}

class ScrollViewKeys : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        if (IsSkipped()) return;
        // The overlay's nodes from the built file, then the texts of these views.
        std::string res(reinterpret_cast<const char*>(test_support::read_host_file(data_dir / "calvo.res").data()),
                        test_support::read_host_file(data_dir / "calvo.res").size());
        res += rows_node("long", 24) + rows_node("short", 3) + "*help-ui\r\nHELP LINE\r\n";
        // A paragraph with no margin of its own, long enough to wrap in the viewport.
        res += "*flowed\r\n";
        for (int i = 0; i < 12; ++i) res += "Saving early pays. ";
        res += "\r\n";
        dir.write("scroll.res", res);
        data::res_load("scroll.res");
        text_screen();
        before = video_memory();
    }
    Bytes before;

    static int start(const char* node, int bw = 0) {
        return ui::scroll_view_step(vx, vy, vw, vh, view_attribute, 50, bw, "help-ui", 0x80, node, nullptr,
                                    ui::viewer_scroll_bar, 0xCF, 1, -1);
    }
    static void step(int key) {
        ui::scroll_view_step(0, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, key);
    }
    static int run(bool any) {
        const auto f = any ? ui::scroll_view_any : ui::scroll_view;
        return f(vx, vy, vw, vh, view_attribute, 50, 0, "help-ui", 0x80, "long", nullptr, ui::viewer_scroll_bar,
                 0xCF, 1);
    }
    // The number of the row shown at the top of the viewport, -1 when none is.
    static int top_row(const Bytes& m, int column_shift = 0) {
        const std::string s = text_at(m, vy, vx + 1 - column_shift, 6);
        if (s.rfind("Row ", 0) != 0) return -1;
        return std::stoi(s.substr(4));
    }
    std::array<bool, 256> key_set() const {
        std::array<bool, 256> s{};
        for (int c = 1; c < 256; ++c) s[static_cast<std::size_t>(c)] = ui::key_set_has(c) != 0;
        return s;
    }
};

constexpr int k_left = 170, k_right = 171, k_up = 172, k_down = 173, k_pgup = 174, k_pgdn = 175;

TEST_F(ScrollViewKeys, ScrollingKeysMoveWithinTheLimits) {
    struct Case {
        const char* name;
        const char* node;
        std::vector<int> keys;
        int top;      // the row shown first afterwards
        int sounds;
    };
    // "long" has 24 lines: with 15 rows shown, the largest scroll row is 10.
    const std::vector<Case> cases = {
        {"down", "long", {k_down}, 1, 0},
        {"up at the top", "long", {k_up}, 0, 1},
        {"page up at the top", "long", {k_pgup}, 0, 1},
        {"page down stops at the largest row", "long", {k_down, k_down, k_down, k_pgdn}, 10, 0},
        {"page up stops at the top", "long", {k_down, k_down, k_down, k_down, k_down, k_pgup}, 0, 0},
        {"at the largest row down and page down sound", "long", {k_pgdn, k_down, k_pgdn, k_up}, 9, 2},
        {"no buffer width: left and right sound", "long", {k_left, k_right}, 0, 2},
        {"a text shorter than the view does not move", "short", {k_down, k_pgdn, k_up, k_pgup}, 0, 4},
        {"other keys sound", "long", {'x', k_down}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.traces.clear();
        EXPECT_EQ(start(c.node), 0);
        for (int key : c.keys) step(key);
        EXPECT_EQ(top_row(video_memory()), c.top);
        EXPECT_EQ(error_sounds(), c.sounds);
        EXPECT_EQ(ui::scroll_view_step(0, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, -2), -2);
    }
}

TEST_F(ScrollViewKeys, AWiderBufferScrollsSideways) {
    // Buffer 50 columns for a 40-column view: the scroll column goes from 0 to 9.
    start("long", 50);
    step(k_left);
    EXPECT_EQ(error_sounds(), 1);
    step(k_right);
    EXPECT_EQ(top_row(video_memory(), 1), 0);   // the text moved one column left
    for (int i = 0; i < 8; ++i) step(k_right);
    EXPECT_EQ(error_sounds(), 1);
    step(k_right);
    EXPECT_EQ(error_sounds(), 2);
    step(-2);
}

TEST_F(ScrollViewKeys, TheHelpRowsComeBackWhenAViewCloses) {
    start("long");
    const Bytes during = video_memory();
    EXPECT_NE(text_at(during, 24, 0, 80).find("HELP LINE"), std::string::npos);
    EXPECT_EQ(attr_at(during, 23, 0), 0x80);
    snap("scroll-view", during);
    // A second start frees the first view's buffer and saves the rows it finds.
    start("short");
    step(-2);
    step(k_down);   // no view open: nothing happens
    const Bytes after = video_memory();
    for (int row : {23, 24}) EXPECT_EQ(text_at(after, row, 0, 80), text_at(during, row, 0, 80)) << row;

    step(-2);
    text_screen();
    start("long");
    step(-2);
    for (int row : {23, 24}) EXPECT_EQ(text_at(video_memory(), row, 0, 80), text_at(before, row, 0, 80)) << row;
}

TEST_F(ScrollViewKeys, EscEndsTheViewOnlyWhenTheScreenAllowsIt) {
    ui::key_set_clear();
    ui::key_set_add(' ');
    type({down, esc, space});
    EXPECT_EQ(run(false), ' ');
    EXPECT_EQ(error_sounds(), 1);
    for (int row : {23, 24}) EXPECT_EQ(text_at(video_memory(), row, 0, 80), text_at(before, row, 0, 80));

    ui::key_set_add(27);
    type({esc});
    EXPECT_EQ(run(false), 27);
}

TEST_F(ScrollViewKeys, TheOverlayWorksInsideAView) {
    ui::key_set_clear();
    ui::key_set_add(27);
    // Nothing chosen: the view goes on without a sound.
    type({f9, esc, down, esc});
    EXPECT_EQ(run(false), 27);
    EXPECT_EQ(error_sounds(), 0);
    // A topic chosen ends the view with its code, which the screen then accepts.
    type({f9, digit('4'), down, enter});
    EXPECT_EQ(run(false), 211);
    EXPECT_TRUE(ui::key_set_has(211));
}

TEST_F(ScrollViewKeys, AnyLeavesTheAllowedKeysAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<int> allowed;
        std::vector<Key> keys;
        int result;
    };
    const std::vector<Case> cases = {
        {"esc after scrolling", {27}, {down, pgdn, up, esc}, 27},
        {"space ends it and goes again", {27}, {down, space}, ' '},
        {"space allowed before stays", {27, ' '}, {space}, ' '},
        {"up allowed before stays", {27, 172}, {up, esc}, 27},
        {"refused keys wait for an allowed one", {'1'}, {letter_x, esc, alt_c, down, digit('1')}, '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::key_set_clear();
        for (int k : c.allowed) ui::key_set_add(k);
        const auto kept = key_set();
        for (const Key& k : c.keys) host.keys.push_back(k);
        EXPECT_EQ(run(true), c.result);
        EXPECT_EQ(key_set(), kept);
        EXPECT_TRUE(host.keys.empty());
    }

    // A jump code that ended the view stays allowed, and only it.
    ui::key_set_clear();
    ui::key_set_add(27);
    auto kept = key_set();
    kept[203] = true;
    type({f9, digit('3'), enter});
    EXPECT_EQ(run(true), 203);
    EXPECT_EQ(key_set(), kept);
}

// The text flows from the buffer's own left edge whatever margin the screen's text had set.
TEST_F(ScrollViewKeys, TextFlowsFromTheBuffersEdgeWhateverTheScreensMargin) {
    text::txt_state().left_margin = 30;
    start("flowed");
    const Bytes m = video_memory();
    EXPECT_EQ(text_at(m, vy, vx, 6), "Saving");
    EXPECT_NE(text_at(m, vy + 1, vx, 6), "      ");   // the second line starts at the edge too
    step(-2);
}

} // namespace
