/*
 * Pins down the data rules of the specification window as plain functions, called here with
 * literal input and no window or database. They decide who is offered deletion, what a typed
 * designation stores, which list is read again, how lines are counted and which picture key a
 * section uses. Two more adapt title block data: one rewrites a clsAttDoc record in place, the
 * other picks between two litera texts. Most tests are tables whose failure message names the
 * case.
 */
#include "ui/specification/SpecDataRules.h"

#include "attributes/clsAttDoc.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

using namespace velto::specrules;

TEST(SpecWindowDataRules, DeleteButtonOfferedByFolderMarkerAndLogins)
{
    struct Case {
        const char* what;
        const char* folder;
        const char* user;
        const char* marker;
        const char* logins;
        bool offered;
    };
    // The marker is looked at first: when it is empty or not found in the folder, the logins do
    // not matter. Otherwise the user must match an entry of the comma-separated list, compared
    // without blanks around it or letter case, so "Ivanov" matches " IVANOV ". Empty entries are
    // skipped; otherwise " , ," would admit an empty user name.
    const Case cases[] = {
        {"no marker: everyone", "/opt/Велто/Офис", "petrov", "", "", true},
        {"marker not in the path: everyone", "/opt/Velto", "petrov", "Офис", "ivanov", true},
        {"marker in the path, any letter case: privileged only", "/opt/Велто/ОФИС", "petrov",
         "офис", "ivanov", false},
        {"marker in the path, a privileged login", "/opt/Velto/Office", "Ivanov", "office",
         " sidorov , IVANOV ", true},
        {"marker in the path, Cyrillic login in another case", "/opt/Velto/Office", "Иванов",
         "Office", "ИВАНОВ", true},
        {"marker in the path, no logins: nobody, not even an empty user name", "/opt/Velto/Office",
         "", "Office", "", false},
        {"marker in the path, empty entries name nobody", "/opt/Velto/Office", "", "Office", " , ,",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDelOffered(u(c.folder), u(c.user), u(c.marker), u(c.logins)), c.offered)
            << c.what;
}

TEST(SpecWindowDataRules, DesignationAnswerIsTrimmedAndBlanksStoreNothing)
{
    EXPECT_EQ(DesignationAnswer(u("  ГОСТ 7798-70 ")), u("ГОСТ 7798-70"));
    EXPECT_TRUE(DesignationAnswer(u("   ")).isEmpty());
    EXPECT_TRUE(DesignationAnswer(QString()).isEmpty());
}

TEST(SpecWindowDataRules, OnlyThePurchasedListsAreRefilledAfterADesignation)
{
    // The section heading is turned into the short key of its list; an empty result means that no
    // list has to be read again.
    EXPECT_EQ(DocumentListToRefill(u("Стандартные изделия")), u("stan"));
    EXPECT_EQ(DocumentListToRefill(u("Прочие изделия")), u("prch"));
    EXPECT_EQ(DocumentListToRefill(u("Материалы")), u("mate"));
    EXPECT_TRUE(DocumentListToRefill(u("Сборочные единицы")).isEmpty());
    EXPECT_TRUE(DocumentListToRefill(u("Наименование")).isEmpty());
}

TEST(SpecWindowDataRules, LineCountDescribesTheLines)
{
    struct Case {
        QString text;
        int count;
        const char* description;
    };
    auto lines = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("строка");
        return l.join(QStringLiteral("\r\n"));
    };
    // Empty text is the only input that counts 0; otherwise the count is the number of CR LF pairs
    // plus one, so "\r\n\r\n" gives 3. Text from a QPlainTextEdit has plain LF breaks and would
    // count as 1 unless they are converted first.
    const Case cases[] = {
        {QString(), 0, "Текст отсутствует"}, {u("Болт"), 1, "1 строка"},
        {lines(2), 2, "2 строки"},           {lines(3), 3, "3 строки"},
        {lines(4), 4, "4 строки"},           {lines(5), 5, "5 строк"},
        {lines(20), 20, "20 строк"},         {lines(21), 21, "Больше двадцати строк"},
        {u("Болт\r\n"), 2, "2 строки"},    // a trailing break counts a line
        {u("\r\n\r\n"), 3, "3 строки"},    // empty lines count
        {u("Болт\nМ8\rx"), 1, "1 строка"}, // only CR LF breaks a line
    };
    for (const Case& c : cases) {
        // Starts from a value no case expects, so a call that leaves the count unset fails.
        int count = -1;
        QString description;
        LineCount(c.text, count, description);
        EXPECT_EQ(count, c.count) << c.text.toStdString();
        EXPECT_EQ(description, u(c.description)) << c.text.toStdString();
    }
}

TEST(SpecWindowDataRules, SectionPictureKeyDropsLeaderNoteAndVirtualMarks)
{
    EXPECT_EQ(SectionPictureKey(u("vcdeta")), u("deta"));
    EXPECT_EQ(SectionPictureKey(u("lndeta")), u("deta"));
    EXPECT_EQ(SectionPictureKey(u("sbor_lock")), u("sbor_lock"));
    EXPECT_EQ(SectionPictureKey(u("komt")), u("komt"));
    EXPECT_EQ(SectionPictureKey(u("VCdeta")), u("VCdeta")); // exact, case-sensitive
}

TEST(SpecWindowDataRules, TitleReadFromTheDrawingIsAdaptedToTheSpecification)
{
    clsAttDoc rec;
    rec.aOboz(u("АБВГ.301100.000 СБ"));
    rec.aNaim(u("Привод\r\nленточного\r\nконвейера"));
    rec.aPerv(u("АБВГ.300000.000"));
    rec.aTdoc(u("Сборочный чертеж"));
    // The record is changed in place: the designation is cut at the blank, losing "СБ", and the
    // three name lines are joined with spaces into the first name field, leaving the second and
    // third empty. The fields set from aPerv and aTdoc are cleared.
    TitleForSpecification(rec);
    EXPECT_EQ(rec.aOboz(), u("АБВГ.301100.000"));
    // The name as one line.
    EXPECT_EQ(rec.aNaimDB(), u("Привод ленточного конвейера"));
    EXPECT_EQ(rec.aNaim1(), u("Привод ленточного конвейера"));
    EXPECT_TRUE(rec.aNaim2().isEmpty());
    EXPECT_TRUE(rec.aNaim3().isEmpty());
    EXPECT_TRUE(rec.aPerv().isEmpty());
    EXPECT_TRUE(rec.aTdoc().isEmpty());

    rec.aOboz(u("АБВГ.301100.000"));
    TitleForSpecification(rec);
    EXPECT_EQ(rec.aOboz(), u("АБВГ.301100.000")); // without a blank it is kept whole
}

// The executions' litera stands over a title block read after the load dialog gave it: the
// dash of executions that differ, a litera the title block's cells do not state; the title
// block's where the executions state none or the same cells.
TEST(SpecWindowDataRules, TheLiteraOfTheExecutionsStandsOverTheTitleBlock)
{
    // The title block text holds comma-separated cells, and trailing empty cells do not count as a
    // difference: "О1" against "О1,," is the same litera, so the title block's spelling is kept.
    // "О1,А" against "О1,," differs in the second cell, so the executions' text wins.
    const struct {
        const char *executions, *titleBlock, *kept;
    } cases[] = {
        {"—", "О1,,", "—"},         {"А", "О1,,", "А"},
        {"О1,А", "О1,,", "О1,А"},   {"О1", "О1,,", "О1,,"},
        {"О1,А", "О1,А,", "О1,А,"}, {"", "О1,,", "О1,,"},
        {"О1", "", "О1"},           {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiteraOfExecutionsOverTitleBlock(u(c.executions), u(c.titleBlock)), u(c.kept))
            << c.executions << " / " << c.titleBlock;
}
