/*
 * Exercises the DOS file calls on drives that are temporary host directories: handles, seeking,
 * access modes, attributes, renaming and character devices. The host files and settings a test
 * needs go in before boot(), which builds the machine from the config; the DOS calls come after
 * it. Calls return 0 or an error code and hand back handles, counts and positions through
 * reference arguments. Results are checked from both sides, by those values and by reading the
 * host directory directly.
 */
#include "dos_fixture.h"

#include "pc/memory.h"

namespace dos = pc::dos;
using namespace dos_test;

namespace {

class DosFiles : public DosTest {};

TEST_F(DosFiles, CreateWriteReadBack) {
    boot();
    uint16_t h = 0, done = 0;
    ASSERT_EQ(dos::create("C:\\PLAN.CLV", 0, h), 0);
    EXPECT_EQ(h, 5);   // 0..4 are the standard handles
    ASSERT_EQ(dos::write(h, "CBOOK3", 6, done), 0);
    EXPECT_EQ(done, 6);
    // Starts at a value the seek must overwrite, so the 0 below shows that the position was really
    // stored.
    uint32_t pos = 99;
    ASSERT_EQ(dos::seek(h, 0, dos::from_start, pos), 0);
    EXPECT_EQ(pos, 0u);
    char buf[16] = {};
    // The request is for 16 bytes but the file holds 6: a short read succeeds and done carries the
    // real count.
    ASSERT_EQ(dos::read(h, buf, sizeof buf, done), 0);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(std::string(buf, 6), "CBOOK3");
    ASSERT_EQ(dos::close(h), 0);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "CBOOK3");
}

TEST_F(DosFiles, NamesAreFoundWithoutRegardToCaseAndCreatedUpperCase) {
    write_host(c / "plan.clv", "lower");
    write_host(c / "data" / "Other.Txt", "mixed");
    boot();
    // With neither drive nor directory the name resolves in the root of C:, the current directory
    // after boot.
    EXPECT_EQ(read_all("Plan.Clv"), "lower");
    EXPECT_EQ(read_all("C:\\DATA\\OTHER.TXT"), "mixed");
    EXPECT_EQ(read_all("c:/data/other.txt"), "mixed");   // "/" separates too
    create_file("c:\\data\\new.clv", "x");
    EXPECT_TRUE(fs::exists(c / "data" / "NEW.CLV"));
    // This needs a host file system that tells case apart; on one that ignores case, new.clv would
    // be found as well and the check would fail.
    EXPECT_FALSE(fs::exists(c / "data" / "new.clv"));
    // An existing host name keeps its case when DOS rewrites the file.
    create_file("PLAN.CLV", "again");
    EXPECT_EQ(read_host(c / "plan.clv"), "again");
    EXPECT_FALSE(fs::exists(c / "PLAN.CLV"));
}

TEST_F(DosFiles, LongNamesAreCutAsDosCutsThem) {
    boot();
    // Each part is cut by itself: LongFileName to 8 characters and clvx to 3, giving LONGFILE.CLV.
    // Different long names can therefore reach the same file, as LONGFILEXYZ.CLVQ does below.
    create_file("LongFileName.clvx", "cut");
    EXPECT_EQ(read_host(c / "LONGFILE.CLV"), "cut");
    EXPECT_EQ(read_all("LONGFILE.CLV"), "cut");
    EXPECT_EQ(read_all("LONGFILEXYZ.CLVQ"), "cut");
}

TEST_F(DosFiles, RefusedNamesAndMissingFiles) {
    fs::create_directories(c / "DATA");
    boot();
    uint16_t h = 0;
    // The error tells which part of the path failed: a missing or malformed last component gives
    // file_not_found, a missing or malformed directory gives path_not_found. A forbidden character
    // such as "+" has no error of its own.
    EXPECT_EQ(dos::open("NOSUCH.CLV", dos::read_only, h), dos::file_not_found);
    EXPECT_EQ(dos::open("\\NODIR\\PLAN.CLV", dos::read_only, h), dos::path_not_found);
    EXPECT_EQ(dos::open("DATA", dos::read_only, h), dos::access_denied);   // a directory
    EXPECT_EQ(dos::open("PL+AN.CLV", dos::read_only, h), dos::file_not_found);
    EXPECT_EQ(dos::open("A.B.C", dos::read_only, h), dos::file_not_found);
    EXPECT_EQ(dos::open("D+X\\PLAN.CLV", dos::read_only, h), dos::path_not_found);
    EXPECT_EQ(dos::open("*.CLV", dos::read_only, h), dos::file_not_found);
    // The trailing backslash leaves no last component, which is a path error although DATA exists;
    // a wholly empty string is a file error instead.
    EXPECT_EQ(dos::open("DATA\\", dos::read_only, h), dos::path_not_found);
    EXPECT_EQ(dos::open("", dos::read_only, h), dos::file_not_found);
    EXPECT_EQ(dos::create("PL\"AN", 0, h), dos::file_not_found);
    EXPECT_EQ(dos::create("DATA", 0, h), dos::access_denied);
    // PLAN.CLV does not exist here, so getting invalid_access and not file_not_found shows that
    // the mode is checked before the name is looked up.
    EXPECT_EQ(dos::open("PLAN.CLV", 3, h), dos::invalid_access);
}

TEST_F(DosFiles, CreateOnAnExistingNameTruncates) {
    // 671 old bytes against 3 new ones: without truncation the rest of the x's would still follow
    // "new".
    write_host(c / "PLAN.CLV", std::string(671, 'x'));
    boot();
    create_file("PLAN.CLV", "new");
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "new");
}

TEST_F(DosFiles, WriteOfNothingTruncatesOrExtendsAtThePosition) {
    write_host(c / "PLAN.CLV", "0123456789");
    boot();
    uint16_t h = 0, done = 0;
    uint32_t pos = 0;
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_write, h), 0);
    ASSERT_EQ(dos::seek(h, 4, dos::from_start, pos), 0);
    // A count of zero sets the length of the file to the current position instead of doing
    // nothing. At 4 the ten bytes become "0123"; at 6 the file grows again, and the gap holds
    // zeros, not the old "45".
    ASSERT_EQ(dos::write(h, "", 0, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "0123");
    ASSERT_EQ(dos::seek(h, 6, dos::from_start, pos), 0);
    ASSERT_EQ(dos::write(h, "", 0, done), 0);
    // The explicit length is needed because the literal contains zero bytes; without it the string
    // would end after "0123".
    EXPECT_EQ(read_host(c / "PLAN.CLV"), std::string("0123\0\0", 6));
    dos::close(h);
}

TEST_F(DosFiles, ReplacingInPlaceKeepsALongerFile) {
    write_host(c / "PLAN.CLV", "CBOOK3abcdefgh-tail");
    boot();
    uint16_t h = 0, done = 0;
    uint32_t pos = 0;
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_write, h), 0);
    ASSERT_EQ(dos::seek(h, 6, dos::from_start, pos), 0);
    // Bytes 6 to 13 are overwritten and "-tail" stays from 14 on: unlike create, open does not
    // truncate, and a write of some bytes does not cut the file where it ends.
    ASSERT_EQ(dos::write(h, "ABCDEFGH", 8, done), 0);
    dos::close(h);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "CBOOK3ABCDEFGH-tail");
}

TEST_F(DosFiles, SeekAndReadPastTheEnd) {
    write_host(c / "PLAN.CLV", "0123456789");
    boot();
    uint16_t h = 0, done = 7;
    uint32_t pos = 0;
    char buf[8];
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_only, h), 0);
    // 10 - 3 = 7, so only three of the eight bytes asked for below are left.
    ASSERT_EQ(dos::seek(h, -3, dos::from_end, pos), 0);
    EXPECT_EQ(pos, 7u);
    ASSERT_EQ(dos::read(h, buf, 8, done), 0);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    ASSERT_EQ(dos::read(h, buf, 8, done), 0);   // at the end: nothing, no error
    EXPECT_EQ(done, 0);
    ASSERT_EQ(dos::seek(h, 100, dos::from_start, pos), 0);
    EXPECT_EQ(pos, 100u);
    ASSERT_EQ(dos::read(h, buf, 8, done), 0);
    EXPECT_EQ(done, 0);
    // The empty read left the position at 100, so two back is 98, still past the end. Seeking
    // checks nothing against the file size.
    ASSERT_EQ(dos::seek(h, -2, dos::from_current, pos), 0);
    EXPECT_EQ(pos, 98u);
    // Before the start the pointer wraps round, as DOS keeps it; a read there finds nothing.
    ASSERT_EQ(dos::seek(h, -1, dos::from_start, pos), 0);
    EXPECT_EQ(pos, 0xFFFFFFFFu);
    ASSERT_EQ(dos::read(h, buf, 8, done), 0);
    EXPECT_EQ(done, 0);
    // The origins are start, current and end; a fourth value is refused as a bad function, not as
    // a bad position.
    EXPECT_EQ(dos::seek(h, 0, 3, pos), dos::invalid_function);
    dos::close(h);
}

TEST_F(DosFiles, HandlesRunOutAtTwentyAndAuxCanBeClosed) {
    write_host(c / "PLAN.CLV", "x");
    boot();
    std::vector<uint16_t> open_handles;
    for (;;) {
        uint16_t h = 0;
        const uint16_t e = dos::open("PLAN.CLV", dos::read_only, h);
        if (e != 0) {
            EXPECT_EQ(e, dos::too_many_open_files);
            break;
        }
        open_handles.push_back(h);
        // Bounds the loop: if open never ran out of handles, the test stops here instead of going
        // on for ever.
        ASSERT_LT(open_handles.size(), 30u);
    }
    EXPECT_EQ(open_handles.size(), 15u);   // 20 less the five standard handles
    EXPECT_EQ(open_handles.back(), 19);
    uint16_t h = 0;
    // The lack of a handle must be noticed before the directory is touched, or a failed create
    // would leave an empty NEW.CLV behind.
    EXPECT_EQ(dos::create("NEW.CLV", 0, h), dos::too_many_open_files);
    EXPECT_FALSE(fs::exists(c / "NEW.CLV"));
    // The standard handles share the table with the files, so closing one frees a slot for the
    // next open.
    ASSERT_EQ(dos::close(dos::aux_handle), 0);
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_only, h), 0);
    EXPECT_EQ(h, dos::aux_handle);   // the lowest free handle
}

TEST_F(DosFiles, InvalidHandles) {
    boot();
    uint16_t done = 0;
    uint32_t pos = 0;
    bool ready = false;
    char buf[4];
    EXPECT_EQ(dos::close(7), dos::invalid_handle);
    // 20 is the first number past the table and 300 below lies far outside it, so the range is
    // tested as well as handles that are merely not open.
    EXPECT_EQ(dos::close(20), dos::invalid_handle);
    EXPECT_EQ(dos::read(9, buf, 4, done), dos::invalid_handle);
    EXPECT_EQ(dos::write(300, buf, 4, done), dos::invalid_handle);
    EXPECT_EQ(dos::seek(6, 0, 0, pos), dos::invalid_handle);
    EXPECT_EQ(dos::ioctl_output_ready(12, ready), dos::invalid_handle);
    uint16_t h = 0;
    ASSERT_EQ(dos::create("A.TMP", 0, h), 0);
    ASSERT_EQ(dos::close(h), 0);
    // The number was valid a moment ago; a closed handle must be refused like one that was never
    // opened.
    EXPECT_EQ(dos::close(h), dos::invalid_handle);
}

TEST_F(DosFiles, AccessModesAndTheReadOnlyAttribute) {
    write_host(c / "PLAN.CLV", "data");
    write_host(c / "LOCKED.CLV", "keep");
    // A host file without write permission is what DOS sees as read-only. The content has to be
    // written before the permission goes.
    fs::permissions(c / "LOCKED.CLV", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    boot();
    uint16_t h = 0, done = 0;
    char buf[4];
    EXPECT_EQ(dos::open("LOCKED.CLV", dos::write_only, h), dos::access_denied);
    EXPECT_EQ(dos::open("LOCKED.CLV", dos::read_write, h), dos::access_denied);
    EXPECT_EQ(dos::create("LOCKED.CLV", 0, h), dos::access_denied);
    EXPECT_EQ(dos::remove("LOCKED.CLV"), dos::access_denied);
    // Reading is still allowed, and the unchanged text shows that the refused create did not
    // truncate the file first.
    EXPECT_EQ(read_all("LOCKED.CLV"), "keep");
    uint8_t attributes = 0;
    ASSERT_EQ(dos::get_attributes("LOCKED.CLV", attributes), 0);
    EXPECT_EQ(attributes, dos::attr_read_only | dos::attr_archive);

    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_only, h), 0);
    // The mode is kept with the handle: the file itself is writable, yet a write through a
    // read_only handle is refused, and so is a read through a write_only one.
    EXPECT_EQ(dos::write(h, "x", 1, done), dos::access_denied);
    dos::close(h);
    ASSERT_EQ(dos::open("PLAN.CLV", dos::write_only, h), 0);
    EXPECT_EQ(dos::read(h, buf, 4, done), dos::access_denied);
    EXPECT_EQ(dos::write(h, "D", 1, done), 0);
    dos::close(h);
    // One byte at position 0 turns "data" into "Data", which also shows that the refused read did
    // not move the position.
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "Data");

    // A file created read-only is written through its handle, then refuses writes.
    ASSERT_EQ(dos::create("RO.CLV", dos::attr_read_only, h), 0);
    EXPECT_EQ(dos::write(h, "abc", 3, done), 0);
    dos::close(h);
    EXPECT_EQ(read_all("RO.CLV"), "abc");
    EXPECT_EQ(dos::open("RO.CLV", dos::read_write, h), dos::access_denied);
}

TEST_F(DosFiles, RemoveAndAttributes) {
    write_host(c / "PLAN.CLV", "x");
    fs::create_directories(c / "DATA");
    boot();
    uint8_t attributes = 0;
    ASSERT_EQ(dos::get_attributes("plan.clv", attributes), 0);
    EXPECT_EQ(attributes, dos::attr_archive);
    ASSERT_EQ(dos::get_attributes("DATA", attributes), 0);
    EXPECT_EQ(attributes, dos::attr_directory);
    EXPECT_EQ(dos::get_attributes("NONE", attributes), dos::file_not_found);
    EXPECT_EQ(dos::get_attributes("NODIR\\NONE", attributes), dos::path_not_found);
    EXPECT_EQ(dos::remove("DATA"), dos::access_denied);
    EXPECT_EQ(dos::remove("NONE"), dos::file_not_found);
    EXPECT_EQ(dos::remove("Plan.Clv"), 0);
    EXPECT_FALSE(fs::exists(c / "PLAN.CLV"));
    EXPECT_EQ(dos::remove("PLAN.CLV"), dos::file_not_found);
}

TEST_F(DosFiles, RenameWithinADrive) {
    write_host(c / "PLAN.$$$", "new");
    write_host(c / "OLD.CLV", "old");
    fs::create_directories(c / "DATA");
    fs::create_directories(root / "d");
    // A second drive is needed to get not_same_device, and it must be in the config before boot()
    // reads it.
    config.drives.push_back({'D', (root / "d").string(), false});
    boot();
    const struct {
        const char* from;
        const char* to;
        uint16_t error;
    } refused[] = {
        {"NONE.CLV", "X.CLV", dos::file_not_found},
        {"NODIR\\PLAN.$$$", "X.CLV", dos::path_not_found},
        {"PLAN.$$$", "NODIR\\X.CLV", dos::path_not_found},
        {"PLAN.$$$", "OLD.CLV", dos::access_denied},   // DOS never replaces a file
        {"PLAN.$$$", "old.clv", dos::access_denied},
        {"DATA", "DATA2", dos::access_denied},
        {"PLAN.$$$", "PRN", dos::access_denied},
        {"PLAN.$$$", "D:\\PLAN.CLV", dos::not_same_device},
    };
    // The refusals run before the first rename that succeeds, so each row meets the same
    // directory. The streamed names tell which row failed.
    for (const auto& r : refused) EXPECT_EQ(dos::rename(r.from, r.to), r.error) << r.from << " -> " << r.to;
    EXPECT_EQ(read_host(c / "PLAN.$$$"), "new");
    EXPECT_EQ(read_host(c / "OLD.CLV"), "old");

    ASSERT_EQ(dos::rename("plan.$$$", "PLAN.CLV"), 0);
    EXPECT_FALSE(fs::exists(c / "PLAN.$$$"));
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "new");
    ASSERT_EQ(dos::rename("PLAN.CLV", "\\DATA\\PLAN.CLV"), 0);   // a move within the drive
    EXPECT_EQ(read_host(c / "DATA" / "PLAN.CLV"), "new");
}

TEST_F(DosFiles, RenameOnAWriteProtectedDriveFailsAndKeepsTheName) {
    write_host(c / "PLAN.$$$", "new");
    config.faults.write_protect = "C";
    boot();
    // The drive error comes back as fail_on_int24, which a caller can tell from the access_denied
    // of a refused name.
    EXPECT_EQ(dos::rename("PLAN.$$$", "PLAN.CLV"), dos::fail_on_int24);   // no handler: fail
    EXPECT_EQ(read_host(c / "PLAN.$$$"), "new");
    EXPECT_FALSE(fs::exists(c / "PLAN.CLV"));
}

TEST_F(DosFiles, StandardHandles) {
    boot();
    uint16_t done = 9;
    char buf[4];
    // With no input waiting, the read succeeds with zero bytes, as at the end of a file.
    EXPECT_EQ(dos::read(dos::stdin_handle, buf, 4, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(dos::write(dos::stdout_handle, "Hi", 2, done), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(dos::write(dos::stderr_handle, "!", 1, done), 0);
    EXPECT_EQ(host.console, "Hi!");
    // The console device also writes through the BIOS teletype onto the screen.
    EXPECT_EQ(pc::peek(0xB800, 0), 'H');
    // Text memory takes two bytes a cell, the character and then its colour, so the next columns
    // lie at offsets 2 and 4.
    EXPECT_EQ(pc::peek(0xB800, 2), 'i');
    EXPECT_EQ(pc::peek(0xB800, 4), '!');
    EXPECT_EQ(dos::write(dos::aux_handle, "zz", 2, done), 0);
    EXPECT_EQ(done, 2);
    uint16_t h = 0;
    // NUL takes a handle like a file but stores nothing: writes report their full count, reads
    // give nothing, and no host file appears in the drive directory.
    ASSERT_EQ(dos::open("NUL", dos::read_write, h), 0);
    EXPECT_EQ(dos::write(h, "gone", 4, done), 0);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(dos::read(h, buf, 4, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(host.console, "Hi!");
    EXPECT_TRUE(fs::is_empty(c));
}

TEST_F(DosFiles, VersionAndMemory) {
    config.memory_kb = 412;
    boot();
    // The major version is in the low byte and the minor in the high byte, so this is 5.0.
    EXPECT_EQ(dos::version() & 0xFF, 5);
    EXPECT_EQ(dos::version() >> 8, 0);
    // The whole configured size counts as free: 412 * 1024 = 421888 bytes, which would not fit in
    // 16 bits.
    EXPECT_EQ(dos::free_memory_bytes(), 412u * 1024u);
}

} // namespace
