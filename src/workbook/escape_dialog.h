// The Escape dialog of the workbook screens: save and leave, leave, or go on.
#pragma once

namespace workbook {

// The question the dialog asks where Esc leaves the workbook, and where it goes back to
// question 12 (the living ratio and the expense items).
constexpr const char* leaving_workbook = "esc_prompt";
constexpr const char* back_to_question_12 = "esc_prompt_12";

// 27 to leave the workbook screen, 0 to resume it, or the global code of a topic chosen
// through the navigation overlay (also left in the allowed key set). Item 1 leaves only
// once the save dialog has saved the workbook. `question` names the question asked.
int escape_dialog(const char* question = leaving_workbook);

} // namespace workbook
