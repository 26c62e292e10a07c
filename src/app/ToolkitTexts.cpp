// Qt's own texts in Russian: the toolkit's translation of its dialogs, buttons and menus.

#include "app/Main.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace velto {

bool InstallToolkitTexts()
{
    return InstallToolkitTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallToolkitTexts(const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    auto translation = std::make_unique<QTranslator>(app);
    // Russian whatever the machine's own language: every other text of the program is.
    if (!translation->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                           QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translation.get()))
        return false;
    translation.release(); // the application's now
    return true;
}

} // namespace velto
