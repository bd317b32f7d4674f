// The key codes that the edit fields act on.
#pragma once

namespace ui {

constexpr int fk_ctrl_d = 4, fk_backspace = 8, fk_tab = 9, fk_enter = 13, fk_esc = 27;
constexpr int fk_home = 168, fk_end = 169, fk_left = 170, fk_right = 171, fk_up = 172, fk_down = 173;
constexpr int fk_backtab = 219, fk_ins = 222, fk_del = 223;
constexpr int fk_ctrl_home = 232, fk_ctrl_end = 233, fk_ctrl_left = 234, fk_ctrl_right = 235;

} // namespace ui
