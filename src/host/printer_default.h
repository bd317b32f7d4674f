// Where print-outs go when no --printer is given: the system's print command when CUPS
// is there with a default printer, else a text file in the start directory. A headless
// run (tests, scripted runs) never prints on paper.
#pragma once
#include "pc/machine.h"

#include <optional>
#include <string>

namespace host {

constexpr const char* default_print_file = "nestplan-print.txt";

// The CUPS default printer as a destination, looked up on `path_list` (a PATH value):
// `lp` and `lpstat` must be there and `lpstat -d` must name a default destination. The
// command is `lp -s`, the label "printer NAME". Nothing when there is none.
std::optional<pc::PrinterConfig> cups_printer(const std::string& path_list);

// The destination of a run without --printer.
pc::PrinterConfig default_printer(bool headless);

} // namespace host
