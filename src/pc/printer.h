// The printer behind DOS's PRN device: bytes go to the destination of the machine's
// configuration (a host file that is appended to, a shell command fed through a pipe,
// or nowhere), and the injected faults make it off line or out of paper.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// Printer status codes, the DOS critical-error codes a printer reports.
constexpr uint8_t printer_ok = 0xFF;
constexpr uint8_t printer_not_ready = 2;
constexpr uint8_t printer_out_of_paper = 9;
constexpr uint8_t printer_write_fault = 10;

// Sends `count` bytes. Returns printer_ok when all went, else the critical-error code
// with `sent` 0 (a retry sends the bytes of the call again).
uint8_t printer_send(const uint8_t* bytes, std::size_t count, std::size_t& sent);

// The output status a program asks for: false while a fault is set.
bool printer_output_ready();

void printer_set_fault(bool offline, bool out_of_paper);

// The host file used when the configuration names none: "nestplan-print.txt" in the
// host's current directory at the time of the reset.
std::string printer_default_file();

// Ends the output: closes the file or the pipe (waiting for the command to finish).
void printer_close();

void printer_reset();   // closes the destination; power-on state under machine_config()

} // namespace pc
