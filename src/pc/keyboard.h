// The keyboard BIOS: a buffer of keystrokes (character byte, scan code) that hosts fill
// and interrupt 16h empties.
#pragma once
#include <cstdint>
#include <cstddef>

namespace pc {

struct Regs;

// Hosts: queue a keystroke as the BIOS would store it. Returns false when the buffer
// (15 keystrokes, as the BIOS keeps) is full and the key is lost. Ctrl-Break is (0, 0)
// and also raises the DOS break flag.
bool keyboard_push(uint8_t character, uint8_t scan);
std::size_t keyboard_pending();
bool keyboard_break_pending();     // a Ctrl-Break not yet seen by DOS
void keyboard_clear_break();

// Functions 0 (read: waits through the host), 1 (status: a polling loop of empty polls
// lets the host idle until the next tick, see keyboard.cpp), 2 (shift state: 0).
void keyboard_int16(Regs& r);
void keyboard_delay_happened();    // a delay ran: the next empty poll is not an idle loop
void keyboard_reset();

} // namespace pc
