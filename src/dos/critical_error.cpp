/*
 * Shows a failed DOS operation in a framed box over the current screen and turns the user's key
 * into the answer DOS expects. crit_install prepares the save-under picture in advance, so the
 * handler itself allocates no picture while an error is pending. For an error that is not quiet,
 * crit_handler fills two lines of the shared box, saves and covers the screen by the graphics or
 * the text route, waits for a key and puts the screen back. Bit 15 of AX selects the disk or the
 * printer flag, which carries the outcome to the callers.
 */
#include "dos/critical_error.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/primitives.h"
#include "display/screen_picture.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/memory.h"

#include <cstdio>
#include <cstring>

namespace dos {

namespace {

constexpr int box_x = 56, box_y = 60, box_width = 225, box_height = 66;
// The last pixels inside the box: 56 + 225 - 1 = 280 and 60 + 66 - 1 = 125. They must change
// together with the position and size above.
constexpr int box_right = 280, box_bottom = 125;
// Cell 7 starts at pixel 56, so the first and last text lines reach past the saved area, which
// spans rows 60 to 125. Those lines are blank, and a space drawn with exclusive-or changes no
// pixel.
constexpr int graphics_row = 7, graphics_column = 7;   // BIOS text cells of the graphics box
constexpr int text_row = 7, text_column = 24;
constexpr int saved_cells = 29;                        // a line and the cell after it
constexpr uint8_t text_attribute = 0xCF;
constexpr uint8_t teletype_colour = 0x81;              // colour 1 drawn with exclusive-or
constexpr int answer_ignore = 0, answer_retry = 1, answer_fail = 3;

// All 16 entries must exist, because fill_in indexes with the low four bits of the error code;
// codes 13 to 15 show an empty line.
constexpr const char* error_names[16] = {
    "Write protect error", "Bad unit error", "Not ready error", "Bad command error",
    "Data check error", "Command form error", "Data seek error", "Unknown medium type",
    "Sector not found", "Out of paper error", "Data write failure", "Data read failure",
    "General failure", "", "", "",
};

using Line = std::array<char, crit_box_width + 1>;
using Box = std::array<Line, crit_box_lines>;

// Edges go in cells 1 and 26, text starts at cell 3. Text of up to 22 characters stays clear of
// the right edge, and the untouched last element remains the terminating zero.
constexpr Line make_line(char edge, char fill, const char* text) {
    Line l{};
    for (int i = 0; i < crit_box_width; ++i) l[i] = ' ';
    if (edge) {
        l[1] = edge;
        l[crit_box_width - 2] = edge;
    }
    for (int i = 2; fill && i < crit_box_width - 2; ++i) l[i] = fill;
    for (int i = 0; text && text[i]; ++i) l[3 + i] = text[i];
    return l;
}

constexpr char full_block = static_cast<char>(219), upper_half = static_cast<char>(223),
               lower_half = static_cast<char>(220);

struct State {
    int16_t disk_flag = 0;
    int16_t printer_flag = 0;
    display::Picture* save_under = nullptr;
    Box box = {
        make_line(0, 0, nullptr),
        make_line(full_block, upper_half, nullptr),
        make_line(full_block, 0, nullptr),
        make_line(full_block, 0, nullptr),
        make_line(full_block, 0, nullptr),
        make_line(full_block, 0, "Press SPACEBAR to try "),
        make_line(full_block, 0, "again, or ESC to stop."),
        make_line(full_block, lower_half, nullptr),
        make_line(0, 0, nullptr),
    };
};
State state;

// Writes exactly 22 characters of text into line `line` of the box, from its fourth cell.
void set_text(int line, const char* text) {
    char padded[23];
    std::snprintf(padded, sizeof padded, "%-22.22s", text);
    // The terminating zero of `padded` is left out: in cell 25 it would end the line before its
    // right edge.
    std::memcpy(state.box[line].data() + 3, padded, 22);
}

// The direction is judged from the error code alone: write protect, out of paper and write failure
// count as writing, the rest as reading.
bool writing(uint16_t error) { return error == 0 || error == 9 || error == 10; }

void fill_in(uint16_t error, uint16_t ax, const uint8_t* header) {
    set_text(2, error_names[error & 0x0F]);
    char line[40];
    const char* kind = writing(error) ? "writing" : "reading";
    if ((ax & 0x8000) == 0) {
        // Drive numbers start at 0 for A, so AX 0x0002 gives drive C.
        std::snprintf(line, sizeof line, "while %s drive %c:", kind, 'A' + (ax & 0xFF));
    } else {
        // "while " and the 16-character operation field; the device name, without its
        // trailing spaces and with a colon, goes over that field from its ninth character.
        std::snprintf(line, sizeof line, "while %-16s", kind);
        // A DOS device header keeps the name in 8 space-padded bytes at offset 10. "PRN" with five
        // spaces is cut to length 3 and yields "while writing PRN:".
        int length = 8;
        while (length > 0 && header[10 + length - 1] == ' ') --length;
        char* name = line + 6 + 8;
        std::memcpy(name, header + 10, static_cast<std::size_t>(length));
        name[length] = ':';
        name[length + 1] = '\0';
    }
    set_text(3, line);
}

int picture_offset(int row, int byte_column) {
    return display::screen_addr(row, byte_column, 1);
}

// Copies the box area of the graphics screen into the save-under picture, or back.
void move_save_under(bool to_screen) {
    display::Picture* p = state.save_under;
    const uint16_t segment = display::video_state().segment;
    const int row_bytes = p->header.row_bytes();
    const int first_column = p->header.x() / 4;
    const int rows = p->header.height();
    // Saving and restoring walk the same offsets in the same order, so each byte returns to the
    // place it came from.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < row_bytes; ++c) {
            const std::size_t at = static_cast<std::size_t>(r) * row_bytes + c;
            if (at >= p->data_size) return;
            const auto offset = static_cast<uint16_t>(picture_offset(p->header.y() + r, first_column + c));
            if (to_screen) pc::poke(segment, offset, p->data[at]);
            else p->data[at] = pc::peek(segment, offset);
        }
}

// BIOS teletype output advances the cursor, so function 02h sets the position before function 0Eh
// writes each character.
void teletype_at(int row, int column, char c) {
    pc::Regs r;
    r.ah(0x02);
    r.bh(0);
    r.dh(static_cast<uint8_t>(row));
    r.dl(static_cast<uint8_t>(column));
    pc::int86(0x10, r);
    pc::Regs t;
    t.ah(0x0E);
    t.al(static_cast<uint8_t>(c));
    t.bl(teletype_colour);
    pc::int86(0x10, t);
}

void show_graphics() {
    // The save must come before the fill, or the picture would hold the box instead of the screen
    // beneath it.
    if (state.save_under) move_save_under(false);
    display::rect_fill(2, box_x, box_y, box_right, box_bottom);
    for (int line = 0; line < crit_box_lines; ++line)
        for (int i = 0; i < crit_box_width; ++i)
            teletype_at(graphics_row + line, graphics_column + i, state.box[line][i]);
}

void restore_graphics() {
    // Without a save-under picture the old pixels are lost, and the area is only filled over.
    if (state.save_under) move_save_under(true);
    else display::rect_fill(0, box_x, box_y, box_right, box_bottom);
}

using SavedCells = std::array<std::array<uint8_t, 2 + 2 * saved_cells>, crit_box_lines>;

void show_text(SavedCells& saved) {
    for (int line = 0; line < crit_box_lines; ++line) {
        display::cell_save(text_column, text_row + line, saved_cells, 1, saved[line].data());
        display::cell_write(state.box[line].data(), text_attribute, text_row + line, text_column);
    }
}

void restore_text(const SavedCells& saved) {
    for (int line = 0; line < crit_box_lines; ++line)
        display::cell_restore(text_column, text_row + line, saved_cells, 1, saved[line].data());
}

int wait_space_or_esc() {
    // Drops keys typed before the box appeared, so that they cannot answer it unseen.
    ui::key_flush();
    for (;;) {
        const int key = ui::key_read();
        if (key == ui::key_space || key == ui::key_esc) return key;
    }
}

} // namespace

void crit_install() {
    // A repeated call keeps the existing picture. If making it fails, the pointer stays null and
    // the box still works, without restoring what it covered.
    if (!state.save_under) state.save_under = display::scp_make(box_x, box_y, box_width, box_height);
    pc::dos::set_break_handler(crit_break);
    pc::dos::set_critical_handler(crit_handler);
}

int crit_handler(uint16_t error, uint16_t ax, const uint8_t* device_header) {
    const bool device = (ax & 0x8000) != 0;
    int16_t& flag = device ? state.printer_flag : state.disk_flag;
    if (flag == -1) {
        // AX 0x0002 is kept as 0x00FD. The flag is then no longer -1, so another error opens the
        // box unless the caller asks for quiet again.
        flag = static_cast<int16_t>(ax ^ 0x00FF);
        return answer_ignore;
    }
    fill_in(error, ax, device_header);

    const bool graphics = display::video_state().display_mode == 1;
    SavedCells saved{};
    if (graphics) show_graphics();
    else show_text(saved);
    const int key = wait_space_or_esc();
    if (graphics) restore_graphics();
    else restore_text(saved);

    // A retry leaves the flag as it was; only giving up sets it to 1.
    if (key == ui::key_space) return answer_retry;
    flag = 1;
    // The low byte of the DOS version is the major number, and the fail answer exists from DOS 3
    // on; older systems get ignore.
    return (pc::dos::version() & 0xFF) >= 3 ? answer_fail : answer_ignore;
}

bool crit_break() { return true; }

int16_t& disk_error_flag() { return state.disk_flag; }
int16_t& printer_error_flag() { return state.printer_flag; }

const std::array<std::array<char, crit_box_width + 1>, crit_box_lines>& crit_box() { return state.box; }

void crit_state_reset() {
    state.disk_flag = 0;
    state.printer_flag = 0;
    if (state.save_under) display::scp_kill(state.save_under);
    state.save_under = nullptr;
}

} // namespace dos
