/*
 * Turns the workbook record into JSON text by walking the workbook_fields table, which supplies
 * each field's name, type, offset and count. Values are read from the record's raw bytes at those
 * offsets, so the table must match the struct's layout exactly. Strings and numbers pass through
 * their own writers, which replace what JSON cannot hold instead of failing.
 */
#include "workbook/json_out.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace workbook {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t len;
    unsigned min;
    unsigned code;
    if (c < 0x80) return 1;
    // The lead byte fixes the length and the smallest code that needs that length. For C3 A9 the
    // code starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) { len = 2; min = 0x80; code = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; min = 0x800; code = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; min = 0x10000; code = c & 0x07; }
    else return 0;
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, codes past the Unicode range and surrogates. C0 AF decodes to 0x2F,
    // below the minimum of 0x80 for two bytes.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

template <typename T>
T read_at(const Workbook& w, std::size_t offset) {
    T v;
    // Copying the bytes avoids reading through a cast pointer, which would depend on the alignment
    // and type of what lies at the offset.
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&w) + offset, sizeof v);
    return v;
}

std::string field_value(const Workbook& w, FieldType type, std::size_t offset) {
    switch (type) {
    case FieldType::i16: return std::to_string(read_at<int16_t>(w, offset));
    case FieldType::u8: return std::to_string(read_at<uint8_t>(w, offset));
    case FieldType::f32: return json_number(static_cast<double>(read_at<float>(w, offset)));
    case FieldType::f64: return json_number(read_at<double>(w, offset));
    }
    return "null";
}

} // namespace

std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
        } else if (std::size_t len = utf8_length(s, i)) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // Only the one bad byte is replaced, and scanning resumes at the next. In C3 22 the
            // first byte is replaced and the quote after it is still escaped.
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
    return out;
}

std::string json_number(double v) {
    if (!std::isfinite(v)) return "null";
    // 17 significant digits give the double back exactly; %g writes them as the C++
    // library's to_chars(general, 17) does, which not every library offers. The
    // program never changes the C locale, so the point is a point.
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
    // Output that failed or was truncated is never passed on as a number.
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return "null";
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string record_json(const Workbook& w) {
    std::string out = "{";
    bool first = true;
    for (const FieldInfo& f : workbook_fields) {
        if (!first) out += ", ";
        first = false;
        out += json_string(f.name);
        out += ": ";
        // A field with a count of 1 is written as a bare value, any other count as an array.
        if (f.count == 1) {
            out += field_value(w, f.type, f.offset);
            continue;
        }
        out += '[';
        for (std::size_t k = 0; k < f.count; ++k) {
            if (k) out += ", ";
            // Elements lie back to back, so the third double of an array is read 16 bytes past the
            // field's offset.
            out += field_value(w, f.type, f.offset + k * field_type_size(f.type));
        }
        out += ']';
    }
    out += '}';
    return out;
}

} // namespace workbook
