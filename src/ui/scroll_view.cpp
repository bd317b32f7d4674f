#include "ui/scroll_view.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

constexpr int text_mode = 0;
constexpr int help_row = 23, help_rows_kept = 2, screen_columns = 80;
constexpr uint8_t help_fill_attribute = 0x90;
constexpr int step_start = -1, step_close = -2;

// One view: where it stands, the rendered text and how far it is scrolled.
struct View {
    int x = 0, y = 0, w = 0, h = 0;
    int bw = 0;                      // the buffer width
    bool wide = false;               // a buffer width was given: Left and Right scroll
    int shown_width = 0;
    int n = 0, i = 0;                // scroll row and column
    int largest = 0;                 // the largest scroll row
    ScrollBar bar = nullptr;
    uint8_t bar_attribute = 0;
    display::CellRecordPtr buffer;
    display::CellRecordPtr saved_help;   // rows 23 and 24 as they were
};

// The view of scroll_view_step, kept between its calls.
struct StepState {
    View view;
    bool open = false;
};
StepState stepped;

void view_free(View& view) {
    view.buffer.reset();
    view.saved_help.reset();
}

// The node rendered into the buffer through the text-mode engine's cell target.
int render(display::CellRecord* buffer, const char* text_node, uint8_t attribute, int shown_width) {
    text::TextModeState& t = text::txt_state();
    text::GfxTextState& g = text::gfx_state();
    display::CellRecord* const kept_target = text::text_target_cells();
    const uint16_t kept_layout = g.layout_type;
    const int16_t kept_left = t.left_margin;
    const uint16_t kept_indent = t.indent_column;

    text::set_text_target_cells(buffer);
    g.layout_type = text::layout_right;   // text mode: flowed into the cells target
    // Lines begin at the buffer's own left edge, whatever margin the screen's text had
    // (a margin of the screen's answer box would squeeze every line after the first).
    t.left_margin = 0;
    t.indent_column = 0;
    t.column = 0;
    t.row = 0;
    t.right_margin = static_cast<int16_t>(shown_width);
    t.attribute = attribute;
    if (text_node) text::show_node(text_node);
    const int lines = t.row;

    text::set_text_target_cells(kept_target);
    g.layout_type = kept_layout;
    t.left_margin = kept_left;
    t.indent_column = kept_indent;
    return lines;
}

View view_start(int x, int y, int w, int h, uint8_t attribute, int bh, int bw, const char* help_node,
                uint8_t help_attribute, const char* text_node, ScrollPrepare prepare, ScrollBar bar,
                uint8_t bar_attribute, int help_rows) {
    display::display_switch(text_mode);
    View v;
    v.x = x;
    v.y = y;
    v.w = w;
    v.h = h;
    v.wide = bw != 0;
    v.bw = bw ? bw : w;
    const int rows = bh ? bh : h;
    v.shown_width = scroll_shown_width(v.bw, bar != nullptr);
    v.bar = bar;
    v.bar_attribute = bar_attribute;

    v.buffer.reset(display::tcp_make_buffer(0, 0, v.bw, rows));
    if (v.buffer) display::tcp_fill(v.buffer.get(), ' ', attribute);
    const int lines = render(v.buffer.get(), text_node, attribute, v.shown_width);
    // A text longer than the buffer scrolls no further than the buffer's last row.
    v.largest = std::min(lines - h + 1, rows - h);
    if (v.buffer) {
        v.buffer->header.set_x(x);
        v.buffer->header.set_y(y);
        if (prepare) prepare(v.buffer.get());
    }

    v.saved_help.reset(display::tcp_get(0, help_row, screen_columns, help_rows_kept));
    display::cell_fill(0, help_row, screen_columns, help_rows_kept, ' ', help_fill_attribute);
    if (help_node) text::setup_txt_ui(help_node, help_attribute, help_rows);
    return v;
}

void view_draw(const View& v) {
    text::cell_record_blit(v.buffer.get(), v.x, v.y, v.shown_width, v.h, v.i, v.n);
    if (v.bar) v.bar(v.buffer.get(), v.h, v.n, v.largest, v.bar_attribute);
}

// Rows 23 and 24 back as they were; the view's records freed.
void view_end(View& v) {
    if (v.saved_help) display::tcp_disp(v.saved_help.get(), 0, display::tcp_plain);
    view_free(v);
}

bool is_scroll_key(int key) {
    return key == key_left || key == key_right || key == key_up || key == key_down || key == key_pgup ||
           key == key_pgdn;
}

// Moves the view for one of the six scrolling keys; false (and nothing moves) at a limit.
bool scroll(View& v, int key) {
    switch (key) {
    case key_left:
        if (!v.wide || v.i < 1) return false;
        --v.i;
        return true;
    case key_right:
        if (!v.wide || v.i >= v.bw - v.w - 1) return false;
        ++v.i;
        return true;
    case key_up:
        if (v.n < 1) return false;
        --v.n;
        return true;
    case key_down:
        if (v.n >= v.largest) return false;
        ++v.n;
        return true;
    case key_pgup:
        if (v.n < 1) return false;
        v.n = std::max(v.n - v.h, 0);
        return true;
    case key_pgdn:
        if (v.n >= v.largest) return false;
        v.n = std::min(v.n + v.h, v.largest);
        return true;
    default: return false;
    }
}

} // namespace

int scroll_view(int x, int y, int w, int h, uint8_t attribute, int bh, int bw, const char* help_node,
                uint8_t help_attribute, const char* text_node, ScrollPrepare prepare, ScrollBar bar,
                uint8_t bar_attribute, int help_rows) {
    View v = view_start(x, y, w, h, attribute, bh, bw, help_node, help_attribute, text_node, prepare, bar,
                        bar_attribute, help_rows);
    view_draw(v);
    int key;
    for (;;) {
        key = nav_key_read();
        if (key == key_esc || key == key_space) {
            if (key_set_has(key)) break;
            key_refuse();
        } else if (is_global_code(key)) {
            key_set_add(key);
            break;
        } else if (is_scroll_key(key)) {
            if (!scroll(v, key)) key_refuse();
        } else if (key != nav_nothing) {
            // Nothing chosen in the overlay leaves the view as it was, without a sound.
            key_refuse();
        }
        view_draw(v);
    }
    view_end(v);
    return key;
}

int scroll_view_any(int x, int y, int w, int h, uint8_t attribute, int bh, int bw, const char* help_node,
                    uint8_t help_attribute, const char* text_node, ScrollPrepare prepare, ScrollBar bar,
                    uint8_t bar_attribute, int help_rows) {
    // The keys the view adds, and which of them the screen allowed already.
    constexpr std::array<int, 7> view_keys = {key_space, key_down, key_up, key_left, key_right, key_pgup, key_pgdn};
    std::array<bool, view_keys.size()> allowed_before{};
    for (std::size_t k = 0; k < view_keys.size(); ++k) {
        allowed_before[k] = key_set_has(view_keys[k]) != 0;
        key_set_add(view_keys[k]);
    }

    View v = view_start(x, y, w, h, attribute, bh, bw, help_node, help_attribute, text_node, prepare, bar,
                        bar_attribute, help_rows);
    view_draw(v);
    int key;
    for (;;) {
        key = nav_key_get();
        if (!is_scroll_key(key)) {
            if (is_global_code(key)) key_set_add(key);
            break;
        }
        if (!scroll(v, key)) key_refuse();
        view_draw(v);
    }
    view_end(v);

    for (std::size_t k = 0; k < view_keys.size(); ++k)
        if (!allowed_before[k]) key_set_remove(view_keys[k]);
    return key;
}

int scroll_view_step(int x, int y, int w, int h, uint8_t attribute, int bh, int bw, const char* help_node,
                     uint8_t help_attribute, const char* text_node, ScrollPrepare prepare, ScrollBar bar,
                     uint8_t bar_attribute, int help_rows, int mode) {
    if (mode == step_start) {
        view_free(stepped.view);
        stepped.view = view_start(x, y, w, h, attribute, bh, bw, help_node, help_attribute, text_node, prepare, bar,
                             bar_attribute, help_rows);
        stepped.open = true;
        view_draw(stepped.view);
        return 0;
    }
    if (mode == step_close) {
        if (stepped.open) view_end(stepped.view);
        stepped = StepState{};
        return step_close;
    }
    if (!stepped.open) return 0;
    // The keys that end a running view have nothing to end here: the caller closes it.
    if (is_scroll_key(mode)) {
        if (!scroll(stepped.view, mode)) key_refuse();
    } else if (mode != key_esc && mode != key_space && !is_global_code(mode) && mode != nav_nothing) {
        key_refuse();
    }
    view_draw(stepped.view);
    return 0;
}

void scroll_view_state_reset() {
    view_free(stepped.view);
    stepped = StepState{};
}

} // namespace ui
