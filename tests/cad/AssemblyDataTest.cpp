// The executions of the load dialog: the data of one execution's assembly, and the
// executions the active assembly drawing shows in its views and keeps in its table of
// variants.

#include "AssemblyFixture.h"

#include "core/PathHelpers.h"
#include "platform/widgets/StatusPanel.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using DocPtr = std::shared_ptr<cadm::Document>;

// An assembly of one part of the given mass (kg), with its part number and description.
DocPtr assemblyWeighing(double kg, const QString& pnum = QString(), const QString& desc = QString())
{
    // The size is scaled so that, with density 1.0, an assembly given as 1.5 is reported as "1,5".
    // Zero takes the other branch: no occurrence is added, and such an assembly has no mass to
    // report.
    auto part = CadWorld::part(kg * 1000.0, QStringLiteral("Вода"), 1.0);
    auto asse =
        kg > 0 ? assemblyOf({occurrence(QStringLiteral("Деталь:1"), QString())}) : assemblyOf({});
    // Links the part in memory only, since it has no file yet. The fixture's saveAssembly fills in
    // the path once the part is saved.
    if (kg > 0) asse->componentDefinition->occurrences[0]->document = part;
    asse->setDesignProperty(cadm::kPartNumberPos, pnum);
    asse->setDesignProperty(cadm::kDescriptionPos, desc);
    return asse;
}

std::shared_ptr<cadm::TextBox> label(const QString& text)
{
    auto b = std::make_shared<cadm::TextBox>();
    b->text = text;
    return b;
}

std::shared_ptr<cadm::Sketch> sketchOf(const QString& text)
{
    auto s = std::make_shared<cadm::Sketch>();
    s->textBoxes.push_back(label(text));
    return s;
}

struct AssemblyData : ::testing::Test {
    // The order of these members matters: the project is built from the world, so the world has to
    // be constructed first and destroyed last.
    CadWorld w;
    Project p{w};
    velto::ExecutionsTable executions;

    // A saved assembly whose part is saved beside it.
    QString saveAssembly(double kg, const QString& rel, const QString& pnum = QString(),
                         const QString& desc = QString())
    {
        auto asse = assemblyWeighing(kg, pnum, desc);
        if (kg > 0) {
            // The part is saved first because the assembly has to store its path before being
            // saved itself. Appending ".ipt" to the full assembly name gives "АБВ.001-01
            // Узел.iam.ipt", which cannot clash with the assembly's own file.
            const QString part = p.save(*asse->componentDefinition->occurrences[0]->document,
                                        rel + QStringLiteral(".ipt"));
            asse->componentDefinition->occurrences[0]->referencedFile = part;
        }
        return p.save(*asse, rel);
    }
};

} // namespace

TEST_F(AssemblyData, TheLastRowGetsTheAssemblysData)
{
    const QString asse = saveAssembly(1.5, QStringLiteral("АБВ.001-01 Узел.iam"),
                                      QStringLiteral(" АБВ.001-01 "), QStringLiteral(" Узел "));
    const QString empty = saveAssembly(0, QStringLiteral("АБВ.002 Пусто.iam"));
    p.start({});
    clsVelto v = w.velto();
    struct Case {
        const char* what;
        QString path;
        QString given;
        QString base, number, mass;
    };
    // The file name "АБВ.001-01" splits into base and execution 01. A given "03" replaces only the
    // number. A name without a suffix counts as execution "00", and an assembly without parts
    // shows "?" for its mass.
    const Case cases[] = {
        {"the file's execution", asse, "", "АБВ.001", "01", "1,5"},
        {"the execution given", asse, "03", "АБВ.001", "03", "1,5"},
        {"no mass, no execution", empty, "", "АБВ.002", "00", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows are needed to show that the data goes to the last one and row 0 stays empty.
        // The project index is set beforehand because the call must leave that column alone.
        executions.resize(2);
        executions.at(velto::ExecProjIndex, 1) = QStringLiteral("К");
        v.AddAssemblyData(executions, c.path, c.given);
        EXPECT_EQ(executions.at(velto::ExecBaseOboz, 1), c.base);
        EXPECT_EQ(executions.at(velto::ExecNumber, 1), c.number);
        EXPECT_EQ(executions.at(velto::ExecMass, 1), c.mass);
        EXPECT_EQ(executions.at(velto::ExecAssemblyPath, 1), c.path);
        EXPECT_EQ(executions.at(velto::ExecProjIndex, 1), QStringLiteral("К")) << "kept";
        EXPECT_TRUE(executions.at(velto::ExecBaseOboz, 0).isEmpty()) << "only the last row";
        EXPECT_TRUE(v.AipApp()->Documents().empty()) << "what it opened it closes";
    }
    // The last case used the assembly saved without a part number. Reading the first assembly
    // again into the same row brings its number and description, both without the blanks they were
    // saved with.
    EXPECT_EQ(executions.at(velto::ExecPartNumber, 1), QString());
    v.AddAssemblyData(executions, asse, QString());
    EXPECT_EQ(executions.at(velto::ExecPartNumber, 1), QStringLiteral("АБВ.001-01"));
    EXPECT_EQ(executions.at(velto::ExecDescription, 1), QStringLiteral("Узел"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
}

TEST_F(AssemblyData, AnOpenAssemblyStaysOpenAndAMissingOneIsReported)
{
    const QString asse = saveAssembly(1.5, QStringLiteral("АБВ.001 Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    const auto before = v.AipApp()->ItemByName(asse);
    // Stops here if the assembly was not open. Otherwise the comparison below could pass with two
    // empty pointers and prove nothing.
    ASSERT_TRUE(before);
    v.AddAssemblyData(executions, asse, QString());
    EXPECT_EQ(v.AipApp()->ItemByName(asse), before);
    EXPECT_EQ(executions.at(velto::ExecMass, 0), QStringLiteral("1,5"));

    // The failure is reported as one message and not thrown to the caller. The row must not be
    // half filled: the given "01" is not stored, and the number stays "00" from the previous call.
    v.AddAssemblyData(executions, p.path(QStringLiteral("Нет.iam")), QStringLiteral("01"));
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_TRUE(w.messages.texts().first().startsWith(QStringLiteral("AddAssemblyData: ")));
    EXPECT_EQ(executions.at(velto::ExecAssemblyPath, 0), asse) << "the row keeps what it had";
    EXPECT_EQ(executions.at(velto::ExecNumber, 0), QStringLiteral("00"));
}

namespace {

// An assembly drawing of the project: sheet 1 holds the views of the executions.
struct ExecutionsFromDrawing : AssemblyData {
    DocPtr drawing = CadWorld::drawing(2);
    QLabel count;
    wid::LabelLine countLine{&count};

    // Sheets are counted from 1 here and the number is not checked, so it must exist in the
    // drawing. The order of calls matters too, because a row reports a view by its position on the
    // sheet.
    void addView(int sheet, const QString& name, const QString& file, int type,
                 const QString& figure = QString())
    {
        auto view = std::make_shared<cadm::DrawingView>();
        view->name = name;
        view->referencedFile = file;
        view->viewType = type;
        if (!figure.isEmpty()) view->sketches = {sketchOf(figure)};
        drawing->sheets[size_t(sheet - 1)]->drawingViews.push_back(view);
    }
    // Hands back the root folder that the call sets, while the rows land in the fixture's table
    // and the counter in its label. An empty result means that no root was set.
    QString read(clsVelto& v)
    {
        QString root;
        v.SP_VarDataFromAsseDraw(root, executions, &countLine, 0);
        return root;
    }
    // Fixes the column order used by the expected lists: sheet, view, figure, project, project
    // index, number, literas.
    QStringList row(int e) const
    {
        QStringList out;
        for (int f : {velto::ExecSheet, velto::ExecView, velto::ExecFigure, velto::ExecProject,
                      velto::ExecProjIndex, velto::ExecNumber, velto::ExecLiteras})
            out << executions.at(f, e);
        return out;
    }
};

} // namespace

TEST_F(ExecutionsFromDrawing, EveryAssemblyAStandardViewShowsIsOneExecution)
{
    const QString a01 = saveAssembly(1.5, QStringLiteral("Сборка/АБВ.001-01 Узел.iam"));
    const QString a02 = saveAssembly(2.0, QStringLiteral("Сборка/АБВ.001-02 Узел.iam"));
    const QString a00 = saveAssembly(0, QStringLiteral("Сборка/АБВ.001 Узел.iam"));
    // A part made from an assembly stands for an execution by its own path.
    auto made = CadWorld::part(10);
    // The part refers to an assembly but is saved under the name of execution 03. The row has to
    // take the number and path from the part, not from the assembly "АБВ.001" it was derived from.
    made->componentDefinition->derivedAssemblyComponents.push_back({a00});
    const QString madePath = p.save(*made, QStringLiteral("Сборка/АБВ.001-03 Узел.ipt"));
    const QString plain = p.save(*CadWorld::part(10), QStringLiteral("Сборка/АБВ.005 Ось.ipt"));

    addView(1, QStringLiteral("А[Исп.=01][Лит.=О1]"), a01, cadm::kStandardDrawingViewType,
            QStringLiteral("Рис. 1"));
    addView(1, QStringLiteral("ВИД2"), a01, cadm::kProjectedDrawingViewType);
    // A second standard view of the same assembly adds no row. It does supply the figure, "2",
    // replacing the 1 of the first view, and the figure mentioned in the brackets is not picked
    // up.
    addView(1, QStringLiteral("А1"), a01, cadm::kStandardDrawingViewType,
            QStringLiteral("Рис. 2 (Остальное см. рис. 1)"));
    addView(1, QStringLiteral("Б[Исп.=1]"), a02, cadm::kStandardDrawingViewType,
            QStringLiteral("Рис. А1"));
    // This part is not derived from an assembly, so its views give no execution, but they still
    // count as positions. That is why the view added next on sheet 2 is reported as number 2.
    addView(1, QStringLiteral("Ось"), plain, cadm::kStandardDrawingViewType);
    addView(2, QStringLiteral("ВИД5"), plain, cadm::kStandardDrawingViewType);
    addView(2, QStringLiteral("В"), madePath, cadm::kStandardDrawingViewType);
    const QString drawingPath = p.save(*drawing, QStringLiteral("Сборка/АБВ.001 СБ Узел.idw"));
    p.start({madePath, drawingPath});
    clsVelto v = w.velto();

    // The root is the project folder without its trailing separator, hence the last character cut
    // from the path.
    EXPECT_EQ(read(v), p.path(QString()).chopped(1));

    ASSERT_EQ(executions.count(), 3);
    const QString project = QStringLiteral("Изделие");
    EXPECT_EQ(row(0), (QStringList{"1", "1", "2", project, QStringLiteral("А"), "01",
                                   QStringLiteral("О1")}));
    EXPECT_EQ(executions.at(velto::ExecAssemblyPath, 0), a01);
    EXPECT_EQ(executions.at(velto::ExecMass, 0), QStringLiteral("1,5"));
    // One digit is no execution number: the file name gives it; "Рис. А1" is no figure.
    EXPECT_EQ(row(1), (QStringList{"1", "4", "", project, QStringLiteral("Б"), "02", ""}));
    EXPECT_EQ(row(2), (QStringList{"2", "2", "", project, QStringLiteral("В"), "03", ""}));
    EXPECT_EQ(executions.at(velto::ExecAssemblyPath, 2), madePath);
    // The counter shows the index of the last row, so three executions read as "2".
    EXPECT_EQ(count.text(), QStringLiteral("2"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
}

TEST_F(ExecutionsFromDrawing, TheTableOfVariantsAddsTheExecutionsNoViewShows)
{
    const QString a01 = saveAssembly(1.5, QStringLiteral("Сборка/АБВ.001-01 Узел.iam"));
    const QString a02 = saveAssembly(2.0, QStringLiteral("Сборка/АБВ.001-02 Узел.iam"));
    addView(1, QStringLiteral("А[Исп.=01][Лит.=О1]"), a01, cadm::kStandardDrawingViewType);
    // The table keeps 01 (shown), 02 (not shown) and 04, whose file is gone.
    velto::ExecutionsTable kept;
    // The kept rows have no mass. The "2,0" expected later for execution 02 therefore has to come
    // from its assembly file.
    kept.resize(3);
    const QStringList numbers = {"01", "02", "04"};
    const QStringList paths = {a01, a02, p.path(QStringLiteral("Сборка/АБВ.001-04 Узел.iam"))};
    const QStringList codes = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("Г")};
    for (int e = 0; e < 3; ++e) {
        kept.at(velto::ExecBaseOboz, e) = QStringLiteral("АБВ.001");
        kept.at(velto::ExecNumber, e) = numbers.at(e);
        kept.at(velto::ExecAssemblyPath, e) = paths.at(e);
        kept.at(velto::ExecProjIndex, e) = codes.at(e);
        kept.at(velto::ExecLiteras, e) = QStringLiteral("О1");
        kept.at(velto::ExecFigure, e) = QString::number(e + 1);
    }
    {
        clsVelto writer = w.velto();
        auto table = drawing->sheets[0]->AddCustomTable(QStringLiteral("Таблица исполнений"),
                                                        {0, 0}, 1, {QStringLiteral("Обозначение")});
        table->attributeSets.Add(QStringLiteral("VeltoTableProds"));
        writer.SP_TableProdsAttribsAdd(table, kept, 0, 2, QStringLiteral("Изделие"));
    }
    const QString drawingPath = p.save(*drawing, QStringLiteral("Сборка/АБВ.001 СБ Узел.idw"));
    p.start({drawingPath});
    clsVelto v = w.velto();

    read(v);

    // Execution 01 is in both the view and the table but gets one row, and 04 is left out because
    // its file is missing. Row 1 has no sheet or view, while its figure "2" and its literas come
    // from the table.
    ASSERT_EQ(executions.count(), 2);
    EXPECT_EQ(row(1), (QStringList{"", "", "2", QStringLiteral("Изделие"), QStringLiteral("Б"),
                                   "02", QStringLiteral("О1")}));
    EXPECT_TRUE(velto::SamePathIgnoringCase(executions.at(velto::ExecAssemblyPath, 1), a02));
    EXPECT_EQ(executions.at(velto::ExecMass, 1), QStringLiteral("2,0"));
    EXPECT_EQ(count.text(), QStringLiteral("1"));
    EXPECT_EQ(count.foregroundRole(), QLabel().foregroundRole()) << "the flash is over";
}

TEST_F(ExecutionsFromDrawing, WithoutAnActiveDrawingTheTableComesBackAsGiven)
{
    const QString a01 = saveAssembly(1.5, QStringLiteral("АБВ.001-01 Узел.iam"));
    // An assembly is opened instead of a drawing, so the active document is of the wrong kind. One
    // message is expected, no root is returned, and the table keeps its single row with seven
    // empty columns.
    p.start({a01});
    clsVelto v = w.velto();

    EXPECT_EQ(read(v), QString());

    EXPECT_EQ(w.messages.texts(),
              QStringList{QStringLiteral("Должен быть активным сборочный чертеж")});
    EXPECT_EQ(executions.count(), 1);
    EXPECT_EQ(row(0), QStringList(7));
    EXPECT_TRUE(executions.at(velto::ExecAssemblyPath, 0).isEmpty());
}
