/*
 * Checks the lookup of BIOS keys by name and by character against character and scan code pairs
 * written out here. expected_keys builds the full list of named keys, partly from a table and
 * partly by counting up from the first scan code of a group. The first test compares that list
 * with the program's in both directions, so a name added to the program must be added here too.
 * The remaining tests cover what the list leaves out: upper case, altpad numbers and printable
 * characters.
 */
#include "host/bios_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using host::BiosKey;

namespace {

// What the keyboard BIOS of a US keyboard stores for each named key.
std::map<std::string, BiosKey> expected_keys() {
    // Each pair is {character, scan}. Keys without a character have 0 there and are told apart by
    // the scan code. ctrl-break is {0, 0}, so a zero pair is a valid key and does not mean "not
    // found".
    std::map<std::string, BiosKey> m = {
        {"enter", {0x0D, 0x1C}},     {"esc", {0x1B, 0x01}},        {"space", {0x20, 0x39}},
        {"tab", {0x09, 0x0F}},       {"backtab", {0x00, 0x0F}},    {"shift-tab", {0x00, 0x0F}},
        {"bksp", {0x08, 0x0E}},      {"backspace", {0x08, 0x0E}},  {"up", {0x00, 0x48}},
        {"down", {0x00, 0x50}},      {"left", {0x00, 0x4B}},       {"right", {0x00, 0x4D}},
        {"home", {0x00, 0x47}},      {"end", {0x00, 0x4F}},        {"pgup", {0x00, 0x49}},
        {"pgdn", {0x00, 0x51}},      {"ins", {0x00, 0x52}},        {"del", {0x00, 0x53}},
        {"alt-0", {0x00, 0x81}},     {"alt-minus", {0x00, 0x82}},  {"alt-equals", {0x00, 0x83}},
        {"ctrl-left", {0x00, 0x73}}, {"ctrl-right", {0x00, 0x74}}, {"ctrl-end", {0x00, 0x75}},
        {"ctrl-pgdn", {0x00, 0x76}}, {"ctrl-home", {0x00, 0x77}},  {"ctrl-pgup", {0x00, 0x84}},
        {"ctrl-prtsc", {0x00, 0x72}}, {"ctrl-break", {0x00, 0x00}},
    };
    // Each group has ten scan codes in a row: f1 to f10 are 0x3B to 0x44, with shift 0x54 to 0x5D,
    // with ctrl 0x5E to 0x67 and with alt 0x68 to 0x71.
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        m["f" + n] = {0x00, static_cast<uint8_t>(0x3B + i - 1)};
        m["shift-f" + n] = {0x00, static_cast<uint8_t>(0x54 + i - 1)};
        m["ctrl-f" + n] = {0x00, static_cast<uint8_t>(0x5E + i - 1)};
        m["alt-f" + n] = {0x00, static_cast<uint8_t>(0x68 + i - 1)};
    }
    // alt-1 to alt-9 take 0x78 to 0x80. alt-0 follows at 0x81, after 9 as on the keyboard, so it
    // stands in the table above.
    for (int i = 1; i <= 9; ++i) m["alt-" + std::to_string(i)] = {0x00, static_cast<uint8_t>(0x78 + i - 1)};
    // The letter keys' scan codes, row by row of the keyboard.
    const std::map<char, uint8_t> letter_scan = {
        {'q', 0x10}, {'w', 0x11}, {'e', 0x12}, {'r', 0x13}, {'t', 0x14}, {'y', 0x15}, {'u', 0x16},
        {'i', 0x17}, {'o', 0x18}, {'p', 0x19}, {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21},
        {'g', 0x22}, {'h', 0x23}, {'j', 0x24}, {'k', 0x25}, {'l', 0x26}, {'z', 0x2C}, {'x', 0x2D},
        {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30}, {'n', 0x31}, {'m', 0x32},
    };
    // With alt the character is 0; with ctrl it is the letter's place in the alphabet. ctrl-m
    // becomes {0x0D, 0x32}, which differs from enter only in the scan code.
    for (const auto& [letter, scan] : letter_scan) {
        m[std::string("alt-") + letter] = {0x00, scan};
        m[std::string("ctrl-") + letter] = {static_cast<uint8_t>(letter - 'a' + 1), scan};
    }
    return m;
}

} // namespace

TEST(BiosKeys, EveryNameGivesTheBiosPairOfAUsKeyboard) {
    const auto expected = expected_keys();
    for (const auto& [name, key] : expected) {
        const auto got = host::bios_key_by_name(name);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(got->character, key.character) << name;
        EXPECT_EQ(got->scan, key.scan) << name;
    }
    // No name in the table that the facts above do not cover.
    for (const auto& named : host::bios_key_names())
        EXPECT_TRUE(expected.count(std::string(named.name))) << named.name;
}

TEST(BiosKeys, NamesAreTakenInEitherCase) {
    EXPECT_EQ(host::bios_key_by_name("Enter"), (BiosKey{0x0D, 0x1C}));
    EXPECT_EQ(host::bios_key_by_name("ALT-X"), (BiosKey{0x00, 0x2D}));
}

TEST(BiosKeys, AltpadTypesTheCharacterWithScanCodeZero) {
    EXPECT_EQ(host::bios_key_by_name("altpad-65"), (BiosKey{65, 0}));
    EXPECT_EQ(host::bios_key_by_name("altpad-255"), (BiosKey{255, 0}));
    EXPECT_EQ(host::bios_key_by_name("altpad-1"), (BiosKey{1, 0}));
    // Numbers outside 1 to 255, a missing number, a trailing letter and a sign are refused
    // outright, not clipped or read in part.
    for (const char* bad : {"altpad-0", "altpad-256", "altpad-", "altpad-6a", "altpad-1000", "altpad--1"})
        EXPECT_FALSE(host::bios_key_by_name(bad)) << bad;
}

// A shifted character shares the scan code of its key: '1' and '!' both give 0x02.
TEST(BiosKeys, PrintableCharactersCarryTheirKeysScanCode) {
    struct Case {
        char c;
        uint8_t scan;
    };
    const Case cases[] = {
        {'a', 0x1E}, {'A', 0x1E}, {'Y', 0x15}, {'m', 0x32}, {'1', 0x02}, {'!', 0x02}, {'5', 0x06},
        {'0', 0x0B}, {')', 0x0B}, {'-', 0x0C}, {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D}, {'[', 0x1A},
        {'}', 0x1B}, {';', 0x27}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B},
        {',', 0x33}, {'>', 0x34}, {'/', 0x35}, {'?', 0x35}, {' ', 0x39}, {'$', 0x05}, {'.', 0x34},
    };
    for (const Case& k : cases) {
        const auto got = host::bios_key_for_char(k.c);
        ASSERT_TRUE(got) << k.c;
        EXPECT_EQ(got->character, static_cast<uint8_t>(k.c)) << k.c;
        EXPECT_EQ(got->scan, k.scan) << k.c;
    }
    // Every printable character has a key.
    for (int c = 0x20; c <= 0x7E; ++c) {
        const auto got = host::bios_key_for_char(static_cast<char>(c));
        ASSERT_TRUE(got) << c;
        // A scan code of 0 would make a typed character look like an altpad one: 'A' is {65,
        // 0x1E}, altpad-65 is {65, 0}.
        EXPECT_NE(got->scan, 0) << c;
    }
    // These lie just outside the printable range or far above it; '\xE9' is negative where char is
    // signed and must still give no key.
    EXPECT_FALSE(host::bios_key_for_char('\n'));
    EXPECT_FALSE(host::bios_key_for_char('\x7F'));
    EXPECT_FALSE(host::bios_key_for_char('\xE9'));
}
