/*
 * Runs the scrolling topic texts and the charts with their series panels, explanation boxes and
 * sub-charts. topic_view and chart_screen both open chart_view for the small chart, and both chart
 * screens hand their key loop to chart_keys, with a callback for the keys they treat differently.
 * The allowed key set is shared state: it decides which help is shown and which keys end a screen,
 * so screens adjust it around nested views. Node text passes through draw_node, which borrows the
 * text engine's shared settings and returns them.
 */
#include "sections/section_charts.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section4_portfolio.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "ui/scroll_view.h"

#include <functional>
#include <string>

namespace sections {

namespace {

using display::CellRecord;

constexpr int help_top_row = 23, help_row_count = 2;
constexpr int two_help_rows = 1, one_help_row = 0;
constexpr int panel_pace = 5, chart_pace = 10;

constexpr const char* topic_help = "t4-4-2-1-ui";
constexpr const char* topic_help_f4 = "t3-4-2-1-ui";
constexpr const char* detail_help = "t4-4-2-1.1-ui";
constexpr const char* sub_chart_help = "t4-4-2-1-4-chart-ui";
constexpr const char* sub_chart_help_f4 = "t3-4-2-1-4-chart-ui";
constexpr const char* chart_screen_help = "t4-4-2-1-chart-ui";
constexpr const char* chart_help_f4 = "t3-4-2-1-chart-ui";
constexpr const char* sub_explanation_help = "t4-4-2-1.3-ui";
constexpr const char* series_setup = "t4-chart-setup";

void clear_box(const ui::Box& b) { display::cell_fill(b.x, b.y, b.width, b.height, ' ', chart_cleared); }
void clear_help_rows() { display::cell_fill(0, help_top_row, 80, help_row_count, ' ', chart_cleared); }

// A panel revealed from its centre outwards.
void panel_reveal(const ui::Box& box, uint8_t attribute, int shadow) {
    const display::CellRecordPtr panel(ui::panel_make(box, attribute, shadow));
    display::tcp_disp(panel.get(), panel_pace, display::tcp_columns_out);
}

// The key was allowed before a screen changed the set: put it back or take it out.
void key_set_restore(int key, bool was_allowed) {
    if (was_allowed) ui::key_set_add(key);
    else ui::key_set_remove(key);
}

bool allowed_jump(int key) { return ui::is_global_code(key) && ui::key_set_has(key); }

// Series `e` in its panel: the set-up node, then the series node in its colour.
void show_series(SeriesColours colours, const char* chart_node, int e) {
    // The colour is set between the two nodes, so the series node starts with it whatever the
    // set-up node left behind. The name is the chart node plus the index: t4-4-2-1-chart with e =
    // 2 gives t4-4-2-1-chart2.
    node_on_screen(series_setup);
    text::txt_state().attribute = colours[static_cast<std::size_t>(e)];
    node_on_screen((std::string(chart_node) + std::to_string(e)).c_str());
}

void step_series(SeriesColours colours, const char* chart_node, int& e, int step) {
    const int n = static_cast<int>(colours.size());
    // Adding n before the remainder keeps the index from going negative. With three series, Up
    // from 0 gives (0 - 1 + 3) % 3 = 2, and Down from 2 gives 0. The span must hold at least one
    // colour, as n is the divisor.
    e = (e + step + n) % n;
    ui::panel_draw(series_box, colours[static_cast<std::size_t>(e)], 0);
    show_series(colours, chart_node, e);
}

// The chart picture, its legend, the series panel and the first series.
void chart_draw(SeriesColours colours, const char* chart_node, const char* chart_picture) {
    display::tcp_show(chart_picture, chart_pace, display::tcp_rows_down);
    node_on_screen((std::string(chart_node) + "-legend").c_str());
    panel_reveal(series_box, colours[0], 1);
    // Index 0 has to agree with the index chart_keys starts from, or the first Up or Down would
    // step from the wrong series.
    show_series(colours, chart_node, 0);
}

// The explanation box until Space: Space, or the allowed jump code that ended it. The
// help rows come back from `rows` and the screen under the box after it.
int explain(const char* explanation_node, const char* help_node, const CellRecord* rows) {
    // The 0 goes with the shadowless panel below; topic_view saves its detail box with 1 because
    // that one is drawn with a shadow.
    display::CellRecordPtr under(ui::box_save(explanation_box, 0));
    panel_reveal(explanation_box, chart_panel, 0);
    node_on_screen(explanation_node);
    text::setup_txt_ui(help_node, chart_help, two_help_rows);
    int key;
    for (;;) {
        key = ui::nav_key_read();
        if (key == ui::key_space || allowed_jump(key)) break;
        if (key != ui::nav_nothing) ui::key_refuse();
    }
    // The box ends at row 16, so the picture saved under it does not hold help rows 23 and 24,
    // which the explanation's own help has replaced.
    display::tcp_disp(rows, 0, display::tcp_plain);
    display::tcp_disp(under.get(), panel_pace, display::tcp_columns_in);
    under.reset();
    return key;
}

// The portfolio builder over the chart, which comes back afterwards.
int builder_over_chart() {
    // All 80 by 25 cells are kept, so the chart returns whatever the builder drew. The callers end
    // the chart only if the builder's key is an allowed jump code.
    display::CellRecordPtr screen(display::tcp_get(0, 0, 80, 25));
    const int key = portfolio_builder();
    display::tcp_disp(screen.get(), 0, display::tcp_plain);
    screen.reset();
    return key;
}

// Target and layout belong to the text engine's shared state, so both are saved, set for this one
// node and put back; otherwise later text would go to the wrong place or take the wrong layout. A
// null record means the screen.
void draw_node(display::CellRecord* record, const char* node, int layout) {
    text::GfxTextState& g = text::gfx_state();
    CellRecord* const kept_target = text::text_target_cells();
    const uint16_t kept_layout = g.layout_type;
    text::set_text_target_cells(record);
    g.layout_type = static_cast<uint16_t>(layout);
    text::show_node(node);
    text::set_text_target_cells(kept_target);
    g.layout_type = kept_layout;
}

// What a chart screen does with a key of its own.
enum class ChartKey { not_mine, go_on, ends };

// The keys both chart screens share: Up and Down step through the series, F3 opens the
// explanation, 176 is nothing chosen, an allowed jump code ends the chart, any other key
// sounds; `own` is asked first about every other key (F4, Esc, Space, F5 differ).
int chart_keys(SeriesColours colours, const char* chart_node, const char* explanation_node,
               const char* explanation_help_node, const CellRecord* rows,
               const std::function<ChartKey(int key, int& result)>& own) {
    // The index is local to each call, so a sub-chart opened from here starts at its own first
    // series, and the outer index still matches the panel that chart_view brings back.
    int e = 0;
    ui::key_flush();
    for (;;) {
        const int key = ui::nav_key_read();
        switch (key) {
        case ui::key_up:
        case ui::key_down: step_series(colours, chart_node, e, key == ui::key_up ? -1 : 1); continue;
        case key_f3: {
            const int k = explain(explanation_node, explanation_help_node, rows);
            if (k != ui::key_space) return k;
            continue;
        }
        case ui::nav_nothing: continue;
        default: break;
        }
        // Preset to the key, so a callback can end the screen without writing to it: Esc returns
        // as Esc, while F4 can replace it with the builder's code.
        int result = key;
        switch (own(key, result)) {
        case ChartKey::ends: return result;
        case ChartKey::go_on: continue;
        case ChartKey::not_mine: break;
        }
        if (allowed_jump(key)) return key;
        ui::key_refuse();
    }
}

} // namespace

void node_into_cells(CellRecord* record, const char* node) { draw_node(record, node, text::layout_right); }
void node_on_screen(const char* node) { draw_node(nullptr, node, text::layout_paragraph); }

int section_title(const char* title_node) {
    // Background and title are put together off screen and shown in one go. Without a buffer the
    // screen stays as it was, and the result is 0 either way.
    const display::CellRecordPtr record(display::tcp_make_buffer(0, 0, 80, 25));
    if (!record) return 0;
    display::tcp_fill(record.get(), ' ', chart_cleared);
    node_into_cells(record.get(), title_node);
    display::tcp_disp(record.get(), 0, display::tcp_plain);
    return 0;
}

int topic_view(SeriesColours colours, const char* text_node, const char* detail_node,
               const char* explanation_node, const char* chart_node, const char* chart_picture) {
    // Both are read before the loop changes the set. F4 in the set picks the help node, lets F4
    // end the topic and decides whether Space is withdrawn for the chart.
    const bool f4_allowed = ui::key_set_has(key_f4) != 0;
    const bool space_allowed = ui::key_set_has(ui::key_space) != 0;
    // No shadow: the panel reaches column 78, and a shadow would pass the screen's edge.
    ui::panel_draw(topic_panel_box, chart_panel, 0);

    int result = 0;
    for (bool done = false; !done;) {
        ui::key_flush();
        const bool had_f3 = ui::key_set_has(key_f3) != 0, had_f5 = ui::key_set_has(key_f5) != 0;
        // F3 and F5 are added just for the reading of the text. They are restored before the key
        // is handled, so the detail box and the chart start from the caller's set.
        ui::key_set_add(key_f3);
        ui::key_set_add(key_f5);
        const int key = ui::scroll_view_any(topic_view_x, topic_view_y, topic_view_w, topic_view_h, chart_panel,
                                            view_buffer_rows, 0, f4_allowed ? topic_help_f4 : topic_help,
                                            chart_help, text_node, nullptr, ui::viewer_scroll_bar,
                                            chart_highlight, two_help_rows);
        key_set_restore(key_f3, had_f3);
        key_set_restore(key_f5, had_f5);

        switch (key) {
        case key_f3: {
            display::CellRecordPtr under(ui::box_save(detail_box, 1));
            panel_reveal(detail_box, chart_panel, 1);
            // Space is allowed for the detail box even if the caller had it switched off;
            // afterwards it returns to its state on entry.
            ui::key_set_add(ui::key_space);
            const int k = ui::scroll_view(detail_view_x, detail_view_y, detail_view_w, detail_view_h, chart_panel,
                                          view_buffer_rows, 0, detail_help, chart_help, detail_node, nullptr,
                                          ui::viewer_scroll_bar, chart_highlight, one_help_row);
            display::tcp_disp(under.get(), panel_pace, display::tcp_columns_in);
            under.reset();
            key_set_restore(ui::key_space, space_allowed);
            if (ui::is_global_code(k)) {
                result = k;
                done = true;
            }
            break;
        }
        case key_f4:
            if (f4_allowed) {
                result = key;
                done = true;
            } else {
                ui::key_refuse();
            }
            break;
        case key_f5: {
            // The chart is left with Space alone: Esc, and Space where F4 does not lead
            // on, belong to the topic again afterwards.
            const bool had_esc = ui::key_set_has(ui::key_esc) != 0;
            ui::key_set_remove(ui::key_esc);
            // With F4 not allowed and Space allowed, Space goes out here, chart_view adds it for
            // its own loop and removes it again, and the restore below puts it back. With F4
            // allowed, this function leaves Space alone.
            if (!f4_allowed) ui::key_set_remove(ui::key_space);
            const int k = chart_view(colours, chart_node, chart_picture, sub_chart_help, two_help_rows,
                                     explanation_node, sub_explanation_help);
            if (k == ui::key_space) {
                if (!f4_allowed) key_set_restore(ui::key_space, space_allowed);
                key_set_restore(ui::key_esc, had_esc);
            } else {
                result = k;
                done = true;
            }
            break;
        }
        case ui::key_esc:
        case ui::key_space:
            result = key;
            done = true;
            break;
        case ui::nav_nothing:
            break;
        default:
            if (ui::is_global_code(key)) {
                result = key;
                done = true;
            } else {
                ui::key_refuse();
            }
            break;
        }
    }
    // Whichever key ended the topic, rows 3 to 24 are cleared; the title rows 0 to 2 stay.
    clear_help_rows();
    clear_box(middle_box);
    return result;
}

int chart_view(SeriesColours colours, const char* chart_node, const char* chart_picture, const char* help_node,
               int help_rows, const char* explanation_node, const char* explanation_help_node) {
    const bool f4_allowed = ui::key_set_has(key_f4) != 0;
    display::CellRecordPtr screen(display::tcp_get(0, 0, 80, 25));
    clear_box(middle_box);
    chart_draw(colours, chart_node, chart_picture);
    text::setup_txt_ui(f4_allowed ? sub_chart_help_f4 : help_node, chart_help, help_rows);
    // Taken after the help is written, because explain uses these two rows to put the chart's help
    // back.
    display::CellRecordPtr rows(display::tcp_get(0, help_top_row, 80, help_row_count));
    // Space is the way out of the chart, so it is allowed while the loop runs and withdrawn at the
    // end if the caller did not have it.
    const bool had_space = ui::key_set_has(ui::key_space) != 0;
    ui::key_set_add(ui::key_space);

    const int result = chart_keys(
        colours, chart_node, explanation_node, explanation_help_node, rows.get(), [](int key, int& out) {
            switch (key) {
            case key_f4:
                out = builder_over_chart();
                return allowed_jump(out) ? ChartKey::ends : ChartKey::go_on;
            // An Esc that is not allowed is passed over without a sound, since go_on skips the
            // refusal.
            case ui::key_esc: return ui::key_set_has(ui::key_esc) ? ChartKey::ends : ChartKey::go_on;
            case ui::key_space: return ChartKey::ends;
            default: return ChartKey::not_mine;
            }
        });
    rows.reset();
    display::tcp_disp(screen.get(), 0, display::tcp_plain);
    screen.reset();
    if (!had_space) ui::key_set_remove(ui::key_space);
    return result;
}

int chart_screen(SeriesColours colours, const char* chart_node, const char* chart_picture,
                 const char* explanation_node, const char* explanation_help_node, SeriesColours sub_colours,
                 const char* sub_explanation_node, const char* sub_chart_node, const char* sub_chart_picture) {
    const bool f4_allowed = ui::key_set_has(key_f4) != 0;
    chart_draw(colours, chart_node, chart_picture);
    text::setup_txt_ui(f4_allowed ? chart_help_f4 : chart_screen_help, chart_help, two_help_rows);
    display::CellRecordPtr rows(display::tcp_get(0, help_top_row, 80, help_row_count));

    const int result = chart_keys(
        colours, chart_node, explanation_node, explanation_help_node, rows.get(), [&](int key, int& out) {
            switch (key) {
            case key_f4:
                // The result still holds the key itself, so the caller receives the F4 code and
                // the builder is not opened here.
                if (f4_allowed) return ChartKey::ends;
                out = builder_over_chart();
                return allowed_jump(out) ? ChartKey::ends : ChartKey::go_on;
            case ui::key_esc: return ChartKey::ends;
            case key_f5: {
                const bool had_esc = ui::key_set_has(ui::key_esc) != 0;
                // With Esc withdrawn, chart_view ends only with Space or a jump code. Space means
                // back to this chart, which chart_view has already put back on the screen, so Esc
                // regains its state and the loop goes on.
                ui::key_set_remove(ui::key_esc);
                out = chart_view(sub_colours, sub_chart_node, sub_chart_picture, sub_chart_help, two_help_rows,
                                 sub_explanation_node, sub_explanation_help);
                if (out != ui::key_space) return ChartKey::ends;
                key_set_restore(ui::key_esc, had_esc);
                return ChartKey::go_on;
            }
            default: return ChartKey::not_mine;
            }
        });
    rows.reset();
    clear_help_rows();
    return result;
}

namespace {
// The three chart topics share this detail and explanation; their texts, colours and pictures come
// from the ChartTopic.
constexpr const char* chart_topic_detail = "t4-4-2-1.1";
constexpr const char* chart_topic_explanation = "t4-4-2-1.3";
constexpr const char* chart_topic_explanation_help = "t4-4-2-1.3-ui";
} // namespace

int chart_topic_text(const ChartTopic& t) {
    return topic_view(t.sub_colours, t.text, chart_topic_detail, chart_topic_explanation, t.sub_chart,
                      t.sub_picture);
}

int chart_topic_screen(const ChartTopic& t) {
    return chart_screen(t.colours, t.chart, t.chart_picture, chart_topic_explanation, chart_topic_explanation_help,
                        t.sub_colours, chart_topic_explanation, t.sub_chart, t.sub_picture);
}

} // namespace sections
