#include "sections/section5_sender.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section5_fund_list.h"
#include "sections/section5_letter.h"
#include "sections/section5_page.h"
#include "sections/section5_state.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"
#include "ui/edit_field.h"
#include "ui/navigation.h"
#include "ui/panels.h"

namespace sections {

namespace {

constexpr int f9 = 136;

constexpr int name_field = 1, street_field = 2;
constexpr ui::Box missing_box{12, 16, 56, 5};
constexpr uint8_t missing_colour = 79;

// Keys of the form come through the navigation overlay; a topic chosen there ends it,
// and the overlay left with nothing chosen is no key at all.
int letter_key_hook() {
    for (;;) {
        const int key = ui::nav_key_read();
        if (key == ui::nav_nothing) continue;
        if (is_jump_code(key) && ui::key_set_has(key)) ui::key_set_add(key);
        return key;
    }
}

bool blank(int field) {
    for (const char c : section5_state().sender[static_cast<std::size_t>(field)]) {
        if (c == '\0') return true;
        if (c != ' ') return false;
    }
    return true;
}

// The first of the name and the street that is still empty, or -1.
int missing_sender_field() {
    for (const int f : {name_field, street_field})
        if (blank(f)) return f;
    return -1;
}

// A letter needs at least a name to sign it and a street to answer to: said in a box
// over the foot of the form until Space.
void tell_missing() {
    const display::CellRecordPtr under(display::tcp_get(missing_box.x, missing_box.y, missing_box.width, missing_box.height));
    const display::CellRecordPtr prompt(display::tcp_get(prompt_area.x, prompt_area.y, prompt_area.width, prompt_area.height));
    text::txt_clear_bottom(prompt_colour, 1);
    display::cursor_hide();   // the form's edit puts it back
    ui::panel_draw(missing_box, missing_colour, 0);
    text::show_node("t5-need-sender");
    text::setup_txt_ui("t5-need-sender-ui", prompt_colour, 0);
    ui::key_flush();
    while (ui::key_read() != ui::key_space) ui::key_refuse();
    if (under) display::tcp_disp(under.get(), 0, display::tcp_plain);
    if (prompt) display::tcp_disp(prompt.get(), 0, display::tcp_plain);
}

std::array<ui::Field, sender_field_count + 1> make_fields() {
    std::array<ui::Field, sender_field_count + 1> t{};
    Section5State& s = section5_state();
    for (int i = 0; i < sender_field_count; ++i) {
        ui::Field& f = t[static_cast<std::size_t>(i)];
        const int16_t next = static_cast<int16_t>((i + 1) % sender_field_count);
        const int16_t previous = static_cast<int16_t>((i + sender_field_count - 1) % sender_field_count);
        f.width = static_cast<int16_t>(sender_widths[static_cast<std::size_t>(i)]);
        f.column = sender_column;
        f.row = static_cast<int16_t>(sender_rows[static_cast<std::size_t>(i)]);
        f.text_flag = 1;
        f.normal_attr = page_colour;
        f.edit_attr = highlight_colour;
        f.type = ui::fld_text;
        f.flags = ui::fld_keep_on_esc;   // Esc leaves the form, not what was typed
        f.variable = s.sender[static_cast<std::size_t>(i)].data();
        f.right = ui::nav_auto;
        f.left = ui::nav_auto;
        f.up = previous;
        f.backtab = previous;
        f.down = next;
        f.tab = next;
        f.enter = next;
    }
    return t;   // the last record keeps the width -1 that ends the table
}

// The form: 27, F10 or an allowed jump code.
int edit_sender_form() {
    const ui::Field* fields = sender_fields();
    ui::key_set_add(key_f10);
    text::setup_txt_ui("t5-2-1-ui", prompt_colour, 1);
    ui::disp_field_set(fields);
    const ui::FieldKeyHook kept = ui::get_fld_key_hook();
    ui::set_fld_key_hook(letter_key_hook);
    int16_t index = 0;
    int key = 0;
    for (;;) {
        key = ui::do_field_set(fields, index);
        const int missing = key == key_f10 ? missing_sender_field() : -1;
        if (missing < 0) break;
        tell_missing();
        index = static_cast<int16_t>(missing);
    }
    ui::key_set_remove(key_f10);
    display::cursor_move(25, 80);
    ui::set_fld_key_hook(kept);
    return key;
}

} // namespace

const ui::Field* sender_fields() {
    static std::array<ui::Field, sender_field_count + 1> fields;
    fields = make_fields();
    return fields.data();
}

int fund_and_letter(int code) {
    const bool portfolio = code == portfolio_mode_code;
    section5_page_start(PageOrder::no_pause, tall_page_box, portfolio);
    ui::key_set_remove(f9);

    int result = ui::key_space;
    // Section 4 opens the picker whatever is wanted here.
    const bool picker = portfolio || section5_state().literature[0] != 0;
    if (picker) result = fund_category_menu(portfolio);
    if (portfolio || result != ui::key_space) return result;

    if (picker) ui::panel_draw(tall_page_box, page_colour, 0);
    text::show_node("t5-2-1");
    const int key = edit_sender_form();
    if (key != key_f10) return key;
    display::cell_fill(0, 3, 80, 22, ' ', page_background);
    ui::panel_draw(tall_page_box, page_colour, 0);
    return build_letter("letter-ui");
}

} // namespace sections
