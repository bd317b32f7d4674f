#include "workbook/workbook_save.h"

#include "base/keyboard.h"
#include "workbook/message_box.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

namespace workbook {

namespace {

void tell(const char* node) { message_box(node, ui::key_space); }

int save_new(const char* name) {
    int result = workbook_create(name, workbook_signature);
    if (result == 1) tell("t2-save-old");
    if (result == 2) {
        // An open file is one this call made: without its signature it is no workbook.
        if (workbook_file_open()) workbook_discard(name);
        tell("t2-save-err1");
    }
    // A file that does not close cleanly may not hold the whole record: no workbook either.
    if (result == 0 && (workbook_write(&record(), record_size) != 0 || !workbook_close_ok())) {
        workbook_discard(name);
        tell("t2-save-err3");
        result = 1;
    }
    return result;
}

int save_over(const char* name) {
    int result = workbook_replace(name, workbook_signature, &record(), record_size);
    switch (result) {
    case 1: tell("t2-save-hdr"); break;
    case 2: tell("t2-save-err2"); break;
    case 3: tell("t2-save-err4"); break;
    case 4: tell("t2-save-err3"); result = 1; break;
    case 5: tell("t2-save-err5"); result = 1; break;
    default: break;
    }
    return result;
}

} // namespace

int workbook_save(const char* name, int as_new) {
    const int result = as_new ? save_new(name) : save_over(name);
    workbook_close();
    if (result == 0) mark_answers_saved();
    return result;
}

} // namespace workbook
