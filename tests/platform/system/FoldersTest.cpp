#include "platform/system/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Folders, AVisibleFileOrALinkToOneWithTheEndingInAnyCase)
{
    struct Case {
        const char* what;
        std::function<void(const QDir&)> make;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"a file in capitals", [](const QDir& d) { touch(d.filePath("Проект.IPJ")); }, true},
        {"a longer ending", [](const QDir& d) { touch(d.filePath("a.ipjx")); }, false},
        {"a hidden file", [](const QDir& d) { touch(d.filePath(".ipj")); }, false},
        {"a folder", [](const QDir& d) { d.mkdir("sub.ipj"); }, false},
        {"a link to a file",
         [](const QDir& d) {
             touch(d.filePath("target"));
             QFile::link(d.filePath("target"), d.filePath("l.ipj"));
         },
         true},
        {"a broken link",
         [](const QDir& d) { QFile::link(d.filePath("none"), d.filePath("b.ipj")); }, false},
        {"other files only", [](const QDir& d) { touch(d.filePath("a.ipt")); }, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        c.make(QDir(dir.path()));
        EXPECT_EQ(sys::FolderHoldsFileEnding(dir.path(), QStringLiteral(".ipj")), c.holds)
            << c.what;
    }
    EXPECT_FALSE(sys::FolderHoldsFileEnding(QStringLiteral("/no/such/folder"), ".ipj"));
}

namespace {

// Makes a folder look as if it last changed an hour ago, long enough for its answer to be kept.
void settle(const QString& folder)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

} // namespace

// A folder asked about again gives the answer of what it holds now: a file added or taken away
// shows at once, and so does a link whose target went away in another folder.
TEST(Folders, AnAnswerFollowsWhatTheFolderHoldsNow)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    touch(d.filePath("a.ipt"));
    settle(dir.path());
    const auto holds = [&] { return sys::FolderHoldsFileEnding(dir.path(), ".ipj"); };
    EXPECT_FALSE(holds());
    EXPECT_FALSE(holds());
    touch(d.filePath("Проект.ipj"));
    EXPECT_TRUE(holds());
    settle(dir.path());
    EXPECT_TRUE(holds());
    EXPECT_TRUE(holds());
    ASSERT_TRUE(QFile::remove(d.filePath("Проект.ipj")));
    EXPECT_FALSE(holds());

    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("target");
    touch(target);
    ASSERT_TRUE(QFile::link(target, d.filePath("l.ipj")));
    settle(dir.path());
    EXPECT_TRUE(holds());
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_FALSE(holds()) << "the link leads nowhere now";
}
