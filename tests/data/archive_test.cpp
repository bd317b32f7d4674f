/*
 * Checks the file calls and the archive reader on small archives that are built in memory and
 * written to a temporary drive. After glib_open, glib_find returns a member's length and leaves
 * the shared handle at its content, and read_member takes the bytes from there, so a read belongs
 * directly after its find. Other tests damage the archive and check the report, the stored error
 * code and the state left behind.
 */
#include "data/archive.h"

#include "base/lib_error.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

using namespace data;
using namespace data_test;

namespace {

// Reads from wherever the archive handle stands, so the last glib_find must have been for the
// wanted member. The length must not be negative, because it also sizes the buffer.
Bytes read_member(int32_t length) {
    Bytes out(static_cast<std::size_t>(length));
    EXPECT_EQ(file_read(glib_handle(), out.data(), static_cast<unsigned>(length)), length);
    return out;
}

// The order matters: title.scl must stay the fourth entry, because the damage tests patch the
// directory record at index 3.
const std::vector<Member> sample = {
    {"big16.set", bytes_of("glyphs of the big font")},
    {"calvo.res", bytes_of("*intro\r\nWelcome\r\n")},
    {"empty.scp", {}},
    {"title.scl", Bytes(300, 0xC5)},
};

// Archive failures during start-up come back as codes after their report.
struct ReturningErrors : TempDrive {
    ReturningErrors() { display::lib_error_mode(1); }
    // The report is searched for as a part of the console text, so other output around it does no
    // harm. The key is queued before the open because the report comes during that call.
    void expect_failure(const char* archive, const std::string& report, int code) {
        type_keys(1);
        EXPECT_EQ(glib_open(archive), -1);
        EXPECT_EQ(display::lib_error_get(), code);
        EXPECT_NE(host.console.find(report), std::string::npos) << host.console;
        EXPECT_EQ(glib_handle(), -1);
        EXPECT_EQ(glib_count(), 0);
        EXPECT_EQ(glib_find("big16.set"), 0);
    }
};

} // namespace

TEST(FileLayer, RoundTripAndFailures) {
    TempDrive drive;
    const int out = file_create("notes.txt", 0);
    ASSERT_GE(out, 0);
    EXPECT_EQ(file_write(out, "retirement", 10), 10);
    EXPECT_EQ(file_close(out), 0);

    const int in = file_open("NOTES.TXT", 0);
    ASSERT_GE(in, 0);
    // Origin 2 counts from the end, 0 from the start and 1 from the current position. From offset
    // 6 of the ten bytes four are left, "ment", and the read stops at 10, so -2 from there gives
    // 8.
    EXPECT_EQ(file_seek(in, 0, 2), 10);
    EXPECT_EQ(file_seek(in, 6, 0), 6);
    // The zero fill ends the string, since the read delivers four bytes and no terminator.
    char buffer[8] = {};
    EXPECT_EQ(file_read(in, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "ment");
    EXPECT_EQ(file_seek(in, -2, 1), 8);
    EXPECT_EQ(file_close(in), 0);

    EXPECT_EQ(file_open("missing.txt", 0), -1);
    EXPECT_EQ(file_read(-1, buffer, 1), -1);
    EXPECT_EQ(file_close(-1), -1);
    EXPECT_EQ(file_seek(-1, 0, 0), -1);
    EXPECT_EQ(file_close(in), -1);   // closed already
}

TEST(Archive, PlainFormFindsMembersWithoutRegardToCase) {
    TempDrive drive;
    drive.write("calvo.glb", build_archive(sample));
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    EXPECT_EQ(glib_count(), 4);

    const int32_t length = glib_find("BIG16.SET");
    ASSERT_EQ(length, 22);
    EXPECT_EQ(read_member(length), sample[0].content);
    EXPECT_EQ(glib_find("Title.Scl"), 300);
    EXPECT_EQ(read_member(300), sample[3].content);
    EXPECT_EQ(glib_find("calvo.res"), 17);
    EXPECT_EQ(glib_find("nothere.scp"), 0);
    EXPECT_EQ(display::lib_error_get(), 0);
}

TEST(Archive, MemberOfLengthZeroLooksNotFound) {
    TempDrive drive;
    drive.write("calvo.glb", build_archive(sample));
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    EXPECT_EQ(glib_find("empty.scp"), 0);
    EXPECT_EQ(display::lib_error_get(), 0);
}

TEST(Archive, DirectoryOfTerminatorOnlyOpensEmpty) {
    TempDrive drive;
    Bytes archive = build_archive({});
    // The two size bytes and one 17-byte terminator record make 19 bytes, too few for that read.
    archive.resize(32, 0);   // the header read takes 27 bytes
    drive.write("calvo.glb", archive);
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    EXPECT_EQ(glib_count(), 0);
    EXPECT_EQ(glib_find("big16.set"), 0);
}

TEST(Archive, FullDirectoryHasNoTerminator) {
    TempDrive drive;
    std::vector<Member> members;
    // Lengths run from 1 to 7 and the fill byte is the low byte of the index. Member 511 therefore
    // has length 1, as 511 is 7 * 73, and holds FFh.
    for (int i = 0; i < 512; ++i) members.push_back({"m" + std::to_string(i) + ".bin", Bytes(i % 7 + 1, uint8_t(i))});
    const Bytes archive = build_archive(members);
    // The first two bytes give the directory size, low byte first: 512 records of 17 bytes are
    // 8704, with no room counted for a terminator.
    EXPECT_EQ(archive[0] | (archive[1] << 8), 8704);
    drive.write("calvo.glb", archive);
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    EXPECT_EQ(glib_count(), 512);
    EXPECT_EQ(glib_find("M511.BIN"), 511 % 7 + 1);
    EXPECT_EQ(read_member(511 % 7 + 1), Bytes(511 % 7 + 1, uint8_t(511)));
}

// With the entries a, b, A at 0, 1, 2, the first search stops at 0, the second starts at 1 and
// stops at 2, and the third wraps round to 0. After b at 1 the next search for a starts at 2 and
// so gives 3 again.
TEST(Archive, DuplicateNamesAlternate) {
    TempDrive drive;
    drive.write("calvo.glb", build_archive({{"a.set", Bytes(1, 1)}, {"b.set", Bytes(2, 2)}, {"A.SET", Bytes(3, 3)}}));
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    EXPECT_EQ(glib_find("a.set"), 1);
    EXPECT_EQ(glib_find("a.set"), 3);
    EXPECT_EQ(glib_find("a.set"), 1);
    // The search starts after the entry last found, whatever its name.
    EXPECT_EQ(glib_find("b.set"), 2);
    EXPECT_EQ(glib_find("a.set"), 3);
    EXPECT_EQ(glib_find("b.set"), 2);
    EXPECT_EQ(glib_find("b.set"), 2);
}

TEST(Archive, ExecutableFormYieldsTheSameMembers) {
    // One stub fills a 512-byte page exactly and the others end inside a page, so the archive's
    // start has to be right in both cases.
    for (uint32_t stub : {512u, 700u, 1024u + 33u}) {
        TempDrive drive;
        drive.write("calvo.exe", build_executable(build_archive(sample), stub));
        ASSERT_EQ(glib_open("calvo.exe"), 0) << stub;
        EXPECT_EQ(glib_count(), 4);
        for (const Member& m : sample) {
            const int32_t length = glib_find(m.name.c_str());
            EXPECT_EQ(length, static_cast<int32_t>(m.content.size())) << m.name;
            // A length of 0 also means not found, so there is no content position to read from.
            if (length > 0) {
                EXPECT_EQ(read_member(length), m.content);
            }
        }
    }
}

TEST(Archive, FailuresOfOpenAreReportedWithTheirNames) {
    {
        ReturningErrors drive;
        drive.expect_failure("calvo.glb", "BKL Error (glib open): Cannot read file", 4);
    }
    {
        ReturningErrors drive;
        drive.write("calvo.glb", Bytes(26, 0));
        drive.expect_failure("calvo.glb", "BKL Error (glibfile getting data header): Error reading file", 7);
    }
    // One directory record is 17 bytes, so the adjustment is a whole record too many or too few.
    for (int adjust : {17, -17}) {
        ReturningErrors drive;
        drive.write("calvo.glb", build_archive(sample, adjust));
        drive.expect_failure("calvo.glb", "BKL Error (index file positioning): Error reading file", 7);
    }
    {
        ReturningErrors drive;
        Bytes exe = build_executable(build_archive(sample), 600);
        // The archive follows the 600-byte stub directly, so offset 600 is the first byte of its
        // mark.
        exe[600] = 'g';   // the mark is compared with case
        drive.write("calvo.exe", exe);
        drive.expect_failure("calvo.exe", "BKL Error (calvo.exe): Error reading file", 7);
    }
    {
        ReturningErrors drive;   // the header promises more executable than the file holds
        Bytes exe = build_executable(build_archive(sample), 600);
        // Byte 4 is the low byte of the page count in a DOS executable header, and 40 pages of 512
        // bytes are 20,480 bytes.
        exe[4] = 40;
        drive.write("calvo.exe", exe);
        drive.expect_failure("calvo.exe", "BKL Error (calvo.exe): Error reading file", 7);
    }
}

// A failed open does not fall back to the archive that was open before: the handle is -1 and its
// members are gone.
TEST(Archive, FailedOpenLeavesNoArchive) {
    TempDrive drive;
    drive.write("good.glb", build_archive(sample));
    ASSERT_EQ(glib_open("good.glb"), 0);
    display::lib_error_mode(1);
    drive.type_keys(1);
    EXPECT_EQ(glib_open("missing.glb"), -1);
    EXPECT_EQ(glib_handle(), -1);
    EXPECT_EQ(glib_find("big16.set"), 0);
}

TEST(Archive, DamagedMemberRecordsAreReported) {
    TempDrive drive;
    Bytes archive = build_archive(sample);
    // The last member's record: offset past the end of the file.
    const std::size_t entry = 2 + 17 * 3;
    // The record begins with a four-byte offset, low byte first, so 10h in the third byte adds
    // 1,048,576. The open still succeeds; the damage shows when the member is looked up.
    archive[entry + 2] = 0x10;
    drive.write("calvo.glb", archive);
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    display::lib_error_mode(1);
    drive.type_keys(1);
    EXPECT_EQ(glib_find("title.scl"), 0);
    // The code tells this failure from a plain miss, which also returns 0 but leaves the code at
    // 0.
    EXPECT_EQ(display::lib_error_get(), 7);
    EXPECT_NE(drive.host.console.find("BKL Error (glibfile getting length): Error reading file"), std::string::npos);
}

// The same damage as above, but without lib_error_mode(1), so the error ends the program with
// status 1 instead of returning.
TEST(Archive, FindAfterStartUpEndsTheProgram) {
    TempDrive drive;
    Bytes archive = build_archive(sample);
    archive[2 + 17 * 3 + 2] = 0x10;
    drive.write("calvo.glb", archive);
    ASSERT_EQ(glib_open("calvo.glb"), 0);
    drive.type_keys(1);
    EXPECT_EQ(TempDrive::exit_status([] { glib_find("title.scl"); }), 1);
}

TEST(Archive, NothingIsFoundBeforeAnArchiveIsOpen) {
    TempDrive drive;
    EXPECT_EQ(glib_handle(), -1);
    EXPECT_EQ(glib_find("big16.set"), 0);
}
