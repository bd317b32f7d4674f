// The window host end to end, under a virtual X display: keys sent with xdotool reach
// the machine as the right BIOS keystrokes, the window shows what the headless render
// shows, and a closed window ends the run with status 0. Skipped without Xvfb, xdotool
// and ImageMagick's import.
//
// SdlDemo.DISABLED_Run is the demo program itself (sdl_demo.h) in a window; this test
// starts it in a child process, and the benchmark scripts under bench/ run it too. It
// reads its settings from the environment:
//   NESTPLAN_DEMO_SECONDS  end after this long (0 or unset: at Esc)
//   NESTPLAN_DEMO_BLOCKING read keys with 16h function 0 instead of polling function 1
//                          (when the time is up, a second thread types Esc)
//   NESTPLAN_DEMO_LOG      a file that gets "key CC SS" after each key is drawn, "exit N"
//   NESTPLAN_DEMO_SCALE    --scale; NESTPLAN_DEMO_MUTE=1 for --mute
//   NESTPLAN_DEMO_CURSOR   0: the cursor hidden (no blinking)
//   NESTPLAN_DEMO_LATENCY  N: inject N key events from a second thread and report the
//                          time from each to the frame that shows it
// Ctrl-Q asks the window to close (an SDL_QUIT event, as the window manager's close
// button gives).
#include "sdl_demo.h"
#include "support/child_process.h"
#include "support/fake_host.h"

#include "host/console_font.h"
#include "host/sdl_host.h"
#include "host/sdl_video.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

double env_number(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void push_key(SDL_Scancode sc) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        SDL_PushEvent(&e);
    }
}

// ---- The demo in a window -------------------------------------------------------------

TEST(SdlDemo, DISABLED_Run) {
    host::Options options;
    options.scale = static_cast<int>(env_number("NESTPLAN_DEMO_SCALE", 0));
    options.mute = env_number("NESTPLAN_DEMO_MUTE", 0) != 0;
    std::string error;
    auto h = host::make_sdl_host(options, error);
    ASSERT_TRUE(h) << error;
    if (auto font = host::console_font_default(error)) pc::video_set_font(*font);
    pc::machine_attach_host(h.get());
    pc::machine_reset(pc::Config{});
    host::sdl_host_stats_reset();

    std::FILE* log = nullptr;
    if (const char* path = std::getenv("NESTPLAN_DEMO_LOG")) log = std::fopen(path, "w");

    sdl_demo::RunOptions run;
    run.seconds = env_number("NESTPLAN_DEMO_SECONDS", 0);
    run.blocking = env_number("NESTPLAN_DEMO_BLOCKING", 0) != 0;
    run.cursor = env_number("NESTPLAN_DEMO_CURSOR", 1) != 0;

    // Latency: a second thread types a key at uneven times; the frame that follows the
    // key's redraw is the one that shows it.
    const int latency_keys = static_cast<int>(env_number("NESTPLAN_DEMO_LATENCY", 0));
    std::atomic<uint64_t> injected_at{0};
    std::atomic<bool> awaiting{false};
    uint64_t presents_at_key = 0;
    bool key_drawn = false;
    std::vector<double> latencies_ms;
    std::thread injector;
    if (latency_keys > 0) {
        injector = std::thread([&] {
            std::mt19937 rng(7);
            std::uniform_int_distribution<int> gap(40, 160);
            std::this_thread::sleep_for(500ms);
            for (int i = 0; i < latency_keys; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(gap(rng)));
                injected_at = h->now_us();
                awaiting = true;
                push_key(SDL_SCANCODE_A);
                for (int w = 0; awaiting && w < 2000; ++w) std::this_thread::sleep_for(1ms);
            }
            push_key(SDL_SCANCODE_ESCAPE);
        });
    }
    std::size_t keys = 0;
    std::thread timer;
    if (run.blocking && run.seconds > 0 && latency_keys == 0) {
        timer = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(run.seconds));
            push_key(SDL_SCANCODE_ESCAPE);
        });
    }
    run.on_key = [&](const sdl_demo::Keystroke& k) {
        ++keys;
        if (log) {
            std::fprintf(log, "key %02X %02X\n", k.character, k.scan);
            std::fflush(log);
        }
        if (k.character == 0x11) {   // Ctrl-Q: as if the window's close button was pressed
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        presents_at_key = host::sdl_host_stats().presents;
        key_drawn = true;
    };
    run.on_poll = [&] {
        const auto& s = host::sdl_host_stats();
        if (key_drawn && awaiting && s.presents > presents_at_key && !s.keystroke_unshown) {
            latencies_ms.push_back(static_cast<double>(s.first_present_after_keystroke_us - injected_at) / 1000.0);
            key_drawn = false;
            awaiting = false;
        }
    };

    const double cpu0 = cpu_seconds();
    const auto wall0 = std::chrono::steady_clock::now();
    int status = -1;
    try {
        sdl_demo::run(run);
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    const double cpu = cpu_seconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (timer.joinable()) timer.join();
    if (injector.joinable()) {
        awaiting = false;
        injector.join();
    }
    std::printf("demo: %zu keys, %.2f s wall, %.3f s cpu (user + system): %.2f %% of one core, %llu frames\n",
                keys, wall, cpu, 100.0 * cpu / wall,
                static_cast<unsigned long long>(host::sdl_host_stats().presents));
    if (!latencies_ms.empty()) {
        std::sort(latencies_ms.begin(), latencies_ms.end());
        const auto at = [&](double q) {
            return latencies_ms[std::min(latencies_ms.size() - 1, static_cast<std::size_t>(q * latencies_ms.size()))];
        };
        std::printf("latency: %zu keys, key event to presented frame: median %.2f ms, 95%% %.2f ms, max %.2f ms\n",
                    latencies_ms.size(), at(0.5), at(0.95), latencies_ms.back());
    }
    if (log) {
        std::fprintf(log, "exit %d\n", status);
        std::fclose(log);
    }
    pc::machine_attach_host(nullptr);
    h.reset();
}

// ---- The end-to-end run ---------------------------------------------------------------

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

using test_support::Image;
using test_support::shell;
using test_support::spawn;

// A binary PPM (P6, maxval 255) as import writes it.
bool read_ppm(const fs::path& path, Image& img) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    if (!in || magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0) return false;
    in.get();
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == img.rgb.size();
}

int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
int max_channel_diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(channel(a, s) - channel(b, s)));
    return d;
}

class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                      "tcp"},
                     {});
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A child process that is ended when the test leaves early.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Waits until the log has `count` lines starting with `prefix`.
bool wait_for_log(const fs::path& log, const std::string& prefix, std::size_t count) {
    for (int i = 0; i < 200; ++i) {
        std::size_t n = 0;
        for (const auto& l : read_lines(log))
            if (l.rfind(prefix, 0) == 0) ++n;
        if (n >= count) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(SdlWindow, KeysAndPictureThroughARealDisplay) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path dir = fs::temp_directory_path() / ("np_sdl_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "demo.log";
    const std::string x = "DISPLAY=" + display.name() + " ";

    Child child;
    child.pid = spawn({"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=SdlDemo.DISABLED_Run"},
                              // The X and D-Bus client libraries keep allocations to the end of
                              // the process; they are not ours to free.
                              {"DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0",
                               "NESTPLAN_DEMO_LOG=" + log.string(),
                               "NESTPLAN_DEMO_SCALE=1", "NESTPLAN_DEMO_MUTE=1", "NESTPLAN_DEMO_SECONDS=60"});
    ASSERT_GT(child.pid, 0);
    std::string window = shell(x + "timeout 20 xdotool search --sync --onlyvisible --name 'Calvora Nestplan'");
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    // Without a window manager the keyboard follows the pointer.
    shell(x + "xdotool mousemove --window " + window + " 320 240");
    shell(x + "xdotool windowfocus " + window);

    // Keys of the program's tables, as a person types them.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"shift+h", "key 48 23"},   {"i", "key 69 17"},         {"shift+1", "key 21 02"},
        {"Up", "key 00 48"},        {"ctrl+Left", "key 00 73"}, {"F1", "key 00 3B"},
        {"shift+F10", "key 00 5D"}, {"shift+Tab", "key 00 0F"}, {"alt+x", "key 00 2D"},
        {"alt+minus", "key 00 82"}, {"ctrl+a", "key 01 1E"},    {"BackSpace", "key 08 0E"},
        {"Return", "key 0D 1C"},    {"KP_Add", "key 2B 4E"},
    };
    std::string sequence;
    std::vector<std::string> want;
    for (const auto& [name, line] : keys) {
        sequence += " " + name;
        want.push_back(line);
    }
    shell(x + "xdotool key --delay 40" + sequence);
    ASSERT_TRUE(wait_for_log(log, "key ", want.size())) << "the demo did not read the keys";
    std::vector<std::string> got;
    std::vector<sdl_demo::Keystroke> typed;
    for (const auto& l : read_lines(log)) {
        if (l.rfind("key ", 0) != 0) continue;
        got.push_back(l);
        typed.push_back({static_cast<uint8_t>(std::stoi(l.substr(4, 2), nullptr, 16)),
                         static_cast<uint8_t>(std::stoi(l.substr(7, 2), nullptr, 16))});
    }
    EXPECT_EQ(got, want);

    // The picture: the window against the headless render of the same screen.
    std::this_thread::sleep_for(400ms);
    const fs::path shot = dir / "window.ppm";
    shell(x + "import -window " + window + " -depth 8 ppm:" + shot.string());
    Image img;
    ASSERT_TRUE(read_ppm(shot, img)) << "no screenshot";

    test_support::FakeHost fake;
    test_support::fresh_machine(fake);
    std::string error;
    if (auto font = host::console_font_default(error)) pc::video_set_font(*font);
    sdl_demo::start_screen();
    sdl_demo::draw(typed);
    pc::Frame frame;
    pc::video_render(frame, false);
    pc::machine_attach_host(nullptr);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 400);

    const host::PictureRect pic = host::picture_rect(img.width, img.height, 1);
    EXPECT_EQ(pic.w * 3, pic.h * 4) << "the picture is not 4:3";
    const double sx = static_cast<double>(pic.w) / frame.width;
    const double sy = static_cast<double>(pic.h) / frame.height;
    const int cursor_col = sdl_demo::cursor_column(typed.size());
    long far_pixels = 0, checked = 0;
    int wrong_cells = 0;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            if (row == sdl_demo::cursor_row && col == cursor_col) continue;   // it blinks
            double want_sum[3] = {}, got_sum[3] = {};
            int n = 0;
            for (int y = row * 16 + 2; y < row * 16 + 14; ++y) {
                for (int xx = col * 8 + 1; xx < col * 8 + 7; ++xx) {
                    const uint32_t w = frame.pixels[static_cast<std::size_t>(y) * frame.width + xx];
                    const int dx = pic.x + static_cast<int>((xx + 0.5) * sx);
                    const int dy = pic.y + static_cast<int>((y + 0.5) * sy);
                    const uint32_t g = img.at(dx, dy);
                    // Smoothing mixes a row with its neighbour, never by more than half.
                    if (max_channel_diff(w, g) > 128) ++far_pixels;
                    ++checked;
                    for (int k = 0; k < 3; ++k) {
                        want_sum[k] += channel(w, 16 - 8 * k);
                        got_sum[k] += channel(g, 16 - 8 * k);
                    }
                    ++n;
                }
            }
            bool wrong = false;
            for (int k = 0; k < 3; ++k) wrong |= std::abs(want_sum[k] - got_sum[k]) / n > 24;
            if (wrong) ++wrong_cells;
        }
    }
    EXPECT_EQ(wrong_cells, 0);
    EXPECT_LT(far_pixels, checked / 200) << far_pixels << " of " << checked << " pixels differ";

    // The full-screen toggles are the window's own: the program sees only the "a".
    shell(x + "xdotool key --delay 100 F11 F11 alt+Return alt+Return a");
    ASSERT_TRUE(wait_for_log(log, "key ", want.size() + 1));
    const auto after = read_lines(log);
    EXPECT_EQ(after.back(), "key 61 1E");

    // Closing the window ends the run at once with status 0.
    shell(x + "xdotool key ctrl+q");
    EXPECT_TRUE(wait_for_log(log, "exit 0", 1)) << "the demo did not end on the close request";
    int status = -1;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = ::waitpid(child.pid, &status, WNOHANG) == child.pid;
        if (!ended) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(ended) << "the demo did not end";
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    fs::remove_all(dir);
}

// SIGTERM ends the program in its window in order, with the status the terminal host
// gives for it too (128 + 15).
TEST(SdlWindow, SigtermEndsTheProgramWithItsStatus) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::string x = "DISPLAY=" + display.name() + " ";
    Child child;
    child.pid = spawn({NESTPLAN_BINARY, "--host=sdl", "--mute", "-N20"},
                      {"DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(child.pid, 0);
    ASSERT_FALSE(shell(x + "timeout 20 xdotool search --sync --onlyvisible --name 'Calvora Nestplan'").empty());
    ::kill(child.pid, SIGTERM);
    int status = -1;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = ::waitpid(child.pid, &status, WNOHANG) == child.pid;
        if (!ended) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(ended) << "the program did not end on SIGTERM";
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << "status " << status;
}

} // namespace
