// The painting of the specification grids: form A, form B and the notes, with names, designations,
// headings and item-number colours fitted to their cells.

#include "ui/specification/SpecGridPaint.h"

#include "core/Executions.h"
#include "core/SpecFormColumns.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/GridModel.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecSheetA.h"
#include "specification/SpecTables.h"

#include <QDebug>
#include <QPalette>
#include <algorithm>
#include <vector>

namespace velto {

namespace SpecGridColours {
// Read from the application's default palette at each call, so a changed palette shows with the
// next painting. Both form painters and the notes painter read it once per pass and hand it down.
QColor windowText()
{
    return QPalette().color(QPalette::Active, QPalette::WindowText);
}
} // namespace SpecGridColours

namespace {

namespace colour = SpecGridColours;

// The whole text has to match, blanks and case included; a name that merely contains a heading
// word stays an ordinary name. PaintSpecFormA and PaintSpecFormB also remember the matched text as
// the current section.
bool isSpecSectionHeading(const QString& name)
{
    static const QStringList headings = {
        QStringLiteral("Документация"),        QStringLiteral("Комплексы"),
        QStringLiteral("Сборочные единицы"),   QStringLiteral("Детали"),
        QStringLiteral("Стандартные изделия"), QStringLiteral("Прочие изделия"),
        QStringLiteral("Материалы"),           QStringLiteral("Комплекты")};
    return headings.contains(name);
}

// The sections whose further executions of one base show only their suffix.
bool showsSuffixOnly(const QString& section)
{
    return section == QStringLiteral("Комплексы") ||
           section == QStringLiteral("Сборочные единицы") || section == QStringLiteral("Детали");
}

// The designation without its execution suffix, as SplitOboz gives it. An execution suffix
// follows a dash, so a designation without a dash is its own base, trimmed of blanks. One
// without blanks, the common case, is cut before its last hyphen (else its last em dash) when
// it ends in an execution number, without the temporary texts of the general split.
QString designationBase(const QString& designation)
{
    const QChar hyphen = QLatin1Char('-'), emDash = QChar(0x2014);
    if (!designation.contains(hyphen) && !designation.contains(emDash))
        return rt::Trim(designation);
    if (!designation.contains(QLatin1Char(' '))) {
        // A dash can belong to the designation itself, so nothing is cut unless the text ends in
        // an execution number: "АБВГ.123456.001-02" gives "АБВГ.123456.001".
        if (!HasExecutionNumber(designation, false)) return designation;
        qsizetype dash = designation.lastIndexOf(hyphen);
        if (dash < 0) dash = designation.lastIndexOf(emDash);
        return designation.left(dash);
    }
    // The split works on a copy and on local texts; of its results, just the returned base is used
    // here.
    QString oboz = designation, base, execution, code;
    return SplitOboz(oboz, base, execution, code);
}

// The text before the first blank (QString::section(' ', 0, 0)).
QString firstBlankPart(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A text that begins with a blank gives an empty part.
    return blank < 0 ? text : text.left(blank);
}

// The designation base of one table row, taken once however often the row asks for it.
class SpecRowBase {
public:
    // Keeps a reference, not a copy: the designation has to outlive this object. In both painters
    // it is a local of the same loop turn, declared before it.
    explicit SpecRowBase(const QString& designation) : m_designation(designation) {}
    const QString& operator()()
    {
        // A flag marks the base as known, because an empty base is a valid result and could not
        // serve as the mark. Rows that never ask for their base pay nothing for it.
        if (!m_known) {
            m_base = designationBase(m_designation);
            m_known = true;
        }
        return m_base;
    }

private:
    const QString& m_designation;
    QString m_base;
    bool m_known = false;
};

// Blanks as wide as a base in the grid's font: one a character to start with, then one more
// at a time while the run is narrower; a blank that adds no width ends the growing. One pass
// measures each run of blanks once, and works out the run once for each length and width of
// base (the bases of a specification are mostly alike in both).
class SpecBlankRuns {
public:
    // The measure is held by reference and has to outlive the runs. The cached widths are valid
    // for its font alone, so each painting makes its own object.
    explicit SpecBlankRuns(const SpecGridMeasure& m) : m_m(m) {}
    QString runFor(const QString& base)
    {
        // Length and width together are the key: the length sets the number of blanks to start
        // from, the width sets where the growing stops.
        const double target = m_m.measure(m_m.font, base);
        for (const Run& r : m_runs)
            if (r.length == base.size() && r.target == target) return r.blanks;
        // The run can grow but not shrink. With blanks 4 wide, a base of 15 characters and width
        // 122 starts at 15 blanks (60) and stops at 31 (124), the first run that is not narrower.
        int blanks = int(base.size());
        double width = widthOf(blanks);
        while (width < target) {
            const double wider = widthOf(blanks + 1);
            // Without this stop, a measure that returns the same width for every run would keep
            // the loop going forever.
            if (wider <= width) break;
            ++blanks;
            width = wider;
        }
        const QString run(blanks, QLatin1Char(' '));
        // Keeps the search list at 64 runs at most; the oldest goes first, and a base that needs
        // it again just has it worked out anew.
        if (m_runs.size() >= 64) m_runs.erase(m_runs.begin());
        m_runs.push_back({base.size(), target, run});
        return run;
    }

private:
    double widthOf(int blanks)
    {
        // The index in the list is the number of blanks, entry 0 being the empty text. Gaps are
        // filled from the front, so asking for 15 first measures 0 to 15.
        while (int(m_widths.size()) <= blanks)
            m_widths.push_back(
                m_m.measure(m_m.font, QString(qsizetype(m_widths.size()), QLatin1Char(' '))));
        return m_widths[size_t(blanks)];
    }
    struct Run {
        qsizetype length;
        double target;
        QString blanks;
    };
    const SpecGridMeasure& m_m;
    std::vector<double> m_widths;
    std::vector<Run> m_runs; // the oldest first
};

// Shared by section, execution, litera and project headings. The text colour and font size of the
// cell stay as they were.
void underlinedHeading(wid::GridModel& g, int row, int col, const QString& text)
{
    g.setText(row, col, text);
    g.setCellAlignment(row, col, wid::GridAlignCentreBottom);
    g.setCellUnderline(row, col, true);
}

// A text over the designation and name columns of a row that shows as one cell.
void mergedHeading(wid::GridModel& g, int row, const QString& text, wid::GridAlignment alignment,
                   bool underline)
{
    // Both cells get the same text, while alignment and underline go to the designation cell
    // alone. The merge mode is set for the grid, the merge itself for this row.
    g.setMergeMode(1);
    g.setMergeRow(row, true);
    g.setCellAlignment(row, SpecColOboz, alignment);
    g.setCellUnderline(row, SpecColOboz, underline);
    g.setText(row, SpecColOboz, text);
    g.setText(row, SpecColNaim, text);
}

// The measuring uses the grid's font, so the choice rests on the normal size and not on the
// reduced 9. A text that fits has its colour set and its font size left alone.
void fitOrSmallBlue(wid::GridModel& g, int row, int col, const QString& text,
                    const SpecGridMeasure& m, const QColor& windowText)
{
    if (m.fits(g, col, text)) {
        g.setCellTextColor(row, col, windowText);
    } else {
        g.setCellFontSize(row, col, 9);
        g.setCellTextColor(row, col, colour::blue());
    }
}

// Needs the item text as the table holds it, because the blanks carry the mark: "12" is painted in
// the window colour, " 12" light grey, "  12" red. Two blanks are tested first, since such a text
// contains a single blank as well.
void paintItemNumberColour(wid::GridModel& g, int row, const QString& untrimmed,
                           const QColor& windowText)
{
    if (untrimmed.contains(QStringLiteral("  ")))
        g.setCellTextColor(row, SpecColItem, colour::red());
    else if (untrimmed.contains(QLatin1Char(' ')))
        g.setCellTextColor(row, SpecColItem, colour::lightGrey());
    else
        g.setCellTextColor(row, SpecColItem, windowText);
}

// Call it after the item number of the row has been written and with the rows above already
// painted: the block test at its end reads those cells back from the grid.
void paintName(wid::GridModel& g, int row, const QString& name, const SpecGridMeasure& m,
               const QColor& windowText)
{
    g.setText(row, SpecColNaim, name);
    g.setCellAlignment(row, SpecColNaim, wid::GridAlignLeftBottom);
    g.setCellUnderline(row, SpecColNaim, false);
    // This name gets the small font without being measured, and keeps the normal colour instead of
    // the blue of a text that is too wide.
    if (name == QStringLiteral("Ведомость эксплуатационных")) {
        g.setCellTextColor(row, SpecColNaim, windowText);
        g.setCellFontSize(row, SpecColNaim, 9);
    } else {
        fitOrSmallBlue(g, row, SpecColNaim, name, m, windowText);
    }
    // Comes after the fitting, so that its red and size 15 replace the colour and size chosen
    // there.
    if (name == QStringLiteral("?")) {
        g.setCellTextColor(row, SpecColNaim, colour::red());
        g.setCellBold(row, SpecColNaim, true);
        g.setCellFontSize(row, SpecColNaim, 15);
    }
    // Three name rows of a standard item group show as one centred block. The look reaches
    // two rows up, so the first two rows are never such a block.
    if (row < 2) return;
    const QString gost = QStringLiteral("ГОСТ");
    // The test succeeds on the third row and then restyles the two above it. With names in rows
    // 10, 11 and 12, it is row 12 that finds "ГОСТ" in itself and in row 11, both without item
    // numbers, and centres all three.
    if (g.text(row, SpecColItem).isEmpty() && g.text(row - 1, SpecColItem).isEmpty() &&
        g.text(row, SpecColNaim).contains(gost) && g.text(row - 1, SpecColNaim).contains(gost)) {
        g.setCellAlignment(row - 2, SpecColNaim, wid::GridAlignCentreCentre);
        g.setCellAlignment(row - 1, SpecColNaim, wid::GridAlignCentreBottom);
        g.setCellUnderline(row - 1, SpecColNaim, true);
        g.setCellBorder(row - 1, SpecColNaim, {colour::white(), 0, 0, 0, 1});
        g.setCellAlignment(row, SpecColNaim, wid::GridAlignCentreTop);
    }
}

// A quantity of "0" stays readable as the cell's text but is coloured white. An empty quantity is
// not passed in; the caller tests for it.
void paintQuantity(wid::GridModel& g, int row, int col, const QString& quantity)
{
    g.setText(row, col, quantity);
    g.setCellAlignment(row, col, wid::GridAlignCentreBottom);
    if (quantity == QStringLiteral("0")) g.setCellTextColor(row, col, colour::white());
}

} // namespace

// A text needs 65 units of room beyond its own width: in a column 1000 wide, 935 fits and 936 does
// not. PaintSpecNotes applies the same margin to two columns together.
bool SpecGridMeasure::fits(const wid::GridModel& grid, int col, const QString& text) const
{
    return double(grid.colWidth(col)) - measure(font, text) >= 65;
}

// Number "02" gives the base, a hyphen and "02"; a basic execution gives the base alone.
// PaintSpecFormA compares table names with this text exactly, so a change of form here would stop
// it from recognising the execution headings.
QString SpecExecutionDesignation(const ExecutionsTable& executions, int e)
{
    const QString base = executions.at(ExecBaseOboz, e);
    const QString number = executions.at(ExecNumber, e);
    return IsBasicExecution(number) ? base : base + QLatin1Char('-') + number;
}

// Paints the sheet in one pass from top to bottom. What a row means depends on the rows before it:
// the current section, the last base, and which execution heading is expected next. The rows
// therefore cannot be painted singly or in another order.
SpecRowsPainted PaintSpecFormA(wid::GridModel& g, const SpecTextTable& a,
                               const ExecutionsTable& executions, const SpecGridMeasure& m)
{
    SpecRowsPainted result;
    // The views hear of the painted cells once, at the end.
    const wid::GridModel::Batch batch(g);
    const QColor windowText = colour::windowText();
    SpecBlankRuns blanks(m);
    // An empty nextExecution, literaLine or projectLine means that no such heading is expected;
    // the tests below also require a filled name, so an empty row cannot match one of them.
    QString previousBase, section, nextExecution, literaLine, projectLine;
    // `suppressed` is set when a row repeats the last base and is taken back once the designation
    // has been shortened; `differences` holds from the heading of the differences text to the
    // first row without a designation.
    bool suppressed = false, differences = false;
    int execution = 0, block = 0, emptyRows = 0;
    const QString absent = QStringLiteral("Отсутствуют");

    for (int i = 0; i <= a.lastRow(); ++i) {
        result.lastRow = i;
        const QString format = a.text(i, SpecColFormat);
        const QString item = a.text(i, SpecColItem);
        const QString oboz = a.text(i, SpecColOboz);
        const QString naim = a.text(i, SpecColNaim);
        const QString quantity = a.text(i, SheetColQuantity);
        const QString note = a.text(i, SheetColNote);
        // Table rows 0 to 33 go into rows the grid already has. From row 34 on, the row is
        // inserted first, at its own number, so that the writes below find it.
        if (i > 33) g.insertRow(format, i);
        SpecRowBase rowBase(oboz);

        if (!oboz.isEmpty()) {
            g.setCellAlignment(i, SpecColFormat, wid::GridAlignCentreBottom);
            // A designation text with a blank keeps its format and leaves previousBase alone, so
            // the next plain designation is still compared with the one before this row.
            if (oboz.contains(QLatin1Char(' '))) {
                g.setText(i, SpecColFormat, format);
            } else {
                const QString base = rowBase();
                if (base != previousBase) {
                    g.setText(i, SpecColFormat, format);
                    previousBase = base;
                } else if (oboz != base && !base.isEmpty() && !previousBase.isEmpty()) {
                    // After "АБВГ.123456.001", a row "АБВГ.123456.001-01" has the same base: its
                    // format is blanked, and the flag asks for the shortened designation further
                    // down. A row that repeats the bare base does not set the flag.
                    g.setText(i, SpecColFormat, QString());
                    suppressed = true;
                }
            }
        }
        // Zero means not found yet, so the first matching row is kept and later ones are ignored.
        if (result.notesStart == 0 && oboz.contains(QStringLiteral("Примечани")))
            result.notesStart = i;

        // Bare rows are passed over, among them rows with nothing but a designation text, such as
        // note lines. Inside the differences text no row counts as bare, because the empty row
        // after it has to reach the branch that ends it.
        const bool bare = naim.isEmpty() && note.isEmpty() &&
                          !oboz.contains(QStringLiteral("Устанавливают ")) &&
                          !oboz.contains(QStringLiteral("Различия исполнений")) && !differences;
        if (!bare) {
            // The branches exclude each other and the first match wins, so a heading is not
            // painted again as a record by the last branch.
            if (isSpecSectionHeading(naim)) {
                section = naim;
                underlinedHeading(g, i, SpecColNaim, naim);
            } else if (oboz.contains(QStringLiteral("Устанавливают "))) {
                mergedHeading(g, i, oboz, wid::GridAlignCentreBottom, true);
            } else if (naim == QStringLiteral("для исполнений")) {
                // The full caption is written over both columns in place of the table's own words.
                // Starting again at entry 0 also arms the search for the execution headings that
                // follow.
                mergedHeading(g, i, QStringLiteral("Переменные данные для исполнений"),
                              wid::GridAlignCentreBottom, true);
                execution = 0;
                nextExecution = SpecExecutionDesignation(executions, 0);
            } else if (naim == QStringLiteral("Различия исполнений")) {
                g.setCellAlignment(i, SpecColNaim, wid::GridAlignLeftBottom);
                g.setCellUnderline(i, SpecColNaim, false);
                g.setText(i, SpecColNaim, naim);
                // With no heading expected, a later name equal to an execution's designation is
                // treated as an ordinary name.
                nextExecution.clear();
            } else if (oboz.startsWith(QStringLiteral("Различия исполнений"))) {
                mergedHeading(g, i, oboz, wid::GridAlignLeftBottom, false);
                nextExecution.clear();
                differences = true;
            } else if (differences && !oboz.isEmpty()) {
                mergedHeading(g, i, oboz, wid::GridAlignLeftBottom, false);
            } else if (differences) {
                differences = false;
            } else if (!naim.isEmpty() && naim == nextExecution) {
                const int target = g.text(i, SpecColNaim) == absent ? i + 2 : i;
                underlinedHeading(g, target, SpecColNaim, naim);
                // Records above the first execution heading carry block 0, those under the first
                // heading 1, under the second 2; the number goes into each numbered record's
                // GridAColBlock cell.
                ++block;
                // The two lines expected under this heading are taken before `execution` moves on;
                // afterwards they would belong to the next execution.
                literaLine = QStringLiteral("Лит. \"%1\"")
                                 .arg(LastCommaPart(executions.at(ExecLiteras, execution)));
                projectLine = executions.at(ExecProjIndex, execution);
                // At the last execution the index and the expected heading stay as they are, which
                // keeps the reads within the table.
                if (execution < executions.upperBound()) {
                    ++execution;
                    nextExecution = SpecExecutionDesignation(executions, execution);
                }
            } else if (!naim.isEmpty() && naim == literaLine) {
                underlinedHeading(g, i, SpecColNaim, naim);
            } else if (!naim.isEmpty() && naim == projectLine) {
                underlinedHeading(g, i, SpecColNaim, naim);
                g.setText(i + 2, SpecColNaim, absent);
            } else {
                // The cell shows the number without blanks, while the colouring gets the untrimmed
                // text. An item of blanks alone counts as no number.
                const QString trimmed = item.trimmed();
                if (!trimmed.isEmpty()) {
                    g.setText(i, SpecColItem, trimmed);
                    g.setText(i, GridAColBlock, QString::number(block));
                    g.setCellAlignment(i, SpecColItem, wid::GridAlignCentreBottom);
                    paintItemNumberColour(g, i, item, windowText);
                }
                if (!oboz.isEmpty()) {
                    QString shown = oboz;
                    if (showsSuffixOnly(section) && suppressed && rowBase() == previousBase) {
                        // Only the suffix shows under a designation of the same base, unless a
                        // section heading stands between them.
                        for (int k = i - 1; k >= 0 && a.text(k, SpecColOboz).isEmpty();) {
                            // Starting from an empty row, each step looks at the row above it:
                            // with a heading in row 10, an empty row 11 and the record in row 12,
                            // the first step reaches row 10. This also drops a flag left over from
                            // a section that shows full designations.
                            --k;
                            if (k >= 0 && isSpecSectionHeading(a.text(k, SpecColNaim))) {
                                suppressed = false;
                                break;
                            }
                        }
                        // "АБВГ.123456.001-02" becomes blanks about as wide as the base, then
                        // "-02", which puts the suffix under the end of the designation above.
                        if (suppressed) shown.replace(previousBase, blanks.runFor(previousBase));
                        suppressed = false;
                    }
                    g.setText(i, SpecColOboz, shown);
                    g.setCellAlignment(i, SpecColOboz, wid::GridAlignLeftBottom);
                    fitOrSmallBlue(g, i, SpecColOboz, shown, m, windowText);
                }
                // The item cell has to be written before this call, since paintName reads it to
                // recognise a three-row block.
                if (!naim.isEmpty()) paintName(g, i, naim, m, windowText);
                if (!quantity.isEmpty()) paintQuantity(g, i, SheetColQuantity, quantity);
                if (!note.isEmpty()) {
                    g.setText(i, SheetColNote, note);
                    g.setCellAlignment(i, SheetColNote, wid::GridAlignLeftBottom);
                    // Read from the grid and not from the table: a row whose format was blanked
                    // above counts as having none, and its symbol note stays on the left.
                    if (!g.text(i, SpecColFormat).isEmpty() && IsSymbolText(note))
                        g.setCellAlignment(i, SheetColNote, wid::GridAlignRightBottom);
                    // This wording is painted small and blue even where it would fit.
                    if (note == QStringLiteral("по указанию") || !m.fits(g, SheetColNote, note)) {
                        g.setCellTextColor(i, SheetColNote, colour::blue());
                        g.setCellFontSize(i, SheetColNote, 9);
                    } else {
                        g.setCellTextColor(i, SheetColNote, windowText);
                    }
                }
            }
        }

        if (note.isEmpty() && naim.isEmpty()) {
            // The tenth row in a row without name and note ends the painting, and result.lastRow
            // then stands on that tenth row. PaintSpecNotes counts back from there.
            if (++emptyRows > 9) {
                g.removeRow(g.rows() - 1);
                g.removeRow(g.rows() - 1);
                break;
            }
        } else {
            emptyRows = 0;
        }
    }
    return result;
}

// Writes the same table rows once for each block of executions, the blocks below one another.
// Every block has its own five header rows and shows the quantities of its own executions;
// captions in row 0 are written with the first block alone.
SpecRowsPainted PaintSpecFormB(wid::GridModel& g, const SpecTextTable& b,
                               const ExecutionsTable& executions, bool viewCodes,
                               const QColor& headerText, const SpecGridMeasure& m)
{
    SpecRowsPainted result;
    // The views hear of the painted cells once, at the end.
    const wid::GridModel::Batch batch(g);
    const QColor windowText = colour::windowText();
    SpecBlankRuns blanks(m);
    QString previousBase, section, lastItem;
    bool suppressed = false;
    const int lastExecution = executions.upperBound();
    // Both are worked out at the end of a block for the next one: the first block fixes how many
    // rows each further block adds, and every block sets where the next header begins.
    int blockSize = 0, headerStart = 0;
    const QColor tint(240, 246, 248);

    // With ten executions to a block, 12 executions have the last index 11, and 11 / 10 = 1 gives
    // blocks 0 and 1; exactly ten have the last index 9 and need block 0 alone.
    for (int block = 0; block <= lastExecution / SpecBlockExecutions; ++block) {
        int r0 = 1;
        if (block > 0) {
            // The rows have to exist before the header below is written into them. The header's
            // row heights are copied from rows 1 to 5, the header of the first block.
            g.setRows(g.rows() + blockSize);
            r0 = headerStart;
            g.setText(r0, SpecColNaim, QStringLiteral("Обозн. исполн."));
            for (int h = 0; h < 5; ++h) {
                g.setRowHeight(r0 + h, g.rowHeight(1 + h));
                for (int c = SpecColFormat; c <= SpecColNaim; ++c)
                    g.setCellBackColor(r0 + h, c, tint);
                g.setCellBackColor(r0 + h, SpecColNote, tint);
                g.setCellTextColor(r0 + h, SpecColNaim, headerText);
            }
        }
        for (int k = 0; k < SpecBlockExecutions; ++k) {
            const int e = k + SpecBlockExecutions * block;
            const int c = SpecColFirstQuantity + k;
            // Columns without an execution get a blank in all five header rows, so the last block
            // keeps its full width of columns.
            if (e > lastExecution || executions.at(ExecNumber, e).isEmpty()) {
                for (int h = 0; h < 5; ++h)
                    g.setText(r0 + h, c, QStringLiteral(" "));
            } else {
                QString number = executions.at(ExecNumber, e);
                if (e == 0 && IsBasicExecution(number)) number = QStringLiteral("-");
                const QString literas = executions.at(ExecLiteras, e);
                // The three literas stand from the bottom up: CommaPart1 goes into the lowest of
                // their rows, CommaPart3 into the highest.
                g.setText(r0, c, number);
                g.setText(r0 + 1, c, CommaPart3(literas));
                g.setText(r0 + 2, c, CommaPart2(literas));
                g.setText(r0 + 3, c, CommaPart1(literas));
                g.setText(r0 + 4, c,
                          viewCodes ? executions.at(ExecProjIndex, e) : QStringLiteral(" "));
            }
            if (block == 0)
                g.setText(0, c,
                          c < SpecColBaseCaption
                              ? SpecFormColumnAt(kSpecFormBColumns, c).gridCaption.toString()
                              : executions.at(ExecBaseOboz, 0) + QLatin1Char('-'));
        }

        const int r4 = r0 + 4;
        int emptyRows = 0, lastGridRow = 0;
        // Further blocks leave out table rows 0 to 3, since their header is written separately
        // above.
        for (int i = block == 0 ? 0 : 4; i <= b.lastRow(); ++i) {
            // In the first block table and grid rows agree. With a later header at row 54, r4 is
            // 58 and table row 4 lands in row 59, directly below the header.
            const int row = block == 0 ? i : r4 + i - 3;
            lastGridRow = row;
            const QString item = b.text(i, SpecColItem);
            const QString oboz = b.text(i, SpecColOboz);
            const QString naim = b.text(i, SpecColNaim);
            const QString note = b.text(i, SpecColNote);
            // Further blocks insert nothing here: their rows were added together by setRows.
            if (block == 0 && row > 33) g.insertRow(b.text(i, SpecColFormat), row);
            SpecRowBase rowBase(oboz);

            if (!oboz.isEmpty()) {
                g.setCellAlignment(row, SpecColFormat, wid::GridAlignCentreBottom);
                if (oboz.contains(QLatin1Char(' '))) {
                    g.setText(row, SpecColFormat, b.text(i, SpecColFormat));
                } else {
                    const QString base = rowBase();
                    if (base != previousBase) {
                        g.setText(row, SpecColFormat, b.text(i, SpecColFormat));
                        // A repeated base blanks the format here even when the designation is the
                        // bare base itself, unlike in form A.
                        previousBase = base;
                    } else if (!base.isEmpty() && !previousBase.isEmpty()) {
                        g.setText(row, SpecColFormat, QString());
                        suppressed = true;
                    }
                }
            }
            if (result.notesStart == 0 && oboz.contains(QStringLiteral("Примечани")))
                result.notesStart = i;

            const bool wiringHeading = oboz.contains(QStringLiteral("Устанавливают "));
            if (!(note.isEmpty() && naim.isEmpty() && !wiringHeading)) {
                if (isSpecSectionHeading(naim)) {
                    section = naim;
                    underlinedHeading(g, row, SpecColNaim, naim);
                } else if (wiringHeading) {
                    mergedHeading(g, row, oboz, wid::GridAlignCentreBottom, true);
                } else {
                    const QString trimmed = item.trimmed();
                    if (!trimmed.isEmpty()) {
                        g.setCellAlignment(row, SpecColItem, wid::GridAlignCentreBottom);
                        g.setText(row, SpecColItem, trimmed);
                        // Texts without a digit from 1 to 9 are written but neither coloured here
                        // nor remembered, so they do not interrupt the comparison with the last
                        // number.
                        if (std::any_of(trimmed.cbegin(), trimmed.cend(),
                                        [](QChar ch) { return ch >= u'1' && ch <= u'9'; })) {
                            // When two numbered rows in succession both have 12, the second keeps
                            // its text but is painted white, so the number is seen once. The
                            // comparison uses trimmed texts, so marking blanks do not make two
                            // numbers differ.
                            if (trimmed == lastItem)
                                g.setCellTextColor(row, SpecColItem, colour::white());
                            else
                                paintItemNumberColour(g, row, item, windowText);
                            lastItem = trimmed;
                        }
                    }
                    if (!oboz.isEmpty()) {
                        QString shown = oboz;
                        if (showsSuffixOnly(section) && suppressed && rowBase() == previousBase) {
                            // Of a base that contains a blank, just the part before it is turned
                            // into blanks; a base without one is replaced whole.
                            const QString part = firstBlankPart(previousBase);
                            shown.replace(part, blanks.runFor(part));
                            suppressed = false;
                        }
                        g.setText(row, SpecColOboz, shown);
                        g.setCellAlignment(row, SpecColOboz, wid::GridAlignLeftBottom);
                        // A designation that is too wide is marked by colour alone here; its font
                        // size is not reduced.
                        g.setCellTextColor(row, SpecColOboz,
                                           m.fits(g, SpecColOboz, shown) ? windowText
                                                                         : colour::blue());
                    }
                    if (!naim.isEmpty()) paintName(g, row, naim, m, windowText);
                    for (int k = 0; k < SpecBlockExecutions &&
                                    SpecBlockExecutions * block + k <= lastExecution;
                         ++k) {
                        const int c = SpecColFirstQuantity + k;
                        // The table keeps all executions side by side with the note column in
                        // between, while the grid reuses the same columns in each block. Execution
                        // index 10 is read from table column 16 and painted in the first quantity
                        // column of block 1.
                        const int source = QuantityColumn(SpecBlockExecutions * block + k);
                        // A narrower table simply has no quantities for the remaining executions.
                        if (source > b.lastColumn()) break;
                        const QString quantity = b.text(i, source);
                        if (quantity.isEmpty()) continue;
                        g.setText(row, c, quantity);
                        // Rows 0 to 4 keep the alignment of the grid's header.
                        if (row > 4) g.setCellAlignment(row, c, wid::GridAlignCentreBottom);
                        if (quantity == QStringLiteral("0"))
                            g.setCellTextColor(row, c, colour::white());
                    }
                    if (!note.isEmpty()) {
                        g.setText(row, SpecColNote, note);
                        g.setCellAlignment(row, SpecColNote, wid::GridAlignLeftBottom);
                        if (!g.text(row, SpecColFormat).isEmpty() && IsSymbolText(note))
                            g.setCellAlignment(row, SpecColNote, wid::GridAlignRightBottom);
                        g.setCellTextColor(row, SpecColNote,
                                           m.fits(g, SpecColNote, note) ? windowText
                                                                        : colour::blue());
                    }
                }
            }

            if (naim.isEmpty() && oboz.isEmpty() && note.isEmpty()) {
                // A designation text alone also starts the count again, unlike in form A, so note
                // lines do not count towards the ten empty rows.
                if (++emptyRows > 9) break;
            } else {
                emptyRows = 0;
            }
        }
        result.lastRow = lastGridRow;
        // Leaves three empty rows before the next header: if the painting stopped at row 60 with
        // ten empty rows, the last filled one is 50 and the header starts at 54.
        headerStart = lastGridRow - emptyRows + 4;
        if (block == 0) blockSize = headerStart;
    }
    return result;
}

// `lastRow` comes in as the row where the form's painting stopped and goes out as the row after
// the last note. The notes run from `noteStart`, a table row, to the first row without a
// designation text.
void PaintSpecNotes(wid::GridModel& g, const SpecTextTable& table, int noteStart,
                    int emptyRowsBefore, int& lastRow, const SpecGridMeasure& m)
{
    const wid::GridModel::Batch batch(g);
    const QColor windowText = colour::windowText();
    // Undoes the ten empty rows of the form's painting except for the number wanted: stopped at 60
    // with 2 empty rows asked for, the notes begin at 60 + 2 - 9 = 53, below the empty rows 51 and
    // 52.
    lastRow += emptyRowsBefore - 9;
    // A note runs across the merged designation and name cells, so it is measured against both
    // widths together.
    const double area = double(g.colWidth(SpecColOboz)) + double(g.colWidth(SpecColNaim));
    for (int k = noteStart; k <= table.lastRow() && !table.text(k, SpecColOboz).isEmpty(); ++k) {
        // As in the form painters, rows up to 33 are taken as present and later ones are inserted
        // before they are written.
        if (lastRow > 33) g.insertRow(QString(), lastRow);
        const QString line = table.text(k, SpecColOboz);
        g.setCellAlignment(lastRow, SpecColOboz, wid::GridAlignLeftCentre);
        g.setMergeMode(1);
        g.setMergeRow(lastRow, true);
        g.setText(lastRow, SpecColOboz, line);
        g.setText(lastRow, SpecColNaim, line);
        g.setCellTextColor(lastRow, SpecColOboz,
                           area - m.measure(m.font, line) < 65 ? colour::blue() : windowText);
        ++lastRow;
    }
}

} // namespace velto
