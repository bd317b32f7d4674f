/*
 * Builds linked lists of labels and runs a menu in which the keyboard moves a highlight over them.
 * The menu loop keeps its position in one small view record: the drawing code reads it, and the
 * key handler changes it and reports whether anything moved, which decides whether to redraw. The
 * highlighted index stays inside the window of rows shown, and every key case has to preserve
 * that. Separate from this, a file-wide counter lets tests make node allocation fail.
 */
#include "ui/scroll_menu.h"

#include "base/video.h"
#include "base/keyboard.h"
#include "ui/panels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace ui {

namespace {

struct MenuState {
    int allocations_left = -1;   // tests: allocations that still succeed; negative: all
};
MenuState state;

// The counter stops at 0, so a setting of 2 gives two nodes and then null on every call until it
// is set again.
MenuItem* new_item() {
    if (state.allocations_left == 0) return nullptr;
    if (state.allocations_left > 0) --state.allocations_left;
    return new (std::nothrow) MenuItem;
}

constexpr uint8_t menu_bar_attribute = 0x79;
constexpr uint8_t up_arrow = 30, down_arrow = 31, full_block = 219, diamond = 4;

// Where the highlight is and which item the top row shows.
struct MenuView {
    int current = 0;
    int first = 0;
};

// One menu row per item from the first shown, while items remain.
void draw_items(const Box& box, uint8_t attribute, uint8_t highlight, const MenuItem* list, const MenuView& view) {
    // Leaves room for the frame and the scroll bar: in a box 30 wide the text takes columns 2 to
    // 23 and the bar 25 to 27, counted from box.x.
    const int width = box.width - 8;
    const MenuItem* item = list;
    for (int i = 0; item && i < view.first; ++i) item = item->next;
    for (int row = 0, index = view.first; item && row < box.height - 2; ++row, ++index, item = item->next) {
        const int length = static_cast<int>(std::strlen(item->label));
        // Must come before the resize, which would silently cut a long label; a negative width
        // also ends here, before its cast to an unsigned size.
        if (length > width || width >= 80) box_fatal("\nError: %s is too long for the menu.\n", item->label);
        std::string line(item->label);
        // The padding extends the highlight over the full width and wipes what a longer label left
        // on that row.
        line.resize(static_cast<std::size_t>(width), ' ');
        display::cell_write(line.c_str(), index == view.current ? highlight : attribute, box.y + 1 + row,
                            box.x + 2);
    }
}

// Applies a key; false when it changes nothing (the key is then ignored).
bool menu_key(int key, int count, int visible, MenuView& v) {
    // For an empty list this is -1, so every key is refused.
    const int last = count - 1;
    switch (key) {
    case key_home:
        if (v.current <= 0) return false;
        v.current = v.first = 0;
        return true;
    case key_end:
        if (v.current >= last) return false;
        v.current = last;
        v.first = count - visible;
        return true;
    case key_up:
        if (v.current <= 0) return false;
        if (--v.current < v.first) --v.first;
        return true;
    case key_down:
        if (v.current >= last) return false;
        // With 5 rows visible from item 0, moving from 4 to 5 makes item 1 the top row.
        if (++v.current >= v.first + visible) ++v.first;
        return true;
    case key_pgup:
        if (v.current <= 0) return false;
        if (v.current < visible) {
            v.current = v.first = 0;
        } else {
            v.current -= visible;
            v.first = std::max(v.first - visible, 0);
        }
        return true;
    case key_pgdn:
        if (v.current >= last) return false;
        // With 12 items and 5 rows, item 6 still jumps a full page to 11, while item 7 goes to the
        // last item; the top row stops at 7 either way.
        if (v.current <= count - visible - 1) {
            v.current += visible;
            v.first = std::min(v.first + visible, count - visible);
        } else {
            v.current = last;
            v.first = count - visible;
        }
        return true;
    default:
        return false;
    }
}

} // namespace

MenuItem* mnu_add(const char* label, MenuItem* list) {
    if (std::strlen(label) > static_cast<std::size_t>(mnu_label_max))
        box_fatal("\nError: \"%s\" is too long a label\n", label);
    MenuItem* item = new_item();
    if (!item) box_fatal("\nError: Out of memory\n");
    std::strcpy(item->label, label);
    if (!list) return item;
    // Each append walks to the tail, so pass the head; it comes back unchanged.
    MenuItem* tail = list;
    while (tail->next) tail = tail->next;
    tail->next = item;
    item->previous = tail;
    return list;
}

void mnu_free(MenuItem* list) {
    while (list) {
        // Read before the delete, since the node is gone afterwards.
        MenuItem* next = list->next;
        delete list;
        list = next;
    }
}

void scroll_bar(const ScrollBar& bar) {
    const int c = bar.column, r = bar.top, n = bar.height;
    // An empty list keeps the diamond on the first track row instead of dividing by 0.
    const int32_t thumb = bar.total > 0 ? int32_t{n - 2} * bar.current / bar.total : 0;
    auto put_row = [&](int row, uint8_t symbol) {
        const char text[4] = {' ', static_cast<char>(symbol), ' ', '\0'};
        display::cell_write(text, bar.attribute, row, c);
    };
    put_row(r, up_arrow);
    // With height 10, 20 items and current 19, the thumb is 8 * 19 / 20 = 7, the last track row;
    // current below total keeps it off the down arrow.
    for (int row = r + 1; row <= r + n - 2; ++row) put_row(row, row == r + 1 + thumb ? diamond : full_block);
    put_row(r + n - 1, down_arrow);
}

int scrl_mnu(const Box& box, uint8_t attribute, uint8_t highlight, const MenuItem* list) {
    if (box.x + box.width > 80 || box.y + box.height > 25) box_fatal("\nError: Menu is too large\n");
    int count = 0;
    for (const MenuItem* item = list; item; item = item->next) ++count;
    // Capped at the item count so that count - visible can't go negative: 3 items in a taller box
    // never scroll.
    const int visible = std::min(box.height - 2, count);
    ScrollBar bar;
    bar.column = static_cast<int16_t>(box.x + box.width - 5);
    bar.top = static_cast<int16_t>(box.y + 1);
    bar.height = static_cast<int16_t>(box.height - 2);
    bar.total = static_cast<int16_t>(count);
    bar.attribute = menu_bar_attribute;
    text_box(box, attribute, frame_double);

    MenuView view;
    for (;;) {
        draw_items(box, attribute, highlight, list, view);
        bar.current = static_cast<int16_t>(view.current);
        scroll_bar(bar);
        // Ignored keys stay in this inner loop, so the menu is redrawn only after a change.
        for (;;) {
            const int key = key_read();
            if (key == key_enter) return view.current;
            if (key == key_esc) return -1;
            if (menu_key(key, count, visible, view)) break;
        }
    }
}

void mnu_fail_allocations_after(int count) { state.allocations_left = count; }
void menu_state_reset() { state = MenuState{}; }

} // namespace ui
