// A fresh machine whose drives are temporary host directories, removed after the test.
#pragma once
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dos_test {

namespace fs = std::filesystem;

inline void write_host(const fs::path& p, const std::string& bytes) { test_support::write_host_file(p, bytes); }

inline std::string read_host(const fs::path& p) {
    const test_support::Bytes bytes = test_support::read_host_file(p);
    return std::string(bytes.begin(), bytes.end());
}

class DosTest : public ::testing::Test {
protected:
    test_support::TempDir scratch{"dos-test"};
    fs::path root = scratch.path;   // holds the drive directories and anything outside them
    fs::path c = root / "c";        // drive C:
    test_support::FakeHost host;
    pc::Config config;

    void SetUp() override {
        fs::create_directories(c);
        config.drives = {{'C', c.string(), false}};
        config.printer.kind = pc::PrinterConfig::Kind::file;
        config.printer.target = (root / "printer.out").string();
    }
    void TearDown() override {
        pc::dos::dos_reset();   // closes every handle before the directories go
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);   // so that it can go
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
