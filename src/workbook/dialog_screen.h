// What the workbook dialogs share: the screen under a dialog put back when it closes,
// the prompt rows at the foot of the screen, and text nodes run inside a box.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace display { struct CellRecord; }

namespace workbook {

constexpr uint8_t prompt_attribute = 0x8F;       // the prompt bar on row 24
constexpr uint8_t background_attribute = 0x90;   // the workbook's background
constexpr ui::Box prompt_area{0, 23, 80, 2};

// The cells under a box, drawn back and freed when the object goes.
class SavedArea {
public:
    explicit SavedArea(const ui::Box& box);
    ~SavedArea();
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;

private:
    display::CellRecord* cells_;
};

// The prompt rows emptied: row 23 in the background, row 24 an empty prompt bar.
void prompt_reset();
// The prompt bar on row 24 with the node's text.
void prompt_set(const char* node);

// Runs `node` flowed inside the box, from its row `first_row` (0 is the frame), two
// columns in from each side, in `attribute`; the text state comes back afterwards.
void node_in_box(const char* node, const ui::Box& box, int first_row, uint8_t attribute);
// The text state node_in_box runs its node in (the content check lays nodes out in it).
void node_in_box_state(const ui::Box& box, int first_row, uint8_t attribute);

} // namespace workbook
