// Break masks: the shape of a text, learning the breaks a user made under the text's shape, and
// putting learned breaks back into a one-line text of the same shape.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QHash>

namespace {

using rt::kCrLf;

// Class characters of similar printed width; every other character stays as it is.
const QHash<QChar, QChar>& maskClasses()
{
    static const QHash<QChar, QChar> classes = [] {
        QHash<QChar, QChar> h;
        auto add = [&h](const QString& chars, QChar cls) {
            for (QChar c : chars)
                h.insert(c, cls);
        };
        add(QStringLiteral("23456789"), u'0');
        add(QStringLiteral("abcdefghknoprsuvyz"), u'x');
        add(QStringLiteral("jl'"), u'i');
        add(QStringLiteral("m"), u'w');
        add(QStringLiteral("ABCDEFGHKLNOPQRSTUVYZ"), u'X');
        add(QStringLiteral("M"), u'W');
        add(QStringLiteral("абвгдеёзийклнопрсухцчьыъэюя"), u'x');
        add(QStringLiteral("жмтфшщ"), u'w');
        add(QStringLiteral("АБВГДЕЁЗИЙКЛНОПРСТУХЦЧЬЫЪЭЮЯ"), u'X');
        add(QStringLiteral("ЖМФШЩ"), u'W');
        return h;
    }();
    return classes;
}

// The cache column of a break column of MASKS, matched exactly; -1 for any other name.
int maskColumn(const QString& fld)
{
    static const QStringList columns{QStringLiteral("SP"), QStringLiteral("SP_PRMA"),
                                     QStringLiteral("SP_PRMB"), QStringLiteral("PE"),
                                     QStringLiteral("VP")};
    return int(columns.indexOf(fld));
}

// The first cache row of the mask, compared without regard to letter case; -1 when none.
int findMask(const TextTable& cache, const QString& mask)
{
    for (int r = 0; r < cache.size(); ++r) {
        const QStringList& row = cache.at(r);
        if (row.size() > 5 && row.at(5).compare(mask, Qt::CaseInsensitive) == 0) return r;
    }
    return -1;
}

} // namespace

QString clsDesiDocDB::TextMask(const QString& text)
{
    if (text.isEmpty()) return text;
    const QHash<QChar, QChar>& classes = maskClasses();
    QString mask = text;
    for (QChar& c : mask) {
        const auto it = classes.constFind(c);
        if (it != classes.cend()) c = *it;
    }
    return mask;
}

int32_t clsDesiDocDB::MaskToDB(const QString& str, const QString& fldBR)
{
    int32_t result = -1;
    Bracketed(WarningReport("MaskToDB"), [&] {
        // The mask keeps the CR LF pairs of the text, so its break list is the text's own.
        QString mask, list;
        CrLfToBreaks(TextMask(str), mask, list);
        const QString column = Col(fldBR);
        dbc::Connection& c = connection();
        // Update and insert are one unit: two users learning a new shape at once leave one row.
        dbc::Transaction tx(c);
        result = c.execute(QStringLiteral("UPDATE MASKS SET %1 = ?1 WHERE %2")
                               .arg(column, Eq(QStringLiteral("MASKS"), QStringLiteral("MASK"), 2)),
                           {list, mask});
        if (result >= 1) {
            tx.commit();
            const int row = findMask(m_masks, mask);
            const int col = maskColumn(fldBR);
            if (row >= 0 && col >= 0) m_masks[row][col] = list;
        } else {
            result = 0;
            result = c.execute(
                QStringLiteral("INSERT INTO MASKS (MASK, %1) VALUES (?1, ?2)").arg(column),
                {mask, list});
            tx.commit();
            m_masks = TextTable(2001, QStringList(6));
            if (result > 0) MaskArray();
        }
    });
    return result;
}

QString clsDesiDocDB::StringWithBreak2(const QString& str, const QString& fld) const
{
    if (str.isEmpty() || fld.isEmpty()) return str;
    const int col = maskColumn(fld);
    if (col < 0) return str;
    const int row = findMask(m_masks, TextMask(str));
    if (row < 0) return str;
    const QString list = m_masks.at(row).value(col);
    if (list.isEmpty()) return str;
    QString text = str;
    for (const QString& item : list.split(u',')) {
        // A stored item that is no break position is passed over: the text keeps its shape.
        bool ok = false;
        const int p = item.trimmed().toInt(&ok);
        if (!ok || p < 1) continue;
        // The character at the break (the blank that stood for it) gives way to CR LF.
        text = text.left(p - 1) + kCrLf + text.mid(p);
    }
    return text;
}
