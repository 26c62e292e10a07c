// Renumbering of a specification sheet and its exchange with the design-documents database.

#include "clsSpecificationTestFixture.h"

#include "db/DbFixture.h"

#include <gtest/gtest.h>

using namespace spec_fixture;

namespace {

// Документация with a document, assembly units (one of two rows, a dash between), parts,
// then the kits: the numbered area runs from the first heading after the documentation to
// the row before "Комплекты".
void numberedSheet(SpecSheet& s)
{
    s.heading(3, kDocs);
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    // The 9 here, the 7 beside the first heading and the "x" of the kit are markers outside the
    // numbered area; the test expects to find them untouched.
    s.put(5, 3, QStringLiteral("9"));
    s.heading(7, kSbor);
    s.put(7, 3, QStringLiteral("7"));
    s.entry(9, QStringLiteral("АБВГ.301111.000"), QStringLiteral("Корпус"));
    s.put(9, s.cKo, QStringLiteral("1"));
    s.entry(10, QString(), QStringLiteral("сварной"));
    // The dash is in the item number column of a continuation row, and renumbering has to leave it
    // there.
    s.put(10, 3, QStringLiteral("—"));
    s.entry(11, QStringLiteral("АБВГ.301112.000"), QStringLiteral("Крышка"));
    s.put(11, s.cKo, QStringLiteral("2"));
    s.heading(13, kDeta);
    s.entry(15, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Вал"));
    // This part has no quantity, just a zone in column 2, and that alone must be enough for it to
    // get a number.
    s.put(15, 2, QStringLiteral("А2"));
    // A number left over in an otherwise empty row: it has to be erased and must not use up a
    // number of the count.
    s.put(16, 3, QStringLiteral("5"));
    s.heading(17, QStringLiteral("Комплекты"));
    s.entry(19, QStringLiteral("АБВГ.301110.100"), QStringLiteral("Комплект"));
    s.put(19, s.cKo, QStringLiteral("1"));
    s.put(19, 3, QStringLiteral("x"));
}

} // namespace

TEST(SpecRenumber, StepsOverTheNumberedArea)
{
    struct Case {
        int step;
        const char *r9, *r11, *r15;
    };
    // Numbering starts at 1 and grows by the step, so step 2 gives 1, 3 and 5 for rows 9, 11 and
    // 15. Step 0 removes the numbers instead of writing the same one in each row.
    for (const Case& c : {Case{1, "1", "2", "3"}, Case{2, "1", "3", "5"}, Case{0, "", "", ""}}) {
        SpecSheet s;
        numberedSheet(s);
        s.spec.RenumberItems(s.sheet, *s.g, true, c.step);
        EXPECT_EQ(s.text(9, 3), u8(c.r9)) << "step " << c.step;
        EXPECT_EQ(s.text(11, 3), u8(c.r11));
        EXPECT_EQ(s.text(15, 3), u8(c.r15)) << "a row numbered by its zone";
        EXPECT_EQ(s.text(10, 3), QStringLiteral("—")) << "a dash stays";
        EXPECT_EQ(s.text(13, 3), QString());
        EXPECT_EQ(s.text(16, 3), QString()) << "an empty row loses its number";
        EXPECT_EQ(s.text(7, 3), QStringLiteral("7")) << "the first heading is before the area";
        EXPECT_EQ(s.text(5, 3), QStringLiteral("9"));
        EXPECT_EQ(s.text(19, 3), QStringLiteral("x")) << "the kits are not numbered";
    }
}

TEST(SpecRenumber, FormBCountsEveryQuantityColumnAndOtherSheetsStay)
{
    SpecSheet s(SpecSheet::B);
    s.heading(6, kDeta);
    s.entry(8, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Вал"));
    // The quantity stands in column 15 in this row and in column 6 in the next. Were just the
    // first quantity column looked at, row 8 would get no number and row 9 would become 1.
    s.put(8, 15, QStringLiteral("1"));
    s.entry(9, QStringLiteral("АБВГ.301110.002"), QStringLiteral("Ось"));
    s.put(9, 6, QStringLiteral("2"));
    s.spec.RenumberItems(s.sheet, *s.g, false, 1);
    EXPECT_EQ(s.text(8, 3), QStringLiteral("1"));
    EXPECT_EQ(s.text(9, 3), QStringLiteral("2"));

    wb::Worksheet* other = s.book->addSheet();
    // The workbook already owns the sheet, so the handle has to share that ownership; a second,
    // separate owner would delete the sheet twice.
    clsSpecification::Sheet plain = other->shared_from_this();
    // Heading and quantity would earn row 4 a number on a specification sheet. This sheet has no
    // specification titles, and so nothing may be written to it.
    other->Cells(3, 5).setValue(kDeta);
    other->Cells(4, 6).setValue(QStringLiteral("1"));
    s.spec.RenumberItems(plain, *s.g, false, 1);
    EXPECT_EQ(other->textAt(4, 3), QString());
}

TEST(SpecDocsToDB, AssemblyUnitsAndPartsReachTheDatabase)
{
    DbFixture f;
    SpecSheet s;
    s.heading(3, kDocs);
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, kSbor);
    s.entry(9, QStringLiteral("АБВГ.301111.000"), QStringLiteral("Корпус"));
    s.entry(10, QString(), QStringLiteral("сварной"));
    s.heading(12, kDeta);
    s.entry(14, QStringLiteral("АБВГ.301110.001"), QString());
    s.entry(15, QStringLiteral("АБВГ.301110.002"), QStringLiteral("Ось"));
    s.entry(16, QStringLiteral("АБВГ.301110.003"), QStringLiteral("Вал"));
    // The name is gathered over the rows of an item, so rows 9 and 10 give "Корпус сварной". The
    // last entry has no row after it that could close it, and must be stored all the same.
    s.spec.DocsToDB(s.sheet, *s.g, f.db(), QStringLiteral("PC"), QStringLiteral("user"));
    auto naim = [&](const QString& oboz) {
        return f.scalar(QStringLiteral("SELECT NAIM FROM DOCUS WHERE OBOZ = ?1"), {oboz})
            .toString();
    };
    EXPECT_EQ(naim(QStringLiteral("АБВГ.301111.000")), QStringLiteral("Корпус сварной"));
    EXPECT_EQ(naim(QStringLiteral("АБВГ.301110.002")), QStringLiteral("Ось"));
    EXPECT_EQ(naim(QStringLiteral("АБВГ.301110.003")), QStringLiteral("Вал"))
        << "the entry in the last used row";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE OBOZ = ?1"),
                       {QStringLiteral("АБВГ.301110.001")})
                  .toInt(),
              0)
        << "a designation without a name";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE OBOZ = ?1"),
                       {kOboz + QStringLiteral(" СБ")})
                  .toInt(),
              0)
        << "documents are not items";
}

TEST(SpecPrchMate, FullNamesFromGroupAndItemLines)
{
    struct Case {
        const char* group;
        const char* item;
        const char* full;
    };
    // The full name is the group's noun in the singular, then the item line, then the document of
    // the group. The type С2-33Н in the first group line is not repeated, as the item line brings
    // its own. Without a document nothing follows the item, and without a group the item line
    // stands alone, with just its first word turned singular.
    const Case cases[] = {
        {"Резисторы С2-33Н ОЖО.467.093 ТУ", "С2-33Н-0,125-1 кОм±5%",
         "Резистор С2-33Н-0,125-1 кОм±5% ОЖО.467.093 ТУ"},
        {"Болты ГОСТ 7798-70", "М6х20", "Болт М6х20 ГОСТ 7798-70"},
        {"Шайбы", "6 65Г", "Шайба 6 65Г"},
        {"", "Гайки М6 Гайки М8", "Гайка М6 Гайки М8"},
    };
    for (const Case& c : cases) {
        SpecSheet s;
        int r = 5;
        // An empty group writes no line, so r is the row of the item in both cases, 6 or 5, and
        // the range passed below ends exactly there.
        if (*c.group) s.put(r++, 5, u8(c.group));
        s.put(r, 5, u8(c.item));
        s.put(r, 6, QStringLiteral("4"));
        // The list goes in with one empty string, and the comparison below shows that this string
        // must not remain as an entry beside the names found.
        QStringList list{QString()};
        s.spec.PrchMateFromSection(s.sheet, list, QStringLiteral("E4:G%1").arg(r));
        EXPECT_EQ(list, QStringList{u8(c.full)}) << c.item;
    }
}

TEST(SpecPrchMate, ItemLinesContinueAndEmptyRowsEndTheGroup)
{
    SpecSheet s;
    s.put(5, 5, QStringLiteral("Винты"));
    s.put(6, 5, QStringLiteral("ГОСТ 17473-80"));
    s.put(7, 5, QStringLiteral("А.М4-6gх10"));
    s.put(7, 6, QStringLiteral("8"));
    s.put(8, 5, QStringLiteral("(с покрытием)"));
    s.put(9, 5, QStringLiteral("А.М5-6gх12"));
    s.put(9, 6, QStringLiteral("4"));
    s.put(11, 5, QStringLiteral("Шпилька М6"));
    s.put(11, 6, QStringLiteral("2"));
    QStringList list{QString()};
    // The quantity in column 6 marks an item. Rows 5 and 6 have none and come before the first
    // item, so together they form the group; row 8 has none either but follows an item, so it
    // continues row 7 and lands before the standard. The empty row 10 ends the group, which is why
    // the stud in row 11 gets neither "Винт" nor the standard.
    s.spec.PrchMateFromSection(s.sheet, list, QStringLiteral("E4:G11"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("Винт А.М4-6gх10 (с покрытием) ГОСТ 17473-80"),
                                 QStringLiteral("Винт А.М5-6gх12 ГОСТ 17473-80"),
                                 QStringLiteral("Шпилька М6")}));
}

TEST(SpecPrchMate, SectionsReachTheDatabaseAndTheCountIsSaid)
{
    DbFixture f;
    SpecSheet s;
    s.heading(3, QStringLiteral("Стандартные изделия"));
    s.put(5, 5, QStringLiteral("Болты ГОСТ 7798-70"));
    s.put(6, 5, QStringLiteral("М6х20"));
    s.put(6, 6, QStringLiteral("4"));
    s.heading(8, QStringLiteral("Материалы"));
    s.put(10, 5, QStringLiteral("Сталь 45 ГОСТ 1050-88"));
    s.put(10, 6, QStringLiteral("1"));
    s.put(10, 7, QStringLiteral("кг"));
    // Each section has its own table: the bolt from the standard parts goes to PRCHS under its
    // full name, the steel from the materials goes to MATES.
    s.spec.PrchMateToDB(s.sheet, *s.g, f.db());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS WHERE PRCH = ?1"),
                       {QStringLiteral("Болт М6х20 ГОСТ 7798-70")})
                  .toInt(),
              1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MATES WHERE MATE = ?1"),
                       {QStringLiteral("Сталь 45 ГОСТ 1050-88")})
                  .toInt(),
              1);
    ASSERT_EQ(s.responder.messages().size(), 1u);
    // Just the beginning of the message is compared, so the number of records in it is not fixed
    // by this test.
    EXPECT_TRUE(s.responder.last().text.startsWith(u8("В БД обновлено/добавлено записей - ")));
    EXPECT_EQ(s.responder.last().icon, wid::Icon::Information);
}

TEST(SpecDocument, DocumentOfTheGroupLineOrOfTheName)
{
    struct Case {
        const char* naim;
        const char* group;
        const char* doc;
        const char* naimAfter;
    };
    // The group line is asked first and the name serves when the group is empty. "ОСТ 12" alone is
    // not enough to count as a document, while "ОСТ 1 34507-80" is. With an empty name the result
    // is empty even though the group has a standard.
    const Case cases[] = {
        {"М6х20", "Болты ГОСТ 7798-70", "ГОСТ 7798-70", "М6х20"},
        {"6", "Шайбы ОСТ 1 34507-80", "ОСТ 1 34507-80", "6"},
        {"АИР56", "Двигатели ТУ 16-525.564-84", "ТУ 16-525.564-84", "АИР56"},
        {"С2-33Н", "Резисторы С2-33Н ОЖО.467.093 ТУ", "ОЖО.467.093 ТУ", "С2-33Н"},
        {"РС4", "Разъемы РС ГЕО.364.126ТУ", "ГЕО.364.126ТУ", "РС4"},
        {"6205", "Подшипники фирма SKF", "фирма SKF", "6205"},
        {"E3Z", "Датчики ф.Omron", "ф.Omron", "E3Z"},
        {"88", "Клей \"Момент\"", "\"Момент\"", "88"},
        {"Кабель ГОСТ 123-80", "", "ГОСТ 123-80", "Кабель ГОСТ 123-80"},
        {"Шайба ОСТ 12", "", "", "Шайба ОСТ 12"},
        {"Лист 2 ГОСТ 19903-74 (заготовка)", "", "ГОСТ 19903-74", "Лист 2 ГОСТ 19903-74"},
        {"", "Болты ГОСТ 7798-70", "", ""},
    };
    clsSpecification spec;
    for (const Case& c : cases) {
        // The output starts with an old value, so the cases that expect an empty document prove
        // that it is cleared and not merely left alone.
        QString naim = u8(c.naim), doc = QStringLiteral("старое");
        spec.Document(naim, u8(c.group), doc);
        EXPECT_EQ(doc, u8(c.doc)) << c.naim << " | " << c.group;
        // The name is changed too, though in one case of the table: "(заготовка)" after the
        // standard is cut off.
        EXPECT_EQ(naim, u8(c.naimAfter));
    }
}

TEST(SpecManyToOne, LeadingPluralTurnsSingular)
{
    struct Case {
        const char* name;
        const char* one;
    };
    // An adjective after the noun follows it into the singular, as in "Сборка резисторная". A
    // repeated "Болты" is changed in both places but a repeated "Гайки" only in the first, and a
    // lone "Болты" with nothing after it stays plural.
    const Case cases[] = {
        {"Стойки М3х10", "Стойка М3х10"},
        {"Сборки резисторные 4х10к", "Сборка резисторная 4х10к"},
        {"Болты М6 Болты М8", "Болт М6 Болт М8"},
        {"Гайки М6 Гайки М8", "Гайка М6 Гайки М8"},
        {"Генераторы кварцевые 8 МГц", "Генератор кварцевый 8 МГц"},
        {"Генераторы ГН-1", "Генератор ГН-1"},
        {"Трубки термоусадочные 3", "Трубка термоусадочная 3"},
        {"Шпилька М6", "Шпилька М6"},
        {"Болты", "Болты"},
    };
    clsSpecification spec;
    for (const Case& c : cases) {
        QString name = u8(c.name);
        EXPECT_EQ(spec.ManyToOne(name), u8(c.one));
        EXPECT_EQ(name, u8(c.one)) << "changed in place";
    }
}

TEST(SpecKoIsEmpty, NumbersBetweenTheThirdAndTheLastColumn)
{
    clsSpecification spec;
    // Rows are asked for by a 1-based number. In the first the 3 in the fifth cell counts. In the
    // second the 1 stands before the third cell, "x" is no number and the 5 is in the last cell,
    // so the row is empty. In the third the number 2.0 is in the third of four cells and counts.
    const clsSpecification::ValueBlock block{
        {QStringLiteral("А4"), QStringLiteral("1"), QVariant(), QStringLiteral("x"),
         QStringLiteral("3"), QStringLiteral("5")},
        {QStringLiteral("А4"), QStringLiteral("1"), QVariant(), QStringLiteral("x"), QVariant(),
         QStringLiteral("5")},
        {QVariant(), QVariant(), 2.0, QVariant()},
    };
    EXPECT_FALSE(spec.KoIsEmpty(block, 1));
    EXPECT_TRUE(spec.KoIsEmpty(block, 2)) << "the last column does not count";
    EXPECT_FALSE(spec.KoIsEmpty(block, 3));
}
