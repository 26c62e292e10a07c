// The requirements window's decisions about writing onto the drawing and reading it back: the
// points handed over, the first-insertion offset, what a reading does to the list, the fields
// it fills, the catalogue row of a point read back and the rows count's following.

#include "tt/TTInsertRules.h"

#include <gtest/gtest.h>

namespace ti = velto::ttinsert;

namespace {
const QString kBreakMark = QStringLiteral(" \u00B6 ");
}

TEST(TTInsertRules, ListTextsBecomeDrawingPoints)
{
    EXPECT_EQ(ti::InsertPoints({}, kBreakMark), QStringList{QString()});
    EXPECT_EQ(ti::InsertPoints({QStringLiteral("Один") + kBreakMark + QStringLiteral("два"),
                                QStringLiteral("Три\r\nчетыре"), QString()},
                               kBreakMark),
              (QStringList{"Один<Br/>два", "Три<Br/>четыре", ""}));
}

TEST(TTInsertRules, FirstInsertionOffsetOnlyWhileTheDrawingHadNoRequirements)
{
    const struct {
        double topRight;
        bool notFound, a4Only;
        const char* format;
        double expected;
    } cases[] = {
        {0, true, true, "A3", 0},   {0, true, true, "A4", 20},  {5, true, true, "A3", 5},
        {5, true, true, "A4", 5},   {0, true, false, "A3", 20}, {0, false, false, "A4", 0},
        {0, true, true, "A4x3", 0}, {0, true, true, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ti::FirstInsertXOffset(c.topRight, c.notFound, c.a4Only,
                                         QString::fromLatin1(c.format), 20),
                  c.expected)
            << c.topRight << " " << c.notFound << " " << c.a4Only << " " << c.format;
}

TEST(TTInsertRules, WhatAReadingDoesToTheList)
{
    using F = ti::ReadFill;
    EXPECT_EQ(ti::DrawingReadFill(false, false, 3, 1), F::KeepAll);
    EXPECT_EQ(ti::DrawingReadFill(true, false, 1, 1), F::Clear);
    EXPECT_EQ(ti::DrawingReadFill(true, false, 0, 1), F::Clear);
    EXPECT_EQ(ti::DrawingReadFill(true, true, 3, 3), F::TextsOnly);
    EXPECT_EQ(ti::DrawingReadFill(true, true, 2, 3), F::Rebuild);
    EXPECT_EQ(ti::DrawingReadFill(true, true, 0, 1), F::Rebuild);
}

TEST(TTInsertRules, FieldsOfAReading)
{
    const ti::RowsFields f = ti::FieldsFromReading(2, 3, 5, 10, 3, 4);
    EXPECT_EQ(f.total, 5);
    EXPECT_EQ(f.rows, 2);
    EXPECT_EQ(f.offsets, (std::array<QString, 4>{"10", "5", "4", "3"}));
    EXPECT_EQ(ti::FieldsFromReading(0, 0, 0, 0, 0, 0).offsets[0], QStringLiteral("0"));
}

TEST(TTInsertRules, APointReadBackFindsTheFirstCatalogueRowItMatches)
{
    const QVector<QStringList> catalogue = {
        {"1", "", "01"},
        {"2", "Неуказанные радиусы ? мм.", "01.1"},
        {"3", "Покрытие: эмаль\r\nГОСТ 6465-76.", "02.1.1"},
        {"4", "Неуказанные радиусы 3 мм.", "05"},
        {"5", "*Размеры для справок.", "01.1"},
    };
    EXPECT_EQ(ti::CatalogueRowOf(QStringLiteral("Неуказанные радиусы 3 мм."), catalogue), 1);
    EXPECT_EQ(ti::CatalogueRowOf(QStringLiteral("покрытие: эмаль") + kBreakMark +
                                     QStringLiteral("ГОСТ 6465-76."),
                                 catalogue),
              2);
    EXPECT_EQ(ti::CatalogueRowOf(QStringLiteral("*Размеры для справок."), catalogue), 4);
    EXPECT_EQ(ti::CatalogueRowOf(QStringLiteral("xРазмеры для справок."), catalogue), -1);
    EXPECT_EQ(ti::CatalogueRowOf(QStringLiteral("Своё требование."), catalogue), -1);
}

TEST(TTInsertRules, RowsCountFollowsTheLineCount)
{
    using F = ti::RowsFollow;
    EXPECT_EQ(ti::RowsCountFollow(true, true, QStringLiteral("5")), F::ValueToLines);
    EXPECT_EQ(ti::RowsCountFollow(true, false, QStringLiteral("2")), F::Nothing);
    EXPECT_EQ(ti::RowsCountFollow(true, false, QStringLiteral("0")), F::Nothing);
    EXPECT_EQ(ti::RowsCountFollow(false, true, QStringLiteral("0")), F::TextToLines);
    EXPECT_EQ(ti::RowsCountFollow(false, false, QStringLiteral("00")), F::Recheck);
    EXPECT_EQ(ti::RowsCountFollow(false, true, QStringLiteral("5")), F::Recheck);
}
