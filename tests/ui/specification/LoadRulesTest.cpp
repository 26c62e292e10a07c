// The load dialog's decisions without widgets: the offered number and index, new rows, pick
// lists, the check that enables loading, the field edits, the count boxes, the base designation
// of a drawing, the executions table and the common litera.

#include "ui/specification/LoadRules.h"

#include "core/Executions.h"
#include "support/QtText.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace ld = velto::load;

namespace {

ld::Row row(const QString& var, const QString& code = QStringLiteral("К"),
            const QString& base = QStringLiteral("АБВГ.301100.000"),
            const QString& proj = QStringLiteral("Демо"))
{
    ld::Row r;
    r.proj = proj;
    r.base = base;
    r.var = var;
    r.code = code;
    r.tag = QStringLiteral("/p/") + proj + QStringLiteral("/Привод/") + base + var +
            QStringLiteral(".iam");
    return r;
}

ld::Rows numbered(const QStringList& numbers)
{
    ld::Rows rows;
    for (const QString& n : numbers)
        rows << row(n, n);
    return rows;
}

} // namespace

TEST(LoadNextNumber, FollowsTheRowsByValue)
{
    const struct {
        QStringList rows;
        const char* number;
    } cases[] = {
        {{}, ""},
        {{""}, "01"},
        {{"00"}, "01"},
        {{"09"}, "10"},
        {{"99"}, "100"},
        {{"099"}, "100"},
        {{"999"}, "1000"},
        {{"01", "02"}, "03"},
        {{"01", "01.01"}, "02"}, // another length keeps the offer
        // The list is sorted as text: "100" before "99" and "20" must not offer "100" or "21".
        {{"100", "99"}, "101"},
        {{"100", "20"}, "101"},
        {{"03", "", "01"}, "02"}, // an empty number restarts at "01"
    };
    for (const auto& c : cases) {
        QString number, code;
        ld::NextNumberAndCode(numbered(c.rows), number, code);
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.rows.join(',').toStdString();
    }
    // The index follows a row's number, not the restart of an empty one.
    QString number, code;
    ld::NextNumberAndCode(numbered({"05", ""}), number, code);
    EXPECT_EQ(number, QStringLiteral("01"));
    EXPECT_EQ(code, QStringLiteral("06"));
}

TEST(LoadNewRow, TakesTheTableOrTheOffer)
{
    velto::ExecutionsTable t;
    t.at(velto::ExecProject, 0) = QStringLiteral("Демо");
    t.at(velto::ExecBaseOboz, 0) = QStringLiteral("АБВГ.301100.000");
    t.at(velto::ExecAssemblyPath, 0) =
        QStringLiteral("/p/Демо/Привод/АБВГ.301100.000-01 Привод.iam");
    t.at(velto::ExecMass, 0) = QStringLiteral("2,5");
    t.at(velto::ExecLiteras, 0) = QStringLiteral("О1");
    t.at(velto::ExecSheet, 0) = QStringLiteral("2");
    t.at(velto::ExecView, 0) = QStringLiteral("3");
    t.at(velto::ExecFigure, 0) = QStringLiteral("4");
    t.at(velto::ExecPartNumber, 0) = QStringLiteral("PN");
    t.at(velto::ExecDescription, 0) = QStringLiteral("Привод");
    const ld::Row offered = ld::NewRow(t, 0, QStringLiteral("02"), QStringLiteral("К2"));
    EXPECT_EQ(offered.var, QStringLiteral("02"));
    EXPECT_EQ(offered.code, QStringLiteral("К2"));
    EXPECT_EQ(offered.fn, QStringLiteral("АБВГ.301100.000-01 Привод.iam"));
    EXPECT_EQ(offered.tag, t.at(velto::ExecAssemblyPath, 0));
    EXPECT_EQ((QStringList{offered.proj, offered.base, offered.pict, offered.lite, offered.mass,
                           offered.pnum, offered.desc, offered.sheet, offered.view}),
              (QStringList{"Демо", "АБВГ.301100.000", "4", "О1", "2,5", "PN", "Привод", "2", "3"}));
    // A number of its own keeps the index empty unless one is offered.
    t.at(velto::ExecNumber, 0) = QStringLiteral("01");
    const ld::Row own = ld::NewRow(t, 0, QString(), QString());
    EXPECT_EQ(own.var, QStringLiteral("01"));
    EXPECT_EQ(own.code, QString());
    t.at(velto::ExecProjIndex, 0) = QStringLiteral("Демо");
    EXPECT_EQ(ld::NewRow(t, 0, QStringLiteral("05"), QStringLiteral("05")).code,
              QStringLiteral("Демо"));
}

TEST(LoadPickLists, IndexBaseAndPartNumberOnceEach)
{
    velto::ExecutionsTable t;
    t.at(velto::ExecProjIndex, 0) = QStringLiteral("к1");
    t.at(velto::ExecBaseOboz, 0) = QStringLiteral("АБВГ.301100.000");
    t.at(velto::ExecPartNumber, 0) = QStringLiteral("ДЕЖЗ.100000.000-02 Сборка");
    QStringList index = {QStringLiteral("К1")}, base;
    ld::AddPickItems(t, 0, index, base);
    EXPECT_EQ(index, (QStringList{"К1"})) << "letter case ignored";
    EXPECT_EQ(base, (QStringList{"АБВГ.301100.000", "ДЕЖЗ.100000.000"}));
    t.at(velto::ExecPartNumber, 0) = QString();
    t.at(velto::ExecProjIndex, 0) = QString();
    ld::AddPickItems(t, 0, index, base);
    EXPECT_EQ(index.size(), 1);
    EXPECT_EQ(base.size(), 2);
}

TEST(LoadCheck, EnablesLoadingForAConsistentSetOrOneRow)
{
    const ld::Row a = row(QStringLiteral("00"), QStringLiteral("К0"));
    const ld::Row b = row(QStringLiteral("01"), QStringLiteral("К1"));
    ld::Row sameNumber = b;
    sameNumber.var = QStringLiteral("00");
    ld::Row sameCode = b;
    sameCode.code = QStringLiteral("К0");
    ld::Row otherProject = b;
    otherProject.proj = QStringLiteral("Другой");
    ld::Row otherBase = b;
    otherBase.base = QStringLiteral("АБВГ.301200.000");
    ld::Row noCode = a;
    noCode.code.clear();
    const struct {
        ld::Rows rows;
        long colour;
        bool load;
        bool table;
    } cases[] = {
        {{}, 0, false, false},
        {{noCode}, 0, true, false}, // one row, whatever it holds
        {{a, b}, 0, true, true},
        {{a, b}, ld::kRed, false, false},
        {{a, b}, ld::kWindowText, true, true},
        {{a, sameNumber}, 0, false, false},
        {{a, sameCode}, 0, false, false},
        {{a, otherProject}, 0, false, false},
        {{a, otherBase}, 0, false, false},
        {{noCode, b}, 0, false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        const ld::LoadState s = ld::CheckListItems(c.rows, c.colour);
        EXPECT_EQ(s.loadEnabled, c.load) << "case " << i;
        EXPECT_EQ(s.tableEnabled, c.table) << "case " << i;
        ++i;
    }
}

TEST(LoadFieldEdit, NumberIndexBaseAndFigure)
{
    ld::Rows rows = {row(QStringLiteral("00"), QStringLiteral("К0")),
                     row(QStringLiteral("01"), QStringLiteral("К1"))};
    // A number of the wrong form or one another row has: red, not written, the list sorted.
    for (const char* text : {"1", "01", "1234", "ab"}) {
        const ld::FieldResult f = ld::EditField(rows, 0, 2, QString::fromUtf8(text), true);
        EXPECT_EQ(f.colour, ld::kRed) << text;
        EXPECT_TRUE(f.sortByNumber) << text;
        EXPECT_EQ(rows[0].var, QStringLiteral("00")) << text;
    }
    for (const char* text : {"02", " 003 ", "01.01"}) {
        ld::Rows copy = rows;
        const ld::FieldResult f = ld::EditField(copy, 0, 2, QString::fromUtf8(text), true);
        EXPECT_EQ(f.colour, ld::kWindowText) << text;
        EXPECT_TRUE(f.baseWindowText) << text;
        EXPECT_EQ(copy[0].var, QString::fromUtf8(text).trimmed()) << text;
    }
    // An emptied field is red and writes nothing.
    EXPECT_EQ(ld::EditField(rows, 0, 2, QStringLiteral("  "), true).colour, ld::kRed);
    EXPECT_FALSE(ld::EditField(rows, 0, 2, QString(), true).sortByNumber);
    // The index must be the row's own.
    EXPECT_EQ(ld::EditField(rows, 0, 0, QStringLiteral("К1"), true).colour, ld::kRed);
    EXPECT_EQ(rows[0].code, QStringLiteral("К0"));
    EXPECT_EQ(ld::EditField(rows, 0, 0, QStringLiteral("К5"), true).colour, ld::kWindowText);
    EXPECT_EQ(rows[0].code, QStringLiteral("К5"));
    // The base designation goes into every row; the figure may be emptied.
    EXPECT_EQ(ld::EditField(rows, 1, 1, QStringLiteral("ЭЮЯ.1"), true).colour, ld::kBlack);
    EXPECT_EQ(rows[0].base, QStringLiteral("ЭЮЯ.1"));
    EXPECT_EQ(rows[1].base, QStringLiteral("ЭЮЯ.1"));
    rows[1].pict = QStringLiteral("3");
    EXPECT_EQ(ld::EditField(rows, 1, 3, QString(), true).colour, ld::kBlack);
    EXPECT_EQ(rows[1].pict, QString());
    // Without a selected row the field is black; without rows nothing is checked.
    EXPECT_EQ(ld::EditField(rows, -1, 2, QStringLiteral("1"), true).colour, ld::kBlack);
    ld::Rows none;
    EXPECT_FALSE(ld::EditField(none, -1, 2, QStringLiteral("1"), true).checked);
}

// Showing a row colours its fields but writes nothing: before, showing a row of another product
// wrote its base designation into every row, so the check that refuses two products passed.
TEST(LoadFieldEdit, ShowingARowWritesNothing)
{
    ld::Rows rows = {
        row(QStringLiteral("00"), QStringLiteral("К0")),
        row(QStringLiteral("00"), QStringLiteral("К0"), QStringLiteral("ДЕЖЗ.100000.000"))};
    const ld::Rows before = rows;
    EXPECT_EQ(ld::EditField(rows, 1, 1, rows[1].base, false).colour, ld::kBlack);
    EXPECT_EQ(ld::EditField(rows, 1, 0, rows[1].code, false).colour, ld::kRed);
    EXPECT_EQ(ld::EditField(rows, 1, 2, QStringLiteral("07"), false).colour, ld::kWindowText);
    EXPECT_EQ(rows, before);
    EXPECT_FALSE(ld::CheckListItems(rows, 0).loadEnabled);
}

// The list is sorted by number only when its rows are out of that order: the order is the
// sort's own, by text with letter case ignored, so that a row the sort would move is never
// taken as in order.
TEST(LoadFieldEdit, NumberOrderIsTheSortsOwn)
{
    const struct {
        std::vector<const char*> numbers;
        bool inOrder;
    } cases[] = {
        {{}, true},
        {{"05"}, true},
        {{"01", "02", "10"}, true},
        {{"01", "01", "02"}, true}, // equal numbers keep their order
        {{"", "01"}, true},         // an empty number comes first
        {{"100", "99"}, true},      // by text, not by value
        {{"02", "01"}, false},
        {{"01", "03", "02"}, false},
        {{"99", "100"}, false},
        {{"a1", "A2"}, true}, // letter case ignored
        {{"A2", "a1"}, false},
    };
    for (const auto& c : cases) {
        ld::Rows rows;
        QString shown;
        for (const char* n : c.numbers) {
            rows << row(QString::fromUtf8(n));
            shown += QString::fromUtf8(n) + QLatin1Char(' ');
        }
        EXPECT_EQ(ld::InNumberOrder(rows), c.inOrder) << shown.toStdString();
    }
}

TEST(LoadCounts, DigitsOnlyKeepsOneToThreeDigits)
{
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"12b", "12"}, {"000", "1"},   {"4 0", "40"},      {"123456", "123"},
        {"0", "1"},    {"a5", "5"},    {"007", "7"},       {"", "1"},
        {"  ", "1"},   {"999", "999"}, {"0001234", "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ld::DigitsOnly(QString::fromUtf8(c.text), 0).text, QString::fromUtf8(c.result))
            << c.text;
    EXPECT_EQ(ld::DigitsOnly(QString(), 0).caret, 1);
    EXPECT_EQ(ld::DigitsOnly(QStringLiteral("12b"), 3).caret, 2);
    EXPECT_EQ(ld::DigitsOnly(QStringLiteral("12"), 1).caret, 1);
}

TEST(LoadDrawing, BaseDesignationOfTheFileName)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/p/Привод/АБВГ.301100.000 СБ Привод.idw", "АБВГ.301100.000"},
        {"/p/АБВГ.301100.000-01 СБ.idw", "АБВГ.301100.000"},
        {"/p/АБВГ.301100.000—101 СБ.idw", "АБВГ.301100.000"},
        {"/p/АБВГ.301100.000-01.02.idw", "АБВГ.301100.000"},
        {"/p/АБВГ.301100.000.idw", "АБВГ.301100.000"},
        {"/p/АБВГ-1.idw", "АБВГ-1"},
        {"C:\\p\\АБВГ.301100.002-01 Вал.idw", "АБВГ.301100.002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ld::DrawingBaseOboz(QString::fromUtf8(c.path)), QString::fromUtf8(c.base))
            << c.path;
}

TEST(LoadNotices, DuplicateAndMissingProject)
{
    const ld::Rows rows = {row(QStringLiteral("00"))};
    EXPECT_EQ(ld::DuplicateNotice(rows, QStringLiteral("/p/other.iam")), QString());
    const QString other = rows[0].tag.left(rows[0].tag.size() - 3) + QStringLiteral("IAM");
    EXPECT_EQ(ld::DuplicateNotice(rows, other),
              QStringLiteral("Файл\r\n...") + other.mid(2) + QStringLiteral("\r\nуже добавлен!"))
        << "the path is shortened from the row's project";
    // A project that is not in the path: the whole path, where the notice could not be formed.
    ld::Row moved = rows[0];
    moved.proj = QStringLiteral("Нет");
    EXPECT_EQ(ld::DuplicateNotice({moved}, moved.tag),
              QStringLiteral("Файл\r\n") + moved.tag + QStringLiteral("\r\nуже добавлен!"));

    bool found = false;
    EXPECT_EQ(ld::PathLabel(rows[0], found),
              QStringLiteral(".../Демо/Привод/АБВГ.301100.00000.iam"));
    EXPECT_TRUE(found);
    ld::PathLabel(moved, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(ld::MissingProjectNotice(moved),
              QStringLiteral("Файл:\r\n") + moved.tag +
                  QStringLiteral("\r\nв проекте \"Нет\" отсутствует.\r\nВозможно, надо "
                                 "заменить таблицу исполнений."));
    ld::Row noProject = rows[0];
    noProject.proj.clear();
    EXPECT_EQ(ld::PathLabel(noProject, found), noProject.tag);
    EXPECT_TRUE(found);
}

TEST(LoadTable, RowsBecomeExecutionsAndTheirCommonLitera)
{
    ld::Row a = row(QStringLiteral("00"), QStringLiteral("К0"));
    a.fn = QStringLiteral("file.iam");
    a.lite = QStringLiteral("О1");
    a.sheet = QStringLiteral("1");
    a.view = QStringLiteral("2");
    a.pict = QStringLiteral("3");
    a.mass = QStringLiteral("1,5");
    a.pnum = QStringLiteral("PN");
    a.desc = QStringLiteral("D");
    ld::Row b = row(QStringLiteral("01"), QStringLiteral("К1"));
    b.lite = QStringLiteral("О1");
    ld::Row c = row(QStringLiteral("02"), QStringLiteral("К2"));
    c.lite = QStringLiteral("О1");
    velto::ExecutionsTable t = ld::GetArrayVar({a, b, c});
    ASSERT_EQ(t.count(), 3);
    QStringList fields;
    for (int f = 0; f < velto::ExecutionsTable::Fields; ++f)
        fields << t.at(f, 0);
    EXPECT_EQ(fields, (QStringList{"1", "2", "3", "Демо", "АБВГ.301100.000", "К0", "00", "О1",
                                   "1,5", "PN", "D", "", "", "", "", a.tag}))
        << "the file name is not copied";
    EXPECT_EQ(ld::CommonLitera(t), QStringLiteral("О1"));
    t.at(velto::ExecLiteras, 1) = QStringLiteral("А");
    EXPECT_EQ(ld::CommonLitera(t), QStringLiteral("—"));
    EXPECT_EQ(ld::GetArrayVar({}).count(), 1);
    EXPECT_EQ(ld::Columns().size(), ld::ColumnCount);
    EXPECT_EQ(ld::Columns().at(ld::ColCode).key, QStringLiteral("code"));
}
