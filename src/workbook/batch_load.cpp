#include "workbook/batch_load.h"

#include "pc/host_link.h"
#include "pc/dos_names.h"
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

// Open, check the signature, read the whole record; closed after every attempt.
const char* load(const std::string& dos_name) {
    const char* why = nullptr;
    switch (workbook_open(dos_name, workbook_signature)) {
    case 0:
        if (workbook_read(&record(), record_size) != 0) why = "shorter than a workbook file";
        else if (!record_numbers_sound(record())) why = "damaged (a number that is not finite)";
        break;
    case 1: why = "not a workbook file (no \"CBOOK3\" signature)"; break;
    case 3: why = "no such file"; break;
    default: why = "cannot be opened for reading and writing, or shorter than a workbook file"; break;
    }
    workbook_close();
    return why;
}

} // namespace

std::optional<std::string> batch_load(const std::string& host_file) {
    namespace fs = std::filesystem;
    pc::machine_attach_host(&batch_host);

    std::error_code ec;
    fs::path file(host_file);
    if (!fs::is_regular_file(file, ec)) return "no such file";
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
