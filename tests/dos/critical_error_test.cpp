// The critical-error box: what it says for disks and devices, in text and graphics mode,
// the answers it gives DOS, quiet mode, the exact restore, and a Ctrl-Break that never
// ends the program.
#include "base/keyboard.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "display/screen_picture.h"
#include "dos/critical_error.h"
#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "support/temp_drive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Keystroke = std::pair<uint8_t, uint8_t>;
// Each pair is the character followed by its keyboard scan code, the two bytes a PC keystroke
// carries.
constexpr Keystroke space{' ', 0x39}, esc{27, 0x01}, letter_x{'x', 0x2D};

// Copies all 16 KB from B800, not just the 4000 bytes of an 80 x 25 text page, so a comparison
// also catches stray writes outside the visible text.
std::vector<uint8_t> video_memory() {
    std::vector<uint8_t> out(0x4000);
    for (uint16_t i = 0; i < out.size(); ++i) out[i] = pc::peek(0xB800, i);
    return out;
}

// Keeps screen memory each time the program waits for a key.
class BoxHost : public test_support::FakeHost {
public:
    std::vector<std::vector<uint8_t>> at_key;
    std::function<void()> before_key;
    // The picture is taken before before_key runs and before the base class handles the wait, so
    // at_key[n] shows what the user saw when asked for answer n, and at_key.size() counts the
    // waits.
    void wait_key() override {
        at_key.push_back(video_memory());
        if (before_key) before_key();
        FakeHost::wait_key();
    }
};

// A text row is 160 bytes, two per cell with the character first: row 7, column 24 starts at 7 *
// 160 + 48 = 1168.
std::string text_row(const std::vector<uint8_t>& screen, int row, int column, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(screen[row * 160 + (column + i) * 2]);
    return out;
}

class CriticalBox : public ::testing::Test {
protected:
    BoxHost host;
    test_support::TempDir drive{"np-crit"};
    pc::Config config;

    // Tests set up config before calling this, because the machine is started from it here. The
    // display, keyboard and error modules keep state outside the fixture, so they are reset before
    // the mode is set and the screen painted.
    void boot(int mode = 0) {
        // C: goes in front of any drives the test has configured, which stay mounted behind it.
        config.drives.insert(config.drives.begin(), pc::DriveMount{'C', drive.path.string()});
        config.current_drive = 'C';
        test_support::fresh_machine(host, config);
        display::video_state_reset();
        display::lib_error_reset();
        display::scp_state_reset();
        ui::keyboard_state_reset();
        dos::crit_state_reset();
        display::video_detect();
        display::video_set_mode(mode);
        if (mode == 0) {
            // Letters repeat every 13 cells and attributes every 7, so the pattern as a whole
            // repeats after 91 cells. Text put back a cell or a row out of place therefore shows
            // up in a comparison.
            for (int i = 0; i < 4000; i += 2) {
                pc::poke(0xB800, static_cast<uint16_t>(i), static_cast<uint8_t>('a' + i % 26));
                pc::poke(0xB800, static_cast<uint16_t>(i + 1), static_cast<uint8_t>(0x10 + i % 7));
            }
        } else {
            // The cast keeps the low byte, so offset 7 gets 270 - 256 = 14. As 37 is odd, 256
            // neighbouring bytes all differ.
            for (uint16_t i = 0; i < 0x4000; ++i) pc::poke(0xB800, i, static_cast<uint8_t>(i * 37 + 11));
        }
        dos::crit_install();
    }
    void TearDown() override {
        dos::crit_state_reset();
        display::scp_state_reset();
        pc::dos::critical_reset();
    }
    void type(std::initializer_list<Keystroke> keys) {
        for (const Keystroke& k : keys) host.keys.push_back(k);
    }
    // The box covers rows 7 to 15 and columns 24 to 51. The at() call throws if there was no such
    // key wait.
    std::string box_line(int screen, int line) { return text_row(host.at_key.at(screen), 7 + line, 24, 28); }
};

const std::string blank(28, ' ');
// Three characters on either side of 22 make the full 28. Longer text is cut: "while writing drive
// C:" just fits.
std::string framed(const std::string& text) {
    std::string t = text;
    t.resize(22, ' ');
    return std::string(" \xDB ") + t + " \xDB ";
}
const std::string top = " \xDB" + std::string(24, '\xDF') + "\xDB ";
const std::string bottom = " \xDB" + std::string(24, '\xDC') + "\xDB ";

TEST_F(CriticalBox, WriteProtectWhileSavingAsksAndEscFails) {
    config.faults.write_protect = "C";
    boot();
    const auto before = video_memory();
    // Two keys mean two waits: the box must still be unchanged at the second, after x was refused.
    type({letter_x, esc});   // a key that is not an answer changes nothing
    uint16_t handle = 0;
    EXPECT_EQ(pc::dos::create("PLAN.CLV", 0, handle), pc::dos::fail_on_int24);
    ASSERT_EQ(host.at_key.size(), 2u);
    const std::vector<std::string> expected = {
        blank, top, framed("Write protect error"), framed("while writing drive C:"), framed(""),
        framed("Press SPACEBAR to try"), framed("again, or ESC to stop."), bottom, blank,
    };
    for (int line = 0; line < 9; ++line) {
        EXPECT_EQ(box_line(0, line), expected[line]) << line;
        // The odd byte of a cell is its attribute; the blank margin must have the box's colour
        // too.
        for (int i = 0; i < 28; ++i) EXPECT_EQ(host.at_key[0][(7 + line) * 160 + (24 + i) * 2 + 1], 0xCF);
    }
    EXPECT_EQ(host.at_key[1], host.at_key[0]);
    EXPECT_EQ(dos::disk_error_flag(), 1);
    EXPECT_EQ(dos::printer_error_flag(), 0);
    EXPECT_EQ(video_memory(), before);
    EXPECT_FALSE(fs::exists(drive.path / "PLAN.CLV"));
}

TEST_F(CriticalBox, SpaceRetriesUntilTheDriveIsReady) {
    const fs::path floppy = drive.path / "floppy";   // drive A without its diskette
    config.drives = {{'A', floppy.string()}};
    boot();
    type({space, space});
    int waits = 0;
    // The directory appears at the second wait, before the second Space is taken. The first retry
    // thus fails and brings the box back, and the second one succeeds.
    host.before_key = [&] {
        if (++waits == 2) fs::create_directories(floppy);   // the user puts the diskette in
    };
    uint16_t handle = 0;
    // File not found is the proof of success here: the retry reached the drive, which is an empty
    // directory.
    EXPECT_EQ(pc::dos::open("A:\\PLAN.CLV", pc::dos::read_only, handle), pc::dos::file_not_found);
    ASSERT_EQ(host.at_key.size(), 2u);
    EXPECT_EQ(box_line(0, 2), framed("Not ready error"));
    EXPECT_EQ(box_line(0, 3), framed("while reading drive A:"));
    EXPECT_EQ(dos::disk_error_flag(), 0);
}

TEST_F(CriticalBox, PrinterOutOfPaperNamesTheDevice) {
    config.printer = {pc::PrinterConfig::Kind::file, (drive.path / "prn.out").string()};
    config.faults.printer_paper = true;
    boot();
    type({esc});
    uint16_t done = 0;
    EXPECT_EQ(pc::dos::write(pc::dos::prn_handle, "x", 1, done), pc::dos::fail_on_int24);
    ASSERT_EQ(host.at_key.size(), 1u);
    EXPECT_EQ(box_line(0, 2), framed("Out of paper error"));
    EXPECT_EQ(box_line(0, 3), framed("while writing PRN:"));
    EXPECT_EQ(dos::printer_error_flag(), 1);
    EXPECT_EQ(dos::disk_error_flag(), 0);
}

TEST_F(CriticalBox, NamesByTheLowFourBitsAndLongDeviceNames) {
    boot();
    struct Case {
        uint16_t error, ax;
        const char* name;
        std::string device;
        const char* line3;
    };
    // In ax, bit 15 marks a device, bit 8 a write, and the low byte is the drive, 0 being A. So
    // 0x8100 is a write to a device and 0x0001 a read from B:.
    const Case cases[] = {
        {8, 0x0001, "Sector not found", "", "while reading drive B:"},
        {0x1C, 0x0002, "General failure", "", "while reading drive C:"},   // 28: low bits 12
        {13, 0x0000, "", "", "while reading drive A:"},                     // no name
        {10, 0x8100, "Data write failure", "PRINTER1", "while writing PRINTER1"},  // the colon is cut
        {11, 0x8000, "Data read failure", "AUX     ", "while reading AUX:"},
        {3, 0x0003, "Bad command error", "", "while reading drive D:"},
    };
    for (const Case& c : cases) {
        // A DOS device header holds the name in its last 8 bytes, from offset 10, padded with
        // spaces.
        uint8_t header[18] = {};
        for (int i = 0; i < 8; ++i) header[10 + i] = i < static_cast<int>(c.device.size()) ? c.device[i] : ' ';
        host.at_key.clear();
        type({esc});
        EXPECT_EQ(dos::crit_handler(c.error, c.ax, header), 3) << c.name;   // DOS 5: fail
        ASSERT_EQ(host.at_key.size(), 1u);
        EXPECT_EQ(box_line(0, 2), framed(c.name)) << c.name;
        EXPECT_EQ(box_line(0, 3), framed(c.line3)) << c.name;
    }
}

TEST_F(CriticalBox, QuietModeKeepsTheErrorAndShowsNothing) {
    boot();
    const auto before = video_memory();
    // A flag of -1 asks for quiet mode, and the handler replaces it with the error's details.
    dos::printer_error_flag() = -1;
    EXPECT_EQ(dos::crit_handler(9, 0xB900, pc::dos::printer_device_header()), 0);   // ignore
    // The high byte of ax is kept and the low byte inverted: 0xB900 gives 0xB9FF, and 0x1A02 below
    // gives 0x1AFD. The cast compares the 16 bits without regard to sign.
    EXPECT_EQ(static_cast<uint16_t>(dos::printer_error_flag()), 0xB9FF);
    dos::disk_error_flag() = -1;
    EXPECT_EQ(dos::crit_handler(2, 0x1A02, pc::dos::disk_device_header()), 0);
    EXPECT_EQ(static_cast<uint16_t>(dos::disk_error_flag()), 0x1AFD);
    EXPECT_TRUE(host.at_key.empty());
    EXPECT_EQ(video_memory(), before);
}

TEST_F(CriticalBox, GraphicsBoxIsDrawnAndTheScreenComesBackExactly) {
    config.faults.write_protect = "C";
    boot(1);
    const auto before = video_memory();
    // Esc has to come first: the Space pass lifts the write protection, after which no error would
    // arise.
    for (const Keystroke& answer : {esc, space}) {
        type({answer});
        int waits = 0;
        host.before_key = [&] {
            if (++waits == 1 && answer.first == ' ') pc::dos::set_write_protect('C', false);
        };
        uint16_t handle = 0;
        const uint16_t e = pc::dos::create("PLAN.CLV", 0, handle);
        EXPECT_EQ(e, answer.first == ' ' ? pc::dos::ok : pc::dos::fail_on_int24);
        if (e == pc::dos::ok) pc::dos::close(handle);
        ASSERT_FALSE(host.at_key.empty());
        const auto& shown = host.at_key.back();
        // The corners of the fill are colour 2 (byte 0xAA of four pixels); inside, the
        // box's own characters were drawn over it.
        const auto pixel_byte = [&](int y, int x) { return shown[display::screen_addr(y, x / 4, 1)]; };
        // Four pixels share a byte at two bits each, so x 56 is byte 14 of its line and x 276 is
        // byte 69.
        EXPECT_EQ(pixel_byte(60, 56), 0xAA);
        EXPECT_EQ(pixel_byte(125, 276), 0xAA);
        EXPECT_NE(shown, before);
        const auto after = video_memory();
        // Stops at the first difference, since a bad restore could otherwise report thousands of
        // bytes.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) {
                ADD_FAILURE() << "after " << int(answer.first) << ": first change at offset " << i;
                break;
            }
        host.at_key.clear();
    }
    EXPECT_TRUE(fs::exists(drive.path / "PLAN.CLV"));
}

TEST_F(CriticalBox, CtrlBreakNeverEndsTheProgram) {
    boot();
    pc::keyboard_push(0, 0);   // Ctrl-Break
    // Any DOS call that notices a break would do; -1 stands for a call that returned without
    // ending the program.
    const int status = test_support::exit_status([] { pc::dos::current_drive(); });
    EXPECT_EQ(status, -1);
    // The break must have been used up, not left waiting for a later call.
    EXPECT_FALSE(pc::keyboard_break_pending());
    EXPECT_EQ(host.console.find("^C"), std::string::npos);
}

} // namespace
