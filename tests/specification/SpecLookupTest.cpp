/*
 * Checks three text rules of the specification lookups: which texts count as a unit of material
 * quantity, which documents row a designation refers to, and which heading stands over the items
 * for wiring. Each test runs a table of inputs through one function and prints the failing input.
 * The tests share no state; the row search builds its own documents table first, and its expected
 * results are indexes into that table.
 */
#include "specification/SpecLookup.h"
#include "SpecTestSupport.h"
#include "core/SpecArrays.h"

#include <gtest/gtest.h>

using namespace velto;

// The whole text has to match, case included and without trimming: "м" is a unit, while "М", " мм"
// and "мм2 " are not. Cyrillic and Latin spellings are both listed because they are different
// characters.
TEST(IsUnitTextTest, UnitsOfMaterialQuantities)
{
    const struct {
        const char* text;
        bool unit;
    } cases[] = {
        {"мм", true},  {"м2", true}, {"кг", true},  {"л", true},    {"дал", true},  {"mm", true},
        {"kg", true},  {"м", true},  {"m3", true},  {"см3", true},  {"т", true},    {"г", true},
        {"мг", true},  {"мл", true}, {"hl", true},  {"мкл", true},  {"М", false},   {"мм2 ", false},
        {"шт", false}, {"", false},  {"КГ", false}, {"ммм", false}, {" мм", false}, {"л.", false},
    };
    // The quotes in the failure message make leading and trailing blanks visible.
    for (const auto& c : cases)
        EXPECT_EQ(IsUnitText(u(c.text)), c.unit) << "'" << c.text << "'";
}

TEST(DocRowFindTest, RowOfADesignationByExecutionBaseSuffixAndCode)
{
    DokuArray docs;
    const char* const rows[][4] = {
        // execution, base, suffix, code
        {"", "АБВГ.301127.005", "", "СБ"},     // 0
        {"01", "АБВГ.301127.005", "01", "СБ"}, // 1
        {"01", "АБВГ.301127.005", "", "ВО"},   // 2
        {"", "АБВГ.301127.005", "00", "ПЭ3"},  // 3
        {"00", "АБВГ.301127.005", "02", "Э3"}, // 4
        {"", "АБВГ.301127.005", "", "СБ-ЛУ"},  // 5
    };
    for (const auto& r : rows) {
        // Rows are appended in table order, so the index returned here equals the number noted
        // beside each row above.
        const int e = docs.append();
        docs.at(Doku::TdocId, e) = u("1");
        docs.at(Doku::Execution, e) = u(r[0]);
        docs.at(Doku::Base, e) = u(r[1]);
        docs.at(Doku::Suffix, e) = u(r[2]);
        docs.at(Doku::DocCode, e) = u(r[3]);
    }
    // Several rows can fit one query, and the first is not simply taken. Execution "01" with "-01
    // СБ" fits row 0 through its empty fields, yet row 1, which names both, is expected; with
    // "-03" row 1 drops out and row 0 is the answer. The hyphen in "СБ-ЛУ" belongs to the document
    // code and starts no suffix.
    const struct {
        const char* execution;
        const char* oboz;
        int row;
    } cases[] = {
        {"00", "АБВГ.301127.005 СБ", 0}, // "00" finds an empty execution field
        {"", "АБВГ.301127.005 СБ", 0},
        {"000", "АБВГ.301127.005-07 СБ", 0}, // an empty suffix field matches any suffix
        {"01", "АБВГ.301127.005-01 СБ", 1},
        {"01", "АБВГ.301127.005-03 СБ", 0}, // a row without execution holds for 01 too
        {"01", "АБВГ.301127.005-05 ПЭ3", 3},
        {"02", "АБВГ.301127.005 ВО", -1}, // a row of 01 is no row of 02
        {"01", "АБВГ.301127.005 ВО", 2},
        {"00", "АБВГ.301127.005 ВО", -1},
        {"", "АБВГ.301127.005-05 ПЭ3", 3},  // a suffix field of zeros matches any suffix
        {"00", "АБВГ.301127.005-02 Э3", 4}, // equal execution numbers
        {"00", "АБВГ.301127.005-03 Э3", -1},
        {"", "АБВГ.301127.005 СБ-ЛУ", 5},
        {"", "АБВГ.301127.005 сб", -1}, // case-sensitive
        {"", "АБВГ.301127.006 СБ", -1},
        {"", "АБВГ.301127.005", -1}, // no row without a document code
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocRowFind(docs, u(c.execution), u(c.oboz)), c.row)
            << c.execution << " " << c.oboz;
    // The same query gives row 0 in the filled table, so -1 here comes from the table being empty.
    EXPECT_EQ(DocRowFind(DokuArray(), u("00"), u("АБВГ.301127.005 СБ")), -1);
}

// Only a designation ending exactly in "Э3", with or without a blank before it, gets the fixed
// heading. Lower case or a trailing blank leads to the other form, which repeats the designation
// unchanged, even when it is empty.
TEST(WiringHeadingTest, WiringDiagramOrTheInstallingDocument)
{
    const struct {
        const char* oboz;
        const char* heading;
    } cases[] = {
        {"АБВГ.301127.005Э3", "Устанавливают при электромонтаже"},
        {"АБВГ.301127.005 Э3", "Устанавливают при электромонтаже"},
        {"АБВГ.301127.005 МЭ", "Устанавливают по АБВГ.301127.005 МЭ"},
        {"АБВГ.301127.005 э3", "Устанавливают по АБВГ.301127.005 э3"},
        {"АБВГ.301127.005 Э3 ", "Устанавливают по АБВГ.301127.005 Э3 "},
        {"", "Устанавливают по "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WiringHeading(u(c.oboz)), u(c.heading)) << c.oboz;
}
