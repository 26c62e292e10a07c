// The wiring documents' rules: a documents row's designation, the kinds of wiring document,
// the entries an execution is offered and the records brought to a newly chosen document.

#include "ui/specification/SpecWiringRules.h"
#include "cad/clsOccu.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace velto;

// Documents rows: execution, base, suffix, kind.
DokuArray documents(std::initializer_list<std::array<const char*, 4>> rows)
{
    // append gives the index of the new row, which at takes as its second argument after the
    // column. The type id is the same in every row, as these tests do not depend on it.
    DokuArray d;
    for (const auto& r : rows) {
        const int i = d.append();
        d.at(Doku::TdocId, i) = u("1");
        d.at(Doku::Execution, i) = u(r[0]);
        d.at(Doku::Base, i) = u(r[1]);
        d.at(Doku::Suffix, i) = u(r[2]);
        d.at(Doku::DocCode, i) = u(r[3]);
    }
    return d;
}

} // namespace

// A suffix is joined with a dash unless it is empty or made of zeros: "01" gives "-01", while
// "00", "000" and "" add nothing.
TEST(SpecWiring, TheDesignationOfADocumentsRow)
{
    const DokuArray d = documents({{"", "АБВГ.421411.005", "01", "Э3"},
                                   {"", "АБВГ.421411.005", "00", "Э3"},
                                   {"", "АБВГ.421411.005", "", "МЭ"},
                                   {"", "АБВГ.421411.005", "000", "ТЭ4"}});
    EXPECT_EQ(SpecDocumentOboz(d, 0), u("АБВГ.421411.005-01 Э3"));
    EXPECT_EQ(SpecDocumentOboz(d, 1), u("АБВГ.421411.005 Э3"));
    EXPECT_EQ(SpecDocumentOboz(d, 2), u("АБВГ.421411.005 МЭ"));
    EXPECT_EQ(SpecDocumentOboz(d, 3), u("АБВГ.421411.005 ТЭ4"));
    // Row 4 is one past the last; the answer is an empty string.
    EXPECT_EQ(SpecDocumentOboz(d, 4), QString());

    // An empty setting stands for the default kinds, in this order. A given list is split at
    // commas, its blanks trimmed and the empty piece after the last comma dropped.
    EXPECT_EQ(SpecWiringKinds(QString()).join(u(",")), u("СБ,МЭ,Э3,Э4,ТЭ4,ТБ"));
    EXPECT_EQ(SpecWiringKinds(u(" МЭ , ТЭ4,")), QStringList({u("МЭ"), u("ТЭ4")}));
}

TEST(SpecWiring, AnExecutionIsOfferedItsOwnAndTheCommonDocumentsTheSchematicFirst)
{
    const DokuArray d = documents({{"", "АБВГ.421411.005", "", "СБ"},
                                   {"01", "АБВГ.421411.005", "01", "МЭ"},
                                   {"", "АБВГ.421411.005", "", "ПЗ"},
                                   {"00", "АБВГ.421411.005", "", "ТЭ4"},
                                   {"", "АБВГ.421411.005", "", "Э3"}});
    const QStringList kinds = SpecWiringKinds(QString());
    // For execution "00", row 1 belongs to "01" and ПЗ in row 2 is no wiring kind. Rows 0, 3 and 4
    // remain, and the Э3 row moves to the front under a heading without a designation, giving 4,
    // 0, 3.
    std::vector<SpecWiringEntry> e = SpecWiringEntries(d, u("00"), kinds);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].heading, u("Устанавливают при электромонтаже"));
    EXPECT_EQ(e[0].row, 4);
    EXPECT_EQ(e[1].heading, u("Устанавливают по АБВГ.421411.005 СБ"));
    EXPECT_EQ(e[1].row, 0);
    EXPECT_EQ(e[2].heading, u("Устанавливают по АБВГ.421411.005 ТЭ4"));
    EXPECT_EQ(e[2].row, 3);

    e = SpecWiringEntries(d, u("01"), kinds);
    ASSERT_EQ(e.size(), 3u);
    // Execution "01" gets the common rows 4 and 0, then its own row 1 in place of the ТЭ4 of "00".
    EXPECT_EQ(e[2].heading, u("Устанавливают по АБВГ.421411.005-01 МЭ"));
    EXPECT_TRUE(SpecIsWiringDocument(d, 1, u("01"), kinds));
    EXPECT_FALSE(SpecIsWiringDocument(d, 1, u("00"), kinds));
    EXPECT_FALSE(SpecIsWiringDocument(d, 2, u("00"), kinds));

    // Kinds of the setting only; an empty documents section offers nothing.
    EXPECT_EQ(SpecWiringEntries(d, u("00"), {u("МЭ")}).size(), 0u);
    EXPECT_EQ(SpecWiringEntries(DokuArray(), u("00"), kinds).size(), 0u);
}

TEST(SpecWiring, TheRecordsOfTheExecutionFollowTheNewDocument)
{
    // Index 0 is a blank record, so the added ones are r[1] to r[4].
    OccuRecords r{std::make_shared<clsOccu>()};
    auto add = [&](const char* line, const char* tie, const char* var = "00") {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = u(line);
        o->ObozForWiring = u(tie);
        o->VarNumb = u(var);
        r.push_back(o);
    };
    add("Реле РЭС-10", "А МЭ");
    add("—Реле РЭС-22", "А МЭ");
    add("Резистор С2-33", "");
    add("Реле РЭС-10", "А МЭ", "01");
    // The count covers changed records: r[1] moves to the new document, and r[2], whose line
    // begins with a dash, loses its tie. r[3] had no tie and gets none, and r[4] belongs to
    // execution "01".
    EXPECT_EQ(SpecBringToWiringDocument(r, u("00"), u("А ТЭ4")), 2);
    EXPECT_EQ(r[1]->ObozForWiring, u("А ТЭ4"));
    EXPECT_EQ(r[2]->ObozForWiring, QString());
    EXPECT_EQ(r[3]->ObozForWiring, QString());
    EXPECT_EQ(r[4]->ObozForWiring, u("А МЭ"));
    // Repeating the call changes nothing, so the count is 0.
    EXPECT_EQ(SpecBringToWiringDocument(r, u("00"), u("А ТЭ4")), 0);
}
