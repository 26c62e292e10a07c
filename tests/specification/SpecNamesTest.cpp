#include "specification/SpecNames.h"
#include "SpecTestSupport.h"
#include "cad/OccuSort.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <random>

using namespace velto;

TEST(SectByObozTest, SectionFromTheShapeOfTheDesignation)
{
    const struct {
        const char* oboz;
        bool recognition;
        const char* sect;
    } cases[] = {
        {"АБВГ.301127.005-01", true, "2"}, // the suffix is cut before the shape is judged
        {"АБВГ.301127.005-01", false, "9"},
        {"АБВГ.301127.005—01", true, "2"}, // an em dash suffix as well
        {"АБВГ.741124.002-001", true, "3"},
        {"АБВГ.741124.002", true, "3"},
        {"АБВГ.301124.002", true, "2"},
        {"АБВ.761124.002", true, "3"},
        {"АБВ.771124.002", true, "2"}, // class 77 is no part class
        {"АБВГ.701124.002", true, "2"},
        {"АБ3.123.456", true, "2"},
        {"АБ8.123.456", true, "3"},
        {"АБ0.123.456", true, "3"},
        {"АБ0.123.000", true, "2"},
        {"12.00", true, "2"},
        {"12.01", true, "3"},
        {"12.0", true, "2"},
        {"12.000", true, "2"},
        {"12.0000", true, "3"},
        {"1.5", true, "9"},
        {"СБ ", true, "2"},
        {"ДЕ ", true, "3"},
        {"СБ", true, "9"},
        {"СБ 1", true, "9"},
        {"абвг.301127.005", true, "3"}, // lower case is judged by the decimal rule
        {"абвг.301127.000", true, "2"},
        {"ЁБВГ.741124.002", true, "3"}, // "Ё" is no letter of [А-Я]; the decimal rule decides
        {"", true, "9"},
        {"", false, "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectByOboz(u(c.oboz), c.recognition), u(c.sect))
            << c.oboz << (c.recognition ? " on" : " off");
}

// The section by the designation's shape as the patterns of the Like operator give it.
QString SectByObozLike(QString oboz)
{
    const auto any = [&oboz](std::initializer_list<const char*> patterns) {
        for (const char* p : patterns)
            if (rt::Like(oboz, QString::fromUtf8(p))) return true;
        return false;
    };
    if (oboz.isEmpty()) return u("9");
    if (any({"[А-Я][А-Я][А-Я].######.###", "[А-Я][А-Я][А-Я][А-Я].######.###"}))
        return any({"[А-Я][А-Я][А-Я].7[123456]####.###", "[А-Я][А-Я][А-Я][А-Я].7[123456]####.###"})
                   ? u("3")
                   : u("2");
    if (any({"[А-Яа-я0-9][А-Яа-я0-9][1-6].###.###"})) return u("2");
    if (any({"[А-Яа-я0-9][А-Яа-я0-9][789].###.###"})) return u("3");
    if (any({"*?#.#", "*?#.##", "*?#.###", "*?#.####"}))
        return any({"*?#.0", "*?#.00", "*?#.000"}) ? u("2") : u("3");
    if (oboz == u"СБ ") return u("2");
    if (oboz == u"ДЕ ") return u("3");
    return u("9");
}

// Designations made of the characters the shapes tell apart (letters of both cases and
// outside [А-Я], digits, points, a character outside the basic plane) and of shapes near
// the ones that count: the section the patterns give.
TEST(SectByObozTest, TheShapesAreThoseOfTheLikePatterns)
{
    const QStringList pieces{u("А"),
                             u("Я"),
                             u("а"),
                             u("я"),
                             u("Ё"),
                             u("A"),
                             u("0"),
                             u("1"),
                             u("7"),
                             u("9"),
                             u("."),
                             u(" "),
                             QString::fromUcs4(U"\U0001D7D8")};
    const QStringList stems{u("АБВГ.741124.002"),
                            u("АБВ.301127.000"),
                            u("АБ3.123.456"),
                            u("АБ8.123.000"),
                            u("12.00"),
                            u("1.5"),
                            u("СБ "),
                            u(".0"),
                            u("АБВГД.741124.002"),
                            u("АБВГ.7411240.02"),
                            u("а0.0000")};
    std::mt19937 rng(5);
    QStringList texts = stems;
    for (const QString& stem : stems)
        for (int k = 0; k < 60; ++k) {
            QString t = stem;
            const int edits = int(rng() % 3) + 1;
            for (int e = 0; e < edits; ++e) {
                const QString& p = pieces[int(rng() % pieces.size())];
                const qsizetype at = qsizetype(rng() % std::uint32_t(t.size() + 1));
                if (rng() % 2 && at < t.size())
                    t.replace(at, 1, p);
                else
                    t.insert(at, p);
            }
            texts << t;
        }
    for (int k = 0; k < 3000; ++k) {
        QString t;
        for (int len = int(rng() % 16); len > 0; --len)
            t += pieces[int(rng() % pieces.size())];
        texts << t;
    }
    for (const QString& t : texts)
        ASSERT_EQ(SectByOboz(t, false), SectByObozLike(t)) << t.toStdString();
}

TEST(SectByObozTest, FollowsTheRecognitionSetting)
{
    ctx().settings->ObozRecognition = true;
    EXPECT_EQ(SectByOboz(u("АБВГ.301127.005-01")), u("2"));
    ctx().settings->ObozRecognition = false;
    EXPECT_EQ(SectByOboz(u("АБВГ.301127.005-01")), u("9"));
}

TEST(OccuNamePartsTest, TheCodePrefixIsTheOneOfThePattern)
{
    // The prefix as the name part first told it: the pattern "[СД][БЕ] ?*", case and all.
    const QString pattern = QStringLiteral("[СД][БЕ] ?*");
    const char* texts[] = {"СБ Корпус", "ДЕ Втулка", "СЕ x",      "ДБ  ",       "СБ ",
                           "СБ",        "СБКорпус",  "сб Корпус", "СБ\tКорпус", "ДЕ\nx",
                           "CБ Корпус", "СB Корпус", "ЗБ Вал",    " СБ Вал",    "",
                           "Д",         "ДЕ —",      "СБ 😀",      "СБ 😀x"};
    for (const char* t : texts) {
        const QString text = u(t);
        EXPECT_EQ(HasNameCodePrefix(text), rt::Like(text, pattern)) << t;
    }
    QString lone = u("ДЕ ");
    lone += QChar(0xD83D); // half of a surrogate pair
    EXPECT_EQ(HasNameCodePrefix(lone), rt::Like(lone, pattern));
}

TEST(OccuNamePartsTest, NameAndItsAdditions)
{
    const struct {
        const char* text;
        const char* result;
        const char* brace;
        const char* bracket;
        const char* blank;
    } cases[] = {
        {"——СБ Корпус:2", "Корпус", "", "", ""},
        {"Пруток (Заготовка для поз. 5) [L=200] {A}", "Пруток(Заготовка для поз. 5)", "", "L=200",
         "(Заготовка для поз. 5)"},
        {"Кронштейн {2}", "Кронштейн", "2", "", ""},
        {":1", "", "", "", ""},
        {"Болт М6:1", "Болт М6", "", "", ""},
        {"Шайба [Ц", "Шайба", "", "Ц", ""},
        {"Гайка [", "Гайка", "", "", ""},
        {"Гайка []", "Гайка", "", "", ""},
        {"Вал (Заготовка для поз. 3", "Вал(Заготовка для поз. 3", "", "", "(Заготовка для поз. 3"},
        {"(Заготовка для поз. 3)", "(Заготовка для поз. 3)", "", "", ""},
        // What follows the blank's ")" stays in the name.
        {"Лист (Заготовка для поз. 2) s2 {Б}", "Лист s2(Заготовка для поз. 2)", "Б", "",
         "(Заготовка для поз. 2)"},
        {"ДЕ  Втулка  ", "Втулка", "", "", ""},
        {"СБ", "СБ", "", "", ""}, // no blank and text after it: no prefix
        {"Винт {М4} {М5}", "Винт {М4}", "М5", "", ""},
        {"Винт {М5}{М5}", "Винт", "М5", "", ""}, // every occurrence of the brace part goes
        {"{A}", "", "A", "", ""},
        {"—", "", "", "", ""},
        {"", "", "", "", ""},
        // Names without additions before the last colon, and the additions just before it.
        {"Вал", "Вал", "", "", ""},
        {"Болт М6:1:2", "Болт М6:1", "", "", ""},
        {"  Вал  :3", "Вал", "", "", ""},
        {"Болт:", "Болт", "", "", ""},
        {"   :1", "", "", "", ""},
        {"СБ Корпус:2", "Корпус", "", "", ""},
        {"Вал (Ø20):1", "Вал (Ø20)", "", "", ""},
        {"Гайка}:1", "Гайка}", "", "", ""},
        {"Винт {М4}:1", "Винт", "М4", "", ""},
        {"Шайба [Ц]:3", "Шайба", "", "Ц", ""},
        {"Шайба:1 [Ц]", "Шайба", "", "", ""},
    };
    for (const auto& c : cases) {
        QString brace = u("x"), bracket = u("x"), blank = u("x"); // emptied on entry
        EXPECT_EQ(OccuNameParts(u(c.text), brace, bracket, blank), u(c.result)) << c.text;
        EXPECT_EQ(brace, u(c.brace)) << c.text;
        EXPECT_EQ(bracket, u(c.bracket)) << c.text;
        EXPECT_EQ(blank, u(c.blank)) << c.text;
    }
}

// Lines told alike by SameNameHead split alike by both splitters, whatever follows their last
// colon; lines a prefix or the marks make differ before it are never told alike.
TEST(OccuNamePartsTest, LinesAlikeBeforeTheirLastColonSplitAlike)
{
    const struct {
        const char* a;
        const char* b;
        bool alike;
    } cases[] = {
        {"Болт М6 ГОСТ 7798-70:1", "Болт М6 ГОСТ 7798-70:12", true},
        {"Болт М6:1", "Болт М6:1:2", false}, // b's last colon stands later
        {"Болт М6:1:2", "Болт М6:1:3", true},
        {"Болт М6:1", "Болт М8:1", false},
        {"Вал", "Вал", true},
        {"Вал", "Вал:1", false},
        {"Вал:1", "Вал", false},
        {":1", ":2", false},           // nothing before the colon
        {"—:1", "—:2", false},         // the exclusion mark alone before it
        {"——СБ :1", "——СБ :2", false}, // a document code alone
        {"СБ В:1", "СБ В:2", true},
        {"СБ Вал:1", "СБ Вал:2", true},
        {"—Шайба [Ц]:1", "—Шайба [Ц]:7", true},
        {"Лист (Заготовка для поз. 2) {Б}:1", "Лист (Заготовка для поз. 2) {Б}:2", true},
        {"Гайка:1", "Гайкa:1", false},
    };
    for (const auto& c : cases) {
        const QString a = u(c.a), b = u(c.b);
        EXPECT_EQ(SameNameHead(a, b), c.alike) << c.a << " / " << c.b;
        if (!SameNameHead(a, b)) continue;
        QString braceA, bracketA, blankA, braceB, bracketB, blankB;
        EXPECT_EQ(OccuNameParts(a, braceA, bracketA, blankA),
                  OccuNameParts(b, braceB, bracketB, blankB))
            << c.a;
        EXPECT_EQ(braceA, braceB) << c.a;
        EXPECT_EQ(bracketA, bracketB) << c.a;
        EXPECT_EQ(blankA, blankB) << c.a;
        QString colonA, colonB;
        EXPECT_EQ(SplitNaim(a, braceA, bracketA, blankA, colonA),
                  SplitNaim(b, braceB, bracketB, blankB, colonB))
            << c.a;
        EXPECT_EQ(braceA, braceB) << c.a;
        EXPECT_EQ(bracketA, bracketB) << c.a;
        EXPECT_EQ(blankA, blankB) << c.a;
    }
}

// A walk's splitter gives every line the parts OccuNameParts gives it, whether the line before
// was of the same name, of another, or only alike up to an instance tail that is all there is.
TEST(OccuNamePartsTest, AWalksSplitterGivesEachLineItsOwnParts)
{
    const char* walk[] = {
        "Болт М6 [Ц]:1",
        "Болт М6 [Ц]:2",
        "Болт М6 [Ц]:2:1",
        "Болт М8 {А}:1",
        "Болт М8 {А}:2",
        "—:1",
        "—:2",
        "СБ :1",
        "СБ :2",
        "Вал",
        "Вал",
        "Вал:1",
        "Лист (Заготовка для поз. 2) {Б}:1",
        "Лист (Заготовка для поз. 2) {Б}:3",
    };
    NamePartsOfLast splitter;
    for (const char* line : walk) {
        QString brace = u("x"), bracket = u("x"), blank = u("x");
        QString braceWant, bracketWant, blankWant;
        EXPECT_EQ(splitter.split(u(line), brace, bracket, blank),
                  OccuNameParts(u(line), braceWant, bracketWant, blankWant))
            << line;
        EXPECT_EQ(brace, braceWant) << line;
        EXPECT_EQ(bracket, bracketWant) << line;
        EXPECT_EQ(blank, blankWant) << line;
    }
}
