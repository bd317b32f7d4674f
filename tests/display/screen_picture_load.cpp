// Loading picture files: the four kinds, the archive before the disk, and damaged files,
// which give their library error and are never read or written past a buffer.
#include "screen_picture_fixture.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "data/temp_drive.h"

#include <gtest/gtest.h>

#include <string>

using namespace display;
using namespace scp_test;

namespace {

// 8 pixels by 3 rows at (12, 40): 2 bytes a row.
const Bytes rows = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
// Row bytes and length keep their -1 defaults, so scp_file works them out: (8 + 3) / 4 = 2 bytes a
// row, and the length of whatever data is passed, coded or not.
FileHeader small(uint8_t kind) {
    FileHeader h;
    h.x = 12;
    h.y = 40;
    h.width = 8;
    h.height = 3;
    h.kind = kind;
    return h;
}

// Copies data_size bytes, not the header's length, so a comparison also fails when the buffer has
// the wrong size.
Bytes data_of(const Picture* p) { return Bytes(p->data.get(), p->data.get() + p->data_size); }

TEST(ScpLoad, KindsAAndCAndZExpandToRows) {
    PictureBench bench;
    bench.write("raw.scl", scp_file(small('A'), rows));
    // A byte with both top bits set is a run count in its low six bits: C2h 11h gives 11h twice,
    // 33h and 44h stand for themselves, and C2h 55h gives 55h twice, six bytes in all.
    bench.write("rle.scl", scp_file(small('C'), {0xC2, 0x11, 0x33, 0x44, 0xC2, 0x55}));
    bench.write("lzw.scp", scp_file(small('Z'), lzw_literals(rows)));
    // The second name is in capitals although the file was written in small letters, so the lookup
    // has to ignore case. The choice of expected bytes below depends on this exact spelling.
    for (const char* name : {"raw.scl", "RLE.SCL", "lzw.scp"}) {
        SCOPED_TRACE(name);
        Picture* p = scp_load(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->header.kind(), 'A');
        EXPECT_EQ(p->header.length(), 6);
        EXPECT_EQ(p->header.x(), 12);
        EXPECT_EQ(p->header.y(), 40);
        const Bytes want = std::string(name) == "RLE.SCL" ? Bytes{0x11, 0x11, 0x33, 0x44, 0x55, 0x55} : rows;
        EXPECT_EQ(data_of(p), want);

        fill_screen(0);
        EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 0), 0);
        // x = 12 is byte column 12 / 4 = 3, so the first byte lands at row 40, column 3 and the
        // sixth at row 42, column 4.
        EXPECT_EQ(screen_byte(40, 3), want[0]);
        EXPECT_EQ(screen_byte(42, 4), want[5]);
        EXPECT_EQ(scp_kill(p), 0);
    }
}

TEST(ScpLoad, KindXKeepsItsCodedRowsForTheXorDraw) {
    PictureBench bench;
    // 81h has only its top bit set, so it is a plain byte and not a run count.
    const Bytes coded = {0xC4, 0xF0, 0x0F, 0x81};   // 4 x F0h, 0Fh, 81h
    FileHeader h = small('X');
    bench.write("flash.scl", scp_file(h, coded));
    Picture* p = scp_load("flash.scl");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.kind(), 'X');
    EXPECT_EQ(p->header.length(), 4);
    EXPECT_EQ(data_of(p), coded);

    // On a 0Fh background the draw gives F0h XOR 0Fh = FFh, 0Fh XOR 0Fh = 00h and 81h XOR 0Fh =
    // 8Eh. The second draw turns 8Eh back into 0Fh.
    fill_screen(0x0F);
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 29), 0);
    EXPECT_EQ(screen_byte(40, 3), 0xFF);
    EXPECT_EQ(screen_byte(40, 4), 0xFF);
    EXPECT_EQ(screen_byte(41, 3), 0xFF);
    EXPECT_EQ(screen_byte(41, 4), 0xFF);
    EXPECT_EQ(screen_byte(42, 3), 0x00);
    EXPECT_EQ(screen_byte(42, 4), 0x8E);
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 29), 0);
    EXPECT_EQ(screen_byte(42, 4), 0x0F);
    EXPECT_EQ(data_of(p), coded);   // still coded after drawing
    scp_kill(p);
}

// Coded rows that stop early leave the rest of the picture as the screen was.
TEST(ScpLoad, ShortXorRowsChangeOnlyWhatTheyReach) {
    PictureBench bench;
    // One run of two FFh bytes covers row 40 alone: 24h XOR FFh = DBh there, while row 41 keeps
    // 24h.
    bench.write("short.scl", scp_file(small('X'), {0xC2, 0xFF}));
    Picture* p = scp_load("short.scl");
    ASSERT_NE(p, nullptr);
    fill_screen(0x24);
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 29), 0);
    EXPECT_EQ(screen_byte(40, 3), 0xDB);
    EXPECT_EQ(screen_byte(40, 4), 0xDB);
    EXPECT_EQ(screen_byte(41, 3), 0x24);
    scp_kill(p);
}

TEST(ScpLoad, TheArchiveComesBeforeTheDisk) {
    PictureBench bench;
    const Bytes in_archive = scp_file(small('A'), rows);
    const Bytes next = scp_file(small('A'), Bytes(6, 0xEE));
    bench.write("calvo.glb", data_test::build_archive({{"title.scl", in_archive}, {"next.scl", next}}));
    // The disk copy has the same name but other bytes, so the data shows which source was used.
    // loose.scl exists on disk only and tests the fallback.
    bench.write("title.scl", scp_file(small('A'), Bytes(6, 0x99)));
    bench.write("loose.scl", scp_file(small('A'), Bytes(6, 0x77)));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    const int archive = data::glib_handle();

    // The second round shows that loading and freeing a member does not spoil the next lookup of
    // it.
    for (int round = 0; round < 2; ++round) {
        Picture* p = scp_load("TITLE.SCL");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(data_of(p), rows);
        scp_kill(p);
    }
    Picture* q = scp_load("loose.scl");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(data_of(q), Bytes(6, 0x77));
    scp_kill(q);
    // The archive handle stays open for the loaders that follow.
    EXPECT_EQ(data::glib_handle(), archive);
    // Loaded after a picture from disk, to show that the archive can still be read and not merely
    // that its handle is unchanged.
    Picture* r = scp_load("next.scl");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(data_of(r), Bytes(6, 0xEE));
    scp_kill(r);
}

TEST(ScpLoad, AWrongSignatureLoadsButIsNotDrawn) {
    PictureBench bench;
    FileHeader h = small('A');
    h.good_signature = false;
    bench.write("odd.scl", scp_file(h, rows));
    Picture* p = scp_load("odd.scl");
    ASSERT_NE(p, nullptr);
    // Set only after the load: an error reported while loading would end the run, so the signature
    // is shown to matter at the draw alone.
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(scp_disp(p, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(lib_error_get(), 13);
    scp_kill(p);
}

// Bytes past the expanded rows that a damaged coded stream would make are dropped.
TEST(ScpLoad, CodedRowsNeverRunPastThePicture) {
    PictureBench bench;
    // Each FFh is a run of 63, so the stream would make 126 bytes for a picture of 2 x 3 = 6.
    bench.write("long.scl", scp_file(small('C'), {0xFF, 0x12, 0xFF, 0x34}));
    // 200 literals stay under the 256 bytes that lzw_literals can code, yet far exceed the 6 bytes
    // of the picture.
    Bytes many(200, 0x5A);
    bench.write("long.scp", scp_file(small('Z'), lzw_literals(many)));
    for (const char* name : {"long.scl", "long.scp"}) {
        Picture* p = scp_load(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->data_size, 6u);
        EXPECT_EQ(p->header.length(), 6);
        scp_kill(p);
    }
}

// One damaged file with the error code and the console line that loading it must give.
struct Damaged {
    const char* what;
    Bytes file;
    int code;
    const char* report;
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.what; }

class ScpLoadDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(ScpLoadDamaged, GivesItsLibraryError) {
    const Damaged& k = GetParam();
    PictureBench bench;
    lib_error_mode(1);
    bench.write("bad.scp", k.file);
    // Each failure must close its file: more attempts than DOS has handles.
    for (int attempt = 0; attempt < 25; ++attempt) {
        // Each failed load reports once and takes one key, so the queue is refilled on every
        // attempt.
        bench.type_keys(1);
        ASSERT_EQ(scp_load("bad.scp"), nullptr) << attempt;
        ASSERT_EQ(lib_error_get(), k.code);
    }
    EXPECT_NE(bench.host.console.find(k.report), std::string::npos) << bench.host.console;
    // A sound picture must still load after the failures, so they may leave neither handles nor
    // loader state behind.
    bench.write("good.scp", scp_file(small('A'), rows));
    Picture* p = scp_load("good.scp");
    ASSERT_NE(p, nullptr);
    scp_kill(p);
}

// Shortens the file but leaves its header as written, so the stored length still promises the full
// data. Callers pass an n below the size; a larger one would pad with zeros.
Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}
FileHeader with_length(FileHeader h, int length) {
    h.length = length;
    return h;
}
// 320 pixels make 80 bytes a row, so 200 rows are 16000 bytes and 201 rows are 16080.
FileHeader whole_screen(uint8_t kind, unsigned height) {
    FileHeader h;
    h.width = 320;
    h.height = height;
    h.kind = kind;
    return h;
}

// The cuts are measured from the 19-byte header: 18 is one byte short of it, and 22 leaves 3 of
// the 6 data bytes. A stored length that is too large gives code 7, while expanded rows that are
// too large give code 8 even when the coded data is tiny. The largest rows come to 80 x 65535 =
// 5242800 bytes, which no longer fits in 16 bits, so a product cut to 16 bits would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Files, ScpLoadDamaged,
    ::testing::Values(
        Damaged{"empty", {}, 5, "BKL Error (scp_load): Error in hdr"},
        Damaged{"short header", cut(scp_file(small('A'), rows), 18), 5, "BKL Error (scp_load): Error in hdr"},
        Damaged{"data shorter than its length", cut(scp_file(small('A'), rows), 22), 7,
                "BKL Error (scp_load): Error reading file"},
        Damaged{"length beyond the input buffer", scp_file(whole_screen('A', 200), Bytes(16001, 0x11)), 7,
                "BKL Error (scp_load): Error reading file"},
        Damaged{"largest length", scp_file(with_length(small('A'), 0xFFFF), Bytes(0xFFFF, 0x22)), 7,
                "BKL Error (scp_load): Error reading file"},
        Damaged{"unknown kind", scp_file(small('Q'), rows), 10, "BKL Error (scp_load): Unknown compression"},
        Damaged{"rows beyond the input buffer", scp_file(whole_screen('C', 201), {0xC1, 0x00}), 8,
                "BKL Error (scp_load): No buffer space"},
        Damaged{"largest rows", scp_file(whole_screen('Z', 0xFFFF), lzw_literals({1, 2, 3})), 8,
                "BKL Error (scp_load): No buffer space"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // gtest takes only letters, digits and underscores in a parameter name, so the spaces have
        // to go.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(ScpLoad, AMissingFileNamesTheFile) {
    PictureBench bench;
    lib_error_mode(1);
    // A single key is enough only if the failed load reports once.
    bench.type_keys(1);
    EXPECT_EQ(scp_load("nothere.scp"), nullptr);
    EXPECT_EQ(lib_error_get(), 4);
    EXPECT_NE(bench.host.console.find("BKL Error (nothere.scp): Cannot read file"), std::string::npos);
}

// An archive member is read no further than its own length, never into the member after it.
TEST(ScpLoad, AnArchiveMemberShorterThanItsPictureIsAReadError) {
    PictureBench bench;
    // 23 bytes are the header and 4 of the 6 data bytes. Another member follows, so a read that
    // ignored the member's end could find the missing two bytes there and succeed.
    const Bytes truncated = cut(scp_file(small('A'), rows), 23);
    bench.write("calvo.glb", data_test::build_archive({{"cut.scl", truncated},
                                                       {"after.scl", scp_file(small('A'), rows)},
                                                       {"tiny.scl", Bytes(10, 0x07)},
                                                       {"z.scl", Bytes(40, 0)}}));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    lib_error_mode(1);
    bench.type_keys(2);
    EXPECT_EQ(scp_load("cut.scl"), nullptr);
    EXPECT_EQ(lib_error_get(), 7);
    // Ten bytes cannot hold the 19-byte header, hence code 5 and not 7. The 40-byte member after
    // it gives an overlong read something to find.
    EXPECT_EQ(scp_load("tiny.scl"), nullptr);
    EXPECT_EQ(lib_error_get(), 5);
}

TEST(ScpLoad, ADamagedFileEndsTheProgramInTheStandardSetting) {
    PictureBench bench;
    bench.write("bad.scp", Bytes(5, 0));
    bench.type_keys(1);
    // No mode is selected here, so the reset in the bench leaves the ending mode on, and the
    // report ends the program with status 1 after its key.
    EXPECT_EQ(PictureBench::exit_status([] { scp_load("bad.scp"); }), 1);
    EXPECT_NE(bench.host.console.find("BKL Error (scp_load): Error in hdr"), std::string::npos);
}

TEST(ScpShow, LoadsDrawsAndFrees) {
    PictureBench bench;
    bench.write("icon.scl", scp_file(small('A'), rows));
    // The picture appears at the x and y of its own header, row 40 and byte column 3.
    EXPECT_EQ(scp_show("icon.scl", 0, 9), 0);
    EXPECT_EQ(screen_byte(40, 3), 0x11);
    EXPECT_EQ(screen_byte(42, 4), 0x66);

    lib_error_mode(1);
    bench.type_keys(1);
    // The failed load comes back as -1, and its code 4 can still be read afterwards.
    EXPECT_EQ(scp_show("gone.scl", 0, 0), -1);
    EXPECT_EQ(lib_error_get(), 4);
}

} // namespace
