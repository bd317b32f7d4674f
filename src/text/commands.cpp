// The dot-command actions. Graphics mode changes the graphics text state, the current
// font and the box-command record; text mode changes the text-mode state and says
// which commands it has no use for.
#include "text/commands.h"

#include "text/box_command.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

#include "base/console.h"
#include "pc/machine.h"
#include "base/keyboard.h"

#include <cstdint>

namespace text {

namespace {

// Command kinds, as command_names.h numbers them.
enum Kind : int {
    // These numbers must agree with the table in command_names.h by hand; nothing checks the match
    // at compile time. Two names may share a kind, as LM and LEFT share 0.
    k_left_margin = 0, k_right_margin = 1, k_x = 2, k_y = 3, k_delay = 4, k_colour = 5,
    k_slow = 6, k_dx = 7, k_dy = 8, k_dlm = 9, k_drm = 10, k_font = 11, k_outline = 12,
    k_outline_colour = 13, k_shadow = 14, k_shadow_colour = 15, k_align = 16, k_reset = 17,
    k_y_far = 18, k_wkey = 19, k_vgap = 20, k_hgap = 21, k_space = 22,
    k_box_x = 23, k_box_y = 24, k_box_w = 25, k_box_h = 26,
    k_box_fill = 27, k_box_frame = 28, k_box_shadow = 29, k_cbox = 30,
    k_max_answers = 31, k_correct_answer = 32,
};

constexpr int y_far_offset = 350;     // YFPOS counts from this row
constexpr int typing_amount_after_reset = 20;
// What FONT leaves in the font it selects.
constexpr uint8_t font_line_gap = 2, font_char_gap = 1, font_space_width = 4;

// The three conversions keep the low bits instead of limiting the value: s16(40000) is -25536,
// u16(-1) is 65535 and u8(300) is 44.
int16_t s16(int v) { return static_cast<int16_t>(v); }
uint16_t u16(int v) { return static_cast<uint16_t>(v); }
uint8_t u8(int v) { return static_cast<uint8_t>(v); }

// The hook runs first so that the typing amount set here stands whatever the hook does to the
// state. Without a hook the typing amount is the only thing that changes.
void reset_graphics_text() {
    if (const TextResetHook reset = text_reset_hook()) reset();
    gfx_state().typing_amount = typing_amount_after_reset;
}

// The box commands write the record only while start-up has installed it.
void set_box_field(int16_t BoxCommand::*field, int value) {
    // The member pointer lets seven commands share this one null check.
    if (BoxCommand* record = box_record()) record->*field = s16(value);
}

// Reached in graphics mode by names the table knows but this dispatcher does not handle, such as
// MAX_ANSWERS. It waits for a key so that the message can be read, then ends the program.
[[noreturn]] void dispatcher_fault() {
    frame::console_printf("Error in Function EXEC_COMMAND\n");
    ui::key_read();
    pc::machine_exit(command_fault_status);
}

} // namespace

// Values are stored as they come, without checking them against the ranges in command_names.h. The
// effect shows when a later text line or box is drawn.
void command_graphics(int kind, int value) {
    GfxTextState& g = gfx_state();
    switch (kind) {
    case k_left_margin: g.left_margin = s16(value); break;
    case k_right_margin: g.right_margin = s16(value); break;
    case k_x: g.pen_x = s16(value); break;
    case k_y: g.pen_y = s16(value); break;
    // YFPOS -350 gives row 0 and YFPOS -151 gives row 199.
    case k_y_far: g.pen_y = s16(value + y_far_offset); break;
    case k_delay: ui::key_pause(value); break;
    case k_colour: g.colour = u16(value); break;
    // Only 1 switches on; 0, 2 or a missing value switch off. OUTLINE and SHADOW follow the same
    // rule.
    case k_slow: g.typing_pause = value == 1 ? 1 : 0; break;
    case k_reset: reset_graphics_text(); break;
    // Relative moves are not held to the screen: from 300, DX 30 leaves the pen at 330.
    case k_dx: g.pen_x = s16(g.pen_x + value); break;
    case k_dy: g.pen_y = s16(g.pen_y + value); break;
    case k_dlm: g.left_margin = s16(g.left_margin + value); break;
    case k_drm: g.right_margin = s16(g.right_margin + value); break;
    case k_font:
        // The gaps below are set even when this font was already current, so HGAP, VGAP and SPACE
        // have to come after FONT to take effect.
        SET_FONT(value);
        reset_graphics_text();
        // The font just selected, or the one before when the handle was refused.
        if (FNT* f = current_font()) {
            f->line_gap = font_line_gap;
            f->char_gap = font_char_gap;
            f->space_width = font_space_width;
        }
        break;
    case k_outline: g.outline = value == 1 ? 1 : 0; break;
    case k_outline_colour: g.outline_colour = u16(value); break;
    // glyph_draw reads this flag together with the outline flag and draws the outline only when
    // both are set.
    case k_shadow: g.effects = value == 1 ? 1 : 0; break;
    case k_shadow_colour: break;   // accepted; drawing has no shadow colour
    // Not checked here: a type outside 0..7 ends the program at the next text line.
    case k_align: g.layout_type = u16(value); break;
    // The result is dropped, so the following line runs alike after a key and after the time has
    // run out.
    case k_wkey: ui::key_wait_timed(value, wkey_timeout_code); break;
    case k_hgap:
        // The gap is written into the font record itself, so it stays with that font when another
        // is selected and returns with it until FONT sets it again. Without a current font nothing
        // changes.
        if (FNT* f = current_font()) f->char_gap = u8(value);
        break;
    case k_vgap:
        if (FNT* f = current_font()) f->line_gap = u8(value);
        break;
    case k_space:
        if (FNT* f = current_font()) f->space_width = u8(value);
        break;
    case k_box_x: set_box_field(&BoxCommand::x, value); break;
    case k_box_y: set_box_field(&BoxCommand::y, value); break;
    case k_box_w: set_box_field(&BoxCommand::width, value); break;
    case k_box_h: set_box_field(&BoxCommand::height, value); break;
    case k_box_fill: set_box_field(&BoxCommand::fill, value); break;
    case k_box_frame: set_box_field(&BoxCommand::frame, value); break;
    case k_box_shadow: set_box_field(&BoxCommand::shadow, value); break;
    case k_cbox:
        // With no hook installed CBOX draws nothing, and the result of the hook is not looked at.
        if (const BoxDrawHook draw = box_draw_hook()) draw(value);
        break;
    default: dispatcher_fault();   // the answer commands belong to text mode
    }
}

// Works on the text-mode state, where positions are columns and rows; as in graphics mode, the
// values are not checked against the table's ranges.
void command_text(int kind, int value) {
    TextModeState& t = txt_state();
    switch (kind) {
    case k_left_margin: t.left_margin = s16(value); break;
    case k_right_margin: t.right_margin = s16(value); break;
    case k_x: t.column = s16(value); break;
    case k_y: t.row = s16(value); break;
    case k_delay: ui::key_pause(value); break;
    case k_colour: t.attribute = u8(value); break;
    case k_slow: t.typing_pause = value == 1 ? 1 : 0; break;
    // Resets the text-mode state directly; the graphics reset hook is not involved.
    case k_reset: txt_state_reset(); break;
    case k_dx: t.column = s16(t.column + value); break;
    case k_dy: t.row = s16(t.row + value); break;
    // The layout type is kept in the graphics state for both modes, and text_line_text_mode reads
    // it from there.
    case k_align: gfx_state().layout_type = u16(value); break;
    case k_wkey: ui::key_wait_timed(value, wkey_timeout_code); break;
    case k_hgap: t.char_gap = u16(value); break;
    case k_max_answers: store_answer_count(value); break;
    case k_correct_answer: store_correct_answer(value); break;
    // Unlike the graphics dispatcher, this one lets the program go on: FONT in text mode prints
    // "What is going on(11)" and the next line runs.
    default: frame::console_printf("What is going on(%d)\n", kind); break;
    }
}

} // namespace text
