// The component commands of the specification window as plain rules over the record array: virtual
// records, name groups, substitutes, blanks and quantities.

#include "ui/specification/SpecCommandRules.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Text.h"
#include "specification/SpecLookup.h"
#include "ui/specification/SpecInclusion.h"

#include <algorithm>

namespace velto {

namespace {

// Works out what the component commands do to the record array, leaving questions and display to
// the caller. Indexes count from 1: slot 0 is skipped by each scan, and a kept index of 0 means no
// record. The blank rules read the array and return a new line with its paths, while removing a
// substitute and moving a name group rewrite the array itself. After a removal the indexes that
// records keep of one another are renumbered, so they must be valid on entry. A virtual component
// is recognised by the text below in its file name, which the identifier functions search for and
// the fill function writes.
const QString kVirtualFile = QStringLiteral("<Virtual Component>");

// The highest record index. An array with slot 0 alone gives 0 and an empty one gives -1, so loops
// from 1 do not start and range checks refuse any index.
int cmdLast(const OccuRecords& records)
{
    return int(records.size()) - 1;
}

// An item number that is one: it holds a digit other than zero.
bool cmdNumbered(const QString& pozi)
{
    // "05" and "3а" pass on their first digit from 1 to 9; "0", "00" and an empty text do not.
    for (const QChar c : pozi)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return true;
    return false;
}

// The records of the execution a blank can be for: parts with an item number.
bool cmdPartOfExecution(const clsOccu& o, const QString& execution)
{
    return o.VarNumb == execution && o.Sect() == QLatin1String("3") && cmdNumbered(o.POZI);
}

// Takes out the plain blank only; tabs and other white space stay.
QString cmdWithoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

// ---- Blank for ------------------------------------------------------------------------------

QString SpecZagotItemList(const OccuRecords& records, int blank, const QString& execution)
{
    // Tested before the array is read, so a stale or zero selection gives an empty list.
    if (blank < 1 || blank > cmdLast(records)) return QString();
    const clsOccu& z = *records[size_t(blank)];
    const QStringList finished = z.FinishedPaths();
    // value(0) is empty for a list without entries too, so no paths and an empty first path both
    // end here.
    if (finished.value(0).isEmpty()) return QString();
    QString list;
    for (int i = 1; i <= cmdLast(records); ++i) {
        if (i == blank) continue;
        const clsOccu& o = *records[size_t(i)];
        if (!cmdPartOfExecution(o, execution) || o.FullFileName.isEmpty()) continue;
        const bool made = std::any_of(finished.begin(), finished.end(), [&](const QString& p) {
            return p.compare(o.FullFileName, Qt::CaseInsensitive) == 0;
        });
        if (!made) continue;
        if (list.isEmpty())
            list = o.POZI;
        else if (!list.split(QStringLiteral(", ")).contains(o.POZI))
            list += QStringLiteral(", ") + o.POZI;
    }
    return list;
}

QStringList SpecZagotAnswerNumbers(const QString& answer)
{
    const clsFunc f;
    QStringList pieces = answer.split(QLatin1Char(','));
    for (QString& piece : pieces) {
        // An empty piece keeps its place, so "5,,7" gives three entries. It matches no part, since
        // a part's item number must hold a digit.
        if (piece.isEmpty()) continue;
        QString before, after;
        piece = f.ExtractNaturalNumber(piece, before, after);
    }
    return pieces;
}

// The order counts: "5,7" equals an offered "5, 7", but "7, 5" is a change.
bool SpecZagotAnswerUnchanged(const QString& answer, const QString& offered)
{
    return cmdWithoutBlanks(answer).compare(cmdWithoutBlanks(offered), Qt::CaseInsensitive) == 0;
}

QString SpecZagotForLine(const QString& namePart, const QStringList& firstWords,
                         const QString& bracketPart, const QString& tail)
{
    // Name "Плита" with the words "Вал" and "Ось" gives "Плита (Заготовка для Вал, Ось)". The tail
    // is appended with nothing between, so it must bring its own separator.
    QString line = namePart + QStringLiteral(" (Заготовка для ") +
                   firstWords.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!bracketPart.isEmpty()) line += QStringLiteral(" [") + bracketPart + QLatin1Char(']');
    return line + tail;
}

SpecZagotChange SpecZagotFor(const OccuRecords& records, int blank, const QString& execution,
                             const QString& answer)
{
    SpecZagotChange change;
    if (blank < 1 || blank > cmdLast(records)) return change;
    const QString old = records[size_t(blank)]->LineNew;
    // Set before the answer is looked at, so that numbers matching no part hand back the line
    // unchanged. Only an index out of range returns an empty line.
    change.line = old;
    QString brace, bracket, blankPart, tail;
    const QString name = SplitNaim(old, brace, bracket, blankPart, tail);
    // The command names the parts; whether the record is in the specification stays as it was.
    const QString mark = old.startsWith(kSpecExclusionMark) ? kSpecExclusionMark : QString();
    // The bracket part and the tail go as well as the named parts; zagot stays false and paths
    // keeps its single empty entry.
    if (answer.isEmpty()) {
        change.line = mark + name;
        return change;
    }
    const QStringList numbers = SpecZagotAnswerNumbers(answer);
    QStringList paths, words;
    for (int i = 1; i <= cmdLast(records); ++i) {
        if (i == blank) continue;
        const clsOccu& o = *records[size_t(i)];
        // The numbers are compared as text. A file already taken is passed over, so a part
        // standing in several records adds one path and one word.
        if (!cmdPartOfExecution(o, execution) || !numbers.contains(o.POZI) ||
            o.FullFileName.isEmpty() || paths.contains(o.FullFileName))
            continue;
        paths << o.FullFileName;
        QString b, k, z, c;
        const QString partName = SplitNaim(o.LineNew, b, k, z, c);
        const qsizetype space = partName.indexOf(QLatin1Char(' '));
        // "Вал ведущий" adds "Вал"; a name without a blank is added whole. Words are not checked
        // for repeats, so two files can give "Вал, Вал", and each word keeps the position of its
        // path.
        words << (space < 0 ? partName : partName.left(space));
    }
    if (paths.isEmpty()) return change;
    change.line = mark + SpecZagotForLine(name, words, bracket, tail);
    change.zagot = true;
    change.paths = paths;
    return change;
}

// ---- Change of quantity ---------------------------------------------------------------------

SpecQuantityKind SpecQuantityKindOf(const QString& iconKey)
{
    static const QStringList products = {QStringLiteral("lnsbor"), QStringLiteral("lndeta"),
                                         QStringLiteral("lnstan"), QStringLiteral("lnprch"),
                                         QStringLiteral("vcsbor"), QStringLiteral("vcdeta"),
                                         QStringLiteral("vcstan"), QStringLiteral("vcprch")};
    // The keys are matched exactly, letter case included; a new icon key is refused until it is
    // listed here.
    if (products.contains(iconKey)) return SpecQuantityKind::Product;
    if (iconKey == QLatin1String("lnmate") || iconKey == QLatin1String("vcmate"))
        return SpecQuantityKind::Material;
    return SpecQuantityKind::Refused;
}

// Exactly one field of the reply is filled: the value on success, the message on refusal. Text
// after the number is dropped.
SpecQuantityReply SpecPiecesOfAnswer(const QString& answer)
{
    const clsFunc f;
    QString before, after;
    const QString number = f.ExtractNaturalNumber(answer, before, after);
    if (number.isEmpty())
        return {QString(), QStringLiteral("Для указания количества используйте натуральное число")};
    return {number, QString()};
}

// The checks run from number to unit, so the message names the first thing wanting: an answer
// without a number gets the first, a number alone the second, and a unit that IsUnitText does not
// accept the third.
SpecQuantityReply SpecMaterialOfAnswer(const QString& answer)
{
    QString unit;
    const QString number = SpecTypedMaterialNumber(answer, unit);
    if (number.isEmpty())
        return {QString(), QStringLiteral("Пожалуйста, задайте колчество вещественным числом")};
    if (unit.isEmpty()) return {QString(), QStringLiteral("Пожалуйста, укажите единицу измерения")};
    if (!IsUnitText(unit))
        return {QString(), QStringLiteral("Пожалуйста, укажите ЕДИНИЦУ измерения")};
    return {number + QLatin1Char(' ') + unit, QString()};
}

// ---- Permitted substitutes ------------------------------------------------------------------

SpecSubstituteRemoval SpecRemoveSubstitute(OccuRecords& records, int selected,
                                           const QString& execution)
{
    SpecSubstituteRemoval result;
    if (selected < 1 || selected > cmdLast(records)) return result;
    const clsOccu& chosen = *records[size_t(selected)];
    QString replaced;
    int working = 0;
    // Either end of the pair may be selected. A record that has a substitute is worked from
    // directly; a substitute leads back through the path of the record it replaces.
    if (chosen.ThisDetachable) {
        replaced = chosen.FullFileName;
        working = selected;
    } else if (chosen.ThisSubstitute) {
        replaced = chosen.DetachablePath();
        // The test of working in the loop condition ends the search at the first matching record.
        for (int i = 1; i <= cmdLast(records) && working == 0; ++i) {
            const clsOccu& o = *records[size_t(i)];
            if (o.VarNumb == execution && o.ThisDetachable && o.FullFileName == replaced)
                working = i;
        }
    }
    if (working == 0) return result;
    // This index counts in the array as it stood on entry, before the removed records close up.
    result.working = working;
    const clsOccu& w = *records[size_t(working)];
    // Zero stands for not found in the tests below, so all three start at 0. They are looked up
    // before any flag is cleared or record moved.
    int blank = 0, substitute = 0, substituteBlank = 0;
    ZagotOrSubstituteChange(records, working, execution, w.Sect(), SpecNamePart(w.LineNew), blank,
                            substitute, substituteBlank);
    // The same file can stand in several records of the execution, and each of them loses the
    // substitute, not just the working one.
    for (int i = 1; i <= cmdLast(records); ++i) {
        clsOccu& o = *records[size_t(i)];
        if (o.VarNumb == execution && o.ThisDetachable && o.FullFileName == replaced) {
            o.ThisDetachable = false;
            o.SubstitutePath.clear();
        }
    }
    if (blank > 0) records[size_t(blank)]->ThisDetachable = false;

    // The array closes up; every index a record keeps follows its record.
    std::vector<bool> gone(records.size(), false);
    // Marking instead of erasing at once keeps both indexes valid, and an index given twice still
    // removes one record.
    for (int i : {substitute, substituteBlank})
        if (i > 0) gone[size_t(i)] = true;
    // Maps old index to new: with slots 0 to 5 and record 3 removed, 4 becomes 3 and 5 becomes 4.
    std::vector<std::int32_t> moved(records.size(), 0);
    OccuRecords kept;
    kept.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (gone[i]) continue;
        moved[i] = std::int32_t(kept.size());
        kept.push_back(records[i]);
    }
    result.removed = int(records.size() - kept.size());
    // Nothing left the array, so no index needs to follow; the flags cleared above stay cleared.
    if (result.removed == 0) return result;
    auto follow = [&](std::int32_t& index) {
        // Zero, negative and out-of-range values name no record and are left as they are; this
        // also guards the two lookups below.
        if (index < 1 || size_t(index) >= moved.size()) return;
        index = gone[size_t(index)] ? 0 : moved[size_t(index)];
    };
    // Slot 0 is carried over but not read. The records are shared, so the new indexes show at once
    // to whoever else holds them.
    for (size_t i = 1; i < kept.size(); ++i) {
        clsOccu& o = *kept[i];
        follow(o.OccuID);
        follow(o.ZagotID);
        follow(o.SubstituteID);
        follow(o.DetachableID);
        follow(o.SeeItemIndex);
    }
    records.swap(kept);
    return result;
}

// ---- Manual order ---------------------------------------------------------------------------

int SpecMoveNameGroup(OccuRecords& records, int record, bool down)
{
    const int last = cmdLast(records);
    if (record < 1 || record > last) return 0;
    const clsOccu& o = *records[size_t(record)];
    const QString section = o.Sect();
    const QString name = SpecCleanName(o.LineNew);
    auto nameOf = [&](int i) { return SpecCleanName(records[size_t(i)]->LineNew); };
    int sectionFirst = 0, sectionLast = 0, groupFirst = 0, groupLast = 0;
    // One pass finds the first and last index of both the section and the group; the checks below
    // then tell whether those spans can be trusted as blocks.
    for (int i = 1; i <= last; ++i) {
        const clsOccu& r = *records[size_t(i)];
        if (r.Sect() == section) {
            if (sectionFirst == 0) sectionFirst = i;
            sectionLast = i;
        }
        if (SpecCleanName(r.LineNew) == name) {
            if (groupFirst == 0) groupFirst = i;
            groupLast = i;
        }
    }
    // A group that is not all together, or not inside its section, stays where it is.
    for (int i = groupFirst; i <= groupLast; ++i)
        if (nameOf(i) != name) return 0;
    // Name groups are gathered across all sections, so a name that also occurs outside the
    // section's span stops the move here.
    if (groupFirst < sectionFirst || groupLast > sectionLast) return 0;
    const int size = groupLast - groupFirst + 1;
    if (!down) {
        if (groupFirst == sectionFirst) return 0;
        const QString before = nameOf(groupFirst - 1);
        int first = groupFirst - 1;
        // Walks to the start of the neighbouring group so that it is passed whole; the bound keeps
        // slot 0 out. With names A, A, B, B and B moving up, first becomes 1 and the group lands
        // on 1 and 2.
        while (first > 1 && nameOf(first - 1) == before)
            --first;
        OccuBlockMoveUp(records, size, first, groupFirst - 1);
        return first;
    }
    if (groupLast == sectionLast) return 0;
    const QString after = nameOf(groupLast + 1);
    int end = groupLast + 1;
    // With names A, A, B, B, B and A moving down, end becomes 5. The group lands on 4 and 5, and
    // the returned 5 is its new last record.
    while (end < last && nameOf(end + 1) == after)
        ++end;
    OccuBlockMoveDown(records, size, groupLast + 1, end);
    return end;
}

// ---- Virtual components ---------------------------------------------------------------------

QString SpecVirtualIdentifier(const clsOccu& o)
{
    // The text is looked for anywhere in the file name, and whatever stands before it is ignored.
    const qsizetype at = o.FileName.indexOf(kVirtualFile);
    if (at < 0) return QString();
    return rt::Trim(o.FileName.mid(at + kVirtualFile.size()));
}

QString SpecNextVirtualIdentifier(const OccuRecords& records, const QString& execution)
{
    QStringList taken;
    for (int i = 1; i <= cmdLast(records); ++i) {
        const clsOccu& o = *records[size_t(i)];
        if (o.VarNumb == execution && o.FileName.contains(kVirtualFile))
            taken << SpecVirtualIdentifier(o);
    }
    // Gaps are used again: with "1" and "3" taken the result is "2". Identifiers are compared as
    // text, so "01" does not take 1. The loop ends because the taken list is finite.
    for (int n = 1;; ++n)
        if (!taken.contains(QString::number(n))) return QString::number(n);
}

// The file name is built so that SpecVirtualIdentifier reads the identifier back: "3" is stored as
// "<Virtual Component> 3". The index must be the record's own slot, since SpecRemoveSubstitute
// renumbers OccuID as an array index.
void SpecFillVirtualRecord(clsOccu& o, const QString& name, const QString& identifier, int index,
                           const QString& code, const QString& number, const QString& litera)
{
    o.ThisVirtComp = true;
    o.FileName = kVirtualFile + QLatin1Char(' ') + identifier;
    o.LineNew = o.LineOld = name;
    o.Pieces = QStringLiteral("1");
    o.OccuID = index;
    o.VarCode = code;
    o.VarNumb = number;
    o.VarLite(litera);
    // A record in section "9" is not taken as a part a blank can be for, which needs section "3".
    o.Sect(QStringLiteral("9"));
}

} // namespace velto
