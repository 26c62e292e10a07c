#include "platform/runtime/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ReplaceFile, WritesAndReplacesAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
    EXPECT_EQ(rt::replaceFile(path, "один"), QString());
    EXPECT_EQ(rt::replaceFile(path, "два"), QString());
    EXPECT_EQ(contentOf(path), QByteArray("два"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("книга.xlsx")});
}

// A write that fails says why in the user's words (it gave the system's English text, such as
// «Not a directory»), and leaves no file behind.
TEST(ReplaceFile, AFailedWriteSaysWhyInRussian)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("файл"));
    ASSERT_EQ(rt::replaceFile(file, "x"), QString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {file + QStringLiteral("/книга.xlsx"), "на пути к нему стоит файл, а не папка"},
        {dir.filePath(QStringLiteral("нет/книга.xlsx")), "нет папки, в которую его надо записать"},
        {dir.filePath(QStringLiteral("папка")), "на месте файла папка"},
        {dir.filePath(QString(300, QLatin1Char('x'))), "слишком длинное имя"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::replaceFile(c.path, "x"), QString::fromUtf8(c.why)) << c.path.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("x"));
}
