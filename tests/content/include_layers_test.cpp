// The folders of src/ stack: every include of the system points down a layer (text and
// ui meet both ways), the machine includes nothing of ours, the hosts only the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> rank = {
    {"pc", 0},       {"base", 1}, {"data", 2},     {"display", 3},  {"dos", 4},
    {"text", 5},     {"ui", 5},   {"workbook", 6}, {"sections", 7}, {"frame", 8},
};

// Why `from` may not include `to`, or empty when it may.
std::string refusal(const std::string& from, const std::string& to) {
    if (from == to) return {};
    if (from == "host") return to == "pc" ? "" : "a host reaches only the machine";
    if (from == "pc") return "the machine includes nothing of ours";
    auto f = rank.find(from), t = rank.find(to);
    if (f == rank.end() || t == rank.end()) return "a folder outside the layers";
    if (t->second < f->second) return {};
    if (t->second == f->second && from != to) return {};  // text and ui
    return "points up a layer";
}

TEST(IncludeLayers, EveryIncludePointsDown) {
    const fs::path src = fs::path(NESTPLAN_SOURCE_DIR) / "src";
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/[^"]+")re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        auto rel = fs::relative(entry.path(), src);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // main.cpp
        const std::string folder = rel.begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            auto why = refusal(folder, m[1].str());
            EXPECT_EQ(why, "") << rel.string() << ":" << number << " includes " << m[1].str()
                               << "/: " << why;
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace
