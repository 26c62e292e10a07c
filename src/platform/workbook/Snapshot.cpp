// The snapshot of one worksheet, taken and restored.

#include "platform/workbook/Snapshot.h"

namespace wb {

namespace {

// Rebuilds the keyed map from the flat list. The hint at the end spares a search for each line as
// long as the list is in ascending order, which it is when copied from the sheet's rows; a number
// met twice would keep its first line.
std::map<int, LineInfo> linesMap(const std::vector<std::pair<int, LineInfo>>& lines)
{
    std::map<int, LineInfo> m;
    for (const auto& [at, line] : lines)
        m.emplace_hint(m.end(), at, line);
    return m;
}

} // namespace

WorksheetSnapshot::WorksheetSnapshot(const Worksheet& sheet)
    : m_cells(sheet.cells()), m_merges(sheet.merges()),
      m_rows(sheet.rowInfo().begin(), sheet.rowInfo().end()), m_cols(sheet.columnInfo()),
      m_defaultRowHeight(sheet.defaultRowHeight()), m_hyperlinks(sheet.hyperlinks()),
      m_pictures(sheet.pictures()), m_pageSetup(sheet.pageSetup()), m_hBreaks(sheet.hPageBreaks()),
      m_vBreaks(sheet.vPageBreaks()), m_view(sheet.view()), m_sortState(sheet.sortState())
{
    // A sheet without a workbook has no other sheets whose formulas could name it.
    if (!sheet.Parent()) return;
    for (const auto& other : sheet.Parent()->sheets()) {
        if (other.get() == &sheet) continue;
        other->cells().forEach([&](int r, int c, const Cell& cell) {
            // A plain text search, not a parse of the formula, so any formula whose text contains
            // the name is kept.
            if (!cell.formula.isEmpty() && cell.formula.contains(sheet.Name()))
                m_referring.push_back({{other.get(), Worksheet::key(r, c)}, cell.formula});
        });
    }
}

// The members are copied out, not moved, so the same snapshot can be put back again.
void WorksheetSnapshot::restore(Worksheet& sheet) const
{
    sheet.cellsRef() = m_cells;
    sheet.mergesRef() = m_merges;
    sheet.rowInfo() = linesMap(m_rows);
    sheet.columnInfo() = m_cols;
    sheet.setDefaultRowHeight(m_defaultRowHeight);
    sheet.hyperlinks() = m_hyperlinks;
    sheet.pictures() = m_pictures;
    sheet.pageSetup() = m_pageSetup;
    sheet.hPageBreaks() = m_hBreaks;
    sheet.vPageBreaks() = m_vBreaks;
    sheet.view() = m_view;
    sheet.sortState() = m_sortState;
    // The kept sheet pointer is only compared with the sheets the workbook has now and never
    // followed, so formulas of a sheet no longer among them are skipped.
    if (sheet.Parent())
        for (const auto& [where, formula] : m_referring)
            for (const auto& other : sheet.Parent()->sheets())
                if (other.get() == where.first) {
                    const int r = Worksheet::keyRow(where.second);
                    const int c = Worksheet::keyCol(where.second);
                    // the cell stays where it was; only its references were moved
                    Cell& cell = other->cellRef(r, c);
                    cell.formula = formula;
                    // The value held belongs to the formula just replaced, so it is emptied.
                    cell.value = {};
                }
    sheet.touch();
}

} // namespace wb
