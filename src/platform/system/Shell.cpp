// The desktop shell: files and addresses opened and programs started.

#include "platform/system/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace sys {

bool Shell::startProgram(const QString& path)
{
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

bool Shell::openFileChecked(const QString& path, QString& reason)
{
    if (openFile(path)) return true;
    reason = QStringLiteral("нет программы для открытия файла");
    return false;
}

bool DesktopShell::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {
// How long an opener may take to say it failed: xdg-open tries every browser it knows before
// it gives up, which takes seconds on a busy machine.
constexpr int kOpenerAnswerMs = 10000;
} // namespace

bool DesktopShell::openFileChecked(const QString& path, QString& reason)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return Shell::openFileChecked(path, reason);
    QTemporaryDir answer;
    if (!answer.isValid()) return Shell::openFileChecked(path, reason);
    // The opener runs detached, so that what it opens outlives this program; a small shell
    // writes its exit code into a file of its own (the file's path is an argument of the
    // shell, never part of its command).
    const QString status = answer.filePath(QStringLiteral("status"));
    // An answer that comes after the wait finds its folder gone and is dropped without a word.
    const QString script = QStringLiteral("\"$1\" \"$2\" 2>/dev/null; { echo $? >\"$3.part\"; } "
                                          "2>/dev/null && mv \"$3.part\" \"$3\" 2>/dev/null");
    if (!QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, QStringLiteral("sh"), opener, path, status})) {
        reason = QStringLiteral("не запускается ") + opener;
        return false;
    }
    const QDeadlineTimer deadline(kOpenerAnswerMs);
    while (!QFileInfo::exists(status) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
    QFile code(status);
    if (!code.open(QIODevice::ReadOnly)) return true; // still running: it holds the program
    const int exitCode = QString::fromUtf8(code.readAll()).trimmed().toInt();
    if (exitCode == 0) return true;
    reason = OpenerFailureText(exitCode);
    return false;
}

QString OpenerFailureText(int exitCode)
{
    // The codes xdg-open ends with; what it writes on its error output is its own English.
    switch (exitCode) {
    case 1:
        return QStringLiteral("программе открытия файлов не понятен вызов");
    case 2:
        return QStringLiteral("файл не найден");
    case 3:
        return QStringLiteral("нет программы, которая открывает такие файлы");
    case 4:
        return QStringLiteral("программа, которая открывает такие файлы, его не открыла");
    default:
        return QStringLiteral("программа открытия файлов завершилась с кодом %1").arg(exitCode);
    }
}

bool DesktopShell::openAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace sys
