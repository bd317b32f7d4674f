// The data directory behind the start directory: the program reads its data files from
// there when the start directory lacks them, and never writes or lists it.
#include "pc/dos.h"
#include "pc/dos_fallback.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "data/memfile.h"
#include "tools/scratch_drive.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using tools_test::bytes_of;
using tools_test::read_host;
using tools_test::write_host;

namespace {

// Exercises the directory that stands behind the root of the start drive for reading. SetUp puts
// one file only in the data directory and another in both places with different text, so the text
// read back tells which place served it. The tests go through the data module's file calls or
// straight to pc::dos, and boot drops the setting. The last test uses no drive: it checks how the
// directory is chosen from the option, the program's path and the build's path.
class Fallback : public ::testing::Test {
protected:
    tools_test::ScratchDrive drive;
    // Built from drive, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path data = drive.root.path / "data";

    void SetUp() override {
        write_host(data / "calvo.res", bytes_of("*about\r\nFrom the data directory.\r\n"));
        write_host(data / "both.txt", bytes_of("data copy"));
        write_host(drive.c / "both.txt", bytes_of("start copy"));
        pc::dos::set_fallback_dir(data.string());
    }

    std::string read_all(const char* name) {
        const int h = data::file_open(name, 0);
        if (h < 0) return "<none>";
        std::string out;
        char buf[64];
        for (int n; (n = data::file_read(h, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        data::file_close(h);
        return out;
    }

    std::set<std::string> listing(const char* pattern) {
        std::set<std::string> names;
        pc::dos::FindData dta{};
        for (uint16_t e = pc::dos::find_first(pattern, 0, dta); e == 0; e = pc::dos::find_next(dta))
            names.insert(dta.name);
        return names;
    }
};

} // namespace

TEST_F(Fallback, AMissingNameIsReadFromTheDataDirectory) {
    EXPECT_EQ(read_all("CALVO.RES"), "*about\r\nFrom the data directory.\r\n");
    EXPECT_EQ(read_all("c:\\calvo.res"), "*about\r\nFrom the data directory.\r\n");
    EXPECT_EQ(read_all("both.txt"), "start copy");   // the start directory wins
    EXPECT_EQ(read_all("missing.txt"), "<none>");
    uint8_t attributes = 0;
    ASSERT_EQ(pc::dos::get_attributes("calvo.res", attributes), pc::dos::ok);
    EXPECT_EQ(attributes, pc::dos::attr_archive | pc::dos::attr_read_only);
    EXPECT_EQ(pc::dos::get_attributes("missing.txt", attributes), pc::dos::file_not_found);

    // The loaders see it as any file: its length by seeking to the end.
    const int h = data::file_open("calvo.res", 0);
    ASSERT_GE(h, 0);
    // Origin 2 counts from the end, so the result is the length: 8 bytes for the first line with
    // its CR LF and 26 for the second make 34.
    EXPECT_EQ(data::file_seek(h, 0, 2), 34);
    EXPECT_EQ(data::file_close(h), 0);
}

TEST_F(Fallback, TheDataDirectoryIsNeverWritten) {
    uint16_t handle = 0;
    // The expected answer is file_not_found, as if the name did not exist, and not an access
    // error; remove below answers the same.
    for (uint8_t mode : {pc::dos::write_only, pc::dos::read_write})
        EXPECT_EQ(pc::dos::open("calvo.res", mode, handle), pc::dos::file_not_found) << int{mode};

    const int h = data::file_open("calvo.res", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(data::file_write(h, "x", 1), -1);
    data::file_close(h);

    EXPECT_EQ(pc::dos::remove("calvo.res"), pc::dos::file_not_found);

    // Creating the name makes a file of the start directory, which then wins.
    const int out = data::file_create("calvo.res", 0);
    ASSERT_GE(out, 0);
    EXPECT_EQ(data::file_write(out, "new", 3), 3);
    data::file_close(out);
    EXPECT_EQ(read_all("calvo.res"), "new");
    EXPECT_EQ(read_host(data / "calvo.res"), bytes_of("*about\r\nFrom the data directory.\r\n"));
    EXPECT_EQ(read_host(drive.c / "CALVO.RES"), bytes_of("new"));
}

TEST_F(Fallback, FindFirstListsOnlyTheStartDirectory) {
    EXPECT_EQ(listing("*.*"), (std::set<std::string>{"BOTH.TXT"}));
    EXPECT_TRUE(listing("CALVO.RES").empty());
}

TEST_F(Fallback, OnlyTheRootOfTheStartDriveHasIt) {
    fs::create_directories(drive.c / "sub");
    EXPECT_EQ(read_all("sub\\calvo.res"), "<none>");
    ASSERT_EQ(pc::dos::change_directory("sub"), pc::dos::ok);
    // The bare name now means \sub\calvo.res, which is not in the root. The leading backslash on
    // the next line reaches the root again, whatever the current directory is.
    EXPECT_EQ(read_all("calvo.res"), "<none>");
    EXPECT_EQ(read_all("\\calvo.res"), "*about\r\nFrom the data directory.\r\n");
}

TEST_F(Fallback, NamesDosCannotSeeAndLinksOutOfItAreNotServed) {
    write_host(drive.root.path / "secret.txt", bytes_of("outside"));
    fs::create_symlink(drive.root.path / "secret.txt", data / "link.txt");
    // Cut to eight and three characters this name becomes longname.tex, the name asked for below,
    // so a lookup that merely shortened host names would wrongly find it.
    write_host(data / "longname.text", bytes_of("not 8.3"));
    fs::create_directories(data / "dir.res");
    EXPECT_EQ(read_all("link.txt"), "<none>");
    EXPECT_EQ(read_all("longname.tex"), "<none>");
    EXPECT_EQ(read_all("dir.res"), "<none>");
}

TEST_F(Fallback, AFreshMachineForgetsItAndAMissingDirectoryIsNone) {
    drive.boot();
    EXPECT_EQ(read_all("calvo.res"), "<none>");
    pc::dos::set_fallback_dir((drive.root.path / "no-such-dir").string());
    EXPECT_TRUE(pc::dos::fallback_dir().empty());
    EXPECT_EQ(read_all("calvo.res"), "<none>");
}

TEST_F(Fallback, TheArchiveAndTheMemoryFilesLoadFromIt) {
    // The explicit lengths keep the zero bytes, at which a plain literal would end when turned
    // into a string. The 4 that glib_find returns below is the length of "plan".
    write_host(data / "calvo.glb",
               bytes_of(std::string("\x22\x00", 2) + std::string("\x24\x00\x00\x00", 4) + std::string("NOTE.TXT\0\0\0\0\0", 13) +
                        std::string(17, '\0') + std::string("\x04\x00\x00\x00", 4) + "plan"));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    EXPECT_EQ(data::glib_find("note.txt"), 4);
    data::MemFile* file = data::memf_init("calvo.res");
    EXPECT_EQ(file->length, 34);
    data::memf_kill(file);
}

TEST(DataDirChoice, OptionThenInstalledThenBuild) {
    tools_test::ScratchDir dir;
    // The installed directory is found from this path: prefix/bin/nestplan leads to
    // prefix/share/nestplan. Only the directories are made; the program file itself need not
    // exist.
    const fs::path exe = dir.path / "prefix" / "bin" / "nestplan";
    const fs::path installed = dir.path / "prefix" / "share" / "nestplan";
    const fs::path build = dir.path / "build" / "data";
    fs::create_directories(build);
    fs::create_directories(exe.parent_path());
    EXPECT_EQ(pc::dos::choose_data_dir("", exe, build.string()), build.string());
    fs::create_directories(installed);
    EXPECT_EQ(pc::dos::choose_data_dir("", exe, build.string()), installed.lexically_normal().string());
    // With both directories present the option still wins and comes back unchanged. With neither
    // present and no option, the result below is empty.
    EXPECT_EQ(pc::dos::choose_data_dir("/somewhere/else", exe, build.string()), "/somewhere/else");
    fs::remove_all(build);
    fs::remove_all(installed);
    EXPECT_EQ(pc::dos::choose_data_dir("", exe, build.string()), "");
}
