#include "ui/navigation.h"

#include "base/keyboard.h"

namespace ui {

// Until the overlay is drawn, F9 chooses nothing.
int nav_key_read() {
    int key = key_read();
    if (key == key_f9 || (key >= 193 && key <= 215)) return nav_nothing;
    return key;
}

int nav_key_get() {
    key_flush();
    for (;;) {
        int key = nav_key_read();
        if (key_set_has(key)) return key;
        if (key != nav_nothing) key_refuse();
    }
}

} // namespace ui
