// The inclusion of the component records in the specification and their assignment to sections,
// with names, quantities and the rows kept.

#include "ui/specification/SpecInclusion.h"

#include "cad/clsOccu.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "specification/SpecLookup.h"
#include "specification/SpecNames.h"

#include <cmath>

namespace velto {

namespace {

// Applies the inclusion rules to a shared record array whose entries count from 1, so that index 0
// can mean "none". The mark in front of a record's line is the inclusion state: IncludeExclude
// writes it, CountInToSpec counts by it, and ZagotOrSubstituteChange carries that count to the
// blank and the substitute. SpecAssignSection joins these steps, rewriting the lines first and
// letting the dependent records follow afterwards. The remaining functions are plain rules for
// list rows and typed quantities.
int inclLast(const OccuRecords& records)
{
    // An empty array gives -1, so the loops counting up from 1 do not run and the range checks
    // reject every index.
    return int(records.size()) - 1;
}

bool inclPartSection(const QString& s)
{
    return s == QLatin1String("2") || s == QLatin1String("3");
}

// The first record of the execution whose file is `path`, 0 for none.
int inclRecordOfFile(const OccuRecords& records, const QString& execution, const QString& path)
{
    // Without this, an empty path would match the first record of the execution that has no file
    // name.
    if (path.isEmpty()) return 0;
    for (int i = 1; i <= inclLast(records); ++i) {
        const clsOccu& o = *records[size_t(i)];
        if (o.VarNumb == execution && o.FullFileName == path) return i;
    }
    return 0;
}

void inclFollow(clsOccu& o, int count, bool include)
{
    // The pieces are written even when the record is excluded, so an excluded follower can still
    // carry a count, "0" included.
    o.Pieces = QString::number(count);
    IncludeExclude(o.LineNew, include, o.LineNew);
}

} // namespace

// Groups and compact rows compare this name part, while SpecAssignSection picks the records to
// move by SpecCleanName; the two keys are not interchangeable.
QString SpecNamePart(const QString& line)
{
    QString brace, bracket, blank;
    return OccuNameParts(line, brace, bracket, blank);
}

QString SpecCleanName(const QString& line)
{
    QString brace, bracket, blank, colon;
    return SplitNaim(line, brace, bracket, blank, colon);
}

void IncludeExclude(const QString& text, bool include, QString& result)
{
    // Works on a copy, because inclFollow passes the same string as text and result.
    QString t = text;
    if (include) {
        // Repeats until no mark leads: "— —Вал" loses "— " in the first round and "—" in the
        // second, leaving "Вал". Blanks in front of a text without a mark stay.
        while (t.startsWith(kSpecExclusionMark)) {
            t.remove(0, kSpecExclusionMark.size());
            qsizetype blanks = 0;
            while (blanks < t.size() && t.at(blanks) == QLatin1Char(' '))
                ++blanks;
            t.remove(0, blanks);
        }
    } else if (!t.startsWith(kSpecExclusionMark)) {
        t.prepend(kSpecExclusionMark);
    }
    result = t;
}

void CountInToSpec(const OccuRecords& records, int k, const QString& execution,
                   const QString& namePart, int& size, int& included)
{
    size = included = 0;
    const int last = inclLast(records);
    // Returns false at the first record of another execution or name, which ends the walk in that
    // direction; equal records beyond a gap are therefore not counted.
    auto counts = [&](int i) {
        const clsOccu& o = *records[size_t(i)];
        if (o.VarNumb != execution || SpecNamePart(o.LineNew) != namePart) return false;
        ++size;
        if (!o.LineNew.startsWith(kSpecExclusionMark)) ++included;
        return true;
    };
    // Record k belongs to the upward walk only and the second walk starts at k - 1, so it is not
    // counted twice. With records 3 to 5 matching and k = 4, the walks find 4, 5 and then 3; if
    // one carries the mark, size is 3 and included 2.
    int i = std::max(k, 1);
    while (i <= last && counts(i))
        ++i;
    i = std::min(k - 1, last);
    while (i >= 1 && counts(i))
        --i;
}

void ZagotOrSubstituteChange(OccuRecords& records, int k, const QString& execution,
                             const QString& section, const QString& namePart, int& blank,
                             int& substitute, int& substituteBlank)
{
    // Cleared before the early returns, so the caller reads 0 for "none" on every path.
    blank = substitute = substituteBlank = 0;
    if (k < 1 || k > inclLast(records)) return;
    const clsOccu& part = *records[size_t(k)];
    if (part.ZagotPath().isEmpty() && part.SubstitutePath.isEmpty()) return;
    blank = inclRecordOfFile(records, execution, part.ZagotPath());
    substitute = inclRecordOfFile(records, execution, part.SubstitutePath);
    if (substitute > 0)
        substituteBlank =
            inclRecordOfFile(records, execution, records[size_t(substitute)]->ZagotPath());

    int size = 0, count = 0;
    if (blank > 0) {
        CountInToSpec(records, k, execution, namePart, size, count);
        inclFollow(*records[size_t(blank)], count, inclPartSection(section) && count > 0);
    }
    if (substitute > 0) {
        // Counted anew, because the blank's line may have just gained or lost its mark.
        CountInToSpec(records, k, execution, namePart, size, count);
        clsOccu& sub = *records[size_t(substitute)];
        // The substitute's blank takes over this decision; its own section is not asked.
        const bool include = inclPartSection(sub.Sect()) && inclPartSection(section) && count > 0;
        inclFollow(sub, count, include);
        if (substituteBlank > 0) inclFollow(*records[size_t(substituteBlank)], count, include);
    }
}

QString SpecWiringDocumentOfTag(const QString& tag)
{
    const qsizetype at = tag.indexOf(QStringLiteral("  "));
    // "1  АБ" has the blanks at 1, so the text from 3 on, "АБ", is returned; a third blank would
    // stay in front.
    return at < 0 ? QString() : tag.mid(at + 2);
}

int SpecRowToKeep(int topIndex, double listHeightTwips, double rowHeightTwips, int rows)
{
    if (rows <= 0 || topIndex < 0) return 0;
    // At least 1, so a row height of zero cannot cause a division by zero.
    const long row = std::max(1L, std::lround(rowHeightTwips));
    // First row 4, list 3000 and rows 300 twips high: 4 + 10 - 3 = 11, then limited to the row
    // count.
    const int keep = topIndex + int(std::lround(listHeightTwips) / row) - 3;
    return std::min(keep, rows);
}

std::vector<int> SpecCompactFollowers(const OccuRecords& records, int index)
{
    std::vector<int> out;
    if (index < 1 || index > inclLast(records)) return out;
    const clsOccu& a = *records[size_t(index)];
    const QString name = SpecNamePart(a.LineNew);
    // Each record is compared with the one at `index`, not with its predecessor, and the first
    // difference ends the run even if equal records come later.
    for (int i = index + 1; i <= inclLast(records); ++i) {
        const clsOccu& b = *records[size_t(i)];
        if (b.VarNumb != a.VarNumb || b.POZI != a.POZI || b.FileName != a.FileName ||
            SpecNamePart(b.LineNew) != name || b.Quantity() != a.Quantity() ||
            b.Mass() != a.Mass() || b.Density() != a.Density() || b.Lenght() != a.Lenght() ||
            b.Area() != a.Area() || b.Volume() != a.Volume())
            break;
        out.push_back(i);
    }
    return out;
}

// ---- Section buttons ------------------------------------------------------------------------

QString SpecSectionLine(const QString& line, SpecSectionChoice button)
{
    const QString sb = QStringLiteral("СБ "), de = QStringLiteral("ДЕ ");
    QString t;
    // The mark goes first, so that the section markers below are found at the very start of the
    // text: "— ДЕ Вал" becomes "ДЕ Вал" and, for Sbor, "СБ Вал".
    IncludeExclude(line, button != SpecSectionChoice::Othe, t);
    switch (button) {
    case SpecSectionChoice::Sbor:
        if (t.startsWith(de)) t.replace(de, sb);
        if (!t.contains(sb)) t.prepend(sb);
        break;
    case SpecSectionChoice::Deta:
        if (t.startsWith(sb)) t = de + t.mid(sb.size());
        if (!t.contains(de)) t.prepend(de);
        break;
    case SpecSectionChoice::Stan:
    case SpecSectionChoice::Prch:
    case SpecSectionChoice::Mate:
        // Both tests run in turn, so "СБ ДЕ Вал" loses both markers and becomes "Вал".
        if (t.startsWith(sb)) t = t.mid(sb.size());
        if (t.startsWith(de)) t = t.mid(de.size());
        break;
    // Only the exclusion mark is set here; a section marker stays behind it.
    case SpecSectionChoice::Othe:
        break;
    }
    return t;
}

void SpecAssignSection(OccuRecords& records, int current, const QString& name,
                       SpecSectionChoice button, const QString& section,
                       const QStringList& executions)
{
    if (current < 1 || current > inclLast(records)) return;
    const clsOccu& cur = *records[size_t(current)];
    const bool substitute = cur.ThisSubstitute;
    const QString file = cur.FullFileName;
    int reference = 0;
    for (int i = 1; i <= inclLast(records); ++i) {
        clsOccu& o = *records[size_t(i)];
        if (SpecCleanName(o.LineNew) == name) {
            o.Sect(section);
            o.LineNew = SpecSectionLine(o.LineNew, button);
        } else if (substitute && reference == 0 && o.SubstitutePath == file) {
            reference = i;
        }
    }
    const int ref = reference > 0 ? reference : current;
    // Read after the loop has rewritten the lines, since CountInToSpec compares this name exactly
    // with the lines as they now stand.
    const QString refName = SpecNamePart(records[size_t(ref)]->LineNew);
    const QString code = button == SpecSectionChoice::Sbor   ? QStringLiteral("2")
                         : button == SpecSectionChoice::Deta ? QStringLiteral("3")
                                                             : records[size_t(ref)]->Sect();
    for (const QString& execution : executions) {
        // The indexes found are not needed here; the call matters for its changes to the records.
        int blank = 0, sub = 0, subBlank = 0;
        ZagotOrSubstituteChange(records, ref, execution, code, refName, blank, sub, subBlank);
    }
}

int SpecRowAfterAssignment(const QString& iconKey, int row, int rows, SpecSectionChoice button)
{
    if (button == SpecSectionChoice::Othe || !iconKey.contains(QStringLiteral("othe")) || rows <= 1)
        return row;
    // Row 3 of 8 gives 4, row 8 of 8 gives 7; a single row has no neighbour and was returned
    // above.
    return row >= rows ? row - 1 : row + 1;
}

SpecQuantityAnswer SpecProductQuantity(const QString& answer)
{
    const clsFunc f;
    QString before, after;
    const QString number = f.ExtractNaturalNumber(answer, before, after);
    // Exactly one field is filled: an empty quantity comes with the message to show.
    if (number.isEmpty())
        return {QString(), QStringLiteral("Пожалйста, задайте колчество натуральным числом")};
    return {number, QString()};
}

QString SpecTypedMaterialNumber(const QString& answer, QString& unit)
{
    const clsFunc f;
    QString before, after;
    unit.clear();
    // The units are recognised in lower case only: what the user typed is read so.
    const QString number = f.ExtractRealNumber(answer.toLower(), unit, before, after);
    unit = unit.toLower();
    return number;
}

SpecQuantityAnswer SpecMaterialQuantity(const QString& answer)
{
    QString unit;
    const QString number = SpecTypedMaterialNumber(answer, unit);
    const QString noUnit = QStringLiteral("Пожалуйста, укажите единицу измерения материала");
    // The number is checked before the unit, so an answer lacking both asks for the number first.
    if (number.isEmpty())
        return {QString(), QStringLiteral("Пожалуйста, задайте количество вещественным числом")};
    if (unit.isEmpty() || !IsUnitText(unit)) return {QString(), noUnit};
    // Stored as number, one blank and unit, however the answer was spaced: "1,5КГ" gives "1,5 кг".
    return {number + QLatin1Char(' ') + unit, QString()};
}

} // namespace velto
