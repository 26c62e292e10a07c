// Sheet array A: the form A specification with one quantity column laid out from the item list, its
// column header and the designation parts of its rows.

#include "specification/SpecSheetA.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Failure.h"
#include "core/Settings.h"
#include "core/SpecFormColumns.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Text.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecSheetLines.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace velto {

using rt::Trim;

namespace {

// The trailing space is part of the match: walk() looks for this text inside an item's wiring
// field, so a change here changes which rows start the wiring block.
const QString kSheetAWiring = QStringLiteral("Устанавливают ");
// A stem without its ending, so that both "Примечание" and "Примечания" match. SpecRowsToSheet
// looks for the same stem in the designation column when it merges the notes block.
const QString kNotes = QStringLiteral("Примечани");
const QString kBlankFor = QStringLiteral("(Заготовка для");
const QString kVariableData = QStringLiteral("Переменные данные");
// SpecRowsToSheet finds this cell by its whole text in the name column and turns it, with the cell
// to its left, into one merged heading. The wording has to stay the same in both places.
const QString kForExecutions = QStringLiteral("для исполнений");
// SpecRowsToSheet searches the designation column for this as part of a cell, because there the
// first designations are appended to the same cell.
const QString kDifferences = QStringLiteral("Различия исполнений");
const QString kByDrawing = QStringLiteral("по сборочному чертежу.");

// Splits at the first two commas at most, without trimming: "a,b,c,d" gives "a", "b" and "c,d".
// Empty text gives an empty list, while "a," gives "a" and an empty second part.
QStringList CommaParts(const QString& text)
{
    if (text.isEmpty()) return {};
    const int first = int(text.indexOf(u','));
    if (first < 0) return {text};
    const int second = int(text.indexOf(u',', first + 1));
    if (second < 0) return {text.left(first), text.mid(first + 1)};
    return {text.left(first), text.mid(first + 1, second - first - 1), text.mid(second + 1)};
}

// An index past the last part gives an empty string, so callers can't tell a missing part from an
// empty one.
QString CommaPart(const QString& text, int index)
{
    const QStringList parts = CommaParts(text);
    return index < parts.size() ? parts.at(index) : QString();
}

// The groups of an execution number split at ".", or none when a group is empty or holds
// anything but decimal digits.
bool NumberGroups(const QString& number, std::vector<long long>& groups)
{
    // After a false return the groups read so far are still in the vector, so its content counts
    // only on success.
    groups.clear();
    for (const QString& group : number.split(u'.')) {
        // Eighteen decimal digits fit a 64-bit integer whatever they are, so toLongLong below
        // cannot overflow. An empty number splits into one empty group and is refused here too.
        if (group.isEmpty() || group.size() > 18) return false;
        for (QChar c : group)
            if (c < u'0' || c > u'9') return false;
        groups.push_back(group.toLongLong());
    }
    return true;
}

// The text that tells the executions apart when they all have the same items, below row r;
// r ends on its last row.
class DifferencesWriter {
public:
    // Needs at least two executions: the methods below read d(0) and d(m_last) as different
    // entries and step between neighbours. run() checks the count before it makes a writer.
    DifferencesWriter(SpecSheetArray& sheet, const ExecutionsTable& executions)
        : m_sheet(sheet), m_executions(executions), m_last(executions.count() - 1)
    {
    }

    // Chooses the column first, then the shortest wording that fits: a pair, one unbroken run, or
    // a list. With r = 10 on entry, the text under a heading starts on row 15 of the name column;
    // otherwise it starts on row 13 of the designation column, in the same cell as the caption.
    void write(int& r, bool underHeading)
    {
        r += 2;
        if (underHeading) {
            m_sheet.set(r, SpecColOboz, kVariableData);
            m_sheet.set(r, SpecColNaim, kForExecutions);
            r += 2;
            m_sheet.set(r, SpecColNaim, kDifferences);
            r += 1;
            m_column = SpecColNaim;
        } else {
            r += 1;
            m_sheet.set(r, SpecColOboz, kDifferences);
            m_column = SpecColOboz;
        }
        const bool nameColumn = m_column == SpecColNaim;
        if (m_last == 1)
            twoExecutions(r, nameColumn);
        else if (allConsecutive())
            oneRun(r, nameColumn);
        else if (nameColumn)
            nameColumnList(r);
        else
            designationColumnList(r);
    }

private:
    QString d(int e) const { return RowOboz(e); }
    // 1 means neighbouring numbers; 2 or more means a break in the run, which is also the answer
    // for numbers that can't be compared.
    int step(int from, int to) const
    {
        return ExecutionNumberStep(m_executions.at(ExecNumber, from),
                                   m_executions.at(ExecNumber, to));
    }
    QString& cell(int row) { return m_sheet.cell(row, m_column); }
    // A comma anywhere in the cell counts as present, so a row already closed by an earlier entry
    // doesn't get a second one.
    void addComma(int row)
    {
        if (!cell(row).contains(u',')) cell(row) += u',';
    }
    void fromInFront(int row)
    {
        if (!cell(row).contains(QStringLiteral("от ")))
            cell(row) = QStringLiteral("от ") + cell(row);
    }

    // Steps of zero or below do not count as a break, so repeated or descending numbers still pass
    // as one run.
    bool allConsecutive() const
    {
        for (int e = 1; e <= m_last; ++e)
            if (step(e - 1, e) > 1) return false;
        return true;
    }

    // Takes three rows in the name column, but two in the designation column, where the first
    // designation joins the caption and the closing words join the second. r is left on the last
    // row in both cases, as write() promises.
    void twoExecutions(int& r, bool nameColumn)
    {
        if (nameColumn) {
            cell(r) = d(0) + QStringLiteral(" и");
            cell(r + 1) = d(1);
            cell(r + 2) = kByDrawing;
            r += 2;
        } else {
            cell(r) += u' ' + d(0) + QStringLiteral(" и");
            cell(r + 1) = d(1) + u' ' + kByDrawing;
            r += 1;
        }
    }

    // Names the first and last executions and leaves out those between, which is correct only
    // after allConsecutive() has found no break.
    void oneRun(int& r, bool nameColumn)
    {
        if (nameColumn) {
            cell(r) = QStringLiteral("от ") + d(0);
            cell(r + 1) = QStringLiteral("до ") + d(m_last);
            cell(r + 2) = kByDrawing;
            r += 2;
        } else {
            cell(r) += QStringLiteral(" от ") + d(0);
            cell(r + 1) = QStringLiteral("до ") + d(m_last) + u' ' + kByDrawing;
            r += 1;
        }
    }

    // One designation a row; runs of consecutive executions as "от " the first and "до " the
    // last, the rows of a list ending in ",".
    void nameColumnList(int& r)
    {
        // Numbers 01, 02, 03, 05 show the course: 01 is written plain, 02 is passed over as the
        // inside of a run, 03 turns the rows into "от 01" and "до 03", and 05 adds the comma after
        // 03. The closing words take the last row.
        cell(r) = d(0);
        r += 1;
        bool run = false;
        for (int e = 1; e < m_last; ++e) {
            const int p = step(e - 1, e);
            const int q = step(e, e + 1);
            // Inside a run on both sides: no row is written, and the flag tells the execution that
            // ends the run to word it as "от … до …".
            if (p == 1 && q == 1) {
                run = true;
                continue;
            }
            cell(r) = d(e);
            // p looks back and q looks ahead. A break on both sides makes a lone entry with commas
            // around it; a break behind only starts a possible run, so its own row stays open
            // until the next entry decides the wording.
            if (p >= 2 && q >= 2) {
                addComma(r - 1);
                cell(r) += u',';
            } else if (p >= 2) {
                addComma(r - 1);
            } else if (q >= 2) {
                if (run) {
                    fromInFront(r - 1);
                    cell(r) = QStringLiteral("до ") + cell(r);
                } else {
                    // Two neighbours with nothing between them are listed one by one, separated by
                    // a comma, since run is set only by an execution in the middle.
                    addComma(r - 1);
                }
            }
            r += 1;
            run = false;
        }
        cell(r) = d(m_last);
        // The last execution has no step ahead, so it is closed here. Even two neighbours at the
        // end read "от … до …", unlike a pair inside the list.
        if (step(m_last - 1, m_last) <= 1) {
            fromInFront(r - 1);
            cell(r) = QStringLiteral("до ") + cell(r);
        } else {
            addComma(r - 1);
        }
        r += 1;
        cell(r) = kByDrawing;
    }

    // Two designations a row after the heading's own, joined by ", ". A run that ends with the
    // last execution reads "от " its first "до " the last, as one entry of the list.
    void designationColumnList(int& r)
    {
        // Kept because r moves down while the caption's row still needs its comma once the list is
        // known to go on below it.
        const int headingRow = r;
        cell(r) += u' ' + d(0);
        r += 1;
        const bool runAtEnd = step(m_last - 1, m_last) <= 1;
        int runStart = m_last;
        if (runAtEnd) {
            runStart = m_last - 1;
            // Stops at 1, as execution 0 already stands beside the caption. For 01, 03, 05, 06, 07
            // the run starts at 05, and the row below the caption becomes "03, от 05 до 07".
            while (runStart > 1 && step(runStart - 1, runStart) <= 1)
                --runStart;
        }
        for (int e = 1; e < m_last; ++e) {
            if (runAtEnd && e >= runStart) continue;
            // The comma serves as the row's counter: an empty cell takes the first entry, a cell
            // without a comma takes the second, and a cell with one is full, so the entry goes to
            // the next row.
            if (cell(r).isEmpty()) {
                cell(r) = d(e);
            } else if (!cell(r).contains(u',')) {
                cell(r) += QStringLiteral(", ") + d(e);
            } else {
                cell(r) += u',';
                r += 1;
                cell(r) = d(e);
            }
        }
        const QString lastEntry =
            runAtEnd ? QStringLiteral("от ") + d(runStart) + QStringLiteral(" до ") + d(m_last)
                     : d(m_last);
        if (cell(r).isEmpty()) {
            cell(r) = lastEntry;
        } else if (cell(r).contains(u',')) {
            cell(r) += QStringLiteral(", ");
            r += 1;
            cell(r) = lastEntry;
        } else {
            cell(r) += QStringLiteral(", ") + lastEntry;
        }
        if (!runAtEnd) addComma(r - 1);
        // The list goes on below the heading's row.
        if (r > headingRow && !cell(headingRow).endsWith(u',')) cell(headingRow) += u',';
        // A row with two entries leaves no room for the closing words, which then get a row of
        // their own; a single entry shares its row with them.
        if (cell(r).contains(u','))
            r += 1;
        else if (!cell(r).isEmpty())
            cell(r) += u' ';
        if (!cell(r).contains(kByDrawing)) cell(r) += kByDrawing;
    }

    SpecSheetArray& m_sheet;
    const ExecutionsTable& m_executions;
    const int m_last;
    int m_column = SpecColOboz;
};

// Row 0 belongs to the captions; the layout starts with m_r at 0 and moves down before it writes.
void WriteHeader(SpecSheetArray& sheet)
{
    for (const SpecFormColumn& c : kSpecFormAColumns)
        sheet.set(0, c.column, c.caption.toString());
}

// One walk of the layout over the item list: everything, the constant part or the rows of one
// execution.
struct Pass {
    bool filtered = false; // only rows whose execution field equals number
    int execution = -1;    // the execution of the pass; -1 for the constant part or all rows
    QString number;        // the execution's key (ExecutionKey); empty for the constant part
};

// Made for one run(): the row counter, marks and flags are not reset there, and the sheet is moved
// out at the end. The list and settings are held by reference and must outlive the object.
class SheetLayout {
public:
    SheetLayout(SpecItemList& list, bool substitutes, const Settings& settings)
        : m_list(list), m_substitutes(substitutes), m_settings(settings),
          m_executions(TheExecutions()), m_lastItem(ItemListLastRow(list))
    {
    }

    SpecSheetArray run()
    {
        m_sheet.reset(6 * m_list.lastRow() + 1, SheetColumns);
        WriteHeader(m_sheet);
        const int executions = m_executions.count();
        const bool varData = ctx().SpecVarData;

        // With variable data, three executions give four passes: the constant part first, taking
        // rows whose execution field is empty, then one pass for each execution. Otherwise a
        // single unfiltered pass takes the rows whatever their execution.
        std::vector<Pass> passes;
        if (varData && executions >= 2) {
            passes.push_back({true, -1, QString()});
            for (int e = 0; e < executions; ++e)
                passes.push_back({true, e, ExecutionKey(m_executions.at(ExecNumber, e))});
        } else {
            passes.push_back({});
        }

        QString previousBlock; // the number of the previous execution block
        for (const Pass& pass : passes) {
            if (pass.execution >= 0) {
                executionHeading(pass, previousBlock);
                previousBlock = pass.number;
            }
            walk(pass);
        }

        // Variable data sets the executions apart by their own blocks, so the differences text is
        // written only without it. It has to come before the notes, which continue from the row it
        // leaves in m_r.
        if (!varData && executions >= 2)
            DifferencesWriter(m_sheet, m_executions).write(m_r, m_settings.RaisUnderHead);
        if (m_substitutes) DetachableSubstitutePrimCorrection(m_sheet, m_r);
        // walk() only remembers where the notes begin; they are copied here, below everything
        // else, up to the first row with an empty designation. With two empty rows set, the first
        // note stands three rows below the last used row.
        if (m_notesStart > 0) {
            m_r += m_settings.emptyRowsBeforeNotes() + 1;
            for (int i = m_notesStart; !m_list.text(i, ItemOboz).isEmpty(); ++i)
                m_sheet.set(m_r++, SpecColOboz, m_list.text(i, ItemOboz));
        }
        return std::move(m_sheet);
    }

private:
    void executionHeading(const Pass& pass, const QString& previousBlock)
    {
        // Written once for the sheet, before the first execution with a non-empty key.
        if (!m_variableHeading && !pass.number.isEmpty()) {
            FreeRowAfterGap(m_sheet, m_r);
            m_sheet.set(m_r, SpecColOboz, kVariableData);
            m_sheet.set(m_r, SpecColNaim, kForExecutions);
            m_variableHeading = true;
        }
        // An execution with the same key as the block before it continues under that heading, and
        // the section marks stay as they were.
        if (pass.number == previousBlock) return;
        FreeRowAfterGap(m_sheet, m_r);
        m_sheet.set(m_r, SpecColNaim,
                    ObozWithExecution(m_executions.at(ExecBaseOboz, pass.execution),
                                      m_executions.at(ExecNumber, pass.execution)));
        // Of several literas the last one filled in counts. SpecRowsToSheet builds the same "Лит."
        // text from LastCommaPart to find and centre this line, so both must change together.
        const QString litera = LastCommaPart(m_executions.at(ExecLiteras, pass.execution));
        if (!litera.isEmpty()) {
            m_r += 2;
            m_sheet.set(m_r, SpecColNaim, QStringLiteral("Лит. \"") + litera + u'"');
        }
        if (m_settings.ViewCodes) {
            m_r += 2;
            m_sheet.set(m_r, SpecColNaim, m_executions.at(ExecProjIndex, pass.execution));
        }
        // Every section of the execution gets its heading again.
        m_marks.fill(false);
    }

    // Goes down the list in order and ends at the first row of this pass whose section code isn't
    // a digit from 0 to 7. The row counter and section marks carry over from one pass to the next;
    // an open group does not.
    void walk(const Pass& pass)
    {
        m_group.open = false;
        for (int i = 0; i <= m_lastItem; ++i) {
            const QString wiring = m_list.text(i, ItemWiring);
            // Tested before the execution filter, so the wiring line appears where the list is
            // first seen to hold it, even if that row belongs to another pass. Clearing marks 0 to
            // 6 makes those sections show their headings again below it.
            if (!m_wiringDone && wiring.contains(kSheetAWiring)) {
                for (int k = 0; k <= 6; ++k)
                    m_marks[k] = false;
                m_r += 3;
                m_sheet.set(m_r, SpecColOboz, wiring);
                m_wiringDone = true;
            }
            if (pass.filtered && m_list.text(i, ItemExecution) != pass.number) continue;
            const QString code = m_list.text(i, ItemSect).left(1);
            const int k = code.size() == 1 && code.at(0) >= u'0' && code.at(0) <= u'7'
                              ? code.at(0).unicode() - u'0'
                              : -1;
            if (k < 0) {
                // Only the row that ends the walk is tested, and the first one found is kept for
                // the later passes.
                if (m_notesStart < 0 && m_list.text(i, ItemOboz).contains(kNotes)) m_notesStart = i;
                return;
            }
            if (!m_marks[k]) sectionHeading(k, code);
            itemRow(i, k);
        }
    }

    // The gap above depends on what the block already holds. Documentation uses its own setting, a
    // section after a lower-numbered one uses the setting for its section, and the first heading
    // of a block goes two rows down. Lower marks are then cleared, so such a section coming up
    // again later gets a new heading.
    void sectionHeading(int k, const QString& code)
    {
        bool earlier = false;
        for (int j = 0; j < k; ++j)
            earlier = earlier || m_marks[j];
        m_marks[k] = true;
        if (k == 0) {
            m_r += m_settings.emptyRowsBeforeHeading(SpecSection::Documentation) + 1;
        } else if (earlier) {
            for (int j = 0; j < k; ++j)
                m_marks[j] = false;
            m_r += m_settings.emptyRowsBeforeHeading(SpecSection(k)) + 1;
        } else {
            m_r += 2;
        }
        // The row counter is then shifted to cancel the step itemRow() adds. With the heading on
        // row 10 and one empty row between records, it stays at 10 and the item adds 2; with none,
        // it becomes 11 and the item adds 1. Both land on row 12.
        m_sheet.set(m_r, SpecColNaim, SectionHeading(code));
        // The first item lands two rows below its heading.
        m_r += 1 - m_settings.emptyRowsBetweenRecords(SpecSection(k));
        // A group must not run on across a new heading. Section 5 also drops the rest of the group
        // state, including the look-ahead pointer, which itemRow() sets again before use.
        if (k >= 4 && k <= 6) m_group.open = false;
        if (k == 5) m_group = SheetGroupState{};
    }

    void itemRow(int i, int k)
    {
        const int emptyRows = m_settings.emptyRowsBetweenRecords(SpecSection(k));
        const QString name = m_list.text(i, ItemNaim);
        // Grouping is a separate setting for each of sections 4, 5 and 6. In section 5 a name with
        // the "(Заготовка для" text is kept out of groups and written as an ordinary row.
        const bool grouped = (k == 4 && m_settings.GroupStan) ||
                             (k == 5 && m_settings.GroupPrch && !name.contains(kBlankFor)) ||
                             (k == 6 && m_settings.GroupMate);
        if (grouped) {
            // Built once and shared by later sections and passes; m_group holds just a plain
            // pointer to it, so the object must stay alive as long as the layout.
            if (!m_lookAhead)
                m_lookAhead = std::make_unique<SheetGroupLookAhead>(m_list, m_lastItem);
            m_group.lookAhead = m_lookAhead.get();
            SheetGroupLine(m_sheet, m_r, m_list, i, m_lastItem, m_group, emptyRows, k == 6);
            return;
        }
        // Even with no empty rows between records, a "(Заготовка для" item in section 5 keeps one
        // empty row above it.
        if (k == 5 && emptyRows == 0)
            m_r += name.contains(kBlankFor) ? 2 : 1;
        else
            m_r += emptyRows + 1;
        // Sections leave out the fields they don't use: 4 to 6 have no format, 0 has no item
        // number or quantity, and 6 has no designation.
        const bool format = k != 4 && k != 5 && k != 6;
        if (format) m_sheet.set(m_r, SpecColFormat, m_list.text(i, ItemFormat));
        if (k != 0) {
            m_sheet.set(m_r, SpecColItem, m_list.text(i, ItemPozi));
            m_sheet.set(m_r, SheetColQuantity, m_list.text(i, ItemQuantity));
        }
        if (k != 6) m_sheet.set(m_r, SpecColOboz, m_list.text(i, ItemOboz));
        int lastNameRow = m_r;
        WriteNameAndNote(name, m_list.text(i, ItemNote), m_r, m_sheet, SheetColNote, lastNameRow,
                         k == 6);
    }

    SpecItemList& m_list;
    const bool m_substitutes;
    const Settings& m_settings;
    const ExecutionsTable& m_executions;
    const int m_lastItem;

    SpecSheetArray m_sheet;
    // The current row, shared by the methods that write: they move it down before placing text,
    // except in the notes, where it is moved after each line.
    int m_r = 0;
    std::array<bool, 8> m_marks{}; // the heading of a section stands in the current block
    bool m_wiringDone = false;
    bool m_variableHeading = false;
    int m_notesStart = -1;
    SheetGroupState m_group;
    std::unique_ptr<SheetGroupLookAhead> m_lookAhead; // made at the first grouped item
};

} // namespace

SpecSheetArray SheetArrayHeaderOnly()
{
    SpecSheetArray sheet(1, SheetColumns);
    WriteHeader(sheet);
    return sheet;
}

// A failure during the layout leaves no half-filled sheet: the result is assigned only after run()
// finishes, and otherwise the header row alone is returned. The ok pointer may be null; when
// given, it tells the two outcomes apart.
SpecSheetArray ArraySpA(SpecItemList& list, bool substitutes, const Settings& settings, bool* ok)
{
    SpecSheetArray sheet;
    const bool done = CatchFailure(FailureReport(QStringLiteral("ArraySpA")),
                                   [&] { sheet = SheetLayout(list, substitutes, settings).run(); });
    if (!done) sheet = SheetArrayHeaderOnly();
    if (ok) *ok = done;
    return sheet;
}

// Compares the last groups when the groups before them are equal: "01.02" to "01.05" gives 3,
// while "01.02" to "02.03" gives 2. Numbers that are unreadable or differ in group count also give
// 2, which callers treat as a break.
int ExecutionNumberStep(const QString& from, const QString& to)
{
    constexpr int gap = 2;
    std::vector<long long> a, b;
    if (!NumberGroups(from, a) || !NumberGroups(to, b) || a.size() != b.size()) return gap;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] != b[i]) return gap;
    // The difference of two values of up to 18 digits fits 64 bits but not an int, so it is
    // limited before the conversion. The sign is kept: a descending pair gives a negative step.
    return int(std::clamp(b.back() - a.back(), -1000000000LL, 1000000000LL));
}

// A basic execution shows the base designation alone; others get a dash and their number. The
// limit of 50 characters applies to the joined text, suffix included, and trimming follows the
// cut.
QString RowOboz(int execution)
{
    const ExecutionsTable& executions = TheExecutions();
    QString text = executions.at(ExecBaseOboz, execution);
    const QString& number = executions.at(ExecNumber, execution);
    if (!IsBasicExecution(number)) text += u'-' + number;
    return Trim(text.left(50));
}

QString CommaPart1(const QString& text)
{
    return CommaPart(text, 0);
}

QString CommaPart2(const QString& text)
{
    return CommaPart(text, 1);
}

QString CommaPart3(const QString& text)
{
    return CommaPart(text, 2);
}

// Searches from the end past empty parts: "А,Б," gives "Б". Text without a filled part gives an
// empty string, which executionHeading() takes as no litera line.
QString LastCommaPart(const QString& text)
{
    const QStringList parts = CommaParts(text);
    for (int i = int(parts.size()) - 1; i >= 0; --i)
        if (!parts.at(i).isEmpty()) return parts.at(i);
    return QString();
}

} // namespace velto
