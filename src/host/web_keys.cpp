/*
 * Unpacks the page's key integers and finds keystrokes for characters that came without a usage
 * code.
 */
#include "host/web_keys.h"

#include "host/bios_keys.h"

namespace host {

WebKeyEvent web_key_unpack(uint32_t p) {
    WebKeyEvent e;
    e.down = p & 1u;
    e.shift = p & 2u;
    e.ctrl = p & 4u;
    e.alt = p & 8u;
    e.caps_lock = p & 16u;
    e.num_lock = p & 32u;
    // The cast drops the character bits above: 0x00610401 gives usage 4.
    e.usage = static_cast<uint8_t>(p >> 8);
    e.character = static_cast<char>(p >> 16 & 0xFFu);
    return e;
}

bool web_key_for_char(char c, uint8_t& character, uint8_t& scan) {
    const auto k = bios_key_for_char(c);
    // On failure both outputs keep their old values.
    if (!k) return false;
    character = k->character;
    scan = k->scan;
    return true;
}

} // namespace host
