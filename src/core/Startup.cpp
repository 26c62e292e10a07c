// Start-up helpers other windows use again: the version text, the administrator flag and column,
// and the drawing font installed (the component installs have nothing to do on this desktop).

#include "core/Startup.h"

#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/SystemCalls.h"
#include "platform/system/Fonts.h"

namespace velto {

// Both parts go in as plain decimal numbers without padding, so 3 and 10 give "3.10", which is a
// later minor than "3.7" and must not be compared as a decimal fraction.
QString VersionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

// The comparison is case-sensitive and takes the whole name, so "velto" or "Velto.exe" gives the
// empty text.
QString AdminKeyName(const QString& exeName)
{
    static const char* const names[][2] = {
        {"Nimpo", "NIMPO_ADMIN"},   {"Velto", "VELTO_ADMIN"}, {"Lurn", "LURN_ADMIN"},
        {"Gorvix", "GORVIX_ADMIN"}, {"Zemo", "ZEMO_ADMIN"},   {"Bresk", "BRESK_ADMIN"},
        {"Pasku", "PASKU_ADMIN"},
    };
    for (const auto& n : names)
        if (exeName == QLatin1String(n[0])) return QString::fromLatin1(n[1]);
    return QString();
}

bool IsAdminUser(const QStringList& admins, const QString& userName)
{
    // Tells a list of blank logins from one that names somebody: {"", ""} admits every user, while
    // {"", "user1"} admits only user1.
    bool anyLogin = false;
    for (const QString& login : admins) {
        if (login.isEmpty()) continue;
        anyLogin = true;
        if (login.compare(userName, Qt::CaseInsensitive) == 0) return true;
    }
    return !admins.isEmpty() && !anyLogin;
}

bool InstallDLL()
{
    return true;
}

bool RegistryOCX()
{
    return true;
}

void InstallFont(const QString& programFolder)
{
    // The folder's file is tried only after the installed font could not be registered. A
    // std::exception from any step ends here as a warning, so a font failure does not stop the
    // caller.
    try {
        if (sys::RegisterDrawingFont()) return;
        const QString source = PathCombine(programFolder, QStringLiteral("isocpeur.ttf"));
        if (!FileExists(source)) {
            WarningBox(QStringLiteral("Недоступен файл ") + source);
            return;
        }
        AddFontAndNotify(source);
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("InstallFont"), e, FailureBox::Warning);
    }
}

} // namespace velto
