// A fresh machine whose drive C is a scratch directory, for runs of the program frame.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "display/lib_error.h"
#include "display/video.h"
#include "frame/screen_graph.h"
#include "pc/machine.h"
#include "support/fake_host.h"
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace frame_test {

namespace fs = std::filesystem;

// Runs the program entry and gives the exit status, whichever way it ends.
template <typename F>
int exit_status_of(F&& run) {
    try {
        return run();
    } catch (const pc::Exit& e) {
        return e.status;
    }
}

// A library archive with no members: the directory is the terminator alone (D = 17),
// padded to the 27 bytes the archive's header read asks for.
inline std::vector<char> empty_archive() {
    std::vector<char> bytes(27, '\0');
    bytes[0] = 17;
    return bytes;
}

class FrameRun : public ::testing::Test {
protected:
    test_support::FakeHost host;
    fs::path dir;
    pc::Config config;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("nestplan-frame-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        config.drives = {{'C', dir.string()}};
        config.current_drive = 'C';
        start_machine();
    }
    void TearDown() override {
        fs::remove_all(dir);
        frame::screen_graph_reset();
    }

    // Applies `config` to a fresh machine and fresh system state.
    void start_machine() {
        test_support::fresh_machine(host, config);
        display::video_state_reset();
        display::lib_error_reset();
        data::glib_reset();
        data::res_reset();
        ui::keyboard_state_reset();
        frame::screen_graph_reset();
        host.console.clear();
        host.traces.clear();
    }

    void write_file(const std::string& name, const std::vector<char>& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void write_file(const std::string& name, const std::string& text) {
        write_file(name, std::vector<char>(text.begin(), text.end()));
    }

    // The data files a run needs: an empty archive and a small main resource file.
    void write_data_files() {
        write_file("calvo.glb", empty_archive());
        write_file("calvo.res", std::string("*t0-intro-setup\r\nHello.\r\n"));
        write_file("calvo2.res", std::string("*t2-1-title\r\nWorkbook.\r\n"));
    }
};

} // namespace frame_test
