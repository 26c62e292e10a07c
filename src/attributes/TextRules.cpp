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

#include "core/Context.h"
#include "platform/widgets/MessageService.h"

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

QString ApprovedDocFromNote(const QString& note)
{
    const QString t = rt::Trim(note);
    for (const QString& word : {QStringLiteral("Утвержден"), QStringLiteral("Approved")}) {
        const qsizetype at = t.indexOf(word);
        if (at < 0)
            continue;
        QString rest = t.mid(at + word.size());
        rest.remove(QLatin1String("\r\n"));
        rest.remove(QLatin1Char('\n'));
        return rt::Trim(rest);
    }
    return {};
}

bool SplitStandardLines(const QString& text, QString& line1, QString& line2, QString& line3)
{
    line1.clear();
    line2.clear();
    line3.clear();
    const QString t = rt::Trim(text);
    const qsizetype a = t.indexOf(QLatin1String("\r\n"));
    if (a < 0)
        return false;
    const qsizetype b = t.indexOf(QLatin1String("\r\n"), a + 2);
    if (b < 0)
        return false;
    const QString p1 = t.left(a), p2 = t.mid(a + 2, b - a - 2), p3 = t.mid(b + 2);
    const QString gost = QStringLiteral("ГОСТ");
    if (p1.isEmpty() || !p2.contains(gost) || !p3.contains(gost))
        return false;
    line1 = rt::Trim(p1);
    line2 = rt::Trim(p2);
    line3 = rt::Trim(p3);
    return true;
}

void ProgramMessage(const QString& text)
{
    const Context& c = ctx();
    const QString title = c.AppTitle + QLatin1Char(' ') + QString::number(c.VersionMajor)
                          + QLatin1Char('.')
                          + QStringLiteral("%1").arg(c.VersionMinor, 2, 10, QLatin1Char('0'));
    wid::MsgBox(text, 48, title);
}

} // namespace velto::attr
