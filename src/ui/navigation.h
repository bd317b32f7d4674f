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

} // namespace ui
