// The decisions of the sketched-symbols window without widgets: the recent paths, icons, prompt
// strings and where the symbols of an insertion stand.

#include "ui/tools/SymbolRules.h"

#include <QFileInfo>
#include <algorithm>

namespace velto::symbols {

QString RecentPathKey(int n)
{
    return QStringLiteral("SketchedSymbolsDrawingPath") + QString::number(n);
}

QStringList PathListAdd(const QStringList& list, const QString& path)
{
    QStringList entries = list.mid(0, kRecentPaths - 1);
    while (entries.size() < kRecentPaths - 1)
        entries << QString();
    entries.prepend(path);
    // Later entries equal to an earlier one (any case) are emptied.
    for (int i = 1; i < kRecentPaths; ++i) {
        if (entries[i].isEmpty()) continue;
        for (int j = 0; j < i; ++j) {
            if (entries[i].compare(entries[j], Qt::CaseInsensitive) == 0) {
                entries[i].clear();
                break;
            }
        }
    }
    // The gaps are closed; the empty entries gather at the end.
    QStringList out;
    for (const QString& e : entries)
        if (!e.isEmpty()) out << e;
    while (out.size() < kRecentPaths)
        out << QString();
    return out.mid(0, kRecentPaths);
}

const QStringList& IconKeys()
{
    static const QStringList keys = {
        QStringLiteral("stamp_east"),  QStringLiteral("stamp_north"),
        QStringLiteral("stamp_west"),  QStringLiteral("mark"),
        QStringLiteral("glue"),        QStringLiteral("glue_contour"),
        QStringLiteral("glue_east"),   QStringLiteral("glue_east_contour"),
        QStringLiteral("glue_west"),   QStringLiteral("glue_west_contour"),
        QStringLiteral("solder"),      QStringLiteral("solder_contour"),
        QStringLiteral("solder_east"), QStringLiteral("solder_east_contour"),
        QStringLiteral("solder_west"), QStringLiteral("solder_west_contour"),
        QStringLiteral("appr")};
    return keys;
}

QString IconByDefName(const QString& defName)
{
    struct Fragment {
        const char* text;
        const char* key;
    };
    static const Fragment kinds[] = {{"Клейм", "stamp"},
                                     {"Клей", "glue"},
                                     {"Пайка", "solder"},
                                     {"Маркировка", "mark"},
                                     {"Утверждаю", "appr"}};
    static const Fragment directions[] = {
        {"Восток", "_east"}, {"Запад", "_west"}, {"Север", "_north"}};
    auto firstOf = [&](const auto& group) {
        for (const Fragment& f : group)
            if (defName.contains(QString::fromUtf8(f.text), Qt::CaseInsensitive))
                return QString::fromLatin1(f.key);
        return QString();
    };
    QString key = firstOf(kinds) + firstOf(directions);
    if (defName.contains(QStringLiteral("По контуру"), Qt::CaseInsensitive))
        key += QStringLiteral("_contour");
    return IconKeys().contains(key) ? key : QString();
}

bool IsPromptedFormattedText(const QString& formatted)
{
    const qsizetype open = formatted.indexOf(QLatin1String("Prompt"));
    return open >= 0 && formatted.indexOf(QLatin1String("/Prompt"), open + 6) >= 0;
}

bool IsUsableSymbolsPath(const QString& path)
{
    return path.endsWith(QLatin1String(".idw"), Qt::CaseInsensitive) && QFileInfo(path).isFile();
}

std::vector<int> RowsToInsert(SymbolTable& table, const QString& selectedDefName, bool& marked)
{
    marked = false;
    std::vector<int> rows;
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i][kCheck].isEmpty()) rows.push_back(int(i));
    if (!rows.empty()) return rows;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i][kDefName] != selectedDefName) continue;
        table[i][kCheck] = QString::fromLatin1(kSelectedItemMark);
        marked = true;
        rows.push_back(int(i));
        break;
    }
    return rows;
}

void ClearSelectedItemMark(SymbolTable& table)
{
    for (SymbolRow& row : table)
        if (row[kCheck] == QLatin1String(kSelectedItemMark)) row[kCheck].clear();
}

std::vector<QPointF> RowPlacement(const QPointF& base, const std::vector<SymbolExtent>& extents,
                                  const std::vector<QRectF>& taken, const QRectF& sheet)
{
    const size_t n = extents.size();
    if (n == 0) return {};
    // Along the row from 0, then centred on the base point.
    std::vector<double> xs(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        xs[i] = xs[i - 1] + std::max(1.0, extents[i - 1].right + kSymbolGap - extents[i].left);
    const double shift = base.x() - (xs.front() + xs.back()) / 2;
    double bottom = 0, top = 0;
    for (const SymbolExtent& e : extents) {
        bottom = std::min(bottom, e.bottom);
        top = std::max(top, e.top);
    }
    // What the row covers standing at the height y.
    const auto covers = [&](double y) {
        std::vector<QRectF> out;
        for (size_t i = 0; i < n; ++i) {
            const SymbolExtent& e = extents[i];
            out.emplace_back(QPointF(xs[i] + shift + e.left, y + e.bottom),
                             QPointF(xs[i] + shift + e.right, y + e.top));
        }
        return out;
    };
    const auto clear = [&](double y) {
        for (const QRectF& r : covers(y))
            for (const QRectF& t : taken) {
                const QRectF grown =
                    t.normalized().adjusted(-kSymbolGap, -kSymbolGap, kSymbolGap, kSymbolGap);
                if (r.left() < grown.right() && grown.left() < r.right() &&
                    r.top() < grown.bottom() && grown.top() < r.bottom())
                    return false;
            }
        return true;
    };
    const auto onSheet = [&](double y) {
        return y + bottom >= sheet.top() && y + top <= sheet.bottom();
    };
    const double step = std::max(1.0, top - bottom + kSymbolGap);
    double y = base.y();
    if (!clear(y)) {
        for (int k = 1;; ++k) {
            const double down = base.y() - k * step, up = base.y() + k * step;
            if (!onSheet(down) && !onSheet(up)) break;
            if (onSheet(down) && clear(down)) {
                y = down;
                break;
            }
            if (onSheet(up) && clear(up)) {
                y = up;
                break;
            }
        }
    }
    std::vector<QPointF> points;
    for (size_t i = 0; i < n; ++i)
        points.emplace_back(xs[i] + shift, y);
    return points;
}

QStringList PromptStringsOf(const SymbolRow& row, int promptedCount)
{
    QStringList out;
    for (int k = 0; k < promptedCount; ++k)
        out << (k < kShownPrompts ? row[size_t(k)] : QString());
    return out;
}

QString InsertedSymbolName(const QString& defName, const QString& givenName)
{
    if (givenName.isEmpty()) return QString();
    return defName + QStringLiteral(" [") + givenName + QLatin1Char(']');
}

} // namespace velto::symbols
