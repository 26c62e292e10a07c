// Leader notes of the assembly drawing tagged as specification items from the CAD
// application's selection, and virtual components added to an assembly file.

#include "CadWorld.h"

#include "cad/CadFormats.h"
#include "platform/cadmodel/DocumentFile.h"

#include <gtest/gtest.h>

namespace {

using DocPtr = std::shared_ptr<cadm::Document>;

// The message for a CAD application that is running with some other document active, here an
// assembly. The tests compare it in full, so a change of wording in the program has to be made
// here too.
const QString kDrawingProblem = QStringLiteral("Должен быть активным лист сборочного чертежа");

std::shared_ptr<cadm::DrawingNote> note(int type, const QPointF& at, const QString& text)
{
    auto n = std::make_shared<cadm::DrawingNote>();
    n->type = type;
    n->position = at;
    n->text = text;
    n->formattedText = text;
    return n;
}

QString attr(const cadm::DrawingNote& n, const char* name)
{
    const auto set = n.attributeSets.Item(QLatin1String(velto::cadfmt::kSetVelto));
    const cadm::Attribute* a = set ? set->Item(QLatin1String(name)) : nullptr;
    return a ? a->value.toString() : QStringLiteral("<none>");
}

// An assembly drawing of two sheets: on the first a leader note at 123.4 × 56.6 mm, a
// general note and a balloon; on the second a leader note. The second sheet is active.
struct Tagging : CadWorld {
    QString drawingFile;

    // Selections in these tests count sheets and notes from 1, whereas activeSheet and the vectors
    // count from 0: activeSheet 1 is the second sheet, and the note selected as "2" on sheet 1 is
    // drawingNotes[1].
    Tagging()
    {
        auto d = drawing(2);
        d->sheets[0]->drawingNotes = {
            note(cadm::kLeaderNoteObject, {12.34, 5.66}, QStringLiteral("Смазка")),
            note(cadm::kGeneralNoteObject, {3.0, 3.0}, QStringLiteral("Общее примечание"))};
        d->sheets[0]->balloons.push_back(std::make_shared<cadm::Balloon>());
        d->sheets[1]->drawingNotes = {
            note(cadm::kLeaderNoteObject, {20.0, 10.0}, QStringLiteral("Клей"))};
        d->activeSheet = 1;
        drawingFile = save(*d, QStringLiteral("Узел СБ.idw"));
    }
    // Has to run before doc() or noteOn(), which dereference the running application without a
    // check. The selection is put into the application by the callback given to start().
    void select(const std::vector<cadm::SelectedObject>& selection)
    {
        start({drawingFile}, [&](cadm::Application& app) { app.selection = selection; });
    }
    DocPtr doc() { return velto::ctx().cadSession->Running()->ActiveDocument(); }
    // Both indices count from 0 and are not checked against the sizes of the vectors.
    cadm::DrawingNote& noteOn(int sheet, int index)
    {
        return *doc()->sheets[size_t(sheet)]->drawingNotes[size_t(index)];
    }
};

} // namespace

// The coordinates are rounded, not cut: 5.66 cm is 56.6 mm and shows as 57. The name attribute
// holds the whole string, while the note's own text becomes just the part after the colon, its
// leading space included, in place of «Смазка».
TEST(LeaderNoteItems, ANoteTaggedFirstGetsItsItemAndShowsItsPosition)
{
    Tagging t;
    t.select({{QStringLiteral("note"), 1, QStringLiteral("1")}});
    clsVelto v = t.velto();
    EXPECT_EQ(v.SP_LeaderNoteToItem(), 1);
    const cadm::DrawingNote& n = t.noteOn(0, 0);
    EXPECT_EQ(attr(n, velto::cadfmt::kOccuNaim),
              QStringLiteral("{Leader Note}: X = 123 мм  Y = 57 мм"));
    EXPECT_EQ(attr(n, velto::cadfmt::kOccuKoli), QStringLiteral("1"));
    EXPECT_EQ(n.text, QStringLiteral(" X = 123 мм  Y = 57 мм"));
    EXPECT_TRUE(t.doc()->dirty);
    EXPECT_TRUE(t.messages.messages().empty());
}

// The second run returns 0 because it counts newly tagged notes only, yet it still rewrites the
// coordinates in the name. The part before the colon, the quantity and the note's text stay as the
// user left them.
TEST(LeaderNoteItems, ATaggedNoteMovedKeepsItsNameQuantityAndText)
{
    Tagging t;
    t.select({{QStringLiteral("note"), 1, QStringLiteral("1")}});
    clsVelto v = t.velto();
    ASSERT_EQ(v.SP_LeaderNoteToItem(), 1);
    cadm::DrawingNote& n = t.noteOn(0, 0);
    // The user names the item and gives its quantity, then moves the note.
    auto set = n.attributeSets.Item(QLatin1String(velto::cadfmt::kSetVelto));
    set->Item(QLatin1String(velto::cadfmt::kOccuNaim))->value =
        QStringLiteral("Смазка ЦИАТИМ-201: X = 123 мм  Y = 57 мм");
    set->Item(QLatin1String(velto::cadfmt::kOccuKoli))->value = QStringLiteral("0,2 кг");
    // 7.25 cm is exactly 72.5 mm, so the expected 73 also pins how a half is rounded: rounding to
    // the nearest even number would give 72.
    n.position = {15.0, 7.25};
    n.text = QStringLiteral("Смазка ЦИАТИМ-201");

    EXPECT_EQ(v.SP_LeaderNoteToItem(), 0);
    EXPECT_EQ(attr(n, velto::cadfmt::kOccuNaim),
              QStringLiteral("Смазка ЦИАТИМ-201: X = 150 мм  Y = 73 мм"));
    EXPECT_EQ(attr(n, velto::cadfmt::kOccuKoli), QStringLiteral("0,2 кг"));
    EXPECT_EQ(n.text, QStringLiteral("Смазка ЦИАТИМ-201"));
    // The second run must reuse the set it finds: one set on the note, still with the two
    // attributes of the first run.
    EXPECT_EQ(n.attributeSets.Count(), 1);
    EXPECT_EQ(set->attributes.size(), size_t(2));
}

// The presence of the set alone marks a note as tagged. An empty one is therefore neither filled
// nor counted, and the note's text is not replaced by its position.
TEST(LeaderNoteItems, ASetWithoutAttributesGetsNoneAdded)
{
    Tagging t;
    t.select({{QStringLiteral("note"), 1, QStringLiteral("1")}});
    t.doc(); // the session opens
    t.noteOn(0, 0).attributeSets.Add(QLatin1String(velto::cadfmt::kSetVelto));
    clsVelto v = t.velto();
    EXPECT_EQ(v.SP_LeaderNoteToItem(), 0);
    EXPECT_TRUE(t.noteOn(0, 0)
                    .attributeSets.Item(QLatin1String(velto::cadfmt::kSetVelto))
                    ->attributes.empty());
    EXPECT_EQ(t.noteOn(0, 0).text, QStringLiteral("Смазка"));
}

// The note that is not there is tried in three ways: an index past the two notes, a sheet past the
// two sheets, and an index that is no number. In the last case sheet 0 stands for the active
// sheet, so its note "1" is the one on the second sheet.
TEST(LeaderNoteItems, OnlyLeaderNotesOfTheSelectionAreTagged)
{
    struct Case {
        const char* what;
        std::vector<cadm::SelectedObject> selection;
        int count;
    };
    const Case cases[] = {
        {"nothing selected", {}, 0},
        {"a balloon", {{QStringLiteral("balloon"), 1, QStringLiteral("1")}}, 0},
        {"a general note", {{QStringLiteral("note"), 1, QStringLiteral("2")}}, 0},
        {"a note that is not there",
         {{QStringLiteral("note"), 1, QStringLiteral("3")},
          {QStringLiteral("note"), 3, QStringLiteral("1")},
          {QStringLiteral("note"), 1, QStringLiteral("x")}},
         0},
        {"a view", {{QStringLiteral("view"), 1, QStringLiteral("1")}}, 0},
        {"both leader notes, the second on the active sheet",
         {{QStringLiteral("note"), 1, QStringLiteral("1")},
          {QStringLiteral("balloon"), 1, QStringLiteral("1")},
          {QStringLiteral("note"), 0, QStringLiteral("1")}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that tags and the dirty flag of one case don't reach the
        // next.
        Tagging t;
        t.select(c.selection);
        clsVelto v = t.velto();
        EXPECT_EQ(v.SP_LeaderNoteToItem(), c.count);
        EXPECT_EQ(t.doc()->dirty, c.count > 0);
        // Both leader notes are checked against the same count, which works because a case tags
        // either both or none. A new case that tags one note needs its own expectation.
        EXPECT_EQ(t.noteOn(0, 0).attributeSets.empty(), c.count == 0);
        EXPECT_EQ(t.noteOn(1, 0).attributeSets.empty(), c.count == 0);
        EXPECT_TRUE(t.noteOn(0, 1).attributeSets.empty());
        // A selection with nothing to tag is no error: the count is 0 and the user gets no
        // message.
        EXPECT_TRUE(t.messages.messages().empty());
    }
}

TEST(LeaderNoteItems, WithoutAnActiveDrawingTheUserIsTold)
{
    {
        CadWorld w;
        auto asse = cadm::Document::create(cadm::kAssemblyDocumentObject);
        const QString file = w.save(*asse, QStringLiteral("Узел.iam"));
        w.start({file});
        clsVelto v = w.velto();
        EXPECT_EQ(v.SP_LeaderNoteToItem(), 0);
        EXPECT_EQ(w.messages.texts(), QStringList{kDrawingProblem});
    }
    {
        CadWorld w; // no CAD application running: the wrapper's one message says so
        clsVelto v = w.velto();
        EXPECT_EQ(v.SP_LeaderNoteToItem(), 0);
        EXPECT_EQ(w.messages.texts(),
                  QStringList{QStringLiteral("Нет доступа к Autodesk Inventor")});
    }
}

namespace {

// An assembly file with one component named "Смазка" (a virtual one).
struct Assembly : CadWorld {
    QString file;
    Assembly()
    {
        auto d = cadm::Document::create(cadm::kAssemblyDocumentObject);
        d->componentDefinition->AddVirtual(QStringLiteral("Смазка"));
        file = save(*d, QStringLiteral("Узел.iam"));
    }
    std::shared_ptr<cadm::Application> app() { return velto::ctx().cadSession->Running(); }
    // An occurrence that is not virtual gets "(file)" after its name, so a component placed from a
    // file fails the comparison even when its name is right.
    static QStringList names(const cadm::Document& d)
    {
        QStringList out;
        for (const auto& o : d.componentDefinition->occurrences)
            out << o->name + (o->isVirtual() ? QString() : QStringLiteral("(file)"));
        return out;
    }
};

} // namespace

// The names are compared twice, in the open document and in the file read back from disk, since a
// component added only in memory would pass the first check.
TEST(VirtualComponents, AnAssemblyNotOpenIsSavedAndStaysOpen)
{
    Assembly a;
    a.start({});
    clsVelto v = a.velto();
    QString name = QStringLiteral("Краска");
    EXPECT_TRUE(v.AddVirtualComponent(a.file, name));
    EXPECT_EQ(name, QStringLiteral("Краска"));
    const auto open = a.app()->ItemByName(a.file);
    ASSERT_TRUE(open);
    EXPECT_EQ(Assembly::names(*open),
              (QStringList{QStringLiteral("Смазка"), QStringLiteral("Краска")}));
    EXPECT_EQ(Assembly::names(*cadm::readDocument(a.file)),
              (QStringList{QStringLiteral("Смазка"), QStringLiteral("Краска")}));
}

// The name is passed by reference and returns as the model set it: «Смазка» is taken, so
// «Смазка:1» comes back. An assembly that was already open is left dirty, unlike one the call had
// to open, which is saved.
TEST(VirtualComponents, ATakenNameComesBackAsTheModelGaveIt)
{
    Assembly a;
    a.start({a.file});
    clsVelto v = a.velto();
    QString name = QStringLiteral("Смазка");
    EXPECT_TRUE(v.AddVirtualComponent(a.file, name));
    EXPECT_EQ(name, QStringLiteral("Смазка:1"));
    const auto open = a.app()->ItemByName(a.file);
    ASSERT_TRUE(open);
    EXPECT_EQ(Assembly::names(*open),
              (QStringList{QStringLiteral("Смазка"), QStringLiteral("Смазка:1")}));
    EXPECT_TRUE(open->dirty);
}

TEST(VirtualComponents, AFileThatIsNoAssemblyOrIsNotThereLeavesNothingOpen)
{
    Assembly a;
    auto drawing = CadWorld::drawing(1);
    const QString drawingFile = a.save(*drawing, QStringLiteral("Узел СБ.idw"));
    a.start({});
    clsVelto v = a.velto();
    // A missing file, a drawing and an empty path each return false, leave the caller's name
    // unchanged and leave no document open in the application.
    for (const QString& path : {a.path(QStringLiteral("Нет такой.iam")), drawingFile, QString()}) {
        SCOPED_TRACE(path.toStdString());
        QString name = QStringLiteral("Краска");
        EXPECT_FALSE(v.AddVirtualComponent(path, name));
        EXPECT_EQ(name, QStringLiteral("Краска"));
        EXPECT_TRUE(a.app()->Documents().empty());
    }
}

// start() is not called, so there is no application to work with. The file is read back to show
// that it still holds its one component.
TEST(VirtualComponents, WithoutTheCadApplicationNothingIsAdded)
{
    Assembly a;
    clsVelto v = a.velto();
    QString name = QStringLiteral("Краска");
    EXPECT_FALSE(v.AddVirtualComponent(a.file, name));
    EXPECT_EQ(Assembly::names(*cadm::readDocument(a.file)), QStringList{QStringLiteral("Смазка")});
}
