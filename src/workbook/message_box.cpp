/*
 * Shows a text node in a framed box and waits for Space or the caller's key, refusing other keys.
 * The inner block bounds the life of the saved areas, so the screen is already restored when the
 * key is returned.
 */
#include "workbook/message_box.h"

#include "base/keyboard.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/dialog_screen.h"
#include "workbook/text_boxes.h"

namespace workbook {

int message_box(const char* node, int key) {
    int pressed = 0;
    {
        // Saved before anything is drawn, since these cells are what comes back.
        const SavedArea under_box(message_area);
        const SavedArea under_prompt(prompt_area);
        prompt_reset();
        ui::text_box(message_area, message_attribute, ui::frame_double);
        node_in_box(node, message_area, 1, message_attribute);
        ui::key_flush();
        while ((pressed = ui::nav_key_read()) != ui::key_space && pressed != key)
            if (pressed != ui::nav_nothing) ui::key_refuse();   // an overlay closed on nothing is no key
    }
    return pressed;
}

} // namespace workbook
