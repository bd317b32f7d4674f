// The stand-in PC: configuration, start, the attached host and the way out.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host { class Host; }

namespace pc {

enum class Adapter { vga, mcga, ega, ega_mono, cga, mda, hercules };

// The files of a drive kept in memory instead of a host directory: one directory (the
// root), each file under its upper-case 8.3 name. The drive writes into it, so whoever
// mounts it sees what the program saved. A file keeps its bytes while a handle has it
// open, as a host file does after it is deleted.
struct MemoryFiles {
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> files;

    void put(const std::string& name, const void* bytes, std::size_t size);
    const std::vector<uint8_t>* get(const std::string& name) const;   // nullptr: no such file
};

struct DriveMount {
    char letter = 'C';  // 'A'..'Z'
    std::string dir;    // host directory that the drive shows
    bool read_only = false;
    std::shared_ptr<MemoryFiles> memory;   // set: the drive shows these files, not `dir`

    DriveMount() = default;
    DriveMount(char l, std::string d, bool ro = false) : letter(l), dir(std::move(d)), read_only(ro) {}
    DriveMount(char l, std::shared_ptr<MemoryFiles> files, bool ro = false)
        : letter(l), read_only(ro), memory(std::move(files)) {}
};

struct PrinterConfig {
    // file: the bytes as they come; text: a text file for a viewer (the carriage returns
    // left out, a form feed ends the page with a line end); pipe: a print command, one
    // command for each page (a form feed ends the job).
    enum class Kind { file, pipe, none, text, pdf } kind = Kind::file;
    std::string target; // host file path (appended) or shell command
    std::string label;  // what the user calls a pipe's printer ("printer LASER"); empty: the command

    PrinterConfig() = default;
    PrinterConfig(Kind k, std::string t, std::string l = {})
        : kind(k), target(std::move(t)), label(std::move(l)) {}
};

// The failure of one DOS call (see pc::dos::set_call_fault).
enum class CallFault : uint8_t { none, not_found, access_denied, disk_full, write_protect, not_ready };

struct Faults {
    bool printer_offline = false;        // PRN not ready
    bool printer_paper = false;          // PRN out of paper
    std::string write_protect;           // drive letters that refuse writes
    uint32_t dos_call = 0;               // the DOS call, from 1, that fails with dos_call_fault
    CallFault dos_call_fault = CallFault::none;
};

struct Config {
    Adapter adapter = Adapter::vga;
    int start_bios_mode = -1;            // -1: 3, or 7 for a monochrome set-up
    int memory_kb = 600;                 // free conventional memory reported
    std::vector<DriveMount> drives;      // empty: C: is the host's current directory
    char current_drive = 'C';
    PrinterConfig printer;
    Faults faults;
    uint32_t start_ticks_of_day = 0x0F0000; // BIOS time of day at power-on (ticks since midnight)
    // The beam leaves the clock and moves half a frame at each status-port read: every
    // wait for a retrace or a scan line ends at the next read (for fuzzing, where no one
    // watches the frames and a wait's cost is all overhead).
    bool beam_per_read = false;
};

// Thrown to end the program from anywhere; the entry point catches it.
struct Exit {
    int status;
};
[[noreturn]] void machine_exit(int status);

// Resets every device to its power-on state under `config` (tests call it for a fresh machine).
void machine_reset(const Config& config);
const Config& machine_config();

// The host that supplies time, keys and the speaker. Must be set before the system runs.
void machine_attach_host(host::Host* h);
host::Host& machine_host();

// Writes a line of the run's trace to the host.
void trace(const std::string& line);

// Tells the user a line about a device through the host (Host::notice); on standard
// error while no host is attached.
void notice(const std::string& line);

} // namespace pc
