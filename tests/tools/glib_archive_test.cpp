/*
 * Packs named members into an archive and checks that the program's own archive loader reads back
 * the same bytes, both from a plain archive and from one appended to a DOS executable. The helpers
 * build an archive, optionally attach it to an executable, write it to a fresh scratch drive and
 * look up each member through the loader. Other tests parse archives with the tool's own reader,
 * feed it cut or altered bytes, and try inputs the builder must refuse. The last test runs the
 * command-line tool through the shell.
 */
#include "common/glib_archive.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "scratch_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tools;
using tools_test::Bytes;
using tools_test::bytes_of;
using tools_test::ScratchDrive;

namespace {

const std::vector<GlibMember> sample = {
    {"calvo.res", bytes_of("*about_tutorial\r\nPlanning ahead.\r\n")},
    {"BIG16.SET", Bytes(3000, 0x10)},
    {"t1.scp", Bytes{0x00, 0x01, 0xC0, 0xFF}},
    {"NOEXT", bytes_of("x")},
};

// A failed build is recorded with its message and gives an empty archive, so the calling test
// carries on and its later checks fail too.
Bytes build(const std::vector<GlibMember>& members) {
    std::string error;
    auto bytes = glib_build(members, error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? *bytes : Bytes{};
}

Bytes in_executable(const Bytes& archive, const Bytes& exe = glib_dos_stub()) {
    std::string error;
    auto bytes = glib_append_to_executable(exe, archive, error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? *bytes : Bytes{};
}

// Every member, looked up in a different case than it was given, reads back byte-exact
// through the program's archive and file layer.
void expect_program_reads(const Bytes& file, const std::vector<GlibMember>& members) {
    // Each call has its own drive, so an archive from an earlier call cannot be the one that is
    // opened. The ASSERTs below leave only this helper; the calling test continues.
    ScratchDrive drive;
    tools_test::write_host(drive.c / "calvo.glb", file);
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    EXPECT_EQ(data::glib_count(), static_cast<int>(members.size()));
    for (const GlibMember& m : members) {
        std::string lookup = m.name;
        for (char& ch : lookup) ch = static_cast<char>(std::islower(ch) ? std::toupper(ch) : std::tolower(ch));
        // The find returns the member's length and leaves the archive handle at its first byte, so
        // the read that follows needs no seek. A missing name gives 0, which is why a member
        // without content could not be told from an absent one.
        const int32_t length = data::glib_find(lookup.c_str());
        ASSERT_EQ(length, static_cast<int32_t>(m.content.size())) << m.name;
        Bytes read(m.content.size());
        ASSERT_EQ(data::file_read(data::glib_handle(), read.data(), static_cast<unsigned>(read.size())), length);
        EXPECT_EQ(read, m.content) << m.name;
    }
    EXPECT_EQ(data::glib_find("missing.scp"), 0);
}

} // namespace

TEST(GlibArchive, BothFormsOpenWithTheProgramsLoader) {
    const Bytes plain = build(sample);
    expect_program_reads(plain, sample);
    expect_program_reads(in_executable(plain), sample);

    // An executable whose last page is full (count 0 at offset 2) puts the archive at
    // a whole number of pages.
    Bytes exe(1024, 0x90);
    exe[0] = 'M';
    exe[1] = 'Z';
    exe[2] = 0;
    exe[3] = 0;
    // Two pages of 512 bytes with a last-page count of 0 make 1024 bytes, exactly the size of the
    // vector. Taking the 0 literally would give 512 and put the archive in the wrong place.
    exe[4] = 2;
    exe[5] = 0;
    const Bytes long_form = in_executable(plain, exe);
    EXPECT_EQ(Bytes(long_form.begin() + 1024, long_form.begin() + 1028), bytes_of("GLIB"));
    expect_program_reads(long_form, sample);
}

TEST(GlibArchive, NamesAreStoredInUpperCase) {
    const Bytes plain = build(sample);
    std::string error;
    const auto parsed = glib_parse(plain, error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), sample.size());
    EXPECT_EQ((*parsed)[0].name, "CALVO.RES");
    EXPECT_EQ((*parsed)[2].name, "T1.SCP");
    // Only the names change: members keep the order they were given in, so the same index serves
    // both lists.
    for (std::size_t i = 0; i < sample.size(); ++i) EXPECT_EQ((*parsed)[i].content, sample[i].content);
}

TEST(GlibArchive, AFullDirectoryOf512MembersHasNoEndEntry) {
    std::vector<GlibMember> members;
    // Each member holds its own number as text, so a lookup that lands on a neighbour is noticed
    // by its content.
    for (int i = 0; i < 512; ++i) members.push_back({"M" + std::to_string(i) + ".BIN", bytes_of(std::to_string(i))});
    const Bytes plain = build(members);
    // The first two bytes hold the directory's size, low byte first: 512 entries of 17 bytes are
    // 8704, with no room taken by a closing entry.
    EXPECT_EQ(plain[0] | (plain[1] << 8), 8704);
    expect_program_reads(plain, members);
    std::string error;
    const auto parsed = glib_parse(in_executable(plain), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->size(), 512u);

    members.push_back({"ONEMORE.BIN", bytes_of("x")});
    EXPECT_FALSE(glib_build(members, error));
    EXPECT_NE(error.find("512"), std::string::npos) << error;
}

TEST(GlibArchive, RefusesWhatTheProgramCouldNotUse) {
    struct Bad {
        std::vector<GlibMember> members;
        const char* says;
    };
    // The first case shows that names are compared after the change to upper case. The 8.3 cases
    // cover a base over 8 characters, an extension over 3, a second dot, a path and no name at
    // all.
    const std::vector<Bad> cases = {
        {{{"calvo.res", bytes_of("a")}, {"CALVO.RES", bytes_of("b")}}, "twice"},
        {{{"longername.scp", bytes_of("a")}}, "8.3"},
        {{{"pic.scpx", bytes_of("a")}}, "8.3"},
        {{{"a.b.c", bytes_of("a")}}, "8.3"},
        {{{"sub/pic.scp", bytes_of("a")}}, "8.3"},
        {{{"", bytes_of("a")}}, "8.3"},
        {{{"empty.scp", {}}}, "empty"},
    };
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(glib_build(c.members, error)) << c.members[0].name;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(GlibArchive, ExecutablesThatCannotCarryTheArchiveAreRefused) {
    const Bytes plain = build(sample);
    Bytes with_overlay = glib_dos_stub();
    with_overlay.push_back(0);   // data past the image the header gives
    Bytes short_file = glib_dos_stub();
    short_file.pop_back();
    // The file must be exactly as long as its header says: one byte more or one byte less is
    // refused, as is a file without an executable header.
    for (const Bytes& exe : {bytes_of("not an executable at all"), with_overlay, short_file}) {
        std::string error;
        EXPECT_FALSE(glib_append_to_executable(exe, plain, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(GlibArchive, TheStubIsAValidExecutable) {
    const Bytes stub = glib_dos_stub();
    const auto size = dos_executable_size(stub);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, stub.size());
    EXPECT_EQ(stub[8] | (stub[9] << 8), 2);   // header paragraphs: the code starts at 32
}

TEST(GlibArchive, ReadingADamagedArchiveNeverPassesItsEnd) {
    const Bytes plain = build(sample);
    const Bytes exe = in_executable(plain);
    for (const Bytes* whole : {&plain, &exe}) {
        for (std::size_t n = 0; n < whole->size(); ++n) {
            // The cut is copied into a vector of its own, so its end is the real end of the data.
            // Parsing may succeed or fail at a given length; what matters is that it returns and
            // invents no members.
            const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(n));
            std::string error;
            const auto parsed = glib_parse(cut, error);
            if (parsed) {
                EXPECT_LE(parsed->size(), sample.size());   // never more than was stored
            }
        }
    }
    // Offsets that point past the end, and names without their NUL.
    Bytes bad_offset = plain;
    // The first entry follows the two size bytes and begins with its offset. Setting the low half
    // to 0xFFFF gives at least 65535, far past an archive with little more than 3000 bytes of
    // content.
    bad_offset[2] = 0xFF;
    bad_offset[3] = 0xFF;
    Bytes bad_name = plain;
    // The name field is 13 bytes, 12 for the longest 8.3 name and one for the NUL; filling all of
    // them leaves no terminator.
    std::fill(bad_name.begin() + 6, bad_name.begin() + 19, 'A');
    for (const Bytes& b : {bad_offset, bad_name}) {
        std::string error;
        EXPECT_FALSE(glib_parse(b, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(GlibTool, CreateListAndExtract) {
    const std::string tool = std::string(NESTPLAN_BUILD_DIR) + "/tools/glibtool";
    tools_test::ScratchDir dir;
    tools_test::write_host(dir.path / "calvo.res", sample[0].content);
    tools_test::write_host(dir.path / "big16.set", sample[1].content);
    // The opening quote is part of this prefix and each use adds the closing one after the file
    // name, so a scratch path with blanks stays one shell argument.
    const std::string d = "'" + dir.path.string() + "/";
    ASSERT_EQ(std::system((tool + " create " + d + "calvo.glb' --stub " + d + "calvo.res' " + d + "big16.set'").c_str()), 0);
    ASSERT_EQ(std::system((tool + " list " + d + "calvo.glb' > " + d + "list.txt'").c_str()), 0);
    const Bytes list = tools_test::read_host(dir.path / "list.txt");
    EXPECT_NE(std::string(list.begin(), list.end()).find("BIG16.SET"), std::string::npos);

    std::filesystem::create_directories(dir.path / "out");
    // The member is asked for in lower case but written under its stored upper-case name, and the
    // other member is not extracted.
    ASSERT_EQ(std::system((tool + " extract " + d + "calvo.glb' --dir=" + d + "out' big16.set").c_str()), 0);
    EXPECT_EQ(tools_test::read_host(dir.path / "out" / "BIG16.SET"), sample[1].content);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out" / "CALVO.RES"));

    // A duplicate name fails and leaves no archive behind.
    EXPECT_NE(std::system((tool + " create " + d + "dup.glb' " + d + "calvo.res' CALVO.RES=" + d +
                           "big16.set' 2>/dev/null").c_str()),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "dup.glb"));
}
