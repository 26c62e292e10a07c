// The spreadsheet application as the specification builder reaches it: started, attached, quit, a
// workbook opened, shown or printed, and a free workbook path.

#include "specification/SpecExcelApp.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/system/Printers.h"
#include "platform/system/Shell.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "specification/clsSpecification_Support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace velto {

wb::Application* AttachExcel()
{
    return ctx().SpreadsheetApp.get();
}

wb::Application* StartExcel()
{
    Context& c = ctx();
    if (!c.SpreadsheetApp) c.SpreadsheetApp = std::make_shared<wb::Application>();
    return c.SpreadsheetApp.get();
}

void QuitExcel()
{
    Context& c = ctx();
    if (!c.SpreadsheetApp) return;
    // every workbook goes without saving, as a quit with the alerts off leaves them
    while (!c.SpreadsheetApp->workbooks().empty())
        c.SpreadsheetApp->close(c.SpreadsheetApp->workbooks().back().get());
    c.SpreadsheetApp.reset();
}

wb::Workbook* OpenWorkbookOf(wb::Application& app, const QString& path)
{
    for (const auto& w : app.workbooks())
        if (!w->FullName().isEmpty() && SameFilePath(w->FullName(), path)) return w.get();
    return nullptr;
}

namespace {

// The name made fit for a file of its own.
QString workbookBaseName(const QString& name)
{
    QString base = name;
    for (QChar& ch : base)
        if (ch == u'/' || ch == u'\\' || ch == u'\0') ch = u'_';
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("Спецификация");
    return base;
}

} // namespace

QString UserWorkbookFolder(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(NativePath(folder)).isDir()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString WorkbookPathFor(const QString& folder, const QString& name)
{
    return PathCombine(folder, workbookBaseName(name) + QStringLiteral(".xlsx"));
}

QString UnusedWorkbookPath(const QString& folder, const QString& name)
{
    const QString base = workbookBaseName(name);
    QString path = WorkbookPathFor(folder, base);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = PathCombine(folder, base + QStringLiteral(" (%1).xlsx").arg(n));
    return path;
}

bool SaveWorkbookForUser(wb::Workbook& book, const QString& folder, QString& reason)
{
    try {
        if (book.FullName().isEmpty()) {
            const QString where = UserWorkbookFolder(folder);
            QDir().mkpath(where);
            const QString name = book.ActiveSheet() ? book.ActiveSheet()->Name() : book.Name();
            book.SaveAs(UnusedWorkbookPath(where, name));
        } else {
            book.Save();
        }
    } catch (const std::exception& e) {
        reason = DescriptionOf(e);
        return false;
    }
    return true;
}

bool OpenWorkbookFile(const wb::Workbook& book, QString& reason)
{
    if (!ctx().shell) {
        reason = QStringLiteral("нет программы для открытия файла");
        return false;
    }
    return ctx().shell->openFileChecked(book.FullName(), reason);
}

namespace {

constexpr int kPrintWaitMs = 180000; // LibreOffice's first start on a slow machine included

// Runs LibreOffice's print of the file to the default printer and waits for it, the window
// kept painted meanwhile.
bool printThroughOffice(const QString& office, const QString& file, QString& reason)
{
    QProcess p;
    p.start(office, {QStringLiteral("--headless"), QStringLiteral("-p"), file});
    if (!p.waitForStarted()) {
        reason = QStringLiteral("Печать недоступна: LibreOffice не запускается");
        return false;
    }
    const QDeadlineTimer deadline(kPrintWaitMs);
    while (!p.waitForFinished(100)) {
        if (deadline.hasExpired()) {
            p.kill();
            p.waitForFinished(5000);
            reason =
                QStringLiteral("LibreOffice не закончил печать за %1 с").arg(kPrintWaitMs / 1000);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    const QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    reason = QStringLiteral("LibreOffice не напечатал файл (код %1)").arg(p.exitCode());
    if (!said.isEmpty()) reason += QStringLiteral(": ") + said;
    return false;
}

} // namespace

bool PrintWorkbook(const wb::Workbook& book, QString& reason)
{
    if (book.FullName().isEmpty()) {
        reason = QStringLiteral("Книга не сохранена");
        return false;
    }
    // What goes to the printer is a copy in which only the documents are shown: never the list
    // sheet "список", nor a sheet the user hid. It lies in a folder of its own, removed with it
    // on every way out of here.
    const QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                   .absoluteFilePath(QStringLiteral("velto-print-XXXXXX")));
    if (!folder.isValid()) {
        reason = QStringLiteral("Нет временной папки для печати: ") + folder.errorString();
        return false;
    }
    const QString copy = folder.filePath(QFileInfo(book.FullName()).fileName());
    std::vector<std::pair<wb::Worksheet*, bool>> shown;
    bool any = false;
    for (int i = 1; i <= book.Count(); ++i) {
        wb::Worksheet* ws = book.sheet(i);
        shown.emplace_back(ws, ws->Visible());
        const bool document = ws->Visible() && ws->Name() != specws::kListSheet;
        ws->setVisible(document);
        any = any || document;
    }
    try {
        // a workbook as it was saved is copied with the list sheet hidden, without writing it
        // all again
        if (any && book.Saved())
            wb::copyXlsxShowingSheets(book, book.FullName(), copy);
        else if (any)
            wb::saveXlsx(book, copy);
    } catch (const std::exception& e) {
        reason = DescriptionOf(e);
    }
    for (const auto& [ws, visible] : shown)
        ws->setVisible(visible);
    if (!any) reason = QStringLiteral("В книге нет документа для печати");
    if (!reason.isEmpty()) return false;
    if (ctx().printWorkbookFile) return ctx().printWorkbookFile(copy, reason);
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        reason = QStringLiteral("Печать недоступна: LibreOffice не установлен");
        return false;
    }
    // LibreOffice prints to the default printer; without any it would take the job and print
    // nothing.
    if (ctx().printers && ctx().printers->DeviceNames().isEmpty()) {
        reason = QStringLiteral("Печать недоступна: нет принтера");
        return false;
    }
    return printThroughOffice(office, copy, reason);
}

} // namespace velto
