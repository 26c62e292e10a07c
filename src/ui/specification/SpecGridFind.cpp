// The link between a row of a specification grid and its record: a record's row found and a row's
// record found, with the designations and headings compared.

#include "ui/specification/SpecGridFind.h"

#include "core/Executions.h"

#include <QRegularExpression>

namespace velto {

namespace {

const QString kVariableData = QStringLiteral("Переменные данные");

QString gridFindNoteOf(const SpecTextTable& t, int row, int noteColumn,
                       const QStringList& originSymbols)
{
    const QString note = t.text(row, noteColumn);
    return originSymbols.contains(note) ? QString() : note;
}

// The name and note of the record at `first` extended by its continuation lines; the last
// line of the record.
int gridFindJoinLines(const SpecTextTable& t, int first, int noteColumn, QString& name,
                      QString& note)
{
    int r = first;
    while (r + 1 <= t.lastRow() && SpecIsContinuationLine(t, r + 1, noteColumn)) {
        ++r;
        const QString n = t.text(r, SpecColNaim);
        if (!n.isEmpty()) name += QLatin1Char(' ') + n;
        const QString p = t.text(r, noteColumn);
        if (!p.isEmpty()) note = note.isEmpty() ? p : note + QLatin1Char(' ') + p;
    }
    return r;
}

// The text after the last "-", or after the last "—" when there is no "-".
QString gridFindSuffixNumber(const QString& t)
{
    qsizetype at = t.lastIndexOf(QLatin1Char('-'));
    if (at < 0) at = t.lastIndexOf(QChar(0x2014));
    return t.mid(at + 1);
}

QString gridFindBeforeSuffix(const QString& t)
{
    qsizetype at = t.lastIndexOf(QLatin1Char('-'));
    if (at < 0) at = t.lastIndexOf(QChar(0x2014));
    return t.left(at);
}

int gridFindTabFormA(const SpecTextTable& t, int first, const ExecutionsTable& e)
{
    if (e.count() == 0) return 0;
    const QString base = e.at(ExecBaseOboz, 0);
    const int lowest = first <= 2 ? first - 1 : 2;
    for (int k = first - 1; k >= lowest && k >= 0; --k) {
        const QString name = t.text(k, SpecColNaim).trimmed();
        if (name.isEmpty()) continue;
        if (name == base) {
            for (int i = 0; i < e.count(); ++i) {
                const QString n = e.at(ExecNumber, i);
                if (n == u"000" || n == u"00" || n == u"00.00") return i + 1;
            }
        } else if (name.startsWith(base) && SpecIsBareSuffix(name.mid(base.size()))) {
            const QString number = gridFindSuffixNumber(name);
            for (int i = 0; i < e.count(); ++i)
                if (e.at(ExecNumber, i) == number) return i + 1;
        }
    }
    return 0;
}

int gridFindTabFormB(const SpecTextTable& t, int first)
{
    for (int c = SpecColFirstQuantity; c <= t.lastColumn(); ++c) {
        if (c == SpecColNote) continue;
        if (!t.text(first, c).isEmpty()) return ExecutionOfColumn(c) + 1;
    }
    return 0;
}

} // namespace

bool SpecIsContinuationLine(const SpecTextTable& t, int row, int noteColumn)
{
    return t.text(row, SpecColItem).trimmed().isEmpty() && t.text(row, SpecColFormat).isEmpty() &&
           t.text(row, SpecColOboz).isEmpty() &&
           (!t.text(row, SpecColNaim).isEmpty() || !t.text(row, noteColumn).isEmpty());
}

bool SpecIsBareSuffix(const QString& text)
{
    // A dash and two, three or two and two digits: three, four or six characters, so that a
    // longer text (a name, a whole designation) is answered without the pattern.
    if (text.size() != 3 && text.size() != 4 && text.size() != 6) return false;
    static const QRegularExpression bare(
        QStringLiteral("\\A[-\u2014](?:[0-9]{2}|[0-9]{3}|[0-9]{2}\\.[0-9]{2})\\z"));
    return bare.match(text).hasMatch();
}

bool SpecIsFullDesignation(const QString& text)
{
    static const QRegularExpression full(
        QStringLiteral("[0-9][-\u2014](?:[0-9]{2}|[0-9]{3}|[0-9]{2}\\.[0-9]{2})\\z"));
    return full.match(text).hasMatch();
}

SpecGridRecord SpecRecordOfRow(const SpecTextTable& t, int row, int noteColumn,
                               const ExecutionsTable& executions, const QStringList& originSymbols)
{
    SpecGridRecord r;
    // Up to the record's first line: the continuation lines above the row belong to it.
    int first = row;
    while (first > 0 && SpecIsContinuationLine(t, first, noteColumn))
        --first;
    // Item number, designation, name and note from the first line; an origin symbol there
    // counts as no note.
    r.item = t.text(first, SpecColItem).trimmed();
    r.oboz = t.text(first, SpecColOboz).trimmed();
    r.naim = t.text(first, SpecColNaim);
    r.note = gridFindNoteOf(t, first, noteColumn, originSymbols);
    // The execution tab: for the sheet array A the heading above the record, for the rows
    // table B its first filled quantity column.
    r.tab = noteColumn == SheetColNote ? gridFindTabFormA(t, first, executions)
                                       : gridFindTabFormB(t, first);
    // Name and note extended by the continuation lines below; after the first line's note is
    // taken, since only there does an origin symbol count as none.
    gridFindJoinLines(t, first, noteColumn, r.naim, r.note);
    r.firstRow = first;
    return r;
}

QString SpecFullDesignation(const SpecTextTable& t, int row, const QString& suffix)
{
    for (int k = row - 1; k >= 1; --k) {
        const QString oboz = t.text(k, SpecColOboz).trimmed();
        if (SpecIsFullDesignation(oboz)) return gridFindBeforeSuffix(oboz) + suffix;
        if (oboz.size() > suffix.size()) return oboz + suffix;
    }
    return suffix;
}

bool SpecNoteFits(const QString& rowNote, const QString& sought)
{
    if (rowNote == sought || rowNote.contains(QStringLiteral("шт.")) ||
        rowNote.contains(QStringLiteral("См. поз. ")))
        return true;
    static const QRegularExpression unit(QStringLiteral(
        "\\A(?:[СДКМCDKM][ТМГTMG]|[СДКМCDKM][ТМГTMG][23]|[ТМГTMG]|[ТМГTMG][23])\\z"));
    return unit.match(rowNote.toUpper()).hasMatch();
}

int SpecFindRecordRow(const SpecTextTable& t, const QString& oboz, const QString& naim,
                      const QString& note, int noteColumn, const QString& heading,
                      const QStringList& originSymbols)
{
    bool inVariableData = false;
    for (int r = 1; r <= t.lastRow(); ++r) {
        if (!t.text(r, SpecColItem).trimmed().isEmpty()) {
            QString d = t.text(r, SpecColOboz).trimmed();
            if (SpecIsBareSuffix(d)) d = SpecFullDesignation(t, r, d);
            QString n = t.text(r, SpecColNaim);
            QString p = gridFindNoteOf(t, r, noteColumn, originSymbols);
            const int last = gridFindJoinLines(t, r, noteColumn, n, p);
            if (d == oboz && (n.contains(naim) || naim.contains(n)) && SpecNoteFits(p, note))
                return r;
            r = last;
        } else if (!heading.isEmpty() && !inVariableData &&
                   t.text(r, SpecColOboz) == kVariableData) {
            // The other executions' rows up to the heading sought are passed over.
            inVariableData = true;
            ++r;
            while (r < t.lastRow() && t.text(r, SpecColNaim) != heading)
                ++r;
        }
    }
    return 0;
}

SpecRecordHeading SpecHeadingOfRecord(const SpecTextTable& t, int recordRow)
{
    SpecRecordHeading h;
    int top = recordRow;
    while (top > 0 && !t.text(top - 1, SpecColNaim).isEmpty())
        --top;
    QStringList heading;
    for (int r = top; r <= t.lastRow(); ++r) {
        if (!t.text(r, SpecColItem).trimmed().isEmpty() || t.text(r, SpecColNaim).isEmpty() ||
            !t.text(r, SpecColNote).isEmpty())
            break;
        heading << t.text(r, SpecColNaim);
    }
    h.heading = heading.join(QStringLiteral("\r\n"));
    if (h.heading.isEmpty()) return h;
    QStringList name{t.text(recordRow, SpecColNaim)};
    for (int r = recordRow + 1; r <= t.lastRow(); ++r) {
        if (t.text(r, SpecColNaim).isEmpty() || !t.text(r, SpecColItem).trimmed().isEmpty()) break;
        name << t.text(r, SpecColNaim);
    }
    h.recordName = name.join(QStringLiteral("\r\n"));
    return h;
}

} // namespace velto
