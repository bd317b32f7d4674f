// A print command as the printer: each page goes to it whole at its form feed; a command
// that fails is a write fault of that form feed (a retry hands it the page again), one
// that takes nothing is stopped and the page given up, one still running is left to run
// and its failure told later; its output never reaches the terminal.
#include "dos_fixture.h"

#include "pc/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace dos = pc::dos;
using namespace dos_test;

namespace {

struct Box {
    int shown = 0;
    uint16_t last_error = 0;
    std::function<int()> answer;   // 1 retry, 3 fail
};
Box box;
int box_handler(uint16_t error, uint16_t, const uint8_t*) {
    ++box.shown;
    box.last_error = error;
    return box.answer ? box.answer() : 3;
}

class PrinterCommand : public DosTest {
protected:
    fs::path out = root / "printed.txt";

    void SetUp() override {
        DosTest::SetUp();
        box = Box{};
        pc::printer_set_limits({400, 1000, 300});
    }
    void TearDown() override {
        DosTest::TearDown();
        pc::printer_set_limits({});
    }
    void boot_with(const std::string& command) {
        config.printer = {pc::PrinterConfig::Kind::pipe, command};
        boot();
        dos::set_critical_handler(box_handler);
    }
    // Writes `text` to PRN; the DOS error, with the bytes taken in `done`.
    uint16_t print(const std::string& text, uint16_t& done) {
        return dos::write(dos::prn_handle, text.data(), static_cast<uint16_t>(text.size()), done);
    }
    uint16_t print(const std::string& text) {
        uint16_t done = 0;
        return print(text, done);
    }
    bool told(const std::string& words) const {
        for (const std::string& n : host.notices)
            if (n.find(words) != std::string::npos) return true;
        return false;
    }
};

// Each of these fails the page: the box comes at the form feed with a write fault, and
// the user is told why, in the command's own words where it had any.
TEST_F(PrinterCommand, AFailingCommandIsAWriteFaultOfTheFormFeed) {
    const struct {
        const char* command;
        const char* told;
    } cases[] = {
        {"cat > /dev/full", "cat: write error: No space left on device"},
        {"cat > /dev/null; exit 1", "ended with status 1"},
        {"cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
         "lp: The printer or class does not exist."},
        {"cat > /dev/null; kill -9 $$", "was stopped by signal 9"},
        {"exec 0<&-; exit 0", "did not take the whole print-out"},
        {"/nonexistent/lp", "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        box = Box{};
        boot_with(c.command);
        EXPECT_EQ(print("     report\n\r"), 0);   // a page is held until its form feed
        EXPECT_EQ(box.shown, 0);
        EXPECT_EQ(print("\f"), dos::fail_on_int24);
        EXPECT_EQ(box.shown, 1);
        EXPECT_EQ(box.last_error, 10);   // "Data write failure"
        EXPECT_TRUE(told(c.told)) << (host.notices.empty() ? "" : host.notices.back());
        host.notices.clear();
    }
}

// Space at the box hands the whole page to the command again.
TEST_F(PrinterCommand, ARetryHandsTheWholePageAgain) {
    const fs::path once = root / "failed-once";
    boot_with("if [ -e '" + once.string() + "' ]; then cat >> '" + out.string() + "'; else cat > /dev/null; touch '" +
              once.string() + "'; exit 1; fi");
    box.answer = [] { return 1; };
    EXPECT_EQ(print("     line one\n\r"), 0);
    EXPECT_EQ(print("     line two\n\r\f"), 0);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(read_host(out), "     line one\n\r     line two\n\r\f");
    EXPECT_TRUE(told("ended with status 1"));
    EXPECT_TRUE(told("sent to the print command"));
}

// Esc at the box gives the page up: the command never gets it, and the next print-out is
// a page of its own.
TEST_F(PrinterCommand, APageGivenUpAtTheBoxIsNotSentLater) {
    const fs::path once = root / "failed-once";
    boot_with("if [ -e '" + once.string() + "' ]; then cat >> '" + out.string() + "'; else cat > /dev/null; touch '" +
              once.string() + "'; exit 1; fi");
    EXPECT_EQ(print("     given up\f"), dos::fail_on_int24);
    EXPECT_EQ(print("     next\f"), 0);
    EXPECT_EQ(read_host(out), "     next\f");
}

// What the command says goes into the notice, never to the program's own standard
// output or error (the terminal the screen is drawn on).
TEST_F(PrinterCommand, TheCommandsOutputIsKeptFromTheTerminal) {
    const fs::path ours = root / "our-output.txt";
    std::fflush(nullptr);
    const int saved_out = ::dup(STDOUT_FILENO), saved_err = ::dup(STDERR_FILENO);
    const int file = ::open(ours.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    boot_with("echo 'request id is office-12 (1 file(s))'; echo 'lp: warning' >&2; cat > '" + out.string() + "'");
    const uint16_t error = print("     page\f");
    boot_with("echo 'lp: no such printer' >&2; exit 1");
    const uint16_t failed = print("     page\f");
    std::fflush(nullptr);
    ::dup2(saved_out, STDOUT_FILENO);
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_out);
    ::close(saved_err);
    ::close(file);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(failed, dos::fail_on_int24);
    EXPECT_EQ(read_host(ours), "");
    EXPECT_EQ(read_host(out), "     page\f");
    EXPECT_TRUE(told("lp: no such printer"));
}

// A command that takes nothing within the limit is stopped; the page is given up without
// a box, and the write says so by taking fewer bytes than it was given.
TEST_F(PrinterCommand, ACommandThatTakesNothingIsStopped) {
    const fs::path pid_file = root / "pid";
    boot_with("echo $$ > '" + pid_file.string() + "'; exec sleep 100000");
    uint16_t done = 99;
    const std::string page = "     page\n\r\f";
    EXPECT_EQ(print(page, done), 0);
    EXPECT_EQ(done, page.size() - 1);   // the form feed was not taken
    EXPECT_EQ(box.shown, 0);
    EXPECT_TRUE(told("did not take the print-out in 0.4 seconds and was stopped"));
    const pid_t pid = std::stoi(read_host(pid_file));
    EXPECT_NE(::kill(pid, 0), 0) << "the command still runs";
}

// A command that took its page and goes on running is left to run; when it fails, the
// next status query is told once, and the end of the program waits for it only so long.
TEST_F(PrinterCommand, ACommandLeftRunningIsCollectedLater) {
    pc::printer_set_limits({2000, 50, 300});
    boot_with("cat > '" + out.string() + "'; sleep 0.3; exit 2");
    EXPECT_EQ(print("     page\f"), 0);
    EXPECT_EQ(box.shown, 0);
    bool ready = false;
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_TRUE(ready);   // still running
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_FALSE(ready);
    EXPECT_TRUE(told("ended with status 2"));
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_TRUE(ready);   // told once: a retry goes on
    EXPECT_EQ(read_host(out), "     page\f");

    boot_with("cat > /dev/null; sleep 2");
    EXPECT_EQ(print("     page\f"), 0);
    host.notices.clear();
    pc::printer_close();
    EXPECT_TRUE(told("is still running; it was left to finish on its own"));
}

// A print-out that the program leaves without its form feed goes to the command at the end.
TEST_F(PrinterCommand, APageWithoutItsFormFeedGoesOutAtTheEnd) {
    boot_with("cat > '" + out.string() + "'");
    EXPECT_EQ(print("     unfinished\n\r"), 0);
    EXPECT_FALSE(fs::exists(out));
    pc::printer_close();
    EXPECT_EQ(read_host(out), "     unfinished\n\r");
}

// The program ending while the box of a failed page is up (the window closed) does not
// hand that page to the command once more.
TEST_F(PrinterCommand, AFailedPageIsNotSentAgainAtTheEnd) {
    const fs::path runs = root / "runs";
    boot_with("echo run >> '" + runs.string() + "'; cat > /dev/null; exit 1");
    box.answer = [] {
        pc::printer_close();   // what the end of the program does
        return 3;
    };
    EXPECT_EQ(print("     page\f"), dos::fail_on_int24);
    EXPECT_EQ(read_host(runs), "run\n");
}

} // namespace
