// Interrupt 24h and 23h of the stand-in DOS, and the console device they talk through:
// the call-out to the program's critical-error handler with DOS's default when there
// is none, the Ctrl-Break check made before every DOS call.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pc::dos {

// Critical-error codes (low byte of DI).
constexpr uint8_t crit_write_protect = 0;
constexpr uint8_t crit_not_ready = 2;
constexpr uint8_t crit_out_of_paper = 9;
constexpr uint8_t crit_write_fault = 10;
constexpr uint8_t crit_general_failure = 12;

// Bits of AH: the operation, the disk area, the answers allowed, a device.
constexpr uint16_t ax_writing = 0x0100;
constexpr uint16_t ax_area_directory = 0x0400;
constexpr uint16_t ax_area_data = 0x0600;
constexpr uint16_t ax_fail_allowed = 0x0800;
constexpr uint16_t ax_retry_allowed = 0x1000;
constexpr uint16_t ax_ignore_allowed = 0x2000;
constexpr uint16_t ax_device = 0x8000;

enum class Answer { ignore, retry, fail };

// Asks the installed handler (or DOS's own "Abort, Retry, Fail?" answered with Fail).
// An ignore where AX does not allow one becomes a fail; an abort ends the program.
Answer critical_error(uint8_t code, uint16_t ax, const uint8_t* device_header);

// Waits for a drive to be there: while it is not ready, "not ready" goes to the
// handler. Returns 0, or the error of a failed critical error.
uint16_t wait_drive_ready(uint8_t drive, bool writing);

// Device headers as DOS passes them: 18 bytes, the name at offset 10.
const uint8_t* disk_device_header();
const uint8_t* printer_device_header();
const uint8_t* console_device_header();

// Before every DOS call: a pending Ctrl-Break goes to the break handler, or ends the
// program when there is none or it says so.
void check_break();

// The console device: bytes go to the host and through the BIOS teletype to the screen.
void console_write(const uint8_t* bytes, std::size_t count);

void critical_reset();   // no handlers installed

} // namespace pc::dos
