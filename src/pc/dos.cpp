/*
 * Carries out DOS file calls on three kinds of target: host files, byte vectors of drives in
 * memory, and character devices. A file call gives a pending break its chance, asks for an
 * injected fault, resolves its path or handle, and only then changes anything. Path calls go
 * through `locate`, and changes to a disk pass `write_guard`, which may ask the critical-error
 * handler. Open files live in one shared handle table, and each disk file there keeps its own
 * position, which reads and writes use and advance. `dos_reset` must run first, since the table
 * starts empty, without even the standard handles.
 */
#include "pc/dos.h"

#include "pc/dos_critical.h"
#include "pc/dos_drives.h"
#include "pc/dos_fallback.h"
#include "pc/dos_fault.h"
#include "pc/dos_find.h"
#include "pc/machine.h"
#include "pc/printer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace fs = std::filesystem;

namespace pc::dos {

namespace {

// The largest file a DOS 5 volume holds; a write past it is a full disk.
constexpr uint32_t max_file_size = 0x7FFFFFFF;
// A drive in memory holds files of up to 16 MB: a write or an extension past that is a
// full disk, so that a seek far out and a write cost no more than the disk would hold.
constexpr uint32_t max_memory_file_size = 16u << 20;

using Bytes = std::shared_ptr<std::vector<uint8_t>>;

// Decides how read, write and seek treat a handle. Only `disk` uses the file, bytes, drive, access
// and position members of OpenFile.
enum class Kind { console, aux, nul, printer, disk };

// One open file or device, owned jointly by the handles that share it. It owns `file`, so copying
// is forbidden: a second copy would close the same stream twice. A disk file has either `file` or
// `bytes` set, never both.
struct OpenFile {
    Kind kind = Kind::nul;
    std::FILE* file = nullptr;   // unbuffered; every transfer seeks to `position` first
    // Shared with the drive's own table, so a write through one handle shows in others open on the
    // file, and the data of a removed file lives until its last handle closes.
    Bytes bytes;                 // a file of a drive in memory (then no `file`)
    fs::path host;               // canonical host file
    uint8_t drive = 0;
    uint8_t access = read_write;
    // May lie beyond the end of the file: a seek moves it without checking, and the next read or
    // write decides what that means.
    uint32_t position = 0;

    explicit OpenFile(Kind k) : kind(k) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (file) std::fclose(file);
    }
};

// The job file table of the one process: handles 0..19, several may share one file.
struct Files {
    // An empty pointer marks a free handle.
    std::array<std::shared_ptr<OpenFile>, max_handles> handle;
};
Files files;

// Gives null both for a number out of range and for a closed handle. The pointer is borrowed and
// holds only until the last handle on the file is released.
OpenFile* lookup(uint16_t handle) {
    return handle < max_handles ? files.handle[handle].get() : nullptr;
}

// Finds the lowest free handle but does not reserve it: the slot stays empty until something is
// installed there. After a reset 0 to 4 are taken, so the first open gets 5. `handle` is left
// alone when the table is full.
bool free_handle(uint16_t& handle) {
    for (uint16_t h = 0; h < max_handles; ++h)
        if (!files.handle[h]) {
            handle = h;
            return true;
        }
    return false;
}

Kind device_kind(Device device) {
    switch (device) {
    case Device::console: return Kind::console;
    case Device::aux: return Kind::aux;
    case Device::printer: return Kind::printer;
    default: return Kind::nul;
    }
}

// Each open of a device makes a new entry with its default read and write access; the mode passed
// to `open` plays no part.
uint16_t open_device(Device device, uint16_t& handle) {
    uint16_t h = 0;
    if (!free_handle(h)) return too_many_open_files;
    files.handle[h] = std::make_shared<OpenFile>(device_kind(device));
    handle = h;
    return ok;
}

// Only the owner's write permission counts. When the status cannot be read the answer is false,
// which leaves it to the following operation to report the error.
bool host_read_only(const fs::path& p) {
    std::error_code ec;
    const auto perms = fs::status(p, ec).permissions();
    return !ec && (perms & fs::perms::owner_write) == fs::perms::none;
}

// Must follow the failed fopen directly, before another library call can change errno.
uint16_t host_open_error() {
    switch (errno) {
    case EMFILE:
    case ENFILE: return too_many_open_files;
    case ENOENT: return file_not_found;
    default: return access_denied;
    }
}

// While the drive refuses writes, "write protect" goes to the handler. Returns 0 to
// go on (with `ignored` when the handler said to carry on as if the write was done),
// or the error of a failed critical error.
uint16_t write_guard(uint8_t drive, uint16_t area, bool ignore_allowed, bool& ignored) {
    ignored = false;
    // The protection is tested again after each retry, so a retry succeeds once it has been
    // lifted, and otherwise the handler is asked again.
    while (drive_write_protected(drive)) {
        // The low byte carries the drive number and the device bit is left out, which tells the
        // handler that a disk failed. The ignore bit is offered only where the caller can go on
        // without the write.
        const uint16_t ax = static_cast<uint16_t>(drive | ax_writing | area | ax_fail_allowed |
                                                  ax_retry_allowed | (ignore_allowed ? ax_ignore_allowed : 0));
        switch (critical_error(crit_write_protect, ax, disk_device_header())) {
        case Answer::retry: continue;
        case Answer::ignore: ignored = true; return ok;
        case Answer::fail: return fail_on_int24;
        }
    }
    return ok;
}

// A path of a file call looked up on its drive: the directory must be there; the
// entry may be missing.
struct Located {
    // For a device this is the only member filled in.
    DosPath path;
    fs::path dir;
    // Stays empty for a missing file, for a path that names a directory itself, and on a drive in
    // memory, so callers must tell these apart by `path.name` and `memory`.
    std::optional<HostEntry> entry;
    MemoryFiles* memory = nullptr;   // the path is on a drive in memory
    Bytes bytes;                     // there, the file it names
};

// Devices return before any drive is touched. For files the drive must be ready before its
// directories are looked up, so an absent diskette is reported as such and not as a missing path.
// A missing file is no error here; the caller decides.
uint16_t locate(const char* dos_path, Located& out, bool writing) {
    if (uint16_t e = parse_path(dos_path, PathKind::file, out.path)) return e;
    if (out.path.device != Device::none) return ok;
    if (uint16_t e = wait_drive_ready(out.path.drive, writing)) return e;
    if ((out.memory = drive_memory(out.path.drive))) {   // the root alone
        if (!out.path.dirs.empty()) return path_not_found;
        const auto it = out.memory->files.find(out.path.name);
        if (it != out.memory->files.end()) out.bytes = it->second;
        return ok;
    }
    auto dir = resolve_dir(out.path.drive, out.path.dirs);
    if (!dir) return path_not_found;
    out.dir = *dir;
    if (!out.path.name.empty()) out.entry = find_entry(out.path.drive, out.dir, out.path.name);
    return ok;
}

// Takes over the stream and puts it in slot `h`, which must come from `free_handle`, as whatever
// the slot held would be replaced. The result is `ok` in all cases, so that callers can return it
// directly.
uint16_t install(std::FILE* f, const fs::path& host, uint8_t drive, uint8_t access, uint16_t h,
                 uint16_t& handle) {
    // This has to come before any other operation on the stream. Without a buffer, written bytes
    // reach the host file at once, where other handles and the size query in `seek` find them.
    std::setvbuf(f, nullptr, _IONBF, 0);
    auto file = std::make_shared<OpenFile>(Kind::disk);
    file->file = f;
    file->host = host;
    file->drive = drive;
    file->access = access;
    files.handle[h] = std::move(file);
    handle = h;
    return ok;
}

// The counterpart of `install` for a drive in memory: the contents are shared, not copied, and the
// position starts at 0.
uint16_t install_memory(Bytes bytes, uint8_t drive, uint8_t access, uint16_t h, uint16_t& handle) {
    auto file = std::make_shared<OpenFile>(Kind::disk);
    file->bytes = std::move(bytes);
    file->drive = drive;
    file->access = access;
    files.handle[h] = std::move(file);
    handle = h;
    return ok;
}

uint16_t write_printer(const uint8_t* bytes, uint16_t count, uint16_t& done) {
    if (count == 0) return ok;   // nothing reaches the device
    // Counts the bytes the printer has taken over all attempts, so a retry does not print them
    // twice. If 40 of 100 bytes went out before the fault, the next attempt sends the 60 from
    // offset 40.
    std::size_t offset = 0;
    for (;;) {
        std::size_t sent = 0;
        const uint8_t code = printer_send(bytes + offset, count - offset, sent);
        offset += sent;
        if (code == printer_ok) {
            done = count;
            return ok;
        }
        if (code == printer_gave_up) {   // DOS sees a device that took fewer bytes
            done = static_cast<uint16_t>(offset);
            return ok;
        }
        const uint16_t ax = ax_device | ax_writing | ax_fail_allowed | ax_retry_allowed | ax_ignore_allowed;
        switch (critical_error(code, ax, printer_device_header())) {
        case Answer::retry: continue;
        // Ignoring reports the whole count as written although the rest never went out, so the
        // program carries on.
        case Answer::ignore: done = count; return ok;
        case Answer::fail:
            printer_abandon();
            done = static_cast<uint16_t>(offset);
            return fail_on_int24;
        }
    }
}

// Relies on `write` having set `done` to 0: the returns of `ok` that leave it alone report zero
// bytes written, which is how DOS signals a full disk.
uint16_t write_disk(OpenFile& f, const uint8_t* bytes, uint16_t count, uint16_t& done) {
    if (f.access == read_only) return access_denied;
    bool ignored = false;
    if (uint16_t e = write_guard(f.drive, ax_area_data, true, ignored)) return e;
    if (ignored) {
        // The position moves as if the bytes had been stored, so later writes land where the
        // program expects; the file itself is unchanged.
        f.position += count;
        done = count;
        return ok;
    }
    if (f.bytes) {
        if (count == 0) {   // truncates or extends the file to the position
            // With the position at 100, a file of 500 bytes is cut to 100 and one of 20 bytes
            // grows to 100, filled with zeros. Past the limit the size stays as it is and the call
            // still succeeds.
            if (f.position <= max_memory_file_size) f.bytes->resize(f.position);
            return ok;
        }
        if (f.position >= max_memory_file_size) return ok;   // the disk is full
        // Writes what still fits. With the position at 16777210, 6 bytes below the limit, a write
        // of 10 bytes stores 6 and reports 6.
        const std::size_t n = std::min<std::size_t>(count, max_memory_file_size - f.position);
        // Grows the vector before the copy takes an iterator into it, since growing may move the
        // data. A gap left by a seek past the end is filled with zeros.
        if (f.bytes->size() < f.position + n) f.bytes->resize(f.position + n);
        std::copy(bytes, bytes + n, f.bytes->begin() + f.position);
        f.position += static_cast<uint32_t>(n);
        done = static_cast<uint16_t>(n);
        return ok;
    }
    if (count == 0) {   // truncates or extends the file to the position
        if (f.position <= max_file_size) {
            std::fflush(f.file);
            std::error_code ec;
            // Works on the path and not on the stream, whose own position does not matter because
            // each transfer seeks first.
            fs::resize_file(f.host, f.position, ec);
        }
        return ok;
    }
    if (f.position >= max_file_size) return ok;   // the disk is full: nothing written
    const std::size_t room = max_file_size - f.position;
    const std::size_t n = count < room ? count : room;
    // The position is below 0x7FFFFFFF here, so it fits a signed long even where that has 32 bits.
    // The seek is also what C requires when a stream switches between reading and writing.
    if (std::fseek(f.file, static_cast<long>(f.position), SEEK_SET) != 0) return ok;
    const std::size_t written = std::fwrite(bytes, 1, n, f.file);
    // Clears the sticky error mark, so one failed write does not colour later transfers; the
    // program learns of it from the short count.
    std::clearerr(f.file);
    f.position += static_cast<uint32_t>(written);
    done = static_cast<uint16_t>(written);
    return ok;
}

// The injected fault of a call on a path, by what the path names.
Injected path_fault(Op op, const char* path, PathKind kind, bool writing) {
    DosPath p;
    // Parsed here only to find which target the fault concerns. A path that does not parse counts
    // against the current drive, and the caller's own parse then reports the error.
    const bool parsed = parse_path(path, kind, p) == ok;
    if (parsed && p.device == Device::printer) return call_fault(op, Target::printer, 0, writing);
    if (parsed && p.device != Device::none) return call_fault(op, Target::console, 0, writing);
    return call_fault(op, Target::disk, parsed ? p.drive : drives_current(), writing);
}

// The injected fault of a call on a handle; a write counts as the device's own.
Injected handle_fault(Op op, uint16_t handle, bool writing) {
    // A handle that is not open still counts as a disk call, on the current drive, before the
    // caller answers invalid_handle.
    const OpenFile* f = lookup(handle);
    if (f && f->kind == Kind::printer)
        return call_fault(op == Op::write ? Op::printer_write : op, Target::printer, 0, writing);
    if (f && f->kind != Kind::disk)
        return call_fault(op == Op::write ? Op::console_write : op, Target::console, 0, writing);
    return call_fault(op, Target::disk, f ? f->drive : drives_current(), writing);
}

} // namespace

uint16_t create(const char* path, uint8_t attributes, uint16_t& handle) {
    check_break();
    if (const Injected f = path_fault(Op::create, path, PathKind::file, true); f.failed) return f.error;
    Located at;
    if (uint16_t e = parse_path(path, PathKind::file, at.path)) return e;
    if (at.path.device != Device::none) return open_device(at.path.device, handle);
    // Checked before the drive is touched: with a full handle table, a later check would already
    // have emptied or created the file.
    uint16_t h = 0;
    if (!free_handle(h)) return too_many_open_files;
    if (uint16_t e = locate(path, at, true)) return e;
    if (at.path.name.empty() || (attributes & (attr_directory | attr_volume))) return access_denied;
    bool ignored = false;
    if (at.memory) {
        if (uint16_t e = write_guard(at.path.drive, ax_area_directory, false, ignored)) return e;
        if (at.bytes) {
            // Empties the existing vector instead of replacing it, so handles already open on the
            // file see the truncation too.
            at.bytes->clear();
        } else {
            at.bytes = std::make_shared<std::vector<uint8_t>>();
            at.memory->files[at.path.name] = at.bytes;
        }
        return install_memory(at.bytes, at.path.drive, read_write, h, handle);
    }
    if (at.entry) {
        // Must come before the fopen below, because opening with "w+b" empties the file at once.
        if (at.entry->directory || host_read_only(at.entry->target)) return access_denied;
        if (uint16_t e = write_guard(at.path.drive, ax_area_directory, false, ignored)) return e;
        std::FILE* f = std::fopen(at.entry->target.c_str(), "w+b");
        if (!f) return host_open_error();
        return install(f, at.entry->target, at.path.drive, read_write, h, handle);
    }
    if (uint16_t e = write_guard(at.path.drive, ax_area_directory, false, ignored)) return e;
    // A new file gets the upper-case DOS name. "x" refuses any host entry of exactly
    // that name that DOS does not see (a dangling link, a link out of the drive).
    const fs::path host = at.dir / at.path.name;
    std::FILE* f = std::fopen(host.c_str(), "w+bx");
    if (!f) return errno == EEXIST ? uint16_t{access_denied} : host_open_error();
    // Done after the file is open, so the new handle can still write to it. If the host refuses
    // the change, the file stays writable and the call succeeds all the same.
    if (attributes & attr_read_only) {
        std::error_code ec;
        fs::permissions(host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    }
    return install(f, host, at.path.drive, read_write, h, handle);
}

uint16_t open(const char* path, uint8_t mode, uint16_t& handle) {
    check_break();
    if (const Injected f = path_fault(Op::open, path, PathKind::file, false); f.failed) return f.error;
    // Only the low three bits select the access, so mode 42h opens for reading and writing, while
    // 3 to 7 in these bits are refused.
    const uint8_t access = mode & 0x07;
    if (access > read_write) return invalid_access;
    Located at;
    if (uint16_t e = parse_path(path, PathKind::file, at.path)) return e;
    if (at.path.device != Device::none) return open_device(at.path.device, handle);
    uint16_t h = 0;
    if (!free_handle(h)) return too_many_open_files;
    if (uint16_t e = locate(path, at, false)) return e;
    if (at.path.name.empty()) return access_denied;   // the directory itself
    if (at.bytes) return install_memory(at.bytes, at.path.drive, access, h, handle);
    // A drive in memory without the named file arrives here as well, since `locate` fills `entry`
    // for host drives only.
    if (!at.entry) {
        // The data directory behind the start directory serves reads only.
        const auto data = access == read_only ? fallback_find(at.path.drive, at.path.dirs, at.path.name)
                                              : std::nullopt;
        if (!data) return file_not_found;
        std::FILE* f = std::fopen(data->c_str(), "rb");
        if (!f) return host_open_error();
        return install(f, *data, at.path.drive, read_only, h, handle);
    }
    if (at.entry->directory) return access_denied;
    if (access != read_only && host_read_only(at.entry->target)) return access_denied;
    // On a read-only mount the host file is never opened for writing; writes meet the
    // write protection first.
    const bool host_writable = access != read_only && !drive_read_only_mount(at.path.drive);
    std::FILE* f = std::fopen(at.entry->target.c_str(), host_writable ? "r+b" : "rb");
    if (!f) return host_open_error();
    // Keeps the access the program asked for even when the host file was opened for reading only.
    // Otherwise `write_disk` would answer access_denied and never reach the write protection.
    return install(f, at.entry->target, at.path.drive, access, h, handle);
}

uint16_t close(uint16_t handle) {
    check_break();
    if (const Injected f = handle_fault(Op::close, handle, false); f.failed) {
        // The handle is freed even though the call reports failure.
        if (lookup(handle)) files.handle[handle].reset();
        return f.error;
    }
    if (!lookup(handle)) return invalid_handle;
    // Gives up this handle's share only. The host file closes with the last one, and closing
    // handle 1 leaves the console open on 2.
    files.handle[handle].reset();
    return ok;
}

uint16_t read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    check_break();
    if (const Injected f = handle_fault(Op::read, handle, false); f.failed) {
        done = 0;
        return f.error;
    }
    done = 0;
    OpenFile* f = lookup(handle);
    if (!f) return invalid_handle;
    if (f->kind != Kind::disk) return ok;   // the console has no input here; devices give nothing
    if (f->access == write_only) return access_denied;
    // Also catches a position that wrapped below zero: a seek to -1 leaves 4294967295, so the read
    // returns no bytes and no error.
    if (count == 0 || f->position >= max_file_size) return ok;   // past the end: nothing
    if (f->bytes) {
        if (f->position >= f->bytes->size()) return ok;
        // The test above keeps this subtraction from going below zero. Fewer bytes than asked for,
        // with `ok`, tell the program it reached the end.
        const std::size_t n = std::min<std::size_t>(count, f->bytes->size() - f->position);
        std::copy_n(f->bytes->begin() + f->position, n, static_cast<uint8_t*>(buffer));
        f->position += static_cast<uint32_t>(n);
        done = static_cast<uint16_t>(n);
        return ok;
    }
    if (std::fseek(f->file, static_cast<long>(f->position), SEEK_SET) != 0) return ok;
    const std::size_t n = std::fread(buffer, 1, count, f->file);
    // Clears the end-of-file mark, so that a later read can see bytes appended in the meantime.
    std::clearerr(f->file);
    f->position += static_cast<uint32_t>(n);
    done = static_cast<uint16_t>(n);
    return ok;
}

uint16_t write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    check_break();
    // A simulated full disk arrives as `short_write`: nothing is written and `done` is 0, with
    // whatever error the fault carries.
    if (const Injected f = handle_fault(Op::write, handle, true); f.failed || f.short_write) {
        // A print-out that a failed write cuts short is given up at the printer.
        if (const OpenFile* o = lookup(handle); o && o->kind == Kind::printer) printer_abandon();
        done = 0;
        return f.error;
    }
    done = 0;
    OpenFile* f = lookup(handle);
    if (!f) return invalid_handle;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    switch (f->kind) {
    case Kind::console: console_write(bytes, count); done = count; return ok;
    case Kind::aux:
    case Kind::nul: done = count; return ok;
    case Kind::printer: return write_printer(bytes, count, done);
    case Kind::disk: return write_disk(*f, bytes, count, done);
    }
    return ok;
}

// Only the stored position changes for a disk file; the host stream follows at the next read or
// write. Devices accept any valid move and stay at 0.
uint16_t seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t& position) {
    check_break();
    if (const Injected f = handle_fault(Op::seek, handle, false); f.failed) return f.error;
    OpenFile* f = lookup(handle);
    if (!f) return invalid_handle;
    if (whence > from_end) return invalid_function;
    if (f->kind != Kind::disk) {
        position = 0;
        return ok;
    }
    // Held in 64 bits so that the sum cannot overflow before it is cut to 32. From position 10, a
    // move by -20 gives -10, stored as 4294967286.
    int64_t base = 0;
    if (whence == from_current) base = f->position;
    if (whence == from_end && f->bytes) {
        base = static_cast<int64_t>(f->bytes->size());
    } else if (whence == from_end) {
        std::error_code ec;
        const auto size = fs::file_size(f->host, ec);
        if (!ec) base = static_cast<int64_t>(size);
        else if (std::fseek(f->file, 0, SEEK_END) == 0) base = std::ftell(f->file);
    }
    // DOS keeps the pointer as 32 bits: a move before the start wraps, and the next
    // read there finds nothing.
    f->position = static_cast<uint32_t>(base + offset);
    position = f->position;
    return ok;
}

uint16_t remove(const char* path) {
    check_break();
    if (const Injected f = path_fault(Op::remove, path, PathKind::file, true); f.failed) return f.error;
    Located at;
    if (uint16_t e = locate(path, at, false)) return e;
    // For a device `locate` succeeds with only the path filled in, so devices must be refused
    // before the members for files are used.
    if (at.path.device != Device::none || at.path.name.empty()) return access_denied;
    if (at.memory) {
        if (!at.bytes) return file_not_found;
        bool ignored = false;
        if (uint16_t e = write_guard(at.path.drive, ax_area_directory, true, ignored)) return e;
        // Only the name goes; handles still open on the file keep its bytes.
        if (!ignored) at.memory->files.erase(at.path.name);
        return ok;
    }
    if (!at.entry) return file_not_found;
    if (at.entry->directory || host_read_only(at.entry->target)) return access_denied;
    bool ignored = false;
    if (uint16_t e = write_guard(at.path.drive, ax_area_directory, true, ignored)) return e;
    if (ignored) return ok;
    std::error_code ec;
    fs::remove(at.entry->link, ec);   // the entry itself: a link goes, not what it leads to
    return ec ? access_denied : ok;
}

uint16_t rename(const char* from, const char* to) {
    check_break();
    if (const Injected f = path_fault(Op::rename, from, PathKind::file, true); f.failed) return f.error;
    Located source, target;
    // Both paths are parsed before either is looked up, so a device or a second drive is refused
    // without waiting for a drive to become ready.
    if (uint16_t e = parse_path(from, PathKind::file, source.path)) return e;
    if (uint16_t e = parse_path(to, PathKind::file, target.path)) return e;
    if (source.path.device != Device::none || target.path.device != Device::none) return access_denied;
    if (source.path.drive != target.path.drive) return not_same_device;
    if (uint16_t e = locate(from, source, false)) return e;
    if (source.path.name.empty()) return path_not_found;
    if (source.memory) {
        if (!source.bytes) return file_not_found;
        if (uint16_t e = locate(to, target, false)) return e;
        if (target.path.name.empty() || target.bytes) return access_denied;
        bool ignored = false;
        if (uint16_t e = write_guard(source.path.drive, ax_area_directory, true, ignored)) return e;
        if (ignored) return ok;
        // `source.bytes` keeps the contents alive between removing the old name and adding the new
        // one. Open handles share the same vector and are not disturbed.
        source.memory->files.erase(source.path.name);
        source.memory->files[target.path.name] = source.bytes;
        return ok;
    }
    if (!source.entry) return file_not_found;
    if (source.entry->directory) return access_denied;
    if (uint16_t e = locate(to, target, false)) return e;
    if (target.path.name.empty()) return access_denied;
    const fs::path host = target.dir / target.path.name;
    std::error_code ec;
    // An entry that DOS does not see (a dangling link, a host-only name) still holds
    // the host name: never replaced.
    if (target.entry || fs::exists(fs::symlink_status(host, ec))) return access_denied;
    bool ignored = false;
    if (uint16_t e = write_guard(source.path.drive, ax_area_directory, true, ignored)) return e;
    if (ignored) return ok;
    // Moves the directory entry itself: a link is renamed, and the file it leads to stays where it
    // is.
    fs::rename(source.entry->link, host, ec);
    return ec ? access_denied : ok;
}

uint16_t get_attributes(const char* path, uint8_t& attributes) {
    check_break();
    if (const Injected f = path_fault(Op::get_attributes, path, PathKind::file, false); f.failed) return f.error;
    Located at;
    if (uint16_t e = locate(path, at, false)) return e;
    if (at.path.device != Device::none) {
        attributes = 0;
        return ok;
    }
    if (at.path.name.empty()) {   // a directory named by "." or "..": the root has no entry
        if (at.path.dirs.empty()) return path_not_found;
        attributes = attr_directory;
        return ok;
    }
    // Files in memory carry no attributes of their own, so each reports archive only, even if it
    // was created as read-only.
    if (at.memory) {
        if (!at.bytes) return file_not_found;
        attributes = attr_archive;
        return ok;
    }
    if (!at.entry) {
        if (!fallback_find(at.path.drive, at.path.dirs, at.path.name)) return file_not_found;
        attributes = attr_archive | attr_read_only;   // the data directory is never written
        return ok;
    }
    if (at.entry->directory) attributes = attr_directory;
    else attributes = host_read_only(at.entry->target) ? attr_archive | attr_read_only : attr_archive;
    return ok;
}

uint16_t ioctl_output_ready(uint16_t handle, bool& ready) {
    check_break();
    if (const Injected f = handle_fault(Op::ioctl, handle, false); f.failed) return f.error;
    OpenFile* f = lookup(handle);
    if (!f) return invalid_handle;
    // Only the printer can be not ready; other devices and disk files report ready. On an error
    // `ready` is left untouched.
    ready = f->kind == Kind::printer ? printer_output_ready() : true;
    return ok;
}

uint8_t current_drive() {
    check_break();
    return drives_current();
}

uint16_t set_current_drive(uint8_t drive) {
    check_break();
    // Only a letter with nothing mounted is refused. A drive that is not ready can be made
    // current, and the trouble shows at the first file operation.
    if (drive_state(drive) == DriveState::absent) return invalid_drive;
    drives_set_current(drive);
    return ok;
}

uint16_t current_directory(uint8_t drive, std::string& dir) {
    check_break();
    {
        // Drive 0 means the current one and the others count from 1, so 3 becomes 2, which is C:.
        // The fault is asked for before the drive is checked, so a call on an invalid drive is
        // counted too.
        const uint8_t d = drive == 0 ? drives_current() : static_cast<uint8_t>(drive - 1);
        if (const Injected f = call_fault(Op::get_directory, Target::disk, d, false); f.failed) return f.error;
    }
    const uint8_t d = drive == 0 ? drives_current() : static_cast<uint8_t>(drive - 1);
    if (drive_state(d) == DriveState::absent) return invalid_drive;
    dir = join_dirs(drive_cwd(d));
    return ok;
}

uint16_t change_directory(const char* path) {
    check_break();
    if (const Injected f = path_fault(Op::set_directory, path, PathKind::directory, false); f.failed) return f.error;
    DosPath p;
    if (uint16_t e = parse_path(path, PathKind::directory, p)) return e;
    if (uint16_t e = wait_drive_ready(p.drive, false)) return e;
    // A drive in memory has a root and nothing else, so any directory left in the parsed path is
    // missing there.
    if (drive_memory(p.drive) ? !p.dirs.empty() : !resolve_dir(p.drive, p.dirs)) return path_not_found;
    // Sets the directory kept for the drive in the path; the current drive does not change.
    drive_set_cwd(p.drive, p.dirs);
    return ok;
}

bool drive_mounted(uint8_t drive) { return drive_state(drive) != DriveState::absent; }

uint16_t version() {
    check_break();
    return 0x0005;
}

uint32_t free_memory_bytes() {
    const int kb = machine_config().memory_kb;
    // 640 KB gives 655360 bytes. The test keeps a negative setting from turning into a huge
    // unsigned number.
    return kb > 0 ? static_cast<uint32_t>(kb) * 1024u : 0u;
}

void set_printer_fault(bool offline, bool out_of_paper) { printer_set_fault(offline, out_of_paper); }

void set_write_protect(char drive_letter, bool on) {
    // Lower-case letters are folded first, so 'c' and 'C' both give drive 2. Characters that are
    // not letters are ignored.
    if (drive_letter >= 'a' && drive_letter <= 'z') drive_letter = static_cast<char>(drive_letter - 'a' + 'A');
    if (drive_letter >= 'A' && drive_letter <= 'Z') drive_set_write_protect(static_cast<uint8_t>(drive_letter - 'A'), on);
}

// Looks the path up without `locate`, the break check or the fault count, so using it does not
// shift which DOS call an injected fault hits.
std::string host_path(const char* dos_path) {
    DosPath p;
    if (parse_path(dos_path, PathKind::file, p) != ok || p.device != Device::none) return {};
    auto dir = resolve_dir(p.drive, p.dirs);
    if (!dir) return {};
    if (p.name.empty()) return dir->string();
    if (auto entry = find_entry(p.drive, *dir, p.name)) return entry->target.string();
    // The file need not exist: in an existing directory the result is the host name that `create`
    // would use.
    return (*dir / p.name).string();
}

void dos_reset() {
    // Dropping the old table closes the host files still open before the drives are set up anew.
    files = Files{};
    drives_reset();
    find_reset();
    critical_reset();
    printer_reset();
    fallback_reset();
    call_fault_reset();
    // Handles 0, 1 and 2 share one console entry, so it lives until all three are closed.
    auto console = std::make_shared<OpenFile>(Kind::console);
    files.handle[stdin_handle] = console;
    files.handle[stdout_handle] = console;
    files.handle[stderr_handle] = console;
    files.handle[aux_handle] = std::make_shared<OpenFile>(Kind::aux);
    files.handle[prn_handle] = std::make_shared<OpenFile>(Kind::printer);
}

} // namespace pc::dos
