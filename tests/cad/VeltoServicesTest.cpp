#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "core/Messages.h"
#include "platform/widgets/StatusPanel.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Copies the demo project into the test's folder, as the demo scripts do.
void copyTree(const QString& from, const QString& to)
{
    QDir src(from);
    QDir().mkpath(to);
    for (const QFileInfo& fi :
         src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

} // namespace

TEST(DemoSession, OpensWithTheAssemblyActiveAndItsMassTheSumOfItsParts)
{
    CadWorld w;
    copyTree(QStringLiteral(VELTO_SOURCE_DIR "/data/demo"), w.path(QStringLiteral("demo")));
    qputenv("VELTO_CAD_SESSION", w.path(QStringLiteral("demo/session.json")).toUtf8());
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen()) << w.messages.texts().join(QLatin1Char('\n')).toStdString();
    QString ffn;
    long ver = 0;
    ASSERT_TRUE(v.IsAsseDoc(ffn, ver));
    EXPECT_TRUE(ffn.endsWith(QStringLiteral("demo/Привод/АБВГ.301100.000 Привод.iam")));
    EXPECT_EQ(ver, 14);

    auto app = v.AipApp();
    auto top = app->ActiveDocument();
    double sum = 0;
    int parts = 0;
    std::function<void(const cadm::ComponentDefinition&)> walk =
        [&](const cadm::ComponentDefinition& d) {
            for (const auto& o : d.occurrences) {
                // A virtual component has no document and no mass of its own.
                if (o->isVirtual()) continue;
                ASSERT_TRUE(o->document) << o->referencedFile.toStdString();
                if (o->document->isPart()) {
                    sum += o->document->componentDefinition->massProperties().mass;
                    ++parts;
                } else {
                    walk(*o->document->componentDefinition);
                }
            }
        };
    walk(*top->componentDefinition);
    EXPECT_EQ(parts, 15);
    EXPECT_NEAR(top->componentDefinition->massProperties().mass, sum, 1e-12);
    EXPECT_EQ(v.GetComponentMass(false), QStringLiteral("8,5 кг"));

    // The thumbnail of the assembly, the project, the template and the add-in folders.
    EXPECT_FALSE(v.GetThumbnail(ffn).isNull());
    EXPECT_TRUE(v.GetThumbnail(w.path(QStringLiteral("demo/нет.ipt"))).isNull());
    EXPECT_EQ(v.ActiveProject(), QStringLiteral("Демо"));
    EXPECT_EQ(v.ProjectsFolder(), w.path(QStringLiteral("demo")));
    EXPECT_EQ(v.AllUsersAddInsPath(), w.path(QStringLiteral("demo/cad/system/Addins")));
    EXPECT_EQ(v.CurrentUserAddInsPath(), w.path(QStringLiteral("demo/cad/user/Addins")));
    ASSERT_TRUE(v.AddDrawDoc());
    auto fresh = app->ActiveDocument();
    EXPECT_TRUE(fresh->isDrawing());
    EXPECT_EQ(fresh->fullDocumentName, QStringLiteral("Чертеж1"));

    // The drawing of the demo: two sheets, the first active.
    app->Activate(app->VisibleDocuments()[0]);
    long count = 0, active = 0;
    clsVelto::Doc drawing;
    ASSERT_TRUE(v.IsDrawDoc(ffn, ver, drawing, count, active));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(VeltoServices, TemplateFallsBackToStandardThenToTheDefault)
{
    CadWorld w;
    auto t = CadWorld::drawing(2);
    w.save(*t, QStringLiteral("templates/Standard.idw"));
    w.start({}, [&](cadm::Application& app) {
        app.fileLocations.templatesFolder = w.path(QStringLiteral("templates/"));
        app.fileLocations.projectsFolder = w.path(QStringLiteral("projects/"));
        app.fileLocations.activeProject = w.path(QStringLiteral("projects/Старый.ipj"));
    });
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    wid::StatusPanel panel;
    ASSERT_TRUE(v.AddDrawDoc(&panel));
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_EQ(v.AipApp()->ActiveDocument()->sheets.size(), 2u);
    EXPECT_EQ(v.ProjectsFolder(), w.path(QStringLiteral("projects")));
    EXPECT_EQ(v.ActiveProject(), QString()); // the project file no longer exists

    QFile::remove(w.path(QStringLiteral("templates/Standard.idw")));
    ASSERT_TRUE(v.AddDrawDoc());
    EXPECT_EQ(v.AipApp()->ActiveDocument()->sheets.size(), 1u);
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(VeltoServices, OwnAddInIsReloadedIntoTheStateItHad)
{
    CadWorld w;
    w.start({}, [](cadm::Application& app) {
        app.addIns = {{QStringLiteral("Other"), QString(), true},
                      {QStringLiteral("VELTO"), QString(), false}};
    });
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    v.AddInsActivateDeactivate();
    const cadm::AddIn& own = v.AipApp()->addIns[1];
    EXPECT_FALSE(own.activated);
    EXPECT_EQ(own.activations, 1);
    EXPECT_EQ(own.deactivations, 1);
    EXPECT_EQ(v.AipApp()->addIns[0].activations, 0);
    EXPECT_TRUE(w.messages.messages().empty());

    // Without an attachment the reload fails and says so.
    clsVelto unattached = w.velto();
    unattached.AddInsActivateDeactivate();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("AddInsActivateDeactivate: Нет доступа к Autodesk Inventor"));

    // So does a new drawing, in the program's box.
    EXPECT_FALSE(unattached.AddDrawDoc(nullptr));
    ASSERT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("AddDrawDoc: Нет доступа к Autodesk Inventor"));
    EXPECT_EQ(w.messages.last().title, velto::ProgramTitle());
}
