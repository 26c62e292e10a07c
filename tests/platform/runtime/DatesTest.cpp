/*
 * Holds IsDate, CDate and FormatDate to tables of literal texts. Each text goes to both readers:
 * one that IsDate accepts must give the listed day through CDate, and one it refuses must make
 * CDate throw Error. Formatting starts from a fixed moment, so the expected strings do not move
 * with the clock.
 */
#include "platform/runtime/Dates.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(RuntimeDates, IsDateTable)
{
    struct Case {
        const char* text;
        bool date;
        int y, m, d;
    };
    // The century of a two-digit year turns between rows: 26 gives 2026, but 30 gives 1930 and 99
    // gives 1999.
    const Case cases[] = {
        {"15.12.26", true, 2026, 12, 15},
        {"15.12.2026", true, 2026, 12, 15},
        {"5.1.26", true, 2026, 1, 5},
        {"01.02.99", true, 1999, 2, 1},
        {"29.02.2024", true, 2024, 2, 29},
        {"29.02.2023", false, 0, 0, 0},
        {"31.04.2026", false, 0, 0, 0},
        {"15/12/2026", true, 2026, 12, 15},
        {"2026-12-15", true, 2026, 12, 15},
        {"15.12.2026 10:30", true, 2026, 12, 15},
        {" 15.12.26 ", true, 2026, 12, 15},
        {"1.5", false, 0, 0, 0},
        {"1,5", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"abc", false, 0, 0, 0},
        {"15.12.026", false, 0, 0, 0},
        {"15.13.26", false, 0, 0, 0},
        {"15.12-26", false, 0, 0, 0},
        {"30.01.30", true, 1930, 1, 30},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsDate(t), c.date) << c.text;
        if (c.date)
            EXPECT_EQ(CDate(t).date(), QDate(c.y, c.m, c.d)) << c.text;
        else
            EXPECT_THROW(CDate(t), Error) << c.text;
    }
}

TEST(RuntimeDates, FormatDatePatterns)
{
    const QDateTime v(QDate(2026, 1, 5), QTime(9, 7, 3));
    // The letters mm mean the month in dd.mm.yy (01) but minutes after hh (07); nn gives minutes
    // too.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.mm.yy", "05.01.26"}, {"dd.mm.yyyy", "05.01.2026"},
        {"d.m.yyyy", "5.1.2026"}, {"yyyy", "2026"},
        {"hh:mm:ss", "09:07:03"}, {"dd.mm.yy hh:nn", "05.01.26 09:07"},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(FormatDate(v, QString::fromLatin1(pattern)), QString::fromLatin1(text))
            << pattern;
    EXPECT_TRUE(IsDatePattern(QStringLiteral("dd.mm.yy")));
    EXPECT_FALSE(IsDatePattern(QStringLiteral("0.00")));
}
