#include "workbook/workbook_file.h"

#include "pc/dos.h"
#include "workbook/path_parts.h"
#include "workbook/record.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

namespace workbook {

namespace {

constexpr uint16_t closed = 0xFFFF;    // the handle while no workbook file is open
constexpr std::size_t scratch_size = 160; // the search path buffer, with its zero

struct FileState {
    std::string dir;
    uint16_t handle = closed;
};
FileState state;

// 0, or the DOS error of the close (DOS writes a file's last buffers when it closes it).
int close_if_open() {
    int error = 0;
    if (state.handle != closed) error = pc::dos::close(state.handle);
    state.handle = closed;
    return error;
}

// DOS moves at most 65535 bytes per call; the record is far below that, but a caller's n
// is not trusted to be.
int transfer(bool writing, void* buffer, std::size_t n) {
    if (state.handle == closed) return 1;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        uint16_t chunk = static_cast<uint16_t>(
            std::min<std::size_t>(n, std::numeric_limits<uint16_t>::max()));
        uint16_t done = 0;
        uint16_t err = writing ? pc::dos::write(state.handle, bytes, chunk, done)
                               : pc::dos::read(state.handle, bytes, chunk, done);
        if (err != pc::dos::ok || done != chunk) return 1;
        bytes += chunk;
        n -= chunk;
    }
    return 0;
}

bool write_all(uint16_t handle, const void* buffer, std::size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (n > 0) {
        const uint16_t chunk = static_cast<uint16_t>(std::min<std::size_t>(n, 0x8000));
        uint16_t done = 0;
        if (pc::dos::write(handle, bytes, chunk, done) != pc::dos::ok || done != chunk) return false;
        bytes += chunk;
        n -= chunk;
    }
    return true;
}

} // namespace

void workbook_set_dir(std::string_view path) {
    state.dir.assign(path.substr(0, max_dir));
}

const char* workbook_dir() { return state.dir.c_str(); }

std::string workbook_path(std::string_view name, std::string_view ext) {
    std::string out = state.dir;
    if (!out.empty() && out.back() != ':' && out.back() != '\\') out += '\\';
    out += name;
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

int workbook_find(std::string_view pattern, std::string_view ext) {
    std::string path = workbook_path(pattern, ext);
    if (path.size() >= scratch_size) return 1;   // would not fit the search buffer
    pc::dos::FindData dta{};
    uint16_t err = pc::dos::find_first(path.c_str(), 0, dta);
    if (err == pc::dos::ok) return 0;
    // DOS reports an empty match either way, depending on its version.
    if (err == pc::dos::file_not_found || err == pc::dos::no_more_files) return -1;
    return 1;
}

int dir_check(std::string_view path) {
    PathParts parts = split_path(path);
    char letter = parts.drive.empty()
                      ? static_cast<char>('A' + pc::dos::current_drive())
                      : static_cast<char>(std::toupper(static_cast<unsigned char>(parts.drive[0])));
    if (letter < 'A' || letter > 'Z') return -1;

    std::string rebuilt = std::string(1, letter) + ":" + parts.dir + parts.name + parts.ext;
    if (rebuilt.size() > 2 && rebuilt.back() == '\\') rebuilt.pop_back();

    std::string current;
    if (pc::dos::current_directory(static_cast<uint8_t>(letter - 'A' + 1), current) != pc::dos::ok)
        return -1;
    current = std::string(1, letter) + ":\\" + current;

    if (parts.dir.empty() && parts.name.empty() && parts.ext.empty()) return 0;
    if (parts.name.empty() && parts.ext.empty() && parts.dir == "\\") return 0;
    if (same_ignoring_case(rebuilt, current)) return 0;

    uint16_t result = pc::dos::change_directory(rebuilt.c_str());
    pc::dos::change_directory(current.c_str());
    return result;
}

int workbook_create(std::string_view name, std::string_view signature) {
    close_if_open();
    std::string path = workbook_path(name);
    uint16_t handle = 0;
    uint16_t err = pc::dos::open(path.c_str(), pc::dos::read_only, handle);
    if (err == pc::dos::ok) {
        pc::dos::close(handle);
        return 1;
    }
    if (err != pc::dos::file_not_found) return 2;
    if (pc::dos::create(path.c_str(), 0, handle) != pc::dos::ok) return 2;
    state.handle = handle;
    return workbook_write(signature.data(), signature.size()) == 0 ? 0 : 2;
}

int workbook_open(std::string_view name, std::string_view signature) {
    close_if_open();
    std::string path = workbook_path(name);
    uint16_t handle = 0;
    uint16_t err = pc::dos::open(path.c_str(), pc::dos::read_write, handle);
    if (err != pc::dos::ok)
        return (err == pc::dos::file_not_found || err == pc::dos::path_not_found) ? 3 : 2;
    state.handle = handle;
    std::string found(signature.size(), '\0');
    if (workbook_read(found.data(), found.size()) != 0) return 2;
    return found == signature ? 0 : 1;
}

int workbook_read(void* buffer, std::size_t n) { return transfer(false, buffer, n); }

int workbook_write(const void* buffer, std::size_t n) {
    return transfer(true, const_cast<void*>(buffer), n);
}

int workbook_read_record(Workbook& into) {
    Workbook scratch;
    if (workbook_read(&scratch, sizeof scratch) != 0) return 1;
    // A NaN or an infinity is a damaged file: arithmetic on it would end the program.
    if (!record_numbers_sound(scratch)) return 1;
    into = scratch;
    return 0;
}

int workbook_replace(std::string_view name, std::string_view signature, const void* body, std::size_t n) {
    if (int r = workbook_open(name, signature); r != 0) return r;
    const std::string path = workbook_path(name);
    const std::string temporary = workbook_path(temporary_name(name));
    uint16_t out = closed;
    if (pc::dos::create(temporary.c_str(), 0, out) != pc::dos::ok) return 4;
    const auto give_up = [&] {
        pc::dos::close(out);
        pc::dos::remove(temporary.c_str());
        return 4;
    };
    if (!write_all(out, signature.data(), signature.size()) || !write_all(out, body, n)) return give_up();
    // The old file's bytes beyond the record go along unread by anyone.
    uint32_t at = 0;
    if (pc::dos::seek(state.handle, static_cast<int32_t>(signature.size() + n), pc::dos::from_start, at) !=
        pc::dos::ok)
        return give_up();
    std::vector<uint8_t> chunk(4096);
    for (;;) {
        uint16_t got = 0;
        if (pc::dos::read(state.handle, chunk.data(), static_cast<uint16_t>(chunk.size()), got) != pc::dos::ok)
            return give_up();
        if (got == 0) break;
        if (!write_all(out, chunk.data(), got)) return give_up();
    }
    // DOS writes a file's buffers out when it is closed.
    if (pc::dos::close(out) != pc::dos::ok) {
        pc::dos::remove(temporary.c_str());
        return 4;
    }
    close_if_open();
    // DOS renames onto no existing name, so the old file steps aside under a name of its
    // own before the new one takes its place, and comes back should that fail: whatever
    // call fails, the name holds the old workbook or the whole new one. An old copy that
    // an interrupted replace left behind is ours to clear.
    const std::string old_copy = workbook_path(old_copy_name(name));
    pc::dos::remove(old_copy.c_str());
    if (pc::dos::rename(path.c_str(), old_copy.c_str()) != pc::dos::ok) {
        pc::dos::remove(temporary.c_str());
        return 4;
    }
    if (pc::dos::rename(temporary.c_str(), path.c_str()) != pc::dos::ok) {
        if (pc::dos::rename(old_copy.c_str(), path.c_str()) != pc::dos::ok) return 5;
        pc::dos::remove(temporary.c_str());
        return 4;
    }
    // The new workbook stands; a delete refused once is tried again, and a copy still
    // left is cleared by the next replace.
    if (pc::dos::remove(old_copy.c_str()) != pc::dos::ok) pc::dos::remove(old_copy.c_str());
    return 0;
}

void workbook_discard(std::string_view name) {
    close_if_open();
    pc::dos::remove(workbook_path(name).c_str());
}

std::string temporary_name(std::string_view name) {
    std::string stem = split_path(name).name;
    return stem.substr(0, 8) + ".$$$";
}

std::string old_copy_name(std::string_view name) {
    std::string stem = split_path(name).name;
    return stem.substr(0, 8) + ".$$O";
}

void workbook_close() { close_if_open(); }

bool workbook_close_ok() { return close_if_open() == 0; }

bool workbook_file_open() { return state.handle != closed; }

void workbook_file_reset() { state = FileState{}; }

} // namespace workbook
