// Points between their stored and list forms, and recognising catalogue points.

#include "tt/TTText.h"

#include <gtest/gtest.h>

using namespace velto;

TEST(TTText, ReplaceStringCollapsesBlanksAndTrims)
{
    struct {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"Сталь 45\r\nГОСТ 1050", "\r\n", " \u00B6 ", "Сталь 45 \u00B6 ГОСТ 1050"},
        {"Сталь 45 \u00B6 ГОСТ 1050", " \u00B6 ", "\r\n", "Сталь 45\r\nГОСТ 1050"},
        {"  А    Б  ", "Б", "В", "А В"},
        {"А\r\n  Б", "\r\n", " \u00B6 ", "А \u00B6 Б"}, // blanks around the mark collapse
        {"А Б", "", "Х", "А Б"},
        {"", "\r\n", " \u00B6 ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceString(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.result))
            << c.text;
}

TEST(TTText, MaskOfACatalogueText)
{
    EXPECT_EQ(MaskPoint(QStringLiteral("*Размеры для справок.")),
              QStringLiteral("[*]РАЗМЕРЫ ДЛЯ СПРАВОК."));
    EXPECT_EQ(MaskPoint(QStringLiteral("Твердость ? HRC,\r\nкроме # мест")),
              QStringLiteral("ТВЕРДОСТЬ * HRC, \u00B6 КРОМЕ * МЕСТ"));
    EXPECT_EQ(MaskPoint(QStringLiteral("Допуск [см. табл. 1]")),
              QStringLiteral("ДОПУСК [[]СМ. ТАБЛ. 1]"));
}

TEST(TTText, PointsMatchTheirCatalogueTextWithThePlacesFilledIn)
{
    struct {
        const char* point;
        const char* catalogue;
        bool matches;
    } cases[] = {
        {"Твердость 40...45 HRC.", "Твердость ? HRC.", true},
        {"  твердость 40 hrc.  ", "Твердость ? HRC.", true},
        {"Твердость HRC.", "Твердость ? HRC.", false}, // the blanks around the place stay
        {"Неуказанные радиусы 2 мм", "Неуказанные радиусы # мм", true},
        {"*Размеры для справок.", "*Размеры для справок.", true},
        {"Размеры для справок.", "*Размеры для справок.", false},
        {"**Размеры для справок.", "*Размеры для справок.", false},
        {"А \u00B6 Б", "А\r\nБ", true},
        {"Допуск [см. табл. 1]", "Допуск [см. табл. 1]", true},
        {"Допуск с", "Допуск [см. табл. 1]", false}, // a bracket is no character list
        {"Допуск [см", "Допуск [см", true},          // an unclosed bracket is itself
        {"Покрытие !А-Я", "Покрытие !А-Я", true},
        {"Прочее", "Другое", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointMatchesCatalogue(QString::fromUtf8(c.point), QString::fromUtf8(c.catalogue)),
                  c.matches)
            << c.point << " / " << c.catalogue;
}
