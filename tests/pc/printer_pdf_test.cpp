/*
 * Feeds raw printer bytes to PdfPrinter and checks both of its results, the pages as lines of text
 * and the finished PDF document. Most tests go through print(), which starts a new printer for one
 * byte string and returns its pages, so no state passes between cases. The last test reads the PDF
 * back as text and follows its cross-reference offsets to the objects they name.
 */
#include "pc/printer_pdf.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using pc::PdfPrinter;

namespace {

std::vector<std::vector<std::string>> print(const std::string& text) {
    PdfPrinter p;
    p.feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return p.pages();
}

using Pages = std::vector<std::vector<std::string>>;

TEST(PdfPrinter, LinesAsTheProgramSendsThem) {
    // The program's convention: a 5-space margin, LF before CR, a form feed at the end.
    EXPECT_EQ(print("     Retirement\n\r     Plan\n\r\f"), (Pages{{"     Retirement", "     Plan"}}));
}

TEST(PdfPrinter, TabsStopEveryEightColumns) {
    // The first tab moves from column 2 to 8. After c in column 8, the two tabs go to 16 and 24,
    // where d is printed.
    EXPECT_EQ(print("ab\tc\t\td\n\r"), (Pages{{"ab      c               d"}}));
}

TEST(PdfPrinter, AReturnWithoutLineFeedPrintsOver) {
    EXPECT_EQ(print("xxxx\ryy\n\r"), (Pages{{"yyxx"}}));
}

TEST(PdfPrinter, FormFeedsBeginPagesAndAFullPageGoesOnByItself) {
    EXPECT_EQ(print("one\n\r\ftwo\n\r\f").size(), 2u);
    EXPECT_EQ(print("\f\f").size(), 0u);   // no paper for nothing
    std::string long_text;
    for (int i = 0; i < PdfPrinter::lines_per_page + 1; ++i) long_text += "line\n\r";
    const auto pages = print(long_text + "\f");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], std::vector<std::string>{"line"});
}

TEST(PdfPrinter, CharactersPastTheEdgeAreLost) {
    const auto pages = print(std::string(200, 'x') + "\n\r");
    EXPECT_EQ(pages[0][0].size(), static_cast<std::size_t>(PdfPrinter::columns));
}

TEST(PdfPrinter, TheDocumentIsWellFormed) {
    PdfPrinter p;
    // The second line has no line end of its own, so the form feed must keep it.
    const std::string text = "     (Savings) \\ 100%\n\r\x82\xc4\f     page two\n\r\f";
    p.feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string doc = p.document();
    EXPECT_EQ(doc.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(doc.find("/Count 2"), std::string::npos);
    EXPECT_NE(doc.find("(     \\(Savings\\) \\\\ 100%) '"), std::string::npos);
    EXPECT_NE(doc.find("(\xe9-) '"), std::string::npos);   // e acute, and the line character as a dash
    // Every offset of the cross-reference table points at its object.
    const auto xref = doc.find("xref\n");
    ASSERT_NE(xref, std::string::npos);
    // The entry of object 0 ends in f, not n, so the first match belongs to object 1.
    std::regex entry("(\\d{10}) 00000 n ");
    int n = 0;
    for (auto it = std::sregex_iterator(doc.begin() + static_cast<long>(xref), doc.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::size_t off = std::stoul((*it)[1]);
        EXPECT_EQ(doc.compare(off, std::to_string(n + 1).size() + 6, std::to_string(n + 1) + " 0 obj"), 0);
        ++n;
    }
    EXPECT_EQ(n, 7);   // catalog, pages, font and two pages of two objects
    const auto startxref = doc.find("startxref\n");
    EXPECT_EQ(std::stoul(doc.substr(startxref + 10)), xref);
}

} // namespace
