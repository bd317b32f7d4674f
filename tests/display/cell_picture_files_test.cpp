// Cell-picture files: loading from the disk and the archive, the notices of damaged
// files, the compression decisions and the save-then-load round trip.
#include "cell_picture_fixture.h"

#include "data/rle.h"

using namespace display;
using namespace cell_test;

namespace {

// Builds picture files byte by byte, writes them to the temporary drive C and compares what
// tcp_load, tcp_show, tcp_compress and tcp_save make of them with worked-out values. The sample
// picture can be altered field by field, coded turns a stream into its run-length form, and
// archive_of packs files into an archive that glib_open must open before a load can find its
// members. Where a failure prints a notice, a key is queued before the call, because the notice
// waits for one, and the text is then read from host.console. Records that come back belong to the
// test and end in tcp_kill.
class CellFiles : public CellPictureTest {
protected:
    // The cells of a loaded record as a vector, for comparisons.
    static std::vector<uint8_t> cells_of(const CellRecord* r) {
        return std::vector<uint8_t>(r->cells(), r->cells() + r->cells_size);
    }
    // With the default 6 x 2 size the file has 56 bytes: 32 of header, the characters 'a' to 'l'
    // and 12 attributes cycling through 0x10, 0x11 and 0x12. The cut positions and notice numbers
    // in the tests below rest on these sizes.
    static TcpFile sample(int width = 6, int height = 2) {
        TcpFile f;
        f.x = 4;
        f.y = 7;
        f.width = width;
        f.height = height;
        for (int i = 0; i < width * height; ++i) {
            f.chars.push_back(static_cast<uint8_t>('a' + i % 26));
            f.attrs.push_back(static_cast<uint8_t>(0x10 + i % 3));
        }
        return f;
    }
    // The output buffer is only as large as the input, so this is meant for streams with enough
    // runs to shrink; the vector is then trimmed to the length that rle_encode returns.
    static std::vector<uint8_t> coded(const std::vector<uint8_t>& plain) {
        std::vector<uint8_t> out(plain.size());
        out.resize(data::rle_encode(plain.data(), out.data(), plain.size()));
        return out;
    }
};

// A member record of a plain archive holding the given files.
std::vector<uint8_t> archive_of(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    std::vector<uint8_t> out;
    auto le16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto le32 = [&](uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    };
    // A directory entry takes 17 bytes, a 4-byte offset and a 13-byte name, and one entry of zeros
    // closes the list. Two members give 17 * 3 = 51.
    const uint32_t directory = static_cast<uint32_t>(17 * (members.size() + 1));
    le16(directory);
    // Offsets count from the start of the archive, so the 2-byte directory size is included: with
    // two members the first one begins at 53.
    uint32_t offset = 2 + directory;
    for (const auto& [name, content] : members) {
        le32(offset);
        char entry[13] = {};
        // At most 12 characters are copied into the zeroed 13 bytes, so the name always keeps a
        // terminating zero.
        name.copy(entry, 12);
        out.insert(out.end(), entry, entry + 13);
        // The 4 bytes are the size that stands before each member's content; leaving them out
        // would shift the offsets of all later members.
        offset += 4 + static_cast<uint32_t>(content.size());
    }
    out.insert(out.end(), 17, 0);
    for (const auto& [name, content] : members) {
        le32(static_cast<uint32_t>(content.size()));
        out.insert(out.end(), content.begin(), content.end());
    }
    return out;
}

} // namespace

TEST_F(CellFiles, LoadKeepsOnlyTheInterleavedCells) {
    const TcpFile f = sample();
    write_file("pic.tcl", f.bytes());
    CellRecord* r = tcp_load("pic.tcl");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x(), 4);
    EXPECT_EQ(r->y(), 7);
    EXPECT_EQ(r->chars, nullptr);
    EXPECT_EQ(r->attrs, nullptr);
    // 12 cells of two bytes each, the character at the even index and its attribute right after
    // it.
    ASSERT_EQ(r->cells_size, 24u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(r->cells()[2 * i], f.chars[i]);
        EXPECT_EQ(r->cells()[2 * i + 1], f.attrs[i]);
    }
    tcp_kill(r);
}

TEST_F(CellFiles, RunLengthAndPlainStreamsLoadToTheSameCells) {
    TcpFile plain = sample(40, 3);
    for (int i = 0; i < 60; ++i) plain.attrs[i] = 0x1F;   // a long run
    for (int i = 0; i < 30; ++i) plain.chars[i] = ' ';
    TcpFile packed = plain;
    packed.chars = coded(plain.chars);
    packed.attrs = coded(plain.attrs);
    packed.chars_coded = packed.attrs_coded = true;
    // Makes sure the attribute stream really shrank, so that the comparison below exercises the
    // expansion and not two equally long files.
    ASSERT_LT(packed.attrs.size(), plain.attrs.size());

    write_file("plain.tcp", plain.bytes());
    write_file("packed.tcp", packed.bytes());
    CellRecord* a = tcp_load("plain.tcp");
    CellRecord* b = tcp_load("packed.tcp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(cells_of(a), cells_of(b));
    EXPECT_EQ(b->header.bytes[tcp_off_char_coded], 0) << "expanded streams are marked plain";
    EXPECT_EQ(b->header.bytes[tcp_off_attr_coded], 0);
    tcp_kill(a);
    tcp_kill(b);
}

TEST_F(CellFiles, TheArchiveComesBeforeTheDisk) {
    TcpFile in_archive = sample();
    in_archive.chars.assign(12, 'A');
    TcpFile on_disk = sample();
    on_disk.chars.assign(12, 'D');
    // The member name is in upper case while the load asks for pic.tcl, so the lookup must also
    // match across case. The letters 'A' and 'D' tell which source was read.
    write_file("calvo.glb", archive_of({{"PIC.TCL", in_archive.bytes()}, {"other.tcl", sample().bytes()}}));
    write_file("pic.tcl", on_disk.bytes());
    write_file("loose.tcl", on_disk.bytes());
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);

    CellRecord* r = tcp_load("pic.tcl");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cells()[0], 'A');
    tcp_kill(r);
    // A name that the archive does not hold comes from the disk.
    r = tcp_load("loose.tcl");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cells()[0], 'D');
    tcp_kill(r);
}

TEST_F(CellFiles, AnArchiveMemberIsNotReadPastItsEnd) {
    // The member is cut short inside the attribute stream; the next member follows it.
    std::vector<uint8_t> cut = sample().bytes();
    // Leaves 53 of the 56 bytes, so 9 of the 12 attributes remain. A read that ignored the
    // member's end would take its last 3 bytes from the size field of next.tcl and report nothing.
    cut.resize(cut.size() - 3);
    write_file("calvo.glb", archive_of({{"cut.tcl", cut}, {"next.tcl", sample().bytes()}}));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    type_keys(1);
    EXPECT_EQ(tcp_load("cut.tcl"), nullptr);
    EXPECT_TRUE(console_has("Error reading in attrs: 9 12 \r\n")) << host.console;
}

TEST_F(CellFiles, MissingFileGivesError4AndShowGivesMinusOne) {
    // One key for each of the two failing calls below.
    type_keys(2);
    EXPECT_EQ(tcp_load("nothere.tcp"), nullptr);
    EXPECT_EQ(lib_error_get(), 4);
    EXPECT_TRUE(console_has("BKL Error (nothere.tcp): Cannot read file")) << host.console;
    EXPECT_EQ(tcp_show("nothere.tcp", 0, 0), -1);
}

TEST_F(CellFiles, ShowLoadsDrawsAndFrees) {
    write_file("pic.tcl", sample().bytes());
    const uint64_t before = host.now;
    EXPECT_EQ(tcp_show("pic.tcl", 0, 0), 0);
    // The host clock counts microseconds, so 1000 is the millisecond.
    EXPECT_GE(host.now - before, 1000u) << "waits a millisecond first";
    EXPECT_EQ(char_at(7, 4), 'a');
    // The picture stands at column 4, row 7, so screen row 8, column 9 is its last cell: row 1,
    // column 5, index 1 * 6 + 5 = 11, with attribute 0x12.
    EXPECT_EQ(attr_at(8, 9), 0x10 + 11 % 3);
}

// One damaged file and its expected outcome; a case with a notice must also give a null record.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> file;
    const char* notice;   // nullptr: the file loads
};

TEST_F(CellFiles, DamagedFilesGiveTheirNotices) {
    const std::vector<uint8_t> good = sample().bytes();
    // Applies one change to a copy of the good file, so that the cases do not affect each other.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    TcpFile long_chars = sample();
    long_chars.char_count = 4;          // the stored length (12) is more than the count
    TcpFile short_attrs = sample();
    short_attrs.attr_count = 5;         // fewer attributes than cells
    // The notices for cut streams give the bytes found and then the bytes wanted: 40 bytes less
    // the header of 32 leave 8 of 12 characters. Bytes 28 and 29 hold the attribute length, so
    // 0xFFFF there asks for 65535 while 12 are left. The fourth signature byte is not compared,
    // and counts that disagree with the stream lengths do not stop a load.
    const DamageCase cases[] = {
        {"empty file", {}, "Error reading in header (bad.tcp)\r\n"},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 31), "Error reading in header (bad.tcp)\r\n"},
        {"first signature byte", with([](auto& b) { b[0] = 0xDF; }), "Error.  TCP file signature is wrong (bad.tcp)\r\n"},
        {"third signature byte", with([](auto& b) { b[2] = 0; }), "Error.  TCP file signature is wrong (bad.tcp)\r\n"},
        {"fourth signature byte", with([](auto& b) { b[3] = 0x55; }), nullptr},
        {"characters cut", std::vector<uint8_t>(good.begin(), good.begin() + 40), "Error reading in chars: 8 12 \r\n"},
        {"attributes cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "Error reading in attrs: 11 12 \r\n"},
        {"stored length beyond the file", with([](auto& b) { b[28] = 0xFF; b[29] = 0xFF; }),
         "Error reading in attrs: 12 65535 \r\n"},
        {"stored length beyond the count", long_chars.bytes(), nullptr},
        {"fewer attributes than cells", short_attrs.bytes(), nullptr},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.console.clear();
        write_file("bad.tcp", c.file);
        type_keys(1);
        CellRecord* r = tcp_load("bad.tcp");
        if (c.notice) {
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(host.console, c.notice);
            EXPECT_TRUE(host.keys.empty()) << "the notice waits for a key";
        } else {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(host.console, "");
            // The rectangle's cells are all there to draw, whatever the counts said.
            EXPECT_GE(r->cells_size, 24u);
            tcp_disp(r, 0, 0);
        }
        // Also reached with null after a notice, which tcp_kill ignores.
        tcp_kill(r);
        // A file that loads leaves its key unused; without this the next case would start with a
        // spare key and its check for an empty queue would fail.
        host.keys.clear();
    }
}

TEST_F(CellFiles, CodedStreamsExpandWithinTheWorkBuffer) {
    // A character stream that claims 6000 cells and decodes to more than the work buffer.
    TcpFile f;
    f.width = 80;
    f.height = 75;
    std::vector<uint8_t> runs;
    for (int i = 0; i < 200; ++i) {
        // A byte with the two top bits set is a run whose length is in the low six bits: 0xFF
        // repeats the next byte 63 times, and 200 such pairs give 12600.
        runs.push_back(0xFF);
        runs.push_back('x');
    }
    f.chars = runs;                      // 12600 characters coded
    f.chars_coded = true;
    f.attrs.assign(6000, 0x1F);
    write_file("big.tcp", f.bytes());
    CellRecord* r = tcp_load("big.tcp");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->cells_size, 12000u);
    // Cell 4999 is the last one decoded, which puts the work buffer at 5000 bytes. The record
    // still has all 6000 cells, the rest with character 0.
    EXPECT_EQ(r->cells()[2 * 4999], 'x');
    EXPECT_EQ(r->cells()[2 * 5000], 0) << "past the work buffer nothing was decoded";
    tcp_kill(r);

    // A coded stream that expands past its own count stops at the count.
    TcpFile small = sample();
    small.chars = {0xFF, 'q'};           // 63 characters for 12 cells
    small.chars_coded = true;
    write_file("small.tcl", small.bytes());
    r = tcp_load("small.tcl");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->cells_size, 24u);
    // Index 22 is the character of cell 11, the last of the 12.
    EXPECT_EQ(r->cells()[22], 'q');
    tcp_kill(r);
}

TEST_F(CellFiles, CompressCodesOnlyWhereTheRunLengthFormIsNotLonger) {
    CellRecord* r = tcp_make_buffer(0, 0, 10, 1);
    for (int i = 0; i < 10; ++i) {
        // Values from 0xC0 up look like run markers, so a single one has to be written as a run of
        // one: 10 characters would become 20 bytes. The ten equal attributes shrink to 2 bytes.
        // The two streams are decided separately.
        r->cells()[2 * i] = static_cast<uint8_t>(0xC0 + i);   // every character needs two bytes coded
        r->cells()[2 * i + 1] = 0x1F;                          // one run
    }
    EXPECT_EQ(tcp_compress(r), 0);
    EXPECT_EQ(r->header.bytes[tcp_off_char_coded], 0);
    EXPECT_EQ(r->header.word(tcp_off_char_length), 10);
    EXPECT_EQ(r->header.bytes[tcp_off_attr_coded], 1);
    EXPECT_EQ(r->header.word(tcp_off_attr_length), 2);
    EXPECT_EQ(host.console, "Compression results in bigger image.  leave uncompressed\r\n");

    host.console.clear();
    CellRecord* plain = tcp_make_buffer(0, 0, 4, 1);
    // The characters 1 to 4 code to themselves, 4 bytes against 4, and the tie goes to the coded
    // form. The attributes from 0xC1 up would double to 8 bytes and stay plain, with a notice
    // worded differently from the one for characters.
    const uint8_t cells[] = {1, 0xC1, 2, 0xC2, 3, 0xC3, 4, 0xC4};
    std::copy(std::begin(cells), std::end(cells), plain->cells());
    tcp_compress(plain);
    EXPECT_EQ(plain->header.bytes[tcp_off_char_coded], 1) << "the same length is still taken";
    EXPECT_EQ(plain->header.bytes[tcp_off_attr_coded], 0);
    EXPECT_EQ(host.console, "Compression is worse.  Leaving uncompressed\r\n");
    tcp_kill(plain);
    tcp_kill(r);
}

TEST_F(CellFiles, PicturesLargerThanTheWorkBufferStayPlain) {
    // 5600 equal cells would shrink very well, so only their number, above the 5000 of the work
    // buffer, can keep them plain.
    CellRecord* r = tcp_make_buffer(0, 0, 80, 70);
    tcp_fill(r, ' ', 0x07);
    tcp_compress(r);
    EXPECT_EQ(r->header.bytes[tcp_off_char_coded], 0);
    EXPECT_EQ(r->header.bytes[tcp_off_attr_coded], 0);
    EXPECT_EQ(r->header.word(tcp_off_char_length), 5600);
    tcp_kill(r);
}

TEST_F(CellFiles, SaveThenLoadGivesTheSameCells) {
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        for (int row = 0; row < 25; ++row)
            for (int c = 0; c < 80; ++c) {
                // The left half is blank and the right half has one letter per row, so both
                // streams have long runs and the compressed pass really codes the characters.
                pc::poke(0xB800, static_cast<uint16_t>(row * 160 + c * 2), static_cast<uint8_t>(c < 40 ? ' ' : 'a' + row));
                pc::poke(0xB800, static_cast<uint16_t>(row * 160 + c * 2 + 1), static_cast<uint8_t>(row < 12 ? 0x90 : 0x1E));
            }
        CellRecord* r = tcp_get(5, 2, 60, 20);
        if (compress) tcp_compress(r);
        ASSERT_EQ(tcp_save(r, "saved.tcp"), 0);
        const std::vector<uint8_t> file = read_file("SAVED.TCP");   // DOS makes the name upper case
        ASSERT_GE(file.size(), 32u);
        // Header words are stored low byte first. The characters start right after the 32 header
        // bytes and the attributes right after the characters, so the two lengths must account for
        // the whole file.
        const unsigned char_length = file[20] | (file[21] << 8);
        const unsigned attr_length = file[28] | (file[29] << 8);
        EXPECT_EQ(file[22] | (file[23] << 8), 32);
        EXPECT_EQ(file[30] | (file[31] << 8), static_cast<int>(32 + char_length));
        EXPECT_EQ(file.size(), 32 + char_length + attr_length);
        EXPECT_EQ(file[16], compress ? 1 : 0);
        if (!compress) {
            EXPECT_EQ(char_length, 1200u);
        }

        CellRecord* back = tcp_load("saved.tcp");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->x(), 5);
        EXPECT_EQ(back->y(), 2);
        EXPECT_EQ(back->width(), 60);
        // This also requires that compressing and saving leave the interleaved cells of r as they
        // were.
        EXPECT_EQ(cells_of(back), cells_of(r));
        tcp_kill(back);
        tcp_kill(r);
    }
}

TEST_F(CellFiles, SaveRefusesANullRecordAndAnUncreatableFile) {
    EXPECT_EQ(tcp_save(nullptr, "x.tcp"), -1);
    CellRecord* r = tcp_make_buffer(0, 0, 2, 2);
    tcp_fill(r, 'a', 7);
    // The directory does not exist on the temporary drive, so the file cannot be created.
    EXPECT_EQ(tcp_save(r, "nodir\\x.tcp"), -1);
    tcp_kill(r);
}

TEST_F(CellFiles, FailedAllocationsWhileLoading) {
    write_file("pic.tcl", sample().bytes());
    // The record itself: error 3 with the file name.
    type_keys(1);
    tcp_fail_allocations_after(0);
    EXPECT_EQ(tcp_load("pic.tcl"), nullptr);
    EXPECT_TRUE(console_has("BKL Error (pic.tcl): No memory for hdr")) << host.console;
    // A stream or the cells: null without a report.
    for (int allowed = 1; allowed <= 3; ++allowed) {
        host.console.clear();
        tcp_fail_allocations_after(allowed);
        EXPECT_EQ(tcp_load("pic.tcl"), nullptr);
        EXPECT_EQ(host.console, "");
    }
    // A negative count turns the forced failures off; the load that follows shows that the failed
    // ones left nothing behind that blocks it.
    tcp_fail_allocations_after(-1);
    CellRecord* r = tcp_load("pic.tcl");
    EXPECT_NE(r, nullptr);
    tcp_kill(r);
}
