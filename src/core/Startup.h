#pragma once

#include <QString>
#include <QStringList>

namespace velto {

// Helpers of the start-up that other windows use again (the settings dialog re-decides the
// administrator flag after it changed the administrator list).

// The version text: major "." minor, without leading zeros ("3.7").
QString VersionText(int major, int minor);

// The administrator column of this program's database by its executable name ("Velto" gives
// "VELTO_ADMIN"); empty text for a name the table does not hold.
QString AdminKeyName(const QString& exeName);

// Whether the user is an administrator by the administrator list: a list with entries but no
// non-empty login makes everyone one; otherwise the login must be listed, compared without
// regard to letter case. An empty list (a failed read) makes no one an administrator.
bool IsAdminUser(const QStringList& admins, const QString& userName);

// The workstation installers. The program's helper components and control libraries are
// part of its own executable here, so there is nothing to find, copy or register: both
// report success. The drawing font is registered from the installed ISO 3098 font, else from
// "isocpeur.ttf" in the program folder; when neither is there the user is told.
bool InstallDLL();
bool RegistryOCX();
void InstallFont(const QString& programFolder);

} // namespace velto
