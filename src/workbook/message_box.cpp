#include "workbook/message_box.h"

#include "base/keyboard.h"

namespace workbook {

// Until the box is drawn, a message only waits for its key.
int message_box(const char*, int key) {
    for (;;) {
        int k = ui::key_read();
        if (k == 32 || k == key) return k;
    }
}

} // namespace workbook
