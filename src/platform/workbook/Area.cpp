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

} // namespace

std::optional<Area> tryParseAddress(const QString& address)
{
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
