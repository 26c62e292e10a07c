// The writers of one specification line's texts into a rows table: names broken to fit their cell,
// item numbers, notes and the corrections of substitutes.

#include "specification/SpecLineWriters.h"

#include "cad/clsOccu.h"
#include "cad/clsRefDes.h"
#include "core/Context.h"
#include "core/Failure.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "platform/system/Fonts.h"
#include "platform/workbook/Application.h"
#include "sheets/clsGorvix.h"

#include <algorithm>
#include <initializer_list>

namespace velto {

using rt::InStr;
using rt::Left;
using rt::Like;
using rt::Mid;
using rt::RTrim;
using rt::Trim;

namespace {

using rt::kCrLf;
const QString kBlankStart = QStringLiteral("(Заготовка для");
const QString kApproval = QStringLiteral("Лист утверждения");

// The text broken by the breaks stored for its shape under the mask column.
QString WithStoredBreaks(const QString& text, const QString& mask)
{
    const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB;
    return db ? db->StringWithBreak2(text, mask) : text;
}

void LearnBreaks(const QString& text, const QString& mask)
{
    if (const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB) db->MaskToDB(text, mask);
}

QString SquareAndCubicMetres(QString text)
{
    if (!text.contains(u'^')) return text;
    text.replace(QStringLiteral("м^2"), QStringLiteral("м2"));
    text.replace(QStringLiteral("м^3"), QStringLiteral("м3"));
    return text;
}

// The position of a length "L=" (else "L =") at position 2 or later; 0 when none.
int LengthPosition(const QString& line)
{
    if (!line.contains(u'L')) return 0;
    int p = InStr(line, QStringLiteral("L="));
    if (p < 2) p = InStr(line, QStringLiteral("L ="));
    return p >= 2 ? p : 0;
}

// Room left in a cell for its text: the cell margins of the spreadsheet application (points).
constexpr double kCellMargins = 3.75;

// The text fits the narrowest name cell of the specification, set in the document font at the
// size of a table row: the spreadsheet's own cell, or the printed one less the indent its text
// stands at there.
bool FitsNameCell(const QString& text)
{
    // The cell's width follows from the forms' fixed column widths alone: worked out once.
    static const double room = clsGorvix::SpecNameTextWidth() - kCellMargins;
    const Settings& s = *ctx().settings;
    // A cell that names no font shows its text in the workbook's standard font, not in
    // whatever family the machine gives a font of no name.
    static const QString standardFont = wb::Application().StandardFont;
    const QString& font = s.ExcelFontName.isEmpty() ? standardFont : s.ExcelFontName;
    const double width =
        sys::TextWidthPoints(text, font, clsGorvix::RowFontSize(s.ExcelFontName), s.FontItalic);
    return width <= room;
}

bool IsCapitalsWord(QStringView word)
{
    if (word.isEmpty()) return false;
    for (QChar c : word)
        if (!c.isLetter() || !c.isUpper()) return false;
    return true;
}

// A row may end at the blank at position i unless the blank stands between the letters of a
// normative document and its number ("ГОСТ 7798-70", "ТУ 16-525.564-84"), which read as one.
bool BreaksAt(const QString& line, qsizetype i)
{
    qsizetype next = i, end = i;
    while (next < line.size() && line.at(next) == u' ')
        ++next;
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    if (next >= line.size() || end == 0 || !line.at(next).isDigit()) return true;
    const qsizetype start = line.lastIndexOf(u' ', end - 1) + 1;
    return !IsCapitalsWord(QStringView(line).mid(start, end - start));
}

// The rows one line of a name takes in the name cell: a line that does not fit goes on in the
// next row from the last blank that leaves a fitting row; a word longer than the cell keeps a
// row of its own, whole. lineFits: whether the whole line fits, as FitsNameCell has found.
QStringList FittedRows(const QString& line, bool lineFits)
{
    QStringList rows;
    QString rest = line;
    for (bool fits = lineFits; !fits; fits = FitsNameCell(rest)) {
        qsizetype cut = -1;
        for (qsizetype i = rest.indexOf(u' '); i >= 0; i = rest.indexOf(u' ', i + 1)) {
            const QString head = RTrim(rest.left(i));
            if (Trim(head).isEmpty() || !BreaksAt(rest, i)) continue;
            const bool fits = FitsNameCell(head);
            if (fits || cut < 0) cut = i;
            if (!fits) break;
        }
        if (cut < 0) break;
        rows << RTrim(rest.left(cut));
        rest = Trim(rest.mid(cut + 1));
    }
    if (!rest.isEmpty() || rows.isEmpty()) rows << rest;
    return rows;
}

// Writes a line of the name into the name cell at row and, where it does not fit, the rows
// below; row ends on the last row written.
void SetNameRows(SpecTextTable& table, int& row, const QString& line)
{
    // Most lines fit their cell whole.
    if (FitsNameCell(line)) {
        table.set(row, SpecColNaim, line);
        return;
    }
    const QStringList rows = FittedRows(line, false);
    table.set(row, SpecColNaim, rows.at(0));
    for (qsizetype i = 1; i < rows.size(); ++i)
        table.set(++row, SpecColNaim, rows.at(i));
}

// The name's lines from nameRow on; nameRow ends on the last row written.
// The text split at its line breaks.
QStringList Lines(const QString& text)
{
    return text.contains(u'\r') ? text.split(kCrLf) : QStringList{text};
}

void WriteNameLines(const QString& text, int& nameRow, SpecTextTable& table)
{
    QStringList lines = Lines(text);
    const int last = int(lines.size()) - 1;
    const int length = LengthPosition(lines.at(last));
    QString lengthPart;
    if (length > 0) {
        lengthPart = Mid(lines.at(last), length);
        lines[last] = Trim(Left(lines.at(last), length - 1));
    }
    for (int i = 0; i <= last; ++i) {
        if (i == 0)
            SetNameRows(table, nameRow, lines.at(0));
        else if (!lines.at(i).isEmpty())
            SetNameRows(table, ++nameRow, lines.at(i));
    }
    if (length > 0) {
        SetNameRows(table, ++nameRow, lengthPart);
        // Later names of this shape break before their length as well.
        LearnBreaks(lines.join(kCrLf) + kCrLf + lengthPart, QStringLiteral("SP"));
    }
}

// The blank text in rows below nameRow: its opening words, then parts that end after a comma
// or after "или" standing between blanks, then the rest with its closing parenthesis.
void WriteBlankLines(const QString& blankPart, int& nameRow, SpecTextTable& table)
{
    table.set(++nameRow, SpecColNaim, kBlankStart);
    QString rest = Trim(Mid(blankPart, int(kBlankStart.size()) + 1));
    for (;;) {
        const int comma = InStr(rest, QStringLiteral(","));
        const int word = InStr(rest, QStringLiteral(" или "));
        int end = 0;
        if (comma > 0) end = comma;
        if (word > 0 && (end == 0 || word + 3 < end)) end = word + 3;
        if (end == 0) break;
        SetNameRows(table, ++nameRow, Trim(Left(rest, end)));
        rest = Mid(rest, end + 1);
    }
    rest = Trim(rest);
    if (!rest.isEmpty()) SetNameRows(table, ++nameRow, rest);
}

QStringList NoteParts(const QString& note, bool splitNote)
{
    if (!splitNote) return Lines(note);
    const int p = int(note.indexOf(kCrLf));
    if (p < 0) return {note};
    return {note.left(p), note.mid(p + 2)};
}

const clsOccu* Record(int index)
{
    const auto& occu = ctx().OccuArray;
    if (index < 0 || index >= int(occu.size())) return nullptr;
    return occu[index].get();
}

bool AssemblyOrPart(const clsOccu& r)
{
    const QString sect = r.Sect();
    return sect == u"2" || sect == u"3";
}

bool LikeAny(const QString& text, std::initializer_list<const char*> patterns)
{
    for (const char* p : patterns)
        if (Like(text, QString::fromUtf8(p))) return true;
    return false;
}

// The numbering styles of notes: what line 0 matches, what a later line matches to make the
// heading plural, and the other lines indented (always, and once the heading is plural).
struct NoteStyle {
    const char* first;
    const char* second;
    std::initializer_list<const char*> always;
    std::initializer_list<const char*> oncePlural;
};

const NoteStyle* StyleOf(const QString& line0)
{
    static const NoteStyle styles[] = {
        {"1 *", "2 *", {}, {"## *", "# *"}},
        {"1)*", "2)*", {}, {"##)*", "#)*"}},
        {"1.*", "2.*", {"##.*"}, {"#.*"}},
        {"[*] *", "[*][*] *", {"[*][*][*][*] *"}, {"[*][*][*] *"}},
    };
    for (const NoteStyle& s : styles)
        if (Like(line0, QString::fromUtf8(s.first))) return &s;
    return nullptr;
}

const QString kIndent = QStringLiteral("   ");
const QString kPlural = QStringLiteral("Примечания.");
const QString kSingular = QStringLiteral("Примечание — ");

QString WithSymbol(const QString& symbol, const QString& note)
{
    if (note.isEmpty()) return symbol;
    if (symbol.isEmpty()) return note;
    return symbol + kCrLf + note;
}

} // namespace

bool WrappedNameRow(const QString& above, const QString& row)
{
    if (above.isEmpty() || row.isEmpty()) return false;
    const QString joined = above + u' ' + row;
    if (FitsNameCell(joined)) return false;
    return FittedRows(joined, false).constFirst() == above;
}

void WriteNameAndNote(const QString& name, const QString& note, int& row, SpecTextTable& table,
                      int noteColumn, int& lastNameRow, bool splitNote)
{
    int nameRow = row;
    lastNameRow = row;

    QString text = name;
    bool approval = false;
    // The texts searched for begin with a letter that most names lack.
    if (const int p = text.contains(kApproval.at(0)) ? InStr(text, kApproval) : 0; p > 0) {
        text = Trim(Left(text, p - 1));
        approval = true;
    }
    QString blankPart;
    if (const int p = text.contains(kBlankStart.at(0)) ? InStr(text, kBlankStart) : 0; p >= 2) {
        blankPart = Mid(text, p);
        text = Trim(Left(text, p - 1));
    }
    if (!text.contains(u'\r') || !text.contains(kCrLf))
        text = WithStoredBreaks(text, QStringLiteral("SP"));
    if (!text.isEmpty()) WriteNameLines(text, nameRow, table);
    if (!blankPart.isEmpty()) WriteBlankLines(blankPart, nameRow, table);
    if (approval) table.set(++nameRow, SpecColNaim, kApproval);
    lastNameRow = nameRow;

    int noteRow = row;
    if (!note.isEmpty()) {
        const QString mask = noteColumn == SheetColNote || approval ? QStringLiteral("SP_PRMA")
                                                                    : QStringLiteral("SP_PRMB");
        QStringList parts = NoteParts(SquareAndCubicMetres(note), splitNote);
        for (QString& part : parts)
            if (!Trim(part).isEmpty()) part = WithStoredBreaks(part, mask);
        const QStringList lines = Lines(SquareAndCubicMetres(parts.join(kCrLf)));
        while (!table.text(noteRow, noteColumn).isEmpty())
            ++noteRow;
        table.set(noteRow, noteColumn, lines.at(0));
        for (int i = 1; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty()) table.set(++noteRow, noteColumn, lines.at(i));
    }
    row = std::max(noteRow, lastNameRow);
}

void PutRefDesRows(SpecTextTable& table, int firstRow, int& row, int column, const QString& refDes)
{
    if (refDes.isEmpty()) return;
    const QStringList rows = TheRefDes().RefDesByRows(refDes, true);
    if (rows.isEmpty()) return;
    int r = firstRow;
    while (!table.text(r, column).isEmpty())
        ++r;
    table.set(r, column, rows.at(0));
    for (int i = 1; i < rows.size(); ++i)
        table.set(++r, column, rows.at(i));
    row = std::max(row, r);
}

namespace {

// Whether the text holds the letters "заг" in any case from its second character on: every
// blank word of PreliminaryItemNumber holds them, and counts only from the second character
// on. No other characters fold to the small letters "з", "а" and "г" than these and their
// capitals.
bool HoldsZagInside(const QString& text)
{
    const auto is = [&text](qsizetype i, char16_t small, char16_t capital) {
        return text.at(i).unicode() == small || text.at(i).unicode() == capital;
    };
    for (qsizetype i = 1; i + 2 < text.size(); ++i)
        if (is(i, 0x0437, 0x0417) && is(i + 1, 0x0430, 0x0410) && is(i + 2, 0x0433, 0x0413))
            return true;
    return false;
}

} // namespace

QString PreliminaryItemNumber(const QString& name, int& counter, int step, bool keep)
{
    static const QString words[] = {QStringLiteral("Заготовка"), QStringLiteral("(Заготовка для"),
                                    QStringLiteral("Загот."), QStringLiteral("(Загот. для")};
    // Most names hold none of the words where they count.
    if (HoldsZagInside(name))
        for (const QString& word : words)
            if (InStr(name, word, Qt::CaseInsensitive) >= 2) return QStringLiteral("-");
    if (!keep) counter += step;
    return QString::number(counter);
}

QString ItemChangeMarker(const clsOccu& record, const QString& item)
{
    const QString old = record.PoziOld();
    if (old.isEmpty()) return QStringLiteral(" ");
    if (old != item) return QStringLiteral("  ");
    return QString();
}

void CompleteSeeItemNote(SpecRowsTable& table, int lastRow, const QString& reference,
                         const QString& item)
{
    static const QString see = QStringLiteral("См. поз. ");
    const int blank = int(reference.lastIndexOf(u' '));
    const QString key = blank < 0 ? reference : reference.mid(blank + 1);
    int found = -1;
    for (int r = 5; r <= lastRow && found < 0; ++r)
        if (Trim(table.text(r, SpecColItem)) == key) found = r;
    if (found < 0) return;
    for (int r = found; r == found || r < lastRow; ++r) {
        QString& note = table.cell(r, SpecColNote);
        if (note.contains(see)) {
            note.replace(see, see + item);
            return;
        }
    }
}

void FromItemCorrection(SpecRowsTable& table, int lastRow)
{
    static const QString fromIndex = QStringLiteral("из инд. ");
    const int executions = TheExecutions().count();
    const int components = int(ctx().OccuArray.size()) - 1;
    for (int r = 5; r <= lastRow; ++r) {
        if (table.text(r, SpecColNote) != u"шт." || Trim(table.text(r, SpecColItem)) != u"-")
            continue;
        for (int e = 0; e < executions; ++e) {
            const int col = QuantityColumn(e);
            const QString quantity = table.text(r, col);
            if (quantity.isEmpty()) continue;
            table.set(r, SpecColNote, QStringLiteral("X — ") + quantity + QStringLiteral(" шт."));
            table.set(r, col, QStringLiteral("X"));
            const QString next = table.text(r + 1, SpecColNote);
            if (!next.startsWith(fromIndex)) continue;
            bool ok = false;
            const int index = Trim(next.mid(fromIndex.size())).toInt(&ok);
            // Only a component record (1 and up) has an item number to refer to.
            const clsOccu* record =
                ok && index >= 1 && index <= components ? Record(index) : nullptr;
            if (record) table.set(r + 1, SpecColNote, QStringLiteral("из поз. ") + record->POZI);
        }
    }
}

void DetachableSubstitutePrimCorrection(SpecTextTable& table, int lastRow)
{
    CatchFailure(FailureReport(QStringLiteral("DetachableSubstitutePrimCorrection")), [&] {
        static const QString onItem = QStringLiteral("на поз. ");
        const bool tableB = table.columns() > SheetColumns;
        const int noteCol = tableB ? int(SpecColNote) : int(SheetColNote);
        const ExecutionsTable& executions = TheExecutions();
        const auto& occu = ctx().OccuArray;
        const int ub = int(occu.size()) - 1;
        for (int i = 1; i <= ub; ++i) {
            clsOccu* rec = occu[i].get();
            if (!rec || IsExcludedLine(rec->LineNew)) continue;
            clsOccu* partner = nullptr;
            if (AssemblyOrPart(*rec) && rec->ThisDetachable) {
                for (int j = 0; j <= ub && !partner; ++j) {
                    clsOccu* o = occu[j].get();
                    if (o && !IsExcludedLine(o->LineNew) && o->VarNumb == rec->VarNumb &&
                        AssemblyOrPart(*o) && o->ThisSubstitute &&
                        o->DetachablePath() == rec->FullFileName)
                        partner = o;
                }
            } else if (rec->ThisSubstitute && !AssemblyOrPart(*rec)) {
                for (int j = 0; j <= ub && !partner; ++j) {
                    clsOccu* o = occu[j].get();
                    if (o && o->VarNumb == rec->VarNumb && AssemblyOrPart(*o) &&
                        o->ThisDetachable && o->SubstitutePath == rec->FullFileName)
                        partner = o;
                }
            }
            if (!partner) continue;
            // The pair knows each other's number: the balloon of the replaced component
            // names both items.
            clsOccu& replaced = rec->ThisDetachable ? *rec : *partner;
            clsOccu& substitute = rec->ThisDetachable ? *partner : *rec;
            replaced.SubstitutePozi(substitute.POZI);
            substitute.DetachablePozi(replaced.POZI);
            int qtyCol = SheetColQuantity;
            if (tableB) {
                qtyCol = -1;
                for (int e = 0; e < executions.count() && qtyCol < 0; ++e)
                    if (SameExecution(executions.at(ExecNumber, e), rec->VarNumb))
                        qtyCol = QuantityColumn(e);
                if (qtyCol < 0) continue;
            }
            // The line of the item numbered `item` whose quantity went into its note ends its
            // "на поз. " with the number of the other item.
            const auto complete = [&](const QString& item, const QString& other) {
                int target = -1;
                for (int r = 5; r <= lastRow && target < 0; ++r)
                    if (Trim(table.text(r, SpecColItem)) == item && table.text(r, qtyCol).isEmpty())
                        target = r;
                if (target < 0) return;
                if (tableB && executions.count() > 1)
                    table.set(target, qtyCol, QStringLiteral("X"));
                for (int r = target; r <= lastRow; ++r) {
                    if (r > target && (!Trim(table.text(r, SpecColItem)).isEmpty() ||
                                       table.text(r, noteCol).isEmpty()))
                        break;
                    if (table.text(r, noteCol).contains(onItem)) {
                        table.set(r, noteCol, onItem + other);
                        break;
                    }
                }
            };
            complete(partner->POZI, rec->POZI);
            // A replaced assembly unit or part names its substitute the same way: no record
            // of the pair else completes its line.
            if (rec->ThisDetachable && AssemblyOrPart(*partner)) complete(rec->POZI, partner->POZI);
        }
    });
}

void NotesBlockHeading(QString& heading, NoteArray& notes, int upperBound, int& firstLine)
{
    heading.clear();
    if (upperBound == 0) {
        heading = kSingular + notes.at(0);
        return;
    }
    const NoteStyle* style = StyleOf(notes.at(0));
    if (!style) {
        heading = kSingular + notes.at(0);
        firstLine = 1;
        return;
    }
    bool plural = false;
    for (int i = 1; i <= upperBound; ++i) {
        QString& line = notes.at(i);
        bool indent = false;
        if (Like(line, QString::fromUtf8(style->second))) {
            plural = true;
            indent = true;
        } else {
            indent = LikeAny(line, style->always) || (plural && LikeAny(line, style->oncePlural));
        }
        if (indent) line = kIndent + line;
    }
    if (plural) {
        notes.at(0) = kIndent + notes.at(0);
        heading = kPlural;
        firstLine = 0;
    } else {
        heading = kSingular + notes.at(0);
        firstLine = 1;
    }
}

QString NoteHeading(const NoteArray& notes)
{
    if (notes.count() > 1) {
        if (const NoteStyle* style = StyleOf(notes.at(0)))
            for (int i = 1; i < notes.count(); ++i)
                if (Like(notes.at(i), QString::fromUtf8(style->second))) return u'&' + kPlural;
    }
    return u'&' + kSingular;
}

QString NoteWithOriginSymbol(const clsOccu& record, const QString& project, const QString& note)
{
    const Settings& s = *ctx().settings;
    bool own = false;
    if (record.ProjName() == project) {
        // The projects folder and the project name joined by either separator.
        for (const char* sep : {"\\", "/"})
            if (record.FullFileName.contains(record.DirProjects() + QLatin1String(sep) +
                                                 record.ProjName(),
                                             Qt::CaseInsensitive))
                own = true;
        if (!record.DrawPath().isEmpty()) own = true;
    }
    QString text = note;
    if (own && !record.DrawPrim().isEmpty()) text = record.DrawPrim() + kCrLf + text;
    return WithSymbol(own ? s.SymbolOriginal : s.SymbolBorrow, text);
}

QString NoteWithUseSymbol(const QString& oboz, const QString& obozDoc, const QString& note)
{
    const Settings& s = *ctx().settings;
    QString designation = oboz, base, suffix, code;
    SplitOboz(designation, base, suffix, code);
    QString symbol;
    if (base == designation) {
        symbol = s.SymbolSecondaryUsed + u' ';
        for (const QStringList& row : ctx().PrimaryUsedTable) {
            if (row.value(0) != designation) continue;
            symbol = obozDoc.startsWith(row.value(1)) ? s.SymbolPrimaryUsed : s.SymbolSecondaryUsed;
            break;
        }
    }
    return WithSymbol(symbol, note);
}

bool IsSymbolText(const QString& text)
{
    const Settings& s = *ctx().settings;
    if (!s.MarkSymbols) return false;
    if (s.MarkSymbolsType == u"0")
        return text == s.SymbolBorrow + u' ' || text == s.SymbolBorrow || text == s.SymbolOriginal;
    if (s.MarkSymbolsType == u"1")
        return text == s.SymbolSecondaryUsed + u' ' || text == s.SymbolSecondaryUsed ||
               text == s.SymbolPrimaryUsed;
    return false;
}

} // namespace velto
