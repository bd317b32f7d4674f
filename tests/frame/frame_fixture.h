// A fresh machine whose drive C is a scratch directory, for runs of the program frame.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "frame/screen_graph.h"
#include "pc/machine.h"
#include "support/temp_drive.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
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
    test_support::TempDir drive{"nestplan-frame"};
    fs::path dir = drive.path;
    pc::Config config;

    void SetUp() override { start_machine(); }
    void TearDown() override { frame::screen_graph_reset(); }

    // Applies `config` to a fresh machine, with `dir` as drive C, and fresh system state.
    void start_machine() {
        drive.mount_as_c(host, config);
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
        drive.write(name, std::string_view(bytes.data(), bytes.size()));
    }
    void write_file(const std::string& name, const std::string& text) { drive.write(name, text); }

    // The data files a run needs: an empty archive and a small main resource file.
    void write_data_files() {
        write_file("calvo.glb", empty_archive());
        write_file("calvo.res", std::string("*t0-intro-setup\r\nHello.\r\n"));
        write_file("calvo2.res", std::string("*t2-1-title\r\nWorkbook.\r\n"));
    }
};

} // namespace frame_test
