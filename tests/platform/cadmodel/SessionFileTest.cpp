#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

// A session with every field set to a value of its kind; each case below spoils one.
QJsonObject fullSession()
{
    return QJsonDocument::fromJson(R"({"format":"velto-cad-session","version":1,
        "caption":"Autodesk Inventor","majorVersion":14,
        "documents":[{"file":"A.ipt"},{"file":"unsaved/Чертеж1.idw","unsaved":true,
                      "caption":"Чертеж1","activeSheet":1}],
        "activeDocument":"A.ipt",
        "selection":[{"kind":"view","sheet":1,"name":"VIEW1"}],
        "addIns":[{"name":"Velto","clientId":"{0}","activated":true}],
        "addInFolders":{"allUsers":"all","currentUser":"me"},
        "locations":{"projects":"p","templates":"t","activeProject":"p/x.ipj"},
        "commandLog":["AppZoomAllCmd"]})")
        .object();
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copyFolder(f.filePath(), to + QLatin1Char('/') + f.fileName());
        else
            QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
    }
}

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

// Only three fields of the session were checked: a string where a number was due or 1e308 as
// a sheet number was read with a default or cast to int, and the session was later rewritten
// with the defaults. Every field now has its kind and range, and the error names the file and
// the field.
TEST(SessionFile, AFieldOfTheWrongKindOrRangeRefusesTheSessionNamingIt)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("session.json"));
    writeDocument(*Document::create(kPartDocumentObject), dir.filePath(QStringLiteral("A.ipt")));
    writeDocument(*Document::create(kDrawingDocumentObject),
                  dir.filePath(QStringLiteral("unsaved/Чертеж1.idw")));

    // The session every case starts from reads whole.
    testing_support::writeFile(session, QJsonDocument(fullSession()).toJson());
    {
        auto app = Application::load(session);
        EXPECT_EQ(app->VisibleDocuments().size(), 2u);
        EXPECT_TRUE(app->openFailures.isEmpty()) << app->openFailures.join("\n").toStdString();
        EXPECT_EQ(app->selection.size(), 1u);
        EXPECT_EQ(app->commandLog, QStringList{QStringLiteral("AppZoomAllCmd")});
    }

    struct Case {
        const char* key;
        const char* value; // JSON put in place of the key's good value
        const char* field; // the field the error names
    };
    const Case cases[] = {
        {"caption", "5", "caption"},
        {"majorVersion", R"("14")", "majorVersion"},
        {"majorVersion", "1e308", "majorVersion"},
        {"majorVersion", "14.5", "majorVersion"},
        {"majorVersion", "0", "majorVersion"},
        {"documents", R"({"file":"A.ipt"})", "documents"},
        {"documents", R"(["A.ipt"])", "documents"},
        {"documents", R"([{"unsaved":false}])", "documents"},
        {"documents", R"([{"file":true}])", "file"},
        {"documents", R"([{"file":"A.ipt","unsaved":"yes"}])", "unsaved"},
        {"documents", R"([{"file":"A.ipt","caption":["x"]}])", "caption"},
        {"documents", R"([{"file":"A.ipt","activeSheet":1e308}])", "activeSheet"},
        {"documents", R"([{"file":"A.ipt","activeSheet":-2147483647}])", "activeSheet"},
        {"documents", R"([{"file":"A.ipt","activeSheet":true}])", "activeSheet"},
        {"activeDocument", "[]", "activeDocument"},
        {"selection", R"([{"kind":"view","sheet":"1"}])", "sheet"},
        {"selection", R"([{"kind":"view","sheet":-1}])", "sheet"},
        {"selection", R"([{"kind":7}])", "kind"},
        {"selection", R"("view")", "selection"},
        {"addIns", R"([{"name":"Velto","activated":1}])", "activated"},
        {"addIns", R"([{"clientId":{}}])", "clientId"},
        {"addInFolders", R"("all")", "addInFolders"},
        {"addInFolders", R"({"allUsers":false})", "allUsers"},
        {"locations", R"({"projects":3})", "projects"},
        {"locations", R"({"activeProject":["p"]})", "activeProject"},
        {"commandLog", "[1]", "commandLog"},
        {"commandLog", R"("AppZoomAllCmd")", "commandLog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        QJsonObject root = fullSession();
        root.insert(QLatin1String(c.key),
                    QJsonDocument::fromJson(QByteArray("[") + c.value + "]").array().at(0));
        const QByteArray text = QJsonDocument(root).toJson();
        testing_support::writeFile(session, text);
        try {
            Application::load(session);
            ADD_FAILURE() << "the session was read";
        } catch (const rt::Error& e) {
            const QString message = e.description();
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(session)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.field))))
                << message.toStdString();
        }
        EXPECT_EQ(testing_support::readFile(session), text); // reading changes nothing
    }
}

// The running application over a session that does not read: the user's file is kept aside
// untouched under a name of its own, the application goes on with an empty session and the
// user is told once. A never-saved document the old session kept is not written over by a new
// one of the same caption.
TEST(SessionFile, ARefusedSessionIsKeptAsideAndTheUserIsTold)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("s"));
    copyFolder(testing_support::fixture(QStringLiteral("cad/session-refused")), folder);
    const QString session = folder + QStringLiteral("/cad-session.json");
    const QString kept = folder + QStringLiteral("/unsaved/Чертеж1.idw");
    const QByteArray original = testing_support::readFile(session);
    const QByteArray keptBytes = testing_support::readFile(kept);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_FALSE(keptBytes.isEmpty());

    qputenv("VELTO_CAD_SESSION", session.toUtf8());
    Session cad;
    std::shared_ptr<Application> app;
    ASSERT_NO_THROW(app = cad.Running());
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->Documents().empty());
    EXPECT_EQ(app->softwareVersionMajor, 14);

    const QString aside = session + QStringLiteral(".refused");
    EXPECT_EQ(testing_support::readFile(aside), original);
    ASSERT_EQ(app->openFailures.size(), 1) << app->openFailures.join("\n").toStdString();
    const QString message = app->openFailures.front();
    EXPECT_TRUE(message.contains(QStringLiteral("\"activeSheet\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(aside))) << message.toStdString();
    app->openFailures.clear();
    EXPECT_EQ(cad.Running(), app); // the new session is the running one, told once
    EXPECT_TRUE(app->openFailures.isEmpty());

    app->Add(kDrawingDocumentObject); // "Чертеж1", as the old session's own
    app.reset();
    cad.shutdown();
    EXPECT_EQ(testing_support::readFile(kept), keptBytes);
    EXPECT_EQ(testing_support::readFile(aside), original);
    auto reopened = Application::load(session);
    ASSERT_EQ(reopened->VisibleDocuments().size(), 1u);
    EXPECT_EQ(reopened->VisibleDocuments().front()->fullDocumentName, QStringLiteral("Чертеж1"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/unsaved/Чертеж1 (2).idw")));

    // Refused a second time, the first file kept aside stays as it is.
    testing_support::writeFile(session, original);
    ASSERT_TRUE(cad.Running());
    EXPECT_EQ(testing_support::readFile(aside), original);
    EXPECT_EQ(testing_support::readFile(session + QStringLiteral(".refused-2")), original);
    cad.shutdown();
    qunsetenv("VELTO_CAD_SESSION");
}

// The save of a never-saved document followed a link planted under its kept name, so the
// document was written to wherever the link pointed. The link is replaced by a file of our own;
// what it pointed to stays as it was, or is never made.
TEST(SessionFile, ALinkUnderTheUnsavedFolderIsNeverWrittenThrough)
{
    struct Case {
        const char* name;
        bool targetExists;   // the link points at an existing file, or at none
        bool fromTheSession; // the document was kept there by the last run, or is new
    };
    const Case cases[] = {
        {"link to an existing file, the session's own kept document", true, true},
        {"link to no file, the session's own kept document", false, true},
        {"link to no file, a new document", false, false},
        {"link to an existing file, a new document", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString session = dir.filePath(QStringLiteral("s/session.json"));
        const QString keptName = dir.filePath(QStringLiteral("s/unsaved/Чертеж1.idw"));
        const QString target = dir.filePath(QStringLiteral("outside/victim.idw"));
        QDir().mkpath(dir.filePath(QStringLiteral("outside")));
        if (c.targetExists) testing_support::writeFile(target, "victim");

        Application app;
        app.sessionFile = session;
        if (c.fromTheSession) {
            {
                Application last;
                last.sessionFile = session;
                last.Add(kDrawingDocumentObject);
                last.flush();
            }
            ASSERT_TRUE(isRegularFile(keptName));
            auto loaded = Application::load(session);
            QFile::remove(keptName);
            ASSERT_TRUE(QFile::link(target, keptName));
            loaded->flush();
        } else {
            QDir().mkpath(QFileInfo(keptName).absolutePath());
            ASSERT_TRUE(QFile::link(target, keptName));
            app.Add(kDrawingDocumentObject);
            app.flush();
        }

        if (c.targetExists)
            EXPECT_EQ(testing_support::readFile(target), QByteArray("victim"));
        else
            EXPECT_FALSE(QFileInfo::exists(target));
        auto reopened = Application::load(session);
        ASSERT_EQ(reopened->VisibleDocuments().size(), 1u);
        EXPECT_TRUE(reopened->openFailures.isEmpty())
            << reopened->openFailures.join("\n").toStdString();
        // What the session lists for the document is a file of its own under the folder.
        const QJsonObject saved =
            QJsonDocument::fromJson(testing_support::readFile(session)).object();
        const QString listed =
            QFileInfo(session).absolutePath() + QLatin1Char('/') +
            saved.value(QLatin1String("documents"))[0][QLatin1String("file")].toString();
        EXPECT_TRUE(listed.startsWith(QFileInfo(keptName).absolutePath())) << listed.toStdString();
        EXPECT_TRUE(isRegularFile(listed)) << listed.toStdString();
    }
}
