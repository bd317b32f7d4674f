// Numbered library errors of the archive, picture and sequence loaders.
#pragma once

namespace display {

int lib_error_set(int code, const char* name);
int lib_error_report(const char* name);
int lib_error_get();
void lib_error_mode(int mode);
const char* lib_error_text(int code);
void lib_error_reset();

} // namespace display
