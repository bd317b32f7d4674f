// The terminal host in a terminal that draws sixel pictures (xterm as a VT340, under a
// virtual X display): a graphics screen is shown as a picture, pixel for pixel the
// headless snap of the same screen at the terminal's size. Skipped without Xvfb, xterm,
// xdotool or ImageMagick.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool on_path(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

using test_support::Image;
using test_support::shell;
using test_support::spawn;

// Any picture ImageMagick reads, through a binary PPM.
bool read_image(const std::string& source, const fs::path& ppm, Image& img) {
    if (std::system(("convert '" + source + "' -depth 8 'ppm:" + ppm.string() + "' 2>/dev/null").c_str()) != 0)
        return false;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    if (!in || magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0) return false;
    in.get();
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == img.rgb.size();
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 3) return false;
    return true;
}

// A process ended with the test.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
};

TEST(TerminalSixel, AGraphicsScreenIsAPictureInXterm) {
    for (const char* tool : {"Xvfb", "xterm", "xdotool", "convert", "import"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = fs::temp_directory_path() / ("nestplan-sixel-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // The main menu as the headless host sees it, once drawn (the run then ends for want of
    // keys, with status 3).
    [[maybe_unused]] const int headless_status =
        std::system(("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + NESTPLAN_BINARY +
                     "' --host=headless -N2 '--keys=wait=15000 snap' --snap-dir=snap >/dev/null 2>&1")
                        .c_str());
    Image snap;
    ASSERT_TRUE(read_image((dir / "snap" / "000.png").string(), dir / "snap.ppm", snap));
    ASSERT_EQ(snap.width, 320);

    Child xvfb;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb.pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ::close(fds[1]);
    std::string number;
    for (char c; ::read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);

    // No borders, at the top left: the window is the cells.
    Child term;
    term.pid = spawn({"xterm", "-ti", "vt340", "-b", "0", "-bw", "0", "-geometry", "80x25+0+0", "-e", "env", "-u",
                      "WAYLAND_DISPLAY", "TERM=xterm-256color", NESTPLAN_BINARY, "--host=terminal", "--mute", "-N2"});
    ASSERT_GT(term.pid, 0);
    const std::string window = shell("timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(term.pid) +
                                     " | head -1");
    ASSERT_FALSE(window.empty()) << "no xterm window";
    int win_w = 0, win_h = 0;
    {
        std::istringstream geometry(shell("xdotool getwindowgeometry " + window));
        for (std::string word; geometry >> word;)
            if (word == "Geometry:") {
                char x;
                geometry >> win_w >> x >> win_h;
            }
    }
    ASSERT_GT(win_w, 0);

    // Waits for the screen to stand still for two seconds (the menu drawn), then reads it.
    Image shot;
    std::vector<uint8_t> last;
    int still = 0;
    for (int i = 0; i < 300 && still < 8; ++i) {
        std::this_thread::sleep_for(250ms);
        ASSERT_TRUE(read_image("x:root", dir / "shot.ppm", shot)) << "import failed";
        still = shot.rgb == last ? still + 1 : 0;
        last = shot.rgb;
    }
    ASSERT_GE(still, 8) << "the screen never stood still";
    ::unsetenv("DISPLAY");

    // Where the picture stands: the largest 4:3 picture above the last row, centred on
    // whole cells (xterm's largest sixel picture is its window).
    const int cw = win_w / 80, ch = win_h / 25;
    const int area_w = std::min(80 * cw, win_w), area_h = std::min(24 * ch, win_h);
    const int w = std::min(area_w, area_h * 4 / 3), h = std::min(area_h, w * 3 / 4);
    const int left = (80 * cw - w) / 2 / cw * cw, top = (24 * ch - h) / 2 / ch * ch;
    int unlike = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t want = snap.at(static_cast<int>((2LL * x + 1) * 320 / (2LL * w)),
                                          static_cast<int>((2LL * y + 1) * 200 / (2LL * h)));
            unlike += !near(shot.at(left + x, top + y), want);
        }
    EXPECT_LT(unlike, w * h / 200) << unlike << " of " << w * h << " pixels differ from the snap";
    // Round the picture, the terminal is black (no braille, no text).
    for (int x = 0; x < left; ++x) EXPECT_EQ(shot.at(x, top + h / 2), 0u) << x;
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
