// The edit state that outlives a form (insert mode, key hook), one field's edit and the
// form loop.
#include "ui/edit_field.h"

#include "base/video.h"
#include "base/console.h"
#include "ui/edit_field_fatal.h"
#include "base/keyboard.h"

#include <cstring>

namespace ui {

namespace {

struct EditFieldState {
    bool insert = true;
    FieldKeyHook key_hook = nullptr;
};
EditFieldState state;

} // namespace

void set_fld_key_hook(FieldKeyHook hook) { state.key_hook = hook; }
FieldKeyHook get_fld_key_hook() { return state.key_hook; }
int fld_key_read() { return state.key_hook ? state.key_hook() : key_read(); }

bool insert_mode() { return state.insert; }
void set_insert_mode(bool on) { state.insert = on; }
void fld_cursor_shape() { display::cursor_set_shape(state.insert ? display::cursor_underline : display::cursor_block); }

void edit_field_state_reset() { state = EditFieldState{}; }

int edit_field(const Field* table, int index) {
    const Field& f = table[index];
    std::vector<char> text = field_text_alloc(f.width, "fatal memory error detected in function 'edit_field'\n");
    // Only the first `width` bytes become spaces; the zero after them stays as the terminator.
    std::memset(text.data(), ' ', static_cast<std::size_t>(f.width));
    if (f.type == fld_centred) {
        // The stored text carries its centring; the edit starts from its first character.
        const char* var = static_cast<const char*>(f.variable);
        while (*var == ' ') ++var;
        int i = 0;
        // Bounded by the width so that the terminator still fits: a stored "   Ann" in a field of
        // width 8 is edited as "Ann".
        for (; i < f.width && var[i]; ++i) text[i] = var[i];
        text[i] = '\0';
    } else {
        var_to_buf(f, text.data());
    }
    if (f.entry_hook) f.entry_hook(text.data());

    // Kept across the rounds below: edit_line leaves its next start position here, so a text the
    // exit hook sends back is resumed there.
    int16_t cursor = 0;
    int key = 0;
    int verdict = 0;
    for (;;) {
        key = edit_line(table, index, text.data(), cursor);
        const int next = next_field(table, index, key);
        if (!f.exit_hook) break;
        // The hook sees the text before it is stored. Verdict 0 edits the same text again, 27
        // leaves the variable as it was, and other values store the text. Without a hook the first
        // ending key stores it.
        verdict = f.exit_hook(text.data(), index, next, key, f);
        if (verdict != 0) break;
    }
    if (verdict != 27) buf_to_var(f, text.data());
    return key;
}

int do_field_set(const Field* table, int16_t& index) {
    const int count = field_count(table);
    int key = 0;
    for (;;) {
        // Tested every round, because a field's own navigation value is passed on unchecked and
        // may lie past the table's end.
        if (index < 0 || index >= count) {
            frame::console_printf("Bad field number: %d in do_field_set()\n", index);
            index = 0;
        }
        key = edit_field(table, index);
        const int next = next_field(table, index, key);
        // Redrawn from the variable, so a text that was not stored disappears from the screen.
        disp_normal_field(table[index]);
        if (next >= 0) {
            index = static_cast<int16_t>(next);
            continue;
        }
        if (next == nav_leave) break;
        // A negative value other than nav_leave names no field, for example nav_cursor given as
        // the Enter value.
        field_fatal("fatal_error in do_field_set(), new_ndx == %d\n", next);
    }
    return key;
}

} // namespace ui
