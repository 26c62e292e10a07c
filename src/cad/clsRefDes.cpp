// Reference designators: their letter and number parts, asterisks, sort keys, sorting and the comma
// and range forms of their lists.

#include "cad/clsRefDes.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/TableSort.h"
#include "core/clsFunc.h"
#include "platform/runtime/Like.h"

#include <optional>
#include <utility>

namespace {

bool isLatin(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool digitsOnly(const QString& s, int maxLen)
{
    if (s.isEmpty() || s.size() > maxLen) return false;
    for (QChar c : s)
        if (!isDigit(c)) return false;
    return true;
}

QString padded(const QString& s)
{
    return s.size() >= 5 ? s : QString(5 - s.size(), QLatin1Char('0')) + s;
}

// A whole number of a designator's number part; none when it is empty or not a number.
std::optional<qint64> wholeNumber(const QString& s)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

clsRefDes& TheRefDes()
{
    auto& slot = velto::ctx().RefDes;
    if (!slot) slot = std::make_shared<clsRefDes>();
    return *slot;
}

QString clsRefDes::RefDesWithoutAsterics(const QString& sRefDes) const
{
    QString s = sRefDes;
    while (s.endsWith(QLatin1Char('*')))
        s.chop(1);
    return s;
}

bool clsRefDes::IsRefDes(const QString& sRefDes) const
{
    const QString s = RefDesWithoutAsterics(sRefDes);
    int i = 0;
    int lead = 0;
    while (i < s.size() && isDigit(s.at(i)))
        ++i, ++lead;
    int letters = 0;
    while (i < s.size() && s.at(i) >= QLatin1Char('A') && s.at(i) <= QLatin1Char('Z'))
        ++i, ++letters;
    int trail = 0;
    while (i < s.size() && isDigit(s.at(i)))
        ++i, ++trail;
    return i == s.size() && lead <= 4 && letters >= 1 && letters <= 2 && trail >= 1 && trail <= 4;
}

QString clsRefDes::RefDesForSort(const QString& sRefDes) const
{
    return Char(sRefDes) + padded(NumLeft(sRefDes)) + padded(NumRight(sRefDes));
}

QString clsRefDes::Char(const QString& sRefDes) const
{
    const QString s = RefDesWithoutAsterics(sRefDes);
    if (s.isEmpty()) return QString();
    if (!rt::Like(s, QStringLiteral("*[A-Za-z]*#"))) return s;
    int first = 0;
    while (!isLatin(s.at(first)))
        ++first;
    int end = first;
    while (end < s.size() && isLatin(s.at(end)))
        ++end;
    return s.mid(first, end - first);
}

void clsRefDes::RefDesTypeNumber(const QString& sRefDes, QString& sRefDesType,
                                 QString& sRefDesNumber) const
{
    sRefDesType = sRefDes;
    sRefDesNumber = QStringLiteral("0");
    const QString s = RefDesWithoutAsterics(sRefDes);
    if (s.isEmpty() || !isDigit(s.back())) return;
    int start = int(s.size());
    while (start > 0 && isDigit(s.at(start - 1)))
        --start;
    sRefDesNumber = s.mid(start);
    sRefDesType = s.left(start);
}

QString clsRefDes::NumLeft(const QString& sRefDes) const
{
    const QString s = RefDesWithoutAsterics(sRefDes);
    if (digitsOnly(s, 3)) return QString();
    if (!rt::Like(s, QStringLiteral("#*[A-Za-z]*"))) return QString();
    int first = 0;
    while (!isLatin(s.at(first)))
        ++first;
    int start = first;
    while (start > 0 && isDigit(s.at(start - 1)))
        --start;
    return s.mid(start, first - start);
}

QString clsRefDes::NumRight(const QString& sRefDes) const
{
    const QString s = RefDesWithoutAsterics(sRefDes);
    if (digitsOnly(s, 3)) return s;
    if (!rt::Like(s, QStringLiteral("*[A-Za-z]*#"))) return QString();
    int last = int(s.size()) - 1;
    while (!isLatin(s.at(last)))
        --last;
    int end = last + 1;
    while (end < s.size() && isDigit(s.at(end)))
        ++end;
    return s.mid(last + 1, end - last - 1);
}

QString clsRefDes::RefDesAsterics(const QString& sRefDes) const
{
    return sRefDes.mid(RefDesWithoutAsterics(sRefDes).size());
}

void clsRefDes::SortByRefDes(QStringList& arrRefDes, std::int32_t l, std::int32_t h) const
{
    if (l >= h) return;
    // Each designator's key once, then the program's quicksort scheme over the keys (the pivot
    // from the middle, halves to the even one).
    clsFunc func;
    QStringList keys;
    keys.reserve(h + 1);
    for (std::int32_t k = 0; k <= h; ++k)
        keys << (k < l ? QString() : func.StringForNumericSort(arrRefDes.at(k)));
    velto::SortByKeys(keys, l, h, [&](int a, int b) { arrRefDes.swapItemsAt(a, b); });
}

QString clsRefDes::CommaToP3(const QString& sStringRefDes) const
{
    if (sStringRefDes.isEmpty() || !sStringRefDes.contains(QLatin1Char(','))) return sStringRefDes;
    QStringList items = sStringRefDes.split(QLatin1Char(','));
    SortByRefDes(items, 0, std::int32_t(items.size()) - 1);
    QString out, previousType;
    std::int32_t i = 0;
    const auto n = std::int32_t(items.size());
    while (i < n) {
        QString type, number;
        RefDesTypeNumber(items[i], type, number);
        std::int32_t j = i;
        if (!items[i].endsWith(QLatin1Char('*')) && (type == previousType || i == 0)) {
            while (j + 1 < n && !items[j + 1].endsWith(QLatin1Char('*'))) {
                QString t2, n2, t1, n1;
                RefDesTypeNumber(items[j + 1], t2, n2);
                if (t2 != type) break;
                RefDesTypeNumber(items[j], t1, n1);
                const auto a = wholeNumber(n1), b = wholeNumber(n2);
                if (!a || !b) {
                    velto::ProgramMsgBox(QStringLiteral("CommaToP3: ") +
                                         QStringLiteral("Несоответствие типов: \"%1\"")
                                             .arg(velto::QuotedText(items[j + 1])));
                    return sStringRefDes;
                }
                if (*b - *a > 1) break;
                ++j;
            }
        }
        if (j - i >= 2)
            out += items[i] + QStringLiteral("...") + items[j] + QLatin1Char(',');
        else if (j == i + 1)
            out += items[i] + QLatin1Char(',') + items[j] + QLatin1Char(',');
        else
            out += items[i] + QLatin1Char(',');
        i = j + 1;
        previousType = type;
    }
    out.chop(1);
    return out;
}

QString clsRefDes::P3ToComma(const QString& sStringRefDes) const
{
    if (sStringRefDes.isEmpty()) return QString();
    QStringList out;
    for (QString item : sStringRefDes.split(QLatin1Char(','))) {
        item.remove(QLatin1Char(' '));
        item.remove(QStringLiteral("\r\n"));
        const qsizetype dots = item.indexOf(QStringLiteral("..."));
        if (dots < 0) {
            out << item;
            continue;
        }
        const QString first = item.left(dots), last = item.mid(dots + 3);
        const QString rightFirst = NumRight(first);
        const QString prefix = first.left(first.size() - rightFirst.size());
        auto a = wholeNumber(rightFirst), b = wholeNumber(NumRight(last));
        if (!a || !b) {
            velto::ProgramMsgBox(
                QStringLiteral("P3ToComma: ") +
                QStringLiteral("Несоответствие типов: \"%1\"").arg(velto::QuotedText(item)));
            return sStringRefDes;
        }
        // A range written backwards counts upwards from its smaller end.
        if (*b < *a) std::swap(*a, *b);
        for (qint64 k = *a; k <= *b; ++k)
            out << prefix + QString::number(k);
    }
    return out.join(QLatin1Char(','));
}

QStringList clsRefDes::RefDesByRows(const QString& sStrRefDes, bool bSpaceAfterComma) const
{
    if (sStrRefDes.isEmpty()) return {QString()};
    const QString sep = bSpaceAfterComma ? QStringLiteral(" ") : QString();
    QStringList items;
    for (const QString& it : CommaToP3(sStrRefDes).split(QLatin1Char(',')))
        if (!it.isEmpty()) items << it;
    QStringList lines{QString()};
    int cur = 0;
    bool open = false;
    auto line = [&](int k) -> QString& {
        while (lines.size() <= k)
            lines << QString();
        return lines[k];
    };
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString& item = items[k];
        const bool last = k == items.size() - 1;
        const QString tail = last ? QString() : QStringLiteral(",");
        const bool range = item.contains(QStringLiteral("..."));
        if (!open && range) {
            line(cur) = item + tail;
            ++cur;
        } else if (!open) {
            line(cur) = item + tail;
            open = true;
        } else if (range) {
            line(cur + 1) = item + tail;
            if (!last) {
                cur += 2;
                open = false;
            }
        } else {
            line(cur) += sep + item + tail;
            if (!last) {
                ++cur;
                open = false;
            }
        }
    }
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}
