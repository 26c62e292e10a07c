#include "platform/system/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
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
