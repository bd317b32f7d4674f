// A fresh machine whose drive C is a temporary host directory, for the file tests of
// this folder; the data units start from their reset state.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "base/lib_error.h"
#include "support/temp_drive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace data_test {

using test_support::Bytes;
using test_support::bytes_of;
using test_support::put_le16;
using test_support::put_le32;

struct Member {
    std::string name;
    Bytes content;
};

// The plain archive form: D, the directory (with its terminator unless it is full), then
// the member records. `d_adjust` changes the stored D to make a damaged directory.
inline Bytes build_archive(const std::vector<Member>& members, int d_adjust = 0) {
    const bool full = members.size() == 512;
    const uint32_t directory = static_cast<uint32_t>(17 * (members.size() + (full ? 0 : 1)));
    Bytes out;
    put_le16(out, directory + d_adjust);
    uint32_t offset = 2 + directory;
    for (const Member& m : members) {
        put_le32(out, offset);
        char name[13] = {};
        m.name.copy(name, 12);
        out.insert(out.end(), name, name + 13);
        offset += 4 + static_cast<uint32_t>(m.content.size());
    }
    if (!full) out.insert(out.end(), 17, 0);
    for (const Member& m : members) {
        put_le32(out, static_cast<uint32_t>(m.content.size()));
        out.insert(out.end(), m.content.begin(), m.content.end());
    }
    return out;
}

// The archive appended to a DOS executable of `stub_size` bytes behind "GLIB".
inline Bytes build_executable(const Bytes& archive, uint32_t stub_size) {
    Bytes out(stub_size, 0x90);
    out[0] = 'M';
    out[1] = 'Z';
    const uint32_t last = stub_size % 512;
    const uint32_t pages = (stub_size + 511) / 512;
    out[2] = static_cast<uint8_t>(last);
    out[3] = static_cast<uint8_t>(last >> 8);
    out[4] = static_cast<uint8_t>(pages);
    out[5] = static_cast<uint8_t>(pages >> 8);
    const char mark[] = "GLIB\x01\x02";
    out.insert(out.end(), mark, mark + 6);
    out.insert(out.end(), archive.begin(), archive.end());
    return out;
}

class TempDrive {
public:
    test_support::FakeHost host;
    test_support::TempDir dir{"np-data"};

    TempDrive() {
        dir.mount_as_c(host);
        data::glib_reset();
        data::res_reset();
        display::lib_error_reset();
    }
    ~TempDrive() {
        data::res_reset();
        data::glib_reset();
        display::lib_error_reset();
    }
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    void write(const std::string& name, const Bytes& content) const { dir.write(name, content); }
    void write(const std::string& name, const std::string& content) const { dir.write(name, content); }

    // Keys for the error screens that the test expects (any key will do).
    void type_keys(int count) {
        for (int i = 0; i < count; ++i) host.keys.emplace_back(' ', 0x39);
    }

    template <class F> static int exit_status(F&& f) { return test_support::exit_status(f); }
};

} // namespace data_test
