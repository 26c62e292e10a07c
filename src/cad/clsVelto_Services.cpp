// Services of the CAD application beyond one document: the program's own add-in, the add-in
// folders, the projects folder and active project, thumbnails and new drawings.

#include "cad/clsVelto.h"

#include "core/Failure.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Gives a non-empty result only for a folder found on disk, so both add-in path methods can pass
// it on unchecked. A base of "D:/Cad/" is cleaned to "D:/Cad" first and gives "D:/Cad/Addins",
// with no doubled slash.
QString addInsUnder(const QString& base)
{
    // An empty base would otherwise become "/Addins", a folder at the root of the disk.
    if (base.isEmpty()) return QString();
    const QString folder = QDir::cleanPath(base) + QStringLiteral("/Addins");
    return velto::FolderExists(folder) ? folder : QString();
}

} // namespace

void clsVelto::AddInsActivateDeactivate()
{
    velto::CatchFailure(velto::FailureReport(QStringLiteral("AddInsActivateDeactivate")), [&] {
        if (!appAlive()) throw rt::Error(QStringLiteral("Нет доступа к Autodesk Inventor"));
        App app = mAipApp;
        for (cadm::AddIn& a : app->addIns) {
            // The whole name must match here, in any letter case; VeltoAddInDeactivate takes a
            // part of the name but minds the case.
            if (a.name.compare(QStringLiteral("Velto"), Qt::CaseInsensitive) != 0) continue;
            // Both branches end with the call that matches the state found: an active add-in is
            // restarted and stays active, an inactive one is started once and left inactive.
            if (a.activated) {
                a.Deactivate();
                a.Activate();
            } else {
                a.Activate();
                a.Deactivate();
            }
            break;
        }
    });
}

QString clsVelto::AllUsersAddInsPath()
{
    cadm::DocumentServer server;
    const QString result = addInsUnder(server.installFolder());
    server.Close();
    return result;
}

// The base comes from the live session, else from one attached to just for this question, else
// from the user's generic data folder.
QString clsVelto::CurrentUserAddInsPath()
{
    QString base;
    if (appAlive()) {
        base = mAipApp->currentUserAddInsBase;
    } else {
        try {
            if (auto app = mAttach()) base = app->currentUserAddInsBase;
        } catch (const rt::Error&) {
            // an unreadable session counts as none: the user's own folder is taken below
        }
    }
    if (base.isEmpty()) {
        // Without a session: the user's own CAD folder.
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/velto-cad");
    }
    return addInsUnder(base);
}

// Empty without a live session. One closing separator of either kind is dropped, so "D:/Work/"
// gives "D:/Work".
QString clsVelto::ProjectsFolder()
{
    if (!appAlive()) return QString();
    QString folder = mAipApp->fileLocations.projectsFolder;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    return folder;
}

QString clsVelto::ActiveProject()
{
    cadm::DocumentServer server;
    const QString full = server.fileLocations().activeProject;
    server.Close();
    QString name;
    // FileExists also fills in the file's name, from which only the extension is then removed:
    // "Press.IPJ" gives "Press".
    if (full.isEmpty() || !velto::FileExists(full, &name)) return QString();
    name.replace(QStringLiteral(".ipj"), QString(), Qt::CaseInsensitive);
    return name;
}

QImage clsVelto::GetThumbnail(const QString& fileName)
{
    cadm::DocumentServer server;
    const QByteArray png = server.Thumbnail(fileName);
    server.Close();
    QImage image;
    // No thumbnail, or data that is not a PNG, leaves a null image; callers can test it with
    // isNull.
    if (!png.isEmpty()) image.loadFromData(png, "PNG");
    return image;
}

QString clsVelto::DrawingTemplatePath()
{
    if (!appAlive()) return QString();
    QString folder = mAipApp->fileLocations.templatesFolder;
    if (folder.isEmpty()) return QString();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // The Russian template wins when both are there; with neither, the result is empty.
    if (velto::FileExists(folder + QStringLiteral("Обычный.idw")))
        return folder + QStringLiteral("Обычный.idw");
    if (velto::FileExists(folder + QStringLiteral("Standard.idw")))
        return folder + QStringLiteral("Standard.idw");
    return QString();
}

bool clsVelto::AddDrawDoc(rt::StatusLine* pnStatus)
{
    // The false here is the result when the body throws, as it does without a live session.
    return velto::CatchFailure(velto::FailureReport(QStringLiteral("AddDrawDoc")), false, [&] {
        velto::SetStatusText(pnStatus, QStringLiteral("Создание чертежа..."));
        if (!appAlive()) throw rt::Error(QStringLiteral("Нет доступа к Autodesk Inventor"));
        const QString templ = DrawingTemplatePath();
        mAipApp->Add(cadm::kDrawingDocumentObject, templ, true);
        velto::SetStatusText(pnStatus, QString());
        return true;
    });
}

// Shows the names of the add-ins in one box, separated by commas; the returned text is always
// empty.
QString clsVelto::GetAddInsPath()
{
    cadm::DocumentServer server;
    QStringList names;
    for (const cadm::AddIn& a : server.addIns())
        names << a.name;
    velto::PlainBox(names.join(QStringLiteral(", ")));
    server.Close();
    return QString();
}

// Needs no running session, since the add-ins come from a document server; each one with "Velto"
// in its name is deactivated.
void clsVelto::VeltoAddInDeactivate()
{
    cadm::DocumentServer server;
    for (cadm::AddIn& a : server.addIns())
        if (a.name.contains(QStringLiteral("Velto"))) a.Deactivate();
    server.Close();
}
