/*
 * Checks the conversion between a field's variable and its text in both directions, along with the
 * putting in and dropping of thousands separators. Most tests walk a table: each row gives a
 * field's type, width, decimals and flags, field_for points a field at the matching member of a
 * Variables, and the result is compared with the row. Buffers are often filled with Z first, so
 * that a byte written too far or a missing terminator shows. The rest cover huge amounts, a packed
 * record and unknown types, which end the program with 255.
 */
#include "edit_field_fixture.h"
#include "ui/field_format.h"
#include "workbook/record.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

using field_test::exit_status_of;
class FieldFormat : public field_test::FieldTest {};

// One variable of every kind a field can show.
struct Variables {
    char text[41] = {};
    int32_t long_value = 0;
    int16_t int_value = 0;
    uint8_t byte_value = 0;
    float float_value = 0;
    double double_value = 0;
};

// The field keeps a pointer into v, so v has to live as long as the field is used.
ui::Field field_for(Variables& v, int16_t type, int16_t width, int16_t decimals, int16_t flags) {
    ui::Field f;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.flags = flags;
    switch (type) {
    case ui::fld_text:
    case ui::fld_centred: f.variable = v.text; break;
    case ui::fld_long: f.variable = &v.long_value; break;
    case ui::fld_int: f.variable = &v.int_value; break;
    case ui::fld_byte: f.variable = &v.byte_value; break;
    case ui::fld_float:
    case ui::fld_percent: f.variable = &v.float_value; break;
    default: f.variable = &v.double_value; break;
    }
    return f;
}

void set_number(Variables& v, int16_t type, double value) {
    v.long_value = static_cast<int32_t>(value);
    v.int_value = static_cast<int16_t>(value);
    v.byte_value = static_cast<uint8_t>(value);
    v.float_value = static_cast<float>(value);
    v.double_value = value;
    (void)type;
}

struct FormatCase {
    // The same order as the parameters of field_for.
    int16_t type, width, decimals, flags;
    double value;
    const char* text;   // for the text types: the stored text
    const char* shown;
};

// Flag 1 asks for separators and 4 for a dollar sign in the first cell. Separators are left out
// when they do not fit: 1,234,567.89 needs 12 cells, so width 11 shows the plain number. A number
// too wide even without them becomes stars: 1.0 as a percentage is "100.0%", six characters for
// four cells. Texts are cut to the width instead.
constexpr FormatCase format_cases[] = {
    {6, 15, 2, 5, 1234567.89, nullptr, "$  1,234,567.89"},       // money of the workbook
    {7, 6, 1, 0, 0.085, nullptr, "  8.5%"},
    {7, 6, 1, 0, 0.1, nullptr, " 10.0%"},
    {4, 10, 2, 0, 3.14159, nullptr, "      3.14"},
    {4, 10, 2, 4, 12.5, nullptr, "$    12.50"},
    {6, 15, 2, 1, 1234567.89, nullptr, "   1,234,567.89"},
    {6, 15, 2, 5, -1234.5, nullptr, "$     -1,234.50"},
    {6, 15, 2, 5, 0.5, nullptr, "$          0.50"},
    {6, 15, 2, 5, 999.0, nullptr, "$        999.00"},
    {6, 10, 2, 1, 1234567.89, nullptr, "1234567.89"},              // separators do not fit
    {6, 11, 2, 1, 1234567.89, nullptr, " 1234567.89"},             // 12 would be needed
    {6, 12, 2, 1, 1234567.89, nullptr, "1,234,567.89"},
    {1, 10, 0, 1, -1234567, nullptr, "-1,234,567"},
    {1, 8, 0, 0, 42, nullptr, "      42"},
    // A number wider than its field would be wrong if cut: stars fill it instead.
    {1, 4, 0, 0, 123456, nullptr, "****"},
    {1, 5, 0, 0, 1234567, nullptr, "*****"},
    {4, 15, 0, 4, 1e15, nullptr, "***************"},               // "$1000000000000000"
    {6, 6, 2, 1, 1234.5, nullptr, "******"},                        // decimals count too
    {7, 4, 1, 0, 1.0, nullptr, "****"},                             // "100.0%"
    {1, 7, 0, 1, 1234567, nullptr, "1234567"},                      // fits without separators
    {2, 5, 0, 0, -42, nullptr, "  -42"},
    {3, 3, 0, 0, 200, nullptr, "200"},
    {0, 5, 0, 0, 0, "abcdefgh", "abcde"},
    {5, 10, 0, 0, 0, "   abc", "   abc"},
};

TEST_F(FieldFormat, VarToBufFormatsEachTypeIntoItsWidth) {
    for (const FormatCase& c : format_cases) {
        Variables v;
        set_number(v, c.type, c.value);
        if (c.text) std::strcpy(v.text, c.text);
        const ui::Field f = field_for(v, c.type, c.width, c.decimals, c.flags);
        char text[64];
        // Characters and terminator take at most the bytes 0 to width, so the Z at width + 1 has
        // to survive.
        std::memset(text, 'Z', sizeof text);
        ui::var_to_buf(f, text);
        EXPECT_STREQ(text, c.shown) << "type " << c.type << " width " << c.width << " value " << c.value;
        EXPECT_EQ(text[c.width + 1], 'Z') << "wrote past width + 1 bytes, type " << c.type;
    }
}

TEST_F(FieldFormat, VarToBufKeepsAHugeAmountInsideTheField) {
    // A damaged workbook may hold any double; the text still ends within width + 1 bytes.
    Variables v;
    // Written out, this has 301 digits before the point, far more than the field or the buffer
    // holds.
    v.double_value = 1e300;
    const ui::Field f = field_for(v, 6, 15, 2, 5);
    char text[40];
    std::memset(text, 'Z', sizeof text);
    ui::var_to_buf(f, text);
    EXPECT_STREQ(text, "***************");
    EXPECT_EQ(text[16], 'Z');
}

struct CommaCase {
    const char* source;
    // Counts the terminator: "123,456" has seven characters, so it fits a room of 8 but not of 7.
    int room;
    int fits;
    const char* result;
};

// Leading spaces pay for the commas: the first row has four, two commas use up two, and the length
// stays 14. With a single space for two commas the last row grows from 8 to 9 characters. When the
// room is too small the answer is 0 and the text comes out unchanged.
constexpr CommaCase comma_cases[] = {
    {"    1234567.89", 15, 1, "  1,234,567.89"},   // right-aligned: the length stays
    {"1234567.89", 20, 1, "1,234,567.89"},         // left-aligned: the text grows
    {"1234567.89", 13, 1, "1,234,567.89"},
    {"1234567.89", 12, 0, "1234567.89"},
    {"123456", 8, 1, "123,456"},
    {"123456", 7, 0, "123456"},
    {"-123", 10, 1, "-123"},                       // the sign is stepped over
    {"-1234", 10, 1, "-1,234"},
    {"-123456", 10, 1, "-123,456"},
    {"  12.5%", 8, 1, "  12.5%"},
    {"abc", 5, 1, "abc"},                          // no digits: nothing to separate
    {".5", 5, 1, ".5"},
    {"", 5, 1, ""},
    {" 1234567", 20, 1, "1,234,567"},              // too few leading spaces: grows, never spills
};

TEST_F(FieldFormat, AddCommasSeparatesThousandsWhenTheyFit) {
    for (const CommaCase& c : comma_cases) {
        char out[40];
        EXPECT_EQ(ui::add_commas(out, c.source, c.room), c.fits) << '"' << c.source << "\" room " << c.room;
        EXPECT_STREQ(out, c.result) << '"' << c.source << "\" room " << c.room;
        // Source and result may be the same buffer. It is larger than the longest row because the
        // text can grow.
        char in_place[40];
        std::strcpy(in_place, c.source);
        ui::add_commas(in_place, in_place, c.room);
        EXPECT_STREQ(in_place, c.result) << "in place: \"" << c.source << '"';
    }
}

TEST_F(FieldFormat, StripCommasDropsEveryComma) {
    char out[20];
    ui::strip_commas(out, "1,234,567.89");
    EXPECT_STREQ(out, "1234567.89");
    // Dropping commas can only shorten the text, so an array of just its size is enough.
    char in_place[] = ",1,,2,";
    ui::strip_commas(in_place, in_place);
    EXPECT_STREQ(in_place, "12");
}

struct ParseCase {
    int16_t type, width, decimals, flags;
    const char* text;
    double value;
};

// Reading stops at the first character that does not belong to the number, so " -42x" gives -42.
// Values too large for the variable keep their low bits: 70000 - 65536 = 4464 and 300 - 256 = 44.
constexpr ParseCase parse_cases[] = {
    {7, 6, 1, 0, "12", 0.12},
    {7, 6, 1, 0, "  8.5%", 0.085},
    {6, 15, 2, 5, "$  1,234,567.89", 1234567.89},
    {4, 10, 2, 4, "$$ 12.5", 12.5},             // leading dollar signs and spaces
    {4, 10, 2, 0, "  3.25", 3.25},
    {6, 15, 2, 1, "1,000", 1000.0},
    {6, 15, 2, 0, "1e3", 1000.0},
    {6, 15, 2, 0, "inf", 0.0},                  // only decimal numbers are read
    {6, 15, 2, 0, "0x10", 0.0},
    {1, 8, 0, 0, " -42x", -42},
    {1, 8, 0, 1, "1,234", 1234},
    {2, 6, 0, 0, "70000", 4464},                // kept in 16 bits
    {3, 3, 0, 0, "300", 44},                    // kept in 8 bits
};

TEST_F(FieldFormat, BufToVarReadsEachNumberType) {
    for (const ParseCase& c : parse_cases) {
        Variables v;
        const ui::Field f = field_for(v, c.type, c.width, c.decimals, c.flags);
        ui::buf_to_var(f, c.text);
        double got = 0;
        // Reads back the member that field_for chose for the type; the others still hold 0.
        switch (c.type) {
        case 1: got = v.long_value; break;
        case 2: got = v.int_value; break;
        case 3: got = v.byte_value; break;
        case 4:
        case 7: got = v.float_value; break;
        default: got = v.double_value; break;
        }
        // A float cannot hold 0.085 as exactly as the double in the table, so both sides are
        // compared as floats.
        if (c.type == 4 || c.type == 7) EXPECT_FLOAT_EQ(static_cast<float>(got), static_cast<float>(c.value)) << c.text;
        else EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

TEST_F(FieldFormat, BufToVarStoresTextsCutAndCentred) {
    Variables v;
    std::memset(v.text, 'Z', sizeof v.text);
    ui::buf_to_var(field_for(v, ui::fld_text, 5, 0, 0), "abcdefg");
    EXPECT_STREQ(v.text, "abcde");
    // The centring counts one cell more than the width, 11 here. A text of ten characters gets (11
    // - 10) / 2 = 0 spaces and fills the field.
    ui::buf_to_var(field_for(v, ui::fld_centred, 10, 0, 0), "abc");
    EXPECT_STREQ(v.text, "    abc");    // (11 - 3) / 2 spaces in front
    ui::buf_to_var(field_for(v, ui::fld_centred, 10, 0, 0), "abcdefghij");
    EXPECT_STREQ(v.text, "abcdefghij");
}

TEST_F(FieldFormat, MoneyRoundTripsThroughAPackedRecord) {
    // The workbook record is packed: its doubles sit at odd addresses.
    workbook::Workbook wb{};
    ui::Field f;
    f.type = ui::fld_double;
    f.width = 15;
    f.decimals = 2;
    f.flags = ui::fld_commas | ui::fld_dollar;
    // The address is worked out from the byte offset, so no double pointer to an unaligned member
    // is ever formed.
    f.variable = reinterpret_cast<std::byte*>(&wb) + offsetof(workbook::Workbook, gross_income);
    ui::buf_to_var(f, "$     52,000.50");
    double income = 0;
    // Copied byte by byte, since reading through a double pointer would require an aligned
    // address.
    std::memcpy(&income, f.variable, sizeof income);
    EXPECT_DOUBLE_EQ(income, 52000.5);
    char text[16];
    ui::var_to_buf(f, text);
    EXPECT_STREQ(text, "$     52,000.50");
}

TEST_F(FieldFormat, UnknownTypesEndTheProgram) {
    Variables v;
    ui::Field f = field_for(v, 2, 5, 0, 0);
    // Set after field_for, which would take any unknown type for a double. 8 and -1 lie just
    // outside the types 0 to 7.
    f.type = 8;
    char text[8];
    EXPECT_EQ(exit_status_of([&] { ui::var_to_buf(f, text); }), 255);
    EXPECT_EQ(host.console, "Bad/unknown type 8 passed to var_to_buf()\r\n");
    host.console.clear();
    f.type = -1;
    EXPECT_EQ(exit_status_of([&] { ui::buf_to_var(f, "1"); }), 255);
    EXPECT_EQ(host.console, "Bad/unknown type -1 passed to buf_to_var()\r\n");
}

} // namespace
