// The table of variants: found by its attribute set, and the executions it keeps written
// into that set and read back.

#include "CadWorld.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/widgets/StatusPanel.h"

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("VeltoTableProds");
const QString kBase = QStringLiteral("АБВГ.123456.001");

// Each test gets a fresh fixture. The helpers and the calls under test work on the same sheet and
// executions members, so a test that loops over cases has to replace both itself. The world is
// declared before velto because velto is made from it.
struct TableProds : ::testing::Test {
    CadWorld world;
    clsVelto velto = world.velto();
    std::shared_ptr<cadm::Sheet> sheet = std::make_shared<cadm::Sheet>();
    velto::ExecutionsTable executions;

    // Without the set the table has the right title but must not count as the table of variants,
    // which lets a test tell the two signs apart.
    std::shared_ptr<cadm::CustomTable> table(bool withSet)
    {
        auto t = sheet->AddCustomTable(QStringLiteral("Таблица исполнений"), {0, 0}, 1,
                                       {QStringLiteral("Обозначение")});
        if (withSet) t->attributeSets.Add(kSet);
        return t;
    }
    // Executions 01 and 02 of the base designation.
    void twoExecutions()
    {
        // A default ExecutionsTable already has execution 0, so tests of a single execution write
        // to it directly; only the second one needs the resize.
        executions.resize(2);
        const QStringList numbers = {"01", "02"};
        for (int e = 0; e < 2; ++e) {
            executions.at(velto::ExecBaseOboz, e) = kBase;
            executions.at(velto::ExecNumber, e) = numbers.at(e);
        }
        // The folder above PROJ is cut when the path is stored, leaving /PROJ/asm/ and the file
        // name, so the set does not depend on where the projects folder lies.
        executions.at(velto::ExecAssemblyPath, 0) =
            QStringLiteral("/data/Проекты/PROJ/asm/АБВГ.123456.001-01.iam");
        // A folder that only begins with the project's name is not the project's.
        executions.at(velto::ExecAssemblyPath, 1) =
            QStringLiteral("D:/other/PROJECTX/АБВГ.123456.001-02.iam");
        // Only execution 01 has a project index and only 02 has a figure, while the literas are
        // equal. Tests change single fields from here to make a column appear or vanish.
        executions.at(velto::ExecProjIndex, 0) = QStringLiteral("А");
        executions.at(velto::ExecLiteras, 0) = QStringLiteral("О1");
        executions.at(velto::ExecLiteras, 1) = QStringLiteral("О1");
        executions.at(velto::ExecFigure, 1) = QStringLiteral("2");
    }
    // The sheet becomes the second sheet of a drawing whose first-sheet title block asks for
    // the designation, the litera and the mass.
    std::shared_ptr<cadm::Document> drawing;
    // Replaces the sheet member, so it must run before existing() or table(); a table added
    // earlier would stay on the old sheet.
    void titleBlock(const QString& definitionName = QStringLiteral("ESKD_A3h1"))
    {
        drawing = cadm::Document::create(cadm::kDrawingDocumentObject);
        drawing->AddSheet();
        sheet = drawing->AddSheet();
        auto def = std::make_shared<cadm::SketchDefinition>();
        def->name = definitionName;
        // Four text boxes but three prompts: the plain "Лит." box takes no value, so promptStrings
        // is indexed by prompted boxes alone, 0 for OBOZ, 1 for L2 and 2 for MASS. Code that
        // counted all the boxes would write the litera into the mass.
        for (const char* text :
             {"<Prompt>OBOZ</Prompt>", "Лит.", "<Prompt>L2</Prompt>", "<Prompt>MASS</Prompt>"}) {
            def->sketch.textBoxes.push_back(std::make_shared<cadm::TextBox>());
            def->sketch.textBoxes.back()->formattedText = QString::fromUtf8(text);
        }
        drawing->titleBlockDefinitions.push_back(def);
        sheet->titleBlock = std::make_shared<cadm::TitleBlock>();
        sheet->titleBlock->definitionName = definitionName;
        sheet->titleBlock->promptStrings = {kBase, QStringLiteral("О1"), QStringLiteral("1,5")};
        // Building the drawing may mark it changed, so the flag is cleared for tests that check
        // whether the call under test sets it.
        drawing->dirty = false;
    }
    QStringList prompts() const { return sheet->titleBlock->promptStrings; }
    // A table of variants as an earlier run left it: the columns, the rows and the set.
    std::shared_ptr<cadm::CustomTable> existing(const QStringList& titles,
                                                const std::vector<QStringList>& rows = {})
    {
        // The table starts with zero rows, so it holds exactly the rows passed in, and none when
        // they are left out. The set is added empty, which lets a test see whether an update has
        // written to it.
        auto t = sheet->AddCustomTable(QStringLiteral("Таблица исполнений"), {0, 0}, 0, titles);
        for (const QStringList& r : rows)
            t->AddRow(-1, r, 0.7);
        t->attributeSets.Add(kSet);
        return t;
    }
    static QStringList titles(const cadm::CustomTable& t)
    {
        QStringList out;
        for (const auto& c : t.columns)
            out << c.title;
        return out;
    }
    wid::StatusBar bar;
    // Runs the combined create-or-update call over executions 0 to last, both included, so the
    // default covers the two of twoExecutions(). The call itself decides between creating and
    // updating by whether the sheet already has the table.
    void update(const QString& indexName = QString(), long last = 1)
    {
        // A test may update twice, and the panel must be added only the first time.
        if (!bar.hasPanel(QStringLiteral("state"))) bar.addPanel(QStringLiteral("state"));
        velto.TableProdsAddUpdate(sheet, executions, 0, last, indexName, QStringLiteral("PROJ"),
                                  &bar);
    }
    QString state() const { return bar.panel(QStringLiteral("state"))->text(); }
    // Flattens the set to "name=value" in stored order, so one comparison covers names, values and
    // sequence.
    static QStringList names(const cadm::AttributeSet& set)
    {
        QStringList out;
        for (const auto& a : set.attributes)
            out << a.name + QLatin1Char('=') + a.value.toString();
        return out;
    }
};

} // namespace

TEST_F(TableProds, OnlyATableCarryingTheSetIsTheTableOfVariants)
{
    std::shared_ptr<cadm::CustomTable> found;
    // A table with the right title but no set comes first on the sheet, so a search by title or by
    // position would wrongly find it. Of two tables that carry the set, the first one wins.
    table(false);
    EXPECT_FALSE(velto.TableProdsExist(sheet, found));
    EXPECT_FALSE(found);
    auto first = table(true);
    table(true);
    EXPECT_TRUE(velto.TableProdsExist(sheet, found));
    EXPECT_EQ(found, first);
}

TEST_F(TableProds, TheSetIsRewrittenWholeInItsPlace)
{
    twoExecutions();
    auto t = table(false);
    t->attributeSets.Add(QStringLiteral("Другой"));
    // Path03 belongs to an execution that is no longer listed. Overwriting attributes by name
    // would leave it behind, so the set has to be emptied or replaced, yet keep its index 1
    // between the two foreign sets.
    t->attributeSets.Add(kSet)->Add(QStringLiteral("Path03"), cadm::kStringType,
                                    QStringLiteral("/старый.iam"));
    t->attributeSets.Add(QStringLiteral("Третий"));

    velto.SP_TableProdsAttribsAdd(t, executions, 0, 1, QStringLiteral("PROJ"));

    ASSERT_EQ(t->attributeSets.Count(), 3);
    EXPECT_EQ(t->attributeSets.sets[1]->name, kSet);
    // The base designation is stored once, then path, code, litera and figure for each execution,
    // with the execution number as the name's suffix. An empty field is stored as a single space,
    // as in Code02 and PicN01.
    EXPECT_EQ(
        names(*t->attributeSets.sets[1]),
        (QStringList{"BaseOboz=" + kBase, QStringLiteral("Path01=/PROJ/asm/АБВГ.123456.001-01.iam"),
                     QStringLiteral("Code01=А"), QStringLiteral("Lite01=О1"),
                     "PicN01= ", QStringLiteral("Path02=D:/other/PROJECTX/АБВГ.123456.001-02.iam"),
                     "Code02= ", QStringLiteral("Lite02=О1"), "PicN02=2"}));
    for (const auto& a : t->attributeSets.sets[1]->attributes)
        EXPECT_EQ(a.valueType, cadm::kStringType);
}

TEST_F(TableProds, WhatIsWrittenIsReadBack)
{
    twoExecutions();
    auto t = table(false);
    // Written from a path under /data/Проекты and read with /work/Проекты/ as the projects folder:
    // the stored /PROJ/asm/ part is joined to the new folder with one slash, as happens when the
    // projects move to another place.
    velto.SP_TableProdsAttribsAdd(t, executions, 0, 1, QStringLiteral("PROJ"));

    const velto::ExecutionsTable back =
        velto.SP_TableProdsAttribsQuery(sheet, QStringLiteral("/work/Проекты/"));

    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.at(velto::ExecAssemblyPath, 0),
              QStringLiteral("/work/Проекты/PROJ/asm/АБВГ.123456.001-01.iam"));
    EXPECT_EQ(back.at(velto::ExecAssemblyPath, 1),
              QStringLiteral("D:/other/PROJECTX/АБВГ.123456.001-02.iam"))
        << "a full path stays as stored";
    // The comparison is with the original executions, so the single space stored for an empty code
    // or figure must come back as an empty string. The number has no attribute of its own and
    // returns from the name suffix: Path02 gives "02".
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(back.at(velto::ExecBaseOboz, e), kBase);
        for (int field :
             {velto::ExecNumber, velto::ExecProjIndex, velto::ExecLiteras, velto::ExecFigure})
            EXPECT_EQ(back.at(field, e), executions.at(field, e)) << "field " << field;
    }
}

TEST_F(TableProds, TheQueryReadsOlderNamesAndGivesOneEmptyExecutionWithoutATable)
{
    std::shared_ptr<cadm::CustomTable> t;
    auto query = [&](const QString& projects) {
        return velto.SP_TableProdsAttribsQuery(sheet, projects);
    };
    // Callers can read execution 0 without checking the count, since having nothing to read still
    // yields one execution, with its 16 fields empty.
    auto isEmpty = [](const velto::ExecutionsTable& r) {
        if (r.count() != 1) return false;
        for (int f = 0; f < 16; ++f)
            if (!r.at(f, 0).isEmpty()) return false;
        return true;
    };
    EXPECT_TRUE(isEmpty(query(QStringLiteral("/work"))));

    t = table(true);
    auto set = t->attributeSets.Item(kSet);
    // An empty base designation voids the whole set: the Var01 path added next is ignored until
    // the base is filled in below.
    set->Add(QStringLiteral("BaseOboz"), cadm::kStringType, QString());
    // Var01 is the older name for Path01 and is read in the same way, its suffix giving execution
    // number "01".
    set->Add(QStringLiteral("Var01"), cadm::kStringType, QStringLiteral("\\PROJ\\asm\\unit.iam"));
    EXPECT_TRUE(isEmpty(query(QStringLiteral("/work")))) << "an empty base designation";

    set->Item(QStringLiteral("BaseOboz"))->value = kBase;
    set->Add(QStringLiteral("Code01"), cadm::kStringType, QStringLiteral(" "));
    set->Add(QStringLiteral("Lite01"), cadm::kStringType, QStringLiteral("О1"));
    velto::ExecutionsTable r = query(QStringLiteral("/work/"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(velto::ExecNumber, 0), QStringLiteral("01"));
    // The folder's trailing slash is dropped because the stored path brings its own separator. The
    // backslashes inside the stored path are not converted.
    EXPECT_EQ(r.at(velto::ExecAssemblyPath, 0), QStringLiteral("/work\\PROJ\\asm\\unit.iam"));
    EXPECT_EQ(r.at(velto::ExecProjIndex, 0), QString());
    EXPECT_EQ(r.at(velto::ExecLiteras, 0), QStringLiteral("О1"));

    r = query(QString());
    EXPECT_EQ(r.at(velto::ExecAssemblyPath, 0), QStringLiteral("\\PROJ\\asm\\unit.iam"))
        << "without a projects folder the stored path stays";
}

TEST_F(TableProds, ANewTableShowsTheDesignationsAndOnlyTheColumnsThatDiffer)
{
    twoExecutions();
    // With the figure cleared both executions have none, so nothing differs there and no figure
    // column appears. The project indexes do differ, but an empty index name asks for no code
    // column.
    executions.at(velto::ExecFigure, 1) = QString();
    // TableProdsAdd takes no project argument, so the project name that shortens Path01 to
    // /PROJ/asm/ comes from this field of the executions.
    executions.at(velto::ExecProject, 0) = QStringLiteral("PROJ");
    sheet->width = 59.4;

    auto t = velto.TableProdsAdd(sheet, executions, 0, 1, QString());

    ASSERT_TRUE(t);
    ASSERT_EQ(sheet->customTables.size(), 1u);
    EXPECT_EQ(t->ColumnCount(), 2);
    EXPECT_EQ(t->columns[0].title, QStringLiteral("Обозначение"));
    EXPECT_EQ(t->columns[1].title, QStringLiteral("<*>"));
    EXPECT_EQ(t->columns[0].horizontalAlignment, cadm::kAlignTextLeft);
    EXPECT_EQ(t->columns[1].horizontalAlignment, cadm::kAlignTextCenter);
    EXPECT_DOUBLE_EQ(t->columns[0].width, 5.0);
    // 59.4 - 18 = 41.4: the table is placed from the right edge of the sheet, so it moves with the
    // sheet's width.
    EXPECT_DOUBLE_EQ(t->position.x(), 41.4);
    EXPECT_DOUBLE_EQ(t->position.y(), 20);
    ASSERT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->Cell(0, 0), QStringLiteral("АБВГ.123456.001-01"));
    // The second row repeats only the number; 32 spaces stand in for the base designation so that
    // "-02" lines up under the first row's suffix.
    EXPECT_EQ(t->Cell(1, 0), QString(32, QLatin1Char(' ')) + QStringLiteral("-02"));
    EXPECT_EQ(t->Cell(1, 1), QStringLiteral("<*>"));
    EXPECT_EQ(t->rowHeights, (std::vector<double>{0.7, 0.7}));
    auto set = t->attributeSets.Item(kSet);
    ASSERT_TRUE(set && set->Item(QStringLiteral("Path01")));
    EXPECT_EQ(set->Item(QStringLiteral("Path01"))->value.toString(),
              QStringLiteral("/PROJ/asm/АБВГ.123456.001-01.iam"));
}

TEST_F(TableProds, ANewTableGetsTheCodeFigureLiteraAndMassColumnsWhereTheyDiffer)
{
    twoExecutions();
    // Now each optional field differs between the two executions, so every optional column
    // appears, in the fixed order the titles below spell out. The column titled <*> is filled with
    // the same mark, ready for the user's own text.
    executions.at(velto::ExecProjIndex, 1) = QStringLiteral("Б");
    executions.at(velto::ExecLiteras, 1) = QString();
    executions.at(velto::ExecMass, 0) = QStringLiteral("1,5");
    executions.at(velto::ExecMass, 1) = QStringLiteral("2");

    auto t = velto.TableProdsAdd(sheet, executions, 0, 1, QStringLiteral("Код"));

    ASSERT_TRUE(t);
    QStringList titles;
    for (const auto& c : t->columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Обозначение"), QStringLiteral("Код"),
                                   QStringLiteral("Рис."), "<*>", QStringLiteral("Лит."),
                                   QStringLiteral("Масса, кг")}));
    EXPECT_EQ(t->rows[0],
              (QStringList{QStringLiteral("АБВГ.123456.001-01"), QStringLiteral("А"), QString(),
                           "<*>", QStringLiteral("О1"), QStringLiteral("1,5")}));
    // A missing litera is shown as a dash, while a missing figure in a new table is left blank, as
    // in the first row.
    EXPECT_EQ(t->rows[1], (QStringList{QString(32, QLatin1Char(' ')) + QStringLiteral("-02"),
                                       QStringLiteral("Б"), "2", "<*>", QStringLiteral("—"), "2"}));
}

TEST_F(TableProds, TheBasicExecutionIsTheBaseDesignationAlone)
{
    // A number that is empty or made only of zeros and dots marks the basic execution, and no
    // suffix is written. The "10" after the loop shows that a zero among other digits does not
    // count.
    for (const QString number : {"", "00", "000", "00.00"}) {
        SCOPED_TRACE(number.toStdString());
        // A new sheet and new executions for each number keep the table of the previous pass out
        // of the result.
        sheet = std::make_shared<cadm::Sheet>();
        executions = {};
        executions.at(velto::ExecBaseOboz, 0) = kBase;
        executions.at(velto::ExecNumber, 0) = number;
        auto t = velto.TableProdsAdd(sheet, executions, 0, 0, QStringLiteral("Код"));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Cell(0, 0), kBase);
        EXPECT_EQ(t->ColumnCount(), 2) << "one execution has no code column";
    }
    executions.at(velto::ExecNumber, 0) = QStringLiteral("10");
    EXPECT_EQ(velto.TableProdsAdd(sheet, executions, 0, 0, QString())->Cell(0, 0),
              kBase + QStringLiteral("-10"));
}

TEST_F(TableProds, WithoutABaseDesignationNoTableIsMade)
{
    // A number alone is not enough: the call returns null and must also leave no half-made table
    // on the sheet.
    executions.at(velto::ExecNumber, 0) = QStringLiteral("01");
    EXPECT_FALSE(velto.TableProdsAdd(sheet, executions, 0, 0, QString()));
    EXPECT_TRUE(sheet->customTables.empty());
}

namespace {
const QString kSecond = QString(32, QLatin1Char(' ')) + QStringLiteral("-02");
// The line break is part of the prompt value, and the title block shows it as two lines.
const QString kSeeTable = QStringLiteral("См.\r\nтабл.");
} // namespace

TEST_F(TableProds, TheTableReadsTheSameWhenCreatedAndWhenUpdated)
{
    twoExecutions();
    // Clearing the figure keeps the table at two columns, so the rows compared below are only the
    // designation and the user's column.
    executions.at(velto::ExecFigure, 1) = QString();
    titleBlock();

    // The sheet has no table yet, so this call creates one; the same call further down finds it by
    // its set and updates that very object, which is why t stays valid.
    update();
    EXPECT_EQ(state(), QStringLiteral("Создание таблицы исполнений..."));
    ASSERT_EQ(sheet->customTables.size(), 1u);
    auto t = sheet->customTables.front();
    EXPECT_EQ(drawing->ActiveSheet(), sheet);
    EXPECT_EQ(t->Cell(0, 0), QStringLiteral("АБВГ.123456.001-01"));
    EXPECT_EQ(t->Cell(1, 0), kSecond);
    EXPECT_EQ(prompts(), (QStringList{kBase, QStringLiteral("О1"), QStringLiteral("1,5")}))
        << "equal literas and masses leave the title block alone";

    // The user's own texts stay; the designations are written anew.
    t->SetCell(0, 1, QStringLiteral("свой"));
    // The designation is retyped without its padding. The row must still be recognised as
    // execution 02, and the update restores the 32 spaces.
    t->SetCell(1, 0, QStringLiteral("-02"));
    // No code column is shown, as no index name is given, but the changed index must still reach
    // Code01 in the set.
    executions.at(velto::ExecProjIndex, 0) = QStringLiteral("Б");
    update();
    EXPECT_EQ(state(), QStringLiteral("Обновление таблицы исполнений..."));
    ASSERT_EQ(sheet->customTables.size(), 1u);
    EXPECT_EQ(t->rows, (std::vector<QStringList>{
                           {QStringLiteral("АБВГ.123456.001-01"), QStringLiteral("свой")},
                           {kSecond, "<*>"}}));
    EXPECT_EQ(t->attributeSets.Item(kSet)->Item(QStringLiteral("Code01"))->value.toString(),
              QStringLiteral("Б"));
    EXPECT_TRUE(world.messages.texts().isEmpty());
}

TEST_F(TableProds, AnUpdatePutsTheRowsInExecutionOrderAndKeepsOneBlankRow)
{
    twoExecutions();
    executions.at(velto::ExecFigure, 1) = QString();
    // Execution 02 stands above 01, and there are two blank rows, one given as an empty list and
    // one as empty strings. The update sorts the execution rows first together with the user's
    // texts, merges the blanks into one separator, and puts foreign rows such as the note below
    // it.
    auto t = existing({QStringLiteral("Обозначение"), "<*>"},
                      {{"-02", "b"},
                       {QStringLiteral("АБВГ.123456.001-01"), "a"},
                       {},
                       {QStringLiteral("Примечание"), ""},
                       {"", ""}});

    update();

    EXPECT_EQ(t->rows, (std::vector<QStringList>{{QStringLiteral("АБВГ.123456.001-01"), "a"},
                                                 {kSecond, "b"},
                                                 {"", ""},
                                                 {QStringLiteral("Примечание"), ""}}));
    EXPECT_DOUBLE_EQ(t->rowHeights[2], 0.7);
}

TEST_F(TableProds, AnExecutionMissingFromTheTableGetsARowOfItsOwn)
{
    twoExecutions();
    // Execution 01 has a row with an empty figure, which the update fills with "1", while the text
    // in the user's column "Мой" survives.
    executions.at(velto::ExecFigure, 0) = QStringLiteral("1");
    executions.at(velto::ExecFigure, 1) = QString();
    auto t =
        existing({QStringLiteral("Обозначение"), QStringLiteral("Рис."), QStringLiteral("Мой")},
                 {{QStringLiteral("АБВГ.123456.001-01"), "", QStringLiteral("мой текст")},
                  {QStringLiteral("АБВГ.123456.001-03"), "3", ""}});

    update();

    EXPECT_EQ(t->rows, (std::vector<QStringList>{
                           {QStringLiteral("АБВГ.123456.001-01"), "1", QStringLiteral("мой текст")},
                           {kSecond, "?", "<*>"},
                           {"", "", ""},
                           {QStringLiteral("АБВГ.123456.001-03"), "3", ""}}))
        << "the row of an execution no longer listed stays below the blank row";
}

TEST_F(TableProds, TheColumnsOfAnUpdateFollowWhatDiffers)
{
    // Each case gives the columns before, the fields that differ and the columns expected after.
    // The project indexes differ in every case, so the code column depends on the index name
    // alone: an empty name removes even "Шифр", while a given name adds a column only if the table
    // has no code column yet.
    const QString kDes = QStringLiteral("Обозначение"), kFig = QStringLiteral("Рис."),
                  kLit = QStringLiteral("Лит."), kMass = QStringLiteral("Масса, кг");
    struct Case {
        const char* what;
        QStringList before;
        QString indexName;
        bool figures, literas, masses;
        QStringList after;
    } cases[] = {
        {"literas and masses come to differ",
         {kDes, "<*>"},
         "",
         false,
         true,
         true,
         {kDes, "<*>", kLit, kMass}},
        {"nothing differs any more",
         {kDes, QStringLiteral("Шифр"), kFig, "<*>", kLit, kMass},
         "",
         false,
         false,
         false,
         {kDes, "<*>"}},
        {"code and figure go after the designation",
         {kDes, "<*>", kMass},
         QStringLiteral("Код"),
         true,
         true,
         true,
         {kDes, QStringLiteral("Код"), kFig, "<*>", kLit, kMass}},
        {"the table's own code title holds",
         {kDes, QStringLiteral("Шифр"), "<*>"},
         QStringLiteral("Код"),
         true,
         false,
         false,
         {kDes, QStringLiteral("Шифр"), kFig, "<*>"}},
        {"a code column titled as asked is not added twice",
         {kDes, QStringLiteral("Индекс"), "<*>"},
         QStringLiteral("Индекс"),
         false,
         false,
         false,
         {kDes, QStringLiteral("Индекс"), "<*>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet = std::make_shared<cadm::Sheet>();
        // Masses and other fields set in the previous case would survive twoExecutions(), which
        // fills only some fields, so the executions are emptied first.
        executions = {};
        twoExecutions();
        executions.at(velto::ExecProjIndex, 1) = QStringLiteral("Б");
        executions.at(velto::ExecFigure, 1) = c.figures ? QStringLiteral("2") : QString();
        executions.at(velto::ExecLiteras, 1) = c.literas ? QString() : QStringLiteral("О1");
        executions.at(velto::ExecMass, 0) = QStringLiteral("1,5");
        executions.at(velto::ExecMass, 1) = c.masses ? QStringLiteral("2") : QStringLiteral("1,5");
        // The rows carry just a designation, one in full and one as "-02", so what the later
        // checks read in the other columns was written by the update.
        auto t = existing(c.before, {{QStringLiteral("АБВГ.123456.001-01")}, {"-02"}});

        update(c.indexName);

        EXPECT_EQ(titles(*t), c.after);
        // The code column stands right after the designation.
        if (!c.indexName.isEmpty()) {
            EXPECT_EQ(t->Cell(1, 1), QStringLiteral("Б"));
        }
        if (const int lit = t->ColumnIndex(kLit); lit >= 0) {
            EXPECT_EQ(t->Cell(1, lit), QStringLiteral("—"));
            // The width is checked only for a column that the update itself added; one present
            // before may have been resized by the user.
            if (!c.before.contains(kLit)) {
                EXPECT_DOUBLE_EQ(t->columns[size_t(lit)].width, 1.5);
            }
        }
        if (const int mass = t->ColumnIndex(kMass); mass >= 0) {
            EXPECT_EQ(t->Cell(0, mass), QStringLiteral("1,5"));
            if (!c.before.contains(kMass)) {
                EXPECT_DOUBLE_EQ(t->columns[size_t(mass)].width, 2.5);
            }
        }
    }
}

TEST_F(TableProds, DifferingLiterasAndMassesPointTheTitleBlockIntoTheTable)
{
    // The title block has to be redirected both when the table is made and when it is updated, so
    // the same expectations run over both paths.
    for (const bool created : {true, false}) {
        SCOPED_TRACE(created ? "created" : "updated");
        executions = {};
        twoExecutions();
        executions.at(velto::ExecLiteras, 1) = QStringLiteral("А");
        // Only execution 01 gets a mass; a value against an empty one already counts as differing,
        // so the mass prompt points to the table too. The designation prompt is left as it was.
        executions.at(velto::ExecMass, 0) = QStringLiteral("1,5");
        titleBlock();
        if (!created) existing({QStringLiteral("Обозначение"), "<*>"}, {{"-01"}, {"-02"}});

        update();

        EXPECT_EQ(prompts(), (QStringList{kBase, kSeeTable, kSeeTable}));
        EXPECT_EQ(cadm::ShownTextLines(prompts().at(1)),
                  (QStringList{QStringLiteral("См."), QStringLiteral("табл.")}));
        EXPECT_TRUE(drawing->dirty);
    }
}

TEST_F(TableProds, AnUpdateEndsAtATableItCannotRead)
{
    const QString kDes = QStringLiteral("Обозначение");
    struct Case {
        QStringList titles;
        bool rows;
        QString message;
        QStringList after;
    } cases[] = {
        {{}, false, QStringLiteral("В таблице исполнений отсутствуют столбцы"), {}},
        {{QStringLiteral("Обозн."), "<*>"},
         true,
         QStringLiteral("В таблице исполнений не найдена графа \"Обозначение\""),
         {QStringLiteral("Обозн."), "<*>"}},
        {{kDes, "<*>"},
         false,
         QStringLiteral("В таблице исполнений отсутствуют строки"),
         {kDes, QStringLiteral("Рис."), "<*>", QStringLiteral("Масса, кг")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The responder keeps messages between cases, and the count of one below holds only if it
        // starts empty.
        world.messages.clear();
        executions = {};
        twoExecutions();
        executions.at(velto::ExecMass, 1) = QStringLiteral("2");
        titleBlock();
        std::vector<QStringList> rows;
        if (c.rows) rows = {{"-01"}};
        auto t = existing(c.titles, rows);

        update();

        ASSERT_EQ(world.messages.messages().size(), 1u);
        EXPECT_EQ(world.messages.last().text, c.message);
        EXPECT_EQ(world.messages.last().icon, wid::Icon::Information);
        EXPECT_EQ(titles(*t), c.after) << "the column changes made before stay";
        EXPECT_TRUE(t->attributeSets.Item(kSet)->attributes.empty()) << "the set is not rewritten";
        // The masses differ, so a completed update would have put the table reference here; the
        // early end leaves the old mass in place.
        EXPECT_EQ(prompts().at(2), QStringLiteral("1,5"));
    }
}

TEST_F(TableProds, AStopOrAFailureLeavesTheSheetAsItWas)
{
    twoExecutions();
    velto::ctx().StopFlag = true;
    update();
    EXPECT_TRUE(sheet->customTables.empty());
    // The flag lives in the shared context. Left set, it would stop the second half before it
    // reached the failure being tested.
    velto::ctx().StopFlag = false;

    auto t = existing({QStringLiteral("Обозначение")}, {{"-01"}});
    // Last is 5 while only executions 0 and 1 exist. The failure does not leave the call as an
    // exception; it becomes one message that starts with the method's name, and the rows keep
    // their old text.
    update(QString(), 5);
    ASSERT_EQ(world.messages.messages().size(), 1u);
    EXPECT_TRUE(world.messages.last().text.startsWith(QStringLiteral("TableProdsAddUpdate: ")))
        << world.messages.last().text.toStdString();
    EXPECT_EQ(t->rows, (std::vector<QStringList>{{"-01"}}));
}

TEST_F(TableProds, OnlyTheFirstSheetTitleBlockTakesPromptedTexts)
{
    titleBlock();
    // Patterns and texts come in three pairs, applied in order. "*OBOZ*" writes X to the first
    // prompt, the empty pattern is skipped with its text, and "*Prompt*" fits all three boxes and
    // overwrites the X.
    clsVelto::TitleBlockTextBoxTextUpdate(sheet, QStringLiteral("*OBOZ*"), QStringLiteral("X"),
                                          QString(), QStringLiteral("skipped"),
                                          QStringLiteral("*Prompt*"), QStringLiteral("все"));
    EXPECT_EQ(prompts(),
              (QStringList{QStringLiteral("все"), QStringLiteral("все"), QStringLiteral("все")}))
        << "every pair that fits is written, the later over the earlier";

    // The h2 ending marks a frame for the following sheets, whose title block is left alone even
    // though it has a box that fits the pattern.
    titleBlock(QStringLiteral("ESKD_A3h2"));
    clsVelto::TitleBlockTextBoxTextUpdate(sheet, QStringLiteral("*L2*"), kSeeTable, QString(),
                                          QString(), QString(), QString());
    EXPECT_EQ(prompts().at(1), QStringLiteral("О1"));

    // A sheet without a parent document has no definitions to look its title block up in. This
    // call and the one with a null sheet have no expectation after them; they pass by returning
    // without a crash.
    auto alone = std::make_shared<cadm::Sheet>(*sheet);
    alone->parent.reset();
    clsVelto::TitleBlockTextBoxTextUpdate(alone, QStringLiteral("*L2*"), kSeeTable, QString(),
                                          QString(), QString(), QString());
    clsVelto::TitleBlockTextBoxTextUpdate(nullptr, QStringLiteral("*L2*"), kSeeTable, QString(),
                                          QString(), QString(), QString());
}
