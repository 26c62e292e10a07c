#include "specification/SpecItemNames.h"

#include "SpecTestSupport.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace velto;

TEST(SplitStandardName, KindSizeAndDocumentFromTheCatalogue)
{
    ContextScope scope;
    ProgramDatabase pd(true);
    LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                         ctx().SelectedStandardPrefixes);
    QString namePart, docPart;
    EXPECT_EQ(SplitStandardName(u("Болт М8-6gx30 ГОСТ 7798-70"), namePart, docPart), u("М8-6gx30"));
    EXPECT_EQ(namePart, u("Болт"));
    EXPECT_EQ(docPart, u("ГОСТ 7798-70"));

    // The catalogue knows only the word "ГОСТ" for this standard: the document keeps its number,
    // else washers of two standards stood under one heading "Шайбы ГОСТ".
    for (const auto& [name, size, doc] :
         {std::tuple{"Шайба 8.65Г ГОСТ 6402-70", "8.65Г", "ГОСТ 6402-70"},
          std::tuple{"Шайба 8 ГОСТ 11371-78", "8", "ГОСТ 11371-78"}}) {
        EXPECT_EQ(SplitStandardName(u(name), namePart, docPart), u(size)) << name;
        EXPECT_EQ(namePart, u("Шайба")) << name;
        EXPECT_EQ(docPart, u(doc)) << name;
    }

    // Without a document the size runs to the end of the name.
    EXPECT_EQ(SplitStandardName(u("Болт М8"), namePart, docPart), u("М8"));
    EXPECT_EQ(namePart, u("Болт"));
    EXPECT_TRUE(docPart.isEmpty());
}

TEST(SplitStandardName, NoPartsWithoutDatabaseOrName)
{
    ContextScope scope;
    QString namePart = u("x"), docPart = u("y");
    EXPECT_TRUE(SplitStandardName(u("Болт М8 ГОСТ 7798-70"), namePart, docPart).isEmpty());
    EXPECT_TRUE(namePart.isEmpty());
    EXPECT_TRUE(docPart.isEmpty());
    ProgramDatabase pd(true);
    EXPECT_TRUE(SplitStandardName(QString(), namePart, docPart).isEmpty());
}

namespace {

struct NameParts {
    QString size, name, doc;
    bool operator==(const NameParts&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const NameParts& p)
    {
        return os << '[' << p.size.toStdString() << "|" << p.name.toStdString() << "|"
                  << p.doc.toStdString() << ']';
    }
};

NameParts splitOf(const QString& name)
{
    NameParts p;
    p.size = SplitStandardName(name, p.name, p.doc);
    return p;
}

} // namespace

TEST(SplitStandardName, KeptSplitsAreTheFreshOnes)
{
    ContextScope scope;
    ProgramDatabase pd(true);
    LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                         ctx().SelectedStandardPrefixes);
    // Names with and without a catalogue's document, by the rules only, unknown kinds, one the
    // rules fail on (reported each time), letter cases and an empty name.
    const QStringList names =
        Texts({"Болт М8-6gx30 ГОСТ 7798-70", "болт М8-6gx30 гост 7798-70", "Шайба 8 ГОСТ 11371-78",
               "Шайба 8.65Г ГОСТ 6402-70", "Болт М8", "Реле РЭС-22 РФ4.500.129 ТУ", "Реле ТУ",
               "Зажимка 5 ГОСТ 1-1", "Болт", "", " Болт М8", "Датчик ДД-10 фирма Альфа"});
    std::vector<NameParts> fresh;
    for (const QString& name : names)
        fresh.push_back(splitOf(name));
    const size_t reported = pd.f.responder.messages().size();
    ASSERT_GT(reported, 0u);
    {
        const StandardNameSplitsKept kept;
        const StandardNameSplitsKept inner; // a second one changes nothing
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < names.size(); ++k)
                EXPECT_EQ(splitOf(names.at(k)), fresh[size_t(k)]);
    }
    EXPECT_EQ(pd.f.responder.messages().size(), 4 * reported);
    for (int k = 0; k < names.size(); ++k)
        EXPECT_EQ(splitOf(names.at(k)), fresh[size_t(k)]);

    // A change of the catalogue's names, of the standard prefixes or of the database object while
    // the splits are kept is seen: each split is then the fresh one of the new state.
    const QString clamp = u("Зажимка 5 ГОСТ 1-1");
    NameParts before, afterNames, afterPrefixes, otherDb;
    auto otherDatabase = [&] {
        const std::shared_ptr<clsDesiDocDB> first = ctx().DesiDocDB;
        ProgramDatabase again(true);
        const NameParts parts = splitOf(clamp);
        ctx().DesiDocDB = first;
        return parts;
    };
    {
        const StandardNameSplitsKept kept;
        before = splitOf(clamp);
        pd.f.exec(
            QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Зажимка 5', 'Зажимки 5')"));
        pd.db->ExtractFromNAIMS();
        afterNames = splitOf(clamp);
        ctx().SelectedStandardPrefixes.clear();
        afterPrefixes = splitOf(clamp);
        otherDb = otherDatabase();
    }
    EXPECT_EQ(before, (NameParts{u("5"), u("Зажимка"), u("ГОСТ 1-1")}));
    EXPECT_EQ(afterNames, (NameParts{QString(), u("Зажимка 5"), u("ГОСТ 1-1")}));
    EXPECT_EQ(afterPrefixes, splitOf(clamp));
    EXPECT_NE(afterPrefixes, afterNames);
    EXPECT_EQ(otherDb, otherDatabase());
    EXPECT_NE(otherDb, afterPrefixes);
}

TEST(NumberAndUnit, NumberBeforeTheFirstBlank)
{
    struct Case {
        const char* text;
        float number;
        const char* unit;
        bool ok;
    } cases[] = {
        {"2,5 кг", 2.5f, "кг", true},
        {"0.25 kg", 0.25f, "kg", true},
        {"12", 0, "", true},
        {" 5 кг", 0, "", true},
        {"", 0, "", true},
        {"abc кг", 0, "", false},
    };
    for (const Case& c : cases) {
        QString unit = u("old");
        bool ok = false;
        EXPECT_FLOAT_EQ(NumberAndUnit(u(c.text), unit, &ok), c.number) << c.text;
        EXPECT_EQ(unit, u(c.unit)) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(QuantityFromBracketText, MarkersInTheirOrder)
{
    ContextScope scope;
    struct Case {
        const char* text;
        const char* quantity;
    } cases[] = {
        {"Лента [L=1,5 м].ipt", "1,5 м"},
        {"Лента [L = 2 м].ipt", "2 м"},
        {"Лист [S=0,5 м2]", "0,5 м2"},
        {"Клей [V = 3 л]", "3 л"},
        {"Лента L=1,5 м.ipt", ""},  // no bracket
        {"Лента [L=1,5 м.ipt", ""}, // no closing bracket after the marker
        {"Лента [1,5 м]", ""},      // no marker
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantityFromBracketText(u(c.text)), u(c.quantity)) << c.text;
}

TEST(IsFromKitOrComposition, EitherPhraseInAnyCase)
{
    EXPECT_TRUE(IsFromKitOrComposition(u("Ключ из комплекта насоса")));
    EXPECT_TRUE(IsFromKitOrComposition(u("Шайба ИЗ СОСТАВА узла")));
    EXPECT_FALSE(IsFromKitOrComposition(u("Шайба из стали")));
}

namespace {

// The phrases looked for by the library's search in any case, as the test was first written.
bool fromKitOrCompositionBySearch(const QString& name)
{
    return name.contains(QStringLiteral("из комплекта"), Qt::CaseInsensitive) ||
           name.contains(QStringLiteral("из состава"), Qt::CaseInsensitive);
}

} // namespace

TEST(IsFromKitOrComposition, SameAsTheSearchInAnyCase)
{
    const QStringList phrases = {u("из комплекта"), u("из состава")};
    // Every character of the basic plane in place of each character of a phrase, inside a name:
    // whatever folds into the phrase's character still finds it, nothing else does.
    for (const QString& phrase : phrases)
        for (qsizetype at = 0; at < phrase.size(); ++at) {
            QString name = u("Ключ ") + phrase + u(" насоса");
            for (char32_t c = 1; c < 0x10000; ++c) {
                name[5 + at] = QChar(char16_t(c));
                ASSERT_EQ(IsFromKitOrComposition(name), fromKitOrCompositionBySearch(name))
                    << phrase.toStdString() << " " << at << " " << unsigned(c);
            }
        }
    // Random names of the phrases' letters in both cases, blanks, look-alike Latin letters and
    // characters outside the basic plane, with a fixed seed.
    const QString letters =
        u("изкомплетасвИЗКОМПЛЕТАСВ  ioakmcтТёЁ") + QString::fromUcs4(U"\U0001F600\U00010400");
    quint32 seed = 82;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int n = 0; n < 20000; ++n) {
        QString name;
        const int size = int(next(30));
        for (int k = 0; k < size; ++k)
            name += letters.at(int(next(quint32(letters.size()))));
        if (next(4) == 0)
            name.insert(int(next(quint32(name.size() + 1))), phrases.at(int(next(2))).toUpper());
        ASSERT_EQ(IsFromKitOrComposition(name), fromKitOrCompositionBySearch(name))
            << name.toStdString();
    }
}
