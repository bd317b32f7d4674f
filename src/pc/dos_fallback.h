// The data directory behind the start drive: a read-only host directory whose files
// DOS finds in the root of the drive that is current at start (the program's current
// directory), when the root itself does not hold the name. Only an open for reading and
// a get-attributes look there; creating, writing, deleting and find first/next see the
// real directory alone, so the program can never change or list the data directory.
// This lets the program run from any directory while its data set stays where the
// build or the installation put it; loose files in the start directory still win.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pc::dos {

// Sets the data directory (empty: none) behind the root of the current drive. Call it
// after machine_reset, which forgets it.
void set_fallback_dir(const std::string& host_dir);
std::filesystem::path fallback_dir();   // canonical; empty when there is none

// The host file that stands for `dos_name` in the root `dirs` of `drive`, when the
// real directory lacks it: a plain file of the data directory whose host name is that
// 8.3 name (without regard to case) and that stays inside the data directory.
std::optional<std::filesystem::path> fallback_find(uint8_t drive, const std::vector<std::string>& dirs,
                                                   const std::string& dos_name);

// The data directory to use: `option` (--data) when given, else the directory of the
// executable's ../share/nestplan (an installed program), else `build_data_dir` (the
// build's data set), each only when it is a directory; empty when none is.
std::string choose_data_dir(const std::string& option, const std::string& build_data_dir);
// The same with the executable's path given (tests); the other asks /proc/self/exe.
std::string choose_data_dir(const std::string& option, const std::filesystem::path& executable,
                            const std::string& build_data_dir);

void fallback_reset();

} // namespace pc::dos
