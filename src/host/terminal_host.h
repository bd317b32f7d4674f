// The terminal host: the program in a text terminal (over SSH, in a text console).
// Text mode is drawn as characters, graphics as block characters scaled to the
// terminal; keys come from the terminal's escape sequences (see terminal_keys.h); the
// error sound rings the terminal's bell. The terminal is put back as it was on every
// way out, signals included.
#pragma once
#include "pc/host_link.h"
#include "host/options.h"

#include <memory>
#include <string>

namespace host {

// Standard input and output are both a terminal.
bool terminal_present();

// A terminal host, or nullptr with `error` set when standard input or output is no terminal.
std::unique_ptr<Host> make_terminal_host(const Options& options, std::string& error);

} // namespace host
