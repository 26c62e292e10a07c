#include "core/PathHelpers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velto::FolderFiles;
using velto::LikeLiteral;
using velto::SameFilePath;

TEST(FolderFiles, NamesInOrderMatchingThePatternWithLiteralParts)
{
    QTemporaryDir dir;
    for (const char* n : {"b.xlsx", "a.XLS", "c.txt", "[x].xlsx", "x.xlsx", "#1.xlsx", "11.xlsx"})
        testing_support::writeFile(dir.filePath(QString::fromUtf8(n)), "x");
    QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx"));
    EXPECT_EQ(FolderFiles(dir.path(), QStringLiteral("*.xls*")),
              (QStringList{"#1.xlsx", "11.xlsx", "[x].xlsx", "a.XLS", "b.xlsx", "x.xlsx"}));
    EXPECT_EQ(FolderFiles(dir.path(), QStringLiteral("*.xls*"), 2),
              (QStringList{"#1.xlsx", "11.xlsx"}));
    struct Case {
        const char* literal;
        QStringList found;
    };
    const Case cases[] = {
        {"[x]", {"[x].xlsx"}}, // not the class that matches "x"
        {"#1", {"#1.xlsx"}},   // not any digit
        {"?", {}},
        {"*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderFiles(dir.path(), LikeLiteral(QString::fromUtf8(c.literal)) + ".xlsx"),
                  c.found)
            << c.literal;
    EXPECT_TRUE(FolderFiles(dir.filePath("none"), QStringLiteral("*")).isEmpty());
}

TEST(SameFilePath, CanonicalPathsAndLetterCaseOnlyWithoutAnExactFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("Книга.xlsx");
    testing_support::writeFile(a, "x");
    QDir(dir.path()).mkdir("sub");
    QFile::link(a, dir.filePath("link.xlsx"));
    EXPECT_TRUE(SameFilePath(a, dir.path() + "/sub/../Книга.xlsx"));
    EXPECT_TRUE(SameFilePath(a, dir.path() + "//./Книга.xlsx"));
    EXPECT_TRUE(SameFilePath(a, dir.filePath("link.xlsx")));
    EXPECT_TRUE(SameFilePath(a, dir.filePath("КНИГА.xlsx"))); // no file of that exact name
    testing_support::writeFile(dir.filePath("КНИГА.xlsx"), "y");
    EXPECT_FALSE(SameFilePath(a, dir.filePath("КНИГА.xlsx"))); // two files, not one
    EXPECT_FALSE(SameFilePath(a, dir.filePath("Другая.xlsx")));
    EXPECT_FALSE(SameFilePath(a, QString()));
}
