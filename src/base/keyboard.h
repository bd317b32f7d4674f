// Key codes, the allowed key set, waits and pauses, all on the keyboard BIOS (16h) and
// the BIOS tick count.
//
// A key code is the character byte for an ordinary key, 256 + the character byte for a
// character typed with Alt on the keypad, and 128..239 for an extended key (F1..F10
// 128..137, Home 168, End 169, Left 170, Right 171, Up 172, Down 173, PgUp 174,
// PgDn 175, Alt-0..Alt-9 176..185, Alt-A..Alt-Z 193..218, Ctrl-Break 224); 0 is no key.
#pragma once
#include <cstdint>

namespace ui {

constexpr int key_enter = 13, key_esc = 27, key_space = 32;
constexpr int key_f1 = 128, key_f2 = 129, key_f3 = 130, key_f4 = 131, key_f5 = 132, key_f6 = 133,
              key_f7 = 134, key_f8 = 135, key_f9 = 136, key_f10 = 137;
constexpr int key_home = 168, key_end = 169, key_left = 170, key_right = 171, key_up = 172, key_down = 173,
              key_pgup = 174, key_pgdn = 175, key_ctrl_break = 224;
constexpr int alt_keypad_base = 256;   // Alt + keypad digits: 256 + the character byte

constexpr int extended_key_count = 133;   // scan codes 0..132

// The key code of an extended key (character byte 0) by its scan code; 0 beyond the table.
int extended_key_code(uint8_t scan);
// The key code of a BIOS keystroke (character byte, scan code).
int key_translate(uint8_t character, uint8_t scan);

int key_ready();        // 1 if a keystroke waits in the BIOS buffer; removes nothing
int key_read();         // waits for a keystroke and returns its key code
void key_flush();       // discards the keystrokes that wait

// The key code of the first keystroke within `seconds`, else `timeout_code`. Keys typed
// before the call do not count. A negative number of seconds counts from the clock mark,
// when one was taken.
int key_wait_timed(int seconds, int timeout_code);
void clock_mark();      // takes the current tick count as the clock mark
uint32_t clock_mark_ticks();   // the clock mark, 0 when none was taken

// Waits `ms` milliseconds; a keystroke that waits or arrives meanwhile ends the wait at
// once: it is read and its code returned. 0 after a full pause.
int key_pause(int ms);

// The allowed key set: the codes the current screen accepts (1..255).
void key_set_clear();
void key_set_add(int code);       // adds the code's low byte in both letter cases
void key_set_remove(int code);    // removes the code's low byte in both letter cases
void key_set_remove_range(int first, int last);   // first..last inclusive, 8-bit values
int key_set_has(int code);        // 1 for a code 1..255 in the set

// The global codes of the navigation overlay: Alt-A..Alt-W, each a jump to a topic.
constexpr int first_global_code = 193, last_global_code = 215;
bool is_global_code(int code);    // 193..215
void reject_global_codes();       // removes 193..215 from the allowed key set

// Answers a key that the allowed key set refuses (the error sound).
void key_refuse();

void keyboard_state_reset();      // empty set, no clock mark

} // namespace ui
