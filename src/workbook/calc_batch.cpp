#include "workbook/calc_batch.h"

#include "pc/host_link.h"
#include "pc/dos.h"
#include "pc/dos_names.h"
#include "pc/fpu.h"
#include "pc/machine.h"
#include "workbook/calculation.h"
#include "workbook/json_out.h"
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

int refuse(const std::string& file, const char* why) {
    std::fprintf(stderr, "nestplan: --calc: %s: %s\n", file.c_str(), why);
    return 1;
}

// Loads the workbook the way the load screen does: open, check the signature, read the
// whole record; closed after every attempt.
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

std::string variant_json(int16_t result, const Workbook& w) {
    return "{\"result\": " + std::to_string(result) + ", \"record\": " + record_json(w) + "}";
}

} // namespace

int calc_batch(const std::string& host_file) {
    namespace fs = std::filesystem;
    pc::machine_attach_host(&batch_host);

    std::error_code ec;
    fs::path file(host_file);
    if (!fs::is_regular_file(file, ec)) return refuse(host_file, "no such file");
    fs::path dir = fs::absolute(file, ec).parent_path();
    if (ec) return refuse(host_file, "no such file");
    std::string name = file.filename().string();
    if (!pc::dos::host_visible_name(name))
        return refuse(host_file, "the file name is not a DOS 8.3 name");

    // The file's directory becomes drive C: of the machine.
    pc::Config config;
    config.drives.push_back(pc::DriveMount{'C', dir.string(), false});
    config.current_drive = 'C';
    try {
        pc::machine_reset(config);
    } catch (const std::exception& e) {
        return refuse(host_file, e.what());
    }
    workbook_file_reset();
    workbook_set_dir("C:\\");

    if (const char* why = load(name)) return refuse(host_file, why);

    int16_t lump_sum = calculate(calc_lump_sum);
    const Workbook after_lump_sum = record();
    int16_t periodic = calculate(calc_periodic);
    const Workbook after_periodic = record();

    // Our own output is no part of the program: the traps the calculation armed stay quiet.
    const pc::FpuQuiet quiet;
    std::string out = "{\"file\": " + json_string(host_file) +
                      ", \"lump_sum\": " + variant_json(lump_sum, after_lump_sum) +
                      ", \"periodic\": " + variant_json(periodic, after_periodic) + "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace workbook
