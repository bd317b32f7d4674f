// Key scripts: what a scripted user types, and when.
//
// Tokens are separated by blanks:
//   enter, f1, alt-x, ctrl-pgup, altpad-65 ...  a named key (see bios_keys.h)
//   a  5  Y  ?                                  a single printable character
//   "text"                                      its characters, one keystroke each (\" and \\ inside)
//   a+b                                         keys typed at once (the second waits in the buffer)
//   wait=MS                                     MS virtual milliseconds pass before the next key
//   snap                                        a snap of the screen
//   +MS:TOKEN                                   TOKEN (keys or snap) MS virtual milliseconds after
//                                               the previous token, whatever the program does then
#pragma once
#include "host/bios_keys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptToken {
    enum class Kind { keys, snap, wait };
    Kind kind = Kind::keys;
    std::vector<BiosKey> keys;   // keys: typed together, in order
    uint32_t ms = 0;             // wait: the pause; timed: the delay after the previous token
    bool timed = false;          // a +MS: token
    friend bool operator==(const ScriptToken&, const ScriptToken&) = default;
};

// Parses a whole script. Quoted text becomes one untimed token per character (a patient
// typist), or one timed token with all its characters at once. On a malformed token
// returns nullopt and names it in `error`.
std::optional<std::vector<ScriptToken>> parse_key_script(std::string_view text, std::string& error);

// A key script file is read whole, up to this size (a megabyte is far more than any run
// types); a larger file, a directory or an unreadable file is refused.
constexpr std::size_t max_key_script_bytes = 1u << 20;
// The text of the key script file at `path`; nullopt with `error` saying why.
std::optional<std::string> read_key_script_file(const std::string& path, std::string& error);

} // namespace host
