#include "platform/widgets/FileDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace wid {

namespace {
SaveAsResponder& currentResponder()
{
    static SaveAsResponder r;
    return r;
}
} // namespace

QString QtSaveFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char(','));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        const qsizetype open = label.lastIndexOf(QLatin1Char('('));
        if (open > 0 && label.endsWith(QLatin1Char(')'))) label = label.left(open).trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString GetSaveAsFilename(const QString& proposed, const QString& filter)
{
    if (currentResponder()) return currentResponder()(proposed, filter);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QStringLiteral("False"); // no screen to ask on
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString(), proposed, QtSaveFilter(filter));
    return chosen.isEmpty() ? QStringLiteral("False") : chosen;
}

void setSaveAsResponder(SaveAsResponder responder)
{
    currentResponder() = std::move(responder);
}

} // namespace wid
