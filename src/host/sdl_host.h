// The window host: SDL2 video, keyboard and audio.
#pragma once
#include "host/host.h"
#include "host/options.h"

#include <memory>
#include <string>

namespace host {

// A window host, or nullptr with `error` set when no window can be opened.
std::unique_ptr<Host> make_sdl_host(const Options& options, std::string& error);

} // namespace host
