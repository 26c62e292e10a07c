/*
 * Exercises helpers that turn masses into text, split a designation from its execution number,
 * find the project a document belongs to and build status texts. Most tests are tables of inputs
 * and expected texts run through plain calls. The project folder test also needs a program
 * context, a temporary folder on disk and a responder that records messages, because that helper
 * looks for files and reports a path it cannot split.
 */
#include "cad/CommonMCAD.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;

TEST(MassToText, LadderOfUnitsWithTheDecimalComma)
{
    // The unit is chosen so that the number does not get too small or long: 12.34 kg stays in
    // kilograms, while 123.4 kg becomes 0,12 т. With kgOnly the unit is fixed and the decimals
    // grow instead, so 0.00012 gives "0,00012 кг". A zero mass gives an empty text in both modes.
    struct {
        double kg;
        const char* text;
        const char* kgOnly;
    } cases[] = {
        {0, "", ""},
        {0.5, "0,50 кг", "0,50 кг"},
        {5, "5,0 кг", "5,0 кг"},
        {12.34, "12 кг", "12 кг"},
        {12, "12 кг", "12 кг"},
        {123.4, "0,12 т", "123 кг"},
        {0.0123, "12 г", "0,012 кг"},
        {0.00012, "0,12 г", "0,00012 кг"},
        {1.5e-07, "0,15 мг", "0,00000015 кг"},
        {2500000, "2,50 кт", "2500000 кг"},
        {0.002, "2,0 г", "0,0020 кг"},
        {1e-6, "1,0 мг", "0,0000010 кг"},
        {5000, "5,0 т", "5000 кг"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MassToText(c.kg, false), QString::fromUtf8(c.text)) << c.kg;
        EXPECT_EQ(MassToText(c.kg, true), QString::fromUtf8(c.kgOnly)) << c.kg;
    }
}

TEST(MassToText, TinyAndHugeMassesKeepTheirMagnitude)
{
    // Milligrams are the smallest unit, so 1.2e-08 kg, which is 0.012 mg, gets more decimals
    // rather than rounding to zero. In kilograms the digits are written out without an exponent. A
    // negative mass gives an empty text, as zero does.
    struct {
        double kg;
        bool kgOnly;
        const char* text;
    } cases[] = {
        {1.2e-08, false, "0,012 мг"},
        {1.2e-08, true, "0,000000012 кг"},
        {1e7, false, "10 кт"},
        {1.25e7, true, "12500000 кг"},
        {-3, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MassToText(c.kg, c.kgOnly), QString::fromUtf8(c.text))
            << c.kg << (c.kgOnly ? " in kg" : "");
}

TEST(Designations, ExecutionSuffixes)
{
    // A suffix is a hyphen or long dash followed by at least two digits, so "-1" stays in the
    // base. Without a suffix the two functions differ: ExecutionFromPath gives "00" padded with
    // five blanks, ObozBaseAndExecution a plain "00". Callers comparing execution numbers must
    // allow for that.
    struct {
        const char* path;
        const char* base;
        const char* exec;
        const char* base2;
        const char* exec2;
    } cases[] = {
        {"/p/АБВГ.123456.001-01.ipt", "АБВГ.123456.001", "01", "АБВГ.123456.001", "01"},
        {"/p/АБВГ.123456.001—001 Корпус.ipt", "АБВГ.123456.001", "001", "АБВГ.123456.001", "001"},
        {"/p/АБВГ.123456.001-01.02.ipt", "АБВГ.123456.001", "01.02", "АБВГ.123456.001", "01.02"},
        {"/p/АБВГ.123456.001-1.ipt", "АБВГ.123456.001-1", "00     ", "АБВГ.123456.001-1", "00"},
        {"/p/АБВГ.123456.001 Корпус.ipt", "АБВГ.123456.001", "00     ", "АБВГ.123456.001", "00"},
        // A hyphen elsewhere: the split is at the dash that begins the suffix.
        {"/p/АБ-ВГ.123456.001—002.ipt", "АБ-ВГ.123456.001", "002", "АБ-ВГ.123456.001", "002"},
        // The last dot begins the extension; a name without a dot keeps all of it.
        {"/p/АБВГ.1-01", "АБВГ", "00     ", "АБВГ", "00"},
        {"/p/АБВГ-01", "АБВГ-01", "00     ", "АБВГ-01", "00"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        // Preset to a value no case expects, so an output left unwritten shows up.
        QString exec = QStringLiteral("x");
        EXPECT_EQ(ExecutionFromPath(path, exec), QString::fromUtf8(c.base)) << c.path;
        EXPECT_EQ(exec, QString::fromUtf8(c.exec)) << c.path;
        QString exec2 = QStringLiteral("x");
        // Cutting three characters takes off "/p/", as this function is given a file name and not
        // a path.
        EXPECT_EQ(ObozBaseAndExecution(path.mid(3), exec2), QString::fromUtf8(c.base2)) << c.path;
        EXPECT_EQ(exec2, QString::fromUtf8(c.exec2)) << c.path;
    }
    // An empty input returns an empty base and leaves the caller's execution number untouched.
    QString keep = QStringLiteral("keep");
    EXPECT_EQ(ExecutionFromPath(QString(), keep), QString());
    EXPECT_EQ(ObozBaseAndExecution(QString(), keep), QString());
    EXPECT_EQ(keep, QStringLiteral("keep"));
    // Backslashes separate folders too, on whatever platform the test runs.
    EXPECT_EQ(ExecutionFromPath(QStringLiteral("C:\\w\\АБВГ.1-001 Вал.ipt"), keep),
              QStringLiteral("АБВГ.1"));
    // A blank at the very end also ends the designation; two blanks in a row do not.
    EXPECT_EQ(ExecutionFromPath(QStringLiteral("/w/АБВГ.1-01 "), keep), QStringLiteral("АБВГ.1"));
    // The name is cut at the blank, so the dot in "АБВГ.1" stays in the base. In "/p/АБВГ.1-01"
    // above there is no blank, and everything from that dot is dropped as an extension.
    EXPECT_EQ(keep, QStringLiteral("01"));
    EXPECT_EQ(ExecutionFromPath(QStringLiteral("/w/АБВГ.1-01  Вал.ipt"), keep),
              QStringLiteral("АБВГ.1"));
    EXPECT_EQ(keep, QStringLiteral("01"));
}

TEST(Designations, QuotesToDouble)
{
    // Both texts are changed in place. A run of four apostrophes becomes one double quote, and so
    // does a single apostrophe.
    QString a = QStringLiteral("Знак ''''ОТК''''"), b = QStringLiteral("Болт 'М8'");
    QuotesToDouble(a, b);
    EXPECT_EQ(a, QStringLiteral("Знак \"ОТК\""));
    EXPECT_EQ(b, QStringLiteral("Болт \"М8\""));
    QString c = QStringLiteral("Вал"), d;
    QuotesToDouble(c, d);
    EXPECT_EQ(c, QStringLiteral("Вал"));
}

TEST(Designations, ProjectFolderOfADocument)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/Проекты/П1/узел/детали"));
    // The .ipj file marks the project's folder. The document lies two folders below it, so the
    // search has to climb from "детали" to "П1".
    testing_support::writeFile(root + QStringLiteral("/Проекты/П1/П1.ipj"), "{}");
    QString proj, projects, rel;
    SP_ProjectNameFromFullFileName(root + QStringLiteral("/Проекты/П1/узел/детали/Вал.ipt"), proj,
                                   projects, rel);
    EXPECT_EQ(proj, root + QStringLiteral("/Проекты/П1"));
    EXPECT_EQ(projects, root + QStringLiteral("/Проекты"));
    // The relative path starts with a slash and keeps the project's own folder, so joined to the
    // projects folder it gives the full name again.
    EXPECT_EQ(rel, QStringLiteral("/П1/узел/детали/Вал.ipt"));

    // With no project to be found, the results of the previous call must be cleared, not left in
    // place.
    SP_ProjectNameFromFullFileName(QStringLiteral("/nowhere/a/b.ipt"), proj, projects, rel);
    EXPECT_TRUE(projects.isEmpty());
    EXPECT_TRUE(rel.isEmpty());

    // Nothing exists on disk here: a folder named "РАЗРАБОТКА" in the path serves as the projects
    // folder, and the one below it is the project.
    SP_ProjectNameFromFullFileName(QStringLiteral("/nowhere/РАЗРАБОТКА/Изделие/узел/b.ipt"), proj,
                                   projects, rel);
    EXPECT_EQ(projects, QStringLiteral("/nowhere/РАЗРАБОТКА"));
    EXPECT_EQ(proj, QStringLiteral("/nowhere/РАЗРАБОТКА/Изделие"));
    EXPECT_EQ(rel, QStringLiteral("/Изделие/узел/b.ipt"));
    EXPECT_TRUE(messages.messages().empty());

    // The document lies directly in "РАЗРАБОТКА", with no project folder between them, and this is
    // reported in a message instead of passing silently.
    SP_ProjectNameFromFullFileName(QStringLiteral("/nowhere/РАЗРАБОТКА/b.ipt"), proj, projects,
                                   rel);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(
        messages.last().text.startsWith(QStringLiteral("SP_ProjectNameFromFullFileName: ")));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("\r\nn = 4")));
}

TEST(Designations, AssemblyNamesWithSBAreRefusedOnlyWithTheSiteProfile)
{
    // The name is refused only when both hold: it contains "СБ" and the flag is set.
    const QString name = QStringLiteral("/w/АБВГ.301100.000 СБ Привод.iam");
    EXPECT_FALSE(IsAsseFileNameSB(name, false));
    EXPECT_TRUE(IsAsseFileNameSB(name, true));
    EXPECT_FALSE(IsAsseFileNameSB(QStringLiteral("/w/АБВГ.301100.000 Привод.iam"), true));
}

// The reading's status texts, made in one piece, are the texts the status joins from pieces.
TEST(StatusTexts, TheReadingsTextsAreThoseJoinedFromTheirPieces)
{
    EXPECT_EQ(cad::RecordCountText(12, 2000), QStringLiteral("12 / 2000"));
    EXPECT_EQ(cad::RecordCountText(0, -1), QStringLiteral("0 / -1"));
    // The smallest int is written as a subtraction because 2147483648 does not itself fit an int.
    EXPECT_EQ(cad::RecordCountText(2147483647, -2147483647 - 1),
              QStringLiteral("2147483647 / -2147483648"));
    const QString longName(600, QChar(u'ж'));
    // The first piece, "Найдено  ", has 9 characters. With a code of 500 that makes 509, so the
    // limit of 512 leaves three characters of "  >  ", up to the arrow; with 501 it leaves only
    // the two blanks before it.
    const struct {
        QString code, what, name;
    } cases[] = {
        {QStringLiteral("К0"), QString(), QStringLiteral("Вал:1")},
        {QStringLiteral("К0"), QStringLiteral("Заготовка "), QStringLiteral("  Круг 20  ")},
        {QString(), QString(), QStringLiteral("Вал:1")}, // no code: the first piece alone
        {QStringLiteral("К1"), QString(), QStringLiteral("   ")},
        {QStringLiteral("К1"), QString(), longName}, // cut at 512 characters
        {QString(500, QChar(u'к')), QStringLiteral("Заготовка "), QStringLiteral("Вал")},
        {QString(501, QChar(u'к')), QString(), QStringLiteral("Вал")}, // cut in the blanks
    };
    // The expected text is joined from pieces on the spot, with the name trimmed first, so "  Круг
    // 20  " must appear as "Круг 20" between the quotes. A change to JoinedText's limit has to be
    // made in FoundStatusText as well.
    for (const auto& c : cases)
        EXPECT_EQ(cad::FoundStatusText(c.code, c.what, c.name),
                  JoinedText({QStringLiteral("Найдено  "), c.code,
                              QStringLiteral("  >  ") + c.what + QLatin1Char('"') +
                                  c.name.trimmed() + QStringLiteral("\"...")}))
            << c.code.toStdString() << " " << c.name.toStdString();
}
