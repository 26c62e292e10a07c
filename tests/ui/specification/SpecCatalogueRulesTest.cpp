/*
 * Pins down how catalogue names are stored, recognised as standards, split into list rows and
 * found again. The rules get plain values, and what a documents list or a section lookup would
 * answer is passed in as a function, so the tests open no window or database. Typed text is
 * reduced to a stored form, a stored name is divided into text and document for its row, and a
 * whole name is matched back to a row number. The rest covers icons, the row kept after a list
 * changes, and the fixed catalogue settings and messages.
 */
#include "support/QtText.h"
#include "ui/specification/SpecDataRules.h"

#include <gtest/gtest.h>

namespace rules = velto::specrules;
using rules::Catalogue;

namespace {

// A documents list that knows one standard: the name keeps what stands before it.
QString SplitGost(QString& name)
{
    // The blank on each side makes ГОСТ count only as a separate word with something after it. In
    // "Болт М8х20 ГОСТ 7798-70" the match is at 10, so the document starts at 11 and the name
    // keeps its first 10 characters. The document must be copied out first, because the name is
    // then cut in place.
    const qsizetype at = name.indexOf(u(" ГОСТ "));
    if (at < 0) return QString();
    const QString document = name.mid(at + 1);
    name = name.left(at);
    return document;
}

} // namespace

TEST(SpecCatalogueRules, NameBoxTextIsStoredWithSingleBlanksAndBreaks)
{
    // Runs of blanks shrink to one, blanks beside a break go, and empty lines vanish with the
    // breaks at either end. Input of blanks and breaks alone gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"  Лента  ПЭТ'2 \r\n\r\nбелая ", "Лента ПЭТ'2\r\nбелая"},
        {"Круг   20 ГОСТ 2590-2006", "Круг 20 ГОСТ 2590-2006"},
        {"\r\n\r\n Шайба \r\n \r\n 8 \r\n", "Шайба\r\n8"},
        {"a \r\n\r\n\r\n\r\n b", "a\r\nb"},
        {"Кольцо", "Кольцо"},
        {"   ", ""},
        {" \r\n \r\n ", ""},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(rules::CatalogueStoredText(u(typed)), u(stored)) << typed;
    // The break turns into a blank, otherwise the two words around it would run together.
    EXPECT_EQ(rules::CatalogueOneLine(u("Лента ПЭТ'2\r\nбелая")), u("Лента ПЭТ'2 белая"));
}

TEST(SpecCatalogueRules, StandardLooksAreCyrillicOrLatinWithADigitAfter)
{
    // A number before the word does not count, as "8 ГОСТ" shows, and a line break may stand
    // before the word just as a blank may.
    const std::pair<const char*, bool> cases[] = {
        {"Винт М4х10 ГОСТ 17473-80", true},
        {"Bolt M8 GOST 7798-70", true},
        {"Шайба ГOСT 6402-70", true}, // letters of both alphabets mixed
        {"Шайба пружинная", false},
        {"Лента ГОСТ", false}, // no digit after it
        {"8 ГОСТ", false},
        {"Винт М4\r\nГОСТ 17473-80", true},
    };
    for (const auto& [text, standard] : cases)
        EXPECT_EQ(rules::CatalogueLooksStandard(u(text)), standard) << text;
}

TEST(SpecCatalogueRules, ProductRowsShowTheNameWithoutItsDocument)
{
    const QVector<QStringList> list = {
        {u("3"), QString(), u("Болт М8х20 ГОСТ 7798-70"), u("Болт М8х20\r\nГОСТ 7798-70")},
        {u("9"), QString(), u("Лента ПЭТ белая"), u("Лента ПЭТ белая")},
    };
    // The last column has a break before ГОСТ, where SplitGost would find nothing, so the expected
    // split depends on a one-line name.
    const auto rows = rules::CatalogueListRows(list, u("stan"), SplitGost);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, u("Болт М8х20"));
    EXPECT_EQ(rows[0].document, u("ГОСТ 7798-70"));
    EXPECT_EQ(rows[0].icon, u("stan"));
    EXPECT_EQ(rows[1].text, u("Лента ПЭТ белая"));
    EXPECT_TRUE(rows[1].document.isEmpty());

    // An empty catalogue is a list with one empty row, or none at all.
    EXPECT_TRUE(rules::CatalogueListRows({QStringList(5)}, u("mate"), SplitGost).isEmpty());
    EXPECT_TRUE(rules::CatalogueListRows({}, u("mate"), SplitGost).isEmpty());
}

// The documents list may know a standard's word alone: the document still runs to the end of
// the name, so that the row and its document give the stored name back.
TEST(SpecCatalogueRules, DocumentPartRunsFromTheKnownWordToTheEnd)
{
    // The word is what the documents list knows; document is the expected return value and text
    // the expected output argument.
    struct Case {
        const char* name;
        const char* word;
        const char* document;
        const char* text;
    };
    // The match ignores case, and the result takes the list's spelling: "гост 7798-70" comes back
    // as "ГОСТ 7798-70". With two standards in a name the first one starts the document. A name
    // that begins with the word is not split, as no text would remain before it.
    const Case cases[] = {
        {"Болт М8х20 ГОСТ 7798-70", "ГОСТ", "ГОСТ 7798-70", "Болт М8х20"},
        {"Болт М8х20 ГОСТ 7798-70", "ГОСТ 7798-70", "ГОСТ 7798-70", "Болт М8х20"},
        {"Болт М8х20 гост 7798-70", "ГОСТ", "ГОСТ 7798-70", "Болт М8х20"},
        {"Круг 40 ГОСТ 2590-2006 / 45 ГОСТ 1050-2013", "ГОСТ", "ГОСТ 2590-2006 / 45 ГОСТ 1050-2013",
         "Круг 40"},
        // Not found as the list spells it, or only inside another word: the text stays.
        {"Шайба ГОСТ6402-70", "ГОСТ 6402-70", "ГОСТ 6402-70", "(left)"},
        {"Болт ГОСТ 7798-70", "ОСТ", "ОСТ", "(left)"},
        {"ГОСТ 7798-70", "ГОСТ", "ГОСТ", "(left)"},
        {"Шайба пружинная", "", "", "(left)"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a call that writes to the text without finding the word fails
        // the comparison. The return value is then the word itself.
        QString text = u("(left)");
        EXPECT_EQ(rules::CatalogueDocumentPart(u(c.name), u(c.word), text), u(c.document))
            << c.name;
        EXPECT_EQ(text, u(c.text)) << c.name;
    }
}

TEST(SpecCatalogueRules, DesignationRowsTakeTheSectionIconOnlyWhenTheShapeAgrees)
{
    const QVector<QStringList> list = {
        {u("1"), u("АБВГ.301100.000"), u("Привод"), u("Привод")},
        {u("2"), u("Стенд1"), u("Стенд испытательный"), QString()},
    };
    // Stands in for the lookup of a section by designation: "2" agrees with assembly units, while
    // "9" agrees with neither catalogue tried here.
    const auto sectionOf = [](const QString& oboz) {
        return oboz.startsWith(u("АБВГ")) ? u("2") : u("9");
    };
    const auto units = rules::DesignationListRows(list, Catalogue::Sbor, sectionOf);
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].text, u("АБВГ.301100.000 Привод"));
    EXPECT_EQ(units[0].icon, u("sbor"));
    EXPECT_EQ(units[1].text, u("Стенд1 Стенд испытательный"));
    EXPECT_EQ(units[1].icon, u("othe"));
    // The same designation under parts is no part.
    EXPECT_EQ(rules::DesignationListRows(list, Catalogue::Deta, sectionOf)[0].icon, u("othe"));
}

TEST(SpecCatalogueRules, AddedRowIsFoundByItsWholeName)
{
    const QVector<QPair<QString, QString>> rows = {
        {u("Круг 20"), u("ГОСТ 7417-75")},
        {u("Круг 20"), u("ГОСТ 2590-2006")},
        {u("Лента ПЭТ'2 белая"), QString()},
    };
    // Rows count from one and 0 means not found. Rows 1 and 2 share the text "Круг 20", so only
    // the document can tell them apart.
    EXPECT_EQ(rules::CatalogueRowOfText(rows, u("Круг 20 ГОСТ 2590-2006")), 2);
    EXPECT_EQ(rules::CatalogueRowOfText(rows, u("Круг 20 гост 2590-2006")), 2);
    EXPECT_EQ(rules::CatalogueRowOfText(rows, u("Лента ПЭТ'2\r\nбелая")), 3);
    // A name whose document the list shows apart, found by its text alone.
    EXPECT_EQ(rules::CatalogueRowOfText(rows, u("Круг 20")), 1);
    EXPECT_EQ(rules::CatalogueRowOfText(rows, u("Лист 2")), 0);
    EXPECT_EQ(rules::CatalogueRowOfText({}, u("Лист 2")), 0);
}

TEST(SpecCatalogueRules, KeptRowStaysInsideTheList)
{
    // The arguments are the wanted row and the row count, both in numbering from one; an empty
    // list gives 0, no row.
    EXPECT_EQ(rules::CatalogueKeptRow(3, 5), 3);
    EXPECT_EQ(rules::CatalogueKeptRow(6, 5), 5); // the list grew shorter
    EXPECT_EQ(rules::CatalogueKeptRow(0, 5), 1); // nothing was selected
    EXPECT_EQ(rules::CatalogueKeptRow(2, 0), 0);
}

TEST(SpecCatalogueRules, CataloguesAndTheirTexts)
{
    const rules::CatalogueInfo& stan = rules::CatalogueOf(Catalogue::Stan);
    EXPECT_EQ(stan.table, u("PRCHS"));
    EXPECT_EQ(stan.idField, u("PRCH_ID"));
    EXPECT_EQ(stan.textField, u("PRCH"));
    EXPECT_TRUE(stan.standardOnly);
    EXPECT_FALSE(rules::CatalogueOf(Catalogue::Prch).standardOnly);
    EXPECT_EQ(rules::CatalogueOf(Catalogue::Mate).table, u("MATES"));
    EXPECT_EQ(rules::CatalogueOf(Catalogue::Mate).idField, u("MATE_ID"));
    EXPECT_EQ(rules::CatalogueOf(Catalogue::Deta).table, u("DOCUS"));
    // Parts have no single text field, unlike the product catalogues above.
    EXPECT_TRUE(rules::CatalogueOf(Catalogue::Deta).textField.isEmpty());
    EXPECT_EQ(rules::CatalogueOf(Catalogue::Sbor).title, u("Сборочные единицы"));

    EXPECT_EQ(rules::CatalogueNotForSection(stan.title),
              u("Эта запись не для раздела \"Стандартные изделия\""));
    EXPECT_EQ(rules::CatalogueForSection(stan.title),
              u("Эта запись для раздела \"Стандартные изделия\""));
    // The flag tells a failed change (true) from a failed addition (false).
    EXPECT_EQ(rules::CatalogueNotWritten(true), u("Запись не изменена"));
    EXPECT_EQ(rules::CatalogueNotWritten(false), u("Запись не добавлена"));
    EXPECT_EQ(rules::CatalogueDeleteQuestion(u("Болт М8 ГОСТ 7798-70")),
              u("Удалить запись из базы данных?\r\nБолт М8 ГОСТ 7798-70"));
}
