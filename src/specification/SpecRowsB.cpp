// Rows table B from the component records: the header, the documentation, assembly units and
// parts, the dispatch of the other item sections, the kits and the notes block.
#include "specification/SpecRowsBuild.h"

#include "attributes/clsAttDoc.h"
#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Failure.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "specification/SpecItemNames.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecLookup.h"
#include "specification/SpecNames.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velto {

using rt::InStr;
using rt::Left;
using rt::Mid;
using rt::Trim;

namespace {

using rt::kCrLf;
const QString kSeeItem = QStringLiteral("См. поз. ");
const QString kPiecesComma = QStringLiteral(" шт.,");
// The note of a component with a permitted substitute and of the substitute itself; the last
// line is completed with the partner's item number once every line has its number.
const QString kSubstituteLines = QStringLiteral(" шт.,\r\nдопуск.\r\nзамена\r\nна поз. ");

// The names of parts that are made without a drawing: a standard or technical conditions in
// the name, or a size in millimetres or metres.
const char* const kNoDrawingNames[] = {
    "*[ГG][ОO][СS][ТT]*#*",
    "*ТУ *#*",
    "*#* ТУ*",
    "*#*[хХxX]*#[ м]м*",
    "*#*[хХxX]*# мм*",
    "*#*[хХxX]*#м*",
    "*#[ м]м*",
    "*# мм*",
    "*#м*",
};

bool MadeWithoutDrawing(const QString& name)
{
    // Every pattern asks for a digit (#, 0 to 9): a name without one matches none.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    static const QStringList patterns = [] {
        QStringList all;
        for (const char* p : kNoDrawingNames)
            all << QString::fromUtf8(p);
        return all;
    }();
    for (const QString& p : patterns)
        if (rt::Like(name, p)) return true;
    return false;
}

clsOccu& RecordAt(SpecRowsBuild& b, int index)
{
    if (index < 0 || index >= int(b.occu.size()) || !b.occu[size_t(index)])
        throw std::out_of_range("no component record " + std::to_string(index));
    return *b.occu[size_t(index)];
}

// The execution whose number is the record's, or -1.
int ExecutionOf(const ExecutionsTable& executions, const QString& number)
{
    for (int e = 0; e < executions.count(); ++e)
        if (SameExecution(executions.at(ExecNumber, e), number)) return e;
    return -1;
}

bool Applies(const QString& entryExecution, const ExecutionsTable& executions, int e)
{
    return entryExecution.isEmpty() || SameExecution(entryExecution, executions.at(ExecNumber, e));
}

void WritePendingRefDes(SpecRowsBuild& b)
{
    PutRefDesRows(b.table, b.lineStart, b.row, SpecColNote, b.pendingRefDes);
    b.pendingRefDes.clear();
}

void AppendRefDes(SpecRowsBuild& b, const QString& refDes)
{
    if (refDes.isEmpty()) return;
    b.pendingRefDes = b.pendingRefDes.isEmpty() ? refDes : b.pendingRefDes + u',' + refDes;
}

void ClearPreviousKeys(SpecRowsBuild& b)
{
    b.prevOboz.clear();
    b.prevNaim.clear();
    b.prevNote.clear();
    b.prevNamePart.clear();
    b.prevSizePart.clear();
    b.prevDocPart.clear();
}

// ---- Header ---------------------------------------------------------------------------------

// Sizes the table and writes its header; false when there is nothing to build.
bool Prepare(SpecRowsBuild& b, DokuArray& doku, const KomtArray& komt)
{
    b.n = int(b.occu.size()) - 1;
    b.project = b.executions.at(ExecProject, 0);
    b.counter = b.settings.FirstItem;
    const int lastColumn = SpecRowsLastColumn(b.executions.count());
    const int lastRow = SpecRowsLastRow(b.n, doku.upperBound(), komt.upperBound());
    if (lastRow <= 0) {
        b.table.reset(1, lastColumn + 1);
        return false;
    }
    // The size rule is a first guess; the table grows when the build needs more rows.
    b.table.reset(lastRow + 1, lastColumn + 1);
    WriteSpecRowsHeader(b.table, b.executions, b.settings.ViewCodes);
    b.row = 5;

    const clsOccu* assembly = b.occu.empty() ? nullptr : b.occu[0].get();
    QString oboz = assembly ? assembly->DrawOboz() : QString();
    if (oboz.isEmpty()) {
        oboz = b.executions.at(ExecBaseOboz, 0);
    } else if (const int blank = InStr(oboz, QStringLiteral(" ")); blank > 0) {
        oboz = Left(oboz, blank - 1);
    }
    b.drawingOboz = oboz;
    QString suffix, code;
    SplitOboz(oboz, b.drawingBase, suffix, code);

    const QString drawSize = assembly ? assembly->DrawSize() : QString();
    if (!doku.at(Doku::NaimLine, 0).isEmpty() &&
        doku.at(Doku::DocCode, 0).contains(QStringLiteral("СБ")) && !drawSize.isEmpty())
        doku.at(Doku::Format, 0) = drawSize;
    return true;
}

// ---- Documents and kits ---------------------------------------------------------------------

// Where an entry of the documents or kits section stands: a line of its own below the one
// before, or the line before when it shares it (the same name, and the same suffix or
// designation, for another execution). A shared line is written again from its first row and
// keeps the rows it already had.
struct SharedLine {
    int start = 0;
    int end = 0;
};

// Moves to the entry's line and marks its executions; true when it shares the line before.
template <class Entry, class Mark>
bool PlaceEntry(SpecRowsBuild& b, const Entry* previous, bool samePrevious,
                const QString& execution, int recordGap, SharedLine& line, Mark mark)
{
    line.end = b.row;
    if (previous) b.row += recordGap + 1;
    bool shares = false;
    bool first = true;
    for (int e = 0; e < b.executions.count(); ++e) {
        if (!Applies(execution, b.executions, e)) continue;
        if (first) {
            first = false;
            if (previous && samePrevious) {
                shares = true;
                b.row = line.start;
            }
        }
        mark(e);
    }
    if (!shares) line.start = b.row;
    return shares;
}

void WriteDocuments(SpecRowsBuild& b, const DokuArray& doku)
{
    // A section that was never given a single field holds no document.
    bool any = doku.count() > 1;
    for (int f = 0; f < Doku::Count && !any; ++f)
        any = !doku.at(f, 0).isEmpty();
    if (!any) return;

    // The entries of one designation and document code stand together, in their order.
    QVector<DokuArray::Entry> entries;
    for (int d = 0; d < doku.count(); ++d)
        entries << doku.entry(d);
    for (int i = 0; i < entries.size(); ++i) {
        int next = i + 1;
        for (int j = i + 1; j < entries.size(); ++j) {
            if (entries[j][Doku::DocCode] != entries[i][Doku::DocCode] ||
                entries[j][Doku::Base] != entries[i][Doku::Base])
                continue;
            if (j != next) entries.move(j, next);
            ++next;
        }
    }

    const Settings& s = b.settings;
    b.row += s.emptyRowsBeforeHeading(SpecSection::Documentation) + 1;
    b.table.set(b.row, SpecColNaim, SectionHeading(QStringLiteral("0")));
    b.row += 2;
    b.sectionWritten[0] = true;

    SharedLine line;
    for (int d = 0; d < entries.size(); ++d) {
        const DokuArray::Entry& e = entries[d];
        const DokuArray::Entry* previous = d > 0 ? &entries[d - 1] : nullptr;
        const bool same = previous && e[Doku::NaimLine] == (*previous)[Doku::NaimLine] &&
                          e[Doku::Suffix] == (*previous)[Doku::Suffix];
        const bool shares =
            PlaceEntry(b, previous, same, e[Doku::Execution],
                       s.emptyRowsBetweenRecords(SpecSection::Documentation), line,
                       [&](int x) { b.table.set(b.row, QuantityColumn(x), QStringLiteral("X")); });

        QString note = e[Doku::Note];
        const QString& format = e[Doku::Format];
        if (format.size() < 3) {
            b.table.set(b.row, SpecColFormat, format);
        } else {
            b.table.set(b.row, SpecColFormat, QStringLiteral("*)"));
            note = QStringLiteral("*) ") + format;
            if (!e[Doku::Note].isEmpty()) note += kCrLf + e[Doku::Note];
        }
        b.table.set(b.row, SpecColOboz,
                    ObozWithExecution(b.drawingBase, e[Doku::Suffix]) + u' ' + e[Doku::DocCode]);
        b.lineStart = b.row;
        WriteNameAndNote(e[Doku::NaimLine], note, b.row, b.table, SpecColNote, b.lastNameRow,
                         false);
        if (shares) b.row = std::max(b.row, line.end);
    }
}

void WriteKits(SpecRowsBuild& b, const KomtArray& komt)
{
    if (komt.at(Komt::Sect, 0).isEmpty()) return;
    const Settings& s = b.settings;
    b.row += s.emptyRowsBeforeHeading(SpecSection::Kits) + 1;
    b.table.set(b.row, SpecColNaim, SectionHeading(QStringLiteral("7")));
    b.row += 2;

    SharedLine line;
    for (int k = 0; k < komt.count(); ++k) {
        const KomtArray::Entry& e = komt.entry(k);
        const KomtArray::Entry* previous = k > 0 ? &komt.entry(k - 1) : nullptr;
        const bool same = previous && e[Komt::Naim] == (*previous)[Komt::Naim] &&
                          e[Komt::Oboz] == (*previous)[Komt::Oboz];
        const bool shares = PlaceEntry(
            b, previous, same, e[Komt::Execution], s.emptyRowsBetweenRecords(SpecSection::Kits),
            line, [&](int x) { b.table.set(b.row, QuantityColumn(x), e[Komt::Quantity]); });
        b.table.set(b.row, SpecColFormat, e[Komt::Format]);
        b.table.set(b.row, SpecColOboz, e[Komt::Oboz]);
        b.lineStart = b.row;
        WriteNameAndNote(e[Komt::Naim], e[Komt::Note], b.row, b.table, SpecColNote, b.lastNameRow,
                         false);
        if (shares) b.row = std::max(b.row, line.end);
    }
}

void WriteNotes(SpecRowsBuild& b, const NoteArray& arrNote)
{
    if (arrNote.isEmpty()) return;
    // The heading indents numbered lines; the section itself keeps them as the user wrote them,
    // so that each build starts from the same lines.
    NoteArray notes = arrNote;
    QString heading;
    int first = 0;
    NotesBlockHeading(heading, notes, notes.upperBound(), first);
    b.row += b.settings.emptyRowsBeforeNotes() + 1;
    b.table.set(b.row, SpecColOboz, QStringLiteral("   ") + heading);
    if (notes.count() > 1)
        for (int i = first; i < notes.count(); ++i)
            b.table.set(++b.row, SpecColOboz, notes.at(i));
}

// ---- Item sections --------------------------------------------------------------------------

void StartWiringGroup(SpecRowsBuild& b, const QString& document)
{
    b.row += 3;
    b.table.set(b.row, SpecColOboz, WiringHeading(document));
    b.counter += b.settings.itemsReserve(SpecSection::Wiring) + 1;
    b.sectionWritten.fill(false);
    ClearPreviousKeys(b);
    b.wiringDoc = document;
}

// The heading of section c (2 to 6) before its first record in the current group, and the
// item numbers kept free before it.
void StartSection(SpecRowsBuild& b, int c)
{
    const Settings& s = b.settings;
    const SpecSection section = SpecSection(c);
    if (c >= 4) WritePendingRefDes(b);
    b.counter -= s.itemsStep(section);
    bool itemSectionBefore = false;
    for (int before = 2; before < c; ++before)
        itemSectionBefore = itemSectionBefore || b.sectionWritten[size_t(before)];
    if (itemSectionBefore) b.counter += s.itemsReserve(section) + 1;
    if (!b.sectionWritten[0] && !itemSectionBefore)
        b.row += 2;
    else
        b.row += s.emptyRowsBeforeHeading(section) + 1;
    b.table.set(b.row, SpecColNaim, SectionHeading(QString::number(c)));
    b.row += 1 - s.emptyRowsBetweenRecords(section);
    b.sectionWritten[size_t(c)] = true;
}

// The first empty note cell at or below a row.
int FirstEmptyNote(const SpecRowsBuild& b, int from)
{
    int r = from;
    while (!b.table.text(r, SpecColNote).isEmpty())
        ++r;
    return r;
}

// The count of a run of components with one permitted substitute in the first line of the
// line's note that holds " шт.,".
void WriteSubstituteCount(SpecRowsBuild& b, const clsOccu& r)
{
    const bool counted = b.substituteRunEnd > 0 && b.i <= b.substituteRunEnd &&
                         b.substituteRunVarNumb == r.VarNumb &&
                         b.substituteRunPath == r.SubstitutePath;
    if (!counted) {
        b.substituteRunVarNumb = r.VarNumb;
        b.substituteRunPath = r.SubstitutePath;
        b.substituteRun.clear();
        int j = b.i;
        for (; j <= b.n; ++j) {
            const clsOccu& o = RecordAt(b, j);
            if (o.VarNumb != r.VarNumb) continue;
            if (!o.ThisDetachable || o.SubstitutePath != r.SubstitutePath) break;
            if (!IsExcludedLine(o.LineNew)) b.substituteRun.push_back(j);
        }
        b.substituteRunEnd = j - 1;
    }
    const int count = int(b.substituteRun.end() -
                          std::lower_bound(b.substituteRun.begin(), b.substituteRun.end(), b.i));
    if (count == 0) return;
    for (int row = b.lineStart;; ++row) {
        if (row > b.lineStart && (!Trim(b.table.text(row, SpecColItem)).isEmpty() ||
                                  b.table.text(row, SpecColNote).isEmpty()))
            break;
        if (b.table.text(row, SpecColNote).contains(kPiecesComma)) {
            b.table.set(row, SpecColNote, QString::number(count) + kPiecesComma);
            break;
        }
    }
}

// Mass and dimensions of a part with a drawing in the note rows of its line.
void WriteMassAndDimensions(SpecRowsBuild& b, const clsOccu& r)
{
    const Settings& s = b.settings;
    int last = b.row;
    int next = b.lineStart;
    auto put = [&](const QString& text) {
        const int row = FirstEmptyNote(b, next);
        b.table.set(row, SpecColNote, text);
        last = std::max(last, row);
        next = row + 1;
    };
    if (s.ViewDetaMass == u"1" && !r.Mass().isEmpty()) put(r.Mass());
    if (s.ViewDetaGeom == u"1") {
        struct Dimension {
            QString value;
            const char* label;
        };
        QVector<Dimension> dims;
        if (!r.Lenght().isEmpty()) dims.append({r.Lenght(), "L = "});
        if (!r.Width().isEmpty()) dims.append({r.Width(), "B = "});
        if (!r.Height().isEmpty()) dims.append({r.Height(), "H = "});
        for (int d = 0; d < dims.size(); ++d) {
            QString text = dims[d].value;
            if (s.FormatLBH == u"1") {
                text = QString::fromUtf8(dims[d].label) + text;
                if (s.LBHSpaces != u"1") text.remove(u' ');
            } else if (s.FormatLBH == u"0") {
                if (d == 0 && r.Width().isEmpty() && !r.Lenght().isEmpty())
                    text = QStringLiteral("L = ") + text;
                if (d + 1 < dims.size()) text += QStringLiteral(" X");
            }
            put(text);
        }
    }
    b.row = std::max({b.row, b.lastNameRow, last});
}

// The text with its first number replaced by another, the texts around it kept.
QString WithNumber(const QString& text, const QString& number)
{
    QString unit, before, after;
    if (clsFunc().ExtractRealNumber(text, unit, before, after).isEmpty()) return text;
    return before + number + after;
}

// The length (and width) of a part without a drawing in the last row of its name, and in its
// record's text, so that the name says what the part is cut to.
void DimensionsIntoName(SpecRowsBuild& b, clsOccu& r, const QString& clean)
{
    const clsFunc f;
    QString lengthUnit, widthUnit, before, after;
    const QString length = f.ExtractRealNumber(r.Lenght(), lengthUnit, before, after);
    const QString width = f.ExtractRealNumber(r.Width(), widthUnit, before, after);
    if (length.isEmpty()) return;
    lengthUnit.replace(u'm', QChar(0x043C));

    const QString old = b.table.text(b.lastNameRow, SpecColNaim);
    QString replaced;
    QString added;
    if (width.isEmpty()) {
        if (old.startsWith(u'L'))
            replaced = WithNumber(old, length);
        else
            added = QStringLiteral("L = ") + length +
                    (lengthUnit.isEmpty() ? QString() : u' ' + lengthUnit);
    } else {
        const int x = InStr(old, QStringLiteral(" X "), Qt::CaseInsensitive);
        if (x >= 2)
            replaced = WithNumber(Left(old, x - 1), length) + Mid(old, x, 3) +
                       WithNumber(Mid(old, x + 3), width);
        else
            added = length + QStringLiteral(" X ") + width;
    }

    if (added.isEmpty()) {
        b.table.set(b.lastNameRow, SpecColNaim, replaced);
        if (const int p = int(r.LineNew.indexOf(old)); p >= 0 && !old.isEmpty())
            r.LineNew.replace(p, old.size(), replaced);
        return;
    }
    b.table.set(++b.lastNameRow, SpecColNaim, added);
    b.row = std::max(b.row, b.lastNameRow);
    // After the name, before the additions the record's text carries (its note in brackets,
    // its instance tail), which stay.
    if (const int p = int(r.LineNew.indexOf(clean)); p >= 0 && !clean.isEmpty())
        r.LineNew.insert(p + clean.size(), u' ' + added);
    else
        r.LineNew = clean + u' ' + added;
}

// A record of section "2" (assembly units) or "3" (parts): a new line, or the record joined to
// the line before when designation and bracket text are those of that line.
void AssemblyOrPartLine(SpecRowsBuild& b, int c)
{
    const Settings& s = b.settings;
    clsOccu& r = b.record();

    QString brace, bracket, blank;
    const QString clean = b.lineParts.split(r.LineNew, brace, bracket, blank);
    if (r.ThisSubstitute) bracket = Trim(r.SubstitutePrim());
    QString oboz, naim;
    if (const int p = InStr(clean, QStringLiteral(" ")); p > 0) {
        oboz = Left(clean, p - 1);
        naim = Trim(Mid(clean, p + 1));
    } else {
        oboz = clean;
        naim = QStringLiteral("?");
    }

    const QString bracketTail = bracket.isEmpty() ? QString() : kCrLf + bracket;
    QString note;
    if (r.ThisDetachable) {
        note = kSubstituteLines + bracketTail;
        b.quantity.clear();
        r.SubstitutePozi(QString());
    } else if (r.ThisSubstitute) {
        note = b.quantity + kSubstituteLines + bracketTail;
        b.quantity.clear();
        r.DetachablePozi(QString());
    } else {
        note = bracket;
    }
    if (!b.refText.isEmpty()) note = b.refText + kCrLf + bracket;

    const bool noDrawing = c == 3 && MadeWithoutDrawing(naim);

    if (oboz == b.prevOboz && bracket == b.prevNote) {
        QString& cell = b.table.cell(b.lineStart, b.execColumn);
        bool joined = true;
        if (cell.isEmpty()) {
            cell = b.quantity;
        } else if (!b.quantity.isEmpty()) {
            QString sum;
            if (SumWholeQuantities(cell, b.quantity, sum)) {
                cell = sum;
            } else {
                QString check;
                b.quantityNotNumber(SumWholeQuantities(b.quantity, QString(), check) ? cell
                                                                                     : b.quantity);
                joined = false;
            }
        }
        if (joined) {
            AppendRefDes(b, r.RefDes);
            if (noDrawing && s.MassForDetaLessDrawing == u"2") {
                QString unit, cellUnit;
                const float mass = NumberAndUnit(r.Mass(), unit);
                const QString lineMass = b.table.text(b.lineStart, SpecColNote);
                const float sum = mass + NumberAndUnit(lineMass, cellUnit);
                if (unit.isEmpty()) unit = cellUnit;
                b.table.set(b.lineStart, SpecColNote, rt::CStrSingle(sum) + u' ' + unit);
            }
            return;
        }
    }

    WritePendingRefDes(b);
    b.pendingRefDes = r.RefDes;
    if (!r.ForWiring() && r.SeeItemIndex > 0) note = kSeeItem + kCrLf + note;
    if (s.MarkSymbols && s.FindPartDraw) {
        QString designation = oboz, base, suffix, code;
        SplitOboz(designation, base, suffix, code);
        if (base != b.symbolBase) {
            if (s.MarkSymbolsType == u"0") {
                note = NoteWithOriginSymbol(r, b.project, note);
            } else if (s.MarkSymbolsType == u"1") {
                const QString obozDoc = ctx().AttDoc ? ctx().AttDoc->aOboz() : QString();
                note = NoteWithUseSymbol(oboz, obozDoc, note);
            }
            b.symbolBase = base;
        }
    }

    b.row += s.emptyRowsBetweenRecords(SpecSection(c)) + 1;
    b.lineStart = b.row;
    if (oboz != b.prevOboz) {
        const bool keep = r.PoziAsPrev == u"1" && !b.firstOfSection;
        b.itemNumber = PreliminaryItemNumber(naim, b.counter, s.itemsStep(SpecSection(c)), keep);
        if (!b.refText.isEmpty())
            CompleteSeeItemNote(b.table, b.lineStart, b.refText, b.itemNumber);
    }

    QString format;
    const QString noteAsMarked = note;
    if (c == 2) {
        format = QStringLiteral("A4");
    } else if (noDrawing) {
        format = QStringLiteral("БЧ");
        note.clear();
    } else if (s.FindPartDraw) {
        format = r.DrawSize();
    }
    b.table.set(b.lineStart, SpecColFormat, format);
    b.table.set(b.lineStart, SpecColItem, b.itemNumber + ItemChangeMarker(r, b.itemNumber));
    b.table.set(b.lineStart, SpecColOboz, oboz);
    b.table.set(b.lineStart, b.execColumn, b.quantity);
    WriteNameAndNote(naim, note, b.row, b.table, SpecColNote, b.lastNameRow, false);

    if (r.ThisDetachable) WriteSubstituteCount(b, r);
    if (c == 3 && !noDrawing) {
        WriteMassAndDimensions(b, r);
    } else if (noDrawing) {
        if (IsSymbolText(noteAsMarked))
            b.table.set(b.lineStart, SpecColFormat, QStringLiteral("??"));
        else if (s.MassForDetaLessDrawing == u"1" || s.MassForDetaLessDrawing == u"2")
            b.table.set(b.lineStart, SpecColNote, r.Mass());
        DimensionsIntoName(b, r, clean);
    }

    b.prevOboz = oboz;
    b.prevNaim = naim;
    b.prevNote = bracket;
    b.prevNamePart.clear();
    b.prevSizePart.clear();
    b.prevDocPart.clear();
}

void WalkRecords(SpecRowsBuild& b)
{
    for (b.i = 1; b.i <= b.n; ++b.i) {
        // The records lie apart in memory and the walk waits mostly on loading them: ask for
        // the places read below a few records ahead (the item number to the execution, the
        // wiring fields, the section at the record's end), then for the line's text.
        if (b.i + 8 <= b.n && b.occu[size_t(b.i + 8)]) {
            const clsOccu* ahead = b.occu[size_t(b.i + 8)].get();
            __builtin_prefetch(&ahead->POZI);
            __builtin_prefetch(&ahead->LineNew);
            __builtin_prefetch(&ahead->VarNumb);
            __builtin_prefetch(&ahead->ObozForWiring);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
        }
        if (b.i + 4 <= b.n && b.occu[size_t(b.i + 4)])
            __builtin_prefetch(b.occu[size_t(b.i + 4)]->LineNew.constData());
        clsOccu& r = RecordAt(b, b.i);
        r.POZI.clear();
        if (IsExcludedLine(r.LineNew)) continue;
        // Records of one execution stand together: the last one's execution is tried first.
        if (!b.executionKnown || r.VarNumb != b.executionVarNumb) {
            b.executionVarNumb = r.VarNumb;
            b.execution = ExecutionOf(b.executions, r.VarNumb);
            b.executionKnown = true;
        }
        const int execution = b.execution;
        if (execution < 0) {
            b.executionNotLoaded();
            continue;
        }
        b.execColumn = QuantityColumn(execution);
        b.quantity = r.PartOfBoughtArticle > 0 ? QStringLiteral("0") : r.Pieces;
        if (r.ThisSubstitute) b.substitutesSeen = true;

        b.refText.clear();
        if (r.ForWiring()) {
            if (r.SeeItemIndex > 0) b.refText = kSeeItem + RecordAt(b, r.SeeItemIndex).POZI;
            if (r.ObozForWiring != b.wiringDoc) StartWiringGroup(b, r.ObozForWiring);
        }

        b.nextNaim.clear();
        b.nextVarNumb.clear();
        const clsOccu* next = b.i < b.n ? &RecordAt(b, b.i + 1) : nullptr;
        if (next) b.nextVarNumb = next->VarNumb;

        const QString sect = r.Sect();
        const int c = sect.size() == 1 ? sect.at(0).digitValue() : -1;
        if (c < 2 || c > 6) {
            WritePendingRefDes(b);
            continue;
        }
        // The name part, as the sorts of the fill have just split it: only a line of materials
        // asks whether the next record adds to its quantity.
        if (next && c == 6) b.nextNaim = OccuNamePart(*next);
        b.firstOfSection = !b.sectionWritten[size_t(c)];
        if (b.firstOfSection) StartSection(b, c);
        switch (c) {
        case 2:
        case 3:
            AssemblyOrPartLine(b, c);
            break;
        case 4:
            SpecStandardItemLine(b);
            break;
        case 5:
            SpecOtherItemLine(b);
            break;
        default:
            SpecMaterialLine(b);
            break;
        }
        r.POZI = b.itemNumber;
    }
    WritePendingRefDes(b);
    FromItemCorrection(b.table, b.row);
    if (b.substitutesSeen) DetachableSubstitutePrimCorrection(b.table, b.row);
}

} // namespace

bool ArraySpBFromOccu(SpecRowsTable& arrSpB, DokuArray& arrDoku, KomtArray& arrKomt,
                      NoteArray& arrNote, const Settings& settings)
{
    ExecutionsTable& executions = TheExecutions();
    SpecRowsBuild b(arrSpB, ctx().OccuArray, executions, settings);
    const bool built = CatchFailure(FailureReport(QStringLiteral("ArraySpBFromOccu ")), [&] {
        if (!Prepare(b, arrDoku, arrKomt)) return;
        WriteDocuments(b, arrDoku);
        WalkRecords(b);
        WriteKits(b, arrKomt);
        WriteNotes(b, arrNote);
    });
    if (!built) {
        // No view of the specification may pass a part of it for the whole.
        arrSpB.reset(1, SpecRowsLastColumn(executions.count()) + 1);
        return false;
    }
    if (!b.problems.isEmpty()) ProgramMsgBox(b.problems.join(kCrLf));
    return true;
}

} // namespace velto
