// The content sources as they stand: they assemble, the program loads what they make,
// and the content check finds every name of the manifest and names what is missing.
#include "common/glib_archive.h"
#include "common/host_files.h"
#include "common/manifest.h"
#include "common/res_assemble.h"

#include "data/resource.h"
#include "tools/scratch_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace tools;
using tools_test::Bytes;
using tools_test::ScratchDir;
using tools_test::ScratchDrive;

namespace {

// Takes the text sources under content_dir through assembly into the two .res files, packs these
// into an archive, and writes the result to a scratch directory or drive. The tests then load the
// files with the data module's own loader, or hand the directory to content_check with manifest
// entries and look for exact messages. Some replace one piece first to see it reported. Two tests
// read the data directory of the build instead, so they depend on what was built there.
const fs::path content_dir = fs::path(NESTPLAN_SOURCE_DIR) / "content";

// The sources of one resource file in the build's order: the shared folder, then its own.
std::vector<ResSource> sources_of(const std::string& folder) {
    std::vector<ResSource> out;
    for (const char* part : {"shared", folder.c_str()}) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(content_dir / "res" / part))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        // Directory iteration has no defined order, so without the sort the assembled text could
        // differ between hosts. It sorts within one folder; the shared files still come first.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) out.push_back({f.string(), *read_file_text(f)});
    }
    return out;
}

struct DataSet {
    Bytes calvo, calvo2, archive;
};

// Errors of either assembly fail the calling test but do not stop it, so a caller can get a partly
// filled set. The archive is built from the same bytes as the loose files, so the two copies agree
// until a test replaces one.
DataSet assemble_all() {
    DataSet d;
    const ResResult one = res_assemble(sources_of("calvo"));
    const ResResult two = res_assemble(sources_of("calvo2"));
    for (const auto& e : one.errors) ADD_FAILURE() << e;
    for (const auto& e : two.errors) ADD_FAILURE() << e;
    d.calvo = one.dos_text;
    d.calvo2 = two.dos_text;
    std::string error;
    const auto archive = glib_build({{"calvo.res", d.calvo}, {"calvo2.res", d.calvo2}}, error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is recorded
    // here and leaves d.archive empty.
    EXPECT_TRUE(archive) << error;
    if (archive) d.archive = *archive;
    return d;
}

std::vector<ManifestEntry> manifest() {
    std::vector<std::string> errors;
    auto entries = manifest_parse(*read_file_text(content_dir / "manifest.txt"), "manifest.txt", errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return entries;
}

void write_data_set(const fs::path& dir, const DataSet& d) {
    tools_test::write_host(dir / "calvo.glb", d.archive);
    tools_test::write_host(dir / "calvo.res", d.calvo);
    tools_test::write_host(dir / "calvo2.res", d.calvo2);
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

} // namespace

TEST(ContentSources, BothResourceFilesLoadWithTheirSetUpNodes) {
    const DataSet d = assemble_all();
    ScratchDrive drive;
    tools_test::write_host(drive.c / "calvo.res", d.calvo);
    tools_test::write_host(drive.c / "calvo2.res", d.calvo2);
    for (const char* file : {"calvo.res", "calvo2.res"}) {
        SCOPED_TRACE(file);
        // res_find looks in the file loaded here, and res_getline reads on from the node found, so
        // the three calls must keep this order.
        data::res_load(file);
        for (const char* node : {"ui_line_setup", "setup_txt_ui"}) {
            ASSERT_EQ(data::res_find(node), 1) << node;
            char line[512];
            int commands = 0;
            while (data::res_getline(line, sizeof line))
                if (line[0] == '.') ++commands;
            EXPECT_GT(commands, 0) << node << " sets nothing";
        }
    }
}

TEST(ContentSources, TheManifestNamesAreAllThere) {
    // The data set as the build made it, fonts and pictures included.
    const auto problems = content_check(fs::path(NESTPLAN_BUILD_DIR) / "data", manifest());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(ContentCheck, AMissingNameIsNamed) {
    ScratchDir data;
    write_data_set(data.path, assemble_all());
    std::vector<std::string> errors;
    const auto entries = manifest_parse("calvo.res  ui_line_setup\n"
                                        "calvo.res  t0-no-such-node\n"
                                        "calvo2.res ui_line_setup\n"
                                        "CALVO2.RES another-missing-node\n"
                                        "calvo.glb  BIG16.SET\n",
                                        "m.txt", errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    const auto problems = content_check(data.path, entries);
    const std::string all = joined(problems);
    EXPECT_EQ(problems.size(), 3u) << all;
    EXPECT_NE(all.find("m.txt:2: node t0-no-such-node is not in calvo.res"), std::string::npos) << all;
    EXPECT_NE(all.find("m.txt:4: node another-missing-node is not in calvo2.res"), std::string::npos) << all;
    EXPECT_NE(all.find("m.txt:5: member BIG16.SET is not in calvo.glb"), std::string::npos) << all;
}

TEST(ContentCheck, ResourceFilesAreCheckedAsTheProgramReadsThem) {
    // The archive's member wins over the loose file, as in the program: a bad member
    // fails the check even when the loose file is good.
    DataSet d = assemble_all();
    // The bad command stands on the member's second line, which gives the 2 in the expected
    // message. Only d.archive changes; d.calvo keeps the good text, so a check that read the loose
    // file would miss it.
    const std::string bad = "*ui_line_setup\r\n.CENTER 1\r\n";
    std::string error;
    d.archive = *glib_build({{"calvo.res", Bytes(bad.begin(), bad.end())}, {"calvo2.res", d.calvo2}}, error);
    ScratchDir data;
    write_data_set(data.path, d);
    const std::string all = joined(content_check(data.path, manifest()));
    EXPECT_NE(all.find("calvo.res:2: unknown dot-command .CENTER"), std::string::npos) << all;
}

TEST(ContentCheck, ADataSetThatDoesNotLoadFails) {
    ScratchDir data;
    // Neither half of this test writes a loose .res file, so nothing can stand in for what the
    // archive lacks.
    tools_test::write_host(data.path / "calvo.glb", tools_test::bytes_of("not an archive at all, not even close"));
    std::string all = joined(content_check(data.path, manifest()));
    EXPECT_NE(all.find("calvo.glb: the program cannot open it"), std::string::npos) << all;

    // A good archive without calvo2.res anywhere: the loader's fatal error is reported.
    std::string error;
    DataSet d = assemble_all();
    tools_test::write_host(data.path / "calvo.glb", *glib_build({{"calvo.res", d.calvo}}, error));
    all = joined(content_check(data.path, manifest()));
    EXPECT_NE(all.find("could not load the data set"), std::string::npos) << all;
    EXPECT_NE(all.find("Unable to read file"), std::string::npos) << all;
}

TEST(ContentCheck, MalformedManifestLines) {
    std::vector<std::string> errors;
    const auto entries = manifest_parse("# comment\n\ncalvo.res\ncalvo3.res x\ncalvo.res a b\ncalvo.glb X.SCP\n",
                                        "m.txt", errors);
    EXPECT_EQ(entries.size(), 1u);
    const std::string all = joined(errors);
    EXPECT_NE(all.find("m.txt:3:"), std::string::npos) << all;
    EXPECT_NE(all.find("m.txt:4: \"calvo3.res\" is not"), std::string::npos) << all;
    EXPECT_NE(all.find("m.txt:5:"), std::string::npos) << all;
}

TEST(ContentBuild, TheBuildsDataSetPassesTheCheck) {
    const fs::path data = fs::path(NESTPLAN_BUILD_DIR) / "data";
    if (!fs::exists(data / "calvo.glb")) GTEST_SKIP() << "the data set is not built";
    const auto problems = content_check(data, manifest());
    EXPECT_TRUE(problems.empty()) << joined(problems);
    std::string error;
    const auto members = glib_parse(*read_file_bytes(data / "calvo.glb"), error);
    ASSERT_TRUE(members) << error;
    // The parsed member names are in upper case and the loose files in lower case, hence the
    // mapping. Since the member wins over the loose file when both exist, a difference between
    // them would otherwise go unseen.
    for (const auto& m : *members)
        if (m.name == "CALVO.RES" || m.name == "CALVO2.RES") {
            EXPECT_EQ(m.content, *read_file_bytes(data / (m.name == "CALVO.RES" ? "calvo.res" : "calvo2.res")));
        }
}
