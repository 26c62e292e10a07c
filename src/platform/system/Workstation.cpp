// The workstation: its name, the user's login, the operating system's version and the system
// folders.

#include "platform/system/Workstation.h"

#include <QStringList>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace sys {

QString ComputerName()
{
    QString name = QSysInfo::machineHostName();
    // Cut at a NUL and drop blanks, as the names are compared and stored as plain texts.
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    return name.trimmed();
}

QString UserName()
{
    QString name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty()) name = qEnvironmentVariable("USER");
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    return name.trimmed();
}

QString OsVersionText()
{
    const QString kernel = QSysInfo::kernelVersion(); // e.g. "6.1.0-18-amd64"
    const QStringList parts = kernel.split(QLatin1Char('.'));
    const QString major = parts.value(0);
    QString minor = parts.value(1);
    QString build = parts.size() > 2 ? QStringList(parts.mid(2)).join(QLatin1Char('.')) : QString();
    QString name = QSysInfo::prettyProductName().trimmed();
    if (name.isEmpty()) name = QSysInfo::kernelType();
    return name + QLatin1Char(' ') + major + QLatin1Char('.') + minor + QStringLiteral(" (build:") +
           build + QLatin1Char(' ') + QString() + QLatin1Char(')');
}

QString WindowsFolder()
{
    return QString();
}

QString RegisteredServerPath(const QString&)
{
    return QString();
}

} // namespace sys
