// The item numbers of the demo drawing's two executions as the specification window gives them:
// the same records in the same sections keep their numbers over ticks, rebuilds, reloads and
// outputs, and the component list, the grid, the formed workbook and the drawing show one
// number. Records are found by their names, never by the demo's designations.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Shell.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabStrip.h"
#include "platform/workbook/Application.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Worksheet.h"
#include "platform/workbook/Xlsx.h"
#include "specification/SpecExcelApp.h"
#include "support/QtText.h"
#include "ui/specification/frmLoad.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using velto::ctx;

// The demo project with its assembly drawing active, the settings as the program's start
// gives them and the bundled database, so that the records get the sections the user sees.
struct DemoDrawingWorld : SpecWorld {
    QStringList shown; // the files the output opened
    velto::Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            shown << p;
            return true;
        })};

    DemoDrawingWorld()
    {
        startDemo(*this);
        session = path(QStringLiteral("demo/session.json"));
        auto& c = ctx();
        velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                             c.SelectedStandardPrefixes);
        c.settings->ExcelFontName = QStringLiteral("Arial");
        const QString base = path(QStringLiteral("BAZA.db"));
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        auto db = std::make_shared<clsDesiDocDB>(base);
        db->ThisAppPath(QString());
        c.DesiDocDB = db;
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        activateTheDrawing();
    }
    ~DemoDrawingWorld() { velto::QuitExcel(); }

    // The session's first drawing becomes its active document.
    void activateTheDrawing()
    {
        QFile f(session);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        for (const QJsonValue& d : root.value(QStringLiteral("documents")).toArray()) {
            const QString file = d.toObject().value(QStringLiteral("file")).toString();
            if (file.endsWith(QStringLiteral(".idw"))) {
                root.insert(QStringLiteral("activeDocument"), file);
                break;
            }
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
    }
    // The window at its start, loaded through the load dialog with every execution it lists.
    frmSpec& load()
    {
        attachProgram();
        ctx().settings->StatrtSpecWindow = QStringLiteral("0");
        open();
        auto* d = qobject_cast<frmLoad*>(window->loadDialog());
        EXPECT_TRUE(d);
        if (d) d->cmdLoad_Click();
        return *window;
    }
    // File > «Загрузить» again, and «Загрузить» in the dialog.
    void loadAgain()
    {
        window->mnuFileLoad_Click();
        auto* d = qobject_cast<frmLoad*>(window->loadDialog());
        ASSERT_TRUE(d);
        d->cmdLoad_Click();
    }
};

// The number of every included record by its execution, section and line.
using Numbers = QMap<QString, QString>;

Numbers numbersOf()
{
    Numbers out;
    const auto& records = ctx().OccuArray;
    for (size_t i = 1; i < records.size(); ++i) {
        const clsOccu& o = *records[i];
        if (o.LineNew.startsWith(QStringLiteral("—"))) continue;
        out.insert(o.VarNumb + QLatin1Char('|') + o.Sect() + QLatin1Char('|') + o.LineNew, o.POZI);
    }
    return out;
}

std::string shownNumbers(const Numbers& n)
{
    QStringList out;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        out << it.key() + QStringLiteral(" = ") + it.value();
    return out.join(QLatin1Char('\n')).toStdString();
}

// The item numbers of the form-A grid, top to bottom.
QStringList gridItems(frmSpec& spec)
{
    QStringList out;
    const wid::GridModel& g = *spec.fgSpec[0]->grid();
    for (int r = 1; r < g.rows(); ++r)
        if (!g.text(r, 2).trimmed().isEmpty()) out << g.text(r, 2).trimmed();
    return out;
}

// Each numbered row of the component list, clicked on its execution's tab, selects the
// grid row of its record: that row shows the number the list shows. Returns what differs.
QStringList listAgainstGrid(frmSpec& spec)
{
    QStringList differ;
    const int tabs = std::max(1, spec.tsVars->tabItemCount());
    for (int t = 1; t <= tabs; ++t) {
        if (spec.tsVars->tabItemCount() > 1) spec.tsVars->selectTab(t);
        for (int i = 1; i <= spec.lvOccu->itemCount(); ++i) {
            wid::ListItem* item = spec.lvOccu->item(i);
            QString number = item->subItem(1);
            number.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            if (!item->checked() || number.trimmed().isEmpty() || number == u"-") continue;
            spec.lvOccu->clickItem(item);
            const int row = spec.fgSpec[0]->row();
            const QString grid = spec.fgSpec[0]->grid()->text(row, 2).trimmed();
            if (grid != number)
                differ
                    << QStringLiteral("%1: list %2, grid %3").arg(item->subItem(2), number, grid);
        }
    }
    if (spec.tsVars->tabItemCount() > 1) spec.tsVars->selectTab(1);
    return differ;
}

// The list row of the selected execution whose line is `line`.
wid::ListItem* listRow(frmSpec& spec, const QString& line)
{
    for (int i = 1; i <= spec.lvOccu->itemCount(); ++i)
        if (spec.lvOccu->item(i)->subItem(2) == line) return spec.lvOccu->item(i);
    return nullptr;
}

// The item numbers of the formed workbook's document sheets, top to bottom.
QStringList workbookItems(const QString& file)
{
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    QStringList out;
    if (!book) return out;
    for (const auto& sheet : book->sheets()) {
        if (sheet->Name() == u"список" || !sheet->Visible()) continue;
        const wb::Range used = sheet->UsedRange();
        const int lastRow = used.Row() + used.RowsCount() - 1;
        const int lastColumn = used.Column() + used.ColumnsCount() - 1;
        auto text = [&](int r, int c) { return sheet->Cells(r, c).Text().trimmed(); };
        // The item column is the one headed «Поз.»; a heading again on a later page is passed.
        int itemColumn = 0, headRow = 0;
        for (int r = 1; r <= std::min(lastRow, 60) && itemColumn == 0; ++r)
            for (int c = 1; c <= lastColumn && itemColumn == 0; ++c)
                if (text(r, c) == u"Поз.") {
                    itemColumn = c;
                    headRow = r;
                }
        for (int r = headRow + 1; itemColumn > 0 && r <= lastRow; ++r) {
            const QString item = text(r, itemColumn);
            // The change registration sheet at the document's end has its own words in
            // that column: an item is a number, or the dash of a blank.
            static const QRegularExpression itemText(QStringLiteral("^(\\d+|-)$"));
            if (itemText.match(item).hasMatch()) out << item;
        }
    }
    return out;
}

// Every balloon of the drawings shows the number of the record of its component.
QStringList balloonsAgainstRecords()
{
    QStringList differ;
    for (const auto& doc : ctx().Velto->AipApp()->Documents()) {
        if (!doc || !doc->isDrawing()) continue;
        for (const auto& sheet : doc->sheets)
            for (const auto& balloon : sheet->balloons)
                for (const cadm::BalloonValueSet& v : balloon->valueSets) {
                    if (v.referencedFiles.isEmpty()) continue;
                    const QString shown =
                        v.overrideText.isEmpty() ? v.itemNumber : v.overrideText.trimmed();
                    QString record;
                    for (const auto& o : ctx().OccuArray)
                        if (record.isEmpty() && !o->ThisZagot &&
                            !o->LineNew.startsWith(QStringLiteral("—")) &&
                            o->FullFileName.compare(v.referencedFiles.first(),
                                                    Qt::CaseInsensitive) == 0)
                            record = o->POZI;
                    if (!record.isEmpty() && shown.section(QLatin1Char(' '), 0, 0) != record)
                        differ << QStringLiteral("%1: balloon %2, record %3")
                                      .arg(v.referencedFiles.first(), shown, record);
                }
    }
    return differ;
}

// The output of item numbers into the drawing and of the workbook for viewing.
QString output(DemoDrawingWorld& w)
{
    *ctx().execOptions = velto::ExecOptions{};
    ctx().execOptions->PoziUpdate = true;
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = QStringLiteral("View");
    w.shown.clear();
    w.window->Execute(1);
    velto::QuitExcel();
    *ctx().execOptions = velto::ExecOptions{};
    return w.shown.isEmpty() ? QString() : w.shown.last();
}

} // namespace

// Ticks, rebuilds, a reload and two outputs change no number; every place shows the same one.
TEST(SpecItemNumbers, TheDemoKeepsItsNumbersWhateverWasDoneBefore)
{
    DemoDrawingWorld w;
    frmSpec& spec = w.load();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    const Numbers first = numbersOf();
    const QStringList firstGrid = gridItems(spec);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(listAgainstGrid(spec), QStringList());
    auto same = [&](const char* after) {
        EXPECT_EQ(shownNumbers(numbersOf()), shownNumbers(first)) << after;
        EXPECT_EQ(gridItems(spec), firstGrid) << after;
        EXPECT_EQ(listAgainstGrid(spec), QStringList()) << after;
    };

    // A bolt of the first execution unticked and ticked again.
    spec.tsVars->selectTab(1);
    QString bolt;
    for (int i = 1; i <= spec.lvOccu->itemCount() && bolt.isEmpty(); ++i)
        if (spec.lvOccu->item(i)->subItem(2).startsWith(QStringLiteral("Болт")))
            bolt = spec.lvOccu->item(i)->subItem(2);
    ASSERT_FALSE(bolt.isEmpty());
    for (int k = 0; k < 2; ++k) {
        wid::ListItem* row = listRow(spec, bolt);
        ASSERT_TRUE(row);
        spec.lvOccu->clickCheckbox(row);
    }
    same("a tick undone");

    // Rebuilt three times, with and without a record to select.
    for (const QString& key : {QString(), bolt, QString()}) {
        bool sort = true, move = false, fill = true;
        QString select = key;
        std::int32_t last = 0;
        spec.FillingSpecAndOccu(sort, select, move, fill, last);
    }
    same("three rebuilds");

    spec.mnuViewRefresh_Click();
    same("a reload");

    for (int k = 0; k < 2; ++k) {
        const QString workbook = output(w);
        ASSERT_FALSE(workbook.isEmpty()) << w.messages.texts().join('|').toStdString();
        same(k == 0 ? "the first output" : "the second output");
        EXPECT_EQ(workbookItems(workbook), firstGrid) << "workbook of output " << k + 1;
        EXPECT_EQ(balloonsAgainstRecords(), QStringList()) << "drawing after output " << k + 1;
    }
    spec.mnuViewRefresh_Click();
    same("a reload after the outputs");
}

// The demo grown to some two hundred occurrences: the assembly that holds the bolts gets
// copies of each of its occurrences, numbered on, in both executions.
void growTheDemo(DemoDrawingWorld& w, int copies)
{
    QDirIterator it(w.path(QStringLiteral("demo")), {QStringLiteral("*.iam")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonObject component = root.value(QStringLiteral("component")).toObject();
        const QJsonArray occurrences = component.value(QStringLiteral("occurrences")).toArray();
        bool bolts = false;
        for (const QJsonValue& o : occurrences)
            bolts = bolts || o.toObject()
                                 .value(QStringLiteral("name"))
                                 .toString()
                                 .startsWith(QStringLiteral("Болт"));
        if (!bolts) continue;
        QJsonArray grown = occurrences;
        int n = 100;
        for (int k = 0; k < copies; ++k)
            for (const QJsonValue& v : occurrences) {
                QJsonObject o = v.toObject();
                const QString name = o.value(QStringLiteral("name")).toString();
                o.insert(QStringLiteral("name"),
                         name.left(name.lastIndexOf(u':') + 1) + QString::number(++n));
                o.remove(QStringLiteral("attributeSets"));
                grown.append(o);
            }
        component.insert(QStringLiteral("occurrences"), grown);
        root.insert(QStringLiteral("component"), component);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
    }
}

TEST(SpecItemNumbers, TwoHundredOccurrencesKeepTheirNumbersToo)
{
    DemoDrawingWorld w;
    ASSERT_NO_FATAL_FAILURE(growTheDemo(w, 12));
    frmSpec& spec = w.load();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    ASSERT_GE(ctx().OccuArray.size(), 200u);
    const Numbers first = numbersOf();
    const QStringList firstGrid = gridItems(spec);
    EXPECT_EQ(listAgainstGrid(spec), QStringList());
    auto same = [&](const char* after) {
        EXPECT_EQ(shownNumbers(numbersOf()), shownNumbers(first)) << after;
        EXPECT_EQ(gridItems(spec), firstGrid) << after;
    };
    for (int k = 0; k < 3; ++k) {
        bool sort = true, move = false, fill = true;
        QString select;
        std::int32_t last = 0;
        spec.FillingSpecAndOccu(sort, select, move, fill, last);
    }
    same("three rebuilds");
    spec.mnuViewRefresh_Click();
    same("a reload");
    const QString workbook = output(w);
    ASSERT_FALSE(workbook.isEmpty()) << w.messages.texts().join('|').toStdString();
    same("an output");
    EXPECT_EQ(workbookItems(workbook), firstGrid);
    EXPECT_EQ(balloonsAgainstRecords(), QStringList());
    spec.mnuViewRefresh_Click();
    same("a reload after the output");
    EXPECT_EQ(listAgainstGrid(spec), QStringList());
}

// Every load of one run gives what the first gives.
TEST(SpecItemNumbers, SixLoadsInOneRunGiveOneResult)
{
    DemoDrawingWorld w;
    frmSpec& spec = w.load();
    const Numbers first = numbersOf();
    const QStringList firstGrid = gridItems(spec);
    ASSERT_FALSE(first.isEmpty());
    for (int k = 2; k <= 6; ++k) {
        w.messages.clear();
        w.loadAgain();
        EXPECT_TRUE(w.messages.messages().empty())
            << "load " << k << ": " << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(spec.tsVars->tabItemCount(), 2) << "load " << k;
        EXPECT_EQ(shownNumbers(numbersOf()), shownNumbers(first)) << "load " << k;
        EXPECT_EQ(gridItems(spec), firstGrid) << "load " << k;
    }
}

// The window closed and opened again in the same run starts without the former load's
// records: its first load gives what the first window's did, with no message, every record
// in its section.
TEST(SpecItemNumbers, AWindowOpenedAgainInTheRunLoadsAsTheFirstDid)
{
    DemoDrawingWorld w;
    frmSpec& first = w.load();
    const Numbers numbers = numbersOf();
    const QStringList grid = gridItems(first);
    ASSERT_FALSE(numbers.isEmpty());
    velto::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.messages.clear();
    frmSpec& again = w.load();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    ASSERT_EQ(again.tsVars->tabItemCount(), 2);
    const auto& records = ctx().OccuArray;
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_TRUE(QStringLiteral("1234567 9").contains(records[i]->Sect()) &&
                    records[i]->Sect().size() == 1)
            << records[i]->LineNew.toStdString() << ": " << records[i]->Sect().toStdString();
    EXPECT_EQ(shownNumbers(numbersOf()), shownNumbers(numbers));
    EXPECT_EQ(gridItems(again), grid);
}

// A schematic without an execution number is a document of every execution: a component
// ticked for it on either tab stays tied to it, and the numbering finds a number for every
// record, the item under the wiring heading as the item of its name above it.
TEST(SpecItemNumbers, AWiringTieToADocumentOfEveryExecutionHoldsOnEveryTab)
{
    DemoDrawingWorld w;
    frmSpec& spec = w.load();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    AddWiringDiagram(spec);
    const QString schematic =
        velto::TheExecutions().at(velto::ExecBaseOboz, 0) + QStringLiteral(" Э3");
    for (int tab : {2, 1}) {
        spec.tsVars->selectTab(tab);
        spec.cboForWiring->setCurrentIndex(1);
        spec.cboForWiring_Click();
        const QString execution = velto::TheExecutions().at(velto::ExecNumber, tab - 1);
        QString washer;
        for (int i = 1; i <= spec.lvOccu->itemCount() && washer.isEmpty(); ++i)
            if (spec.lvOccu->item(i)->subItem(2).startsWith(QStringLiteral("Шайба")) &&
                !spec.lvOccu->item(i)->checked())
                washer = spec.lvOccu->item(i)->subItem(2);
        ASSERT_FALSE(washer.isEmpty()) << "tab " << tab;
        spec.lvOccu->clickCheckbox(listRow(spec, washer));
        wid::ListItem* again = listRow(spec, washer);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->checked()) << "tab " << tab;
        bool tied = false;
        for (const auto& o : ctx().OccuArray)
            tied = tied || (o->VarNumb == execution && o->LineNew == washer &&
                            o->ObozForWiring == schematic);
        EXPECT_TRUE(tied) << "tab " << tab;
        EXPECT_TRUE(w.messages.messages().empty())
            << "tab " << tab << ": " << w.messages.texts().join('|').toStdString();
        w.messages.clear();
    }
    // The washers installed by the schematic are another line than the washers above them.
    QSet<QString> tied, untied;
    for (const auto& o : ctx().OccuArray)
        if (o->LineNew.startsWith(QStringLiteral("Шайба 8.65Г")))
            (o->ObozForWiring.isEmpty() ? untied : tied).insert(o->POZI);
    EXPECT_EQ(tied.size(), 1);
    EXPECT_EQ(untied.size(), 1);
    EXPECT_NE(tied, untied);
}

// The balloon of a part with a permitted substitute names both items, the part's and its
// substitute's: the demo's body and welded body (it read «2 или », the second number lost).
TEST(SpecItemNumbers, TheBalloonOfAPartWithASubstituteNamesBothItems)
{
    DemoDrawingWorld w;
    w.load();
    QString body, welded;
    for (const auto& o : ctx().OccuArray) {
        if (o->ThisDetachable && body.isEmpty()) body = o->POZI;
        if (o->ThisSubstitute && welded.isEmpty()) welded = o->POZI;
    }
    EXPECT_EQ(body, QStringLiteral("2"));
    EXPECT_EQ(welded, QStringLiteral("3"));
    ASSERT_FALSE(output(w).isEmpty()) << w.messages.texts().join('|').toStdString();
    QStringList shown;
    for (const auto& doc : ctx().Velto->AipApp()->Documents()) {
        if (!doc || !doc->isDrawing()) continue;
        for (const auto& sheet : doc->sheets)
            for (const auto& balloon : sheet->balloons)
                for (const cadm::BalloonValueSet& v : balloon->valueSets)
                    if (!v.referencedFiles.isEmpty() &&
                        v.referencedFiles.first().endsWith(QStringLiteral("Корпус.ipt")))
                        shown << (v.overrideText.isEmpty() ? v.itemNumber : v.overrideText);
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("2 или 3")});
}
