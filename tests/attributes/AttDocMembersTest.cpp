#include "attributes/AttDoc.h"

#include "platform/runtime/Error.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The title-block member names as the callers spell them, family by family.
QStringList titleBlockNames()
{
    QStringList names{QStringLiteral("aFile"), QStringLiteral("aShee")};
    const auto full = [&](const QString& base) {
        names << base << base + QLatin1String("First") << base + QLatin1String("Modified")
              << base + QLatin1String("Ref");
    };
    const auto noRef = [&](const QString& base) {
        names << base << base + QLatin1String("First") << base + QLatin1String("Modified");
    };
    const auto three = [&](const QString& abbr, bool withRef) {
        const QString base = QLatin1Char('a') + abbr;
        names << base << base + QLatin1String("First") << base + QLatin1String("Modified");
        if (withRef) names << base + QLatin1String("Ref");
        for (int n = 1; n <= 3; ++n)
            names << base + QString::number(n)
                  << base + QString::number(n) + QLatin1String("First");
        names << base + QLatin1String("DB") << abbr + QLatin1String("CrLf");
    };
    for (const char* a : {"aPerv", "aProj", "aSpra", "aIzme"})
        full(QString::fromLatin1(a));
    noRef(QStringLiteral("aIzmk"));
    for (const char* a : {"aIzml", "aNdoc", "aIzmd"})
        full(QString::fromLatin1(a));
    for (int i = 1; i <= 9; ++i)
        noRef(QStringLiteral("aJob%1").arg(i));
    full(QStringLiteral("aDesi"));
    full(QStringLiteral("aChec"));
    noRef(QStringLiteral("aTcon"));
    for (const char* a : {"aAddb", "aAddf", "aNcon", "aAppr"})
        full(QString::fromLatin1(a));
    for (int i = 7; i <= 9; ++i)
        noRef(QStringLiteral("aFam%1").arg(i));
    full(QStringLiteral("aDesd"));
    full(QStringLiteral("aChed"));
    noRef(QStringLiteral("aTcod"));
    for (const char* a : {"aAddd", "aNcod", "aAppd"})
        full(QString::fromLatin1(a));
    for (int i = 7; i <= 9; ++i)
        noRef(QStringLiteral("aDat%1").arg(i));
    for (const char* a : {"aAlit", "aAdoc", "aIcus", "aNOP", "aOboz", "ObozLU"})
        full(QString::fromLatin1(a));
    three(QStringLiteral("Naim"), true);
    three(QStringLiteral("Tdoc"), false);
    three(QStringLiteral("Mate"), false);
    names << QStringLiteral("aPartMate") << QStringLiteral("aPartDens");
    full(QStringLiteral("aLite"));
    for (const char* a : {"aMass", "aScal", "aPage", "aPags"})
        noRef(QString::fromLatin1(a));
    three(QStringLiteral("Firm"), true);
    names << QStringLiteral("aForm");
    for (const char* a : {"aInpo", "aInpd", "aInvz", "aIndu", "aIndd"})
        full(QString::fromLatin1(a));
    names << QStringLiteral("aFileAI");
    return names;
}

QStringList titlePageNames()
{
    QStringList names{QStringLiteral("Stamp"),         QStringLiteral("Post"),
                      QStringLiteral("Postf"),         QStringLiteral("Postd"),
                      QStringLiteral("TitYes"),        QStringLiteral("TitYesFirst"),
                      QStringLiteral("TitYesModified")};
    QStringList fams{QStringLiteral("TitDepa"), QStringLiteral("TitCode"),
                     QStringLiteral("TitMark"), QStringLiteral("TitYear")};
    for (const char* b : {"Stamp", "Post", "Postf", "Postd"})
        for (int n = 0; n < 6; ++n)
            fams << QString::fromLatin1(b) + QString::number(n);
    for (const QString& f : fams)
        names << f << f + QLatin1String("First") << f + QLatin1String("Modified")
              << f + QLatin1String("Ref");
    return names;
}

TEST(AttDocMembers, EveryListedNameIsFoundInDeclarationOrder)
{
    const QStringList tb = titleBlockNames();
    ASSERT_EQ(tb.size(), 238);

    QStringList expected{QStringLiteral("TrueMass"), QStringLiteral("TrueScal"),
                         QStringLiteral("TitAppr"),  QStringLiteral("TitAgre"),
                         QStringLiteral("TitHead"),  QStringLiteral("TitReli")};
    for (int n = 0; n < 6; ++n) {
        const QString b = QStringLiteral("mPostd%1").arg(n);
        expected << b << b + QLatin1String("First") << b + QLatin1String("Ref");
    }
    const QStringList codes =
        QStringLiteral(
            "PROJ INDE PERV SPRA IZME IZMK IZML NDOC IZMD DESI CHEC TCON ADDB ADDF NCON APPR DESD "
            "CHED TCOD ADDD NCOD APPD APLU OBLU OBOZ NAIM NAIM1 NAIM2 NAIM3 TDOC TDOC1 TDOC2 TDOC3 "
            "MATE MATE1 MATE2 MATE3 LITE L1 L2 L3 MASS SCAL PAGE PAGS FIRM FIRM1 FIRM2 FIRM3 FRMT "
            "INPO INPD INVZ INDU INDD ALIT ADOC ICUS")
            .split(QLatin1Char(' '));
    ASSERT_EQ(codes.size(), 58);
    for (const QString& c : codes)
        expected << QLatin1String("A_") + c;
    expected << titlePageNames() << tb;
    expected << QStringLiteral("Clear") << QStringLiteral("CorrectionAttribute")
             << QStringLiteral("SingleLine") << QStringLiteral("OneSpace");

    EXPECT_EQ(clsAttDoc::MemberNames(), expected);
    for (const QString& name : expected)
        EXPECT_TRUE(clsAttDoc::FindMember(name).has_value()) << qPrintable(name);

    const clsAttDoc rec;
    for (const QString& c : codes)
        EXPECT_EQ(rec.TextByName(QLatin1String("A_") + c), c);
}

TEST(AttDocMembers, NamesOutsideTheRecordAreAClearFailure)
{
    clsAttDoc rec;
    rec.aObozFirst(QStringLiteral("АБВГ"));
    for (const char* bad : {"aTconRef", "aMateRef", "aTdocRef", "aMassRef", "TitYesRef", "aoboz",
                            "aOboz ", "SplitLines", "JoinLinesSpace", "aJob10", ""}) {
        const QString name = QString::fromLatin1(bad);
        EXPECT_FALSE(clsAttDoc::FindMember(name).has_value()) << bad;
        try {
            rec.SetByName(name, QStringLiteral("x"));
            ADD_FAILURE() << "no failure for " << bad;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), 438);
            EXPECT_TRUE(e.description().contains(name)) << qPrintable(e.description());
        }
    }
    EXPECT_EQ(rec.aOboz(), QStringLiteral("АБВГ"));
}

TEST(AttDocMembers, GetOnlyMembersRefuseASetAndKeepTheRecord)
{
    clsAttDoc rec;
    rec.aNaimFirst(QStringLiteral("Вал"));
    for (const char* name : {"aNaimDB", "NaimCrLf", "aObozModified", "aNaimModified", "A_OBOZ"}) {
        try {
            rec.SetByName(QString::fromLatin1(name), QStringLiteral("x"));
            ADD_FAILURE() << "no failure for " << name;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), 383) << name;
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(name)));
        }
    }
    EXPECT_EQ(rec.aNaimDB(), QStringLiteral("Вал"));
    EXPECT_EQ(rec.A_OBOZ(), QStringLiteral("OBOZ"));
    EXPECT_THROW(rec.GetByName(QStringLiteral("Clear")), rt::Error);
    EXPECT_THROW(rec.CallByName(QStringLiteral("aOboz")), rt::Error);
    EXPECT_THROW(rec.SetByName(QStringLiteral("aOboz"), QStringList{QStringLiteral("x")}),
                 rt::Error);
    EXPECT_THROW(rec.SetByName(QStringLiteral("Stamp"), QStringLiteral("x")), rt::Error);
    EXPECT_THROW(rec.TextByName(QStringLiteral("aNaimModified")), rt::Error);
    EXPECT_THROW(rec.CallByName(QStringLiteral("SingleLine")), rt::Error);
}

TEST(AttDocMembers, ByNameGoesThroughTheSameAccessors)
{
    clsAttDoc rec;
    rec.SetByName(QStringLiteral("aProjFirst"), QStringLiteral("ПР_01"));
    EXPECT_EQ(rec.aProj(), QStringLiteral("ПР"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("aProjFirst")), QStringLiteral("ПР"));
    EXPECT_FALSE(rec.FlagByName(QStringLiteral("aProjModified")));

    rec.SetByName(QStringLiteral("aNaim"), QStringLiteral("A\r\nB\r\nC\r\nD"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("aNaim3")), QStringLiteral("C D"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("aNaimDB")), QStringLiteral("A B C D"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("NaimCrLf")), QStringLiteral("2,5"));
    EXPECT_TRUE(rec.FlagByName(QStringLiteral("aNaimModified")));

    rec.SetByName(QStringLiteral("mPostd2"), QStringLiteral("01.01.2026"));
    EXPECT_EQ(rec.Postd2(), QStringLiteral("01.01.2026"));
    rec.SetByName(QStringLiteral("Postd"),
                  QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
    EXPECT_EQ(rec.mPostd5, QStringLiteral("f"));
    EXPECT_EQ(rec.GetByName(QStringLiteral("Postd")).toStringList()[2], QStringLiteral("c"));

    rec.SetByName(QStringLiteral("TrueMass"), QStringLiteral("2 кг"));
    EXPECT_EQ(rec.TrueMass, QStringLiteral("2 кг"));
    rec.SetByName(QStringLiteral("aPartDens"), QStringLiteral("сталь"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("aPartDens")), QString());

    EXPECT_EQ(rec.CallByName(QStringLiteral("CorrectionAttribute"),
                             {QStringLiteral(" A "), QStringLiteral(" "), QStringLiteral("B")}),
              QStringLiteral("A\r\nB"));
    EXPECT_EQ(rec.CallByName(QStringLiteral("OneSpace"), {QStringLiteral(" a  b ")}),
              QStringLiteral("a b"));
    rec.aPagsFirst(QStringLiteral("3"));
    rec.CallByName(QStringLiteral("Clear"));
    EXPECT_EQ(rec.aNaim(), QString());
    EXPECT_EQ(rec.aPagsFirst(), QStringLiteral("3"));

    const auto m = clsAttDoc::MemberByName(QStringLiteral("aObozFirst"));
    EXPECT_EQ(clsAttDoc::MemberName(m), QStringLiteral("aObozFirst"));
    EXPECT_TRUE(clsAttDoc::CanSet(m));
    rec.Set(m, QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(rec.aOboz(), QStringLiteral("АБВГ.123456.001"));
}

} // namespace
