#include "ui/file_menu.h"

#include "pc/dos.h"
#include "text/text_windows.h"
#include "ui/scroll_menu.h"

#include <cstring>
#include <memory>

namespace ui {

namespace {

constexpr uint8_t prompt_attribute = 0x8F;
constexpr uint8_t normal_files = 0;   // no directories, hidden or system files

struct ListFree {
    void operator()(MenuItem* list) const { mnu_free(list); }
};

} // namespace

int file_mnu(const Box& box, uint8_t attribute, uint8_t highlight, const char* pattern, char* result,
             const char* prompt_node) {
    pc::dos::FindData dta{};
    if (pc::dos::find_first(pattern, normal_files, dta) != pc::dos::ok) return 0;
    // The list is freed also when a fault of the menu ends the program from inside.
    std::unique_ptr<MenuItem, ListFree> guard;
    do {
        dta.name[sizeof dta.name - 1] = '\0';
        MenuItem* list = mnu_add(dta.name, guard.get());
        if (!guard) guard.reset(list);
    } while (pc::dos::find_next(dta) == pc::dos::ok);
    const MenuItem* list = guard.get();

    text::setup_txt_ui(prompt_node, prompt_attribute, 0);   // the prompt on row 24
    const int choice = scrl_mnu(box, attribute, highlight, list);
    if (choice == -1) {
        result[0] = '\0';
    } else {
        const MenuItem* item = list;
        for (int i = 0; item && i < choice; ++i) item = item->next;
        if (!item || choice < 0) box_fatal("\nError: Something has gone wrong in file_mnu.c or scrl_mnu.c");
        std::strncpy(result, item->label, file_name_size - 1);
        result[file_name_size - 1] = '\0';
    }
    return 1;
}

} // namespace ui
