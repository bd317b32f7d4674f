// Snaps: the screen as a person would see it, written as numbered files.
//
// Each snap writes DIR/NNN.png (000.png, 001.png ...) and, while the screen is in a text
// mode, DIR/NNN.txt: 25 lines of 80 characters (code page 437 as UTF-8, byte 0 as a
// space), then 25 lines of 80 attributes as two lower-case hex digits each (160
// characters a line). Every line ends with "\n".
#pragma once
#include <string>

namespace host {

// The text file of the current text screen (active page, as the BIOS data area says).
std::string snap_text();

// Makes the snap folder `dir` ready: an existing folder, or the last folder of the path
// made in one that exists. False with `error` set otherwise (a typing mistake in a
// parent folder must not make a tree of folders).
bool snap_dir_prepare(const std::string& dir, std::string& error);

class SnapWriter {
public:
    explicit SnapWriter(std::string dir);   // empty: snaps are not written

    // Writes the next snap; false (and a message on standard error) when it cannot.
    bool snap();
    // The snap of the end of the run: written once, however often it is asked for.
    void final_snap();
    int count() const { return next_; }

private:
    std::string dir_;
    int next_ = 0;
    bool final_done_ = false;
};

} // namespace host
