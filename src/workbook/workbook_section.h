// The entry screens of the workbook section, nodes 35 to 44 of the screen graph: the
// title, the start screen and its choice of a new or a saved workbook, the help, the
// directory of saved workbooks, the menu after a load, the gate before the summary, and
// the new workbook. (Node 41, the load screen, belongs to the file dialogs.)
#pragma once

namespace workbook {

int workbook_title(int previous);          // node 35: 32 on, 27 back to the main menu
int workbook_entered(int previous);        // node 36: 32
int workbook_intro(int previous);          // node 37: the code it was entered with
int workbook_start_menu(int previous);     // node 38: "1" new, "2" saved, 27, F1
int workbook_select_dir(int previous);     // node 39: 13 to the load screen, 27 back
int workbook_help(int previous);           // node 40: 32
int workbook_loaded_menu(int previous);    // node 42: "1" the questions, "2" the summary, 27
int workbook_summary_gate(int previous);   // node 43: 32 to the results, 27 back
// Node 44: 32 to the first question, the record reset unless the user, come through the
// overlay with answers not saved, keeps them; or a topic chosen in its save dialog.
int workbook_new(int previous);

} // namespace workbook
