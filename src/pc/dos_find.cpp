/*
 * Turns a DOS file search into a list of matches built in one go, then deals them out one per
 * call. find_first parses the pattern, gathers matches from a host directory or an in-memory
 * drive, stores them in the next table slot and writes that slot, its generation and the next
 * index into the caller's FindData. find_next finds its place from those bytes alone, so the
 * caller must hand back the same reserved bytes. All searches share the one table, and find_reset
 * empties it.
 */
#include "pc/dos_find.h"

#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/dos_drives.h"
#include "pc/dos_fault.h"

#include <array>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace pc::dos {

namespace {

// Searches that are abandoned without reaching the end are reclaimed oldest first;
// a find next on a reclaimed search finds no more files.
constexpr std::size_t search_slots = 32;

// One entry in the form the DTA takes, fixed when the search starts: a host file deleted or
// changed afterwards is still reported as it was then.
struct Match {
    std::string name;
    uint8_t attributes = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
};

struct Search {
    uint32_t generation = 0;   // 0: never used
    std::vector<Match> matches;
};

// next_slot goes round the table in order, whether or not a slot has finished, so the slot it
// reaches holds the oldest search.
struct Finds {
    std::array<Search, search_slots> slot;
    std::size_t next_slot = 0;
    uint32_t generation = 0;
};
Finds finds;

// Where the search state sits in the DTA's reserved bytes: the drive and the search
// template as DOS keeps them, then this machine's slot, generation and next index.
constexpr std::size_t at_drive = 0, at_template = 1, at_attributes = 12, at_index = 13, at_slot = 15,
                      at_generation = 17;

// Stored low byte first, one byte at a time, so neither the host's byte order nor the alignment of
// p matters: put32 of 0x12345678 gives 78 56 34 12.
void put16(uint8_t* p, uint16_t v) {
    p[0] = v & 0xFF;
    p[1] = v >> 8;
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) { return get16(p) | (static_cast<uint32_t>(get16(p + 2)) << 16); }

// DOS date and time words of a host modification time, in local time, 1980..2107.
void dos_stamp(const fs::path& p, uint16_t& time, uint16_t& date) {
    time = 0;
    // Day and month count from 1, so a zero word would be no date; this one stands whenever the
    // host time can't be read or lies before 1980.
    date = (1 << 5) | 1;   // 1 January 1980
    // The file's time in the C library's clock: the file clock of the C++ library has no
    // conversion to it everywhere (WebAssembly's library lacks one).
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return;
    const std::time_t t = st.st_mtime;
    const std::tm* local = std::localtime(&t);
    if (!local) return;
    // localtime returns storage that a later call may overwrite, hence the copy.
    const std::tm tm = *local;
    const int year = tm.tm_year + 1900;
    if (year < 1980) return;
    if (year > 2107) {
        // The year field has 7 bits, so 1980 + 127 is the last year; later times are held at 31
        // December 2107, 23:59:58.
        date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    // Year in the top 7 bits, month in 4, day in 5; tm_mon counts from 0. 15 March 1995 gives 15,
    // 3, 15, or 0x1E6F.
    date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Five bits can't hold 59, so seconds are kept in steps of two: 13:45:30 gives 13, 45, 15, or
    // 0x6DAF.
    time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

Match directory_match(std::string name, const fs::path& host) {
    Match m;
    m.name = std::move(name);
    m.attributes = attr_directory;
    dos_stamp(host, m.time, m.date);
    return m;
}

// name_template would split at the dot and find an empty base, so "." would come out as all
// spaces; here the dots go in the first columns.
Template dot_template(std::string_view dots) {
    Template t;
    t.fill(' ');
    for (std::size_t i = 0; i < dots.size() && i < t.size(); ++i) t[i] = '.';
    return t;
}

// A normal file always passes; hidden, system and directory entries only when asked.
bool attribute_passes(uint8_t entry, uint8_t wanted) {
    const uint8_t special = entry & (attr_hidden | attr_system | attr_directory);
    return (special & ~wanted) == 0;
}

void fill(FindData& dta, const Match& m) {
    dta.attributes = m.attributes;
    dta.time = m.time;
    dta.date = m.date;
    dta.size = m.size;
    // Clearing first keeps the tail of a longer earlier name from showing after a shorter one; 12
    // is the length of a full 8.3 name with its dot.
    std::memset(dta.name, 0, sizeof dta.name);
    std::memcpy(dta.name, m.name.data(), m.name.size() < 12 ? m.name.size() : 12);
}

std::vector<Match> collect(uint8_t drive, const fs::path& dir, bool root, const Template& pattern,
                           uint8_t attributes) {
    std::vector<Match> out;
    // No drive has a volume label: a search for labels alone finds nothing.
    if (attributes == attr_volume) return out;
    // The root has no dot entries. Elsewhere they come first and must match the pattern too, and
    // ".." takes its stamp from the parent directory.
    if (!root && (attributes & attr_directory)) {
        for (std::string_view dots : {".", ".."})
            if (template_matches(pattern, dot_template(dots)))
                out.push_back(directory_match(std::string(dots), dots == "." ? dir : dir.parent_path()));
    }
    for (const HostEntry& e : list_entries(drive, dir)) {
        if (!template_matches(pattern, name_template(e.dos_name))) continue;
        std::error_code ec;
        // Only directories need the attribute test: files here get at most the archive and
        // read-only bits, which attribute_passes ignores.
        if (e.directory) {
            if (!attribute_passes(attr_directory, attributes)) continue;
            out.push_back(directory_match(e.dos_name, e.target));
            continue;
        }
        Match m;
        m.name = e.dos_name;
        const auto perms = fs::status(e.target, ec).permissions();
        m.attributes = attr_archive;
        // When the permissions can't be read, the file is listed as writable rather than left out.
        if (!ec && (perms & fs::perms::owner_write) == fs::perms::none) m.attributes |= attr_read_only;
        const auto size = fs::file_size(e.target, ec);
        // The DTA's size has 32 bits: a larger file shows as 0xFFFFFFFF, an unreadable size as 0.
        m.size = ec ? 0 : static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
        dos_stamp(e.target, m.time, m.date);
        out.push_back(std::move(m));
    }
    return out;
}

// The files of a drive in memory: all in the root, plain files dated 1 January 1980.
std::vector<Match> collect_memory(const MemoryFiles& memory, const Template& pattern, uint8_t attributes) {
    std::vector<Match> out;
    if (attributes == attr_volume) return out;
    for (const auto& [name, bytes] : memory.files) {
        if (!template_matches(pattern, name_template(name))) continue;
        Match m;
        m.name = name;
        m.attributes = attr_archive;
        m.date = (1 << 5) | 1;
        m.size = static_cast<uint32_t>(bytes->size());
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace

uint16_t find_first(const char* pattern, uint8_t attributes, FindData& dta) {
    check_break();
    DosPath p;
    const uint16_t parsed = parse_path(pattern, PathKind::pattern, p);
    // The fault check comes before the parse result is returned, so a call with a bad pattern is
    // counted too; p.drive is used only if parsing succeeded.
    if (const Injected f = call_fault(Op::find_first, Target::disk, parsed == ok ? p.drive : drives_current(), false);
        f.failed)
        return f.error;
    if (parsed != ok) return parsed;
    if (drive_state(p.drive) == DriveState::absent) return invalid_drive;
    if (uint16_t e = wait_drive_ready(p.drive, false)) return e;
    const MemoryFiles* memory = drive_memory(p.drive);
    // A memory drive has no host directory, so an empty path stands in for it; it has no
    // subdirectories either, and any directory part fails below.
    auto dir = memory ? std::optional<fs::path>(fs::path{}) : resolve_dir(p.drive, p.dirs);
    if (!dir || (memory && !p.dirs.empty())) return path_not_found;
    const Template t = (p.name == "." || p.name == "..") ? dot_template(p.name) : name_template(p.name);

    // Cleared before matching, so a search without matches leaves generation 0 and a find_next on
    // it ends at once.
    std::memset(&dta, 0, sizeof dta);
    dta.reserved[at_drive] = static_cast<uint8_t>(p.drive + 1);
    std::memcpy(dta.reserved + at_template, t.data(), t.size());
    dta.reserved[at_attributes] = attributes;

    std::vector<Match> matches =
        memory ? collect_memory(*memory, t, attributes) : collect(p.drive, *dir, p.dirs.empty(), t, attributes);
    if (matches.empty()) return no_more_files;

    const std::size_t slot = finds.next_slot;
    finds.next_slot = (finds.next_slot + 1) % search_slots;
    // Zero marks an unused slot, so the counter skips it when it wraps.
    if (++finds.generation == 0) finds.generation = 1;
    finds.slot[slot].generation = finds.generation;
    finds.slot[slot].matches = std::move(matches);

    fill(dta, finds.slot[slot].matches.front());
    // Match 0 has just been delivered, so find_next starts at 1.
    put16(dta.reserved + at_index, 1);
    put16(dta.reserved + at_slot, static_cast<uint16_t>(slot));
    put32(dta.reserved + at_generation, finds.generation);
    return ok;
}

uint16_t find_next(FindData& dta) {
    check_break();
    // The drive is stored plus one, so 0 means no search wrote this DTA; the current drive is then
    // named for the fault check.
    const uint8_t search_drive = dta.reserved[at_drive] > 0 ? static_cast<uint8_t>(dta.reserved[at_drive] - 1)
                                                             : drives_current();
    if (const Injected f = call_fault(Op::find_next, Target::disk, search_drive, false); f.failed) return f.error;
    const uint16_t slot = get16(dta.reserved + at_slot);
    const uint32_t generation = get32(dta.reserved + at_generation);
    // The slot range is tested first because the DTA bytes may hold anything; a differing
    // generation means the slot was reused or emptied.
    if (slot >= search_slots || generation == 0 || finds.slot[slot].generation != generation)
        return no_more_files;
    Search& s = finds.slot[slot];
    const uint16_t index = get16(dta.reserved + at_index);
    if (index >= s.matches.size()) {
        s = Search{};   // finished: the slot is free again
        return no_more_files;
    }
    fill(dta, s.matches[index]);
    put16(dta.reserved + at_index, static_cast<uint16_t>(index + 1));
    return ok;
}

void find_reset() { finds = Finds{}; }

} // namespace pc::dos
