// The rules of the requirements window's lists: group membership, insertion, renumbering,
// moves, the selection after a deletion and the catalogue search.

#include "tt/TTListRules.h"

#include <gtest/gtest.h>

namespace tr = velto::ttlist;

namespace {

tr::Rows ttRulesRows(const QStringList& texts, const QStringList& tags = {})
{
    tr::Rows rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.push_back({QStringLiteral("ic%1").arg(i + 1), QString(), texts[i], tags.value(i)});
    return rows;
}

QStringList ttRulesTexts(const tr::Rows& rows)
{
    QStringList out;
    for (const tr::Row& r : rows)
        out << r.text;
    return out;
}

QStringList ttRulesNumbers(const tr::Rows& rows)
{
    QStringList out;
    for (const tr::Row& r : rows)
        out << r.number;
    return out;
}

} // namespace

TEST(TTListRules, AGroupShowsItsOwnCodeAndTheCodesBelowItAndTheRootShowsAll)
{
    struct Case {
        const char* group;
        const char* code;
        bool shown;
    };
    const Case cases[] = {
        {"1", "1", true},      {"1", "1.2", true},     {"1", "10", false},
        {"1", "11.2", false},  {"01", "01.3.1", true}, {"01.3", "01.31", false},
        {"01.3", "01", false}, {"0", "10", true},      {"0", "01", true},
        {"0", "", true},       {"05", "05.", true},    {"02.1", "02.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr::GroupShowsCode(QString::fromLatin1(c.group), QString::fromLatin1(c.code)),
                  c.shown)
            << c.group << " " << c.code;
    EXPECT_EQ(tr::GroupCodeOfKey(QStringLiteral("_01.3")), QStringLiteral("01.3"));
    EXPECT_EQ(tr::GroupCodeOfKey(QStringLiteral("_0")), QStringLiteral("0"));
}

TEST(TTListRules, ACatalogueGroupEntersBeforeTheFirstGreaterTagAndUntaggedRowsNeverStopIt)
{
    const tr::Rows rows = ttRulesRows({"a", "b", "c"}, {"01.1", "02.2", "05"});
    EXPECT_EQ(tr::InsertPosition(rows, QStringLiteral("02.1")), 2);
    EXPECT_EQ(tr::InsertPosition(rows, QStringLiteral("06")), 4);
    EXPECT_EQ(tr::InsertPosition(rows, QStringLiteral("01")), 1);
    EXPECT_EQ(tr::InsertPosition(rows, QStringLiteral("05")), 4);
    const tr::Rows typed = ttRulesRows({"a", "typed", "c", ""}, {"03", "", "07", "99"});
    EXPECT_EQ(tr::InsertPosition(typed, QStringLiteral("02")), 1);
    EXPECT_EQ(tr::InsertPosition(typed, QStringLiteral("05")), 3);
    // Placeholders stay behind every catalogue point.
    EXPECT_EQ(tr::InsertPosition(typed, QStringLiteral("11.9")), 4);
    EXPECT_EQ(tr::InsertPosition({}, QStringLiteral("01")), 1);
}

TEST(TTListRules, APointWithItsPlacesFilledInCountsAsTheCataloguePoint)
{
    const tr::Rows rows = ttRulesRows({"Покрытие Ц9", "Зазор 0,5 мм", "Вал ¶ Ось"});
    EXPECT_EQ(tr::DuplicateRow(rows, QStringLiteral("Зазор ? мм")), 2);
    EXPECT_EQ(tr::DuplicateRow(rows, QStringLiteral("зазор ? мм")), 2);
    EXPECT_EQ(tr::DuplicateRow(rows, QStringLiteral("Вал\r\nОсь")), 3);
    EXPECT_EQ(tr::DuplicateRow(rows, QStringLiteral("Зазор ? см")), 0);
    // A placeholder is no point.
    EXPECT_EQ(tr::DuplicateRow(ttRulesRows({""}), QStringLiteral("*")), 0);
}

TEST(TTListRules, RenumberingMarksReferencedNumbersAndAppendsPlaceholdersPastTheEnd)
{
    tr::Rows rows = ttRulesRows({"a", "b", "", "c"}, {"01", "02", "99", "03"});
    EXPECT_EQ(tr::Renumber(rows, {2, 5, 0, 7}, false), 3);
    EXPECT_EQ(ttRulesNumbers(rows), (QStringList{"1", "п.2", "3", "п.5"}));
    EXPECT_EQ(ttRulesTexts(rows), (QStringList{"a", "b", "c", ""}));
    EXPECT_EQ(rows.back().icon, QStringLiteral("exclam"));
    EXPECT_EQ(rows.back().tag, QStringLiteral("99"));
    EXPECT_EQ(tr::ListCaption(3), QStringLiteral("Т&ехнические требования (3) :"));
    // Again: the placeholders are rebuilt, not doubled.
    EXPECT_EQ(tr::Renumber(rows, {2, 5}, true), 3);
    EXPECT_EQ(ttRulesNumbers(rows), (QStringList{"1.", "п.2.", "3.", "п.5."}));
    EXPECT_EQ(tr::MovePositions(rows), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(tr::Renumber(rows, {}, true), 3);
    EXPECT_EQ(ttRulesNumbers(rows), (QStringList{"1.", "2.", "3."}));
}

TEST(TTListRules, AMovedPointLandsAtItsTargetAndTheRowsBetweenShift)
{
    struct Case {
        int from, to;
        bool moved;
        const char* order;
    };
    const Case cases[] = {
        {4, 1, true, "dabce"},  {3, 2, true, "acbde"},  {2, 3, true, "acbde"},
        {1, 5, true, "bcdea"},  {3, 3, false, "abcde"}, {0, 2, false, "abcde"},
        {2, 0, false, "abcde"}, {2, 7, false, "abcde"}, {6, 2, false, "abcde"},
        {2, 6, false, "abcde"},
    };
    for (const Case& c : cases) {
        tr::Rows rows = ttRulesRows({"a", "b", "c", "d", "e", ""}, {"1", "2", "3", "4", "5", "99"});
        rows[5].number = QStringLiteral("п.6");
        EXPECT_EQ(tr::MovePoint(rows, c.from, c.to), c.moved) << c.from << "→" << c.to;
        EXPECT_EQ(ttRulesTexts(rows).join(QString()), QString::fromLatin1(c.order))
            << c.from << "→" << c.to;
    }
    tr::Rows rows = ttRulesRows({"a", "b", "c"}, {"01", "02", "03"});
    rows[2].icon.clear();
    ASSERT_TRUE(tr::MovePoint(rows, 3, 2));
    EXPECT_EQ(rows[1].text, QStringLiteral("c"));
    EXPECT_EQ(rows[1].tag, QStringLiteral("03"));
    EXPECT_EQ(rows[1].icon, QStringLiteral("empty"));
    EXPECT_EQ(rows[2].icon, QStringLiteral("ic2"));
}

TEST(TTListRules, TheSelectionAfterADeletionStaysInPlaceOrStepsBackOverThePlaceholders)
{
    struct Case {
        QStringList after; // the list once the row is out
        int removed;
        int selected;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, 5, 4},
        {{"a", "b", "c", "d"}, 2, 2},
        {{"b", "c"}, 1, 1},
        {{}, 1, 0},
        {{"a", "b", ""}, 3, 2},
        {{""}, 1, 0},
        {{"a"}, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr::SelectionAfterDelete(ttRulesRows(c.after), c.removed), c.selected)
            << c.after.join(',').toStdString() << " " << c.removed;
}

TEST(TTListRules, TheSearchCountsOverlappingMatchesIgnoringCaseAndFindsRowsInTurn)
{
    const QStringList texts = {"abab", "xab", "другое"};
    EXPECT_EQ(tr::CountOccurrences(texts, QStringLiteral("ab")), 3);
    EXPECT_EQ(tr::CountOccurrences(texts, QStringLiteral("AB")), 3);
    EXPECT_EQ(tr::CountOccurrences({"aaaa"}, QStringLiteral("aa")), 3);
    EXPECT_EQ(tr::CountOccurrences(texts, QStringLiteral("ДРУГ")), 1);
    EXPECT_EQ(tr::CountOccurrences(texts, QString()), 0);

    const tr::FindHit first = tr::FindFromRow(texts, QStringLiteral("AB"), 1);
    EXPECT_EQ(first.row, 1);
    EXPECT_EQ(first.pos, 1);
    EXPECT_EQ(tr::NextOccurrence(texts[0], QStringLiteral("ab"), first.pos), 3);
    EXPECT_EQ(tr::NextOccurrence(texts[0], QStringLiteral("ab"), 3), 0);
    const tr::FindHit second = tr::FindFromRow(texts, QStringLiteral("ab"), 2);
    EXPECT_EQ(second.row, 2);
    EXPECT_EQ(second.pos, 2);
    EXPECT_EQ(tr::FindFromRow(texts, QStringLiteral("ab"), 3).row, 0);
}

TEST(TTListRules, AMatchIsShownAtItsPlaceInThePointBoxWhereABreakMarkIsOneLineBreak)
{
    const QString mark = QStringLiteral(" \u00B6 ");
    struct Case {
        const char* text;
        const char* find;
        int start;
    };
    const Case cases[] = {
        {"Вал ¶ Ось", "Вал", 3},
        {"Вал ¶ Ось", "Ось", 7},
        {"Вал ¶ Ось ¶ Ступица", "Ступица", 11},
        {"Вал ¶ Ось ¶ Ступица", "л", 5},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString find = QString::fromUtf8(c.find);
        const int pos = int(text.indexOf(find)) + 1;
        EXPECT_EQ(tr::PointBoxMatchStart(text, pos, mark, 1), c.start) << c.text << " " << c.find;
        // The box's text holds the match there, whether it counts a line break as one
        // character or as CR LF.
        for (const QString& lineBreak : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
            QString box = QStringLiteral("   ") + text;
            box.replace(mark, lineBreak);
            const int start = tr::PointBoxMatchStart(text, pos, mark, int(lineBreak.size()));
            EXPECT_EQ(box.mid(start, find.size()), find) << c.text << " " << c.find;
        }
    }
}

TEST(TTListRules, ThePointBoxFramedKeepsTheCaretOnItsCharacter)
{
    struct Case {
        const char* typed;
        int caret;
        const char* point;
        int framedCaret;
    };
    const Case cases[] = {
        {"Р", 1, "Р", 4},            // the first letter typed over a selection
        {"аР", 1, "аР", 4},          // typed before the first letter
        {"   Рад", 6, "Рад", 6},     // already framed
        {"  Рад", 2, "Рад", 3},      // a blank in front deleted
        {" x  Рад", 2, "x  Рад", 4}, // typed among the blanks
        {"Рад\r\nОсь", 8, "Рад\r\nОсь", 11},
        {"   ", 3, "", 0}, // only blanks: the box stays as it is
    };
    for (const Case& c : cases) {
        const tr::PointBoxText f = tr::FramePointBox(QString::fromUtf8(c.typed), c.caret);
        EXPECT_EQ(f.point, QString::fromUtf8(c.point)) << c.typed;
        if (f.point.isEmpty()) continue;
        EXPECT_EQ(f.boxed, QStringLiteral("   ") + f.point) << c.typed;
        EXPECT_EQ(f.caret, c.framedCaret) << c.typed;
    }
}
