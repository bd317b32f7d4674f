// Section 4's sub-topics (nodes 13 to 18: a picture with a scrolling text, then a chart
// screen each) and its third topic (node 19: the portfolio builder).
#pragma once

namespace sections {

// Nodes 13, 15, 17: Space leads on to the chart screen, Esc back to the sub-menu.
int risk_return_topic(int previous);
int asset_mix_topic(int previous);
int time_horizon_topic(int previous);
// Nodes 14, 16, 18: Esc back to the sub-menu.
int risk_return_chart(int previous);
int asset_mix_chart(int previous);
int time_horizon_chart(int previous);
// Node 19: the fund picker in section-4 mode; back to the section's menu.
int portfolio_topic(int previous);

} // namespace sections
