// The results screens under test: a workbook typed from the title through the 25
// questions to the results, then what the summary screens show and do.
#pragma once
#include "question_fixture.h"

#include "workbook/summary_results.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace summary_test {

using namespace question_test;

// A workbook with the living expenses as a share of income (question 12 "A").
inline std::string sample_workbook() {
    std::string k = to_question_1;
    k += "\"4\" enter \"8\" enter \"28\" enter \"5\" enter \"60,000\" enter \"42,000\" enter \"45\" enter \"65\" enter ";
    k += "\"15\" enter \"3\" enter \"25\" enter a \"75\" enter \"12,000\" enter y \"6,000\" enter n ";
    k += "\"0\" enter \"0\" enter \"40,000\" enter \"1,500\" enter \"15,000\" enter \"20,000\" enter \"0\" enter ";
    k += "\"10,000\" enter \"5,000\" enter ";
    return k;
}
// From the results introduction to the options line under the results page.
constexpr const char* to_options = "space ";

class SummaryRun : public WorkbookRun {
protected:
    void TearDown() override {
        workbook::summary_state_reset();
        WorkbookRun::TearDown();
    }

    // Columns first..first + count - 1 of a row, without the blanks around them.
    static std::string cells(int row, int first, int count) {
        std::string s = screen_row(row).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
        const auto a = s.find_first_not_of(' ');
        if (a == std::string::npos) return "";
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    }

    // The record as a workbook file, through the batch calculation of the built program.
    std::string calc_json() {
        const fs::path file = dir.path / "SAMPLE.CLV";
        {
            std::ofstream out(file, std::ios::binary);
            out.write(workbook::workbook_signature.data(), workbook::signature_size);
            out.write(reinterpret_cast<const char*>(&workbook::record()), workbook::record_size);
        }
        const fs::path json = dir.path / "calc.json";
        const std::string command = std::string("'") + NESTPLAN_BINARY + "' '--calc=" + file.string() + "' > '" +
                                    json.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(json);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// The number after "key": in the JSON text from `from` on.
inline double json_number(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::size_t at = json.find("\"" + key + "\"", from);
    if (at == std::string::npos) return -1e300;
    return std::strtod(json.c_str() + json.find(':', at) + 1, nullptr);
}

// A money amount as the results show it: "$", separators, 2 decimals.
inline std::string money(double v) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", v);
    std::string s = digits;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    for (int at = static_cast<int>(s.find('.')) - 3; at > 0; at -= 3) s.insert(static_cast<std::size_t>(at), ",");
    return std::string("$") + (negative ? "-" : "") + s;
}
inline std::string percent(double fraction) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f%%", fraction * 100.0);
    return s;
}
// "$        503,936.47" as the field shows it, the blanks after the "$" taken out.
inline std::string shown_money(std::string s) {
    if (s.size() > 1 && s[0] == '$') s = "$" + s.substr(s.find_first_not_of(' ', 1));
    return s;
}

} // namespace summary_test
