// Runs the program as a user would, through the headless host, as a subprocess.
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

using test_support::slurp;

// The data set as the build makes it, if it has been made.
std::optional<fs::path> data_set_dir() {
    for (const fs::path& dir : {fs::path(NESTPLAN_BUILD_DIR), fs::path(NESTPLAN_BUILD_DIR) / "data"})
        if (fs::exists(dir / "calvo.glb")) return dir;
    return std::nullopt;
}

class ProgramRun : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("nestplan-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the test's directory (its drive C:) with `args` (shell words).
    Result run(const std::string& args) {
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                NESTPLAN_BINARY + "' " + args + " >out.txt 2>err.txt </dev/null";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        return r;
    }
};

} // namespace

TEST_F(ProgramRun, VersionLines) {
    const Result r = run("--host=headless -V");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Calvora Nestplan for PCs\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(ProgramRun, WithTheDataSetAnEmptyScriptEndsTheRun) {
    const auto data = data_set_dir();
    if (!data) GTEST_SKIP() << "the data set is not built";
    for (const char* name : {"calvo.glb", "calvo.res", "calvo2.res"})
        if (fs::exists(*data / name)) fs::copy_file(*data / name, dir_ / name);
    const Result r = run("--host=headless --keys= --snap-dir=snaps");
    EXPECT_TRUE(r.status == 0 || r.status == 3) << r.status << "\n" << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "snaps" / "000.png"));
}

// A key pressed while the highlight moves ends that pause and is used up: the second
// Down, 100 ms after the first, does not move the highlight again; Enter picks item 2.
TEST_F(ProgramRun, AKeyDuringTheMenusStepPauseIsUsedUp) {
    const auto data = data_set_dir();
    if (!data) GTEST_SKIP() << "the data set is not built";
    for (const char* name : {"calvo.glb", "calvo.res", "calvo2.res"})
        if (fs::exists(*data / name)) fs::copy_file(*data / name, dir_ / name);
    const Result r = run("--host=headless -N2 '--keys=down +100:down enter' --trace=t.txt");
    EXPECT_EQ(r.status, 3) << r.err;   // the workbook's title then waits for a key
    EXPECT_EQ(slurp(dir_ / "t.txt").substr(0, 19), "node 2 in 0 out 50\n");
}

TEST_F(ProgramRun, WithoutTheDataFilesTheStartUpFailureIsOnTheScreen) {
    const Result r = run("--host=headless --data=/nonexistent --keys= --snap-dir=snaps");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "snaps" / "000.png"));
    const std::string text = slurp(dir_ / "snaps" / "000.txt");
    EXPECT_NE(text.find("calvo.glb"), std::string::npos) << text;
}

// A run that reads no key prints only its own output; one that ends at its first key
// read says how to choose a host.
TEST_F(ProgramRun, AHeadlessRunNobodyAskedForSaysHowToChooseAHostWhenItNeedsAKey) {
    for (const char* args : {"-V", "--memory=100 -V"}) {
        const Result r = run(args);
        EXPECT_EQ(r.err, "") << args;
    }
    const auto data = data_set_dir();
    if (!data) GTEST_SKIP() << "the data set is not built";
    for (const char* name : {"calvo.glb", "calvo.res", "calvo2.res"})
        if (fs::exists(*data / name)) fs::copy_file(*data / name, dir_ / name);
    const Result r = run("");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("--host="), std::string::npos) << r.err;
}

TEST_F(ProgramRun, ALostTraceIsSaidAndEndsWithOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const auto data = data_set_dir();
    if (!data) GTEST_SKIP() << "the data set is not built";
    for (const char* name : {"calvo.glb", "calvo.res", "calvo2.res"})
        if (fs::exists(*data / name)) fs::copy_file(*data / name, dir_ / name);
    // The main menu's Esc: a run that ends normally, with trace lines to write.
    const Result r = run("--host=headless -N2 --keys=esc --trace=/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

TEST_F(ProgramRun, MalformedHostOptionsEndWithTwo) {
    for (const char* args : {"--no-such-option", "--adapter=svga", "--host=headless '--keys=nosuchkey'",
                             "--host=headless --keys-file=missing.txt"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("nestplan: "), std::string::npos) << args << ": " << r.err;
    }
}

TEST_F(ProgramRun, HelpListsTheOptions) {
    const Result r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--host=", "--keys=", "--snap-dir=", "--drive=", "--printer=", "--fault="})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(ProgramRun, AMissingConsoleFontIsAClearError) {
    const Result r = run("--host=headless --keys= --font=no-such-font.psf");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no-such-font.psf"), std::string::npos) << r.err;
}

TEST_F(ProgramRun, KeysFromAFileAndATraceFile) {
    std::ofstream(dir_ / "keys.txt") << "snap\nwait=100\n";
    const Result r = run("--host=headless --keys-file=keys.txt --snap-dir=snaps --trace=trace.txt");
    EXPECT_NE(r.status, 2) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "snaps" / "000.png")) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "trace.txt"));
}
