/*
 * Translates key names and printable characters into the character and scan code pair that the
 * keyboard BIOS would deliver. Names are looked up in a fixed table after lowering their case,
 * with one computed family for characters typed on the Alt keypad. Printable characters take their
 * scan code from a second table, built at compile time, and the letter lookup reuses that path.
 * Nothing here changes at run time, and input that matches no key gives an empty result, or 0 for
 * a letter's scan code.
 */
#include "host/bios_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

// Named keys of a US keyboard, as the BIOS stores them: extended keys have character
// byte 0 and the key's scan code, Ctrl with a letter gives 01h..1Ah with the letter's
// scan code, Ctrl-Break is the entry with both bytes 0.
constexpr NamedBiosKey named_keys[] = {
    {"enter", {0x0D, 0x1C}},
    {"esc", {0x1B, 0x01}},
    {"space", {0x20, 0x39}},
    {"tab", {0x09, 0x0F}},
    {"backtab", {0x00, 0x0F}},
    {"shift-tab", {0x00, 0x0F}},
    {"bksp", {0x08, 0x0E}},
    {"backspace", {0x08, 0x0E}},
    {"up", {0x00, 0x48}},
    {"down", {0x00, 0x50}},
    {"left", {0x00, 0x4B}},
    {"right", {0x00, 0x4D}},
    {"home", {0x00, 0x47}},
    {"end", {0x00, 0x4F}},
    {"pgup", {0x00, 0x49}},
    {"pgdn", {0x00, 0x51}},
    {"ins", {0x00, 0x52}},
    {"del", {0x00, 0x53}},
    {"f1", {0x00, 0x3B}},
    {"f2", {0x00, 0x3C}},
    {"f3", {0x00, 0x3D}},
    {"f4", {0x00, 0x3E}},
    {"f5", {0x00, 0x3F}},
    {"f6", {0x00, 0x40}},
    {"f7", {0x00, 0x41}},
    {"f8", {0x00, 0x42}},
    {"f9", {0x00, 0x43}},
    {"f10", {0x00, 0x44}},
    {"shift-f1", {0x00, 0x54}},
    {"shift-f2", {0x00, 0x55}},
    {"shift-f3", {0x00, 0x56}},
    {"shift-f4", {0x00, 0x57}},
    {"shift-f5", {0x00, 0x58}},
    {"shift-f6", {0x00, 0x59}},
    {"shift-f7", {0x00, 0x5A}},
    {"shift-f8", {0x00, 0x5B}},
    {"shift-f9", {0x00, 0x5C}},
    {"shift-f10", {0x00, 0x5D}},
    {"ctrl-f1", {0x00, 0x5E}},
    {"ctrl-f2", {0x00, 0x5F}},
    {"ctrl-f3", {0x00, 0x60}},
    {"ctrl-f4", {0x00, 0x61}},
    {"ctrl-f5", {0x00, 0x62}},
    {"ctrl-f6", {0x00, 0x63}},
    {"ctrl-f7", {0x00, 0x64}},
    {"ctrl-f8", {0x00, 0x65}},
    {"ctrl-f9", {0x00, 0x66}},
    {"ctrl-f10", {0x00, 0x67}},
    {"alt-f1", {0x00, 0x68}},
    {"alt-f2", {0x00, 0x69}},
    {"alt-f3", {0x00, 0x6A}},
    {"alt-f4", {0x00, 0x6B}},
    {"alt-f5", {0x00, 0x6C}},
    {"alt-f6", {0x00, 0x6D}},
    {"alt-f7", {0x00, 0x6E}},
    {"alt-f8", {0x00, 0x6F}},
    {"alt-f9", {0x00, 0x70}},
    {"alt-f10", {0x00, 0x71}},
    {"alt-a", {0x00, 0x1E}},
    {"alt-b", {0x00, 0x30}},
    {"alt-c", {0x00, 0x2E}},
    {"alt-d", {0x00, 0x20}},
    {"alt-e", {0x00, 0x12}},
    {"alt-f", {0x00, 0x21}},
    {"alt-g", {0x00, 0x22}},
    {"alt-h", {0x00, 0x23}},
    {"alt-i", {0x00, 0x17}},
    {"alt-j", {0x00, 0x24}},
    {"alt-k", {0x00, 0x25}},
    {"alt-l", {0x00, 0x26}},
    {"alt-m", {0x00, 0x32}},
    {"alt-n", {0x00, 0x31}},
    {"alt-o", {0x00, 0x18}},
    {"alt-p", {0x00, 0x19}},
    {"alt-q", {0x00, 0x10}},
    {"alt-r", {0x00, 0x13}},
    {"alt-s", {0x00, 0x1F}},
    {"alt-t", {0x00, 0x14}},
    {"alt-u", {0x00, 0x16}},
    {"alt-v", {0x00, 0x2F}},
    {"alt-w", {0x00, 0x11}},
    {"alt-x", {0x00, 0x2D}},
    {"alt-y", {0x00, 0x15}},
    {"alt-z", {0x00, 0x2C}},
    {"alt-1", {0x00, 0x78}},
    {"alt-2", {0x00, 0x79}},
    {"alt-3", {0x00, 0x7A}},
    {"alt-4", {0x00, 0x7B}},
    {"alt-5", {0x00, 0x7C}},
    {"alt-6", {0x00, 0x7D}},
    {"alt-7", {0x00, 0x7E}},
    {"alt-8", {0x00, 0x7F}},
    {"alt-9", {0x00, 0x80}},
    {"alt-0", {0x00, 0x81}},
    {"alt-minus", {0x00, 0x82}},
    {"alt-equals", {0x00, 0x83}},
    {"ctrl-a", {0x01, 0x1E}},
    {"ctrl-b", {0x02, 0x30}},
    {"ctrl-c", {0x03, 0x2E}},
    {"ctrl-d", {0x04, 0x20}},
    {"ctrl-e", {0x05, 0x12}},
    {"ctrl-f", {0x06, 0x21}},
    {"ctrl-g", {0x07, 0x22}},
    {"ctrl-h", {0x08, 0x23}},
    {"ctrl-i", {0x09, 0x17}},
    {"ctrl-j", {0x0A, 0x24}},
    {"ctrl-k", {0x0B, 0x25}},
    {"ctrl-l", {0x0C, 0x26}},
    {"ctrl-m", {0x0D, 0x32}},
    {"ctrl-n", {0x0E, 0x31}},
    {"ctrl-o", {0x0F, 0x18}},
    {"ctrl-p", {0x10, 0x19}},
    {"ctrl-q", {0x11, 0x10}},
    {"ctrl-r", {0x12, 0x13}},
    {"ctrl-s", {0x13, 0x1F}},
    {"ctrl-t", {0x14, 0x14}},
    {"ctrl-u", {0x15, 0x16}},
    {"ctrl-v", {0x16, 0x2F}},
    {"ctrl-w", {0x17, 0x11}},
    {"ctrl-x", {0x18, 0x2D}},
    {"ctrl-y", {0x19, 0x15}},
    {"ctrl-z", {0x1A, 0x2C}},
    {"ctrl-left", {0x00, 0x73}},
    {"ctrl-right", {0x00, 0x74}},
    {"ctrl-end", {0x00, 0x75}},
    {"ctrl-pgdn", {0x00, 0x76}},
    {"ctrl-home", {0x00, 0x77}},
    {"ctrl-pgup", {0x00, 0x84}},
    {"ctrl-prtsc", {0x00, 0x72}},
    {"ctrl-break", {0x00, 0x00}},
};

// Scan codes of the keys that type printable ASCII, indexed by character - 20h.
constexpr std::array<uint8_t, 95> printable_scan = [] {
    // 95 entries cover 20h to 7Eh, both ends included. The calls below name each of these
    // characters once, so no entry keeps the initial 0, which would look like a key without a scan
    // code.
    std::array<uint8_t, 95> t{};
    auto set = [&t](std::string_view chars, uint8_t scan) {
        // All characters of one string share a key, so the shifted and unshifted forms get the
        // same scan code. For "aA", entries 41h and 21h both become 1Eh.
        for (char c : chars) t[static_cast<uint8_t>(c) - 0x20] = scan;
    };
    set(" ", 0x39);
    set("1!", 0x02); set("2@", 0x03); set("3#", 0x04); set("4$", 0x05); set("5%", 0x06);
    set("6^", 0x07); set("7&", 0x08); set("8*", 0x09); set("9(", 0x0A); set("0)", 0x0B);
    set("-_", 0x0C); set("=+", 0x0D);
    set("qQ", 0x10); set("wW", 0x11); set("eE", 0x12); set("rR", 0x13); set("tT", 0x14);
    set("yY", 0x15); set("uU", 0x16); set("iI", 0x17); set("oO", 0x18); set("pP", 0x19);
    set("[{", 0x1A); set("]}", 0x1B);
    set("aA", 0x1E); set("sS", 0x1F); set("dD", 0x20); set("fF", 0x21); set("gG", 0x22);
    set("hH", 0x23); set("jJ", 0x24); set("kK", 0x25); set("lL", 0x26);
    set(";:", 0x27); set("'\"", 0x28); set("`~", 0x29); set("\\|", 0x2B);
    set("zZ", 0x2C); set("xX", 0x2D); set("cC", 0x2E); set("vV", 0x2F); set("bB", 0x30);
    set("nN", 0x31); set("mM", 0x32); set(",<", 0x33); set(".>", 0x34); set("/?", 0x35);
    // The lambda runs while compiling, so a character below 20h or above 7Eh in a string above
    // would index outside the array and stop the build.
    return t;
}();

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a signed char above 7Fh would give. The result is a new string; the caller's text is
// not touched.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The span points at the static table itself, so it stays valid for the whole run and lists
// aliases such as "backtab" and "shift-tab" as separate entries. The altpad names are computed and
// do not appear in it.
std::span<const NamedBiosKey> bios_key_names() { return named_keys; }

std::optional<BiosKey> bios_key_by_name(std::string_view name) {
    // The table holds lower-case names only, so lowering the request once is enough for a
    // comparison without regard to case.
    const std::string n = lower(name);
    // The table is searched first and in order. Two names may give the same key, as "bksp" and
    // "backspace" do, but a name added twice would only ever yield its first entry.
    for (const NamedBiosKey& k : named_keys)
        if (k.name == n) return k.key;
    constexpr std::string_view altpad = "altpad-";
    // The prefix has 7 characters, so lengths 8 to 10 pass: at least one digit and at most three.
    // The upper limit also keeps the number at 999 or less, well within what stoi can convert.
    if (n.size() > altpad.size() && n.size() <= altpad.size() + 3 && n.starts_with(altpad)) {
        const std::string_view digits = std::string_view(n).substr(altpad.size());
        // stoi would accept a sign or blanks and throw on letters, so everything but plain digits
        // is turned away first.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int value = std::stoi(std::string(digits));
        // Character 0 with scan code 0 would be Ctrl-Break, not a typed character.
        if (value < 1 || value > 255) return std::nullopt;
        // "altpad-065" and "altpad-65" both give character 41h with scan code 0, whereas the A key
        // itself carries 1Eh. "altpad-256" has already been refused, as it does not fit in the
        // character byte.
        return BiosKey{static_cast<uint8_t>(value), 0};
    }
    return std::nullopt;
}

std::optional<BiosKey> bios_key_for_char(char c) {
    // Taken as unsigned, so that a character above 7Fh is seen as a large value and refused, not
    // as a negative one.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return std::nullopt;
    // For 'A', 41h less 20h is entry 21h, which holds 1Eh. The shift state shows only in the
    // character byte.
    return BiosKey{u, printable_scan[u - 0x20]};
}

uint8_t bios_letter_scan(char letter) {
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return 0;
    // The range test above admits ASCII letters only, and these all lie within 20h to 7Eh, so the
    // optional always holds a value here. Widening that test would break this.
    return bios_key_for_char(letter)->scan;
}

} // namespace host
