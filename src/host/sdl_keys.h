// The window's keyboard: SDL key events (scancode and modifiers) turned into the BIOS
// keystrokes of a US keyboard (character byte and scan code), as interrupt 16h function 0
// hands them out.
#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace host {

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
};

struct BiosKey {
    uint8_t character = 0;
    uint8_t scan = 0;
    bool operator==(const BiosKey&) const = default;
};

KeyMods key_mods_from_sdl(uint16_t sdl_mod);

// One key pressed with the modifiers held: the keystroke the BIOS stores, or nullopt for
// a key that gives none (a modifier alone, a combination the BIOS drops). Alt with the
// numeric keypad digits is KeyTranslator's: here those give nullopt.
std::optional<BiosKey> translate_key(SDL_Scancode scancode, const KeyMods& mods);

// F11 and Alt-Enter switch between window and full screen; the program never sees them.
bool is_fullscreen_toggle(SDL_Scancode scancode, const KeyMods& mods);

// Whole key events, with the Alt-keypad entry: digits typed on the numeric keypad while
// Alt is held make a character value (mod 256) that is stored with scan code 0 when Alt
// is released. A value of 0 stores nothing, as on the PC (it would read as Ctrl-Break).
class KeyTranslator {
public:
    std::optional<BiosKey> key_down(SDL_Scancode scancode, const KeyMods& mods);
    std::optional<BiosKey> key_up(SDL_Scancode scancode, const KeyMods& mods);
    void focus_lost() { reset(); }

private:
    void reset() {
        value_ = 0;
        digits_ = 0;
    }
    unsigned value_ = 0;
    int digits_ = 0;
};

} // namespace host
