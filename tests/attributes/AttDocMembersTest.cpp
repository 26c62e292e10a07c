#include "attributes/clsAttDoc.h"
#include "attributes/clsAttDoc_Families.h"

#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

namespace {

// The member names that the family lists make, in their order, each kind's forms spelled out
// as the callers spell them.
QStringList listedNames()
{
    QStringList names;
    const auto forms = [&](const QString& base, bool withRef) {
        names << base << base + QLatin1String("First") << base + QLatin1String("Modified");
        if (withRef) names << base + QLatin1String("Ref");
    };
    const auto three = [&](const QString& base, const QString& tag, bool withRef) {
        forms(base, withRef);
        for (int n = 1; n <= 3; ++n)
            names << base + QString::number(n)
                  << base + QString::number(n) + QLatin1String("First");
        names << base + QLatin1String("DB") << tag + QLatin1String("CrLf");
    };
    // clang-format off
#define NAME_OF(name) names << QStringLiteral(#name);
#define CODE_OF(code) names << QStringLiteral("A_" #code);
#define ONE_OF(id, name) forms(QStringLiteral(#name), false);
#define ONE_REF_OF(id, name) forms(QStringLiteral(#name), true);
#define TRI_OF(id, name) three(QStringLiteral(#name), QStringLiteral(#id), false);
#define TRI_REF_OF(id, name) three(QStringLiteral(#name), QStringLiteral(#id), true);
#define VAL_OF(id, name) names << QStringLiteral(#name);
    VELTO_ATTDOC_FIELDS(NAME_OF)
    VELTO_ATTDOC_CODES(CODE_OF)
    VELTO_ATTDOC_BLOCKS(NAME_OF)
    VELTO_ATTDOC_TITLE_PAGE(ONE_OF, ONE_REF_OF)
    VELTO_ATTDOC_TITLE_BLOCK(ONE_OF, ONE_REF_OF, TRI_OF, TRI_REF_OF, VAL_OF)
#undef NAME_OF
#undef CODE_OF
#undef ONE_OF
#undef ONE_REF_OF
#undef TRI_OF
#undef TRI_REF_OF
#undef VAL_OF
    // clang-format on
    names << QStringLiteral("Clear") << QStringLiteral("CorrectionAttribute")
          << QStringLiteral("SingleLine") << QStringLiteral("OneSpace");
    return names;
}

TEST(AttDocMembers, EveryListedNameIsFoundInDeclarationOrder)
{
    const QStringList expected = listedNames();
    EXPECT_EQ(clsAttDoc::MemberNames(), expected);
    // Guards the list itself: a member lost from it would vanish from every table made of it.
    EXPECT_EQ(expected.size(), 443);
    for (const QString& name : expected)
        EXPECT_TRUE(clsAttDoc::FindMember(name).has_value()) << qPrintable(name);

    // The spellings that break the pattern, as the callers use them.
    for (const char* name :
         {"ObozLU", "ObozLURef", "NaimCrLf", "TdocCrLf", "MateCrLf", "FirmCrLf", "aNaimRef",
          "aFirmRef", "aTdoc3First", "TitYesModified", "Postd5Ref", "mPostd5Ref", "aFileAI"})
        EXPECT_TRUE(expected.contains(QString::fromLatin1(name))) << name;

    // The codes are prompt codes and database column names: spelled here on their own.
    const QStringList codes =
        QStringLiteral(
            "PROJ INDE PERV SPRA IZME IZMK IZML NDOC IZMD DESI CHEC TCON ADDB ADDF NCON APPR DESD "
            "CHED TCOD ADDD NCOD APPD APLU OBLU OBOZ NAIM NAIM1 NAIM2 NAIM3 TDOC TDOC1 TDOC2 TDOC3 "
            "MATE MATE1 MATE2 MATE3 LITE L1 L2 L3 MASS SCAL PAGE PAGS FIRM FIRM1 FIRM2 FIRM3 FRMT "
            "INPO INPD INVZ INDU INDD ALIT ADOC ICUS")
            .split(QLatin1Char(' '));
    ASSERT_EQ(codes.size(), 58);
    QStringList listedCodes;
    for (const QString& name : expected)
        if (name.startsWith(QLatin1String("A_"))) listedCodes << name.mid(2);
    EXPECT_EQ(listedCodes, codes);
    const clsAttDoc rec;
    for (const QString& c : codes)
        EXPECT_EQ(rec.TextByName(QLatin1String("A_") + c), c);
}

// A by-name entry that points at another family's storage shows here: every family gets its
// own text through its name and must read it back through its own accessors, and the other
// way round.
TEST(AttDocMembers, EveryFamilyByNameReachesItsOwnAccessors)
{
    clsAttDoc rec;
    const auto set = [&](const QString& name, const QString& text) { rec.SetByName(name, text); };
    int written = 0;
    int read = 0;
    // clang-format off
#define SET_ONE(id, name) set(QStringLiteral(#name "First"), QStringLiteral(#name));
#define SET_ONE_REF(id, name)                                                                      \
    SET_ONE(id, name) set(QStringLiteral(#name "Ref"), QStringLiteral(#name "/ref"));
#define SET_TRI(id, name)                                                                          \
    set(QStringLiteral(#name "1First"), QStringLiteral(#name "-1"));                               \
    set(QStringLiteral(#name "2First"), QStringLiteral(#name "-2"));                               \
    set(QStringLiteral(#name "3First"), QStringLiteral(#name "-3"));
#define SET_TRI_REF(id, name)                                                                      \
    SET_TRI(id, name) set(QStringLiteral(#name "Ref"), QStringLiteral(#name "/ref"));
// Numbers, as aPartDens reads nothing else.
#define SET_VAL(id, name) set(QStringLiteral(#name), QString::number(++written));
    VELTO_ATTDOC_TITLE_PAGE(SET_ONE, SET_ONE_REF)
    VELTO_ATTDOC_TITLE_BLOCK(SET_ONE, SET_ONE_REF, SET_TRI, SET_TRI_REF, SET_VAL)

#define CHECK_ONE(id, name)                                                                        \
    EXPECT_EQ(rec.name(), QStringLiteral(#name));                                                  \
    EXPECT_EQ(rec.name##First(), QStringLiteral(#name));                                           \
    EXPECT_FALSE(rec.name##Modified()) << #name;
#define CHECK_ONE_REF(id, name)                                                                    \
    CHECK_ONE(id, name) EXPECT_EQ(rec.name##Ref(), QStringLiteral(#name "/ref"));
#define CHECK_TRI(id, name)                                                                        \
    EXPECT_EQ(rec.name##1(), QStringLiteral(#name "-1"));                                          \
    EXPECT_EQ(rec.name##2First(), QStringLiteral(#name "-2"));                                     \
    EXPECT_EQ(rec.name##3(), QStringLiteral(#name "-3"));                                          \
    EXPECT_EQ(rec.name##DB(), QStringLiteral(#name "-1 " #name "-2 " #name "-3"));
#define CHECK_TRI_REF(id, name)                                                                    \
    CHECK_TRI(id, name) EXPECT_EQ(rec.name##Ref(), QStringLiteral(#name "/ref"));
#define CHECK_VAL(id, name) EXPECT_EQ(rec.name(), QString::number(++read)) << #name;
    VELTO_ATTDOC_TITLE_PAGE(CHECK_ONE, CHECK_ONE_REF)
    VELTO_ATTDOC_TITLE_BLOCK(CHECK_ONE, CHECK_ONE_REF, CHECK_TRI, CHECK_TRI_REF, CHECK_VAL)

    // A direct write shows through the name.
#define BACK_ONE(id, name)                                                                         \
    rec.name(QStringLiteral(#name "*"));                                                           \
    EXPECT_EQ(rec.TextByName(QStringLiteral(#name)), QStringLiteral(#name "*"));                   \
    EXPECT_TRUE(rec.FlagByName(QStringLiteral(#name "Modified"))) << #name;
#define BACK_TRI(id, name)                                                                         \
    rec.name(QStringLiteral(#name "\r\n*"));                                                       \
    EXPECT_EQ(rec.TextByName(QStringLiteral(#name "2")), QStringLiteral("*"));                     \
    EXPECT_EQ(rec.TextByName(QStringLiteral(#id "CrLf")), rec.id##CrLf());                         \
    EXPECT_TRUE(rec.FlagByName(QStringLiteral(#name "Modified"))) << #name;
#define BACK_VAL(id, name)                                                                         \
    rec.name(QStringLiteral("0,5"));                                                               \
    EXPECT_EQ(rec.TextByName(QStringLiteral(#name)), QStringLiteral("0,5")) << #name;
    VELTO_ATTDOC_TITLE_PAGE(BACK_ONE, BACK_ONE)
    VELTO_ATTDOC_TITLE_BLOCK(BACK_ONE, BACK_ONE, BACK_TRI, BACK_TRI, BACK_VAL)
#undef SET_ONE
#undef SET_ONE_REF
#undef SET_TRI
#undef SET_TRI_REF
#undef SET_VAL
#undef CHECK_ONE
#undef CHECK_ONE_REF
#undef CHECK_TRI
#undef CHECK_TRI_REF
#undef CHECK_VAL
#undef BACK_ONE
#undef BACK_TRI
#undef BACK_VAL
    // clang-format on
}

TEST(AttDocMembers, PublicFieldsByNameAreTheFields)
{
    clsAttDoc rec;
    // clang-format off
#define SET_FIELD(name) rec.SetByName(QStringLiteral(#name), QStringLiteral(#name "="));
#define CHECK_FIELD(name) EXPECT_EQ(rec.name, QStringLiteral(#name "="));
    VELTO_ATTDOC_FIELDS(SET_FIELD)
    VELTO_ATTDOC_FIELDS(CHECK_FIELD)
#undef SET_FIELD
#undef CHECK_FIELD
    // clang-format on
    EXPECT_EQ(rec.Postd3First(), QStringLiteral("mPostd3First="));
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
