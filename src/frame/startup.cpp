#include "frame/startup.h"

#include "data/archive.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "base/console.h"
#include "dos/critical_error.h"
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "text/box_command.h"
#include "text/font.h"
#include "text/graphics_text.h"

#include <array>
#include <cstring>

namespace frame {

namespace {

constexpr std::array<const char*, startup_message_count> messages = {
    "A Color Graphics Adaptor (or compatible) is required\nto run this program.\n",
    "Sorry, the program cannot find the needed data file\n%s in the current directory.\n",
    "Sorry, the program cannot open the needed data files.\nTry setting FILES= to at least 8 in "
    "\\config.sys\nand rebooting the system.\n",
    "Error initializing library file\n",
    "Sorry, this program requires %sK of free\nmemory to run.\n",
};

constexpr char probe_text[] = "One moment please";
constexpr int probe_length = sizeof probe_text - 1;   // 17 characters
constexpr uint8_t probe_attribute = 7;
constexpr uint16_t text_segment = 0xB800;

[[noreturn]] void abort_start(int index, const char* argument) {
    startup_abort(index, argument);
    pc::machine_exit(1);
}

// The text engine's hooks: glyph drawing, the text-state reset and box drawing with the
// box record the box commands fill.
void install_text_hooks() {
    text::set_glyph_hook(text::glyph_draw);
    text::set_text_reset_hook(text::text_state_reset);
    text::set_box_draw_hook(text::box_draw);
    text::set_box_record(&text::box_command());
}

bool archive_exists(const char* name) {
    uint8_t attributes = 0;
    return pc::dos::get_attributes(name, attributes) == pc::dos::ok;
}

bool archive_opens(const char* name) {
    uint16_t handle = 0;
    if (pc::dos::open(name, pc::dos::read_only, handle) != pc::dos::ok) return false;
    pc::dos::close(handle);
    return true;
}

int bios_video_mode() {
    pc::Regs r;
    r.ah(0x0F);
    pc::int86(0x10, r);
    return r.al() & 0x7F;
}

void bios_set_mode(int mode) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>(mode & 0xFF);   // AH 0: set mode
    pc::int86(0x10, r);
}

} // namespace

const char* startup_message(int index) {
    if (index < 0 || index >= startup_message_count) return "";
    return messages[index];
}

void startup_abort(int index, const char* argument) {
    const int mode = bios_video_mode();
    bios_set_mode(mode == 7 || mode == 15 ? mode : 3);   // setting a mode clears the screen
    // The message is a fixed format; the argument (a file name) only fills its "%s".
    console_printf(startup_message(index), argument ? argument : "");
}

bool check_video_ram() {
    switch (display::video_state().primary_adapter) {
    case display::adapter_cga:
    case display::adapter_ega:
    case display::adapter_mcga:
    case display::adapter_vga: break;
    default: return false;
    }
    display::text_clear(probe_attribute);
    for (int i = 0; i < probe_length; ++i) {
        pc::poke(text_segment, static_cast<uint16_t>(2 * i), static_cast<uint8_t>(probe_text[i]));
        pc::poke(text_segment, static_cast<uint16_t>(2 * i + 1), probe_attribute);
    }
    for (int i = 0; i < probe_length; ++i)
        if (pc::peek(text_segment, static_cast<uint16_t>(2 * i)) != static_cast<uint8_t>(probe_text[i]))
            return false;
    return true;
}

void init_system(const char* archive) {
    display::lib_error_mode(1);          // library failures come back here during start-up
    display::video_detect();
    if (display::video_is_mono()) abort_start(msg_colour_adapter, "");
    display::video_mark_mode(0);
    display::video_text_colours();
    if (!check_video_ram()) abort_start(msg_colour_adapter, "");
    dos::crit_install();                 // the critical-error box and a harmless Ctrl-Break
    install_text_hooks();
    display::cursor_move(25, 80);        // parked off the screen
    pc::clock_delay_ms(5);
    pc::dos::close(pc::dos::aux_handle); // one more file handle for the program
    if (!archive_exists(archive)) abort_start(msg_missing_file, archive);
    if (!archive_opens(archive)) abort_start(msg_cannot_open, "");
    if (data::glib_open(archive) != 0) abort_start(msg_library_init, "");
    display::lib_error_mode(0);          // from now on a library failure ends the program
    display::video_mark_mode(-1);        // the first screen's mode switch programs the adapter
}

} // namespace frame
