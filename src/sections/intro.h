// The opening screen (node 1): three text boxes one after another, the opening picture
// and the opening text, in graphics mode.
#pragma once

namespace sections {

// One of the three text boxes: the node drawn into it, where it stands, and the effect
// that reveals it.
struct IntroBox {
    const char* node;
    int x, y, width, height;
    int effect;
};

inline constexpr IntroBox intro_boxes[] = {
    {"t0-0-intro", 8, 24, 304, 40, 28},
    {"t0-1-intro", 8, 68, 304, 40, 27},
    {"t0-2-intro", 8, 128, 304, 40, 28},
};
constexpr int intro_hold_ms = 2000;      // each box stays this long unless a key waits
constexpr int intro_box_pace = 50;
constexpr int intro_erase_effect = 20;   // the box, filled black again, dissolves away
constexpr const char* intro_picture = "02.scp";

// The handler of node 1: always 32, which leads to the main menu.
int intro_screen(int previous);

} // namespace sections
