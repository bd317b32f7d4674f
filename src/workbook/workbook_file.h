// The workbook file layer: the workbook directory, path building, and one open workbook
// file at a time, all through the machine's DOS services. Nothing here shows anything or
// ends the program; every operation returns a small code for the dialogs to turn into a
// message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace workbook {

struct Workbook;

constexpr std::string_view workbook_signature = "CBOOK3";
constexpr std::size_t signature_size = 6;
constexpr std::size_t max_dir = 114;

// The workbook directory: empty means the current directory of the current drive.
// Kept as given (at most 114 characters); `workbook_path` adds the separator.
void workbook_set_dir(std::string_view path);
const char* workbook_dir();

// Directory + name, then "." + ext when ext is not empty. A "\" goes between directory
// and name unless the directory is empty or ends in ":" or "\".
std::string workbook_path(std::string_view name, std::string_view ext = {});

// Looks for the first normal file matching directory + pattern + "." + ext: 0 found,
// -1 nothing matches, 1 any other failure.
int workbook_find(std::string_view pattern, std::string_view ext);

// 0 when `path` names an existing directory (or needs no test), -1 when its drive is
// invalid, else the DOS error of changing into it. Leaves the drive's current directory
// as it found it.
int dir_check(std::string_view path);

// Creates directory + name and writes the signature: 0 done (the file stays open),
// 1 the file exists (left unchanged), 2 any failure.
int workbook_create(std::string_view name, std::string_view signature);

// Opens directory + name for reading and writing and checks the signature: 0 it matches,
// 1 other bytes, 2 shorter than the signature or a failure, 3 no such file. The file
// stays open whenever it could be opened.
int workbook_open(std::string_view name, std::string_view signature);

// Transfer n bytes at the file position: 0 all of them, else 1.
int workbook_read(void* buffer, std::size_t n);
int workbook_write(const void* buffer, std::size_t n);

// Reads a whole record at the file position into a scratch copy and copies it into
// `into` only when all its bytes came and its numbers are sound (record_numbers_sound:
// denormals read as zero): 0, else 1 (`into` unchanged).
int workbook_read_record(Workbook& into);

// Replaces the workbook file directory + name without ever leaving it half written:
// workbook_open's checks first (1 other bytes, 2 a failure, 3 no such file; the file is
// unchanged), then the signature, `body` and whatever the old file held beyond them go
// to a temporary file of the same directory, which takes the old file's place only once
// it is complete and closed; the old file steps aside meanwhile under old_copy_name and
// is deleted once the new one has its name. 4: the new file could not be written whole
// or could not take the name; the old file is back under its name, unchanged, and the
// temporary file gone. 5: the new file is whole under temporary_name but neither it nor
// the old file (under old_copy_name) could be given the name. 0 done (no file left open).
int workbook_replace(std::string_view name, std::string_view signature, const void* body, std::size_t n);

// The temporary file of workbook_replace: the name's first 8 characters and ".$$$".
std::string temporary_name(std::string_view name);
// Where workbook_replace keeps the old file meanwhile: the first 8 characters and ".$$O".
std::string old_copy_name(std::string_view name);

// Closes and deletes directory + name: a file workbook_create made that could not be
// written whole.
void workbook_discard(std::string_view name);

// Closes the workbook file (if one is open).
void workbook_close();
// Closes the file; false when DOS reports an error (its last bytes may not be written).
bool workbook_close_ok();

bool workbook_file_open();   // tests: a workbook file is open

// Power-on state for tests: no directory, no open file (the handle is forgotten, not
// closed; a machine reset has already dropped it).
void workbook_file_reset();

} // namespace workbook
