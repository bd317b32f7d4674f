// The host interface: what the stand-in machine needs from the world outside it.
// A host shows frames, supplies keystrokes and time, and plays the speaker. It never
// calls into the system; it reaches the machine only through pc/ (keyboard_push,
// render, text_cells).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace host {

class Host {
public:
    virtual ~Host() = default;

    // Microseconds since the machine started: real time for people, virtual time for tests.
    virtual uint64_t now_us() = 0;

    // Let time pass until `t_us` (a delay of the program). Input that arrives meanwhile
    // goes into the machine's keyboard buffer; nothing ends the wait early.
    virtual void wait_until(uint64_t t_us) = 0;

    // Let time pass until `t_us`, or less once a keystroke was pushed (a pause that a key
    // cuts short; the machine asks again while no key waits and time remains). Unlike
    // idle, the program is not waiting for input: a host that types for a user types
    // nothing into it. By default, wait_until: a host that does not end it early only
    // makes the pause run its length.
    virtual void wait_until_key(uint64_t t_us) { wait_until(t_us); }

    // The program reads a keystroke (BIOS 16h function 0) and the buffer is empty:
    // return once a keystroke has been pushed. May end the run (throws pc::Exit).
    virtual void wait_key() = 0;

    // The program polls the keyboard in a loop and nothing waits: the host may sleep
    // until `until_us` (the next moment anything the program can see changes) or an
    // input event, whichever is first. May push a keystroke or end the run.
    virtual void idle(uint64_t until_us) = 0;

    // The speaker changed: a square wave of `hz` while `on`, silence otherwise.
    virtual void speaker(bool on, uint32_t hz) = 0;

    // A vertical retrace began: the moment to present the frame if it changed.
    virtual void retrace() {}

    // Bytes the program wrote to the DOS standard output (and error) device.
    virtual void console_out(std::string_view bytes) = 0;

    // A line for the user about a device of the machine: where a print-out went, why
    // printing failed. It goes to standard error; a host that can also shows it for a
    // few seconds where the user looks (a window's title).
    virtual void notice(std::string_view line) {
        std::fprintf(stderr, "nestplan: %.*s\n", static_cast<int>(line.size()), line.data());
    }

    // A line of the run's trace (`node N in P out R`, `end R`, `sound CODE COUNT`).
    virtual void trace(std::string_view line) { (void)line; }
};

} // namespace host
