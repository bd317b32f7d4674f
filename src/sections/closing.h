// The closing screen (node 3): two closing pictures with their texts, the first held
// eight seconds unless a key comes, then the run ends.
#pragma once

namespace sections {

constexpr const char* closing_first_picture = "endlogo.scp";
constexpr const char* closing_second_picture = "endnode.scp";
constexpr int closing_hold_seconds = 8;   // counted from the moment the first text is complete
constexpr int closing_pace = 75;
constexpr int closing_first_effect = 10;
constexpr int closing_second_effect = 4;

// The handler of node 3: always 27, which ends the run.
int closing_screen(int previous);

} // namespace sections
