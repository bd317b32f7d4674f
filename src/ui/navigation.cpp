/*
 * Reads keys for screens that allow jumps, and runs the key loops of the overlay itself.
 * nav_key_get waits through nav_key_read, which opens the overlay on F9; the drawing code there
 * calls back into nav_section_keys and nav_topic_keys. Those two read with key_read, so F9 cannot
 * open a second overlay inside the first.
 */
#include "ui/navigation.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "ui/nav_overlay.h"

namespace ui {

namespace {
constexpr int text_mode = 0;
NavJumpCheck jump_check = nullptr;
}

void set_nav_jump_check(NavJumpCheck check) { jump_check = check; }

int nav_key_read() {
    const int key = key_read();
    if (key == key_f9) {
        int chosen = display::video_state().display_mode == text_mode ? nav_overlay_text() : nav_overlay();
        if (is_global_code(chosen) && jump_check) chosen = jump_check(chosen);
        // Tested again because the check may have turned the jump down. Only an accepted code
        // joins the key set; without that, nav_key_get would refuse it.
        if (!is_global_code(chosen)) return nav_nothing;
        key_set_add(chosen);
        return chosen;
    }
    // A jump is only taken through the overlay, never by typing its Alt letter.
    if (is_global_code(key)) return nav_nothing;
    return key;
}

int nav_key_get() {
    reject_global_codes();
    key_flush();
    for (;;) {
        const int key = nav_key_read();
        if (key_set_has(key)) return key;
        if (key != nav_nothing) key_refuse();
    }
}

} // namespace ui

namespace ui {

int nav_topic_keys(int first_code, int count, const std::function<void(int to)>& move) {
    int current = 0;
    key_flush();
    for (;;) {
        switch (key_read()) {
        case key_enter: return first_code + current;
        case key_esc: return nav_nothing;
        case key_up:
            // Adding count first keeps the left side from going negative: with 5 topics, Up from 0
            // gives 4 % 5 = 4.
            current = (current + count - 1) % count;
            move(current);
            break;
        case key_down:
            current = (current + 1) % count;
            move(current);
            break;
        default: key_refuse(); break;
        }
    }
}

int nav_section_keys(const std::function<void(int to)>& move, const std::function<int(int section)>& topics) {
    int current = 0;
    key_flush();
    for (;;) {
        const int key = key_read();
        switch (key) {
        case key_left:
        case key_right:
            current = (current + (key == key_left ? nav_section_count - 1 : 1)) % nav_section_count;
            move(current);
            break;
        // These labels are fixed, so they have to change together with nav_section_count.
        case '1': case '2': case '3': case '4': case '5':
            current = key - '1';
            move(current);
            [[fallthrough]];
        case key_enter:
            if (const int r = topics(current); r != nav_nothing) return r;
            break;
        case key_esc: return nav_nothing;
        default: key_refuse(); break;
        }
    }
}

} // namespace ui
