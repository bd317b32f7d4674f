// Every node of the screen graph started on its own and left where the key script runs
// out: the run ends from inside the screen, and whatever the screen held must be freed on
// the way out. In the sanitizer build a leak, a memory error or undefined behaviour on
// such a path fails the run; in either build a crash or a hang does.
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr int last_node = 98;
// A sanitizer's own exit status, distinct from the program's 0, 1, 2 and 3.
constexpr int sanitizer_status = 86;

using test_support::slurp;

struct Script {
    const char* name;
    const char* keys;
};
constexpr Script scripts[] = {{"NoKeys", ""}, {"TwoSpaces", "space space"}};

class ExitLeaks : public testing::TestWithParam<std::tuple<int, int>> {
protected:
    fs::path dir_;
    void SetUp() override {
        fs::path data;
        for (const fs::path& d : {fs::path(NESTPLAN_BUILD_DIR), fs::path(NESTPLAN_BUILD_DIR) / "data"})
            if (fs::exists(d / "calvo.glb")) data = d;
        if (data.empty()) GTEST_SKIP() << "the data set is not built";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = fs::temp_directory_path() / ("nestplan-exit-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* file : {"calvo.glb", "calvo.res", "calvo2.res"})
            if (fs::exists(data / file)) fs::copy_file(data / file, dir_ / file);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
};

TEST_P(ExitLeaks, TheRunEndsWithTheProgramsOwnStatus) {
    const auto [node, script] = GetParam();
    const std::string keys = scripts[script].keys;
    const std::string code = std::to_string(sanitizer_status);
    // The sanitizers' options keep those given from outside and add the exit status.
    const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY" +
                            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=" + code + "\"" +
                            " LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=" + code + "\"" +
                            " UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=" + code + "\"" +
                            " timeout 120 '" + NESTPLAN_BINARY + "' --host=headless -N" + std::to_string(node) +
                            " '--keys=" + keys + "' >out.txt 2>err.txt </dev/null";
    const int raw = std::system(cmd.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string err = slurp(dir_ / "err.txt");
    EXPECT_TRUE(status == 0 || status == 1 || status == 3) << "status " << status << "\n" << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(EveryNode, ExitLeaks,
                         testing::Combine(testing::Range(1, last_node + 1), testing::Range(0, 2)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Node" + std::to_string(std::get<0>(info.param)) + "_" +
                                    scripts[std::get<1>(info.param)].name;
                         });

} // namespace
