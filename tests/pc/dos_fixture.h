// A fresh machine whose drives are temporary host directories, removed after the test.
#pragma once
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

namespace dos_test {

namespace fs = std::filesystem;

inline fs::path make_temp_dir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() /
                     ("dos-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(rd() % 100000));
        if (fs::create_directory(p)) return p;
    }
}

inline void write_host(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string read_host(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DosTest : public ::testing::Test {
protected:
    fs::path root;          // holds the drive directories and anything outside them
    fs::path c;             // drive C:
    test_support::FakeHost host;
    pc::Config config;

    void SetUp() override {
        root = make_temp_dir();
        c = root / "c";
        fs::create_directories(c);
        config.drives = {{'C', c.string(), false}};
        config.printer.kind = pc::PrinterConfig::Kind::file;
        config.printer.target = (root / "printer.out").string();
    }
    void TearDown() override {
        pc::dos::dos_reset();   // closes every handle before the directories go
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    void boot() { test_support::fresh_machine(host, config); }

    // Convenience wrappers that fail the test on an unexpected DOS error.
    uint16_t create_file(const char* path, const std::string& bytes = {}) {
        uint16_t h = 0;
        EXPECT_EQ(pc::dos::create(path, 0, h), 0) << path;
        uint16_t done = 0;
        if (!bytes.empty()) {
            EXPECT_EQ(pc::dos::write(h, bytes.data(), static_cast<uint16_t>(bytes.size()), done), 0);
        }
        EXPECT_EQ(pc::dos::close(h), 0);
        return done;
    }
    std::string read_all(const char* path) {
        uint16_t h = 0;
        if (pc::dos::open(path, pc::dos::read_only, h) != 0) return "<error>";
        std::string out;
        char buf[64];
        uint16_t done = 0;
        while (pc::dos::read(h, buf, sizeof buf, done) == 0 && done > 0) out.append(buf, done);
        pc::dos::close(h);
        return out;
    }
};

} // namespace dos_test
