// The entry procedure run in-process on a program folder of its own: which windows a command
// line loads, the add-in manifest runs, the model replacement's front end.

#include "app/Main.h"
#include "ProgramLayout.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/dbconn/Connection.h"
#include "platform/dbconn/ConnectionPool.h"
#include "platform/system/Shell.h"
#include "platform/system/Workstation.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "support/TestSupport.h"
#include "tt/TTIcons.h"
#include "tt/frmTT.h"
#include "ui/specification/frmLoad.h"
#include "ui/specification/frmSpec.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <optional>

using namespace velto;
using testing_support::ScriptedResponder;

namespace {

const QString kDrawing = QStringLiteral("Привод/АБВГ.301100.000 СБ Привод.idw");

// The session's documents with the drawing opened last, so that it is the active one.
QJsonArray drawingLast()
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("file"), QStringLiteral("Привод/АБВГ.301100.000 Привод.iam")}},
        QJsonObject{{QStringLiteral("file"), kDrawing}, {QStringLiteral("activeSheet"), 1}}};
}

// Main in a context of its own on the layout's program folder. The program end is recorded;
// the context's services, lock and CAD session go with the test's context.
class MainRun : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramForms(); }
    void TearDown() override
    {
        DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& key : m_saved.keys()) {
            if (m_saved[key].isNull())
                qunsetenv(key.toUtf8().constData());
            else
                qputenv(key.toUtf8().constData(), m_saved[key]);
        }
    }

    // Runs Main with the layout's environment.
    int run(const QString& commandLine)
    {
        const QProcessEnvironment env = layout.environment();
        for (const char* key : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                "XDG_STATE_HOME", "VELTO_CAD_SESSION"}) {
            const QString k = QLatin1String(key);
            if (!m_saved.contains(k))
                m_saved[k] = qEnvironmentVariableIsSet(key) ? qgetenv(key) : QByteArray();
            qputenv(key, env.value(k).toUtf8());
        }
        return Main(commandLine, layout.programFolder());
    }

    // The database and the demo's CAD session in the layout.
    void startDemo()
    {
        layout.createDatabase();
        layout.copyDemoSession();
    }

    // The demo, its database held by another program in an exclusive transaction.
    std::unique_ptr<dbc::Connection> startDemoLocked()
    {
        auto peer = std::make_unique<dbc::Connection>(layout.createDatabase());
        layout.copyDemoSession();
        peer->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        peer->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        return peer;
    }

    // What a start-up that gave up on the locked database says: once, in Russian, naming the
    // file (the first read that met the lock said so as well, in English, before).
    QStringList lockedDatabaseTexts() const
    {
        return {QStringLiteral("Не удалось подключиться к базе данных\r\n"
                               "База данных «%1» занята другой программой")
                    .arg(QDir::cleanPath(layout.path(QStringLiteral("DATA/BAZA.db"))))};
    }

    // The demo with its drawing active and these views of its first sheet selected.
    void startDemoWithSelectedViews(const QStringList& views)
    {
        startDemo();
        QJsonArray selection;
        for (const QString& v : views)
            selection.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("view")},
                                         {QStringLiteral("sheet"), 1},
                                         {QStringLiteral("name"), v}});
        layout.editSession({{QStringLiteral("activeDocument"), kDrawing},
                            {QStringLiteral("documents"), drawingLast()},
                            {QStringLiteral("selection"), selection}});
    }

    // Every open-file dialog is cancelled; the folders they opened in are kept in `dialogs`.
    void cancelFileDialogs()
    {
        m_dialogs.emplace(ctx().fileDialogs, std::make_shared<wid::AnsweringFileDialogs>(
                                                 [this](const wid::OpenFileRequest& q) {
                                                     dialogs << q.folder;
                                                     return QString();
                                                 }));
    }

    // The window active, so that its shortcuts take the keys sent to it.
    static bool activeForKeys(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w, 1000);
    }

    // The catalogue point of that text added to the composed list as a double click does.
    static void addCataloguePoint(frmTT* tt, const QString& text)
    {
        auto* points = tt->controls().as<wid::ListView>(QStringLiteral("lvPoints"));
        for (int i = 1; i <= points->itemCount(); ++i)
            if (points->item(i)->text() == text) {
                points->clickItem(points->item(i));
                Q_EMIT points->itemDoubleClicked(points->item(i), 0);
                return;
            }
        ADD_FAILURE() << "no catalogue row " << text.toStdString();
    }

    static QStringList loaded()
    {
        QStringList out;
        for (Form* f : LoadedForms())
            out << f->objectName();
        return out;
    }

    ContextScope scope;
    ProgramLayout layout;
    QList<int> ends;
    QStringList dialogs;

private:
    Replacement<ProgramEnd> m_end{ctx().programEnd, [this](int code) { ends << code; }};
    std::optional<Replacement<std::shared_ptr<wid::FileDialogs>>> m_dialogs;
    QHash<QString, QByteArray> m_saved;
};

} // namespace

TEST(CommandLine, SwitchesAnywhereInAnyCaseFirstOfTheOrderWins)
{
    const struct {
        const char* line;
        const char* command;
    } cases[] = {
        {"-sp -tt -i", "-sp"},
        {"-i -tt -sp", "-sp"},
        {"-SP -i", "-sp"},
        {"-i -ti -fr", "-ti"},
        {"-i /home/u/my-spare/a.idw", "-sp"}, // inside a word of a path
        {"-i -Pdf -ren", "-pdf"},
        {"-i -ss -ft -cg -mv", "-ss"},
        {"-i -mv", "-mv"},
        {"-i", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandSwitch(QString::fromUtf8(c.line)), QLatin1String(c.command)) << c.line;
    EXPECT_FALSE(HasSwitch(QStringLiteral("-UnMakeAddIn"), QStringLiteral("-MakeAddIn")));
    EXPECT_TRUE(HasSwitch(QStringLiteral("-makeaddin"), QStringLiteral("-MakeAddIn")));
}

TEST(ModelReplacement, DesignationOfTheDrawingFileName)
{
    EXPECT_EQ(DrawingDesignation(QStringLiteral("АБВГ.301100.000 СБ Привод.idw")),
              QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(DrawingDesignation(QStringLiteral("АБВГ.301100.000.idw")), QStringLiteral("АБВГ"))
        << "without a blank the designation ends at the first dot";
    EXPECT_EQ(DrawingDesignation(QStringLiteral(" АБВГ.idw")), QStringLiteral(" АБВГ"))
        << "a blank in the first place does not count";
    EXPECT_EQ(DrawingDesignation(QStringLiteral("Чертеж")), QStringLiteral("Чертеж"));
}

TEST(ModelReplacement, FolderSearchTakesTheDesignationLiterallyInNameOrder)
{
    QTemporaryDir dir;
    for (const char* name : {"А-1 Вал.ipt", "А-1 Вал.iam", "А-10 Ось.iam", "А-1 Корпус.IAM",
                             "А-1[2] Крышка.iam", "А-1 .iam.bak", "Б-1 Вал.iam"})
        testing_support::writeFile(dir.filePath(QString::fromUtf8(name)), "{}");
    QDir(dir.path()).mkdir(QStringLiteral("А-1 Папка.iam"));

    EXPECT_EQ(FindModelByDesignation(dir.path(), QStringLiteral("А-1"), QStringLiteral(".iam")),
              QStringLiteral("А-1 Вал.iam"));
    EXPECT_EQ(FindModelByDesignation(dir.path(), QStringLiteral("А-1["), QStringLiteral(".iam")),
              QStringLiteral("А-1[2] Крышка.iam"))
        << "a bracket is no wildcard class";
    EXPECT_EQ(FindModelByDesignation(dir.path(), QStringLiteral("А-1 К"), QStringLiteral(".iam")),
              QStringLiteral("А-1 Корпус.IAM"));
    EXPECT_EQ(FindModelByDesignation(dir.path(), QStringLiteral("А-*"), QStringLiteral(".iam")),
              QString())
        << "a star in the designation is a character, not any run";
    EXPECT_EQ(FindModelByDesignation(dir.path(), QStringLiteral("В"), QStringLiteral(".iam")),
              QString());
}

TEST_F(MainRun, ManifestRunsTouchNothingElse)
{
    layout.copyDemoSession();
    ScriptedResponder r;
    // No database exists: a start-up would say so.
    EXPECT_EQ(run(QStringLiteral("-MakeAddIn -sp -i")), 0);
    EXPECT_TRUE(QFile::exists(layout.allUsersAddIns() + kManifest));
    EXPECT_FALSE(QFile::exists(layout.currentUserAddIns() + kManifest));
    EXPECT_TRUE(loaded().isEmpty());
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    EXPECT_EQ(scope.context().DesiDocDB, nullptr);
    EXPECT_EQ(scope.context().Gorvix, nullptr);
}

TEST_F(MainRun, InstallWithoutAllUsersFolderIsReportedAndFails)
{
    layout.copyDemoSession();
    QDir(layout.allUsersAddIns()).removeRecursively();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-MakeAddIn")), 1);
    EXPECT_FALSE(QFile::exists(layout.currentUserAddIns() + kManifest))
        << "nothing written anywhere";
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_TRUE(r.last().text.endsWith(QStringLiteral("Надстройка VeltoAddIn не установлена")));
}

TEST_F(MainRun, CommandWindowsLoadedByTheFirstSwitch)
{
    startDemo();
    const struct {
        const char* line;
        QStringList windows;
    } cases[] = {
        // The specification window starts hidden behind its load dialog.
        {"-sp -tt -i",
         {QStringLiteral("frmSpec"), QStringLiteral("frmLoad"), QStringLiteral("frmEnd")}},
        {"-SP -i",
         {QStringLiteral("frmSpec"), QStringLiteral("frmLoad"), QStringLiteral("frmEnd")}},
        {"-i -tt -fr", {QStringLiteral("frmTT"), QStringLiteral("frmEnd")}},
        {"-ti -i", {QStringLiteral("frmTitle1"), QStringLiteral("frmEnd")}},
        {"-ft -ss -i", {QStringLiteral("frmSS"), QStringLiteral("frmEnd")}},
        {"-ft -i", {QStringLiteral("frmFind"), QStringLiteral("frmEnd")}},
        {"-i", {QStringLiteral("frmEnd")}},
        {"-tt", {QStringLiteral("frmEnd")}}, // without "-i" no command runs
    };
    ScriptedResponder r;
    for (const auto& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.line)), 0) << c.line;
        EXPECT_EQ(loaded(), c.windows) << c.line;
        for (Form* f : LoadedForms()) {
            if (f->objectName() == QLatin1String("frmSpec")) {
                EXPECT_FALSE(f->isVisible()) << c.line;
            } else if (f->objectName() != QLatin1String("frmEnd")) {
                EXPECT_TRUE(f->isVisible()) << c.line;
            }
        }
        if (QByteArray(c.line).contains("-i")) {
            EXPECT_TRUE(scope.context().AIAttached) << c.line;
            EXPECT_NE(scope.context().AIApp, nullptr) << c.line;
        }
        EXPECT_EQ(scope.context().DbFileName, QStringLiteral("BAZA.db"));
        EXPECT_NE(scope.context().Gorvix, nullptr) << c.line;
        EXPECT_NE(scope.context().Specification, nullptr) << c.line;
        DestroyAllForms();
    }
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(MainRun, FrameWindowCaptionNamesTheAdministrator)
{
    const QString db = layout.createDatabase();
    const QString user = sys::UserName();
    {
        dbc::Connection c(db);
        c.execute(QStringLiteral("UPDATE USERS SET LOGIN = ?1 WHERE LOGIN = 'ivanov'"),
                  {user.toUpper()});
    }
    layout.copyDemoSession();
    ScriptedResponder r;
    ASSERT_EQ(run(QStringLiteral("-fr -i")), 0);
    Form* frame = LoadedForm(QStringLiteral("frmFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(scope.context().IsAdmin);
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Велто 3.07 Вставка рамки   ")));
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("Пользователь: ") + user +
                                              QStringLiteral(" [администратор]")))
        << frame->windowTitle().toStdString();

    // Closing the shown frame window ends the program at once.
    frame->close();
    EXPECT_TRUE(loaded().isEmpty());
    EXPECT_EQ(ends, QList<int>{0});
}

// A database another program held in an exclusive transaction cost the start-up one full wait
// per read, over a minute in all. It gives up after one wait, says so and stops; once the other
// program is done the program starts as usual, and nothing of the other's was lost.
TEST_F(MainRun, ALockedDatabaseCostsTheStartUpOneWait)
{
    const std::unique_ptr<dbc::Connection> peer = startDemoLocked();
    peer->execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('чужой')"));

    constexpr int kWait = 400;
    ScriptedResponder r;
    QElapsedTimer clock;
    clock.start();
    {
        const dbc::StartupScope test(kWait); // the start-up's own scope joins this one
        EXPECT_EQ(run(QStringLiteral("-i")), 1);
    }
    EXPECT_LT(clock.elapsed(), 3 * kWait) << "the start-up waited once per read";
    EXPECT_EQ(r.texts(), lockedDatabaseTexts()) << r.texts().join('|').toStdString();
    EXPECT_TRUE(loaded().isEmpty());

    peer->execute(QStringLiteral("COMMIT"));
    EXPECT_EQ(run(QStringLiteral("-i")), 0);
    EXPECT_EQ(r.texts().size(), 1) << r.texts().join('|').toStdString();
    EXPECT_EQ(
        peer->scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS WHERE PROJ = 'чужой'")).toInt(), 1);
}

// The program's own start-up gives up after one wait as well: the database object's caches
// are read under its scope, not before it with a full wait for each read.
TEST_F(MainRun, ALockedDatabaseCostsTheProgramsOwnStartUpOneWait)
{
    const std::unique_ptr<dbc::Connection> peer = startDemoLocked();
    ScriptedResponder r;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(QStringLiteral("-i")), 1);
    EXPECT_LT(clock.elapsed(), 2 * dbc::kDefaultBusyTimeoutMs) << "the start-up waited per read";
    EXPECT_EQ(r.texts(), lockedDatabaseTexts()) << r.texts().join('|').toStdString();
    peer->execute(QStringLiteral("ROLLBACK"));
}

// A database file of a later schema than the program's (PRAGMA user_version above it) was used
// without a word, and with a table the later version no longer has, the reads named tables one
// message each. The start-up refuses it with one message saying the file is of another version,
// and leaves its version as it is; an older file is brought up to the program's version, as
// always.
TEST_F(MainRun, ADatabaseOfALaterVersionIsRefusedWithOneMessage)
{
    const struct {
        const char* what;
        const char* change;
    } cases[] = {
        {"tables as the program knows them", ""},
        {"a table gone", "DROP TABLE MASKS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString db = layout.createDatabase();
        layout.copyDemoSession();
        const int later = clsDesiDocDB::kSchemaVersion + 1;
        {
            dbc::Connection f(db);
            if (*c.change) f.execute(QLatin1String(c.change));
            f.execute(QStringLiteral("PRAGMA user_version = %1").arg(later));
        }
        ScriptedResponder r;
        EXPECT_EQ(run(QStringLiteral("-i")), 1);
        EXPECT_EQ(r.texts(),
                  QStringList{QStringLiteral("Не удалось подключиться к базе данных\r\n"
                                             "Файл базы данных «%1» другой версии: %2 (программа "
                                             "работает с версией %3)")
                                  .arg(QDir::cleanPath(db))
                                  .arg(later)
                                  .arg(clsDesiDocDB::kSchemaVersion)});
        {
            dbc::Connection f(db);
            EXPECT_EQ(f.schemaVersion(), later);
        }
        dbc::ConnectionPool::release();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(db + QLatin1String(suffix));
    }

    // An older file is upgraded and used.
    const QString db = layout.createDatabase();
    {
        dbc::Connection f(db);
        f.execute(QStringLiteral("PRAGMA user_version = 0"));
    }
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-i")), 0);
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join('|').toStdString();
    dbc::Connection f(db);
    EXPECT_EQ(f.schemaVersion(), clsDesiDocDB::kSchemaVersion);
}

TEST_F(MainRun, NoRunningCadApplicationEndsWithoutWatchdog)
{
    layout.createDatabase();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-sp -i")), 1);
    EXPECT_TRUE(loaded().isEmpty());
    EXPECT_EQ(r.messages().size(), 1u) << "the CAD wrapper says that it found no CAD application";
}

// Each killed run left its folder of the settings' copies in the temporary folder. The start-up
// removes what runs that ended left there.
TEST_F(MainRun, TheStartUpRemovesTheSettingsCopiesOfKilledRuns)
{
    QTemporaryDir temp;
    const QByteArray tempBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // As a killed run leaves it: its lock held by nobody, a copy of its settings.
    const QString left = temp.filePath(QStringLiteral("velto-settings-Ab12Cd"));
    QDir().mkpath(left);
    testing_support::writeFile(left + QStringLiteral("/lock"), "");
    testing_support::writeFile(left + QStringLiteral("/1.ini"), "[Settings]\nAddLR=0\n");
    layout.createDatabase();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-sp -i")), 1);
    EXPECT_FALSE(QFileInfo::exists(left));
    if (tempBefore.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tempBefore);
}

// The PDF export and view renaming run on the demo's active assembly saying that a drawing
// must be active.
TEST_F(MainRun, OneShotCommandsRunOnTheActiveDrawing)
{
    startDemo();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-pdf -i")), 0);
    EXPECT_EQ(run(QStringLiteral("-ren -i")), 0);
    EXPECT_EQ(loaded(), QStringList{QStringLiteral("frmEnd")});
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Должен быть активным чертеж"),
                                      QStringLiteral("Должен быть активным чертеж")}));
}

// With the demo drawing active its PDF lands beside it and is opened.
TEST_F(MainRun, PdfCommandWritesTheDemoDrawingBesideIt)
{
    startDemoWithSelectedViews({});
    ScriptedResponder r;
    QStringList opened;
    Replacement<std::shared_ptr<sys::Shell>> shell(
        ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            opened << p;
            return true;
        }));
    EXPECT_EQ(run(QStringLiteral("-pdf -i")), 0);
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    const QString pdf = layout.path(QStringLiteral("cad/Привод/АБВГ.301100.000 СБ Привод.pdf"));
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_TRUE(testing_support::readFile(pdf).startsWith("%PDF"));
}

TEST_F(MainRun, ModelReplacementNeedsADrawingAndOneView)
{
    startDemo();
    ScriptedResponder r;
    // The demo's active document is the assembly.
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    EXPECT_EQ(r.texts(),
              QStringList{QStringLiteral("Для замены модели должен быть открыт чертеж.")});
    EXPECT_EQ(loaded(), QStringList{QStringLiteral("frmEnd")}) << "the watchdog still loads";
}

TEST_F(MainRun, ModelReplacementWithoutOneSelectedViewEndsAtOnce)
{
    startDemoWithSelectedViews({QStringLiteral("ВИД1"), QStringLiteral("ВИД2")});
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral(
                             "Для замены модели должен быть выделен один вид чертежа.")});
    EXPECT_TRUE(loaded().isEmpty());
}

TEST_F(MainRun, ModelReplacementOffersTheModelNamedLikeTheDrawing)
{
    startDemoWithSelectedViews({QStringLiteral("А[Исп.=00][Лит.=О1]")});
    const QString folder = layout.path(QStringLiteral("cad/Привод/"));
    // Sorts before the view's own model "АБВГ.301100.000 Привод.iam".
    QFile::copy(folder + QStringLiteral("АБВГ.301100.000 Привод.iam"),
                folder + QStringLiteral("АБВГ.301100.000 Привод-2.iam"));
    cancelFileDialogs();

    ScriptedResponder r;
    r.answer(wid::mb::ResCancel);
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.last().text,
              QStringLiteral("Найден файл модели с обозначением текущего чертежа: "
                             "АБВГ.301100.000 Привод-2.iam\r\n"
                             "Использовать его в качестве новой модели для выделенного вида?"));
    EXPECT_EQ(r.last().style, 3 + 32);
    EXPECT_EQ(r.last().title, QStringLiteral("Велто"));
    EXPECT_TRUE(loaded().isEmpty()) << "Cancel ends without the watchdog";

    r.clear();
    r.answer(wid::mb::ResNo); // the file dialog instead, cancelled there
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    EXPECT_EQ(dialogs, QStringList{folder});
    EXPECT_EQ(r.messages().size(), 1u) << "no replacement without a chosen model";
    EXPECT_EQ(loaded(), QStringList{QStringLiteral("frmEnd")});
    DestroyAllForms();

    // Yes, then OK: the drawing refers to the other model, in its file and in the CAD session,
    // also once the program has ended.
    r.clear();
    r.answer(wid::mb::ResYes);
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    ASSERT_EQ(r.messages().size(), 2u);
    EXPECT_EQ(r.texts()[1],
              QStringLiteral("Вы действительно хотите в файле\r\n.../АБВГ.301100.000 СБ Привод.idw"
                             "\r\n\r\nмодель\r\n.../АБВГ.301100.000 Привод.iam\r\n\r\n"
                             "заменить на модель\r\n.../АБВГ.301100.000 Привод-2.iam?"));
    EXPECT_EQ(loaded(), QStringList{QStringLiteral("frmEnd")});
    const QString replacement = folder + QStringLiteral("АБВГ.301100.000 Привод-2.iam");
    auto app = ctx().cadSession->Running();
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->commandLog.contains(QStringLiteral("AppRefreshCmd")));
    const auto drawing = app->ItemByName(folder + QStringLiteral("АБВГ.301100.000 СБ Привод.idw"));
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->sheets[0]->ViewNamed(QStringLiteral("А[Исп.=00][Лит.=О1]"))->referencedFile,
              replacement);
    app.reset();
    EXPECT_TRUE(ctx().cadSession->shutdown().isEmpty());
    const auto after = cadm::Application::load(layout.session());
    const auto onDisk = after->ItemByName(folder + QStringLiteral("АБВГ.301100.000 СБ Привод.idw"));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->sheets[0]->ViewNamed(QStringLiteral("А[Исп.=00][Лит.=О1]"))->referencedFile,
              replacement);
}

TEST_F(MainRun, ModelReplacementOpensTheDialogWhenTheMatchIsTheViewsOwnModel)
{
    startDemoWithSelectedViews({QStringLiteral("А[Исп.=00][Лит.=О1]")});
    const QString folder = layout.path(QStringLiteral("cad/Привод/"));
    cancelFileDialogs();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    EXPECT_EQ(dialogs, QStringList{folder}) << "the file dialog, without a question";
    EXPECT_EQ(loaded(), QStringList{QStringLiteral("frmEnd")});
}

// «-mv»'s file dialog read «Look in», «File name», «Files of type», «Open», «Cancel»: Qt's own
// texts stayed English. The program installs Qt's Russian translation at its start, and starts
// without it where it is missing.
TEST_F(MainRun, TheModelReplacementFileDialogSpeaksRussian)
{
    EXPECT_FALSE(InstallToolkitTexts(layout.path(QStringLiteral("no translations"))));
    ASSERT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
    ASSERT_TRUE(InstallToolkitTexts()) << "Qt's translations are installed with the program";
    startDemoWithSelectedViews({QStringLiteral("А[Исп.=00][Лит.=О1]")});
    QStringList captions;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* l = dialog->findChild<QLabel*>(QLatin1String(label))) captions << l->text();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible()) captions << b->text();
        dialog->reject();
    });
    watch.start();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-mv -i")), 0);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Перейти к:"), QStringLiteral("&Имя файла:"),
                                     QStringLiteral("Типы файлов:"), QStringLiteral("&Открыть"),
                                     QStringLiteral("Отмена")}));
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The specification command on the demo with its assembly active: the load dialog lists the
// assembly, and its load fills the specification window.
TEST_F(MainRun, SpecificationCommandLoadsTheDemoAssemblyFromItsDialog)
{
    startDemo();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-sp -i")), 0);
    auto* dialog = qobject_cast<frmLoad*>(LoadedForm(QStringLiteral("frmLoad")));
    auto* spec = qobject_cast<frmSpec*>(LoadedForm(QStringLiteral("frmSpec")));
    ASSERT_TRUE(dialog && spec);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(spec->isVisible());
    ASSERT_EQ(dialog->rows().size(), 1);
    EXPECT_EQ(dialog->rows().at(0).base, QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(dialog->rows().at(0).var, QStringLiteral("00"));
    EXPECT_TRUE(dialog->cmdLoad->isEnabled());

    dialog->cmdLoad->click();
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmLoad")));
    EXPECT_TRUE(spec->isVisible());
    EXPECT_EQ(spec->tsVars->tabItemCount(), 1);
    QStringList names;
    for (int i = 1; i <= spec->lvOccu->itemCount(); ++i)
        names << spec->lvOccu->item(i)->subItem(2);
    EXPECT_TRUE(names.join('|').contains(QStringLiteral("АБВГ.731112.001")))
        << names.join('|').toStdString();
    EXPECT_TRUE(names.join('|').contains(QStringLiteral("АБВГ.715111.001")));
    const wid::GridModel* a = spec->fgSpec[0]->grid();
    QStringList designations;
    for (int row = 1; row < a->rows(); ++row)
        designations << a->text(row, 3);
    EXPECT_TRUE(designations.contains(QStringLiteral("АБВГ.301100.000 СБ")))
        << designations.join('|').toStdString();
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(MainRun, RequirementsWindowOpensOnTheDemoSwitchesOnAndClosesTheProgram)
{
    startDemo();
    ScriptedResponder r;
    ASSERT_EQ(run(QStringLiteral("-tt -i")), 0);
    auto* tt = qobject_cast<frmTT*>(LoadedForm(QStringLiteral("frmTT")));
    ASSERT_NE(tt, nullptr);
    EXPECT_TRUE(tt->isVisible());
    auto* status = tt->controls().as<wid::StatusBar>(QStringLiteral("sbStatus"));
    EXPECT_EQ(status->panel(3)->text(), QStringLiteral("BAZA.db"));
    // Ctrl+F switches to the find window; the program goes on with it.
    ASSERT_TRUE(activeForKeys(tt));
    QTest::keyClick(tt, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmTT")));
    EXPECT_TRUE(LoadedForm(QStringLiteral("frmFind")));
    EXPECT_TRUE(ends.isEmpty());
    DestroyAllForms();

    // With no drawing active (the demo's assembly is), Ctrl+J keeps the window with the points
    // it was given.
    ASSERT_EQ(run(QStringLiteral("-tt -i")), 0);
    tt = qobject_cast<frmTT*>(LoadedForm(QStringLiteral("frmTT")));
    ASSERT_NE(tt, nullptr);
    addCataloguePoint(tt, QStringLiteral("Острые кромки притупить."));
    ASSERT_TRUE(activeForKeys(tt));
    QTest::keyClick(tt, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(LoadedForm(QStringLiteral("frmTT")), tt);
    EXPECT_TRUE(tt->isVisible());
    status = tt->controls().as<wid::StatusBar>(QStringLiteral("sbStatus"));
    EXPECT_EQ(status->panel(1)->text(), QStringLiteral("Чертеж недоступен"));
    EXPECT_TRUE(ends.isEmpty());

    // Closed with Esc, the window asks about the point it could not write, and, left without
    // it, ends the program.
    r.answer(wid::mb::ResNo);
    QTest::keyClick(tt, Qt::Key_Escape);
    EXPECT_TRUE(loaded().isEmpty());
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Технические требования не записаны на "
                                                    "лист.\r\nЗаписать их перед закрытием?")});
}

// The requirements composed on the demo drawing reach its file when the program ends, and the
// next run shows them again with their catalogue groups.
TEST_F(MainRun, RequirementsWrittenOnTheDemoDrawingAreReadByTheNextRun)
{
    startDemo();
    layout.editSession({{QStringLiteral("activeDocument"), kDrawing},
                        {QStringLiteral("documents"), drawingLast()}});
    ScriptedResponder r;
    ASSERT_EQ(run(QStringLiteral("-tt -i")), 0);
    auto* tt = qobject_cast<frmTT*>(LoadedForm(QStringLiteral("frmTT")));
    ASSERT_NE(tt, nullptr);
    const QStringList points = {
        QStringLiteral("Острые кромки притупить."),
        QStringLiteral("Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2.")};
    for (const QString& p : points)
        addCataloguePoint(tt, p);
    ASSERT_TRUE(activeForKeys(tt));
    QTest::keyClick(tt, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(tt->isVisible());
    tt->close();
    EXPECT_EQ(ends, QList<int>{0});
    DestroyAllForms();
    ctx().endCadSession();

    const auto onDisk = cadm::Application::load(layout.session());
    const auto drawing = onDisk->ItemByName(layout.path(QStringLiteral("cad/") + kDrawing));
    ASSERT_TRUE(drawing);
    QStringList written;
    for (const auto& sheet : drawing->sheets)
        for (const auto& sketch : sheet->sketches)
            if (sketch->name == QStringLiteral("Технические требования") &&
                sketch->attributeSets.NameIsUsed(QStringLiteral("TT")))
                for (const auto& box : sketch->textBoxes)
                    written << box->formattedText;
    EXPECT_EQ(written, QStringList{QStringLiteral("   1 ") + points[0] +
                                   QStringLiteral("<Br/>   2 ") + points[1]});

    ASSERT_EQ(run(QStringLiteral("-tt -i")), 0);
    tt = qobject_cast<frmTT*>(LoadedForm(QStringLiteral("frmTT")));
    ASSERT_NE(tt, nullptr);
    auto* list = tt->controls().as<wid::ListView>(QStringLiteral("lvTextTT"));
    ASSERT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->item(1)->subItem(2), points[0]);
    EXPECT_EQ(list->item(2)->subItem(2), points[1]);
    EXPECT_EQ(list->item(1)->iconKey(), velto::IconByGroup(QStringLiteral("01")));
    EXPECT_EQ(list->item(2)->iconKey(), velto::IconByGroup(QStringLiteral("01.1")));
    EXPECT_FALSE(list->item(1)->iconKey().isEmpty());
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    DestroyAllForms();
}

TEST_F(MainRun, CancelOnTheStartLoadDialogEndsTheSpecificationCommand)
{
    startDemo();
    ScriptedResponder r;
    EXPECT_EQ(run(QStringLiteral("-sp -i")), 0);
    auto* dialog = qobject_cast<frmLoad*>(LoadedForm(QStringLiteral("frmLoad")));
    ASSERT_TRUE(dialog);
    dialog->cmdCancel->click();
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmSpec")));
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmLoad")));
}

// The title-block editor on the demo with its assembly drawing active: the drawing's title
// shows, and a new name goes into the first sheet's title block and the database.
TEST_F(MainRun, TitleEditorShowsAndWritesTheDemoDrawingsTitle)
{
    startDemo();
    layout.editSession({{QStringLiteral("activeDocument"), kDrawing},
                        {QStringLiteral("documents"), drawingLast()}});
    ScriptedResponder r;
    ASSERT_EQ(run(QStringLiteral("-ti -i")), 0);
    auto* title = qobject_cast<frmTitle1*>(LoadedForm(QStringLiteral("frmTitle1")));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    title->Form_Activate();
    EXPECT_EQ(title->textBox(QStringLiteral("txtOboz"))->Text(),
              QStringLiteral("АБВГ.301100.000 СБ"));
    EXPECT_EQ(title->textBox(QStringLiteral("txtFirm"))->Text().trimmed(),
              QStringLiteral("ООО «Приводмаш»"));
    wid::TextBox* naim = title->textBox(QStringLiteral("txtNaim"));
    naim->setText(QStringLiteral("Привод ленточный"));
    title->controls().as<QPushButton>(QStringLiteral("cmdInput"))->click();
    EXPECT_TRUE(title->InputWent());
    EXPECT_TRUE(r.messages().empty()) << r.texts().join('|').toStdString();
    EXPECT_EQ(naim->BackColor(), velto::TitleFieldWhite);
    auto drawing = ctx().Velto->AipApp()->ActiveDocument();
    ASSERT_TRUE(drawing && !drawing->sheets.empty() && drawing->sheets.front()->titleBlock);
    EXPECT_TRUE(drawing->sheets.front()->titleBlock->promptStrings.join('|').contains(
        QStringLiteral("Привод ленточный")));
    dbc::Connection db(layout.path(QStringLiteral("DATA/BAZA.db")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAIM FROM DOCUS WHERE OBOZ = ?1"),
                        {QStringLiteral("АБВГ.301100.000 СБ")})
                  .toString()
                  .trimmed(),
              QStringLiteral("Привод ленточный"));
    DestroyAllForms();
}
