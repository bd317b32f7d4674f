// The text-mode error screen that every part uses to report an error in words.
#pragma once

namespace frame {

// Shows the formatted message on a cleared text screen and waits for a key. With
// `cont` 0 the program then ends with status 1; otherwise the display goes back to the
// mode it had (the screen's former contents are not restored) and the call returns.
void error_screen(int cont, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace frame
