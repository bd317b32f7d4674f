/*
 * Routes a BIOS interrupt by its number to the video, keyboard or clock service.
 */
#include "pc/bios.h"

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc {

void int86(int number, Regs& r) {
    switch (number) {
    case 0x10: video_int10(r); break;
    case 0x16: keyboard_int16(r); break;
    case 0x1A: clock_int1a(r); break;
    // Any other number leaves r unchanged.
    default: break;
    }
}

} // namespace pc
