// Runs the program in a real terminal (tmux), as a user over SSH would: keys sent with
// send-keys, the screen read with capture-pane.
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using test_support::slurp;

std::string output_of(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TerminalRun : public testing::Test {
protected:
    fs::path dir_;
    std::string socket_;
    void SetUp() override {
        if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("nestplan-term-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        socket_ = "nestplan-test-" + std::to_string(::getpid());
    }
    void TearDown() override {
        if (!socket_.empty()) tmux("kill-server 2>/dev/null");
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string tmux(const std::string& args) { return output_of("tmux -L " + socket_ + " " + args); }

    // Starts the program in an 80 x 25 terminal; the shell notes the terminal's settings
    // before and after, and the exit status.
    void start(const std::string& args) {
        std::ofstream(dir_ / "run.sh") << "stty -g > before.txt\n"
                                       << "env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color '" << NESTPLAN_BINARY
                                       << "' --host=terminal " << args << "\n"
                                       << "echo $? > status.txt\nstty -g > after.tmp\nmv after.tmp after.txt\nsleep 60\n";
        tmux("new-session -d -x 80 -y 25 -c '" + dir_.string() + "' 'sh run.sh'");
    }
    std::string screen() { return tmux("capture-pane -p"); }
    // Waits up to 20 s for `done` to hold.
    // Waits up to a minute for the screen to stay the same for a second and a half.
    bool wait_stable() {
        std::string last = screen();
        int same = 0;
        for (int i = 0; i < 1200 && same < 30; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string now = screen();
            same = now == last ? same + 1 : 0;
            last = std::move(now);
        }
        return same >= 30;
    }
    // Waits up to `ms` milliseconds for `done` to hold.
    template <class F>
    bool wait_for(F done, int ms = 60000) {
        for (int i = 0; i < ms / 50; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(TerminalRun, FromTheMenuToTheEndAndTheTerminalIsPutBack) {
    start("-N2");
    // The menu's graphics come as braille dots.
    ASSERT_TRUE(wait_for([&] { return screen().find("\xe2\xa0") != std::string::npos ||
                                      screen().find("\xe2\xa1") != std::string::npos; }))
        << screen();
    // Keys typed while the menu is still being drawn are flushed, as on the PC, so Esc is
    // typed again until the program has gone (the closing screen ends at a key too).
    ASSERT_TRUE(wait_stable()) << screen();
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i) {
        tmux("send-keys Escape");
        ended = wait_for([&] { return fs::exists(dir_ / "after.txt"); }, 2000);
    }
    ASSERT_TRUE(ended) << screen();
    EXPECT_EQ(slurp(dir_ / "status.txt"), "0\n");
    EXPECT_EQ(slurp(dir_ / "before.txt"), slurp(dir_ / "after.txt"));
}

TEST_F(TerminalRun, AStartUpMessageIsShownOnceTheTerminalIsBack) {
    start("--data=/nonexistent");   // no data files: the program stops with a message
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "after.txt"); })) << screen();
    EXPECT_EQ(slurp(dir_ / "status.txt"), "1\n");
    EXPECT_NE(screen().find("calvo.glb"), std::string::npos) << screen();
    EXPECT_EQ(slurp(dir_ / "before.txt"), slurp(dir_ / "after.txt"));
}

TEST_F(TerminalRun, ASignalPutsTheTerminalBack) {
    start("");
    ASSERT_TRUE(wait_for([&] { return screen().find("\xe2\xa0") != std::string::npos ||
                                      screen().find("\xe2\xa1") != std::string::npos; }))
        << screen();
    // Only this test's program: the child of the terminal's shell.
    const std::string shell = tmux("list-panes -F '#{pane_pid}'");
    ASSERT_FALSE(shell.empty());
    [[maybe_unused]] const int killed =
        std::system(("pkill -TERM -P " + std::to_string(std::stol(shell)) + " >/dev/null 2>&1").c_str());
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "after.txt"); })) << screen();
    EXPECT_EQ(slurp(dir_ / "before.txt"), slurp(dir_ / "after.txt"));
    EXPECT_EQ(slurp(dir_ / "status.txt"), "143\n");   // ended in order, as the window is on SIGTERM
}

// Ctrl-T then q leaves at once from any screen, here in the middle of the intro, with the
// status of a closed window.
TEST_F(TerminalRun, CtrlTThenQEndsTheRunAtOnce) {
    start("");
    ASSERT_TRUE(wait_for([&] { return screen().find("\xe2\xa0") != std::string::npos ||
                                      screen().find("\xe2\xa1") != std::string::npos; }))
        << screen();
    tmux("send-keys C-t q");
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "after.txt"); }, 5000)) << screen();
    EXPECT_EQ(slurp(dir_ / "status.txt"), "0\n");
    EXPECT_EQ(slurp(dir_ / "before.txt"), slurp(dir_ / "after.txt"));
}


// A text screen reads the same in the terminal as in the headless host's snap.
TEST_F(TerminalRun, ATextScreenReadsAsTheHeadlessSnap) {
    const std::string snap_cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + NESTPLAN_BINARY +
                                 "' --host=headless -N20 '--keys=wait=8000 snap' --snap-dir=snaps >/dev/null 2>&1";
    [[maybe_unused]] const int snapped = std::system(snap_cmd.c_str());   // ends when the keys are used up
    std::istringstream snap(slurp(dir_ / "snaps" / "000.txt"));
    std::vector<std::string> expected;
    for (std::string line; expected.size() < 25 && std::getline(snap, line);) expected.push_back(line);
    ASSERT_EQ(expected.size(), 25u);

    start("-N20");
    ASSERT_TRUE(wait_for([&] { return screen().find("Requesting") != std::string::npos; })) << screen();
    ASSERT_TRUE(wait_stable()) << screen();
    std::istringstream shown(screen());
    const auto trimmed = [](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };
    std::vector<std::string> rows;
    for (std::string line; std::getline(shown, line);) rows.push_back(trimmed(line));
    ASSERT_GE(rows.size(), 25u);
    for (std::size_t r = 0; r < 24; ++r) EXPECT_EQ(rows[r], trimmed(expected[r])) << "row " << r;
    tmux("send-keys Escape");
}

} // namespace
