// The answer checks and the routing of the question screens, run as a user types them
// from the workbook's title: what is stored, where the user stays, where the keys lead.
// Record fields are read as values (+): the record is packed, so no reference may bind to them.
#include "question_fixture.h"

#include <cstring>
#include <string>

namespace {

using namespace question_test;
using workbook::record;

// Questions 1 to 4 kept as suggested, then incomes and ages: the keys up to question n.
std::string upto(int question) {
    const char* answers[] = {"enter", "enter", "enter", "enter", "\"60000\" enter", "\"45000\" enter",
                             "\"40\" enter", "enter", "enter", "enter", "enter"};
    std::string keys = to_question_1;
    for (int q = 1; q < question && q <= 11; ++q) keys += std::string(answers[q - 1]) + " ";
    return keys;
}

TEST_F(WorkbookRun, AnInflationRateIsKeptToATenthOfAPercent) {
    type(upto(1) + "\"4.25\" enter space");   // Space closes the message about the rounding
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.043f);
    EXPECT_TRUE(left_node(45));
    EXPECT_EQ(current(), 47);
}

TEST_F(WorkbookRun, AnInflationRateAboveTwentyPercentIsRefused) {
    type(upto(1) + "\"25\" enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.04f);   // the suggested rate stays
    EXPECT_FALSE(left_node(45));
}

TEST_F(WorkbookRun, MoneyPassesThroughSinglePrecisionAfterRoundingToTheCent) {
    type(upto(5) + "\"$1,234.567\" enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().gross_income, 1234.5699462890625);
    EXPECT_EQ(current(), 51);
}

TEST_F(WorkbookRun, TaxRatesOfAHundredPercentOrMoreKeepTheUserAtTheQuestion) {
    type(upto(4) + "\"75\" enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().state_tax_rate, 0.75f);   // stored, though refused
    EXPECT_FALSE(left_node(49));
}

TEST_F(WorkbookRun, EqualIncomesAreRefused) {
    type(upto(6) + "\"60000\" enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().after_tax_income, 60000.0);
    EXPECT_FALSE(left_node(51));
}

TEST_F(WorkbookRun, AgesAreComparedOnlyOnceTheRetirementAgeWasAsked) {
    // Age 70 passes before question 8 was shown; question 8 then refuses 65.
    type(upto(7) + "\"70\" enter enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().current_age, 70);
    EXPECT_EQ(current(), 53);
    EXPECT_FALSE(left_node(53));
}

TEST_F(WorkbookRun, BackAtTheAgeAfterQuestion8TheAgesAreCompared) {
    type(upto(8) + "f6 \"65\" enter space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().retirement_age_unset, 0);
    EXPECT_EQ(+record().current_age, 65);
    EXPECT_EQ(nodes(), (std::vector<int>{35, 36, 37, 38, 44, 45, 47, 48, 49, 50, 51, 52, 53}));
    EXPECT_EQ(current(), 52);
}

TEST_F(WorkbookRun, F6KeepsNothingOfWhatWasTyped) {
    type(upto(2) + "\"12\" f6");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().return_rate, 0.09f);
    EXPECT_EQ(current(), 45);
}

TEST_F(WorkbookRun, F6OnQuestion1LeadsToTheStartScreenOfANewWorkbook) {
    type(upto(1) + "f6");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(nodes(), (std::vector<int>{35, 36, 37, 38, 44, 45, 46, 37}));
}

TEST_F(WorkbookRun, F6OnQuestion1LeadsToTheMenuOfALoadedWorkbook) {
    // As after a load: the start menu has cleared the new workbook flag.
    as_after_a_load = true;
    type("1 f6");
    EXPECT_EQ(run("-N42"), 3);
    EXPECT_EQ(nodes(), (std::vector<int>{42, 45, 46}));
    EXPECT_EQ(current(), 42);
}

TEST_F(WorkbookRun, ChoosingAShareOfIncomeClearsTheItemsAndItemizingStartsEmpty) {
    type(upto(12) + "b space \"100\" enter \"200\" enter f6 f6");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().current_expenses[0], 100.0);
    EXPECT_EQ(+record().retirement_expenses[0], 200.0);
    EXPECT_EQ(+record().living_expenses, 2400.0);
    EXPECT_EQ(current(), 58);

    type(upto(12) + "b space \"100\" enter \"200\" enter f6 f6 a");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().expense_mode, workbook::expenses_from_ratio);
    EXPECT_EQ(+record().retirement_expenses[0], 0.0);
    EXPECT_EQ(+record().living_expenses, 0.0);

    type(upto(12) + "b space \"100\" enter \"200\" enter f6 f6 a f6 b space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().expense_mode, workbook::expenses_itemized_stale);
    EXPECT_EQ(+record().retirement_expenses[0], 0.0);
    EXPECT_EQ(current(), 61);
}

TEST_F(WorkbookRun, TheItemsAddUpToTheYearlyTotal) {
    std::string keys = upto(12) + "b space ";
    for (int k = 1; k <= 11; ++k) keys += "\"" + std::to_string(k) + "0\" enter \"" + std::to_string(k) + "\" enter ";
    type(keys + "space");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().living_expenses, 12.0 * 66);
    EXPECT_EQ(+record().current_expenses[10], 110.0);
    EXPECT_TRUE(left_node(72));
    EXPECT_EQ(current(), 73);
}

TEST_F(WorkbookRun, TheSocialSecurityTableGivesItsAmounts) {
    struct Case {
        const char* keys;
        double stored;
    };
    for (const Case& c : {Case{"enter", 8700}, Case{"left enter", 12264}, Case{"right right enter", 11784},
                          Case{"down left left enter", 17676}, Case{"up enter", 13044},
                          Case{"right esc", 0}}) {
        type(upto(12) + "a enter f5 " + c.keys);
        EXPECT_EQ(run(), 3) << c.keys;
        EXPECT_EQ(+record().social_security, c.stored) << c.keys;
        EXPECT_EQ(current(), 73) << c.keys;
        EXPECT_EQ(nodes().back(), 75) << c.keys;
    }
}

TEST_F(WorkbookRun, AFigureTypedBeforeTheTableOpensIsKept) {
    type(upto(12) + "a enter \"5000\" f5 esc");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().social_security, 5000.0);
}

TEST_F(WorkbookRun, YesAndNoAreStoredAsOneAndZero) {
    type(upto(12) + "a enter enter n \"0\" enter y");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().social_security_taxable, 0);
    EXPECT_EQ(+record().pension_indexed, 1);
    EXPECT_EQ(current(), 80);
}

TEST_F(WorkbookRun, EscOnAQuestionAsksAndResumesOrLeaves) {
    type(upto(3) + "esc esc \"30\" enter");   // the dialog closed: the answer goes on
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().fed_tax_rate, 0.30f);
    EXPECT_EQ(current(), 49);

    type(upto(3) + "esc down enter");   // "Leave without saving"
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(nodes(), (std::vector<int>{35, 36, 37, 38, 44, 45, 47, 48, 36, 37}));
}

// F8 while an answer is typed: the answer is checked and stored first, and saved only
// when it passes; the field then shows the answer as stored, and the user stays on it.
TEST_F(WorkbookRun, F8SavesTheAnswerBeingTypedOnceItPasses) {
    type(upto(1) + "\"6\" f8 enter \"PLAN\" enter");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.06f);
    float saved = 0.0f;
    const test_support::Bytes file = dir.read("PLAN.CLV");
    ASSERT_EQ(file.size(), 671u);
    std::memcpy(&saved, file.data() + 6 + 2, sizeof saved);
    EXPECT_EQ(saved, 0.06f);
    EXPECT_FALSE(left_node(45));
    EXPECT_EQ(screen_row(5).substr(54, 15), "           6.0%");

    // On an expense item the saved file holds the yearly total with the new item in it.
    type(upto(12) + "b space \"100\" enter \"200\" f8 enter \"ITEMS\" enter");
    EXPECT_EQ(run(), 3);
    const test_support::Bytes items = dir.read("ITEMS.CLV");
    ASSERT_EQ(items.size(), 671u);
    double item = 0.0, total = 0.0;
    std::memcpy(&item, items.data() + 6 + 265, sizeof item);
    std::memcpy(&total, items.data() + 6 + 353, sizeof total);
    EXPECT_EQ(item, 200.0);
    EXPECT_EQ(total, 2400.0);
    EXPECT_EQ(current(), 61);

    // Nothing typed over an answer a file brought from outside its range: F8 saves it as
    // it stands (the record of a run started at question 2 holds a return of 0 %).
    type("f8 enter \"ASIS\" enter");
    EXPECT_EQ(run("-N47"), 3);
    EXPECT_EQ(dir.read("ASIS.CLV").size(), 671u);

    type(upto(1) + "\"25\" f8 space");   // out of range: the message, and no save dialog
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.04f);
    EXPECT_FALSE(fs::exists(dir.path / "PLAN.CLV") && dir.read("PLAN.CLV") != file);
    EXPECT_EQ(screen_row(7).find("How would you like"), std::string::npos);
}

// "Answer the 25 questions" through F9 over answers not saved asks first; each choice
// does what it says, and keeping them keeps the user where they were.
TEST_F(WorkbookRun, StartingAnewThroughTheOverlayAsksWhileAnswersAreUnsaved) {
    const std::string typed = upto(1) + "\"6.5\" enter ";
    const std::string start_anew = "f9 2 down down enter ";
    type(typed + start_anew + "3");   // keep the answers: still on question 2
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.065f);
    EXPECT_EQ(current(), 47);

    type(typed + start_anew + "esc");   // Esc keeps them too
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.065f);
    EXPECT_EQ(current(), 47);

    type(typed + start_anew + "2");   // anew without saving: question 1 as suggested
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.04f);
    EXPECT_EQ(nodes().back(), 44);
    EXPECT_EQ(current(), 45);

    type(typed + start_anew + "1 enter \"PLAN\" enter");   // saved first, then anew
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.04f);
    const test_support::Bytes file = dir.read("PLAN.CLV");
    ASSERT_EQ(file.size(), 671u);
    float saved = 0.0f;
    std::memcpy(&saved, file.data() + 6 + 2, sizeof saved);
    EXPECT_EQ(saved, 0.065f);
    EXPECT_EQ(current(), 45);

    type(typed + start_anew + "1 esc");   // the save dialog left: nothing saved, nothing lost
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.065f);
    EXPECT_EQ(current(), 47);
}

TEST_F(WorkbookRun, StartingAnewGoesOnAtOnceWithNothingUnsaved) {
    // Nothing typed, or a typed answer that was saved since.
    for (const std::string& before : {std::string(upto(1)), upto(1) + "\"6.5\" enter f8 enter \"PLAN\" enter "}) {
        SCOPED_TRACE(before);
        type(before + "f9 2 down down enter");
        EXPECT_EQ(run(), 3);
        EXPECT_EQ(nodes().back(), 44);
        EXPECT_EQ(current(), 45);
        EXPECT_EQ(+record().inflation_rate, 0.04f);
    }
}

// From a screen of another section the question comes in the workbook, before the reset;
// keeping the answers goes on to question 1 with them.
TEST_F(WorkbookRun, StartingAnewFromAnotherSectionAsksOnTheWay) {
    const std::string to_section_3 = upto(1) + "\"6.5\" enter f9 3 enter ";
    type(to_section_3 + "f9 2 down down enter 3");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.065f);
    EXPECT_EQ(nodes().back(), 44);
    EXPECT_EQ(current(), 45);

    type(to_section_3 + "f9 2 down down enter 2");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(+record().inflation_rate, 0.04f);
    EXPECT_EQ(current(), 45);
}

// A value a file brought from outside the question's range, left as it was, does not
// hold the user at the question when they leave for a topic; Enter still refuses it.
TEST_F(WorkbookRun, AnAnswerLeftAsItWasLetsATopicBeTaken) {
    type("f9 3 enter");   // the record of a run started at question 2 holds a return of 0 %
    EXPECT_EQ(run("-N47"), 3);
    EXPECT_EQ(current(), 23);

    type("enter space");
    EXPECT_EQ(run("-N47"), 3);
    EXPECT_FALSE(left_node(47));
}

TEST_F(WorkbookRun, TheSummaryOfAnUnfinishedWorkbookIsRefused) {
    type("2 space");
    EXPECT_EQ(run("-N42"), 3);
    EXPECT_EQ(nodes(), (std::vector<int>{42, 43}));
    EXPECT_EQ(current(), 42);
}

} // namespace
