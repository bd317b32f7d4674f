#include "ui/scroll_view.h"

#include "base/keyboard.h"

namespace ui {

// Until the view is drawn, it shows nothing and ends at the first key.
int scroll_view(int, int, int, int, uint8_t, int, int, const char*, uint8_t, const char*,
                ScrollPrepare, ScrollBar, uint8_t, int) {
    return key_read();
}

int scroll_view_any(int, int, int, int, uint8_t, int, int, const char*, uint8_t,
                    const char*, ScrollPrepare, ScrollBar, uint8_t, int) {
    return key_read();
}

int scroll_view_step(int, int, int, int, uint8_t, int, int, const char*, uint8_t,
                     const char*, ScrollPrepare, ScrollBar, uint8_t, int, int mode) {
    return mode == -2 ? -2 : 0;
}

} // namespace ui
