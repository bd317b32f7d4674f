// The tools that run the program's own loaders and text engine over a built data set
// share how they start a fresh program and end it.
#pragma once

#include "common/quiet_host.h"

#include <filesystem>
#include <functional>

namespace tools {

// A fresh machine with drive C: showing `data_dir` read-only, every state of the
// program reset, then `f`; the states are released again afterwards. A fatal error of
// the program ends `f` with its exit status: false then.
bool with_fresh_program(const std::filesystem::path& data_dir, QuietHost& host, const std::function<void()>& f);

}  // namespace tools
