// Stored line breaks: the stored form of a multi-line text, reading a stored text with its
// breaks, and the mask cache.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace {

using rt::kCrLf;

// A stored break position, or 0 when the item is no positive whole number: such an item is
// skipped, so one damaged list never costs the text itself.
int breakPosition(const QString& item)
{
    bool ok = false;
    const int p = item.trimmed().toInt(&ok);
    return ok && p >= 1 ? p : 0;
}

// Left and Mid of the classic runtime, 1-based, forgiving at the ends.
QString cut(const QString& text, int p)
{
    return rt::Trim(text.left(p - 1)) + kCrLf + rt::Trim(text.mid(p - 1));
}

} // namespace

void clsDesiDocDB::CrLfToBreaks(const QString& text, QString& oneLine, QString& breaks)
{
    oneLine.clear();
    breaks.clear();
    if (text.isEmpty()) return;
    QStringList positions;
    for (qsizetype at = text.indexOf(kCrLf); at >= 0; at = text.indexOf(kCrLf, at + 1))
        positions << QString::number(at + 1);
    oneLine = text;
    oneLine.replace(kCrLf, QStringLiteral(" "));
    breaks = positions.join(u',');
}

QString clsDesiDocDB::BreaksToCrLf(const QString& text, const QString& breaks)
{
    if (text.isEmpty() || breaks.isEmpty()) return text;
    QString out = text;
    for (const QString& item : breaks.split(u',')) {
        const int p = breakPosition(item);
        if (p == 0) continue;
        out = out.left(p - 1) + kCrLf + rt::LTrim(out.mid(p - 1));
    }
    return out;
}

QString clsDesiDocDB::TextFromDBWidthCrLf(const QString& tbl, const QString& fld1,
                                          const QString& fld2, const QString& txt, int32_t& rid)
{
    QString result = txt;
    Bracketed(WarningReport("TextFromDBWidthCrLf"), [&] {
        dbc::Recordset rs =
            connection().query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5")
                                   .arg(Col(fld1 + QStringLiteral("_ID")), Col(fld1), Col(fld2),
                                        Tbl(tbl), Eq(tbl, fld1, 1)),
                               {txt});
        if (rs.eof()) return;
        const dbc::Value id = rs.field(0);
        QString text = dbc::valueText(rs.field(1));
        const QString list = dbc::valueText(rs.field(2));
        rs.close();
        if (!id.isNull()) rid = int32_t(id.toLongLong());
        result = text;
        if (!list.isEmpty()) {
            // At most two breaks are put back, each trimming the blanks around it.
            const QStringList items = list.split(u',');
            const int p1 = breakPosition(items[0]);
            if (p1 > 0) text = cut(text, p1);
            const qsizetype comma = list.indexOf(u',');
            if (comma >= 0 && comma < list.size() - 1) {
                const int p2 = breakPosition(items[1]);
                if (p2 > text.size())
                    text += kCrLf;
                else if (p2 > 0)
                    text = cut(text, p2);
            }
            result = text;
        }
    });
    return result;
}

void clsDesiDocDB::MaskArray()
{
    Bracketed(WarningReport("MaskArray"), [&] {
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT MASK, SP, SP_PRMA, SP_PRMB, PE, VP FROM MASKS "
                           "WHERE MASK IS NOT NULL AND MASK <> '' ORDER BY MASK COLLATE JETCI"));
        qsizetype r = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (m_masks.size() < r + 1) m_masks.resize(r + 1, QStringList(6));
            m_masks[r] = QStringList{FieldToStr(rs, QStringLiteral("SP")),
                                     FieldToStr(rs, QStringLiteral("SP_PRMA")),
                                     FieldToStr(rs, QStringLiteral("SP_PRMB")),
                                     FieldToStr(rs, QStringLiteral("PE")),
                                     FieldToStr(rs, QStringLiteral("VP")),
                                     FieldToStr(rs, QStringLiteral("MASK"))};
            ++r;
        }
        // One row longer than the masks, the last one empty.
        m_masks.resize(r + 1, QStringList(6));
        m_masks[r] = QStringList(6);
    });
}
