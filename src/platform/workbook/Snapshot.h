#pragma once

#include "platform/workbook/Workbook.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace wb {

// What one worksheet holds, taken at one moment and put back later: cells with their values,
// formulas, formats and character runs, merges, row and column formats, the default row
// height, hyperlinks, pictures, page setup, page breaks, the sheet view and the last sort. Formulas
// of the workbook's other sheets that name the sheet are kept too, since inserting and deleting its
// rows moves their references. The sheet's name and its place in the workbook are not part
// of it; the workbook's style pool only grows, so the formats' numbers stay valid.
class WorksheetSnapshot {
public:
    explicit WorksheetSnapshot(const Worksheet& sheet);

    // Puts the sheet back as it was taken; the sheet is the one it was taken of.
    void restore(Worksheet& sheet) const;

private:
    CellStore m_cells;
    std::vector<Area> m_merges;
    // the row lines in their order, kept flat: copied for every snapshot and only seldom put back
    using Lines = std::vector<std::pair<int, LineInfo>>;
    Lines m_rows;
    ColumnLines m_cols;
    double m_defaultRowHeight = -1;
    std::vector<Hyperlink> m_hyperlinks;
    std::vector<Picture> m_pictures;
    PageSetup m_pageSetup;
    std::set<int> m_hBreaks, m_vBreaks;
    SheetView m_view;
    std::optional<SortState> m_sortState;
    // formulas elsewhere in the workbook that name the sheet: (sheet, cell key) -> formula
    std::vector<std::pair<std::pair<const Worksheet*, quint64>, QString>> m_referring;
};

} // namespace wb
