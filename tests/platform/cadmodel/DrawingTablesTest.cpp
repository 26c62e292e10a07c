/*
 * Checks the tables, balloons and views of a drawing against the assembly they show. Most
 * parts-list tests start from DrawingOfAssembly: AddPartsList fills a list from the assembly's
 * bill of materials, SetPartsListCell writes an edited cell back to the model, and the new item
 * number then appears in balloons and related lists. The files named in that fixture are never
 * opened; their paths serve to match rows, balloons and components. The custom-table tests work on
 * a bare Sheet or go through a saved file, and the last test follows a model as Application opens
 * and closes it.
 */
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

// Makes a part in memory. Its number and description are what the third and fourth default columns
// of a parts list show.
std::shared_ptr<Document> partNamed(const QString& partNumber, const QString& description)
{
    auto d = Document::create(kPartDocumentObject);
    d->setDesignProperty(kPartNumberPos, partNumber);
    d->setDesignProperty(kDescriptionPos, description);
    return d;
}

// Links the document directly, so no file is read. The path must still be right, because bill of
// materials rows and balloons find a component by it.
std::shared_ptr<Occurrence> occurrenceOf(const QString& name, const QString& file,
                                         const std::shared_ptr<Document>& doc)
{
    auto o = std::make_shared<Occurrence>();
    o->name = name;
    o->referencedFile = file;
    o->document = doc;
    return o;
}

// An assembly of a shaft twice, a phantom holding a bolt, and a virtual grease; a drawing of
// one sheet with a view of it and a balloon on the shaft.
struct DrawingOfAssembly {
    // Members are initialised before the constructor's body runs, so the body can link these
    // documents into the assembly.
    std::shared_ptr<Document> shaft = partNamed(QStringLiteral("АБВ.002"), QStringLiteral("Вал"));
    std::shared_ptr<Document> bolt = partNamed(QStringLiteral("Болт М8"), QStringLiteral("Болт"));
    std::shared_ptr<Document> assembly = Document::create(kAssemblyDocumentObject);
    std::shared_ptr<Document> drawing = Document::create(kDrawingDocumentObject);
    std::shared_ptr<Sheet> sheet;
    std::shared_ptr<DrawingView> view;
    std::shared_ptr<Occurrence> grease;

    DrawingOfAssembly()
    {
        // The value comes first and the property's name second: a column titled Покрытие later
        // shows Хим.Окс. The bolt gets no such property, which gives the empty-cell case.
        shaft->propertySets.Item(4)->Add(QStringLiteral("Хим.Окс"), QStringLiteral("Покрытие"));
        auto phantom = Document::create(kAssemblyDocumentObject);
        // As a phantom, this sub-assembly has no row of its own in the structured view; the bolt
        // inside it appears in its place.
        phantom->componentDefinition->bomStructure = kPhantomBOMStructure;
        phantom->componentDefinition->occurrences.push_back(
            occurrenceOf(QStringLiteral("Болт:1"), QStringLiteral("/p/Болт.ipt"), bolt));
        auto& occs = assembly->componentDefinition->occurrences;
        occs.push_back(occurrenceOf(QStringLiteral("Вал:1"), QStringLiteral("/p/Вал.ipt"), shaft));
        occs.push_back(occurrenceOf(QStringLiteral("Вал:2"), QStringLiteral("/p/Вал.ipt"), shaft));
        occs.push_back(occurrenceOf(QStringLiteral("Крепление:1"),
                                    QStringLiteral("/p/Крепление.iam"), phantom));
        // A virtual component has no file, so code that matches rows by path cannot find it and
        // needs another way.
        grease = assembly->componentDefinition->AddVirtual(QStringLiteral("Смазка"));
        // The virtual component gets property sets of its own, since there is no document behind
        // it to supply a part number.
        grease->virtualDefinition->virtualProperties =
            std::make_shared<PropertySets>(PropertySets::standard());
        grease->virtualDefinition->virtualProperties->Item(3)->Item(kPartNumberPos).value =
            QStringLiteral("Смазка ЦИАТИМ-201");

        sheet = drawing->AddSheet();
        view = std::make_shared<DrawingView>();
        view->name = QStringLiteral("ВИД1");
        // The path and the document are both set, as they would be on a view whose model is
        // loaded.
        view->referencedFile = QStringLiteral("/p/Узел.iam");
        view->document = assembly;
        sheet->drawingViews.push_back(view);
        auto balloon = std::make_shared<Balloon>();
        BalloonValueSet v;
        // No row of this assembly has the number 9, so a balloon that was brought up to date can
        // be told from one that was left alone.
        v.itemNumber = QStringLiteral("9");
        v.referencedFiles << QStringLiteral("/p/Вал.ipt");
        balloon->valueSets.push_back(v);
        sheet->balloons.push_back(balloon);
    }

    // Finds the row of the structured view that lists the given file, or returns a null pointer.
    // The tests use the result without a check, so the file must be one the assembly holds. The
    // pointer leads into the view's own rows, so writing through it changes the model, and it
    // should not be kept while rows may be rebuilt.
    BOMRow* bomRow(const QString& file)
    {
        for (BOMRow& r : assembly->componentDefinition->BOMViewOfType(kStructuredBOMViewType)->rows)
            if (r.componentFiles.contains(file)) return &r;
        return nullptr;
    }
};

// Collects one column from top to bottom. A row too short for the column gives an empty text, not
// an error.
QStringList column(const PartsList& list, int c)
{
    QStringList out;
    for (const PartsListRow& r : list.rows)
        out << r.cells.value(c);
    return out;
}

} // namespace

// Adding a list works even when the structured view is off: the call turns it on and leaves it on,
// so it changes the assembly as well as the drawing.
TEST(PartsLists, RowsComeFromTheStructuredBillOfMaterialsOfTheViewsAssembly)
{
    DrawingOfAssembly d;
    // Guards the check after the call, which would prove nothing if the view were on from the
    // start.
    ASSERT_FALSE(d.assembly->componentDefinition->bom.StructuredViewEnabled);
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {10, 10});

    EXPECT_TRUE(d.assembly->componentDefinition->bom.StructuredViewEnabled);
    ASSERT_EQ(d.sheet->partsLists.size(), 1u);
    EXPECT_EQ(list->columnTitles, defaultPartsListColumns());
    EXPECT_EQ(list->viewName, QStringLiteral("ВИД1"));
    ASSERT_EQ(list->RowCount(), 3); // the phantom is opened: shaft, bolt, grease
    // The cells are item, quantity, part number and description. The two shaft occurrences share a
    // file, so they make one row with quantity 2.
    EXPECT_EQ(list->rows[0].cells,
              (QStringList{"1", "2", QStringLiteral("АБВ.002"), QStringLiteral("Вал")}));
    EXPECT_EQ(list->rows[1].cells,
              (QStringList{"2", "1", QStringLiteral("Болт М8"), QStringLiteral("Болт")}));
    // The row keeps the bolt's path, not that of the sub-assembly that holds it.
    EXPECT_EQ(list->rows[1].referencedFiles, QStringList{QStringLiteral("/p/Болт.ipt")});
    EXPECT_TRUE(list->rows[2].referencedFiles.isEmpty()) << "a virtual component has no file";
    EXPECT_EQ(list->rows[2].cells.value(2), QStringLiteral("Смазка ЦИАТИМ-201"));
}

// With a style in the drawing, its titles replace the default columns. Known titles are matched
// without regard to case, as "item" shows, and any other title is taken as the name of a property
// to look up in the component.
TEST(PartsLists, ColumnsFollowTheFirstStyleAndOtherTitlesNameProperties)
{
    DrawingOfAssembly d;
    d.drawing->partsListStyles.push_back(
        {QStringLiteral("ЕСКД"),
         {QStringLiteral("item"), QStringLiteral("Part Number"), QStringLiteral("Покрытие")}});
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});

    EXPECT_EQ(list->styleName, QStringLiteral("ЕСКД"));
    // The column was titled in small letters and is found in capitals. The ColumnIndex of a custom
    // table, tested further down, does tell them apart.
    EXPECT_EQ(list->ColumnIndex(QStringLiteral("ITEM")), 0);
    EXPECT_EQ(list->rows[0].cells,
              (QStringList{"1", QStringLiteral("АБВ.002"), QStringLiteral("Хим.Окс")}));
    EXPECT_EQ(list->rows[1].cells.value(2), QString()) << "the bolt has no such property";
}

// Three refusals, each with a single thing wrong, and afterwards the sheet must hold no list.
TEST(PartsLists, RefusesAViewOfAnotherSheetOrWithoutAnAssembly)
{
    DrawingOfAssembly d;
    auto other = d.drawing->AddSheet();
    // The view is on the first sheet while the list is asked for on the second.
    EXPECT_THROW(d.drawing->AddPartsList(other, d.view, {0, 0}), rt::Error);
    // A part has no components to list, so a view showing one cannot feed a parts list.
    d.view->document = d.shaft;
    EXPECT_THROW(d.drawing->AddPartsList(d.sheet, d.view, {0, 0}), rt::Error);
    // The assembly is put back first, so that the next refusal can only come from the last
    // argument. That argument chooses the kind of list, the place where kPartsOnly is passed
    // elsewhere, and 1 is not accepted.
    d.view->document = d.assembly;
    EXPECT_THROW(d.drawing->AddPartsList(d.sheet, d.view, {0, 0}, 1), rt::Error);
    EXPECT_TRUE(d.sheet->partsLists.empty());
}

// An edit in the item column goes from the list to the bill of materials row and from there to the
// balloons.
TEST(PartsLists, AnItemCellSetsTheBomNumberAndTheBalloonsShowIt)
{
    DrawingOfAssembly d;
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    // Cleared after the list is added, because building it may itself mark the assembly. The check
    // below then sees the effect of the cell alone.
    d.assembly->dirty = false;
    d.drawing->SetPartsListCell(*list, 0, 0, QStringLiteral("12"));

    EXPECT_EQ(d.bomRow(QStringLiteral("/p/Вал.ipt"))->itemNumber, QStringLiteral("12"));
    // The bolt keeps its 2: giving one row a number does not renumber the others.
    EXPECT_EQ(d.bomRow(QStringLiteral("/p/Болт.ipt"))->itemNumber, QStringLiteral("2"));
    EXPECT_TRUE(d.assembly->dirty);
    // The balloon had 9 and was not refreshed by the test, so the cell's write must have reached
    // it through the shaft's path.
    EXPECT_EQ(d.sheet->balloons[0]->valueSets[0].itemNumber, QStringLiteral("12"));
    // A new list shows the number the bill of materials keeps.
    const auto again = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    // The new list takes 12 from the model and does not count its rows afresh, so the number
    // outlives the list it was typed in.
    EXPECT_EQ(again->rows[0].cells.value(0), QStringLiteral("12"));
}

// Two lists of the structured view must agree after an edit in one of them, while a parts-only
// list of the same assembly stays as it was.
TEST(PartsLists, AnItemCellShowsInTheOtherListsOfTheSameBillOfMaterials)
{
    DrawingOfAssembly d;
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    const auto shown = d.drawing->AddPartsList(d.sheet, d.view, {0, 10});
    // Descending order turns items 1, 2, 3 into 3, 2, 1, which moves the shaft from the first row
    // to the last. An update that went by row index would hit the wrong component.
    shown->Sort(0, false); // the same components in other rows
    const auto partsOnly = d.drawing->AddPartsList(d.sheet, d.view, {0, 20}, kPartsOnly);
    // Taken before the edits, as the state that the parts-only list must still have at the end.
    const QStringList partsOnlyItems = [&] {
        QStringList items;
        for (const auto& row : partsOnly->rows)
            items << row.cells.value(0);
        return items;
    }();

    d.drawing->SetPartsListCell(*list, 0, 0, QStringLiteral("12"));
    // Row 2 is the grease. It has no file, so the other list must recognise it as the same
    // component by some other link.
    d.drawing->SetPartsListCell(*list, 2, 0, QStringLiteral("14"));

    // Rows are told apart by their files because the order differs between the lists. The bolt was
    // not edited and must keep 2.
    for (const auto& row : shown->rows) {
        if (row.referencedFiles.value(0) == QStringLiteral("/p/Вал.ipt"))
            EXPECT_EQ(row.cells.value(0), QStringLiteral("12"));
        else if (row.referencedFiles.isEmpty())
            EXPECT_EQ(row.cells.value(0), QStringLiteral("14")) << "the virtual component";
        else
            EXPECT_EQ(row.cells.value(0), QStringLiteral("2"));
    }
    QStringList items;
    for (const auto& row : partsOnly->rows)
        items << row.cells.value(0);
    EXPECT_EQ(items, partsOnlyItems) << "another bill of materials view numbers on its own";
}

// Part number cells behave differently by row: for a virtual component the text goes into its
// property sets, for a component with a file it stays in the list and the part's own document is
// left unchanged.
TEST(PartsLists, APartNumberCellOfAVirtualRowSetsItsPartNumberOnly)
{
    DrawingOfAssembly d;
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    d.drawing->SetPartsListCell(*list, 2, 2, QStringLiteral("Смазка ЛИТОЛ-24"));
    // Row 0 is the shaft, which has a document. Both its edited cells must show in the list, while
    // the shaft keeps its number and description.
    d.drawing->SetPartsListCell(*list, 0, 2, QStringLiteral("АБВ.999"));
    d.drawing->SetPartsListCell(*list, 0, 3, QStringLiteral("Ось"));

    EXPECT_EQ(d.grease->virtualDefinition->virtualProperties->Item(3)->Item(kPartNumberPos).value,
              QStringLiteral("Смазка ЛИТОЛ-24"));
    EXPECT_EQ(d.shaft->PartNumber(), QStringLiteral("АБВ.002")) << "a file's part is not written";
    EXPECT_EQ(d.shaft->designProperty(kDescriptionPos), QStringLiteral("Вал"));
    EXPECT_EQ(list->rows[0].cells,
              (QStringList{"1", "2", QStringLiteral("АБВ.999"), QStringLiteral("Ось")}));
    // The list has rows 0 to 2 and columns 0 to 3, so these are the first indices past each end.
    // Both are refused, and the list is not extended.
    EXPECT_THROW(d.drawing->SetPartsListCell(*list, 3, 0, "1"), rt::Error);
    EXPECT_THROW(d.drawing->SetPartsListCell(*list, 0, 4, "1"), rt::Error);
}

// Edits must work on a list that holds no pointers to the model, by going from the list's view
// name to the view and from there to its assembly.
TEST(PartsLists, AListReadFromAFileReachesTheModelThroughItsView)
{
    DrawingOfAssembly d;
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    // What a list read back holds: its texts and files, no link to the model.
    list->model.reset();
    // Clearing the definitions as well leaves the row's texts and file paths as the means of
    // finding its component again.
    for (PartsListRow& r : list->rows)
        r.componentDefinitions.clear();

    // The first edit after the links were dropped: the assembly has to be found through the view,
    // then the bolt's row through its path.
    d.drawing->SetPartsListCell(*list, 1, 0, QStringLiteral("8"));
    // The grease has no path to go by, so this checks that a row without a file is found again
    // too.
    d.drawing->SetPartsListCell(*list, 2, 2, QStringLiteral("Смазка ЛИТОЛ-24"));
    // The edit also restores the list's link to its model.
    EXPECT_EQ(list->model, d.assembly);
    EXPECT_EQ(d.bomRow(QStringLiteral("/p/Болт.ipt"))->itemNumber, QStringLiteral("8"));
    EXPECT_EQ(d.grease->virtualDefinition->virtualProperties->Item(3)->Item(kPartNumberPos).value,
              QStringLiteral("Смазка ЛИТОЛ-24"));
}

// Ascending order is numbers by value, then texts: 1, 2, 2, 10, the empty cell, 12а. The letter
// makes 12а a text, and the empty cell is a text that sorts before it. Compared as strings, 10
// would have come before 2.
TEST(PartsLists, SortPutsNumbersByValueBeforeTextsAndKeepsEqualRowsInOrder)
{
    PartsList list;
    list.columnTitles = {QStringLiteral("ITEM"), QStringLiteral("N")};
    // The second column names the rows, so the order of the two equal items, b before d, can be
    // seen.
    for (const auto& [item, n] :
         std::vector<std::pair<QString, QString>>{{"10", "a"},
                                                  {"2", "b"},
                                                  {QStringLiteral("12а"), "c"},
                                                  {"2", "d"},
                                                  {"", "e"},
                                                  {"1", "f"}})
        list.rows.push_back({{item, n}, {}, {}});
    list.Sort(0);
    EXPECT_EQ(column(list, 1), (QStringList{"f", "b", "d", "a", "e", "c"}));
    // Descending order puts the texts first, since the whole order is turned round and not just
    // that of the numbers.
    list.Sort(0, false);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("12а"), "", "10", "2", "2", "1"}));
    // A column that does not exist leaves the rows as they are, so the descending order from the
    // previous call must still stand.
    list.Sort(5); // no such column
    EXPECT_EQ(column(list, 0).first(), QStringLiteral("12а"));
}

namespace {

// The sort as it was first written: each comparison reads both cells as numbers.
void sortComparingCellsEachTime(PartsList& list, int column, bool ascending)
{
    auto isNumber = [](const QString& text, double& value) {
        bool ok = false;
        value = text.trimmed().toDouble(&ok);
        return ok && !text.trimmed().isEmpty();
    };
    // Two numbers compare by value, so 10 and 1e1 are equal. A number goes before a text, and two
    // texts compare by character code, which puts B before a.
    auto cellLess = [&](const QString& a, const QString& b) {
        double x = 0, y = 0;
        const bool na = isNumber(a, x), nb = isNumber(b, y);
        if (na && nb) return x < y;
        if (na != nb) return na;
        return a < b;
    };
    // A row without the column counts as having an empty cell there.
    auto text = [column](const PartsListRow& r) {
        return column < r.cells.size() ? r.cells.at(column) : QString();
    };
    // Descending order swaps the two operands and does not reverse the sorted rows. Equal rows
    // therefore keep their original order in both directions, which reversing would break.
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [&](const PartsListRow& a, const PartsListRow& b) {
                         return ascending ? cellLess(text(a), text(b)) : cellLess(text(b), text(a));
                     });
}

} // namespace

// Sorts equal copies of one list with the plain comparison above and with PartsList::Sort, and
// expects the same rows in the same places. Sort can be made faster as long as this agreement
// holds.
TEST(PartsLists, SortOrdersRowsAsComparingTheCellsAtEachStep)
{
    // Numbers written in several ways, blanks around them, texts, empty cells, short rows, and
    // many equal keys, so that the stable order of equal rows is seen.
    const QStringList cells = {"10",
                               " 2",
                               "2 ",
                               "2.0",
                               "1e1",
                               "-3",
                               "+4",
                               "0x10",
                               "12а",
                               "",
                               " ",
                               "a",
                               "B",
                               "b",
                               "1,5",
                               "1.5",
                               "nan",
                               "inf",
                               QStringLiteral("Болт"),
                               QStringLiteral("болт"),
                               "007",
                               "7"};
    PartsList list;
    list.columnTitles = {QStringLiteral("ITEM"), QStringLiteral("N")};
    // A fixed seed gives the same rows in each run, so a failure can be repeated. The arithmetic
    // is unsigned, where overflow wraps and is well defined.
    unsigned seed = 12345;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        PartsListRow row;
        // About one row in thirteen gets no item cell. Its index then lands in column 0 and column
        // 1 is missing, which makes the short rows. The shifts take higher bits because the low
        // bits of such a generator repeat quickly.
        if ((seed >> 8) % 13 != 0) row.cells << cells.at(int((seed >> 16) % cells.size()));
        // The index makes rows with equal items distinguishable, so a change in their order shows
        // up in the comparison.
        row.cells << QString::number(i);
        list.rows.push_back(row);
    }
    for (const auto& [col, ascending] :
         std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}, {1, false}}) {
        // Both start from the unsorted list, since sorting an already sorted one would hide a
        // difference in the order of equal rows.
        PartsList expected = list, actual = list;
        sortComparingCellsEachTime(expected, col, ascending);
        actual.Sort(col, ascending);
        // Ends the test before the loop if the sizes differ, since the loop indexes both lists
        // with one counter.
        ASSERT_EQ(actual.rows.size(), expected.rows.size());
        for (size_t i = 0; i < actual.rows.size(); ++i)
            EXPECT_EQ(actual.rows[i].cells, expected.rows[i].cells)
                << "column " << col << (ascending ? " up" : " down") << ", row " << i;
    }
}

// The list to delete is recognised by identity: both lists show the same view and rows. Deleting
// it a second time does nothing and must not take the remaining list with it.
TEST(PartsLists, DeleteRemovesOnlyThatList)
{
    DrawingOfAssembly d;
    const auto a = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    const auto b = d.drawing->AddPartsList(d.sheet, d.view, {5, 0});
    d.sheet->DeletePartsList(a);
    ASSERT_EQ(d.sheet->partsLists.size(), 1u);
    EXPECT_EQ(d.sheet->partsLists[0], b);
    d.sheet->DeletePartsList(a);
    EXPECT_EQ(d.sheet->partsLists.size(), 1u);
}

// Balloons take their number from the bill of materials view in force: the model-data view at
// first, the structured view once that is enabled.
TEST(Balloons, ShowTheItemNumbersOfTheBillOfMaterials)
{
    DrawingOfAssembly d;
    auto unknown = std::make_shared<Balloon>();
    BalloonValueSet v;
    v.itemNumber = QStringLiteral("7");
    // This file is not in the assembly, so no row can supply a number and the balloon must keep
    // its 7.
    v.referencedFiles << QStringLiteral("/p/Гайка.ipt");
    unknown->valueSets.push_back(v);
    d.sheet->balloons.push_back(unknown);

    d.drawing->RefreshBalloons(); // the model-data view: the shaft is row 1
    EXPECT_EQ(d.sheet->balloons[0]->valueSets[0].itemNumber, QStringLiteral("1"));
    EXPECT_EQ(unknown->valueSets[0].itemNumber, QStringLiteral("7"));

    // Enabled before the row is changed, so that the refresh reads its numbers from the structured
    // view, where the 5 is written.
    d.assembly->componentDefinition->bom.StructuredViewEnabled = true;
    d.bomRow(QStringLiteral("/p/Вал.ipt"))->itemNumber = QStringLiteral("5");
    // The number was written straight into the row and not through a list cell, so the balloon is
    // brought up to date by an explicit refresh.
    d.drawing->RefreshBalloons();
    EXPECT_EQ(d.sheet->balloons[0]->valueSets[0].itemNumber, QStringLiteral("5"));
}

// Other objects refer to a view by its name, so RenameView has to change those references together
// with the name. A refused rename returns false and changes nothing.
TEST(DrawingViews, NamesAreUniqueAndProjectedViewsFollow)
{
    DrawingOfAssembly d;
    auto projected = std::make_shared<DrawingView>();
    projected->name = QStringLiteral("ВИД2");
    projected->parentView = QStringLiteral("ВИД1");
    // The projected view is put on a second sheet, so both the test for a taken name and the
    // update of the parent's name must reach across sheets.
    d.drawing->AddSheet()->drawingViews.push_back(projected);
    const auto list = d.drawing->AddPartsList(d.sheet, d.view, {0, 0});
    auto note = std::make_shared<DrawingNote>();
    note->attachedView = QStringLiteral("ВИД1");
    // A note can name a view in two fields, and both must follow the rename.
    note->leaderAttachedView = QStringLiteral("ВИД1");
    d.sheet->drawingNotes.push_back(note);

    EXPECT_FALSE(d.drawing->RenameView(*d.view, QStringLiteral("ВИД2"))) << "held on sheet 2";
    EXPECT_FALSE(d.drawing->RenameView(*d.view, QString()));
    EXPECT_EQ(d.view->name, QStringLiteral("ВИД1"));
    // The new name holds blanks, brackets and an equals sign, and it must be taken as it is.
    ASSERT_TRUE(d.drawing->RenameView(*d.view, QStringLiteral("ВИД1 ИСП[Исп.=01]")));
    EXPECT_EQ(projected->parentView, QStringLiteral("ВИД1 ИСП[Исп.=01]"));
    EXPECT_EQ(list->viewName, QStringLiteral("ВИД1 ИСП[Исп.=01]"));
    EXPECT_EQ(d.sheet->ViewNamed(QStringLiteral("ВИД1 ИСП[Исп.=01]")), d.view);
    // A note stays attached to its view.
    EXPECT_EQ(d.sheet->ViewNamed(note->attachedView), d.view);
    EXPECT_EQ(d.sheet->ViewNamed(note->leaderAttachedView), d.view);
}

// Contents fill the table row by row and need not match its size: missing texts become empty, a
// missing width becomes 0, and surplus heights are dropped.
TEST(CustomTables, AddedInOneCallWithContentsWidthsAndHeights)
{
    Sheet sheet;
    const auto t = sheet.AddCustomTable(QStringLiteral("Таблица исполнений"), {5, 6}, 2,
                                        {QStringLiteral("Обозначение"), QStringLiteral("L")},
                                        {"-00", "120", "-01"}, {4.5}, {0.8, 0.9, 1.0});
    ASSERT_EQ(sheet.customTables.size(), 1u);
    EXPECT_EQ(t->ColumnCount(), 2);
    EXPECT_EQ(t->columns[0].width, 4.5);
    EXPECT_EQ(t->columns[1].width, 0);
    // Three texts for four places: the last cell is empty, so both rows still have one text for
    // each column.
    EXPECT_EQ(t->rows, (std::vector<QStringList>{{"-00", "120"}, {"-01", ""}}));
    // Three heights were given for two rows, and 1.0 has no row to belong to.
    EXPECT_EQ(t->rowHeights, (std::vector<double>{0.8, 0.9}));
    EXPECT_EQ(t->ColumnIndex(QStringLiteral("L")), 1);
    // Titles of a custom table are compared with regard to case, and -1 means not found.
    EXPECT_EQ(t->ColumnIndex(QStringLiteral("l")), -1);
    sheet.DeleteCustomTable(t);
    EXPECT_TRUE(sheet.customTables.empty());
}

// Follows one table through a chain of edits. After each step the rows must still have one text
// per column and the heights one entry per row, so every check depends on the calls before it.
TEST(CustomTables, ColumnsAndRowsKeepEveryRowOneTextAColumn)
{
    Sheet sheet;
    const auto t =
        sheet.AddCustomTable("T", {0, 0}, 3, {"A", "C"}, {"a1", "c1", "a2", "c2", "a3", "c3"});
    // AddColumn returns a reference to the new column, so setting the alignment here changes the
    // table itself. The new column goes between A and C, and each row gets an empty text at that
    // place.
    t->AddColumn("B", 1).horizontalAlignment = kAlignTextLeft;
    t->AddColumn("D");
    EXPECT_EQ(t->rows[0], (QStringList{"a1", "", "c1", ""}));
    EXPECT_EQ(t->columns[1].horizontalAlignment, kAlignTextLeft);
    // Removes A with its texts, which leaves the columns B, C and D.
    t->DeleteColumn(0);
    EXPECT_EQ(t->rows[2], (QStringList{"", "c3", ""}));

    // Inserted before the first row. There are three columns now, so the fourth text is dropped.
    t->AddRow(0, {"b0", "c0", "d0", "dropped"}, 1.2);
    EXPECT_EQ(t->rows[0], (QStringList{"b0", "c0", "d0"}));
    // The table was made without heights, so the other three rows are filled up with 0 to keep the
    // list in step with the rows.
    EXPECT_EQ(t->rowHeights, (std::vector<double>{1.2, 0, 0, 0}));
    // The second index is where the row ends up: b0 goes from the top to the bottom of four rows.
    // Its height of 1.2 must travel with it.
    t->MoveRow(0, 3);
    EXPECT_EQ(t->Cell(3, 1), QStringLiteral("c0"));
    EXPECT_EQ(t->rowHeights[3], 1.2);
    // Moving back up to index 1 puts b0 between the first and second of the original rows.
    t->MoveRow(3, 1);
    EXPECT_EQ(t->Cell(1, 0), QStringLiteral("b0"));
    // Deletes the original first row, which leaves b0 on top of the two others; its height entry
    // has to go as well.
    t->DeleteRow(0);
    EXPECT_EQ(t->RowCount(), 3);
    EXPECT_EQ(t->rowHeights.size(), 3u);
    t->SetCell(2, 2, QStringLiteral("d3"));
    EXPECT_EQ(t->Cell(2, 2), QStringLiteral("d3"));

    // The table now has three rows and three columns, so index 3 is the first one refused for
    // reading, deleting and moving. Inserting may also use 3, to append, so those two calls try 5
    // and 4.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { t->Cell(3, 0); }, [&] { t->Cell(0, 3); }, [&] { t->SetCell(-1, 0, "x"); },
             [&] { t->DeleteColumn(3); }, [&] { t->DeleteRow(3); }, [&] { t->MoveRow(0, 3); },
             [&] { t->AddRow(5); }, [&] { t->AddColumn("E", 4); }})
        EXPECT_THROW(call(), rt::Error);
}

// Edits a table before saving, so the file has to hold the state after the edits and not the
// arguments it was created with.
TEST(CustomTables, WhatTheCallsMadeIsWrittenAndReadBack)
{
    QTemporaryDir dir;
    auto drawing = Document::create(kDrawingDocumentObject);
    auto sheet = drawing->AddSheet();
    const auto t = sheet->AddCustomTable(QStringLiteral("Исполнения"), {3, 4}, 1, {"A", "B"},
                                         {"1", "2"}, {2.0, 3.0}, {0.7});
    // The new column goes in front, so A and B move right with their texts and widths: B's 3.0 is
    // expected at index 2, and the row becomes an empty text, 1 and 2.
    t->AddColumn("C", 0).horizontalAlignment = kAlignTextRight;
    t->showTitle = false;
    const QString file = dir.filePath(QStringLiteral("Т.idw"));
    writeDocument(*drawing, file);
    const auto back = readDocument(file)->sheets.at(0)->customTables.at(0);

    EXPECT_EQ(back->title, QStringLiteral("Исполнения"));
    EXPECT_FALSE(back->showTitle);
    EXPECT_EQ(back->position, QPointF(3, 4));
    ASSERT_EQ(back->ColumnCount(), 3);
    EXPECT_EQ(back->columns[0].title, QStringLiteral("C"));
    EXPECT_EQ(back->columns[0].horizontalAlignment, kAlignTextRight);
    EXPECT_EQ(back->columns[2].width, 3.0);
    EXPECT_EQ(back->rows, (std::vector<QStringList>{{"", "1", "2"}}));
    EXPECT_EQ(back->rowHeights, (std::vector<double>{0.7}));
}

// Adding columns must first fill a short row up to the table's width, or its later texts would
// land under the wrong titles.
TEST(CustomTables, ARowStoredShorterThanTheTableReadsEmptyTexts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Т.idw"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({ "format": "velto-cad-document", "version": 2, "type": "drawing",
      "sheets": [ { "name": "Лист:1", "customTables": [ { "title": "Исполнения",
        "columns": [ { "title": "Обозначение" }, { "title": "Масса" } ],
        "rows": [ [ "-01" ], [ "-02", "1,5" ] ] } ] } ] })");
    // Closed before reading, so that the buffered text is on disk.
    f.close();
    const auto table = readDocument(file)->sheets.at(0)->customTables.at(0);

    // The first row grows from -01 to four cells, all empty after the first. In the second, 1,5
    // starts in column 1 and is pushed to column 2 when Код is inserted there, so it stays under
    // Масса.
    table->AddColumn(QStringLiteral("Лит."));
    table->AddColumn(QStringLiteral("Код"), 1);

    EXPECT_EQ(table->rows, (std::vector<QStringList>{{"-01", "", "", ""}, {"-02", "", "1,5", ""}}));
}

// One part in two assemblies may have a different item number in each. A balloon names just the
// part's file, so the assembly has to be taken from the view on its sheet.
TEST(Balloons, AnItemCellLeavesTheBalloonsOfAnotherAssemblysView)
{
    // The shaft in two assemblies, each shown on a sheet of its own with a balloon on it.
    auto shaft = partNamed(QStringLiteral("АБВ.002"), QStringLiteral("Вал"));
    auto drawing = Document::create(kDrawingDocumentObject);
    std::vector<std::shared_ptr<PartsList>> lists;
    std::vector<std::shared_ptr<Balloon>> balloons;
    for (const char* name : {"А", "Б"}) {
        auto assembly = Document::create(kAssemblyDocumentObject);
        // Both assemblies hold the same shaft document under the same path, so neither the path
        // nor the document tells their rows apart.
        assembly->componentDefinition->occurrences.push_back(
            occurrenceOf(QStringLiteral("Вал:1"), QStringLiteral("/p/Вал.ipt"), shaft));
        auto sheet = drawing->AddSheet();
        auto view = std::make_shared<DrawingView>();
        view->name = QString::fromUtf8(name);
        view->referencedFile = QStringLiteral("/p/%1.iam").arg(view->name);
        view->document = assembly;
        sheet->drawingViews.push_back(view);
        auto b = std::make_shared<Balloon>();
        b->valueSets.push_back({QStringLiteral("1"), QString(), {QStringLiteral("/p/Вал.ipt")}});
        sheet->balloons.push_back(b);
        balloons.push_back(b);
        lists.push_back(drawing->AddPartsList(sheet, view, {1, 1}));
    }
    // The second list is edited first and the first one afterwards, so a write that spread too far
    // would replace the 7 with 3.
    drawing->SetPartsListCell(*lists[1], 0, 0, QStringLiteral("7"));
    drawing->SetPartsListCell(*lists[0], 0, 0, QStringLiteral("3"));

    EXPECT_EQ(balloons[0]->valueSets[0].itemNumber, QStringLiteral("3"));
    EXPECT_EQ(balloons[1]->valueSets[0].itemNumber, QStringLiteral("7"));
    // Refreshing the whole drawing goes over both sheets and must give each balloon the number
    // from its own assembly.
    drawing->RefreshBalloons();
    EXPECT_EQ(balloons[1]->valueSets[0].itemNumber, QStringLiteral("7"));
}

// A view and the application share one document object for a model. Whenever that model is closed
// and loaded again, by whatever route, the view must change over to the new object.
TEST(DrawingViews, AViewOfAnOpenedDrawingHoldsTheModelItShows)
{
    QTemporaryDir dir;
    auto assembly = Document::create(kAssemblyDocumentObject);
    const QString asmFile = dir.filePath(QStringLiteral("Узел.iam"));
    writeDocument(*assembly, asmFile);
    auto drawing = Document::create(kDrawingDocumentObject);
    auto view = std::make_shared<DrawingView>();
    view->name = QStringLiteral("ВИД1");
    // The view is given just the path. Its document has to be found when the drawing is opened.
    view->referencedFile = asmFile;
    drawing->AddSheet()->drawingViews.push_back(view);
    const QString drawFile = dir.filePath(QStringLiteral("Узел СБ.idw"));
    writeDocument(*drawing, drawFile);

    Application app;
    const auto opened = app.Open(drawFile);
    const auto shown = opened->sheets.at(0)->drawingViews.at(0)->document;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, app.ItemByName(asmFile));
    // The model was loaded for the drawing's sake and not opened by the user, so it is not
    // visible.
    EXPECT_FALSE(shown->visible);

    // Closed and opened again, the model is the one the view shows.
    app.Close(shown);
    const auto reopened = app.Open(asmFile, false);
    // The variable shown still holds the closed document, so its address cannot be reused and the
    // comparison is meaningful.
    EXPECT_NE(reopened, shown);
    EXPECT_EQ(opened->sheets.at(0)->drawingViews.at(0)->document, reopened);

    // Closed again and read as a component of another opening, it is the one shown as well.
    auto top = Document::create(kAssemblyDocumentObject);
    // The occurrence too holds just a path, so opening the top assembly makes the application load
    // the model.
    auto part = std::make_shared<Occurrence>();
    part->name = QStringLiteral("Узел:1");
    part->referencedFile = asmFile;
    top->componentDefinition->occurrences.push_back(part);
    const QString topFile = dir.filePath(QStringLiteral("Изделие.iam"));
    writeDocument(*top, topFile);
    // Without this the model would still be open, and the new opening could simply share it.
    // Closing it forces a fresh load as a component.
    app.Close(reopened);
    const auto component = app.Open(topFile)->componentDefinition->occurrences.at(0)->document;
    ASSERT_TRUE(component);
    EXPECT_NE(component, reopened);
    // The view follows to the object loaded for the assembly, although neither the drawing nor the
    // model itself was opened again by name.
    EXPECT_EQ(opened->sheets.at(0)->drawingViews.at(0)->document, component);
}
