#include "pc/printer.h"

#include "pc/cp437.h"
#include "pc/host_link.h"
#include "pc/machine.h"
#include "pc/printer_pdf.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pc {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* default_file_name = "nestplan-print.txt";
constexpr uint8_t form_feed = 12, carriage_return = 13, line_feed = 10;
constexpr std::size_t message_limit = 300;   // of a command's own words, in a notice

PrinterLimits limits;

// A print command that took its print-out and was still running when the program went
// on: its status is collected later.
struct Job {
    pid_t pid = -1;
    std::FILE* output = nullptr;   // what the command wrote on its standard output and error
};

struct Printer {
    PrinterConfig::Kind kind = PrinterConfig::Kind::file;
    std::string target;          // absolute host file, or the command
    std::string shown;           // the destination in the user's words, for the notices
    std::FILE* out = nullptr;    // the open file of a file or text destination
    bool page_open = false;      // a file or text destination: bytes of a page not yet ended
    bool eject = false;          // ... and that page was given up: end it before the next bytes
    std::string job;             // a pipe: the print-out so far, handed to the command at its form feed
    bool job_failed = false;     // ... and its command failed (a retry hands it again; the end does not)
    std::vector<Job> running;
    std::string late_failure;    // a handed-over command that failed, told at the next status query
    bool offline = false;
    bool out_of_paper = false;
    PdfPrinter pdf;              // a pdf destination: the pages of this run so far
    PdfPrinter pdf_written;      // ... as the document on disk has them
    std::string pdf_file;        // the file they go to, chosen at the first page

    void close_file() {
        if (out) std::fclose(out);
        out = nullptr;
    }
};
Printer printer;

std::string host_current_dir_file() {
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    if (ec) return default_file_name;
    return (dir / default_file_name).string();
}

// A host path as the user would name it: relative to the current directory when it is
// inside it.
std::string shown_path(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    const fs::path rel = fs::path(path).lexically_relative(cwd);
    if (rel.empty() || *rel.begin() == "..") return path;
    return rel.string();
}

// The printer's bytes as a text viewer wants them: the print head's returns to the
// margin are left out (a line feed already starts the line), a form feed ends the page
// with a line end, so that the next print-out starts on a line of its own; the letters
// of code page 437 beyond ASCII are written in UTF-8.
std::string text_page(const uint8_t* bytes, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t c = bytes[i];
        if (c == carriage_return) continue;
        if (c == form_feed) out += '\n';
        else if (c >= 0x80) append_utf8(out, cp437_to_unicode(c));
        else out += static_cast<char>(c);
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

// Writes `pages` as the whole document, through a temporary file, so that the PDF on
// disk is always complete; a failure leaves no temporary file behind.
bool write_pdf(const PdfPrinter& pages) {
    if (pages.empty()) return true;
    if (printer.pdf_file.empty()) printer.pdf_file = free_pdf_name(printer.target);
    const std::string doc = pages.document();
    const std::string temp = printer.pdf_file + ".part";
    // A signal that ends the program waits until the document is in place or gone.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before);
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(doc.data(), 1, doc.size(), f) == doc.size();
        ok = std::fclose(f) == 0 && ok && std::rename(temp.c_str(), printer.pdf_file.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return ok;
}

// ---- a print command -------------------------------------------------------------

// The last words a command wrote (its error message), on one line and not too long.
std::string command_words(std::FILE* output) {
    if (!output) return {};
    std::string text;
    std::rewind(output);
    char buffer[1024];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, output)) > 0) {
        text.append(buffer, n);
        if (text.size() > 4 * message_limit) text.erase(0, text.size() - 2 * message_limit);
    }
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else if (static_cast<uint8_t>(c) >= 0x20) {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > message_limit) line = "..." + line.substr(line.size() - message_limit);
    return line;
}

// Why a command's wait status is a failure; empty when it is none.
std::string failure_of(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "" : "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "was stopped by signal " + std::to_string(WTERMSIG(status));
    return "ended abnormally";
}

std::string command_name() { return printer.shown.empty() ? printer.target : printer.shown; }

std::string failure_notice(const std::string& why, std::FILE* output) {
    std::string line = "printing failed: the print command (" + command_name() + ") " + why;
    const std::string words = command_words(output);
    if (!words.empty()) line += ": " + words;
    return line;
}

void kill_command(pid_t pid) {
    ::kill(-pid, SIGKILL);   // the shell and whatever it started
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// Starts the command in a process group of its own (so that it can be stopped as a
// whole), its standard input the pipe `input`, its standard output and error the file
// `output`, with the signals a program may not have left as they are by default.
pid_t start_command(int input, std::FILE* output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), STDERR_FILENO);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    std::string shell = "sh", dash_c = "-c", command = printer.target;
    char* argv[] = {shell.data(), dash_c.data(), command.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Hands the print-out to the command: printer_ok once it has taken it (and, when it ends
// soon, ended well), printer_write_fault when it failed (a critical error the user may
// retry), printer_gave_up when it did not take it within the limit (it is stopped).
uint8_t run_command(const std::string& bytes) {
    std::fflush(nullptr);   // the command must not inherit buffered output twice
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return printer_not_ready;
    const int read_end = pipe_ends[0], write_end = pipe_ends[1];
    std::FILE* output = std::tmpfile();
    if (output) ::fcntl(fileno(output), F_SETFD, FD_CLOEXEC);
    const pid_t pid = output ? start_command(read_end, output) : -1;
    if (pid < 0) {
        ::close(read_end);
        ::close(write_end);
        if (output) std::fclose(output);
        notice("printing failed: the print command (" + command_name() + ") could not be started");
        return printer_not_ready;
    }
    // The read end stays open here until the command has taken the print-out: it tells
    // how much is still unread, and a command that goes away early gives no SIGPIPE.
    ::fcntl(write_end, F_SETFL, O_NONBLOCK);
    const auto deadline = Clock::now() + milliseconds(limits.take_ms);
    std::size_t written = 0;
    int write_fd = write_end;
    int status = 0;
    bool ended = false;
    bool taken = false;
    for (;;) {
        if (write_fd >= 0 && written < bytes.size()) {
            const ssize_t n = ::write(write_fd, bytes.data() + written, bytes.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
        }
        if (write_fd >= 0 && written == bytes.size()) {
            ::close(write_fd);   // the end of the print-out
            write_fd = -1;
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        int unread = 0;
        if (write_fd < 0 && ::ioctl(read_end, FIONREAD, &unread) == 0 && unread == 0) {
            taken = true;
            break;
        }
        if (Clock::now() >= deadline) break;
        pollfd p{write_fd, POLLOUT, 0};
        ::poll(write_fd >= 0 ? &p : nullptr, write_fd >= 0 ? 1 : 0, 5);
    }
    if (!ended && !taken) {
        if (write_fd >= 0) ::close(write_fd);
        ::close(read_end);
        kill_command(pid);
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%g", limits.take_ms / 1000.0);
        notice("printing failed: the print command (" + command_name() + ") did not take the print-out in " +
               seconds + " seconds and was stopped");
        std::fclose(output);
        return printer_gave_up;
    }
    // Taken: a command that ends soon is waited for, so that its failure is found now.
    const auto exit_deadline = Clock::now() + milliseconds(limits.exit_ms);
    while (!ended && Clock::now() < exit_deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) ended = true;
        else ::poll(nullptr, 0, 5);
    }
    int unread = 0;
    if (::ioctl(read_end, FIONREAD, &unread) != 0) unread = 0;
    if (write_fd >= 0) ::close(write_fd);
    ::close(read_end);
    if (!ended) {
        printer.running.push_back(Job{pid, output});
        return printer_ok;
    }
    std::string why = failure_of(status);
    if (why.empty() && (unread > 0 || written < bytes.size())) why = "did not take the whole print-out";
    if (!why.empty()) {
        notice(failure_notice(why, output));
        std::fclose(output);
        return printer_write_fault;
    }
    std::fclose(output);
    return printer_ok;
}

// The commands that were still running: those that have ended are collected, and a
// failure is kept to be told at the next status query. Waits up to `wait_ms` for them.
void collect_commands(int wait_ms) {
    const auto deadline = Clock::now() + milliseconds(wait_ms);
    for (;;) {
        for (std::size_t i = 0; i < printer.running.size();) {
            Job& job = printer.running[i];
            int status = 0;
            if (::waitpid(job.pid, &status, WNOHANG) != job.pid) {
                ++i;
                continue;
            }
            if (const std::string why = failure_of(status); !why.empty()) {
                const std::string line = failure_notice(why, job.output);
                notice(line);
                printer.late_failure = line;
            }
            std::fclose(job.output);
            printer.running.erase(printer.running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (printer.running.empty() || Clock::now() >= deadline) return;
        ::poll(nullptr, 0, 10);
    }
}

// ---- the destinations ------------------------------------------------------------

uint8_t send_pipe(const uint8_t* bytes, std::size_t count, std::size_t& sent) {
    collect_commands(0);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != form_feed) continue;
        // The spooler prints a job when its command ends: each page is a job of its own.
        std::string whole = printer.job;
        whole.append(reinterpret_cast<const char*>(bytes) + sent, i + 1 - sent);
        if (whole.size() > 1) {   // a form feed alone feeds no paper through a spooler
            const uint8_t code = run_command(whole);
            if (code == printer_gave_up) {   // the print-out is given up: a retry sends it anew
                printer.job.clear();
                sent = i;
                return code;
            }
            if (code != printer_ok) {
                // The bytes before the form feed are held; a retry hands the whole page again.
                printer.job.append(reinterpret_cast<const char*>(bytes) + sent, i - sent);
                printer.job_failed = true;
                sent = i;
                return code;
            }
            notice("sent to " + (printer.shown.empty() ? "the print command (" + printer.target + ")"
                                                       : printer.shown));
        }
        printer.job.clear();
        printer.job_failed = false;
        sent = i + 1;
    }
    printer.job.append(reinterpret_cast<const char*>(bytes) + sent, count - sent);
    sent = count;
    return printer_ok;
}

uint8_t send_pdf(const uint8_t* bytes, std::size_t count, std::size_t& sent) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != form_feed) continue;
        // A print-out ends with a form feed: the document is brought up to date then; when
        // it cannot be written the form feed is not taken, and a retry writes it again.
        PdfPrinter next = printer.pdf;
        next.feed(bytes + sent, i + 1 - sent);
        if (!write_pdf(next)) {
            printer.pdf.feed(bytes + sent, i - sent);
            sent = i;
            return printer_write_fault;
        }
        const bool new_pages = next.pages().size() != printer.pdf_written.pages().size();
        printer.pdf = next;
        printer.pdf_written = next;
        sent = i + 1;
        if (new_pages) notice("printed to " + shown_path(printer.pdf_file));
    }
    printer.pdf.feed(bytes + sent, count - sent);
    sent = count;
    return printer_ok;
}

uint8_t send_file(const uint8_t* bytes, std::size_t count, std::size_t& sent) {
    if (!printer.out) printer.out = std::fopen(printer.target.c_str(), "ab");
    if (!printer.out) return printer_not_ready;
    const bool text = printer.kind == PrinterConfig::Kind::text;
    std::string out;
    if (printer.eject) out = text ? "\n" : "\f";   // the page a failure left open
    out += text ? text_page(bytes, count) : std::string(reinterpret_cast<const char*>(bytes), count);
    if (std::fwrite(out.data(), 1, out.size(), printer.out) < out.size() || std::fflush(printer.out) != 0) {
        // A broken destination is closed, so that a retry starts it afresh and sends
        // the bytes of this call again.
        printer.close_file();
        return printer_write_fault;
    }
    printer.eject = false;
    sent = count;
    const uint8_t last = bytes[count - 1];
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != form_feed && bytes[i] != line_feed && bytes[i] != carriage_return) printer.page_open = true;
    if (last == form_feed) {
        printer.page_open = false;
        notice("printed to " + printer.shown);
    }
    return printer_ok;
}

} // namespace

uint8_t printer_send(const uint8_t* bytes, std::size_t count, std::size_t& sent) {
    sent = 0;
    if (printer.offline) return printer_not_ready;
    if (printer.out_of_paper) return printer_out_of_paper;
    if (printer.kind == PrinterConfig::Kind::none) {
        sent = count;
        for (std::size_t i = 0; i < count; ++i)
            if (bytes[i] == form_feed) notice("not printed (--printer=none)");
        return printer_ok;
    }
    if (count == 0) return printer_ok;
    switch (printer.kind) {
    case PrinterConfig::Kind::pipe: return send_pipe(bytes, count, sent);
    case PrinterConfig::Kind::pdf: return send_pdf(bytes, count, sent);
    default: return send_file(bytes, count, sent);
    }
}

void printer_abandon() {
    switch (printer.kind) {
    case PrinterConfig::Kind::pipe:
        printer.job.clear();
        printer.job_failed = false;
        break;
    case PrinterConfig::Kind::pdf: printer.pdf = printer.pdf_written; break;
    case PrinterConfig::Kind::none: break;
    default: printer.eject = printer.eject || printer.page_open; printer.page_open = false; break;
    }
}

bool printer_output_ready() {
    if (printer.offline || printer.out_of_paper) return false;
    if (printer.kind == PrinterConfig::Kind::pipe) collect_commands(0);
    if (!printer.late_failure.empty()) {
        printer.late_failure.clear();   // told once: a retry goes on
        return false;
    }
    return true;
}

void printer_set_fault(bool offline, bool out_of_paper) {
    printer.offline = offline;
    printer.out_of_paper = out_of_paper;
}

std::string printer_default_file() { return host_current_dir_file(); }

void printer_set_limits(const PrinterLimits& l) { limits = l; }

void printer_close() {
    // A print-out left without its form feed goes out as it is.
    if (printer.kind == PrinterConfig::Kind::pdf && !printer.pdf.empty() &&
        printer.pdf.pages().size() != printer.pdf_written.pages().size()) {
        if (write_pdf(printer.pdf)) printer.pdf_written = printer.pdf;
    }
    // (A page whose command failed, and whose box was never answered, is not sent again.)
    if (printer.kind == PrinterConfig::Kind::pipe && !printer.job.empty() && !printer.job_failed) {
        const std::string job = printer.job;
        printer.job.clear();
        if (run_command(job) == printer_ok) notice("sent to " + (printer.shown.empty() ? "the print command" : printer.shown));
    }
    collect_commands(limits.end_ms);
    for (Job& job : printer.running) {
        notice("the print command (" + command_name() + ") is still running; it was left to finish on its own");
        std::fclose(job.output);
    }
    printer.running.clear();
    printer.late_failure.clear();
    printer.job.clear();
    printer.job_failed = false;
    printer.close_file();
}

void printer_reset() {
    printer_close();
    printer.pdf = PdfPrinter{};
    printer.pdf_written = PdfPrinter{};
    printer.pdf_file.clear();
    printer.page_open = printer.eject = false;
    printer.job.clear();
    printer.job_failed = false;
    const Config& config = machine_config();
    printer.kind = config.printer.kind;
    printer.target = config.printer.target;
    printer.shown = config.printer.label;
    if (printer.kind == PrinterConfig::Kind::file || printer.kind == PrinterConfig::Kind::text ||
        printer.kind == PrinterConfig::Kind::pdf) {
        if (printer.target.empty()) {
            printer.target = host_current_dir_file();
        } else {
            std::error_code ec;
            auto absolute = std::filesystem::absolute(printer.target, ec);
            if (!ec) printer.target = absolute.string();
        }
        printer.shown = shown_path(printer.target);
    }
    printer.offline = config.faults.printer_offline;
    printer.out_of_paper = config.faults.printer_paper;
}

} // namespace pc
