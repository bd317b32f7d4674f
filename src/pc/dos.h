// MS-DOS file services with DOS semantics: handles, drive letters, "\" separators,
// case-insensitive 8.3 names, find first/next, DOS error codes and the critical-error
// call-out. Drives are host directories; nothing outside them is reachable.
// Every call returns a DOS error code, 0 for success. Before each call a pending
// Ctrl-Break goes to the break handler.
//
// Drives: machine_config().drives, or, when that is empty, C: showing the host's current
// directory at the time of the reset. A drive may hold its files in memory instead
// (DriveMount::memory): one root directory of plain files, always ready, answering
// every call as a host drive does. A drive whose host directory is missing is there
// but not ready (a drive without its diskette). A file operation on a drive that is not
// ready, or on a letter with nothing mounted, raises "not ready" through the
// critical-error handler; changing to, or asking the directory of, a letter with nothing
// mounted gives invalid_drive. Host names that are not 8.3 names as they stand, special
// files and links that lead outside the drive are not there for DOS.
#pragma once
#include "pc/machine.h"

#include <cstdint>
#include <string>

namespace pc::dos {

enum Error : uint16_t {
    ok = 0,
    invalid_function = 1,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_handle = 6,
    invalid_access = 12,
    invalid_drive = 15,
    removing_current_directory = 16,
    not_same_device = 17,
    no_more_files = 18,
    write_protect = 19,       // extended errors of critical errors; the calls here answer
                              // a failed critical error with fail_on_int24
    not_ready = 21,
    general_failure = 31,
    fail_on_int24 = 83,
};

// Standard handles open at start: 0 CON in, 1 CON out, 2 CON err, 3 AUX, 4 PRN.
constexpr uint16_t stdin_handle = 0, stdout_handle = 1, stderr_handle = 2,
                   aux_handle = 3, prn_handle = 4;
constexpr int max_handles = 20;

enum OpenMode : uint8_t { read_only = 0, write_only = 1, read_write = 2 };
enum Seek : uint8_t { from_start = 0, from_current = 1, from_end = 2 };

enum Attr : uint8_t {
    attr_read_only = 0x01, attr_hidden = 0x02, attr_system = 0x04,
    attr_volume = 0x08, attr_directory = 0x10, attr_archive = 0x20,
};

uint16_t create(const char* path, uint8_t attributes, uint16_t& handle);   // 3Ch: truncates
uint16_t open(const char* path, uint8_t mode, uint16_t& handle);           // 3Dh
uint16_t close(uint16_t handle);                                           // 3Eh
uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);        // 3Fh
uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done); // 40h; count 0 truncates at the position
uint16_t seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position); // 42h: a move before
                                                   // the start wraps (32 bits); a read there gives 0 bytes
uint16_t remove(const char* path);                                         // 41h
// 56h: renames or moves a file within its drive. A target that exists gives
// access_denied, another drive not_same_device; directories and devices are refused.
uint16_t rename(const char* from, const char* to);
uint16_t get_attributes(const char* path, uint8_t& attributes);            // 4300h
uint16_t ioctl_output_ready(uint16_t handle, bool& ready);                 // 4407h: PRN not ready while faulted

// The disk transfer area of find first / find next, laid out as DOS lays it out.
#pragma pack(push, 1)
struct FindData {
    uint8_t reserved[21];  // the search state (this machine keeps its own behind it)
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];         // upper-case 8.3 name, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(FindData) == 43, "the DTA is 43 bytes");

// Matches come in the order of their DOS names ("." and ".." first below the root);
// find_first gives no_more_files when nothing matches, path_not_found for a missing
// directory, invalid_drive for a letter with nothing mounted. No drive has a volume label.
uint16_t find_first(const char* pattern, uint8_t attributes, FindData& dta); // 4Eh
uint16_t find_next(FindData& dta);                                           // 4Fh

uint8_t current_drive();                                  // 19h: 0 = A
uint16_t set_current_drive(uint8_t drive);                // 0Eh: 0 = A; invalid_drive when not mounted
uint16_t current_directory(uint8_t drive, std::string& dir); // 47h: drive 0 = default, 1 = A; no drive, no leading "\"
uint16_t change_directory(const char* path);              // 3Bh
bool drive_mounted(uint8_t drive);                        // 0 = A

uint16_t version();                  // 30h: AX with the major version in the low byte (5.0 -> 0x0005)
uint32_t free_memory_bytes();        // the free conventional memory reported by the machine

// Interrupt 24h: the handler gets the DOS error code (low byte of DI), AX (bit 7 of AH
// set for a device, AL the drive for a disk) and the device header (18 bytes, the
// 8-byte name at offset 10). It answers 0 ignore, 1 retry, 3 fail (the call returns
// fail_on_int24); 2 abort ends the program. Ignore is honoured where the call can go on
// as if done (a write counts its bytes, a delete reports success) and is a fail
// elsewhere (AH bit 5 tells which).
using CriticalHandler = int (*)(uint16_t error, uint16_t ax, const uint8_t* device_header);
void set_critical_handler(CriticalHandler handler); // nullptr: fail without asking
// Interrupt 23h: called when Ctrl-Break was pressed and DOS checks for it; returns
// true to go on. Without a handler a break ends the program.
using BreakHandler = bool (*)();
void set_break_handler(BreakHandler handler);

// Fault injection for tests (also set from the machine's configuration).
void set_printer_fault(bool offline, bool out_of_paper);
void set_write_protect(char drive_letter, bool on);

// One failing DOS call: the n-th call (from 1, counted from here) of the file, device
// and directory services (create, open, close, read, write to a file, PRN or the
// console, seek, delete, rename, get attributes, IOCTL, find first / next, get and set
// the current directory) fails once. not_found and access_denied are returned as those
// errors; disk_full makes a write write nothing (a short count, no error, as DOS does)
// and any other call fail with access_denied; write_protect and not_ready go to the
// critical-error handler as the drive's or the device's error: retry lets the call go
// on, fail makes it return fail_on_int24. A failed close still frees its handle.
// CallFault::none only counts. Set from machine_config().faults at each reset.
void set_call_fault(uint32_t n, CallFault fault);
uint32_t call_count();          // the calls counted since set_call_fault (or the reset)
const char* call_fault_fired(); // the operation whose call failed ("write", "rename" ...), or nullptr

// Host path of a DOS path, for tests and tools; empty when the path is not reachable.
std::string host_path(const char* dos_path);

void dos_reset();   // power-on state under machine_config()

} // namespace pc::dos
