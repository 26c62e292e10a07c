// The assembly drawing of an execution found by its file name beside the assembly.

#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "DrawingLookupAccess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kX = QStringLiteral("АБВГ.301122.015");

// Empty files (and folders, for names ending in "/") under the folder.
void touch(const QString& folder, const std::vector<QString>& names)
{
    for (const QString& n : names) {
        if (n.endsWith(QLatin1Char('/')))
            QDir().mkpath(folder + QLatin1Char('/') + n);
        else
            testing_support::writeFile(folder + QLatin1Char('/') + n, QByteArray());
    }
}

QString x(const char* rest)
{
    return kX + QString::fromUtf8(rest);
}

} // namespace

TEST(LatestDrawingFileName, TheHighestCopyNumberWinsAndTiesKeepTheFirstListed)
{
    struct Case {
        std::vector<QString> files;
        QString expected;
    } cases[] = {
        {{x(" СБ.idw"), x(" СБ(2).idw")}, x(" СБ(2).idw")},
        {{x(" СБ(2).idw"), x(" СБ(10).idw")}, x(" СБ(10).idw")},
        {{x(" СБ(1).idw"), x(" СБ(1)a.idw")}, x(" СБ(1).idw")},
        // A letter in the parentheses is no copy number: the others decide as without it.
        {{x(" СБ.idw"), x(" СБ(2).idw"), x(" СБ(a).idw")}, x(" СБ(2).idw")},
        {{x(" СБ(a).idw"), x(" СБ(3).idw")}, x(" СБ(3).idw")},
        // Copy numbers have at most three digits.
        {{x(" СБ(999).idw"), x(" СБ(1000).idw")}, x(" СБ(999).idw")},
        {{x(" СБ-изм.idw")}, x(" СБ-изм.idw")},
        // Letter case of the name does not count in the folder.
        {{x(" сб.idw")}, x(" сб.idw")},
        // Only drawings, and only files.
        {{x(" СБ.iam"), x(" СБ(5).idw/")}, QString()},
        {{x("-01 СБ.idw")}, QString()},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        touch(dir.path(), c.files);
        EXPECT_EQ(
            DrawingLookupTestAccess::LatestDrawingFileName(dir.path() + QLatin1Char('/'), x(" СБ")),
            c.expected)
            << c.files.front().toStdString();
    }
}

TEST(DrawingFileCopyNumber, TheOneToThreeCharactersInParenthesesRightAfterTheName)
{
    const struct {
        const char* file;
        const char* name;
        const char* copy;
    } cases[] = {
        {"X СБ(2).idw", "X СБ", "2"},       {"X СБ(10).idw", "X СБ", "10"},
        {"X СБ(123).idw", "X СБ", "123"},   {"X СБ(1234).idw", "X СБ", "0"},
        {"X СБ.idw", "X СБ", "0"},          {"X СБ-изм.idw", "X СБ", "0"},
        {"X СБ(1)a.idw", "X СБ", "1"},      {"X СБ(a).idw", "X СБ", "a"},
        {"X СБ (2).idw", "X СБ", "0"},      {"x сб(2).idw", "X СБ", "0"}, // exact case here
        {"X* СБ(2).idw", "X* СБ", "2"},     {"XY СБ(2).idw", "X* СБ", "0"},
        {"X[1] СБ(4).idw", "X[1] СБ", "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawingLookupTestAccess::DrawingFileCopyNumber(QString::fromUtf8(c.file),
                                                                 QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.copy))
            << c.file;
}

TEST(FullFileNameVarDrawSB, DescendsFromTheExecutionToTheBaseDesignation)
{
    CadWorld w;
    clsVelto v = w.velto();
    struct Case {
        std::vector<QString> files;
        QString sVar;
        QString found;     // file name, empty for none
        QString lastTried; // sObozIspSB
    } cases[] = {
        {{x(" СБ.idw")}, "03", x(" СБ.idw"), x(" СБ")},
        {{x(" СБ.idw"), x("-01 СБ.idw"), x("-02 СБ.idw")}, "03", x("-02 СБ.idw"), x("-02 СБ")},
        {{x("-03 СБ.idw"), x("-02 СБ.idw")}, "03", x("-03 СБ.idw"), x("-03 СБ")},
        {{x("-01 СБ.idw")}, "03", x("-01 СБ.idw"), x("-01 СБ")},
        // A higher execution is never taken, nor one written with other digits.
        {{x("-04 СБ.idw"), x(" СБ.idw")}, "03", x(" СБ.idw"), x(" СБ")},
        {{x("-3 СБ.idw"), x("-003 СБ.idw")}, "03", QString(), x(" СБ")},
        {{x("-007 СБ.idw"), x("-010 СБ.idw")}, "009", x("-007 СБ.idw"), x("-007 СБ")},
        // Execution 00 tries the base designation only.
        {{x(" СБ.idw"), x("-01 СБ.idw")}, "00", x(" СБ.idw"), x(" СБ")},
        {{x(" СБ.idw")}, "00     ", x(" СБ.idw"), x(" СБ")},
        // An empty number, or any other that is not a whole number, finds nothing and tries
        // nothing.
        {{x("-01 СБ.idw"), x(" СБ.idw")}, "", QString(), QString()},
        {{x(" СБ.idw")}, "   ", QString(), QString()},
        {{x(" СБ.idw"), x("-01 СБ.idw")}, "a1", QString(), QString()},
        {{x(" СБ.idw")}, "-1", QString(), QString()},
        {{x(" СБ.idw")}, "1.5", QString(), QString()},
        // A two-level execution number has no fallback.
        {{x("-12.05 СБ.idw"), x(" СБ.idw")}, "12.05", x("-12.05 СБ.idw"), x("-12.05 СБ")},
        {{x(" СБ.idw")}, "12.05", QString(), x("-12.05 СБ")},
        // Within the execution the latest copy; letter case does not count.
        {{x("-01 СБ.idw"), x("-01 СБ(2).idw")}, "01", x("-01 СБ(2).idw"), x("-01 СБ")},
        {{x("-02 сб Вид.IDW")}, "02", x("-02 сб Вид.IDW"), x("-02 СБ")},
        // A number past any whole-number range still ends at once.
        {{x("-0000000000000000000007 СБ.idw")},
         "9999999999999999999999",
         x("-0000000000000000000007 СБ.idw"),
         x("-0000000000000000000007 СБ")},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        touch(dir.path(), c.files);
        const QString asse = dir.filePath(x(" Привод.iam"));
        QString tried = QStringLiteral("stale");
        const QString found = v.SP_FullFileNameVarDrawSB(kX, c.sVar, asse, tried);
        const QString where = c.sVar + QStringLiteral(" / ") + c.files.front();
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : dir.filePath(c.found))
            << where.toStdString();
        EXPECT_EQ(tried, c.lastTried) << where.toStdString();
    }
}

TEST(FullFileNameVarDrawSB, TheBaseDesignationNeverTakesTheDrawingOfAnExecution)
{
    CadWorld w;
    clsVelto v = w.velto();
    QTemporaryDir dir;
    const QString base = QStringLiteral("АБВГ.301100.001");
    touch(dir.path(), {base + QStringLiteral("-01 СБ.idw")});
    QString tried;
    EXPECT_EQ(v.SP_FullFileNameVarDrawSB(base, QStringLiteral("00"),
                                         dir.filePath(QStringLiteral("a.iam")), tried),
              QString());
}

TEST(FullFileNameVarDrawSB, DesignationsMatchLiterallyAndStayInTheAssemblyFolder)
{
    CadWorld w;
    clsVelto v = w.velto();
    struct Case {
        QString sBase;
        std::vector<QString> files; // under the test folder; the assembly lies in "asm/"
        QString found;              // relative to the test folder
    } cases[] = {
        {"X*", {"asm/XY СБ.idw"}, QString()},
        {"X*", {"asm/X* СБ.idw"}, "asm/X* СБ.idw"},
        {"X?", {"asm/X1 СБ.idw"}, QString()},
        {"X#", {"asm/X1 СБ.idw"}, QString()},
        {"X[1]", {"asm/X1 СБ.idw"}, QString()},
        {"X[1]", {"asm/X[1] СБ.idw"}, "asm/X[1] СБ.idw"},
        {"X]", {"asm/X] СБ.idw"}, "asm/X] СБ.idw"},
        // A path separator or ".." in the designation finds no drawing anywhere.
        {"../X", {"X СБ.idw", "asm/X СБ.idw"}, QString()},
        {"sub/X", {"asm/sub/X СБ.idw"}, QString()},
        {"X\\Y", {"asm/X\\Y СБ.idw"}, QString()},
        {"X..Y", {"asm/X..Y СБ.idw"}, QString()},
        {"", {"asm/ СБ.idw"}, QString()},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("asm")));
        touch(dir.path(), c.files);
        QString tried;
        EXPECT_EQ(v.SP_FullFileNameVarDrawSB(c.sBase, QStringLiteral("00"),
                                             dir.filePath(QStringLiteral("asm/a.iam")), tried),
                  c.found.isEmpty() ? QString() : dir.filePath(c.found))
            << c.sBase.toStdString();
    }
}

TEST(FullFileNameVarDrawSB, TheFolderIsThatOfTheAssemblyWhicheverSeparatorItsPathUses)
{
    CadWorld w;
    clsVelto v = w.velto();
    QTemporaryDir dir;
    touch(dir.path(), {x(" СБ.idw")});
    QString tried;
    QString asse = dir.filePath(QStringLiteral("a.iam"));
    asse.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(v.SP_FullFileNameVarDrawSB(kX, QStringLiteral("01"), asse, tried),
              dir.filePath(x(" СБ.idw")));
    // An assembly path without a folder has no folder to search.
    EXPECT_EQ(v.SP_FullFileNameVarDrawSB(kX, QStringLiteral("01"), QStringLiteral("a.iam"), tried),
              QString());
}
