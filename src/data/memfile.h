// Memory files: a whole file read into one buffer, from the library archive when it holds
// the name and from the disk otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace data {

constexpr uint32_t memf_max_length = 65525;   // length + 10 spare bytes fit in 65,535
constexpr uint32_t memf_spare = 10;
constexpr std::array<uint8_t, 2> memf_valid = {0xB0, 0x0B};
constexpr std::array<uint8_t, 2> memf_dead = {0xDE, 0xAD};

struct MemFile {
    std::array<uint8_t, 2> signature = memf_dead;
    uint16_t length = 0;                      // bytes read into the buffer
    std::unique_ptr<uint8_t[]> data;          // length + 10 bytes, the spare ones zero
};

// A new memory file holding the whole file `name`. Does not return on failure: it prints
// the reason and "Bailing out on error in memf_init!" and ends the program with status 1.
MemFile* memf_init(const char* name);
// Releases a valid memory file; always returns nullptr, for the caller to store.
MemFile* memf_kill(MemFile* file);

} // namespace data
