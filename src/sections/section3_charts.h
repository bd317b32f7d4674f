// Section 3's fourth topic (node 27): a graphics screen that introduces three chart
// studies in boxes over its picture, then offers them by number. Each study is the topic
// view and chart screen that section 4 also shows, with F4 allowed: F4 leaves a study for
// the list of studies, and the charts' own F4 opens the portfolio builder.
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr ui::Box s3_intro_box = {0, 0, 320, 70};
constexpr ui::Box s3_studies_box = {0, 0, 320, 40};
constexpr ui::Box s3_prompt_strip = {0, 188, 320, 12};

// Esc (27) or a global code.
int chart_studies(int previous);
// Chart study '1', '2' or '3' on the text screen: the key that ended it.
int chart_study(int number);

} // namespace sections
