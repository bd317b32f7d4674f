#include "pc/printer_pdf.h"

#include <cstdio>

namespace pc {

namespace {

// Code page 437 beyond ASCII in WinAnsi (the Courier font's encoding), '?' where it has
// no such character; the line-drawing characters become their nearest ASCII.
char winansi_of_cp437(uint8_t c) {
    static constexpr uint8_t high[128] = {
        0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
        0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, '?',  0x83,
        0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '-',  0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
        '#',  '#',  '#',  '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',
        '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '=',  '+',  '+',
        '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '#',  '#',  '#',  '#',  '#',
        '?',  0xDF, '?',  '?',  '?',  '?',  0xB5, '?',  '?',  '?',  '?',  '?',  '?',  0xF8, '?',  '?',
        '=',  0xB1, '>',  '<',  '?',  '?',  0xF7, '~',  0xB0, 0x95, 0xB7, '?',  '?',  0xB2, 0x95, ' ',
    };
    if (c < 0x80) return static_cast<char>(c);
    return static_cast<char>(high[c - 0x80]);
}

// A line as a PDF string: the characters that are special there get a backslash.
std::string pdf_string(const std::string& line) {
    std::string out = "(";
    for (char raw : line) {
        const char c = winansi_of_cp437(static_cast<uint8_t>(raw));
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        if (static_cast<uint8_t>(c) < 0x20) {
            out += ' ';
            continue;
        }
        out += c;
    }
    while (out.size() > 1 && out.back() == ' ') out.pop_back();
    out += ')';
    return out;
}

} // namespace

void PdfPrinter::new_page() {
    pages_.push_back(std::move(page_));
    page_.clear();
    page_started_ = false;
    line_ = 0;
    column_ = 0;
}

void PdfPrinter::put(uint8_t c) {
    switch (c) {
    case '\r': column_ = 0; return;
    case '\n':
        page_started_ = true;
        if (++line_ >= lines_per_page) new_page();
        return;
    case '\f':
        // A form feed on a page that has nothing yet (as after a full page) feeds no paper.
        if (page_started_ || !page_.empty()) new_page();
        return;
    case '\t': {
        const int to = (column_ / 8 + 1) * 8;
        while (column_ < to) put(' ');
        return;
    }
    default: break;
    }
    if (c < 0x20 && c != 0) return;   // other control bytes move nothing
    page_started_ = true;
    if (column_ >= columns) return;    // past the right edge the printer prints nothing
    if (page_.size() <= static_cast<std::size_t>(line_)) page_.resize(static_cast<std::size_t>(line_) + 1);
    std::string& text = page_[static_cast<std::size_t>(line_)];
    if (text.size() <= static_cast<std::size_t>(column_)) text.resize(static_cast<std::size_t>(column_) + 1, ' ');
    // Printing over a character (CR without LF) leaves the later one, as a file would.
    text[static_cast<std::size_t>(column_)] = c == 0 ? ' ' : static_cast<char>(c);
    ++column_;
}

void PdfPrinter::feed(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) put(bytes[i]);
}

std::vector<std::vector<std::string>> PdfPrinter::pages() const {
    auto all = pages_;
    if (page_started_ || !page_.empty()) all.push_back(page_);
    return all;
}

std::string PdfPrinter::document() const {
    const auto all = pages();
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content per page.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < all.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(all.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < all.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents " + std::to_string(5 + 2 * i) + " 0 R >>");
        // 10-pitch Courier (10 points wide 6), 12 points a line: 66 lines fill 11 inches.
        std::string content = "BT /F1 10 Tf 12 TL 18 795 Td\n";
        for (const std::string& line : all[i]) content += pdf_string(line) + " '\n";
        content += "ET\n";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace pc
