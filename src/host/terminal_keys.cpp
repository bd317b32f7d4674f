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

// Bytes of a control sequence (ECMA-48): parameters, intermediates, the final byte.
bool is_parameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

} // namespace

void TerminalKeyDecoder::feed(const uint8_t* bytes, std::size_t count, std::vector<BiosKey>& out) {
    std::size_t i = 0;
    if (discarding_) {
        // The rest of an overlong sequence: up to and including its final byte. Anything
        // else (an ESC, a control key) ends it and is decoded.
        while (i < count && (is_parameter(bytes[i]) || is_intermediate(bytes[i]))) ++i;
        if (i == count) return;
        discarding_ = false;
        if (is_final(bytes[i])) ++i;
    }
    pending_.append(reinterpret_cast<const char*>(bytes + i), count - i);
    std::size_t at = 0;
    while (at < pending_.size() && !quit_) {
        const std::size_t used = decode(at, false, out);
        if (used == 0) {
            if (pending_.size() - at > longest_sequence) {
                // Longer than any real sequence: drop it and what follows of it.
                at = pending_.size();
                discarding_ = true;
            }
            break;
        }
        at += used;
    }
    pending_.erase(0, at);
}

void TerminalKeyDecoder::flush(std::vector<BiosKey>& out) {
    discarding_ = false;
    std::size_t at = 0;
    while (at < pending_.size() && !quit_) {
        const std::size_t used = decode(at, true, out);
        at += used == 0 ? pending_.size() - at : used;
    }
    pending_.clear();
}

void TerminalKeyDecoder::emit(BiosKey k, std::vector<BiosKey>& out) {
    if (prefix_) {
        prefix_ = false;
        const char c = static_cast<char>(k.character);
        if (c == 'q' || c == 'Q') {
            quit_ = true;
            return;
        }
        if (c >= '1' && c <= '9') k = named(std::string("f") + c);
        else if (c == '0') k = named("f10");
        else if (auto a = alt_key(k.character)) k = *a;
    }
    out.push_back(k);
}

// Answers to the host's questions: primary device attributes (CSI ? ... c), graphics
// attributes (XTSMGRAPHICS, CSI ? item ; status ; values S) and the cell size in pixels
// (CSI 6 ; height ; width t).
void TerminalKeyDecoder::answer(char marker, char final_byte, const std::vector<int>& params) {
    const auto param = [&](std::size_t i) { return i < params.size() ? params[i] : 0; };
    if (marker == '?' && final_byte == 'c') {
        report_.attributes = true;
        for (std::size_t i = 1; i < params.size(); ++i)
            if (params[i] == 4) report_.sixel = true;
    } else if (marker == '?' && final_byte == 'S' && param(1) == 0) {
        if (param(0) == 1 && param(2) > 0) {
            report_.sixel = true;
            report_.colour_registers = param(2);
        } else if (param(0) == 2 && param(2) > 0 && param(3) > 0) {
            report_.sixel = true;
            report_.sixel_max_width = param(2);
            report_.sixel_max_height = param(3);
        }
    } else if (marker == 0 && final_byte == 't' && param(0) == 6 && param(1) > 0 && param(2) > 0) {
        report_.cell_height = param(1);
        report_.cell_width = param(2);
    }
}

std::size_t TerminalKeyDecoder::decode(std::size_t at, bool final, std::vector<BiosKey>& out) {
    const auto byte = [this, at](std::size_t i) { return static_cast<uint8_t>(pending_[at + i]); };
    const std::size_t n = pending_.size() - at;
    std::vector<BiosKey> keys;
    std::size_t used = 0;

    const uint8_t b = byte(0);
    if (b == esc) {
        if (n == 1) {
            if (!final) return 0;
            keys.push_back(named("esc"));
            used = 1;
        } else if (byte(1) == '[' && n >= 3 && byte(2) == '[') {
            // The Linux console sends F1..F5 as "ESC [ [ A".."ESC [ [ E".
            if (n == 3) {
                if (!final) return 0;
                keys.push_back(named("esc"));
                used = 1;
            } else {
                static constexpr const char* linux_f[] = {"f1", "f2", "f3", "f4", "f5"};
                const uint8_t c = byte(3);
                if (c >= 'A' && c <= 'E') keys.push_back(named(linux_f[c - 'A']));
                used = 4;
            }
        } else if (byte(1) == '[' || byte(1) == 'O') {
            // CSI: parameters, intermediates, then a final byte; SS3: one final byte.
            const bool csi = byte(1) == '[';
            std::size_t i = 2;
            if (csi) {
                while (i < n && is_parameter(byte(i))) ++i;
                while (i < n && is_intermediate(byte(i))) ++i;
            }
            if (i >= n) {
                if (!final) return 0;
                keys.push_back(named("esc"));   // an Esc that a '[' or 'O' followed
                used = 1;
            } else if (!is_final(byte(i))) {
                used = i;   // broken off by a control byte: dropped, the byte is decoded next
            } else {
                char marker = 0;
                std::size_t j = 2;
                if (csi && j < i && byte(j) >= 0x3C) marker = static_cast<char>(byte(j++));
                std::vector<int> params;
                for (; j < i && is_parameter(byte(j)); ++j) {
                    const uint8_t c = byte(j);
                    if (c == ';' || c == ':') {
                        if (params.empty()) params.push_back(0);
                        params.push_back(0);
                    } else if (c >= '0' && c <= '9') {
                        if (params.empty()) params.push_back(0);
                        if (params.back() < 100'000) params.back() = params.back() * 10 + (c - '0');
                    }
                }
                const char fin = static_cast<char>(byte(i));
                const int first = params.empty() ? 0 : params[0];
                const int modifier = params.size() > 1 ? params[1] : 1;
                if (marker != 0 || fin == 't') {
                    answer(marker, fin, params);
                } else if (fin == '~') {
                    if (const char* k = tilde_key(first)) keys.push_back(with_modifier(k, modifier));
                } else if (fin == 'Z') {
                    keys.push_back(named("shift-tab"));
                } else if (const char* k = letter_key(fin)) {
                    keys.push_back(with_modifier(k, modifier));
                }
                used = i + 1;   // sequences we do not know are dropped whole
            }
        } else if (byte(1) == esc) {
            keys.push_back(named("esc"));
            used = 1;
        } else if (auto k = alt_key(byte(1))) {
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
        for (std::size_t j = 1; j < len; ++j) u = (u << 6) | (byte(j) & 0x3F);
        if (const uint8_t c = cp437_from_unicode(u)) keys.push_back(BiosKey{c, 0});
        used = len;
    } else if (b == ctrl_t) {
        prefix_ = true;
        return 1;
    } else {
        if (auto k = byte_key(b)) keys.push_back(*k);
        used = 1;
    }

    for (BiosKey k : keys) emit(k, out);
    return used;
}

} // namespace host
