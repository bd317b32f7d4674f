#include "host/sdl_keys.h"

#include <SDL_keycode.h>

#include <array>

namespace host {

namespace {

// A row of the US keyboard: the BIOS word (scan code << 8 | character) for the key alone,
// with Shift, with Ctrl and with Alt. `none` is a combination that the BIOS drops
// (function 0 hands out no extended-keyboard codes such as Alt-Enter or Ctrl-Up).
constexpr uint16_t none = 0xFFFF;

enum class Kind : uint8_t {
    plain,
    letter,  // Caps Lock swaps the normal and shifted forms
    keypad,  // Num Lock swaps them; a digit with Alt belongs to the Alt-keypad entry
};

struct KeyRow {
    SDL_Scancode sdl;
    Kind kind;
    uint16_t normal, shifted, ctrl, alt;
};

constexpr uint16_t w(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

constexpr KeyRow letter(SDL_Scancode sdl, uint8_t scan, char lower) {
    const auto lo = static_cast<uint8_t>(lower);
    const auto up = static_cast<uint8_t>(lower - 'a' + 'A');
    return {sdl, Kind::letter, w(scan, lo), w(scan, up), w(scan, static_cast<uint8_t>(lower - 'a' + 1)),
            w(scan, 0)};
}

constexpr KeyRow plain(SDL_Scancode sdl, uint16_t normal, uint16_t shifted, uint16_t ctrl, uint16_t alt) {
    return {sdl, Kind::plain, normal, shifted, ctrl, alt};
}

// Keypad keys: `cursor` without Num Lock, `digit` with it (Shift inverts either).
constexpr KeyRow keypad(SDL_Scancode sdl, uint16_t cursor, uint16_t digit, uint16_t ctrl) {
    return {sdl, Kind::keypad, cursor, digit, ctrl, none};
}

constexpr uint16_t fkey(int n, int base) { return w(static_cast<uint8_t>(base + n - 1), 0); }
constexpr KeyRow function_key(SDL_Scancode sdl, int n) {
    return plain(sdl, fkey(n, 0x3B), fkey(n, 0x54), fkey(n, 0x5E), fkey(n, 0x68));
}

constexpr std::array key_table{
    // Letters: Ctrl gives 01h..1Ah, Alt gives 00h, both with the letter's scan code.
    letter(SDL_SCANCODE_Q, 0x10, 'q'), letter(SDL_SCANCODE_W, 0x11, 'w'),
    letter(SDL_SCANCODE_E, 0x12, 'e'), letter(SDL_SCANCODE_R, 0x13, 'r'),
    letter(SDL_SCANCODE_T, 0x14, 't'), letter(SDL_SCANCODE_Y, 0x15, 'y'),
    letter(SDL_SCANCODE_U, 0x16, 'u'), letter(SDL_SCANCODE_I, 0x17, 'i'),
    letter(SDL_SCANCODE_O, 0x18, 'o'), letter(SDL_SCANCODE_P, 0x19, 'p'),
    letter(SDL_SCANCODE_A, 0x1E, 'a'), letter(SDL_SCANCODE_S, 0x1F, 's'),
    letter(SDL_SCANCODE_D, 0x20, 'd'), letter(SDL_SCANCODE_F, 0x21, 'f'),
    letter(SDL_SCANCODE_G, 0x22, 'g'), letter(SDL_SCANCODE_H, 0x23, 'h'),
    letter(SDL_SCANCODE_J, 0x24, 'j'), letter(SDL_SCANCODE_K, 0x25, 'k'),
    letter(SDL_SCANCODE_L, 0x26, 'l'), letter(SDL_SCANCODE_Z, 0x2C, 'z'),
    letter(SDL_SCANCODE_X, 0x2D, 'x'), letter(SDL_SCANCODE_C, 0x2E, 'c'),
    letter(SDL_SCANCODE_V, 0x2F, 'v'), letter(SDL_SCANCODE_B, 0x30, 'b'),
    letter(SDL_SCANCODE_N, 0x31, 'n'), letter(SDL_SCANCODE_M, 0x32, 'm'),

    // The digit row: Alt-1..Alt-0 are 78h..81h; of the Ctrl forms only Ctrl-2 (NUL) and
    // Ctrl-6 (RS) exist.
    plain(SDL_SCANCODE_1, w(0x02, '1'), w(0x02, '!'), none, w(0x78, 0)),
    plain(SDL_SCANCODE_2, w(0x03, '2'), w(0x03, '@'), w(0x03, 0x00), w(0x79, 0)),
    plain(SDL_SCANCODE_3, w(0x04, '3'), w(0x04, '#'), none, w(0x7A, 0)),
    plain(SDL_SCANCODE_4, w(0x05, '4'), w(0x05, '$'), none, w(0x7B, 0)),
    plain(SDL_SCANCODE_5, w(0x06, '5'), w(0x06, '%'), none, w(0x7C, 0)),
    plain(SDL_SCANCODE_6, w(0x07, '6'), w(0x07, '^'), w(0x07, 0x1E), w(0x7D, 0)),
    plain(SDL_SCANCODE_7, w(0x08, '7'), w(0x08, '&'), none, w(0x7E, 0)),
    plain(SDL_SCANCODE_8, w(0x09, '8'), w(0x09, '*'), none, w(0x7F, 0)),
    plain(SDL_SCANCODE_9, w(0x0A, '9'), w(0x0A, '('), none, w(0x80, 0)),
    plain(SDL_SCANCODE_0, w(0x0B, '0'), w(0x0B, ')'), none, w(0x81, 0)),
    plain(SDL_SCANCODE_MINUS, w(0x0C, '-'), w(0x0C, '_'), w(0x0C, 0x1F), w(0x82, 0)),
    plain(SDL_SCANCODE_EQUALS, w(0x0D, '='), w(0x0D, '+'), none, w(0x83, 0)),

    // Punctuation.
    plain(SDL_SCANCODE_LEFTBRACKET, w(0x1A, '['), w(0x1A, '{'), w(0x1A, 0x1B), none),
    plain(SDL_SCANCODE_RIGHTBRACKET, w(0x1B, ']'), w(0x1B, '}'), w(0x1B, 0x1D), none),
    plain(SDL_SCANCODE_SEMICOLON, w(0x27, ';'), w(0x27, ':'), none, none),
    plain(SDL_SCANCODE_APOSTROPHE, w(0x28, '\''), w(0x28, '"'), none, none),
    plain(SDL_SCANCODE_GRAVE, w(0x29, '`'), w(0x29, '~'), none, none),
    plain(SDL_SCANCODE_BACKSLASH, w(0x2B, '\\'), w(0x2B, '|'), w(0x2B, 0x1C), none),
    // ISO keyboards report the key next to Enter as "non-US hash"; on a US layout it is
    // the backslash key.
    plain(SDL_SCANCODE_NONUSHASH, w(0x2B, '\\'), w(0x2B, '|'), w(0x2B, 0x1C), none),
    plain(SDL_SCANCODE_COMMA, w(0x33, ','), w(0x33, '<'), none, none),
    plain(SDL_SCANCODE_PERIOD, w(0x34, '.'), w(0x34, '>'), none, none),
    plain(SDL_SCANCODE_SLASH, w(0x35, '/'), w(0x35, '?'), none, none),
    plain(SDL_SCANCODE_SPACE, w(0x39, ' '), w(0x39, ' '), w(0x39, ' '), w(0x39, ' ')),

    // Control keys.
    plain(SDL_SCANCODE_ESCAPE, w(0x01, 0x1B), w(0x01, 0x1B), w(0x01, 0x1B), none),
    plain(SDL_SCANCODE_BACKSPACE, w(0x0E, 0x08), w(0x0E, 0x08), w(0x0E, 0x7F), none),
    plain(SDL_SCANCODE_TAB, w(0x0F, 0x09), w(0x0F, 0x00), none, none),
    plain(SDL_SCANCODE_RETURN, w(0x1C, 0x0D), w(0x1C, 0x0D), w(0x1C, 0x0A), none),
    plain(SDL_SCANCODE_KP_ENTER, w(0x1C, 0x0D), w(0x1C, 0x0D), w(0x1C, 0x0A), none),
    // Ctrl-PrtSc; the key alone prints the screen, which is no keystroke.
    plain(SDL_SCANCODE_PRINTSCREEN, none, none, w(0x72, 0), none),
    // Ctrl-Break: both bytes 0. On the 84-key keyboard Break shares Scroll Lock.
    plain(SDL_SCANCODE_PAUSE, none, none, 0x0000, none),
    plain(SDL_SCANCODE_SCROLLLOCK, none, none, 0x0000, none),

    function_key(SDL_SCANCODE_F1, 1), function_key(SDL_SCANCODE_F2, 2),
    function_key(SDL_SCANCODE_F3, 3), function_key(SDL_SCANCODE_F4, 4),
    function_key(SDL_SCANCODE_F5, 5), function_key(SDL_SCANCODE_F6, 6),
    function_key(SDL_SCANCODE_F7, 7), function_key(SDL_SCANCODE_F8, 8),
    function_key(SDL_SCANCODE_F9, 9), function_key(SDL_SCANCODE_F10, 10),

    // The grey cursor block: the keypad's cursor codes whatever Shift and Num Lock say.
    plain(SDL_SCANCODE_HOME, w(0x47, 0), w(0x47, 0), w(0x77, 0), none),
    plain(SDL_SCANCODE_UP, w(0x48, 0), w(0x48, 0), none, none),
    plain(SDL_SCANCODE_PAGEUP, w(0x49, 0), w(0x49, 0), w(0x84, 0), none),
    plain(SDL_SCANCODE_LEFT, w(0x4B, 0), w(0x4B, 0), w(0x73, 0), none),
    plain(SDL_SCANCODE_RIGHT, w(0x4D, 0), w(0x4D, 0), w(0x74, 0), none),
    plain(SDL_SCANCODE_END, w(0x4F, 0), w(0x4F, 0), w(0x75, 0), none),
    plain(SDL_SCANCODE_DOWN, w(0x50, 0), w(0x50, 0), none, none),
    plain(SDL_SCANCODE_PAGEDOWN, w(0x51, 0), w(0x51, 0), w(0x76, 0), none),
    plain(SDL_SCANCODE_INSERT, w(0x52, 0), w(0x52, 0), none, none),
    plain(SDL_SCANCODE_DELETE, w(0x53, 0), w(0x53, 0), none, none),

    // The numeric keypad.
    keypad(SDL_SCANCODE_KP_7, w(0x47, 0), w(0x47, '7'), w(0x77, 0)),
    keypad(SDL_SCANCODE_KP_8, w(0x48, 0), w(0x48, '8'), none),
    keypad(SDL_SCANCODE_KP_9, w(0x49, 0), w(0x49, '9'), w(0x84, 0)),
    keypad(SDL_SCANCODE_KP_4, w(0x4B, 0), w(0x4B, '4'), w(0x73, 0)),
    keypad(SDL_SCANCODE_KP_5, none, w(0x4C, '5'), none),
    keypad(SDL_SCANCODE_KP_6, w(0x4D, 0), w(0x4D, '6'), w(0x74, 0)),
    keypad(SDL_SCANCODE_KP_1, w(0x4F, 0), w(0x4F, '1'), w(0x75, 0)),
    keypad(SDL_SCANCODE_KP_2, w(0x50, 0), w(0x50, '2'), none),
    keypad(SDL_SCANCODE_KP_3, w(0x51, 0), w(0x51, '3'), w(0x76, 0)),
    keypad(SDL_SCANCODE_KP_0, w(0x52, 0), w(0x52, '0'), none),
    keypad(SDL_SCANCODE_KP_PERIOD, w(0x53, 0), w(0x53, '.'), none),
    plain(SDL_SCANCODE_KP_MINUS, w(0x4A, '-'), w(0x4A, '-'), none, none),
    plain(SDL_SCANCODE_KP_PLUS, w(0x4E, '+'), w(0x4E, '+'), none, none),
    plain(SDL_SCANCODE_KP_MULTIPLY, w(0x37, '*'), w(0x37, '*'), none, none),
    plain(SDL_SCANCODE_KP_DIVIDE, w(0x35, '/'), w(0x35, '/'), none, none),
};

const KeyRow* find_row(SDL_Scancode sc) {
    for (const KeyRow& row : key_table)
        if (row.sdl == sc) return &row;
    return nullptr;
}

// The keypad digit 0..9 of a scancode, or -1.
int keypad_digit(SDL_Scancode sc) {
    if (sc == SDL_SCANCODE_KP_0) return 0;
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return sc - SDL_SCANCODE_KP_1 + 1;
    return -1;
}

bool is_alt_key(SDL_Scancode sc) { return sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT; }

} // namespace

KeyMods key_mods_from_sdl(uint16_t m) {
    KeyMods k;
    k.shift = m & KMOD_SHIFT;
    k.ctrl = m & KMOD_CTRL;
    k.alt = m & KMOD_ALT;
    k.caps_lock = m & KMOD_CAPS;
    k.num_lock = m & KMOD_NUM;
    return k;
}

// The BIOS looks at Alt first, then Ctrl, then Shift: Ctrl-Alt-X is Alt-X.
std::optional<BiosKey> translate_key(SDL_Scancode sc, const KeyMods& mods) {
    const KeyRow* row = find_row(sc);
    if (!row) return std::nullopt;
    uint16_t word = none;
    if (mods.alt) {
        word = row->alt;
    } else if (mods.ctrl) {
        word = row->ctrl;
    } else {
        bool shifted = mods.shift;
        if (row->kind == Kind::letter && mods.caps_lock) shifted = !shifted;
        if (row->kind == Kind::keypad && mods.num_lock) shifted = !shifted;
        word = shifted ? row->shifted : row->normal;
    }
    if (word == none) return std::nullopt;
    return BiosKey{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

bool is_fullscreen_toggle(SDL_Scancode sc, const KeyMods& mods) {
    if (sc == SDL_SCANCODE_F11) return !mods.alt && !mods.ctrl && !mods.shift;
    return mods.alt && !mods.ctrl && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER);
}

std::optional<BiosKey> KeyTranslator::key_down(SDL_Scancode sc, const KeyMods& mods) {
    if (is_alt_key(sc)) {
        reset();
        return std::nullopt;
    }
    const int digit = keypad_digit(sc);
    if (mods.alt && !mods.ctrl && digit >= 0) {
        value_ = (value_ * 10 + static_cast<unsigned>(digit)) % 256;
        ++digits_;
        return std::nullopt;
    }
    // Any other key ends an Alt-keypad entry without a character.
    if (sc != SDL_SCANCODE_LSHIFT && sc != SDL_SCANCODE_RSHIFT) reset();
    return translate_key(sc, mods);
}

std::optional<BiosKey> KeyTranslator::key_up(SDL_Scancode sc, const KeyMods& mods) {
    (void)mods;
    if (!is_alt_key(sc) || digits_ == 0) return std::nullopt;
    const auto value = static_cast<uint8_t>(value_);
    reset();
    if (value == 0) return std::nullopt;
    return BiosKey{value, 0};
}

} // namespace host
