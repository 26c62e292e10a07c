// What the program keeps on virtual components, blanks, leader notes, in the property
// "Part Number" and in the browser folders.

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto::cadfmt;

namespace {

// Tells a missing set from a missing attribute, so a failed comparison shows which one was absent.
// Values are compared as text, so a check on the stored type has to look at valueType itself.
QString attr(cadm::AttributeSets& sets, const char* set, const char* name)
{
    const auto s = sets.Item(QString::fromLatin1(set));
    if (!s) return QStringLiteral("<no set>");
    const cadm::Attribute* a = s->Item(QString::fromLatin1(name));
    return a ? a->value.toString() : QStringLiteral("<none>");
}

// Creates the parent folders as well, since opening a file for writing doesn't. ASSERT_TRUE needs
// a void function and leaves only this helper: if the open fails, the test is marked failed but
// the caller carries on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// ---- Occurrences -------------------------------------------------------------------------

TEST(OccurrenceSet, BlankTextsAreStoredAsOneBlankAndUnreachableSetsWriteNothing)
{
    // Only a text made wholly of blanks, or an empty one, shrinks to a single blank. Blanks around
    // other characters are kept, as in " * ".
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {{"", " "}, {" ", " "}, {"   ", " "}, {" * ", " * "}, {"АБВ", "АБВ"}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredText(QString::fromUtf8(c.value)), QString::fromUtf8(c.stored)) << c.value;

    clsOccu r;
    r.PoziAsPrev = QStringLiteral("  ");
    cadm::AttributeSets sets;
    WriteOccurrenceSet(sets, r, 3);
    EXPECT_EQ(attr(sets, "Velto", "PoziAsPrev"), QStringLiteral(" "));

    clsOccu unreached;
    // With no set to read from, the index passed in becomes the old number. 40000 doesn't fit a
    // signed 16-bit integer, so the check also fails if the number is narrowed on the way.
    ReadOccurrenceSet(static_cast<cadm::AttributeSets*>(nullptr), 40000, unreached);
    EXPECT_EQ(unreached.OccuNumberOld(), 40000);
    // The set written above holds 3, and the stored number wins over the index 9 passed here.
    ReadOccurrenceSet(&sets, 9, unreached);
    EXPECT_EQ(unreached.OccuNumberOld(), 3);
}

// ---- Virtual components -------------------------------------------------------------------

TEST(VirtualQuantity, StoredTextReadsAsStoredAndPiecesMoveItToTheBillOfMaterials)
{
    cadm::AttributeSets sets;
    EXPECT_EQ(ReadVirtualQuantity(sets), QString());

    clsOccu r;
    // The result is true only when the quantity goes to the bill of materials as pieces. Storing a
    // text in the set returns false, the same as having nothing to store.
    EXPECT_FALSE(WriteVirtualQuantity(sets, r));
    EXPECT_FALSE(sets.NameIsUsed(QStringLiteral("Velto"))) << "nothing to store makes no set";

    // No quantity of its own: the mass is the quantity.
    r.Mass(QStringLiteral("1,2 кг"));
    EXPECT_FALSE(WriteVirtualQuantity(sets, r));
    EXPECT_EQ(attr(sets, "Velto", "Quantity"), QStringLiteral("1,2 кг"));
    EXPECT_EQ(sets.Item(QStringLiteral("Velto"))->Item(QStringLiteral("Quantity"))->valueType,
              cadm::kStringType);

    // A quantity of the record's own takes precedence over the mass, which is still set to "1,2
    // кг".
    r.Quantity(QStringLiteral(" 2,5 м "));
    WriteVirtualQuantity(sets, r);
    EXPECT_EQ(sets.Item(QStringLiteral("Velto"))->attributes.size(), 1u) << "set, not added again";
    EXPECT_EQ(ReadVirtualQuantity(sets), QStringLiteral(" 2,5 м ")) << "read untrimmed";

    // Pieces outrank the quantity text still held by the record. The stored attribute is deleted,
    // so that a later read can't return the outdated " 2,5 м ".
    r.Pieces = QStringLiteral("3");
    EXPECT_TRUE(WriteVirtualQuantity(sets, r));
    EXPECT_EQ(attr(sets, "Velto", "Quantity"), QStringLiteral("<none>"));
    EXPECT_EQ(ReadVirtualQuantity(sets), QString());
}

// ---- Blanks: finished paths ---------------------------------------------------------------

TEST(FinishedPaths, WrittenRelativeWithoutGapsAndAnEmptyFirstEntryDeletesTheSet)
{
    const QString projects = QStringLiteral("/p/Проекты");
    cadm::AttributeSets sets;
    // The empty second entry is skipped and takes no number, so four entries become Path0 to
    // Path2. The first path contains the projects folder twice, to show that only the leading one
    // is cut. "/d/Ось.ipt" lies outside that folder and stays absolute.
    WriteFinishedPaths(sets,
                       {projects + QStringLiteral("/Узел/p/Проекты/Вал.ipt"), QString(),
                        QStringLiteral("/d/Ось.ipt"), projects + QStringLiteral("/Ось.ipt")},
                       projects);
    auto set = sets.Item(QStringLiteral("VeltoFinishedPaths"));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->attributes.size(), 3u);
    EXPECT_EQ(set->attributes[0].name, QStringLiteral("Path0"));
    EXPECT_EQ(set->attributes[0].value.toString(), QStringLiteral("/Узел/p/Проекты/Вал.ipt"))
        << "the projects folder is taken off once, at the front";
    EXPECT_EQ(set->attributes[1].name, QStringLiteral("Path1"));
    EXPECT_EQ(set->attributes[1].value.toString(), QStringLiteral("/d/Ось.ipt"));
    EXPECT_EQ(set->attributes[2].name, QStringLiteral("Path2"));
    EXPECT_EQ(set->attributes[2].valueType, cadm::kStringType);
    // The folder is compared exactly.
    EXPECT_EQ(FinishedRelativePath(QStringLiteral("/P/проекты/a.ipt"), projects),
              QStringLiteral("/P/проекты/a.ipt"));

    // A shorter list replaces the longer one whole.
    WriteFinishedPaths(sets, {projects + QStringLiteral("/a.ipt")}, projects);
    // The pointer taken before the second write still sees the result, so the existing set was
    // emptied and filled again and not replaced by a new one.
    ASSERT_EQ(set->attributes.size(), 1u);
    EXPECT_EQ(set->attributes[0].value.toString(), QStringLiteral("/a.ipt"));

    // The record's own start, one empty entry, clears the blank.
    WriteFinishedPaths(sets, clsOccu().FinishedPaths(), projects);
    // The whole set goes, not only its attributes, because ReadFinishedPaths treats an empty set
    // and a missing one differently.
    EXPECT_FALSE(sets.NameIsUsed(QStringLiteral("VeltoFinishedPaths")));
}

TEST(FinishedPaths, ReadBackDropsGoneFilesAndTheBlankStaysABlank)
{
    QTemporaryDir dir;
    const QString projects = dir.path();
    touch(projects + QStringLiteral("/Узел/Вал.ipt"));
    touch(projects + QStringLiteral("/Узел/Ось.ipt"));
    touch(projects + QStringLiteral("/Узел/Втулка.ipt"));
    cadm::AttributeSets sets;
    WriteFinishedPaths(sets,
                       {projects + QStringLiteral("/Узел/Вал.ipt"),
                        projects + QStringLiteral("/Узел/Ось.ipt"),
                        projects + QStringLiteral("/Узел/Втулка.ipt")},
                       projects);
    auto set = sets.Item(QStringLiteral("VeltoFinishedPaths"));
    set->attributes[2].value = QStringLiteral("  /Узел/Втулка.ipt "); // read trimmed
    // This attribute and the next point to a file that exists, so only their names can keep them
    // out: the prefix "Path" is matched with its case.
    set->Add(QStringLiteral("path9"), cadm::kStringType, QStringLiteral("/Узел/Вал.ipt")); // case
    set->Add(QStringLiteral("Другое"), cadm::kStringType, QStringLiteral("/Узел/Вал.ipt"));
    // Removed after the paths were written, so Path1 names a file that is gone by the time of the
    // read.
    QFile::remove(projects + QStringLiteral("/Узел/Ось.ipt"));

    clsOccu r;
    ReadFinishedPaths(sets, projects, r);
    // One surviving file is enough to keep the mark. Here Path0 and Path2 survive, and the list
    // closes up over the lost Path1.
    EXPECT_TRUE(r.ThisZagot);
    // Stored paths use forward slashes and are relative to the projects folder. The record gets
    // them back absolute and with the separators of the platform.
    EXPECT_EQ(r.FinishedPaths(),
              (QStringList{QDir::toNativeSeparators(projects + "/Узел/Вал.ipt"),
                           QDir::toNativeSeparators(projects + "/Узел/Втулка.ipt")}));

    // Every file gone: no blank, one empty entry; no set: no blank, no entry.
    QFile::remove(projects + QStringLiteral("/Узел/Вал.ipt"));
    QFile::remove(projects + QStringLiteral("/Узел/Втулка.ipt"));
    ReadFinishedPaths(sets, projects, r);
    EXPECT_FALSE(r.ThisZagot);
    EXPECT_EQ(r.FinishedPaths(), QStringList{QString()});
    // Set by hand because the read before left it false. Only from true does the next check prove
    // that a missing set clears the mark.
    r.ThisZagot = true;
    ReadFinishedPaths(cadm::AttributeSets(), projects, r);
    EXPECT_FALSE(r.ThisZagot);
    EXPECT_TRUE(r.FinishedPaths().isEmpty());
}

TEST(FinishedPaths, AtMostThousandAndOnePathsAreTaken)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Вал.ipt")));
    cadm::AttributeSets sets;
    auto set = sets.Add(QStringLiteral("VeltoFinishedPaths"));
    // The 1005 attributes go over the limit by a few, and all name the one file that exists, so no
    // path is lost for another reason. Repeated paths are counted separately and not merged. The
    // text has no leading slash, unlike those cut from a full path, and is still found in the
    // projects folder.
    for (int k = 0; k < 1005; ++k)
        set->Add(QStringLiteral("Path%1").arg(k), cadm::kStringType, QStringLiteral("Вал.ipt"));
    clsOccu r;
    ReadFinishedPaths(sets, dir.path(), r);
    EXPECT_EQ(r.FinishedPaths().size(), kMaxFinishedPaths);
}

// ---- Leader notes --------------------------------------------------------------------------

TEST(LeaderNoteFormat, SuffixIsMadeAfreshFromTheNotesPosition)
{
    // Coordinates are multiplied by ten and rounded to whole millimetres: 4.53 gives 45.3 and then
    // 45, 5.66 gives 56.6 and then 57. Halves go away from zero, so -0.25 becomes -3 and 0.35
    // becomes 4. Two blanks stand before the Y.
    EXPECT_EQ(LeaderNoteSuffix({12.0, 4.53}), QStringLiteral(": X = 120 мм  Y = 45 мм"));
    EXPECT_EQ(LeaderNoteSuffix({12.34, 5.66}), QStringLiteral(": X = 123 мм  Y = 57 мм"));
    EXPECT_EQ(LeaderNoteSuffix({-0.25, 0.35}), QStringLiteral(": X = -3 мм  Y = 4 мм"));
    // The name kept is what stands before the last colon. "Винт М3:10: X = 1 мм  Y = 2 мм"
    // therefore keeps the colon inside its name, ":старое" leaves an empty name, and a text
    // without a colon is kept whole.
    const struct {
        const char* stored;
        const char* fresh;
    } cases[] = {
        {"Лента ПВХ: X = 10 мм  Y = 20 мм", "Лента ПВХ: X = 30 мм  Y = 40 мм"},
        {"Лента ПВХ", "Лента ПВХ: X = 30 мм  Y = 40 мм"},
        {":старое", ": X = 30 мм  Y = 40 мм"},
        {"", ": X = 30 мм  Y = 40 мм"},
        {"Винт М3:10: X = 1 мм  Y = 2 мм", "Винт М3:10: X = 30 мм  Y = 40 мм"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeaderNoteNaim(QString::fromUtf8(c.stored), {3.0, 4.0}),
                  QString::fromUtf8(c.fresh))
            << c.stored;
    EXPECT_EQ(LeaderNoteNamePart(QStringLiteral("Лента ПВХ: X = 10 мм  Y = 20 мм")),
              QStringLiteral("Лента ПВХ"));
}

TEST(LeaderNoteFormat, QuantityKindsInTheirOrder)
{
    // Pieces are a bare whole number from 1 to 9999 without a leading zero, so "012" and "10000"
    // fall to Other. A unit rules Pieces out, which puts "12 шт" under Mass. Units are compared
    // with their case, so "5 КГ" is not a mass.
    const struct {
        const char* koli;
        KoliKind kind;
    } cases[] = {
        {"1", KoliKind::Pieces},      {"12", KoliKind::Pieces},    {"9999", KoliKind::Pieces},
        {"0", KoliKind::Other},       {"012", KoliKind::Other},    {"10000", KoliKind::Other},
        {"5 кг", KoliKind::Mass},     {"12 шт", KoliKind::Mass},   {"2 t", KoliKind::Mass},
        {"2.50 m", KoliKind::Length}, {"3 мм", KoliKind::Length},  {"0,5 м2", KoliKind::Area},
        {"1 m^2", KoliKind::Area},    {"1 m^3", KoliKind::Volume}, {"0,3 м3", KoliKind::Volume},
        {"5 КГ", KoliKind::Other},    {"", KoliKind::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyKoli(QString::fromUtf8(c.koli)), c.kind) << c.koli;

    clsOccu r;
    // The length reads back normalised, with the trailing zero dropped and the Latin unit turned
    // into the Cyrillic one. The area and volume below come back as they were given.
    StoreKoli(QStringLiteral("2.50 m"), r);
    EXPECT_EQ(r.Lenght(), QStringLiteral("2.5 м"));
    StoreKoli(QStringLiteral("12"), r);
    EXPECT_EQ(r.Pieces, QStringLiteral("12"));
    StoreKoli(QStringLiteral("0,5 м2"), r);
    EXPECT_EQ(r.Area(), QStringLiteral("0,5 м2"));
    StoreKoli(QStringLiteral("1 m^3"), r);
    EXPECT_EQ(r.Volume(), QStringLiteral("1 m^3"));
    // Too large for Pieces and without a unit, this text is not kept: the quantity reads "1". The
    // mass is checked here, before "5 кг" is stored, to show that nothing ended up there.
    StoreKoli(QStringLiteral("10000"), r);
    EXPECT_EQ(r.Quantity(), QStringLiteral("1"));
    EXPECT_TRUE(r.Mass().isEmpty());
    StoreKoli(QStringLiteral("5 кг"), r);
    EXPECT_EQ(r.Mass(), QStringLiteral("5 кг"));
}

TEST(LeaderNoteFormat, TaggingMakesTheSetOnceAndRewritesOnlyWhatIsThere)
{
    cadm::AttributeSets sets;
    // True means that the set was made by this call. The new set gets a placeholder name and the
    // quantity "1", but no OccuPosition: ReadLeaderNoteSet adds that one later.
    EXPECT_TRUE(TagLeaderNote(sets, {12.34, 5.66}));
    auto set = sets.Item(QStringLiteral("Velto"));
    ASSERT_EQ(set->attributes.size(), 2u);
    EXPECT_EQ(set->attributes[0].name, QStringLiteral("OccuNaim"));
    EXPECT_EQ(set->attributes[0].value.toString(),
              QStringLiteral("{Leader Note}: X = 123 мм  Y = 57 мм"));
    EXPECT_EQ(set->attributes[1].name, QStringLiteral("OccuKoli"));
    EXPECT_EQ(set->attributes[1].value.toString(), QStringLiteral("1"));
    EXPECT_FALSE(set->NameIsUsed(QStringLiteral("OccuPosition")));

    set->Item(QStringLiteral("OccuKoli"))->value = QStringLiteral("5 кг");
    // Tagging a note again is a reset. The name part is dropped, leaving only the suffix for the
    // new position, and the quantity "5 кг" goes back to "1".
    EXPECT_FALSE(TagLeaderNote(sets, {1.0, 2.0}));
    EXPECT_EQ(attr(sets, "Velto", "OccuNaim"), QStringLiteral(": X = 10 мм  Y = 20 мм"));
    EXPECT_EQ(attr(sets, "Velto", "OccuKoli"), QStringLiteral("1"));

    set->Remove(QStringLiteral("OccuKoli"));
    TagLeaderNote(sets, {1.0, 2.0});
    EXPECT_EQ(attr(sets, "Velto", "OccuKoli"), QStringLiteral("<none>")) << "never added";
}

TEST(LeaderNoteFormat, ReadingStoresTheRecordIndexAndTheQuantityByKind)
{
    clsOccu untouched;
    cadm::AttributeSets none;
    // A note without the set is passed over: the record keeps its number 0 and reading doesn't
    // create a set.
    EXPECT_FALSE(ReadLeaderNoteSet(none, {1, 1}, 3, untouched).tagged);
    EXPECT_EQ(untouched.OccuNumberOld(), 0);
    EXPECT_TRUE(none.empty());

    // A set without "OccuNaim" still yields a record, with no line.
    cadm::AttributeSets sets;
    sets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("OccuKoli"), cadm::kStringType, QStringLiteral("5 кг"));
    clsOccu r;
    // Reading also writes: it stores the record index in OccuPosition, adding the attribute when
    // it is absent. The old number in the record is therefore the index just given.
    LeaderNoteItem item = ReadLeaderNoteSet(sets, {1, 1}, 40000, r);
    EXPECT_TRUE(item.tagged);
    EXPECT_FALSE(item.hasNaim);
    EXPECT_TRUE(item.line.isEmpty());
    EXPECT_EQ(r.OccuNumberOld(), 40000) << "a record index past 32,767 is kept";
    EXPECT_EQ(r.OccuNumber, 40000);
    EXPECT_EQ(sets.Item(QStringLiteral("Velto"))->Item(QStringLiteral("OccuPosition"))->valueType,
              cadm::kIntegerType);
    EXPECT_EQ(r.Mass(), QStringLiteral("5 кг"));

    // With a name: the suffix follows the note, and the position is rewritten.
    sets.Item(QStringLiteral("Velto"))
        ->Add(QStringLiteral("OccuNaim"), cadm::kStringType,
              QStringLiteral("Лента ПВХ: X = 10 мм  Y = 20 мм"));
    clsOccu again;
    // The stored name is rewritten along with the returned line, so the note's attribute and the
    // record's line agree after the note has been moved from its earlier position.
    item = ReadLeaderNoteSet(sets, {3.0, 4.0}, 7, again);
    EXPECT_TRUE(item.hasNaim);
    EXPECT_EQ(item.line, QStringLiteral("Лента ПВХ: X = 30 мм  Y = 40 мм"));
    EXPECT_EQ(attr(sets, "Velto", "OccuNaim"), item.line);
    EXPECT_EQ(again.OccuNumberOld(), 7);
    // Quantity, position and name: the second read overwrote the position 40000 with 7 and did not
    // add another attribute.
    EXPECT_EQ(sets.Item(QStringLiteral("Velto"))->attributes.size(), 3u);
}

TEST(LeaderNoteFormat, DrawingUpdateWritesTheEditedLineTheNumberAndTheQuantity)
{
    clsOccu r;
    r.LineNew = QStringLiteral("АБВ.002 Кронштейн: X = 10 мм  Y = 20 мм");
    r.OccuNumber = 5;

    cadm::AttributeSets nameless;
    nameless.Add(QStringLiteral("Velto"));
    // OccuNaim marks a set that may be updated. Without it the call returns false before writing
    // anything, so the set stays empty.
    EXPECT_FALSE(UpdateLeaderNoteSet(nameless, {3.5, 4.0}, r));
    EXPECT_TRUE(nameless.Item(QStringLiteral("Velto"))->attributes.empty());

    cadm::AttributeSets sets;
    sets.Add(QStringLiteral("Velto"))
        ->Add(QStringLiteral("OccuNaim"), cadm::kStringType, QStringLiteral("старое"));
    // The new name comes from LineNew with its suffix recalculated, so 3.5 turns "X = 10 мм" into
    // "X = 35 мм", and the stored "старое" has no influence. Unlike TagLeaderNote, this call adds
    // the position and the quantity when they are missing.
    ASSERT_TRUE(UpdateLeaderNoteSet(sets, {3.5, 4.0}, r));
    EXPECT_EQ(attr(sets, "Velto", "OccuNaim"),
              QStringLiteral("АБВ.002 Кронштейн: X = 35 мм  Y = 40 мм"));
    // LineOld takes the text just written, suffix included, so that it matches the attribute in
    // the drawing.
    EXPECT_EQ(r.LineOld, QStringLiteral("АБВ.002 Кронштейн: X = 35 мм  Y = 40 мм"));
    const auto set = sets.Item(QStringLiteral("Velto"));
    EXPECT_EQ(set->Item(QStringLiteral("OccuPosition"))->valueType, cadm::kIntegerType);
    EXPECT_EQ(set->Item(QStringLiteral("OccuPosition"))->value.toInt(), 5);
    EXPECT_EQ(set->Item(QStringLiteral("OccuKoli"))->valueType, cadm::kStringType);
    EXPECT_EQ(attr(sets, "Velto", "OccuKoli"), QStringLiteral("1")) << "no quantity at all";

    // The quantity is the first one the record holds.
    const struct {
        // Each row fills the field under test and at least one that ranks lower, except the last,
        // where area stands alone. The order is pieces, mass, length, area.
        const char* pieces;
        const char* mass;
        const char* length;
        const char* area;
        const char* koli;
    } cases[] = {{"2", "1 кг", "", "", "2"},
                 {"", "1 кг", "3 м", "", "1 кг"},
                 {"", "", "3 м", "1 м2", "3 м"},
                 {"", "", "", "1 м2", "1 м2"}};
    for (const auto& c : cases) {
        clsOccu q;
        q.Pieces = QString::fromUtf8(c.pieces);
        q.Mass(QString::fromUtf8(c.mass));
        q.Lenght(QString::fromUtf8(c.length));
        q.Area(QString::fromUtf8(c.area));
        EXPECT_EQ(LeaderNoteKoli(q), QString::fromUtf8(c.koli)) << c.koli;
    }
}

// ---- Part number and browser folders -------------------------------------------------------

TEST(PartNumberProperty, ItIsTheSecondPropertyOfTheThirdSet)
{
    cadm::PropertySets sets = cadm::PropertySets::standard();
    ASSERT_TRUE(WritePartNumber(sets, QStringLiteral("АБВГ.301100.001")));
    // Writing and reading back would agree on a wrong slot too. The name check ties the value to
    // the intended property.
    EXPECT_EQ(sets.Item(3)->Item(2).name, QStringLiteral("Part Number"));
    EXPECT_EQ(ReadPartNumber(sets), QStringLiteral("АБВГ.301100.001"));
    // Without the third set the write reports false and the read gives an empty text.
    cadm::PropertySets empty;
    EXPECT_FALSE(WritePartNumber(empty, QStringLiteral("X")));
    EXPECT_EQ(ReadPartNumber(empty), QString());
}

TEST(SectionFolders, ANewRunDeletesTheFoldersOfThePreviousOneAndKeepsTheNodes)
{
    cadm::ComponentDefinition d;
    d.type = cadm::kAssemblyComponentDefinitionObject;
    for (const char* n : {"А:1", "Б:1", "В:1"}) {
        auto o = std::make_shared<cadm::Occurrence>();
        o->name = QString::fromUtf8(n);
        o->referencedFile = QStringLiteral("/a/") + o->name;
        d.occurrences.push_back(o);
    }
    cadm::BrowserPane& pane = *d.BrowserPaneNamed(QStringLiteral("AmBrowserArrangement"));
    // A node that stands for no occurrence, put ahead of the others, to show that the deletion
    // keeps it in place and also looks inside it.
    auto other = std::make_shared<cadm::BrowserNode>();
    other->nativeType = cadm::kBrowserNodeObject;
    other->label = QStringLiteral("Представления");
    pane.topNode->children.insert(pane.topNode->children.begin(), other);
    const auto nodeA = pane.NodeOf(*d.occurrences[0]);
    const auto nodeB = pane.NodeOf(*d.occurrences[1]);
    pane.AddBrowserFolder(SectionFolderName(QStringLiteral("3")), {nodeA, nodeB});
    auto inner = std::make_shared<cadm::BrowserNode>();
    inner->nativeType = cadm::kBrowserNodeObject;
    other->children.push_back(inner);
    // This folder has no section name, yet it is expected to go too, because it lies inside a
    // node. A folder of the user's own survives at the top level only.
    pane.AddBrowserFolder(QStringLiteral("Внутри"), {inner}, other);

    DeleteSectionFolders(pane);
    EXPECT_TRUE(pane.Folders().empty());
    EXPECT_TRUE(pane.Folders(other).empty());
    QStringList labels;
    for (const auto& n : pane.topNode->children)
        labels << n->Label();
    // А:1 and Б:1 return to the place where their folder stood, ahead of В:1 and in their former
    // order.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Представления"), QStringLiteral("А:1"),
                                   QStringLiteral("Б:1"), QStringLiteral("В:1")}));
    ASSERT_EQ(other->children.size(), 1u);
    // Compares the pointer: the node itself is handed back to its parent, not a copy of it.
    EXPECT_EQ(other->children[0], inner);

    QStringList names;
    // The codes give the order in which the folders appear. The leading blank is part of each
    // name, and a folder named without it is not the same label. The folder for items left out of
    // the specification is not in this list.
    for (const QString& code : SectionFolderCodes())
        names << SectionFolderName(code);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(" КОМПЛЕКСЫ"), QStringLiteral(" СБОРОЧНЫЕ ЕДИНИЦЫ"),
                           QStringLiteral(" ДЕТАЛИ"), QStringLiteral(" СТАНДАРТНЫЕ ИЗДЕЛИЯ"),
                           QStringLiteral(" ПРОЧИЕ ИЗДЕЛИЯ"), QStringLiteral(" МАТЕРИАЛЫ"),
                           QStringLiteral(" КОМПЛЕКТЫ")}));
}

// A stored finished path that names a folder is no finished part.
TEST(FinishedPaths, AFolderIsNoFinishedPart)
{
    QTemporaryDir dir;
    // Creating the file also creates the folder Узел, so the stored path does exist on disk. It is
    // turned down for being a folder, with the same result as when every file is gone: no mark and
    // one empty entry.
    touch(dir.filePath(QStringLiteral("Узел/Вал.ipt")));
    cadm::AttributeSets sets;
    auto set = sets.Add(QStringLiteral("VeltoFinishedPaths"));
    set->Add(QStringLiteral("Path0"), cadm::kStringType, QStringLiteral("/Узел"));
    clsOccu r;
    ReadFinishedPaths(sets, dir.path(), r);
    EXPECT_FALSE(r.ThisZagot);
    EXPECT_EQ(r.FinishedPaths(), QStringList{QString()});
}
