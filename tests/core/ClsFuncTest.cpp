#include "core/clsFunc.h"
#include "core/Context.h"
#include "core/ItemNameParser.h"

#include "platform/runtime/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QStringList kAllStd =
    QStringLiteral("GOST,ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS").split(',');

struct QuantityCase {
    float val;
    const char* unit;
    bool metres;
    const char* text;
    const char* unitAfter;
};

TEST(FormatedMaterialQuantity, ScalesRoundsUpAndTrims)
{
    const QuantityCase cases[] = {
        {0, "кг", false, "", "кг"},           {5, "", false, "", ""},
        {150, "mm", false, "15", "см"},       {1.2f, "кг", false, "1,20", "кг"},
        {1234, "г", false, "1,24", "кг"},     {0.05f, "кг", false, "50", "г"},
        {0.05f, "см", false, "500", "мкм"},   {0.01f, "м2", false, "100", "см2"},
        {0.01f, "m^2", false, "100", "см2"},  {250, "м", true, "250", "м"},
        {25, "мм", true, "0,03", "м"},        {100.5f, "т", false, "100", "т"},
        {1234.5f, "т", false, "1234,5", "т"}, {1.041f, "кг", false, "1,05", "кг"},
        {3, "кг", false, "3", "кг"},          {12, "шт", false, "12", "шт"},
        {2500, "мм3", false, "2,50", "см3"},
    };
    clsFunc f;
    for (const QuantityCase& c : cases) {
        QString unit = QString::fromUtf8(c.unit);
        const QString text = f.FormatedMaterialQuantity(c.val, unit, c.metres);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.val << " " << c.unit;
        EXPECT_EQ(unit, QString::fromUtf8(c.unitAfter)) << c.val << " " << c.unit;
    }
}

TEST(ExtractNaturalNumber, FirstDigitRunWithPrefixAndSuffix)
{
    struct Case {
        const char *in, *num, *prefix, *suffix;
    } cases[] = {
        {"Болт М12х50", "12", "Болт М", "х50"},
        {"0012А", "12", "00", "А"},
        {"", "", "", ""},
        {"000", "", "000", ""},
        {"abc", "", "abc", "abc"},
        {"7", "7", "", ""},
    };
    clsFunc f;
    for (const Case& c : cases) {
        QString pre = QStringLiteral("x"), suf = QStringLiteral("y");
        EXPECT_EQ(f.ExtractNaturalNumber(QString::fromUtf8(c.in), pre, suf),
                  QString::fromUtf8(c.num))
            << c.in;
        EXPECT_EQ(pre, QString::fromUtf8(c.prefix)) << c.in;
        EXPECT_EQ(suf, QString::fromUtf8(c.suffix)) << c.in;
    }
}

TEST(ExtractRealNumber, NumberWithCommaAndUnit)
{
    struct Case {
        const char *in, *num, *unit, *prefix, *suffix;
    } cases[] = {
        {"Лист 1,5 мм", "1,5", "мм", "Лист ", " мм"},
        {"Труба .75м", "0,75", "м", "Труба ", "м"},
        {"Провод 2.50 м2", "2,5", "м2", "Провод ", " м2"},
        {"12,", "12", "", "", ""},
        {"Шайба 10", "10", "", "Шайба ", ""},
        {"Лента 10,0 шт", "10", "", "Лента ", " шт"},
        {"Нить 3 мкм", "3", "м", "Нить ", " мкм"},
        {"Лак 2 кг", "2", "кг", "Лак ", " кг"},
        {"Плита 4 мм^2", "4", "мм^2", "Плита ", " мм^2"},
        {"без чисел", "", "", "без чисел", "без чисел"},
    };
    clsFunc f;
    for (const Case& c : cases) {
        QString unit, pre, suf;
        EXPECT_EQ(f.ExtractRealNumber(QString::fromUtf8(c.in), unit, pre, suf),
                  QString::fromUtf8(c.num))
            << c.in;
        EXPECT_EQ(unit, QString::fromUtf8(c.unit)) << c.in;
        EXPECT_EQ(pre, QString::fromUtf8(c.prefix)) << c.in;
        EXPECT_EQ(suf, QString::fromUtf8(c.suffix)) << c.in;
    }
    QString unit = QStringLiteral("u"), pre = QStringLiteral("p"), suf = QStringLiteral("s");
    EXPECT_EQ(f.ExtractRealNumber(QString(), unit, pre, suf), QString());
    EXPECT_EQ(unit + pre + suf, QStringLiteral("ups")) << "an empty text leaves the outputs alone";
}

TEST(StringForNumericSort, NumbersSortByValue)
{
    clsFunc f;
    EXPECT_EQ(f.StringForNumericSort(QStringLiteral("М8х40")),
              QStringLiteral("М0000000000000008х0000000000000040"));
    EXPECT_EQ(f.StringForNumericSort(QString()), QString(16, QChar(u'я')));
    EXPECT_EQ(f.StringForNumericSort(QStringLiteral("Болт")), QStringLiteral("Болт"));
    EXPECT_EQ(f.StringForNumericSort(QStringLiteral("М8 кл")),
              QStringLiteral("М0000000000000008 кл"));
    EXPECT_LT(f.StringForNumericSort(QStringLiteral("2")),
              f.StringForNumericSort(QStringLiteral("10")));
}

TEST(StringForNumericSort, LongDigitRunsKeepNumericOrderWithoutMessage)
{
    // A run longer than the 16-digit field used to fail with a message per comparison.
    testing_support::ScriptedResponder responder;
    clsFunc f;
    const QString huge = QStringLiteral("Код 12345678901234567890");
    const QString bigger = QStringLiteral("Код 99999999999999999999");
    const QString largest16 = QStringLiteral("Код 9999999999999999");
    EXPECT_LT(f.StringForNumericSort(largest16), f.StringForNumericSort(huge));
    EXPECT_LT(f.StringForNumericSort(huge), f.StringForNumericSort(bigger));
    EXPECT_EQ(f.StringForNumericSort(QStringLiteral("х000000000000000000005")),
              f.StringForNumericSort(QStringLiteral("х5")));
    EXPECT_TRUE(responder.messages().empty());
}

TEST(StrCon, WritesPiecesUpToFirstEmptyKeepingLength)
{
    clsFunc f;
    QString target(10, QLatin1Char('x'));
    f.StrCon(target, {QStringLiteral("А"), QString(), QStringLiteral("Б")});
    EXPECT_EQ(target, QStringLiteral("А") + QString(9, QLatin1Char(' ')));
    f.StrCon(target, {QStringLiteral("АБВ"), QStringLiteral("ГД"), QStringLiteral("ЕЖЗИКЛ")});
    EXPECT_EQ(target, QStringLiteral("АБВГДЕЖЗИК")) << "pieces beyond the target are cut";
}

TEST(StandardPrefixes, FirstFittingPrefixWins)
{
    clsFunc f;
    EXPECT_EQ(f.AbbrStanOrg(QStringLiteral("Гайка М8 ГОСТ 5915-70"), kAllStd),
              QStringLiteral("ГОСТ"));
    EXPECT_TRUE(f.AbbrStanOrg(QStringLiteral("Шайба ГОСТ"), kAllStd).isEmpty());
    EXPECT_EQ(f.AbbrStanOrg(QStringLiteral("Шайба ОСТ 1 2345"), kAllStd), QStringLiteral("ОСТ"));
    QString stan = QStringLiteral("x");
    EXPECT_TRUE(f.StandardProduct(QStringLiteral("Винт ISO 4762-M6x20"), kAllStd, stan));
    EXPECT_EQ(stan, QStringLiteral("ISO"));
    EXPECT_FALSE(f.StandardProduct(QStringLiteral("Кронштейн 5"), kAllStd, stan));
    EXPECT_TRUE(stan.isEmpty());
    EXPECT_EQ(f.StandardWithNumber(QStringLiteral("Болт М12х60 ГОСТ 7798-70"), kAllStd),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_TRUE(f.StandardWithNumber(QStringLiteral("Болт М12х60ГОСТ 7798-70"), kAllStd).isEmpty());
}

TEST(StandardPrefixes, EmptyPrefixNamesNoStandard)
{
    // An empty prefix (left by an empty "Standards" setting) matched every name with a digit.
    clsFunc f;
    const QStringList emptyOnly{QString()};
    EXPECT_TRUE(f.AbbrStanOrg(QStringLiteral("Кронштейн 5"), emptyOnly).isEmpty());
    EXPECT_TRUE(f.StanForSort(QStringLiteral("Кронштейн 5-1"), emptyOnly).isEmpty());
    EXPECT_TRUE(f.NaimBeforeStanForSort(QStringLiteral("Кронштейн 5"), emptyOnly).isEmpty());
}

TEST(StanForSort, KeyAlignsNumbersOfOneStandard)
{
    clsFunc f;
    QString withNumb, before, numb;
    EXPECT_EQ(
        f.StanForSort(QStringLiteral("Болт М12х60 ГОСТ 7798-70"), kAllStd, withNumb, before, numb),
        QStringLiteral("ГОСТ") + QString(17, ' ') + QStringLiteral("7798"));
    EXPECT_EQ(withNumb, QStringLiteral("ГОСТ 7798"));
    EXPECT_EQ(before, QStringLiteral("Болт М12х60"));
    EXPECT_EQ(numb, QStringLiteral("ГОСТ 7798-70"));

    EXPECT_EQ(f.StanForSort(QStringLiteral("ГОСТ 2.104-2006"), kAllStd),
              QStringLiteral("ГОСТ") + QString(16, ' ') + QStringLiteral("2.104"));
    EXPECT_EQ(f.StanForSort(QStringLiteral("Винт ISO 4762-M6x20"), kAllStd),
              QStringLiteral("ISO") + QString(18, ' ') + QStringLiteral("4762"));
    EXPECT_LT(f.StanForSort(QStringLiteral("Болт ГОСТ 7798-70"), kAllStd),
              f.StanForSort(QStringLiteral("Гайка ГОСТ 15524-70"), kAllStd));

    EXPECT_TRUE(
        f.StanForSort(QStringLiteral("Кронштейн"), kAllStd, withNumb, before, numb).isEmpty());
    EXPECT_EQ(withNumb, QStringLiteral("Кронштейн"));
    EXPECT_TRUE(f.StanForSort(QString(), kAllStd, withNumb, before, numb).isEmpty());
    EXPECT_TRUE(withNumb.isEmpty() && before.isEmpty() && numb.isEmpty());
}

TEST(NaimKeys, NumbersWrittenWithTenDigits)
{
    clsFunc f;
    EXPECT_TRUE(f.NaimBeforeStanForSort(QStringLiteral("Кронштейн"), kAllStd).isEmpty());
    EXPECT_EQ(f.NaimBeforeStanForSort(QStringLiteral("Болт М12х60 ГОСТ 7798-70"), kAllStd),
              QStringLiteral("Болт М0000000012,0000000000х0000000060,0000000000"));
    EXPECT_LT(f.NaimBeforeStanForSort(QStringLiteral("Болт М8 ГОСТ 7798-70"), kAllStd),
              f.NaimBeforeStanForSort(QStringLiteral("Болт М10 ГОСТ 7798-70"), kAllStd));
    EXPECT_EQ(f.NaimBeforeStanForSort(QStringLiteral("Лента 0,5х20 ГОСТ 503-81"), kAllStd),
              QStringLiteral("Лента 0000000000,0000000005,0000000000х0000000020,0000000000"));
    // More than ten digits no longer fails; the order stays numeric.
    EXPECT_LT(f.NaimBeforeStanForSort(QStringLiteral("Код 9999999999 ГОСТ 1-1"), kAllStd),
              f.NaimBeforeStanForSort(QStringLiteral("Код 12345678901 ГОСТ 1-1"), kAllStd));
}

class FakeParser : public velto::ItemNameParser {
public:
    QString DocumFromNaim(QString& sNaim) override
    {
        const int at = sNaim.indexOf(QStringLiteral(" ТУ"));
        if (at < 0) return QString();
        const QString doc = sNaim.mid(at + 1);
        sNaim = sNaim.left(at);
        return doc;
    }
    QString AbbrStanPlusName(const QString& sNaim, const QStringList&) override { return sNaim; }
};

TEST(NaimKeys, BeforeDocumentUsesTheDatabaseParser)
{
    clsFunc f;
    EXPECT_THROW(f.NaimBeforeDocumForSort(QStringLiteral("Реле 5")), rt::Error);
    f.DesiDocDB(std::make_shared<FakeParser>());
    EXPECT_EQ(f.NaimBeforeDocumForSort(QStringLiteral("Реле РЭС22 ТУ 14-4")),
              QStringLiteral("Реле РЭС0000000022,0000000000"));
}

TEST(BaseOboz, SplitsExecutionAndDocumentCode)
{
    struct Case {
        const char *in, *result, *base, *isp, *doc;
    } cases[] = {
        {"АБВГ.123456.001", "АБВГ.123456.001", "АБВГ.123456.001", "", ""},
        {"АБВГ.123456.001-01", "АБВГ.123456.001", "АБВГ.123456.001", "01", ""},
        {"АБВГ.123456.001-01 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "01", "СБ"},
        {"АБВГ.123456.001 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "", "СБ"},
        {"АБВГ.123456.001—102", "АБВГ.123456.001", "АБВГ.123456.001", "102", ""},
        {"АБВГ.123456.001-01.02", "АБВГ.123456.001", "АБВГ.123456.001", "01.02", ""},
        {"", "", "", "", ""},
    };
    clsFunc f;
    for (const Case& c : cases) {
        QString base, isp, doc;
        EXPECT_EQ(f.BaseOboz(QString::fromUtf8(c.in), &base, &isp, &doc),
                  QString::fromUtf8(c.result))
            << c.in;
        EXPECT_EQ(base, QString::fromUtf8(c.base)) << c.in;
        EXPECT_EQ(isp, QString::fromUtf8(c.isp)) << c.in;
        EXPECT_EQ(doc, QString::fromUtf8(c.doc)) << c.in;
    }
    EXPECT_EQ(f.BaseOboz(QStringLiteral("АБВГ.123456.001-01")), QStringLiteral("АБВГ.123456.001"));
}

velto::TextTable column(const QStringList& values)
{
    return {values};
}

TEST(TwoDimTables, SortAsTextOrAsNumbers)
{
    clsFunc f;
    velto::TextTable t{{"10", "9", "100"}, {"a", "b", "c"}};
    f.SortTwoDimArray(t, 0, 0, 2, true);
    EXPECT_EQ(t[0], (QStringList{"9", "10", "100"}));
    EXPECT_EQ(t[1], (QStringList{"b", "a", "c"})) << "whole entries move";
    f.SortTwoDimArray(t, 0, 0, 2, false);
    EXPECT_EQ(t[0], (QStringList{"10", "100", "9"}));

    velto::TextTable r{{"x", "3"}, {"y", "1"}, {"z", "2"}};
    f.SortTwoDimArrayRange(r, 1, 0, 2, false);
    EXPECT_EQ(r[0], (QStringList{"y", "1"}));
    EXPECT_EQ(r[2], (QStringList{"x", "3"}));
}

TEST(TwoDimTables, BadBoundsAreReportedOnce)
{
    testing_support::ScriptedResponder responder;
    clsFunc f;
    velto::TextTable t = column({"b", "a"});
    f.SortTwoDimArray(t, 0, 0, 5, false);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(QStringLiteral("SortTwoDimArray: ")));
    EXPECT_EQ(t[0], (QStringList{"b", "a"}));
}

TEST(TwoDimTables, FindAndExchange)
{
    clsFunc f;
    velto::TextTable t{{"Болт", "ГОСТ"}, {"1", "2"}};
    EXPECT_EQ(f.FindTwoDimArray(t, QStringLiteral("гост"), 0), 1);
    EXPECT_EQ(f.FindTwoDimArray(t, QStringLiteral("ОСТ"), 0), -1);
    EXPECT_EQ(f.FindTwoDimArray(velto::TextTable{}, QStringLiteral("a"), 0), -1);
    f.RearrangementArrayItems(t, 0, 1);
    EXPECT_EQ(t[1], (QStringList{"2", "1"}));
    f.RearrangementRangeArrayItems(t, 0, 1);
    EXPECT_EQ(t[0], (QStringList{"2", "1"}));
}

TEST(ClsFunc, BlankWorkpieceMarker)
{
    EXPECT_EQ(clsFunc().ZAGOTOV_DLYA(), QStringLiteral(" (Заготовка для "));
}

} // namespace
