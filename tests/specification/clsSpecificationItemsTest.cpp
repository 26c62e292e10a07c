// Item rows: formats and units read back, item lists, assembly units and parts in designation
// order, standard items, other items and materials by their names.

#include "clsSpecificationTestFixture.h"

#include "platform/workbook/RangeFormat.h"

#include <gtest/gtest.h>

using namespace spec_fixture;

namespace {

const QString kMate = QStringLiteral("Материалы");
const QString kPilcrow = QString(QChar(0x00B6));

// Two digits of n complete a six-digit number: sb(11) is "АБВГ.301111.000". Keep n at two digits,
// or the designations no longer have equal length.
QString sb(int n)
{
    return QStringLiteral("АБВГ.3011%1.000").arg(n);
}

// Сборочные единицы at 3 with two units at 5 and 6, Детали at 8.
void units(SpecSheet& s)
{
    // Rows 4 and 9 are the empty rows below the headings, row 7 the one that closes the first
    // section. The numbers 11 and 13 leave a gap for 12.
    s.heading(3, kSbor);
    s.entry(5, sb(11), QStringLiteral("Корпус"));
    s.entry(6, sb(13), QStringLiteral("Крышка"));
    s.heading(8, kDeta);
    s.entry(10, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Вал"));
}

// ch counts from 1, so 2 asks about the digit of "м3".
bool superscript(SpecSheet& s, int r, int c, int ch)
{
    return s.sheet->Cells(r, c).Characters(ch, 1).Font().font().superscript;
}

} // namespace

TEST(SpecKomsSborDeta, DesignationOrderPlacesTheEntry)
{
    struct Case {
        int number;
        int row;                 // where the new entry lands
        const char* nextHeading; // what then stands two rows below it, or ""
    };
    // Units 11 and 13 stand at 5 and 6. Number 12 goes between them at 6, 10 takes row 5 ahead of
    // both, and 19 goes to 7, which must push Детали from 8 to 9 so that an empty row remains at
    // 8.
    for (const Case& c : {Case{12, 6, ""}, Case{10, 5, ""}, Case{19, 7, "Детали"}}) {
        SpecSheet s;
        units(s);
        s.spec.KomsSborDetaAdd(s.sheet, *s.g, kSbor, QStringLiteral("А3"),
                               sb(c.number) + QStringLiteral(" Узел"), s.flag);
        EXPECT_EQ(s.oboz(c.row), sb(c.number)) << c.number;
        EXPECT_EQ(s.name(c.row), QStringLiteral("Узел"));
        EXPECT_EQ(s.text(c.row, s.cFr), QStringLiteral("А3"));
        if (*c.nextHeading) {
            EXPECT_EQ(s.name(c.row + 1), QString());
            EXPECT_EQ(s.name(c.row + 2), u8(c.nextHeading));
        }
        EXPECT_EQ(s.names().filter(QStringLiteral("Крышка")).size(), 1);
        EXPECT_FALSE(s.flag);
        EXPECT_TRUE(s.app.DisplayAlerts);
    }
}

TEST(SpecKomsSborDeta, SameDesignationReplacesTheEntryAndItsContinuationRows)
{
    SpecSheet s;
    s.heading(3, kSbor);
    s.entry(5, sb(11), QStringLiteral("Корпус"));
    // A row without a designation continues the entry above it. Replacing the entry removes rows 5
    // and 6 together and writes one row, so 13 moves up from 7 to 6.
    s.entry(6, QString(), QStringLiteral("верхний"));
    s.entry(7, sb(13), QStringLiteral("Крышка"));
    s.spec.KomsSborDetaAdd(s.sheet, *s.g, kSbor, QStringLiteral("А4"),
                           sb(11) + QStringLiteral(" Корпус новый"), s.flag);
    EXPECT_EQ(s.oboz(5), sb(11));
    EXPECT_EQ(s.name(5), QStringLiteral("Корпус новый"));
    EXPECT_EQ(s.oboz(6), sb(13));
    EXPECT_EQ(s.names().filter(QStringLiteral("верхний")).size(), 0);
}

TEST(SpecKomsSborDeta, PilcrowIsALineBreakAndTheBlanksStay)
{
    SpecSheet s;
    units(s);
    // The name is cut at the pilcrow and takes rows 6 and 7, which moves 13 to 8. The blanks on
    // either side of the cut are kept in the cells.
    s.spec.KomsSborDetaAdd(
        s.sheet, *s.g, kSbor, QStringLiteral("А4х3"),
        sb(12) + QStringLiteral(" Узел ") + kPilcrow + QStringLiteral(" сварной"), s.flag);
    EXPECT_EQ(s.name(6), QStringLiteral("Узел "));
    EXPECT_EQ(s.oboz(7), QString());
    EXPECT_EQ(s.name(7), QStringLiteral(" сварной"));
    EXPECT_EQ(s.oboz(8), sb(13));
    // The format "А4х3" is written to the note column behind the mark "*)", and the format column
    // holds the mark alone. SizeFromSpec has to give the plain format back.
    EXPECT_EQ(s.text(6, s.cFr), QStringLiteral("*)"));
    EXPECT_EQ(s.text(6, s.cPr), QStringLiteral("*) А4х3"));
    QString oboz = sb(12);
    EXPECT_EQ(s.spec.SizeFromSpec(s.sheet, kSbor, oboz, QString()), QStringLiteral("А4х3"));
}

TEST(SpecKomsSborDeta, NewSectionKeepsAnEmptyRowOnEachSide)
{
    SpecSheet s;
    units(s);
    // Комплексы comes before Сборочные единицы in the order, so its rows go in above that heading.
    // With the entry and the empty rows they make five, which moves Сборочные единицы from 3 to 8.
    s.spec.KomsSborDetaAdd(s.sheet, *s.g, QStringLiteral("Комплексы"), QString(),
                           sb(20) + QStringLiteral(" Комплекс"), s.flag);
    EXPECT_EQ(s.name(4), QStringLiteral("Комплексы"));
    EXPECT_EQ(s.name(5), QString());
    EXPECT_EQ(s.oboz(6), sb(20));
    EXPECT_EQ(s.name(7), QString());
    EXPECT_EQ(s.name(8), kSbor);
}

TEST(SpecKomsSborDeta, TextWithoutABlankChangesNothing)
{
    SpecSheet s;
    units(s);
    const int last = s.last();
    // The first blank parts the designation from the name. A designation alone gives no entry, and
    // no row may be inserted for it.
    s.spec.KomsSborDetaAdd(s.sheet, *s.g, kSbor, QString(), sb(12), s.flag);
    EXPECT_EQ(s.last(), last);
}

TEST(SpecSizeFromSpec, CodeGivesTheSheetsOwnDocument)
{
    SpecSheet s;
    s.heading(3, QStringLiteral("Документация"));
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.put(5, s.cFr, QStringLiteral("А1"));
    // It goes in empty and comes back as the sheet's designation with the code "СБ", so the caller
    // has to pass a variable.
    QString oboz;
    EXPECT_EQ(
        s.spec.SizeFromSpec(s.sheet, QStringLiteral("Документация"), oboz, QStringLiteral("СБ")),
        QStringLiteral("А1"));
    EXPECT_EQ(oboz, kOboz + QStringLiteral(" СБ"));
}

TEST(SpecUnitFromSpec, LowerEntryOfTheSameNameWinsAndLinesMustAllMatch)
{
    SpecSheet s;
    s.heading(3, kMate);
    s.entry(5, QString(), QStringLiteral("Лента"));
    s.put(5, s.cPr, QStringLiteral("м"));
    s.entry(7, QString(), QStringLiteral("Лента"));
    s.put(7, s.cPr, QStringLiteral("кг"));
    s.entry(9, QString(), QStringLiteral("Сталь"));
    s.put(9, s.cPr, QStringLiteral("м2"));
    s.entry(10, QString(), QStringLiteral("листовая"));
    s.heading(12, QStringLiteral("Комплекты"));
    s.entry(13, QString(), QStringLiteral("Лента"));
    s.put(13, s.cPr, QStringLiteral("л"));
    // Лента stands at 5 and 7 in this section and at 13 in the next. The heading at 12 ends the
    // section, which rules out "л", and of the other two the lower one gives "кг".
    EXPECT_EQ(s.spec.UnitFromSpec(s.sheet, kMate, QStringLiteral("Лента")), QStringLiteral("кг"));
    EXPECT_EQ(s.spec.UnitFromSpec(s.sheet, kMate, QStringLiteral("Сталь\r\nлистовая")),
              QStringLiteral("м2"));
    // The first line matches row 9, but row 10 shows "листовая". One line that differs means no
    // entry and an empty unit.
    EXPECT_EQ(s.spec.UnitFromSpec(s.sheet, kMate, QStringLiteral("Сталь\r\nкруглая")), QString());
}

TEST(SpecItemsFromSection, EntriesWithAQuantityInBothForms)
{
    for (SpecSheet::Form form : {SpecSheet::A, SpecSheet::B}) {
        SpecSheet s(form);
        s.heading(3, kStan);
        s.entry(5, QString(), QStringLiteral("Болт М6"));
        s.put(5, s.cKo, QStringLiteral("4"));
        s.entry(6, QString(), QStringLiteral("Гайка М6"));
        s.put(6, s.cKo, QStringLiteral("4"));
        s.entry(7, QString(), QStringLiteral("Шайба 6"));
        s.put(7, s.cKo, QStringLiteral("8"));
        // Row 9 has no quantity and does not become an item. Row 11 has none either, but it
        // directly follows Шпилька with its quantity, so the two make one item joined by a line
        // break.
        s.entry(9, QString(), QStringLiteral("Винты"));
        s.entry(10, QString(), QStringLiteral("Шпилька"));
        s.put(10, s.cKo, QStringLiteral("2"));
        s.entry(11, QString(), QStringLiteral("М6х40"));
        s.heading(13, kMate);
        s.entry(14, QString(), QStringLiteral("Сталь"));
        s.put(14, s.cKo, QStringLiteral("1"));
        EXPECT_EQ(s.spec.ItemsFromSection(s.sheet, kStan),
                  (QStringList{QStringLiteral("Болт М6"), QStringLiteral("Гайка М6"),
                               QStringLiteral("Шайба 6"), QStringLiteral("Шпилька\r\nМ6х40")}))
            << "form " << int(form);
        // A missing section gives a list with one empty string, not an empty list, so isEmpty() on
        // the result does not reveal it.
        EXPECT_EQ(s.spec.ItemsFromSection(s.sheet, QStringLiteral("Прочие изделия")),
                  QStringList{QString()});
    }
}

TEST(SpecStanPrchMateAdd, NewNameIntoAnEmptySection)
{
    SpecSheet s;
    s.spec.StanPrchMateAdd(s.sheet, *s.g, kMate, QStringLiteral("Лента\r\nизоляционная"),
                           QStringLiteral("м3"), s.flag);
    EXPECT_EQ(s.name(3), kMate);
    EXPECT_EQ(s.name(4), QString());
    EXPECT_EQ(s.name(5), QStringLiteral("Лента"));
    EXPECT_EQ(s.name(6), QStringLiteral("изоляционная"));
    EXPECT_EQ(s.name(7), QString());
    EXPECT_EQ(s.sheet->valueAt(5, s.cKo).number, 1);
    EXPECT_EQ(s.text(6, s.cKo), QString());
    EXPECT_EQ(s.text(5, s.cPr), QStringLiteral("м3"));
    EXPECT_TRUE(superscript(s, 5, s.cPr, 2));
    EXPECT_FALSE(superscript(s, 5, s.cPr, 1));
    // Text format keeps the workbook from turning a name that looks like a number or a date into
    // one.
    EXPECT_EQ(s.sheet->Cells(5, s.cNa).NumberFormat(), QStringLiteral("@"));
    EXPECT_EQ(s.sheet->Cells(5, s.cPr).HorizontalAlignment(), wb::xl::Left);
    EXPECT_FALSE(s.flag);

    // the same name again rewrites only its unit
    s.spec.StanPrchMateAdd(s.sheet, *s.g, kMate, QStringLiteral("Лента\r\nизоляционная"),
                           QStringLiteral("кг"), s.flag);
    EXPECT_EQ(s.name(7), QString());
    EXPECT_EQ(s.names().filter(QStringLiteral("Лента")).size(), 1);
    EXPECT_EQ(s.text(5, s.cPr), QStringLiteral("кг"));
    // The character format of the old "м3" must be cleared, or the second letter of "кг" would
    // stay raised.
    EXPECT_FALSE(superscript(s, 5, s.cPr, 2));
}

TEST(SpecStanPrchMateAdd, FormBPutsTheUnitIntoTheNoteColumn)
{
    SpecSheet s(SpecSheet::B);
    s.spec.StanPrchMateAdd(s.sheet, *s.g, kMate, QStringLiteral("Сталь"), QStringLiteral("кг"),
                           s.flag);
    const int r = 8; // heading at 6 on form B, an empty row below it
    EXPECT_EQ(s.name(r), QStringLiteral("Сталь"));
    EXPECT_EQ(s.sheet->valueAt(r, 6).number, 1);
    EXPECT_EQ(s.text(r, 7), QString()) << "the second execution's quantity stays empty";
    EXPECT_EQ(s.text(r, 16), QStringLiteral("кг"));
}

TEST(SpecStanPrchMateAdd, SameNameInALaterSectionIsNotTheEntry)
{
    SpecSheet s;
    s.heading(3, kStan);
    s.heading(6, kMate);
    s.entry(8, QString(), QStringLiteral("Лента"));
    // Лента at 8 belongs to Материалы and must not count as found. The new entry goes to 5 and the
    // sheet grows by two rows, so that heading moves from 6 to 8 and its entry from 8 to 10.
    s.spec.StanPrchMateAdd(s.sheet, *s.g, kStan, QStringLiteral("Лента"), QString(), s.flag);
    EXPECT_EQ(s.name(5), QStringLiteral("Лента"));
    EXPECT_EQ(s.sheet->Cells(5, s.cPr).HorizontalAlignment(), wb::xl::Center);
    EXPECT_EQ(s.name(8), kMate);
    EXPECT_EQ(s.name(10), QStringLiteral("Лента"));
}

TEST(SpecStanPrchMateDelete, EntryGoesWithTheEmptyRowAfterIt)
{
    SpecSheet s;
    s.heading(3, kStan);
    s.entry(5, QString(), QStringLiteral("Болт"));
    s.entry(6, QString(), QStringLiteral("М6х20"));
    s.entry(8, QString(), QStringLiteral("Гайка М6"));
    // Rows 5 and 6 are the name and row 7 is empty. All three go, so Гайка М6 moves from 8 to 5
    // and keeps one empty row below the heading.
    EXPECT_TRUE(s.spec.StanPrchMateDelete(s.sheet, *s.g, QStringLiteral("Болт\r\nМ6х20"), s.flag));
    EXPECT_EQ(s.name(5), QStringLiteral("Гайка М6"));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.DisplayAlerts);
    EXPECT_TRUE(s.responder.messages().empty());
}

TEST(SpecStanPrchMateDelete, OnlyEntriesOfTheNamedSectionsAreDeleted)
{
    SpecSheet s;
    s.heading(3, kDeta);
    s.entry(5, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Вал"));
    s.heading(7, kStan);
    s.entry(9, QString(), QStringLiteral("Болт"));
    // Вал does stand in the name column, but under Детали, which is not among the sections this
    // method deletes from. It reports that nothing was found and returns false.
    EXPECT_FALSE(s.spec.StanPrchMateDelete(s.sheet, *s.g, QStringLiteral("Вал"), s.flag));
    EXPECT_EQ(s.name(5), QStringLiteral("Вал"));
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_EQ(s.responder.last().text, u8("Запись для удаления не найдена!"));
    EXPECT_EQ(s.responder.last().icon, wid::Icon::Exclamation);
    EXPECT_FALSE(s.flag);
}
