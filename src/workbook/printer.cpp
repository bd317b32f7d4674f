#include "workbook/printer.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "dos/critical_error.h"
#include "pc/dos.h"

#include <cstdint>
#include <memory>
#include <new>

namespace workbook {

namespace {

constexpr int margin = 5;
constexpr char line_mark = '|';
constexpr uint8_t box_line = 196;           // a horizontal box-drawing line ...
constexpr uint8_t box_line_printed = '-';   // ... which the printer may not have
constexpr int16_t flag_not_ready = 255;
constexpr int16_t flag_given_up = 1;       // the critical-error box was answered with Esc

constexpr int dialog_column = 20, dialog_row = 8, dialog_width = 40, dialog_height = 8;
constexpr int dialog_save_bytes = 2 + 2 * dialog_width * dialog_height;   // 642
constexpr int text_column = 24, first_row = 10, second_row = 12;
constexpr uint8_t dialog_attribute = 15;

constexpr const char* first_question[2] = {"Is your printer attached and", " ready for printing (Y/N) ?"};
constexpr const char* retry_question[2] = {"       Error printing.", " Do you wish to try again (Y/N) ?"};

int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

} // namespace

int printer_ready() {
    int ready = printer_dialog(0) == 'Y';
    while (ready && printer_status() != 0) {
        ready = printer_dialog(1) == 'Y';
        if (ready) dos::printer_error_flag() = 0;
    }
    return ready;
}

int printer_status() {
    int16_t& flag = dos::printer_error_flag();
    const int16_t remembered = flag;
    flag = -1;   // a critical error during the query is kept quietly
    bool ready = false;
    if (pc::dos::ioctl_output_ready(pc::dos::prn_handle, ready) != pc::dos::ok) ready = false;
    if (flag == -1) {
        flag = remembered;
        if (!ready) flag = flag_not_ready;
    }
    return flag;
}

int printer_dialog(int retry) {
    std::unique_ptr<uint8_t[]> saved(new (std::nothrow) uint8_t[dialog_save_bytes]);
    if (!saved) return -1;
    display::cell_save(dialog_column, dialog_row, dialog_width, dialog_height, saved.get());
    display::cell_fill(dialog_column, dialog_row, dialog_width, dialog_height, ' ', dialog_attribute);
    display::cell_frame(dialog_column, dialog_row, dialog_width, dialog_height, 0, dialog_attribute);
    const char* const* lines = retry ? retry_question : first_question;
    display::cell_write(lines[0], dialog_attribute, first_row, text_column);
    display::cell_write(lines[1], dialog_attribute, second_row, text_column);
    int key = 0;
    for (;;) {
        key = upper(ui::key_read());
        if (key == 'Y' || key == 'N' || key == ui::key_esc) break;
        ui::key_refuse();
    }
    display::cell_restore(dialog_column, dialog_row, dialog_width, dialog_height, saved.get());
    return key;
}

int print_char(int character) {
    int16_t& flag = dos::printer_error_flag();
    if (flag != 0) return 'N';
    uint8_t byte = static_cast<uint8_t>(character);
    if (byte == box_line) byte = box_line_printed;
    uint16_t done = 0;
    // A failure the critical-error handler saw comes back as the flag; one DOS only
    // reports (an error code, a byte not taken) must stop the output too, or the rest
    // of the text would print with a gap in it.
    if ((pc::dos::write(pc::dos::prn_handle, &byte, 1, done) != pc::dos::ok || done != 1) && flag == 0)
        flag = flag_not_ready;
    return flag == 0 ? 'Y' : 'N';
}

void print_spaces(int count) {
    for (int i = 0; i < count; ++i) print_char(' ');
}

std::string printer_bytes(std::string_view text) {
    std::string out(margin, ' ');
    for (const char c : text) {
        if (c == line_mark) {
            out += '\n';
            out += '\r';
            out.append(margin, ' ');
        } else {
            out += static_cast<uint8_t>(c) == box_line ? static_cast<char>(box_line_printed) : c;
        }
    }
    return out;
}

void print_text(std::string_view text) {
    for (const char c : printer_bytes(text)) print_char(static_cast<uint8_t>(c));
}

int print_out(std::string_view text) {
    for (;;) {
        print_text(text);
        const int16_t flag = dos::printer_error_flag();
        if (flag == 0) return 1;
        if (flag == flag_given_up) return 0;   // Esc at the critical-error box: the user stopped it
        // Cut short without a word so far: ask, as the printer question does.
        do {
            if (printer_dialog(1) != 'Y') return 0;
            dos::printer_error_flag() = 0;
        } while (printer_status() != 0);
    }
}

} // namespace workbook
