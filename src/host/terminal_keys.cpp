#include "host/terminal_keys.h"

#include "host/snap_cp437.h"

#include <string_view>

namespace host {

namespace {

constexpr uint8_t esc = 0x1B;
constexpr uint8_t ctrl_t = 0x14;        // the prefix for keys a terminal cannot send
constexpr uint8_t ctrl_backslash = 0x1C;

BiosKey named(std::string_view name) { return *bios_key_by_name(name); }

// "shift-", "ctrl-" or "alt-" from an xterm modifier parameter (1 + bits: 1 Shift,
// 2 Alt, 4 Ctrl); the BIOS knows one modifier at a time, Ctrl counts most.
std::string modifier_prefix(int m) {
    if (m < 2) return {};
    const int bits = m - 1;
    if (bits & 4) return "ctrl-";
    if (bits & 2) return "alt-";
    return "shift-";
}

// A named key with a modifier when the BIOS has that combination, else the plain key.
BiosKey with_modifier(std::string_view base, int modifier) {
    const std::string prefix = modifier_prefix(modifier);
    if (!prefix.empty())
        if (auto k = bios_key_by_name(prefix + std::string(base))) return *k;
    return named(base);
}

// The key of "ESC [ n ~" sequences: 1 Home ... 6 PgDn, 11..15 F1..F5, 17..21 F6..F10.
const char* tilde_key(int n) {
    switch (n) {
    case 1: case 7: return "home";
    case 2: return "ins";
    case 3: return "del";
    case 4: case 8: return "end";
    case 5: return "pgup";
    case 6: return "pgdn";
    case 11: return "f1";
    case 12: return "f2";
    case 13: return "f3";
    case 14: return "f4";
    case 15: return "f5";
    case 17: return "f6";
    case 18: return "f7";
    case 19: return "f8";
    case 20: return "f9";
    case 21: return "f10";
    default: return nullptr;
    }
}

// The key of a final letter of "ESC [" or "ESC O": arrows, Home, End, F1..F4.
const char* letter_key(char c) {
    switch (c) {
    case 'A': return "up";
    case 'B': return "down";
    case 'C': return "right";
    case 'D': return "left";
    case 'H': return "home";
    case 'F': return "end";
    case 'P': return "f1";
    case 'Q': return "f2";
    case 'R': return "f3";
    case 'S': return "f4";
    default: return nullptr;
    }
}

// Alt with a printable character, where the BIOS has the combination.
std::optional<BiosKey> alt_key(uint8_t c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return bios_key_by_name(std::string("alt-") + static_cast<char>(c));
    if (c == '-') return bios_key_by_name("alt-minus");
    if (c == '=') return bios_key_by_name("alt-equals");
    return std::nullopt;
}

// A single byte that is not ESC: characters and control keys.
std::optional<BiosKey> byte_key(uint8_t b) {
    switch (b) {
    case 0x0D: case 0x0A: return named("enter");
    case 0x09: return named("tab");
    case 0x7F: case 0x08: return named("bksp");
    case ctrl_backslash: return named("ctrl-break");
    default: break;
    }
    if (b >= 1 && b <= 26) return bios_key_by_name(std::string("ctrl-") + static_cast<char>('a' + b - 1));
    return bios_key_for_char(static_cast<char>(b));
}

// The code page 437 byte that shows Unicode code point `u`, 0 for none.
uint8_t cp437_from_unicode(char32_t u) {
    for (int c = 0x80; c <= 0xFF; ++c)
        if (cp437_to_unicode(static_cast<uint8_t>(c)) == u) return static_cast<uint8_t>(c);
    return 0;
}

} // namespace

void TerminalKeyDecoder::feed(const uint8_t* bytes, std::size_t count, std::vector<BiosKey>& out) {
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    while (!pending_.empty()) {
        const std::size_t used = decode(false, out);
        if (used == 0) return;
        pending_.erase(0, used);
    }
}

void TerminalKeyDecoder::flush(std::vector<BiosKey>& out) {
    while (!pending_.empty()) {
        std::size_t used = decode(true, out);
        if (used == 0) used = pending_.size();
        pending_.erase(0, used);
    }
}

std::size_t TerminalKeyDecoder::decode(bool final, std::vector<BiosKey>& out) {
    const auto at = [this](std::size_t i) { return static_cast<uint8_t>(pending_[i]); };
    const std::size_t n = pending_.size();
    std::vector<BiosKey> keys;
    std::size_t used = 0;

    const uint8_t b = at(0);
    if (b == esc) {
        if (n == 1) {
            if (!final) return 0;
            keys.push_back(named("esc"));
            used = 1;
        } else if (at(1) == '[' || at(1) == 'O') {
            // CSI: parameters, then a final byte; SS3: one final byte. The Linux console
            // sends F1..F5 as "ESC [ [ A".."ESC [ [ E".
            const bool csi = at(1) == '[';
            std::size_t i = 2;
            if (csi && i < n && at(i) == '[') {
                if (i + 1 >= n) {
                    if (!final) return 0;
                } else {
                    static constexpr const char* linux_f[] = {"f1", "f2", "f3", "f4", "f5"};
                    const uint8_t c = at(i + 1);
                    if (c >= 'A' && c <= 'E') keys.push_back(named(linux_f[c - 'A']));
                    used = i + 2;
                }
            }
            if (used == 0) {
                while (csi && i < n && ((at(i) >= '0' && at(i) <= '9') || at(i) == ';')) ++i;
                if (i >= n) {
                    if (!final) return 0;
                    keys.push_back(named("esc"));   // an Esc that a '[' or 'O' followed
                    used = 1;
                } else {
                    int params[2] = {0, 1};
                    int p = 0;
                    for (std::size_t j = 2; j < i; ++j) {
                        if (at(j) == ';') {
                            if (++p > 1) break;
                            params[p] = 0;
                        } else if (params[p] < 1000) {
                            params[p] = params[p] * 10 + (at(j) - '0');
                        }
                    }
                    const char fin = static_cast<char>(at(i));
                    if (fin == '~') {
                        if (const char* k = tilde_key(params[0])) keys.push_back(with_modifier(k, params[1]));
                    } else if (fin == 'Z') {
                        keys.push_back(named("shift-tab"));
                    } else if (const char* k = letter_key(fin)) {
                        keys.push_back(with_modifier(k, params[1]));
                    }
                    used = i + 1;   // sequences we do not know are dropped whole
                }
            }
        } else if (at(1) == esc) {
            keys.push_back(named("esc"));
            used = 1;
        } else if (auto k = alt_key(at(1))) {
            keys.push_back(*k);   // Alt sent as an ESC prefix
            used = 2;
        } else {
            keys.push_back(named("esc"));
            used = 1;
        }
    } else if (b >= 0xC0 && b < 0xF8) {
        // UTF-8: a character of code page 437 beyond ASCII is typed as with Alt on the keypad.
        const std::size_t len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (n < len) {
            if (!final) return 0;
            return n;
        }
        char32_t u = b & (0xFF >> (len + 1));
        for (std::size_t j = 1; j < len; ++j) u = (u << 6) | (at(j) & 0x3F);
        if (const uint8_t c = cp437_from_unicode(u)) keys.push_back(BiosKey{c, 0});
        used = len;
    } else if (b == ctrl_t) {
        prefix_ = true;
        return 1;
    } else {
        if (auto k = byte_key(b)) keys.push_back(*k);
        used = 1;
    }

    for (BiosKey k : keys) {
        if (prefix_) {
            prefix_ = false;
            const char c = static_cast<char>(k.character);
            if (c >= '1' && c <= '9') k = named(std::string("f") + c);
            else if (c == '0') k = named("f10");
            else if (auto a = alt_key(k.character)) k = *a;
        }
        out.push_back(k);
    }
    return used;
}

} // namespace host
