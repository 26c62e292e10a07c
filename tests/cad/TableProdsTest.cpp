// The table of variants: found by its attribute set, and the executions it keeps written
// into that set and read back.

#include "CadWorld.h"

#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("VeltoTableProds");
const QString kBase = QStringLiteral("АБВГ.123456.001");

struct TableProds : ::testing::Test {
    CadWorld world;
    clsVelto velto = world.velto();
    std::shared_ptr<cadm::Sheet> sheet = std::make_shared<cadm::Sheet>();
    velto::ExecutionsTable executions;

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
        executions.resize(2);
        const QStringList numbers = {"01", "02"};
        for (int e = 0; e < 2; ++e) {
            executions.at(velto::ExecBaseOboz, e) = kBase;
            executions.at(velto::ExecNumber, e) = numbers.at(e);
        }
        executions.at(velto::ExecAssemblyPath, 0) =
            QStringLiteral("/data/Проекты/PROJ/asm/АБВГ.123456.001-01.iam");
        // A folder that only begins with the project's name is not the project's.
        executions.at(velto::ExecAssemblyPath, 1) =
            QStringLiteral("D:/other/PROJECTX/АБВГ.123456.001-02.iam");
        executions.at(velto::ExecProjIndex, 0) = QStringLiteral("А");
        executions.at(velto::ExecLiteras, 0) = QStringLiteral("О1");
        executions.at(velto::ExecLiteras, 1) = QStringLiteral("О1");
        executions.at(velto::ExecFigure, 1) = QStringLiteral("2");
    }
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
    t->attributeSets.Add(kSet)->Add(QStringLiteral("Path03"), cadm::kStringType,
                                    QStringLiteral("/старый.iam"));
    t->attributeSets.Add(QStringLiteral("Третий"));

    velto.SP_TableProdsAttribsAdd(t, executions, 0, 1, QStringLiteral("PROJ"));

    ASSERT_EQ(t->attributeSets.Count(), 3);
    EXPECT_EQ(t->attributeSets.sets[1]->name, kSet);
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
    velto.SP_TableProdsAttribsAdd(t, executions, 0, 1, QStringLiteral("PROJ"));

    const velto::ExecutionsTable back =
        velto.SP_TableProdsAttribsQuery(sheet, QStringLiteral("/work/Проекты/"));

    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.at(velto::ExecAssemblyPath, 0),
              QStringLiteral("/work/Проекты/PROJ/asm/АБВГ.123456.001-01.iam"));
    EXPECT_EQ(back.at(velto::ExecAssemblyPath, 1),
              QStringLiteral("D:/other/PROJECTX/АБВГ.123456.001-02.iam"))
        << "a full path stays as stored";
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
    auto isEmpty = [](const velto::ExecutionsTable& r) {
        if (r.count() != 1) return false;
        for (int f = 0; f < 16; ++f)
            if (!r.at(f, 0).isEmpty()) return false;
        return true;
    };
    EXPECT_TRUE(isEmpty(query(QStringLiteral("/work"))));

    t = table(true);
    auto set = t->attributeSets.Item(kSet);
    set->Add(QStringLiteral("BaseOboz"), cadm::kStringType, QString());
    set->Add(QStringLiteral("Var01"), cadm::kStringType, QStringLiteral("\\PROJ\\asm\\unit.iam"));
    EXPECT_TRUE(isEmpty(query(QStringLiteral("/work")))) << "an empty base designation";

    set->Item(QStringLiteral("BaseOboz"))->value = kBase;
    set->Add(QStringLiteral("Code01"), cadm::kStringType, QStringLiteral(" "));
    set->Add(QStringLiteral("Lite01"), cadm::kStringType, QStringLiteral("О1"));
    velto::ExecutionsTable r = query(QStringLiteral("/work/"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.at(velto::ExecNumber, 0), QStringLiteral("01"));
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
    executions.at(velto::ExecFigure, 1) = QString();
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
    EXPECT_DOUBLE_EQ(t->position.x(), 41.4);
    EXPECT_DOUBLE_EQ(t->position.y(), 20);
    ASSERT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->Cell(0, 0), QStringLiteral("АБВГ.123456.001-01"));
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
    EXPECT_EQ(t->rows[1], (QStringList{QString(32, QLatin1Char(' ')) + QStringLiteral("-02"),
                                       QStringLiteral("Б"), "2", "<*>", QStringLiteral("—"), "2"}));
}

TEST_F(TableProds, TheBasicExecutionIsTheBaseDesignationAlone)
{
    for (const QString number : {"", "00", "000", "00.00"}) {
        SCOPED_TRACE(number.toStdString());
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
    executions.at(velto::ExecNumber, 0) = QStringLiteral("01");
    EXPECT_FALSE(velto.TableProdsAdd(sheet, executions, 0, 0, QString()));
    EXPECT_TRUE(sheet->customTables.empty());
}
