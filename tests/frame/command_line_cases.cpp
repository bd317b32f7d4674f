#include "frame/command_line.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    std::vector<std::string> args;
    int start_node;
    bool version;
};

const CommandLineCase command_line_cases[] = {
    {{}, 1, false},
    {{"-N5"}, 5, false},
    {{"-n5"}, 5, false},
    {{"-N"}, 1, false},
    {{"-Nx"}, 1, false},
    {{"-N0"}, 1, false},
    {{"-N-3"}, 1, false},
    {{"-N12abc"}, 12, false},
    {{"-N+7"}, 7, false},
    {{"-N 9"}, 9, false},           // one argument: blanks before the digits are skipped
    {{"-N", "9"}, 1, false},        // two arguments: the number alone is ignored
    {{"-N5", "-N7"}, 5, false},     // read from the last: the first wins
    {{"-N7", "-N5"}, 7, false},
    {{"-N98"}, 98, false},
    {{"-N99"}, 99, false},          // no upper bound here; the driver ends the run
    {{"-N999999999999"}, 32767, false},
    {{"/N5"}, 1, false},
    {{"N5"}, 1, false},
    {{"-"}, 1, false},
    {{""}, 1, false},
    {{"-X5", "-N3", "junk"}, 3, false},
    {{"-V"}, 1, true},
    {{"-v"}, 1, true},
    {{"-N5", "-V"}, 1, true},
    {{"-V", "-N5"}, 1, true},
    {{"-Version"}, 1, true},
};

TEST(CommandLine, CasesGiveTheirStartNodeAndVersionRequest) {
    for (const auto& c : command_line_cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        const frame::CommandLine line = frame::parse_command_line(c.args);
        EXPECT_EQ(line.version, c.version) << shown;
        if (!c.version) {
            EXPECT_EQ(line.start_node, c.start_node) << shown;
        }
    }
}

} // namespace
