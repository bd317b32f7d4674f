/*
 * Shows the topic menu and returns the key that ended it: section1_menu builds or restores the
 * screen, adds marks and highlight, runs key_loop, then frees the two highlight sequences. A state
 * object keeps the current topic, the visited flags and an owned copy of the screen between calls.
 * The copy is taken on each way out of key_loop and given up once redrawn, so a null pointer is
 * what calls for a full build. Keys are read through the navigation layer, so a code chosen there
 * can end the menu too.
 */
#include "sections/section1_menu.h"

#include "base/keyboard.h"
#include "display/animation.h"
#include "display/screen_picture.h"
#include "sections/main_menu.h"
#include "sections/section1_screens.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

#include <array>

namespace sections {

namespace {

using namespace section1;

constexpr uint16_t outline_on = 0xFFFF, outline_off = 0;
constexpr int screen_width = 320, screen_height = 200;
constexpr int label_pace = 10, label_effect = 28;
constexpr int mark_glyph = '/';
// What picking does to the font, as the FONT command does it (without its typing pause).
constexpr int pick_font = 1;
constexpr uint8_t pick_line_gap = 2, pick_char_gap = 1, pick_space_width = 4;

// saved_screen is a raw owning pointer, so the state must not be overwritten before
// drop_saved_screen has run.
struct Section1State {
    int current = 0;
    std::array<int16_t, section1_topic_count> visited{};
    display::Picture* saved_screen = nullptr;   // the whole menu screen as it was left
};
Section1State state;

display::AnimSequence& plain_entries() { return display::anim_sequence(display::AnimId::sec1_menu_entries); }
display::AnimSequence& highlighted_entries() {
    return display::anim_sequence(display::AnimId::sec1_menu_highlights);
}

void set_layout(int type) { text::gfx_state().layout_type = static_cast<uint16_t>(type); }

void drop_saved_screen() {
    if (state.saved_screen) display::scp_kill(state.saved_screen);
    state.saved_screen = nullptr;
}
void save_screen() {
    drop_saved_screen();
    state.saved_screen = display::scp_get(0, 0, screen_width, screen_height);
}

// Topic 0 is frame 1 of the sequence. Both highlight functions work only while section1_menu has
// the sequences loaded.
void unhighlight(int topic) {
    display::cga_anim_show_frame(plain_entries(), topic + 1);
    ui::box_frame(section1_entry_box(topic), outline_off);
}
void highlight(int topic) {
    display::cga_anim_show_frame(highlighted_entries(), topic + 1);
    ui::box_frame(section1_entry_box(topic), outline_on);
}
void move_to(int topic) {
    unhighlight(state.current);
    state.current = topic;
    highlight(topic);
}

// The title, then each entry's picture with its label drawn into the screen grabbed
// under it and revealed as a whole.
void build_menu() {
    // This sequence serves the build alone and is freed at its end: frame 1 is the title, frames 2
    // to 5 go with topics 0 to 3.
    display::AnimSequence& sequence = display::anim_sequence(display::AnimId::sec1_mm);
    display::cga_anim_load(sequence);
    display::cga_anim_show_frame(sequence, 1);
    ui::key_pause(section1_step_pause_ms);
    text::show_node("sec1_1");
    ui::key_pause(section1_step_pause_ms);
    text::show_node("setup_sec1_text");

    display::Picture* const kept_target = text::text_target_picture();
    for (int i = 0; i < section1_topic_count; ++i) {
        // The boxes are 34 high and 22 apart, so each overlaps the one above by 12 rows. Grabbing
        // only now, after the previous label was revealed, keeps that label's lower part in the
        // new picture.
        display::PicturePtr label(ui::box_grab(section1_entry_text_box(i)));
        text::set_text_target_picture(label.get());
        display::cga_anim_show_frame(sequence, i + 2);
        show_numbered("sec1-%d", i);
        if (label) {
            display::scp_disp(label.get(), 0, label_pace, 0, 0, label_effect);
            label.reset();
        }
        text::set_text_target_picture(kept_target);
        ui::key_pause(section1_step_pause_ms);
    }
    text::set_text_target_picture(kept_target);
    set_layout(0);
    display::cga_anim_kill(sequence);

    text::ui_line_setup("sec1_ui");
    state.current = 0;
}

void draw_mark(int topic) { text::fnt_glyph(section1_mark_x, section1_mark_y(topic), section1_mark_colour, mark_glyph); }

// Runs after a restore as well, because a topic may have been marked since the screen was saved.
void show_marks() {
    text::show_node("setup_mainmenu_text_on_screen");
    text::gfx_state().colour = section1_mark_colour;
    for (int i = 0; i < section1_topic_count; ++i) {
        if (!state.visited[static_cast<std::size_t>(i)]) continue;
        draw_mark(i);
        show_numbered("sec1-%d", i);
    }
}

// The order matters: font and gaps are set before the label is drawn, and mark and label are drawn
// before save_screen, so the kept copy shows the topic as visited.
int pick(int topic) {
    drop_saved_screen();
    text::SET_FONT(pick_font);
    // The hook may be unset, hence the test before the call.
    if (text::TextResetHook reset = text::text_reset_hook()) reset();
    if (text::FNT* f = text::current_font()) {
        f->line_gap = pick_line_gap;
        f->char_gap = pick_char_gap;
        f->space_width = pick_space_width;
    }
    draw_mark(topic);
    text::show_node("setup_mainmenu_text_on_screen");
    text::gfx_state().colour = section1_mark_colour;
    show_numbered("sec1-%d", topic);
    save_screen();
    state.visited[static_cast<std::size_t>(topic)] = 1;
    set_layout(0);
    ui::key_pause(section1_step_pause_ms);
    // A digit character is returned whether the topic was picked by letter or by Enter: topic 2
    // gives '3'.
    return '1' + topic;
}

// Lets small letters pick topics too: 'c' becomes 'C', which key_loop turns into topic 2. Codes
// outside 'a' to 'z' pass unchanged.
int to_upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

int key_loop() {
    key_loop_start();
    for (;;) {
        const int key = to_upper(ui::nav_key_read());
        switch (key) {
        case ui::key_up:
            // The added count keeps the remainder from going negative: from topic 0, (0 + 4 - 1) %
            // 4 gives 3.
            move_to((state.current + section1_topic_count - 1) % section1_topic_count);
            break;
        case ui::key_down:
            move_to((state.current + 1) % section1_topic_count);
            break;
        case 'A': case 'B': case 'C': case 'D':
            move_to(key - 'A');
            return pick(state.current);
        case ui::key_enter:
            return pick(state.current);
        case ui::key_esc:
            // Unlike the main menu, Esc keeps the screen here, so the next visit restores it
            // instead of building it again.
            save_screen();
            return key;
        default:
            // A false result needs no further action, since leaves_with has already sounded the
            // error where one is due.
            if (leaves_with(key)) {
                save_screen();
                return key;
            }
            break;
        }
    }
}

} // namespace

int section1_menu(int) {
    enter_graphics();
    // Entering this menu by any route marks item 0 of the main menu.
    main_menu_set_visited(0);

    if (!state.saved_screen) {
        build_menu();
    } else {
        display::scp_disp(state.saved_screen, 0, 0, 0, 0, 0);
        // The copy has served once it is on screen; key_loop takes a new one on leaving.
        drop_saved_screen();
    }

    show_marks();
    display::cga_anim_load(plain_entries());
    display::cga_anim_load(highlighted_entries());
    // Needed after a build, which highlights no entry, and it must follow the loads above.
    highlight(state.current);

    const int result = key_loop();
    display::cga_anim_kill(plain_entries());
    display::cga_anim_kill(highlighted_entries());
    set_layout(0);
    return result;
}

void section1_set_topic_visited(int topic) {
    if (topic >= 0 && topic < section1_topic_count) state.visited[static_cast<std::size_t>(topic)] = 1;
}

bool section1_topic_visited(int topic) {
    return topic >= 0 && topic < section1_topic_count && state.visited[static_cast<std::size_t>(topic)] != 0;
}

int section1_current_topic() { return state.current; }
bool section1_has_saved_screen() { return state.saved_screen != nullptr; }

void section1_state_reset() {
    // Freed before the assignment, which would otherwise lose the pointer.
    drop_saved_screen();
    state = Section1State{};
}

} // namespace sections
