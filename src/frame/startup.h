// Start-up: the checks and set-up before the first screen, and the start-up failure
// report.
#pragma once

namespace frame {

constexpr const char* archive_file_name = "calvo.glb";

// Indexes of the start-up failure messages.
enum StartupMessage {
    msg_colour_adapter = 0,   // no colour adapter, or its text memory fails
    msg_missing_file = 1,     // %s: the file that is missing
    msg_cannot_open = 2,      // too few DOS file handles
    msg_library_init = 3,     // the archive is not a valid library
    msg_memory = 4,           // %s: the kilobytes needed
    startup_message_count
};
const char* startup_message(int index);

// Runs the start-up checks and set-up with the archive `archive`; returns only on
// success, otherwise ends the program with status 1.
void init_system(const char* archive);

// A fresh text screen and the indexed failure message, with `argument` for its "%s"
// (an empty string where it has none). The caller ends the program.
void startup_abort(int index, const char* argument);

// Writes "One moment please" into the text screen and reads it back; false when the
// adapter is no CGA, EGA, MCGA or VGA or when the words do not read back.
bool check_video_ram();

} // namespace frame
