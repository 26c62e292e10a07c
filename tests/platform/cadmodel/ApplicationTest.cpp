#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "AssemblyFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

std::shared_ptr<Document> part(double volume)
{
    auto d = Document::create(kPartDocumentObject);
    d->componentDefinition->volume = volume;
    d->componentDefinition->materials = {{QStringLiteral("Сталь"), 7.85}};
    d->componentDefinition->materialName = QStringLiteral("Сталь");
    return d;
}

} // namespace

// A reference to an existing file that was no document (a folder, a system file by a climbing
// or an absolute path) refused the whole assembly, and references were followed anywhere. Each
// such component stays unresolved under its own name; only documents beside the assembly or in
// the project folders are read, and the assembly opens with the rest.
TEST(Application, ReferencesOutOfScopeOrToNoDocumentAreUnresolvedComponents)
{
    QTemporaryDir dir;
    const QString proj = dir.filePath(QStringLiteral("proj"));
    const QString folder = proj + QStringLiteral("/a");
    writeDocument(*part(1), folder + QStringLiteral("/sub/P.ipt"));
    writeDocument(*part(2), proj + QStringLiteral("/lib/L.ipt"));
    writeDocument(*part(4), dir.filePath(QStringLiteral("outside/O.ipt")));
    testing_support::writeFile(folder + QStringLiteral("/notes.txt"), "{}");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/folder.ipt")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/O.ipt")),
                            folder + QStringLiteral("/link.ipt")));
    const QString climb = QStringLiteral("../").repeated(folder.count(QLatin1Char('/')) + 2) +
                          QStringLiteral("etc/passwd");

    struct {
        QString reference;
        bool resolvedWithoutProject;
        bool resolvedWithProject;
    } cases[] = {
        {QStringLiteral("sub/P.ipt"), true, true},
        {QStringLiteral("../lib/L.ipt"), false, true},
        {QStringLiteral("../../outside/O.ipt"), false, false},
        {dir.filePath(QStringLiteral("outside/O.ipt")), false, false},
        {QStringLiteral("link.ipt"), false, false},
        {climb, false, false},
        {QStringLiteral("/etc/passwd"), false, false},
        {QStringLiteral("folder.ipt"), false, false},
        {QStringLiteral("notes.txt"), false, false},
        {QStringLiteral("missing.ipt"), false, false},
    };
    QStringList references;
    for (const auto& c : cases)
        references << c.reference;
    const QString assembly = folder + QStringLiteral("/A.iam");
    writeAssembly(assembly, references);

    for (const bool withProject : {false, true}) {
        SCOPED_TRACE(withProject ? "with the project folder" : "without a project folder");
        Application app;
        if (withProject) app.fileLocations.projectsFolder = proj;
        std::shared_ptr<Document> a;
        ASSERT_NO_THROW(a = app.Open(assembly));
        const auto& occs = a->componentDefinition->occurrences;
        ASSERT_EQ(occs.size(), std::size(cases));
        double mass = 0;
        for (size_t i = 0; i < occs.size(); ++i) {
            const auto& c = cases[i];
            const bool resolved = withProject ? c.resolvedWithProject : c.resolvedWithoutProject;
            EXPECT_EQ(occs[i]->name, c.reference + QStringLiteral(":1"));
            EXPECT_EQ(bool(occs[i]->document), resolved) << c.reference.toStdString();
            if (resolved) mass += occs[i]->document->componentDefinition->massProperties().mass;
        }
        EXPECT_NEAR(a->componentDefinition->massProperties().mass, mass, 1e-12);
        for (const auto& d : app.Documents())
            EXPECT_FALSE(d->fullFileName.contains(QStringLiteral("outside")))
                << d->fullFileName.toStdString();
    }

    // The active project's workspace counts as a project folder as well.
    const QString ipj = dir.filePath(QStringLiteral("p/Демо.ipj"));
    writeProject({QStringLiteral("Демо"), proj + QStringLiteral("/lib")}, ipj);
    Application app;
    app.fileLocations.activeProject = ipj;
    auto a = app.Open(assembly);
    EXPECT_TRUE(a->componentDefinition->occurrences[1]->document);

    // A drawing's view of a model out of scope opens the drawing without the model.
    auto drawing = Document::create(kDrawingDocumentObject);
    auto sheet = std::make_shared<Sheet>();
    auto view = std::make_shared<DrawingView>();
    view->name = QStringLiteral("A");
    view->referencedFile = dir.filePath(QStringLiteral("outside/O.ipt"));
    sheet->drawingViews.push_back(view);
    drawing->sheets.push_back(sheet);
    writeDocument(*drawing, folder + QStringLiteral("/D.idw"));
    Application viewer;
    ASSERT_NO_THROW(viewer.Open(folder + QStringLiteral("/D.idw")));
    EXPECT_FALSE(viewer.ItemByName(dir.filePath(QStringLiteral("outside/O.ipt"))));
}

// A never-saved document's caption from the session file ("../../x") became part of the path
// it was kept under when the program ended, so the file landed outside the session folder.
// Captions lose their separators and ".." first; two documents never share a file.
TEST(Application, NeverSavedDocumentsAreKeptOnlyUnderTheUnsavedFolder)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("s"));
    const QString session = root + QStringLiteral("/session.json");
    const QString captions[] = {QStringLiteral("../../x"),   QStringLiteral("x"),
                                QStringLiteral("..\\..\\y"), QStringLiteral("/etc/z"),
                                QStringLiteral(".."),        QStringLiteral("a/../../b")};
    {
        Application app;
        app.sessionFile = session;
        for (const QString& c : captions)
            app.Add(kDrawingDocumentObject)->fullDocumentName = c;
        app.flush();
    }
    QStringList outside;
    for (const QString& f :
         QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::AllDirs))
        if (f != QLatin1String("s")) outside << f;
    EXPECT_TRUE(outside.isEmpty()) << outside.join(", ").toStdString();
    const QStringList kept = QDir(root + QStringLiteral("/unsaved")).entryList(QDir::Files);
    EXPECT_EQ(kept.size(), qsizetype(std::size(captions))) << kept.join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/etc/z.idw")));

    // The session opens them again under their captions.
    auto app = Application::load(session);
    QStringList reopened;
    for (const auto& d : app->VisibleDocuments())
        reopened << d->fullDocumentName;
    EXPECT_EQ(reopened, QStringList(std::begin(captions), std::end(captions)));
    EXPECT_TRUE(app->openFailures.isEmpty());
}

// A session listing a document that had been deleted, or one that no longer reads, was
// refused whole. The others open and the list of failures names each that did not.
TEST(Application, SessionOpensTheRestWhenADocumentIsGoneOrRefused)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("session.json"));
    writeDocument(*part(1), dir.filePath(QStringLiteral("A.ipt")));
    writeDocument(*part(2), dir.filePath(QStringLiteral("Gone.ipt")));
    writeAssembly(dir.filePath(QStringLiteral("C.iam")), {QStringLiteral("D.iam")});
    writeAssembly(dir.filePath(QStringLiteral("D.iam")), {QStringLiteral("C.iam")});
    testing_support::writeFile(dir.filePath(QStringLiteral("Bad.ipt")), "{");
    testing_support::writeFile(session, R"({"format":"velto-cad-session","version":1,
        "documents":[{"file":"Gone.ipt"},{"file":"A.ipt"},{"file":"C.iam"},{"file":"Bad.ipt"}],
        "activeDocument":"A.ipt"})");
    QFile::remove(dir.filePath(QStringLiteral("Gone.ipt")));

    auto app = Application::load(session);
    ASSERT_EQ(app->VisibleDocuments().size(), 1u);
    EXPECT_EQ(app->ActiveDocument()->fullFileName, dir.filePath(QStringLiteral("A.ipt")));
    for (const auto& d : app->Documents())
        EXPECT_FALSE(d->fullFileName.endsWith(QStringLiteral(".iam")))
            << d->fullFileName.toStdString();
    ASSERT_EQ(app->openFailures.size(), 3) << app->openFailures.join("\n").toStdString();
    EXPECT_EQ(app->openFailures[0],
              QStringLiteral("Файл \"%1\" не найден: документ сеанса не открыт")
                  .arg(dir.filePath(QStringLiteral("Gone.ipt"))));
    EXPECT_TRUE(app->openFailures[1].contains(QStringLiteral("D.iam → C.iam → D.iam")))
        << app->openFailures[1].toStdString();
    EXPECT_TRUE(app->openFailures[2].contains(dir.filePath(QStringLiteral("Bad.ipt"))));
}

// A session whose active document did not open made another of its documents active, and the
// session written at the program's end named that one active and left the other out: a command
// of this run or of the next acted on a document the user had not chosen. Then the application
// has no active document, and the session written lists and names what it listed and named.
TEST(Application, ASessionWhoseActiveDocumentDidNotOpenHasNoneActiveAndStaysAsItWas)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("session.json"));
    writeDocument(*part(1), dir.filePath(QStringLiteral("A.ipt")));
    writeAssembly(dir.filePath(QStringLiteral("C.iam")), {QStringLiteral("D.iam")});
    writeAssembly(dir.filePath(QStringLiteral("D.iam")), {QStringLiteral("C.iam")});
    for (const char* active : {"Gone.ipt", "C.iam"}) {
        SCOPED_TRACE(active);
        testing_support::writeFile(
            session, QByteArray(R"({"format":"velto-cad-session","version":1,"documents":[)"
                                R"({"file":"Gone.ipt","caption":"Нет"},{"file":"A.ipt"},)"
                                R"({"file":"C.iam"}],"activeDocument":")") +
                         active + "\"}");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            auto app = Application::load(session);
            EXPECT_FALSE(app->ActiveDocument());
            ASSERT_EQ(app->VisibleDocuments().size(), 1u);
            EXPECT_EQ(app->openFailures.size(), 2) << app->openFailures.join("\n").toStdString();
            app->saveSession(); // as the program's end writes it
            const QByteArray written = testing_support::readFile(session);
            EXPECT_TRUE(written.contains(QByteArray("\"activeDocument\": \"") + active + '"'))
                << written.toStdString();
            for (const char* listed : {"\"Gone.ipt\"", "\"A.ipt\"", "\"C.iam\"", "\"Нет\""})
                EXPECT_TRUE(written.contains(listed)) << listed;
        }
    }
    // A session naming no active document has the last one opened active.
    testing_support::writeFile(session, R"({"format":"velto-cad-session","version":1,
        "documents":[{"file":"Gone.ipt"},{"file":"A.ipt"}]})");
    auto app = Application::load(session);
    ASSERT_TRUE(app->ActiveDocument());
    EXPECT_EQ(app->ActiveDocument()->fullFileName, dir.filePath(QStringLiteral("A.ipt")));
}

// Every command run was kept, one per object of a long run (a zoom to each text box of a
// drawing), and the log grew with every run in the process; it now holds the last ones only,
// in their order, also as the session file gives them back.
TEST(Application, TheCommandLogKeepsTheLastCommandsInOrder)
{
    QTemporaryDir dir;
    Application app;
    app.sessionFile = dir.filePath(QStringLiteral("session.json"));
    const qsizetype n = Application::kCommandLogLength;
    for (qsizetype i = 0; i < n + 50; ++i)
        app.ExecuteCommand(QString::number(i));
    ASSERT_EQ(app.commandLog.size(), n);
    EXPECT_EQ(app.commandLog.first(), QStringLiteral("50"));
    EXPECT_EQ(app.commandLog.last(), QString::number(n + 49));
    app.saveSession();
    EXPECT_EQ(Application::load(app.sessionFile)->commandLog, app.commandLog);
}
