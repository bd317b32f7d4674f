/*
 * Runs directory searches over temporary host directories and checks which names match, in what
 * order they come and what the transfer area holds. A search starts with find_first, which fills a
 * FindData, and goes on with find_next on that area until it returns no_more_files, so the area
 * carries the place of the search. The names() helper runs this loop and returns the list; tests
 * about errors or the area itself call the two functions directly.
 */
#include "dos_fixture.h"

#include <cstring>

namespace dos = pc::dos;
using namespace dos_test;

namespace {

class DosFind : public DosTest {
protected:
    // Collects the names of one whole search. Any ending other than no_more_files fails the test,
    // so a pattern with a missing drive or directory must go to find_first directly. first_error,
    // if given, receives the result of find_first alone.
    std::vector<std::string> names(const char* pattern, uint8_t attributes = 0, uint16_t* first_error = nullptr) {
        std::vector<std::string> out;
        dos::FindData dta;
        // Filling the area with junk shows that find_first sets all it needs and does not count on
        // a zeroed area.
        std::memset(&dta, 0xAA, sizeof dta);
        uint16_t e = dos::find_first(pattern, attributes, dta);
        if (first_error) *first_error = e;
        for (; e == 0; e = dos::find_next(dta)) out.push_back(dta.name);
        EXPECT_EQ(e, dos::no_more_files) << pattern;
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(DosFind, PatternsOverAHostDirectory) {
    for (const char* n : {"plan.clv", "PLAN1.CLV", "Plan12.clv", "notes.txt", "README", "b.clv", "PLAN"})
        write_host(c / n, "x");
    // Host names that break the 8.3 form are left out, not cut as the names passed to create are;
    // otherwise this one would appear as LONGFILE.CLV.
    write_host(c / "LongFileName.clv", "invisible");
    write_host(c / ".hidden", "invisible");
    boot();
    // The result is upper case and sorted by name, whatever the order and case of creation.
    EXPECT_EQ(names("*.CLV"), (Names{"B.CLV", "PLAN.CLV", "PLAN1.CLV", "PLAN12.CLV"}));
    EXPECT_EQ(names("*.clv"), (Names{"B.CLV", "PLAN.CLV", "PLAN1.CLV", "PLAN12.CLV"}));
    // "?" also matches the blank padding, so PLAN fits as well as PLAN1. PLAN12 fails because its
    // sixth character meets a blank in the pattern.
    EXPECT_EQ(names("PLAN?.*"), (Names{"PLAN", "PLAN.CLV", "PLAN1.CLV"}));
    EXPECT_EQ(names("PLAN.*"), (Names{"PLAN", "PLAN.CLV"}));
    EXPECT_EQ(names("*."), (Names{"PLAN", "README"}));
    EXPECT_EQ(names("*.*"), (Names{"B.CLV", "NOTES.TXT", "PLAN", "PLAN.CLV", "PLAN1.CLV", "PLAN12.CLV", "README"}));
    EXPECT_EQ(names("C:\\README"), (Names{"README"}));
}

TEST_F(DosFind, NoMatchAndMissingDirectoryAndDrive) {
    write_host(c / "PLAN.CLV", "x");
    boot();
    uint16_t e = 0;
    EXPECT_TRUE(names("*.TXT", 0, &e).empty());
    EXPECT_EQ(e, dos::no_more_files);
    dos::FindData dta{};
    // A good pattern that matches nothing gives no_more_files; a missing directory, an unknown
    // drive and a malformed pattern each have their own error.
    EXPECT_EQ(dos::find_first("\\NODIR\\*.*", 0, dta), dos::path_not_found);
    EXPECT_EQ(dos::find_first("Q:\\*.*", 0, dta), dos::invalid_drive);
    EXPECT_EQ(dos::find_first("*.*", dos::attr_volume, dta), dos::no_more_files);   // no labels
    EXPECT_EQ(dos::find_first("PL+N.*", 0, dta), dos::file_not_found);
}

TEST_F(DosFind, AttributeFilter) {
    write_host(c / "PLAN.CLV", "x");
    fs::create_directories(c / "DATA" / "INNER");
    write_host(c / "DATA" / "A.CLV", "x");
    boot();
    EXPECT_EQ(names("*.*"), (Names{"PLAN.CLV"}));
    // The attribute widens the search and does not narrow it: directories are added to the
    // ordinary files.
    EXPECT_EQ(names("*.*", dos::attr_directory), (Names{"DATA", "PLAN.CLV"}));
    EXPECT_EQ(names("*.*", dos::attr_hidden | dos::attr_system), (Names{"PLAN.CLV"}));
    // Below the root a directory search also finds "." and "..", first.
    EXPECT_EQ(names("DATA\\*.*", dos::attr_directory), (Names{".", "..", "A.CLV", "INNER"}));
    EXPECT_EQ(names("DATA\\*.*"), (Names{"A.CLV"}));
    // A blank extension is asked for, which ".", ".." and INNER have and A.CLV has not.
    EXPECT_EQ(names("DATA\\*.", dos::attr_directory), (Names{".", "..", "INNER"}));
}

TEST_F(DosFind, FieldsOfTheTransferArea) {
    write_host(c / "plan.clv", std::string(671, 'x'));
    fs::create_directories(c / "DATA");
    boot();
    dos::FindData dta{};
    ASSERT_EQ(dos::find_first("*.*", dos::attr_directory, dta), 0);
    EXPECT_STREQ(dta.name, "DATA");
    EXPECT_EQ(dta.attributes, dos::attr_directory);
    ASSERT_EQ(dos::find_next(dta), 0);
    EXPECT_STREQ(dta.name, "PLAN.CLV");
    EXPECT_EQ(dta.attributes, dos::attr_archive);
    const uint32_t size = dta.size;   // a packed field: no reference to it
    EXPECT_EQ(size, 671u);
    // A DOS date packs the years since 1980 from bit 9 up and the month in bits 5 to 8, so 40
    // means 2020 and the mask 15 isolates the month.
    EXPECT_GE(dta.date >> 9, 40);   // the host file is from this century: 2020 or later
    EXPECT_GE((dta.date >> 5) & 15, 1);
    EXPECT_LE((dta.date >> 5) & 15, 12);
    EXPECT_EQ(dta.reserved[0], 3);   // drive C:, as DOS keeps it
    // "*.*" is kept in expanded form, 8 + 3 question marks without the dot.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dta.reserved + 1), 11), "???????????");
}

TEST_F(DosFind, SeveralSearchesAtOnce) {
    for (const char* n : {"A.CLV", "B.CLV", "C.CLV", "X.TXT", "Y.TXT"}) write_host(c / n, "x");
    boot();
    dos::FindData clv{}, txt{};
    ASSERT_EQ(dos::find_first("*.CLV", 0, clv), 0);
    ASSERT_EQ(dos::find_first("*.TXT", 0, txt), 0);
    EXPECT_STREQ(clv.name, "A.CLV");
    EXPECT_STREQ(txt.name, "X.TXT");
    // The second search began in between, yet this one goes on from its own place.
    ASSERT_EQ(dos::find_next(clv), 0);
    EXPECT_STREQ(clv.name, "B.CLV");
    ASSERT_EQ(dos::find_next(txt), 0);
    EXPECT_STREQ(txt.name, "Y.TXT");
    EXPECT_EQ(dos::find_next(txt), dos::no_more_files);
    ASSERT_EQ(dos::find_next(clv), 0);
    EXPECT_STREQ(clv.name, "C.CLV");
    EXPECT_EQ(dos::find_next(clv), dos::no_more_files);
    // Asking again after the end gives the same answer and does not restart the search.
    EXPECT_EQ(dos::find_next(clv), dos::no_more_files);
    // A copy of the area goes on where the original stood.
    dos::FindData again{};
    ASSERT_EQ(dos::find_first("*.CLV", 0, again), 0);
    dos::FindData copy = again;
    ASSERT_EQ(dos::find_next(copy), 0);
    EXPECT_STREQ(copy.name, "B.CLV");
}

TEST_F(DosFind, AnAreaThatNoSearchFilledFindsNothing) {
    write_host(c / "A.CLV", "x");
    boot();
    dos::FindData dta{};
    EXPECT_EQ(dos::find_next(dta), dos::no_more_files);
    // All ones, like all zeros above, name no running search, and find_next must say so and not
    // act on the contents.
    std::memset(&dta, 0xFF, sizeof dta);
    EXPECT_EQ(dos::find_next(dta), dos::no_more_files);
    // Abandoned searches are reclaimed; their areas then find nothing more.
    dos::FindData old{};
    ASSERT_EQ(dos::find_first("*.*", 0, old), 0);
    for (int i = 0; i < 100; ++i) {
        dos::FindData d{};
        ASSERT_EQ(dos::find_first("*.*", 0, d), 0);
    }
    EXPECT_EQ(dos::find_next(old), dos::no_more_files);
}

TEST_F(DosFind, NamesThatDifferOnlyInCaseAppearOnce) {
    // Both files can exist only on a host file system that tells case apart.
    write_host(c / "PLAN.CLV", "upper");
    write_host(c / "plan.clv", "lower");
    boot();
    // Upper case letters sort before lower case ones, so PLAN.CLV wins; the search and the open
    // below must settle on the same file.
    EXPECT_EQ(names("*.*"), (Names{"PLAN.CLV"}));
    EXPECT_EQ(read_all("plan.clv"), "upper");   // the first in host byte order
}

} // namespace
