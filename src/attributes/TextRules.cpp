#include "attributes/TextRules.h"

#include "platform/runtime/Text.h"

namespace velto::attr {

void CollapseBlanks(QString& text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    text.replace(QLatin1String("\r\n "), QLatin1String("\r\n"));
    text.replace(QLatin1String(" \r\n"), QLatin1String("\r\n"));
    text = rt::Trim(text);
}

QString OneLine(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    CollapseBlanks(out);
    return out;
}

} // namespace velto::attr
