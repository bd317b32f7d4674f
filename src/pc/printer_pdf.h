// A printer that makes PDF: the bytes a program sends to PRN laid out as a line printer
// would lay them out (a fixed-pitch font, tab stops every 8 columns, CR back to the
// margin, LF down a line, a form feed to the next page, 66 lines to a page), written as
// a PDF document of US Letter pages in Courier.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

class PdfPrinter {
public:
    static constexpr int lines_per_page = 66;   // 6 lines an inch on 11-inch paper
    static constexpr int columns = 96;          // what fits between the margins at 10 pitch

    void feed(const uint8_t* bytes, std::size_t count);
    // The pages so far, each a list of lines (code page 437 bytes). A page that was begun
    // and is not yet ended by a form feed counts.
    std::vector<std::vector<std::string>> pages() const;
    bool empty() const { return pages_.empty() && !page_started_; }
    // The whole document; empty() gives a document of no pages.
    std::string document() const;

private:
    void put(uint8_t c);
    void new_page();
    std::vector<std::vector<std::string>> pages_;   // finished pages
    std::vector<std::string> page_;                 // the page being printed
    bool page_started_ = false;
    int line_ = 0, column_ = 0;
};

} // namespace pc
