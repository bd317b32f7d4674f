/*
 * Turns a field's variable into the text shown for it, and edited text back into the variable.
 * var_to_buf reads the variable by its type, formats a number right-aligned to the field's width
 * and then lets add_commas put in the separators; buf_to_var goes the other way, dropping commas
 * and a dollar sign before it parses. Both switch on the same type codes, so a new type needs a
 * case in each and a wider range check. Nothing is kept between calls: the field record and the
 * caller's buffer carry everything.
 */
#include "ui/field_format.h"

#include "ui/edit_field_fatal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ui {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Copied with memcpy because the variable may sit at an odd address inside a packed record, where
// reading through a typed pointer is undefined. T has to match the field's type, since its size
// alone decides how many bytes are read.
template <typename T>
T read_var(const Field& f) {
    T v{};
    std::memcpy(&v, f.variable, sizeof v);
    return v;
}

template <typename T>
void write_var(const Field& f, T v) {
    std::memcpy(f.variable, &v, sizeof v);
}

// Formats twice: the first call only measures, the second writes into a string with one extra
// place for the terminator, which resize then drops. An error or an empty result gives an empty
// string.
template <typename... Args>
std::string format(const char* fmt, Args... args) {
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), fmt, args...);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Copies at most `limit` characters of a zero-terminated text and terminates.
void copy_limited(char* destination, const char* source, int limit) {
    int i = 0;
    for (; i < limit && source[i]; ++i) destination[i] = source[i];
    destination[i] = '\0';
}

// The number that the C library's atof of the time read: optional blanks, a sign,
// digits with an optional point, an optional exponent. Nothing else (no "inf", no hex).
double decimal_value(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    bool digits = false;
    while (is_digit(*p)) { number += *p++; digits = true; }
    if (*p == '.') {
        number += *p++;
        while (is_digit(*p)) { number += *p++; digits = true; }
    }
    if (!digits) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // The exponent counts only when a digit follows: "2e3" reads as 2000, while "2e" and "2e+"
        // read as 2.
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (is_digit(*q)) {
            number.append(p, q);
            while (is_digit(*q)) number += *q++;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

long long whole_value(const char* text) { return std::strtoll(text, nullptr, 10); }

} // namespace

int add_commas(char* destination, const char* source, int room) {
    // The rest reads from this private copy, so `destination` may overlap `source`. Writing the
    // plain text first means that each early return leaves a complete number behind.
    const std::string s = source;
    std::memmove(destination, s.c_str(), s.size() + 1);
    const int length = static_cast<int>(s.size());
    const bool right_aligned = length > 0 && s[0] == ' ';

    const auto point = s.find('.');
    // `last` becomes the final digit of the integer part: index 3 in "1234.50" and also in
    // "1234%", where the loop steps back over the sign.
    int last = (point == std::string::npos ? length : static_cast<int>(point)) - 1;
    while (last >= 0 && !is_digit(s[last])) --last;
    int first = 0;
    while (first < length && !(is_digit(s[first]) || s[first] == '.' || s[first] == '-')) ++first;

    const int digits = last - first + 1;
    if (digits <= 0) return 1;
    // Leading spaces are not counted because they can be given up. Reaching `room` already fails,
    // as the terminator needs a byte: "1234" would take 4 + 1 characters and stays plain in 5
    // bytes.
    if ((length - first) + (digits - 1) / 3 >= room) return 0;

    // The digits that get a comma after them, from the right.
    std::vector<int> after;
    // For "1234567" `last` is 6, so indexes 3 and 0 are noted and the result is "1,234,567". The
    // digit test keeps "-123" from becoming "-,123".
    for (int p = last - 3; p >= 0 && s[p] != ' '; p -= 3)
        if (is_digit(s[p])) after.push_back(p);
    if (after.empty()) return 1;

    std::string out;
    out.reserve(s.size() + after.size());
    for (int i = 0; i < length; ++i) {
        out += s[i];
        if (std::find(after.begin(), after.end(), i) != after.end()) out += ',';
    }
    if (right_aligned) {
        // The leading spaces make the room; a number with too few of them grows instead
        // of spilling in front of the text.
        std::size_t lead = 0;
        while (lead < out.size() && out[lead] == ' ') ++lead;
        out.erase(0, std::min(lead, after.size()));
    }
    if (static_cast<int>(out.size()) >= room) return 0;   // keeps the plain copy inside `room`
    std::memcpy(destination, out.c_str(), out.size() + 1);
    return 1;
}

void strip_commas(char* destination, const char* source) {
    char* d = destination;
    for (const char* p = source; *p; ++p)
        if (*p != ',') *d++ = *p;
    *d = '\0';
}

void var_to_buf(const Field& f, char* text) {
    if (f.type < 0 || f.type > 7) field_fatal("Bad/unknown type %d passed to var_to_buf()\n", f.type);
    if (f.width < 0) return;
    const int width = f.width;
    const bool dollar = (f.flags & fld_dollar) != 0;

    std::string s;
    switch (f.type) {
    case fld_text:
    case fld_centred: copy_limited(text, static_cast<const char*>(f.variable), width); break;
    case fld_long: s = format("%*ld", width, static_cast<long>(read_var<int32_t>(f))); break;
    case fld_int: s = format("%*d", width, static_cast<int>(read_var<int16_t>(f))); break;
    case fld_byte: s = format("%*d", width, static_cast<int>(read_var<uint8_t>(f))); break;
    case fld_float:
    case fld_double: {
        const double v = f.type == fld_float ? static_cast<double>(read_var<float>(f)) : read_var<double>(f);
        // The sign takes one of the cells, so the number is padded to width - 1: 12.5 with width 8
        // and 2 decimals gives "$  12.50".
        s = dollar ? format("$%*.*f", width - 1, static_cast<int>(f.decimals), v)
                   : format("%*.*f", width, static_cast<int>(f.decimals), v);
        break;
    }
    case fld_percent:
        s = format("%*.*f%%", width - 1, static_cast<int>(f.decimals),
                   static_cast<double>(read_var<float>(f)) * 100.0);
        break;
    }
    if (!fld_is_textual(f.type)) {
        // A number cut to the width would be a wrong number: a full field of stars says
        // that it does not fit.
        if (s.size() > static_cast<std::size_t>(width)) {
            std::fill(text, text + width, '*');
            text[width] = '\0';
            return;
        }
        copy_limited(text, s.c_str(), width);
    }

    // Separators go in after the width check and use up padding. The result is ignored, so a
    // number without room for them shows plain. With a dollar sign the work starts behind it,
    // where `width` of the width + 1 bytes remain.
    if (f.flags & fld_commas) {
        if (dollar) {
            if (text[0]) add_commas(text + 1, text + 1, width);
        } else {
            add_commas(text, text, width + 1);
        }
    }
}

void buf_to_var(const Field& f, const char* text) {
    if (f.type < 0 || f.type > 7) field_fatal("Bad/unknown type %d passed to buf_to_var()\n", f.type);
    const int width = std::max<int>(f.width, 0);
    char* var_text = static_cast<char*>(f.variable);

    switch (f.type) {
    case fld_text: copy_limited(var_text, text, width); return;
    case fld_centred: {
        const int length = static_cast<int>(std::strlen(text));
        // The odd cell goes to the left: "abc" in width 10 gets (11 - 3) / 2 = 4 spaces. Blanks
        // already in the text count towards its length, as nothing is trimmed here.
        const int pad = std::max(0, (width + 1 - length) / 2);
        const std::string centred = std::string(static_cast<std::size_t>(pad), ' ') + text;
        copy_limited(var_text, centred.c_str(), width);
        return;
    }
    default: break;
    }

    std::string copy = text;
    // Stripping in place shortens the text but not the string's size, so only the zero-terminated
    // pointer is used from here on. Without this step "1,234" would parse as 1.
    if (f.flags & fld_commas) strip_commas(copy.data(), copy.c_str());
    const char* p = copy.c_str();
    switch (f.type) {
    case fld_long: write_var(f, static_cast<int32_t>(whole_value(p))); break;
    case fld_int: write_var(f, static_cast<int16_t>(whole_value(p))); break;
    case fld_byte: write_var(f, static_cast<uint8_t>(whole_value(p))); break;
    case fld_float:
    case fld_double: {
        // decimal_value would find no digits at a leading "$" and return 0, so the sign and the
        // padding after it are skipped first.
        if (f.flags & fld_dollar)
            while (*p == '$' || *p == ' ') ++p;
        const double v = decimal_value(p);
        if (f.type == fld_float) write_var(f, static_cast<float>(v));
        else write_var(f, v);
        break;
    }
    // The parse ends at the "%", so "12.5%" is stored as 0.125, which undoes the x 100 of
    // var_to_buf.
    case fld_percent: write_var(f, static_cast<float>(decimal_value(p) / 100.0)); break;
    }
}

} // namespace ui
