// The rules of the requirements window's two lists: the points a group shows, insertion positions,
// moves, duplicates, finding and renumbering.

#include "tt/TTListRules.h"

#include "tt/TTText.h"

#include <algorithm>

namespace velto::ttlist {

QString GroupCodeOfKey(const QString& key)
{
    QString code = key;
    code.remove(QLatin1Char('_'));
    return code;
}

bool GroupShowsCode(const QString& groupCode, const QString& pointCode)
{
    if (groupCode == QLatin1String("0")) return true;
    if (pointCode == groupCode) return true;
    return pointCode.size() > groupCode.size() && pointCode.startsWith(groupCode) &&
           pointCode.at(groupCode.size()) == QLatin1Char('.');
}

int InsertPosition(const Rows& rows, const QString& group)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString& tag = rows[i].tag;
        if (!tag.isEmpty() && tag > group) return int(i) + 1;
    }
    return int(rows.size()) + 1;
}

int DuplicateRow(const Rows& rows, const QString& catalogueText)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].placeholder() && PointMatchesCatalogue(rows[i].text, catalogueText))
            return int(i) + 1;
    return 0;
}

int Renumber(Rows& rows, const std::vector<int>& refs, bool withPoints)
{
    const QString dot = withPoints ? QStringLiteral(".") : QString();
    std::erase_if(rows, [](const Row& r) { return r.placeholder(); });
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i)
        rows[size_t(i)].number = QString::number(i + 1) + dot;
    for (int v : refs) {
        if (v == 0) break;
        const QString number = QStringLiteral("п.") + QString::number(v) + dot;
        if (v >= 1 && v <= n)
            rows[size_t(v - 1)].number = number;
        else if (v > n)
            rows.push_back({QStringLiteral("exclam"), number, QString(),
                            QString::fromLatin1(kPlaceholderTag)});
    }
    return n;
}

QString ListCaption(int points)
{
    return QStringLiteral("Т&ехнические требования (%1) :").arg(points);
}

QStringList MovePositions(const Rows& rows)
{
    QStringList out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].placeholder()) out << QString::number(i + 1);
    return out;
}

bool MovePoint(Rows& rows, int from, int to)
{
    const int n = int(rows.size());
    if (from < 1 || to < 1 || from > n || to > n || from == to) return false;
    if (rows[size_t(from - 1)].placeholder() || rows[size_t(to - 1)].placeholder()) return false;
    Row moved = rows[size_t(from - 1)];
    if (moved.icon.isEmpty()) moved.icon = QStringLiteral("empty");
    rows.erase(rows.begin() + (from - 1));
    rows.insert(rows.begin() + (to - 1), moved);
    return true;
}

int SelectionAfterDelete(const Rows& rows, int removed)
{
    int i = removed < 2 ? 1 : removed;
    if (i > int(rows.size()) || rows[size_t(i - 1)].placeholder()) --i;
    if (i < 1 || i > int(rows.size()) || rows[size_t(i - 1)].placeholder()) return 0;
    return i;
}

int CountOccurrences(const QStringList& texts, const QString& find)
{
    if (find.isEmpty()) return 0;
    int total = 0;
    for (const QString& t : texts)
        for (qsizetype p = t.indexOf(find, 0, Qt::CaseInsensitive); p >= 0;
             p = t.indexOf(find, p + 1, Qt::CaseInsensitive))
            ++total;
    return total;
}

FindHit FindFromRow(const QStringList& texts, const QString& find, int fromRow)
{
    if (find.isEmpty()) return {};
    for (int r = std::max(1, fromRow); r <= int(texts.size()); ++r) {
        const qsizetype p = texts.at(r - 1).indexOf(find, 0, Qt::CaseInsensitive);
        if (p >= 0) return {r, int(p) + 1};
    }
    return {};
}

int NextOccurrence(const QString& text, const QString& find, int afterPos)
{
    if (find.isEmpty() || afterPos < 0) return 0;
    const qsizetype p = text.indexOf(find, afterPos, Qt::CaseInsensitive);
    return p >= 0 ? int(p) + 1 : 0;
}

int PointBoxMatchStart(const QString& text, int pos, const QString& breakMark, int lineBreakLength)
{
    int marks = 0;
    if (!breakMark.isEmpty())
        for (qsizetype p = text.indexOf(breakMark); p >= 0 && p + breakMark.size() <= pos - 1;
             p = text.indexOf(breakMark, p + breakMark.size()))
            ++marks;
    return 3 + (pos - 1) - marks * (int(breakMark.size()) - lineBreakLength);
}

QVector<QStringList> WithoutOverlongPoints(const QVector<QStringList>& points, QStringList& refused)
{
    QVector<QStringList> kept;
    kept.reserve(points.size());
    for (const QStringList& p : points) {
        if (p.value(1).size() > kPointLimit)
            refused << p.value(0);
        else
            kept.push_back(p);
    }
    return kept;
}

QString OverlongPointsText(const QStringList& refused)
{
    return QStringLiteral("Пункты ТТ длиннее %1 знаков не показаны (TT_ID: %2).")
        .arg(kPointLimit)
        .arg(refused.join(QStringLiteral(", ")));
}

QString OverlongPointBoxText()
{
    return QStringLiteral("Пункт ТТ не должен быть длиннее %1 знаков").arg(kPointLimit);
}

PointBoxText FramePointBox(const QString& typed, int caret)
{
    PointBoxText r;
    qsizetype blanks = 0;
    while (blanks < typed.size() && typed.at(blanks) == QLatin1Char(' '))
        ++blanks;
    r.point = typed.mid(blanks);
    if (r.point.isEmpty()) return r;
    r.boxed = QStringLiteral("   ") + r.point;
    const qsizetype onText = std::clamp<qsizetype>(caret, blanks, typed.size()) - blanks;
    r.caret = int(3 + onText);
    return r;
}

} // namespace velto::ttlist
