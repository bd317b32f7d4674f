// The page's key events as the web host receives them: the page packs each into an
// integer (web.js, keyEvent) with the key's USB usage code, which is the window host's
// SDL scan code, so both hosts share one US key table.
#pragma once
#include <cstdint>

namespace host {

struct WebKeyEvent {
    bool down = false;
    uint8_t usage = 0;       // USB usage code of KeyboardEvent.code; 0 when it has none
    char character = 0;      // KeyboardEvent.key when it is one printable ASCII character
    bool shift = false, ctrl = false, alt = false, caps_lock = false, num_lock = false;
};

// Bit 0 down, bits 1..5 Shift, Ctrl, Alt, Caps Lock, Num Lock, bits 8..15 the usage code,
// bits 16..23 the character. 0 is no key: the page lost the focus.
WebKeyEvent web_key_unpack(uint32_t packed);

// A key without a usage code (an on-screen keyboard, an input method) that typed a
// printable ASCII character: the keystroke of a US keyboard for it.
bool web_key_for_char(char c, uint8_t& character, uint8_t& scan);

} // namespace host
