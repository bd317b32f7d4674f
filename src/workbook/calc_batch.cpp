/*
 * Loads a saved workbook into the shared record, runs the lump-sum and then the periodic
 * calculation on it, and prints both outcomes as one JSON line. Both runs write the same record,
 * so each result is copied before anything else can change it.
 */
#include "workbook/calc_batch.h"

#include "pc/fpu.h"
#include "workbook/batch_load.h"
#include "workbook/calculation.h"
#include "workbook/json_out.h"
#include "workbook/record.h"

#include <cstdio>

namespace workbook {

namespace {

int refuse(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "nestplan: --calc: %s: %s\n", file.c_str(), why.c_str());
    return 1;
}

std::string variant_json(int16_t result, const Workbook& w) {
    return "{\"result\": " + std::to_string(result) + ", \"record\": " + record_json(w) + "}";
}

} // namespace

int calc_batch(const std::string& host_file) {
    if (const auto why = batch_load(host_file)) return refuse(host_file, *why);

    int16_t lump_sum = calculate(calc_lump_sum);
    const Workbook after_lump_sum = record();
    // This run starts from the record the first one left; if a step faults, the fields from there
    // on keep those earlier values.
    int16_t periodic = calculate(calc_periodic);
    const Workbook after_periodic = record();

    // Our own output is no part of the program: the traps the calculation armed stay quiet.
    const pc::FpuQuiet quiet;
    std::string out = "{\"file\": " + json_string(host_file) +
                      ", \"lump_sum\": " + variant_json(lump_sum, after_lump_sum) +
                      ", \"periodic\": " + variant_json(periodic, after_periodic) + "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // A calculation that failed still exits with 0; its code is in "result".
    return 0;
}

} // namespace workbook
