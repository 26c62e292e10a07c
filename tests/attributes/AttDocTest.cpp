#include "attributes/clsAttDoc.h"

#include "platform/runtime/Error.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

namespace {

TEST(AttDoc, NewRecordIsEmptyEverywhere)
{
    const clsAttDoc rec;
    for (const QString& name : clsAttDoc::MemberNames()) {
        const auto m = *clsAttDoc::FindMember(name);
        if (name.startsWith(QLatin1String("A_")) || name == QLatin1String("Clear") ||
            name == QLatin1String("CorrectionAttribute") || name == QLatin1String("SingleLine") ||
            name == QLatin1String("OneSpace"))
            continue;
        const QVariant v = rec.Get(m);
        if (v.typeId() == QMetaType::Bool)
            EXPECT_FALSE(v.toBool()) << qPrintable(name);
        else if (v.typeId() == QMetaType::QStringList)
            EXPECT_EQ(v.toStringList(), QStringList(6, QString())) << qPrintable(name);
        else if (name == QLatin1String("aNaim"))
            EXPECT_EQ(v.toString(), QString()) << "empty lines join to nothing";
        else
            EXPECT_EQ(v.toString(), QString()) << qPrintable(name);
    }
}

TEST(AttDoc, LoadedValueSetsValueAndEmptiesReference)
{
    clsAttDoc rec;
    rec.aObozFirst(QStringLiteral("X-1"));
    EXPECT_EQ(rec.aOboz(), QStringLiteral("X-1"));
    EXPECT_FALSE(rec.aObozModified());
    EXPECT_EQ(rec.aObozRef(), QStringLiteral("X-1"));
    rec.aOboz(QStringLiteral("x-1"));
    EXPECT_TRUE(rec.aObozModified()) << "letter case counts";

    rec.aObozRef(QStringLiteral("R"));
    EXPECT_EQ(rec.aObozRef(), QStringLiteral("R"));
    rec.aObozFirst(QStringLiteral("X"));
    EXPECT_EQ(rec.aObozRef(), QStringLiteral("X"));

    rec.aDesiFirst(QStringLiteral("Иванов"));
    rec.aDesi(QStringLiteral("Иванов "));
    EXPECT_TRUE(rec.aDesiModified()) << "no trimming in the modified test";
}

TEST(AttDoc, ProjectIndexEndsAtFirstUnderscore)
{
    const struct {
        const char16_t* in;
        const char16_t* stored;
    } cases[] = {
        {u"ПР_01", u"ПР"}, {u"A_B_C", u"A"}, {u"_A", u"_A"}, {u"ABC", u"ABC"}, {u"_12", u"_12"},
    };
    for (const auto& c : cases) {
        clsAttDoc rec;
        rec.aProj(QString::fromUtf16(c.in));
        EXPECT_EQ(rec.aProj(), QString::fromUtf16(c.stored))
            << QString::fromUtf16(c.in).toStdString();
    }
    clsAttDoc rec;
    rec.aProjFirst(QStringLiteral("A_1"));
    EXPECT_EQ(rec.aProj(), QStringLiteral("A"));
    EXPECT_EQ(rec.aProjFirst(), QStringLiteral("A"));
    EXPECT_FALSE(rec.aProjModified());
}

TEST(AttDoc, ScaleModifiedIgnoresBlanksOnly)
{
    clsAttDoc rec;
    rec.aScalFirst(QStringLiteral("1:2"));
    rec.aScal(QStringLiteral("1 : 2"));
    EXPECT_FALSE(rec.aScalModified());
    rec.aScal(QStringLiteral("1:4"));
    EXPECT_TRUE(rec.aScalModified());
    rec.aScalFirst(QStringLiteral("1:1"));
    rec.aScal(QStringLiteral("1 :1"));
    EXPECT_FALSE(rec.aScalModified());
    rec.aScalFirst(QStringLiteral("M1:1"));
    rec.aScal(QStringLiteral("m1:1"));
    EXPECT_TRUE(rec.aScalModified()) << "letter case still counts";
}

TEST(AttDoc, DensityReadsOnlyAsNumber)
{
    clsAttDoc rec;
    rec.aPartDens(QStringLiteral("7,85"));
    EXPECT_EQ(rec.aPartDens(), QStringLiteral("7,85"));
    rec.aPartDens(QStringLiteral("сталь"));
    EXPECT_EQ(rec.aPartDens(), QString());
    rec.aPartDens(QStringLiteral(" -7,85 "));
    EXPECT_EQ(rec.aPartDens(), QStringLiteral(" -7,85 "));
}

TEST(AttDoc, ThreeLineWholeValueSetsLines)
{
    clsAttDoc rec;
    rec.aNaim(QStringLiteral("ВАЛ"));
    EXPECT_EQ(rec.aNaim1(), QStringLiteral("ВАЛ"));
    EXPECT_EQ(rec.aNaim2(), QString());
    EXPECT_EQ(rec.aNaim(), CRLF + QStringLiteral("ВАЛ"))
        << "a one-line name reads as its second line";
    rec.aMate(QStringLiteral("ВАЛ"));
    EXPECT_EQ(rec.aMate(), QStringLiteral("ВАЛ"));

    rec.aNaim(QStringLiteral("A\r\nB\r\nC\r\nD"));
    EXPECT_EQ(rec.aNaim1(), QStringLiteral("A"));
    EXPECT_EQ(rec.aNaim2(), QStringLiteral("B"));
    EXPECT_EQ(rec.aNaim3(), QStringLiteral("C D"));
    EXPECT_EQ(rec.aNaimDB(), QStringLiteral("A B C D"));
    EXPECT_EQ(rec.NaimCrLf(), QStringLiteral("2,5"));

    rec.aNaim(QStringLiteral("A\nB"));
    EXPECT_EQ(rec.aNaim(), QStringLiteral("A\r\nB")) << "LF alone is rewritten as CR LF";
    EXPECT_EQ(rec.aNaim1(), QStringLiteral("A"));
    EXPECT_EQ(rec.aNaim2(), QStringLiteral("B"));
    rec.aNaimFirst(QStringLiteral("A\nB"));
    EXPECT_EQ(rec.aNaimFirst(), QStringLiteral("A\nB")) << "the loaded value stays as passed";

    rec.aNaim(QStringLiteral("  A   B  \r\n C "));
    EXPECT_EQ(rec.aNaim1(), QStringLiteral("A B"));
    EXPECT_EQ(rec.aNaim2(), QStringLiteral("C"));

    rec.aNaim2(QStringLiteral("Z"));
    EXPECT_EQ(rec.aNaim(), QStringLiteral("  A   B  \r\n C ")) << "a line leaves the whole value";
    EXPECT_EQ(rec.aNaim1(), QStringLiteral("A B"));
}

TEST(AttDoc, ThreeLineGettersFallBackToLines)
{
    clsAttDoc rec;
    rec.aMate1(QStringLiteral("X"));
    rec.aMate3(QStringLiteral("Y"));
    EXPECT_EQ(rec.aMate(), QStringLiteral("X\r\nY"));
    rec.aMate1(QString());
    rec.aMate2(QStringLiteral("X"));
    rec.aMate3(QString());
    EXPECT_EQ(rec.aMate(), QStringLiteral("\r\nX"));

    rec.aTdoc1(QStringLiteral("Сборочный"));
    rec.aTdoc2(QStringLiteral("чертёж"));
    EXPECT_EQ(rec.aTdoc(), QString()) << "the document kind has no fallback to its lines";
    EXPECT_EQ(rec.aTdocDB(), QStringLiteral("Сборочный чертёж"));

    rec.aMate1First(QStringLiteral("A"));
    rec.aMate2First(QStringLiteral("B"));
    EXPECT_EQ(rec.aMateFirst(), QStringLiteral("A\r\nB"));
    rec.aNaim1First(QStringLiteral("A"));
    EXPECT_EQ(rec.aNaimFirst(), QString()) << "only the material's loaded value falls back";
}

TEST(AttDoc, ThreeLineModifiedTests)
{
    clsAttDoc rec;
    rec.aNaim1First(QStringLiteral("A"));
    rec.aNaim2First(QStringLiteral("B"));
    rec.aNaim3First(QString());
    EXPECT_FALSE(rec.aNaimModified());
    rec.aNaim2(QStringLiteral("C"));
    EXPECT_TRUE(rec.aNaimModified());

    clsAttDoc fresh;
    fresh.aFirm(QStringLiteral("ООО"));
    EXPECT_TRUE(fresh.aFirmModified());

    clsAttDoc loaded;
    loaded.aNaimFirst(QStringLiteral("Корпус\r\nлевый"));
    EXPECT_FALSE(loaded.aNaimModified());
    loaded.aNaim(QStringLiteral("Корпус\r\nправый"));
    EXPECT_TRUE(loaded.aNaimModified());

    // Loaded lines alone: the material compares them, the document kind compares "".
    clsAttDoc lines;
    lines.aMate1First(QStringLiteral("Схема"));
    lines.aTdoc1First(QStringLiteral("Схема"));
    EXPECT_FALSE(lines.aMateModified());
    EXPECT_TRUE(lines.aTdocModified());
}

TEST(AttDoc, TextNormalisation)
{
    EXPECT_EQ(clsAttDoc::CorrectionAttribute(QStringLiteral(" A "), QStringLiteral("   "),
                                             QStringLiteral("B")),
              QStringLiteral("A\r\nB"));
    EXPECT_EQ(clsAttDoc::CorrectionAttribute({}, {}, {}), QString());
    EXPECT_EQ(clsAttDoc::CorrectionAttribute({}, QStringLiteral("B"), {}), QStringLiteral("B"));

    QString t = QStringLiteral("  a   b \r\n  c  ");
    clsAttDoc::OneSpace(t);
    EXPECT_EQ(t, QStringLiteral("a b\r\nc"));

    EXPECT_EQ(clsAttDoc::SingleLine(QStringLiteral("a\r\n\r\nb")), QStringLiteral("a b"));
    EXPECT_EQ(clsAttDoc::SingleLine(QStringLiteral("a\nb\tc")), QStringLiteral("a\nb\tc"));
    const QString arg = QStringLiteral("x\r\ny");
    clsAttDoc::SingleLine(arg);
    EXPECT_EQ(arg, QStringLiteral("x\r\ny"));
}

TEST(AttDoc, BreakPositions)
{
    clsAttDoc rec;
    rec.aFirm(QStringLiteral("AB\r\nCD\r\nEF"));
    EXPECT_EQ(rec.FirmCrLf(), QStringLiteral("3,7"));
    rec.aFirm(QStringLiteral("A\r\nB"));
    EXPECT_EQ(rec.FirmCrLf(), QStringLiteral("2"));
    rec.aFirm(QStringLiteral("AB"));
    EXPECT_EQ(rec.FirmCrLf(), QString());
    rec.aMate(QStringLiteral("A\nB"));
    EXPECT_EQ(rec.MateCrLf(), QStringLiteral("2")) << "counted on the rewritten whole value";
}

TEST(AttDoc, ClearLeavesWhatItLeaves)
{
    clsAttDoc rec;
    rec.aPagsFirst(QStringLiteral("3"));
    rec.aNaim1First(QStringLiteral("Вал"));
    rec.aMate1First(QStringLiteral("Сталь"));
    rec.TrueMass = QStringLiteral("1,3 кг");
    rec.TrueScal = QStringLiteral("1:1");
    rec.aObozFirst(QStringLiteral("АБВГ"));
    rec.aObozRef(QStringLiteral("=список!R2C5"));
    rec.aFile(QStringLiteral("/d/a.idw"));
    rec.TitAppr = QStringLiteral("x");
    rec.aNaimFirst(QStringLiteral("Вал\r\nприводной"));
    rec.Stamp0First(QStringLiteral("УТВЕРЖДАЮ"));
    rec.Stamp0Ref(QStringLiteral("=R1"));
    rec.Postd2First(QStringLiteral("01.02.2026"));
    rec.TitYesFirst(QStringLiteral("Да"));

    rec.Clear();

    EXPECT_EQ(rec.aPags(), QString());
    EXPECT_EQ(rec.aPagsFirst(), QStringLiteral("3"));
    EXPECT_TRUE(rec.aPagsModified());
    EXPECT_EQ(rec.aNaim1First(), QStringLiteral("Вал"));
    EXPECT_EQ(rec.aNaim1(), QString());
    EXPECT_EQ(rec.aNaimFirst(), QString());
    EXPECT_EQ(rec.aMateFirst(), QStringLiteral("Сталь")) << "built from the surviving line";
    EXPECT_EQ(rec.TrueMass, QStringLiteral("1,3 кг"));
    EXPECT_EQ(rec.TrueScal, QStringLiteral("1:1"));
    EXPECT_EQ(rec.aOboz(), QString());
    EXPECT_EQ(rec.aObozFirst(), QString());
    EXPECT_EQ(rec.aObozRef(), QString());
    EXPECT_EQ(rec.aFile(), QString());
    EXPECT_EQ(rec.TitAppr, QString());
    EXPECT_EQ(rec.TitYes(), QString());
    EXPECT_EQ(rec.TitYesFirst(), QStringLiteral("Да"));
    EXPECT_EQ(rec.Stamp0(), QString());
    EXPECT_EQ(rec.Stamp0First(), QStringLiteral("УТВЕРЖДАЮ"));
    EXPECT_EQ(rec.Stamp0Ref(), QStringLiteral("=R1"));
    EXPECT_EQ(rec.Postd2(), QString());
    EXPECT_EQ(rec.mPostd2First, QStringLiteral("01.02.2026"));
    EXPECT_EQ(rec.Post(), QStringList(6, QString()));
}

TEST(AttDoc, TitlePageFamiliesAndArrays)
{
    clsAttDoc rec;
    EXPECT_EQ(rec.Stamp(), QStringList(6, QString()));
    EXPECT_EQ(rec.TitYes(), QString());

    rec.Postf0First(QStringLiteral("старое"));
    rec.Postf({QStringLiteral("А. Б. Первый"),
               {},
               {},
               {},
               {},
               QStringLiteral("В. Г. Второй"),
               QStringLiteral("лишний")});
    EXPECT_EQ(rec.Postf0(), QStringLiteral("А. Б. Первый"));
    EXPECT_EQ(rec.Postf5(), QStringLiteral("В. Г. Второй"));
    EXPECT_EQ(rec.Postf0First(), QStringLiteral("старое"));

    rec.TitDepaFirst(QStringLiteral("Министерство"));
    EXPECT_EQ(rec.TitDepa(), QStringLiteral("Министерство"));
    EXPECT_FALSE(rec.TitDepaModified());
    EXPECT_EQ(rec.TitDepaRef(), QStringLiteral("Министерство"));
    rec.TitDepa(QStringLiteral("Ведомство"));
    EXPECT_TRUE(rec.TitDepaModified());

    rec.Stamp3Ref(QStringLiteral("=список!R2C40"));
    EXPECT_EQ(rec.Stamp3Ref(), QStringLiteral("=список!R2C40"));
    rec.Stamp3First(QStringLiteral("СОГЛАСОВАНО"));
    EXPECT_EQ(rec.Stamp3Ref(), QStringLiteral("СОГЛАСОВАНО"));

    rec.mPostd4 = QStringLiteral("05.06.2026");
    EXPECT_EQ(rec.Postd4(), QStringLiteral("05.06.2026"));
    EXPECT_EQ(rec.Postd()[4], QStringLiteral("05.06.2026"));
    rec.Postd4First(QStringLiteral("07.08.2026"));
    EXPECT_EQ(rec.mPostd4, QStringLiteral("07.08.2026"));
    EXPECT_EQ(rec.mPostd4First, QStringLiteral("07.08.2026"));

    EXPECT_THROW(rec.Stamp({QStringLiteral("a"), QStringLiteral("b")}), rt::Error);
    EXPECT_EQ(rec.Stamp0(), QString()) << "a short array changes nothing";
}

} // namespace
