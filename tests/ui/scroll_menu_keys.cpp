// The scroll menu through its keys: what the list shows, where the highlight is and
// what the scroll bar says after each key, read from the text screen at the next key.
#include "ui/scroll_menu.h"

#include "boxes_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace box_test;

namespace {

constexpr uint8_t normal = 0x1F, highlight = 0x70;
const ui::Box menu_box{10, 3, 30, 15};   // 13 item rows from row 4, bar at column 35

// What one screen of the menu shows.
struct Shown {
    std::vector<std::string> labels;   // the item rows, labels without padding, empty rows left out
    int highlighted = -1;              // index of the label shown highlighted, -1 for none
    int thumb = -1;                    // track row of the diamond, from 0
};

Shown shown(const Screen& s) {
    Shown out;
    for (int row = 4; row <= 16; ++row) {
        std::string label = text_at(s, row, 12, 22);
        label.erase(label.find_last_not_of(' ') + 1);
        if (label.empty()) continue;
        if (attr_at(s, row, 12) == highlight) out.highlighted = std::stoi(label.substr(4));
        out.labels.push_back(label);
    }
    for (int row = 5; row <= 15; ++row)
        if (char_at(s, row, 36) == 4) out.thumb = row - 5;
    return out;
}
int first_shown(const Shown& s) { return std::stoi(s.labels.front().substr(4)); }
int last_shown(const Shown& s) { return std::stoi(s.labels.back().substr(4)); }

class ScrollMenu : public BoxTest {
protected:
    ui::MenuItem* list = nullptr;
    void TearDown() override {
        ui::mnu_free(list);
        BoxTest::TearDown();
    }
    int run(int items, std::initializer_list<Keystroke> keys) {
        list = numbered_list(items);
        type(keys);
        return ui::scrl_mnu(menu_box, normal, highlight, list);
    }
    Shown at_key(std::size_t n) const { return shown(host.at_key.at(n)); }
};

TEST_F(ScrollMenu, FifteenRowsShowThirteenItemsInADoubleFrame) {
    EXPECT_EQ(run(20, {enter}), 0);
    const Shown first = at_key(0);
    EXPECT_EQ(first.labels.size(), 13u);
    EXPECT_EQ(first_shown(first), 0);
    EXPECT_EQ(last_shown(first), 12);
    EXPECT_EQ(first.highlighted, 0);
    const Screen& s = host.at_key[0];
    EXPECT_EQ(char_at(s, 3, 10), 201);
    EXPECT_EQ(char_at(s, 3, 39), 187);
    EXPECT_EQ(char_at(s, 17, 10), 200);
    EXPECT_EQ(char_at(s, 17, 39), 188);
    EXPECT_EQ(char_at(s, 10, 10), 186);
    EXPECT_EQ(attr_at(s, 10, 10), normal);
    // Each item row is w - 8 cells in its attribute; the highlight spans all of them.
    EXPECT_EQ(attr_at(s, 4, 33), highlight);
    EXPECT_EQ(attr_at(s, 5, 33), normal);
    EXPECT_EQ(char_at(s, 4, 34), ' ');
    EXPECT_EQ(attr_at(s, 4, 34), normal);
}

TEST_F(ScrollMenu, EndThenPgUp) {
    EXPECT_EQ(run(20, {end, pgup, enter}), 6);
    const Shown after_end = at_key(1);
    EXPECT_EQ(after_end.highlighted, 19);
    EXPECT_EQ(first_shown(after_end), 7);
    EXPECT_EQ(last_shown(after_end), 19);
    const Shown after_pgup = at_key(2);
    EXPECT_EQ(after_pgup.highlighted, 6);
    EXPECT_EQ(first_shown(after_pgup), 0);
}

TEST_F(ScrollMenu, DownPastTheLastVisibleRowScrollsByOne) {
    std::vector<Keystroke> keys(13, down);
    keys.push_back(up);
    keys.push_back(enter);
    list = numbered_list(20);
    for (const Keystroke& k : keys) host.keys.push_back(k);
    EXPECT_EQ(ui::scrl_mnu(menu_box, normal, highlight, list), 12);
    const Shown on_last_row = at_key(12);
    EXPECT_EQ(on_last_row.highlighted, 12);
    EXPECT_EQ(first_shown(on_last_row), 0);
    const Shown scrolled = at_key(13);
    EXPECT_EQ(scrolled.highlighted, 13);
    EXPECT_EQ(first_shown(scrolled), 1);
    EXPECT_EQ(last_shown(scrolled), 13);
    // Up from 13 stays inside the window 1..13: no scroll.
    const Shown back = at_key(14);
    EXPECT_EQ(back.highlighted, 12);
    EXPECT_EQ(first_shown(back), 1);
}

TEST_F(ScrollMenu, UpOnTheFirstVisibleRowScrollsBackByOne) {
    // End shows 7..19; Up 12 times reaches 7 on the top row, one more scrolls back.
    list = numbered_list(20);
    std::vector<Keystroke> keys = {end};
    for (int i = 0; i < 12; ++i) keys.push_back(up);   // 19 -> 7, the first visible row
    keys.push_back(up);                                // 7 -> 6: scrolls back
    keys.push_back(enter);
    for (const Keystroke& k : keys) host.keys.push_back(k);
    EXPECT_EQ(ui::scrl_mnu(menu_box, normal, highlight, list), 6);
    const Shown at_top = at_key(13);
    EXPECT_EQ(at_top.highlighted, 7);
    EXPECT_EQ(first_shown(at_top), 7);
    const Shown scrolled = at_key(14);
    EXPECT_EQ(scrolled.highlighted, 6);
    EXPECT_EQ(first_shown(scrolled), 6);
    EXPECT_EQ(last_shown(scrolled), 18);
}

TEST_F(ScrollMenu, PageKeysWithMoreItemsThanRows) {
    // 20 items, 13 visible: PgDn 0 -> 13 (window 7..19), PgDn 13 -> 19, PgUp 19 -> 6
    // (window 0), PgUp 6 -> 0, Home at 0 changes nothing.
    EXPECT_EQ(run(20, {pgdn, pgdn, pgup, pgup, home, enter}), 0);
    EXPECT_EQ(at_key(1).highlighted, 13);
    EXPECT_EQ(first_shown(at_key(1)), 7);
    EXPECT_EQ(at_key(2).highlighted, 19);
    EXPECT_EQ(first_shown(at_key(2)), 7);
    EXPECT_EQ(at_key(3).highlighted, 6);
    EXPECT_EQ(first_shown(at_key(3)), 0);
    EXPECT_EQ(at_key(4).highlighted, 0);
    EXPECT_EQ(first_shown(at_key(4)), 0);
}

TEST_F(ScrollMenu, ThreeItemsInAFifteenRowMenu) {
    EXPECT_EQ(run(3, {pgdn, pgup, end, home, enter}), 0);
    const Shown first = at_key(0);
    EXPECT_EQ(first.labels.size(), 3u);
    EXPECT_EQ(at_key(1).highlighted, 2);
    EXPECT_EQ(first_shown(at_key(1)), 0);
    EXPECT_EQ(at_key(2).highlighted, 0);
    EXPECT_EQ(at_key(3).highlighted, 2);
    EXPECT_EQ(at_key(4).highlighted, 0);
    // The rows below the list stay blank inside the frame.
    EXPECT_EQ(text_at(host.at_key[0], 7, 11, 22), std::string(22, ' '));
}

TEST_F(ScrollMenu, TheScrollBarThumbFollowsTheHighlight) {
    EXPECT_EQ(run(20, {end, esc}), -1);
    const Screen& s = host.at_key[0];
    // Column 35, rows 4..16: up arrow, 11 track rows, down arrow, all in 79h.
    EXPECT_EQ(char_at(s, 4, 36), 30);
    EXPECT_EQ(char_at(s, 16, 36), 31);
    for (int row = 4; row <= 16; ++row) {
        EXPECT_EQ(char_at(s, row, 35), ' ');
        EXPECT_EQ(char_at(s, row, 37), ' ');
        for (int c = 35; c <= 37; ++c) EXPECT_EQ(attr_at(s, row, c), 0x79) << row << " " << c;
    }
    EXPECT_EQ(at_key(0).thumb, 0);
    EXPECT_EQ(at_key(1).thumb, 10);
    for (int row = 5; row <= 14; ++row) EXPECT_EQ(char_at(host.at_key[1], row, 36), 219);
}

TEST_F(ScrollMenu, KeysThatChangeNothingAreIgnoredQuietly) {
    // Up and Home on the first item, PgUp there, F1 and a letter: no redraw, no sound.
    EXPECT_EQ(run(5, {up, home, pgup, f1, letter_x, end, down, pgdn, enter}), 4);
    for (std::size_t n = 1; n <= 5; ++n) EXPECT_EQ(host.at_key[n], host.at_key[0]) << n;
    EXPECT_EQ(at_key(6).highlighted, 4);
    EXPECT_EQ(host.at_key[7], host.at_key[6]);
    EXPECT_EQ(host.at_key[8], host.at_key[6]);
    EXPECT_TRUE(host.speaker_events.empty());
}

TEST_F(ScrollMenu, AnEmptyListShowsAnEmptyMenu) {
    // Nothing to count: the bar keeps its diamond on the first track row.
    type({down, esc});
    EXPECT_EQ(ui::scrl_mnu(menu_box, normal, highlight, nullptr), -1);
    EXPECT_TRUE(at_key(0).labels.empty());
    EXPECT_EQ(at_key(0).thumb, 0);
}

// Boxes and labels that do not fit end the program with status 0 and the message.
struct MenuFault {
    const char* what;
    ui::Box box;
    const char* label;
    const char* message;
};

void PrintTo(const MenuFault& f, std::ostream* os) { *os << f.what; }

class MenuFaults : public BoxTest, public ::testing::WithParamInterface<MenuFault> {};

TEST_P(MenuFaults, EndTheProgramWithStatusZero) {
    const MenuFault& f = GetParam();
    ui::MenuItem* list = ui::mnu_add(f.label, nullptr);
    const Screen before = screen_now();
    EXPECT_EQ(exit_status([&] { ui::scrl_mnu(f.box, normal, highlight, list); }), 0);
    EXPECT_TRUE(console_has(f.message)) << host.console;
    // The message shows on the screen as well; the frame only for the label fault.
    if (std::string(f.what) != "label") {
        EXPECT_EQ(char_at(f.box.y, f.box.x), char_at(before, f.box.y, f.box.x));
        EXPECT_EQ(attr_at(f.box.y, f.box.x), attr_at(before, f.box.y, f.box.x));
    } else {
        EXPECT_EQ(char_at(f.box.y, f.box.x), 201);
    }
    ui::mnu_free(list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuFaults,
    ::testing::Values(
        MenuFault{"wide", {60, 3, 21, 10}, "A", "\r\nError: Menu is too large\r\n"},
        MenuFault{"tall", {10, 16, 20, 10}, "A", "\r\nError: Menu is too large\r\n"},
        // Fits the menu's own limit but reaches column 79: the frame's limit stops it.
        MenuFault{"frame", {60, 3, 20, 10}, "A", "\r\nError: Box width too big."},
        MenuFault{"frame_rows", {10, 15, 20, 10}, "A", "\r\nError: Box heigth too big."},
        MenuFault{"label", {10, 3, 20, 10}, "THIRTEEN CHAR", "\r\nError: THIRTEEN CHAR is too long for the menu.\r\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BoxTest, ALabelOfTheRowWidthFits) {
    ui::MenuItem* list = ui::mnu_add("TWELVE CHARS", nullptr);   // w - 8 = 12
    type({enter});
    EXPECT_EQ(ui::scrl_mnu({10, 3, 20, 10}, normal, highlight, list), 0);
    EXPECT_EQ(text_at(host.at_key[0], 4, 12, 12), "TWELVE CHARS");
    ui::mnu_free(list);
}

} // namespace
