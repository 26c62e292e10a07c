// Find and replace in a drawing text and the renumbering of item references.

#include "cad/DrawingTexts.h"

#include "core/Context.h"
#include "platform/widgets/StatusPanel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using velto::ItemRenumber;

TEST(TextFindReplace, CountsReplacesAndNeverMatchesInsideTheInsertedText)
{
    QString t = QStringLiteral("ааа");
    long found = 0, replaced = 0;
    EXPECT_TRUE(velto::TextFindReplace(t, true, QStringLiteral("а"), QStringLiteral("аа"), found,
                                       replaced));
    EXPECT_EQ(t, QStringLiteral("аааааа"));
    EXPECT_EQ(found, 3);
    EXPECT_EQ(replaced, 3);

    // The tail of the replacement and the text after it form no new match.
    t = QStringLiteral("abb");
    found = replaced = 0;
    velto::TextFindReplace(t, true, QStringLiteral("ab"), QStringLiteral("xa"), found, replaced);
    EXPECT_EQ(t, QStringLiteral("xab"));
    EXPECT_EQ(found, 1);

    t = QStringLiteral("Поз. ПОЗ. поз.");
    found = replaced = 0;
    EXPECT_FALSE(velto::TextFindReplace(t, false, QStringLiteral("поз."), QString(), found,
                                        replaced, velto::TextCompare));
    EXPECT_EQ(found, 3);
    EXPECT_EQ(replaced, 0);
    found = 0;
    velto::TextFindReplace(t, true, QStringLiteral("поз."), QStringLiteral("п."), found, replaced,
                           velto::BinaryCompare);
    EXPECT_EQ(t, QStringLiteral("Поз. ПОЗ. п."));

    // Pattern mode counts a whole-text match once and replaces nothing.
    t = QStringLiteral("Вид А");
    found = replaced = 0;
    EXPECT_FALSE(velto::TextFindReplace(t, true, QStringLiteral("Вид *"), QStringLiteral("x"),
                                        found, replaced, 0, 0, true));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(t, QStringLiteral("Вид А"));

    found = 5;
    EXPECT_FALSE(velto::TextFindReplace(t, true, QString(), QStringLiteral("x"), found, replaced));
    EXPECT_EQ(found, 5);
}

TEST(StatusPanelText, ShowsTheTextAndGivesTheStopFlag)
{
    velto::ContextScope scope;
    wid::StatusPanel panel;
    EXPECT_FALSE(velto::StatusPanelText(&panel, QStringLiteral("Лист 1...")));
    EXPECT_EQ(panel.text(), QStringLiteral("Лист 1..."));
    velto::ctx().StopFlag = true;
    EXPECT_TRUE(velto::StatusPanelText(&panel, QStringLiteral("Лист 2...")));
}

namespace {
std::vector<ItemRenumber> items(const std::vector<std::pair<QString, QString>>& oldNew)
{
    std::vector<ItemRenumber> out;
    for (const auto& [o, n] : oldNew)
        out.push_back({o, n, false});
    return out;
}
} // namespace

TEST(ItemsReplace, ReferencesRenumbered)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    const auto c = items({{"3", "4"}, {"4", "5"}, {"5", "6"}, {"7", "8"}, {"8", "9"}, {"9", ""}});
    struct Case {
        QString in, out;
        bool result;
    };
    const std::vector<Case> cases = {
        {"поз. 3-5", "поз. 4—6", true},
        {"поз. 3–5 и Поз.7,8", "поз. 4—6 и Поз.8, 9", true},
        {"Поз. 5...3", "Поз. 4—6", true},
        {"поз. 3 - 5", "поз. 4 - 5", true}, // a dash between blanks is no range
        {"поз. 3, 7", "поз. 4, 8", true},
        {"поз. 1, 2", "поз. ?", true},    // no component had these numbers
        {"поз. 9", "поз. ?  [X] ", true}, // the component lost its number
        {"поз. 3 (см. ниже)", "поз. 4 (см. ниже)", true},
        {"поз. 3, см. лист 2", "поз. 4, см. лист 2", true}, // the comma before the tail stays
        {"поз. 3 поз. 4", "поз. 4 поз. 5", true},
        {"поз. А3", "поз. А3", false},
        {"Без ссылок", "Без ссылок", false},
        {"поз. 1-99999", "поз. 1-99999", false}, // oversized: left as it is
        {"поз. 1-5002", "поз. 1-5002", false},
        {"поз. 1-5001", "поз. 4—6, 8, 9  [X] ", true}, // as many numbers as one reference holds
        // A range that meets numbers already held stops there: they are not counted twice.
        {"поз. 1-3000, 3000-1", "поз. 4—6, 8, 9  [X] ", true},
    };
    for (const Case& k : cases) {
        QString t = k.in, repl;
        EXPECT_EQ(velto::SP_ItemsReplace(t, repl, c), k.result) << k.in.toStdString();
        EXPECT_EQ(t, k.out) << k.in.toStdString();
    }
    EXPECT_TRUE(messages.messages().empty());

    QString t = QStringLiteral("поз. 3-5, Поз. 7"), repl = QStringLiteral("12");
    EXPECT_TRUE(velto::SP_ItemsReplace(t, repl, c));
    EXPECT_EQ(t, QStringLiteral("поз. 12-5, Поз. 12"));
}

TEST(ItemsReplace, OddOldNumbersWarnOncePerComponent)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    std::vector<ItemRenumber> c = {{"3а", "4", false}, {"Б", "5", false}, {"В", "6", true}};
    QString t = QStringLiteral("поз. 3 и поз. 3"), repl;
    EXPECT_TRUE(velto::SP_ItemsReplace(t, repl, c));
    EXPECT_EQ(t, QStringLiteral("поз. 4 и поз. 4"));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("В Parts List номер позиции \"3а\" не является натуральном числом.\r\n"
                             "Номера позициии \"3а\" будет обновлен как номер 3\"."));
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral("В Parts List номер позиции \"Б\" должен быть натуральным числом."));
}
