/*
 * Checks the set of key codes by adding and removing codes and then asking for members and their
 * neighbours. The set outlives a single call, so the fixture resets it before each test. Letters
 * stand for both cases, while other codes stand for themselves.
 */
#include "base/keyboard.h"

#include <gtest/gtest.h>

namespace {

class KeySet : public ::testing::Test {
protected:
    void SetUp() override { ui::keyboard_state_reset(); }
};

TEST_F(KeySet, LettersAreAddedAndRemovedInBothCases) {
    ui::key_set_add('A');
    EXPECT_EQ(ui::key_set_has('A'), 1);
    EXPECT_EQ(ui::key_set_has('a'), 1);
    ui::key_set_add('n');
    EXPECT_EQ(ui::key_set_has('N'), 1);
    EXPECT_EQ(ui::key_set_has('n'), 1);
    ui::key_set_remove('a');
    EXPECT_EQ(ui::key_set_has('A'), 0);
    EXPECT_EQ(ui::key_set_has('a'), 0);
    EXPECT_EQ(ui::key_set_has('N'), 1);
}

TEST_F(KeySet, OtherCodesAreAddedOnce) {
    ui::key_set_add(13);
    ui::key_set_add(172);
    EXPECT_EQ(ui::key_set_has(13), 1);
    EXPECT_EQ(ui::key_set_has(172), 1);
    // Upper and lower case lie 32 apart, so these probes would catch case pairing applied to codes
    // that are not letters.
    EXPECT_EQ(ui::key_set_has(13 + 32), 0);
    EXPECT_EQ(ui::key_set_has(172 + 32), 0);
    EXPECT_EQ(ui::key_set_has(172 - 32), 0);
    // '[' and '{' sit next to the letters but are no letters.
    ui::key_set_add('[');
    EXPECT_EQ(ui::key_set_has('{'), 0);
}

TEST_F(KeySet, ZeroAndCodesAbove255AreNeverMembers) {
    ui::key_set_add(0);
    EXPECT_EQ(ui::key_set_has(0), 0);
    // Asking compares the full value, whereas adding keeps the low byte: 321 - 256 = 65, the
    // letter A.
    EXPECT_EQ(ui::key_set_has(300), 0);
    EXPECT_EQ(ui::key_set_has(-1), 0);
    // A code is taken by its low byte: 321 (Alt + keypad 'A') adds the letter A.
    ui::key_set_add(321);
    EXPECT_EQ(ui::key_set_has(321), 0);
    EXPECT_EQ(ui::key_set_has('A'), 1);
    EXPECT_EQ(ui::key_set_has('a'), 1);
}

TEST_F(KeySet, RangeRemovalIsInclusive) {
    // Filling past both ends of the removed range lets 192 and 216 show that the neighbours
    // survive.
    for (int code = 190; code <= 220; ++code) ui::key_set_add(code);
    ui::key_set_remove_range(193, 215);
    EXPECT_EQ(ui::key_set_has(192), 1);
    EXPECT_EQ(ui::key_set_has(193), 0);
    EXPECT_EQ(ui::key_set_has(215), 0);
    EXPECT_EQ(ui::key_set_has(216), 1);
}

TEST_F(KeySet, ClearEmptiesTheSet) {
    ui::key_set_add('Y');
    ui::key_set_add(27);
    ui::key_set_clear();
    for (int code = 0; code < 256; ++code) EXPECT_EQ(ui::key_set_has(code), 0) << code;
}

} // namespace
