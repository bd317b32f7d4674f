// A fresh machine whose drive C: is a scratch host directory, with the data units reset,
// for running the program's own loaders over what the tools make.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "base/lib_error.h"
#include "support/temp_drive.h"

#include <filesystem>

namespace tools_test {

using test_support::Bytes;
using test_support::bytes_of;
using ScratchDir = test_support::TempDir;   // a host directory removed with the object

inline void write_host(const std::filesystem::path& path, const Bytes& bytes) { test_support::write_host_file(path, bytes); }
inline Bytes read_host(const std::filesystem::path& path) { return test_support::read_host_file(path); }

// Drive C: shows `c`; library errors come back as codes.
class ScratchDrive {
public:
    test_support::FakeHost host;
    ScratchDir root;
    std::filesystem::path c = root.path / "c";

    ScratchDrive() {
        std::filesystem::create_directories(c);
        boot();
    }
    ~ScratchDrive() { forget(); }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    void boot() {
        forget();
        test_support::fresh_machine_with_drive_c(host, c);
        display::lib_error_mode(1);
    }

private:
    static void forget() {
        data::res_reset();
        data::glib_reset();
        display::lib_error_reset();
    }
};

} // namespace tools_test
