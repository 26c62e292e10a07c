#pragma once

// The columns of a sheet as a map of every column, the way the sheet kept them before it kept
// runs of columns alike: the models the tests check the sheet against.

#include "platform/workbook/Workbook.h"

#include <functional>
#include <map>

// A format change of whole columns: each column walked, made where it had no line.
inline void ChangeEachColumn(std::map<int, wb::LineInfo>& info, int c1, int c2,
                             const std::function<int(int)>& conv)
{
    auto at = info.lower_bound(c1);
    int lastFrom = 0, lastTo = -1;
    for (int c = c1; c <= c2; ++c, ++at) {
        if (at == info.end() || at->first != c) at = info.emplace_hint(at, c, wb::LineInfo{});
        wb::LineInfo& li = at->second;
        if (lastTo < 0 || li.style != lastFrom) {
            lastFrom = li.style;
            lastTo = conv(li.style);
        }
        li.style = lastTo;
    }
}
