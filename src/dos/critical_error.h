// The DOS critical-error handler (interrupt 24h) and the Ctrl-Break handler (23h): a
// framed box names the failed disk or device operation and lets the user retry (Space)
// or give up (Esc); a given-up error is kept in the disk or the printer error flag. A
// flag set to -1 before an operation asks for quiet mode: no box, the error's AX kept.
#pragma once
#include <array>
#include <cstdint>

namespace dos {

constexpr int crit_box_lines = 9;
constexpr int crit_box_width = 28;

// Start-up: makes the save-under picture once, installs both handlers.
void crit_install();

// The handler as DOS calls it: the error code (low byte of DI), AX (bit 7 of AH set for
// a device, AL the drive for a disk) and the 18-byte device header. Returns 1 retry,
// 3 fail (DOS 3 or later) or 0 ignore.
int crit_handler(uint16_t error, uint16_t ax, const uint8_t* device_header);

// The Ctrl-Break handler: the program always goes on.
bool crit_break();

// 0 at start; 1 after an error given up with Esc; -1 asks for quiet mode; any other
// value is the AX of a quiet error with its low byte inverted. The callers clear them.
int16_t& disk_error_flag();
int16_t& printer_error_flag();   // the printer layer's flag (it clears it and sets -1)

// The nine lines of the box as they were filled in for the last error.
const std::array<std::array<char, crit_box_width + 1>, crit_box_lines>& crit_box();

void crit_state_reset();   // tests: flags 0, no save-under picture, handlers left as they are

} // namespace dos
