// The helper object clsFunc: material quantities, numbers in names, base designations, sort keys of
// names and designations and the search and rearrangement of 2-D text tables.

#include "core/clsFunc.h"

#include "core/ItemNameParser.h"
#include "core/Messages.h"
#include "core/TableSort.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

using velto::TextTable;

namespace {

// The number with exactly n decimals and the decimal comma.
QString fixed(double v, int n)
{
    // With n = 3 the mask is "0.000", so 2.5 comes out as "2,500"; n = 0 needs the bare "0", as
    // "0." would keep a separator with no decimals.
    return rt::Format(v, n == 0 ? QStringLiteral("0")
                                : QStringLiteral("0.") + QString(n, QLatin1Char('0')));
}

// Only the ASCII digits 0 to 9 count. QChar::isDigit would also accept the decimal digits of other
// scripts, which the number fields below do not expect.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A digit run as a fixed-width sort field, appended to `out`: right-aligned over zeros. A run
// whose value needs more digits than the width is written as ':' (which sorts after every
// digit), its length in four digits and its digits, so that such numbers still sort by value
// after the shorter ones instead of failing.
void appendZeros(QString& out, qsizetype n)
{
    static constexpr char16_t zeros[] = u"0000000000000000";
    // Sixteen zeros at most go in per pass; a count of zero or less appends nothing.
    for (; n > 0; n -= 16)
        out.append(QStringView(zeros, std::min<qsizetype>(n, 16)));
}

void appendNumberField(QString& out, QStringView run, int width)
{
    if (run.size() <= width) {
        appendZeros(out, width - run.size());
        out.append(run);
        return;
    }
    // The run is longer than the field, but perhaps only through leading zeros. The last digit is
    // always kept, so a run of zeros alone still leaves one "0".
    qsizetype first = 0;
    while (first < run.size() - 1 && run.at(first) == QLatin1Char('0'))
        ++first;
    const QStringView significant = run.mid(first);
    // At width 10 the twelve digits "000000000012" end here as "0000000012", the same field as a
    // plain "12" gets.
    if (significant.size() <= width) {
        appendZeros(out, width - significant.size());
        out.append(significant);
        return;
    }
    out.append(QLatin1Char(':'));
    // The length stands before the digits, so a longer number sorts after a shorter one whatever
    // its first digit is. At width 10 the run "12345678901" becomes ":001112345678901".
    out.append(QStringLiteral("%1").arg(significant.size(), 4, 10, QLatin1Char('0')));
    out.append(significant);
}

// The form of appendNumberField that returns a new string, for StringForNumericSort.
QString numberField(const QString& run, int width)
{
    QString field;
    appendNumberField(field, run, width);
    return field;
}

// Applies a factor the way a single-precision quantity takes it: the product is computed
// and stored back as a 32-bit value.
void scale(float& val, double factor)
{
    val = rt::CSng(double(val) * factor);
}

// Rounds up to n decimals: the value rounded with halves to even, plus one unit of the last
// decimal when rounding made it smaller, so that a quantity is never shown smaller than it is.
double roundUp(float val, int n)
{
    const double rounded = rt::Round(double(val), n);
    // The comparison is made in single precision: 0.1f is slightly more than the double 0.1, so
    // comparing doubles would wrongly raise 0.1 to 0.2. With n = 1, 2.34 rounds to 2.3, is smaller
    // and becomes 2.4, while 2.36 rounds to 2.4 and stays.
    if (rt::CSng(rounded) < val) return rounded + std::pow(10.0, -n);
    return rounded;
}

// One conversion between neighbouring units: a quantity in `from` times `factor` is the same
// quantity in `to`.
struct Step {
    const char16_t* from;
    const char16_t* to;
    double factor;
};

// Finds the unit in a step table and applies it; false when the unit has no step.
template <std::size_t N> bool applyStep(const std::array<Step, N>& table, QString& unit, float& val)
{
    // One call makes one step and changes unit and value together, so they always belong to each
    // other. The callers' loops end when the value is in range or when this returns false at the
    // end of the chain.
    for (const Step& s : table) {
        if (unit == QString::fromUtf16(s.from)) {
            unit = QString::fromUtf16(s.to);
            scale(val, s.factor);
            return true;
        }
    }
    return false;
}

} // namespace

QString clsFunc::ZAGOTOV_DLYA() const
{
    // The text begins with a blank and leaves its bracket open, so what is added after it also has
    // to close it.
    return QStringLiteral(" (Заготовка для ");
}

// Brings a quantity to a convenient unit and returns it as text. sUnit is both input and output:
// it gives the unit of val and receives the unit of the returned text. The unit is first spelled
// in Cyrillic, then stepped up or down by the tables, and only then is the value rounded and
// written.
QString clsFunc::FormatedMaterialQuantity(float val, QString& sUnit, bool bLenOnlyMetr) const
{
    // Zero or a missing unit gives an empty text and leaves sUnit as it was.
    if (val == 0.0f || sUnit.isEmpty()) return QString();

    // Latin letters by their Cyrillic look-alikes, then no "^".
    static const std::array<std::pair<char16_t, char16_t>, 9> lookAlikes{{{u'm', u'м'},
                                                                          {u'k', u'к'},
                                                                          {u'c', u'с'},
                                                                          {u'g', u'г'},
                                                                          {u'd', u'д'},
                                                                          {u't', u'т'},
                                                                          {u'l', u'л'},
                                                                          {u'a', u'а'},
                                                                          {u'n', u'н'}}};
    QString unit = sUnit;
    // The step tables and the comparisons below know only the Cyrillic spelling, so "mm^2" has to
    // become "мм2" before any of them. The replacement is case-sensitive, so capital letters stay.
    for (const auto& [latin, cyrillic] : lookAlikes)
        unit.replace(QChar(latin), QChar(cyrillic));
    unit.remove(QLatin1Char('^'));

    // Areas and volumes are told by the end of the unit and handled first, as their factors are
    // the squares and cubes of the length factors.
    if (rt::Like(unit, QStringLiteral("*м2"))) {
        static const std::array<Step, 4> up{{{u"мм2", u"см2", 0.01},
                                             {u"см2", u"дм2", 0.01},
                                             {u"дм2", u"м2", 0.01},
                                             {u"м2", u"км2", 0.000001}}};
        static const std::array<Step, 4> down{{{u"км2", u"м2", 1000000},
                                               {u"м2", u"дм2", 100},
                                               {u"дм2", u"см2", 100},
                                               {u"см2", u"мм2", 100}}};
        if (val >= 1) {
            // 25000 мм2 becomes 250 см2 and then 2.5 дм2, where the value is below 100 and the
            // loop stops.
            while (val >= 100 && applyStep(up, unit, val)) {
            }
        } else {
            // A step that lands on exactly 1 is followed by one more: 0.01 м2 passes 1 дм2 and
            // ends as 100 см2. 0.05 м2 stops at 5 дм2.
            while (val <= 1 && applyStep(down, unit, val)) {
            }
        }
    } else if (rt::Like(unit, QStringLiteral("*м3"))) {
        static const std::array<Step, 4> up{{{u"мм3", u"см3", 0.001},
                                             {u"см3", u"дм3", 0.001},
                                             {u"дм3", u"м3", 0.001},
                                             {u"м3", u"км3", 0.000000001}}};
        static const std::array<Step, 4> down{{{u"км3", u"м3", 1000000000},
                                               {u"м3", u"дм3", 1000},
                                               {u"дм3", u"см3", 1000},
                                               {u"см3", u"мм3", 1000}}};
        // The same scheme as for areas with the limit 1000: 2500 мм3 becomes 2.5 см3.
        if (val >= 1) {
            while (val >= 1000 && applyStep(up, unit, val)) {
            }
        } else {
            while (val <= 1 && applyStep(down, unit, val)) {
            }
        }
    } else if (val < 0.1f) {
        // Lengths, masses and capacities step down only from below 0.1, so 0.5 м keeps its unit.
        // Once stepping has begun it goes on up to 1: 0.0005 м passes 0.05 см and 0.5 мм and ends
        // as 500 мкм.
        static const std::array<Step, 9> down{{{u"мм", u"мкм", 1000},
                                               {u"см", u"мм", 10},
                                               {u"м", u"см", 100},
                                               {u"км", u"м", 1000},
                                               {u"г", u"мг", 1000},
                                               {u"кг", u"г", 1000},
                                               {u"т", u"кг", 1000},
                                               {u"л", u"мл", 1000},
                                               {u"мл", u"мкл", 1000}}};
        while (val <= 1 && applyStep(down, unit, val)) {
        }
    } else {
        // Millimetres leave at 10, not at 100 like the units of the table below, so this step
        // stands apart. It runs at most once, since the unit is см afterwards.
        while (val >= 10 && unit == QStringLiteral("мм")) {
            unit = QStringLiteral("см");
            scale(val, 0.1);
        }
        static const std::array<Step, 5> up{{{u"см", u"м", 0.01},
                                             {u"м", u"км", 0.001},
                                             {u"г", u"кг", 0.001},
                                             {u"кг", u"т", 0.001},
                                             {u"мл", u"л", 0.001}}};
        // 2500 мм arrives here as 250 см and leaves as 2.5 м. A unit without a row, such as a
        // piece count, fails the first step and keeps its value.
        while (val >= 100 && applyStep(up, unit, val)) {
        }
    }

    // Lengths are turned back into metres after the stepping, with as many decimals as the reached
    // unit needs to show its whole units. 42 мм has become 4.2 см, then 0.042 м, which rounds to
    // 0.04 and is raised to "0,05".
    if (bLenOnlyMetr) {
        QString text;
        bool metres = true;
        if (unit == QStringLiteral("мкм")) {
            scale(val, 0.000001);
            text = fixed(double(val), 6);
        } else if (unit == QStringLiteral("мм")) {
            scale(val, 0.001);
            text = fixed(roundUp(val, 3), 3);
        } else if (unit == QStringLiteral("см")) {
            scale(val, 0.01);
            text = fixed(roundUp(val, 2), 2);
        } else if (unit == QStringLiteral("дм")) {
            scale(val, 0.1);
            text = fixed(roundUp(val, 1), 1);
        } else if (unit == QStringLiteral("км")) {
            scale(val, 1000);
            // A value in km shows whole metres; like the one in мкм it is rounded by the format
            // alone, without roundUp.
            text = fixed(double(val), 0);
        } else {
            // Metres themselves also come this way and are written by the common rules below, as
            // are masses, areas and volumes.
            metres = false;
        }
        if (metres) {
            sUnit = QStringLiteral("м");
            // This return skips the dropping of a zero fraction below, so a length in metres keeps
            // its fixed decimals, as in "1,00".
            return text;
        }
    }

    QString text;
    // Whole мм and г, one decimal for см; the other units get two decimals below 10 and one from
    // 10 on.
    if (unit == QStringLiteral("мм") || unit == QStringLiteral("г"))
        text = fixed(roundUp(val, 0), 0);
    else if (unit == QStringLiteral("см"))
        text = fixed(roundUp(val, 1), 1);
    else if (val < 10)
        text = fixed(roundUp(val, 2), 2);
    else
        text = fixed(roundUp(val, 1), 1);

    // Three integer digits leave no room for decimals; a zero fraction is dropped.
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma == 3) text = text.left(3);
    // The comma is looked up again because the cut to three characters may have removed it.
    const int c = text.indexOf(QLatin1Char(','));
    if (c >= 0) {
        bool zeros = true;
        for (int i = c + 1; i < text.size(); ++i)
            if (text.at(i) != QLatin1Char('0')) zeros = false;
        // "5,00" becomes "5", but "2,50" stays whole, since only a fraction of zeros alone is
        // dropped.
        if (zeros) text = text.left(c);
    }
    // The caller gets the Cyrillic spelling even when no step was made, so the unit may change
    // while the value does not.
    sUnit = unit;
    return text;
}

// Tells whether the name holds a standard from arrStd. sStan is overwritten in both cases and is
// empty when none is found.
bool clsFunc::StandardProduct(const QString& sNaim, const QStringList& arrStd, QString& sStan) const
{
    const QString p = AbbrStanOrg(sNaim, arrStd);
    sStan = p;
    return !p.isEmpty();
}

// Splits a designation into base, execution number and document code, and returns it without the
// execution. "АБВГ.123456.001-02 СБ" gives the base "АБВГ.123456.001", the execution "02", the
// code "СБ" and the result "АБВГ.123456.001 СБ". An empty designation gives four empty texts.
QString clsFunc::BaseOboz(const QString& sObozIsp, QString* sBase, QString* sIsp,
                          QString* sDocCode) const
{
    QString base, isp, docCode, result;
    if (!sObozIsp.isEmpty()) {
        const QString& o = sObozIsp;
        // The first blank divides the designation proper from the document code.
        const int b = o.indexOf(QLatin1Char(' ')); // -1 when none
        // An execution is a digit, a dash and then two digits, three digits or two pairs joined by
        // a point, followed by a blank or the end of the text. One digit or four digits after the
        // dash do not count. The order of the patterns is free, as only a match of any of them
        // matters.
        static const QStringList suffixes{
            QStringLiteral("*#[-—]##.## *"), QStringLiteral("*#[-—]### *"),
            QStringLiteral("*#[-—]## *"),    QStringLiteral("*#[-—]##.##"),
            QStringLiteral("*#[-—]###"),     QStringLiteral("*#[-—]##")};
        bool hasExecution = false;
        for (const QString& p : suffixes)
            if (rt::Like(o, p)) {
                hasExecution = true;
                break;
            }

        int d = -1;
        if (hasExecution) {
            // The dash is sought only before the first blank, so that one in the document code
            // cannot split the base. If the pattern matched only behind that blank and the head
            // has no dash, d stays -1 and the text is treated as having no execution.
            const QString head = b >= 0 ? o.left(b) : o;
            d = head.lastIndexOf(QLatin1Char('-'));
            if (d < 0) d = head.lastIndexOf(QChar(u'—'));
        }
        if (d >= 0) {
            base = o.left(d);
            if (b >= 0) {
                // The execution is what lies between the dash and the blank: b - d - 1 characters.
                isp = rt::Trim(o.mid(d + 1, b - d - 1));
                docCode = rt::Trim(o.mid(b));
                result = base + QLatin1Char(' ') + docCode;
            } else {
                isp = o.mid(d + 1);
                result = base;
            }
        } else if (b < 0) {
            base = o;
            result = o;
        } else {
            base = o.left(b);
            docCode = rt::Trim(o.mid(b));
            result = o;
        }
    }
    // The outputs are optional: a null pointer skips that part.
    if (sBase) *sBase = base;
    if (sIsp) *sIsp = isp;
    if (sDocCode) *sDocCode = docCode;
    return result;
}

namespace {

// Used by both table sorts, which report a failure here and return instead of passing the
// exception on.
void reportPlain(const QString& operation, const QString& description)
{
    velto::ReportFailure(operation, description, velto::FailureBox::Plain);
}

QString outOfRange(const char* what, int index)
{
    return QStringLiteral("Индекс вне допустимого диапазона (%1 %2)")
        .arg(QString::fromLatin1(what))
        .arg(index);
}

// A table is a list of fields, each holding one value per entry, so the length of the first field
// gives the number of entries. SortTwoDimArray checks that the others agree.
int entryCount(const TextTable& t)
{
    return t.isEmpty() ? 0 : int(t.first().size());
}

} // namespace

// Sorts the entries ul to ub, both included, by their values in field nInd; entries outside that
// range keep their places. With bNumAsNum numbers inside the texts compare by value. A failed
// check is reported and leaves the table as it was.
void clsFunc::SortTwoDimArray(TextTable& sArr, int nInd, int ul, int ub, bool bNumAsNum) const
{
    try {
        // One entry or none needs no sorting; this comes before the checks, so such a call reports
        // nothing even with a bad field number.
        if (ul >= ub) return;
        if (nInd < 0 || nInd >= sArr.size()) throw rt::Error(outOfRange("field", nInd));
        const int n = entryCount(sArr);
        if (ul < 0 || ub >= n) throw rt::Error(outOfRange("entry", ul < 0 ? ul : ub));
        // An entry is swapped field by field, so a shorter field would stop the exchange halfway
        // and leave values of two entries mixed. That is why lengths are checked before anything
        // moves.
        for (const QStringList& f : sArr)
            if (f.size() != n) throw rt::Error(QStringLiteral("Поля таблицы разной длины"));
        // Each entry's key is built once; the keys move with their entries.
        QStringList keys;
        keys.reserve(n);
        // Keys are built for the whole table, not just for ul to ub, so that a key and its entry
        // share one index.
        for (int e = 0; e < n; ++e)
            keys << (bNumAsNum ? StringForNumericSort(sArr[nInd][e]) : sArr[nInd][e]);
        velto::SortByKeys(keys, ul, ub, [&](int a, int b) { RearrangementArrayItems(sArr, a, b); });
    } catch (const rt::Error& e) {
        reportPlain(QStringLiteral("SortTwoDimArray"), e.description());
    }
}

// The same sort for the other direction of the table: whole fields Rmin to Rmax, both included,
// are ordered by their value at position c.
void clsFunc::SortTwoDimArrayRange(TextTable& arrRng, int c, int Rmin, int Rmax,
                                   bool bNumAsNum) const
{
    try {
        if (Rmin >= Rmax) return;
        if (Rmin < 0 || Rmax >= arrRng.size())
            throw rt::Error(outOfRange("field", Rmin < 0 ? Rmin : Rmax));
        QStringList keys;
        for (int f = 0; f < arrRng.size(); ++f) {
            // Every field is checked, including those outside the sorted range, because a key is
            // built for each and the fields may differ in length.
            if (c < 0 || c >= arrRng[f].size()) throw rt::Error(outOfRange("entry", c));
            keys << (bNumAsNum ? StringForNumericSort(arrRng[f][c]) : arrRng[f][c]);
        }
        velto::SortByKeys(keys, Rmin, Rmax,
                          [&](int a, int b) { RearrangementRangeArrayItems(arrRng, a, b); });
    } catch (const rt::Error& e) {
        reportPlain(QStringLiteral("SortTwoDimArrayRange"), e.description());
    }
}

// Exchanges two entries in every field. A bad index throws rt::Error, which the sort catches; a
// direct caller has to expect it.
void clsFunc::RearrangementArrayItems(TextTable& arr, int e1, int e2) const
{
    if (e1 == e2) return;
    for (QStringList& field : arr) {
        if (e1 < 0 || e2 < 0 || e1 >= field.size() || e2 >= field.size())
            throw rt::Error(outOfRange("entry", std::max(e1, e2)));
        field.swapItemsAt(e1, e2);
    }
}

// Exchanges two whole fields, with the same rt::Error for a bad index.
void clsFunc::RearrangementRangeArrayItems(TextTable& arr, int r1, int r2) const
{
    if (r1 == r2) return;
    if (r1 < 0 || r2 < 0 || r1 >= arr.size() || r2 >= arr.size())
        throw rt::Error(outOfRange("field", std::max(r1, r2)));
    // Swapping the lists exchanges their contents without copying a single text.
    arr[r1].swap(arr[r2]);
}

// Builds a key in which each number has a fixed width, so that plain text comparison orders the
// numbers by value: "M8x20" gives "M0000000000000008x0000000000000020", which comes before the key
// of "M10".
QString clsFunc::StringForNumericSort(const QString& sStr) const
{
    // An empty key would come first in text order; a run of "я", whose code is above the digits,
    // the Latin letters and the rest of а to я, puts empty texts towards the end.
    if (sStr.isEmpty()) return QString(16, QChar(u'я'));
    QString key, prefix, suffix;
    QString number = ExtractNaturalNumber(sStr, prefix, suffix);
    while (!number.isEmpty()) {
        key += prefix + numberField(number, 16);
        if (suffix.isEmpty()) break;
        // The copy is needed: ExtractNaturalNumber clears its suffix output before it reads the
        // text, so passing suffix for both would empty the input.
        const QString rest = suffix;
        number = ExtractNaturalNumber(rest, prefix, suffix);
    }
    // When no digit is left, the rest of the text comes back in suffix, so this adds the tail
    // after the last number, or the whole text when it has no number at all.
    if (!suffix.isEmpty()) key += suffix;
    return key;
}

// Returns the first run of digits and what stands before and after it. "0012шт" gives the prefix
// "00", the number "12" and the suffix "шт".
QString clsFunc::ExtractNaturalNumber(const QString& sStr, QString& sPrefix, QString& sSuffix) const
{
    sPrefix.clear();
    sSuffix.clear();
    QString t = sStr;
    int zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0'))
        ++zeros;
    sPrefix = t.left(zeros);
    t = t.mid(zeros);
    // A text of zeros alone has no number here: the zeros are in the prefix and the suffix stays
    // empty.
    if (t.isEmpty()) return QString();

    int i = 0;
    while (i < t.size() && !isDigit(t.at(i)))
        ++i;
    if (i == t.size()) {
        // Without a digit both outputs hold the text; StringForNumericSort relies on the suffix to
        // pick it up.
        sPrefix = t;
        sSuffix = t;
        return QString();
    }
    int end = i;
    while (end < t.size() && isDigit(t.at(end)))
        ++end;
    // Text before the digits takes the place of the leading zeros; they stay as the prefix only
    // when the digits follow them at once.
    if (i > 0) sPrefix = t.left(i);
    sSuffix = t.mid(end);
    return t.mid(i, end - i);
}

// Reads the first decimal number of a text, written with a decimal comma and without needless
// zeros, and the unit behind it. "0,50 кг" gives "0,5", the unit "кг", the prefix "0" and the
// suffix " кг".
QString clsFunc::ExtractRealNumber(const QString& sStr, QString& sUnit, QString& sPrefix,
                                   QString& sSuffix) const
{
    // An empty text returns before the outputs are cleared, so they keep the caller's values.
    if (sStr.isEmpty()) return QString();
    sUnit.clear();
    sPrefix.clear();
    sSuffix.clear();

    auto isSeparator = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    int start = 0;
    while (start < sStr.size()) {
        const QChar c = sStr.at(start);
        // Zeros do not start a number. In "0,5" the reading therefore begins at the comma, and the
        // "0," put in below restores the integer part.
        if ((c >= QLatin1Char('1') && c <= QLatin1Char('9')) || isSeparator(c)) break;
        ++start;
    }
    if (start == sStr.size()) {
        sPrefix = sStr;
        sSuffix = sStr;
        return QString();
    }

    QString number;
    int pos = start;
    if (isSeparator(sStr.at(pos)))
        number = QStringLiteral("0,");
    else
        number = sStr.at(pos);
    ++pos;
    while (pos < sStr.size() && isDigit(sStr.at(pos)))
        number += sStr.at(pos++);
    // Only one separator belongs to a number: "1.2.3" gives "1,2" and leaves ".3" in the suffix.
    if (pos < sStr.size() && isSeparator(sStr.at(pos)) && !number.contains(QLatin1Char(','))) {
        number += QLatin1Char(',');
        ++pos;
        while (pos < sStr.size() && isDigit(sStr.at(pos)))
            number += sStr.at(pos++);
    }
    sPrefix = sStr.left(start);
    sSuffix = sStr.mid(pos);

    // A separator with no digits behind it goes away: "5," becomes "5".
    if (number.endsWith(QLatin1Char(','))) {
        number.chop(1);
    } else if (number.contains(QLatin1Char(','))) {
        // Zeros are cut only behind a comma, so "2,500" becomes "2,5" and "2,00" becomes "2",
        // while "100" keeps its zeros.
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char(','))) number.chop(1);
    }

    if (!sSuffix.isEmpty()) {
        // The trimmed copy lets a unit follow after blanks; sSuffix itself keeps them.
        const QString u = rt::Trim(sSuffix);
        struct UnitRule {
            int length;
            const char16_t* pattern;
        };
        // The first matching rule wins, so longer units stand before the shorter ones they begin
        // with: "мм2" would also fit the rules for "мм" and "м". The length says how many
        // characters to take, and the unit keeps the spelling of the text.
        static const std::array<UnitRule, 14> rules{{{4, u"[mмkкcс][mм]^[23]*"},
                                                     {3, u"[mм]^[23]*"},
                                                     {3, u"[mмkкcс][mм][23]*"},
                                                     {3, u"[dд][aа][lл]*"},
                                                     {3, u"[mм][kк][lл]*"},
                                                     {2, u"[mмkкcс][mм]*"},
                                                     {2, u"[hгdдcсmм][lл]*"},
                                                     {2, u"[mм][23]*"},
                                                     {2, u"[mмkк][gг]*"},
                                                     {2, u"tn*"},
                                                     {1, u"[lл]*"},
                                                     {1, u"[mм]*"},
                                                     {1, u"[gг]*"},
                                                     {1, u"т*"}}};
        for (const UnitRule& r : rules) {
            if (rt::Like(u, QString::fromUtf16(r.pattern))) {
                sUnit = u.left(r.length);
                break;
            }
        }
    }
    return number;
}

// Returns the first entry whose whole value equals strFind, ignoring case. A bad field number
// gives -1, the same answer as a value not found.
int clsFunc::FindTwoDimArray(const TextTable& arr2D, const QString& strFind, int indFind) const
{
    if (indFind < 0 || indFind >= arr2D.size()) return -1;
    const QStringList& field = arr2D[indFind];
    for (int e = 0; e < field.size(); ++e)
        if (field.at(e).compare(strFind, Qt::CaseInsensitive) == 0) return e;
    return -1;
}

// Writes the pieces one after another into sRezult without changing its length, which the caller
// sets beforehand. Unused places become blanks and what does not fit is cut: with length 5, "ab"
// and "cdef" give "abcde".
void clsFunc::StrCon(QString& sRezult, const QStringList& pieces) const
{
    const int length = int(sRezult.size());
    sRezult.fill(QLatin1Char(' '));
    int pos = 0;
    // At most fourteen pieces are used; further ones are ignored.
    const int count = std::min<int>(int(pieces.size()), 14);
    for (int i = 0; i < count && pos < length; ++i) {
        const QString& piece = pieces.at(i);
        // The first empty piece ends the joining, so pieces after it are not written.
        if (piece.isEmpty()) break;
        const int n = std::min<int>(int(piece.size()), length - pos);
        sRezult.replace(pos, n, piece.left(n));
        pos += n;
    }
}

namespace {

// Where `needle` first stands in `text` from `from` on, or -1, as QStringView::indexOf finds
// it; a plain walk, quicker than the general search over the few characters of a standard.
qsizetype shortIndexOf(QStringView text, QStringView needle, qsizetype from)
{
    // The needle must not be empty, as its first character is read next; the callers skip empty
    // entries. A needle longer than the text makes `last` negative and the loop does not run.
    const qsizetype last = text.size() - needle.size();
    const QChar first = needle.front();
    for (qsizetype i = from; i <= last; ++i)
        if (text.at(i) == first && text.mid(i, needle.size()) == needle) return i;
    return -1;
}

// The first entry of `arrStd` found in the name with a digit somewhere after it, and where it
// starts; null when the name holds no such standard. An empty entry names no standard (it
// would fit every name with a digit). Only an entry's first place in the name counts, so one
// walk along the name settles every entry.
const QString* standardIn(QStringView naim, const QStringList& arrStd, qsizetype& at)
{
    // A standard needs a digit after it, so the last digit of the name bounds the search, and a
    // name without digits is settled at once.
    qsizetype lastDigit = naim.size() - 1;
    while (lastDigit >= 0 && !isDigit(naim.at(lastDigit)))
        --lastDigit;
    if (lastDigit < 0) return nullptr;
    const qsizetype count = arrStd.size();
    // Marks the entries whose first place has been met, so that a later place of the same entry is
    // not tried.
    QVarLengthArray<bool, 64> seen(count, false);
    // The low eight bits of the entries' first characters: most places of a name start no
    // entry and are passed over on one look.
    std::uint64_t starts[4] = {};
    for (const QString& p : arrStd)
        if (!p.isEmpty())
            starts[(p.front().unicode() >> 6) & 3] |= 1ull << (p.front().unicode() & 63);
    qsizetype best = count; // the earliest entry found so far with a digit after it
    // Entry 0 cannot be beaten, so the walk ends once it is found.
    for (qsizetype j = 0; j < lastDigit && best > 0; ++j) {
        const QChar c = naim.at(j);
        if (!(starts[(c.unicode() >> 6) & 3] & (1ull << (c.unicode() & 63)))) continue;
        // Only entries before the best one are tried, so the order of arrStd decides, not the
        // place in the name. With "ГОСТ" before "ТУ" in the list, "Болт ТУ 5 ГОСТ 7" first yields
        // "ТУ" at 5 and then "ГОСТ" at 10, which wins.
        for (qsizetype q = 0; q < best; ++q) {
            const QString& p = arrStd.at(q);
            if (p.isEmpty() || seen[q] || p.front() != c || !naim.mid(j).startsWith(p)) continue;
            seen[q] = true;
            // j + p.size() is the first place behind the entry, so digits inside the entry itself
            // do not count.
            if (j + p.size() <= lastDigit) {
                best = q;
                at = j;
            }
        }
    }
    // The pointer leads into arrStd and holds only as long as that list is unchanged. `at` is
    // written only on a match, which is why the callers set it to 0 first.
    return best < count ? &arrStd.at(best) : nullptr;
}

} // namespace

QString clsFunc::AbbrStanOrg(const QString& sNaim, const QStringList& arrStd) const
{
    qsizetype at = 0;
    const QString* p = standardIn(sNaim, arrStd, at);
    return p ? *p : QString();
}

namespace {

// The standard with its number from the name's entry p on: the rest of the name from the
// first place where a blank and the entry stand.
QString standardWithNumberOf(const QString& sNaim, const QString* p)
{
    if (!p || p->isEmpty()) return QString();
    // The blank must stand before the standard: "Болт М8 ГОСТ 7798-70" gives "ГОСТ 7798-70", but a
    // name that begins with its standard and does not repeat it gives an empty text.
    const int at = sNaim.indexOf(QLatin1Char(' ') + *p);
    if (at < 0) return QString();
    return sNaim.mid(at + 1);
}

} // namespace

QString clsFunc::StandardWithNumber(const QString& sNaim, const QStringList& arrStd) const
{
    qsizetype at = 0;
    return standardWithNumberOf(sNaim, standardIn(sNaim, arrStd, at));
}

// The full form, which also returns the parts of the name. For "Болт М8 ГОСТ 7798-70" they are
// "ГОСТ 7798", "Болт М8" and "ГОСТ 7798-70", and the key is "ГОСТ", 17 blanks and "7798". The
// short form builds its key in stanKeyAt, so a change to the key here has to be made there too.
QString clsFunc::StanForSort(const QString& sNaim, const QStringList& arrStd,
                             QString& sStanWithNumb, QString& sNameBeforeStan,
                             QString& sStanNumb) const
{
    sStanWithNumb.clear();
    sNameBeforeStan.clear();
    sStanNumb.clear();
    if (sNaim.isEmpty()) return QString();

    const QString p = AbbrStanOrg(sNaim, arrStd);
    const int k = p.isEmpty() ? 0 : int(sNaim.indexOf(p)); // 0-based start of the standard
    sNameBeforeStan = rt::Trim(sNaim.left(k));
    sStanNumb = rt::Trim(sNaim.mid(k));

    QString a;
    QChar separator;
    int sepAt = -1;
    // The kinds of separator are tried in this order, so a hyphen anywhere after the start of the
    // standard goes before a nearer dash or colon.
    for (QChar s : {QChar(u'-'), QChar(u'—'), QChar(u':')}) {
        sepAt = sNaim.indexOf(s, k + 1);
        if (sepAt >= 0) {
            separator = s;
            break;
        }
    }
    if (sepAt >= 0) {
        // The separator is kept at the end of the part, "ГОСТ 7798-", so that blanks beside it can
        // be removed; it is cut off the number further down.
        a = rt::Trim(sNaim.mid(k, sepAt - k + 1));
        a.replace(QLatin1Char(' ') + separator, QString(separator));
        a.replace(separator + QLatin1Char(' '), QString(separator));
    } else {
        a = rt::Trim(sNaim.mid(k));
    }

    QString n;
    // Splits the part into the letters, left in a, and the number, left in n: " 7798-" in the
    // example.
    for (const QString& e : arrStd) {
        if (e.isEmpty()) continue;
        if (a.contains(e)) {
            n = a;
            n.remove(e);
            a = e;
            break;
        }
    }
    if (!n.isEmpty() &&
        (n.endsWith(QLatin1Char('-')) || n.endsWith(QChar(u'—')) || n.endsWith(QLatin1Char(':')))) {
        n.chop(1);
        n = rt::Trim(n);
    }
    sStanWithNumb = rt::Trim(a + QLatin1Char(' ') + n);
    n = rt::Trim(n);
    // Without a number there is no key, but the three outputs are already filled.
    if (n.isEmpty()) return QString();

    constexpr int width = 25;
    // The number stands at the right end of 25 places, so a shorter one has blanks where a longer
    // one has digits and sorts first: 7798 before 11371.
    QString key =
        n.size() >= width ? n.left(width) : QString(width - n.size(), QLatin1Char(' ')) + n;
    const int over = std::min<int>(int(a.size()), width);
    // The letters are laid over the left end last, so they win where a long number reaches into
    // them.
    key.replace(0, over, a.left(over));
    return key;
}

namespace {

// The standard key of a name whose standard starts at k (0 when it has none): the same key as
// the full form of StanForSort, built over views of the name with one buffer for the
// standard's part, as it runs once per record of every sort by standard.
QString stanKeyAt(QStringView naim, const QStringList& arrStd, qsizetype k)
{

    QChar separator;
    qsizetype sepAt = -1;
    for (QChar s : {QChar(u'-'), QChar(u'—'), QChar(u':')}) {
        sepAt = naim.indexOf(s, k + 1);
        if (sepAt >= 0) {
            separator = s;
            break;
        }
    }
    // The standard's part up to its first separator, without the blanks around separators.
    QVarLengthArray<QChar, 128> a;
    if (sepAt >= 0) {
        const QStringView part = rt::Trim(naim.mid(k, sepAt - k + 1));
        // Two passes, as in the two replacements of the full form: first the blank before a
        // separator goes, then the blank after one.
        QVarLengthArray<QChar, 128> joined;
        for (qsizetype i = 0; i < part.size(); ++i)
            if (!(part.at(i) == QLatin1Char(' ') && i + 1 < part.size() &&
                  part.at(i + 1) == separator))
                joined.append(part.at(i));
        for (qsizetype i = 0; i < joined.size(); ++i)
            if (!(joined[i] == QLatin1Char(' ') && i > 0 && joined[i - 1] == separator))
                a.append(joined[i]);
    } else {
        const QStringView part = rt::Trim(naim.mid(k));
        a.append(part.data(), part.size());
    }
    const QStringView aView(a.constData(), a.size());

    // The number: that part without the standard's letters.
    const QString* letters = nullptr;
    // The letters are sought again in the part, in list order as in the full form, since the part
    // may hold an earlier entry than the one that gave k.
    for (const QString& e : arrStd) {
        if (!e.isEmpty() && shortIndexOf(aView, e, 0) >= 0) {
            letters = &e;
            break;
        }
    }
    // In the full form the number stays empty in this case, which gives the same empty key.
    if (!letters) return QString();
    QVarLengthArray<QChar, 128> number;
    // Copies the stretches between the hits, so every occurrence of the letters is left out, as
    // QString::remove does.
    for (qsizetype from = 0;;) {
        const qsizetype hit = shortIndexOf(aView, *letters, from);
        const qsizetype end = hit < 0 ? aView.size() : hit;
        number.append(aView.data() + from, end - from);
        if (hit < 0) break;
        from = hit + letters->size();
    }
    QStringView n(number.constData(), number.size());
    if (!n.isEmpty() &&
        (n.endsWith(QLatin1Char('-')) || n.endsWith(QChar(u'—')) || n.endsWith(QLatin1Char(':'))))
        n.chop(1);
    n = rt::Trim(n);
    if (n.isEmpty()) return QString();

    constexpr qsizetype width = 25;
    QString key(width, QLatin1Char(' '));
    QChar* out = key.data();
    // Number first and letters over it, the same layout as in the full form.
    if (n.size() >= width)
        std::copy_n(n.data(), width, out);
    else
        std::copy_n(n.data(), n.size(), out + (width - n.size()));
    std::copy_n(letters->constData(), std::min(letters->size(), width), out);
    return key;
}

} // namespace

// The key alone, without the parts of the name. A name without a standard is read from its start.
QString clsFunc::StanForSort(const QString& sNaim, const QStringList& arrStd) const
{
    if (sNaim.isEmpty()) return QString();
    qsizetype k = 0;
    if (!standardIn(sNaim, arrStd, k)) k = 0;
    return stanKeyAt(sNaim, arrStd, k);
}

namespace {

// A text cut before its first natural number: the prefix (the leading zeros, or the text before
// the digits, or all of it when it holds no digit), the digits and what follows them (all of
// the text again when it holds no digit).
struct NaturalParts {
    // These are views, valid only while the text they were cut from lives.
    QStringView prefix, number, suffix;
};

// The same split as ExtractNaturalNumber, without copying any text.
NaturalParts splitNatural(QStringView t)
{
    qsizetype zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0'))
        ++zeros;
    const QStringView rest = t.mid(zeros);
    if (rest.isEmpty()) return {t.left(zeros), {}, {}};
    qsizetype i = 0;
    while (i < rest.size() && !isDigit(rest.at(i)))
        ++i;
    if (i == rest.size()) return {rest, {}, rest};
    qsizetype end = i;
    while (end < rest.size() && isDigit(rest.at(end)))
        ++end;
    return {i > 0 ? rest.left(i) : t.left(zeros), rest.mid(i, end - i), rest.mid(end)};
}

// The name key: every number of the text written with ten digits and a ten-digit fraction.
QString nameKey(QStringView t)
{
    NaturalParts parts = splitNatural(t);
    // Each number grows by at most its field and fraction.
    qsizetype numbers = 0;
    // Counts the runs of digits to reserve enough room; a low estimate would cost only a new
    // allocation.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (isDigit(t.at(i)) && (i == 0 || !isDigit(t.at(i - 1)))) ++numbers;
    QString key;
    key.reserve(t.size() + 24 * numbers + 8);
    // A text that begins with a digit other than 0 has no prefix, so the whole text leads its key:
    // "5 мм" gives "5 мм0000000005,0000000000 мм".
    key.append(parts.prefix.isEmpty() ? t : parts.prefix);
    while (!parts.number.isEmpty()) {
        appendNumberField(key, parts.number, 10);
        // A comma after the number brings its own digits as the next field, so no zero fraction
        // goes in between: "М2,5" gives "М0000000002,0000000005,0000000000".
        if (!parts.suffix.startsWith(QLatin1Char(','))) key.append(u",0000000000");
        if (parts.suffix.isEmpty()) break;
        parts = splitNatural(parts.suffix);
        if (!parts.prefix.isEmpty()) key.append(parts.prefix);
    }
    return key;
}

} // namespace

// The sort key of the text before the standard, or an empty text when there is no standard: "Болт
// М8 ГОСТ 7798-70" gives "Болт М0000000008,0000000000".
QString clsFunc::NaimBeforeStanForSort(const QString& sNaim, const QStringList& arrStd) const
{
    qsizetype at = 0;
    if (!standardIn(sNaim, arrStd, at)) return QString();
    return nameKey(rt::Trim(QStringView(sNaim).left(at)));
}

// Gives the results of the short StanForSort, NaimBeforeStanForSort and StandardWithNumber from a
// single search of the name. A null pointer skips that result; the values have to stay equal to
// those of the separate methods.
void clsFunc::StandardKeys(const QString& sNaim, const QStringList& arrStd, QString* sStanKey,
                           QString* sNaimBeforeKey, QString* sStandardWithNumber) const
{
    qsizetype at = 0;
    const QString* p = standardIn(sNaim, arrStd, at);
    if (sStanKey) *sStanKey = sNaim.isEmpty() ? QString() : stanKeyAt(sNaim, arrStd, p ? at : 0);
    if (sNaimBeforeKey)
        *sNaimBeforeKey = p ? nameKey(rt::Trim(QStringView(sNaim).left(at))) : QString();
    if (sStandardWithNumber) *sStandardWithNumber = standardWithNumberOf(sNaim, p);
}

QString clsFunc::NaimBeforeDocumForSort(const QString& sNaim) const
{
    // The database object must be set before this call; the exception is not caught here and
    // reaches the caller.
    if (!m_desiDocDB) throw rt::Error(QStringLiteral("Объект базы данных не задан"));
    // The call below works on a copy, so sNaim stays as it is and the key is built from what the
    // call leaves in t.
    QString t = sNaim;
    m_desiDocDB->DocumFromNaim(t);
    return nameKey(t);
}
