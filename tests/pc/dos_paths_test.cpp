/*
 * Checks how DOS path names resolve to host files and directories, and which error each refused
 * name gives. Each test builds a host tree and adjusts `config` first, then calls boot(), and only
 * then uses the dos:: calls, since the drives are set up from `config` at the boot. Files of the
 * same name hold different text in different places, so what read_all() returns tells which one a
 * path reached. The current drive and the directory kept for each drive are state shared by
 * successive calls, so the order of calls within a test matters.
 */
#include "dos_fixture.h"

namespace dos = pc::dos;
using namespace dos_test;

namespace {

class DosPaths : public DosTest {};

TEST_F(DosPaths, CurrentDirectoryPerDrive) {
    fs::create_directories(c / "DATA" / "SUB");
    fs::create_directories(root / "d" / "WORK");
    write_host(c / "DATA" / "SUB" / "PLAN.CLV", "c-sub");
    write_host(root / "d" / "WORK" / "PLAN.CLV", "d-work");
    config.drives.push_back({'D', (root / "d").string(), false});
    boot();
    // The "?" can't be mistaken for a result: the root is reported as an empty string, so an
    // untouched `dir` would fail the check below.
    std::string dir = "?";
    // Drives count from 0 here and in set_current_drive() (2 is C:, 3 is D:), but
    // current_directory() counts from 1 (3 is C:) and takes 0 for the current drive.
    EXPECT_EQ(dos::current_drive(), 2);
    ASSERT_EQ(dos::current_directory(0, dir), 0);
    EXPECT_EQ(dir, "");
    ASSERT_EQ(dos::change_directory("data\\sub"), 0);
    ASSERT_EQ(dos::current_directory(3, dir), 0);
    // The name comes back in upper case and without a drive or leading backslash, although it was
    // given as "data\\sub".
    EXPECT_EQ(dir, "DATA\\SUB");
    EXPECT_EQ(read_all("PLAN.CLV"), "c-sub");
    ASSERT_EQ(dos::change_directory("D:WORK"), 0);   // D:'s directory, C: stays current
    EXPECT_EQ(dos::current_drive(), 2);
    EXPECT_EQ(read_all("D:PLAN.CLV"), "d-work");
    EXPECT_EQ(read_all("PLAN.CLV"), "c-sub");
    ASSERT_EQ(dos::set_current_drive(3), 0);
    EXPECT_EQ(read_all("PLAN.CLV"), "d-work");
    EXPECT_EQ(read_all("C:PLAN.CLV"), "c-sub");
    ASSERT_EQ(dos::current_directory(0, dir), 0);
    EXPECT_EQ(dir, "WORK");
    // D: is current by now, so ".." must be applied to the directory kept for C:, taking it from
    // DATA\SUB to DATA.
    ASSERT_EQ(dos::change_directory("C:.."), 0);
    ASSERT_EQ(dos::current_directory(3, dir), 0);
    EXPECT_EQ(dir, "DATA");
    ASSERT_EQ(dos::change_directory("C:\\"), 0);
    ASSERT_EQ(dos::current_directory(3, dir), 0);
    EXPECT_EQ(dir, "");
}

TEST_F(DosPaths, ChangeDirectoryErrors) {
    write_host(c / "FILE.TXT", "x");
    fs::create_directories(c / "DATA");
    boot();
    EXPECT_EQ(dos::change_directory("NOSUCH"), dos::path_not_found);
    EXPECT_EQ(dos::change_directory("FILE.TXT"), dos::path_not_found);
    EXPECT_EQ(dos::change_directory(""), dos::path_not_found);
    // The pattern would match DATA, so this shows that wildcards are not expanded in a directory
    // change.
    EXPECT_EQ(dos::change_directory("DA*A"), dos::path_not_found);
    ASSERT_EQ(dos::change_directory("\\DATA\\"), 0);   // a trailing "\" is accepted
    std::string dir;
    ASSERT_EQ(dos::current_directory(0, dir), 0);
    EXPECT_EQ(dir, "DATA");
    EXPECT_EQ(dos::change_directory("\\NOSUCH"), dos::path_not_found);
    ASSERT_EQ(dos::current_directory(0, dir), 0);
    EXPECT_EQ(dir, "DATA");   // unchanged after a failure
}

TEST_F(DosPaths, InvalidDrives) {
    boot();
    std::string dir;
    EXPECT_EQ(dos::set_current_drive(0), dos::invalid_drive);
    // 25 is Z:, a valid letter with nothing mounted, and 26 is one past it; both give the same
    // error and leave C: current.
    EXPECT_EQ(dos::set_current_drive(25), dos::invalid_drive);
    EXPECT_EQ(dos::set_current_drive(26), dos::invalid_drive);
    EXPECT_EQ(dos::current_drive(), 2);
    EXPECT_EQ(dos::current_directory(1, dir), dos::invalid_drive);
    // In the numbering from 1 used here, 27 is the first value past Z:, while 1 above is the
    // unmounted A:.
    EXPECT_EQ(dos::current_directory(27, dir), dos::invalid_drive);
    EXPECT_TRUE(dos::drive_mounted(2));
    EXPECT_FALSE(dos::drive_mounted(0));
}

TEST_F(DosPaths, DotDotAboveTheRootStaysAtTheRoot) {
    // This file lies one level above the C: directory, where an unchecked ".." from the root would
    // lead.
    write_host(root / "SECRET.TXT", "outside");
    write_host(c / "SECRET.TXT", "inside");
    fs::create_directories(c / "DATA");
    boot();
    EXPECT_EQ(read_all("..\\SECRET.TXT"), "inside");
    EXPECT_EQ(read_all("\\..\\..\\SECRET.TXT"), "inside");
    // The first ".." cancels DATA and the other two have nothing left to climb, so the path ends
    // as \SECRET.TXT.
    EXPECT_EQ(read_all("DATA\\..\\..\\..\\SECRET.TXT"), "inside");
    ASSERT_EQ(dos::change_directory("..\\.."), 0);
    std::string dir = "?";
    dos::current_directory(0, dir);
    EXPECT_EQ(dir, "");
}

TEST_F(DosPaths, HostPathsAreNotAcceptedAsSuch) {
    boot();
    uint16_t h = 0;
    // An absolute host path is a path on the current drive, which has no such directory.
    EXPECT_EQ(dos::open("/etc/passwd", dos::read_only, h), dos::path_not_found);
    EXPECT_EQ(dos::open((root / "c" / "X").c_str(), dos::read_only, h), dos::path_not_found);
    // host_path() has no error code; an empty string means that the name has no host path.
    EXPECT_EQ(dos::host_path("/etc/passwd"), "");
}

TEST_F(DosPaths, LinksOutOfTheDriveDoNotExist) {
    write_host(root / "outside" / "SECRET.TXT", "outside");
    write_host(c / "REAL.TXT", "real");
    fs::create_symlink(root / "outside" / "SECRET.TXT", c / "LINK.TXT");
    fs::create_directory_symlink(root / "outside", c / "OUT");
    fs::create_symlink(c / "REAL.TXT", c / "INLINK.TXT");          // stays inside: fine
    fs::create_symlink(root / "outside" / "NEW.TXT", c / "DANGLE.TXT");
    boot();
    uint16_t h = 0;
    // A link that leads out counts as missing: as the last part of a name it gives file_not_found,
    // as a directory on the way path_not_found.
    EXPECT_EQ(dos::open("LINK.TXT", dos::read_only, h), dos::file_not_found);
    EXPECT_EQ(dos::open("OUT\\SECRET.TXT", dos::read_only, h), dos::path_not_found);
    EXPECT_EQ(dos::change_directory("OUT"), dos::path_not_found);
    EXPECT_EQ(read_all("INLINK.TXT"), "real");
    uint8_t attributes = 0;
    EXPECT_EQ(dos::get_attributes("LINK.TXT", attributes), dos::file_not_found);
    EXPECT_EQ(dos::remove("LINK.TXT"), dos::file_not_found);
    // is_symlink() looks at the link itself, so this proves that the refused remove left it in
    // place.
    EXPECT_TRUE(fs::is_symlink(c / "LINK.TXT"));
    // Creating over a dangling link out of the drive must not write through it.
    EXPECT_EQ(dos::create("DANGLE.TXT", 0, h), dos::access_denied);
    EXPECT_FALSE(fs::exists(root / "outside" / "NEW.TXT"));
    // Removing a link inside the drive removes the link, not its target.
    EXPECT_EQ(dos::remove("INLINK.TXT"), 0);
    EXPECT_EQ(read_host(c / "REAL.TXT"), "real");
    dos::FindData dta{};
    std::vector<std::string> names;
    // Directories are asked for too, so OUT is absent because it leads out of the drive, not
    // because of its type. INLINK.TXT was removed above, which leaves one name.
    for (uint16_t e = dos::find_first("*.*", dos::attr_directory, dta); e == 0; e = dos::find_next(dta))
        names.push_back(dta.name);
    EXPECT_EQ(names, (std::vector<std::string>{"REAL.TXT"}));
}

TEST_F(DosPaths, TheDefaultDriveIsTheHostCurrentDirectory) {
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so it is put back right after the boot;
    // later tests would otherwise start inside this one's tree.
    fs::current_path(c);
    write_host(c / "HERE.TXT", "here");
    config.drives.clear();
    boot();
    fs::current_path(before);   // the drive stays where it was at the reset
    EXPECT_EQ(dos::current_drive(), 2);
    EXPECT_EQ(read_all("C:\\HERE.TXT"), "here");
    EXPECT_EQ(fs::path(dos::host_path("here.txt")), fs::canonical(c / "HERE.TXT"));
}

TEST_F(DosPaths, HostPathOfDosPaths) {
    write_host(c / "data" / "plan.clv", "x");
    boot();
    const fs::path croot = fs::canonical(c);
    EXPECT_EQ(fs::path(dos::host_path("C:\\DATA\\PLAN.CLV")), croot / "data" / "plan.clv");
    // Parts that exist take their host spelling (`data`), while a last part that doesn't exist yet
    // keeps the spelling given. Only that last part may be missing, as the NODIR case below shows.
    EXPECT_EQ(fs::path(dos::host_path("DATA\\NEW.CLV")), croot / "data" / "NEW.CLV");
    EXPECT_EQ(fs::path(dos::host_path("C:\\")), croot);
    EXPECT_EQ(dos::host_path("NODIR\\NEW.CLV"), "");
    EXPECT_EQ(dos::host_path("E:\\X"), "");
    EXPECT_EQ(dos::host_path("PRN"), "");
}

TEST_F(DosPaths, DirectoryPathsLongerThanDosKeepsAreRefused) {
    fs::path deep = c;
    std::string dos_path;
    for (int i = 0; i < 8; ++i) {   // 8 x "DIRNAME0\" = 72 characters
        deep /= "DIRNAME" + std::to_string(i);
        dos_path += "\\DIRNAME" + std::to_string(i);
    }
    fs::create_directories(deep);
    boot();
    EXPECT_EQ(dos::change_directory(dos_path.c_str()), dos::path_not_found);
    // Each part with its backslash is 9 characters, so 63 characters are exactly the first seven
    // directories, ending in DIRNAME6. The full 72 are refused although the directory exists on
    // the host.
    EXPECT_EQ(dos::change_directory(dos_path.substr(0, 63).c_str()), 0);
}

TEST_F(DosPaths, ReadOnlyMountsAndDriveLettersInConfig) {
    write_host(root / "a" / "PLAN.CLV", "on a");
    config.drives.push_back({'a', (root / "a").string(), true});
    config.current_drive = 'a';
    boot();
    EXPECT_EQ(dos::current_drive(), 0);
    EXPECT_EQ(read_all("PLAN.CLV"), "on a");
    // PLAN.CLV exists on A: only, so the explicit C: must not fall back to the current drive.
    EXPECT_EQ(read_all("C:PLAN.CLV"), "<error>");
}

} // namespace
