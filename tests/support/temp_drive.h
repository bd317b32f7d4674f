// A temporary host directory for the file tests, mounted as drive C of a fresh machine,
// and the host-file and little-endian helpers the fixtures build their files with.
#pragma once
#include "pc/machine.h"
#include "support/fake_host.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace test_support {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline void put_le16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put_le32(Bytes& out, uint32_t v) {
    put_le16(out, v & 0xFFFF);
    put_le16(out, v >> 16);
}

// Writes `bytes` to the host file `path`, making its folders first.
inline void write_host_file(const std::filesystem::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline void write_host_file(const std::filesystem::path& path, std::string_view text) {
    write_host_file(path, bytes_of(text));
}
// The whole host file `path`; empty when it cannot be read.
inline Bytes read_host_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh machine under `config` whose drive C, the current drive, is the host folder `dir`.
inline void fresh_machine_with_drive_c(FakeHost& host, const std::filesystem::path& dir, pc::Config config = {}) {
    config.drives = {{'C', dir.string()}};
    config.current_drive = 'C';
    fresh_machine(host, config);
}

// A new host directory in the temporary folder, its own for each object of each process
// (mkdtemp picks a name nobody holds), removed with all it holds when the object goes.
class TempDir {
public:
    std::filesystem::path path;

    explicit TempDir(const std::string& tag = "np-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A fresh machine under `config` whose drive C, the current drive, is this directory.
    void mount_as_c(FakeHost& host, const pc::Config& config = {}) const {
        fresh_machine_with_drive_c(host, path, config);
    }

    void write(const std::string& name, const Bytes& bytes) const { write_host_file(path / name, bytes); }
    void write(const std::string& name, std::string_view text) const { write_host_file(path / name, text); }
    Bytes read(const std::string& name) const { return read_host_file(path / name); }
};

// Runs `f`; the exit status it ended the program with, or -1 when it returned.
template <class F> int exit_status(F&& f) {
    try {
        f();
    } catch (const pc::Exit& e) {
        return e.status;
    }
    return -1;
}

} // namespace test_support
