// The scroll menu: a list of labels in a double-line box with a highlight bar and a
// scroll bar, from which the user picks one with the cursor keys and Enter.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace ui {

constexpr int mnu_label_max = 80;   // characters of a label, without the terminator

// A node of a menu item list: a doubly linked list whose first node stands for the list;
// an empty list is null.
struct MenuItem {
    char label[mnu_label_max + 1] = {};
    MenuItem* next = nullptr;
    MenuItem* previous = nullptr;
};

// Appends a copy of `label` to `list` and returns the list (the new node when the list
// was empty). A label that is too long, or no memory for the node, ends the program.
MenuItem* mnu_add(const char* label, MenuItem* list);
// Frees every node from `list` on.
void mnu_free(MenuItem* list);

// Shows the list in the box (frame in `attribute`, the current item in `highlight`) and
// returns the index of the chosen item (0 for the first), or -1 for Esc. A box or a label
// that does not fit ends the program.
int scrl_mnu(const Box& box, uint8_t attribute, uint8_t highlight, const MenuItem* list);

// A scroll bar: every row is a space, a symbol and a space in the attribute, from the
// column; the up arrow on the top row, the down arrow on the last, a diamond on the
// current item's track row and full blocks on the other track rows.
struct ScrollBar {
    int16_t column = 0;
    int16_t top = 0;
    int16_t height = 0;    // rows, arrows included
    int16_t total = 0;     // number of items
    int16_t current = 0;
    uint8_t attribute = 0;
};
void scroll_bar(const ScrollBar& bar);

// Tests: after `count` more node allocations, mnu_add finds no memory (negative: never).
void mnu_fail_allocations_after(int count);
void menu_state_reset();

} // namespace ui
