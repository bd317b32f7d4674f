/*
 * Composes the order letter from the shared section 5 state and shows it in a scrolling window.
 * letter_text builds one string with "|" as the line break; letter_viewer has lay_out set it once
 * into a cell record, then copies a slice of 16 rows to the screen on each pass of its key loop.
 * F7 prints the string itself, not the laid-out cells.
 */
#include "sections/section5_letter.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section5_fund_table.h"
#include "sections/section5_page.h"
#include "sections/section5_state.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/printer.h"

#include <algorithm>

namespace sections {

namespace {

constexpr uint8_t letter_prompt_colour = 128, bar_colour = 207;
using ui::key_f7;
using ui::key_left;
using ui::key_right;
using ui::key_pgup;
using ui::key_pgdn;
constexpr int form_feed = 12;

// Built from the bare pointer, so the text ends at the first null character of the entry.
std::string field(int i) { return section5_state().sender[static_cast<std::size_t>(i)].data(); }

// The letter laid out into a cell record 63 columns wide; `last` gets its last line.
display::CellRecordPtr lay_out(const std::string& text, int& last) {
    display::CellRecordPtr cells(display::tcp_make_buffer(0, 0, letter_width, letter_max_lines));
    if (!cells) return nullptr;
    display::tcp_fill(cells.get(), ' ', page_colour);
    text::TextModeState& t = text::txt_state();
    // These settings are shared with other text output, so they are kept here and put back after
    // the layout; otherwise later text would run with the letter's margins.
    const text::TextModeState kept = t;
    t.left_margin = 1;
    t.right_margin = letter_text_right;
    t.indent_column = 1;
    t.line_gap = 0;
    t.char_gap = 0;
    t.space_width = 1;
    text::txt_flow(1, 0, page_colour, text.c_str(), static_cast<int>(text.size()), 0, cells.get());
    // The flow leaves its final row in t, so this must be read before t is restored. It is capped
    // at 199, the last line of a 200-line record.
    last = std::min<int>(t.row, letter_max_lines - 1);
    t = kept;
    cells->header.set_x(letter_column);
    cells->header.set_y(letter_row);
    return cells;
}

void print_letter(const std::string& text) {
    // If the printer is not ready nothing is sent, and the viewer simply goes on.
    if (workbook::printer_ready() != 1) return;
    workbook::print_out(text + static_cast<char>(form_feed));
}

} // namespace

std::string letter_text() {
    const Section5State& s = section5_state();
    std::string l = "|" + field(0) + "||";
    l += field(1) + "|" + field(2) + "|";
    l += field(3);
    // The comma appears only between two filled fields; if either is empty, the other stands
    // without it.
    if (!field(3).empty() && !field(4).empty()) l += ", ";
    l += field(4) + "  " + field(5) + "|";
    l += field(6) + "||";
    l += "Calvora Investor Service Center|";
    for (int i = 0; i < address_line_count; ++i) l += service_address_line(i) + "|";
    l += "|";
    l += "Dear Calvora Investor Service Center:||";
    l += "Please send me information on the following Calvora|";
    l += "mutual funds and services.||";
    // Marked funds count only while the prospectus entry is wanted. Turning that entry off leaves
    // the marks in the state but keeps the funds out of the letter.
    if (s.literature[0]) {
        // The heading stands over the funds marked; with none it would ask for nothing.
        std::string funds;
        for (int c = 0; c < fund_category_count; ++c)
            for (int f = 0; f < fund_counts[static_cast<std::size_t>(c)]; ++f)
                if (s.fund_selected[static_cast<std::size_t>(c)][static_cast<std::size_t>(f)] == 1)
                    funds += "  " + fund_name(c, f) + "|";
        if (!funds.empty()) l += "Mutual Fund Prospectus|" + funds;
    }
    // Starts at 1 because entry 0 is the prospectus entry dealt with above; from there on
    // literature entries and publications share their index.
    for (int p = 1; p <= publication_count; ++p)
        if (s.literature[static_cast<std::size_t>(p)]) l += publication_name(p) + "|";
    // The first of the seven breaks ends the closing line and the other six leave blank lines
    // above the name.
    l += "|Sincerely,|||||||" + field(1) + "||013689";
    return l;
}

// The temporary string lives until letter_viewer returns, so the viewer can hold it by reference.
int build_letter(const char* prompt_node) { return letter_viewer(letter_text(), prompt_node); }

int letter_viewer(const std::string& text, const char* prompt_node) {
    int last = 0;
    // If no record could be made, last stays 0: nothing is drawn and the scroll keys are refused,
    // but printing and leaving still work.
    display::CellRecordPtr cells = lay_out(text, last);
    display::CellRecordPtr prompt(display::tcp_get(prompt_area.x, prompt_area.y, prompt_area.width, prompt_area.height));
    text::txt_clear_bottom(letter_prompt_colour, 1);
    text::setup_txt_ui(prompt_node, letter_prompt_colour, 1);

    // last counts from 0: with last = 39 this is 24, and rows 24 to 39 fill the window. A text
    // shorter than the window gives a negative value, so top stays 0 and Down is refused.
    const int bottom = last - (letter_rows - 1);   // the largest top line
    int top = 0;
    int key = 0;
    for (bool leave = false; !leave;) {
        if (cells) {
            text::cell_record_blit(cells.get(), letter_column, letter_row, letter_width, letter_rows, 0, top);
            ui::viewer_scroll_bar(cells.get(), letter_rows, top, bottom, bar_colour);
        }
        key = ui::nav_key_read();
        bool refused = false;
        switch (key) {
        case ui::key_up:
            if (top > 0) --top;
            else refused = true;
            break;
        case ui::key_down:
            if (top < bottom) ++top;
            else refused = true;
            break;
        case key_pgup:
            // A page step stops at the ends: from 10 Page Up goes to 0, and with bottom 24 Page
            // Down from 20 goes to 24.
            if (top > 0) top = std::max(0, top - letter_rows);
            else refused = true;
            break;
        case key_pgdn:
            if (top < bottom) top = std::min(bottom, top + letter_rows);
            else refused = true;
            break;
        case key_left:
        case key_right:
            refused = true;
            break;
        case key_f7:
            print_letter(text);
            break;
        case ui::key_esc:
            // Escape leaves only while it is in the key set; otherwise it is refused like an
            // unknown key.
            leave = ui::key_set_has(ui::key_esc) != 0;
            refused = !leave;
            break;
        case ui::nav_nothing:
            break;
        default:
            if (is_jump_code(key) && ui::key_set_has(key)) {
                ui::key_set_add(key);
                leave = true;
                break;
            }
            refused = true;
            break;
        }
        if (refused) ui::key_refuse();
    }
    // Only the prompt area is put back; the letter's window stays on the screen for the caller to
    // draw over.
    if (prompt) display::tcp_disp(prompt.get(), 0, display::tcp_plain);
    prompt.reset();
    cells.reset();
    return key;
}

} // namespace sections
