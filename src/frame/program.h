// The program proper, as DOS starts it: the command line in, the exit status out.
#pragma once
#include <string>
#include <vector>

namespace frame {

// Runs the program with the DOS command line (without the program name). Ends through
// pc::machine_exit (the caller catches pc::Exit) or returns the exit status.
int program_main(const std::vector<std::string>& args);

} // namespace frame
