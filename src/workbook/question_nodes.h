// The question sequence, nodes 45 to 88 of the screen graph: the 25 questions in order,
// the expense items of question 12, the extra screens of questions 11 and 13, and the
// two routing nodes that find the way back from questions 1 and 13.
#pragma once

namespace workbook {

constexpr int first_question_node = 45, last_question_node = 88;

// Runs node `node` (45..88), entered with the code `previous`; returns its result code.
int question_node(int node, int previous);

// The text state the expenses' total (node 72) runs its words in.
void items_total_text_state();

// One handler per node, for the driver's table.
template <int Node>
int question_handler(int previous) {
    static_assert(Node >= first_question_node && Node <= last_question_node);
    return question_node(Node, previous);
}

} // namespace workbook
