// The file dialogs: the screen ones and the answering ones of the tests, and the filter texts.

#include "platform/widgets/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace wid {

QString QtFilterText(const FileFilter& filter)
{
    QString label = filter.label;
    const qsizetype open = label.lastIndexOf(QLatin1Char('('));
    if (open > 0 && label.endsWith(QLatin1Char(')'))) label = label.left(open).trimmed();
    QString patterns = filter.pattern;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return label + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString QtSaveFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char(','));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QtFilterText({parts[i].trimmed(), parts[i + 1].trimmed()});
    return out.join(QStringLiteral(";;"));
}

QString ScreenFileDialogs::openFile(const OpenFileRequest& request)
{
    QStringList list;
    for (const FileFilter& f : request.filters)
        list << QtFilterText(f);
    const QString filters = list.join(QStringLiteral(";;"));
    QString selected = list.value(request.selectedFilter);
    return QFileDialog::getOpenFileName(request.owner, request.title, request.folder, filters,
                                        &selected);
}

QString ScreenFileDialogs::saveAs(const QString& proposed, const QString& filter)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QStringLiteral("False"); // no screen to ask on
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString(), proposed, QtSaveFilter(filter));
    return chosen.isEmpty() ? QStringLiteral("False") : chosen;
}

QString AnsweringFileDialogs::openFile(const OpenFileRequest& request)
{
    return m_open ? m_open(request) : ScreenFileDialogs::openFile(request);
}

QString AnsweringFileDialogs::saveAs(const QString& proposed, const QString& filter)
{
    return m_saveAs ? m_saveAs(proposed, filter) : ScreenFileDialogs::saveAs(proposed, filter);
}

} // namespace wid
