// What the five screens of section 1 share: entering graphics, one-off pictures, prompt
// lines, the F3 help box and the keys that no screen of the section gives a meaning to.
#pragma once
#include "ui/boxes.h"

namespace display {
struct Picture;
}

namespace sections::section1 {

// Graphics mode, wiped first when the screen already was in graphics mode.
void enter_graphics();
// A whole picture from the archive, shown at its own position and freed again.
void show_picture(const char* name, int pace, int effect);
// A loaded picture shown at its own position (nothing for none).
void show_loaded(display::Picture* picture, int pace, int effect);
// The node whose name is `pattern` formatted with `number` ("sec1-%d", "row%d" ...).
void show_numbered(const char* pattern, int number);
// (x1, y1)-(x2, y2) in black.
void clear(int x1, int y1, int x2, int y2);
void clear(const ui::Box& box);   // the box's pixels, in black
// The prompt line with the set-up node "ui_line_close_setup" instead of "ui_line_setup".
void ui_line_close(const char* node, const ui::Box* tab = nullptr);

// The footnote box of a topic: `help` and `saved` are grabbed, the foot of the screen
// from saved.y down is cleared, the box framed and `node` shown with the "F3_ui" prompt;
// Space puts both areas back.
void f3_help(const ui::Box& help, const ui::Box& saved, const char* node);

// Every key loop starts with an empty keyboard.
void key_loop_start();
// A key that the screen has no use for: true for a global code of the allowed key set
// (the screen ends with it); 176 (nothing chosen in the overlay) is ignored; any other
// key sounds the error.
bool leaves_with(int key);

} // namespace sections::section1
