// The two passes between rows table B and sheet array A: the item list read out of table B line by
// line and sheet array A written from it.

#include "specification/SpecSheetLines.h"

#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "specification/SpecItemNames.h"
#include "specification/SpecLineWriters.h"

#include <QHash>
#include <algorithm>

namespace velto {

using rt::IsBlank;
using rt::Trim;

namespace {

using rt::kCrLf;

// The candidate stands in the heading as a word run: after a blank, and followed by a blank
// or the heading's end. Compared literally: names hold characters such as "#" and "[".
bool StandsInHeading(const QString& candidate, const QString& heading)
{
    if (candidate.isEmpty()) return false;
    const QString word = u' ' + candidate;
    return heading.contains(word + u' ') || heading.endsWith(word);
}

// The plural of a kind from the names catalogue; the kind itself without a database.
QString PluralOf(const QString& kind)
{
    const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB;
    return db ? db->OneToMany(kind) : kind;
}

} // namespace

int ItemListLastRow(const SpecItemList& list)
{
    // The list is made with many more rows than it fills: the table passes its empty rows over.
    return list.lastFilledRow();
}

void ReadLineHead(const SpecRowsTable& table, int row, int lastColumn, QString& item, QString& name,
                  bool& hasQuantity, QString& note)
{
    item = table.text(row, SpecColItem);
    name = table.text(row, SpecColNaim);
    note = table.text(row, SpecColNote);
    hasQuantity = false;
    for (int c = SpecColFirstQuantity; c <= lastColumn && !hasQuantity; ++c)
        if (c != SpecColNote && !table.text(row, c).isEmpty()) hasQuantity = true;
}

QString JoinContinuationRows(const SpecRowsTable& table, int& row, QString& joinedNote, int lastRow,
                             QString& linedName, QString& firstNote)
{
    QString name = table.text(row, SpecColNaim);
    linedName = name;
    firstNote = table.text(row, SpecColNote);
    joinedNote = firstNote;
    while (row + 1 <= lastRow) {
        const int next = row + 1;
        if (!IsBlank(table.text(next, SpecColItem)) || !table.text(next, SpecColFormat).isEmpty() ||
            !table.text(next, SpecColZone).isEmpty() || !table.text(next, SpecColOboz).isEmpty() ||
            !table.text(next, SpecColFirstQuantity).isEmpty())
            break;
        const QString nextName = table.text(next, SpecColNaim);
        const QString nextNote = table.text(next, SpecColNote);
        if (nextName.isEmpty() && nextNote.isEmpty()) break;
        row = next;
        if (!nextName.isEmpty()) {
            name += u' ' + nextName;
            linedName += kCrLf + nextName;
        }
        if (!nextNote.isEmpty()) joinedNote += kCrLf + nextNote;
    }
    return name;
}

QString SharedNameStem(const QString& name, const QString& heading)
{
    const int blank = int(name.indexOf(u' '));
    if (blank < 0 || !StandsInHeading(name.left(blank), heading)) return QString();
    const int firstDash = int(name.indexOf(u'-'));
    if (firstDash < 0) return QString();
    const QString stem = name.left(firstDash);
    if (!StandsInHeading(stem, heading)) return QString();
    const int secondDash = int(name.indexOf(u'-', firstDash + 1));
    if (secondDash >= 0 && StandsInHeading(name.left(secondDash), heading))
        return name.left(secondDash);
    return stem;
}

void FreeRowAfterGap(const SpecSheetArray& sheet, int& row)
{
    if (row == 0) {
        row = 1;
        return;
    }
    // The designation column counts too: the wiring heading stands there alone, and a heading
    // put in its row would write over it.
    auto filled = [&](int r) {
        return !sheet.text(r, SpecColOboz).isEmpty() || !sheet.text(r, SpecColNaim).isEmpty() ||
               !sheet.text(r, SheetColNote).isEmpty();
    };
    while (filled(row) || filled(row - 1))
        ++row;
}

SheetGroupLookAhead::SheetGroupLookAhead(const SpecItemList& list, int lastItemRow)
{
    const int count = std::max(lastItemRow + 1, 0);
    m_parts.resize(count);
    m_decider.fill(-1, count);
    // Items of one name stand in every execution: each name is split once.
    QHash<QString, int> splitAt;
    for (int k = 0; k < count; ++k) {
        Parts& p = m_parts[k];
        const QString name = list.text(k, ItemNaim);
        if (const auto it = splitAt.constFind(name); it != splitAt.cend()) {
            p = m_parts[*it];
            continue;
        }
        p.sizePart = SplitStandardName(name, p.namePart, p.docPart);
        splitAt.insert(name, k);
    }
    // Per execution, walking up: the nearest following item with a known kind, and the nearest
    // one after it with another name.
    struct Following {
        int first = -1;
        int otherName = -1;
    };
    QHash<QString, Following> following;
    for (int k = count - 1; k >= 0; --k) {
        const QString name = list.text(k, ItemNaim);
        Following& f = following[list.text(k, ItemExecution)];
        const int decider =
            f.first >= 0 && list.text(f.first, ItemNaim) != name ? f.first : f.otherName;
        m_decider[k] = decider;
        if (!m_parts.at(k).namePart.isEmpty()) {
            f.otherName = decider;
            f.first = k;
        }
    }
}

void SheetGroupLine(SpecSheetArray& sheet, int& row, const SpecItemList& list, int k,
                    int lastItemRow, SheetGroupState& group, int emptyRows, bool material)
{
    static const QString blankFor = QStringLiteral("(Заготовка для");
    const QString name = list.text(k, ItemNaim);
    const SheetGroupLookAhead* lookAhead = group.lookAhead;
    QString namePart, docPart, sizePart;
    if (lookAhead) {
        const SheetGroupLookAhead::Parts& p = lookAhead->parts(k);
        namePart = p.namePart;
        sizePart = p.sizePart;
        docPart = p.docPart;
    } else {
        sizePart = SplitStandardName(name, namePart, docPart);
    }

    if (group.open && docPart == group.docPart && namePart == group.namePart) {
        // Members of a group stand without empty rows between them.
        row += 1;
    } else {
        const bool justClosed = group.open;
        group.open = false;
        if (justClosed && emptyRows == 0) row += 1;
        row += emptyRows + 1;
        // The next item of the same execution with another name decides whether a group opens.
        if (lookAhead) {
            const int j = lookAhead->decider(k);
            if (j >= 0 && j <= lastItemRow) {
                const SheetGroupLookAhead::Parts& p = lookAhead->parts(j);
                group.open = p.namePart == namePart && p.docPart == docPart &&
                             !list.text(j, ItemNaim).contains(blankFor);
            }
        }
        const QString execution = list.text(k, ItemExecution);
        for (int j = k + 1; !lookAhead && j <= lastItemRow; ++j) {
            if (list.text(j, ItemExecution) != execution) continue;
            const QString other = list.text(j, ItemNaim);
            if (other == name) continue;
            QString otherName, otherDoc;
            SplitStandardName(other, otherName, otherDoc);
            if (otherName.isEmpty()) continue;
            group.open = otherName == namePart && otherDoc == docPart && !other.contains(blankFor);
            break;
        }
        if (group.open) {
            if (emptyRows == 0 && !sheet.text(row - 1, SpecColNaim).isEmpty()) row += 1;
            const QString heading =
                Trim((material ? namePart : PluralOf(namePart)) + u' ' + docPart);
            int lastNameRow = row;
            WriteNameAndNote(heading, QString(), row, sheet, SheetColNote, lastNameRow, false);
            row += 1;
        }
    }

    sheet.set(row, SpecColItem, list.text(k, ItemPozi));
    sheet.set(row, SpecColOboz, list.text(k, ItemOboz));
    sheet.set(row, SheetColQuantity, list.text(k, ItemQuantity));
    int lastNameRow = row;
    WriteNameAndNote(group.open ? sizePart : name, list.text(k, ItemNote), row, sheet, SheetColNote,
                     lastNameRow, material);

    group.name = name;
    group.namePart = namePart;
    group.sizePart = sizePart;
    group.docPart = docPart;
}

} // namespace velto
