// Key reading through the navigation overlay: F9 opens the overlay of the current display
// mode, and a topic chosen there comes back as a global code (193..215) that the screen
// returns as its result.
#pragma once

namespace ui {

constexpr int nav_nothing = 176;   // nothing chosen in the overlay (the code of Alt-0)

// A key code, or the global code of a topic chosen through F9 (then also added to the
// allowed key set). A global code typed directly gives 176.
int nav_key_read();
// Waits through nav_key_read for a key of the allowed key set (global codes removed
// first, keyboard flushed); 176 is ignored silently, other refused keys sound.
int nav_key_get();

// A say over a topic chosen through the overlay before nav_key_read gives it out: called
// with the topic's code, it returns the code to give (176 keeps the user where they
// are). None at start; the program installs the workbook's.
using NavJumpCheck = int (*)(int code);
void set_nav_jump_check(NavJumpCheck check);

} // namespace ui
