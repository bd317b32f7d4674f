// Where a key leads from a field: the field's own navigation value, or for the automatic
// value the neighbour by index or by screen position.
#include "ui/edit_field.h"
#include "ui/edit_field_keys.h"

namespace ui {

namespace {

// The navigation value of `key` in the field; `has` is false for keys without one.
int nav_value(const Field& f, int key, bool& has) {
    has = true;
    switch (key) {
    case fk_right: return f.right;
    case fk_left: return f.left;
    case fk_up: return f.up;
    case fk_down: return f.down;
    case fk_tab: return f.tab;
    case fk_backtab: return f.backtab;
    case fk_enter: return f.enter;
    default: has = false; return nav_leave;
    }
}

// Along a line of fields (a row or a column): the nearest one ahead of `self`, else the
// one farthest back (a ring). `along` gives a field's place on the line, `on_line`
// whether it is on the line at all; `ahead` is +1 for right and down, -1 for left and up.
template <typename Along, typename OnLine>
int ring_neighbour(const Field* table, int count, int self, int ahead, Along along, OnLine on_line) {
    const int here = along(table[self]);
    int nearest = -1;
    int farthest = self;
    for (int i = 0; i < count; ++i) {
        if (!on_line(table[i])) continue;
        const int d = (along(table[i]) - here) * ahead;
        if (d > 0 && (nearest < 0 || d < (along(table[nearest]) - here) * ahead)) nearest = i;
        if ((along(table[i]) - along(table[farthest])) * ahead < 0) farthest = i;
    }
    return nearest >= 0 ? nearest : farthest;
}

} // namespace

int next_field(const Field* table, int index, int key) {
    const Field& f = table[index];
    bool has = false;
    const int value = nav_value(f, key, has);
    if (!has) return nav_leave;
    if (value != nav_auto) return value;

    const int count = field_count(table);
    const auto column_of = [](const Field& g) { return static_cast<int>(g.column); };
    const auto row_of = [](const Field& g) { return static_cast<int>(g.row); };
    const auto same_row = [&f](const Field& g) { return g.row == f.row; };
    const auto same_column = [&f](const Field& g) { return g.column == f.column; };

    switch (key) {
    case fk_tab: return index + 1 < count ? index + 1 : 0;
    case fk_backtab: return index > 0 ? index - 1 : count - 1;
    case fk_right:
        if (fld_is_textual(f.type)) return nav_cursor;
        return ring_neighbour(table, count, index, +1, column_of, same_row);
    case fk_left:
        if (fld_is_textual(f.type)) return nav_cursor;
        return ring_neighbour(table, count, index, -1, column_of, same_row);
    case fk_down: return ring_neighbour(table, count, index, +1, row_of, same_column);
    case fk_up: return ring_neighbour(table, count, index, -1, row_of, same_column);
    case fk_enter:
        // The next field like Tab, and out of the form after the last one.
        return index + 1 < count ? index + 1 : nav_leave;
    }
    return nav_leave;
}

} // namespace ui
