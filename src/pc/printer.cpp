#include "pc/printer.h"

#include "pc/machine.h"
#include "pc/printer_pdf.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pc {

namespace {

constexpr const char* default_file_name = "nestplan-print.txt";

struct Printer {
    PrinterConfig::Kind kind = PrinterConfig::Kind::file;
    std::string target;          // absolute host file, or the command
    std::FILE* out = nullptr;    // the open file or pipe, opened at the first byte
    bool is_pipe = false;
    bool offline = false;
    bool out_of_paper = false;
    PdfPrinter pdf;              // a pdf destination: the pages of this run so far
    std::string pdf_file;        // the file they go to, chosen at the first page

    void close() {
        if (!out) return;
        if (is_pipe) pclose(out);
        else std::fclose(out);
        out = nullptr;
        is_pipe = false;
    }
    ~Printer() { close(); }
};
Printer printer;

std::string host_current_dir_file() {
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    if (ec) return default_file_name;
    return (dir / default_file_name).string();
}

constexpr uint8_t form_feed = 12, carriage_return = 13;

// The printer's bytes as a text viewer wants them: the print head's returns to the
// margin are left out (a line feed already starts the line), a form feed ends the page
// with a line end, so that the next print-out starts on a line of its own.
std::string text_page(const uint8_t* bytes, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == carriage_return) continue;
        out += bytes[i] == form_feed ? '\n' : static_cast<char>(bytes[i]);
    }
    return out;
}

// FILE, or, when an earlier run left a FILE, the first of FILE-2.pdf, FILE-3.pdf ... that
// is free: a run never writes over the print-outs of another.
std::string free_pdf_name(const std::string& wanted) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(wanted, ec)) return wanted;
    fs::path p(wanted);
    const std::string stem = (p.parent_path() / p.stem()).string();
    const std::string ext = p.has_extension() ? p.extension().string() : ".pdf";
    for (int n = 2; n < 10000; ++n) {
        std::string name = stem + "-" + std::to_string(n) + ext;
        if (!fs::exists(name, ec)) return name;
    }
    return wanted;
}

// Writes the run's pages so far as a whole document, through a temporary file, so that
// the PDF on disk is always complete.
bool write_pdf() {
    if (printer.pdf.empty()) return true;
    if (printer.pdf_file.empty()) printer.pdf_file = free_pdf_name(printer.target);
    const std::string doc = printer.pdf.document();
    const std::string temp = printer.pdf_file + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(doc.data(), 1, doc.size(), f) == doc.size();
    if (std::fclose(f) != 0 || !ok) {
        std::remove(temp.c_str());
        return false;
    }
    return std::rename(temp.c_str(), printer.pdf_file.c_str()) == 0;
}

// Opens the destination; false when it cannot be reached (the printer is not ready).
bool open_destination() {
    if (printer.out) return true;
    if (printer.kind == PrinterConfig::Kind::file || printer.kind == PrinterConfig::Kind::text) {
        printer.out = std::fopen(printer.target.c_str(), "ab");
        printer.is_pipe = false;
    } else {
        // A reader that goes away must give a write error here, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        std::fflush(nullptr);   // the command must not inherit buffered output twice
        printer.out = popen(printer.target.c_str(), "w");
        printer.is_pipe = printer.out != nullptr;
    }
    return printer.out != nullptr;
}

} // namespace

uint8_t printer_send(const uint8_t* bytes, std::size_t count, std::size_t& sent) {
    sent = 0;
    if (printer.offline) return printer_not_ready;
    if (printer.out_of_paper) return printer_out_of_paper;
    if (printer.kind == PrinterConfig::Kind::none) {
        sent = count;
        return printer_ok;
    }
    if (count == 0) return printer_ok;
    if (printer.kind == PrinterConfig::Kind::pdf) {
        printer.pdf.feed(bytes, count);
        sent = count;
        // A print-out ends with a form feed: the document is brought up to date then.
        for (std::size_t i = 0; i < count; ++i)
            if (bytes[i] == form_feed) return write_pdf() ? printer_ok : printer_write_fault;
        return printer_ok;
    }
    if (!open_destination()) return printer_not_ready;
    bool failed = false;
    if (printer.kind == PrinterConfig::Kind::text) {
        const std::string page = text_page(bytes, count);
        failed = std::fwrite(page.data(), 1, page.size(), printer.out) < page.size();
    } else {
        failed = std::fwrite(bytes, 1, count, printer.out) < count;
    }
    if (failed || std::fflush(printer.out) != 0) {
        // A broken destination is closed, so that a retry starts it afresh and sends
        // the bytes of this call again.
        printer.close();
        return printer_write_fault;
    }
    sent = count;
    // The spooler prints a job when its command ends: each page is a job of its own.
    if (printer.kind == PrinterConfig::Kind::pipe && bytes[count - 1] == form_feed) printer.close();
    return printer_ok;
}

bool printer_output_ready() { return !printer.offline && !printer.out_of_paper; }

void printer_set_fault(bool offline, bool out_of_paper) {
    printer.offline = offline;
    printer.out_of_paper = out_of_paper;
}

std::string printer_default_file() { return host_current_dir_file(); }

void printer_close() {
    if (printer.kind == PrinterConfig::Kind::pdf) write_pdf();   // a print-out left without its form feed
    printer.close();
}

void printer_reset() {
    printer.close();
    printer.pdf = PdfPrinter{};
    printer.pdf_file.clear();
    const Config& config = machine_config();
    printer.kind = config.printer.kind;
    printer.target = config.printer.target;
    if (printer.kind == PrinterConfig::Kind::file || printer.kind == PrinterConfig::Kind::text ||
        printer.kind == PrinterConfig::Kind::pdf) {
        if (printer.target.empty()) {
            printer.target = host_current_dir_file();
        } else {
            std::error_code ec;
            auto absolute = std::filesystem::absolute(printer.target, ec);
            if (!ec) printer.target = absolute.string();
        }
    }
    printer.offline = config.faults.printer_offline;
    printer.out_of_paper = config.faults.printer_paper;
}

} // namespace pc
