// Writing the specification rows into the worksheet of the output and the passes of its
// edit-form look.

#include "specification/SpecWorkbookOutput.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeBlock.h"
#include "platform/workbook/Workbook.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecSheetA.h"

#include <algorithm>

namespace velto {

namespace {

namespace xl = wb::xl;

constexpr int kWhite = 2;
constexpr int kMaxEmptyRun = 20;

const QStringList& sectionHeadings()
{
    static const QStringList h = {
        QStringLiteral("Документация"),        QStringLiteral("Комплексы"),
        QStringLiteral("Сборочные единицы"),   QStringLiteral("Детали"),
        QStringLiteral("Стандартные изделия"), QStringLiteral("Прочие изделия"),
        QStringLiteral("Материалы"),           QStringLiteral("Комплекты")};
    return h;
}

// Puts the application's remembered search options back when the passes end.
class FindOptionsKept {
public:
    explicit FindOptionsKept(wb::Application* app) : m_app(app)
    {
        if (m_app) m_kept = m_app->findOptions();
    }
    ~FindOptionsKept()
    {
        if (m_app) m_app->findOptions() = m_kept;
    }
    FindOptionsKept(const FindOptionsKept&) = delete;
    FindOptionsKept& operator=(const FindOptionsKept&) = delete;

private:
    wb::Application* m_app;
    wb::FindOptions m_kept;
};

// The first cell of the column showing the text; part of a cell only where asked.
wb::Range findIn(const wb::Range& column, const QString& what, bool part = false)
{
    return column.Find(what, {}, xl::Values, part ? xl::Part : xl::Whole, xl::ByRows, xl::Next, 1);
}

void centreAndUnderline(wb::Range r)
{
    r.setHorizontalAlignment(xl::Center);
    r.Font().setUnderline(xl::UnderlineSingle);
}

// The designation without its execution suffix.
QString withoutExecution(const QString& oboz)
{
    QString o = oboz, base, execution, code;
    return SplitOboz(o, base, execution, code);
}

bool isExecutionOboz(const QString& d)
{
    // every pattern holds a dash: a designation without one is told at once
    if (!d.contains(QLatin1Char('-')) && !d.contains(QChar(0x2014))) return false;
    return rt::Like(d, QStringLiteral("*#[-—]##")) || rt::Like(d, QStringLiteral("*#[-—]###")) ||
           rt::Like(d, QStringLiteral("*#[-—]##.##"));
}

// The position (1-based) of the first Latin x or X after `after`, else of the first Cyrillic
// х or Х after it; 0 when there is none.
int nextTimesLetter(const QString& name, int after)
{
    int p = rt::InStr(after + 1, name, QStringLiteral("x"), Qt::CaseInsensitive);
    if (p == 0) p = rt::InStr(after + 1, name, QStringLiteral("х"), Qt::CaseInsensitive);
    return p;
}

} // namespace

void SpecRowsToSheet(const SpecTextTable& spec, wb::Worksheet& sheet)
{
    const Context& c = ctx();
    const Settings& s = *c.settings;
    const ExecutionsTable& exec = TheExecutions();
    // the note is the last column; the quantity of form A, or of the first execution in form B,
    // stands in the column after the name
    const int R = spec.lastRow(), C = spec.lastColumn();
    const bool formA = OutputFormOf(spec) == SpecForm::A;
    const int Q = formA ? int(SheetColQuantity) : int(SpecColFirstQuantity);
    wb::Application* app = sheet.Parent() ? sheet.Parent()->application() : nullptr;
    const FindOptionsKept keep(app);
    auto cell = [&](int arrayRow, int arrayCol) {
        return sheet.Cells(arrayRow + 1, WorksheetColumn(arrayCol));
    };
    auto text = [&](int i, int j) { return spec.text(i, j); };
    auto rowEmpty = [&](int i) { return text(i, SpecColNaim).isEmpty() && text(i, C).isEmpty(); };

    // the values, in one assignment
    // (the rows after the last one holding text are handed over as empty rows: the table
    // holds many of them, which change only cells the sheet holds there)
    const int filled = std::max(0, spec.lastFilledRow());
    wb::TextBlock block(size_t(filled + 1));
    for (int i = 0; i <= filled; ++i) {
        block[size_t(i)].reserve(size_t(C + 1));
        for (int j = 0; j <= C; ++j)
            block[size_t(i)].push_back(text(i, j));
    }
    wb::setBlockTexts(cell(0, SpecColFormat), block, R - filled, C + 1);
    if (app) app->ScreenUpdating = true;

    const wb::Range names = sheet.Columns(WorksheetColumn(SpecColNaim));
    // every cell of the column that shows the text, centred and underlined
    const auto centreEvery = [&names](const QString& text) {
        wb::Range found = findIn(names, text);
        if (found.isNothing()) return;
        const QString first = found.Address();
        do {
            centreAndUnderline(found);
            found = names.FindNext(found);
        } while (!found.isNothing() && found.Address() != first);
    };
    // section headings, every cell that is one
    for (const QString& heading : sectionHeadings())
        centreEvery(heading);

    // the variable data of executions
    const int E = exec.upperBound();
    if (formA && E != 0) {
        const wb::Range forExecutions = findIn(names, QStringLiteral("для исполнений"));
        if (!forExecutions.isNothing()) {
            wb::Range both = sheet.range(forExecutions.Offset(0, -1), forExecutions);
            both.setValue(QVariant());
            both.Merge();
            centreAndUnderline(both);
            both.Cells(1, 1).setValue(QStringLiteral("Переменные данные для исполнений"));
        }
        if (c.SpecVarData) {
            for (int j = 0; j <= E; ++j) {
                // The litera line as the sheet layout writes it: the last litera of the
                // execution's three cells. Executions of one litera each have the line: every
                // one is centred, not the first alone.
                centreEvery(QStringLiteral("Лит. \"") + LastCommaPart(exec.at(ExecLiteras, j)) +
                            QLatin1Char('"'));
                for (const QString& what : {exec.at(ExecProjIndex, j), ExecutionOboz(exec, j)}) {
                    const wb::Range found = findIn(names, what);
                    if (!found.isNothing()) centreAndUnderline(found);
                }
            }
        } else {
            const int obozColumn = WorksheetColumn(SpecColOboz);
            const wb::Range found =
                findIn(sheet.Columns(obozColumn), QStringLiteral("Различия исполнений"), true);
            if (!found.isNothing())
                for (int r = found.Row(); !sheet.Cells(r, obozColumn).Text().isEmpty(); ++r) {
                    wb::Range pair = sheet.range(sheet.Cells(r, obozColumn),
                                                 sheet.Cells(r, WorksheetColumn(SpecColNaim)));
                    pair.setHorizontalAlignment(xl::Left);
                    pair.Merge();
                }
        }
    }

    // the note column
    const int used = sheet.UsedRange().area().r2;
    sheet.range(cell(0, C), sheet.Cells(std::max(1, used), WorksheetColumn(C)))
        .setHorizontalAlignment(xl::Left);
    cell(0, C).setHorizontalAlignment(xl::Center);

    // notes and zero quantities
    for (int i = 1, run = 0; i <= R; ++i) {
        const QString note = text(i, C);
        if (!note.isEmpty()) {
            run = 0;
            if (IsSymbolText(note) && s.MarkSymbols) {
                cell(i, C).setHorizontalAlignment(xl::Right);
            } else if (rt::Like(note, QStringLiteral("*м[23]*"))) {
                int p = rt::InStr(note, QStringLiteral("м2"));
                if (p == 0) p = rt::InStr(note, QStringLiteral("м3"));
                if (p > 0) cell(i, C).Characters(p + 1, 1).Font().setSuperscript(true);
            }
        } else if (!text(i, SpecColNaim).isEmpty()) {
            run = 0;
        } else if (++run > kMaxEmptyRun) {
            break;
        }
        if (text(i, Q) == QStringLiteral("0")) {
            run = 0;
            cell(i, Q).setNumberFormat(QStringLiteral("0"));
            cell(i, Q).setValue(0);
        }
    }

    // item numbers sized to their length
    for (int i = 1, run = 0; i <= R; ++i) {
        const QString item = rt::Trim(text(i, SpecColItem));
        if (!item.isEmpty()) {
            run = 0;
            wb::Range itemCell = cell(i, SpecColItem);
            itemCell.setValue(item);
            if (s.ExcelFontName == QLatin1String("ISOCPEUR"))
                itemCell.Font().setSize(item.size() > 2 ? 12 : 14);
            else if (s.ExcelFontName == QLatin1String("Arial"))
                itemCell.Font().setSize(item.size() > 2 ? 10 : 12);
        } else if (rowEmpty(i)) {
            if (++run > kMaxEmptyRun) break;
        } else {
            run = 0;
        }
    }

    // the notes block: designation and name cells merged
    for (int i = 1, run = 0; i <= R; ++i) {
        if (!text(i, SpecColOboz).isEmpty()) {
            run = 0;
            if (text(i, SpecColOboz).contains(QStringLiteral("Примечани"))) {
                for (int r = i; r <= R && !text(r, SpecColOboz).isEmpty(); ++r)
                    sheet.range(cell(r, SpecColOboz), cell(r, SpecColNaim)).Merge();
                break;
            }
        } else if (rowEmpty(i)) {
            if (++run > kMaxEmptyRun) break;
        } else {
            run = 0;
        }
    }

    // execution designations show their suffix only; two-row "ГОСТ" names
    for (int r = 1, run = 0; r <= R;) {
        const QString d = text(r, SpecColOboz);
        if (!d.isEmpty()) {
            run = 0;
            if (!isExecutionOboz(d)) {
                ++r;
                continue;
            }
            const QString base = withoutExecution(d);
            bool heading = false;
            int j = r - 1;
            while (j > 0 && text(j, SpecColOboz).isEmpty()) {
                --j;
                if (sectionHeadings().contains(text(j, SpecColNaim))) heading = true;
            }
            if (withoutExecution(text(j, SpecColOboz)) != base) {
                ++r; // the first row of its group
                continue;
            }
            int cur = r;
            while (withoutExecution(text(cur, SpecColOboz)) == base) {
                cell(cur, SpecColFormat).Font().setColorIndex(kWhite);
                if (!heading)
                    cell(cur, SpecColOboz)
                        .Characters(1, int(base.size()))
                        .Font()
                        .setColorIndex(kWhite);
                int next = 0;
                for (int k = cur + 1; k <= std::min(cur + 10, R) && next == 0; ++k)
                    if (!text(k, SpecColOboz).isEmpty()) next = k;
                if (next == 0) break;
                cur = next;
            }
            r = cur + 1;
            continue;
        }
        if (!rowEmpty(r)) {
            run = 0;
            if (r >= 2 && rt::Trim(text(r - 1, SpecColItem)).isEmpty() &&
                rt::Trim(text(r, SpecColItem)).isEmpty() &&
                text(r - 1, SpecColNaim).contains(QStringLiteral("ГОСТ")) &&
                text(r, SpecColNaim).contains(QStringLiteral("ГОСТ"))) {
                cell(r - 2, SpecColNaim).setHorizontalAlignment(xl::Center);
                wb::Range middle = cell(r - 1, SpecColNaim);
                middle.setHorizontalAlignment(xl::Center);
                middle.setVerticalAlignment(xl::Bottom);
                middle.Font().setUnderline(xl::UnderlineSingle);
                cell(r, SpecColNaim).setHorizontalAlignment(xl::Center);
                cell(r, SpecColNaim).setVerticalAlignment(xl::Top);
            }
        } else if (++run > kMaxEmptyRun) {
            break;
        }
        ++r;
    }

    // the multiplication sign between dimensions
    if (s.ReplaceXOnMultiplicationSign) {
        for (int i = 1, run = 0; i <= R; ++i) {
            const QString name = text(i, SpecColNaim);
            if (name.isEmpty()) {
                if (!text(i, C).isEmpty())
                    run = 0;
                else if (++run > kMaxEmptyRun)
                    break;
                continue;
            }
            run = 0;
            // both patterns hold a Latin "M": a name without one is passed at once
            if (!name.contains(QLatin1Char('M'))) continue;
            if (!rt::Like(name, QStringLiteral("*M#*[xXхХ]#*")) &&
                !rt::Like(name, QStringLiteral("*M#* [xXхХ] #*")))
                continue;
            const int m = rt::InStr(name, QStringLiteral("M"));
            if (m == 0) continue;
            // every sign first, the value once, then the sizes: a new value would drop the
            // sizes of the signs set before it
            QString replaced = name;
            std::vector<int> at;
            for (int p = nextTimesLetter(name, m); p > 0; p = nextTimesLetter(name, p)) {
                replaced[p - 1] = QChar(0x00D7);
                at.push_back(p);
            }
            wb::Range nameCell = cell(i, SpecColNaim);
            nameCell.setValue(replaced);
            for (int p : at) {
                auto font = nameCell.Characters(p, 1).Font();
                font.setSize(20);
                font.setItalic(false);
            }
        }
    }
}

} // namespace velto
