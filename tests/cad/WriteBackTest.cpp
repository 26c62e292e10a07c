// Writing the specification back into the assemblies: the set "Velto" of matched
// occurrences, occurrence names, the part number, and what the write-back opens, saves and
// closes.

#include "AssemblyFixture.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/widgets/StatusPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace fmt = velto::cadfmt;
using DocPtr = std::shared_ptr<cadm::Document>;
using OccPtr = std::shared_ptr<cadm::Occurrence>;

// The first entry is one string that itself holds commas, so the array has five entries, not
// seven. The reading receives them in this order.
const std::array<QString, 5> kNames = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                       QStringLiteral("Height"), QStringLiteral("Area"),
                                       QStringLiteral("Volume")};

// The part number is set explicitly so that a test knows what stood in the file before the
// write-back changed it.
DocPtr partNamed(const QString& partNumber)
{
    auto d = CadWorld::part(10.0);
    d->setDesignProperty(cadm::kPartNumberPos, partNumber);
    return d;
}

// The reading and the write-back as the specification window calls them, one execution per
// assembly path, the code of execution e being "К<e>".
struct Output {
    // One object carries the state from the reading to the write-back: both calls get the same
    // executions, assembly path, execution number and bar. After a stopped write-back vv tells in
    // which execution it ended.
    clsFunc func;
    velto::ExecutionsTable executions;
    velto::DokuArray documents;
    QString asse;
    std::int32_t vv = 0;
    std::int32_t appVer = 0;
    wid::StatusBar bar;
    // Null in most tests. A test of the Stop button puts its own timer here without starting it;
    // the write-back that receives it sets it going.
    QTimer* timer = nullptr;

    Output()
    {
        // Both panels have to exist before panel() is called, since it dereferences what the bar
        // returns. The write-back leaves them empty when it runs to its end and keeps their texts
        // after a stop.
        bar.addPanel(QStringLiteral("rec"));
        bar.addPanel(QStringLiteral("state"));
    }
    void execution(int e, const QString& assembly, const QString& code = QString())
    {
        // The table grows only when needed: with one execution present, e = 1 resizes it to two.
        // Calling again with the same e overwrites its path and code.
        if (executions.count() <= e) executions.resize(e + 1);
        executions.at(velto::ExecAssemblyPath, e) = assembly;
        // The default code begins with the Cyrillic letter К. Tests compare it with VarCode, so a
        // Latin K in either place would make them differ.
        executions.at(velto::ExecProjIndex, e) =
            code.isEmpty() ? QStringLiteral("К") + QString::number(e) : code;
    }
    bool read(clsVelto& v)
    {
        // The records do not come back through Output: the reading fills the array in the shared
        // context, which records() returns. A false result means there is nothing to go on with,
        // so tests assert on it.
        return v.SP_OccurrencesQuery(func, executions, documents, asse, vv, kNames, false,
                                     QString(), QStringLiteral("ITEM"),
                                     QStringLiteral("PART NUMBER"), &bar, appVer, nullptr);
    }
    void write(clsVelto& v, bool naimToPartNumber = false)
    {
        // The call needs a variable here; the tests do not look at what it holds afterwards.
        bool inSequence = false;
        v.SP_OccurrencesUpdate(executions, asse, vv, naimToPartNumber, inSequence, &bar, appVer,
                               timer);
    }
    QString panel(const char* key) { return bar.panel(QLatin1String(key))->text(); }
};

// Index 0 holds no occurrence's record; the records start at 1. One assembly with two occurrences
// thus gives a size of 3, and occurrence k of a flat assembly, counted from 0, has record k + 1.
// The array belongs to the context, so two Output objects see the same records, and the next
// reading changes what is seen here.
std::vector<std::shared_ptr<clsOccu>>& records()
{
    return velto::ctx().OccuArray;
}

// Takes only the document's own occurrences, in their stored order; it does not go down into
// sub-assemblies.
QStringList namesOf(const cadm::Document& asse)
{
    QStringList out;
    for (const auto& o : asse.componentDefinition->occurrences)
        out << o->name;
    return out;
}

// The names come in the order of the set, and comparisons with a list depend on that order. A
// missing set gives an empty list, just as a set without attributes would.
QStringList attributeNames(const cadm::Occurrence& occ)
{
    QStringList out;
    if (const auto set = occ.attributeSets.Item(QLatin1String(fmt::kSetVelto)))
        for (const auto& a : set->attributes)
            out << a.name;
    return out;
}

} // namespace

// A record whose line has no ":" takes the first numbered name the assembly leaves free.
TEST(WriteBackNames, ALineWithoutColonTakesTheFirstFreeNumberedName)
{
    struct Case {
        const char* what;
        QStringList others; // occurrence names the assembly holds besides the one renamed
        QString expected;
    };
    // The line asked for is "Корпус" in all three cases. With "Корпус:1" held by another
    // occurrence the first try is refused and the second gives "Корпус:2". The last case shows
    // that an occurrence named plainly "Корпус" does not shift the numbering.
    const std::vector<Case> cases = {
        {"free", {}, QStringLiteral("Корпус:1")},
        {"taken", {QStringLiteral("Корпус:1")}, QStringLiteral("Корпус:2")},
        {"bare name taken too",
         {QStringLiteral("Корпус"), QStringLiteral("Корпус:1")},
         QStringLiteral("Корпус:2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world of its own for each case keeps messages and open documents of one case from
        // showing up in the next.
        CadWorld w;
        Project p(w);
        const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
        // The occurrence to be renamed goes first, so that it is occurrences[0] in the assembly
        // and record 1 after the reading, however many others follow.
        std::vector<OccPtr> occs = {occurrence(QStringLiteral("Деталь:1"), part)};
        for (const QString& n : c.others)
            occs.push_back(occurrence(n, part));
        const QString asse = p.save(*assemblyOf(occs), QStringLiteral("Узел.iam"));
        p.start({asse});
        clsVelto v = w.velto();
        Output out;
        out.execution(0, asse);
        ASSERT_TRUE(out.read(v));
        // The reference stays valid over the write-back, which updates the record in place; the
        // checks below read the new lines through it.
        clsOccu& r = *records()[1];
        ASSERT_EQ(r.LineOld, QStringLiteral("Деталь:1"));
        r.LineNew = QStringLiteral("Корпус");
        out.write(v);
        const auto doc = v.AipApp()->ItemByName(asse);
        EXPECT_EQ(doc->componentDefinition->occurrences[0]->name, c.expected);
        // The record takes over the number that was found: "Корпус" becomes "Корпус:1" or
        // "Корпус:2" in LineNew as well as in LineOld. With both equal, the next write-back sees
        // no change.
        EXPECT_EQ(r.LineNew, c.expected);
        EXPECT_EQ(r.LineOld, c.expected);
        // A refused try is no error as long as a later number succeeds, so the cases with a taken
        // name must stay silent too.
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(out.panel("rec"), QString());
        EXPECT_EQ(out.panel("state"), QString());
    }
}

// The tries end at number 500. When all of them are refused the user gets one message, not one per
// try, and the record remains as the user edited it.
TEST(WriteBackNames, AllFiveHundredNamesRefusedShowOneMessageAndKeepTheLines)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    std::vector<OccPtr> occs = {occurrence(QStringLiteral("Деталь:1"), part)};
    // Takes "Корпус:1" to "Корпус:500", which leaves no number within the range of tries;
    // "Корпус:501" would be free but is not tried.
    for (int t = 1; t <= 500; ++t)
        occs.push_back(occurrence(QStringLiteral("Корпус:%1").arg(t), part));
    const QString asse = p.save(*assemblyOf(occs), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    clsOccu& r = *records()[1];
    r.LineNew = QStringLiteral("Корпус");
    out.write(v);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    // The message gives the name the occurrence still has, by which the user can find it in the
    // assembly, not the name that was refused.
    EXPECT_EQ(w.messages.texts().front(), QStringLiteral("Не удалось обновить имя компонента "
                                                         "\"Деталь:1\""));
    // The two lines still differ, so the wish for a new name is not lost by the failure.
    EXPECT_EQ(r.LineOld, QStringLiteral("Деталь:1"));
    EXPECT_EQ(r.LineNew, QStringLiteral("Корпус"));
    EXPECT_EQ(v.AipApp()->ItemByName(asse)->componentDefinition->occurrences[0]->name,
              QStringLiteral("Деталь:1"));
}

// A wiring item's occurrence carries "ЭМ " in its name; the record's own line does not.
TEST(WriteBackNames, AWiringItemIsNamedWithItsMarkAndItsLineStaysWithout)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    clsOccu& r = *records()[1];
    // A designation in this field is what makes the record a wiring item here. The name is then
    // built from the mark, the line and the number: "ЭМ " + "Жгут" + ":1".
    r.ObozForWiring = QStringLiteral("АБВГ.000001Э4");
    r.LineNew = QStringLiteral("Жгут");
    out.write(v);
    const auto occ = v.AipApp()->ItemByName(asse)->componentDefinition->occurrences[0];
    EXPECT_EQ(occ->name, QStringLiteral("ЭМ Жгут:1"));
    // LineOld repeats the name exactly as the assembly holds it, mark included, while LineNew is
    // the line without the mark. Comparing the two directly would therefore report a change that
    // is not there.
    EXPECT_EQ(r.LineOld, QStringLiteral("ЭМ Жгут:1"));
    EXPECT_EQ(r.LineNew, QStringLiteral("Жгут:1"));
    // A second output finds the record unchanged and names nothing anew.
    out.write(v);
    // Had the mark been taken for a difference, the name would have been built again, with a
    // second mark or another number.
    EXPECT_EQ(occ->name, QStringLiteral("ЭМ Жгут:1"));
}

// The write-back has to remove an attribute as well as add some: a purchased mark of 0 is
// expressed by the attribute being absent, not by a stored zero.
TEST(WriteBackSets, AClearedPurchasedMarkLeavesFiveAttributesAndASubstituteIsStoredRelative)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    auto first = occurrence(QStringLiteral("Деталь:1"), part);
    // The mark is put into the file before the reading, so that there is an old attribute which
    // the write-back must take away.
    first->attributeSets.Add(QLatin1String(fmt::kSetVelto))
        ->Add(QLatin1String(fmt::kPartOfBoughtArticle), cadm::kIntegerType, 1);
    const QString asse = p.save(*assemblyOf({first, occurrence(QStringLiteral("Деталь:2"), part)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    clsOccu& r = *records()[1];
    ASSERT_EQ(r.PartOfBoughtArticle, 1);
    r.PartOfBoughtArticle = 0;
    // The projects folder is asked from the record itself, because the stored path is relative to
    // it. An empty folder would make the check of the relative path meaningless.
    const QString dir = r.DirProjects();
    ASSERT_FALSE(dir.isEmpty());
    // The folder is cut off and the slash after it stays: dir + "/Изделие/Б.ipt" is stored as
    // "/Изделие/Б.ipt". The test saves no such file, so storing the path does not depend on it.
    r.SubstitutePath = dir + QStringLiteral("/Изделие/Б.ipt");
    out.write(v);
    const auto occs = v.AipApp()->ItemByName(asse)->componentDefinition->occurrences;
    // The comparison covers order and number. A purchased mark left behind would make a sixth name
    // and fail it.
    const QStringList five = {QLatin1String(fmt::kOccuPosition),
                              QLatin1String(fmt::kSubstituteRelativePath),
                              QLatin1String(fmt::kSubstitutePrim), QLatin1String(fmt::kPoziAsPrev),
                              QLatin1String(fmt::kObozForWiring)};
    EXPECT_EQ(attributeNames(*occs[0]), five);
    const auto set = occs[0]->attributeSets.Item(QLatin1String(fmt::kSetVelto));
    EXPECT_EQ(set->Item(QLatin1String(fmt::kSubstituteRelativePath))->value.toString(),
              QStringLiteral("/Изделие/Б.ipt"));
    // The position is each record's index.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(occs[size_t(k)]
                      ->attributeSets.Item(QLatin1String(fmt::kSetVelto))
                      ->Item(QLatin1String(fmt::kOccuPosition))
                      ->value.toInt(),
                  k + 1);
}

// Both records lead to the same part document, so the second one meets a part that already has the
// new number and must still be brought up to date itself.
TEST(WriteBackPartNumber, TwoOccurrencesOfOnePartWriteItOnce)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part),
                                             occurrence(QStringLiteral("Деталь:2"), part)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    // Both records get the same designation, as they describe one part; different ones would
    // compete for a single part number.
    for (size_t k = 1; k <= 2; ++k)
        records()[k]->ObozNew(QStringLiteral("АБВГ.000001"));
    out.write(v, true);
    EXPECT_EQ(v.AipApp()->ItemByName(part)->PartNumber(), QStringLiteral("АБВГ.000001"));
    // ObozOld has to follow in both records, or the one that came second would go on looking
    // changed.
    for (size_t k = 1; k <= 2; ++k)
        EXPECT_EQ(records()[k]->ObozOld(), QStringLiteral("АБВГ.000001"));
    // Without the option no part number is written.
    records()[1]->ObozNew(QStringLiteral("АБВГ.000002"));
    records()[2]->ObozNew(QStringLiteral("АБВГ.000002"));
    out.write(v, false);
    // The records ask for "АБВГ.000002", but the part keeps the number from the first output: the
    // option alone decides whether designations reach the files.
    EXPECT_EQ(v.AipApp()->ItemByName(part)->PartNumber(), QStringLiteral("АБВГ.000001"));
}

// Each execution walks the same occurrence but must look only at records with its own code;
// otherwise the request of К1 would be carried out, or recorded, under К0.
TEST(WriteBackExecutions, TwoExecutionsSharingOneAssemblyMatchOnlyTheirOwnRecords)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    out.execution(1, asse);
    ASSERT_TRUE(out.read(v));
    // The unused index 0 plus one record per execution, although the assembly file and its
    // occurrence are the same for both.
    ASSERT_EQ(records().size(), 3u);
    ASSERT_EQ(records()[2]->VarCode, QStringLiteral("К1"));
    // Only execution К1's record asks for a new name.
    records()[2]->LineNew = QStringLiteral("Крышка:1");
    out.write(v);
    const auto occ = v.AipApp()->ItemByName(asse)->componentDefinition->occurrences[0];
    EXPECT_EQ(occ->name, QStringLiteral("Крышка:1"));
    // К0 asked for nothing, so its record keeps the old name even though the shared occurrence now
    // bears the one given by К1.
    EXPECT_EQ(records()[1]->LineOld, QStringLiteral("Деталь:1"));
    EXPECT_EQ(records()[2]->LineOld, QStringLiteral("Крышка:1"));
    // An occurrence has one set, which both executions write in turn. К0 stores index 1, then К1
    // replaces it with 2, so the last execution's record remains.
    EXPECT_EQ(occ->attributeSets.Item(QLatin1String(fmt::kSetVelto))
                  ->Item(QLatin1String(fmt::kOccuPosition))
                  ->value.toInt(),
              2)
        << "the set was written by execution 0 first, then by К1's record";
}

// A document that the write-back opens itself is its own to save and close. A path that cannot be
// opened costs one message and does not undo the work on the other execution.
TEST(WriteBackDocuments, AnAssemblyOpenedHereIsSavedAndClosedAndOneThatDoesNotOpenIsNamed)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    // The user closes the assembly before the output; the second execution has no file.
    const auto app = v.AipApp();
    // The records from the reading outlive the closed document, so the write-back has to open the
    // file again by its path.
    app->Close(app->ItemByName(asse));
    const QString missing = p.path(QStringLiteral("Нет.iam"));
    // This row is added after the reading, so it has a path but no records.
    out.execution(1, missing);
    // Counted after the close and compared after the output: a part left open along with the
    // assembly would show as a difference.
    const size_t before = app->Documents().size();
    records()[1]->LineNew = QStringLiteral("Вал:1");
    out.write(v);
    EXPECT_FALSE(app->ItemByName(asse)) << "closed again";
    EXPECT_EQ(app->Documents().size(), before);
    // The document is read from disk, not taken from the session, so only a real save can bring
    // the new name here.
    const auto saved = cadm::readDocument(asse);
    EXPECT_EQ(namesOf(*saved), QStringList{QStringLiteral("Вал:1")});
    EXPECT_EQ(attributeNames(*saved->componentDefinition->occurrences[0]).size(), 5);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.texts().front().contains(missing))
        << w.messages.texts().front().toStdString();
}

// A write-back broken off midway leaves the assembly partly renamed. Since it was opened only for
// this purpose, it must be dropped without saving, and the file must stay as it was byte for byte.
TEST(WriteBackDocuments, AfterAStopAnAssemblyOpenedHereIsClosedUnsaved)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    std::vector<OccPtr> occs;
    // Twelve occurrences give the stop room to take effect before the last one. The exact place is
    // not fixed by the test.
    for (int k = 1; k <= 12; ++k)
        occs.push_back(occurrence(QStringLiteral("Деталь:%1").arg(k), part));
    const QString asse = p.save(*assemblyOf(occs), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    const auto app = v.AipApp();
    app->Close(app->ItemByName(asse));
    const QByteArray onDisk = testing_support::readFile(asse);
    // The new names are all different and free, so no refusal can be the reason why a record stays
    // unchanged.
    for (size_t k = 1; k < records().size(); ++k)
        records()[k]->LineNew = QStringLiteral("Вал:%1").arg(k);
    // The user presses Stop as the execution begins.
    QTimer timer;
    // With interval 0 it fires at the first pass over the events after it is started, that is,
    // from inside the write-back and not before it.
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [] { velto::ctx().StopFlag = true; });
    out.timer = &timer;
    out.write(v);
    // The flag lives in the shared context. Left set, it would stop the work of whichever test
    // comes next.
    velto::ctx().StopFlag = false;
    EXPECT_EQ(out.vv, 0) << "the execution it stopped in";
    EXPECT_FALSE(app->ItemByName(asse)) << "nothing hidden stays open";
    EXPECT_EQ(testing_support::readFile(asse), onDisk) << "nothing half-written is saved";
    EXPECT_FALSE(out.panel("state").isEmpty()) << "a stop keeps the panels' texts";
    // Records keep LineOld until their occurrence is renamed, so an unchanged last record shows
    // that the run did not go through to the end.
    EXPECT_NE(records()[12]->LineOld, QStringLiteral("Вал:12")) << "ended before the last";
}

// A virtual component has no file, so its data go into the assembly itself: pieces into the bill
// of materials, a measured quantity and the finished paths into attribute sets, the designation
// into its own properties.
TEST(WriteBackVirtual, QuantitiesFinishedPathsAndPartNumberOfVirtualComponents)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    auto top = assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)});
    auto counted = top->componentDefinition->AddVirtual(QStringLiteral("Лента"));
    auto measured = top->componentDefinition->AddVirtual(QStringLiteral("Кабель"));
    // The stored text, with its unit, makes this component a measured one. The tape gets no such
    // attribute and is therefore counted in pieces.
    measured->virtualDefinition->attributeSets.Add(QLatin1String(fmt::kSetVelto))
        ->Add(QLatin1String(fmt::kQuantity), cadm::kStringType, QStringLiteral("2,5 м"));
    const QString asse = p.save(*top, QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    ASSERT_EQ(records().size(), 4u);
    clsOccu& tape = *records()[2];
    clsOccu& cable = *records()[3];
    ASSERT_TRUE(tape.ThisVirtComp && cable.ThisVirtComp);
    ASSERT_EQ(tape.Pieces, QStringLiteral("1"));
    // Lines and designations as read: a virtual component is written all the same.
    tape.Pieces = QStringLiteral("3");
    cable.Quantity(QStringLiteral("4 м"));
    // The absolute path of the part is given here; it is stored relative to the projects folder,
    // as "/Изделие/A.ipt", under the name "Path0".
    cable.FinishedPaths({part});
    cable.ObozNew(QStringLiteral("МКЭШ 2х0,5"));
    out.write(v, true);
    const auto doc = v.AipApp()->ItemByName(asse);
    const auto occs = doc->componentDefinition->occurrences;
    // The count of 3 is found in the bill of materials, while the quantity attribute stays empty.
    // Writing it in both places would turn a counted component into a measured one at the next
    // reading.
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, occs[1]->virtualDefinition, QString()),
              QStringLiteral("3"));
    EXPECT_EQ(fmt::ReadVirtualQuantity(occs[1]->virtualDefinition->attributeSets), QString());
    EXPECT_EQ(fmt::ReadVirtualQuantity(occs[2]->virtualDefinition->attributeSets),
              QStringLiteral("4 м"));
    const auto paths =
        occs[2]->virtualDefinition->attributeSets.Item(QLatin1String(fmt::kSetFinishedPaths));
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->attributes.size(), 1u);
    EXPECT_EQ(paths->attributes[0].name, QStringLiteral("Path0"));
    EXPECT_EQ(paths->attributes[0].value.toString(), QStringLiteral("/Изделие/A.ipt"));
    EXPECT_EQ(fmt::ReadPartNumber(*occs[2]->virtualDefinition->virtualProperties),
              QStringLiteral("МКЭШ 2х0,5"));
    // The assembly was open before the output, so the write-back only changes it in memory, and
    // saving is left for later.
    EXPECT_TRUE(doc->dirty) << "the assembly holds what was written";
}

// Inside a phantom sub-assembly whose own structure is phantom a refused numbered name is
// left as it was, with no message; its occurrences get their sets all the same.
TEST(WriteBackPhantoms, ARefusedNameInsideAPhantomStaysWithoutAMessage)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    auto sub = assemblyOf({occurrence(QStringLiteral("Деталь:1"), part),
                           occurrence(QStringLiteral("Деталь:3"), part)});
    // Phantom is set both on the sub-assembly's own definition and, below, on its occurrence; the
    // test covers the case in which the two agree.
    sub->componentDefinition->bomStructure = cadm::kPhantomBOMStructure;
    const QString subPath = p.save(*sub, QStringLiteral("Фантом.iam"));
    auto ph = occurrence(QStringLiteral("Фантом:1"), subPath);
    ph->bomStructure = cadm::kPhantomBOMStructure;
    const QString asse = p.save(*assemblyOf({ph}), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    // Two records for the two parts inside and none for the phantom: its contents are listed in
    // its place.
    ASSERT_EQ(records().size(), 3u);
    clsOccu& r = *records()[1];
    ASSERT_EQ(r.LineOld, QStringLiteral("Деталь:1"));
    // The line already has a number, so no other number is looked for: "Деталь:3" belongs to the
    // sibling and the rename is simply refused.
    r.LineNew = QStringLiteral("Деталь:3");
    out.write(v);
    const auto subDoc = v.AipApp()->ItemByName(subPath);
    ASSERT_TRUE(subDoc);
    EXPECT_EQ(namesOf(*subDoc),
              (QStringList{QStringLiteral("Деталь:1"), QStringLiteral("Деталь:3")}));
    EXPECT_EQ(r.LineOld, QStringLiteral("Деталь:1"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(attributeNames(*subDoc->componentDefinition->occurrences[1]).size(), 5);
    // Despite the refused name the sub-assembly has changed, because the attribute sets of its
    // occurrences were written into it.
    EXPECT_TRUE(subDoc->dirty);
    EXPECT_EQ(out.panel("rec"), QString());
}

// The demo read, one line edited and a substitute added, written back and saved: read again
// from the files, the new name, the positions written and the substitute come back.
TEST(WriteBackDemo, WhatIsWrittenBackIsReadAgainFromTheFiles)
{
    CadWorld w;
    // A failed ASSERT inside the helper returns only from the helper. The wrapper makes the test
    // stop here too, instead of going on without the demo.
    ASSERT_NO_FATAL_FAILURE(startDemo(w));
    Output out;
    out.execution(0, w.path(QStringLiteral("demo/Привод/АБВГ.301100.000 Привод.iam")));
    out.execution(1, w.path(QStringLiteral("demo/Привод/АБВГ.301100.000-01 Привод.iam")));
    const QString substitute =
        QDir::cleanPath(w.path(QStringLiteral("demo/Стандартные/Шайба 8 ГОСТ 11371-78.ipt")));
    QString edited;
    // Maps an execution's code and an occurrence name to the record's index. It has to be kept
    // apart from the records, which the second reading replaces.
    QHash<QPair<QString, QString>, int> written;
    {
        // This object lives only within the block, so it is gone before the session is shut down.
        clsVelto v = w.velto();
        ASSERT_TRUE(v.IsAIOpen());
        ASSERT_TRUE(out.read(v));
        ASSERT_EQ(v.LastReadingEnd(), clsVelto::ReadingEnd::Completed);
        clsOccu* target = nullptr;
        for (size_t k = 1; k < records().size() && !target; ++k) {
            clsOccu& r = *records()[k];
            // Looks for a plain part of execution К0. Virtual, substitute, blank, detachable and
            // wiring records are passed over, as are assemblies, because their names or files
            // follow further rules that would blur the result.
            if (r.VarCode == QStringLiteral("К0") && !r.ThisVirtComp && !r.ThisSubstitute &&
                !r.ThisZagot && !r.ThisDetachable && !r.ForWiring() &&
                r.LineNew.contains(QLatin1Char(':')) && !r.FullFileName.endsWith(".iam"))
                target = &r;
        }
        ASSERT_TRUE(target);
        edited = QStringLiteral("Изменённая деталь:1");
        target->LineNew = edited;
        target->SubstitutePath = substitute;
        out.write(v);
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(target->LineOld, edited);
        // LineOld is the key because it equals the name in the assembly, mark of a wiring item
        // included. If a name repeats within an execution, the record with the lowest index is
        // kept.
        for (size_t k = 1; k < records().size(); ++k)
            if (!written.contains({records()[k]->VarCode, records()[k]->LineOld}))
                written.insert({records()[k]->VarCode, records()[k]->LineOld}, int(k));
        ASSERT_FALSE(written.isEmpty());
    }
    // The user saves; the program starts anew on the files.
    velto::ctx().cadSession->shutdown();
    clsVelto again = w.velto();
    ASSERT_TRUE(again.IsAIOpen());
    Output second;
    // Only the executions are carried over; everything else in the second Output starts out fresh,
    // so the results can come only from the files.
    second.executions = out.executions;
    ASSERT_TRUE(second.read(again));
    bool found = false, substituteBack = false;
    int checked = 0;
    for (size_t k = 1; k < records().size(); ++k) {
        const clsOccu& r = *records()[k];
        if (r.VarCode == QStringLiteral("К0") && r.LineNew == edited) {
            found = true;
            EXPECT_TRUE(r.ThisDetachable);
            // The ID is an index into the same array. Index 0 is no record, so a value above 0 is
            // needed before it is used to look up the substitute.
            ASSERT_GT(r.SubstituteID, 0);
            const clsOccu& s = *records()[size_t(r.SubstituteID)];
            // Both paths are normalised before the comparison, so that a redundant "." or ".."
            // does not make equal files look different.
            substituteBack = s.ThisSubstitute && QDir::cleanPath(s.FullFileName) == substitute;
        }
    }
    // Each top assembly's occurrences, as saved, hold the index of their execution's record.
    for (int e = 0; e < 2; ++e) {
        const auto saved = cadm::readDocument(out.executions.at(velto::ExecAssemblyPath, e));
        const QString code = QStringLiteral("К") + QString::number(e);
        for (const auto& occ : saved->componentDefinition->occurrences) {
            const auto set = occ->attributeSets.Item(QLatin1String(fmt::kSetVelto));
            const auto at = written.constFind({code, occ->name});
            // An occurrence without a set or without a record of its own is passed over. That
            // could skip all of them, hence the count of those really compared, which must end
            // above 0.
            if (!set || at == written.constEnd()) continue;
            SCOPED_TRACE(occ->name.toStdString());
            EXPECT_EQ(set->Item(QLatin1String(fmt::kOccuPosition))->value.toInt(), at.value());
            ++checked;
        }
    }
    EXPECT_TRUE(found) << "the new name comes back";
    EXPECT_TRUE(substituteBack) << "the substitute record comes back";
    EXPECT_GT(checked, 0);
}

// A stop asked for during the numbered tries ends the write-back before the next try.
TEST(WriteBackNames, AStopDuringTheTriesEndsBeforeTheNextOne)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    std::vector<OccPtr> occs = {occurrence(QStringLiteral("Деталь:1"), part)};
    // With all five hundred names taken, a run without a stop would end in a message. Its absence
    // shows that the tries were broken off and not used up.
    for (int t = 1; t <= 500; ++t)
        occs.push_back(occurrence(QStringLiteral("Корпус:%1").arg(t), part));
    const QString asse = p.save(*assemblyOf(occs), QStringLiteral("Узел.iam"));
    p.start({asse});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, asse);
    ASSERT_TRUE(out.read(v));
    records()[1]->LineNew = QStringLiteral("Корпус");
    // This name is free, so the second record would certainly be renamed if the write-back went on
    // to it after the stop.
    records()[2]->LineNew = QStringLiteral("Крышка:1");
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [] { velto::ctx().StopFlag = true; });
    out.timer = &timer;
    out.write(v);
    velto::ctx().StopFlag = false;
    EXPECT_TRUE(w.messages.messages().empty()) << "no try is left to refuse";
    EXPECT_EQ(records()[1]->LineOld, QStringLiteral("Деталь:1"));
    const auto doc = v.AipApp()->ItemByName(asse);
    EXPECT_EQ(doc->componentDefinition->occurrences[1]->name, QStringLiteral("Корпус:1"))
        << "the next occurrence is not reached";
    // The text shows progress against 501 occurrences, one to rename and five hundred others. It
    // still says 0 because the stop came during the first.
    EXPECT_EQ(out.panel("rec"), QStringLiteral("0 / 501")) << "the panels keep their texts";
}

// A document the write-back could not save was only logged, and one the program's end could
// not write threw past everything: the program aborted and the other files were lost. Each
// file that cannot be written is named once, by the write-back or at the end, and every other
// changed file is written.
TEST(WriteBackDocuments, AFileThatCannotBeWrittenIsNamedOnceAndTheOthersAreWritten)
{
    CadWorld w;
    Project p(w);
    const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
    const QString closed = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                  QStringLiteral("Узел1.iam"));
    const QString shown = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                 QStringLiteral("Узел2.iam"));
    const QString other = p.save(*partNamed(QStringLiteral("Б")), QStringLiteral("Б.ipt"));
    // All three files are open at first and end up differently: one is reopened by the write-back,
    // one stays open and gets changed, one is not part of any execution.
    p.start({other, closed, shown});
    clsVelto v = w.velto();
    Output out;
    out.execution(0, closed);
    out.execution(1, shown);
    ASSERT_TRUE(out.read(v));
    const auto app = v.AipApp();
    app->Close(app->ItemByName(closed)); // opened again, unseen, by the write-back
    // No execution touches this part, so only the end of the session has a reason to write it.
    app->ItemByName(other)->markChanged();
    // The files are locked only after the reading and the close, so that just the later writes
    // meet the refusal.
    testing_support::Unwritable lockedAssembly(closed), lockedPart(other);
    if (!lockedAssembly.held() || !lockedPart.held())
        GTEST_SKIP() << "no way here to make a file refuse writes";
    // Both records may ask for "Вал:1", since they belong to different assemblies.
    for (size_t k = 1; k < records().size(); ++k)
        records()[k]->LineNew = QStringLiteral("Вал:1");
    out.write(v);
    // Only the assembly the write-back opened is saved at once, so its failure is the only one
    // known by now. The locked part has not been tried yet.
    ASSERT_EQ(w.messages.texts().size(), 1) << w.messages.texts().join('|').toStdString();
    EXPECT_TRUE(w.messages.texts()[0].startsWith(
        QStringLiteral("Файл \"%1\" не записан: ").arg(QFileInfo(closed).absoluteFilePath())))
        << w.messages.texts()[0].toStdString();

    velto::ctx().endCadSession();
    // Two messages and not three: the assembly already reported is not named again at the end.
    ASSERT_EQ(w.messages.texts().size(), 2) << w.messages.texts().join('|').toStdString();
    EXPECT_TRUE(w.messages.texts()[1].startsWith(
        QStringLiteral("Файл \"%1\" не записан: ").arg(QFileInfo(other).absoluteFilePath())))
        << w.messages.texts()[1].toStdString();
    // The open assembly reaches the disk although another file failed before it, and the locked
    // one below keeps its old name.
    EXPECT_EQ(namesOf(*cadm::readDocument(shown)), QStringList{QStringLiteral("Вал:1")});
    EXPECT_EQ(namesOf(*cadm::readDocument(closed)), QStringList{QStringLiteral("Деталь:1")});
}

// A part file the write-back could not write (its part number changed) stayed whole, but
// nobody was told, whether its assembly was open or opened by the write-back: the user is told
// which file was not written and why.
TEST(WriteBackDocuments, APartThatCannotBeWrittenIsNamedWithTheReason)
{
    // The part may be written at a different moment in the two cases, but the user must get the
    // same single message in both.
    for (const bool assemblyOpen : {true, false}) {
        SCOPED_TRACE(assemblyOpen ? "assembly open" : "assembly opened by the write-back");
        CadWorld w;
        Project p(w);
        const QString part = p.save(*partNamed(QStringLiteral("А")), QStringLiteral("A.ipt"));
        const QString asse = p.save(*assemblyOf({occurrence(QStringLiteral("Деталь:1"), part)}),
                                    QStringLiteral("Узел.iam"));
        p.start({asse});
        clsVelto v = w.velto();
        Output out;
        out.execution(0, asse);
        ASSERT_TRUE(out.read(v));
        const auto app = v.AipApp();
        if (!assemblyOpen) app->Close(app->ItemByName(asse));
        testing_support::Unwritable locked(part);
        if (!locked.held()) GTEST_SKIP() << "no way here to make a file refuse writes";
        const QByteArray before = testing_support::readFile(part);
        records()[1]->ObozNew(QStringLiteral("АБВГ.000001"));
        out.write(v, true);
        // The messages are counted only after the session has ended, so that a second report of
        // the same file at that point would be caught.
        velto::ctx().endCadSession();
        EXPECT_EQ(testing_support::readFile(part), before);
        const QString named =
            QStringLiteral("Файл \"%1\" не записан: ").arg(QFileInfo(part).absoluteFilePath());
        ASSERT_EQ(w.messages.texts().filter(named).size(), 1)
            << w.messages.texts().join('|').toStdString();
        // The text has to go on for at least three characters after the fixed beginning, which
        // shows that a reason follows without tying the test to its wording.
        EXPECT_GT(w.messages.texts().filter(named)[0].size(), named.size() + 2);
    }
}

// The CAD work's shared pacer reads the program's stop flag: seen at once between the passes.
TEST(EventPacing, TheCadWorksPacerSeesTheProgramsStopAtOnce)
{
    rt::EventPacer& pacer = velto::cad::SharedEventPacer();
    // The pacer is shared, so its timing is started anew here and does not depend on what ran
    // before.
    pacer.restart();
    auto& c = velto::ctx();
    c.StopFlag = false;
    // The user's Stop comes with the first pass; the next item sees it without a pass.
    QTimer::singleShot(0, [&] { c.StopFlag = true; });
    // The flag is still false when this call is made. The call runs a pass over the events, the
    // waiting shot sets the flag, and the answer already takes it into account.
    EXPECT_TRUE(pacer.stopRequested());
    // A pass has just been made, so the next one is not due yet. The following true answer must
    // therefore come from the flag alone.
    EXPECT_FALSE(pacer.due());
    EXPECT_TRUE(pacer.stopRequested());
    c.StopFlag = false;
    // The pacer keeps no memory of the stop: once the flag is cleared, the next question is
    // answered with false.
    EXPECT_FALSE(pacer.stopRequested());
}
