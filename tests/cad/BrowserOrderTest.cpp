// The assembly browser in the order of the specification: the run of occurrence nodes in
// record order, the section folders from version 14, the folders of the user left alone.

#include "CadWorld.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "platform/widgets/StatusPanel.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using NodePtr = std::shared_ptr<cadm::BrowserNode>;

// Drives SP_OccurienceReorder over an assembly built in memory and turns the resulting browser
// into comparable text. A test fills def through occurrences(), adds folders to the pane, queues
// records in the context's OccuArray, then calls run() and reads top(), state() and rec().
// Occurrences have to come before any use of node(), which looks them up in the pane. Records live
// in the shared context and not in this struct, so the constructor empties that array first.
struct Browser : CadWorld {
    clsVelto v{makeVelto(scope.context())};
    std::shared_ptr<cadm::ComponentDefinition> def = std::make_shared<cadm::ComponentDefinition>();
    wid::StatusBar bar;

    Browser()
    {
        def->type = cadm::kAssemblyComponentDefinitionObject;
        bar.addPanel(QStringLiteral("rec"));
        bar.addPanel(QStringLiteral("state"));
        auto& occu = velto::ctx().OccuArray;
        occu.clear();
        // Takes index 0, so the records of a test start at 1. It isn't counted in the progress
        // text: three records read "3 / 3".
        occu.push_back(std::make_shared<clsOccu>());
    }

    void occurrences(const QStringList& names)
    {
        for (const QString& n : names) {
            auto o = std::make_shared<cadm::Occurrence>();
            o->name = n;
            def->occurrences.push_back(o);
        }
        // The pane is requested once the list is complete, so that node() and AddBrowserFolder
        // work on a pane asked for after the last occurrence was added.
        pane();
    }
    // The reference stays good while later records are added, because the array holds the record
    // by shared pointer. A test can therefore set further fields on it, such as ThisSubstitute.
    clsOccu& record(const QString& line, const QString& sect = QStringLiteral("3"))
    {
        auto r = std::make_shared<clsOccu>();
        r->LineNew = line;
        r->LineOld = line;
        r->Sect(sect);
        velto::ctx().OccuArray.push_back(r);
        return *r;
    }
    cadm::BrowserPane& pane()
    {
        return *def->BrowserPaneNamed(QStringLiteral("AmBrowserArrangement"));
    }
    // Looks only at the top level, so a node already put into a folder gives nullptr. Fetch a node
    // before it is moved.
    NodePtr node(const QString& label)
    {
        for (const auto& n : pane().topNode->children)
            if (n->Label() == label) return n;
        return nullptr;
    }
    void run(std::int32_t appVer, const QString& code = QStringLiteral("К1"))
    {
        v.SP_OccurienceReorder(def, code, &bar, appVer);
    }
    // The top level of the browser: a node by its label, a folder as "[NAME|a,b]".
    QStringList top()
    {
        QStringList out;
        // Goes one level into folders and not into nodes. A folder under an occurrence node
        // doesn't show here and has to be asked for through Folders().
        for (const auto& n : pane().topNode->children) {
            if (!n->isFolder()) {
                out << n->Label();
                continue;
            }
            QStringList inside;
            for (const auto& c : n->children)
                inside << c->Label();
            out << QStringLiteral("[%1|%2]").arg(n->label, inside.join(QLatin1Char(',')));
        }
        return out;
    }
    QString state() const { return bar.panel(QStringLiteral("state"))->text(); }
    QString rec() const { return bar.panel(QStringLiteral("rec"))->text(); }
};

} // namespace

// The node placed first, Корпус:1, keeps its place and the others are set behind it in turn.
// Гайка:1 is not moved itself, but ends up ahead of the run because the nodes between the two have
// left.
TEST(BrowserOrder, NodesFormOneRunInRecordOrderFromTheFirstPlacedNode)
{
    Browser b;
    b.occurrences({QStringLiteral("Гайка:1"), QStringLiteral("Болт:1"), QStringLiteral("Шайба:1"),
                   QStringLiteral("Болт:2"), QStringLiteral("Корпус:1")});
    b.record(QStringLiteral("Корпус:1"));
    b.record(QStringLiteral("Болт"));
    b.record(QStringLiteral("Шайба:1"));
    b.run(13);
    // Корпус:1 and Шайба:1 by their exact labels first, then Болт:1 and Болт:2 in the order
    // they stood; Гайка:1, named by no record, stays where it was.
    EXPECT_EQ(b.top(), (QStringList{QStringLiteral("Гайка:1"), QStringLiteral("Корпус:1"),
                                    QStringLiteral("Шайба:1"), QStringLiteral("Болт:1"),
                                    QStringLiteral("Болт:2")}));
    EXPECT_TRUE(b.messages.messages().empty());
    EXPECT_EQ(
        b.state(),
        QStringLiteral("Изменение порядка следования составных частей в браузере сборки К1..."));
    EXPECT_EQ(b.rec(), QStringLiteral("3 / 3"));
}

// The part after the line must be a colon followed by digits only: "Вал:12" passes, while "Вал:"
// has no digits and "Вал:1:2" has a second colon.
TEST(BrowserOrder, ALabelMatchesTheLineOrTheLineNumbered)
{
    struct Case {
        const char* label;
        bool matches;
    };
    const Case cases[] = {{"Вал", true},      {"Вал:1", true},    {"Вал:12", true},
                          {"Валик:1", false}, {"Вал:x", false},   {"Вал:", false},
                          {"Вал:1:2", false}, {"Вал 2:1", false}, {"Большой Вал:1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Browser b;
        b.occurrences({QString::fromUtf8(c.label)});
        b.record(QStringLiteral("Вал"), QStringLiteral("3"));
        b.run(14);
        const QString label = QString::fromUtf8(c.label);
        // With version 14 a matched node lands in the folder of section "3", and an unmatched one
        // stays bare at the top level. That makes the match visible although a single node has no
        // order to change.
        EXPECT_EQ(b.top(), c.matches ? QStringList{QStringLiteral("[ ДЕТАЛИ|") + label + "]"}
                                     : QStringList{label});
    }
}

TEST(BrowserOrder, ExcludedAndSubstituteRecordsPlaceNoNode)
{
    Browser b;
    b.occurrences({QStringLiteral("Болт:1"), QStringLiteral("Гайка:1"), QStringLiteral("Шайба:1")});
    b.record(QStringLiteral("Шайба:1"));
    // The leading dash excludes this record. The next one carries the plain name but is a
    // substitute, so neither places Гайка:1, and it stays put while Болт:1 moves behind Шайба:1.
    b.record(QStringLiteral("—Гайка:1"));
    b.record(QStringLiteral("Гайка:1")).ThisSubstitute = true;
    b.record(QStringLiteral("Болт:1"));
    b.run(13);
    EXPECT_EQ(b.top(), (QStringList{QStringLiteral("Гайка:1"), QStringLiteral("Шайба:1"),
                                    QStringLiteral("Болт:1")}));
}

TEST(BrowserOrder, SectionFoldersInTheirOrderReplaceThoseOfTheLastRunAndSpareTheUsers)
{
    Browser b;
    b.occurrences({QStringLiteral("Винт:1"), QStringLiteral("Корпус:1"), QStringLiteral("Опись"),
                   QStringLiteral("Вал:1"), QStringLiteral("Скоба:1"), QStringLiteral("Болт:1")});
    // A folder of the user, a section folder of an earlier run and one inside a node.
    b.pane().AddBrowserFolder(QStringLiteral("Крепёж"), {b.node(QStringLiteral("Болт:1"))});
    b.pane().AddBrowserFolder(QStringLiteral(" ДЕТАЛИ"), {b.node(QStringLiteral("Скоба:1"))});
    b.pane().AddBrowserFolder(QStringLiteral(" ДЕТАЛИ"), {}, b.node(QStringLiteral("Корпус:1")));

    b.record(QStringLiteral("Корпус:1"), QStringLiteral("2"));
    b.record(QStringLiteral("Вал:1"), QStringLiteral("3"));
    b.record(QStringLiteral("Скоба:1"), QStringLiteral("3"));
    b.record(QStringLiteral("Винт:1"), QStringLiteral("4"));
    // Болт:1 already sits in the user's folder Крепёж, so this record doesn't pull it out: the
    // folder of section "4" is expected to hold Винт:1 alone.
    b.record(QStringLiteral("Болт:1"), QStringLiteral("4"));
    b.record(QStringLiteral("Опись"), QStringLiteral("0"));
    // A second execution of the same assembly names Вал again, in another section: the node
    // stays in the folder of the first record that names it.
    b.record(QStringLiteral("Вал:1"), QStringLiteral("4"));

    const QStringList expected{
        QStringLiteral("[ СБОРОЧНЫЕ ЕДИНИЦЫ|Корпус:1]"), QStringLiteral("[ ДЕТАЛИ|Вал:1,Скоба:1]"),
        QStringLiteral("[ СТАНДАРТНЫЕ ИЗДЕЛИЯ|Винт:1]"),
        QStringLiteral("[ НЕ ВКЛЮЧЕНЫ В СПЕЦИФИКАЦИЮ|Опись]"), QStringLiteral("[Крепёж|Болт:1]")};
    b.run(14);
    EXPECT_EQ(b.top(), expected);
    // Index 1 is Корпус:1. The section folder placed inside its node must be gone too, which top()
    // can't show.
    EXPECT_TRUE(b.pane().Folders(b.pane().NodeOf(*b.def->occurrences[1])).empty());
    EXPECT_TRUE(b.messages.messages().empty());
    EXPECT_EQ(
        b.state(),
        QStringLiteral("Размещение составных частей в папках-разделах в браузере сборки К1..."));
    // Counts records and not nodes: the repeated Вал:1 is the seventh, although six occurrences
    // exist.
    EXPECT_EQ(b.rec(), QStringLiteral("7 / 7"));

    // A second run finds its own folders and makes them again.
    b.run(14);
    EXPECT_EQ(b.top(), expected);
}

// Скоба:1 has a record but lies in a folder, so only Ось:1 and Вал:1 are ordered. The folder
// survives despite its section name, since version 13 neither deletes nor makes folders.
TEST(BrowserOrder, Version13ReordersAndLeavesEveryFolder)
{
    Browser b;
    b.occurrences({QStringLiteral("Скоба:1"), QStringLiteral("Вал:1"), QStringLiteral("Ось:1")});
    b.pane().AddBrowserFolder(QStringLiteral(" ДЕТАЛИ"), {b.node(QStringLiteral("Скоба:1"))});
    b.record(QStringLiteral("Ось:1"));
    b.record(QStringLiteral("Скоба:1"));
    b.record(QStringLiteral("Вал:1"));
    b.run(13);
    EXPECT_EQ(b.top(), (QStringList{QStringLiteral("[ ДЕТАЛИ|Скоба:1]"), QStringLiteral("Ось:1"),
                                    QStringLiteral("Вал:1")}));
}

TEST(BrowserOrder, OneOccurrenceIsNotMovedButGetsItsFolder)
{
    Browser b;
    b.occurrences({QStringLiteral("Корпус:1")});
    b.record(QStringLiteral("Корпус:1"), QStringLiteral("5"));
    b.run(14);
    EXPECT_EQ(b.top(), QStringList{QStringLiteral("[ ПРОЧИЕ ИЗДЕЛИЯ|Корпус:1]")});
}

TEST(BrowserOrder, AStopLeavesNoNewFolder)
{
    struct Case {
        const char* stopAt; // the step whose status text asks for the stop; empty: at once
        QStringList top;
    };
    const Case cases[] = {
        // The old section folder is gone before the first poll; nothing is moved.
        {"", {QStringLiteral("Вал:1"), QStringLiteral("Ось:1"), QStringLiteral("Скоба:1")}},
        // Stopped while gathering: the browser stays reordered, without folders.
        {"Размещение",
         {QStringLiteral("Вал:1"), QStringLiteral("Скоба:1"), QStringLiteral("Ось:1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        Browser b;
        b.occurrences(
            {QStringLiteral("Вал:1"), QStringLiteral("Ось:1"), QStringLiteral("Скоба:1")});
        // Deleting this folder puts Ось:1 back between its neighbours, which is why the first case
        // expects Вал, Ось, Скоба. The records ask for Вал, Скоба, Ось, so the two outcomes can be
        // told apart.
        b.pane().AddBrowserFolder(QStringLiteral(" ДЕТАЛИ"), {b.node(QStringLiteral("Ось:1"))});
        b.record(QStringLiteral("Вал:1"));
        b.record(QStringLiteral("Скоба:1"));
        b.record(QStringLiteral("Ось:1"));
        const QString stopAt = QString::fromUtf8(c.stopAt);
        QTimer watch;
        // The stop is raised from inside the run, whenever the run lets Qt process events, and
        // depends on the status text shown at that moment. The lambda holds b and stopAt by
        // reference, so both are declared before the timer and outlive it.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (b.state().startsWith(stopAt)) velto::ctx().StopFlag = true;
        });
        watch.start(0);
        b.run(14);
        watch.stop();
        EXPECT_EQ(b.top(), c.top);
        EXPECT_TRUE(b.messages.messages().empty());
        // The flag belongs to the context and not to the fixture, so it is cleared before the next
        // case.
        velto::ctx().StopFlag = false;
    }
}

TEST(BrowserOrder, AnAssemblyWithoutOccurrencesOrWithoutDefinitionChangesNothing)
{
    Browser b;
    b.record(QStringLiteral("Вал:1"));
    b.run(14);
    EXPECT_TRUE(b.top().isEmpty());
    b.v.SP_OccurienceReorder(nullptr, QStringLiteral("К1"), &b.bar, 14);
    // The status bar may be null as well, shown here for an assembly without occurrences.
    b.v.SP_OccurienceReorder(b.def, QStringLiteral("К1"), nullptr, 14);
    EXPECT_TRUE(b.messages.messages().empty());
}
