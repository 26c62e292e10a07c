// The item numbers of an assembly drawing brought in line with the records: the item
// references in the texts of a sheet, and the parts list of each execution's view.

#include "CadWorld.h"

#include "cad/clsOccu.h"

#include <gtest/gtest.h>

namespace {

using velto::ctx;

// A record whose item number went from `before` (as the drawing shows it) to `now`.
std::shared_ptr<clsOccu> renumbered(const QString& before, const QString& now)
{
    // PoziOld is the number the drawing shows and POZI the one it is to show. The pair gives the
    // replacement: "4" and "6" turn a reference to 4 into one to 6.
    auto r = std::make_shared<clsOccu>();
    r->PoziOld(before);
    r->POZI = now;
    return r;
}

// The style tags are there to reveal a write. Writing puts the plain text into formattedText, so
// tags still present afterwards mean that the box was left alone.
std::shared_ptr<cadm::TextBox> box(const QString& text)
{
    auto b = std::make_shared<cadm::TextBox>();
    b->text = text;
    b->formattedText =
        QStringLiteral("<StyleOverride>") + text + QStringLiteral("</StyleOverride>");
    return b;
}

std::shared_ptr<cadm::Sketch> sketchWith(const QString& text)
{
    auto s = std::make_shared<cadm::Sketch>();
    s->textBoxes.push_back(box(text));
    return s;
}

// The sheet stands alone, outside a document, and starts empty; each test adds the notes, sketches
// or tables it needs before the call.
struct DrawingTexts : ::testing::Test {
    CadWorld world;
    clsVelto velto = world.velto();
    std::shared_ptr<cadm::Sheet> sheet = std::make_shared<cadm::Sheet>();

    void SetUp() override
    {
        // Item 4 became 6, item 5 stayed.
        ctx().OccuArray = {std::make_shared<clsOccu>(), renumbered("4", "6"), renumbered("5", "5")};
    }
    // Adds the note to the sheet and returns the same object, so a test can change its type before
    // the call and read its texts after it. The style tags show a write, as in box().
    std::shared_ptr<cadm::DrawingNote> note(const QString& text)
    {
        auto n = std::make_shared<cadm::DrawingNote>();
        n->type = cadm::kGeneralNoteObject;
        n->text = text;
        n->formattedText =
            QStringLiteral("<StyleOverride>") + text + QStringLiteral("</StyleOverride>");
        sheet->drawingNotes.push_back(n);
        return n;
    }
};

} // namespace

// The numbers after "Поз." are replaced one by one: in "Поз. 4, 5" the 4 becomes 6 and the 5
// stays. The words around them and the case of the first letter are kept.
TEST_F(DrawingTexts, NotesAreWrittenOnlyWhenTheyHoldAReference)
{
    auto moved = note(QStringLiteral("Поз. 4 установить на герметик"));
    auto same = note(QStringLiteral("поз. 5"));
    auto plain = note(QStringLiteral("Размеры для справок"));
    auto leader = note(QStringLiteral("Поз. 4, 5"));
    leader->type = cadm::kLeaderNoteObject;

    velto.SP_ItemsRenumberInToDrawingTexts(sheet);

    EXPECT_EQ(moved->text, QStringLiteral("Поз. 6 установить на герметик"));
    // Equal texts mean that the style tags were lost, so the note was written.
    EXPECT_EQ(moved->formattedText, moved->text);
    EXPECT_EQ(leader->text, QStringLiteral("Поз. 6, 5")) << "leader notes are notes too";
    // A reference whose number stays is still written; a text without one never is.
    EXPECT_EQ(same->text, QStringLiteral("поз. 5"));
    // The text looks the same before and after, so the missing tags are the one sign that it was
    // written.
    EXPECT_EQ(same->formattedText, QStringLiteral("поз. 5"));
    EXPECT_EQ(plain->formattedText,
              QStringLiteral("<StyleOverride>Размеры для справок</StyleOverride>"));
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

TEST_F(DrawingTexts, SketchesOfTheSheetAndOfItsViewsAreRenumberedAndClosedAgain)
{
    auto onSheet = sketchWith(QStringLiteral("Поз. 4"));
    onSheet->textBoxes.push_back(box(QStringLiteral("Без ссылки")));
    // The first sketch has no text boxes and must not keep the second from being reached.
    sheet->sketches = {std::make_shared<cadm::Sketch>(), onSheet};
    auto view = std::make_shared<cadm::DrawingView>();
    // This sketch belongs to a view and not to the sheet's own list, so it is reached only by
    // going through the views.
    auto inView = sketchWith(QStringLiteral("см. поз. 4"));
    view->sketches = {inView};
    sheet->drawingViews = {view};

    velto.SP_ItemsRenumberInToDrawingTexts(sheet);

    EXPECT_EQ(onSheet->textBoxes[0]->text, QStringLiteral("Поз. 6"));
    EXPECT_EQ(onSheet->textBoxes[1]->formattedText,
              QStringLiteral("<StyleOverride>Без ссылки</StyleOverride>"));
    EXPECT_EQ(inView->textBoxes[0]->text, QStringLiteral("см. поз. 6"));
    // Neither sketch may be left in edit mode once its texts have been changed.
    EXPECT_FALSE(onSheet->inEdit);
    EXPECT_FALSE(inView->inEdit);
}

TEST_F(DrawingTexts, EveryTitleAndCellOfACustomTableIsVisited)
{
    QStringList contents;
    // Row by row, three cells to a row, in the order AddCustomTable takes them. The coordinates
    // make the cells distinct, so a text put into the wrong cell is noticed: the last one is "Поз.
    // 4 (2,3)".
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            contents << QStringLiteral("Поз. 4 (%1,%2)").arg(r + 1).arg(c + 1);
    auto table = sheet->AddCustomTable(
        QStringLiteral("Таблица"), {0, 0}, 2,
        {QStringLiteral("Поз. 4"), QStringLiteral("Масса"), QStringLiteral("поз. 4")}, contents);

    velto.SP_ItemsRenumberInToDrawingTexts(sheet);

    EXPECT_EQ(table->columns[0].title, QStringLiteral("Поз. 6"));
    EXPECT_EQ(table->columns[1].title, QStringLiteral("Масса"));
    EXPECT_EQ(table->columns[2].title, QStringLiteral("поз. 6"));
    // Cell counts from 0 and the texts from 1, hence the + 1 on both sides.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table->Cell(r, c), QStringLiteral("Поз. 6 (%1,%2)").arg(r + 1).arg(c + 1));
}

// Null is accepted like a sheet with nothing on it: no crash and no message.
TEST_F(DrawingTexts, AnEmptySheetOrNoSheetChangesNothing)
{
    velto.SP_ItemsRenumberInToDrawingTexts(sheet);
    velto.SP_ItemsRenumberInToDrawingTexts(nullptr);
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

namespace {

// These paths are compared as text to match a record with a row; assembly() gives the occurrences
// documents made in memory.
const QString kShaft = QStringLiteral("/p/Вал.ipt");
const QString kBolt = QStringLiteral("/p/Болт.ipt");
const QString kGrease = QStringLiteral("Смазка  ЦИАТИМ-201"); // two blanks, as typed in the CAD

// An assembly of a shaft, two bolts and a virtual grease, its structured bill of materials
// numbered 1, 2, 3 (shaft, bolt, grease).
std::shared_ptr<cadm::Document> assembly()
{
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    auto& def = *a->componentDefinition;
    // The two bolts refer to one file and so share one row. With the shaft and the grease that
    // makes three rows, not four.
    for (const auto& [name, file] : std::vector<std::pair<QString, QString>>{
             {"Вал:1", kShaft}, {"Болт:1", kBolt}, {"Болт:2", kBolt}}) {
        auto o = std::make_shared<cadm::Occurrence>();
        o->name = name;
        o->referencedFile = file;
        o->document = cadm::Document::create(cadm::kPartDocumentObject);
        def.occurrences.push_back(o);
    }
    auto grease = def.AddVirtual(QStringLiteral("Смазка"));
    // The property sets have to be attached before the part number can be stored in them.
    grease->virtualDefinition->virtualProperties =
        std::make_shared<cadm::PropertySets>(cadm::PropertySets::standard());
    grease->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
        kGrease;
    // The structured view is switched on before its rows are asked for below.
    def.bom.StructuredViewEnabled = true;
    auto& rows = def.BOMViewOfType(cadm::kStructuredBOMViewType)->rows;
    // The position gives the number, so the rows read 1, 2, 3. The tests use these as the numbers
    // from before the update.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].itemNumber = QString::number(i + 1);
    return a;
}

// A record is matched by the code of its execution together with its model file; the two numbers
// then decide whether the row is written.
std::shared_ptr<clsOccu> component(const QString& code, const QString& file, const QString& before,
                                   const QString& now)
{
    auto r = renumbered(before, now);
    r->VarCode = code;
    r->FullFileName = file;
    return r;
}

// Without a file the match goes by obozOld, and obozNew is the part number to write. The old
// number is fixed at 3 because the grease is the third row of assembly().
std::shared_ptr<clsOccu> virtualComponent(const QString& code, const QString& obozOld,
                                          const QString& obozNew, const QString& now)
{
    auto r = component(code, QString(), QStringLiteral("3"), now);
    r->ObozOld(obozOld);
    r->ObozNew(obozNew);
    r->ThisVirtComp = true;
    return r;
}

// The models are kept beside the drawing because the update writes into the assemblies behind the
// views, and that is where the tests look for the result.
struct PartsListsUpdate : ::testing::Test {
    CadWorld world;
    clsVelto velto = world.velto();
    velto::ExecutionsTable executions;
    std::shared_ptr<cadm::Document> drawing = CadWorld::drawing(1);
    std::vector<std::shared_ptr<cadm::Document>> models;

    // Execution А 01, litera О1, on the first view of sheet 1 (sheet and view fields empty).
    void SetUp() override { reset(); }
    // Tests with several cases call this again before each, because an update changes the models
    // and the view names. The records and the messages are not touched and have to be set or
    // cleared by the test.
    void reset()
    {
        drawing = CadWorld::drawing(1);
        models.clear();
        executions = {};
        executions.resize(1);
        setExecution(0, "", "", QStringLiteral("А"), "01", QStringLiteral("О1"));
        addView(0);
    }
    // Sheet and view are one-based numbers as text, unlike the index that addView takes: "2", "2"
    // is the second view of the sheet with index 1.
    void setExecution(int e, const QString& sheet, const QString& view, const QString& code,
                      const QString& number, const QString& litera)
    {
        executions.at(velto::ExecSheet, e) = sheet;
        executions.at(velto::ExecView, e) = view;
        executions.at(velto::ExecProjIndex, e) = code;
        executions.at(velto::ExecNumber, e) = number;
        executions.at(velto::ExecLiteras, e) = litera;
    }
    void addView(int sheet)
    {
        auto v = std::make_shared<cadm::DrawingView>();
        // The name counts the views already on that sheet, so the first one on each sheet is ВИД1.
        v->name =
            QStringLiteral("ВИД%1").arg(drawing->sheets[size_t(sheet)]->drawingViews.size() + 1);
        // Each view gets an assembly of its own. Its index in models follows the order of the
        // addView calls, across sheets, and is what bomItems and greasePartNumber take.
        models.push_back(assembly());
        v->document = models.back();
        drawing->sheets[size_t(sheet)]->drawingViews.push_back(v);
    }
    // Covers the whole table: upperBound is the index of the last execution, 0 when there is one,
    // and the range includes both ends.
    void run(bool naimToPartNumber = false)
    {
        velto.SP_PartsListsUpdate(drawing, executions, 0, executions.upperBound(),
                                  QStringLiteral("ITEM"), QStringLiteral("PART NUMBER"),
                                  QStringLiteral("DESCRIPTION"), nullptr, naimToPartNumber);
    }
    // The item numbers of a model's structured bill of materials, row by row.
    QStringList bomItems(size_t model = 0)
    {
        QStringList out;
        for (const auto& r :
             models[model]->componentDefinition->BOMViewOfType(cadm::kStructuredBOMViewType)->rows)
            out << r.itemNumber;
        return out;
    }
    // Reads the same property that assembly() fills, from the first virtual occurrence, or gives
    // an empty text if there is none.
    QString greasePartNumber(size_t model = 0)
    {
        for (const auto& o : models[model]->componentDefinition->occurrences)
            if (o->isVirtual())
                return o->virtualDefinition->virtualProperties->Item(3)
                    ->Item(cadm::kPartNumberPos)
                    .value.toString();
        return QString();
    }
    // The update works through parts lists it places on the sheets for a time, and the drawings
    // here start with none, so one found afterwards was left behind.
    bool noPartsListLeft() const
    {
        for (const auto& s : drawing->sheets)
            if (!s->partsLists.empty()) return false;
        return true;
    }
};

} // namespace

// The rows go from 1, 2, 3 to 5, 12, 7. Of "12 или 13" the first number is written. The grease is
// matched although its part number has two blanks and the record one, and then gets the new
// designation.
TEST_F(PartsListsUpdate, TheBillOfMaterialsTakesTheNewNumbersAndTheViewItsTag)
{
    ctx().OccuArray = {std::make_shared<clsOccu>(),
                       component(QStringLiteral("А"), kShaft, "1", "5"),
                       component(QStringLiteral("А"), kBolt, "2", QStringLiteral("12 или 13")),
                       virtualComponent(QStringLiteral("А"), QStringLiteral("Смазка ЦИАТИМ-201"),
                                        QStringLiteral("Смазка ЦИАТИМ-203"), "7")};

    run();

    EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->name, QStringLiteral("А[Исп.=01][Лит.=О1]"));
    EXPECT_EQ(bomItems(), (QStringList{"5", "12", "7"}));
    EXPECT_EQ(greasePartNumber(), QStringLiteral("Смазка ЦИАТИМ-203"));
    EXPECT_TRUE(noPartsListLeft());
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

// An output that does not ask for the names of the base views names none; one that does
// writes the literas as the user gave them, without the commas the rows' header adds.
TEST_F(PartsListsUpdate, TheViewIsNamedOnlyWhenAskedAndWithTheLiterasAsGiven)
{
    ctx().OccuArray = {std::make_shared<clsOccu>(),
                       component(QStringLiteral("А"), kShaft, "1", "5")};
    // The trailing commas have to be gone in the view's name, which ends in [Лит.=О1].
    executions.at(velto::ExecLiteras, 0) = QStringLiteral("О1,,");
    // The range 0 to 0 is the first execution alone, and the last argument turns the naming of
    // views off.
    velto.SP_PartsListsUpdate(drawing, executions, 0, 0, QStringLiteral("ITEM"),
                              QStringLiteral("PART NUMBER"), QStringLiteral("DESCRIPTION"), nullptr,
                              false, false);
    EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->name, QStringLiteral("ВИД1"));
    EXPECT_EQ(bomItems(), (QStringList{"5", "2", "3"})) << "the numbers are written all the same";

    // Its label shows the code the name gets, not the tags behind it.
    drawing->sheets[0]->drawingViews[0]->label = {true, QStringLiteral("<DrawingViewName/>")};
    // Runs with naming left at its default, so the same view now gets its tag.
    run();
    EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->name, QStringLiteral("А[Исп.=01][Лит.=О1]"));
    // The label refers to the view's name and would show it in full; after the update it must read
    // А, without the part in brackets.
    EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->LabelText(), QStringLiteral("А"));
}

// Four reasons for leaving the shaft's row alone: a line that begins with a dash, a blank, the
// code of another execution, and a number that did not change. The fifth case differs from them in
// none but these points and is written, which shows that the setup itself works.
TEST_F(PartsListsUpdate, RowsThatFindNoRecordToWriteKeepTheirCells)
{
    struct Case {
        const char* what;
        std::shared_ptr<clsOccu> shaft; // the shaft's record
        QString shaftItem;              // the shaft's BOM item afterwards
    };
    auto excluded = component(QStringLiteral("А"), kShaft, "1", "5");
    excluded->LineNew = QStringLiteral("—Вал");
    auto blank = component(QStringLiteral("А"), kShaft, "1", "5");
    blank->ThisZagot = true;
    // The drawing shows another number than the record read, but the record kept it.
    auto unchanged = component(QStringLiteral("А"), kShaft, "3", "3");
    const std::vector<Case> cases = {
        {"excluded", excluded, "1"},
        {"a blank", blank, "1"},
        {"another execution", component(QStringLiteral("Б"), kShaft, "1", "5"), "1"},
        {"its number unchanged", unchanged, "1"},
        {"renumbered", component(QStringLiteral("А"), kShaft, "1", "5"), "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The models start again at 1, 2, 3, so a 5 written by another case cannot be taken for
        // this one's.
        reset();
        // No record for the bolt, nor for the grease.
        ctx().OccuArray = {std::make_shared<clsOccu>(), c.shaft};
        run();
        // The bolt and the grease have no record in any of the cases, so their 2 and 3 have to
        // stay.
        EXPECT_EQ(bomItems(), (QStringList{c.shaftItem, "2", "3"}));
        EXPECT_EQ(greasePartNumber(), kGrease);
        EXPECT_TRUE(noPartsListLeft());
    }
}

// Runs of blanks do not count when designations are compared. The old designation is tried; the
// new one is a match too when the option is on, which covers a drawing that already shows the new
// text.
TEST_F(PartsListsUpdate, AVirtualComponentIsMatchedByItsDesignation)
{
    struct Case {
        const char* what;
        QString obozOld, obozNew;
        bool naimToPartNumber;
        bool excluded;
        QString item, partNumber; // the grease's row afterwards
    };
    const QString other = QStringLiteral("Смазка Литол-24");
    // In the first case old and new designation are equal, so just the item number is written and
    // the part number keeps its two blanks. In the last the dash in LineNew excludes a record that
    // would match.
    const std::vector<Case> cases = {
        {"blank runs aside, same designation", QStringLiteral("Смазка ЦИАТИМ-201"),
         QStringLiteral("Смазка ЦИАТИМ-201"), false, false, "7", kGrease},
        {"a new designation is written", QStringLiteral("Смазка ЦИАТИМ-201"),
         QStringLiteral("Смазка ЦИАТИМ-203"), false, false, "7",
         QStringLiteral("Смазка ЦИАТИМ-203")},
        {"by the new designation only with the option", other, kGrease, true, false, "7", kGrease},
        {"not by the new designation without it", other, kGrease, false, false, "3", kGrease},
        {"excluded", QStringLiteral("Смазка ЦИАТИМ-201"), other, false, true, "3", kGrease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        auto grease = virtualComponent(QStringLiteral("А"), c.obozOld, c.obozNew, "7");
        if (c.excluded) grease->LineNew = QStringLiteral("—Смазка");
        ctx().OccuArray = {std::make_shared<clsOccu>(), grease};
        run(c.naimToPartNumber);
        // The grease is the third row; value() gives an empty text instead of failing hard if the
        // row is missing.
        EXPECT_EQ(bomItems().value(2), c.item);
        EXPECT_EQ(greasePartNumber(), c.partNumber);
    }
}

// The item column is checked first, so when both are missing the message names ITEM alone. Column
// titles match without regard to case: "item" passes as ITEM in the third case, and PART NUMBER is
// the one reported. With more than one execution the message also names the code.
TEST_F(PartsListsUpdate, AMissingColumnIsNamedAndTheViewIsStillTagged)
{
    struct Case {
        const char* what;
        QStringList columns;
        bool twoExecutions;
        QString message;
    };
    const QString tail = QStringLiteral(". Проверьте настройки и стиль Parts List.");
    const std::vector<Case> cases = {
        {"no item column",
         {"POS", "PART NUMBER"},
         false,
         QStringLiteral("Parts List не обновлен. Не найден столбец \"ITEM\"") + tail},
        {"neither column",
         {"POS"},
         false,
         QStringLiteral("Parts List не обновлен. Не найден столбец \"ITEM\"") + tail},
        {"no part-number column of one of two executions",
         {"item", "DESCRIPTION"},
         true,
         QStringLiteral("Parts List для исполнения \"А\" не обновлен. Не найден столбец "
                        "\"PART NUMBER\"") +
             tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world outlives the loop and reset leaves messages alone, so those of the previous
        // case have to go before the exact comparison below.
        world.messages.clear();
        reset();
        // Lists made during the update take their columns from this style, which is how a column
        // comes to be missing. It is set after reset because reset replaces the drawing.
        drawing->partsListStyles = {{QStringLiteral("ГОСТ"), c.columns}};
        if (c.twoExecutions) {
            executions.resize(2);
            // The second names a sheet the drawing does not have: passed over silently.
            setExecution(1, "3", "", QStringLiteral("Б"), "02", QStringLiteral("О1"));
        }
        ctx().OccuArray = {std::make_shared<clsOccu>(),
                           component(QStringLiteral("А"), kShaft, "1", "5")};
        run();
        EXPECT_EQ(world.messages.texts(), QStringList{c.message});
        // The tag is written even though the list could not be used, while the numbers below stay
        // at 1, 2, 3.
        EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->name, QStringLiteral("А[Исп.=01][Лит.=О1]"));
        EXPECT_EQ(bomItems(), (QStringList{"1", "2", "3"}));
        EXPECT_TRUE(noPartsListLeft());
    }
}

TEST_F(PartsListsUpdate, EachExecutionWritesItsOwnView)
{
    drawing = CadWorld::drawing(2);
    // Emptied along with the old drawing, so that indexes 0, 1 and 2 stand for sheet 1 view 1,
    // sheet 2 view 1 and sheet 2 view 2.
    models.clear();
    addView(0);
    addView(1);
    addView(1);
    // Execution А keeps the column filled by reset, with empty sheet and view, and so still means
    // the first view of sheet 1.
    executions.resize(2);
    setExecution(1, "2", "2", QStringLiteral("Б"), "02", QStringLiteral("И"));
    // Both records are for the same shaft file. The code alone decides that 5 goes to the view of
    // А and 8 to that of Б.
    ctx().OccuArray = {std::make_shared<clsOccu>(),
                       component(QStringLiteral("А"), kShaft, "1", "5"),
                       component(QStringLiteral("Б"), kShaft, "1", "8")};
    run();
    EXPECT_EQ(bomItems(0), (QStringList{"5", "2", "3"}));
    EXPECT_EQ(bomItems(1), (QStringList{"1", "2", "3"})) << "a view no execution names";
    EXPECT_EQ(bomItems(2), (QStringList{"8", "2", "3"}));
    EXPECT_EQ(drawing->sheets[1]->drawingViews[1]->name, QStringLiteral("Б[Исп.=02][Лит.=И]"));
    EXPECT_EQ(drawing->sheets[1]->drawingViews[0]->name, QStringLiteral("ВИД1"));

    // A drawing of execution Б alone leaves the view that А's tag would name as it is.
    drawing->sheets[0]->drawingViews[0]->name = QStringLiteral("ВИД1");
    // Index 2 is the record of Б. Its new number shows below that the second call did write.
    ctx().OccuArray[2]->POZI = QStringLiteral("9");
    // The range 1 to 1 leaves out execution А: its view keeps the plain name set above and the 5
    // from the first run, while Б goes from 8 to 9.
    velto.SP_PartsListsUpdate(drawing, executions, 1, 1, QStringLiteral("ITEM"),
                              QStringLiteral("PART NUMBER"), QStringLiteral("DESCRIPTION"),
                              nullptr);
    EXPECT_EQ(drawing->sheets[0]->drawingViews[0]->name, QStringLiteral("ВИД1"));
    EXPECT_EQ(bomItems(0), (QStringList{"5", "2", "3"}));
    EXPECT_EQ(bomItems(2), (QStringList{"9", "2", "3"}));
}

TEST_F(PartsListsUpdate, AStopLeavesNoPartsList)
{
    ctx().OccuArray = {std::make_shared<clsOccu>(),
                       component(QStringLiteral("А"), kShaft, "1", "5")};
    // Raised before the update begins, so nothing may be written to the bill of materials and no
    // temporary list may remain.
    ctx().StopFlag = true;
    run();
    // The flag sits in the shared context and outlasts the call, so it is lowered again here.
    ctx().StopFlag = false;
    EXPECT_TRUE(noPartsListLeft());
    EXPECT_EQ(bomItems(), (QStringList{"1", "2", "3"}));
}
