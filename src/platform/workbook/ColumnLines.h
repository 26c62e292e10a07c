#pragma once

#include "platform/workbook/SheetParts.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace wb {

// The widths and formats of a sheet's columns, kept as runs of neighbouring columns with the
// same line: a sheet formatted whole gives each of its 16,384 columns the same line, which is
// one run here. A column has a line of its own or none; a line equal to LineInfo() is still
// one of its own (a copy of whole columns carries it over where none would leave the
// destination's). Neighbouring runs always differ, so two sets of lines are equal exactly
// when every column has the same line in both.
class ColumnLines {
public:
    struct Run {
        int first = 0, last = 0;
        LineInfo line;
        bool operator==(const Run&) const = default;
    };

    // The columns with a line, one by one in order, as (column, line).
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<int, LineInfo>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        const_iterator(const std::vector<Run>* runs, size_t run)
            : m_runs(runs), m_run(run), m_col(run < runs->size() ? (*runs)[run].first : 0)
        {
        }
        value_type operator*() const { return {m_col, (*m_runs)[m_run].line}; }
        const_iterator& operator++()
        {
            if (++m_col > (*m_runs)[m_run].last && ++m_run < m_runs->size())
                m_col = (*m_runs)[m_run].first;
            if (m_run >= m_runs->size()) m_col = 0;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& o) const
        {
            return m_run == o.m_run && m_col == o.m_col;
        }

    private:
        const std::vector<Run>* m_runs = nullptr;
        size_t m_run = 0;
        int m_col = 0;
    };

    const_iterator begin() const { return {&m_runs, 0}; }
    const_iterator end() const { return {&m_runs, m_runs.size()}; }
    bool empty() const { return m_runs.empty(); }
    const std::vector<Run>& runs() const { return m_runs; }
    // The column's line; none: nullptr.
    const LineInfo* find(int col) const;
    // The last column with a line; 0 when none has one.
    int lastColumn() const { return m_runs.empty() ? 0 : m_runs.back().last; }

    // Columns first..last get the line.
    void set(int first, int last, const LineInfo& line);
    // Each of the columns first..last, those without a line given LineInfo() first, changes its
    // line by `change`; it is called once for a run of columns alike, in column order.
    void change(int first, int last, const std::function<void(LineInfo&)>& change);
    // The same for the columns among first..last that have a line.
    void changeExisting(int first, int last, const std::function<void(LineInfo&)>& change);
    // Columns first..last have no line any more.
    void erase(int first, int last);
    void clear() { m_runs.clear(); }
    // Whole columns inserted (count > 0) at `at`, taking the line of the column before them if
    // it has one, or deleted (count < 0) from `at` on; the columns after them move by the
    // count, and a line pushed past the last column of the sheet is gone.
    void shift(int at, int count, int lastOfSheet);

    std::map<int, LineInfo> toMap() const;
    static ColumnLines fromMap(const std::map<int, LineInfo>& lines);

    bool operator==(const ColumnLines&) const = default;

private:
    // Joins neighbouring runs with the same line.
    void join();
    std::vector<Run> m_runs; // in column order, not overlapping
};

} // namespace wb
