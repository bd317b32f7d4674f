// The injected failure of one DOS call: every file, device and directory service counts
// its calls, and the armed one fails with the fault chosen (see set_call_fault in
// pc/dos.h). The services call call_fault first thing, after the Ctrl-Break check.
#pragma once
#include <cstdint>

namespace pc::dos {

enum class Op : uint8_t {
    create, open, close, read, write, printer_write, console_write, seek, remove, rename,
    get_attributes, ioctl, find_first, find_next, get_directory, set_directory,
};
constexpr int op_count = 16;
const char* op_name(Op op);

// What the call works on: a disk drive (0 = A) or a character device.
enum class Target : uint8_t { disk, printer, console };

struct Injected {
    bool failed = false;     // the call returns `error` at once
    uint16_t error = 0;
    bool short_write = false; // a full disk: the write writes nothing and says so by its count
};

// Counts the call; the armed one gets its fault. A critical fault (write protect, not
// ready) goes to the critical-error handler: retry lets the call go on as if nothing
// had happened, fail makes it return fail_on_int24 (no ignore is offered).
Injected call_fault(Op op, Target target, uint8_t drive, bool writing);

void call_fault_reset();   // armed from machine_config().faults

} // namespace pc::dos
