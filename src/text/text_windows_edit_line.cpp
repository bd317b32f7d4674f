// The one-line editor of the text windows: a text longer than its window scrolls with
// the cursor; two masks choose which keys act and which of them end the edit.
#include "text/text_windows.h"

#include "base/sound.h"
#include "ui/edit_field.h"
#include "ui/edit_field_fatal.h"
#include "ui/edit_field_keys.h"
#include "base/keyboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace text {

namespace {

enum class KeyUse { off, active, ending };

void error_sound() { display::sound_effect(display::sound_error, 1); }

} // namespace

int new_edit_line(int row, int column, char* text, int view_width, int max_length, int attribute,
                  int attribute2, uint16_t keys, uint16_t ending) {
    (void)attribute2;   // the field reader of the edit fields takes no attribute
    max_length = std::max(max_length, 0);
    view_width = std::max(view_width, 0);
    const auto use = [&](uint16_t bit) {
        if (!(keys & bit)) return KeyUse::off;
        return (ending & bit) ? KeyUse::ending : KeyUse::active;
    };
    const bool printable = use(edit_printable) != KeyUse::off;

    // A zeroed working copy with room for the window past the end of the text.
    const int start_length = static_cast<int>(std::strlen(text));
    std::vector<char> buffer(static_cast<std::size_t>(std::max(start_length, max_length) + view_width) + 2, '\0');
    char* work = buffer.data();
    std::memcpy(work, text, static_cast<std::size_t>(start_length));

    int cursor = start_length;
    int offset = 0;
    ui::fld_cursor_shape();

    int key = 0;
    for (bool done = false; !done;) {
        if (cursor - offset > view_width) offset = cursor - view_width;
        if (cursor < offset) offset = cursor;
        // Characters offset .. offset + view width land in the cells from `column` on.
        ui::fld_draw(row, column - offset, work, offset, offset + view_width, cursor, attribute);
        if (cursor < 0 || cursor > max_length)
            ui::field_fatal("Error detected in internal function 'new_edit_line'\ncurpos: %d\n", cursor);

        key = ui::fld_key_read();
        const int length = static_cast<int>(std::strlen(work));
        const auto erase_at = [&](int i) {
            std::memmove(work + i, work + i + 1, static_cast<std::size_t>(length - i));
        };
        const auto move = [&](uint16_t bit, int step) {
            const KeyUse u = use(bit);
            if (u == KeyUse::ending) {
                done = true;
            } else if (u == KeyUse::active) {
                const int to = cursor + step;
                if (to < 0 || to > length) error_sound();
                else cursor = to;
            }
        };
        const auto end_or_refuse = [&](uint16_t bit) {
            if (use(bit) == KeyUse::ending) done = true;
            else error_sound();
        };

        switch (key) {
        case ui::fk_backspace:
            if (cursor > 0) erase_at(--cursor);
            break;
        case ui::fk_del:
            if (cursor < length) erase_at(cursor);
            break;
        case ui::fk_home: cursor = 0; break;
        case ui::fk_end: cursor = length; break;
        case ui::fk_ins:
            ui::set_insert_mode(!ui::insert_mode());
            ui::fld_cursor_shape();
            break;
        case ui::fk_left: move(edit_left, -1); break;
        case ui::fk_right: move(edit_right, +1); break;
        case ui::fk_down: end_or_refuse(edit_down); break;
        case ui::fk_up: end_or_refuse(edit_up); break;
        case ui::fk_tab: end_or_refuse(edit_tab); break;
        case ui::fk_backtab: end_or_refuse(edit_backtab); break;
        case ui::fk_enter: end_or_refuse(edit_enter); break;
        case ui::fk_esc: done = true; break;
        default: {
            bool accepted = false;
            if (key >= 32 && key <= 126) {
                if (printable) {
                    accepted = true;
                } else if (key >= '0' && key <= '9') {
                    accepted = true;
                } else if (key == '.' && use(edit_point) != KeyUse::off) {
                    accepted = std::strchr(work, '.') == nullptr;   // one decimal point
                }
            }
            if (!accepted) {
                if (ui::key_set_has(key)) done = true;
                else error_sound();
                break;
            }
            int len = length;
            if (!printable && cursor == 0) {   // the numeric mode: a new number replaces the old
                std::memset(work, 0, static_cast<std::size_t>(len));
                len = 0;
            }
            if (ui::insert_mode()) {
                if (len >= max_length) {
                    error_sound();
                    break;
                }
                std::memmove(work + cursor + 1, work + cursor, static_cast<std::size_t>(len - cursor) + 1);
                work[cursor++] = static_cast<char>(key);
                break;
            }
            if (cursor >= len && len >= max_length) {   // nothing to replace and no room to extend
                error_sound();
                break;
            }
            work[cursor] = static_cast<char>(key);
            if (cursor == len) len++;
            // A full text keeps the cursor on its last character.
            if (cursor + 1 < max_length || len < max_length) ++cursor;
            break;
        }
        }
    }

    int length = static_cast<int>(std::strlen(work));
    while (length > 1 && work[length - 1] == ' ') work[--length] = '\0';
    std::memcpy(text, work, static_cast<std::size_t>(length) + 1);
    return key;
}

} // namespace text
