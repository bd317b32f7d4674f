// The line editor of one field: the keys of the edit, typed characters, and the text
// handed back for the next edit.
#include "ui/edit_field.h"
#include "ui/edit_field_fatal.h"
#include "ui/edit_field_keys.h"

#include "base/sound.h"
#include "base/video.h"
#include "base/keyboard.h"

#include <cmath>
#include <cstring>
#include <string>

namespace ui {

namespace {

void error_sound() { display::sound_effect(display::sound_error, 1); }

constexpr int keypad_character = 256;            // Alt + keypad code: 256 + the byte
constexpr int cp437_first = 128, cp437_last = 254;  // the letters and signs beyond ASCII

// The character that `key` puts into the text of this field, or -1 when it is none. A
// text field also takes the characters of code page 437 beyond ASCII, which are typed
// with Alt on the keypad (names such as "Muñoz"); 255 is a blank that looks like none.
int character_of(const Field& f, int key) {
    if (f.text_flag != 0 && key >= keypad_character + cp437_first && key <= keypad_character + cp437_last)
        return key - keypad_character;
    if (key < 0 || key > 255) return -1;
    if (key >= '0' && key <= '9') return key;
    if (f.text_flag != 0 && key >= 32 && key <= 126) return key;
    if (key == '.' && fld_is_real(f.type)) return key;
    return key == ',' && (f.flags & fld_commas) ? key : -1;
}

// The whole number the text starts with, leading spaces skipped.
double integer_part(const char* text) {
    while (*text == ' ') ++text;
    double v = 0.0;
    for (; *text >= '0' && *text <= '9'; ++text) v = v * 10.0 + (*text - '0');
    return v;
}

} // namespace

int edit_line(const Field* table, int index, char* text, int16_t& cursor) {
    const Field& f = table[index];
    const int width = f.width;
    std::vector<char> buffer = field_text_alloc(width, "fatal memory error detected in function 'edit_line'\n");
    char* work = buffer.data();
    const std::string original(text, strnlen(text, static_cast<std::size_t>(width)));
    std::memcpy(work, original.data(), original.size());

    const bool numeric = f.text_flag == 0;
    const bool real = fld_is_real(f.type);
    const bool textual = fld_is_textual(f.type);
    const auto attr = f.edit_attr;

    int pos = cursor;
    if (pos >= width) pos = width - 1;
    for (int i = static_cast<int>(std::strlen(work)); i < pos; ++i) work[i] = ' ';

    const auto draw = [&](int first, int last) { fld_draw(f.row, f.column, work, first, last, pos, attr); };
    // Closes the gap at i; the terminator at `width` keeps the end zero.
    const auto remove_at = [&](int i) { std::memmove(work + i, work + i + 1, static_cast<std::size_t>(width - i)); };
    // Left and Right move within the text with -3, and with -4 in a text-type field.
    const auto moves_cursor = [&](int value) { return value == nav_cursor || (value == nav_auto && textual); };

    draw(0, width - 1);
    fld_cursor_shape();

    int key = 0;
    for (bool done = false; !done;) {
        if (pos < 0 || pos > width - 1) field_fatal("Error detected in internal function 'edit_line'\n");
        display::cursor_move(f.row, f.column + pos);
        key = fld_key_read();
        const int len = static_cast<int>(std::strlen(work));

        switch (key) {
        case fk_ctrl_d:
            std::memset(work, 0, static_cast<std::size_t>(width));
            pos = 0;
            draw(0, width - 1);
            break;
        case fk_backspace:
            if (pos == 0) break;
            if (pos == width - 1 && work[pos]) {
                remove_at(pos);
                draw(pos, pos);
            } else {
                --pos;
                remove_at(pos);
                draw(pos, width - 1);
            }
            break;
        case fk_del:
            remove_at(pos);
            draw(pos, width - 1);
            break;
        case fk_ctrl_home:
            std::memmove(work, work + pos, static_cast<std::size_t>(width + 1 - pos));
            pos = 0;
            draw(0, width - 1);
            break;
        case fk_ctrl_end:
            std::memset(work + pos, 0, static_cast<std::size_t>(width - pos));
            draw(pos, width - 1);
            break;
        case fk_home: pos = 0; break;
        case fk_end: pos = len == width ? width - 1 : len; break;
        case fk_ctrl_left:
            if (pos > 0) {
                int p = pos - 1;
                while (p > 0 && work[p] == ' ') --p;
                while (p > 0 && work[p - 1] != ' ') --p;
                pos = p;
            }
            break;
        case fk_ctrl_right:
            if (len > 0) {
                int p = pos;
                while (p < len && work[p] != ' ') ++p;
                while (p < len && work[p] == ' ') ++p;
                pos = p >= len ? len - 1 : p;
            }
            break;
        case fk_left:
            if (f.left == nav_off) break;
            if (moves_cursor(f.left)) {
                if (pos > 0) --pos;
                break;
            }
            done = true;
            break;
        case fk_right:
            if (f.right == nav_off) break;
            if (moves_cursor(f.right)) {
                if (pos < width - 1) {
                    if (!work[pos]) work[pos] = ' ';   // stepping past the end extends the text
                    ++pos;
                }
                break;
            }
            done = true;
            break;
        case fk_up: done = f.up != nav_off; break;
        case fk_down: done = f.down != nav_off; break;
        case fk_tab: done = f.tab != nav_off; break;
        case fk_backtab: done = f.backtab != nav_off; break;
        case fk_enter: done = f.enter != nav_off; break;
        case fk_esc:
            if (!(f.flags & fld_keep_on_esc)) {
                std::memset(work, 0, static_cast<std::size_t>(width));
                std::memcpy(work, original.data(), original.size());
            }
            done = true;
            break;
        case fk_ins:
            set_insert_mode(!insert_mode());
            fld_cursor_shape();
            break;
        default: {
            const int character = character_of(f, key);
            if (character < 0) {
                if (key_set_has(key)) done = true;
                else error_sound();
                break;
            }
            // A new number replaces the old one.
            const bool cleared = numeric && pos == 0;
            if (cleared) std::memset(work, 0, static_cast<std::size_t>(width));
            if (insert_mode())   // the last cell's character is lost
                std::memmove(work + pos + 1, work + pos, static_cast<std::size_t>(width - 1 - pos));
            if (static_cast<int>(std::strlen(work)) == width && pos == width - 1) error_sound();
            work[pos] = static_cast<char>(character);
            // The integer part of a real number stays within width - decimals - 1 digits.
            if (numeric && real && integer_part(work) >= std::pow(10.0, width - f.decimals - 1)) {
                error_sound();
                work[pos] = '.';
            }
            if (cleared) draw(0, width - 1);
            else if (insert_mode()) draw(pos, static_cast<int>(std::strlen(work)) - 1);
            else draw(pos, pos);
            if (pos < width - 1) ++pos;
            break;
        }
        }
    }

    int len = static_cast<int>(std::strlen(work));
    while (len > 1 && work[len - 1] == ' ') work[--len] = '\0';
    cursor = static_cast<int16_t>(pos == 0 ? 0 : len);
    std::memcpy(text, work, static_cast<std::size_t>(len) + 1);
    return key;
}

} // namespace ui
