// The directory that a run started from the desktop menu begins in (--start-in): it
// becomes the current directory, and so drive C: and the home of the print-out file.
#pragma once
#include <string>

namespace host {

// The documents directory: the line that `xdg-user-dir DOCUMENTS` prints, when it names a
// directory (the tool is looked up on PATH and run directly, never through a shell), else
// $HOME, else the home directory of the user's password entry; empty when none of these
// is a directory.
std::string documents_directory();

// Makes the directory that `where` names ("documents") the current one; false with
// `error` set when there is none or it cannot be entered.
bool enter_start_directory(const std::string& where, std::string& error);

} // namespace host
