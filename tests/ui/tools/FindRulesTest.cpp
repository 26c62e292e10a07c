// The decisions of the find-and-replace window without its widgets.

#include "ui/tools/FindRules.h"

#include "core/Messages.h"

#include <gtest/gtest.h>

namespace fr = velto::find;

namespace {

fr::PlaceFlags placesOf(std::initializer_list<int> chosen)
{
    fr::PlaceFlags p{};
    for (int k : chosen)
        p[size_t(k)] = true;
    return p;
}

} // namespace

TEST(FindRules, StartButtonsNeedAPlaceAndTextsThatAreNotBlanks)
{
    struct {
        const char* find;
        const char* replacement;
        fr::PlaceFlags places;
        bool onlySelected;
        bool findAll, replaceAll, selDim;
    } cases[] = {
        {"Вал", "Ось", placesOf({0}), false, true, true, false},
        {"   ", "Ось", placesOf({0}), false, false, false, false},
        {"Вал", "   ", placesOf({0}), false, true, false, false},
        {"Вал", "", placesOf({0}), false, true, false, false},
        {"Вал", "Ось", fr::PlaceFlags{}, false, false, false, false},
        {"Вал", "Ось", fr::PlaceFlags{}, true, true, true, false},
        {"Вал", "", placesOf({8}), false, true, false, true},
        {"", "", placesOf({8}), false, false, false, true},
    };
    for (const auto& c : cases) {
        const fr::StartState s = fr::StartEnabled(
            QString::fromUtf8(c.find), QString::fromUtf8(c.replacement), c.places, c.onlySelected);
        SCOPED_TRACE(std::string(c.find) + "|" + c.replacement);
        EXPECT_EQ(s.findAll, c.findAll);
        EXPECT_EQ(s.replaceAll, c.replaceAll);
        EXPECT_EQ(s.selDim, c.selDim);
    }
}

TEST(FindRules, SheetNumberListsChooseTheirSheetsOrTurnRed)
{
    struct {
        const char* text;
        bool valid;
        const char* chosen; // the chosen numbers of 14 sheets
    } cases[] = {
        {"1, 3, 5-12", true, "1, 3, 5, 6, 7, 8, 9, 10, 11, 12"},
        {"12-5", true, "5, 6, 7, 8, 9, 10, 11, 12"},
        {" 2 ", true, "2"},
        {"13-20", true, "13, 14"}, // numbers past the sheets choose nothing
        {"30", true, ""},
        {"1-3-2", true, "1, 2"}, // the first and the last piece of a range
        {"0", false, ""},
        {"3-0", false, "1, 2, 3"},
        {"a", false, ""},
        {"1,", false, "1"},
        {"", false, ""},
        {"   ", false, ""},
        {"-3", false, ""},
        {"2.5", false, ""},
    };
    for (const auto& c : cases) {
        const fr::SheetChoice s = fr::SheetNumbers(QString::fromUtf8(c.text), 14);
        EXPECT_EQ(s.valid, c.valid) << c.text;
        ASSERT_EQ(s.chosen.size(), 15u);
        EXPECT_FALSE(s.chosen[0]);
        if (c.valid)
            EXPECT_EQ(fr::ChosenNumbersText(s.chosen), QString::fromUtf8(c.chosen)) << c.text;
    }
    // A huge number does not walk to its end.
    EXPECT_TRUE(fr::SheetNumbers(QStringLiteral("1-999999999"), 3).valid);
    EXPECT_EQ(fr::SheetNumbers(QStringLiteral("5"), 0).chosen.size(), 1u);
}

TEST(FindRules, AllObjectsFollowsThePlacesAndTableKindsOwnTheirParts)
{
    fr::PlaceFlags p{};
    EXPECT_EQ(fr::AllStateOf(p), fr::AllState::Unchecked);
    for (int k = 0; k < fr::kPlaces; ++k) {
        p[size_t(k)] = true;
        EXPECT_EQ(fr::AllStateOf(p),
                  k + 1 == fr::kPlaces ? fr::AllState::Checked : fr::AllState::Grey)
            << k;
    }
    p[4] = false;
    EXPECT_EQ(fr::AllStateOf(p), fr::AllState::Grey);

    for (int kind : {10, 14, 18, 22}) {
        EXPECT_TRUE(fr::IsTableKind(kind));
        for (int part = kind + 1; part <= kind + 3; ++part)
            EXPECT_EQ(fr::TableKindOf(part), kind) << part;
        EXPECT_EQ(fr::TableKindOf(kind), -1);
    }
    for (int k : {0, 9, 26, -1})
        EXPECT_EQ(fr::TableKindOf(k), -1) << k;
}

// After a replace over one parts list with two hits in its cells: the label and the report.
TEST(FindRules, TotalsLabelAndReport)
{
    fr::PlaceCounts counts{};
    counts[0][13] = counts[1][13] = 2;
    counts[0][10] = counts[1][10] = 2; // the kind: the sum of its parts, not counted twice
    const fr::Totals t = fr::TotalsOf(counts);
    EXPECT_EQ(t.found, 2);
    EXPECT_EQ(t.replaced, 2);
    EXPECT_EQ(fr::ReportLabel(t, true), QStringLiteral("Найдено    2\nЗаменено  2"));
    EXPECT_EQ(fr::ReportLabel(t, false), QStringLiteral("Найдено    2"));

    const QString report =
        fr::ReportText(QStringLiteral("М6"), QStringLiteral("М8"), QStringLiteral("Текущий лист 1"),
                       placesOf({10, 11, 12, 13}), counts);
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8 + fr::kPlaces + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Найти: \tМ6"));
    EXPECT_EQ(lines[1], QStringLiteral("Заменить на: \tМ8"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("Место поиска \tНайдено\tЗаменено"));
    EXPECT_EQ(lines[4], QString(48, QLatin1Char('-')));
    EXPECT_EQ(lines[6], QStringLiteral("Текущий лист 1"));
    // A search text of a megabyte is quoted in part.
    const QString huge(1 << 20, QChar(u'ж'));
    EXPECT_EQ(fr::ReportText(huge, huge, QString(), placesOf({}), counts)
                  .split(QStringLiteral("\r\n"))
                  .mid(0, 2),
              (QStringList{QStringLiteral("Найти: \t") + velto::QuotedText(huge),
                           QStringLiteral("Заменить на: \t") + velto::QuotedText(huge)}));
    EXPECT_EQ(lines[8], QStringLiteral("Имена листов \t      -\t      -"));
    EXPECT_EQ(lines[8 + 8], QStringLiteral("Размеры  \t      -\t      -"));
    EXPECT_EQ(lines[8 + 10], QStringLiteral("Parts Lists \t      2\t      2"));
    EXPECT_EQ(lines[8 + 11], QStringLiteral("    название\t      0\t      0"));
    EXPECT_EQ(lines[8 + 13], QStringLiteral("    содержание\t      2\t      2"));
    EXPECT_EQ(lines[8 + 14], QStringLiteral("Таблицы польз. \t      -\t      -"));
    EXPECT_EQ(lines.back(), QStringLiteral("В с е г о :  \t      2\t      2"));
}
