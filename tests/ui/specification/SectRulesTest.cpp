// The sections dialog's decisions without widgets: the section tree, the node click, the item
// lists and their marks, what a chosen item shows, and the executions tree.

#include "ui/specification/SectRules.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace sr = velto::sect;
using velto::Doku::Count;
namespace Doku = velto::Doku;
namespace Komt = velto::Komt;

namespace {

// A kinds-table row: id, code, name, format, group, order number.
QStringList sectRulesKind(const char* id, const char* code, const char* name, const char* format,
                          const char* group, const char* numb)
{
    // The list has its full width from the start, so the assignments by column stay in range and
    // the columns not set here are empty strings.
    QStringList k(Doku::Count);
    k[Doku::TdocId] = u(id);
    k[Doku::DocCode] = u(code);
    k[Doku::NaimLine] = u(name);
    k[Doku::NaimCrLf] = u(name);
    k[Doku::Format] = u(format);
    k[Doku::Group] = u(group);
    k[Doku::Numb] = u(numb);
    return k;
}

// The tests refer to these kinds by index. There is one kind for each group from 1 to 5, and the
// last, «ВП», has no group, to check what a filter does with it.
QVector<QStringList> sectRulesKinds()
{
    return {sectRulesKind("1", "СБ", "Сборочный чертеж", "A1", "1", "000"),
            sectRulesKind("2", "Э3", "Схема электрическая", "A3", "2", "010"),
            sectRulesKind("3", "ТУ", "Технические условия", "A4", "3", "020"),
            sectRulesKind("4", "РЭ", "Руководство по эксплуатации", "A4", "4", "030"),
            sectRulesKind("5", "РК", "Руководство по ремонту", "A4", "5", "040"),
            sectRulesKind("6", "ВП", "Ведомость покупных", "A4", "", "050")};
}

// A document row of a kind for an execution.
void sectRulesAddDoc(velto::DokuArray& docs, const QStringList& kind, const char* execution,
                     const char* base, const char* suffix, const char* code = nullptr)
{
    // The first append on a new array gives row 0, because the blank row is used up; the tests
    // count on this when they read row 0 after one call.
    const int j = docs.append();
    for (int f = 0; f < Doku::Count; ++f)
        docs.at(f, j) = kind.value(f);
    docs.at(Doku::Execution, j) = u(execution);
    docs.at(Doku::Base, j) = u(base);
    docs.at(Doku::Suffix, j) = u(suffix);
    // The code is replaced last, after the copy of the kind, so a row can be made an approval
    // sheet ("СБ-ЛУ") that shares the kind's other columns, its order number among them.
    if (code) docs.at(Doku::DocCode, j) = u(code);
}

// Has the signature of the text callback that ShownKit takes, and returns the text unchanged.
QString sectRulesNoBreak(const QString& text, const QString&)
{
    return text;
}

velto::ExecutionsTable sectRulesExecutions(const QStringList& numbers, const QString& index)
{
    velto::ExecutionsTable e;
    e.resize(int(numbers.size()));
    for (int i = 0; i < numbers.size(); ++i) {
        e.at(velto::ExecNumber, i) = numbers.at(i);
        e.at(velto::ExecProjIndex, i) = index;
        e.at(velto::ExecBaseOboz, i) = QStringLiteral("АБВГ.301100.000");
    }
    return e;
}

} // namespace

TEST(SectRules, ChoicesAndPictureKeys)
{
    EXPECT_EQ(sr::FormatChoices(),
              (QStringList{u("A4"), u("A3"), u("A2"), u("A1"), u("A0"), u("A4, A3"), u("БЧ")}));
    EXPECT_EQ(sr::UnitChoices().size(), 12);
    EXPECT_EQ(sr::UnitChoices().last(), u("м3"));
    EXPECT_EQ(sr::SuffixChoices(), (QStringList{u("00"), u("01"), u("02"), u("03"), u("04"),
                                                u("05"), u("06"), u("07")}));
    const QStringList& keys = sr::SectImageKeys();
    ASSERT_EQ(keys.size(), 41);
    EXPECT_EQ(keys.first(), u("doku"));
    EXPECT_EQ(keys.at(28), u("komt"));
    EXPECT_EQ(keys.last(), u("lu"));
    // A set drops repeated values, so a size of 41 proves that no key occurs twice.
    EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()).size(), 41u);
}

TEST(SectRules, TheSectionTreeHasItsFiftyNodesWithTheDocumentationGroupsTwice)
{
    const std::vector<sr::SectTreeNode> nodes = sr::SectionTreeNodes(QString());
    ASSERT_EQ(nodes.size(), 50u);
    std::set<QString> keys;
    for (const sr::SectTreeNode& n : nodes) {
        // insert() reports false for a key seen before. The same set then answers whether a parent
        // was already added, which a tree filled in this order depends on.
        EXPECT_TRUE(keys.insert(n.key).second) << n.key.toStdString();
        // Every parent is added before its children.
        if (!n.parent.isEmpty()) EXPECT_TRUE(keys.count(n.parent)) << n.key.toStdString();
        // A picture name that isn't among the image keys would leave the node without its icon.
        EXPECT_TRUE(sr::SectImageKeys().contains(n.picture)) << n.picture.toStdString();
    }
    const auto find = [&](const char* key) {
        for (const sr::SectTreeNode& n : nodes)
            if (n.key == u(key)) return n;
        // An unknown key records a failure and returns an empty node, so the remaining cases are
        // still checked.
        ADD_FAILURE() << key;
        return sr::SectTreeNode{};
    };
    // The documentation groups occur under both top sections, told apart by key. The kits' branch
    // has the key "Комплекты_Комплекты" but the text "Документация", and its text group starts
    // collapsed where the one under "Документация" starts expanded.
    const struct {
        const char* key;
        const char* text;
        const char* picture;
        const char* parent;
        bool expanded;
    } cases[] = {
        {"Документация", "Документация", "doku", "", false},
        {"Документация_Текстовая", "Текстовая", "dokutxt", "Документация", true},
        {"Документация_Экплуатационная", "Экплуатационная", "dokuexp", "Документация_Текстовая",
         false},
        {"Комплекты_Комплекты", "Документация", "doku", "Комплекты", false},
        {"Комплекты_Комплекты_Текстовая", "Текстовая", "dokutxt", "Комплекты_Комплекты", false},
        {"Комплекты_Комплекты_Ремонтная", "Ремонтная", "dokurep", "Комплекты_Комплекты_Текстовая",
         false},
        {"Комплекты_Стандартные изделия_Шпильки", "Шпильки", "sbolt",
         "Комплекты_Стандартные изделия", false},
        {"Комплекты_Материалы_Другие материалы", "Другие материалы", "mateother",
         "Комплекты_Материалы", false},
        {"Комплекты_Материалы_Резина, кожа", "Резина, кожа", "mate", "Комплекты_Материалы", false},
        {"Примечание", "Примечание", "nonote", "", false},
    };
    for (const auto& c : cases) {
        const sr::SectTreeNode n = find(c.key);
        EXPECT_EQ(n.text, u(c.text)) << c.key;
        EXPECT_EQ(n.picture, u(c.picture)) << c.key;
        EXPECT_EQ(n.parent, u(c.parent)) << c.key;
        EXPECT_EQ(n.expanded, c.expanded) << c.key;
    }
    EXPECT_EQ(nodes.back().key, u("Примечание"));
    // The notes node comes last, and its picture depends on the argument: "nonote" for an empty
    // note, "note" when there is text.
    EXPECT_EQ(sr::SectionTreeNodes(u("1 Допуск")).back().picture, u("note"));
}

TEST(SectRules, ANodeClickSwitchesByItsKeyAndPath)
{
    // The format combo gets a blank entry ahead of the seven formats, so that "no format" can be
    // chosen.
    const QStringList formats = QStringList{QString()} + sr::FormatChoices();
    // The last case separates key from path: the key "x" says nothing, so the section «Примечание»
    // is found from the first part of the path, in spite of its capitals, while the note panel
    // stays hidden. "Комплекты_Комплекты" has the approval box but no formats, unlike the drawings
    // node below it.
    const struct {
        const char* key;
        const char* path;
        bool onlySelected;
        const char* section;
        bool buttons, approval, notePanel, formats;
    } cases[] = {
        {"Документация", "Документация", false, "Документация", true, true, false, true},
        {"Документация_Схемы", "Документация\\Схемы", true, "Документация", false, true, false,
         true},
        {"Комплекты_Комплекты_Чертежи", "Комплекты\\Документация\\Чертежи", false, "Комплекты",
         false, true, false, true},
        {"Комплекты_Стандартные изделия_Болты", "Комплекты\\Стандартные изделия\\Болты", false,
         "Комплекты", false, false, false, false},
        {"Комплекты_Комплекты", "Комплекты\\Документация", false, "Комплекты", false, true, false,
         false},
        {"Примечание", "Примечание", false, "Примечание", false, false, true, false},
        {"x", "ПРИМЕЧАНИЕ\\x", false, "Примечание", false, false, false, false},
    };
    for (const auto& c : cases) {
        const sr::SectNodeView v = sr::SectNodeClickView(u(c.key), u(c.path), c.onlySelected);
        EXPECT_EQ(v.section, u(c.section)) << c.key;
        EXPECT_EQ(v.orderButtons, c.buttons) << c.key;
        EXPECT_EQ(v.approvalShown, c.approval) << c.key;
        EXPECT_EQ(v.notePanel, c.notePanel) << c.key;
        EXPECT_EQ(v.formatEnabled, c.formats) << c.key;
        // Where formats are disabled the item list must be empty as well, not merely greyed out.
        EXPECT_EQ(v.formatItems, c.formats ? formats : QStringList()) << c.key;
    }
}

TEST(SectRules, TheDialogIconAndTheGroupFilterOfAKey)
{
    // Each digit of a filter is a group to show: "345" joins the three text groups, "0" stands for
    // all kinds, and an empty filter belongs to nodes that list no documents. Standard products
    // have their own icon, while materials use the one of the kits.
    const struct {
        const char* key;
        const char* icon;
        const char* filter;
    } cases[] = {
        {"Документация", "doku", "0"},
        {"Документация_Чертежи", "doku", "1"},
        {"Документация_Схемы", "doku", "2"},
        {"Документация_Текстовая", "doku", "345"},
        {"Документация_Производственная", "doku", "3"},
        {"Документация_Экплуатационная", "doku", "4"},
        {"Документация_Ремонтная", "doku", "5"},
        {"Комплекты_Комплекты_Чертежи", "komt", "1"},
        {"Комплекты_Стандартные изделия_Гайки", "stan", ""},
        {"Комплекты_Стандартные изделия_Другие", "stan", ""},
        {"Комплекты_Материалы_Другие материалы", "komt", ""},
        {"Примечание", "note", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sr::DialogIconOfKey(u(c.key)), u(c.icon)) << c.key;
        EXPECT_EQ(sr::GroupFilterOfKey(u(c.key)), u(c.filter)) << c.key;
    }
}

TEST(SectRules, DocumentListsByGroupWithMarksOfTheExecution)
{
    const QVector<QStringList> kinds = sectRulesKinds();
    velto::DokuArray docs;
    sectRulesAddDoc(docs, kinds[0], "", "АБВГ.301100.000", "00");   // constant data
    sectRulesAddDoc(docs, kinds[2], "01", "АБВГ.301100.000", "01"); // ТУ of 01
    // Cuts the code out of the row text. In " Э3\tСхема электрическая" the tab is at index 3, so
    // mid(1, 2) gives "Э3".
    const auto codes = [](const std::vector<sr::ListRow>& rows) {
        QStringList out;
        for (const sr::ListRow& r : rows)
            out << r.text.mid(1, r.text.indexOf(u'\t') - 1) + (r.marked ? u("+") : QString());
        return out;
    };
    // Groups 3, 4 and 5 together; the kind without a group under every node.
    EXPECT_EQ(codes(sr::DocListRows(kinds, docs, u("345"), u("01"))),
              (QStringList{u("ТУ+"), u("РЭ"), u("РК"), u("ВП")}));
    // «СБ» is on the list but unmarked for execution 01, because its document is constant data and
    // the execution is compared exactly.
    EXPECT_EQ(codes(sr::DocListRows(kinds, docs, u("1"), u("01"))),
              (QStringList{u("СБ"), u("ВП")}));
    // Constant data: unmarked for an execution, marked for "const".
    EXPECT_EQ(codes(sr::DocListRows(kinds, docs, u("1"), QString())),
              (QStringList{u("СБ+"), u("ВП")}));
    std::vector<sr::ListRow> all = sr::DocListRows(kinds, docs, u("0"), QString());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[1].text, u(" Э3\tСхема электрическая"));
    // data is the row in the kinds table and not the position in the list, so it still points to
    // the right kind after a filter has left rows out.
    EXPECT_EQ(all[1].data, 1);
    // Changes the vector in place. With an empty execution just «СБ» is marked: the document of
    // «ТУ» belongs to 01.
    sr::KeepMarkedOnly(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].data, 0);
    // Nothing marked while the section holds no document.
    for (const sr::ListRow& r : sr::DocListRows(kinds, velto::DokuArray(), u("0"), QString()))
        EXPECT_FALSE(r.marked);
}

TEST(SectRules, KitListsMarkTheKitsOfTheExecutionInTheSpecification)
{
    velto::KomtArray kits;
    // A new array has a blank first row, which must not appear as a nameless kit.
    EXPECT_TRUE(sr::KitListRows(kits, QString()).empty());
    // The three kits cover the cases for a mark: in the specification as constant data, in it for
    // execution 01, and not in it at all, which is an empty Zero column.
    const struct {
        const char* zero;
        const char* execution;
        const char* oboz;
        const char* naim;
    } rows[] = {
        {"0", "", "АБВГ.305000.000", "ЗИП-1"}, {"0", "01", "", "ЗИП"}, {"", "", "", "Ящик"}};
    for (const auto& r : rows) {
        const int j = kits.append();
        kits.at(Komt::Zero, j) = u(r.zero);
        kits.at(Komt::Execution, j) = u(r.execution);
        kits.at(Komt::Oboz, j) = u(r.oboz);
        kits.at(Komt::Naim, j) = u(r.naim);
    }
    const std::vector<sr::ListRow> list = sr::KitListRows(kits, QString());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, u("АБВГ.305000.000 ЗИП-1"));
    // The text is designation, blank, name. Without a designation the blank remains in front, and
    // KitRowForNode has to cope with that.
    EXPECT_EQ(list[1].text, u(" ЗИП"));
    EXPECT_TRUE(list[0].marked);
    EXPECT_FALSE(list[1].marked);
    EXPECT_FALSE(list[2].marked); // not in the specification
    // The same kit that was unmarked for constant data is marked once its own execution is asked
    // for.
    EXPECT_TRUE(sr::KitListRows(kits, u("01"))[1].marked);
}

TEST(SectRules, AChosenDocumentShowsItsRowOrTheKind)
{
    const QVector<QStringList> kinds = sectRulesKinds();
    velto::DokuArray docs;
    // Two rows for execution 01, the document and its approval sheet. The format and note of the
    // first are changed so that they can't be mistaken for the kind's own.
    sectRulesAddDoc(docs, kinds[0], "01", "АБВГ.301100.000", "01");
    docs.at(Doku::Format, 0) = u("A1, A2");
    docs.at(Doku::Note, 0) = u("Примечание длинное");
    sectRulesAddDoc(docs, kinds[0], "01", "АБВГ.301100.000", "01", "СБ-ЛУ");
    // Puts the column in front of the text, which makes visible both that the callback was used
    // and which column it was given: "SP" for names, the mask column for notes.
    const auto marker = [](const QString& text, const QString& column) {
        return column + u(":") + text;
    };

    sr::ShownItem s = sr::ShownDocument(kinds, docs, 0, u("01"), true, u("SP_PRMA"), marker);
    EXPECT_EQ(s.name, u("SP:Сборочный чертеж"));
    // docRow is the document's row in docs, through which a caller can reach the row that is
    // shown.
    EXPECT_EQ(s.docRow, 0);
    EXPECT_EQ(s.base, u("АБВГ.301100.000"));
    EXPECT_EQ(s.suffix, u("01"));
    EXPECT_EQ(s.format, u("A1, A2"));
    EXPECT_EQ(s.note, u("SP_PRMA:Примечание длинное"));
    EXPECT_EQ(s.varNode, u("АБВГ.301100.000-01 СБ_01"));
    // The sheet's node is given beside the document's, so a selection already on the sheet can be
    // told from one that has to move to varNode.
    EXPECT_EQ(s.varNodeUnless, u("АБВГ.301100.000-01 СБ-ЛУ_01"));
    EXPECT_TRUE(s.approval);
    // No grid shown: the note unbroken.
    EXPECT_EQ(sr::ShownDocument(kinds, docs, 0, u("01"), true, QString(), marker).note,
              u("Примечание длинное"));

    // Unmarked: the kind's format, suffix "00", the execution's node.
    s = sr::ShownDocument(kinds, docs, 1, u("02"), false, u("SP_PRMA"), marker);
    EXPECT_EQ(s.format, u("A3"));
    EXPECT_EQ(s.suffix, u("00"));
    EXPECT_TRUE(s.base.isEmpty());
    EXPECT_TRUE(s.note.isEmpty());
    EXPECT_EQ(s.docRow, -1);
    EXPECT_EQ(s.varNode, u("pere_02"));
    EXPECT_FALSE(s.approval);
    // With an empty execution the fallback node is the constant data instead of a "pere_" node.
    EXPECT_EQ(sr::ShownDocument(kinds, docs, 1, QString(), false, QString(), marker).varNode,
              u("const"));

    // Marked by its code but without a row of its order number for the execution: shown as
    // an unmarked one, nothing read outside the rows.
    velto::DokuArray other = docs;
    // Both rows need the foreign number, as the approval sheet shares the number of its document
    // and could otherwise be found in its place.
    other.at(Doku::Numb, 0) = u("999");
    other.at(Doku::Numb, 1) = u("999");
    s = sr::ShownDocument(kinds, other, 0, u("01"), true, u("SP_PRMA"), marker);
    EXPECT_EQ(s.docRow, -1);
    // "A1" is the kind's format; "A1, A2" here would mean that the row had been read after all.
    EXPECT_EQ(s.format, u("A1"));
    EXPECT_EQ(s.suffix, u("00"));
    EXPECT_EQ(s.varNode, u("pere_01"));
}

TEST(SectRules, AChosenKitShowsItsNameFormatAndNote)
{
    velto::KomtArray kits;
    const int j = kits.append();
    kits.at(Komt::Zero, j) = u("0");
    kits.at(Komt::Naim, j) = u("ЗИП");
    kits.at(Komt::Format, j) = u("A4");
    kits.at(Komt::Note, j) = u("В ящике");
    // A kit's note goes through the column SP_PRMB, where a document's note above went through
    // SP_PRMA.
    const sr::ShownItem s = sr::ShownKit(
        kits, 0, u("SP_PRMB"), [](const QString& t, const QString& c) { return c + u(":") + t; });
    EXPECT_EQ(s.name, u("SP:ЗИП"));
    EXPECT_EQ(s.format, u("A4"));
    EXPECT_EQ(s.note, u("SP_PRMB:В ящике"));
    EXPECT_TRUE(s.base.isEmpty());
    EXPECT_TRUE(s.varNode.isEmpty());
    // There is one kit, so row 3 doesn't exist and must give an empty item instead of reading past
    // the end.
    EXPECT_TRUE(sr::ShownKit(kits, 3, QString(), sectRulesNoBreak).name.isEmpty());
}

TEST(SectRules, TheDesignationLineAndTheNoteMask)
{
    const QVector<QStringList> kinds = sectRulesKinds();
    // An empty suffix, or one made up of zeros and dots, adds nothing to the designation, so
    // "00.00" is treated like "00". "01" is added after a hyphen.
    const struct {
        const char* suffix;
        const char* line;
    } cases[] = {
        {"00", "АБВГ.301100.000 СБ Сборочный чертеж"},
        {"", "АБВГ.301100.000 СБ Сборочный чертеж"},
        {"000", "АБВГ.301100.000 СБ Сборочный чертеж"},
        {"00.00", "АБВГ.301100.000 СБ Сборочный чертеж"},
        {"01", "АБВГ.301100.000-01 СБ Сборочный чертеж"},
    };
    for (const auto& c : cases) {
        velto::DokuArray docs;
        sectRulesAddDoc(docs, kinds[0], "", "АБВГ.301100.000", c.suffix);
        EXPECT_EQ(sr::DocObozLine(docs, 0), u(c.line)) << c.suffix;
        // Row numbers on either side of the array give an empty line, so a docRow of -1 can be
        // passed on without a check.
        EXPECT_TRUE(sr::DocObozLine(docs, 1).isEmpty());
        EXPECT_TRUE(sr::DocObozLine(docs, -1).isEmpty());
    }
    // The column follows whichever of the two flags is set. With neither, the empty result makes
    // ShownDocument leave the note as it is.
    EXPECT_EQ(sr::NoteMaskColumn(true, false), u("SP_PRMA"));
    EXPECT_EQ(sr::NoteMaskColumn(false, true), u("SP_PRMB"));
    EXPECT_TRUE(sr::NoteMaskColumn(false, false).isEmpty());
}

TEST(SectRules, DocumentNodePictures)
{
    // The code is looked at before the group: "СБ-ЛУ" and "ту-лу" both give "lu", in either letter
    // case. An empty or unknown group, such as "7", falls back to the drawing picture.
    const struct {
        const char* group;
        const char* code;
        const char* picture;
    } cases[] = {{"1", "СБ", "dokudwg"}, {"2", "Э3", "dokusch"}, {"3", "ТУ", "dokuman"},
                 {"4", "РЭ", "dokuexp"}, {"5", "РК", "dokurep"}, {"", "ВП", "dokudwg"},
                 {"7", "ПЗ", "dokudwg"}, {"1", "СБ-ЛУ", "lu"},   {"3", "ту-лу", "lu"}};
    for (const auto& c : cases)
        EXPECT_EQ(sr::IconByDocGroup(u(c.group), u(c.code)), u(c.picture)) << c.code;
}

TEST(SectRules, OneExecutionHangsEveryDocumentUnderItsProjectIndex)
{
    const QVector<QStringList> kinds = sectRulesKinds();
    velto::DokuArray docs;
    sectRulesAddDoc(docs, kinds[0], "01", "АБВГ.301100.000", "00");
    sectRulesAddDoc(docs, kinds[2], "", "АБВГ.301100.000", "00");
    // Blanks the execution of each document. With a single execution there are no "pere_" nodes,
    // so a document still tied to 01 would have no parent to hang under.
    sr::ClearDocExecutions(docs);
    EXPECT_TRUE(docs.at(Doku::Execution, 0).isEmpty());
    const velto::ExecutionsTable one = sectRulesExecutions({u("")}, u("А12"));
    const std::vector<sr::VarTreeNode> nodes =
        sr::VarTreeNodes(one, sr::kDokuSection, docs, velto::KomtArray());
    // One constant-data node and the two documents; the only execution gets no node of its own.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].key, u("const"));
    // With one execution the root node carries the project index as its text, while its key stays
    // "const", so the parent links don't depend on the text.
    EXPECT_EQ(nodes[0].text, u("А12"));
    EXPECT_EQ(nodes[0].picture, u("doku"));
    EXPECT_TRUE(nodes[0].bold);
    EXPECT_TRUE(nodes[0].expanded);
    for (size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].parent, u("const"));
        // The tag holds the execution number, which is empty for constant data.
        EXPECT_TRUE(nodes[i].tag.isEmpty());
    }
    EXPECT_EQ(nodes[1].key, u("АБВГ.301100.000 СБ_"));
    EXPECT_EQ(nodes[2].picture, u("dokuman"));
    // Without a project index the constant node is named as such.
    EXPECT_EQ(sr::VarTreeNodes(sectRulesExecutions({u("")}, QString()), sr::kNoteSection, docs,
                               velto::KomtArray())
                  .front()
                  .text,
              u("Постоянные данные"));
}

TEST(SectRules, SeveralExecutionsGiveConstantDataAndOneNodeEach)
{
    const QVector<QStringList> kinds = sectRulesKinds();
    velto::DokuArray docs;
    // One constant document, one of execution 02 and its approval sheet. Execution 01 has none,
    // and its node must appear all the same.
    sectRulesAddDoc(docs, kinds[0], "", "АБВГ.301100.000", "00");
    sectRulesAddDoc(docs, kinds[0], "02", "АБВГ.301100.000", "02");
    sectRulesAddDoc(docs, kinds[0], "02", "АБВГ.301100.000", "02", "СБ-ЛУ");
    const velto::ExecutionsTable two = sectRulesExecutions({u("01"), u("02")}, u("АБВ"));
    const std::vector<sr::VarTreeNode> nodes =
        sr::VarTreeNodes(two, sr::kDokuSection, docs, velto::KomtArray());
    // Constant data, two executions and three documents: 1 + 2 + 3.
    ASSERT_EQ(nodes.size(), 6u);
    // The parents come first, then the documents in array order. The key of a document node ends
    // in its execution number, so equal designations in different executions would still have
    // different keys.
    const struct {
        const char *key, *text, *picture, *tag, *parent;
        bool bold, expanded;
    } want[] = {
        {"const", "Постоянные данные", "const", "", "", true, false},
        {"pere_01", "АБВ   исп. 01", "pere", "01", "", true, true},
        {"pere_02", "АБВ   исп. 02", "pere", "02", "", true, true},
        {"АБВГ.301100.000 СБ_", "АБВГ.301100.000 СБ", "dokudwg", "", "const", false, false},
        {"АБВГ.301100.000-02 СБ_02", "АБВГ.301100.000-02 СБ", "dokudwg", "02", "pere_02", false,
         false},
        {"АБВГ.301100.000-02 СБ-ЛУ_02", "АБВГ.301100.000-02 СБ-ЛУ", "lu", "02", "pere_02", false,
         false},
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].key, u(want[i].key)) << i;
        EXPECT_EQ(nodes[i].text, u(want[i].text)) << i;
        EXPECT_EQ(nodes[i].picture, u(want[i].picture)) << i;
        EXPECT_EQ(nodes[i].tag, u(want[i].tag)) << i;
        EXPECT_EQ(nodes[i].parent, u(want[i].parent)) << i;
        EXPECT_EQ(nodes[i].bold, want[i].bold) << i;
        EXPECT_EQ(nodes[i].expanded, want[i].expanded) << i;
    }
    // The notes section shows only the executions; kits hang as documents do.
    EXPECT_EQ(sr::VarTreeNodes(two, sr::kNoteSection, docs, velto::KomtArray()).size(), 3u);
    velto::KomtArray kits;
    // The values go straight into the blank row 0, which becomes a kit once Zero is "0".
    kits.at(Komt::Zero, 0) = u("0");
    kits.at(Komt::Execution, 0) = u("01");
    kits.at(Komt::Naim, 0) = u("ЗИП");
    const std::vector<sr::VarTreeNode> kitNodes =
        sr::VarTreeNodes(two, sr::kKomtSection, docs, kits);
    ASSERT_EQ(kitNodes.size(), 4u);
    // This kit has no designation, so the key is the name, an underscore and the execution,
    // without the leading blank of the list text.
    EXPECT_EQ(kitNodes[3].key, u("ЗИП_01"));
    EXPECT_EQ(kitNodes[3].text, u("ЗИП"));
    EXPECT_EQ(kitNodes[3].picture, u("komt"));
    EXPECT_EQ(kitNodes[3].parent, u("pere_01"));

    // The node to expand follows the chosen execution, and an empty one means constant data. The
    // notes section has nothing hanging under its nodes, so it gets no key.
    EXPECT_EQ(sr::VarExpandKey(sr::kDokuSection, QString()), u("const"));
    EXPECT_EQ(sr::VarExpandKey(sr::kKomtSection, u("02")), u("pere_02"));
    EXPECT_TRUE(sr::VarExpandKey(sr::kNoteSection, u("02")).isEmpty());
}

TEST(SectRules, ARowNodeFindsItsListRow)
{
    const QStringList docRows = {u(" СБ\tСборочный чертеж"), u(" ПЗ\tПояснительная записка"),
                                 u(" Э3\tСхема")};
    // The code is the last word of the node text, and a sheet's "-ЛУ" is ignored, so "СБ-ЛУ" leads
    // to the row of «СБ». The code must match as a whole: "С" gives -1 although «СБ» begins with
    // it.
    const struct {
        const char* node;
        int row;
    } docCases[] = {{"АБВГ.123456.001 СБ-ЛУ", 0},
                    {"АБВГ.123456.001-01 ПЗ", 1},
                    {"А Э3", 2},
                    {"АБВГ.123456.001 ТУ", -1},
                    {"АБВГ.123456.001 С", -1}};
    for (const auto& c : docCases)
        EXPECT_EQ(sr::DocRowForNode(docRows, u(c.node)), c.row) << c.node;

    // Kits «ЗИП-1» and «ЗИП» in that order: each node selects its own row.
    const QStringList kitRows = {u(" ЗИП-1"), u(" ЗИП"), u("АБВГ.305000.000 Укладка")};
    // «ЗИП» is also the beginning of «ЗИП-1», which stands first, so a search for the beginning of
    // a name would stop at row 0 instead of row 1. Letter case is ignored, and "Укладка" is found
    // behind its designation.
    const struct {
        const char* node;
        int row;
    } kitCases[] = {{"ЗИП", 1}, {"ЗИП-1", 0}, {"зип-1", 0}, {"Укладка", 2}, {"Ящик", -1}};
    for (const auto& c : kitCases)
        EXPECT_EQ(sr::KitRowForNode(kitRows, u(c.node)), c.row) << c.node;
}
