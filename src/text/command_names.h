// The dot-commands of the resource texts: their names, in the order the command
// processor searches them, their command kinds, and what their value may be. The
// command processor and the resource assembler read the same table, so a line that the
// assembler accepts is one the program knows.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace text {

// A dot-command line is "." + name + optional blanks + an optional signed decimal
// number; a missing number reads as 0.
enum class CommandValue : uint8_t {
    none,     // the value is not used (RESET): the assembler refuses one
    flag,     // 1 switches on, anything else off; may be left out (reads as off)
    number,   // a number within [min, max], always written out
};

struct CommandName {
    std::string_view name;   // upper case
    int kind;                // command kind that the processor dispatches on
    CommandValue value;
    int min = 0;
    int max = 0;
};

inline constexpr int command_name_max = 79;   // characters of a command name

namespace command_limits {
inline constexpr int x = 319, y = 199;        // graphics pixel coordinates
inline constexpr int byte = 255;              // 8-bit fields: attributes, font gaps
inline constexpr int count = 32767;           // pauses, seconds, styles, stored values
inline constexpr int last_font = 3;           // handles 0..3: the fonts registered at start-up
} // namespace command_limits

// Value ranges: positions and margins stay on the 320 x 200 screen (text columns and
// rows lie inside it too); relative moves span at most a screen; colours are the text
// attribute byte (graphics colours use its low two bits); fonts are the four handles
// that start-up registers.
inline constexpr std::array<CommandName, 38> command_names = {{
    {"LM", 0, CommandValue::number, 0, command_limits::x},
    {"LEFT", 0, CommandValue::number, 0, command_limits::x},
    {"RM", 1, CommandValue::number, 0, command_limits::x},
    {"RIGHT", 1, CommandValue::number, 0, command_limits::x},
    {"XPOS", 2, CommandValue::number, 0, command_limits::x},
    {"XP", 2, CommandValue::number, 0, command_limits::x},
    {"YPOS", 3, CommandValue::number, 0, command_limits::y},
    {"YFPOS", 18, CommandValue::number, -350, command_limits::y - 350},
    {"YP", 3, CommandValue::number, 0, command_limits::y},
    {"DEL", 4, CommandValue::number, 0, command_limits::count},
    {"COLOR", 5, CommandValue::number, 0, command_limits::byte},
    {"SL", 6, CommandValue::flag, 0, 1},
    {"RESET", 17, CommandValue::none},
    {"DX", 7, CommandValue::number, -command_limits::x, command_limits::x},
    {"DY", 8, CommandValue::number, -command_limits::y, command_limits::y},
    {"DLM", 9, CommandValue::number, -command_limits::x, command_limits::x},
    {"DRM", 10, CommandValue::number, -command_limits::x, command_limits::x},
    {"FO", 11, CommandValue::number, 0, command_limits::last_font},
    {"FONT", 11, CommandValue::number, 0, command_limits::last_font},
    {"OUTLINE", 12, CommandValue::flag, 0, 1},
    {"OUT_COL", 13, CommandValue::number, 0, command_limits::byte},
    {"SHADOW", 14, CommandValue::flag, 0, 1},
    {"SH_COL", 15, CommandValue::number, 0, command_limits::byte},
    {"ALIGN", 16, CommandValue::number, 0, 7},
    {"WKEY", 19, CommandValue::number, 0, command_limits::count},
    {"HGAP", 21, CommandValue::number, 0, command_limits::byte},
    {"VGAP", 20, CommandValue::number, 0, command_limits::byte},
    {"SPACE", 22, CommandValue::number, 0, command_limits::byte},
    {"BOXX", 23, CommandValue::number, 0, command_limits::x},
    {"BOXY", 24, CommandValue::number, 0, command_limits::y},
    {"BOXW", 25, CommandValue::number, 0, command_limits::x + 1},
    {"BOXH", 26, CommandValue::number, 0, command_limits::y + 1},
    {"BOXCLR1", 27, CommandValue::number, 0, command_limits::byte},
    {"BOXCLR2", 28, CommandValue::number, 0, command_limits::byte},
    {"BOXCLR3", 29, CommandValue::number, 0, command_limits::byte},
    {"CBOX", 30, CommandValue::number, 0, command_limits::count},
    {"MAX_ANSWERS", 31, CommandValue::number, 0, command_limits::count},
    {"CORR_ANSWER", 32, CommandValue::number, 0, command_limits::count},
}};

constexpr char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The index of the first entry whose name equals `name` without regard to case, or -1.
constexpr int command_index(std::string_view name) {
    for (std::size_t k = 0; k < command_names.size(); ++k) {
        const std::string_view entry = command_names[k].name;
        if (entry.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = upper_ascii(name[i]) == entry[i];
        if (same) return static_cast<int>(k);
    }
    return -1;
}

// That entry, or nullptr.
constexpr const CommandName* command_find(std::string_view name) {
    const int k = command_index(name);
    return k < 0 ? nullptr : &command_names[static_cast<std::size_t>(k)];
}

static_assert(command_index("lm") == 0 && command_index("LEFT") == 1);
static_assert(command_names[static_cast<std::size_t>(command_index("Corr_Answer"))].kind == 32);
static_assert(command_index("LM20") == -1 && command_index("") == -1);

} // namespace text
