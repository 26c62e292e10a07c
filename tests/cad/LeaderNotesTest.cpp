/*
 * Checks how SP_LeaderNotesQuery turns the leader notes of a drawing into clsOccu records. A test
 * fills in notes with note(), puts them on a sheet with add() and calls run(). It then reads the
 * result from three places: the records in the shared ctx().OccuArray, the attributes written back
 * into the notes, and the messages caught by the CadWorld. The fixture puts one blank record at
 * index 0 of the array, so the first note read lands at index 1 and counter holds the index of the
 * last record filled.
 */
#include "CadWorld.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "core/clsFunc.h"
#include "platform/widgets/StatusPanel.h"

#include <gtest/gtest.h>

namespace {

using velto::ctx;

// A leader note at a sheet position (cm), with the set "Velto" holding the given attributes
// (an empty name leaves the set out; a value "-" leaves that attribute out).
std::shared_ptr<cadm::DrawingNote> note(const QPointF& at, const QString& text, const QString& naim,
                                        const QString& koli = "-", int position = -1,
                                        bool tagged = true)
{
    auto n = std::make_shared<cadm::DrawingNote>();
    n->position = at;
    n->text = text;
    // An untagged note leaves here without any set, so naim, koli and position have no effect on
    // it.
    if (!tagged) return n;
    auto set = n->attributeSets.Add(QStringLiteral("Velto"));
    if (naim != "-") set->Add(QStringLiteral("OccuNaim"), cadm::kStringType, naim);
    if (koli != "-") set->Add(QStringLiteral("OccuKoli"), cadm::kStringType, koli);
    // The default of -1 leaves OccuPosition out, while 0 would be written as a real value.
    if (position >= 0) set->Add(QStringLiteral("OccuPosition"), cadm::kIntegerType, position);
    return n;
}

// Gives an invalid QVariant when the note lacks the set or the attribute, so a test can compare
// with QVariant() to prove that nothing was written.
QVariant attribute(const cadm::DrawingNote& n, const char* name)
{
    const auto set = n.attributeSets.Item(QStringLiteral("Velto"));
    const cadm::Attribute* a = set ? set->Item(QLatin1String(name)) : nullptr;
    return a ? a->value : QVariant();
}

// Fixture with a drawing of three sheets and two executions. Members are built in the order they
// stand here, so world has to come before velto, which is made from it.
struct LeaderNotes : ::testing::Test {
    CadWorld world;
    clsVelto velto = world.velto();
    clsFunc func;
    velto::ExecutionsTable executions;
    std::shared_ptr<cadm::Document> drawing = CadWorld::drawing(3);
    std::int32_t counter = 0;

    LeaderNotes()
    {
        // ctx() outlives a single test, so the array is replaced here; otherwise records of an
        // earlier test would shift the indexes that record() relies on.
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        // Execution 0 becomes К0 / 00 / Узел-00.iam and execution 1 becomes К1 / 01 / Узел-01.iam.
        executions.resize(2);
        for (int e = 0; e < 2; ++e) {
            executions.at(velto::ExecProjIndex, e) = QStringLiteral("К%1").arg(e);
            executions.at(velto::ExecNumber, e) = QStringLiteral("0%1").arg(e);
            executions.at(velto::ExecAssemblyPath, e) = QStringLiteral("/p/Узел-0%1.iam").arg(e);
        }
        // The file a view shows links it to an execution: ВИД1 matches execution 0, ВИД2 matches
        // execution 1, and ВИД3 shows a part that is in no row of the table.
        CadWorld::addView(*drawing, 0, QStringLiteral("ВИД1"), QStringLiteral("/p/Узел-00.iam"));
        CadWorld::addView(*drawing, 0, QStringLiteral("ВИД2"), QStringLiteral("/p/Узел-01.iam"));
        CadWorld::addView(*drawing, 0, QStringLiteral("ВИД3"), QStringLiteral("/p/Вал.ipt"));
    }

    // The sheet index counts from 0 here, while ShIndex in the records counts from 1. The sheet
    // shares the note with the caller, so later reads see what the query wrote into it.
    void add(int sheet, const std::shared_ptr<cadm::DrawingNote>& n)
    {
        drawing->sheets[size_t(sheet)]->drawingNotes.push_back(n);
    }
    // Passes counter by reference, so a second run continues from where the first one stopped
    // unless the test sets it back.
    void run(std::int32_t appVer = 14, wid::StatusBar* bar = nullptr)
    {
        velto.SP_LeaderNotesQuery(drawing, executions, appVer, func, bar, counter);
    }
    // Index 0 is the blank record; at() throws if the query made fewer records than the test
    // expects.
    clsOccu& record(size_t i) { return *ctx().OccuArray.at(i); }
};

} // namespace

TEST_F(LeaderNotes, TheLineGetsTheNotesPresentPositionAndTheRecordItsIndex)
{
    struct Case {
        QString naim;
        QString line;
    };
    // Sheet positions are in centimetres and the line shows millimetres: {3.0, 4.0} becomes X =
    // 30, Y = 40.
    const QString fresh = QStringLiteral(": X = 30 мм  Y = 40 мм");
    // An outdated position after the colon is replaced, a name without one gets it appended, and a
    // name that starts with the colon leaves nothing but the position.
    const std::vector<Case> cases = {
        {QStringLiteral("Лента ПВХ: X = 10 мм  Y = 20 мм"), QStringLiteral("Лента ПВХ") + fresh},
        {QStringLiteral("Лента ПВХ"), QStringLiteral("Лента ПВХ") + fresh},
        {QStringLiteral(":старое"), fresh},
    };
    // The notes start with the outdated OccuPosition 57, so the check below proves that the query
    // overwrites it with the record index.
    for (const Case& c : cases)
        add(0, note({3.0, 4.0}, QStringLiteral("12"), c.naim, "-", 57));
    run();

    ASSERT_EQ(counter, 3);
    // Three notes plus the blank record at index 0.
    ASSERT_EQ(ctx().OccuArray.size(), 4u);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].naim.toStdString());
        clsOccu& r = record(i + 1);
        EXPECT_TRUE(r.ThisLeaderNote);
        EXPECT_EQ(r.LineNew, cases[i].line);
        EXPECT_EQ(r.LineOld, cases[i].line);
        // The new line and index must reach the note in the drawing as well as the record, since
        // the two are matched by them.
        EXPECT_EQ(attribute(*drawing->sheets[0]->drawingNotes[i], "OccuNaim").toString(),
                  cases[i].line);
        EXPECT_EQ(attribute(*drawing->sheets[0]->drawingNotes[i], "OccuPosition").toInt(),
                  int(i + 1));
        EXPECT_EQ(r.OccuNumberOld(), int(i + 1));
        EXPECT_EQ(r.OccuNumber, int(i + 1));
        EXPECT_EQ(r.OccuID, int(i + 1));
        EXPECT_EQ(r.PoziOld(), QStringLiteral("12"));
        EXPECT_EQ(r.POZI, QStringLiteral("12"));
        EXPECT_EQ(r.ShIndex, 1);
        EXPECT_EQ(r.FileName, QStringLiteral("{Leader Note} %1").arg(i + 1));
    }
}

// The item number is the number that stands before the position text. The leading blank in " X =
// 123 мм  Y = 57 мм" means there is none, so 123 must not be taken for it; "8 X = 123 мм  Y = 57
// мм" and a bare "8" both give 8.
TEST_F(LeaderNotes, TheItemNumberIsNoneOfThePositionsNumbers)
{
    // Freshly tagged, a note shows its position; after the drawing update, its item.
    add(0, note({12.3, 5.7}, QStringLiteral(" X = 123 мм  Y = 57 мм"), QStringLiteral("Лента")));
    add(0, note({12.3, 5.7}, QStringLiteral("8 X = 123 мм  Y = 57 мм"), QStringLiteral("Лента")));
    add(0, note({12.3, 5.7}, QStringLiteral("8"), QStringLiteral("Лента")));
    run();

    EXPECT_EQ(record(1).PoziOld(), QString());
    EXPECT_EQ(record(2).PoziOld(), QStringLiteral("8"));
    EXPECT_EQ(record(3).PoziOld(), QStringLiteral("8"));
}

TEST_F(LeaderNotes, TheQuantityGoesToTheFieldOfItsKind)
{
    struct Case {
        QString koli, pieces, mass, length, area, volume, quantity;
    };
    // A bare number or one in шт goes to Pieces, but 0 and 10000 are not accepted as a count and
    // give Quantity 1 instead. A mass shows up in Quantity too, because Quantity() falls back to
    // it. The length is normalised on writing, 2.50 m to 2.5 м, while area and volume keep their
    // text.
    const std::vector<Case> cases = {
        {"12", "12", "", "", "", "", ""},
        {QStringLiteral("12 шт"), "12", "", "", "", "", ""},
        {QStringLiteral("12 шт."), "12", "", "", "", "", ""},
        {"0", "", "", "", "", "", "1"},
        {"10000", "", "", "", "", "", "1"},
        {QStringLiteral("5 кг"), "", QStringLiteral("5 кг"), "", "", "", QStringLiteral("5 кг")},
        {"2.50 m", "", "", QStringLiteral("2.5 м"), "", "", ""},
        {QStringLiteral("0,5 м2"), "", "", "", QStringLiteral("0,5 м2"), "", ""},
        {"1 m^3", "", "", "", "", "1 m^3", ""},
    };
    for (const Case& c : cases)
        add(0, note({1, 1}, QString(), QStringLiteral("Лента"), c.koli));
    run();
    // Stops the test before the loop asks for records that were not made.
    ASSERT_EQ(counter, int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].koli.toStdString());
        const clsOccu& r = record(i + 1);
        EXPECT_EQ(r.Pieces, cases[i].pieces);
        EXPECT_EQ(r.Mass(), cases[i].mass);
        EXPECT_EQ(r.Lenght(), cases[i].length);
        EXPECT_EQ(r.Area(), cases[i].area);
        EXPECT_EQ(r.Volume(), cases[i].volume);
        EXPECT_EQ(r.Quantity(), cases[i].quantity);
    }
}

// A view attached directly and one attached through the leader count alike. A note on a view of no
// listed assembly gets no execution and no message, while a note with no view gets the first
// execution and a message.
TEST_F(LeaderNotes, TheExecutionComesFromTheViewTheNoteIsAttachedTo)
{
    auto toSecond = note({1, 1}, QString(), QStringLiteral("А"));
    toSecond->attachedView = QStringLiteral("ВИД2");
    auto throughLeader = note({2, 1}, QString(), QStringLiteral("Б"));
    throughLeader->leaderAttachedView = QStringLiteral("ВИД2");
    auto toPart = note({3, 1}, QString(), QStringLiteral("В"));
    toPart->attachedView = QStringLiteral("ВИД3");
    // 4.53 cm is 45.3 mm, which the message below shows as Y = 45.
    auto loose = note({12.0, 4.53}, QString(), QStringLiteral("Г"));
    for (const auto& n : {toSecond, throughLeader, toPart, loose})
        add(0, n);
    run();

    EXPECT_EQ(record(1).VarCode, QStringLiteral("К1"));
    EXPECT_EQ(record(1).VarNumb, QStringLiteral("01"));
    EXPECT_EQ(record(2).VarCode, QStringLiteral("К1"));
    EXPECT_EQ(record(3).VarCode, QString()) << "a part is no execution's assembly";
    EXPECT_EQ(record(3).VarNumb, QString());
    EXPECT_EQ(record(4).VarCode, QStringLiteral("К0"));
    EXPECT_EQ(record(4).VarNumb, QStringLiteral("00"));
    ASSERT_EQ(world.messages.texts().size(), 1);
    EXPECT_EQ(world.messages.texts().front(),
              QStringLiteral("   Вероятно линия-выноска  X = 120 мм  Y = 45 мм не подсоединена к "
                             "линиям вида.\r\nЭто не позволит включить ее в соответствующее виду "
                             "исполнение.\r\nЛиния-выноска будет включена в исполнение \"К0\""));
}

TEST_F(LeaderNotes, ANoteKeepsItsExecutionAfterTheDrawingUpdateTaggedItsView)
{
    // Both executions are placed on sheet 1, with views 1 and 2, so that the update below finds a
    // view to tag for the second one.
    for (int e = 0; e < 2; ++e) {
        executions.at(velto::ExecLiteras, e) = QStringLiteral("О1");
        executions.at(velto::ExecSheet, e) = QStringLiteral("1");
        executions.at(velto::ExecView, e) = QString::number(e + 1);
    }
    auto n = note({1, 1}, QString(), QStringLiteral("Лента"));
    n->attachedView = QStringLiteral("ВИД2");
    add(0, n);
    velto.SP_PartsListsUpdate(drawing, executions, 0, 1, QStringLiteral("ITEM"),
                              QStringLiteral("PART NUMBER"), QStringLiteral("DESCRIPTION"), nullptr,
                              false);
    // The test needs this rename to have happened; with the view still called ВИД2 the query would
    // meet nothing new.
    ASSERT_EQ(drawing->sheets[0]->drawingViews[1]->name, QStringLiteral("К1[Исп.=01][Лит.=О1]"));

    run();

    EXPECT_EQ(record(1).VarCode, QStringLiteral("К1"));
    // A message here would mean that the note was taken for one without a view.
    EXPECT_TRUE(world.messages.texts().isEmpty()) << world.messages.texts().join('|').toStdString();
}

TEST_F(LeaderNotes, OlderVersionsGiveTheFirstExecution)
{
    struct Case {
        std::int32_t appVer;
        int executionCount;
        int messages;
    };
    // Versions 10 and 9 give К0 even to the note on ВИД2. With two executions version 9 reports
    // twice for the two notes and version 10 stays silent; with a single execution there is
    // nothing to choose and no message.
    for (const Case& c : std::vector<Case>{{10, 2, 0}, {9, 2, 2}, {9, 1, 0}, {14, 1, 0}}) {
        SCOPED_TRACE(c.appVer);
        // The cases share one fixture, so records, counter, messages and notes are cleared before
        // each of them.
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        counter = 0;
        world.messages.clear();
        // Shrinking to one row drops Узел-01.iam, which leaves ВИД2 without a listed execution in
        // the last case.
        executions.resize(c.executionCount);
        drawing->sheets[0]->drawingNotes.clear();
        auto attached = note({1, 1}, QString(), QStringLiteral("А"));
        attached->attachedView = QStringLiteral("ВИД2");
        add(0, attached);
        add(0, note({2, 2}, QString(), QStringLiteral("Б")));
        run(c.appVer);
        const QString firstCode = c.appVer <= 10         ? QStringLiteral("К0")
                                  : c.executionCount > 1 ? QStringLiteral("К1")
                                                         : QStringLiteral("К0");
        EXPECT_EQ(record(1).VarCode,
                  c.appVer == 14 && c.executionCount == 1 ? QString() : firstCode)
            << "a view of no listed execution gives none";
        EXPECT_EQ(record(2).VarCode, QStringLiteral("К0"));
        EXPECT_EQ(int(world.messages.texts().size()), c.messages);
    }
}

TEST_F(LeaderNotes, OnlyTaggedLeaderNotesMakeRecordsAndSheetsAreCountedAll)
{
    // Four notes make two records: the general note is skipped in spite of its tags, the untagged
    // one is skipped too, the nameless one still gives a record, and so does the one on the third
    // sheet.
    auto general = note({1, 1}, QString(), QStringLiteral("Общая"));
    general->type = cadm::kGeneralNoteObject;
    add(0, general);
    add(0, note({1, 1}, QStringLiteral("7"), "-", "-", -1, false));
    add(0, note({1, 1}, QStringLiteral("5"), "-", QStringLiteral("3")));
    add(2, note({1, 1}, QStringLiteral("8"), QStringLiteral("Лента")));
    wid::StatusBar bar;
    bar.addPanel(QStringLiteral("rec"));
    bar.addPanel(QStringLiteral("state"));
    run(14, &bar);

    ASSERT_EQ(counter, 2);
    ASSERT_EQ(ctx().OccuArray.size(), 3u);
    // Without OccuNaim the record keeps its quantity and index, but item number, sheet and
    // execution stay blank, even though the note shows the text 5.
    const clsOccu& bare = record(1);
    EXPECT_FALSE(bare.ThisLeaderNote);
    EXPECT_EQ(bare.LineNew, QString());
    EXPECT_EQ(bare.PoziOld(), QString());
    EXPECT_EQ(bare.ShIndex, 0);
    EXPECT_EQ(bare.VarCode, QString());
    EXPECT_EQ(bare.Pieces, QStringLiteral("3"));
    EXPECT_EQ(bare.OccuNumberOld(), 1);
    EXPECT_EQ(attribute(*drawing->sheets[0]->drawingNotes[2], "OccuPosition"), QVariant(1));
    // The skipped general note must not be written to.
    EXPECT_EQ(attribute(*drawing->sheets[0]->drawingNotes[0], "OccuPosition"), QVariant());

    const clsOccu& third = record(2);
    // The second sheet has no notes but still counts, so index 2 gives 3.
    EXPECT_EQ(third.ShIndex, 3);
    EXPECT_EQ(third.FileName, QStringLiteral("{Leader Note} 1")) << "ordinal of named notes";
    EXPECT_EQ(third.PoziOld(), QStringLiteral("8"));
    // The panel ends at 1 although counter is 2.
    EXPECT_EQ(bar.panel(QStringLiteral("rec"))->text(), QStringLiteral("1"));
}

// With counter at 1 the query must append at index 2 and leave the earlier record as it was, so
// the position written is 2 and not 1.
TEST_F(LeaderNotes, RecordsFollowThoseAlreadyRead)
{
    ctx().OccuArray.push_back(std::make_shared<clsOccu>());
    ctx().OccuArray[1]->LineNew = QStringLiteral("раньше");
    counter = 1;
    add(0, note({1, 1}, QString(), QStringLiteral("Лента")));
    run();
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(record(1).LineNew, QStringLiteral("раньше"));
    EXPECT_EQ(record(2).OccuNumberOld(), 2);
}
