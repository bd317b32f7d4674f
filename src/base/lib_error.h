// Numbered library errors of the archive, picture and sequence loaders.
#pragma once

namespace display {

constexpr int lib_error_count = 17;   // codes 0..16

// Stores `code` as the last error; code 0 shows nothing and returns 0, any other code is
// reported at once (lib_error_report) and its result returned. `name` is the file or the
// failing operation.
int lib_error_set(int code, const char* name);
// Shows "BKL Error (name): text" on a text screen and waits for a key. Error mode 0 ends
// the program (status 1); mode 1 returns the last error code.
int lib_error_report(const char* name);
int lib_error_get();
void lib_error_mode(int mode);       // 0 end the program, 1 return the code; others ignored
const char* lib_error_text(int code);
void lib_error_reset();

} // namespace display
