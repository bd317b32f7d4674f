// A fresh machine whose drive C: is a scratch host directory, with the data units reset,
// for running the program's own loaders over what the tools make.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "display/lib_error.h"
#include "support/fake_host.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace tools_test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void write_host(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes read_host(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A host directory removed with the object.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        char pattern[] = "/tmp/np-content-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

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
        pc::Config config;
        config.drives = {{'C', c.string()}};
        test_support::fresh_machine(host, config);
        display::lib_error_mode(1);
    }

    // Runs `f`; the exit status it ended the program with, or -1 when it returned.
    template <class F> static int exit_status(F&& f) {
        try {
            f();
        } catch (const pc::Exit& e) {
            return e.status;
        }
        return -1;
    }

private:
    static void forget() {
        data::res_reset();
        data::glib_reset();
        display::lib_error_reset();
    }
};

} // namespace tools_test
