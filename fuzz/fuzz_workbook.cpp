// Workbooks from a file: opening, reading the record, and the calculation in every mode
// on whatever the record holds.
#include "fuzz_machine.h"

#include "workbook/calculation.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_run("W.CLV", data, size);
    fuzz::run_guarded([] {
        workbook::workbook_reset();
        if (workbook::workbook_open("W", "CBOOK3") != 0) return;
        workbook::Workbook scratch;
        const int n = workbook::workbook_read(&scratch, sizeof scratch);
        workbook::workbook_close();
        if (n != static_cast<int>(sizeof scratch)) return;
        std::memcpy(&workbook::record(), &scratch, sizeof scratch);
        for (int16_t mode = 0; mode <= 4; ++mode) workbook::calculate(mode);
    });
    return 0;
}
