#pragma once

#include "platform/workbook/Formula.h"

#include <QString>
#include <optional>

namespace wb {

// A block of cells by its corners, 1-based and inclusive.
struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool intersects(const Area& o) const
    {
        return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2;
    }
    bool contains(const Area& o) const
    {
        return o.r1 >= r1 && o.r2 <= r2 && o.c1 >= c1 && o.c2 <= c2;
    }
    int rows() const { return r2 - r1 + 1; }
    int cols() const { return c2 - c1 + 1; }
    bool isCell() const { return r1 == r2 && c1 == c2; }
    bool entireRows() const { return c1 == 1 && c2 == MaxCols; }
    bool entireCols() const { return r1 == 1 && r2 == MaxRows; }
    bool operator==(const Area&) const = default;
    QString address(bool absolute = true) const; // "$A$1:$B$2", "$A$1", "$3:$5", "$A:$C"
};

// "A1", "$A$1:$C$5", "A:C", "3:5" (an optional "Sheet!" in front is ignored).
// Throws rt::Error for an address it cannot read.
Area parseAddress(const QString& address);
// The same, for an address that may well be unreadable: nothing when it is.
std::optional<Area> tryParseAddress(const QString& address);

} // namespace wb
