#include "specification/SpecNames.h"
#include "SpecTestSupport.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"

#include <gtest/gtest.h>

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
