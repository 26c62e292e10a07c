#include "platform/system/SingleInstance.h"

#include <QFile>
#include <QLockFile>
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

    // A lock left by a process that no longer runs.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nvelto\n\n");
    stale.close();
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
