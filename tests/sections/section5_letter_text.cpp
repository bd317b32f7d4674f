// The letter's text: its order, the address line's spacing rules, the prospectus list
// with the repeated funds, and the publications.
#include "section5_fixture.h"

#include "sections/section5_letter.h"

namespace {

using namespace section5_test;
using sections::section5_state;

const std::string head =
    "|June 12, 1992||Margaret A. Olson|418 Birchwood Lane|Springfield, IL  62704|USA||"
    "Calvora Investor Service Center|One Calvora Plaza|Brandt Harbor, Massachusetts|01915-4120||"
    "Dear Calvora Investor Service Center:||Please send me information on the following Calvora|"
    "mutual funds and services.||";
const std::string tail = "|Sincerely,|||||||Margaret A. Olson||013689";

class LetterText : public Section5Test {
protected:
    void SetUp() override {
        Section5Test::SetUp();
        const char* form[] = {"June 12, 1992", "Margaret A. Olson", "418 Birchwood Lane", "Springfield", "IL", "62704", "USA"};
        for (int i = 0; i < 7; ++i) set_field(i, form[i]);
    }
};

// Written by hand from the order of the letter: prospectuses of the funds marked, in
// category and fund order (a repeated fund marked in both places comes twice), then the
// publications in flag order.
TEST_F(LetterText, AFilledFormGivesTheLetterInItsOrder) {
    auto& s = section5_state();
    s.literature = {1, 1, 0, 0, 0, 0, 0, 1};
    s.fund_selected[0][0] = 1;   // Cash Reserves
    s.fund_selected[2][5] = 1;   // Stock Index, also the first of the last category
    s.fund_selected[7][0] = 1;
    s.fund_selected[6][4] = 1;   // Global Bond
    EXPECT_EQ(sections::letter_text(),
              head +
                  "Mutual Fund Prospectus|  Calvora Cash Reserves Fund|  Calvora Stock Index Fund|"
                  "  Calvora Global Bond Fund|  Calvora Stock Index Fund|"
                  "IRA Investor Guide|Retirement Payouts: A Guide to Your Rollover Choices|" +
                  tail);
}

TEST_F(LetterText, WhatIsWantedDecidesTheListsUnderTheGreeting) {
    struct Case {
        const char* name;
        std::array<int16_t, 8> literature;
        bool mark_a_fund;
        std::string middle;
    };
    const std::vector<Case> cases = {
        {"publications only: no prospectus line, even with a fund marked", {0, 0, 1, 0, 0, 0, 1, 0}, true,
         "Planning for Retirement: Saving During the Working Years|Market Review|"},
        {"prospectuses without a fund: no heading over nothing", {1, 0, 0, 0, 0, 0, 0, 0}, false, ""},
        {"nothing wanted", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        section5_state().literature = c.literature;
        section5_state().fund_selected[3][1] = c.mark_a_fund ? 1 : 0;
        EXPECT_EQ(sections::letter_text(), head + c.middle + tail);
    }
}

TEST_F(LetterText, TheCityLineJoinsCityStateAndZipByItsRules) {
    struct Case {
        const char* city;
        const char* state;
        const char* expected;
    };
    const Case cases[] = {
        {"Springfield", "IL", "|Springfield, IL  62704|"},
        {"Springfield", "", "|Springfield  62704|"},
        {"", "IL", "|IL  62704|"},
        {"", "", "|  62704|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        set_field(3, "");
        set_field(4, "");
        set_field(3, c.city);
        set_field(4, c.state);
        EXPECT_NE(sections::letter_text().find(c.expected), std::string::npos) << sections::letter_text();
    }
}

} // namespace
