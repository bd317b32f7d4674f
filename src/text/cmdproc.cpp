/*
 * Runs resource text line by line: show_node fetches the lines of a node and do_text drops
 * comments, passes dot-commands to EXEC_COMMAND and gives the rest to the layout code of the
 * current display mode. Commands mostly change shared text state that later text lines read, so
 * the order of lines in a node decides how its text looks. The targets and answer values sit in
 * one file-wide record. A target has to be set before the lines that should draw into it are run.
 */
#include "text/cmdproc.h"

#include "text/command_names.h"
#include "text/commands.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

#include "data/resource.h"
#include "base/video.h"
#include "base/console.h"
#include "pc/machine.h"
#include "base/keyboard.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace text {

namespace {

// Both targets are borrowed pointers: nothing here frees them, so a target must outlive the text
// lines drawn into it.
struct CmdprocOwner {
    display::Picture* target_picture = nullptr;
    display::CellRecord* target_cells = nullptr;
    int answer_count = 0;
    int correct_answer = 0;
};
CmdprocOwner state;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The -1 for other characters, the terminator included, is what lets hex_escapes stop at the end
// of a string.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of ".%s %d": blanks, an optional sign and decimal digits; 0 when there are
// none. The values go into 16-bit fields, signed or not: beyond -32768..65535 they stop
// at its ends, so that no sum the commands make (a pen plus a step, YFPOS's offset)
// leaves the int range.
constexpr long command_value_min = -32768, command_value_max = 65535;

// strtol skips the blanks after the name and stops at the first character that is no digit, so
// "20abc" gives 20. A number too large for long comes back as the end of its range and is then
// limited like the others: 70000 gives 65535, -40000 gives -32768.
int command_value(const char* p) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return 0;
    if (v > command_value_max) return static_cast<int>(command_value_max);
    if (v < command_value_min) return static_cast<int>(command_value_min);
    return static_cast<int>(v);
}

bool graphics_mode() { return display::video_state().display_mode != 0; }

// ALIGN stores its number unchecked, so a bad layout type surfaces here, at the next text line.
// The key wait keeps the message readable before the program ends.
[[noreturn]] void layout_fault() {
    frame::console_printf("Error in function do_text in cmdproc\n");
    ui::key_read();
    pc::machine_exit(layout_fault_status);
}

// `line` is the text as read and `copy` the same text with its hex escapes replaced; the layout
// type decides which of the two is drawn.
void text_line_graphics(const char* line, const char* copy) {
    const GfxTextState& g = gfx_state();
    display::Picture* const target = state.target_picture;
    switch (g.layout_type) {
    case layout_paragraph: gfx_paragraph(copy, nullptr); break;
    // Takes `line`, so an escape such as \x41 stays four characters here, where the paragraph and
    // centred layouts get "A".
    case layout_right: gfx_right(g.right_margin, g.pen_y, g.colour, line, nullptr); break;
    case layout_centre:
        gfx_centre(g.left_margin, g.right_margin, g.pen_y, g.colour, copy, nullptr);
        gfx_newline();
        break;
    case layout_target_paragraph:
    case layout_target_paragraph2: gfx_paragraph(copy, target); break;
    case layout_target_centre:
    case layout_target_centre2:
        gfx_centre(g.left_margin, g.right_margin, g.pen_y, g.colour, copy, target);
        gfx_newline();
        break;
    case layout_target_right: gfx_right(g.right_margin, g.pen_y, g.colour, line, target); break;
    default: layout_fault();
    }
}

// An empty line is a line break whatever the layout type. The test sees the text after
// hex_escapes, so a line that starts with \x00 counts as empty too.
void text_line_text_mode(const char* copy) {
    if (copy[0] == '\0') {
        txt_newline();
        return;
    }
    const TextModeState& t = txt_state();
    switch (gfx_state().layout_type) {
    case layout_paragraph: txt_paragraph(copy, nullptr); break;
    // The number that right-aligns in graphics mode selects the cells target here.
    case layout_right: txt_paragraph(copy, state.target_cells); break;
    case layout_centre: txt_centre(t.left_margin, t.right_margin, t.row, t.attribute, copy, t.flags, nullptr); break;
    default: break;   // other layouts show nothing in text mode
    }
}

} // namespace

int show_node(const char* name) {
    if (!data::res_find(name)) return 0;
    // One buffer serves the whole node, so each line must be finished with before the next is read
    // over it.
    std::array<char, line_buffer_size> line{};
    while (data::res_getline(line.data(), line.size())) do_text(line.data());
    return 1;
}

int do_text(const char* line) {
    if (line[0] == '#') return 0;
    if (line[0] == '.') {
        EXEC_COMMAND(line);
        return 0;
    }
    std::array<char, line_buffer_size> copy{};
    // At most 511 bytes are copied into the zero-filled buffer, so the copy stays terminated even
    // when a longer line is passed in.
    const std::size_t length = strnlen(line, line_buffer_size - 1);
    std::memcpy(copy.data(), line, length);
    hex_escapes(copy.data());
    if (graphics_mode())
        text_line_graphics(line, copy.data());
    else
        text_line_text_mode(copy.data());
    return 0;
}

// The display mode is looked up at each command, so the same line can act on either text state.
void EXEC_COMMAND(const char* line) {
    // ".%s %d": the name is the run of non-blank characters after the point (blanks
    // before it are skipped), at most command_name_max of them.
    const char* p = line[0] == '.' ? line + 1 : line;
    while (is_blank(*p)) ++p;
    // Zero-filled and one longer than the longest name, so the name is terminated for the message
    // below.
    std::array<char, command_name_max + 1> name{};
    std::size_t n = 0;
    while (*p && !is_blank(*p) && n < static_cast<std::size_t>(command_name_max))
        name[n++] = upper_ascii(*p++);
    // Parsing starts where the name stopped, so a blank must part the two: ".LM 20" is LM with 20,
    // but ".LM20" is the unknown name LM20 and ends the program.
    const int value = command_value(p);

    const CommandName* command = command_find(std::string_view(name.data(), n));
    if (!command) {
        frame::console_printf("Command %s NOT FOUND\n", name.data());
        pc::machine_exit(command_fault_status);
    }
    if (graphics_mode())
        command_graphics(command->kind, value);
    else
        command_text(command->kind, value);
}

// An escape of three or four characters shrinks to one byte, so `out` never overtakes `in`. "\x41"
// becomes "A", "\x4G" becomes byte 4 and "G", and "\xG" stays as it is.
void hex_escapes(char* s) {
    char* out = s;
    for (const char* in = s; *in;) {
        const char c = *in++;
        if (c == '\\' && (in[0] == 'x' || in[0] == 'X') && hex_digit(in[1]) >= 0) {
            int v = hex_digit(in[1]);
            in += 2;
            // A third hexadecimal digit is ordinary text: "\x414" gives "A4".
            if (hex_digit(in[0]) >= 0) v = v * 16 + hex_digit(*in++);
            *out++ = static_cast<char>(v);
            continue;
        }
        *out++ = c;
    }
    *out = '\0';
}

void set_text_target_picture(display::Picture* picture) { state.target_picture = picture; }
display::Picture* text_target_picture() { return state.target_picture; }
void set_text_target_cells(display::CellRecord* record) { state.target_cells = record; }
display::CellRecord* text_target_cells() { return state.target_cells; }

int answer_count() { return state.answer_count; }
int correct_answer() { return state.correct_answer; }
// Kept as 16 bits, so 40000 reads back as -25536.
void store_answer_count(int value) { state.answer_count = static_cast<int16_t>(value); }
void store_correct_answer(int value) { state.correct_answer = static_cast<int16_t>(value); }

void cmdproc_state_reset() { state = CmdprocOwner{}; }

} // namespace text
