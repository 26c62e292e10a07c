#include "core/PathHelpers.h"
#include "core/FileHelpers.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace velto;
using testing_support::ScriptedResponder;

TEST(PathHelpers, PathCombineTable)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        {"/a/b", "c.txt", "/a/b/c.txt"},
        {"/a/b//", "//c.txt", "/a/b/c.txt"},
        {"C:\\a\\\\", "\\\\c.txt", "C:/a/c.txt"},
        {"/a", "sub\\c.txt", "/a/sub/c.txt"},
        {"", "c.txt", ""},
        {"/a", "", ""},
        {"//", "c.txt", ""},
        {"\\\\", "c.txt", ""},
        {"/a", "//", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathCombine(u(c.folder), u(c.name)), u(c.result)) << c.folder << " + " << c.name;
}

TEST(PathHelpers, ParentFolderAndFileName)
{
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    };
    const Case cases[] = {
        {"/a/b/c.ipt", "/a/b", "c.ipt"},
        {" /a/b/ ", "/a", " "},
        {"/a/b/", "/a", ""},
        {"C:\\Проект\\Узел.iam", "C:/Проект", "Узел.iam"},
        {"файл.ipt", "файл.ipt", "файл.ipt"},
        {"/x", "/", "x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentFolder(u(c.path)), u(c.parent)) << c.path;
        EXPECT_EQ(FileNameOfPath(u(c.path)), u(c.name)) << c.path;
    }
}

TEST(PathHelpers, SplitAtDevelopmentFolder)
{
    QString sub;
    EXPECT_EQ(SplitAtDevelopmentFolder(u("/p/Разработка/Узел1/a/b.iam"), sub),
              u("/p/РАЗРАБОТКА/Узел1"));
    EXPECT_EQ(sub, u("Узел1"));
    EXPECT_EQ(SplitAtDevelopmentFolder(u("D:\\p\\РАЗРАБОТКА\\Узел2"), sub),
              u("D:/p/РАЗРАБОТКА/Узел2"));
    EXPECT_EQ(sub, u("Узел2"));
    EXPECT_EQ(SplitAtDevelopmentFolder(u("/p/РАЗРАБОТКА/"), sub), u("/p/РАЗРАБОТКА/"));
    EXPECT_EQ(sub, QString());
    EXPECT_EQ(SplitAtDevelopmentFolder(u("/p/РАЗРАБОТКАX/y"), sub), QString());
}

TEST(FileHelpers, ExistenceIsExactWithoutWildcards)
{
    QTemporaryDir dir;
    const QString file = dir.path() + u("/деталь.ipt");
    testing_support::writeFile(file, "x");
    testing_support::writeFile(dir.path() + u("/.скрытый"), "x");
    QString found;
    EXPECT_TRUE(FileExists(file, &found));
    EXPECT_EQ(found, u("деталь.ipt"));
    EXPECT_TRUE(FileExists(dir.path() + u("\\деталь.ipt")));
    EXPECT_TRUE(FileExists(dir.path() + u("/.скрытый")));
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_TRUE(FolderExists(file)); // the directory search also finds files
    // "*" and "?" are ordinary characters.
    EXPECT_FALSE(FileExists(dir.path() + u("/*.ipt")));
    EXPECT_FALSE(FileExists(dir.path() + u("/дет?ль.ipt")));
    EXPECT_FALSE(FolderExists(dir.path() + u("/*")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FolderExists(QString()));
    testing_support::writeFile(dir.path() + u("/a*b"), "x");
    EXPECT_TRUE(FileExists(dir.path() + u("/a*b")));
    EXPECT_FALSE(FileExists(dir.path() + u("/aXb")));
}

TEST(FileHelpers, RemoveAndCreateEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.path() + u("/f.txt");
    testing_support::writeFile(file, "content");
    CreateEmptyFile(file);
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(RemoveFile(file));
}

TEST(FileHelpers, EnsureWritableKeepsTheOriginalAndLeavesNoCopies)
{
    QTemporaryDir dir;
    const QString file = dir.path() + u("/чертеж.pdf");
    ScriptedResponder r;
    // A new file: the folder takes it; nothing is left behind by the check.
    EXPECT_EQ(EnsureWritableFile(file), file);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // An existing file stays in place, untouched, with no ".bak" beside it.
    testing_support::writeFile(file, "old");
    EXPECT_EQ(EnsureWritableFile(file), file);
    EXPECT_EQ(testing_support::readFile(file), QByteArray("old"));
    EXPECT_FALSE(FileExists(file + u(".bak")));
    EXPECT_FALSE(FileExists(file + u(".txt")));
    EXPECT_TRUE(r.messages().empty());
    // Replacing it is atomic.
    EXPECT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(testing_support::readFile(file), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("чертеж.pdf")});
}

TEST(FileHelpers, EnsureWritableRefusesWithMessages)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString locked = dir.path() + u("/ro");
    QDir().mkpath(locked);
    const QString file = locked + u("/a.pdf");
    testing_support::writeFile(file, "old");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    ScriptedResponder r;
    EXPECT_EQ(EnsureWritableFile(file), QString());
    EXPECT_EQ(EnsureWritableFile(locked + u("/new.pdf")), QString());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(r.messages().size(), 3u);
    EXPECT_EQ(r.messages()[0].text, u("Не могу записать файл\r\n") + file);
    EXPECT_EQ(r.messages()[1].text, u("Проверьте свои права доступа на запись"));
    EXPECT_EQ(r.messages()[2].text, u("Не могу записать файл\r\n") + locked + u("/new.pdf"));
    EXPECT_EQ(testing_support::readFile(file), QByteArray("old"));
}

TEST(FileHelpers, EnsureWritableRefusesAFolderNameAndAMissingFolder)
{
    QTemporaryDir dir;
    ScriptedResponder r;
    EXPECT_EQ(EnsureWritableFile(dir.path()), QString());
    ASSERT_EQ(r.messages().size(), 2u);
    EXPECT_EQ(r.messages()[1].text, u("Проверьте свои права доступа на запись"));
    EXPECT_EQ(r.messages()[1].title, u("Велто 3.07"));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    r.clear();
    const QString nowhere = dir.path() + u("/нет/a.pdf");
    EXPECT_EQ(EnsureWritableFile(nowhere), QString());
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.last().text, u("Не могу записать файл\r\n") + nowhere);
}

// A name past the longest the folder takes passed the check and failed later without a word
// of why: it is refused at once, saying so.
TEST(FileHelpers, EnsureWritableRefusesANameTooLongSayingSo)
{
    QTemporaryDir dir;
    ScriptedResponder r;
    const QString legal = dir.path() + u("/") + QString(120, u'Ж') + u(".pdf");
    EXPECT_EQ(EnsureWritableFile(legal), legal);
    const QString tooLong = dir.path() + u("/") + QString(126, u'Ж') + u(".pdf");
    EXPECT_EQ(EnsureWritableFile(tooLong), QString());
    EXPECT_EQ(r.texts(),
              QStringList{u("Не могу записать файл\r\n") + tooLong +
                          u("\r\nИмя файла слишком длинное (256 байт при допустимых 255)")});
}

TEST(PathHelpers, SamePathIgnoringCase)
{
    EXPECT_TRUE(SamePathIgnoringCase(QStringLiteral("/a/Привод/ДЕТАЛЬ.ipt"),
                                     QStringLiteral("/a/привод/деталь.IPT")));
    EXPECT_TRUE(
        SamePathIgnoringCase(QStringLiteral("/a/b\\c.ipt"), QStringLiteral("/a/./b/c.ipt")));
    EXPECT_FALSE(SamePathIgnoringCase(QStringLiteral("/a/b/c.ipt"), QStringLiteral("/a/c.ipt")));
}
