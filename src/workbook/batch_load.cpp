#include "workbook/batch_load.h"

#include "pc/dos.h"
#include "pc/dos_names.h"
#include "pc/host_link.h"
#include "pc/machine.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace workbook {

namespace {

// The machine wants a host; a batch run needs no window, no keys and no time, only the
// console, which goes to standard output.
class BatchHost : public host::Host {
public:
    uint64_t now_us() override { return now_; }
    void wait_until(uint64_t t_us) override { if (t_us > now_) now_ = t_us; }
    void wait_key() override { pc::machine_exit(1); }   // nobody types in a batch run
    void idle(uint64_t until_us) override { wait_until(until_us); }
    void speaker(bool, uint32_t) override {}
    void console_out(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }

private:
    uint64_t now_ = 0;
};

BatchHost batch_host;   // outlives the run: the machine keeps a pointer to it

// Open for reading only (a batch run never writes, so a read-only workbook, or another
// user's, is read as well as one's own), check the signature, read the whole record.
const char* load(const std::string& dos_name) {
    const std::string path = "C:\\" + dos_name;
    uint16_t handle = 0;
    const uint16_t err = pc::dos::open(path.c_str(), pc::dos::read_only, handle);
    if (err == pc::dos::file_not_found || err == pc::dos::path_not_found) return "no such file";
    if (err != pc::dos::ok) return "cannot be opened for reading";
    const auto read_all = [handle](void* into, std::size_t n) {
        uint16_t got = 0;
        return pc::dos::read(handle, into, static_cast<uint16_t>(n), got) == pc::dos::ok && got == n;
    };
    const char* why = nullptr;
    std::string found(workbook_signature.size(), '\0');
    Workbook scratch;
    if (!read_all(found.data(), found.size())) why = "shorter than a workbook file";
    else if (found != workbook_signature) why = "not a workbook file (no \"CBOOK3\" signature)";
    else if (!read_all(&scratch, record_size)) why = "shorter than a workbook file";
    else if (!record_numbers_sound(scratch)) why = "damaged (a number that is not finite)";
    else record() = scratch;
    pc::dos::close(handle);
    return why;
}

// What a host path is when it is no file to read.
std::optional<std::string> not_a_file(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (fs::is_regular_file(st)) return std::nullopt;
    if (fs::is_directory(st)) return "a directory, not a workbook file";
    if (fs::exists(st)) return "not a regular file (a device, a pipe or a socket)";
    return "no such file";
}

} // namespace

std::optional<std::string> batch_load(const std::string& host_file) {
    namespace fs = std::filesystem;
    pc::machine_attach_host(&batch_host);

    std::error_code ec;
    fs::path file(host_file);
    if (auto why = not_a_file(file)) return why;
    fs::path dir = fs::absolute(file, ec).parent_path();
    if (ec) return "no such file";
    std::string name = file.filename().string();
    if (!pc::dos::host_visible_name(name)) return "the file name is not a DOS 8.3 name";

    // The file's directory becomes drive C: of the machine; nothing is printed.
    pc::Config config;
    config.drives.push_back(pc::DriveMount{'C', dir.string(), false});
    config.current_drive = 'C';
    config.printer.kind = pc::PrinterConfig::Kind::none;
    try {
        pc::machine_reset(config);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    workbook_file_reset();
    workbook_set_dir("C:\\");
    if (const char* why = load(name)) return std::string(why);
    return std::nullopt;
}

} // namespace workbook
