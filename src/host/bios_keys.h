// The keystrokes of a US keyboard as the keyboard BIOS stores them: a character byte
// and a scan code for each key name a script or a window host uses.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host {

struct BiosKey {
    uint8_t character = 0;
    uint8_t scan = 0;
    friend bool operator==(BiosKey, BiosKey) = default;
};

struct NamedBiosKey {
    std::string_view name;
    BiosKey key;
};

// Every named key (lower case): enter, esc, f1, shift-f1, ctrl-a, alt-x, ctrl-pgup ...
std::span<const NamedBiosKey> bios_key_names();

// A key by name, without regard to case; also "altpad-NNN" (NNN 1..255: the character
// typed with Alt on the keypad, scan code 0). Single characters are not names: see
// bios_key_for_char.
std::optional<BiosKey> bios_key_by_name(std::string_view name);

// The keystroke that types the printable ASCII character `c` (20h..7Eh): the character
// with the scan code of its key (shifted or not).
std::optional<BiosKey> bios_key_for_char(char c);

// The scan code of the key that carries the letter (either case), 0 for no letter.
uint8_t bios_letter_scan(char letter);

} // namespace host
