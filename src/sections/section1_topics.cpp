/*
 * Runs the four topic screens. Each one enters graphics, marks its topic as seen, draws a first
 * page and waits for keys, with Space bringing the second page. Topics 1 to 3 pass that page as a
 * function to two_page_keys, while topic 4 has a loop of its own because Space and F3 follow other
 * rules there. Pictures and the graph sequence are held by local objects, so returning from a key
 * loop frees them whichever key ended it.
 */
#include "sections/section1_topics.h"

#include "base/keyboard.h"
#include "display/animation.h"
#include "display/screen_picture.h"
#include "sections/section1_menu.h"
#include "sections/section1_screens.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

#include <functional>

namespace sections {

namespace {

using namespace section1;

constexpr int base_pace = 50, base_effect = 9;
constexpr int step_ms = 500;
constexpr int row_step_ms = 250, row_blinks = 3;
constexpr int callout1_wait_s = 2, callout2_wait_s = 5;

// The pictures a topic loads on entry and frees whichever way it is left.
class Loaded {
public:
    // If the load yields nothing, the pointer stays empty and show draws nothing, so the topic
    // carries on without the picture.
    explicit Loaded(const char* name) : picture_(display::scp_load(name)) {}
    void show(int pace, int effect) const { show_loaded(picture_.get(), pace, effect); }

private:
    display::PicturePtr picture_;
};

// The keys of topics 1 to 3: Space shows the second page and, on it, leaves; F3 opens
// the footnote; Esc and a jump code leave; `own` may take a key of the topic's own.
int two_page_keys(const std::function<void()>& second_page, const ui::Box& help, const ui::Box& saved,
                  const char* help_node, const std::function<bool(int)>& own = {}) {
    bool page2 = false;
    key_loop_start();
    for (;;) {
        const int key = ui::nav_key_read();
        switch (key) {
        case ui::key_space:
            // The second Space is the result of the whole topic, just as Esc or a jump code is.
            if (page2) return key;
            second_page();
            page2 = true;
            break;
        case ui::key_f3: f3_help(help, saved, help_node); break;
        case ui::key_esc: return key;
        default:
            // The topic's own handler goes first, since leaves_with would sound the error for a
            // key it does not know. An empty function is tested for because calling one throws.
            if (own && own(key)) break;
            if (leaves_with(key)) return key;
            break;
        }
    }
}

// The old row is redrawn in the normal style before the number changes, then the new one in the
// highlighted style. Adding the row count before the remainder makes a step of -1 from row 0 land
// on the last row.
void move_row(int& row, int step) {
    text::show_node("setup_row_norm");
    show_numbered("row%d", row);
    row = (row + step + topic1_row_count) % topic1_row_count;
    text::show_node("setup_row_high");
    show_numbered("row%d", row);
}

} // namespace

int section1_topic1(int) {
    enter_graphics();
    section1_set_topic_visited(0);
    show_picture("111base.scp", base_pace, base_effect);
    for (int k = 1; k <= 5; ++k) {
        show_numbered("sec1a_%d", k);
        ui::key_pause(row_step_ms);
        // Nodes are numbered from 1 and the table of boxes from 0: "sec1a_1" goes with entry 0.
        ui::box_blink(topic1_row_items[k - 1], 0, row_step_ms, row_blinks);
    }
    ui::key_pause(step_ms);
    text::show_node("sec1a_6");
    clear(topic1_note_clear);
    text::show_node("sec1a_7");
    text::ui_line_setup("sec1a_ui", &topic1_tab_page1);

    // Held here and captured by reference, so the position lasts from one arrow key to the next.
    // Row 0 counts as current from the start: the first Down redraws it as normal and highlights
    // row 1.
    int row = 0;
    return two_page_keys(
        [] {
            clear(topic1_page2_clear);
            text::show_node("sec1a_8");
            // The same area is cleared a second time because the two texts of this page follow
            // each other in one place.
            clear(topic1_page2_clear);
            text::show_node("sec1a_9");
            text::ui_line_setup("sec1a2_ui", &topic1_tab_page2);
        },
        topic1_help_box, topic1_help_saved, "sec1a_f3",
        [&row](int key) {
            // Returning false passes the key on to leaves_with; true means it has been used up.
            if (key != ui::key_up && key != ui::key_down) return false;
            move_row(row, key == ui::key_up ? -1 : 1);
            return true;
        });
}

int section1_topic2(int) {
    enter_graphics();
    section1_set_topic_visited(1);
    // Loaded on entry though first shown on the second page. The page function captures them by
    // reference, which holds because two_page_keys calls it only before returning.
    const Loaded chart("1122a.scl"), note("1122b.scl");
    show_picture("112base.scp", base_pace, base_effect);
    ui::key_pause(step_ms);
    text::show_node("sec1b_1");
    ui::key_pause(step_ms);
    ui_line_close("sec1b_ui");

    return two_page_keys(
        [&] {
            clear(topic2_text_clear);
            clear(page2_prompt_clear);
            ui::key_pause(step_ms);
            chart.show(30, 20);
            ui::key_pause(step_ms);
            note.show(50, 1);
            ui::key_pause(step_ms);
            text::show_node("sec1b_2");
            ui::key_pause(step_ms);
            text::ui_line_setup("sec1b2_ui", &topic2_tab_page2);
        },
        topic2_help_box, topic2_help_saved, "sec1b_f3");
}

int section1_topic3(int) {
    enter_graphics();
    section1_set_topic_visited(2);
    // All three stay loaded until the topic is left: the first is shown on page one, the other two
    // on page two.
    const Loaded sources("113base1.scl"), total("1130.scl"), shares("1132.scl");
    show_picture("113base.scp", base_pace, base_effect);
    ui::key_pause(step_ms);
    text::show_node("sec1c_1");
    ui::key_pause(step_ms);
    sources.show(500, 1);
    ui::key_pause(step_ms);
    // The prompt node is the one topic 2 uses, so a change to it shows in both topics.
    ui_line_close("sec1b_ui");

    return two_page_keys(
        [&] {
            clear(page2_prompt_clear);
            ui::key_pause(step_ms);
            total.show(50, 9);
            ui::key_pause(step_ms);
            shares.show(500, 1);
            ui::key_pause(step_ms);
            text::show_node("sec1c_2");
            ui::key_pause(step_ms);
            text::ui_line_setup("sec1c2_ui", &topic3_tab_page2);
        },
        topic3_help_box, topic3_help_saved, "sec1c_f3");
}

namespace {

// A call-out in two parts on the same framed box, then the screen under it again.
void callout(const ui::Box& box, const char* first, const char* second) {
    // Grabbed before the frame is drawn. Framing the box again between the two nodes gives the
    // second text a box of its own, and the grabbed picture takes the whole call-out away at the
    // end.
    display::PicturePtr under(ui::box_grab(box));
    text::gfx_frame_box(box);
    text::show_node(first);
    text::gfx_frame_box(box);
    text::show_node(second);
    if (under) {
        text::picture_show(under.get(), 0, 0);
        under.reset();
    }
}

// Ties loading and freeing of the shared sequence to a scope. The reference is bound before the
// constructor body uses it, and copying is ruled out because each copy would free the same
// sequence once more.
struct GraphSequence {
    display::AnimSequence& sequence = display::anim_sequence(display::AnimId::sec1_graph);
    GraphSequence() { display::cga_anim_load(sequence); }
    ~GraphSequence() { display::cga_anim_kill(sequence); }
    GraphSequence(const GraphSequence&) = delete;
    GraphSequence& operator=(const GraphSequence&) = delete;
};

} // namespace

int section1_topic4(int) {
    enter_graphics();
    section1_set_topic_visited(3);
    const Loaded start("1142a.scl");
    const GraphSequence graph;
    {
        // The inner block frees the base picture before the key loop, which has no use for it.
        // Showing it a second time covers the first text before the second one is drawn.
        const Loaded base("114base.scp");
        base.show(base_pace, base_effect);
        text::show_node("sec1d_1");
        base.show(base_pace, base_effect);
        text::show_node("sec1d_2");
    }
    text::ui_line_setup("sec1d_ui");

    bool page2 = false;
    key_loop_start();
    for (;;) {
        const int key = ui::nav_key_read();
        switch (key) {
        case ui::key_space:
            // Here a second Space is refused instead of ending the topic, so only Esc or a jump
            // code leaves.
            if (page2) {
                ui::key_refuse();
                break;
            }
            clear(page2_prompt_clear);
            ui::key_pause(step_ms);
            start.show(50, 10);
            ui::key_wait_timed(callout1_wait_s, ui::key_space);
            callout(topic4_callout1, "sec1d_space", "sec1d_space2");
            // The frames come between the call-outs on purpose: the first has already put its
            // background back and cannot cover them, and the second grabs a screen that includes
            // the finished graph.
            for (int frame = 1; frame <= 7; ++frame) display::cga_anim_show_frame(graph.sequence, frame);
            ui::key_wait_timed(callout2_wait_s, ui::key_space);
            callout(topic4_callout2, "sec1d_space3", "sec1d_space4");
            text::ui_line_setup("sec1d_ui2");
            // Set once the whole sequence has run; from here on F3 opens the footnote and Space is
            // refused.
            page2 = true;
            break;
        case ui::key_f3:
            // The footnote belongs to the second page alone, unlike in topics 1 to 3, where F3
            // works on both.
            if (!page2) {
                ui::key_refuse();
                break;
            }
            f3_help(topic4_help_box, topic4_help_saved, "sec1d_f3");
            break;
        case ui::key_esc: return key;
        default:
            if (leaves_with(key)) return key;
            break;
        }
    }
}

} // namespace sections
