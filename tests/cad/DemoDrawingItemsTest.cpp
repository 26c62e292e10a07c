// The demo assembly drawing carries what the reading takes from a drawing: the views of both
// executions named with their tags, a parts list and balloons showing the item numbers of the
// bill of materials, and a tagged leader note; the body of the demo has a drawing of its own.

#include "CadWorld.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "core/clsFunc.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using velto::ctx;

const QString kDrawing = QStringLiteral("demo/Привод/АБВГ.301100.000 СБ Привод.idw");
// Sets what ties a record to a row of a parts list: the code of its execution, and its model file
// or, for a part without a file, the old designation. No item number is set, so one found later
// came from the query.
std::shared_ptr<clsOccu> component(const QString& code, const QString& file,
                                   const QString& oboz = QString())
{
    auto r = std::make_shared<clsOccu>();
    r->VarCode = code;
    r->FullFileName = file;
    r->ObozOld(oboz);
    return r;
}

// Member order matters: v is made from w, so w has to be declared before it. SetUp then adds the
// opened drawing and the table of its two executions.
struct DemoDrawingItems : ::testing::Test {
    CadWorld w;
    clsVelto v = w.velto();
    std::shared_ptr<cadm::Document> drawing;
    velto::ExecutionsTable executions;

    void SetUp() override
    {
        startDemo(w);
        // A fatal failure here or on the drawing below makes GoogleTest skip the test body, so the
        // tests use the drawing without checking it for null.
        ASSERT_TRUE(v.IsAIOpen());
        drawing = v.AipApp()->Open(w.path(kDrawing), false);
        ASSERT_TRUE(drawing && drawing->isDrawing());
        // The executions as the view tags name them: sheet, view, code, number, assembly.
        const QStringList rows[] = {{"1", "1", QStringLiteral("А"), "00", path(kDemoBase)},
                                    {"2", "2", QStringLiteral("Б"), "01", path(kDemoExecution01)}};
        executions.resize(2);
        // Column e holds one execution: column 0 is code А, number 00, on sheet 1, view 1; column
        // 1 is code Б, number 01, on sheet 2, view 2.
        for (int e = 0; e < 2; ++e) {
            executions.at(velto::ExecSheet, e) = rows[e][0];
            executions.at(velto::ExecView, e) = rows[e][1];
            executions.at(velto::ExecProjIndex, e) = rows[e][2];
            executions.at(velto::ExecNumber, e) = rows[e][3];
            executions.at(velto::ExecAssemblyPath, e) = rows[e][4];
        }
    }
    // The full file name the CAD application gives a demo file.
    QString path(const QString& rel) const { return QFileInfo(w.path(rel)).absoluteFilePath(); }
    // Takes one-based numbers, as the executions table does, while the vectors start at 0: view(2,
    // 2) is sheets.at(1)->drawingViews.at(1). A number out of range throws from at().
    std::shared_ptr<cadm::DrawingView> view(int sheet, int number) const
    {
        return drawing->sheets.at(size_t(sheet - 1))->drawingViews.at(size_t(number - 1));
    }
};

} // namespace

TEST_F(DemoDrawingItems, TheExecutionViewsAreTaggedAndShowTheirAssemblies)
{
    // Sheet, view and column of the executions table: {2, 2, 1} holds the second view of the
    // second sheet against execution Б.
    for (const auto& [sheet, number, e] :
         std::vector<std::tuple<int, int, int>>{{1, 1, 0}, {2, 2, 1}}) {
        const auto shown = view(sheet, number);
        QString code, execution, litera;
        // The three texts are filled from the view's name alone; for execution А they have to come
        // out as А, 00 and О1.
        velto::cadfmt::ReadViewTag(shown->name, code, execution, litera);
        EXPECT_EQ(code, executions.at(velto::ExecProjIndex, e));
        EXPECT_EQ(execution, executions.at(velto::ExecNumber, e));
        EXPECT_EQ(litera, QStringLiteral("О1"));
        EXPECT_EQ(shown->viewType, cadm::kStandardDrawingViewType);
        EXPECT_EQ(v.DrawViewFullFileName(shown), executions.at(velto::ExecAssemblyPath, e));
    }
}

TEST_F(DemoDrawingItems, ThePartsListAndBalloonsShowTheNumbersOfTheBillOfMaterials)
{
    const auto& sheet = drawing->sheets.at(0);
    ASSERT_EQ(sheet->partsLists.size(), 1u);
    const auto stored = sheet->partsLists.front();
    // A list made now from the same view supplies the expected rows, so none has to be written out
    // here.
    const auto fresh = drawing->AddPartsList(sheet, view(1, 1), {0, 0});
    fresh->Sort(fresh->ColumnIndex(QStringLiteral("ITEM"))); // the stored list is sorted so
    // The loop indexes the stored rows by the fresh list's count, so unequal counts have to end
    // the test first.
    ASSERT_EQ(stored->RowCount(), fresh->RowCount());
    for (int r = 0; r < fresh->RowCount(); ++r) {
        EXPECT_EQ(stored->rows[size_t(r)].cells, fresh->rows[size_t(r)].cells) << r;
        EXPECT_EQ(stored->rows[size_t(r)].referencedFiles, fresh->rows[size_t(r)].referencedFiles);
    }
    sheet->DeletePartsList(fresh);

    ASSERT_EQ(sheet->balloons.size(), 3u);
    QStringList shown;
    for (const auto& b : sheet->balloons)
        shown << b->valueSets.at(0).itemNumber;
    // The numbers were noted before this call. If refreshing leaves them the same, the stored
    // balloons already showed what the drawing works out.
    drawing->RefreshBalloons();
    for (size_t i = 0; i < sheet->balloons.size(); ++i)
        EXPECT_EQ(sheet->balloons[i]->valueSets.at(0).itemNumber, shown.at(qsizetype(i)));
}

TEST_F(DemoDrawingItems, TheLeaderNoteAndThePartsListGiveTheirRecords)
{
    // Index 0 is a filler and records start at 1, so the first note found, with the counter going
    // from 0 to 1, lands at index 1.
    ctx().OccuArray = {std::make_shared<clsOccu>()};
    clsFunc func;
    std::int32_t counter = 0;
    v.SP_LeaderNotesQuery(drawing, executions, 14, func, nullptr, counter);
    ASSERT_EQ(counter, 1);
    const clsOccu& note = *ctx().OccuArray.at(1);
    EXPECT_TRUE(note.ThisLeaderNote);
    EXPECT_EQ(note.LineNew, QStringLiteral("Герметик УТ-32 ГОСТ 13489-79: X = 80 мм  Y = 240 мм"));
    EXPECT_EQ(note.PoziOld(), QStringLiteral("8"));
    EXPECT_EQ(note.Mass(), QStringLiteral("0,1 кг"));
    EXPECT_EQ(note.VarCode, QStringLiteral("А"));

    const QString folder = path(QStringLiteral("demo/Привод/"));
    auto& occu = ctx().OccuArray;
    // The note holds index 1, so the records pushed from here on get 2 to 5: body, shaft, shaft of
    // execution Б, grease.
    occu.push_back(
        component(QStringLiteral("А"), folder + QStringLiteral("АБВГ.731112.001 Корпус.ipt")));
    occu.push_back(
        component(QStringLiteral("А"), folder + QStringLiteral("АБВГ.715111.001 Вал.ipt")));
    occu.push_back(
        component(QStringLiteral("Б"), folder + QStringLiteral("АБВГ.715111.001-01 Вал.ipt")));
    // The grease has no model file, so its designation is what leads to its row.
    occu.push_back(component(QStringLiteral("Б"), QString(),
                             QStringLiteral("Смазка ЦИАТИМ-201 ГОСТ 6267-74")));
    EXPECT_TRUE(v.SP_PartsListsQuery(drawing, executions, QStringLiteral("ITEM"),
                                     QStringLiteral("PART NUMBER"), nullptr));
    EXPECT_EQ(occu.at(1)->PoziOld(), QStringLiteral("8")) << "a note is no row of a list";
    EXPECT_EQ(occu.at(2)->PoziOld(), QStringLiteral("3"));
    // The shafts of А and Б are different files and both get 2: a record takes its number from the
    // list of the execution whose code it carries.
    EXPECT_EQ(occu.at(3)->PoziOld(), QStringLiteral("2"));
    EXPECT_EQ(occu.at(4)->PoziOld(), QStringLiteral("2"));
    EXPECT_EQ(occu.at(5)->PoziOld(), QStringLiteral("7"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(drawing->sheets.at(0)->partsLists.size(), 1u) << "only the stored list stays";
    // A list built on sheet 2 to number the records of Б must be gone after the query.
    EXPECT_TRUE(drawing->sheets.at(1)->partsLists.empty());
}

TEST_F(DemoDrawingItems, TheBodyHasADrawingOfItsOwn)
{
    // Record and cache start empty, so path and format have to come from finding and opening the
    // drawing. The designation АБВГ.731112.001 is what the two file names share.
    clsOccu body;
    clsVelto::DrawingCache cache;
    QString fileName = QStringLiteral("АБВГ.731112.001 Корпус.ipt");
    QString ffn = path(QStringLiteral("demo/Привод/")) + fileName;
    long appVer = 14;
    v.SP_ReadDrawingSize(path(QStringLiteral("demo/Привод")), body, cache, fileName, ffn, nullptr,
                         appVer);
    EXPECT_EQ(body.DrawPath(), path(QStringLiteral("demo/Привод/АБВГ.731112.001 Корпус.idw")));
    EXPECT_EQ(body.DrawSize(), QStringLiteral("A3"));
}
