#include "base/keyboard.h"

#include "base/sound.h"
#include "pc/bios.h"
#include "pc/clock.h"

#include <array>

namespace ui {

namespace {

constexpr int alt_letter(char letter) { return 193 + (letter - 'A'); }

// Scan code -> key code of the keys that come with character byte 0. Unlisted scan
// codes stay 0, no key.
constexpr std::array<uint8_t, extended_key_count> extended_keys = [] {
    std::array<uint8_t, extended_key_count> t{};
    auto set = [&t](int scan, int code) { t[scan] = static_cast<uint8_t>(code); };
    set(0, 224);    // both bytes 0: Ctrl-Break
    set(15, 219);   // Shift-Tab
    // Alt and a letter: the scan codes follow the keyboard rows, the code the letter.
    constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int row_start[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) set(row_start[r] + i, alt_letter(rows[r][i]));
    for (int i = 0; i < 10; ++i) {
        set(59 + i, 128 + i);    // F1..F10
        set(84 + i, 138 + i);    // Shift-F1..F10
        set(94 + i, 148 + i);    // Ctrl-F1..F10
        set(104 + i, 158 + i);   // Alt-F1..F10
    }
    set(71, 168);   // Home
    set(72, 172);   // Up
    set(73, 174);   // PgUp
    set(75, 170);   // Left
    set(77, 171);   // Right
    set(79, 169);   // End
    set(80, 173);   // Down
    set(81, 175);   // PgDn
    set(82, 222);   // Ins
    set(83, 223);   // Del
    set(114, 225);  // Ctrl-PrtSc
    set(115, 234);  // Ctrl-Left
    set(116, 235);  // Ctrl-Right
    set(117, 233);  // Ctrl-End
    set(118, 239);  // Ctrl-PgDn
    set(119, 232);  // Ctrl-Home
    for (int i = 0; i < 9; ++i) set(120 + i, 177 + i);   // Alt-1..Alt-9
    set(129, 176);  // Alt-0
    set(130, 220);  // Alt-minus
    set(131, 221);  // Alt-equals
    set(132, 238);  // Ctrl-PgUp
    return t;
}();

static_assert(extended_keys[0] == 224 && extended_keys[16] == alt_letter('Q') &&
              extended_keys[50] == alt_letter('M') && extended_keys[132] == 238);

struct KeyboardState {
    std::array<uint8_t, 256> allowed{};   // one flag per key code
    uint32_t clock_mark = 0;              // 0: no mark taken
};
KeyboardState state;

// Letters only, whatever the C library's locale says about the codes above 127.
constexpr uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
constexpr uint8_t lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

void set_both_cases(int code, uint8_t flag) {
    const uint8_t up = upper(static_cast<uint8_t>(code & 0xFF));
    state.allowed[up] = flag;
    state.allowed[lower(up)] = flag;
}

} // namespace

int extended_key_code(uint8_t scan) { return scan < extended_key_count ? extended_keys[scan] : 0; }

int key_translate(uint8_t character, uint8_t scan) {
    if (character == 0) return extended_key_code(scan);
    if (scan == 0) return alt_keypad_base + character;
    return character;
}

int key_ready() {
    pc::Regs r;
    r.ah(0x01);
    pc::int86(0x16, r);
    return r.zf ? 0 : 1;
}

int key_read() {
    pc::Regs r;
    r.ah(0x00);
    pc::int86(0x16, r);
    return key_translate(r.al(), r.ah());
}

void key_flush() {
    while (key_ready()) key_read();
}

int key_wait_timed(int seconds, int timeout_code) {
    uint32_t start = pc::clock_ticks();
    // Unsigned, so that the most negative int has a size too.
    uint32_t s = static_cast<uint32_t>(seconds);
    if (seconds < 0) {
        s = 0u - s;
        if (state.clock_mark != 0) start = state.clock_mark;
    }
    const uint32_t deadline = start + s * 18 + s / 5;
    key_flush();
    for (;;) {
        // A key that waits is taken even when the deadline has passed.
        if (key_ready()) return key_read();
        if (pc::clock_ticks() >= deadline) return timeout_code;
    }
}

void clock_mark() { state.clock_mark = pc::clock_ticks(); }

uint32_t clock_mark_ticks() { return state.clock_mark; }

// The machine's delay that a key ends, not a loop of polls: to the machine a pause is no
// wait for a key, so a scripted user types nothing into it.
int key_pause(int ms) {
    if (pc::clock_delay_ms_or_key(ms > 0 ? static_cast<uint32_t>(ms) : 0)) return key_read();
    return 0;
}

void key_set_clear() { state.allowed.fill(0); }

void key_set_add(int code) { set_both_cases(code, 1); }

void key_set_remove(int code) { set_both_cases(code, 0); }

void key_set_remove_range(int first, int last) {
    for (int code = first & 0xFF; code <= (last & 0xFF); ++code) key_set_remove(code);
}

int key_set_has(int code) {
    if (code <= 0 || code > 255) return 0;
    return state.allowed[code];
}

bool is_global_code(int code) { return code >= first_global_code && code <= last_global_code; }

void reject_global_codes() { key_set_remove_range(first_global_code, last_global_code); }

void key_refuse() { display::sound_effect(display::sound_error, 1); }

void keyboard_state_reset() { state = KeyboardState{}; }

} // namespace ui
