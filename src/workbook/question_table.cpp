/*
 * Turns a descriptor's offset into an address in the record, or null for no_variable; expense
 * items lie 8 bytes apart, so current_expenses (177) gives 193 for item 2.
 */
#include "workbook/question_table.h"

namespace workbook {

namespace {
void* at(uint16_t offset, int item) {
    if (offset == no_variable) return nullptr;
    auto* base = reinterpret_cast<uint8_t*>(&record());
    return base + offset + static_cast<std::size_t>(item) * sizeof(double);
}
} // namespace

void* question_variable(const QuestionDescriptor& q, int item) {
    return at(q.variable, q.tag == tag_two_fields ? item : 0);
}

void* question_second_variable(const QuestionDescriptor& q, int item) { return at(q.second_variable, item); }

} // namespace workbook
