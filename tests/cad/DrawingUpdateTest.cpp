// The assembly drawing update: the drawings of the executions found and opened, their leader
// notes, balloons and texts brought to the records' item numbers, and what the records then
// take for their numbers in the drawing.

#include "AssemblyFixture.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "core/PathHelpers.h"
#include "core/clsFunc.h"
#include "platform/widgets/StatusPanel.h"

#include <QDirIterator>
#include <QTimer>
#include <gtest/gtest.h>

// Static forwards that let the tests call the text rewriting, the number lookup and the balloon
// pass of clsVelto one at a time, with hand-made records and sheets instead of a saved and opened
// drawing.
struct DrawingUpdateTestAccess {
    static QString PoziToText(const QString& text, const QString& number)
    {
        return clsVelto::SP_PoziToText(text, number);
    }
    static QString PoziFind(const clsVelto& v, const QString& key) { return v.SP_PoziFind(key); }
    // The counter is passed by reference and moves on with the value sets handled, so a caller can
    // carry one count through several sheets; the total goes along unchanged.
    static void BalloonUpdate(clsVelto& v, const std::shared_ptr<cadm::Sheet>& sheet, long& counter,
                              long total)
    {
        v.SP_BalloonUpdate(sheet, counter, total, nullptr);
    }
};

namespace {

namespace fmt = velto::cadfmt;
using velto::ctx;
using Access = DrawingUpdateTestAccess;

// A record on the verge of an update: `before` is the number the drawing still shows, `now` the
// one it must get. PoziOld is written through a call and POZI as a plain field. A finished update
// is recognised by PoziOld having become equal to POZI.
std::shared_ptr<clsOccu> record(const QString& code, const QString& file, const QString& before,
                                const QString& now)
{
    auto r = std::make_shared<clsOccu>();
    r->VarCode = code;
    r->FullFileName = file;
    r->PoziOld(before);
    r->POZI = now;
    return r;
}

// A balloon with one value set. An empty file leaves referencedFiles empty instead of adding an
// empty path, which makes the balloon one that has to be traced through its parts list row.
std::shared_ptr<cadm::Balloon> balloon(const QString& file, const QString& item,
                                       const QString& override = QString())
{
    auto b = std::make_shared<cadm::Balloon>();
    cadm::BalloonValueSet v;
    if (!file.isEmpty()) v.referencedFiles << file;
    v.itemNumber = item;
    v.overrideText = override;
    b->valueSets.push_back(v);
    return b;
}

// A note carrying the attributes that tie it to a record: its line and the record's old occurrence
// number. The note type stays at its default here; tests that want an ordinary text note set
// kGeneralNoteObject afterwards, and give a line and a position that match no record.
std::shared_ptr<cadm::DrawingNote> leaderNote(const QString& text, const QPointF& at,
                                              const QString& naim, int position)
{
    auto n = std::make_shared<cadm::DrawingNote>();
    n->text = text;
    n->position = at;
    auto set = n->attributeSets.Add(QLatin1String(fmt::kSetVelto));
    set->Add(QLatin1String(fmt::kOccuNaim), cadm::kStringType, naim);
    set->Add(QLatin1String(fmt::kOccuPosition), cadm::kIntegerType, position);
    return n;
}

QString attribute(const cadm::DrawingNote& note, const char* name)
{
    const auto set = note.attributeSets.Item(QLatin1String(fmt::kSetVelto));
    const cadm::Attribute* a = set ? set->Item(QLatin1String(name)) : nullptr;
    return a ? a->value.toString() : QStringLiteral("<none>");
}

} // namespace

// Text in front of the number survives, so "см. поз. 3" with 7 becomes "см. поз. 7". A tail is
// kept from its opening bracket on and joined without the space: "12 (2 шт.)" with 15 gives "15(2
// шт.)". Text with neither is replaced by the bare number.
TEST(DrawingUpdateTexts, AnItemShowsItsNewNumberInItsText)
{
    struct Case {
        const char* text;
        const char* number;
        const char* shown;
    };
    const Case cases[] = {
        {"Поз. 3", "7", "Поз. 7"},
        {"см. поз. 3", "7", "см. поз. 7"},
        {"12 (2 шт.)", "15", "15(2 шт.)"},
        {"(2 шт.)", "15", "15"}, // a bracket in first place is no tail
        {"3", "7", "7"},
        {"", "7", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Access::PoziToText(QString::fromUtf8(c.text), QString::fromUtf8(c.number)),
                  QString::fromUtf8(c.shown))
            << c.text;
}

// The key is compared with a record's file ignoring letter case, or exactly with the part number
// of a record that has no file. Blanks and records whose new line starts with a dash are passed
// over even when their file matches, and then the answer is an empty string.
TEST(DrawingUpdateTexts, AComponentIsFoundByItsFileOrPartNumber)
{
    CadWorld w;
    clsVelto v = w.velto();
    auto blank = record("А", "/p/Круг.ipt", "1", "1");
    blank->ThisZagot = true;
    auto excluded = record("А", "/p/Болт.ipt", "2", "2");
    excluded->LineNew = QStringLiteral("—Болт");
    auto shaft = record("А", "/p/Вал.ipt", "3", "4");
    auto nut = record("А", "/p/Гайка.ipt", "5", "12");
    nut->ThisDetachable = true;
    // With a substitute number set, the detachable record answers with both numbers, POZI first:
    // 12 and 13 give "12 или 13".
    nut->SubstitutePozi(QStringLiteral("13"));
    auto virt = record("А", QString(), "6", "8");
    virt->ObozOld(QStringLiteral("Смазка ЦИАТИМ-201"));
    // Element 0 is an empty placeholder and real records start at index 1; the loops over the
    // array further down start there too. Leaving it out would shift the records by one.
    ctx().OccuArray = {std::make_shared<clsOccu>(), blank, excluded, shaft, nut, virt};

    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("/P/вал.IPT")), QStringLiteral("4"));
    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("/p/Гайка.ipt")), QStringLiteral("12 или 13"));
    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("Смазка ЦИАТИМ-201")), QStringLiteral("8"));
    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("смазка циатим-201")), QString())
        << "a part number is compared exactly";
    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("/p/Круг.ipt")), QString()) << "blanks";
    EXPECT_EQ(Access::PoziFind(v, QStringLiteral("/p/Болт.ipt")), QString()) << "excluded";
    // Regression: an empty key found the first record without a file.
    EXPECT_EQ(Access::PoziFind(v, QString()), QString());
}

// A found component gets its new item number, and its override is rewritten or dropped. A
// component without a usable record keeps its item number and gets the "не определен" mark as
// override, so the failure is visible on the sheet.
TEST(DrawingUpdateBalloons, EachValueSetShowsTheNumberOfItsComponent)
{
    CadWorld w;
    clsVelto v = w.velto();
    auto excluded = record("А", "/p/Болт.ipt", "2", "2");
    excluded->LineNew = QStringLiteral("—Болт");
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("А", "/p/Вал.ipt", "3", "7"),
                       record("А", "/p/Ось.ipt", "12", "15"), excluded};
    struct Case {
        const char* what;
        const char* file;
        const char* override;
        const char* itemBefore;
        const char* item; // afterwards
        const char* overrideAfter;
    };
    // An override that merely repeats the old number is cleared, as otherwise the balloon would go
    // on showing 3 over the new item 7. The mark left by an earlier failed lookup is cleared in
    // the same way once the component is found. An override with more text in it is kept and only
    // its number changes, as "Поз. 3" does to "Поз. 7".
    const Case cases[] = {
        {"a reference in the override", "/p/Вал.ipt", "Поз. 3", "3", "7", "Поз. 7"},
        {"a quantity after the number", "/p/Ось.ipt", "12 (2 шт.)", "12", "15", "15(2 шт.)"},
        {"no override", "/p/Вал.ipt", "", "3", "7", ""},
        {"an old number as override", "/p/Вал.ipt", "3", "3", "7", ""},
        {"an old mark of a lost component", "/p/Вал.ipt", "Номер поз. не определен", "3", "7", ""},
        {"excluded", "/p/Болт.ipt", "", "2", "2", "Номер поз. не определен"},
        {"no component", "/p/Чужая.ipt", "5", "5", "5", "Номер поз. не определен"},
    };
    auto sheet = std::make_shared<cadm::Sheet>();
    for (const Case& c : cases)
        sheet->balloons.push_back(balloon(QString::fromUtf8(c.file),
                                          QString::fromUtf8(c.itemBefore),
                                          QString::fromUtf8(c.override)));
    // Starting at 4 instead of 0 shows that the pass adds to the running count and does not reset
    // it: seven balloons with one value set each bring it to 11. The two value sets that find no
    // number are counted as well.
    long counter = 4;
    Access::BalloonUpdate(v, sheet, counter, 20);
    EXPECT_EQ(counter, 4 + long(std::size(cases))) << "one count per value set";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const cadm::BalloonValueSet& shown = sheet->balloons[i]->valueSets.at(0);
        EXPECT_EQ(shown.itemNumber, QString::fromUtf8(cases[i].item));
        EXPECT_EQ(shown.overrideText, QString::fromUtf8(cases[i].overrideAfter));
    }
    EXPECT_TRUE(w.messages.texts().isEmpty());
}

// The way to the number leads from the value set to its list, from there to the row, to the file
// the row references and to the record of that file. Both balloons and both rows show 3
// beforehand, so the old number alone could not tell the shaft (7) from the axle (9).
TEST(DrawingUpdateBalloons, AValueSetWithoutFilesIsKnownByItsPartsListRow)
{
    CadWorld w;
    clsVelto v = w.velto();
    ctx().OccuArray = {std::make_shared<clsOccu>(), record("А", "/p/Вал.ipt", "3", "7"),
                       record("А", "/p/Ось.ipt", "3", "9")};
    // Two lists on the sheet, each with its row 1: the value set names the list it shows.
    auto sheet = std::make_shared<cadm::Sheet>();
    for (const char* file : {"/p/Вал.ipt", "/p/Ось.ipt"}) {
        auto list = std::make_shared<cadm::PartsList>();
        list->columnTitles = cadm::defaultPartsListColumns();
        cadm::PartsListRow row;
        row.cells = QStringList{"3", "1", QStringLiteral("АБВ.002"), QStringLiteral("Вал")};
        row.referencedFiles << QString::fromUtf8(file);
        list->rows = {row};
        sheet->partsLists.push_back(list);
    }
    auto first = balloon(QString(), QStringLiteral("3"));
    // Rows are counted from 1. No list is named here, which means the first one on the sheet; the
    // second balloon names list 2, and its row 1 is therefore a different component.
    first->valueSets[0].partsListRow = 1;
    auto second = balloon(QString(), QStringLiteral("3"));
    second->valueSets[0].partsListRow = 1;
    second->valueSets[0].partsList = 2;
    sheet->balloons = {first, second};
    long counter = 0;
    Access::BalloonUpdate(v, sheet, counter, 1);
    EXPECT_EQ(first->valueSets[0].itemNumber, QStringLiteral("7"));
    EXPECT_EQ(first->valueSets[0].overrideText, QString());
    EXPECT_EQ(second->valueSets[0].itemNumber, QStringLiteral("9"));
}

namespace {

// A project with an assembly of two executions in "Сборка" (00 and 01, the second in
// another folder when asked) and the drawing of the base execution beside the first.
struct DrawingUpdate : ::testing::Test {
    // The order in a test is fixed: change drawingDoc, build() to save the files and fill the
    // records, start() to begin the session, then w.velto() and update(). Changes made to
    // drawingDoc after build() reach the file only if the drawing is saved again. The project is
    // built from the world, so `w` has to stay declared before `p`.
    CadWorld w;
    Project p{w};
    velto::ExecutionsTable executions;
    wid::StatusBar bar;
    std::int32_t appVer = 0;
    QString shaft, axle, asse00, asse01, drawingPath;
    std::shared_ptr<cadm::Document> drawingDoc = CadWorld::drawing(1);

    // The update reports through panels found by these two keys, and panel() reads them back by
    // the same names.
    DrawingUpdate()
    {
        bar.addPanel(QStringLiteral("rec"));
        bar.addPanel(QStringLiteral("state"));
    }
    // The documents saved; the second execution's assembly under `folder01`.
    void build(const QString& folder01 = QStringLiteral("Сборка"))
    {
        // Files are saved from the bottom up because each save returns the path the next document
        // refers to: parts for the occurrences, then the assemblies, then the drawing whose view
        // shows the base assembly.
        shaft = p.save(*CadWorld::part(10), QStringLiteral("Сборка/АБВ.002 Вал.ipt"));
        axle = p.save(*CadWorld::part(10), folder01 + QStringLiteral("/АБВ.003 Ось.ipt"));
        asse00 = p.save(*assemblyOf({occurrence(QStringLiteral("Вал:1"), shaft)}),
                        QStringLiteral("Сборка/АБВ.001 Узел.iam"));
        asse01 = p.save(*assemblyOf({occurrence(QStringLiteral("Ось:1"), axle)}),
                        folder01 + QStringLiteral("/АБВ.001-01 Узел.iam"));
        CadWorld::addView(*drawingDoc, 0, QStringLiteral("А"), asse00);
        drawingPath = p.save(*drawingDoc, QStringLiteral("Сборка/АБВ.001 СБ Узел.idw"));
        const QStringList codes = {QStringLiteral("А"), QStringLiteral("Б")};
        const QStringList numbers = {"00", "01"};
        // The table needs its two columns before at() can write to them. Both executions share the
        // base designation АБВ.001 and differ in number, project code and assembly path; the code
        // is what links a record to its execution.
        executions.resize(2);
        for (int e = 0; e < 2; ++e) {
            executions.at(velto::ExecBaseOboz, e) = QStringLiteral("АБВ.001");
            executions.at(velto::ExecNumber, e) = numbers.at(e);
            executions.at(velto::ExecProjIndex, e) = codes.at(e);
        }
        executions.at(velto::ExecAssemblyPath, 0) = asse00;
        executions.at(velto::ExecAssemblyPath, 1) = asse01;
        // Item 3 of А became 7, item 5 of Б became 9.
        ctx().OccuArray = {std::make_shared<clsOccu>(), record("А", shaft, "3", "7"),
                           record("Б", axle, "5", "9")};
    }
    void start(const QStringList& open = {}) { p.start(open); }
    // `items` asks for the renumbering of notes, balloons and texts, `table` for the table of
    // variants. The results come back through the executions table, the shared records and appVer,
    // not through a return value.
    void update(clsVelto& v, bool items = true, bool table = false)
    {
        v.SP_DrawingUpdate(executions, QString(), items, table, QStringLiteral("ITEM"),
                           QStringLiteral("PART NUMBER"), QStringLiteral("DESCRIPTION"), &bar,
                           appVer);
    }
    // Looks the drawing up among the session's documents by path, so the tests examine the
    // document the update worked on and not their own drawingDoc, which was merely the source of
    // the file.
    std::shared_ptr<cadm::Document> open(clsVelto& v, const QString& path)
    {
        return v.AipApp()->ItemByName(path);
    }
    const clsOccu& rec(int i) const { return *ctx().OccuArray.at(size_t(i)); }
    QString panel(const char* key) const { return bar.panel(QLatin1String(key))->text(); }
};

} // namespace

TEST_F(DrawingUpdate, TheExecutionsDrawingIsOpenedVisiblyUpdatedAndLeftUnsaved)
{
    // The balloon starts without a file because the path of the shaft is known only after build().
    // The path is then filled in and the drawing saved a second time over the same file, before
    // the session starts.
    drawingDoc->sheets[0]->balloons.push_back(balloon(QString(), QStringLiteral("3")));
    build();
    drawingDoc->sheets[0]->balloons[0]->valueSets[0].referencedFiles = {shaft};
    drawingPath = p.save(*drawingDoc, QStringLiteral("Сборка/АБВ.001 СБ Узел.idw"));
    // Taken after the last save, these bytes are the baseline that shows the update changed the
    // open document and left the file alone.
    const QByteArray onDisk = testing_support::readFile(drawingPath);
    start({asse00});
    clsVelto v = w.velto();

    update(v);

    const auto drawing = open(v, drawingPath);
    ASSERT_TRUE(drawing) << "opened";
    EXPECT_TRUE(drawing->visible);
    EXPECT_EQ(v.AipApp()->ActiveDocument(), drawing);
    EXPECT_TRUE(drawing->dirty);
    EXPECT_EQ(testing_support::readFile(drawingPath), onDisk) << "not saved";
    // Execution 01 has no drawing of its own: the base execution's serves it.
    for (int e = 0; e < 2; ++e)
        EXPECT_TRUE(velto::SamePathIgnoringCase(executions.at(velto::ExecDrawPath, e), drawingPath))
            << e;
    EXPECT_EQ(drawing->sheets[0]->balloons[0]->valueSets[0].itemNumber, QStringLiteral("7"));
    EXPECT_EQ(appVer, 14);
    // Both records take their new numbers although the drawing has a balloon for the shaft alone:
    // what counts is that the execution of the record is served by an updated drawing, not that
    // the item appears on it.
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("7"));
    EXPECT_EQ(rec(2).PoziOld(), QStringLiteral("9"));
    EXPECT_EQ(panel("rec"), QString());
    EXPECT_EQ(panel("state"), QString());
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
}

TEST_F(DrawingUpdate, OnlyTheExecutionsOfARenumberedDrawingTakeTheirNewNumbers)
{
    // The drawing is looked for in the folder of the execution's own assembly. With 01 in another
    // folder, even the fallback to the base designation finds nothing there, and its record must
    // keep 5 so that a later update still knows which number to replace.
    build(QStringLiteral("Другая"));
    start({asse00});
    clsVelto v = w.velto();

    update(v);

    EXPECT_TRUE(velto::SamePathIgnoringCase(executions.at(velto::ExecDrawPath, 0), drawingPath));
    EXPECT_TRUE(executions.at(velto::ExecDrawPath, 1).isEmpty()) << "no drawing found";
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("7"));
    EXPECT_EQ(rec(2).PoziOld(), QStringLiteral("5")) << "its drawing shows the old number";
}

TEST_F(DrawingUpdate, AnActiveDrawingNoExecutionNamesCoversThemAll)
{
    build(QStringLiteral("Другая"));
    // With the file gone neither execution finds a drawing by name, which leaves the active
    // document as the sole drawing to update. It has to be removed after build(), which writes it.
    QFile::remove(drawingPath);
    auto other = CadWorld::drawing(1);
    other->sheets[0]->drawingNotes.push_back(
        leaderNote(QStringLiteral("Поз. 3"), {1, 1}, QStringLiteral("x"), 99));
    // As a general note it is treated as text, and the reference "Поз. 3" is replaced through the
    // renumbered records. Its line "x" and position 99 match no record.
    other->sheets[0]->drawingNotes[0]->type = cadm::kGeneralNoteObject;
    const QString otherPath = p.save(*other, QStringLiteral("Общий вид.idw"));
    start({otherPath});
    clsVelto v = w.velto();

    update(v);

    EXPECT_EQ(open(v, otherPath)->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 7"));
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("7"));
    EXPECT_EQ(rec(2).PoziOld(), QStringLiteral("9"));
}

// Regression: with the active drawing of no execution taken first, the drawing of the last
// execution found no room and stayed as it was.
TEST_F(DrawingUpdate, TheActiveDrawingAndEveryExecutionsOwnDrawingAreUpdated)
{
    // Unlike leaderNote, this adds a note with no attributes, so the item numbers in its text are
    // the one thing that can be matched.
    const auto noteOn = [](cadm::Document& d, const QString& text) {
        auto n = std::make_shared<cadm::DrawingNote>();
        n->type = cadm::kGeneralNoteObject;
        n->text = text;
        d.sheets[0]->drawingNotes.push_back(n);
    };
    noteOn(*drawingDoc, QStringLiteral("Поз. 3"));
    build();
    auto own01 = CadWorld::drawing(1);
    noteOn(*own01, QStringLiteral("Поз. 5"));
    // Its name carries the execution number, so execution 01 takes this drawing before falling
    // back to the base one. It then shows 9, while the base drawing shows 7.
    const QString own01Path = p.save(*own01, QStringLiteral("Сборка/АБВ.001-01 СБ Узел.idw"));
    auto other = CadWorld::drawing(1);
    // This drawing belongs to no single execution, so the records of both codes apply to it: 3 is
    // replaced from А and 5 from Б within one text.
    noteOn(*other, QStringLiteral("Поз. 3, 5"));
    const QString otherPath = p.save(*other, QStringLiteral("Общий вид.idw"));
    start({otherPath});
    clsVelto v = w.velto();

    update(v);

    EXPECT_EQ(open(v, otherPath)->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 7, 9"));
    ASSERT_TRUE(open(v, drawingPath));
    EXPECT_EQ(open(v, drawingPath)->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 7"));
    ASSERT_TRUE(open(v, own01Path));
    EXPECT_EQ(open(v, own01Path)->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 9"));
    EXPECT_TRUE(velto::SamePathIgnoringCase(executions.at(velto::ExecDrawPath, 1), own01Path));
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("7"));
    EXPECT_EQ(rec(2).PoziOld(), QStringLiteral("9"));
}

// Finding the drawings does not depend on the item flag, so the paths are still filled in. PoziOld
// has to stay at 3, because recording 7 while the note shows 3 would leave the next update
// searching for the wrong number.
TEST_F(DrawingUpdate, WithoutItemsOnlyTheTableOfVariantsMayChange)
{
    drawingDoc->sheets[0]->drawingNotes.push_back(
        leaderNote(QStringLiteral("Поз. 3"), {1, 1}, QStringLiteral("x"), 99));
    drawingDoc->sheets[0]->drawingNotes[0]->type = cadm::kGeneralNoteObject;
    build();
    start({asse00});
    clsVelto v = w.velto();

    update(v, false, true);

    const auto drawing = open(v, drawingPath);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 3"));
    EXPECT_TRUE(drawing->sheets[0]->partsLists.empty());
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("3")) << "the drawing still shows 3";
    EXPECT_TRUE(velto::SamePathIgnoringCase(executions.at(velto::ExecDrawPath, 1), drawingPath));
}

TEST_F(DrawingUpdate, LeaderNotesAreFoundByPositionThenByLineAndRewritten)
{
    // Records 3 and 4: leader-note items of sheet 1.
    auto bracket = std::make_shared<clsOccu>();
    bracket->ThisLeaderNote = true;
    bracket->ShIndex = 1;
    // The number equals the record's index in OccuArray: the placeholder is 0, build() supplies 1
    // and 2, and the two records pushed after it become 3 and 4. The position attribute of a note
    // refers to this number.
    bracket->OccuNumberOld(3);
    bracket->LineOld = QStringLiteral("АБВГ.002 Кронштейн: X = 10 мм  Y = 20 мм");
    bracket->LineNew = bracket->LineOld;
    bracket->PoziOld(QStringLiteral("4"));
    bracket->POZI = QStringLiteral("6");
    bracket->VarCode = QStringLiteral("А");
    // A copy keeps the sheet, code and leader-note flag; what must differ is set below. The mass
    // given to this record is what ends up in its note as quantity, while the bracket, with none
    // set, gets 1.
    auto moved = std::make_shared<clsOccu>(*bracket);
    moved->OccuNumberOld(4);
    moved->PoziOld(QStringLiteral("2"));
    moved->LineOld = QStringLiteral("Герметик: X = 50 мм  Y = 50 мм");
    moved->LineNew = moved->LineOld;
    moved->Mass(QStringLiteral("0,1 кг"));
    moved->POZI = QStringLiteral("8");
    auto& sheet = *drawingDoc->sheets[0];
    // By its line (its position names no record); moved since the reading (by its position);
    // one no record stands for.
    sheet.drawingNotes = {leaderNote(QStringLiteral("4"), {3.5, 4.0}, bracket->LineOld, 77),
                          leaderNote(QStringLiteral("Поз. 2"), {9.0, 9.0},
                                     QStringLiteral("Герметик: X = 10 мм  Y = 10 мм"), 4),
                          leaderNote(QStringLiteral("2"), {1.0, 1.0},
                                     QStringLiteral("Чужая: X = 1 мм  Y = 1 мм"), 55)};
    build();
    // These go in after build(), which assigns a new array and would drop anything added earlier.
    ctx().OccuArray.push_back(bracket);
    ctx().OccuArray.push_back(moved);
    start({drawingPath});
    clsVelto v = w.velto();

    update(v);

    const auto drawing = open(v, drawingPath);
    const auto& notes = drawing->sheets[0]->drawingNotes;
    // The coordinates in the line are rewritten from where the note stands now, ten millimetres to
    // one unit of position: 3.5 and 4.0 become 35 and 40. The position attribute is corrected from
    // 77 to 3, so the next search can succeed at its first step.
    EXPECT_EQ(attribute(*notes[0], fmt::kOccuNaim),
              QStringLiteral("АБВГ.002 Кронштейн: X = 35 мм  Y = 40 мм"));
    EXPECT_EQ(attribute(*notes[0], fmt::kOccuKoli), QStringLiteral("1"));
    EXPECT_EQ(attribute(*notes[0], fmt::kOccuPosition), QStringLiteral("3"));
    EXPECT_EQ(notes[0]->text, QStringLiteral("6"));
    // The record's line follows the note's. If it kept the old coordinates, a later match by line
    // would fail.
    EXPECT_EQ(bracket->LineOld, QStringLiteral("АБВГ.002 Кронштейн: X = 35 мм  Y = 40 мм"));

    EXPECT_EQ(attribute(*notes[1], fmt::kOccuNaim),
              QStringLiteral("Герметик: X = 90 мм  Y = 90 мм"));
    EXPECT_EQ(attribute(*notes[1], fmt::kOccuKoli), QStringLiteral("0,1 кг"));
    EXPECT_EQ(notes[1]->text, QStringLiteral("Поз. 8"));

    EXPECT_EQ(notes[2]->text, QStringLiteral("2"));
    EXPECT_EQ(attribute(*notes[2], fmt::kOccuNaim), QStringLiteral("Чужая: X = 1 мм  Y = 1 мм"));
    EXPECT_EQ(bracket->PoziOld(), QStringLiteral("6"));
}

TEST_F(DrawingUpdate, TheStatusNamesTheDrawingAndSheetAndAStopEndsTheUpdateThere)
{
    drawingDoc->sheets[0]->drawingNotes.push_back(
        leaderNote(QStringLiteral("Поз. 3"), {1, 1}, QStringLiteral("x"), 99));
    drawingDoc->sheets[0]->drawingNotes[0]->type = cadm::kGeneralNoteObject;
    build();
    start({drawingPath});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    // Each poll serves the event queue: the first status text seen asks for the stop.
    QStringList seen;
    QTimer poll;
    // The timer can fire during the update only when the update itself lets events through, so a
    // text collected here proves that it does so while a status is showing. Empty panels are
    // skipped, as otherwise the stop would come before the work on the sheet had begun.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (panel("state").isEmpty()) return;
        seen << panel("state");
        ctx().StopFlag = true;
    });
    poll.start(0);

    update(v);

    ASSERT_FALSE(seen.isEmpty());
    const QString texts =
        QStringLiteral("АБВ.001 СБ > Лист:1 >  Обновление номеров позиций в тексте...");
    EXPECT_EQ(seen.first(), texts);
    // A completed update empties both panels, so text remaining here tells an interrupted run from
    // a finished one.
    EXPECT_EQ(panel("state"), texts) << "a stop leaves the panels as they stand";
    // The timer stops before the flag is cleared; a further tick would find the panel still filled
    // and set the flag again. The flag lives in the shared context, not in the fixture, hence the
    // reset by hand.
    poll.stop();
    ctx().StopFlag = false;
    EXPECT_EQ(open(v, drawingPath)->sheets[0]->drawingNotes[0]->text, QStringLiteral("Поз. 3"));
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("3"));
    EXPECT_TRUE(w.messages.texts().isEmpty());
}

TEST_F(DrawingUpdate, ADrawingThatDoesNotOpenEndsTheUpdateWithItsMessage)
{
    build();
    // The name stays valid, so the search beside the assembly still finds the file and the failure
    // comes at opening. One message is expected, and the record keeps 3 because nothing was
    // renumbered.
    testing_support::writeFile(drawingPath, "не документ");
    start({asse00});
    clsVelto v = w.velto();

    update(v);

    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_TRUE(w.messages.texts().first().startsWith(QStringLiteral("SP_DrawingUpdate: ")))
        << w.messages.texts().first().toStdString();
    EXPECT_EQ(rec(1).PoziOld(), QStringLiteral("3"));
}

namespace {

const std::array<QString, 5> kNames = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                       QStringLiteral("Height"), QStringLiteral("Area"),
                                       QStringLiteral("Volume")};

} // namespace

// The demo read, its items renumbered and its drawing updated: the balloons, the leader note,
// the drawing's parts list and the bill of materials it shows carry the new numbers, and a
// second reading from the saved files takes them over.
TEST(DrawingUpdateDemo, RenumberedItemsAreShownAndReadAgain)
{
    CadWorld w;
    startDemo(w);
    const QString drawingPath =
        QFileInfo(w.path(QStringLiteral("demo/Привод/АБВГ.301100.000 СБ Привод.idw")))
            .absoluteFilePath();
    velto::ExecutionsTable executions;
    executions.resize(2);
    const QStringList rows[] = {
        {"1", "1", QStringLiteral("А"), "00", QStringLiteral("АБВГ.301100.000 Привод.iam")},
        {"2", "2", QStringLiteral("Б"), "01", QStringLiteral("АБВГ.301100.000-01 Привод.iam")}};
    for (int e = 0; e < 2; ++e) {
        executions.at(velto::ExecSheet, e) = rows[e][0];
        executions.at(velto::ExecView, e) = rows[e][1];
        executions.at(velto::ExecProjIndex, e) = rows[e][2];
        executions.at(velto::ExecNumber, e) = rows[e][3];
        executions.at(velto::ExecBaseOboz, e) = QStringLiteral("АБВГ.301100.000");
        executions.at(velto::ExecAssemblyPath, e) =
            QFileInfo(w.path(QStringLiteral("demo/Привод/") + rows[e][4])).absoluteFilePath();
    }
    wid::StatusBar bar;
    bar.addPanel(QStringLiteral("rec"));
    bar.addPanel(QStringLiteral("state"));
    // The drawing is opened and made active before the query runs. A failed ASSERT in here returns
    // from the lambda alone, so the test would carry on with whatever had been read. The end state
    // is checked in addition to the returned value.
    const auto read = [&](clsVelto& v) {
        clsFunc func;
        velto::DokuArray documents;
        QString asse;
        std::int32_t vv = 0, appVer = 0;
        v.AipApp()->Activate(v.AipApp()->Open(drawingPath));
        ASSERT_TRUE(v.SP_OccurrencesQuery(func, executions, documents, asse, vv, kNames, false,
                                          QString(), QStringLiteral("ITEM"),
                                          QStringLiteral("PART NUMBER"), &bar, appVer, nullptr));
        ASSERT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
    };

    // Every item number read goes up by 10.
    QHash<QPair<QString, QString>, QString> renumbered; // (code, line) -> new item
    {
        clsVelto v = w.velto();
        ASSERT_TRUE(v.IsAIOpen());
        read(v);
        for (size_t k = 1; k < ctx().OccuArray.size(); ++k) {
            clsOccu& r = *ctx().OccuArray[k];
            bool ok = false;
            const int old = r.PoziOld().toInt(&ok);
            // Records whose old number is empty or not a whole number keep the POZI they were read
            // with and are left out of the later comparison.
            if (!ok) continue;
            r.POZI = QString::number(old + 10);
            renumbered.insert({r.VarCode, r.LineOld}, r.POZI);
        }
        // Guards against an empty success: if nothing had been read, the comparisons by renumbered
        // item would have nothing to check.
        ASSERT_GE(renumbered.size(), 6);
        std::int32_t appVer = 0;
        v.SP_DrawingUpdate(executions, QString(), true, false, QStringLiteral("ITEM"),
                           QStringLiteral("PART NUMBER"), QStringLiteral("DESCRIPTION"), &bar,
                           appVer);
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();

        const auto drawing = v.AipApp()->ItemByName(drawingPath);
        const auto& sheet = drawing->sheets.at(0);
        QStringList balloons;
        // Number and override are joined, so an override left behind would show up as extra text
        // after the number.
        for (const auto& b : sheet->balloons)
            balloons << b->valueSets.at(0).itemNumber + b->valueSets.at(0).overrideText;
        // the balloons in the drawing's order: the cover, the body, the shaft
        EXPECT_EQ(balloons, (QStringList{"11", "13", "12"}));
        EXPECT_EQ(sheet->drawingNotes.at(0)->text, QStringLiteral("18"));
        // A parts list made now takes its rows from the bill of materials, which makes the new
        // numbers there readable. It is a probe and has to be deleted before the lists on the
        // sheet are counted.
        const auto fresh = drawing->AddPartsList(sheet, sheet->drawingViews.at(0), {0, 0});
        QStringList items;
        for (const auto& row : fresh->rows)
            items << row.cells.at(0);
        sheet->DeletePartsList(fresh);
        // Sorting as text gives numeric order because the items all have two digits. The stored
        // list below is compared unsorted, so there the row order is tested too.
        items.sort();
        EXPECT_EQ(items, (QStringList{"11", "12", "13", "14", "15", "16", "17"}));
        ASSERT_EQ(sheet->partsLists.size(), 1u) << "no parts list of the update stays";
        QStringList stored;
        for (const auto& row : sheet->partsLists.front()->rows)
            stored << row.cells.at(0);
        EXPECT_EQ(stored, (QStringList{"11", "12", "13", "14", "15", "16", "17"}));
        for (size_t k = 1; k < ctx().OccuArray.size(); ++k)
            EXPECT_EQ(ctx().OccuArray[k]->PoziOld(), ctx().OccuArray[k]->POZI);
    }

    // The user saves; the program reads the drawing anew.
    ctx().cadSession->shutdown();
    clsVelto again = w.velto();
    ASSERT_TRUE(again.IsAIOpen());
    read(again);
    int checked = 0;
    for (size_t k = 1; k < ctx().OccuArray.size(); ++k) {
        const clsOccu& r = *ctx().OccuArray[k];
        const auto at = renumbered.constFind({r.VarCode, r.LineOld});
        if (at == renumbered.constEnd()) continue;
        SCOPED_TRACE(r.LineOld.toStdString());
        EXPECT_EQ(r.PoziOld(), at.value());
        ++checked;
    }
    // Equality works both ways: a renumbered line missing from the second reading makes the count
    // too small, and two records sharing one code and line make it too large, since the hash holds
    // them as one entry.
    EXPECT_EQ(checked, renumbered.size());
}
