/*
 * Checks how SP_PartsListsQuery carries item numbers from the bills of materials of assemblies
 * shown in drawing views into the records of ctx().OccuArray. The fixture builds the drawing and
 * the executions table, which ties an execution code to a sheet and a view. A test then fills
 * OccuArray, calls run() and reads the numbers back through at(). A record gets a number when its
 * code names an execution and its file, or its part number where there is no file, matches a row
 * of that execution's view. OccuArray lives in the shared ctx(), not in the fixture, so every test
 * assigns it anew before run().
 */
#include "CadWorld.h"

#include "cad/clsOccu.h"

#include <gtest/gtest.h>

namespace {

using velto::ctx;

// These paths serve both as referencedFile of the occurrences and as FullFileName of the records;
// that equality is what ties a record to a row.
const QString kShaft = QStringLiteral("/p/Вал.ipt");
const QString kBolt = QStringLiteral("/p/Болт.ipt");
const QString kGrease = QStringLiteral("Смазка ЦИАТИМ-201");

// An assembly of a shaft, two bolts and a virtual grease, its structured bill of materials
// numbered as given (shaft, bolt, grease).
std::shared_ptr<cadm::Document> assembly(const QStringList& items)
{
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    auto& def = *a->componentDefinition;
    // Both bolts refer to one file and share one row, so four components give three rows: shaft,
    // bolt, grease.
    for (const auto& [name, file] : std::vector<std::pair<QString, QString>>{
             {"Вал:1", kShaft}, {"Болт:1", kBolt}, {"Болт:2", kBolt}}) {
        auto o = std::make_shared<cadm::Occurrence>();
        o->name = name;
        o->referencedFile = file;
        o->document = cadm::Document::create(cadm::kPartDocumentObject);
        def.occurrences.push_back(o);
    }
    auto grease = def.AddVirtual(QStringLiteral("Смазка"));
    grease->virtualDefinition->virtualProperties =
        std::make_shared<cadm::PropertySets>(cadm::PropertySets::standard());
    // The grease has no file, so its part number is the only thing a record can be matched by.
    grease->virtualDefinition->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value =
        kGrease;
    def.bom.StructuredViewEnabled = true;
    auto& rows = def.BOMViewOfType(cadm::kStructuredBOMViewType)->rows;
    // The index is not checked against the rows, so items must hold no more than three entries.
    for (int i = 0; i < items.size(); ++i)
        rows[size_t(i)].itemNumber = items.at(i);
    return a;
}

std::shared_ptr<clsOccu> record(const QString& code, const QString& file,
                                const QString& oboz = QString())
{
    auto r = std::make_shared<clsOccu>();
    r->VarCode = code;
    r->FullFileName = file;
    // ObozOld with an argument stores the value; for a record without a file it is compared with
    // the part number of a row. PoziOld is likewise read without an argument and set with one.
    r->ObozOld(oboz);
    return r;
}

struct PartsLists : ::testing::Test {
    // Members are initialised in the order of declaration, so world must stand before velto, which
    // is made from it.
    CadWorld world;
    clsVelto velto = world.velto();
    velto::ExecutionsTable executions;
    std::shared_ptr<cadm::Document> drawing = CadWorld::drawing(2);

    // Execution К0 on the first view of sheet 1 (fields left empty), К1 on the second view of
    // sheet 2; each view shows an assembly of its own.
    void twoExecutions(const QStringList& first, const QStringList& second)
    {
        executions.resize(2);
        executions.at(velto::ExecProjIndex, 0) = QStringLiteral("К0");
        executions.at(velto::ExecProjIndex, 1) = QStringLiteral("К1");
        executions.at(velto::ExecSheet, 1) = QStringLiteral("2");
        executions.at(velto::ExecView, 1) = QStringLiteral("2");
        showOn(0, first);
        showOn(1, QStringList{"99", "99", "99"}); // a view no execution names
        // Added after the 99 view, this one is second on its sheet by position and by name, as
        // ExecView "2" asks. A 99 in a result would mean that the wrong view was read.
        showOn(1, second);
    }
    void showOn(int sheet, const QStringList& items)
    {
        auto v = std::make_shared<cadm::DrawingView>();
        // The size is taken before the push, so the first view of a sheet is ВИД1 and the next
        // ВИД2.
        v->name =
            QStringLiteral("ВИД%1").arg(drawing->sheets[size_t(sheet)]->drawingViews.size() + 1);
        v->document = assembly(items);
        drawing->sheets[size_t(sheet)]->drawingViews.push_back(v);
    }
    bool run(const QString& item = QStringLiteral("ITEM"),
             const QString& pnum = QStringLiteral("PART NUMBER"))
    {
        return velto.SP_PartsListsQuery(drawing, executions, item, pnum, nullptr);
    }
    bool noPartsListLeft() const
    {
        for (const auto& s : drawing->sheets)
            if (!s->partsLists.empty()) return false;
        return true;
    }
    // Index 0 holds an empty record in every test, so the records under test start at 1.
    clsOccu& at(size_t i) { return *ctx().OccuArray.at(i); }
};

} // namespace

TEST_F(PartsLists, EachExecutionsRecordsGetTheNumbersOfItsOwnView)
{
    twoExecutions({"1", "2", "3"}, {"5", "6", "7"});
    ctx().OccuArray = {std::make_shared<clsOccu>(),
                       record("К0", kShaft),
                       record("К1", kShaft),
                       record("К0", kBolt),
                       record("К0", QString(), kGrease),
                       record("К1", QString(), kGrease),
                       record("К2", kShaft)};
    // Building the drawing may have marked it changed; clearing the flag here lets the check after
    // run() speak for the query alone.
    drawing->dirty = false;
    EXPECT_TRUE(run());

    EXPECT_EQ(at(1).PoziOld(), QStringLiteral("1"));
    EXPECT_EQ(at(1).POZI, QStringLiteral("1"));
    EXPECT_EQ(at(2).PoziOld(), QStringLiteral("5"));
    EXPECT_EQ(at(3).PoziOld(), QStringLiteral("2"));
    EXPECT_EQ(at(4).PoziOld(), QStringLiteral("3")) << "a row without files, by part number";
    EXPECT_EQ(at(5).PoziOld(), QStringLiteral("7"));
    EXPECT_EQ(at(6).PoziOld(), QString()) << "no execution has that code";
    EXPECT_TRUE(noPartsListLeft());
    EXPECT_FALSE(drawing->dirty);
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

TEST_F(PartsLists, ItemsThatAreNoNaturalNumbersAreQuestioned)
{
    struct Case {
        QString item;
        QString message; // empty: no question
    };
    // The cases are a plain number, a number with a letter after it, and a letter alone, which has
    // no digits to offer instead.
    const std::vector<Case> cases = {
        {"12", ""},
        {QStringLiteral("12а"),
         QStringLiteral("В Parts List номер позиции  \"12а\"  не является натуральным числом.\r\n"
                        "При обновлении номеров позициий вместо  \"12а\"\r\n"
                        "будет использован номер позиции  \"12\".\r\n"
                        "Или задайте номер позиции натуральным числом.")},
        {QStringLiteral("А"),
         QStringLiteral("В Parts List номер позиции  \"А\"  должен быть натуральным числом.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        world.messages.clear();
        // A fresh drawing and table for each case keep the views of the previous one out of the
        // reading.
        drawing = CadWorld::drawing(1);
        executions = {};
        executions.at(velto::ExecProjIndex, 0) = QStringLiteral("К0");
        showOn(0, {c.item, "2", "3"});
        // Only the shaft has a record, so its row alone can raise a question, and one message at
        // most is expected.
        ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kShaft)};
        EXPECT_TRUE(run()); // OK keeps the item as it stands
        // The question about "12а" speaks of using "12" when numbers are updated, yet the record
        // still receives "12а" here.
        EXPECT_EQ(at(1).PoziOld(), c.item);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(world.messages.texts().isEmpty());
        } else {
            // ASSERT stops the test on a wrong count, since front() must not be called on an empty
            // list.
            ASSERT_EQ(world.messages.texts().size(), 1);
            EXPECT_EQ(world.messages.texts().front(), c.message);
            EXPECT_EQ(world.messages.last().buttons, wid::Buttons::OKCancel);
        }
    }
}

TEST_F(PartsLists, CancelEndsTheReadingAndLeavesNoPartsList)
{
    // The letter stands in the bolt's row and two К0 records name that bolt, so the same item is
    // asked about twice.
    twoExecutions({"1", QStringLiteral("А"), "3"}, {"5", "6", "7"});
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kShaft), record("К0", kBolt),
                       record("К0", kBolt), record("К1", kShaft)};
    world.messages.answer(1); // OK for the first bolt record, Cancel for the second
    world.messages.answer(2);
    EXPECT_FALSE(run());

    EXPECT_EQ(world.messages.texts().size(), 2) << "asked once per record";
    EXPECT_EQ(at(1).PoziOld(), QStringLiteral("1")) << "numbers given before stay";
    EXPECT_EQ(at(2).PoziOld(), QStringLiteral("А"));
    EXPECT_EQ(at(3).PoziOld(), QString());
    EXPECT_EQ(at(4).PoziOld(), QString()) << "the second execution is not read";
    EXPECT_TRUE(noPartsListLeft());
}

TEST_F(PartsLists, AStopEndsTheReadingAndLeavesNoPartsList)
{
    twoExecutions({"1", "2", "3"}, {"5", "6", "7"});
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kShaft)};
    ctx().StopFlag = true;
    EXPECT_FALSE(run());
    // The flag belongs to ctx() and would outlast this test's run. EXPECT_FALSE above does not end
    // the test when it fails, so the reset is still reached.
    ctx().StopFlag = false;
    EXPECT_EQ(at(1).PoziOld(), QString());
    EXPECT_TRUE(noPartsListLeft());
}

TEST_F(PartsLists, ColumnsAreFoundByTitleIgnoringCaseAndAMissingOneIsReported)
{
    twoExecutions({"1", "2", "3"}, {"5", "6", "7"});
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kShaft),
                       record("К0", QString(), kGrease)};

    // The style has the item column in lower case and no part number column: the shaft is still
    // found by its file, while the grease cannot be.
    drawing->partsListStyles = {{QStringLiteral("ЕСКД"), {"item", "QTY"}}};
    EXPECT_TRUE(run());
    EXPECT_EQ(at(1).PoziOld(), QStringLiteral("1")) << "\"item\" is the column \"ITEM\"";
    EXPECT_EQ(at(2).PoziOld(), QString());
    const QString noPnum = QStringLiteral(
        "В Parts List не найден столбец \"PART NUMBER\". Проверьте настройки и стиль Parts List.");
    // Both assemblies have a grease row, so the message comes twice, although К1 has no record at
    // all.
    EXPECT_EQ(world.messages.texts(), (QStringList{noPnum, noPnum}))
        << "once per row without files";

    world.messages.clear();
    // The number from the first run is wiped, so an empty value after the second run proves that
    // nothing was written.
    at(1).PoziOld(QString());
    drawing->partsListStyles = {{QStringLiteral("ЕСКД"), {QStringLiteral("Поз."), "QTY"}}};
    EXPECT_TRUE(run());
    EXPECT_EQ(at(1).PoziOld(), QString());
    const QString noItem = QStringLiteral(
        "В Parts List не найден столбец \"ITEM\". Проверьте настройки и стиль Parts List.");
    // PART NUMBER is missing from this style too, but without ITEM only the item column is
    // reported.
    EXPECT_EQ(world.messages.texts(), (QStringList{noItem, noItem})) << "once per execution";
    EXPECT_TRUE(noPartsListLeft());
}

TEST_F(PartsLists, AnExecutionWhoseSheetOrViewIsMissingIsSkipped)
{
    twoExecutions({"1", "2", "3"}, {"5", "6", "7"});
    // The drawing has two sheets and its second sheet two views, so sheet 3 and view 4 both point
    // past the end. The run still succeeds and asks nothing.
    executions.at(velto::ExecSheet, 0) = QStringLiteral("3");
    executions.at(velto::ExecView, 1) = QStringLiteral("4");
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kShaft), record("К1", kShaft)};
    EXPECT_TRUE(run());
    EXPECT_EQ(at(1).PoziOld(), QString());
    EXPECT_EQ(at(2).PoziOld(), QString());
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

// The records of one file, wherever they stand among the others, all take its row's number;
// the same file in the other execution takes that execution's.
TEST_F(PartsLists, EveryRecordOfAFileTakesItsRowsNumber)
{
    twoExecutions({"1", "2", "3"}, {"5", "6", "7"});
    // The К0 bolt records, 1 and 4, are parted by a К1 bolt and a К0 shaft. A search that stopped
    // at the first match would leave record 4 empty.
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("К0", kBolt), record("К1", kBolt),
                       record("К0", kShaft),        record("К0", kBolt), record("К1", kShaft)};
    EXPECT_TRUE(run());
    // Pairs of record index and expected number: К0 takes 1 for the shaft and 2 for the bolt, К1
    // takes 5 and 6.
    for (const auto& [i, item] : {std::pair{1, "2"}, {2, "6"}, {3, "1"}, {4, "2"}, {5, "5"}})
        EXPECT_EQ(at(size_t(i)).PoziOld(), QString::fromUtf8(item)) << i;
    EXPECT_TRUE(world.messages.texts().isEmpty());
}
