#include "sections/section5_sender.h"

#include "base/keyboard.h"
#include "base/video.h"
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

// Keys of the form come through the navigation overlay; a topic chosen there ends it.
int letter_key_hook() {
    const int key = ui::nav_key_read();
    if (is_jump_code(key) && ui::key_set_has(key)) ui::key_set_add(key);
    return key;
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
    const int key = ui::do_field_set(fields, index);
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
    const bool picker = section5_state().literature[0] != 0;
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
