// The product texts read from the archive: every fund of the table has a name and a
// description of the agreed size that fits the description box with either ordering
// hint, the publications fit their highlights, and the last category repeats two funds.
#include "section5_fixture.h"

#include "sections/section5_fund_list.h"

#include <set>

namespace {

using namespace section5_test;
using namespace sections;

// Rows the text engine's flow takes between the description box's margins.
int flowed_rows(const std::string& s) {
    display::CellRecord* cells = display::tcp_make_buffer(0, 0, 80, 60);
    text::TextModeState& t = text::txt_state();
    t.left_margin = 32;
    t.right_margin = 77;
    t.typing_pause = 0;
    text::txt_flow(32, 0, 240, s.c_str(), static_cast<int>(s.size()), 0, cells);
    const int rows = t.row + 1;
    display::tcp_kill(cells);
    return rows;
}

TEST_F(Section5Test, EveryFundHasANameAndADescriptionThatFitsTheBox) {
    std::set<std::string> names;
    for (int c = 0; c < fund_category_count; ++c)
        for (int f = 0; f < fund_counts[static_cast<std::size_t>(c)]; ++f) {
            SCOPED_TRACE(std::to_string(c) + "/" + std::to_string(f));
            const std::string& name = fund_name(c, f);
            const std::string& d = fund_description(c, f);
            EXPECT_GE(name.size(), 4u);
            EXPECT_LE(name.size(), 33u);
            EXPECT_GE(d.size(), 290u);
            EXPECT_LE(d.size(), 500u);
            EXPECT_EQ(d.find('|'), std::string::npos);
            names.insert(name);
            // The name on row 4, a blank row, the description and the hint end by row 22.
            for (const char* hint : {section5_order_hint, portfolio_order_hint})
                EXPECT_LE(6 + flowed_rows(d + hint), 23) << name;
        }
    EXPECT_EQ(names.size(), 38u);   // 40 entries, two of them repeats
    EXPECT_EQ(fund_name(7, 0), fund_name(2, 5));
    EXPECT_EQ(fund_description(7, 1), fund_description(4, 2));
    EXPECT_EQ(fund_name(8, 0), "");
    EXPECT_EQ(fund_name(0, 5), "");
}

TEST_F(Section5Test, PublicationsFitTheirHighlightsAndTheAddressHasThreeLines) {
    for (int p = 1; p <= publication_count; ++p)
        EXPECT_EQ(static_cast<int>(publication_name(p).size()), literature_widths[static_cast<std::size_t>(p)]) << p;
    for (int i = 0; i < address_line_count; ++i) EXPECT_FALSE(service_address_line(i).empty()) << i;
}

} // namespace
