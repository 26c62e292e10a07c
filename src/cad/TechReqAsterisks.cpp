// Asterisk-marked dimensions and the requirement points that name them: the groups counted on both
// sides and the cross-check between them.

#include "cad/TechReqAsterisks.h"

#include "core/Messages.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Text.h"

namespace velto {

namespace {

const QString kAsteriskQuote = QStringLiteral("\"");

QString asteriskClasses(int k)
{
    return QStringLiteral("[*]").repeated(k);
}

bool removalConfirmed(const QString& point, const QString& question)
{
    const QString quoted = kAsteriskQuote + QuotedText(point) + kAsteriskQuote;
    const QString text = QStringLiteral("Внимание! Размеры для пункта ") + quoted +
                         QStringLiteral(" не найдены.") + rt::kCrLf + rt::kCrLf + question +
                         quoted + QStringLiteral(" ?");
    return AppMsgBox(text, rt::mb::YesNo + rt::mb::Exclamation) == rt::mb::ResYes;
}

} // namespace

int TT_DimensionAsteriskGroup(const QString& dimensionText)
{
    for (int k = 1; k <= 4; ++k) {
        const QString pattern = QStringLiteral("*[!*]") + asteriskClasses(k);
        if (rt::Like(dimensionText, pattern) ||
            rt::Like(dimensionText, pattern + QStringLiteral("}")))
            return k;
    }
    return 0;
}

int TT_PointAsteriskGroup(const QString& point)
{
    for (int k = 1; k <= 4; ++k) {
        if (rt::Like(point, asteriskClasses(k) + QStringLiteral("Размер*")) ||
            rt::Like(point, asteriskClasses(k) + QStringLiteral(" Размер*")))
            return k;
    }
    return 0;
}

int TT_LeadingAsterisksCount(const QString& text)
{
    int n = 0;
    while (n < text.size() && text[n] == QLatin1Char('*'))
        ++n;
    return n;
}

void TT_DimensionWordNumber(QString& point, int count)
{
    const QString singular = QStringLiteral("*Размер");
    const QString plural = QStringLiteral("*Размеры");
    if (count > 1) {
        if (point.contains(singular) && !point.contains(plural)) point.replace(singular, plural);
    } else if (count == 1) {
        if (point.contains(plural)) point.replace(plural, singular);
    }
}

bool TT_PointAsksAboutDimensions(const QString& point, int total, int a1c, int a2c, int a3c,
                                 int a4c)
{
    if (TT_PointAsteriskGroup(point) == 0) return false;
    if (total == 0) return true;
    const int k = TT_LeadingAsterisksCount(point);
    const int counts[] = {0, a1c, a2c, a3c, a4c};
    return !(k >= 1 && k <= 4 && counts[k] > 0);
}

QString TT_PointAsterisksCheck(const QString& point, int total, int a1c, int a2c, int a3c, int a4c)
{
    if (TT_PointAsteriskGroup(point) == 0) return point;
    if (TT_PointAsksAboutDimensions(point, total, a1c, a2c, a3c, a4c)) {
        const QString question = total == 0
                                     ? QStringLiteral("Исключить из технических требований пункт: ")
                                     : QStringLiteral("Исключить из ТТ пункт: ");
        return removalConfirmed(point, question) ? QString() : point;
    }
    const int counts[] = {0, a1c, a2c, a3c, a4c};
    QString fitted = point;
    TT_DimensionWordNumber(fitted, counts[TT_LeadingAsterisksCount(point)]);
    return fitted;
}

QString TT_AsterisksCrossCheck(const QStringList& points, int a1c, int a2c, int a3c, int a4c,
                               int asked)
{
    QString named[5];
    for (qsizetype i = 0; i < points.size(); ++i) {
        const int k = TT_PointAsteriskGroup(points[i]);
        if (k > 0 && named[k].isEmpty())
            named[k] = kAsteriskQuote + QString::number(i + 1) + QStringLiteral(". ") +
                       QuotedText(points[i]) + kAsteriskQuote;
    }
    const int counts[] = {0, a1c, a2c, a3c, a4c};
    QString message;
    for (int k = 1; k <= 4; ++k) {
        const bool hasPoint = !named[k].isEmpty();
        const bool hasDimensions = counts[k] > 0;
        if (hasPoint == hasDimensions) continue;
        if (hasPoint && (asked & (1 << k))) continue; // its point was asked about already
        if (k >= 2 && !message.isEmpty()) message += rt::kCrLf;
        if (hasPoint)
            message += rt::kCrLf + QStringLiteral("Не найдены размеры для пункта ТТ: ") + named[k];
        else
            message += rt::kCrLf +
                       QStringLiteral("Отсутствует пункт ТТ для размеров, помеченных ") +
                       kAsteriskQuote + QStringLiteral("*").repeated(k) + kAsteriskQuote;
    }
    if (message.isEmpty()) return message;
    message = QStringLiteral("Внимание!") + rt::kCrLf + message;
    AppMsgBox(message, rt::mb::OK + rt::mb::Exclamation);
    return message;
}

} // namespace velto
