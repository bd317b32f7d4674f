#include "base/lib_error.h"

#include "base/video.h"
#include "base/error_screen.h"
#include "pc/machine.h"

#include <array>
#include <string>

namespace display {

namespace {

constexpr std::array<const char*, lib_error_count> error_texts = {
    "No library error",
    "Null clip",
    "Null clip data",
    "No memory for hdr",
    "Cannot read file",
    "Error in hdr",
    "No memory for clip",
    "Error reading file",
    "No buffer space",
    "Error freeing",
    "Unknown compression",
    "Unknown effect #",
    "Parameter error",
    "Corrupted data",
    "No Anim Sequences",
    "Unknown animation",
    "Not enough memory for inbuffer",
};

struct LibErrorState {
    int last = 0;
    int mode = 0;   // 0: end the program after the report; 1: return the code
};
LibErrorState state;

} // namespace

const char* lib_error_text(int code) {
    // A code outside the table never comes from the loaders; name it rather than read past it.
    if (code < 0 || code >= lib_error_count) return "Unknown library error";
    return error_texts[code];
}

int lib_error_set(int code, const char* name) {
    state.last = code;
    if (code == 0) return 0;
    return lib_error_report(name);
}

int lib_error_report(const char* name) {
    video_set_mode(0);
    cursor_move(0, 0);
    std::string line = "BKL Error (";
    line += name ? name : "";
    line += "): ";
    line += lib_error_text(state.last);
    line += '\n';   // what follows it on the console starts a line of its own
    // The name may be a file name: it goes through "%s", never as the format itself.
    frame::error_screen(state.mode != 0, "%s", line.c_str());
    if (state.mode == 0) pc::machine_exit(1);   // error_screen has ended the run already
    if (state.mode == 1) return state.last;
    return 0;
}

int lib_error_get() { return state.last; }

void lib_error_mode(int mode) {
    if (mode == 0 || mode == 1) state.mode = mode;
}

void lib_error_reset() { state = LibErrorState{}; }

} // namespace display
