// The sections of the specification, the execution and quantity columns of the rows tables and the
// checked text tables (SpecTextTable).

#include "specification/SpecTables.h"

#include "core/Context.h"
#include "core/SpecFormColumns.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace velto {

const std::array<SectionInfo, 9>& SpecSections()
{
    static const std::array<SectionInfo, 9> sections{{
        {QStringLiteral("0"), QStringLiteral("Документация")},
        {QStringLiteral("1"), QStringLiteral("Комплексы")},
        {QStringLiteral("2"), QStringLiteral("Сборочные единицы")},
        {QStringLiteral("3"), QStringLiteral("Детали")},
        {QStringLiteral("4"), QStringLiteral("Стандартные изделия")},
        {QStringLiteral("5"), QStringLiteral("Прочие изделия")},
        {QStringLiteral("6"), QStringLiteral("Материалы")},
        {QStringLiteral("7"), QStringLiteral("Комплекты")},
        {QStringLiteral("9"), QString()},
    }};
    return sections;
}

QString SectionHeading(const QString& code)
{
    for (const SectionInfo& s : SpecSections())
        if (s.code == code) return s.heading;
    return QString();
}

bool IsExcludedLine(const QString& lineNew)
{
    return lineNew.startsWith(u'—');
}

// ---- Executions ----

std::array<QString, 3> NormalizeLiteras(QString& literas)
{
    std::array<QString, 3> parts;
    if (literas.isEmpty()) return parts;
    const int commas = int(literas.count(u','));
    if (commas == 0)
        literas += QStringLiteral(",,");
    else if (commas == 1)
        literas += u',';
    const int first = int(literas.indexOf(u','));
    const int second = int(literas.indexOf(u',', first + 1));
    parts[0] = literas.left(first);
    parts[1] = literas.mid(first + 1, second - first - 1);
    parts[2] = literas.mid(second + 1);
    return parts;
}

int QuantityColumn(int execution)
{
    const int column = SpecColFirstQuantity + execution;
    return column < SpecColNote ? column : column + 1;
}

int ExecutionOfColumn(int column)
{
    if (column >= SpecColFirstQuantity && column < SpecColNote)
        return column - SpecColFirstQuantity;
    if (column > SpecColNote) return column - SpecColFirstQuantity - 1;
    return -1;
}

// ---- Text tables ----

SpecTextTable::SpecTextTable(int rows, int columns, SpecForm form) : m_form(form)
{
    reset(rows, columns);
}

void SpecTextTable::reset(int rows, int columns)
{
    m_columns = std::max(columns, 1);
    m_rowCount = std::max(rows, 1);
    // The rows are made as they are written: a table is made far longer than it is filled.
    m_blocks.clear();
}

void SpecTextTable::noCell(int row, int column) const
{
    throw std::out_of_range("SpecTextTable: no cell (" + std::to_string(row) + ", " +
                            std::to_string(column) + ") in a table of " +
                            std::to_string(m_columns) + " columns");
}

const QString& SpecTextTable::emptyText()
{
    static const QString empty;
    return empty;
}

int SpecTextTable::lastFilledRow() const
{
    for (int b = int(m_blocks.size()) - 1; b >= 0; --b) {
        const QVector<QString>& cells = m_blocks.at(b);
        for (qsizetype k = cells.size() - 1; k >= 0; --k)
            if (!cells.at(k).isEmpty()) return b * kBlockRows + int(k / m_columns);
    }
    return -1;
}

QString& SpecTextTable::cell(int row, int column)
{
    check(row, column);
    if (row >= m_rowCount) m_rowCount = row + 1;
    const int block = row / kBlockRows;
    if (block >= int(m_blocks.size())) m_blocks.resize(block + 1);
    QVector<QString>& cells = m_blocks[block];
    if (cells.isEmpty()) cells.resize(qsizetype(kBlockRows) * m_columns);
    return cells[(row % kBlockRows) * m_columns + column];
}

void SpecTextTable::assignColumnsOf(const SpecTextTable& from, int columns)
{
    // Every row holds the table's count of columns.
    m_columns = std::clamp(columns, 1, from.m_columns);
    m_rowCount = from.m_rowCount;
    if (m_columns == from.m_columns) {
        m_blocks = from.m_blocks;
        return;
    }
    QVector<QVector<QString>> blocks(from.m_blocks.size());
    for (qsizetype b = 0; b < from.m_blocks.size(); ++b) {
        const QVector<QString>& cells = from.m_blocks.at(b);
        if (cells.isEmpty()) continue;
        QVector<QString>& cut = blocks[b];
        cut.reserve(qsizetype(kBlockRows) * m_columns);
        for (int r = 0; r < kBlockRows; ++r)
            cut.append(cells.cbegin() + qsizetype(r) * from.m_columns,
                       cells.cbegin() + qsizetype(r) * from.m_columns + m_columns);
    }
    m_blocks = std::move(blocks);
}

SpecForm OutputFormOf(const SpecTextTable& table)
{
    if (table.form() != SpecForm::None) return table.form();
    return table.lastColumn() == SheetColNote ? SpecForm::A : SpecForm::B;
}

int SpecRowsLastColumn(int executions)
{
    return std::max(executions + SpecColFirstQuantity, int(SpecColNote));
}

int SpecRowsLastRow(int n, int d, int k)
{
    if (n >= 5) return (d + k + n) * 8;
    if (n == 1) return (d + k + 2) * 12;
    return (d + k + n) * 12;
}

void WriteSpecRowsHeader(SpecTextTable& table, ExecutionsTable& executions, bool viewCodes)
{
    for (const SpecFormColumn& c : kSpecFormBColumns)
        table.set(0, c.column, c.caption.toString());
    table.set(0, SpecColBaseCaption, executions.at(ExecBaseOboz, 0) + u'-');
    for (int e = 0; e < executions.count(); ++e) {
        const int col = QuantityColumn(e);
        const QString& number = executions.at(ExecNumber, e);
        table.set(1, col, number != u"" && IsBasicExecution(number) ? QStringLiteral("-") : number);
        const std::array<QString, 3> literas = NormalizeLiteras(executions.at(ExecLiteras, e));
        table.set(2, col, literas[2]);
        table.set(3, col, literas[1]);
        table.set(4, col, literas[0]);
        table.set(5, col, viewCodes ? executions.at(ExecProjIndex, e) : QString());
    }
}

} // namespace velto
