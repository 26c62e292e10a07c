// The reading of a specification workbook back: the candidate files of a project, the list sheet's
// attributes and the documents, kits and notes sections of its specification sheet.

#include "specification/SpecWorkbookRead.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Failure.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SpecFormColumns.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecLineWriters.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velto {

namespace {

const QString kListName = QStringLiteral("список");
const QString kDocumentation = QStringLiteral("Документация");
const QString kKits = QStringLiteral("Комплекты");
const QString kVarData = QStringLiteral("Переменные данные");
const QString kInstalled = QStringLiteral("Устанавливают ");
const QString kReadNotes = QStringLiteral("Примечани");
const QString kDefaultApprovalNote = QStringLiteral("Размножать по особому указанию");
constexpr int kMaxCandidates = 1001;

// What joins a row of a name read back to the row above it: a blank where the forming wrapped
// the name by the cell's width, else the break the user typed.
QString nameRowJoint(const QString& above, const QString& row)
{
    return WrappedNameRow(above, row) ? QStringLiteral(" ") : rt::kCrLf;
}

// The headings after the documents, which end a documents section.
const QStringList& headingsAfterDocuments()
{
    static const QStringList h = {
        QStringLiteral("Комплексы"),      QStringLiteral("Сборочные единицы"),
        QStringLiteral("Детали"),         QStringLiteral("Стандартные изделия"),
        QStringLiteral("Прочие изделия"), QStringLiteral("Материалы"),
        QStringLiteral("Комплекты")};
    return h;
}

bool isSectionHeading(const QString& name)
{
    return name == kDocumentation || headingsAfterDocuments().contains(name);
}

// An execution number as stored: "00" when it holds any character other than a digit.
QString executionNumber(const QString& x)
{
    for (QChar ch : x)
        if (ch < u'0' || ch > u'9') return QStringLiteral("00");
    return x;
}

void processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void setPanel(rt::StatusReporter* bar, const QString& key, const QString& text)
{
    if (rt::StatusLine* panel = rt::PanelOf(bar, key)) panel->setText(text);
}

QString approvalNoteText()
{
    const QString s = ctx().settings ? ctx().settings->PageApprovalNote : QString();
    return s.isEmpty() ? kDefaultApprovalNote : s;
}

// The texts of one content row.
struct RowTexts {
    QString frmt, pozi, oboz, naim, kol, prim;
    bool hasKol = false;
    bool allEmpty() const
    {
        return frmt.isEmpty() && pozi.isEmpty() && oboz.isEmpty() && naim.isEmpty() &&
               kol.isEmpty() && prim.isEmpty();
    }
};

// The state of one read of a block: its geometry, the columns its header names and the
// sections it fills.
class SpecBlockReader {
public:
    SpecBlockReader(const SpecTextBlock& block, const SpecSheetGeometry& g,
                    const ExecutionsTable& executions, QVector<QStringList>& kinds, DokuArray& doku,
                    KomtArray& komt, NoteArray& note, QString approvalNote)
        : m_block(block), m_g(g), m_exec(executions), m_kinds(kinds), m_doku(doku), m_komt(komt),
          m_note(note), m_approval(std::move(approvalNote))
    {
        m_lastRow = int(block.size());
        for (const auto& r : block)
            m_lastCol = std::max(m_lastCol, int(r.size()));
        for (int e = 0; e < executions.count(); ++e)
            m_untitledBasic = m_untitledBasic || executions.at(ExecNumber, e).isEmpty();
    }

    void read(int headRow);
    // The rows of a section the reading could not take, each with its sheet row and why: the
    // text a user typed is said to be left out, never left out without a word.
    QStringList unreadRows() const { return m_unread; }

private:
    const QString& raw(int row, int col) const
    {
        static const QString none;
        if (row < 1 || col < 1 || row > m_lastRow) return none;
        const auto& r = m_block[size_t(row - 1)];
        return col <= int(r.size()) ? r[size_t(col - 1)] : none;
    }
    QString cell(int row, int col) const { return rt::Trim(raw(row, col)); }
    // The execution a quantity column of a form-B page stands for: its title in the page's
    // row of execution numbers. The basic execution entered without a number has no title;
    // its column, the first under "Кол. на исполн.", is read as "00".
    QString columnExecution(int col, int pageRow) const
    {
        const QString x = cell(pageRow, col);
        if (x.isEmpty() && col == colFirstExec && m_untitledBasic) return QStringLiteral("00");
        return x;
    }

    bool isContentRow(int row) const;
    int nextContentRow(int row) const;
    RowTexts textsAt(int row) const;

    void ReadRowNext(int& row, RowTexts& t, bool trackPages, int& pageRow) const;
    void SectDokuRead(int& row, int& pageRow, const QString& execNo, const QString& stop);
    void SectRead(int& row, int& pageRow, const QString& execNo, KomtArray& out,
                  const QString& sect, const QString& stop);
    int SectLinesRead(int row, QString& name, QString& note) const;
    void SectNoteRead(int& row);
    void executionsPartA(int& row);
    void documentsOfFormB();
    int kindOf(const QString& code) const;
    void unread(int row, const RowTexts& t, const QString& why);

    const SpecTextBlock& m_block;
    SpecSheetGeometry m_g;
    const ExecutionsTable& m_exec;
    QVector<QStringList>& m_kinds;
    DokuArray& m_doku;
    KomtArray& m_komt;
    NoteArray& m_note;
    QString m_approval;
    int m_lastRow = 0, m_lastCol = 0;
    int colFrmt = 0, colPozi = 0, colOboz = 0, colNaim = 0, colKol = 0, colPrim = 0;
    int colFirstExec = 0;         // form B: the column titled "Кол. на исполн."
    bool m_untitledBasic = false; // an execution of the table has no number
    QStringList m_unread;
};

void SpecBlockReader::unread(int row, const RowTexts& t, const QString& why)
{
    QStringList shown;
    for (const QString* s : {&t.oboz, &t.naim})
        if (!s->isEmpty()) shown << *s;
    m_unread << QStringLiteral("строка %1 «%2»: %3")
                    .arg(row)
                    .arg(velto::QuotedText(shown.join(u' ')), why);
}

bool SpecBlockReader::isContentRow(int row) const
{
    if (m_g.editable || row <= m_g.firstRows) return true;
    const int period = m_g.period - 1;
    if (period <= 0) return false;
    const int rel = (row - m_g.offset) % period; // the remainder takes the dividend's sign
    return rel > m_g.headRows && rel <= m_g.headRows + m_g.nextRows;
}

int SpecBlockReader::nextContentRow(int row) const
{
    do
        ++row;
    while (!isContentRow(row) && row <= m_lastRow);
    return row;
}

RowTexts SpecBlockReader::textsAt(int row) const
{
    RowTexts t;
    t.frmt = cell(row, colFrmt);
    t.pozi = cell(row, colPozi);
    t.oboz = cell(row, colOboz);
    t.naim = cell(row, colNaim);
    if (colKol > 0) {
        t.kol = cell(row, colKol);
        t.hasKol = !t.kol.isEmpty();
    } else if (colNaim > 0) {
        // form B: the first execution column that holds a quantity
        for (int c = colNaim + 1; c <= m_lastCol; ++c) {
            if (c == colPrim) continue;
            const QString q = cell(row, c);
            if (!q.isEmpty()) {
                t.kol = q;
                t.hasKol = true;
                break;
            }
        }
    }
    t.prim = cell(row, colPrim);
    return t;
}

void SpecBlockReader::ReadRowNext(int& row, RowTexts& t, bool trackPages, int& pageRow) const
{
    for (;;) {
        t = RowTexts();
        const int start = row;
        row = nextContentRow(row);
        // the row before a new page's first content row holds that page's execution numbers
        if (!m_g.editable && trackPages && row - start > 1) pageRow = row - 1;
        if (row > m_lastRow) return;
        t = textsAt(row);
        if (!t.allEmpty() || row == m_lastRow) return;
    }
}

int SpecBlockReader::kindOf(const QString& code) const
{
    for (int k = 0; k < m_kinds.size(); ++k) {
        const QString kc = m_kinds[k].value(4);
        if (kc == code || kc + QStringLiteral("-ЛУ") == code) return k;
    }
    return -1;
}

void SpecBlockReader::SectDokuRead(int& row, int& pageRow, const QString& execNo,
                                   const QString& stop)
{
    try {
        do {
            const int before = row;
            RowTexts t;
            ReadRowNext(row, t, pageRow > 0, pageRow);
            if (row > m_lastRow) break;
            if (!t.oboz.isEmpty()) {
                // the next part begins, and so do the notes that may follow the documents
                if (t.oboz.contains(kVarData) || t.oboz.contains(kInstalled) ||
                    t.oboz.contains(kReadNotes)) {
                    row = row - 1;
                    return;
                }
                QString oboz = t.oboz, base, suffix, code;
                SplitOboz(oboz, base, suffix, code);
                const int k = kindOf(code);
                if (k < 0) {
                    unread(row, t,
                           code.isEmpty()
                               ? QStringLiteral("нет кода документа")
                               : QStringLiteral("нет вида документа с кодом «%1»").arg(code));
                    continue;
                }
                const QStringList& kind = m_kinds[k];
                std::vector<int> made;
                for (int c = colNaim + 1; c <= m_lastCol; ++c) {
                    if (c == colPrim) continue;
                    const QString x = pageRow == 0 ? execNo : columnExecution(c, pageRow);
                    if (pageRow > 0 && (x.isEmpty() || cell(row, c).isEmpty())) continue;
                    const int i = m_doku.append();
                    DokuArray::Entry& e = m_doku.entry(i);
                    e[Doku::TdocId] = kind.value(0);
                    e[Doku::Execution] = executionNumber(x);
                    e[Doku::Base] = base;
                    e[Doku::Suffix] = suffix;
                    e[Doku::DocCode] = code;
                    e[Doku::NaimLine] = t.naim;
                    e[Doku::NaimCrLf] = t.naim;
                    if (code.contains(QStringLiteral("-ЛУ"))) {
                        e[Doku::Format] = QStringLiteral("A4");
                        e[Doku::Note] = m_approval;
                    } else {
                        e[Doku::Format] = t.frmt;
                        e[Doku::Note] = t.prim;
                        e[Doku::Group] = kind.value(9);
                        e[Doku::Numb] = kind.value(10);
                        e[Doku::Weight] = kind.value(11);
                    }
                    made.push_back(i);
                    if (pageRow == 0) break; // form A: one entry a document row
                }
                if (made.empty()) {
                    unread(row, t, QStringLiteral("не отмечено ни одно исполнение"));
                    continue;
                }
                // the continuation lines of the name and the note, the same for every entry
                if (!t.naim.isEmpty() || !t.prim.isEmpty()) {
                    DokuArray::Entry first = m_doku.entry(made.front());
                    QString above = t.naim; // the name's row above the next
                    int r = row;
                    for (;;) {
                        const int nr = nextContentRow(r);
                        if (nr > m_lastRow) break;
                        const RowTexts line = textsAt(nr);
                        // a heading or an execution's introduction is no line of the name,
                        // also where no empty row stands before it
                        if (!line.frmt.isEmpty() || !line.oboz.isEmpty() ||
                            (line.naim.isEmpty() && line.prim.isEmpty()) ||
                            isSectionHeading(line.naim) ||
                            (!stop.isEmpty() && line.naim.contains(stop)))
                            break;
                        if (!line.naim.isEmpty()) {
                            first[Doku::NaimLine] += QLatin1Char(' ') + line.naim;
                            first[Doku::NaimCrLf] += nameRowJoint(above, line.naim) + line.naim;
                            above = line.naim;
                        }
                        if (!line.prim.isEmpty() && first[Doku::Note] != m_approval)
                            first[Doku::Note] += rt::kCrLf + line.prim;
                        r = nr;
                    }
                    row = r;
                    for (int i : made) {
                        DokuArray::Entry& e = m_doku.entry(i);
                        for (int f = Doku::NaimLine; f <= Doku::Note; ++f)
                            e[size_t(f)] = first[size_t(f)];
                    }
                }
                QStringList& kindRow = m_kinds[k];
                while (kindRow.size() < 7)
                    kindRow << QString();
                const DokuArray::Entry& last = m_doku.entry(made.back());
                kindRow[5] = last[Doku::NaimLine];
                kindRow[6] = last[Doku::NaimCrLf];
            } else if (!t.naim.isEmpty()) {
                if (headingsAfterDocuments().contains(t.naim) ||
                    (!stop.isEmpty() && t.naim.contains(stop))) {
                    row = before;
                    return;
                }
            }
        } while (row <= m_lastRow);
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("SectDokuRead"), e);
        row = m_lastRow + 1;
    }
}

int SpecBlockReader::SectLinesRead(int row, QString& name, QString& note) const
{
    int r = row;
    if (name.isEmpty() && note.isEmpty()) return nextContentRow(r);
    QString above = rt::Trim(name); // the name's row above the next
    for (;;) {
        const int nr = nextContentRow(r);
        if (nr > m_lastRow) return nr;
        const RowTexts line = textsAt(nr);
        if (!line.frmt.isEmpty() || !line.oboz.isEmpty() || line.hasKol ||
            (line.naim.isEmpty() && line.prim.isEmpty()) || isSectionHeading(line.naim))
            return nr;
        if (!line.naim.isEmpty()) {
            name = rt::Trim(name) + nameRowJoint(above, line.naim) + line.naim;
            above = line.naim;
        }
        if (!line.prim.isEmpty()) note = rt::Trim(note) + QLatin1Char(' ') + line.prim;
        r = nr;
    }
}

void SpecBlockReader::SectRead(int& row, int& pageRow, const QString& execNo, KomtArray& out,
                               const QString& sect, const QString& stop)
{
    try {
        do {
            RowTexts t;
            ReadRowNext(row, t, !m_g.editable, pageRow);
            if (row > m_lastRow) break;
            if (!t.hasKol) {
                if (isSectionHeading(t.naim) || (!stop.isEmpty() && t.naim.contains(stop)) ||
                    t.oboz.contains(kVarData) || t.oboz.contains(kInstalled) ||
                    t.oboz.contains(kReadNotes)) {
                    row = row - 1;
                    return;
                }
                // a kit whose quantity was taken away; a lone line of a name is passed over
                if (!t.oboz.isEmpty() || !t.frmt.isEmpty())
                    unread(row, t, QStringLiteral("нет количества"));
                continue;
            }
            if (t.naim.isEmpty()) {
                unread(row, t, QStringLiteral("нет наименования"));
                continue;
            }
            QString name = t.naim, note = t.prim;
            const int next = SectLinesRead(row, name, note);
            for (int c = colNaim + 1; c <= m_lastCol; ++c) {
                if (c == colPrim) continue;
                const QString x = pageRow == 0 ? execNo : columnExecution(c, pageRow);
                if (pageRow > 0 && x.isEmpty()) continue;
                const QString q = cell(row, c);
                if (q.isEmpty() &&
                    (!note.contains(QStringLiteral("шт."), Qt::CaseInsensitive) || pageRow > 0))
                    continue;
                const int i = out.append();
                KomtArray::Entry& e = out.entry(i);
                e[Komt::Zero] = QStringLiteral("0");
                e[Komt::Execution] = executionNumber(x);
                e[Komt::Item] = t.pozi;
                e[Komt::Format] = t.frmt;
                e[Komt::Oboz] = t.oboz;
                e[Komt::Naim] = name;
                // each execution column keeps its own quantity
                e[Komt::Quantity] = q.isEmpty() ? t.kol : q;
                e[Komt::Note] = note;
                e[Komt::Sect] = sect;
                if (pageRow == 0) break; // form A: the one quantity column
            }
            row = next - 1;
        } while (row <= m_lastRow);
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("SectRead"), e);
        row = m_lastRow + 1;
    }
}

void SpecBlockReader::SectNoteRead(int& row)
{
    const QString s = raw(row, colOboz);
    bool heading = false;
    for (const QString& head : {QStringLiteral("Примечание — "), QStringLiteral("Примечание - ")}) {
        if (!s.contains(head)) continue;
        // the text after the heading is the first note
        QString rest = s;
        rest.remove(head);
        m_note.clear();
        m_note.at(0) = rt::Trim(rest);
        heading = true;
        break;
    }
    if (!heading && !s.contains(QStringLiteral("Примечания."))) return;
    int pageRow = 0;
    while (row < m_lastRow) {
        RowTexts t;
        ReadRowNext(row, t, false, pageRow);
        if (row > m_lastRow || t.oboz.isEmpty()) break;
        m_note.append(t.oboz);
    }
}

void SpecBlockReader::executionsPartA(int& row)
{
    const QString base0 = m_exec.at(ExecBaseOboz, 0);
    int pageRow = 0;
    while (row < m_lastRow) {
        RowTexts t;
        ReadRowNext(row, t, false, pageRow);
        if (row > m_lastRow) return;
        if (t.oboz.contains(kReadNotes)) {
            SectNoteRead(row);
            return;
        }
        if (base0.isEmpty() || !t.naim.contains(base0)) continue;
        int e = -1;
        for (int i = 0; i < m_exec.count() && e < 0; ++i)
            if (m_exec.at(ExecBaseOboz, i) == t.naim ||
                m_exec.at(ExecBaseOboz, i) + QLatin1Char('-') + m_exec.at(ExecNumber, i) == t.naim)
                e = i;
        if (e < 0) continue;
        // the basic execution's own documents and kits, not those of every execution
        const QString execNo = ExecutionKey(m_exec.at(ExecNumber, e));
        while (row < m_lastRow) {
            const int before = row;
            ReadRowNext(row, t, false, pageRow);
            if (row > m_lastRow) return;
            if (t.oboz.contains(kReadNotes)) {
                SectNoteRead(row);
                return;
            }
            if (t.naim == kDocumentation) {
                SectDokuRead(row, pageRow, execNo, base0);
            } else if (t.naim == kKits) {
                SectRead(row, pageRow, execNo, m_komt, QStringLiteral("7"), base0);
            } else if (t.naim.contains(base0)) {
                row = before; // the next execution's introduction
                break;
            }
        }
    }
}

void SpecBlockReader::documentsOfFormB()
{
    if (m_doku.at(Doku::Execution, 0).isEmpty()) return;
    std::vector<DokuArray::Entry> kept;
    for (int i = 0; i < m_doku.count(); ++i) {
        const DokuArray::Entry& e = m_doku.entry(i);
        for (int x = 0; x < m_exec.count(); ++x)
            if (SameExecution(e[Doku::Execution], m_exec.at(ExecNumber, x))) {
                kept.push_back(e);
                break;
            }
    }
    auto key = [](const DokuArray::Entry& e) {
        return e[Doku::Base] + e[Doku::Suffix] + e[Doku::DocCode];
    };
    std::vector<bool> removed(kept.size(), false);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i][Doku::DocCode].isEmpty()) continue;
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j)
            earlier = key(kept[j]) == key(kept[i]);
        if (earlier) continue;
        std::vector<size_t> same{i};
        for (size_t j = i + 1; j < kept.size(); ++j)
            if (key(kept[j]) == key(kept[i])) same.push_back(j);
        if (int(same.size()) == m_exec.count()) {
            kept[i][Doku::Execution].clear(); // the document of every execution
            for (size_t n = 1; n < same.size(); ++n)
                removed[same[n]] = true;
        }
    }
    m_doku.clear();
    for (size_t i = 0; i < kept.size(); ++i)
        if (!removed[i] && !kept[i][Doku::DocCode].isEmpty())
            m_doku.entry(m_doku.append()) = kept[i];
}

void SpecBlockReader::read(int headRow)
{
    // a title of form A in either language; the note of either form, however it is broken
    const auto titled = [](const QString& t, int column) {
        const SpecFormColumn& a = SpecFormColumnAt(kSpecFormAColumns, column);
        return t == a.caption || t == a.englishCaption;
    };
    const QString quantities =
        SpecFormColumnAt(kSpecFormBColumns, SpecColFirstQuantity).caption.toString();
    for (int c = 1; c <= m_lastCol; ++c) {
        const QString t = cell(headRow, c);
        if (titled(t, SpecColFormat))
            colFrmt = c;
        else if (titled(t, SpecColItem))
            colPozi = c;
        else if (titled(t, SpecColOboz))
            colOboz = c;
        else if (titled(t, SpecColNaim))
            colNaim = c;
        else if (titled(t, SheetColQuantity))
            colKol = c;
        else if (rt::Like(t, QStringLiteral("Приме*чание")) || titled(t, SheetColNote))
            colPrim = c;
        else if (t == quantities && colFirstExec == 0)
            colFirstExec = c;
    }
    if (m_g.headRows == 1) {
        int row = headRow, pageRow = 0;
        while (row < m_lastRow) {
            RowTexts t;
            ReadRowNext(row, t, false, pageRow);
            if (row > m_lastRow) break;
            if (t.naim == kDocumentation) {
                SectDokuRead(row, pageRow, QString(), QString());
            } else if (t.naim == kKits) {
                SectRead(row, pageRow, QString(), m_komt, QStringLiteral("7"), QString());
            } else if (t.oboz.contains(kVarData)) {
                executionsPartA(row);
                return;
            } else if (t.oboz.contains(kReadNotes)) {
                SectNoteRead(row);
                return;
            }
        }
    } else if (m_g.headRows == 4) {
        int pageRow = headRow + 1, row = 5;
        while (row < m_lastRow) {
            RowTexts t;
            ReadRowNext(row, t, !m_g.editable, pageRow);
            if (row > m_lastRow) break;
            if (t.naim == kDocumentation) {
                SectDokuRead(row, pageRow, QString(), QString());
            } else if (t.naim == kKits) {
                SectRead(row, pageRow, QString(), m_komt, QStringLiteral("7"), QString());
            } else if (t.oboz.contains(kReadNotes)) {
                SectNoteRead(row);
                break;
            }
        }
        documentsOfFormB();
    }
}

// A cell's value as the reading takes it (no-break spaces as blanks).
QString valueText(const wb::Value& v)
{
    switch (v.type) {
    case wb::Value::Empty:
        return {};
    case wb::Value::Number:
        return rt::CStr(v.number);
    case wb::Value::Bool:
        return v.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return WorkbookText(v.text);
    }
}

clsGorvix& gorvix(std::unique_ptr<clsGorvix>& local)
{
    if (ctx().Gorvix) return *ctx().Gorvix;
    if (!local)
        local = ctx().settings ? std::make_unique<clsGorvix>(*ctx().settings)
                               : std::make_unique<clsGorvix>();
    return *local;
}

// The full file name of the active drawing, else of the active assembly; empty when neither.
QString activeDrawingOrAssembly()
{
    clsVelto* v = ctx().Velto.get();
    if (!v) return {};
    QString file;
    long ver = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    if (v->IsDrawDoc(file, ver, doc, count, active, nullptr) && !file.isEmpty()) return file;
    file.clear();
    if (v->IsAsseDoc(file, ver) && !file.isEmpty()) return file;
    return {};
}

} // namespace

QStringList SpecFileByOboz(const QString& folder, const QString& name)
{
    QStringList out;
    const QString literal = LikeLiteral(name);
    const QStringList first = FolderFiles(folder, literal + QStringLiteral(".xls*"), 1);
    if (!first.isEmpty()) out << PathCombine(folder, first.front());
    const QStringList more =
        FolderFiles(folder, literal + QStringLiteral("__*.xls*"), kMaxCandidates - int(out.size()));
    for (const QString& f : more)
        out << PathCombine(folder, f);
    return out;
}

void DocKomtNoteFromSpec(const SpecTextBlock& block, int headRow, const SpecSheetGeometry& geometry,
                         const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                         DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                         const QString& approvalNote)
{
    CatchFailure(FailureReport(QStringLiteral("DocKomtNoteFromSpec"), FailureBox::Plain), [&] {
        SpecBlockReader reader(block, geometry, executions, docTypes, arrDoku, arrKomt, arrNote,
                               approvalNote);
        reader.read(headRow);
        const QStringList rows = reader.unreadRows();
        if (rows.isEmpty()) return;
        // One message names them all, the first few by row; a sheet of many says how many more.
        constexpr int kNamed = 20;
        QString text = QStringLiteral("Строки спецификации не прочитаны:");
        for (int i = 0; i < rows.size() && i < kNamed; ++i)
            text += rt::kCrLf + rows[i];
        if (rows.size() > kNamed)
            text += rt::kCrLf + QStringLiteral("и ещё %1").arg(rows.size() - kNamed);
        ProgramMsgBox(text);
    });
}

bool SpecSheetRead(std::shared_ptr<wb::Worksheet> sheet, clsAttDoc& attDoc,
                   const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                   DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                   rt::StatusReporter* sbOccu)
{
    if (!sheet) return false;
    if (rt::StatusLine* rec = rt::PanelOf(sbOccu, QStringLiteral("rec"))) {
        rec->setText(QString());
        rec->clearPicture();
    }
    setPanel(sbOccu, QStringLiteral("state"),
             QStringLiteral("Поиск данных для основной надписи..."));
    processEvents();
    std::unique_ptr<clsGorvix> local;
    clsGorvix& g = gorvix(local);
    bool titled = false;
    try {
        titled = g.AttribsFromSPIS(attDoc, sheet);
    } catch (const std::exception&) {
        // a list sheet that cannot give the attributes leaves the record; the sections follow
    }
    bool isSpec = false, editable = false;
    SpecSheetGeometry geo;
    int rowHead = 1, colFrmt = 1, colPrim = 0;
    g.ParamOfSpec(sheet, isSpec, editable, geo.headRows, geo.firstRows, geo.nextRows, geo.offset,
                  geo.period, rowHead, colFrmt, colPrim);
    if (!isSpec) return titled;
    geo.editable = editable;
    const wb::Area used = sheet->UsedRange().area();
    if (colFrmt < 1) colFrmt = 1;
    if (used.c2 < colFrmt) return titled;
    // One walk over the cells the sheet holds in the table's columns (up to the notes column);
    // everything after works on the block. The used range may reach the sheet's end (a text in
    // its last cell, a merge down to it) and is never read as a whole. A workbook read again
    // unchanged (a kept copy) gives the block its first reading made.
    const int lastCol = colPrim >= colFrmt ? std::min(colPrim, used.c2) : used.c2;
    const wb::Worksheet& ws = *sheet;
    const std::shared_ptr<const SpecTextBlock> kept = ws.keptWhileUnchanged<SpecTextBlock>(
        QStringLiteral("specification texts, columns %1-%2").arg(colFrmt).arg(lastCol), [&] {
            SpecTextBlock block;
            ws.cells().forEachIn(
                1, colFrmt, wb::MaxRows, lastCol, [&](int r, int c, const wb::Cell& cell) {
                    if (!cell.hasContent()) return;
                    const QString t =
                        valueText(cell.formula.isEmpty() ? cell.value : ws.valueAt(r, c));
                    if (t.isEmpty()) return;
                    if (block.size() < size_t(r)) block.resize(size_t(r));
                    std::vector<QString>& row = block[size_t(r - 1)];
                    if (row.size() < size_t(c - colFrmt + 1)) row.resize(size_t(c - colFrmt + 1));
                    row[size_t(c - colFrmt)] = t;
                });
            return block;
        });
    const SpecTextBlock& block = *kept;
    if (block.size() <= 1) return titled;
    setPanel(sbOccu, QStringLiteral("state"), QStringLiteral("Поиск содержания спецификации..."));
    processEvents();
    DocKomtNoteFromSpec(block, rowHead, geo, executions, docTypes, arrDoku, arrKomt, arrNote,
                        approvalNoteText());
    return titled;
}

bool SpecFromWorkbook(clsAttDoc& attDoc, const QString& projDir, const QString& projName,
                      const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                      DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                      rt::StatusReporter* sbOccu, bool readMode, const QString& fontName)
{
    if (!readMode) return false; // storing into the workbook is not a mode of this program
    const Settings* s = ctx().settings.get();
    const bool byRamsol = s && s->SpecByRamsolDoc;
    const bool byDrawing = s && s->SpecByDrawing;
    if (!byRamsol && !byDrawing) return false;
    const QString notFound =
        byRamsol ? QStringLiteral("Спецификация, размещенная по системе РамсолДок, не найдена")
                 : QStringLiteral("Спецификация в папке с чертежом не найдена");

    QString oboz = attDoc.aOboz(), base, suffix, code;
    const QString baseOboz = SplitOboz(oboz, base, suffix, code);

    QStringList candidates;
    if (byRamsol) {
        candidates = SpecFileByOboz(projDir, projName);
    } else {
        const QString file = activeDrawingOrAssembly();
        if (file.isEmpty()) {
            ProgramMsgBox(QStringLiteral("Должны быть активными сборка или чертеж"));
            return false;
        }
        const QString folder = ParentFolder(file);
        const QStringList found =
            FolderFiles(folder, LikeLiteral(baseOboz) + QStringLiteral("*.xls*"), 1);
        if (found.isEmpty()) {
            ProgramMsgBox(notFound);
            return false;
        }
        candidates << PathCombine(folder, found.front());
    }

    std::unique_ptr<clsGorvix> local;
    clsGorvix& g = gorvix(local);
    wb::Application* app = AttachExcel();
    bool started = false;
    wb::Workbook* book = nullptr;
    bool opened = false;
    std::shared_ptr<wb::Worksheet> sheet;
    bool titled = false;

    if (app && !candidates.isEmpty() && app->ActiveWorkbook() &&
        SameFilePath(app->ActiveWorkbook()->FullName(), candidates.front())) {
        wb::Workbook* active = app->ActiveWorkbook();
        bool hasList = false;
        for (const auto& ws : active->sheets())
            hasList = hasList || ws->Name().compare(kListName, Qt::CaseInsensitive) == 0;
        if (hasList) {
            book = active; // already open: it stays as the user has it
            sheet = g.SheetSpecByOboz(book, attDoc.aOboz(), QString(), fontName);
        }
    }
    QStringList unreadable;
    if (!book) {
        if (!app) {
            app = StartExcel();
            started = true;
        }
    }
    if (!book) {
        for (const QString& path : candidates) {
            if (path.isEmpty()) break;
            wb::Workbook* candidate = OpenWorkbookOf(*app, path);
            const bool wasOpen = candidate != nullptr;
            if (!candidate) {
                try {
                    candidate = app->open(path);
                } catch (const std::exception& e) {
                    unreadable << path + QStringLiteral(": ") + DescriptionOf(e);
                    continue;
                }
            }
            if (wasOpen) {
                // an open workbook is looked at as it is, never given a list sheet it lacks
                if (!candidate->sheet(kListName)) continue;
            } else if (!g.FindSPIS(candidate, fontName)) {
                app->close(candidate);
                continue;
            }
            sheet = g.SheetSpecByOboz(candidate, attDoc.aOboz(), QString(), fontName);
            if (sheet) {
                book = candidate;
                opened = !wasOpen;
                break;
            }
            if (!wasOpen) app->close(candidate);
        }
    }
    if (!sheet) {
        for (const QString& u : unreadable)
            ProgramMsgBox(QStringLiteral("Файл не прочитан: ") + u);
        ProgramMsgBox(notFound);
    } else {
        try {
            titled = SpecSheetRead(sheet, attDoc, executions, docTypes, arrDoku, arrKomt, arrNote,
                                   sbOccu);
        } catch (const std::exception& e) {
            // What was read of it stays; the failure is said, never taken for an empty sheet.
            ReportFailure(QStringLiteral("SpecSheetRead"), e);
        }
    }
    sheet.reset();
    if (opened && book && app) app->close(book);
    // an application this read started goes again; one that ran before keeps running
    if (started) QuitExcel();
    return titled;
}

} // namespace velto
