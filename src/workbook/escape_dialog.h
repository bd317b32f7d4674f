// The Escape dialog of the workbook screens: save and leave, leave, or go on.
#pragma once

namespace workbook {

// 27 to leave the workbook screen, 0 to resume it, or the global code of a topic chosen
// through the navigation overlay (also left in the allowed key set).
int escape_dialog();

} // namespace workbook
