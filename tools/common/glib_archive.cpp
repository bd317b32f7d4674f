/*
 * Builds an archive in memory, joins it to a DOS executable, and reads either form back into
 * members. glib_build checks all members before it writes anything, then lays out the directory
 * with offsets worked out ahead and the records in the same order. Offsets count from the
 * directory's length word, so glib_append_to_executable can put a finished archive behind a
 * program unchanged, and glib_parse only adds the base that it finds through dos_executable_size.
 * No state is kept between calls.
 */
#include "common/glib_archive.h"

#include "pc/dos_names.h"

#include <cstring>
#include <set>

namespace tools {

namespace {

constexpr std::size_t entry_size = 17;
// Twelve characters of an 8.3 name and the NUL that must close it.
constexpr std::size_t name_size = 13;
constexpr char mark[] = "GLIB";
constexpr std::size_t mark_size = 6;   // "GLIB" and the two layout bytes

void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Neither reader checks bounds: the caller must know that two bytes, or four for get32, remain at
// `at`.
uint32_t get16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8));
}
uint32_t get32(std::span<const uint8_t> b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

} // namespace

std::optional<std::string> glib_member_name(const std::string& name, std::string& error) {
    auto dos = pc::dos::host_visible_name(name);
    if (!dos || dos->size() >= name_size) {
        error = "\"" + name + "\" is not a DOS 8.3 file name";
        return std::nullopt;
    }
    return dos;
}

std::optional<Bytes> glib_build(const std::vector<GlibMember>& members, std::string& error) {
    if (members.size() > glib_max_members) {
        error = std::to_string(members.size()) + " members; an archive holds at most 512";
        return std::nullopt;
    }
    std::set<std::string> seen;
    for (const GlibMember& m : members) {
        auto name = glib_member_name(m.name, error);
        if (!name) return std::nullopt;
        if (!seen.insert(*name).second) {
            error = "member " + *name + " is given twice";
            return std::nullopt;
        }
        if (m.content.empty()) {
            error = "member " + *name + " is empty; the program would take it as missing";
            return std::nullopt;
        }
    }
    // A full directory has no terminator entry.
    const std::size_t entries = members.size() + (members.size() == glib_max_members ? 0 : 1);
    const std::size_t directory = entry_size * entries;
    // Example: one member of 5 bytes makes two entries, so the directory takes 34 bytes, the first
    // record starts at 36 and the next would start at 36 + 4 + 5 = 45.
    uint64_t offset = 2 + directory;
    Bytes out;
    // A full directory is 512 * 17 = 8704 bytes, so the length fits in 16 bits.
    put16(out, static_cast<uint32_t>(directory));
    for (const GlibMember& m : members) {
        put32(out, static_cast<uint32_t>(offset));
        char name[name_size] = {};
        // The first loop has already accepted this name; the zeroed array supplies its closing NUL
        // and padding.
        const std::string upper = *glib_member_name(m.name, error);
        std::memcpy(name, upper.data(), upper.size());
        out.insert(out.end(), name, name + name_size);
        offset += 4 + m.content.size();
        // The sum is kept in 64 bits so that passing the 32-bit range shows here instead of
        // wrapping. It is now the end of this record, so the check also covers the length written
        // below.
        if (offset > UINT32_MAX) {
            error = "the archive would pass 4 GB";
            return std::nullopt;
        }
    }
    // An all-zero entry ends the directory. No member can have offset 0, because the records lie
    // behind the directory.
    if (entries > members.size()) out.insert(out.end(), entry_size, 0);
    for (const GlibMember& m : members) {
        put32(out, static_cast<uint32_t>(m.content.size()));
        out.insert(out.end(), m.content.begin(), m.content.end());
    }
    return out;
}

std::optional<uint32_t> dos_executable_size(std::span<const uint8_t> exe) {
    if (exe.size() < 6 || exe[0] != 'M' || exe[1] != 'Z') return std::nullopt;
    const uint32_t last = get16(exe, 2), pages = get16(exe, 4);
    // The page count includes a partly filled last page, and a last-page value of 0 means that it
    // is full. Example: 1 page with 105 bytes in it gives 512 - 407 = 105.
    uint32_t size = 512 * pages;
    if (last != 0) size -= 512 - last;
    return size;
}

std::optional<Bytes> glib_append_to_executable(const Bytes& exe, const Bytes& archive, std::string& error) {
    const auto size = dos_executable_size(exe);
    if (!size) {
        error = "not a DOS executable (no \"MZ\" header)";
        return std::nullopt;
    }
    // The header fields up to the overlay number take 28 bytes. A page count of 0 with a nonzero
    // last page wraps to a huge size, which the second test refuses.
    if (*size < 28 || *size > exe.size()) {
        error = "the executable's header gives " + std::to_string(*size) + " bytes, the file has " +
                std::to_string(exe.size());
        return std::nullopt;
    }
    // glib_parse looks for the mark exactly at the header's size, so nothing may stand between the
    // image and the mark.
    if (*size < exe.size()) {
        error = "the executable holds " + std::to_string(exe.size() - *size) +
                " bytes past its image; the archive would replace them";
        return std::nullopt;
    }
    Bytes out(exe.begin(), exe.end());
    // Four bytes only: the string's closing NUL is not part of the mark.
    out.insert(out.end(), mark, mark + 4);
    out.insert(out.end(), std::begin(glib_layout_version), std::end(glib_layout_version));
    out.insert(out.end(), archive.begin(), archive.end());
    return out;
}

Bytes glib_dos_stub() {
    // DOS function 9 prints up to the "$". The text follows 14 bytes of code, which is the 0Eh
    // loaded into DX; changing the code's length means changing that offset.
    const std::string text = "This file holds the library of Calvora Nestplan for PCs.\r\n$";
    // push cs / pop ds / mov dx, text / mov ah, 9 / int 21h / mov ax, 4C00h / int 21h
    Bytes code = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
    code.insert(code.end(), text.begin(), text.end());
    constexpr uint32_t header_paragraphs = 2;
    const uint32_t size = header_paragraphs * 16 + static_cast<uint32_t>(code.size());
    const uint32_t code_paragraphs = (static_cast<uint32_t>(code.size()) + 15) / 16;
    Bytes out;
    out.push_back('M');
    out.push_back('Z');
    put16(out, size % 512);              // bytes in the last page
    put16(out, (size + 511) / 512);      // pages
    put16(out, 0);                       // relocations
    put16(out, header_paragraphs);
    put16(out, 0x10);                    // minimum extra paragraphs: the stack
    put16(out, 0xFFFF);                  // maximum extra paragraphs
    // Segments count from the load address, behind the header. The 73 bytes of code and text round
    // up to 5 paragraphs, where the 256-byte stack begins.
    put16(out, code_paragraphs);         // SS, past the code
    put16(out, 0x100);                   // SP
    put16(out, 0);                       // checksum
    put16(out, 0);                       // IP
    put16(out, 0);                       // CS
    put16(out, 0x1C);                    // relocation table offset
    put16(out, 0);                       // overlay number
    // The fields above fill 28 bytes; zeros bring the header to its two whole paragraphs.
    out.resize(header_paragraphs * 16, 0);
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

std::optional<std::vector<GlibMember>> glib_parse(std::span<const uint8_t> file, std::string& error) {
    std::size_t base = 0;
    // A plain archive cannot be mistaken for an executable: "MZ" read as a directory length is
    // 23117, above the limit of 8704.
    if (auto size = dos_executable_size(file)) {
        // The size is compared first, so that the subtraction cannot wrap and the mark is read
        // inside the file. The two extra bytes are the directory length.
        if (*size > file.size() || file.size() - *size < mark_size + 2 ||
            std::memcmp(file.data() + *size, mark, 4) != 0) {
            error = "a DOS executable without \"GLIB\" at its end";
            return std::nullopt;
        }
        base = *size + mark_size;
    }
    if (file.size() - base < 2) {
        error = "too short for an archive";
        return std::nullopt;
    }
    const std::size_t directory = get16(file, base);
    const std::size_t entries = directory / entry_size;
    if (directory % entry_size != 0 || entries == 0 || entries > glib_max_members ||
        file.size() - base - 2 < directory) {
        error = "directory length " + std::to_string(directory) + " does not fit the file";
        return std::nullopt;
    }
    std::vector<GlibMember> members;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = base + 2 + i * entry_size;
        const uint32_t offset = get32(file, at);
        // The end entry is accepted only in the last place, so the stated length and the end mark
        // must agree.
        if (offset == 0) {
            if (i + 1 != entries) {
                error = "directory ends at entry " + std::to_string(i) + " before its length";
                return std::nullopt;
            }
            return members;
        }
        const char* raw = reinterpret_cast<const char*>(file.data() + at + 4);
        // A field without a NUL gives the full 13 characters, which the next test refuses.
        const std::string name(raw, strnlen(raw, name_size));
        if (name.size() == name_size || !glib_member_name(name, error)) {
            error = "entry " + std::to_string(i) + " has no 8.3 name";
            return std::nullopt;
        }
        const std::size_t record = base + offset;
        // Testing the start before subtracting keeps the difference from wrapping; the length
        // check below relies on this.
        if (record > file.size() || file.size() - record < 4) {
            error = "member " + name + " lies past the end of the file";
            return std::nullopt;
        }
        const uint32_t length = get32(file, record);
        if (file.size() - record - 4 < length) {
            error = "member " + name + " runs past the end of the file";
            return std::nullopt;
        }
        members.push_back({name, Bytes(file.begin() + static_cast<std::ptrdiff_t>(record + 4),
                                       file.begin() + static_cast<std::ptrdiff_t>(record + 4 + length))});
    }
    // Only a directory with all 512 entries in use may go without an end entry, as glib_build
    // writes it.
    if (entries != glib_max_members) {
        error = "the directory has no end entry";
        return std::nullopt;
    }
    return members;
}

} // namespace tools
