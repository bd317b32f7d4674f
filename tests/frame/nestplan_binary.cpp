// Runs of the built program through the headless host: the exit status, standard output
// and the trace of the screen graph.
#include "frame/node_handlers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 unless the program exits by itself; exit codes run from 0 to 255, so the two cannot
    // be confused.
    int status = -1;
    std::string out;
    std::string trace;
};

// A file that cannot be opened gives an empty string, so a run that wrote no trace compares equal
// to "".
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Binary : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The test's name keeps the directories of different tests apart, and removing the
        // directory first drops what an interrupted run may have left.
        dir = fs::temp_directory_path() /
              ("nestplan-binary-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments go to the shell unquoted, so one string can carry several options, while the
    // paths are quoted. The cd matters because the program looks for its archive in the current
    // directory. Standard error is dropped and never compared.
    Outcome run(const std::string& args) {
        const fs::path out = dir / "stdout.txt", trace = dir / "trace.txt";
        const std::string command = "cd '" + dir.string() + "' && '" NESTPLAN_BINARY "' --host=headless --data=/nonexistent --trace='" +
                                    trace.string() + "' " + args + " > '" + out.string() + "' 2>/dev/null";
        const int raw = std::system(command.c_str());
        Outcome o;
        // std::system returns a wait status rather than the exit code, so the code must be
        // unpacked; a run ended by a signal has none and gives -1.
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = slurp(out);
        o.trace = slurp(trace);
        return o;
    }
    void write_data_files() {
        // "\x11" is 17, and 26 zeros bring the file to 27 bytes. The zeros are built by count
        // because a string made from a plain literal would stop at the first one.
        std::ofstream(dir / "calvo.glb", std::ios::binary) << std::string("\x11") + std::string(26, '\0');
        std::ofstream(dir / "calvo.res", std::ios::binary) << "*t0-intro-setup\r\nHello.\r\n";
        // The four fonts of the font list, each a header without glyphs.
        for (const char* name : {"big16.set", "small9.set", "tiny7.set", "bold.set"})
            std::ofstream(dir / name, std::ios::binary) << std::string(1, '\x10') + std::string(61, '\0');
    }
};

TEST_F(Binary, VersionLines) {
    const Outcome o = run("-V");
    EXPECT_EQ(o.status, 0);
    // Standard output carries bare "\n" line ends, unlike the "\r\n" that the in-process tests see
    // on the fake host's console.
    EXPECT_EQ(o.out, "Calvora Nestplan for PCs\n"
                     "A tutorial and workbook for retirement planning.\n"
                     "Copyright (c) 1992 Calvora.  All rights reserved.\n"
                     "February 27, 1992  Version F 2.0            \n");
}

TEST_F(Binary, VersionOptionAddsThePackageVersionToTheVersionLines) {
    const Outcome o = run("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Calvora Nestplan for PCs\n"
                     "A tutorial and workbook for retirement planning.\n"
                     "Copyright (c) 1992 Calvora.  All rights reserved.\n"
                     "February 27, 1992  Version F 2.0            \n"
                     "nestplan 1.0.0\n");
    // The memory check also comes before the long option, so 150K gives status 1 here too.
    EXPECT_EQ(run("--memory=150 --version").status, 1);
}

TEST_F(Binary, TooLittleMemoryComesBeforeTheVersionLines) {
    const Outcome o = run("--memory=150 -V");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Sorry.  This program requires more memory.\n"
                     "You should have 412K DOS application memory available\n"
                     "before running this program.");
}

TEST_F(Binary, NoArchiveNoRun) {
    const Outcome o = run("");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Sorry, the program cannot find the needed data file\ncalvo.glb in the current directory.\n");
    // The run stops before the graph starts; a run that got there would leave at least an "end"
    // line.
    EXPECT_EQ(o.trace, "");
}

TEST_F(Binary, ANodeWithoutAScreenEndsTheRunNormally) {
    // Without these files the run would stop with status 1 before it reached any node.
    write_data_files();
    // The first node that has no screen (there may be none left), and one past the table.
    std::vector<std::string> starts = {"-N99"};
    // Node 0 is passed over because -N0 is read as the default start node 1.
    for (int n = 1; n < frame::node_count; ++n)
        if (!frame::node_handlers[static_cast<std::size_t>(n)]) {
            starts.push_back("-n" + std::to_string(n));
            break;
        }
    for (const std::string& start : starts) {
        const char* args = start.c_str();
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << args;
        EXPECT_EQ(o.trace, "end -1\n") << args;
    }
}

} // namespace
