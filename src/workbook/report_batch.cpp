/*
 * Runs load, report and output in one pass, so the report can be had from the command line without
 * any key press.
 */
#include "workbook/report_batch.h"

#include "workbook/batch_load.h"
#include "workbook/printer.h"
#include "workbook/report.h"

#include <cstdio>

namespace workbook {

int report_batch(const std::string& host_file) {
    if (const auto why = batch_load(host_file)) {
        std::fprintf(stderr, "nestplan: --report: %s: %s\n", host_file.c_str(), why->c_str());
        return 1;
    }
    const std::string bytes = printer_bytes(report_text());
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushing here lets a failed write reach the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace workbook
