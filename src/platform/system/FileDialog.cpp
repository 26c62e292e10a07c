#include "platform/system/FileDialog.h"

#include <QFileDialog>

namespace sys {

namespace {
FileDialogResponder& currentResponder()
{
    static FileDialogResponder r;
    return r;
}
} // namespace

QString QtFilterText(const FileFilter& filter)
{
    QString label = filter.label;
    const qsizetype open = label.lastIndexOf(QLatin1Char('('));
    if (open > 0 && label.endsWith(QLatin1Char(')'))) label = label.left(open).trimmed();
    QString patterns = filter.pattern;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return label + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString GetOpenFileName(const OpenFileRequest& request)
{
    if (currentResponder()) return currentResponder()(request);
    QStringList list;
    for (const FileFilter& f : request.filters)
        list << QtFilterText(f);
    const QString filters = list.join(QStringLiteral(";;"));
    QString selected = list.value(request.selectedFilter);
    return QFileDialog::getOpenFileName(request.owner, request.title, request.folder, filters,
                                        &selected);
}

void setFileDialogResponder(FileDialogResponder responder)
{
    currentResponder() = std::move(responder);
}

} // namespace sys
