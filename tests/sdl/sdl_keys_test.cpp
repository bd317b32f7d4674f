// The window's US keyboard: (SDL scancode, modifiers) to the BIOS (character, scan code)
// that interrupt 16h function 0 returns, without opening a window.
#include "host/sdl_keys.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using host::BiosKey;
using host::KeyMods;

// Builds the modifier state from a compact string, starting from a default KeyMods and only
// setting flags. Case matters: "c" is Ctrl while "C" is Caps Lock, so "cC" sets both. The order of
// letters and repeats make no difference.
KeyMods mods(const std::string& m) {
    KeyMods k;
    for (char c : m) {
        switch (c) {
        case 's': k.shift = true; break;
        case 'c': k.ctrl = true; break;
        case 'a': k.alt = true; break;
        case 'C': k.caps_lock = true; break;
        case 'N': k.num_lock = true; break;
        // An unknown letter is ignored without failing, so a mistyped modifier in a table row
        // tests the key with that modifier off.
        default: break;
        }
    }
    return k;
}

// One independent key press. The character is an int so that -1 stays distinct from every byte
// value; 0 cannot mean "nothing" because cursor and function keys return character 0.
struct Case {
    const char* what;
    SDL_Scancode sc;
    const char* mods;      // s Shift, c Ctrl, a Alt, C Caps Lock, N Num Lock
    int character;         // -1: no keystroke
    // Not compared when character is `no`; those rows put 0 here as a filler.
    int scan;
};

constexpr int no = -1;

// Each row goes through translate_key by itself, so nothing carries over from the row before;
// sequences that need memory, such as Alt with keypad digits, are in the Step tests below. Scan
// codes shift by a fixed amount per plane: F1 is 3Bh, plus 19h with Shift gives 54h, plus 23h with
// Ctrl gives 5Eh, plus 2Dh with Alt gives 68h. Alt with the top row adds 76h, so the 1 key's 02h
// becomes 78h.
const Case cases[] = {
    // Letters, Shift and Caps Lock.
    {"a", SDL_SCANCODE_A, "", 'a', 0x1E},
    {"Shift-a", SDL_SCANCODE_A, "s", 'A', 0x1E},
    {"Caps a", SDL_SCANCODE_A, "C", 'A', 0x1E},
    {"Caps Shift a", SDL_SCANCODE_A, "Cs", 'a', 0x1E},
    {"q top row", SDL_SCANCODE_Q, "", 'q', 0x10},
    {"p", SDL_SCANCODE_P, "", 'p', 0x19},
    {"l", SDL_SCANCODE_L, "", 'l', 0x26},
    {"z", SDL_SCANCODE_Z, "", 'z', 0x2C},
    {"Shift-M", SDL_SCANCODE_M, "s", 'M', 0x32},
    // Digits and punctuation: Caps Lock leaves them alone.
    {"1", SDL_SCANCODE_1, "", '1', 0x02},
    {"Caps 1", SDL_SCANCODE_1, "C", '1', 0x02},
    {"Shift-1", SDL_SCANCODE_1, "s", '!', 0x02},
    {"Shift-2", SDL_SCANCODE_2, "s", '@', 0x03},
    {"Shift-6", SDL_SCANCODE_6, "s", '^', 0x07},
    {"0", SDL_SCANCODE_0, "", '0', 0x0B},
    {"Shift-0", SDL_SCANCODE_0, "s", ')', 0x0B},
    {"minus", SDL_SCANCODE_MINUS, "", '-', 0x0C},
    {"underscore", SDL_SCANCODE_MINUS, "s", '_', 0x0C},
    {"equals", SDL_SCANCODE_EQUALS, "", '=', 0x0D},
    {"plus", SDL_SCANCODE_EQUALS, "s", '+', 0x0D},
    {"[", SDL_SCANCODE_LEFTBRACKET, "", '[', 0x1A},
    {"}", SDL_SCANCODE_RIGHTBRACKET, "s", '}', 0x1B},
    {";", SDL_SCANCODE_SEMICOLON, "", ';', 0x27},
    {":", SDL_SCANCODE_SEMICOLON, "s", ':', 0x27},
    {"'", SDL_SCANCODE_APOSTROPHE, "", '\'', 0x28},
    {"\"", SDL_SCANCODE_APOSTROPHE, "s", '"', 0x28},
    {"`", SDL_SCANCODE_GRAVE, "", '`', 0x29},
    {"~", SDL_SCANCODE_GRAVE, "s", '~', 0x29},
    {"backslash", SDL_SCANCODE_BACKSLASH, "", '\\', 0x2B},
    {"pipe", SDL_SCANCODE_BACKSLASH, "s", '|', 0x2B},
    {",", SDL_SCANCODE_COMMA, "", ',', 0x33},
    {"<", SDL_SCANCODE_COMMA, "s", '<', 0x33},
    {".", SDL_SCANCODE_PERIOD, "", '.', 0x34},
    {"?", SDL_SCANCODE_SLASH, "s", '?', 0x35},
    {"Space", SDL_SCANCODE_SPACE, "", ' ', 0x39},
    // Control keys.
    {"Enter", SDL_SCANCODE_RETURN, "", 0x0D, 0x1C},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, "", 0x0D, 0x1C},
    {"Ctrl-Enter", SDL_SCANCODE_RETURN, "c", 0x0A, 0x1C},
    {"Esc", SDL_SCANCODE_ESCAPE, "", 0x1B, 0x01},
    {"Backspace", SDL_SCANCODE_BACKSPACE, "", 0x08, 0x0E},
    {"Ctrl-Backspace", SDL_SCANCODE_BACKSPACE, "c", 0x7F, 0x0E},
    {"Tab", SDL_SCANCODE_TAB, "", 0x09, 0x0F},
    {"Shift-Tab", SDL_SCANCODE_TAB, "s", 0x00, 0x0F},
    // Grey cursor keys, whatever Shift and Num Lock say.
    {"Up", SDL_SCANCODE_UP, "", 0, 0x48},
    {"Down", SDL_SCANCODE_DOWN, "N", 0, 0x50},
    {"Left", SDL_SCANCODE_LEFT, "s", 0, 0x4B},
    {"Right", SDL_SCANCODE_RIGHT, "", 0, 0x4D},
    {"Home", SDL_SCANCODE_HOME, "", 0, 0x47},
    {"End", SDL_SCANCODE_END, "", 0, 0x4F},
    {"PgUp", SDL_SCANCODE_PAGEUP, "", 0, 0x49},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, "", 0, 0x51},
    {"Ins", SDL_SCANCODE_INSERT, "", 0, 0x52},
    {"Del", SDL_SCANCODE_DELETE, "", 0, 0x53},
    // Keypad: cursor codes, digits with Num Lock (Shift inverts).
    {"keypad 8 no lock", SDL_SCANCODE_KP_8, "", 0, 0x48},
    {"keypad 8 Num Lock", SDL_SCANCODE_KP_8, "N", '8', 0x48},
    {"keypad 8 Shift", SDL_SCANCODE_KP_8, "s", '8', 0x48},
    {"keypad 8 Num Lock Shift", SDL_SCANCODE_KP_8, "Ns", 0, 0x48},
    {"keypad 0 is Ins", SDL_SCANCODE_KP_0, "", 0, 0x52},
    {"keypad . is Del", SDL_SCANCODE_KP_PERIOD, "", 0, 0x53},
    {"keypad . Num Lock", SDL_SCANCODE_KP_PERIOD, "N", '.', 0x53},
    {"keypad 5 no lock", SDL_SCANCODE_KP_5, "", no, 0},
    {"keypad 5 Num Lock", SDL_SCANCODE_KP_5, "N", '5', 0x4C},
    {"keypad minus", SDL_SCANCODE_KP_MINUS, "", '-', 0x4A},
    {"keypad plus", SDL_SCANCODE_KP_PLUS, "", '+', 0x4E},
    {"keypad star", SDL_SCANCODE_KP_MULTIPLY, "", '*', 0x37},
    {"keypad slash", SDL_SCANCODE_KP_DIVIDE, "", '/', 0x35},
    // Function keys and their shifted planes.
    {"F1", SDL_SCANCODE_F1, "", 0, 0x3B},
    {"F10", SDL_SCANCODE_F10, "", 0, 0x44},
    {"Shift-F1", SDL_SCANCODE_F1, "s", 0, 0x54},
    {"Shift-F10", SDL_SCANCODE_F10, "s", 0, 0x5D},
    {"Ctrl-F1", SDL_SCANCODE_F1, "c", 0, 0x5E},
    {"Ctrl-F10", SDL_SCANCODE_F10, "c", 0, 0x67},
    {"Alt-F1", SDL_SCANCODE_F1, "a", 0, 0x68},
    {"Alt-F10", SDL_SCANCODE_F10, "a", 0, 0x71},
    {"F12 is no key of this keyboard", SDL_SCANCODE_F12, "", no, 0},
    // Alt: letters by their scan code, digits 78h..81h, minus and equals.
    {"Alt-A", SDL_SCANCODE_A, "a", 0, 0x1E},
    {"Alt-Q", SDL_SCANCODE_Q, "a", 0, 0x10},
    {"Alt-M", SDL_SCANCODE_M, "a", 0, 0x32},
    {"Alt-Shift-W", SDL_SCANCODE_W, "as", 0, 0x11},
    {"Ctrl-Alt-X is Alt-X", SDL_SCANCODE_X, "ca", 0, 0x2D},
    {"Alt-1", SDL_SCANCODE_1, "a", 0, 0x78},
    {"Alt-9", SDL_SCANCODE_9, "a", 0, 0x80},
    {"Alt-0", SDL_SCANCODE_0, "a", 0, 0x81},
    {"Alt-minus", SDL_SCANCODE_MINUS, "a", 0, 0x82},
    {"Alt-equals", SDL_SCANCODE_EQUALS, "a", 0, 0x83},
    {"Alt-Space", SDL_SCANCODE_SPACE, "a", ' ', 0x39},
    {"Alt-Esc dropped", SDL_SCANCODE_ESCAPE, "a", no, 0},
    {"Alt-Tab dropped", SDL_SCANCODE_TAB, "a", no, 0},
    {"Alt-Up dropped", SDL_SCANCODE_UP, "a", no, 0},
    // Ctrl: letters 01h..1Ah, the cursor plane, PrtSc, Break.
    {"Ctrl-A", SDL_SCANCODE_A, "c", 0x01, 0x1E},
    {"Ctrl-Z", SDL_SCANCODE_Z, "c", 0x1A, 0x2C},
    {"Ctrl-Shift-C", SDL_SCANCODE_C, "cs", 0x03, 0x2E},
    {"Ctrl-Caps-C", SDL_SCANCODE_C, "cC", 0x03, 0x2E},
    {"Ctrl-2", SDL_SCANCODE_2, "c", 0x00, 0x03},
    {"Ctrl-6", SDL_SCANCODE_6, "c", 0x1E, 0x07},
    {"Ctrl-minus", SDL_SCANCODE_MINUS, "c", 0x1F, 0x0C},
    {"Ctrl-[", SDL_SCANCODE_LEFTBRACKET, "c", 0x1B, 0x1A},
    {"Ctrl-backslash", SDL_SCANCODE_BACKSLASH, "c", 0x1C, 0x2B},
    {"Ctrl-1 dropped", SDL_SCANCODE_1, "c", no, 0},
    {"Ctrl-Left", SDL_SCANCODE_LEFT, "c", 0, 0x73},
    {"Ctrl-Right", SDL_SCANCODE_RIGHT, "c", 0, 0x74},
    {"Ctrl-End", SDL_SCANCODE_END, "c", 0, 0x75},
    {"Ctrl-PgDn", SDL_SCANCODE_PAGEDOWN, "c", 0, 0x76},
    {"Ctrl-Home", SDL_SCANCODE_HOME, "c", 0, 0x77},
    {"Ctrl-PgUp", SDL_SCANCODE_PAGEUP, "c", 0, 0x84},
    {"Ctrl-keypad Left", SDL_SCANCODE_KP_4, "c", 0, 0x73},
    {"Ctrl-keypad PgUp", SDL_SCANCODE_KP_9, "cN", 0, 0x84},
    {"Ctrl-Up dropped", SDL_SCANCODE_UP, "c", no, 0},
    {"Ctrl-PrtSc", SDL_SCANCODE_PRINTSCREEN, "c", 0, 0x72},
    {"PrtSc alone", SDL_SCANCODE_PRINTSCREEN, "", no, 0},
    {"Ctrl-Break", SDL_SCANCODE_PAUSE, "c", 0, 0},
    {"Ctrl-Scroll Lock is Break", SDL_SCANCODE_SCROLLLOCK, "c", 0, 0},
    {"Pause alone", SDL_SCANCODE_PAUSE, "", no, 0},
    // Modifiers and locks alone give nothing.
    {"Shift alone", SDL_SCANCODE_LSHIFT, "s", no, 0},
    {"Alt alone", SDL_SCANCODE_LALT, "a", no, 0},
    {"Caps Lock alone", SDL_SCANCODE_CAPSLOCK, "", no, 0},
};

TEST(SdlKeys, EveryKeyAndCombination) {
    for (const Case& c : cases) {
        // Puts the row's name into any failure message, since all the rows share the same
        // assertions.
        SCOPED_TRACE(c.what);
        const auto got = host::translate_key(c.sc, mods(c.mods));
        if (c.character == no) {
            EXPECT_FALSE(got.has_value());
            // Goes on before the comparisons, because there is no keystroke to dereference.
            continue;
        }
        // A fatal check: it leaves the test before the empty optional is read, so the rows after a
        // missing keystroke are not run.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->character, c.character);
        EXPECT_EQ(got->scan, c.scan);
    }
}

TEST(SdlKeys, ModifiersFromSdl) {
    // Mixes right Shift, left Ctrl and right Alt, so one side's bit must be enough to set each
    // flag; SDL has separate bits for the left and right keys.
    const KeyMods k = host::key_mods_from_sdl(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_CAPS | KMOD_NUM);
    EXPECT_TRUE(k.shift && k.ctrl && k.alt && k.caps_lock && k.num_lock);
    // The opposite case, where no bit set must leave every flag clear, catches a conversion that
    // sets a flag regardless of its input.
    const KeyMods none = host::key_mods_from_sdl(KMOD_NONE);
    EXPECT_FALSE(none.shift || none.ctrl || none.alt || none.caps_lock || none.num_lock);
}

TEST(SdlKeys, FullScreenToggleIsNoKeyOfTheProgram) {
    EXPECT_TRUE(host::is_fullscreen_toggle(SDL_SCANCODE_F11, mods("")));
    EXPECT_TRUE(host::is_fullscreen_toggle(SDL_SCANCODE_RETURN, mods("a")));
    EXPECT_TRUE(host::is_fullscreen_toggle(SDL_SCANCODE_KP_ENTER, mods("a")));
    // Enter toggles only together with Alt; by itself it must still reach the program as 0Dh.
    EXPECT_FALSE(host::is_fullscreen_toggle(SDL_SCANCODE_RETURN, mods("")));
    EXPECT_FALSE(host::is_fullscreen_toggle(SDL_SCANCODE_F10, mods("")));
    // Neither toggle is a keystroke the BIOS would hand to the program.
    EXPECT_FALSE(host::translate_key(SDL_SCANCODE_F11, mods("")).has_value());
    EXPECT_FALSE(host::translate_key(SDL_SCANCODE_RETURN, mods("a")).has_value());
}

// Key events in order: (down?, scancode, mods) with what each stores.
struct Step {
    bool down;
    SDL_Scancode sc;
    // The modifiers as they stand at this event, passed in with it. In the sequences where Alt is
    // released its flag is already off, so the translator has to remember the entry by itself.
    const char* mods;
    int character;   // no: nothing stored
    int scan;
};

// Plays one sequence into a fresh KeyTranslator. State carries from step to step, as Alt entry
// needs, but not from one call to the next.
void run_steps(const char* what, std::initializer_list<Step> steps) {
    SCOPED_TRACE(what);
    host::KeyTranslator t;
    int i = 0;
    for (const Step& s : steps) {
        // Adds the step's index, counted from 0, beneath the sequence's name in a failure message.
        SCOPED_TRACE(i++);
        const auto got = s.down ? t.key_down(s.sc, mods(s.mods)) : t.key_up(s.sc, mods(s.mods));
        if (s.character == no) {
            EXPECT_FALSE(got.has_value());
        } else {
            // On failure this returns from run_steps only; the calling test goes on with its next
            // sequence.
            ASSERT_TRUE(got.has_value());
            // Compares character and scan code together. The casts narrow the table's ints to
            // bytes; `no` has been handled above and never gets here.
            EXPECT_EQ(*got, (BiosKey{static_cast<uint8_t>(s.character), static_cast<uint8_t>(s.scan)}));
        }
    }
}

// Digits typed on the keypad while Alt is down store nothing themselves; they build a decimal
// number that comes out as one character when Alt is released. In the first sequence 6 and then 5
// give 6 * 10 + 5 = 65, which is 'A', and releasing the 6 key in between does not end the entry.
TEST(SdlKeys, AltWithKeypadDigits) {
    run_steps("Alt 6 5 gives 'A' with scan code 0 on release",
              {{true, SDL_SCANCODE_LALT, "a", no, 0},
               {true, SDL_SCANCODE_KP_6, "a", no, 0},
               {false, SDL_SCANCODE_KP_6, "a", no, 0},
               {true, SDL_SCANCODE_KP_5, "a", no, 0},
               {false, SDL_SCANCODE_LALT, "", 'A', 0}});
    // 3, 0, 0 builds 300, and 300 - 256 leaves 44. Num Lock is on here, which without Alt would
    // turn these keys into ordinary digits.
    run_steps("the value is taken mod 256, Num Lock or not",
              {{true, SDL_SCANCODE_RALT, "a", no, 0},
               {true, SDL_SCANCODE_KP_3, "aN", no, 0},
               {true, SDL_SCANCODE_KP_0, "aN", no, 0},
               {true, SDL_SCANCODE_KP_0, "aN", no, 0},
               {false, SDL_SCANCODE_RALT, "N", 300 % 256, 0}});
    // The two 2s arrive with no release between them, and each key-down counts as a digit. The
    // result is above 127, so it also checks that the high bit survives.
    run_steps("Alt 2 2 5 gives 225",
              {{true, SDL_SCANCODE_LALT, "a", no, 0},
               {true, SDL_SCANCODE_KP_2, "a", no, 0},
               {true, SDL_SCANCODE_KP_2, "a", no, 0},
               {true, SDL_SCANCODE_KP_5, "a", no, 0},
               {false, SDL_SCANCODE_LALT, "", 225, 0}});
    // The result would be character 0 with scan code 0, the same pair the table expects for
    // Ctrl-Break.
    run_steps("Alt 0 stores nothing (it would read as Ctrl-Break)",
              {{true, SDL_SCANCODE_LALT, "a", no, 0},
               {true, SDL_SCANCODE_KP_0, "a", no, 0},
               {false, SDL_SCANCODE_LALT, "", no, 0}});
    run_steps("Alt alone stores nothing",
              {{true, SDL_SCANCODE_LALT, "a", no, 0}, {false, SDL_SCANCODE_LALT, "", no, 0}});
    // X still returns its own Alt-X keystroke and throws away the 6. The 5 then starts a new
    // number, so the release gives 5 and not 65.
    run_steps("another key in between cancels the entry",
              {{true, SDL_SCANCODE_LALT, "a", no, 0},
               {true, SDL_SCANCODE_KP_6, "a", no, 0},
               {true, SDL_SCANCODE_X, "a", 0, 0x2D},
               {true, SDL_SCANCODE_KP_5, "a", no, 0},
               {false, SDL_SCANCODE_LALT, "", 5, 0}});
    // The top-row 6 has scan code 07h, and 07h + 76h = 7Dh. It is stored at once, so nothing is
    // left for the release of Alt.
    run_steps("grey digits with Alt are Alt-digit keys, not an entry",
              {{true, SDL_SCANCODE_LALT, "a", no, 0},
               {true, SDL_SCANCODE_6, "a", 0, 0x7D},
               {false, SDL_SCANCODE_LALT, "", no, 0}});
    // The 6 is stored when pressed and must not also be collected, so the later Alt release has
    // nothing to give.
    run_steps("keypad digits without Alt are ordinary keys",
              {{true, SDL_SCANCODE_KP_6, "N", '6', 0x4D}, {false, SDL_SCANCODE_LALT, "", no, 0}});
    // A Step can only be a key going down or up, so this sequence checks the half-typed entry
    // alone. The translator below repeats it and adds the loss of focus.
    run_steps("losing the focus drops a half-typed entry",
              {{true, SDL_SCANCODE_LALT, "a", no, 0}, {true, SDL_SCANCODE_KP_6, "a", no, 0}});
    host::KeyTranslator t;
    t.key_down(SDL_SCANCODE_LALT, mods("a"));
    t.key_down(SDL_SCANCODE_KP_6, mods("a"));
    // Without this call the release below would end the entry and return character 6.
    t.focus_lost();
    EXPECT_FALSE(t.key_up(SDL_SCANCODE_LALT, mods("")).has_value());
}

// A held key shows up as repeated key_down calls with no key_up between them. The translator must
// not filter these as duplicates, or holding Down would move only one step.
TEST(SdlKeys, KeyRepeatStoresEachRepeat) {
    host::KeyTranslator t;
    for (int i = 0; i < 3; ++i) {
        const auto k = t.key_down(SDL_SCANCODE_DOWN, mods(""));
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->scan, 0x50);
    }
}

} // namespace
