/*
 * Loads a whole file into a memory record, from the archive if it has the name and from disk
 * otherwise. memf_init returns a filled record or ends the program, so its callers get no null.
 * The record then belongs to the caller, who gives it back through memf_kill.
 */
#include "data/memfile.h"

#include "data/archive.h"
#include "base/console.h"
#include "pc/machine.h"

#include <cstdio>
#include <new>

namespace data {

namespace {

[[noreturn]] void bail_out(const char* message, int own_handle) {
    if (own_handle != -1) file_close(own_handle);
    if (message) frame::console_write(message);
    frame::console_write("Bailing out on error in memf_init!\n");
    pc::machine_exit(1);
}

} // namespace

MemFile* memf_init(const char* name) {
    std::unique_ptr<MemFile> file(new (std::nothrow) MemFile);
    if (!file) bail_out(nullptr, -1);

    int handle = -1;
    uint32_t length = 0;
    const int archive = glib_handle();
    int32_t member = 0;
    // glib_find has already placed the handle at the member's data, so no seek follows. A result
    // of 0 leads to the disk file.
    if (archive != -1 && (member = glib_find(name)) > 0) {
        handle = archive;
        length = static_cast<uint32_t>(member);
    } else {
        handle = file_open(name, 0);
        // A failed open needs no test of its own: file_seek refuses the handle -1, and the
        // negative end is caught below.
        const int32_t end = file_seek(handle, 0, 2);
        if (end < 0 || file_seek(handle, 0, 0) != 0)
            bail_out("Error.  Unable to read file on disk \n", handle);
        length = static_cast<uint32_t>(end);
    }
    // The archive handle is shared and must stay open, so just a handle opened here is marked for
    // closing.
    const int own = handle == archive ? -1 : handle;

    if (length > memf_max_length) bail_out("mem file too big (64K max)\n", own);

    const uint32_t size = length + memf_spare;
    // The buffer starts zeroed, so the spare bytes and whatever a short read leaves unfilled are
    // 0.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]());
    if (!data) {
        char message[64];
        std::snprintf(message, sizeof message, "Error.  Unable to fmalloc %dK memory for text\n",
                      static_cast<int>(size / 1024));
        bail_out(message, own);
    }

    const int got = file_read(handle, data.get(), length);
    if (got < 0) bail_out("Error reading from file\n", own);
    // A short read is accepted: the record holds what came.
    if (own != -1) file_close(own);

    file->signature = memf_valid;
    file->length = static_cast<uint16_t>(got);
    file->data = std::move(data);
    return file.release();
}

MemFile* memf_kill(MemFile* file) {
    // A null pointer or a record not marked valid is left alone. The null result lets a caller
    // clear its pointer in the same statement.
    if (file && file->signature == memf_valid) {
        file->data.reset();
        file->signature = memf_dead;
        delete file;
    }
    return nullptr;
}

} // namespace data
