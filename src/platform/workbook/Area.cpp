// Cell addresses and blocks: "A1", "$A$1:$C$5", "A:C", "3:5" parsed and written.

#include "platform/workbook/Area.h"

#include "platform/runtime/Error.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Addresses

QString Area::address(bool absolute) const
{
    const QString d = absolute ? QStringLiteral("$") : QString();
    if (entireRows()) return d + QString::number(r1) + u':' + d + QString::number(r2);
    if (entireCols()) return d + columnLetters(c1) + u':' + d + columnLetters(c2);
    const QString a = cellAddress(r1, c1, absolute, absolute);
    if (isCell()) return a;
    return a + u':' + cellAddress(r2, c2, absolute, absolute);
}

namespace {

bool splitCellText(const QString& t, int& row, int& col, bool& hasRow, bool& hasCol)
{
    int i = 0;
    QString letters, digits;
    while (i < t.size() && t[i].isLetter() && t[i].unicode() < 128)
        letters += t[i++];
    while (i < t.size() && t[i].isDigit())
        digits += t[i++];
    if (i != t.size() || (letters.isEmpty() && digits.isEmpty())) return false;
    hasCol = !letters.isEmpty();
    hasRow = !digits.isEmpty();
    col = hasCol ? columnNumber(letters) : 0;
    row = hasRow ? digits.toInt() : 0;
    if (hasCol && col == 0) return false;
    if (hasRow && (row < 1 || row > MaxRows)) return false;
    return true;
}

// One part of a plain address: ASCII letters, then ASCII digits, as splitCellText reads them.
// False when the part holds anything else, or is empty, or names no row or column of the
// sheet.
bool readPlainPart(const char16_t* p, const char16_t* end, int& row, int& col, bool& hasRow,
                   bool& hasCol)
{
    const char16_t* start = p;
    int letters = 0;
    col = 0;
    for (; p != end; ++p) {
        char16_t u = *p;
        if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - u'a' + u'A');
        if (u < u'A' || u > u'Z') break;
        if (++letters <= 3) col = col * 26 + (u - u'A' + 1);
    }
    row = 0;
    const char16_t* digits = p;
    for (; p != end && *p >= u'0' && *p <= u'9'; ++p)
        if (row <= MaxRows) row = row * 10 + (*p - u'0');
    if (p != end || p == start) return false;
    hasCol = letters > 0;
    hasRow = p != digits;
    if (hasCol && (letters > 3 || col > MaxCols)) return false;
    if (hasRow && (row < 1 || row > MaxRows)) return false;
    if (!hasCol) col = 0;
    return true;
}

// An address of one or two parts of ASCII letters and digits ("A1", "C5:F9", "A:C", "3:5"),
// read without building texts into `out` (nothing when it names no block). False when the text
// holds anything else (spaces, "$", a sheet's name, other characters): the general reading
// below takes it.
bool readPlainAddress(const QString& address, std::optional<Area>& out)
{
    const char16_t* begin = reinterpret_cast<const char16_t*>(address.constData());
    const char16_t* end = begin + address.size();
    const char16_t* colon = end;
    for (const char16_t* p = begin; p != end; ++p) {
        const char16_t u = *p;
        if (u == u':') {
            if (colon != end) return false;
            colon = p;
        } else if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                     (u >= u'a' && u <= u'z')))
            return false;
    }
    out.reset();
    int r[2], c[2];
    bool hr[2], hc[2];
    if (!readPlainPart(begin, colon, r[0], c[0], hr[0], hc[0])) return true;
    if (colon == end) {
        if (hr[0] && hc[0]) out = Area{r[0], c[0], r[0], c[0]};
        return true;
    }
    if (!readPlainPart(colon + 1, end, r[1], c[1], hr[1], hc[1])) return true;
    if (hr[0] != hr[1] || hc[0] != hc[1]) return true;
    if (hr[0] && hc[0])
        out = Area{std::min(r[0], r[1]), std::min(c[0], c[1]), std::max(r[0], r[1]),
                   std::max(c[0], c[1])};
    else if (hr[0])
        out = Area{std::min(r[0], r[1]), 1, std::max(r[0], r[1]), MaxCols};
    else
        out = Area{1, std::min(c[0], c[1]), MaxRows, std::max(c[0], c[1])};
    return true;
}

} // namespace

std::optional<Area> tryParseAddress(const QString& address)
{
    if (std::optional<Area> plain; readPlainAddress(address, plain)) return plain;
    QString t = address.trimmed();
    if (const int bang = t.lastIndexOf(u'!'); bang >= 0) t = t.mid(bang + 1);
    t.remove(u'$');
    const QStringList parts = t.split(u':');
    if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
    int r[2], c[2];
    bool hr[2], hc[2];
    for (int i = 0; i < parts.size(); ++i)
        if (!splitCellText(parts[i], r[i], c[i], hr[i], hc[i])) return std::nullopt;
    if (parts.size() == 1) {
        if (!hr[0] || !hc[0]) return std::nullopt;
        return Area{r[0], c[0], r[0], c[0]};
    }
    if (hr[0] != hr[1] || hc[0] != hc[1]) return std::nullopt;
    if (hr[0] && hc[0])
        return Area{std::min(r[0], r[1]), std::min(c[0], c[1]), std::max(r[0], r[1]),
                    std::max(c[0], c[1])};
    if (hr[0]) return Area{std::min(r[0], r[1]), 1, std::max(r[0], r[1]), MaxCols};
    return Area{1, std::min(c[0], c[1]), MaxRows, std::max(c[0], c[1])};
}

Area parseAddress(const QString& address)
{
    if (const std::optional<Area> a = tryParseAddress(address)) return *a;
    throw rt::Error(QStringLiteral("Неверный адрес диапазона \"%1\"").arg(address), 1004);
}

} // namespace wb
