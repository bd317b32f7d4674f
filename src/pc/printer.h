// The printer behind DOS's PRN device: bytes go to the destination of the machine's
// configuration (a host file that is appended to, a PDF document, a print command fed
// one page at a time, or nowhere), and the injected faults make it off line or out of
// paper. Where each print-out went, and why one failed, is told through pc::notice.
//
// A print command gets each page (up to its form feed) whole, with its standard output
// and error kept from the terminal. It must take the page within a limit (or it is
// stopped and the page given up); one that ends soon is waited for, so that its failure
// is a write fault of the form feed (a retry hands it the page again); one still running
// is left to run, and its failure is told at the next status query.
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
// Not a critical error: the printer gave the print-out up (a command that did not take it
// within its limit); the write reports the bytes before it as all that went.
constexpr uint8_t printer_gave_up = 0xFE;

// Sends `count` bytes. Returns printer_ok when all went, else the critical-error code
// with `sent` 0 (a retry sends the bytes of the call again).
uint8_t printer_send(const uint8_t* bytes, std::size_t count, std::size_t& sent);

// The output status a program asks for: false while a fault is set, and once after a
// print command that was left running has failed.
bool printer_output_ready();

// A write failed and its print-out is given up: the page it began is ended (a print
// command does not get it; a PDF document drops it; a file gets a form feed before the
// next bytes), so that the next print-out starts on a page of its own.
void printer_abandon();

// How long a print command may take: to take its page, to end once it has taken it
// (else it is left running), and to end at the end of the program.
struct PrinterLimits {
    int take_ms = 5000;
    int exit_ms = 1000;
    int end_ms = 3000;
};
void printer_set_limits(const PrinterLimits& limits);   // tests: shorter waits

void printer_set_fault(bool offline, bool out_of_paper);

// The host file used when the configuration names none: "nestplan-print.txt" in the
// host's current directory at the time of the reset.
std::string printer_default_file();

// Ends the output: a print-out left without its form feed goes out as it is, the file
// is closed, and commands still running are waited for a few seconds at most (then left
// to finish on their own, which is told).
void printer_close();

void printer_reset();   // closes the destination; power-on state under machine_config()

} // namespace pc
