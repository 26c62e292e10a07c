#include "platform/system/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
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
