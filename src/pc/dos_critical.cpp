/*
 * Turns critical errors and Ctrl-Break into calls on the program's handlers, with built-in
 * behaviour when none is installed. critical_error maps the handler's number to an Answer, and
 * wait_drive_ready repeats that question until the drive is ready or the answer is not retry. The
 * default handler and the break echo both print through console_write. The two handlers are shared
 * state, which critical_reset clears.
 */
#include "pc/dos_critical.h"

#include "pc/host_link.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/dos_drives.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <array>
#include <string>
#include <string_view>

namespace pc::dos {

namespace {

struct Handlers {
    CriticalHandler critical = nullptr;
    BreakHandler on_break = nullptr;
};
Handlers handlers;

using Header = std::array<uint8_t, 18>;

// Next-driver pointer FFFF:FFFF, attribute word, strategy and interrupt entries, then
// the name field (for a block device: the unit count and seven unused bytes).
constexpr Header make_header(uint16_t attribute, std::string_view name) {
    // The attribute goes in low byte first, so 0xA0C0 becomes C0 A0 at offsets 4 and 5. Offsets 6
    // to 9, the two entry points, stay zero.
    Header h{0xFF, 0xFF, 0xFF, 0xFF, static_cast<uint8_t>(attribute & 0xFF),
             static_cast<uint8_t>(attribute >> 8)};
    for (std::size_t i = 0; i < 8; ++i) h[10 + i] = i < name.size() ? name[i] : ' ';
    return h;
}
constexpr Header printer_header = make_header(0xA0C0, "PRN");   // character device, output until busy
constexpr Header console_header = make_header(0x8013, "CON");   // character device, standard input and output

// DOS 5's own wording of the default handler, by critical-error code.
std::string_view error_text(uint8_t code) {
    switch (code) {
    case crit_write_protect: return "Write protect error";
    case 1: return "Invalid unit";
    case crit_not_ready: return "Not ready";
    case 3: return "Invalid command";
    case 4: return "Data error";
    case 6: return "Seek error";
    case 7: return "Invalid media type";
    case 8: return "Sector not found";
    case crit_out_of_paper: return "Printer out of paper error";
    case crit_write_fault: return "Write fault error";
    case 11: return "Read fault error";
    default: return "General failure";
    }
}

// DOS's own handler: the message on the console, answered with Fail.
Answer default_handler(uint8_t code, uint16_t ax, const uint8_t* header) {
    // Code 2 with AX 0x1C00 gives "Not ready reading drive A": bit 8 is clear, so reading, and the
    // low byte 0 is the drive.
    std::string line(error_text(code));
    line += (ax & ax_writing) ? " writing " : " reading ";
    if (ax & ax_device) {
        // The name field is padded with spaces and has no terminator, so exactly eight bytes are
        // read and then trimmed.
        std::string name(reinterpret_cast<const char*>(header) + 10, 8);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        line += "device " + name;
    } else {
        line += "drive ";
        line += static_cast<char>('A' + (ax & 0xFF));
    }
    line += "\r\nAbort, Retry, Fail?F\r\n";
    console_write(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    return Answer::fail;
}

} // namespace

Answer critical_error(uint8_t code, uint16_t ax, const uint8_t* device_header) {
    if (!handlers.critical) return default_handler(code, ax, device_header);
    switch (handlers.critical(code, ax, device_header)) {
    case 0: return (ax & ax_ignore_allowed) ? Answer::ignore : Answer::fail;
    case 1: return Answer::retry;
    case 2: machine_exit(1);   // abort: DOS ends the program
    default: return Answer::fail;
    }
}

// An absent drive counts as not ready too. AX does not offer ignore, so critical_error turns that
// answer into fail and the loop ends. For a read on drive A, AX is 0x0400 + 0x0800 + 0x1000 =
// 0x1C00.
uint16_t wait_drive_ready(uint8_t drive, bool writing) {
    while (drive_state(drive) != DriveState::ready) {
        const uint16_t ax = static_cast<uint16_t>(drive | (writing ? ax_writing : 0) | ax_area_directory |
                                                  ax_fail_allowed | ax_retry_allowed);
        if (critical_error(crit_not_ready, ax, disk_device_header()) != Answer::retry) return fail_on_int24;
    }
    return ok;
}

const uint8_t* disk_device_header() {
    // The buffer is static and rebuilt on each call, so an earlier pointer stays valid but shows
    // the latest contents.
    static Header header;
    header = make_header(0x0842, "");   // block device: removable media, 32-bit sectors
    // The count runs up to the highest letter in use, gaps included: with only C mounted it is 3.
    uint8_t units = 0;
    for (uint8_t d = 0; d < drive_count; ++d)
        if (drive_state(d) != DriveState::absent) units = static_cast<uint8_t>(d + 1);
    header[10] = units;
    // make_header left spaces in the name field, so the seven bytes after the unit count are
    // cleared.
    for (std::size_t i = 11; i < header.size(); ++i) header[i] = 0;
    return header.data();
}

const uint8_t* printer_device_header() { return printer_header.data(); }
const uint8_t* console_device_header() { return console_header.data(); }

void check_break() {
    if (!keyboard_break_pending()) return;
    // Cleared before the handler runs, so that a DOS call made inside it does not find the same
    // break pending again.
    keyboard_clear_break();
    if (handlers.on_break && handlers.on_break()) return;
    static constexpr std::string_view echo = "^C\r\n";
    console_write(reinterpret_cast<const uint8_t*>(echo.data()), echo.size());
    machine_exit(1);
}

void console_write(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    machine_host().console_out(std::string_view(reinterpret_cast<const char*>(bytes), count));
    for (std::size_t i = 0; i < count; ++i) {
        // Registers are set afresh for each byte, so nothing int86 leaves in them carries over.
        Regs r;
        r.ax = static_cast<uint16_t>(0x0E00 | bytes[i]);
        r.bx = 0x0007;   // page 0, colour 7 in graphics modes
        int86(0x10, r);
    }
}

void critical_reset() { handlers = Handlers{}; }

// A null handler brings back default_handler.
void set_critical_handler(CriticalHandler handler) { handlers.critical = handler; }
void set_break_handler(BreakHandler handler) { handlers.on_break = handler; }

} // namespace pc::dos
