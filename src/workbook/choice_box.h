// The box of three choices that the save and the Escape dialogs show: a question, three
// items of which one is highlighted, and a prompt line; the screen, the text window, the
// text colour and the cursor position come back when it goes.
#pragma once
#include "base/video.h"
#include "text/text_mode.h"
#include "workbook/dialog_screen.h"

namespace workbook {

struct ChoiceNodes {
    const char* prompt_line;
    const char* question;
    const char* items[3];
};

class ChoiceBox {
public:
    static constexpr int item_count = 3;

    explicit ChoiceBox(const ChoiceNodes& nodes);
    ~ChoiceBox();
    ChoiceBox(const ChoiceBox&) = delete;
    ChoiceBox& operator=(const ChoiceBox&) = delete;

    int selected() const { return selected_; }
    void highlight();           // the selected item in the highlight colour
    void mark_chosen();         // the selected item in the colour of a choice made
    // Up and Down move the selection round the three items: true when `key` was one.
    bool move(int key);
    // A digit 1..3 selects its item (as Enter then chooses it): true when `key` was one.
    bool pick(int key);
    void show_prompt_line();    // again, after a dialog of its own has cleared it

private:
    void show_item(int item, uint8_t attribute);

    const ChoiceNodes nodes_;
    const text::TextModeState kept_text_;
    int kept_row_ = 0, kept_column_ = 0;
    int selected_ = 0;
    // Saved after the cursor was read; drawn back after the destructor body.
    SavedArea under_box_;
    SavedArea under_prompt_;
};

} // namespace workbook
