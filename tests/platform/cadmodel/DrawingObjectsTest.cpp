/*
 * Exercises the objects of a drawing in three ways: calling them in memory, saving a document and
 * reading it back, and reading JSON text written by hand with an earlier version number. The
 * round-trip tests build a Document, pass it through writeDocument and readDocument, and compare
 * what comes back with what was set. The hand-written files cover what the writer does not
 * produce, such as absent keys, malformed cells and the old numbering of justifications. Files
 * live in a QTemporaryDir, which removes them when it goes out of scope, so a test must finish its
 * reads while the directory object is alive.
 */
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

// Runs f and returns the text of the rt::Error it throws, so a test can check that a reason was
// given and not just that something was thrown. An empty result means that nothing was thrown or
// that the error had no description, and the callers count both as a failure. Exceptions of other
// types pass through.
QString refusalOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.description();
    }
    return QString();
}

// Makes a table without rows. The type is set before any AddRow because the tests expect the cells
// of added rows to be hole cells or revision cells according to it.
std::shared_ptr<DrawingTable> tableOf(int type, const QString& title, const QStringList& columns)
{
    auto t = std::make_shared<DrawingTable>();
    t->type = type;
    t->title = title;
    t->columnTitles = columns;
    return t;
}

} // namespace

// Hole and revision tables with cells of both kinds, a parts list's title, a view's label and
// extent and a sheet left out of the count survive a save; a drawing of the previous version reads
// without any of them.
TEST(DrawingObjects, TablesTitlesAndLabelsSurviveASaveAndOlderFilesReadWithout)
{
    QTemporaryDir dir;
    auto d = Document::create(kDrawingDocumentObject);
    auto sheet = d->AddSheet();
    auto holes = tableOf(kHoleTableObject, QStringLiteral("Отверстия"),
                         {QStringLiteral("ОТВ."), QStringLiteral("X")});
    // The cell is given as formatted text. The tags must stay in formattedText after the round
    // trip, while Text() shows them stripped, as plain A1.
    holes->AddRow(
        {QStringLiteral("<StyleOverride Bold='True'>A1</StyleOverride>"), QStringLiteral("10")});
    // Replacing one cell by hand puts a custom cell beside a hole cell in the same row, so the
    // type has to be stored for the cell and cannot be taken from the table.
    holes->rows[0][1] = TableCell{kCustomTableCellObject, QStringLiteral("10,5"), QString()};
    // One text for two columns: the second cell is expected to exist all the same, as an empty
    // hole cell, so that rows[1][1] can be indexed further down.
    holes->AddRow({QStringLiteral("A2")});
    sheet->holeTables.push_back(holes);
    auto revisions =
        tableOf(kRevisionTableObject, QString(), {QStringLiteral("ИЗМ"), QStringLiteral("ДАТА")});
    // The break tag inside the cell is expected back from Text() as a carriage return and line
    // feed: 01.02, CR LF, 2026.
    revisions->AddRow({QStringLiteral("1"), QStringLiteral("01.02<Br/>2026")});
    sheet->revisionTables.push_back(revisions);
    auto list = std::make_shared<PartsList>();
    list->title = QStringLiteral("Перечень");
    list->columnTitles = defaultPartsListColumns();
    sheet->partsLists.push_back(list);
    auto view = std::make_shared<DrawingView>();
    view->name = QStringLiteral("А");
    view->scale = 0.5;
    view->label.visible = true;
    view->label.formattedText = QStringLiteral("<DrawingViewName/> (<DrawingViewScale/>)");
    view->position = QPointF(10, 20);
    view->width = 8;
    view->height = 6;
    sheet->drawingViews.push_back(view);
    // The mark goes on the second sheet while the first stays unmarked, so the checks below would
    // notice a flag kept for the whole document or lost on the way.
    d->AddSheet()->excludeFromCount = true;
    // A view left at its defaults shows that saving does not invent values: it must come back with
    // no width, a hidden label and the plain name tag as the label's text.
    sheet->drawingViews.push_back(std::make_shared<DrawingView>());

    const QString path = dir.filePath(QStringLiteral("Чертеж.idw"));
    writeDocument(*d, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The search runs over the raw bytes, so the key, the single space after the colon and the
    // number must all match what the writer puts out. Raising the version number of the format
    // means changing this line too.
    EXPECT_TRUE(f.readAll().contains("\"version\": 6"));
    auto back = readDocument(path);
    // The reference points into back, which must stay alive for as long as s and the references
    // taken from it are used.
    const Sheet& s = *back->sheets.at(0);
    ASSERT_EQ(s.holeTables.size(), 1u);
    const DrawingTable& h = *s.holeTables[0];
    EXPECT_EQ(h.type, kHoleTableObject);
    EXPECT_EQ(h.title, QStringLiteral("Отверстия"));
    ASSERT_EQ(h.RowCount(), 2);
    EXPECT_EQ(h.rows[0][0].type, kHoleTableCellObject);
    EXPECT_EQ(h.rows[0][0].formattedText,
              QStringLiteral("<StyleOverride Bold='True'>A1</StyleOverride>"));
    EXPECT_EQ(h.rows[0][0].Text(), QStringLiteral("A1"));
    EXPECT_EQ(h.rows[0][1].type, kCustomTableCellObject);
    EXPECT_EQ(h.rows[0][1].Text(), QStringLiteral("10,5"));
    // The cell that was never given a text still takes the kind that belongs to its table.
    EXPECT_EQ(h.rows[1][1].type, kHoleTableCellObject);
    EXPECT_TRUE(h.rows[1][1].Text().isEmpty());
    ASSERT_EQ(s.revisionTables.size(), 1u);
    EXPECT_EQ(s.revisionTables[0]->type, kRevisionTableObject);
    EXPECT_EQ(s.revisionTables[0]->rows[0][1].type, kRevisionTableCellObject);
    EXPECT_EQ(s.revisionTables[0]->rows[0][1].Text(), QStringLiteral("01.02\r\n2026"));
    EXPECT_EQ(s.partsLists.at(0)->title, QStringLiteral("Перечень"));
    ASSERT_EQ(s.drawingViews.size(), 2u);
    EXPECT_TRUE(s.drawingViews[0]->label.visible);
    // The name tag gives А and the scale tag turns 0.5 into 1:2, so the label is made from the
    // view's values when it is asked for.
    EXPECT_EQ(s.drawingViews[0]->LabelText(), QStringLiteral("А (1:2)"));
    // The position is the centre of the view and y grows upwards: Left is 10 - 8/2 = 6 and Top is
    // 20 + 6/2 = 23.
    EXPECT_DOUBLE_EQ(s.drawingViews[0]->Left(), 6);
    EXPECT_DOUBLE_EQ(s.drawingViews[0]->Top(), 23);
    EXPECT_DOUBLE_EQ(s.drawingViews[1]->width, 0);
    EXPECT_FALSE(s.excludeFromCount);
    EXPECT_TRUE(back->sheets.at(1)->excludeFromCount);
    EXPECT_FALSE(s.drawingViews[1]->label.visible);
    EXPECT_EQ(s.drawingViews[1]->label.formattedText, QStringLiteral("<DrawingViewName/>"));
    // Painting the sheet draws the new objects without failing.
    EXPECT_FALSE(RenderSheetImage(*back, 0).isNull());

    // A version-3 drawing: no hole or revision tables, untitled lists, hidden labels.
    const QString old = dir.filePath(QStringLiteral("Старый.idw"));
    // Rows come in two shapes here: an object with "cells" in a parts list and a bare array in a
    // custom table. The keys for the label, the view's size and the list's title are absent on
    // purpose, so the checks below see the defaults.
    testing_support::writeFile(
        old,
        R"({"format":"velto-cad-document","version":3,"type":"drawing","sheets":[{"name":"Лист",
                 "views":[{"name":"Б","scale":2}],
                 "partsLists":[{"view":"Б","columns":["ITEM"],"rows":[{"cells":["1"]}]}],
                 "customTables":[{"title":"Т","columns":[{"title":"К"}],"rows":[["а"]]}]}]})");
    auto three = readDocument(old);
    const Sheet& o = *three->sheets.at(0);
    EXPECT_TRUE(o.holeTables.empty());
    EXPECT_TRUE(o.revisionTables.empty());
    EXPECT_TRUE(o.partsLists.at(0)->title.isEmpty());
    EXPECT_FALSE(o.drawingViews.at(0)->label.visible);
    EXPECT_DOUBLE_EQ(o.drawingViews.at(0)->height, 0);
    EXPECT_FALSE(o.excludeFromCount);
    // The text of a label can be asked for even while the label is hidden; visibility does not
    // empty it.
    EXPECT_EQ(o.drawingViews.at(0)->LabelText(), QStringLiteral("Б"));
    EXPECT_EQ(o.customTables.at(0)->Cell(0, 0), QStringLiteral("а"));

    // A cell type outside the cell kinds, or a cell that is neither text nor object, is refused.
    const QString bad = dir.filePath(QStringLiteral("Плохой.idw"));
    // Both wrong cells are spliced into the same otherwise valid file, so the cell is what the
    // refusal must be about. The first is an object with a type outside the cell kinds, the second
    // a bare number.
    for (const char* cell : {R"({"type":5})", "7"}) {
        testing_support::writeFile(
            bad, QByteArray(R"({"format":"velto-cad-document","version":4,"type":"drawing",
                 "sheets":[{"name":"Лист","holeTables":[{"columns":["A"],"rows":[[)") +
                     cell + "]]}]}]}");
        // A refusal without a description would fail here as well, since refusalOf then returns an
        // empty text. The cell is printed to tell the two rounds apart.
        EXPECT_FALSE(refusalOf([&] { readDocument(bad); }).isEmpty()) << cell;
    }
}

// Runs a table of formatted labels through LabelText, then checks ViewScaleText by itself.
// Reductions are written as 1:n and enlargements as n:1, with a decimal comma.
TEST(DrawingObjects, ViewLabelsShowTheViewsNameAndScale)
{
    // Scale 0.4 is 1/2.5 and reads 1:2,5, while 2.5 reads 2,5:1. Style tags vanish from the shown
    // text, a break becomes CR LF, and an empty format stays empty instead of falling back to the
    // view's name.
    struct {
        double scale;
        const char* formatted;
        const char* shown;
    } cases[] = {
        {1, "<DrawingViewName/>", "А-А"},
        {0.5, "<DrawingViewName/> (<DrawingViewScale/>)", "А-А (1:2)"},
        {2, "<StyleOverride Underline='True'><DrawingViewName/></StyleOverride>", "А-А"},
        {0.4, "М<DrawingViewScale/>", "М1:2,5"},
        {2.5, "<DrawingViewScale/><Br/>вид", "2,5:1\r\nвид"},
        {1, "", ""},
    };
    for (const auto& c : cases) {
        DrawingView v;
        v.name = QStringLiteral("А-А");
        v.scale = c.scale;
        // The table holds narrow strings with Cyrillic letters, so they are decoded as UTF-8
        // before the comparison.
        v.label.formattedText = QString::fromUtf8(c.formatted);
        EXPECT_EQ(v.LabelText(), QString::fromUtf8(c.shown)) << c.formatted;
    }
    EXPECT_EQ(ViewScaleText(1), QStringLiteral("1:1"));
    EXPECT_EQ(ViewScaleText(0.1), QStringLiteral("1:10"));
    // Zero has no ratio to show, so the result is an empty text and not a quotient by zero.
    EXPECT_EQ(ViewScaleText(0), QString());
}

// Writing the formatted text of a sketch's box needs the sketch open for editing; a refused
// write leaves the box as it was. A placed symbol sets the text of its prompted boxes only.
TEST(DrawingObjects, FormattedWritesNeedAnOpenSketchAndSymbolsSetOnlyPromptedTexts)
{
    Sketch sk;
    sk.name = QStringLiteral("Эскиз1");
    auto box = std::make_shared<TextBox>();
    // The plain and the formatted text start out equal, so a write that changed just one of the
    // two would show in the checks.
    box->text = QStringLiteral("Сталь");
    box->formattedText = QStringLiteral("Сталь");
    sk.textBoxes.push_back(box);
    const QString bold =
        QStringLiteral("<StyleOverride Bold='True'>Сталь 45</StyleOverride><Br/>ГОСТ");
    // The sketch has not been opened with Edit() yet, so the call must throw before it touches the
    // box.
    EXPECT_THROW(sk.SetTextBoxFormattedText(*box, bold), rt::Error);
    EXPECT_EQ(box->formattedText, QStringLiteral("Сталь"));
    sk.Edit();
    // This box was never added to the sketch. It is tried after Edit(), so that the refusal can
    // only come from the box not belonging there.
    TextBox foreign;
    EXPECT_THROW(sk.SetTextBoxFormattedText(foreign, bold), rt::Error);
    sk.SetTextBoxFormattedText(*box, bold);
    EXPECT_EQ(box->formattedText, bold);
    // One write sets both fields: the plain text follows from the formatted one by dropping the
    // style tags and turning the break into CR LF. The two would disagree if a caller assigned
    // formattedText directly.
    EXPECT_EQ(box->text, QStringLiteral("Сталь 45\r\nГОСТ"));

    SketchDefinition def;
    // The unprompted box sits between two prompted ones, so the index of a box and the index of
    // its prompt differ from the third box on.
    for (const char* text : {"<Prompt>A</Prompt>", "Шероховатость", "<Prompt>B</Prompt>"}) {
        def.sketch.textBoxes.push_back(std::make_shared<TextBox>());
        def.sketch.textBoxes.back()->formattedText = QString::fromUtf8(text);
    }
    SketchedSymbol sym;
    EXPECT_TRUE(sym.SetPromptResultText(def, *def.sketch.textBoxes[2], QStringLiteral("Ra 3,2")));
    // Box 2 is the second prompted box, so its text goes to slot 1. Slot 0 is filled with an empty
    // string, because promptStrings is matched to the prompted boxes by position.
    EXPECT_EQ(sym.promptStrings, (QStringList{QString(), QStringLiteral("Ra 3,2")}));
    EXPECT_EQ(SketchedSymbolResultText(def, sym, *def.sketch.textBoxes[2]),
              QStringLiteral("Ra 3,2"));
    // A box without a prompt is answered with false, not an exception, and the list of prompt
    // strings keeps its length.
    EXPECT_FALSE(sym.SetPromptResultText(def, *def.sketch.textBoxes[1], QStringLiteral("x")));
    EXPECT_EQ(sym.promptStrings.size(), 2);
}

// Every selection kind of a drawing resolves to its object with its type; entries without a
// kind, or naming nothing, are empty.
TEST(DrawingObjects, SelectionEntriesResolveToTheirObjectsAndTypes)
{
    auto d = Document::create(kDrawingDocumentObject);
    auto s1 = d->AddSheet();
    auto s2 = d->AddSheet();
    // The index counts from 0, so this activates s2. The sheet numbers of selection entries count
    // from 1, with 0 standing for the active sheet.
    d->ActivateSheet(1);
    auto leader = std::make_shared<DrawingNote>();
    auto general = std::make_shared<DrawingNote>();
    general->type = kGeneralNoteObject;
    // The general note comes first and the leader note second. Notes of both kinds share one list
    // and one numbering, so entry "2" must give the leader note.
    s1->drawingNotes = {general, leader};
    s1->balloons.push_back(std::make_shared<Balloon>());
    auto dim = std::make_shared<Dimension>();
    // The expected type for this entry is the dimension's own type, which shows that a kind such
    // as "dimension" does not map to one fixed number.
    dim->type = kRadiusDimensionObject;
    s1->dimensions.push_back(dim);
    s1->sketchedSymbols.push_back(std::make_shared<SketchedSymbol>());
    s1->partsLists.push_back(std::make_shared<PartsList>());
    s1->customTables.push_back(std::make_shared<CustomTable>());
    s1->holeTables.push_back(tableOf(kHoleTableObject, QString(), {}));
    s1->revisionTables.push_back(tableOf(kRevisionTableObject, QString(), {}));
    s1->titleBlock = std::make_shared<TitleBlock>();
    auto view = std::make_shared<DrawingView>();
    view->name = QStringLiteral("ВИД1");
    auto viewSketch = std::make_shared<Sketch>();
    // Three sketches share this name: one on the view, one on the first sheet and one on the
    // second. The name alone cannot choose between them, so the sheet number and the view's name
    // have to.
    viewSketch->name = QStringLiteral("Э");
    view->sketches.push_back(viewSketch);
    s1->drawingViews.push_back(view);
    auto sheetSketch = std::make_shared<Sketch>();
    sheetSketch->name = QStringLiteral("Э");
    s1->sketches.push_back(sheetSketch);
    auto activeSketch = std::make_shared<Sketch>();
    activeSketch->name = QStringLiteral("Э");
    s2->sketches.push_back(activeSketch);

    // In name, most kinds carry a position counted from 1, views and sketches their name, and the
    // title block nothing. The field view is set for a sketch that lies on a view. An expected
    // type of 0 stands for an empty result.
    struct {
        const char* kind;
        int sheet;
        const char* name;
        const char* view;
        int type;
    } cases[] = {
        {"note", 1, "2", "", kSelectedLeaderNoteObject},
        {"note", 1, "1", "", kGeneralNoteObject},
        {"balloon", 1, "1", "", kBalloonObject},
        {"dimension", 1, "1", "", kRadiusDimensionObject},
        {"sketchedSymbol", 1, "1", "", kSketchedSymbolObject},
        {"partsList", 1, "1", "", kPartsListObject},
        {"customTable", 1, "1", "", kCustomTableObject},
        {"holeTable", 1, "1", "", kHoleTableObject},
        {"revisionTable", 1, "1", "", kRevisionTableObject},
        {"titleBlock", 1, "", "", kTitleBlockObject},
        {"view", 1, "ВИД1", "", kDrawingViewObject},
        {"viewLabel", 1, "ВИД1", "", kDrawingViewLabelObject},
        {"sketch", 1, "Э", "", kDrawingSketchObject},
        {"sketch", 1, "Э", "ВИД1", kDrawingSketchObject},
        {"sketch", 0, "Э", "", kDrawingSketchObject}, // the active sheet
        // Empty: no kind, a number past the list, a missing name, view or sheet, a kind of
        // something a drawing does not hold, no title block on the sheet.
        {"", 1, "1", "", 0},
        {"balloon", 1, "2", "", 0},
        {"note", 1, "x", "", 0},
        {"viewLabel", 1, "ВИД2", "", 0},
        {"sketch", 1, "Э", "ВИД2", 0},
        {"balloon", 3, "1", "", 0},
        {"occurrence", 1, "Вал:1", "", 0},
        {"titleBlock", 2, "", "", 0},
    };
    for (const auto& c : cases) {
        const SelectedObject entry{QString::fromUtf8(c.kind), c.sheet, QString::fromUtf8(c.name),
                                   QString::fromUtf8(c.view)};
        const SelectedItem item = ResolveSelected(*d, entry);
        // Names the entry in the message of a failing check, since all entries pass through the
        // same lines.
        SCOPED_TRACE(std::string(c.kind) + " " + c.name + " " + c.view);
        EXPECT_EQ(item.Type, c.type);
        EXPECT_EQ(item.empty(), c.type == 0);
        if (item.empty()) {
            // The sheet must be empty too, even where the entry named an existing one, as with
            // balloon 2 on sheet 1. A caller can therefore not mistake a half-resolved entry for a
            // hit.
            EXPECT_FALSE(item.sheet);
            continue;
        }
        EXPECT_EQ(item.sheet, c.sheet == 0 ? s2 : s1);
    }
    const SelectedObject onView{QStringLiteral("sketch"), 1, QStringLiteral("Э"),
                                QStringLiteral("ВИД1")};
    // With the view named, the sketch of that view is found and the same-named one on the sheet is
    // passed over; its parent is the view.
    const SelectedItem a = ResolveSelected(*d, onView);
    EXPECT_EQ(a.sketch, viewSketch);
    EXPECT_EQ(a.view, view);
    EXPECT_EQ(a.ParentType(), kDrawingViewObject);
    // Leaving out the view makes it an empty string, which selects the sheet's own sketch and
    // makes the sheet its parent.
    const SelectedItem b = ResolveSelected(*d, {QStringLiteral("sketch"), 1, QStringLiteral("Э")});
    EXPECT_EQ(b.sketch, sheetSketch);
    EXPECT_EQ(b.ParentType(), kSheetObject);
    EXPECT_EQ(ResolveSelected(*d, {QStringLiteral("note"), 1, QStringLiteral("2")}).note, leader);
    EXPECT_EQ(ResolveSelected(*d, {QStringLiteral("viewLabel"), 1, QStringLiteral("ВИД1")}).view,
              view);

    // The session keeps a sketch entry's view.
    QTemporaryDir dir;
    Application app;
    // Set before saveSession so that the session is written into the temporary directory.
    app.sessionFile = dir.filePath(QStringLiteral("session.json"));
    // One entry with a view and one without, so that both the kept value and the empty default are
    // checked after loading.
    app.selection = {onView, {QStringLiteral("note"), 1, QStringLiteral("2")}};
    app.saveSession();
    auto loaded = Application::load(app.sessionFile);
    ASSERT_EQ(loaded->selection.size(), 2u);
    EXPECT_EQ(loaded->selection[0].view, QStringLiteral("ВИД1"));
    EXPECT_TRUE(loaded->selection[1].view.isEmpty());
}

// Symbol definitions: copied into a drawing (a same-named one replaced only when asked),
// deleted only while no symbol on any sheet uses them.
TEST(DrawingObjects, SymbolDefinitionsAreCopiedAndDeletedOnlyWhenUnused)
{
    // The source needs no sheet, since definitions are held by the document and not by a sheet.
    auto source = Document::create(kDrawingDocumentObject);
    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("Клеймо Восток");
    def->sketch.textBoxes.push_back(std::make_shared<TextBox>());
    source->sketchedSymbolDefinitions.push_back(def);

    auto target = Document::create(kDrawingDocumentObject);
    target->AddSheet();
    target->AddSheet();
    // The last argument says whether a definition of the same name may be replaced. The target has
    // none yet, so false still copies.
    auto copy = source->CopySketchedSymbolDefinitionTo(def->name, *target, false);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, def);
    EXPECT_NE(copy->sketch.textBoxes[0], def->sketch.textBoxes[0]); // a copy of its own
    EXPECT_EQ(target->SketchedSymbolDefinition(def->name), copy);
    // With the name taken and no leave to replace, the call returns the definition already in the
    // target, not a null pointer or a second copy.
    EXPECT_EQ(source->CopySketchedSymbolDefinitionTo(def->name, *target, false), copy);
    // Replacing gives a new object in place of the old one, so the count stays at 1. Whoever still
    // holds copy now holds a definition that the drawing no longer uses.
    auto replaced = source->CopySketchedSymbolDefinitionTo(def->name, *target, true);
    EXPECT_NE(replaced, copy);
    EXPECT_EQ(target->sketchedSymbolDefinitions.size(), 1u);
    EXPECT_THROW(source->CopySketchedSymbolDefinitionTo(QStringLiteral("нет"), *target, true),
                 rt::Error);

    // A placed symbol refers to its definition by name. It is put on the second sheet so that the
    // check for use has to look beyond the first.
    auto symbol = std::make_shared<SketchedSymbol>();
    symbol->definitionName = def->name;
    target->sheets[1]->sketchedSymbols.push_back(symbol);
    EXPECT_TRUE(target->SketchedSymbolDefinitionInUse(def->name));
    EXPECT_THROW(target->DeleteSketchedSymbolDefinition(def->name), rt::Error);
    // Once the last symbol is gone, the same call that threw above must succeed.
    target->sheets[1]->sketchedSymbols.clear();
    EXPECT_FALSE(target->SketchedSymbolDefinitionInUse(def->name));
    target->DeleteSketchedSymbolDefinition(def->name);
    EXPECT_FALSE(target->SketchedSymbolDefinition(def->name));
    // Deleting a name that is no longer there is refused with an error and not passed over in
    // silence.
    EXPECT_THROW(target->DeleteSketchedSymbolDefinition(def->name), rt::Error);
}

// Places two symbols through AddSketchedSymbol, one with a leader and one turned and enlarged,
// then follows them through a save. In between it checks that refused placements add nothing to
// the sheet.
TEST(DrawingObjects, PlacedSymbolsKeepTheirLeaderTurnScaleNameAndPrompts)
{
    QTemporaryDir dir;
    auto d = Document::create(kDrawingDocumentObject);
    auto sheet = d->AddSheet();
    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("Клеймо Восток");
    // Two of the three texts are prompts, so a symbol of this definition carries two prompt
    // strings, whatever number the caller passes.
    for (const char* f : {"<Prompt>Номер</Prompt>", "Клеймо", "<Prompt>Цех</Prompt>"}) {
        auto t = std::make_shared<TextBox>();
        t->formattedText = QString::fromUtf8(f);
        t->text = ShownOfFormattedText(t->formattedText);
        def->sketch.textBoxes.push_back(t);
    }
    d->sketchedSymbolDefinitions.push_back(def);

    // Prompt strings are fitted to the prompted boxes: missing ones empty, extra ones dropped.
    auto y = sheet->AddSketchedSymbol(def, QPointF(20, 14.85), true, 0, 1, {QStringLiteral("7")});
    EXPECT_EQ(y->promptStrings, QStringList({QStringLiteral("7"), QString()}));
    // A symbol placed with a leader starts with a single leader point, at its own position.
    ASSERT_EQ(y->leaderPoints.size(), 1u);
    EXPECT_EQ(y->leaderPoints[0], QPointF(20, 14.85));
    // While the symbol has no name of its own, the definition's name is displayed.
    EXPECT_EQ(y->DisplayName(), def->name);
    y->name = QStringLiteral("Клеймо Восток [Ш1]");
    auto z =
        sheet->AddSketchedSymbol(def, QPointF(3, 4), false, M_PI / 2, 2,
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_EQ(z->promptStrings.size(), 2);
    EXPECT_TRUE(z->leaderPoints.empty());
    // The point is scaled, turned and then moved: (1, 0) doubled is (2, 0), a quarter turn makes
    // it (0, 2), and adding the position (3, 4) gives (3, 6). The angle is in radians, and the
    // cosine of M_PI / 2 is not exactly zero, hence the tolerance.
    const QPointF turned = z->SheetPoint(QPointF(1, 0));
    EXPECT_NEAR(turned.x(), 3, 1e-9);
    EXPECT_NEAR(turned.y(), 6, 1e-9);
    EXPECT_TRUE(d->SketchedSymbolDefinitionInUse(def->name));

    // Refusals: a definition of another drawing, a scale that is not positive, a loose sheet.
    auto foreign = def->clone();
    // Made directly and not through AddSheet, so it belongs to no drawing.
    Sheet loose;
    d->sketchedSymbolDefinitions.push_back(foreign);
    // A fresh clone has the name and contents of def and is refused all the same, so a definition
    // counts as the drawing's own by being the same object, not by its name.
    const struct {
        const char* what;
        std::function<void()> call;
    } refused[] = {
        {"foreign definition", [&] { sheet->AddSketchedSymbol(def->clone(), {}, false); }},
        {"null definition", [&] { sheet->AddSketchedSymbol(nullptr, {}, false); }},
        {"zero scale", [&] { sheet->AddSketchedSymbol(def, {}, false, 0, 0); }},
        {"negative scale", [&] { sheet->AddSketchedSymbol(def, {}, false, 0, -1); }},
        {"loose sheet", [&] { loose.AddSketchedSymbol(def, {}, false); }},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(refusalOf(c.call).isEmpty()) << c.what;
    // The count is still the two symbols placed above, so a refusal leaves no half-made symbol
    // behind.
    EXPECT_EQ(sheet->sketchedSymbols.size(), 2u);

    const QString path = dir.filePath(QStringLiteral("Символы.idw"));
    writeDocument(*d, path);
    auto back = readDocument(path);
    const auto& ys = back->sheets.at(0)->sketchedSymbols;
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_EQ(ys[0]->name, QStringLiteral("Клеймо Восток [Ш1]"));
    EXPECT_EQ(ys[0]->leaderPoints, y->leaderPoints);
    EXPECT_EQ(ys[0]->promptStrings, y->promptStrings);
    EXPECT_DOUBLE_EQ(ys[0]->scale, 1);
    // The second symbol was never given a name; the definition's name that it displays must not be
    // stored as its own.
    EXPECT_TRUE(ys[1]->name.isEmpty());
    EXPECT_TRUE(ys[1]->leaderPoints.empty());
    EXPECT_DOUBLE_EQ(ys[1]->rotation, M_PI / 2);
    EXPECT_DOUBLE_EQ(ys[1]->scale, 2);

    // A symbol of an older file reads unnamed, without leader, unturned, at scale 1; a scale
    // that is not positive is a fault of the file.
    const QString old = dir.filePath(QStringLiteral("Старый.idw"));
    // The entry holds just a definition and a position, so the other values have to come from
    // defaults. Scale in particular must default to 1, since 0 is refused.
    testing_support::writeFile(
        old, R"({"format":"velto-cad-document","version":4,"type":"drawing","sheets":[
        {"name":"Лист:1","sketchedSymbols":[{"definition":"А","position":[1,2]}]}]})");
    auto older = readDocument(old);
    const auto& o = *older->sheets.at(0)->sketchedSymbols.at(0);
    EXPECT_TRUE(o.name.isEmpty());
    EXPECT_TRUE(o.leaderPoints.empty());
    EXPECT_EQ(o.rotation, 0);
    EXPECT_EQ(o.scale, 1);
    // The same symbol with its scale written out as 0: an absent scale is filled in, a wrong one
    // is not corrected.
    testing_support::writeFile(
        old, R"({"format":"velto-cad-document","version":5,"type":"drawing","sheets":[
        {"name":"Лист:1","sketchedSymbols":[{"definition":"А","position":[1,2],"scale":0}]}]})");
    EXPECT_THROW(readDocument(old), rt::Error);
}

// A free text stands on its anchor with the lower justification (25603, as the requirements
// and the approval-sheet text are written) and hangs from it with the upper (25601); the
// rendered sheet shows it so. Files before version 6 numbered the definitions' boxes the other
// way round: their title blocks read as they were drawn, the sheets' own texts as written.
TEST(DrawingObjects, LowerTextsStandOnTheirAnchorAndOlderDefinitionsKeepTheirLook)
{
    TextBox box;
    box.text = QStringLiteral("1 Первая строка\r\n2 Вторая");
    box.position = QPointF(5, 10);
    box.horizontalJustification = kAlignTextLeft;
    box.verticalJustification = 25603;
    // The rectangle is in sheet coordinates with y upwards, so y() is its lower edge. For a lower
    // text that edge lies on the anchor, at 10.
    const QRectF lower = TextBoxLettering(box, box.text);
    EXPECT_NEAR(lower.y(), 10, 1e-9);
    EXPECT_NEAR(lower.x(), 5, 1e-9);
    // Two lines must take more height than 0.7, which a rectangle around a single line might not
    // reach.
    EXPECT_GT(lower.height(), 2 * 0.35);
    box.verticalJustification = 25601;
    const QRectF upper = TextBoxLettering(box, box.text);
    // For an upper text the top edge, y plus height, is the one that meets the anchor.
    EXPECT_NEAR(upper.y() + upper.height(), 10, 1e-9);
    // The blanks before the first letter draw nothing: the lettering starts after them.
    box.text = QStringLiteral("   1 Первая строка");
    // The anchor is still at x = 5. The edge lies to the right of it by the width of the three
    // blanks.
    EXPECT_GT(TextBoxLettering(box, box.text).x(), 5.2);
    // Without a visible letter there is nothing to bound, so the rectangle is empty and not a
    // point at the anchor.
    for (const char* nothing : {"", "   "}) {
        box.text = QString::fromLatin1(nothing);
        EXPECT_TRUE(TextBoxLettering(box, box.text).isEmpty()) << nothing;
    }

    // On paper: the ink of a lower text lies above its anchor's height, none below.
    auto d = Document::create(kDrawingDocumentObject);
    auto sheet = d->AddSheet();
    // With a height of 20 and the anchor at y = 10, the anchor lies at the middle row of the
    // image, which the count below relies on.
    sheet->width = 20;
    sheet->height = 20;
    auto sk = std::make_shared<Sketch>();
    auto t = std::make_shared<TextBox>();
    t->text = QStringLiteral("ТЕКСТ\r\nТЕКСТ");
    t->position = QPointF(5, 10);
    t->verticalJustification = kAlignTextLower;
    sk->textBoxes.push_back(t);
    sheet->sketches.push_back(sk);
    RenderOptions o;
    o.dotsPerMm = 4;
    const QImage img = RenderSheetImage(*d, 0, o);
    // Image rows count downwards, so those before the middle are above the anchor. A pixel darker
    // than 128 counts as ink. Any other dark mark in the lower half would fail the test too.
    int above = 0, below = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++(y < img.height() / 2 ? above : below);
    EXPECT_GT(above, 0);
    EXPECT_EQ(below, 0);

    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("Старый.idw"));
    // The definition has a box for each of the three justifications and one without the key. The
    // sheet's sketch carries 25603 as well, so the same number is read in both places.
    testing_support::writeFile(old, R"({"format":"velto-cad-document","version":5,"type":"drawing",
        "titleBlockDefinitions":[{"name":"Ф","sketch":{"textBoxes":[
            {"text":"a","vJust":25603},{"text":"b","vJust":25601},{"text":"c","vJust":25602},
            {"text":"d"}]}}],
        "sheets":[{"name":"Лист:1","sketches":[{"textBoxes":[{"text":"1 ТТ","vJust":25603}]}]}]})");
    auto older = readDocument(old);
    const auto& boxes = older->TitleBlockDefinition(QStringLiteral("Ф"))->sketch.textBoxes;
    ASSERT_EQ(boxes.size(), 4u);
    // In a definition the old numbers change places: 25603 is read as upper and 25601 as lower.
    // Middle is the same in both numberings, and a box without the key is upper.
    EXPECT_EQ(boxes[0]->verticalJustification, kAlignTextUpper);
    EXPECT_EQ(boxes[1]->verticalJustification, kAlignTextLower);
    EXPECT_EQ(boxes[2]->verticalJustification, kAlignTextMiddle);
    EXPECT_EQ(boxes[3]->verticalJustification, kAlignTextUpper);
    // The sheet's own text is not converted: 25603 stays lower here.
    EXPECT_EQ(older->sheets.at(0)->sketches.at(0)->textBoxes.at(0)->verticalJustification,
              kAlignTextLower);
    // Written anew, the numbers are kept as read.
    writeDocument(*older, old);
    // Saving stores the converted values under the current version number, so this second reading
    // must not convert them again; otherwise upper would turn back into lower.
    auto again = readDocument(old);
    EXPECT_EQ(again->TitleBlockDefinition(QStringLiteral("Ф"))
                  ->sketch.textBoxes[0]
                  ->verticalJustification,
              kAlignTextUpper);
    EXPECT_EQ(again->sheets.at(0)->sketches.at(0)->textBoxes.at(0)->verticalJustification,
              kAlignTextLower);
}
