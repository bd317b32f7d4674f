/*
 * Makes one chosen DOS call fail on purpose. set_call_fault arms a fault for the nth call and
 * restarts the count; call_fault then counts each call reported to it and, at the nth, says how it
 * is to fail. Write-protect and not-ready faults first go through critical_error, so the program's
 * handler can still let the call go ahead by answering retry.
 */
#include "pc/dos_fault.h"

#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/machine.h"

namespace pc::dos {

namespace {

struct CallFaults {
    uint32_t calls = 0;         // counted since the arming
    uint32_t armed = 0;         // the call that fails, from 1; 0 none
    CallFault fault = CallFault::none;
    const char* fired = nullptr; // the operation of the failed call, once it came
};
CallFaults faults;

// Indexed by the numeric value of Op, so the order must match the enumerators.
constexpr const char* op_names[op_count] = {
    "create", "open", "close", "read", "write", "printer write", "console write", "seek", "delete",
    "rename", "get attributes", "ioctl", "find first", "find next", "get directory", "set directory",
};

// Gives ok only for retry; ignore is not offered in AX. A write to drive C passes AX 0x1D02, a
// write to the printer 0x9900.
uint16_t critical_fault(uint8_t code, Target target, uint8_t drive, bool writing) {
    uint16_t ax = static_cast<uint16_t>(ax_fail_allowed | ax_retry_allowed | (writing ? ax_writing : 0));
    const uint8_t* header = disk_device_header();
    if (target == Target::disk) {
        ax = static_cast<uint16_t>(ax | drive | ax_area_directory);
    } else {
        ax = static_cast<uint16_t>(ax | ax_device);
        header = target == Target::printer ? printer_device_header() : console_device_header();
    }
    return critical_error(code, ax, header) == Answer::retry ? uint16_t{ok} : uint16_t{fail_on_int24};
}

} // namespace

const char* op_name(Op op) { return op_names[static_cast<int>(op)]; }

Injected call_fault(Op op, Target target, uint8_t drive, bool writing) {
    ++faults.calls;
    Injected out;
    // Testing for equality makes the fault fire once: armed at 3, calls 1 and 2 pass, 3 fails and
    // 4 passes again.
    if (faults.armed == 0 || faults.calls != faults.armed) return out;
    // Recorded before the handler is asked, so it is set even when a retry lets the call through.
    faults.fired = op_name(op);
    switch (faults.fault) {
    case CallFault::none: break;
    case CallFault::not_found: out = {true, file_not_found, false}; break;
    case CallFault::access_denied: out = {true, access_denied, false}; break;
    case CallFault::disk_full:
        // DOS answers a write to a full disk with a short count and no error, and a new
        // directory entry on a full disk with access denied.
        if (op == Op::write || op == Op::printer_write || op == Op::console_write) out.short_write = true;
        else out = {true, access_denied, false};
        break;
    case CallFault::write_protect:
    case CallFault::not_ready: {
        const uint8_t code = faults.fault == CallFault::write_protect ? crit_write_protect : crit_not_ready;
        if (uint16_t e = critical_fault(code, target, drive, writing)) out = {true, e, false};
        break;
    }
    }
    return out;
}

void set_call_fault(uint32_t n, CallFault fault) {
    // Starting from zero makes n relative to this arming; an n of 0 arms nothing.
    faults = CallFaults{};
    if (fault != CallFault::none) faults.armed = n;
    faults.fault = fault;
}

uint32_t call_count() { return faults.calls; }

const char* call_fault_fired() { return faults.fired; }

void call_fault_reset() {
    const Faults& f = machine_config().faults;
    set_call_fault(f.dos_call, f.dos_call_fault);
}

} // namespace pc::dos
