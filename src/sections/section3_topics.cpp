/*
 * Runs section 3's first three topics as fixed sequences on the text screen: draw, pause, show a
 * node, wait for a key. All three begin with first_page, which also sets the topic's seen flag,
 * and the key that ends a topic is its return value. time_horizon is the long one: it flashes
 * labels and rows of its picture by changing their colours in place, so the order of lit and plain
 * paints decides what stays highlighted.
 */
#include "sections/section3_topics.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section3_screen.h"
#include "sections/section3_state.h"
#include "ui/boxes.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <array>
#include <cstdint>

namespace sections {

namespace {


constexpr int flash_count = 5;
constexpr int goals_hold_seconds = 10, timeout_code = 32;
constexpr uint8_t label_plain = 0x4F, label_lit = 0xF4;

// The first page of a topic: the field, the title, the main panel and the node.
void first_page(int topic, const char* title, const char* node, const char* prompt) {
    s3_text_screen();
    // The flag is set before the page is read, so leaving at once with Esc still counts the topic
    // as seen.
    section3_state().topics[static_cast<std::size_t>(topic)] = 1;
    s3_clear();
    s3_title(title);
    ui::panel_draw(s3_main_panel, s3_panel, 1);
    s3_pause();
    s3_show(node);
    s3_pause();
    s3_prompt(prompt);
}

// Cells of the picture recoloured together; each flash shows `lit`, then `plain`.
struct Stripe {
    ui::Box box;
    uint8_t lit;
    uint8_t plain;
};

template <std::size_t N>
void paint(const std::array<Stripe, N>& stripes, bool lit) {
    for (const Stripe& s : stripes) ui::box_recolour(s.box, lit ? s.lit : s.plain);
}

// Five rounds with two pauses of 500 ms come to 5 seconds if the pauses run in full. The last
// paint is plain, so a caller that wants the cells to stay lit must paint them lit afterwards.
template <std::size_t N>
void flash(const std::array<Stripe, N>& stripes) {
    for (int i = 0; i < flash_count; ++i) {
        paint(stripes, true);
        s3_pause();
        paint(stripes, false);
        s3_pause();
    }
}

constexpr std::array<Stripe, 2> column_labels = {{{s3_short_label, label_lit, label_plain},
                                                  {s3_long_label, label_lit, label_plain}}};
// The retirement rows of the picture's list of goals, then the others.
constexpr std::array<Stripe, 2> retirement_rows = {{{{4, 12, 19, 2}, 0xF3, 0x3F}, {{4, 14, 19, 1}, 0x0F, 0xF0}}};
// Together with retirement_rows these cover rows 7 to 15 once each: 7 to 11 and 15 here, 12 to 14
// there.
constexpr std::array<Stripe, 4> other_rows = {{{{4, 7, 19, 2}, 0x0F, 0xF0},
                                               {{4, 9, 19, 2}, 0xF3, 0x3F},
                                               {{4, 11, 19, 1}, 0x0F, 0xF0},
                                               {{4, 15, 19, 1}, 0xF3, 0x3F}}};

// The note over the picture until Space; 0 after Space, else the global code that ended it.
int horizon_note() {
    // The panel covers rows 10 to 23, so the saved cells do not include the prompt on row 24,
    // which is cleared and set again separately.
    display::CellRecordPtr under(ui::box_save(s3_horizon_note_panel, 0));
    ui::panel_draw(s3_horizon_note_panel, s3_panel, 0);
    s3_clear_prompt();
    s3_show("t3-2-2.1f3");
    s3_prompt("t3-2-2.1f3-ui");
    for (;;) {
        const int key = s3_read();
        // A global code leaves the whole topic, so the page under the note is not put back; Space
        // is the way that restores it.
        if (s3_allowed_jump(key)) return key;
        if (key == ui::key_space) break;
    }
    display::tcp_disp(under.get(), 0, display::tcp_plain);
    under.reset();
    s3_prompt("t3-2-2.1-ui");
    return 0;
}

} // namespace

int risk_tolerance(int) {
    first_page(0, " Risk Tolerance ", "t3-2-1", "t3-2-1-ui");
    const int key = s3_wait();
    if (key != ui::key_space) return key;
    s3_clear_prompt();
    ui::panel_draw(s3_main_panel, s3_panel, 0);
    s3_pause();
    s3_show("t3-2-1.1");
    s3_prompt("t3-2-1.3-ui");
    return s3_wait();
}

int time_horizon(int) {
    first_page(1, " Time Horizon ", "t3-2-2", "t3-2-2-ui");
    if (const int key = s3_wait(); key != ui::key_space) return key;

    // The picture of goals and their horizons, with the words below it.
    s3_clear_prompt();
    display::CellRecordPtr picture(display::tcp_load("3221.tcl"));
    if (picture) {
        display::tcp_disp(picture.get(), 0, display::tcp_plain);
        s3_pause();
        display::cell_fill(picture->x() + picture->width(), picture->y() + picture->height() - 2, 2, 4, ' ',
                           s3_field);
    } else {
        s3_pause();
    }
    ui::panel_draw(s3_lower_panel, s3_panel, 1);
    s3_pause();
    s3_show("t3-2-2.1");
    s3_pause();
    flash(column_labels);
    // The flashing left the labels plain; they are lit again here and stay so while the page is
    // read.
    paint(column_labels, true);
    s3_pause();
    s3_pause();
    s3_prompt("t3-2-2.1-ui");
    picture.reset();

    for (bool reading = true; reading;) {
        const int key = s3_read();
        if (key == ui::key_f3) {
            // Zero means the note was closed with Space and reading goes on; any other code ends
            // the topic.
            if (const int code = horizon_note()) return code;
        } else if (key == ui::key_esc) {
            return key;
        } else if (key == ui::key_space) {
            reading = false;
        } else if (s3_allowed_jump(key)) {
            return key;
        }
    }

    // Retirement is a long-term goal twice over.
    paint(column_labels, false);
    s3_clear_prompt();
    ui::panel_draw(s3_lower_panel, s3_panel, 0);
    s3_show("t3-2-2.3");
    s3_pause();
    flash(retirement_rows);
    paint(retirement_rows, true);
    s3_pause();
    // The result is dropped: a key and the end of the hold both lead on to the other goals.
    ui::key_wait_timed(goals_hold_seconds, timeout_code);
    paint(retirement_rows, false);

    // The other goals, with shorter horizons of their own.
    ui::panel_draw(s3_lower_panel, s3_panel, 0);
    s3_show("t3-2-2.5");
    s3_pause();
    flash(other_rows);
    s3_prompt("t3-2-2.5-ui");
    return s3_wait();
}

int diversification(int) {
    first_page(2, " The Benefit of Diversification ", "t3-2-3", "t3-2-3-ui");
    return s3_wait();
}

} // namespace sections
