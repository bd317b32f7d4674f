// The menu item list: order, links, the label limit and a lack of memory.
#include "ui/scroll_menu.h"

#include "boxes_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace box_test;

namespace {

// Checks the linked list behind the scroll menu: mnu_add with a null list starts one, and with an
// existing head appends at the end and returns that same head. Labels are copied into the item. A
// label over the limit or a failed allocation ends the program with status 0 and a message, and
// must leave the list as it was, so each test can still free it.
TEST_F(BoxTest, ItemsAreAppendedAndLinkedBothWays) {
    ui::MenuItem* list = ui::mnu_add("ONE", nullptr);
    EXPECT_EQ(ui::mnu_add("TWO", list), list);
    EXPECT_EQ(ui::mnu_add("THREE", list), list);
    ASSERT_NE(list->next, nullptr);
    ASSERT_NE(list->next->next, nullptr);
    EXPECT_STREQ(list->label, "ONE");
    EXPECT_STREQ(list->next->label, "TWO");
    EXPECT_STREQ(list->next->next->label, "THREE");
    EXPECT_EQ(list->previous, nullptr);
    EXPECT_EQ(list->next->previous, list);
    EXPECT_EQ(list->next->next->previous, list->next);
    EXPECT_EQ(list->next->next->next, nullptr);
    ui::mnu_free(list);
}

TEST_F(BoxTest, TheLabelIsCopied) {
    char label[] = "COPY";
    ui::MenuItem* list = ui::mnu_add(label, nullptr);
    label[0] = 'X';
    EXPECT_STREQ(list->label, "COPY");
    ui::mnu_free(list);
}

TEST_F(BoxTest, EightyCharactersIsTheLongestLabel) {
    const std::string longest(80, 'L');
    ui::MenuItem* list = ui::mnu_add(longest.c_str(), nullptr);
    EXPECT_EQ(std::string(list->label), longest);
    const std::string too_long(81, 'L');
    // One character over the limit: the refused item must not be linked, which the null next below
    // confirms.
    EXPECT_EQ(exit_status([&] { ui::mnu_add(too_long.c_str(), list); }), 0);
    EXPECT_TRUE(console_has("\r\nError: \"" + too_long + "\" is too long a label\r\n")) << host.console;
    EXPECT_EQ(list->next, nullptr);
    ui::mnu_free(list);
}

TEST_F(BoxTest, NoMemoryForAnItemEndsTheProgram) {
    ui::MenuItem* list = ui::mnu_add("ONE", nullptr);
    // Set only after the first item exists, so that the allocation for the second is the one that
    // fails.
    ui::mnu_fail_allocations_after(0);
    EXPECT_EQ(exit_status([&] { ui::mnu_add("TWO", list); }), 0);
    EXPECT_TRUE(console_has("\r\nError: Out of memory\r\n")) << host.console;
    EXPECT_EQ(list->next, nullptr);
    ui::mnu_free(list);
}

} // namespace
