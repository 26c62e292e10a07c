#include "tt/TTText.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"

namespace velto {

namespace {

QString collapsedBlanks(QString text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

QString withoutEndBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString ReplaceString(const QString& text, const QString& find, const QString& replacement)
{
    QString t = collapsedBlanks(text);
    if (!find.isEmpty()) t.replace(find, replacement);
    return withoutEndBlanks(collapsedBlanks(t));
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
    return withoutEndBlanks(mask).toUpper();
}

bool PointMatchesCatalogue(const QString& point, const QString& catalogueText)
{
    try {
        return rt::Like(withoutEndBlanks(point).toUpper(), MaskPoint(catalogueText));
    } catch (const rt::Error&) {
        return false;
    }
}

} // namespace velto
