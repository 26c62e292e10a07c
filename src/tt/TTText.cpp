// Requirement points between their stored and list forms, and a point matched against the
// catalogue.

#include "tt/TTText.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

namespace velto {

namespace {

QString collapsedBlanks(QString text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

} // namespace

QString ReplaceString(const QString& text, const QString& find, const QString& replacement)
{
    QString t = collapsedBlanks(text);
    if (!find.isEmpty()) t.replace(find, replacement);
    return rt::Trim(collapsedBlanks(t));
}

QString MaskPoint(const QString& text)
{
    const QString listForm =
        ReplaceString(text, QStringLiteral("\r\n"), QStringLiteral(" \u00B6 "));
    QString mask;
    mask.reserve(listForm.size() + 8);
    for (const QChar c : listForm) {
        if (c == QLatin1Char('*'))
            mask += QLatin1String("[*]");
        else if (c == QLatin1Char('?') || c == QLatin1Char('#'))
            mask += QLatin1Char('*');
        else if (c == QLatin1Char('['))
            mask += QLatin1String("[[]");
        else
            mask += c;
    }
    return rt::Trim(mask).toUpper();
}

bool PointMatchesCatalogue(const QString& point, const QString& catalogueText)
{
    try {
        return rt::Like(rt::Trim(point).toUpper(), MaskPoint(catalogueText));
    } catch (const rt::Error&) {
        return false;
    }
}

int CatalogueRowShown(const QString& point, const QVector<QStringList>& catalogue)
{
    const QString mark = QStringLiteral(" \u00B6 ");
    const QString shown = ReplaceString(point, QString(), QString());
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        const QString text = catalogue.at(i).value(1);
        if (text.isEmpty()) continue;
        const QString listed = ReplaceString(text, QStringLiteral("\r\n"), mark);
        if (listed == shown || ReplaceString(listed, QStringLiteral("<Br/>"), mark) == shown)
            return int(i);
    }
    return -1;
}

} // namespace velto
