/*
 * Checks the loader that brings a whole file into memory, taking it from the open archive first
 * and from the disk otherwise. A record from memf_init carries its length, its data and a
 * signature, and memf_kill uses the signature to decide whether to free it. Loads that cannot
 * succeed end the program, so those tests run inside exit_status and read the console afterwards.
 */
#include "data/memfile.h"

#include "data/archive.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace data;
using namespace data_test;

namespace {

Bytes contents(const MemFile* file) { return Bytes(file->data.get(), file->data.get() + file->length); }

// The console is compared whole, so nothing may have been written to it earlier in the test.
// Successful loads before this call must therefore stay silent.
void expect_bail_out(TempDrive& drive, const char* name, const std::string& reason) {
    EXPECT_EQ(TempDrive::exit_status([&] { memf_init(name); }), 1);
    EXPECT_EQ(drive.host.console, reason + "Bailing out on error in memf_init!\r\n");
}

} // namespace

TEST(MemFile, ReadsALooseFileWhole) {
    TempDrive drive;
    drive.write("notes.txt", "a whole file\r\n");
    MemFile* file = memf_init("NOTES.TXT");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->signature, memf_valid);
    EXPECT_EQ(contents(file), bytes_of("a whole file\r\n"));
    // The buffer goes on for memf_spare zero bytes that length does not count.
    for (uint32_t i = 0; i < memf_spare; ++i) EXPECT_EQ(file->data[file->length + i], 0);
    EXPECT_EQ(memf_kill(file), nullptr);
}

TEST(MemFile, ArchiveFirstThenLooseFile) {
    TempDrive drive;
    drive.write("calvo.glb", build_archive({{"calvo.res", bytes_of("from the archive")}, {"hollow.res", {}}}));
    drive.write("calvo.res", "from the disk");
    drive.write("other.res", "only on disk");
    drive.write("hollow.res", "a member of length 0 counts as not found");
    ASSERT_EQ(glib_open("calvo.glb"), 0);

    for (auto [name, expected] : {std::pair{"calvo.res", "from the archive"}, {"other.res", "only on disk"},
                                  {"hollow.res", "a member of length 0 counts as not found"}}) {
        MemFile* file = memf_init(name);
        EXPECT_EQ(contents(file), bytes_of(expected)) << name;
        memf_kill(file);
    }
    // The loader never closes the archive handle.
    EXPECT_EQ(glib_find("calvo.res"), 16);
}

TEST(MemFile, LengthLimit) {
    TempDrive drive;
    drive.write("limit.txt", Bytes(memf_max_length, 'x'));
    MemFile* file = memf_init("limit.txt");
    EXPECT_EQ(file->length, memf_max_length);
    memf_kill(file);

    // The limit itself is still accepted; one byte more is refused.
    drive.write("over.txt", Bytes(memf_max_length + 1, 'x'));
    expect_bail_out(drive, "over.txt", "mem file too big (64K max)\r\n");
}

TEST(MemFile, ArchiveMemberTooLongOrShort) {
    TempDrive drive;
    Bytes archive = build_archive({{"big.res", Bytes(8, 'b')}, {"short.res", Bytes(4, 's')}});
    // big.res claims 70,000 bytes; short.res, the last record, claims 100 and holds 4.
    const std::size_t big_record = 2 + 17 * 3;
    // Two entries and the terminator end at offset 53, where big.res begins with its four-byte
    // length. 70,000 is 11170h, stored low byte first as 70 11 01 00.
    archive[big_record] = 0x70;
    archive[big_record + 1] = 0x11;
    archive[big_record + 2] = 0x01;
    // Skips the length field and the eight bytes of big.res to reach the length of short.res. The
    // file ends after four of the 100 claimed bytes, and the record's length is what was really
    // read.
    archive[big_record + 4 + 8] = 100;
    drive.write("calvo.glb", archive);
    ASSERT_EQ(glib_open("calvo.glb"), 0);

    MemFile* file = memf_init("short.res");
    EXPECT_EQ(contents(file), Bytes(4, 's'));
    memf_kill(file);
    expect_bail_out(drive, "big.res", "mem file too big (64K max)\r\n");
}

TEST(MemFile, MissingFileEndsTheProgram) {
    TempDrive drive;
    expect_bail_out(drive, "missing.res", "Error.  Unable to read file on disk \r\n");
}

TEST(MemFile, KillLeavesRecordsWithAnotherSignatureAlone) {
    EXPECT_EQ(memf_kill(nullptr), nullptr);
    // The record lives on the stack and its signature is not memf_valid, so memf_kill may mark it
    // dead but must leave the data to its owner.
    MemFile foreign;   // not from memf_init: freeing it would be a fault
    foreign.data.reset(new uint8_t[4]);
    EXPECT_EQ(memf_kill(&foreign), nullptr);
    EXPECT_EQ(foreign.signature, memf_dead);
    EXPECT_NE(foreign.data, nullptr);
}
