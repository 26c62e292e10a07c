// Find and replace over the drawing: the walk over sheets and places, tables, prompted texts,
// formatted texts, the dimension mark, selection mode and the stop.

#include "CadWorld.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/StatusPanel.h"

#include <gtest/gtest.h>

namespace {

using Places = clsVelto::FindPlaces;
using Counts = clsVelto::FindCounts;

// Every progress text of a run, in order, each change once; it can ask for a stop when a given
// text appears (as the window's stop button does).
struct PanelTexts {
    explicit PanelTexts(clsVelto& v)
    {
        v.setFindProgressHook([this](const QString& t) {
            if (texts.isEmpty() || texts.back() != t) texts << t;
            if (!stopAt.isEmpty() && t.contains(stopAt)) velto::ctx().StopFlag = true;
        });
    }
    QStringList texts;
    QString stopAt;
};

Places placesOf(std::initializer_list<int> chosen)
{
    Places p{};
    for (int k : chosen)
        p[size_t(k)] = true;
    return p;
}

// A run of the wrapper over the world's active drawing.
struct FindRun {
    bool replace = false;
    QString find, replacement;
    std::vector<bool> sheets; // element 0: only the active sheet
    Places places{};
    bool onlySelected = false;
    bool selDim = false;
    long compare = 0;
    Counts counts{};
    long nulls = 0;

    void on(clsVelto& v, wid::StatusPanel* panel = nullptr)
    {
        v.FT_FindReplaceText(replace, find, replacement, compare, false, false, onlySelected,
                             sheets, places, counts, selDim, panel, nulls);
    }
    long found(int k) const { return counts[0][size_t(k)]; }
    long replaced(int k) const { return counts[1][size_t(k)]; }
};

std::shared_ptr<cadm::Document> activeDrawing()
{
    return velto::ctx().cadSession->Running()->ActiveDocument();
}

std::shared_ptr<cadm::PartsList> partsList(const QStringList& columns,
                                           const std::vector<QStringList>& rows)
{
    auto l = std::make_shared<cadm::PartsList>();
    l->columnTitles = columns;
    for (const QStringList& r : rows)
        l->rows.push_back({r, {}, {}});
    return l;
}

// A text object whose formatted-text write the CAD system refuses.
class RefusingText final : public clsVelto::FT_TextObject {
public:
    int Type() const override { return 0; }
    QString Text() const override { return QStringLiteral("Сталь 45"); }
    QString FormattedText() const override { return QStringLiteral("Сталь 45"); }
    void SetFormattedText(const QString&) override
    {
        throw rt::Error(QStringLiteral("Эскиз не открыт для редактирования"));
    }
};

} // namespace

// Only the active sheet is searched, once, even when it is not the first; a sheet's name is
// searched up to its last ":" and a replacement becomes the name before it.
TEST(FindReplace, TheActiveSheetOnceAndSheetNamesUpToTheirLastColon)
{
    CadWorld w;
    auto d = CadWorld::drawing(3);
    d->activeSheet = 1;
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    PanelTexts shown(v);

    FindRun find{
        false, QStringLiteral("Лист"), QString(), {true, false, false, false}, placesOf({0})};
    find.on(v, &panel);
    EXPECT_EQ(find.found(0), 1);
    EXPECT_EQ(shown.texts.filter(QStringLiteral("Поиск Лист:2 > Names Sheets...")).size(), 1);
    EXPECT_TRUE(shown.texts.filter(QStringLiteral("Лист:1")).isEmpty());
    EXPECT_TRUE(shown.texts.filter(QStringLiteral("Лист:3")).isEmpty());
    EXPECT_EQ(panel.text(), QString());
    EXPECT_FALSE(activeDrawing()->dirty);

    // «:» and the number are no part of what is searched.
    FindRun digits{false, QStringLiteral("2"), QString(), {true}, placesOf({0})};
    digits.on(v);
    EXPECT_EQ(digits.found(0), 0);

    FindRun replace{true,
                    QStringLiteral("Лист"),
                    QStringLiteral("План"),
                    {false, false, true, true},
                    placesOf({0})};
    replace.on(v, &panel);
    EXPECT_EQ(replace.found(0), 2);
    EXPECT_EQ(replace.replaced(0), 2);
    const auto doc = activeDrawing();
    EXPECT_EQ(doc->sheets[0]->name, QStringLiteral("Лист:1"));
    EXPECT_EQ(doc->sheets[1]->name, QStringLiteral("План:2"));
    EXPECT_EQ(doc->sheets[2]->name, QStringLiteral("План:3"));
    EXPECT_TRUE(doc->dirty);
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Замена Лист:3 > Names Sheets...")));
    EXPECT_TRUE(w.messages.messages().empty());

    long current = 0;
    EXPECT_EQ(v.FT_SheetsList(current, nullptr), QStringLiteral("1, 2, 3"));
    EXPECT_EQ(current, 2);
}

// Untitled tables are named by their kind and number: parts lists over the whole run, the
// other kinds per sheet; a made-up title holding the search text is counted and, replaced,
// becomes the title; value cells are searched with runs of blanks collapsed and written so
// only after a replacement; a kind's counts are the sums of its parts.
TEST(FindReplace, TablesByTitleColumnTitlesAndCells)
{
    CadWorld w;
    auto d = CadWorld::drawing(2);
    const QStringList columns{QStringLiteral("ПОЗ."), QStringLiteral("НАИМЕНОВАНИЕ")};
    d->sheets[0]->partsLists = {
        partsList(columns, {{QStringLiteral("1"), QStringLiteral("Болт  М6")}}),
        partsList(columns, {{QStringLiteral("2"), QStringLiteral("Гайка   М6")}})};
    d->sheets[1]->partsLists = {
        partsList(columns, {{QStringLiteral("3"), QStringLiteral("Шайба")}})};
    d->sheets[0]->AddCustomTable(QString(), {}, 1, {QStringLiteral("А")}, {QStringLiteral("x")});
    d->sheets[0]->AddCustomTable(QString(), {}, 1, {QStringLiteral("А")}, {QStringLiteral("y")});
    d->sheets[1]->AddCustomTable(QString(), {}, 1, {QStringLiteral("А")}, {QStringLiteral("z")});
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    PanelTexts shown(v);

    FindRun find{false,
                 QStringLiteral("Болт М6"),
                 QString(),
                 {false, true, true},
                 placesOf({10, 11, 12, 13, 14, 15, 16, 17})};
    find.on(v, &panel);
    for (const char* status :
         {"Поиск Лист:1 > Parts List 1...", "Поиск Лист:1 > Parts List 2...",
          "Поиск Лист:2 > Parts List 3...", "Поиск Лист:1 > Custom Table 1...",
          "Поиск Лист:1 > Custom Table 2...", "Поиск Лист:2 > Custom Table 1...",
          "Поиск Лист:1 > Parts List 1 > НАИМЕНОВАНИЕ..."})
        EXPECT_TRUE(shown.texts.contains(QString::fromUtf8(status))) << status;
    EXPECT_FALSE(shown.texts.contains(QStringLiteral("Поиск Лист:2 > Custom Table 3...")));
    EXPECT_EQ(find.found(13), 1);
    EXPECT_EQ(find.found(10), 1);
    EXPECT_EQ(activeDrawing()->sheets[0]->partsLists[0]->rows[0].cells[1],
              QStringLiteral("Болт  М6")); // untouched without a replacement
    EXPECT_FALSE(activeDrawing()->dirty);

    // A made-up title: counted, and replaced it becomes the table's title.
    FindRun title{true,
                  QStringLiteral("List 2"),
                  QStringLiteral("Перечень"),
                  {false, true, true},
                  placesOf({10, 11})};
    title.on(v);
    EXPECT_EQ(title.found(11), 1);
    EXPECT_EQ(title.replaced(11), 1);
    EXPECT_EQ(activeDrawing()->sheets[0]->partsLists[1]->title, QStringLiteral("Parts Перечень"));
    EXPECT_TRUE(activeDrawing()->sheets[0]->partsLists[0]->title.isEmpty());

    // Two hits in the cells of one list: the kind sums its parts.
    FindRun cells{true,
                  QStringLiteral("М6"),
                  QStringLiteral("М8"),
                  {false, true, false},
                  placesOf({10, 11, 12, 13})};
    cells.on(v);
    EXPECT_EQ(cells.found(13), 2);
    EXPECT_EQ(cells.replaced(13), 2);
    EXPECT_EQ(cells.found(10), 2);
    EXPECT_EQ(cells.replaced(10), 2);
    const auto& lists = activeDrawing()->sheets[0]->partsLists;
    EXPECT_EQ(lists[0]->rows[0].cells[1], QStringLiteral("Болт М8"));
    EXPECT_EQ(lists[1]->rows[0].cells[1], QStringLiteral("Гайка М8"));

    // Column titles; a kind that is not chosen is not searched even when its parts are.
    FindRun heads{true,
                  QStringLiteral("ПОЗ."),
                  QStringLiteral("Поз."),
                  {false, true, true},
                  placesOf({12, 16})};
    heads.on(v);
    EXPECT_EQ(heads.found(12), 0);
    heads.places = placesOf({10, 12});
    heads.on(v);
    EXPECT_EQ(heads.found(12), 3);
    EXPECT_EQ(heads.replaced(10), 3);
    EXPECT_EQ(activeDrawing()->sheets[1]->partsLists[0]->columnTitles[0], QStringLiteral("Поз."));
}

// Hole and revision tables: formatted cells keep their tags, value cells are searched by
// value, cells of another kind are passed over.
TEST(FindReplace, FormattedCellsKeepTheirTagsAndOtherKindsArePassedOver)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    auto holes = std::make_shared<cadm::DrawingTable>();
    holes->title = QStringLiteral("Отверстия М6");
    holes->columnTitles = {QStringLiteral("ОТВ."), QStringLiteral("РАЗМЕР")};
    holes->AddRow(
        {QStringLiteral("A1"), QStringLiteral("<StyleOverride Bold='True'>М6</StyleOverride>")});
    holes->AddRow({QStringLiteral("A2"), QString()});
    holes->rows[1][1] = cadm::TableCell{cadm::kCustomTableCellObject, QStringLiteral("М6  x1"), {}};
    holes->AddRow({QStringLiteral("A3"), QString()});
    holes->rows[2][1] = cadm::TableCell{0x7003000, QStringLiteral("М6"), QStringLiteral("М6")};
    d->sheets[0]->holeTables.push_back(holes);
    auto revisions = std::make_shared<cadm::DrawingTable>();
    revisions->type = cadm::kRevisionTableObject;
    revisions->columnTitles = {QStringLiteral("ОПИСАНИЕ")};
    revisions->AddRow({QStringLiteral("М6<Br/>М6")});
    d->sheets[0]->revisionTables.push_back(revisions);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();

    FindRun run{true,
                QStringLiteral("М6"),
                QStringLiteral("М8"),
                {true},
                placesOf({18, 19, 20, 21, 22, 23, 24, 25})};
    run.on(v);
    EXPECT_EQ(run.found(19), 1);
    EXPECT_EQ(run.found(21), 2);
    EXPECT_EQ(run.replaced(21), 2);
    EXPECT_EQ(run.found(18), 3);
    EXPECT_EQ(run.found(25), 2);
    EXPECT_EQ(run.replaced(22), 2);
    const auto& back = activeDrawing()->sheets[0];
    const auto& h = *back->holeTables[0];
    EXPECT_EQ(h.title, QStringLiteral("Отверстия М8"));
    EXPECT_EQ(h.rows[0][1].formattedText,
              QStringLiteral("<StyleOverride Bold='True'>М8</StyleOverride>"));
    EXPECT_EQ(h.rows[1][1].value, QStringLiteral("М8 x1"));
    EXPECT_EQ(h.rows[2][1].value, QStringLiteral("М6")); // another kind: passed over
    EXPECT_EQ(back->revisionTables[0]->rows[0][0].formattedText, QStringLiteral("М8<Br/>М8"));
    EXPECT_TRUE(w.messages.messages().empty());
}

// Title blocks and sketched symbols: a prompted text is replaced and counted, a fixed one is
// counted found and not replaced; a sheet without a title block does not end the run.
TEST(FindReplace, PromptedTextsAreReplacedFixedOnesOnlyFound)
{
    CadWorld w;
    auto d = CadWorld::drawing(2);
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = QStringLiteral("ЕСКД");
    for (const char* text : {"<Prompt>NAIM</Prompt>", "Вал"}) {
        auto box = std::make_shared<cadm::TextBox>();
        box->formattedText = QString::fromUtf8(text);
        box->text =
            box->formattedText.contains(QLatin1String("<Prompt")) ? QString() : box->formattedText;
        def->sketch.textBoxes.push_back(box);
    }
    d->titleBlockDefinitions.push_back(def);
    d->sheets[1]->titleBlock = std::make_shared<cadm::TitleBlock>();
    d->sheets[1]->titleBlock->definitionName = def->name;
    d->sheets[1]->titleBlock->promptStrings = {QStringLiteral("Вал ведущий")};
    auto symbolDef = def->clone();
    symbolDef->name = QStringLiteral("Метка");
    d->sketchedSymbolDefinitions.push_back(symbolDef);
    auto symbol = std::make_shared<cadm::SketchedSymbol>();
    symbol->definitionName = symbolDef->name;
    symbol->promptStrings = {QStringLiteral("Вал")};
    d->sheets[0]->sketchedSymbols.push_back(symbol);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();

    FindRun run{
        true, QStringLiteral("Вал"), QStringLiteral("Ось"), {false, true, true}, placesOf({6, 9})};
    run.on(v);
    EXPECT_EQ(run.found(9), 2);
    EXPECT_EQ(run.replaced(9), 1);
    EXPECT_EQ(run.found(6), 2);
    EXPECT_EQ(run.replaced(6), 1);
    const auto doc = activeDrawing();
    EXPECT_EQ(doc->sheets[1]->titleBlock->promptStrings,
              QStringList{QStringLiteral("Ось ведущий")});
    EXPECT_EQ(doc->sheets[0]->sketchedSymbols[0]->promptStrings,
              QStringList{QStringLiteral("Ось")});
    EXPECT_EQ(doc->titleBlockDefinitions[0]->sketch.textBoxes[1]->text, QStringLiteral("Вал"));
    EXPECT_TRUE(w.messages.messages().empty());
}

// The plain text decides what is found, the formatted text where it is replaced: tags stay.
TEST(FindReplace, FormattedTextsAreReplacedOnlyOutsideTheirTags)
{
    CadWorld w;
    clsVelto v = w.velto();
    struct {
        const char* formatted;
        const char* plain;
        const char* find;
        const char* replacement;
        long compare;
        const char* after;
        long found, replaced;
    } cases[] = {
        {"<StyleOverride FontSize='0,5'>0,5 мм</StyleOverride>", "0,5 мм", "0,5", "0,7", 0,
         "<StyleOverride FontSize='0,5'>0,7 мм</StyleOverride>", 1, 1},
        {"<Property Document='model' Name='Масса'>2</Property> Масса", "2 Масса", "Масса", "Вес", 0,
         "<Property Document='model' Name='Масса'>2</Property> Вес", 1, 1},
        // Split by tags: found in the plain text, not replaced.
        {"<StyleOverride Bold='True'>Ста</StyleOverride>ль", "Сталь", "Сталь", "Медь", 0,
         "<StyleOverride Bold='True'>Ста</StyleOverride>ль", 1, 0},
        // Differs from the plain text only in letter case: the plain rule.
        {"сталь и сталь", "Сталь и Сталь", "СТАЛЬ", "Медь", 1, "Медь и Медь", 2, 2},
        {"A<Br/>A", "A\r\nA", "A", "AA", 0, "AA<Br/>AA", 2, 2},
        // Not in the plain text at all: nothing, though a tag holds it.
        {"<Br/>Текст", "\r\nТекст", "Br", "X", 0, "<Br/>Текст", 0, 0},
        {"<StyleOverride FontSize='0,5'>мм</StyleOverride>", "мм", "ММ", "см", 0,
         "<StyleOverride FontSize='0,5'>мм</StyleOverride>", 0, 0},
    };
    for (const auto& c : cases) {
        QString formatted = QString::fromUtf8(c.formatted);
        long found = 0, replaced = 0;
        const bool any = v.FT_FormatedTextReplaced(
            true, QString::fromUtf8(c.plain), formatted, QString::fromUtf8(c.find),
            QString::fromUtf8(c.replacement), found, replaced, c.compare, false, false);
        SCOPED_TRACE(c.formatted);
        EXPECT_EQ(formatted, QString::fromUtf8(c.after));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(any, c.replaced > 0);
    }

    // A find only counts and changes nothing.
    QString formatted = QStringLiteral("<StyleOverride FontSize='0,5'>0,5 мм</StyleOverride>");
    long found = 0, replaced = 0;
    EXPECT_FALSE(v.FT_FormatedTextReplaced(false, QStringLiteral("0,5 мм"), formatted,
                                           QStringLiteral("0,5"), QString(), found, replaced, 0,
                                           false, false));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(replaced, 0);

    // A write the CAD system refuses is counted found, not replaced.
    RefusingText refusing;
    found = replaced = 0;
    v.FT_ObjectTextReplace(refusing, true, QStringLiteral("45"), QStringLiteral("40Х"),
                           QStringLiteral("Поиск"), QStringLiteral("Замена"), found, replaced, 0,
                           false, false, nullptr, nullptr, false);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(replaced, 0);
}

// The program's own mark around the texts typed by hand: set where asked, removed otherwise;
// a user's own font size is left alone.
TEST(FindReplace, TheDimensionMarkIsTheProgramsOwn)
{
    const QString m = QStringLiteral("<StyleOverride FontSize='1,1'>");
    const QString e = QStringLiteral("</StyleOverride>");
    const QString v = QStringLiteral("<DimensionValue/>");
    const QString user = QStringLiteral("<StyleOverride FontSize='1,5'>R</StyleOverride>");
    struct {
        QString before;
        bool mark;
        QString after;
    } cases[] = {
        {v, true, v},
        {v, false, v},
        {QStringLiteral("40"), true, m + QStringLiteral("40") + e},
        {QStringLiteral("2 отв. ") + v, true, m + QStringLiteral("2 отв. ") + e + v},
        {m + QStringLiteral("2 отв. ") + e + v, true, m + QStringLiteral("2 отв. ") + e + v},
        {m + QStringLiteral("2 отв. ") + e + v, false, QStringLiteral("2 отв. ") + v},
        {QStringLiteral("<StyleOverride FontSize='1.1'>40</StyleOverride>"), false,
         QStringLiteral("40")},
        {QStringLiteral("<styleoverride fontsize='1,1'>40</styleoverride>"), false,
         QStringLiteral("40")},
        {user + v, false, user + v},
        {user + v, true, m + user + e + v},
        {m + user + e + v, false, user + v},
        {QStringLiteral("<DimensionValue></DimensionValue>*"), true,
         QStringLiteral("<DimensionValue></DimensionValue>") + m + QStringLiteral("*") + e},
        {v + QStringLiteral(" (") + m + QStringLiteral("a") + e + m + QStringLiteral("b") + e +
             QStringLiteral(")"),
         false, v + QStringLiteral(" (ab)")},
        {m + e + v, true, m + e + v}, // emptied by the cleaning: left as it was
        {QString(), true, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsVelto::FT_DimensionMarked(c.before, c.mark, QStringLiteral(",")), c.after)
            << c.before.toStdString() << (c.mark ? " marked" : " unmarked");
    EXPECT_EQ(clsVelto::FT_DimensionMarked(QStringLiteral("40"), true, QStringLiteral(".")),
              QStringLiteral("<StyleOverride FontSize='1.1'>40</StyleOverride>"));
}

// Over the dimensions place: a find with the mark marks the hand-edited texts, one without
// removes the marks, and over unmarked dimensions the drawing is left unchanged.
TEST(FindReplace, DimensionRunsChangeTheDrawingOnlyForTheMarks)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    for (const char* formatted : {"<DimensionValue/>", "40", "2 отв. <DimensionValue/>"}) {
        auto dim = std::make_shared<cadm::Dimension>();
        dim->text.value = QStringLiteral("25");
        dim->text.formattedText = QString::fromUtf8(formatted);
        d->sheets[0]->dimensions.push_back(dim);
    }
    const QString file = w.save(*d, QStringLiteral("Чертеж.idw"));
    w.start({file});
    clsVelto v = w.velto();
    FindRun plain{false, QStringLiteral("отв"), QString(), {true}, placesOf({8})};
    plain.on(v);
    EXPECT_EQ(plain.found(8), 1);
    EXPECT_FALSE(activeDrawing()->dirty);

    FindRun marking = plain;
    marking.counts = {};
    marking.selDim = true;
    marking.on(v);
    const auto& dims = activeDrawing()->sheets[0]->dimensions;
    EXPECT_EQ(dims[0]->text.formattedText, QStringLiteral("<DimensionValue/>"));
    EXPECT_EQ(dims[1]->text.formattedText,
              QStringLiteral("<StyleOverride FontSize='1,1'>40</StyleOverride>"));
    EXPECT_EQ(
        dims[2]->text.formattedText,
        QStringLiteral("<StyleOverride FontSize='1,1'>2 отв. </StyleOverride><DimensionValue/>"));
    EXPECT_EQ(dims[2]->text.Text(), QStringLiteral("2 отв. 25"));
    EXPECT_TRUE(activeDrawing()->dirty);

    FindRun clearing = plain;
    clearing.counts = {};
    clearing.on(v);
    EXPECT_EQ(dims[1]->text.formattedText, QStringLiteral("40"));
    EXPECT_EQ(dims[2]->text.formattedText, QStringLiteral("2 отв. <DimensionValue/>"));
}

// Selection mode: each selected object is searched in its own place (a table in all three
// parts), other types are passed over, empty entries are counted.
TEST(FindReplace, SelectedObjectsAreSearchedInTheirPlaces)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    auto holes = std::make_shared<cadm::DrawingTable>();
    holes->title = QStringLiteral("Болты");
    holes->columnTitles = {QStringLiteral("Болт")};
    holes->AddRow({QStringLiteral("Болт М6")});
    d->sheets[0]->holeTables.push_back(holes);
    CadWorld::addView(*d, 0, QStringLiteral("Болт"), QString());
    auto note = std::make_shared<cadm::DrawingNote>();
    note->text = note->formattedText = QStringLiteral("Болт затянуть");
    d->sheets[0]->drawingNotes.push_back(note);
    auto balloon = std::make_shared<cadm::Balloon>();
    balloon->valueSets.push_back({QStringLiteral("Болт"), QString(), {}, 0, 1});
    d->sheets[0]->balloons.push_back(balloon);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))}, [](cadm::Application& app) {
        app.selection = {{QStringLiteral("holeTable"), 1, QStringLiteral("1")},
                         {QStringLiteral("view"), 1, QStringLiteral("Болт")},
                         {QString(), 0, QString()},
                         {QStringLiteral("note"), 1, QStringLiteral("1")},
                         {QStringLiteral("balloon"), 1, QStringLiteral("1")}};
    });
    clsVelto v = w.velto();
    FindRun run{true, QStringLiteral("Болт"), QStringLiteral("Винт"), {true}, Places{}, true};
    run.on(v);
    for (int k : {18, 19, 20, 21, 5, 7})
        EXPECT_TRUE(run.places[size_t(k)]) << k;
    EXPECT_FALSE(run.places[3]); // the view itself is passed over
    EXPECT_EQ(run.found(19) + run.found(20) + run.found(21), 3);
    EXPECT_EQ(run.found(18), 3);
    EXPECT_EQ(run.replaced(18), 3);
    EXPECT_EQ(run.found(5), 1);
    EXPECT_EQ(run.found(7), 1);
    EXPECT_EQ(run.nulls, 1);
    const auto doc = activeDrawing();
    EXPECT_EQ(doc->sheets[0]->holeTables[0]->rows[0][0].formattedText, QStringLiteral("Винт М6"));
    EXPECT_EQ(doc->sheets[0]->drawingViews[0]->name, QStringLiteral("Болт"));
    EXPECT_EQ(doc->sheets[0]->drawingNotes[0]->text, QStringLiteral("Винт затянуть"));
    // An empty override falls back to the value set's value and is written as an override.
    EXPECT_EQ(doc->sheets[0]->balloons[0]->valueSets[0].overrideText, QStringLiteral("Винт"));
}

// The messages that end a run before it starts, each leaving the counts as they were.
TEST(FindReplace, RunsWithoutADrawingOrASelectionEndWithTheirMessage)
{
    {
        CadWorld w;
        w.start({w.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
        clsVelto v = w.velto();
        FindRun run{false, QStringLiteral("А"), QString(), {true}, placesOf({0})};
        run.on(v);
        EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Должен быть активным чертеж")});
    }
    {
        CadWorld w;
        w.start({w.save(*CadWorld::drawing(1), QStringLiteral("Чертеж.idw"))});
        clsVelto v = w.velto();
        FindRun run{false, QStringLiteral("Лист"), QString(), {true}, Places{}, true};
        run.on(v);
        EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Нет выделенных объектов")});
        EXPECT_EQ(run.counts, Counts{});
    }
}

// A stop ends the run at the next object; what was counted stays.
TEST(FindReplace, AStopEndsTheRunAtTheNextObject)
{
    CadWorld w;
    auto d = CadWorld::drawingWithNotes(3, 3, QStringLiteral("Примечание"));
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    PanelTexts shown(v);
    shown.stopAt = QStringLiteral("Лист:2");
    FindRun run{true,
                QStringLiteral("Примечание"),
                QStringLiteral("Заметка"),
                {false, true, true, true},
                placesOf({0, 5})};
    run.on(v, &panel);
    EXPECT_EQ(run.found(5), 3);
    EXPECT_EQ(run.replaced(5), 3);
    EXPECT_TRUE(panel.text().contains(QStringLiteral("Лист:2"))); // the panel keeps its text
    EXPECT_TRUE(shown.texts.filter(QStringLiteral("Лист:3")).isEmpty());
    EXPECT_EQ(activeDrawing()->sheets[1]->drawingNotes[0]->text, QStringLiteral("Примечание"));
    velto::ctx().StopFlag = false;
}
