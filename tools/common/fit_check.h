// The fit check: every text node is laid out by the program's own text engine in the
// place its screen gives it (the screen's pen, margins and set-up nodes, from the
// screens' own constants), and whatever it writes outside that place is reported with
// the node, the source file and the line that wrote it. In text mode that is a cell
// outside the box (a line past the box's width, or more rows than it holds); in graphics
// mode a pixel outside the area that the screen clears before it draws there again.
//
// Besides the layout, two rules of the text-mode engine are checked in the sources of
// the text-mode nodes: one empty line only ends a line (a visible gap takes two), and a
// line that ends with ".", ";" or "?" is followed by two spaces when the next line
// runs on.
#pragma once
#include "common/res_assemble.h"
#include "ui/boxes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tools {

// One line of a node as written, and where it stands.
struct NodeLine {
    std::string file;
    int line = 0;
    std::string text;
};

struct SourceNode {
    std::string name;
    std::string file;   // where its header stands
    int line = 0;
    std::vector<NodeLine> lines;
};

// The nodes of the sources, in order, with their lines (comments and empty lines kept).
std::vector<SourceNode> source_nodes(const std::vector<ResSource>& sources);

enum class FitMode {
    text,          // cells of the text screen
    text_scroll,   // the cells buffer of a scrolling view: only its shown width is fixed
    graphics,      // pixels of the graphics screen
};

// Where a screen shows a node.
struct FitPlace {
    FitMode mode = FitMode::text;
    // text: the cells the node may write (column x, row y, width x height);
    // graphics: the pixels (x, y, width x height) the screen clears before drawing there.
    ui::Box area;
    // text_scroll: the view's shown width, its buffer rows and the text's attribute.
    int shown_width = 0;
    int buffer_rows = 0;
    uint8_t attribute = 0;
    // The screen's own steps before the node: the text state it sets, the set-up nodes
    // it runs. Called with the node's resource file loaded and the display mode set.
    std::function<void()> before;
    // Where the area depends on the data set (a picture that ends it): sets it, called
    // first, with the archive open.
    std::function<void(ui::Box& area)> measure;
    // Where the screen draws the text itself rather than running the node's lines (the
    // fund descriptions): called once; what it writes is laid to the node's header line.
    std::function<void(const SourceNode&)> draw;
    std::string screen;   // for the messages: "the comment panel of a question"
};

// A resource file ("calvo.res", "calvo2.res", "funds.res") and a node name pattern ("*"
// stands for any run of characters, "?" for one, compared without regard to case), and the place its
// screen gives the nodes that match. The first matching rule of a file decides.
struct FitRule {
    std::string file;
    std::string pattern;
    FitPlace place;
};

// The table of the program's screens (fit_rules.cpp).
std::vector<FitRule> fit_rules();

bool name_matches(const std::string& pattern, const std::string& name);

// Lays out each node of `sources` (resource file name -> its sources) that a rule names,
// with the compiled data set of `data_dir` loaded the way the program loads it. Returns
// the problems, "file:line: node NAME: what". A rule that names no node is a problem too.
std::vector<std::string> fit_check(const std::filesystem::path& data_dir,
                                   const std::map<std::string, std::vector<ResSource>>& sources,
                                   const std::vector<FitRule>& rules);

// The nodes of the sources that no rule names ("file NAME"), for a review of what the
// check leaves out.
std::vector<std::string> unchecked_nodes(const std::map<std::string, std::vector<ResSource>>& sources,
                                         const std::vector<FitRule>& rules);

// The two source rules of the text-mode engine, for one node shown in text mode.
std::vector<std::string> text_source_check(const SourceNode& node);
// The graphics engine's: an escape that takes an argument (\c, \x, \y, \p) and is followed
// by a blank stays open into the next word, since the word flow hands blanks to no
// escape; a next word that begins with a digit (or a sign) goes on with the argument.
std::vector<std::string> graphics_source_check(const SourceNode& node);

} // namespace tools
