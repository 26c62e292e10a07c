#include "ui/spec/SpecDataRules.h"

#include "attributes/clsAttDoc.h"
#include "platform/runtime/Text.h"

#include <QStringList>

namespace velto::specrules {

bool DataDelOffered(const QString& programFolder, const QString& userName,
                    const QString& folderMarker, const QString& logins)
{
    if (folderMarker.isEmpty() || !programFolder.contains(folderMarker, Qt::CaseInsensitive))
        return true;
    const QStringList items = logins.split(u',');
    for (const QString& item : items) {
        const QString login = rt::Trim(item);
        // An empty entry names nobody, so that an empty list gives no one the right.
        if (!login.isEmpty() && login.compare(userName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString DesignationAnswer(const QString& answer)
{
    return rt::Trim(answer);
}

QString DocumentListToRefill(const QString& firstColumnHeader)
{
    if (firstColumnHeader == QStringLiteral("Стандартные изделия")) return QStringLiteral("stan");
    if (firstColumnHeader == QStringLiteral("Прочие изделия")) return QStringLiteral("prch");
    if (firstColumnHeader == QStringLiteral("Материалы")) return QStringLiteral("mate");
    return {};
}

void LineCount(const QString& text, int& count, QString& description)
{
    if (text.isEmpty()) {
        count = 0;
        description = QStringLiteral("Текст отсутствует");
        return;
    }
    count = int(text.count(QStringLiteral("\r\n"))) + 1;
    const QString number = QString::number(count);
    if (count == 1)
        description = number + QStringLiteral(" строка");
    else if (count <= 4)
        description = number + QStringLiteral(" строки");
    else if (count <= 20)
        description = number + QStringLiteral(" строк");
    else
        description = QStringLiteral("Больше двадцати строк");
}

QString SectionPictureKey(const QString& iconKey)
{
    QString key = iconKey;
    key.remove(QStringLiteral("ln"));
    key.remove(QStringLiteral("vc"));
    return key;
}

void TitleForSpecification(clsAttDoc& record)
{
    const QString oboz = record.aOboz();
    const qsizetype blank = oboz.indexOf(u' ');
    if (blank >= 0) record.aOboz(oboz.left(blank));
    record.aNaim(record.aNaimDB());
    record.aPerv(QString());
    record.aTdoc(QString());
}

} // namespace velto::specrules
