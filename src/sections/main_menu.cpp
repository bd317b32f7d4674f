/*
 * Runs the menu as a cycle of load, key loop and unload: main_menu draws the screen through
 * enter_menu, waits in key_loop for a result, then frees the two animation sequences that the
 * highlighting draws from. One state object outlives the calls, so the highlighted item, the marks
 * and the screen kept at a pick carry over to the next visit. That kept screen is owned here
 * through a raw pointer and is given up when it is replaced, redrawn, left by Esc or reset.
 */
#include "sections/main_menu.h"

#include "data/resource.h"
#include "display/animation.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_windows.h"
#include "base/keyboard.h"

#include <array>
#include <cstdio>

namespace sections {

namespace {

constexpr int graphics_mode = 1;
constexpr int wipe_pause = 2;
constexpr uint16_t outline_on = 0xFFFF, outline_off = 0;
constexpr int screen_width = 320, screen_height = 200;
constexpr const char* main_res_file = "calvo.res";
constexpr int label_pace = 10, label_effect = 28;

// The initialisers double as the start values: main_menu_state_reset assigns a fresh object to get
// them back.
struct MenuState {
    int current = 0;
    bool first_visit = true;
    // One entry per item, 0 for not seen and 1 for seen.
    std::array<int16_t, menu_item_count> visited{};
    display::Picture* saved_screen = nullptr;   // the whole screen at the last pick
};
MenuState state;

display::AnimSequence& plain_items() { return display::anim_sequence(display::AnimId::main_menu_entries); }
display::AnimSequence& highlighted_items() {
    return display::anim_sequence(display::AnimId::main_menu_highlights);
}

void set_layout(int type) { text::gfx_state().layout_type = static_cast<uint16_t>(type); }

// The buffer takes 15 characters and the terminator. The longest name made here, such as
// "mm-text-4", needs 9; a longer one would be cut off by snprintf and name another node.
void show_item_node(const char* pattern, int item) {
    char name[16];
    std::snprintf(name, sizeof name, pattern, item);
    text::show_node(name);
}
void show_label(int item) { show_item_node("mm-%d", item); }

// Frames count from 1 and items from 0, so item 0 uses frame 1. Both this and highlight need their
// sequence loaded, which holds between enter_menu and the end of key_loop.
void unhighlight(int item) {
    display::cga_anim_show_frame(plain_items(), item + 1);
    ui::box_frame(menu_item_frame(item), outline_off);
}
void highlight(int item) {
    display::cga_anim_show_frame(highlighted_items(), item + 1);
    ui::box_frame(menu_item_frame(item), outline_on);
}

void show_description(int item) {
    text::gfx_frame_box(menu_description_panel);
    text::show_node("mmenu-text-setup");
    show_item_node("mm-text-%d", item);
}

void drop_saved_screen() {
    if (state.saved_screen) display::scp_kill(state.saved_screen);
    // With the pointer cleared, a second call does nothing.
    state.saved_screen = nullptr;
}

// Moves the highlight to `item` after an arrow key.
void move_to(int item) {
    // The old item is redrawn before current changes, because afterwards its number is lost.
    unhighlight(state.current);
    state.current = item;
    highlight(item);
    // A key pressed meanwhile only hurries the move; it is used up here.
    ui::key_pause(menu_step_pause_ms);
    show_description(item);
}

// Enter: the mark and the label in the visited colour, then the screen as it now looks
// is kept for the next visit.
int pick_current() {
    text::EXEC_COMMAND(".FONT 1");
    text::fnt_glyph(menu_mark_x, menu_mark_y(state.current), menu_mark_colour, '/');
    text::show_node("setup_mainmenu_text_on_screen");
    text::gfx_state().colour = menu_mark_colour;
    show_label(state.current);
    // The mark and the label are already drawn at this point, so the new copy contains them. The
    // old copy is freed first, as the assignment below would lose its only pointer.
    drop_saved_screen();
    state.saved_screen = display::scp_get(0, 0, screen_width, screen_height);
    state.visited[static_cast<std::size_t>(state.current)] = 1;
    // The result is a digit character, not an index: item 2 gives '3'.
    return '1' + state.current;
}

// What lies under the box is grabbed before the frame is drawn and put back at the end. The flush
// keeps a Space typed earlier from closing the help at once.
void show_help() {
    const ui::Box& box = menu_help_box;
    const display::PicturePtr under(display::scp_get(box.x, box.y, box.width, box.height));
    text::gfx_frame_box(box);
    text::show_node("t-menu-f1-text");
    ui::key_flush();
    while (ui::key_read() != ui::key_space) ui::key_refuse();
    if (under) display::scp_disp(under.get(), 0, 0, 0, 0, 0);
}

// Goes through all items rather than trusting the saved screen, since main_menu_set_visited may
// have marked further ones after that picture was taken.
void show_marks() {
    text::show_node("setup_mainmenu_text_on_screen");
    text::gfx_state().colour = menu_mark_colour;
    for (int i = 0; i < menu_item_count; ++i) {
        if (!state.visited[static_cast<std::size_t>(i)]) continue;
        text::fnt_glyph(menu_mark_x, menu_mark_y(i), menu_mark_colour, '/');
        show_label(i);
    }
}

void enter_menu() {
    set_layout(0);
    if (display::video_state().display_mode == graphics_mode) display::graphics_wipe(0, wipe_pause);
    display::display_switch(graphics_mode);
    data::use_res_file(main_res_file);
    // Both sequences must be loaded before the first highlight below; main_menu frees them once
    // the key loop has ended.
    display::cga_anim_load(highlighted_items());
    display::cga_anim_load(plain_items());

    if (state.first_visit) {
        menu_opening();
        ui::key_pause(menu_step_pause_ms);
        text::ui_line_setup("mm_ui");
        ui::key_pause(menu_step_pause_ms);
    } else if (state.saved_screen) {
        display::scp_disp(state.saved_screen, 0, 0, 0, 0, 0);
        drop_saved_screen();
    }

    set_layout(0);
    display::cga_anim_show_frame(plain_items(), state.current + 1);
    highlight(state.current);

    if (state.first_visit) {
        ui::key_pause(menu_step_pause_ms);
        show_description(state.current);
        ui::key_pause(menu_step_pause_ms);
        // Cleared only here, so that both first-visit blocks of this function see the flag still
        // set.
        state.first_visit = false;
        ui::box_blink(menu_blink_strip, 0, menu_step_pause_ms, menu_blink_count);
    }

    show_marks();
    // Keys typed while the screen was being built are dropped, so they cannot pick an item unseen.
    ui::key_flush();
}

// Ends on a pick, on Esc or on a key of the allowed set; anything else is handled or refused and
// the loop goes on.
int key_loop() {
    for (;;) {
        const int key = ui::key_read();
        switch (key) {
        case ui::key_up:
            // Adding the count before the remainder keeps the value from going negative: from item
            // 0, (0 + 5 - 1) % 5 gives 4, the last item.
            move_to((state.current + menu_item_count - 1) % menu_item_count);
            break;
        case ui::key_down:
            move_to((state.current + 1) % menu_item_count);
            break;
        case '1': case '2': case '3': case '4': case '5': {
            const int item = key - '1';
            // '4' gives item 3. The move is done here without move_to, so a direct pick does not
            // wait for the step pause; a digit for the current item needs no redraw at all.
            if (item != state.current) {
                unhighlight(state.current);
                show_description(item);
                state.current = item;
                highlight(item);
            }
            return pick_current();
        }
        case ui::key_enter:
            return pick_current();
        case ui::key_f1:
            show_help();
            break;
        case ui::key_esc:
            drop_saved_screen();
            return ui::key_esc;
        default:
            if (ui::key_set_has(key)) return key;
            ui::key_refuse();
            break;
        }
    }
}

} // namespace

// Uses a sequence of its own, loaded and freed within the call. Frame 1 is the title and frames 2
// to 6 go with items 0 to 4, hence i + 2 below.
void menu_opening() {
    display::AnimSequence& opening = display::anim_sequence(display::AnimId::opening);
    display::cga_anim_load(opening);
    text::show_node("setup_mainmenu_text");
    display::cga_anim_show_frame(opening, 1);

    // The caller's text target is remembered, because each label redirects text into its own
    // picture.
    display::Picture* const kept_target = text::text_target_picture();
    ui::Box strip = menu_label_strip;
    for (int i = 0; i < menu_item_count; ++i) {
        // The label is drawn into what lies under its strip, then revealed as a whole.
        display::PicturePtr label(display::scp_get(strip.x, strip.y, strip.width, strip.height));
        text::set_text_target_picture(label.get());
        display::cga_anim_show_frame(opening, i + 2);
        show_label(i);
        // The text target goes back before the label is freed.
        text::set_text_target_picture(kept_target);
        if (label) display::scp_disp(label.get(), 0, label_pace, 0, 0, label_effect);
        ui::key_pause(menu_step_pause_ms);
        // The strips are 34 pixels high but only 22 apart, so neighbours share 12 rows: the first
        // covers y 30 to 63, the second starts at 52. Each grab must therefore come after the
        // previous label is revealed, or showing the new strip would wipe out the lower part of
        // that label.
        strip.y = static_cast<int16_t>(strip.y + menu_item_step);
    }

    text::set_text_target_picture(kept_target);
    set_layout(0);
    display::cga_anim_kill(opening);
}

int main_menu(int) {
    enter_menu();
    // The result is held back so that the sequences are freed whichever way the loop ended.
    const int result = key_loop();
    display::cga_anim_kill(highlighted_items());
    display::cga_anim_kill(plain_items());
    set_layout(0);
    return result;
}

void main_menu_set_visited(int item) {
    // The range is tested before the cast, which would turn a negative number into a huge index.
    if (item >= 0 && item < menu_item_count) state.visited[static_cast<std::size_t>(item)] = 1;
}

bool main_menu_visited(int item) {
    return item >= 0 && item < menu_item_count && state.visited[static_cast<std::size_t>(item)] != 0;
}

int main_menu_current() { return state.current; }
bool main_menu_first_visit() { return state.first_visit; }
bool main_menu_has_saved_screen() { return state.saved_screen != nullptr; }

void main_menu_state_reset() {
    // The picture goes first: assigning a fresh state would overwrite the only pointer to it.
    drop_saved_screen();
    state = MenuState{};
}

} // namespace sections
