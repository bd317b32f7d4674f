/*
 * Checks how a BIOS keystroke, a character byte and a scan code, becomes one key code, first
 * through key_translate and the extended key table, then through key_read on a simulated machine.
 * A character with a scan code passes unchanged, and a character without one gets 256 added. A
 * zero character sends the scan code to the table, except that two zero bytes give 224. The result
 * 0 means that the key has no code.
 */
#include "support/fake_host.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct TranslationCase {
    uint8_t character;
    uint8_t scan;
    int code;
    const char* what;
};

// Rows with a zero character sample the ends of each run in the table and the scan codes just
// outside. F1 to F10, for example, run from scan 59 to 68 and give 128 to 137.
constexpr TranslationCase translation_cases[] = {
    {0, 0, 224, "Ctrl-Break: both bytes 0"},
    {'A', 0, 321, "Alt + keypad 6 5"},
    {0xE0, 0, 256 + 0xE0, "Alt + keypad 2 2 4"},
    {'a', 30, 'a', "letters come as typed"},
    {'A', 30, 'A', "letters come as typed"},
    {13, 28, 13, "Enter"},
    {27, 1, 27, "Esc"},
    {0xE0, 72, 0xE0, "a character byte wins over the scan code"},
    {0, 15, 219, "Shift-Tab"},
    {0, 59, 128, "F1"},
    {0, 68, 137, "F10"},
    {0, 71, 168, "Home"},
    {0, 72, 172, "Up"},
    {0, 73, 174, "PgUp"},
    {0, 75, 170, "Left"},
    {0, 77, 171, "Right"},
    {0, 79, 169, "End"},
    {0, 80, 173, "Down"},
    {0, 81, 175, "PgDn"},
    {0, 82, 222, "Ins"},
    {0, 83, 223, "Del"},
    {0, 84, 138, "Shift-F1"},
    {0, 93, 147, "Shift-F10"},
    {0, 94, 148, "Ctrl-F1"},
    {0, 103, 157, "Ctrl-F10"},
    {0, 104, 158, "Alt-F1"},
    {0, 113, 167, "Alt-F10"},
    {0, 114, 225, "Ctrl-PrtSc"},
    {0, 115, 234, "Ctrl-Left"},
    {0, 116, 235, "Ctrl-Right"},
    {0, 117, 233, "Ctrl-End"},
    {0, 118, 239, "Ctrl-PgDn"},
    {0, 119, 232, "Ctrl-Home"},
    {0, 120, 177, "Alt-1"},
    {0, 128, 185, "Alt-9"},
    {0, 129, 176, "Alt-0"},
    {0, 130, 220, "Alt-minus"},
    {0, 131, 221, "Alt-equals"},
    {0, 132, 238, "Ctrl-PgUp"},
    {0, 16, 209, "Alt-Q"},
    {0, 25, 208, "Alt-P"},
    {0, 30, 193, "Alt-A"},
    {0, 38, 204, "Alt-L"},
    {0, 44, 218, "Alt-Z"},
    {0, 50, 205, "Alt-M"},
    {0, 1, 0, "a scan code without an entry"},
    {0, 26, 0, "between the letter rows"},
    {0, 133, 0, "just beyond the table"},
    {0, 255, 0, "far beyond the table"},
};

TEST(KeyTranslation, BiosKeystrokesGiveTheirKeyCodes) {
    for (const auto& c : translation_cases)
        EXPECT_EQ(ui::key_translate(c.character, c.scan), c.code)
            << c.what << " (" << int(c.character) << ", " << int(c.scan) << ")";
}

TEST(KeyTranslation, EveryAltLetterHasExactlyOneScanCode) {
    // A multiset keeps duplicates, so a letter reached from two scan codes fails as surely as a
    // missing one. Alt-A to Alt-Z are 193 to 218 in alphabetical order, although their scan codes
    // follow the keyboard rows.
    std::multiset<int> alt_codes;
    for (int scan = 0; scan < ui::extended_key_count; ++scan) {
        const int code = ui::extended_key_code(static_cast<uint8_t>(scan));
        if (code >= 193 && code <= 218) alt_codes.insert(code);
    }
    for (int code = 193; code <= 218; ++code) EXPECT_EQ(alt_codes.count(code), 1u) << code;
}

TEST(KeyTranslation, ExtendedCodesLieInTheExtendedRange) {
    // The loop covers every byte value, so scan codes beyond the table are looked up too and must
    // give 0 or a code in range.
    for (int scan = 0; scan < 256; ++scan) {
        const int code = ui::extended_key_code(static_cast<uint8_t>(scan));
        if (code != 0) {
            EXPECT_GE(code, 128) << scan;
            EXPECT_LE(code, 239) << scan;
        }
    }
}

TEST(KeyRead, ReadsThroughTheKeyboardBios) {
    test_support::FakeHost host;
    test_support::fresh_machine(host);
    // The third key has neither a character nor a table entry, and key_read returns 0 for it
    // instead of waiting for the next key.
    host.keys = {{0, 0}, {'A', 0}, {0, 140}, {'y', 21}};
    EXPECT_EQ(ui::key_read(), 224);
    EXPECT_EQ(ui::key_read(), 321);
    EXPECT_EQ(ui::key_read(), 0);
    EXPECT_EQ(ui::key_read(), 'y');
}

TEST(KeyRead, ReadyLooksWithoutTakingAndFlushEmpties) {
    test_support::FakeHost host;
    test_support::fresh_machine(host);
    EXPECT_EQ(ui::key_ready(), 0);
    pc::keyboard_push('x', 45);
    pc::keyboard_push(0, 59);
    EXPECT_EQ(ui::key_ready(), 1);
    // The second call would fail if the first had taken a key; the pending count then confirms
    // that both are still there.
    EXPECT_EQ(ui::key_ready(), 1);
    EXPECT_EQ(pc::keyboard_pending(), 2u);
    ui::key_flush();
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    EXPECT_EQ(ui::key_ready(), 0);
}

} // namespace
