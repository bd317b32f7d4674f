// A drive in memory answers every file call as a host drive does: each case runs on a
// fresh machine whose drive C is first a host directory, then a drive in memory, both
// holding the same two files, and must give the same transcript on both.
#include "dos_fixture.h"

#include <functional>
#include <memory>

namespace dos = pc::dos;
using namespace dos_test;

namespace {

// The "e" marks where a code begins, so codes can be joined to each other and to file data: "e2e3"
// is 2, then 3.
std::string code(uint16_t e) { return "e" + std::to_string(e); }

// The whole file through a fresh handle, or the error of the open.
std::string contents(const char* path) {
    uint16_t h = 0;
    // A failed open becomes part of the transcript, so a case can show that a file is gone without
    // a separate check.
    if (uint16_t e = dos::open(path, dos::read_only, h)) return code(e);
    std::string out;
    // Smaller than either file, so reading takes several calls: the ten bytes of PLAN.CLV need two
    // full reads and an empty one that ends the loop.
    char buf[5];
    uint16_t done = 0;
    while (dos::read(h, buf, sizeof buf, done) == 0 && done > 0) out.append(buf, done);
    dos::close(h);
    return out;
}

// Reads once at the handle's own position and so moves it. The string is cut to the bytes
// delivered, which makes it empty at the end of the file; an error gives its code instead.
std::string read_at(uint16_t h, uint16_t count) {
    std::string buf(count, '?');
    uint16_t done = 0;
    if (uint16_t e = dos::read(h, buf.data(), count, done)) return code(e);
    return buf.substr(0, done);
}

// Writes a search as name:size:attributes entries followed by the code that ended it. A search
// that fails at once gives the code alone, such as "e3" for a missing directory.
std::string names(const char* pattern) {
    dos::FindData dta{};
    uint16_t e = dos::find_first(pattern, dos::attr_directory, dta);
    std::string out;
    for (; e == 0; e = dos::find_next(dta))
        out += std::string(dta.name) + ":" + std::to_string(dta.size) + ":" + std::to_string(dta.attributes) + " ";
    return out + code(e);
}

struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
};

// run() lays out PLAN.CLV with 10 bytes and NOTE.TXT with 6 before each case, so a case may change
// or remove them without affecting the next.
const Case cases[] = {
    {"read the whole file, the name in any case", [] { return contents("PLAN.CLV") + "|" + contents("c:\\plan.clv"); },
     "CBOOK3data|CBOOK3data"},
    {"missing file, missing directory, a directory of nothing",
     [] {
         uint16_t h = 0;
         // Joining these calls in one expression is fine although their order is not fixed: all
         // four fail and none changes the drive.
         return code(dos::open("NOSUCH.CLV", 0, h)) + code(dos::open("\\SUB\\PLAN.CLV", 0, h)) +
                code(dos::open("C:\\", 0, h)) + code(dos::change_directory("\\SUB"));
     },
     "e2e3e5e3"},
    {"seek: from the end, past the end, before the start",
     [] {
         uint16_t h = 0;
         dos::open("PLAN.CLV", dos::read_only, h);
         uint32_t p = 0;
         std::string out;
         // 10 - 4 = 6, and the ten bytes asked for there come back as the last four, "data".
         dos::seek(h, -4, dos::from_end, p);
         out += std::to_string(p) + read_at(h, 10) + ",";
         dos::seek(h, 100, dos::from_start, p);
         out += std::to_string(p) + "[" + read_at(h, 10) + "],";
         dos::seek(h, -1, dos::from_start, p);
         out += std::to_string(p) + "[" + read_at(h, 10) + "],";
         // The position wraps in 32 bits: 4294967295 + 2 gives 1, back inside the file.
         dos::seek(h, 2, dos::from_current, p);
         out += std::to_string(p);
         return out;
     },
     "6data,100[],4294967295[],1"},
    {"a write past the end leaves zeros; a write of nothing cuts the file",
     [] {
         uint16_t h = 0, done = 0;
         dos::open("PLAN.CLV", dos::read_write, h);
         uint32_t p = 0;
         dos::seek(h, 12, dos::from_start, p);
         dos::write(h, "X", 1, done);
         // This opens the file a second time while h is still open, so the write must be visible
         // before any close.
         std::string grown = contents("PLAN.CLV");
         // The expected text is a C string and would end at a zero byte, so zeros are shown as
         // digits. The ten old bytes are followed by two of filling and the X at 12.
         for (char& c : grown) if (c == '\0') c = '0';
         dos::seek(h, 3, dos::from_start, p);
         dos::write(h, "", 0, done);
         // h stands at 3, now the end of the file, so the last field is empty.
         return grown + "|" + contents("PLAN.CLV") + "|" + read_at(h, 4);
     },
     "CBOOK3data00X|CBO|"},
    {"handles keep their own places and see each other's writes",
     [] {
         uint16_t a = 0, b = 0, done = 0;
         dos::open("NOTE.TXT", dos::read_write, a);
         dos::open("NOTE.TXT", dos::read_only, b);
         dos::write(a, "J", 1, done);
         // The write moved a to 1 and left b at 0: b reads "Je", and a then reads the remaining
         // "ello!".
         std::string out = read_at(b, 2);
         out += read_at(a, 9);
         return out + code(dos::write(b, "x", 1, done));
     },
     "Jeello!e5"},
    {"create truncates an existing file and makes a new one",
     [] {
         uint16_t h = 0, done = 0;
         dos::create("PLAN.CLV", 0, h);
         dos::close(h);
         dos::create("new.txt", 0, h);
         dos::write(h, "abc", 3, done);
         dos::close(h);
         return "[" + contents("PLAN.CLV") + "]" + contents("NEW.TXT");
     },
     "[]abc"},
    {"find: patterns, sizes, nothing found, a missing directory",
     [] { return names("*.*") + "|" + names("*.CLV") + "|" + names("X*.*") + "|" + names("\\SUB\\*.*"); },
     "NOTE.TXT:6:32 PLAN.CLV:10:32 e18|PLAN.CLV:10:32 e18|e18|e3"},
    {"remove, rename, attributes",
     [] {
         uint8_t a = 0;
         std::string out;   // one call a statement: the calls change the drive in turn
         // The target exists, so this is refused with e5; the next rename works, and the third
         // finds PLAN.CLV already gone, e2.
         out += code(dos::rename("PLAN.CLV", "NOTE.TXT"));
         out += code(dos::rename("PLAN.CLV", "OLD.CLV"));
         out += code(dos::rename("PLAN.CLV", "X.CLV"));
         out += contents("OLD.CLV");
         out += code(dos::get_attributes("OLD.CLV", a));
         // The number follows the code directly: "e032" is success and the archive attribute, 32.
         out += std::to_string(a);
         out += code(dos::get_attributes("PLAN.CLV", a));
         out += code(dos::remove("NOTE.TXT"));
         out += code(dos::remove("NOTE.TXT"));
         out += contents("NOTE.TXT");
         return out + "|" + names("*.*");
     },
     "e5e0e2CBOOK3datae032e2e0e2e2|OLD.CLV:10:32 e18"},
    {"an open file keeps its bytes after it is removed",
     [] {
         uint16_t h = 0;
         dos::open("NOTE.TXT", dos::read_only, h);
         dos::remove("NOTE.TXT");
         return read_at(h, 10) + contents("NOTE.TXT");
     },
     "hello!e2"},
};

class DosMemoryDrive : public DosTest {
protected:
    // Builds drive C as a directory or in memory, boots on it and returns the transcript of the
    // case. The reset at the end closes handles that cases leave open, before the next run clears
    // the directory.
    std::string run(const Case& step, bool in_memory) {
        auto memory = std::make_shared<pc::MemoryFiles>();
        if (in_memory) {
            memory->put("PLAN.CLV", "CBOOK3data", 10);
            memory->put("NOTE.TXT", "hello!", 6);
            config.drives = {{'C', memory}};
        } else {
            // SetUp runs once for the whole test, not for each case, so what the previous case
            // left has to be cleared here.
            fs::remove_all(c);
            fs::create_directories(c);
            write_host(c / "PLAN.CLV", "CBOOK3data");
            write_host(c / "NOTE.TXT", "hello!");
            config.drives = {{'C', c.string(), false}};
        }
        boot();
        std::string out = step.run();
        dos::dos_reset();
        return out;
    }
};

TEST_F(DosMemoryDrive, AnswersAsAHostDrive) {
    // This c hides the fixture's directory path of the same name; run() still uses the path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c, false), c.expected) << "host drive";
        EXPECT_EQ(run(c, true), c.expected) << "drive in memory";
    }
}

TEST_F(DosMemoryDrive, WhatTheProgramWritesIsInTheMountedFiles) {
    // The test keeps its own share of the files, so it can look into them behind the machine's
    // back.
    auto memory = std::make_shared<pc::MemoryFiles>();
    config.drives = {{'C', memory}};
    boot();
    uint16_t h = 0, done = 0;
    ASSERT_EQ(dos::create("SAVE.CLV", 0, h), 0);
    ASSERT_EQ(dos::write(h, "CBOOK3", 6, done), 0);
    dos::close(h);
    // get returns null for an unknown name, so this must stop the test before the next line
    // dereferences it.
    ASSERT_NE(memory->get("SAVE.CLV"), nullptr);
    EXPECT_EQ(std::string(memory->get("SAVE.CLV")->begin(), memory->get("SAVE.CLV")->end()), "CBOOK3");
    EXPECT_EQ(memory->get("save.clv"), nullptr);   // the files go by their DOS names
}

TEST_F(DosMemoryDrive, ReadOnlyMountAndFullDisk) {
    auto memory = std::make_shared<pc::MemoryFiles>();
    memory->put("PLAN.CLV", "CBOOK3", 6);
    config.drives = {{'C', memory, true}};
    boot();
    uint16_t h = 0, done = 0;
    // Without a handler a write-protected drive fails the call.
    EXPECT_EQ(dos::create("NEW.CLV", 0, h), dos::fail_on_int24);
    // Opening for writing succeeds even on the protected mount; the error comes with the first
    // write.
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_write, h), 0);
    EXPECT_EQ(dos::write(h, "x", 1, done), dos::fail_on_int24);
    EXPECT_EQ(dos::remove("PLAN.CLV"), dos::fail_on_int24);
    EXPECT_EQ(contents("PLAN.CLV"), "CBOOK3");
    dos::close(h);

    // A write far out is a full disk: nothing written, no error, and no memory taken.
    config.drives = {{'C', memory}};
    // Booting again mounts the same files without the read-only flag; PLAN.CLV still has its six
    // bytes.
    boot();
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_write, h), 0);
    uint32_t p = 0;
    dos::seek(h, 0x7FFFFFF0, dos::from_start, p);
    // DOS reports a full disk by a count below the one asked for, so a caller that looks only at
    // the error would miss it.
    EXPECT_EQ(dos::write(h, "x", 1, done), 0);
    EXPECT_EQ(done, 0);
    // A write of nothing would normally extend the file to the position, here almost 2 GB; the
    // size must stay 6.
    EXPECT_EQ(dos::write(h, "", 0, done), 0);
    EXPECT_EQ(memory->get("PLAN.CLV")->size(), 6u);
}

} // namespace
