// The text command processor: runs the lines of a resource node. A line is a comment
// ("#"), a dot-command (".") that changes the text state, or a text line laid out by the
// current layout type with the graphics engine (graphics mode) or the text-mode engine
// (display mode 0), on the screen or into a text target.
#pragma once
#include <cstddef>

namespace display {
struct Picture;
struct CellRecord;
} // namespace display

namespace text {

constexpr std::size_t line_buffer_size = 512;   // a line and its terminator
constexpr int command_fault_status = 255;       // unknown command, answer command in graphics
constexpr int layout_fault_status = 1;          // layout type outside 0..7 in graphics
constexpr int wkey_timeout_code = 32;           // what WKEY's wait gives when time runs out

// Layout types (ALIGN).
enum LayoutType : int {
    layout_paragraph = 0,        // graphics and text mode: flowed on the screen
    layout_right = 1,            // graphics: right-aligned as read; text mode: flowed into the cells target
    layout_centre = 2,           // centred between the margins on the screen
    layout_target_paragraph = 3, // graphics: flowed into the picture target (also 5)
    layout_target_centre = 4,    // graphics: centred into the picture target (also 7)
    layout_target_paragraph2 = 5,
    layout_target_right = 6,     // graphics: right-aligned as read into the picture target
    layout_target_centre2 = 7,
};

// Finds the node and runs each of its lines through do_text: 1, or 0 when the loaded
// resource file has no such node.
int show_node(const char* name);
// Runs one line. 0.
int do_text(const char* line);
// Parses ".name value" (a missing value is 0) and executes the command for the current
// display mode; an unknown name ends the program with status 255.
void EXEC_COMMAND(const char* line);
// Replaces, in place, each backslash + "x"/"X" + one or two hexadecimal digits by the
// byte the digits give.
void hex_escapes(char* s);

// The text targets that layout types 3..7 (graphics) and 1 (text mode) draw into; none
// means the screen.
void set_text_target_picture(display::Picture* picture);
display::Picture* text_target_picture();
void set_text_target_cells(display::CellRecord* record);
display::CellRecord* text_target_cells();

// The values of MAX_ANSWERS and CORR_ANSWER in text mode.
int answer_count();
int correct_answer();

// No targets, answers 0 (tests). The text states and the box record have their own resets.
void cmdproc_state_reset();

} // namespace text
