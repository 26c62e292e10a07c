/*
 * Checks how StanPrchMateFromDB splits a catalogue table into standard and other items. SetUp
 * fills PRCHS and MATES through f, load passes one table with the shared standards and a flag, and
 * the tests compare the rows that come back. They read column 0 as the id, 2 as the name, 3 as the
 * name with its line breaks and 4 as the unit.
 */
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

const QStringList kListStandards{QStringLiteral("ГОСТ"), QStringLiteral("ОСТ"),
                                 QStringLiteral("DIN")};

class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the third row has a break list: 5 is the position of the blank in "Болт М12х60",
        // counted from 1. The washer has no blank after ГОСТ, which puts it among the other items.
        f.exec(QStringLiteral(
            "INSERT INTO PRCHS (PRCH_ID, PRCH, SP) VALUES "
            "(1, 'Болт М16х80 ГОСТ 7798-70', NULL), (2, 'Гайка М12 ГОСТ 5915-70', NULL), "
            "(3, 'Болт М12х60 ГОСТ 7798-70', '5'), (4, 'Реле РЭС-22 РФ4.500.129 ТУ', NULL), "
            "(5, 'Шайба ГОСТ11371-78', NULL), (6, 'Заготовка ГОСТ 1 ', NULL), (7, '', NULL), "
            "(8, 'Винт 50% ГОСТ 1491-80', NULL)"));
        f.exec(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, SP, UNIT) VALUES (1, 'Сталь 45 "
                              "ГОСТ 1050-2013', '9', 'кг'), "
                              "(2, 'Заготовка', NULL, 'кг')"));
    }
    // The standard (or else the other) items of a catalogue table into the list.
    void load(const char* table, const char* field, bool standard, TextTable& list)
    {
        f.db().StanPrchMateFromDB(QString::fromLatin1(table), QString::fromLatin1(field),
                                  QStringLiteral("SP"), list, kListStandards, standard);
    }
    static QStringList names(const TextTable& t)
    {
        QStringList out;
        for (const QStringList& e : t)
            out << e.value(2);
        return out;
    }
    DbFixture f;
};

TEST_F(Lists, StandardItemsInStandardOrder)
{
    TextTable list;
    load("PRCHS", "PRCH", true, list);
    // The order follows the standard's number, 1491, 5915, 7798, and then the name, so М12 stands
    // before М16. The "Заготовка" row and the empty name do not appear.
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("Винт 50% ГОСТ 1491-80"),
                                        QStringLiteral("Гайка М12 ГОСТ 5915-70"),
                                        QStringLiteral("Болт М12х60 ГОСТ 7798-70"),
                                        QStringLiteral("Болт М16х80 ГОСТ 7798-70")}));
    const QStringList bolt = list.at(2);
    EXPECT_EQ(bolt, (QStringList{QStringLiteral("3"), QString(),
                                 QStringLiteral("Болт М12х60 ГОСТ 7798-70"),
                                 QStringLiteral("Болт\r\nМ12х60 ГОСТ 7798-70"), QString()}));
}

TEST_F(Lists, PurchasedItemsAndMaterials)
{
    TextTable list;
    load("PRCHS", "PRCH", false, list);
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("Реле РЭС-22 РФ4.500.129 ТУ"),
                                        QStringLiteral("Шайба ГОСТ11371-78")}));
    // The list still holds the two purchased items, so a size of 1 also shows that old rows are
    // replaced.
    load("MATES", "MATE", false, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).value(4), QStringLiteral("кг"));
    EXPECT_EQ(list.at(0).value(0), QStringLiteral("1"));
    f.exec(QStringLiteral("DELETE FROM MATES"));
    load("MATES", "MATE", false, list);
    // An empty table gives one row of five empty strings, so the size of the list is not the
    // number of items.
    EXPECT_EQ(list, TextTable{QStringList(5)});
    EXPECT_TRUE(f.responder.messages().empty());
}

} // namespace
