/*
 * Checks what DOS calls do when a drive or the printer has a fault: the call asks the
 * critical-error handler, whose answer is 0 to ignore, 1 to retry or 3 to fail. A recording
 * handler logs what it is told in globals and answers from a list, and a hook can clear the fault
 * in between so that a retry succeeds. Tests set up the configuration before booting and use the
 * setters for changes afterwards. The last two tests cover Ctrl-Break, which takes effect at the
 * next DOS call.
 */
#include "dos_fixture.h"

#include "pc/keyboard.h"

#include <cstring>

namespace dos = pc::dos;
using namespace dos_test;

namespace {

// What the handler was told, and how it answers.
struct Call {
    // The tests meet 0 for write protect, 2 for not ready and 9 for a printer out of paper.
    uint16_t error;
    // For a disk the low byte is the drive, 0 being A:. Bit 8 marks writing and bit 15 a device
    // instead of a disk.
    uint16_t ax;
    std::string name;     // bytes 10..17 of the device header
    uint8_t units;        // byte 10 (block devices)
};
// The handler is a plain function without a context argument, so it shares its log and its script
// with the tests through globals.
std::vector<Call> calls;
std::vector<int> answers;   // consumed one per call; the last one repeats
void (*on_call)(int n) = nullptr;

int recording_handler(uint16_t error, uint16_t ax, const uint8_t* header) {
    // The name field has a fixed width and is padded with blanks, so its length is given here
    // instead of looking for a terminating zero.
    calls.push_back({error, ax, std::string(reinterpret_cast<const char*>(header) + 10, 8), header[10]});
    // Runs after the call is logged and before the answer goes back, so a fault cleared here is
    // gone when DOS retries. The argument counts calls from 1.
    if (on_call) on_call(static_cast<int>(calls.size()));
    // With no script the answer is fail, which ends the call instead of repeating it.
    if (answers.empty()) return 3;
    const int answer = answers.front();
    // {1, 1, 3} answers retry, retry, fail, and then fail for good. A lone {1} retries endlessly
    // unless on_call removes the fault.
    if (answers.size() > 1) answers.erase(answers.begin());
    return answer;
}

class DosCritical : public DosTest {
protected:
    // The globals outlive a test, so a hook or answers left from the one before must be cleared
    // here.
    void SetUp() override {
        DosTest::SetUp();
        calls.clear();
        answers.clear();
        on_call = nullptr;
    }
    // Set config before calling this, as it boots the machine. Tests of DOS without a handler call
    // boot() directly.
    void boot_with_handler(std::vector<int> a) {
        boot();
        answers = std::move(a);
        dos::set_critical_handler(recording_handler);
    }
};

constexpr uint16_t ah_device = 0x8000, ah_writing = 0x0100;

TEST_F(DosCritical, WriteProtectedDriveFailsACreate) {
    config.faults.write_protect = "c";
    boot_with_handler({3});
    uint16_t h = 0;
    EXPECT_EQ(dos::create("PLAN.CLV", 0, h), dos::fail_on_int24);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].error, 0);              // write protect
    EXPECT_EQ(calls[0].ax & 0xFF, 2);          // drive C:
    EXPECT_EQ(calls[0].ax & ah_device, 0);     // a disk
    EXPECT_EQ(calls[0].ax & ah_writing, ah_writing);
    // Byte 10 counts units in a block device header, and drive C: needs at least three.
    EXPECT_GE(calls[0].units, 3);              // a block device header: units, not a name
    EXPECT_FALSE(fs::exists(c / "PLAN.CLV"));
}

TEST_F(DosCritical, RetryAfterTheFaultIsClearedSucceeds) {
    config.faults.write_protect = "C";
    boot_with_handler({1});
    on_call = [](int) { dos::set_write_protect('C', false); };   // the user removes the tab
    uint16_t h = 0, done = 0;
    ASSERT_EQ(dos::create("PLAN.CLV", 0, h), 0);
    EXPECT_EQ(calls.size(), 1u);
    // The hook is still installed, so it lifts this second fault too. The write to a handle
    // already open asks once more, which makes two calls.
    dos::set_write_protect('c', true);
    ASSERT_EQ(dos::write(h, "CBOOK3", 6, done), 0);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(calls.size(), 2u);
    dos::close(h);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "CBOOK3");
}

TEST_F(DosCritical, RetryAsksAgainWhileTheFaultStays) {
    config.faults.write_protect = "C";
    boot_with_handler({1, 1, 3});
    // This call must not use up an answer, or the three questions counted below would not come
    // out.
    EXPECT_EQ(dos::remove("NONE"), dos::file_not_found);   // nothing to write: no error
    EXPECT_TRUE(calls.empty());
    write_host(c / "PLAN.CLV", "keep");
    EXPECT_EQ(dos::remove("PLAN.CLV"), dos::fail_on_int24);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "keep");
}

TEST_F(DosCritical, IgnoreCountsTheBytesAsWritten) {
    write_host(c / "PLAN.CLV", "keep");
    config.drives = {{'C', c.string(), true}};   // a read-only mount
    boot_with_handler({0});
    uint16_t h = 0, done = 0;
    ASSERT_EQ(dos::open("PLAN.CLV", dos::read_write, h), 0);   // opening writes nothing
    EXPECT_TRUE(calls.empty());
    // Ignore reports success with the full count of 4, though the file keeps its old content.
    ASSERT_EQ(dos::write(h, "LOST", 4, done), 0);
    EXPECT_EQ(done, 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].error, 0);
    dos::close(h);
    EXPECT_EQ(read_host(c / "PLAN.CLV"), "keep");
    // A create cannot be ignored: there would be no file behind the handle.
    EXPECT_EQ(dos::create("NEW.CLV", 0, h), dos::fail_on_int24);
    EXPECT_FALSE(fs::exists(c / "NEW.CLV"));
    // Retrying never helps on a read-only mount; the handler gives up in the end.
    answers = {1, 1, 3};
    EXPECT_EQ(dos::remove("PLAN.CLV"), dos::fail_on_int24);
    EXPECT_TRUE(fs::exists(c / "PLAN.CLV"));
}

TEST_F(DosCritical, WithoutAHandlerDosAnswersFail) {
    config.faults.write_protect = "C";
    boot();
    uint16_t h = 0;
    EXPECT_EQ(dos::create("PLAN.CLV", 0, h), dos::fail_on_int24);
    // The prompt is followed by an F that nobody typed: DOS gives the answer itself and the call
    // returns.
    EXPECT_EQ(host.console, "Write protect error writing drive C\r\nAbort, Retry, Fail?F\r\n");
}

TEST_F(DosCritical, AnUnmountedDriveIsNotReady) {
    boot_with_handler({3});
    uint16_t h = 0;
    EXPECT_EQ(dos::open("A:\\PLAN.CLV", dos::read_only, h), dos::fail_on_int24);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].error, 2);
    EXPECT_EQ(calls[0].ax & 0xFF, 0);         // drive A:
    // Opening for reading on a disk sets neither bit; the create on B: below sets the writing bit.
    EXPECT_EQ(calls[0].ax & (ah_device | ah_writing), 0);
    EXPECT_EQ(dos::create("B:PLAN.CLV", 0, h), dos::fail_on_int24);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].ax & 0xFF, 1);
    EXPECT_EQ(calls[1].ax & ah_writing, ah_writing);
    EXPECT_EQ(dos::change_directory("A:\\"), dos::fail_on_int24);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DosCritical, ADriveWhoseDirectoryAppearsOnRetry) {
    config.drives.push_back({'A', (root / "floppy").string(), false});
    boot_with_handler({1});
    // A lambda used as a plain function pointer cannot capture root, so the path is read back from
    // the machine's configuration, where index 1 is the drive added above. That index is a
    // position in the list, not the drive number, which is 0 for A:.
    on_call = [](int) { fs::create_directories(fs::path(pc::machine_config().drives[1].dir)); };
    EXPECT_TRUE(dos::drive_mounted(0));
    uint16_t h = 0;
    // Succeeds without a question, so the single call counted below belongs to the create.
    EXPECT_EQ(dos::set_current_drive(0), 0);   // a drive without its diskette can be current
    EXPECT_EQ(dos::create("A:PLAN.CLV", 0, h), 0);   // the diskette went in, retry succeeded
    EXPECT_EQ(calls.size(), 1u);
    dos::close(h);
    EXPECT_TRUE(fs::exists(root / "floppy" / "PLAN.CLV"));
}

TEST_F(DosCritical, PrinterFaultsGoToTheHandlerAsDeviceErrors) {
    config.faults.printer_offline = true;
    boot_with_handler({3});
    uint16_t done = 0;
    EXPECT_EQ(dos::write(dos::prn_handle, "X", 1, done), dos::fail_on_int24);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].error, 2);
    EXPECT_EQ(calls[0].ax & ah_device, ah_device);
    EXPECT_EQ(calls[0].ax & ah_writing, ah_writing);
    EXPECT_EQ(calls[0].name, "PRN     ");
    // The first argument is offline and the second out of paper, so the error changes from 2 to 9.
    dos::set_printer_fault(false, true);
    EXPECT_EQ(dos::write(dos::prn_handle, "X", 1, done), dos::fail_on_int24);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].error, 9);
    EXPECT_FALSE(fs::exists(root / "printer.out"));
}

TEST_F(DosCritical, PrinterRetryAndQuietIgnore) {
    config.faults.printer_paper = true;
    boot_with_handler({1});
    on_call = [](int) { dos::set_printer_fault(false, false); };   // paper loaded
    uint16_t done = 0;
    ASSERT_EQ(dos::write(dos::prn_handle, "AB", 2, done), 0);
    EXPECT_EQ(done, 2);
    // A quiet handler answers ignore: the bytes count as printed, nothing is shown.
    on_call = nullptr;
    // Replaces the retry script; with the hook gone, a retry would never end while the printer
    // stays offline.
    answers = {0};
    dos::set_printer_fault(true, false);
    ASSERT_EQ(dos::write(dos::prn_handle, "CD", 2, done), 0);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(calls.size(), 2u);
    // "CD" was reported as written but never reached the printer's file.
    EXPECT_EQ(read_host(root / "printer.out"), "AB");
}

TEST_F(DosCritical, PrinterOutputStatus) {
    boot();
    bool ready = false;
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_TRUE(ready);
    dos::set_printer_fault(true, false);
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_FALSE(ready);
    dos::set_printer_fault(false, true);
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_FALSE(ready);
    // Asked while the printer is still out of paper, to show that its fault does not spread to
    // other handles.
    ASSERT_EQ(dos::ioctl_output_ready(dos::stdout_handle, ready), 0);
    EXPECT_TRUE(ready);   // only the printer has a status of its own
    // No handler is installed, so a critical error would have left its prompt on the console.
    EXPECT_TRUE(host.console.empty());   // a status query raises no critical error
}

bool break_seen = false;
// Returning true lets the interrupted program go on; the DOS call that noticed the break then
// completes normally.
bool go_on() {
    break_seen = true;
    return true;
}

TEST_F(DosCritical, CtrlBreakGoesToTheBreakHandlerBeforeTheNextCall) {
    boot();
    break_seen = false;
    dos::set_break_handler(go_on);
    pc::keyboard_push(0, 0);   // Ctrl-Break
    ASSERT_TRUE(pc::keyboard_break_pending());
    // An ordinary call serves as the point where the break is noticed; it still returns its own
    // result, major version 5 in the low byte.
    EXPECT_EQ(dos::version() & 0xFF, 5);
    EXPECT_TRUE(break_seen);
    EXPECT_FALSE(pc::keyboard_break_pending());
}

TEST_F(DosCritical, CtrlBreakWithoutAHandlerEndsTheProgram) {
    boot();
    pc::keyboard_push(0, 0);
    // Starts at a value the exit does not use, so a call that returns without throwing is caught
    // by the check below.
    int status = -1;
    try {
        uint16_t h = 0;
        dos::open("PLAN.CLV", dos::read_only, h);
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.console, "^C\r\n");
}

} // namespace
