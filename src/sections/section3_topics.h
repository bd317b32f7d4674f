// Section 3's first three topics, text screens read page by page: Risk Tolerance (node
// 24), Time Horizon (node 25, with its picture, flashing labels and a note on F3) and
// The Benefit of Diversification (node 26). Space leads on, Esc back to the menu.
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr ui::Box s3_horizon_note_panel = {3, 10, 72, 14};
// The two column labels of the time-horizon picture, and its rows of goals.
constexpr ui::Box s3_short_label = {24, 6, 12, 1};
constexpr ui::Box s3_long_label = {37, 6, 12, 1};

int risk_tolerance(int previous);
int time_horizon(int previous);
int diversification(int previous);

} // namespace sections
