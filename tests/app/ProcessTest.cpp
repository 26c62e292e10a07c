// The built program run as a process under the offscreen platform, as the CAD add-in starts
// it: exit codes, the messages it shows (written by the message responder) and the files it
// leaves.

#include "ProgramLayout.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProcessRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is where the executable lies: a copy in the layout's own.
        m_exe = layout.programFolder() + QStringLiteral("/velto");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTO_EXE), m_exe));
    }

    void start(QProcess& p, const QString& commandLine)
    {
        p.setProcessEnvironment(layout.environment());
        p.setProgram(m_exe);
        p.setArguments(commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        p.start();
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Runs the program to its end; the exit code, or -1 when it did not end in time.
    int run(const QString& commandLine, int timeoutMs = 20000)
    {
        QProcess p;
        start(p, commandLine);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    QStringList messages() const
    {
        QFile f(layout.messagesFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    ProgramLayout layout;

private:
    QString m_exe;
};

} // namespace

TEST_F(ProcessRun, EmptyCommandLineEndsAtOnceSilently)
{
    layout.createDatabase();
    layout.copyDemoSession();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(run(QString()), 0);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ProcessRun, ManifestInstalledAndRemovedWithoutStartUp)
{
    layout.copyDemoSession(); // no database: a start-up would complain
    const QString system = layout.allUsersAddIns() + kManifest;
    const QString user = layout.currentUserAddIns() + kManifest;
    QFile(user).open(QIODevice::WriteOnly); // an old copy of the user's own

    EXPECT_EQ(run(QStringLiteral("-MakeAddIn -sp -i"), 10000), 0);
    EXPECT_TRUE(QFile::exists(system));
    EXPECT_FALSE(QFile::exists(user)) << "only the all-users copy remains";
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    QFile f(system);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_TRUE(text.contains("<Assembly>" + layout.programFolder().toUtf8() +
                              "/VeltoAddIn.dll</Assembly>\r\n"));

    QFile::remove(system);
    EXPECT_EQ(run(QStringLiteral("-MakeAddIn -UnMakeAddIn"), 10000), 0);
    EXPECT_TRUE(QFile::exists(system)) << "both switches: the manifest is installed";

    QFile(user).open(QIODevice::WriteOnly);
    EXPECT_EQ(run(QStringLiteral("-UnMakeAddIn"), 10000), 0);
    EXPECT_FALSE(QFile::exists(system));
    EXPECT_FALSE(QFile::exists(user));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ProcessRun, ManifestRunsNeedNoScreen)
{
    layout.copyDemoSession();
    const QString system = layout.allUsersAddIns() + kManifest;
    // As an installer runs it: no display, no Qt platform named, no responder.
    auto headless = [this](QProcess& p, const QString& commandLine) {
        QProcessEnvironment env = layout.environment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELTO_MSG_RESPONDER"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.setProgram(layout.programFolder() + QStringLiteral("/velto"));
        p.setArguments(commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        p.start();
        EXPECT_TRUE(p.waitForFinished(10000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    };
    QProcess install;
    EXPECT_EQ(headless(install, QStringLiteral("-MakeAddIn")), 0)
        << install.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(system));
    QProcess remove;
    EXPECT_EQ(headless(remove, QStringLiteral("-UnMakeAddIn")), 0)
        << remove.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(system));

    // Neither add-in folder can take it: the refusal is said on stderr and the run ends with 1.
    for (const QString& folder : {layout.allUsersAddIns(), layout.currentUserAddIns()}) {
        QDir(folder).removeRecursively();
        QFile(folder).open(QIODevice::WriteOnly);
    }
    QProcess refused;
    EXPECT_EQ(headless(refused, QStringLiteral("-MakeAddIn")), 1);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError())
                    .contains(QStringLiteral("Надстройка VeltoAddIn не установлена")));
}

TEST_F(ProcessRun, MissingDatabaseIsReportedAndEndsTheProgram)
{
    layout.copyDemoSession();
    EXPECT_EQ(run(QStringLiteral("-sp -i")), 1);
    // One message, its reason on a line of its own.
    const QString shown = messages().join(QLatin1Char('\n'));
    EXPECT_EQ(shown.count(QStringLiteral("[Велто 3.07]")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[Велто 3.07] style=48"))) << shown.toStdString();
    EXPECT_TRUE(
        shown.endsWith(QStringLiteral(": Не удалось подключиться к базе данных\r\n"
                                      "не найден файл базы данных BAZA.db или DATABASE.db")))
        << shown.toStdString();
}

TEST_F(ProcessRun, WithoutCadSwitchOnlyTheWatchdogRunsAndEndsTheProgram)
{
    layout.createDatabase();
    layout.copyDemoSession();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(run(QStringLiteral("-tt"), 15000), 0);
    EXPECT_GT(t.elapsed(), 3000) << "the watchdog's first check ends it";
    EXPECT_LT(t.elapsed(), 12000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ProcessRun, SecondInstanceIsRefusedAndTheFirstGoesOn)
{
    layout.createDatabase();
    layout.copyDemoSession();
    QProcess first;
    start(first, QStringLiteral("-sp -i"));
    // The first instance holds its lock once its start-up has begun.
    const QString lock = layout.path(QStringLiteral("run/Velto.lock"));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(lock) && t.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(lock));
    QThread::msleep(300);

    EXPECT_EQ(run(QStringLiteral("-tt -i")), 1);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": Программа уже стартовала")));
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("[Велто 3.07] style=48")));

    // The instance test comes before the test of an empty command line.
    run(QString());
    ASSERT_EQ(messages().size(), 2) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages()[1].endsWith(QStringLiteral(": Программа уже стартовала")));

    EXPECT_FALSE(first.waitForFinished(1500)) << "the first instance keeps running";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(5000)) first.kill();
    first.waitForFinished();
}

// Without a session runtime folder, a lock folder another user could have made (here one open
// to everybody) was taken as it was; the program now refuses to start, saying why.
TEST_F(ProcessRun, ALockFolderOpenToOthersKeepsTheProgramFromStartingSayingWhy)
{
    layout.createDatabase();
    layout.copyDemoSession();
    const QString temp = layout.path(QStringLiteral("tmp"));
    const QString folder = temp + QStringLiteral("/runtime-") + QString::number(::geteuid());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    QProcessEnvironment env = layout.environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temp);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(layout.programFolder() + QStringLiteral("/velto"));
    p.setArguments({QStringLiteral("-tt"), QStringLiteral("-i")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": Программа не запущена: папка «%1» для файла "
                                                 "блокировки открыта другим пользователям (права "
                                                 "777 вместо 700)")
                                      .arg(folder)))
        << shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Velto.lock")));
}

// A model file that cannot be written: the centre-of-mass command said it made the point, then
// the program aborted at its end (exit 134) with the point lost. The command names the file
// once, and the program ends as it always does.
TEST_F(ProcessRun, CentreOfMassOnAModelThatCannotBeWrittenNamesItAndEndsAsUsual)
{
    layout.createDatabase();
    layout.copyDemoSession();
    const QString model =
        QFileInfo(layout.path(QStringLiteral("cad/Привод/АБВГ.301100.000 Привод.iam")))
            .absoluteFilePath();
    ASSERT_TRUE(QFile::exists(model));
    testing_support::Unwritable locked(model);
    if (!locked.held()) GTEST_SKIP() << "no way here to make a file refuse writes";
    EXPECT_EQ(run(QStringLiteral("-cg -i"), 20000), 0);
    const QString shown = messages().join(QLatin1Char('\n'));
    EXPECT_EQ(shown.count(QStringLiteral("] style=")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Файл \"%1\" не записан: ").arg(model)))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("создана новая"))) << shown.toStdString();
}

// A pipe in the settings file's place kept the program from starting, with no window, until it
// was killed. The program starts on the defaults, says once why, and runs its command.
TEST_F(ProcessRun, APipeInTheSettingsFilesPlaceIsSaidOnceAndTheCommandRuns)
{
    layout.createDatabase();
    layout.copyDemoSession();
    const QString settings = layout.path(QStringLiteral("config/Velto/Velto.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    EXPECT_EQ(run(QStringLiteral("-cg -i"), 20000), 0) << "-1: the program waited on the pipe";
    const QString shown = messages().join(QLatin1Char('\n'));
    EXPECT_EQ(shown.count(QStringLiteral("не обычный файл")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Программа работает с параметрами по умолчанию")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("создана новая рабочая точка")))
        << shown.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(settings).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays as it was";
}

// The session's active document gone, the centre-of-mass command wrote its work point into the
// session's other assembly, which the user had not chosen. It changes nothing and ends with its
// message, and the session still names the document it named.
TEST_F(ProcessRun, ACommandWhoseDocumentDidNotOpenChangesNoOther)
{
    layout.createDatabase();
    layout.copyDemoSession();
    const QString assembly = layout.path(QStringLiteral("cad/Привод/АБВГ.301100.000 Привод.iam"));
    const QByteArray before = testing_support::readFile(assembly);
    QFile f(layout.session());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonArray documents = root.value(QStringLiteral("documents")).toArray();
    documents.prepend(QJsonObject{{QStringLiteral("file"), QStringLiteral("Привод/Нет.iam")}});
    layout.editSession({{QStringLiteral("documents"), documents},
                        {QStringLiteral("activeDocument"), QStringLiteral("Привод/Нет.iam")}});
    EXPECT_EQ(run(QStringLiteral("-cg -i"), 20000), 0);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Нет.iam\" не найден"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Нет возможности найти ЦМ модели")))
        << shown[1].toStdString();
    EXPECT_EQ(testing_support::readFile(assembly), before);
    EXPECT_TRUE(testing_support::readFile(layout.session())
                    .contains("\"activeDocument\": \"Привод/Нет.iam\""));
}
