// The small text rules of the prompt reader: LF line breaks made CR LF, and a text split into at
// most three parts at a separator.

#include "attributes/TextRules.h"

namespace velto::attr {

QString CrLfLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += text[i];
    }
    return out;
}

QStringList SplitThree(const QString& text, QStringView sep)
{
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < 2) {
        const qsizetype at = text.indexOf(sep, from);
        if (at < 0) break;
        parts << text.mid(from, at - from);
        from = at + sep.size();
    }
    parts << text.mid(from);
    return parts;
}

} // namespace velto::attr
