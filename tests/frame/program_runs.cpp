#include "frame/program.h"
#include "frame_fixture.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "text/font.h"

namespace {

using frame_test::exit_status_of;
using frame_test::FrameRun;

const char* const memory_lines =
    "Sorry.  This program requires more memory.\r\n"
    "You should have 412K DOS application memory available\r\n"
    "before running this program.";

const char* const version_lines =
    "Calvora Nestplan for PCs\r\n"
    "A tutorial and workbook for retirement planning.\r\n"
    "Copyright (c) 1992 Calvora.  All rights reserved.\r\n"
    "February 27, 1992  Version F 2.0            \r\n";

class ProgramRun : public FrameRun {
protected:
    int run(const std::vector<std::string>& args) {
        text::font_state_reset();
        return exit_status_of([&] { return frame::program_main(args); });
    }
    // The data files and the four fonts of the font list, each a header without glyphs.
    void write_data_files() {
        FrameRun::write_data_files();
        std::vector<char> font(62, '\0');
        font[0] = 0x10;
        for (const char* name : {"big16.set", "small9.set", "tiny7.set", "bold.set"}) write_file(name, font);
    }
};

TEST_F(ProgramRun, VersionLinesEndWithStatusZeroAndLeaveTheDisplayAlone) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"-V"}, {"-N5", "-V"}, {"-v", "-N5"}}) {
        start_machine();
        const int mode = pc::video_bios_mode();
        EXPECT_EQ(run(args), 0);
        EXPECT_EQ(host.console, version_lines);
        EXPECT_EQ(pc::video_bios_mode(), mode);
        EXPECT_TRUE(host.traces.empty());
    }
}

TEST_F(ProgramRun, TooLittleMemoryIsRefusedBeforeAnythingElse) {
    config.memory_kb = 150;
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-V"}}) {
        start_machine();
        EXPECT_EQ(run(args), 1);
        EXPECT_EQ(host.console, memory_lines);
    }
}

TEST_F(ProgramRun, MemoryAtTheLimitIsEnough) {
    // The message asks for 412K of DOS memory: the program image and the heap it needs.
    config.memory_kb = 412;
    start_machine();
    EXPECT_EQ(run({"-V"}), 0);
    config.memory_kb = 411;
    start_machine();
    EXPECT_EQ(run({"-V"}), 1);
}

TEST_F(ProgramRun, AMissingArchiveIsNamed) {
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(host.console,
              "Sorry, the program cannot find the needed data file\r\n"
              "calvo.glb in the current directory.\r\n");
    EXPECT_EQ(pc::video_bios_mode(), 3);
    EXPECT_TRUE(host.traces.empty());
}

TEST_F(ProgramRun, AnArchiveThatDoesNotOpenAsksForMoreFileHandles) {
    std::filesystem::create_directories(dir / "calvo.glb");
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(host.console,
              "Sorry, the program cannot open the needed data files.\r\n"
              "Try setting FILES= to at least 8 in \\config.sys\r\n"
              "and rebooting the system.\r\n");
}

TEST_F(ProgramRun, AnArchiveThatIsNoLibraryIsReportedAfterTheLibraryError) {
    write_file("calvo.glb", std::string("too short"));
    host.keys = {{' ', 57}};   // the key that the library error report waits for
    EXPECT_EQ(run({}), 1);
    // Two lines, not one run together.
    EXPECT_NE(host.console.find("BKL Error (glibfile getting data header): Error reading file\r\n"
                                "Error initializing library file\r\n"),
              std::string::npos) << host.console;
    const std::string tail = "Error initializing library file\r\n";
    ASSERT_GE(host.console.size(), tail.size());
    EXPECT_EQ(host.console.substr(host.console.size() - tail.size()), tail);
    EXPECT_TRUE(host.keys.empty());
}

// The cursor is parked off the screen while the main texts load: a message typed then
// still shows whole.
TEST_F(ProgramRun, AMissingMainTextFileIsReportedWholeOnTheScreen) {
    write_data_files();
    std::filesystem::remove(dir / "calvo.res");
    EXPECT_EQ(run({}), 1);
    const std::string message = "Error.  Unable to read file on disk";
    EXPECT_NE(host.console.find(message), std::string::npos) << host.console;
    std::string screen;
    for (uint16_t cell = 0; cell < 80 * 25; ++cell) screen += static_cast<char>(pc::peek(0xB800, 2 * cell));
    EXPECT_NE(screen.find(message), std::string::npos) << screen;
}

TEST_F(ProgramRun, AMonochromeDisplayIsRefused) {
    config.adapter = pc::Adapter::mda;
    config.start_bios_mode = 7;
    start_machine();
    write_data_files();
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(host.console,
              "A Color Graphics Adaptor (or compatible) is required\r\nto run this program.\r\n");
    EXPECT_EQ(pc::video_bios_mode(), 7);   // the same mode is set again
}

TEST_F(ProgramRun, ARunFromANodeWithoutAScreenEndsAtIt) {
    write_data_files();
    frame::screen_graph_set_handler(97, nullptr);   // every node has a screen now
    EXPECT_EQ(run({"-N97"}), 0);
    EXPECT_EQ(host.traces, std::vector<std::string>{"end -1"});
    EXPECT_EQ(display::video_get_mode(), 0);
    EXPECT_EQ(pc::video_bios_mode(), 3);
}

// What the first screen finds when it starts.
struct FirstScreenView {
    int found_intro = 0;
    std::string top_line;
    int display_mode = 99;
};
FirstScreenView first_view;

int opening_stand_in(int) {
    first_view.found_intro = data::res_find("t0-intro-setup");
    first_view.top_line.clear();
    for (uint16_t i = 0; i < 17; ++i) first_view.top_line += static_cast<char>(pc::peek(0xB800, 2 * i));
    first_view.display_mode = display::video_get_mode();
    return 0;   // a spare entry of node 1: the run ends
}

TEST_F(ProgramRun, TheFirstScreenFindsTheMainTextsLoaded) {
    write_data_files();
    frame::screen_graph_set_handler(1, opening_stand_in);
    first_view = {};
    EXPECT_EQ(run({}), 0);
    EXPECT_NE(first_view.found_intro, 0);
    EXPECT_EQ(first_view.top_line, "One moment please");
    EXPECT_EQ(first_view.display_mode, -1);   // the first switch programs the adapter
    EXPECT_EQ(host.traces, (std::vector<std::string>{"node 1 in 0 out 0", "end 0"}));
}

int count_handler_runs = 0;
int first_node_handler(int previous) {
    ++count_handler_runs;
    return previous == 0 ? 27 : -5;   // 27 at node 3 leads to node 0
}

TEST_F(ProgramRun, TheStartNodeComesFromTheCommandLine) {
    write_data_files();
    frame::screen_graph_set_handler(3, first_node_handler);
    count_handler_runs = 0;
    EXPECT_EQ(run({"-n3"}), 0);
    EXPECT_EQ(count_handler_runs, 1);
    EXPECT_EQ(host.traces, (std::vector<std::string>{"node 3 in 0 out 27", "end 27"}));
    // The start-up words stay until a screen switches the mode; the run ends in text mode.
    EXPECT_EQ(display::video_get_mode(), 0);
}

TEST_F(ProgramRun, StartNodesOutsideTheGraphEndTheRunAtOnce) {
    write_data_files();
    EXPECT_EQ(run({"-N99"}), 0);
    EXPECT_EQ(host.traces, std::vector<std::string>{"end -1"});
    start_machine();
    EXPECT_EQ(run({"-N32767"}), 0);
    EXPECT_EQ(host.traces, std::vector<std::string>{"end -1"});
}

} // namespace

namespace {

int found_workbook_title = -1;
int opening_jumps_to_workbook(int) { return 200; }   // Alt-H: the start of a new workbook
int mode_at_workbook = -2;
int new_workbook_stand_in(int) {
    found_workbook_title = data::res_find("t2-1-title");
    mode_at_workbook = display::video_get_mode();
    return 0;   // a spare entry of node 44: the run ends
}

TEST_F(ProgramRun, AWorkbookJumpLoadsTheWorkbookTexts) {
    write_data_files();
    frame::screen_graph_set_handler(1, opening_jumps_to_workbook);
    frame::screen_graph_set_handler(44, new_workbook_stand_in);
    found_workbook_title = -1;
    EXPECT_EQ(run({}), 0);
    EXPECT_GT(found_workbook_title, 0);
    EXPECT_EQ(host.traces,
              (std::vector<std::string>{"node 1 in 0 out 200", "node 44 in 200 out 0", "end 0"}));
}

// A run started inside the workbook finds the workbook's texts and the text mode; one
// started elsewhere the main texts.
TEST_F(ProgramRun, AStartInsideTheWorkbookLoadsItsTexts) {
    write_data_files();
    frame::screen_graph_set_handler(44, new_workbook_stand_in);
    found_workbook_title = -1;
    EXPECT_EQ(run({"-N44"}), 0);
    EXPECT_GT(found_workbook_title, 0);
    EXPECT_EQ(mode_at_workbook, 0);
    EXPECT_STREQ(data::res_loaded_name(), "calvo2.res");
    start_machine();
    write_data_files();
    frame::screen_graph_set_handler(20, new_workbook_stand_in);
    found_workbook_title = -1;
    EXPECT_EQ(run({"-N20"}), 0);
    EXPECT_EQ(found_workbook_title, 0);   // not found: the main texts
}

} // namespace

namespace {

int break_during_a_dos_call(int) {
    pc::keyboard_push(0, 0);   // Ctrl-Break
    pc::dos::version();        // DOS looks for the break here
    return 0;
}

TEST_F(ProgramRun, CtrlBreakDoesNotEndTheProgram) {
    write_data_files();
    frame::screen_graph_set_handler(1, break_during_a_dos_call);
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(host.traces, (std::vector<std::string>{"node 1 in 0 out 0", "end 0"}));
    EXPECT_EQ(host.console.find("^C"), std::string::npos);
}

} // namespace
