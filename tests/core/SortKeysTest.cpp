// The sort keys of item names (the name part of SplitNaim, the standard key, the name key before
// the standard and the standard's letters) against the straightforward forms they were first
// written in, kept below as the reference, over a table of awkward names.
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

namespace {

using rt::InStr;
using rt::InStrRev;
using rt::Left;
using rt::Like;
using rt::Mid;
using rt::Trim;

const QStringList kStd = QStringLiteral("GOST,ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS").split(',');

// ---- Reference: the key functions as first written, one temporary text per step. ----

bool refIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString refSplitNaim(const QString& naim, QString& bracePart, QString& bracketPart,
                     QString& blankPart, QString& colonPart)
{
    bracePart.clear();
    bracketPart.clear();
    QString s = naim;
    while (s.startsWith(QStringLiteral("—")))
        s.remove(0, 1);
    if (Like(s, QStringLiteral("[СД][БЕ] ?*"))) s = s.mid(3);

    int p = InStrRev(s, QStringLiteral(":"));
    if (p > 1) {
        colonPart = Mid(s, p);
        s = Left(s, p - 1);
    }
    p = InStrRev(s, QStringLiteral("["));
    if (p > 1) {
        if (p < s.size()) bracketPart = Trim(Mid(s, p + 1));
        s = Trim(Left(s, p - 1));
        const int close = InStr(bracketPart, QStringLiteral("]"));
        if (close > 1) bracketPart = Left(bracketPart, close - 1);
    }
    p = InStr(s, QStringLiteral("(Заготовка для"));
    if (p > 1) {
        blankPart = Trim(Mid(s, p));
        s = Trim(Left(s, p - 1));
    }
    s = Trim(s);
    if (s.endsWith(QLatin1Char('}'))) {
        const int open = InStrRev(s, QStringLiteral("{"));
        if (open > 0) {
            bracePart = Mid(s, open);
            s = Trim(Left(s, open - 1));
        }
    }
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s = Trim(s);
    s.replace(QStringLiteral("- "), QStringLiteral("-"));
    s.replace(QStringLiteral(" -"), QStringLiteral("-"));
    return s;
}

QString refAbbrStanOrg(const QString& sNaim, const QStringList& arrStd)
{
    for (const QString& p : arrStd) {
        if (p.isEmpty()) continue;
        const int at = sNaim.indexOf(p);
        if (at < 0) continue;
        for (int i = at + int(p.size()); i < sNaim.size(); ++i)
            if (refIsDigit(sNaim.at(i))) return p;
    }
    return QString();
}

QString refStanForSort(const QString& sNaim, const QStringList& arrStd)
{
    if (sNaim.isEmpty()) return QString();
    const QString p = refAbbrStanOrg(sNaim, arrStd);
    const int k = p.isEmpty() ? 0 : int(sNaim.indexOf(p));
    QString a;
    QChar separator;
    int sepAt = -1;
    for (QChar s : {QChar(u'-'), QChar(u'—'), QChar(u':')}) {
        sepAt = sNaim.indexOf(s, k + 1);
        if (sepAt >= 0) {
            separator = s;
            break;
        }
    }
    if (sepAt >= 0) {
        a = Trim(sNaim.mid(k, sepAt - k + 1));
        a.replace(QLatin1Char(' ') + separator, QString(separator));
        a.replace(separator + QLatin1Char(' '), QString(separator));
    } else {
        a = Trim(sNaim.mid(k));
    }
    QString n;
    for (const QString& e : arrStd) {
        if (e.isEmpty()) continue;
        if (a.contains(e)) {
            n = a;
            n.remove(e);
            a = e;
            break;
        }
    }
    if (!n.isEmpty() &&
        (n.endsWith(QLatin1Char('-')) || n.endsWith(QChar(u'—')) || n.endsWith(QLatin1Char(':')))) {
        n.chop(1);
        n = Trim(n);
    }
    n = Trim(n);
    if (n.isEmpty()) return QString();
    constexpr int width = 25;
    QString key =
        n.size() >= width ? n.left(width) : QString(width - n.size(), QLatin1Char(' ')) + n;
    const int over = std::min<int>(int(a.size()), width);
    key.replace(0, over, a.left(over));
    return key;
}

QString refNumberField(const QString& run, int width)
{
    if (run.size() <= width) return QString(width - run.size(), QLatin1Char('0')) + run;
    int first = 0;
    while (first < run.size() - 1 && run.at(first) == QLatin1Char('0'))
        ++first;
    const QString significant = run.mid(first);
    if (significant.size() <= width)
        return QString(width - significant.size(), QLatin1Char('0')) + significant;
    return QLatin1Char(':') +
           QStringLiteral("%1").arg(significant.size(), 4, 10, QLatin1Char('0')) + significant;
}

QString refExtractNaturalNumber(const QString& sStr, QString& sPrefix, QString& sSuffix)
{
    sPrefix.clear();
    sSuffix.clear();
    QString t = sStr;
    int zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0'))
        ++zeros;
    sPrefix = t.left(zeros);
    t = t.mid(zeros);
    if (t.isEmpty()) return QString();
    int i = 0;
    while (i < t.size() && !refIsDigit(t.at(i)))
        ++i;
    if (i == t.size()) {
        sPrefix = t;
        sSuffix = t;
        return QString();
    }
    int end = i;
    while (end < t.size() && refIsDigit(t.at(end)))
        ++end;
    if (i > 0) sPrefix = t.left(i);
    sSuffix = t.mid(end);
    return t.mid(i, end - i);
}

QString refNameKey(const QString& t)
{
    QString prefix, suffix;
    QString number = refExtractNaturalNumber(t, prefix, suffix);
    QString key = prefix.isEmpty() ? t : prefix;
    while (!number.isEmpty()) {
        key += refNumberField(number, 10);
        if (!suffix.startsWith(QLatin1Char(','))) key += QStringLiteral(",0000000000");
        if (suffix.isEmpty()) break;
        const QString rest = suffix;
        number = refExtractNaturalNumber(rest, prefix, suffix);
        if (!prefix.isEmpty()) key += prefix;
    }
    return key;
}

QString refNaimBeforeStanForSort(const QString& sNaim, const QStringList& arrStd)
{
    const QString p = refAbbrStanOrg(sNaim, arrStd);
    if (p.isEmpty()) return QString();
    return refNameKey(Trim(sNaim.left(sNaim.indexOf(p))));
}

// ---- The names. ----

QStringList awkwardNames()
{
    QStringList names{
        QString(),
        QStringLiteral(" "),
        QStringLiteral("     "),
        QStringLiteral("Кронштейн"),
        QStringLiteral("Кронштейн 12-40"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70"),
        QStringLiteral("Болт М12х60 ГОСТ Р 7798-70"),
        QStringLiteral("Болт М12х60 ГОСТ Р ИСО 4014-2013"),
        QStringLiteral("Болт М12х60 ГОСТ 7798 - 70"),
        QStringLiteral("Болт М12х60 ГОСТ 7798 — 70"),
        QStringLiteral("Болт М12х60 ГОСТ 7798—70"),
        QStringLiteral("Болт М12х60 ГОСТ 7798 -  70"),
        QStringLiteral("Болт М12х60 ГОСТ  7798-  70"),
        QStringLiteral("Болт ГОСТ 7798:70"),
        QStringLiteral("Болт ГОСТ 7798 : 70 : 1"),
        QStringLiteral("Болт ГОСТ 7798-70 ГОСТ 1759-87"),
        QStringLiteral("Шайба ОСТ 1 34507-80 ГОСТ 11371-78"),
        QStringLiteral("Винт ISO 4762-M6x20"),
        QStringLiteral("Винт DIN912 M6"),
        QStringLiteral("Винт ISO4762ISO"),
        QStringLiteral("Винт ISO ISO 4762"),
        QStringLiteral("Гайка М8 ГОСТ"),
        QStringLiteral("Гайка М8 ГОСТ-"),
        QStringLiteral("Гайка ГОСТ5915"),
        QStringLiteral("ГОСТ 5915-70"),
        QStringLiteral("-5-3"),
        QStringLiteral("- 5 - 3"),
        QStringLiteral("—ГОСТ 5915-70"),
        QStringLiteral("——Гайка М8 ГОСТ 5915-70"),
        QStringLiteral("СБ Корпус ГОСТ 1-2"),
        QStringLiteral("ДЕ Корпус"),
        QStringLiteral("СБ "),
        QStringLiteral("СБ x"),
        QStringLiteral("CБ Корпус ГОСТ 1-2"),    // Latin C
        QStringLiteral("Болт M12 GOST 7798-70"), // Latin look-alikes throughout
        QStringLiteral("Болт М12 ГOCT 7798-70"), // mixed letters: no standard
        QStringLiteral("Провод МГШВ 0,35 ТУ 16-505.437-82"),
        QStringLiteral("Провод МГШВ 0,35 ГОСТ 22483-2012"),
        QStringLiteral("Лента 0,5х20 ГОСТ 503-81"),
        QStringLiteral("Лента 00,05х007 ГОСТ 503-81"),
        QStringLiteral("0 ГОСТ 1"),
        QStringLiteral("007 ГОСТ 1"),
        QStringLiteral("0a 1 ГОСТ 1"),
        QStringLiteral("12abc ГОСТ 1"),
        QStringLiteral("x 12345678901 ГОСТ 1"),
        QStringLiteral("x 000000000000012 ГОСТ 1"),
        QStringLiteral("x 12345678901234567890 ГОСТ 1"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70 [Болт М12]"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70 [ Болт ] хвост"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70 ["),
        QStringLiteral("[Болт] ГОСТ 1"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70 {Ст3}"),
        QStringLiteral("Болт М12х60 ГОСТ 7798-70 Ст3}"),
        QStringLiteral("Болт ГОСТ 7798-70:исп. 2"),
        QStringLiteral(":ГОСТ 7798-70"),
        QStringLiteral("Лист Б-ПН-2 ГОСТ 19903-74 (Заготовка для поз. 3)"),
        QStringLiteral("(Заготовка для поз. 3)"),
        QStringLiteral("Лист (Заготовка для поз. 3) [Лист] {Ст3}:2"),
        QStringLiteral("Болт\r\nМ12 ГОСТ 7798-70"),
        QStringLiteral("Болт\nМ12 ГОСТ 7798-70\r"),
        QStringLiteral("Болт \r\n - М12  ГОСТ 7798 -\n70 "),
        QStringLiteral("Болт\tМ12 ГОСТ\t7798-70"),
        QStringLiteral("ГОСТ ГОСТ ГОСТ 1"),
        QStringLiteral("GOSTГОСТ 12"),
        QStringLiteral("Болт ГОСТ 7798-70 — исп. 1"),
        QStringLiteral("Штифт ГОСТ 3128—70 - 2"),
    };
    QString longName;
    for (int i = 0; i < 40; ++i)
        longName += QStringLiteral("Деталь %1,%2 - ").arg(i).arg(i * 7);
    names << longName + QStringLiteral("ГОСТ 12345-2020") << longName
          << QStringLiteral("ГОСТ ") + QString(60, QLatin1Char('9'))
          << QStringLiteral("Болт ГОСТ ") + QString(30, QLatin1Char('-')) + QStringLiteral("1");
    return names;
}

// The standard lists the keys are taken with: the usual one, one with an empty entry and
// overlapping entries in another order, and none.
QList<QStringList> standardLists()
{
    return {kStd, QStringLiteral("ОСТ,,ГОСТ Р,ГОСТ,ISO,ТУ").split(','), {}};
}

TEST(SortKeys, NamePartMatchesReferenceWithEveryPart)
{
    for (const QString& naim : awkwardNames()) {
        QString brace = QStringLiteral("old"), bracket = brace, blank = brace, colon = brace;
        QString rBrace = brace, rBracket = brace, rBlank = brace, rColon = brace;
        const QString part = velto::SplitNaim(naim, brace, bracket, blank, colon);
        const QString ref = refSplitNaim(naim, rBrace, rBracket, rBlank, rColon);
        EXPECT_EQ(part, ref) << naim.toStdString();
        EXPECT_EQ(brace, rBrace) << naim.toStdString();
        EXPECT_EQ(bracket, rBracket) << naim.toStdString();
        EXPECT_EQ(blank, rBlank) << naim.toStdString();
        EXPECT_EQ(colon, rColon) << naim.toStdString();
    }
}

// Each key is compared both over the raw text and over the name part, which is what the sorts
// of the component records pass.
TEST(SortKeys, StandardAndNameKeysMatchReference)
{
    const clsFunc f;
    for (const QStringList& std : standardLists()) {
        for (const QString& raw : awkwardNames()) {
            QString b, k, l, c;
            for (const QString& naim : {raw, velto::SplitNaim(raw, b, k, l, c)}) {
                const std::string where = naim.toStdString() + " / " + std.join(',').toStdString();
                EXPECT_EQ(f.AbbrStanOrg(naim, std), refAbbrStanOrg(naim, std)) << where;
                EXPECT_EQ(f.StanForSort(naim, std), refStanForSort(naim, std)) << where;
                QString withNumb, before, numb;
                EXPECT_EQ(f.StanForSort(naim, std, withNumb, before, numb),
                          refStanForSort(naim, std))
                    << where;
                EXPECT_EQ(f.NaimBeforeStanForSort(naim, std), refNaimBeforeStanForSort(naim, std))
                    << where;
            }
        }
    }
}

} // namespace
