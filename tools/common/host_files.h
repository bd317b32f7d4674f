// Whole host files for the tools.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

std::optional<std::vector<uint8_t>> read_file_bytes(const std::filesystem::path& path);
std::optional<std::string> read_file_text(const std::filesystem::path& path);
// Writes through a temporary file renamed into place, so that a failed run leaves no
// half-written output for the build to take as made. False on failure.
bool write_file_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace tools
