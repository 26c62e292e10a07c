#include "platform/system/SingleInstance.h"
#include "support/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(SingleInstance, LockInTheRuntimeFolderTakenOverFromADeadHolder)
{
    QTemporaryDir runtime;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString path = sys::SingleInstance::lockPath(QStringLiteral("Velto"));
    EXPECT_EQ(path, runtime.path() + QStringLiteral("/Velto.lock"));

    // A lock left by a process that no longer runs, its text longer or shorter than this
    // holder's: the file then names this holder alone.
    const QByteArray holder =
        QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
        QFile::encodeName(
            QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', -1)) +
        '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    for (const QByteArray& left :
         {QByteArray("999999999\nvelto\n\n") + QByteArray(300, 'x'), QByteArray("9\n")}) {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(left);
        stale.close();
        sys::SingleInstance taken;
        ASSERT_TRUE(taken.acquire(QStringLiteral("Velto")));
        QFile held(path);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        EXPECT_EQ(held.readAll(), holder) << left.size();
        held.close();
        // Left behind as by a holder that ended without giving it back.
        QFile::copy(path, path + QStringLiteral(".kept"));
        taken.release();
        QFile::rename(path + QStringLiteral(".kept"), path);
    }
    sys::SingleInstance instance;
    EXPECT_TRUE(instance.acquire(QStringLiteral("Velto")));
    EXPECT_TRUE(instance.acquire(QStringLiteral("Velto"))) << "held by this process";
    sys::SingleInstance other;
    EXPECT_FALSE(other.acquire(QStringLiteral("Velto"))) << "a second holder is refused";
    instance.release();
    EXPECT_FALSE(QFile::exists(path));
    qputenv("XDG_RUNTIME_DIR", old);
}

// An instance of the program that locks with Qt's lock files and this one never run at once.
TEST(SingleInstance, QtLockFileOfTheSameNameExcludesBothWays)
{
    QTemporaryDir runtime;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = sys::SingleInstance::lockPath(QStringLiteral("Velto"));
    {
        QLockFile qt(path);
        qt.setStaleLockTime(0);
        ASSERT_TRUE(qt.tryLock(0));
        sys::SingleInstance instance;
        EXPECT_FALSE(instance.acquire(QStringLiteral("Velto")));
    }
    {
        sys::SingleInstance instance;
        ASSERT_TRUE(instance.acquire(QStringLiteral("Velto")));
        QLockFile qt(path);
        qt.setStaleLockTime(0);
        EXPECT_FALSE(qt.tryLock(0));
    }
    qputenv("XDG_RUNTIME_DIR", old);
}

namespace {

// The environment of a run without a session runtime folder, its temporary folder a new one.
struct NoRuntimeFolder {
    QTemporaryDir temp;
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemp = qgetenv("TMPDIR");
    QString fallback = temp.path() + QStringLiteral("/runtime-") + QString::number(::geteuid());

    NoRuntimeFolder()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    ~NoRuntimeFolder()
    {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
    }
};

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// With no session runtime folder the lock lived in runtime-<uid> of the temporary folder, made
// with mkpath, whoever had made it, its lock file opened through any link: another user who
// made the folder first, with a link as the lock file, had the program write its pid over the
// linked file and cut it, or could hold the lock so that the program never started. The folder
// is the user's own and private now, made so when missing, and the lock is never a link
// followed; what fails the checks refuses the lock, saying why.
TEST(SingleInstance, WithoutARuntimeFolderTheLockFolderIsTheUsersOwnAndNoLinkIsFollowed)
{
    const struct {
        const char* what;
        std::function<void(const NoRuntimeFolder&)> plant;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {"none yet: made private", [](const NoRuntimeFolder&) {}, nullptr},
        {"a private folder of the user's",
         [](const NoRuntimeFolder& e) {
             ASSERT_TRUE(QDir().mkdir(e.fallback));
             ASSERT_EQ(::chmod(QFile::encodeName(e.fallback).constData(), 0700), 0);
         },
         nullptr},
        {"a folder open to everybody",
         [](const NoRuntimeFolder& e) {
             ASSERT_TRUE(QDir().mkdir(e.fallback));
             ASSERT_EQ(::chmod(QFile::encodeName(e.fallback).constData(), 0777), 0);
         },
         "открыта другим пользователям (права 777 вместо 700)"},
        {"a link to a private folder",
         [](const NoRuntimeFolder& e) {
             ASSERT_TRUE(QDir().mkdir(e.temp.filePath(QStringLiteral("elsewhere"))));
             ASSERT_EQ(
                 ::chmod(
                     QFile::encodeName(e.temp.filePath(QStringLiteral("elsewhere"))).constData(),
                     0700),
                 0);
             ASSERT_TRUE(QFile::link(e.temp.filePath(QStringLiteral("elsewhere")), e.fallback));
         },
         "на месте папки для файла блокировки — ссылка или файл, а не папка"},
        {"a link as the lock file",
         [](const NoRuntimeFolder& e) {
             ASSERT_TRUE(QDir().mkdir(e.fallback));
             ASSERT_EQ(::chmod(QFile::encodeName(e.fallback).constData(), 0700), 0);
             ASSERT_TRUE(QFile::link(e.temp.filePath(QStringLiteral("victim.txt")),
                                     e.fallback + QStringLiteral("/Velto.lock")));
         },
         "на месте файла блокировки «"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NoRuntimeFolder e;
        const QString victim = e.temp.filePath(QStringLiteral("victim.txt"));
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another user's file, longer than a pid and a host name together");
        }
        c.plant(e);
        sys::SingleInstance instance;
        QString refusal;
        const bool taken = instance.acquire(QStringLiteral("Velto"), &refusal);
        EXPECT_EQ(contentOf(victim),
                  QByteArray("another user's file, longer than a pid and a host name together"));
        if (!c.refusal) {
            EXPECT_TRUE(taken) << refusal.toStdString();
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(sys::SingleInstance::lockPath(QStringLiteral("Velto")),
                      e.fallback + QStringLiteral("/Velto.lock"));
            const QFileInfo folder(e.fallback);
            EXPECT_FALSE(folder.isSymLink());
            EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_TRUE(QFileInfo::exists(e.fallback + QStringLiteral("/Velto.lock")));
        } else {
            EXPECT_FALSE(taken);
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(e.fallback)) << refusal.toStdString();
        }
    }
}

// A folder of that name another user made first is not taken, whatever its mode (the superuser
// gives it away here, as only the superuser can).
TEST(SingleInstance, AFallbackFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a folder another's";
    NoRuntimeFolder e;
    ASSERT_TRUE(QDir().mkdir(e.fallback));
    const QByteArray folder = QFile::encodeName(e.fallback);
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    sys::SingleInstance instance;
    QString refusal;
    EXPECT_FALSE(instance.acquire(QStringLiteral("Velto"), &refusal));
    EXPECT_EQ(refusal, QStringLiteral("папка «%1» для файла блокировки принадлежит другому "
                                      "пользователю")
                           .arg(e.fallback));
    EXPECT_FALSE(QFileInfo::exists(e.fallback + QStringLiteral("/Velto.lock")));
}

// A session runtime folder open to others is passed over for the user's own one.
TEST(SingleInstance, ASessionRuntimeFolderOpenToOthersGivesWayToTheUsersOwn)
{
    NoRuntimeFolder e;
    const QString session = e.temp.filePath(QStringLiteral("session"));
    ASSERT_TRUE(QDir().mkdir(session));
    ASSERT_EQ(::chmod(QFile::encodeName(session).constData(), 0755), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
    EXPECT_EQ(sys::SingleInstance::lockPath(QStringLiteral("Velto")),
              e.fallback + QStringLiteral("/Velto.lock"));
    sys::SingleInstance instance;
    EXPECT_TRUE(instance.acquire(QStringLiteral("Velto")));
    EXPECT_FALSE(QFileInfo::exists(session + QStringLiteral("/Velto.lock")));
}
