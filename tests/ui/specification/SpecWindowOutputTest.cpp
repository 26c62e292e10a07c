// The busy state of the specification window and its output: the controls switched off and
// back, the Stop button, the steps the execute options call for, the stop during the
// write-back, the window given back, and the items made from the drawing's leader notes.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/AssemblyFixture.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/SpecArrays.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/system/Shell.h"
#include "platform/widgets/GridModel.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "specification/SpecExcelApp.h"
#include "support/QtText.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <chrono>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

namespace {

using velto::ctx;

// The window on an assembly of the world's session: one or three executions, each its own
// assembly of two parts, the workbook written beside the assembly.
struct OutputWorld : SpecWorld {
    Project project{*this};
    QStringList opened;
    velto::Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};
    QStringList files;
    QByteArray before;

    OutputWorld()
    {
        auto& c = ctx();
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        c.settings->ExcelFontName = QStringLiteral("Arial");
        c.settings->LanguageSpec = QStringLiteral("0");
        *c.execOptions = velto::ExecOptions{};
    }
    ~OutputWorld()
    {
        velto::QuitExcel();
        *ctx().execOptions = velto::ExecOptions{};
        ctx().StopFlag = false;
    }
    frmSpec& loaded(int executions)
    {
        open();
        const QString a = project.save(*CadWorld::part(10.0), QStringLiteral("A.ipt"));
        const QString b = project.save(*CadWorld::part(10.0), QStringLiteral("B.ipt"));
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(executions);
        for (int i = 0; i < executions; ++i) {
            files << project.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a),
                                               occurrence(QStringLiteral("Б:1"), b)}),
                                  QStringLiteral("Узел%1.iam").arg(i));
            e.at(velto::ExecAssemblyPath, i) = files.last();
            e.at(velto::ExecNumber, i) = i == 0 ? QString() : QStringLiteral("0%1").arg(i);
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
            e.at(velto::ExecProjIndex, i) = QStringLiteral("К%1").arg(i);
        }
        activate(files.first());
        auto& c = ctx();
        window->Timer2->setInterval(std::chrono::hours(1));
        window->LoadData(false);
        EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(u'|').toStdString();
        // The workbook is written beside the assembly; the load reads no workbook first.
        c.settings->SpecByDrawing = true;
        EXPECT_GT(window->lvOccu->itemCount(), 0);
        window->Timer2->stop();
        before = fileBytes(files.first());
        return *window;
    }
    // The document active in a new session of the CAD application, the program attached to it.
    void activate(const QString& file)
    {
        project.start({file});
        auto& c = ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The workbook of the first execution, beside its assembly.
    QString workbook() const { return project.path(u("Узел0.xlsx")); }
    QString panel(const char* key) const
    {
        return window->sbOccu->panel(QLatin1String(key))->text();
    }
};

void expectOutputGivenBack(frmSpec& spec)
{
    EXPECT_TRUE(spec.mnuFile->menuAction()->isEnabled());
    EXPECT_TRUE(spec.fraOccu->isEnabled());
    EXPECT_TRUE(spec.txtNaim->isEnabled());
    EXPECT_EQ(spec.mMousePointer, 0);
    EXPECT_EQ(spec.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(spec.cmdStop->isVisibleTo(&spec));
}

} // namespace

TEST(SpecWindowOutput, SwitchingOffEmptiesTheEditorAndKeepsTheList)
{
    OutputWorld w;
    frmSpec& spec = w.loaded(1);
    const int items = spec.lvOccu->itemCount();
    spec.lvOccu->setSelectedItem(spec.lvOccu->item(1));
    spec.txtNaim->setPlainText(u("Вал"));
    spec.txtPrim->setPlainText(u("прим."));
    spec.txtPartNumber->setText(u("АБВГ.715001.001"));
    spec.txtFileName->setText(u("A.ipt"));
    spec.optDeta->setChecked(true);
    spec.cboForWiring->addItem(u("АБВГ.468332.001Э3"));
    wid::StatusPanel* rec = spec.sbOccu->panel(QStringLiteral("rec"));
    rec->setText(u("2 / 2"));
    rec->setPicture(spec.ilOccu->picture(QStringLiteral("rec")));
    spec.sbOccu->panel(QStringLiteral("state"))->setText(u("Готово"));

    bool off = false;
    spec.ControlsEnabled(off);
    EXPECT_FALSE(spec.mnuFile->menuAction()->isEnabled());
    EXPECT_FALSE(spec.mnuTitle->isEnabled());
    EXPECT_FALSE(spec.fraOccu->isEnabled());
    EXPECT_FALSE(spec.tbOccu->isEnabled());
    EXPECT_TRUE(spec.txtNaim->toPlainText().isEmpty());
    EXPECT_TRUE(spec.txtPrim->toPlainText().isEmpty());
    EXPECT_TRUE(spec.txtPartNumber->text().isEmpty());
    EXPECT_TRUE(spec.txtFileName->text().isEmpty());
    EXPECT_FALSE(spec.optDeta->isChecked());
    EXPECT_EQ(spec.cboForWiring->count(), 0);
    EXPECT_EQ(spec.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(spec.lvOccu->itemCount(), items);
    EXPECT_EQ(spec.lvOccu->backColor(), QColor(Qt::white));
    EXPECT_TRUE(rec->text().isEmpty());
    EXPECT_FALSE(rec->hasPicture());
    EXPECT_TRUE(w.panel("state").isEmpty());

    // Switching on refills nothing; the counter's picture comes back only with a text.
    bool on = true;
    spec.ControlsEnabled(on);
    EXPECT_TRUE(spec.fraOccu->isEnabled());
    EXPECT_TRUE(spec.mnuFile->menuAction()->isEnabled());
    EXPECT_TRUE(spec.txtNaim->toPlainText().isEmpty());
    EXPECT_FALSE(rec->hasPicture());
    rec->setText(u("2 / 2"));
    spec.ControlsEnabled(on);
    EXPECT_EQ(rec->picture().toImage(), spec.ilOccu->picture(QStringLiteral("rec")).toImage());
}

TEST(SpecWindowOutput, AStopPressedWhileNothingRunsIsClearedByTheNextLoad)
{
    OutputWorld w;
    frmSpec& spec = w.loaded(3);
    spec.cmdStop_Click();
    EXPECT_TRUE(ctx().StopFlag);
    ctx().settings->SpecByDrawing = false;
    spec.LoadData(false);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(spec.tsVars->tabItemCount(), 3);
    EXPECT_GT(ctx().OccuArray.size(), 1u);
}

TEST(SpecWindowOutput, ThePointerOverStopIsTheArrow)
{
    OutputWorld w;
    frmSpec& spec = w.open();
    spec.mMousePointer = 11;
    spec.Form_MouseMove();
    EXPECT_EQ(spec.cursor().shape(), Qt::WaitCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    ASSERT_TRUE(spec.cmdStop->hasMouseTracking());
    QCoreApplication::sendEvent(spec.cmdStop, &move);
    EXPECT_EQ(spec.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(spec.mMousePointer, 11) << "the window's busy pointer stays for the next move";
}

TEST(SpecWindowOutput, APartActiveIsRefusedAloud)
{
    OutputWorld w;
    frmSpec& spec = w.open();
    w.activate(w.project.save(*CadWorld::part(1.0), QStringLiteral("Деталь.ipt")));
    spec.lvOccu->addItem(u("Вал"));
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->AsseUpdate = true;
    spec.sbOccu->panel(QStringLiteral("state"))->setText(u("Готово"));
    spec.Execute(1);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Должны быть активными чертеж или сборка"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    EXPECT_EQ(w.panel("state"), u("Готово"));
    EXPECT_FALSE(QFileInfo::exists(w.workbook()));
    expectOutputGivenBack(spec);
}

TEST(SpecWindowOutput, OnlyTheWorkbookWritesNothingIntoTheAssembly)
{
    OutputWorld w;
    frmSpec& spec = w.loaded(1);
    spec.markSpecChanged();
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = QStringLiteral("View");
    spec.Execute(1);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
    // the status names the file written
    EXPECT_EQ(w.panel("state"), u("Спецификация выведена: ") + w.workbook());
    EXPECT_TRUE(QFileInfo::exists(w.workbook()));
    EXPECT_EQ(w.opened, QStringList{w.workbook()});
    EXPECT_EQ(OutputWorld::fileBytes(w.files.first()), w.before);
    EXPECT_FALSE(spec.specChanged()) << "an output clears the changed mark";
    expectOutputGivenBack(spec);
}

TEST(SpecWindowOutput, NoOptionRestoresTheStatusAndCountsTheRecords)
{
    OutputWorld w;
    frmSpec& spec = w.loaded(1);
    spec.sbOccu->panel(QStringLiteral("state"))->setText(u("Готово"));
    std::int32_t included = 0;
    spec.RefreshCheckedItems(included);
    spec.Execute(1);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w.panel("state"), u("Готово"));
    EXPECT_EQ(w.panel("rec"),
              QStringLiteral("%1 / %2").arg(included).arg(spec.lvOccu->itemCount()));
    EXPECT_FALSE(QFileInfo::exists(w.workbook()));
    expectOutputGivenBack(spec);
}

TEST(SpecWindowOutput, RenamingSeveralExecutionsRefillsTheListAfterTheWriteBack)
{
    for (const int executions : {3, 1}) {
        OutputWorld w;
        frmSpec& spec = w.loaded(executions);
        const int items = spec.lvOccu->itemCount();
        ctx().execOptions->RenameOccurences = true;
        QList<int> during;
        QList<bool> stopShown;
        spec.Timer2->setInterval(0);
        QObject::connect(spec.Timer2, &QTimer::timeout, &spec, [&] {
            during << spec.lvOccu->itemCount();
            stopShown << spec.cmdStop->isVisibleTo(&spec);
            spec.Timer2->stop();
        });
        spec.Execute(1);
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
        ASSERT_FALSE(during.isEmpty()) << executions;
        EXPECT_EQ(during.first(), executions > 1 ? 0 : items) << executions;
        EXPECT_TRUE(stopShown.first()) << executions;
        EXPECT_EQ(spec.lvOccu->itemCount(), items) << executions;
        expectOutputGivenBack(spec);
    }
}

TEST(SpecWindowOutput, AStopDuringTheWriteBackSkipsTheDrawingAndTheWorkbook)
{
    OutputWorld w;
    frmSpec& spec = w.loaded(3);
    *ctx().execOptions = velto::ExecOptions{};
    ctx().execOptions->RenameOccurences = true;
    ctx().execOptions->PoziUpdate = true;
    ctx().execOptions->GetSpecification = true;
    wid::StatusPanel* rec = spec.sbOccu->panel(QStringLiteral("rec"));
    rec->setText(u("2 / 9"));
    rec->setPicture(spec.ilOccu->picture(QStringLiteral("rec")));
    const QImage picture = rec->picture().toImage();
    spec.Timer2->setInterval(0);
    QObject::connect(spec.Timer2, &QTimer::timeout, &spec, [&] {
        spec.cmdStop_Click();
        spec.Timer2->stop();
    });
    spec.Execute(1);
    ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w.messages.last().text, u("Остановлено пользователем"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    EXPECT_FALSE(ctx().StopFlag);
    EXPECT_EQ(rec->text(), u("2 / 9"));
    EXPECT_EQ(rec->picture().toImage(), picture);
    EXPECT_FALSE(QFileInfo::exists(w.workbook()));
    expectOutputGivenBack(spec);
}

TEST(SpecWindowOutput, TheLeaderNotesTaggedAreCounted)
{
    const struct {
        int selected;
        const char* text;
        wid::Icon icon;
    } cases[] = {
        {4, "Для простановки номеров позиций добавлено линий-выносок с полками — 4 шт.",
         wid::Icon::Information},
        {1, "Для простановки номеров позиций добавлено линий-выносок с полками — 1 шт.",
         wid::Icon::Information},
        {0, "Для простановки номеров позиций линий-выносок с полками не добавлено",
         wid::Icon::Exclamation},
    };
    for (const auto& c : cases) {
        OutputWorld w;
        frmSpec& spec = w.open();
        auto d = CadWorld::drawing(1);
        std::vector<cadm::SelectedObject> selection;
        for (int i = 1; i <= 4; ++i) {
            auto n = std::make_shared<cadm::DrawingNote>();
            n->type = cadm::kLeaderNoteObject;
            n->position = {10.0 * i, 5.0};
            n->text = n->formattedText = QStringLiteral("Выноска %1").arg(i);
            d->sheets[0]->drawingNotes.push_back(n);
            if (i <= c.selected)
                selection.push_back({QStringLiteral("note"), 1, QString::number(i)});
        }
        const QString file = w.project.save(*d, u("Узел СБ.idw"));
        w.start({file}, [&](cadm::Application& app) { app.selection = selection; });
        auto& ctxt = ctx();
        ctxt.Velto = std::make_shared<clsVelto>(*ctxt.settings, ctxt.ProgramFolder, ctxt.AttDoc,
                                                clsVelto::SessionAttach(ctxt.cadSession));
        ctxt.Velto->IsAIOpen(nullptr);
        spec.cmdAddItem_Click();
        ASSERT_EQ(w.messages.messages().size(), 1u) << c.selected;
        EXPECT_EQ(w.messages.last().text, u(c.text));
        EXPECT_EQ(w.messages.last().icon, c.icon);
        EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    }
}

namespace {

// What the window shows of its list, the execution tabs, the editor and both grids, line by
// line.
QStringList shownByWindow(const frmSpec& spec)
{
    QStringList shown;
    const wid::ListView& list = *spec.lvOccu;
    for (int i = 1; i <= list.itemCount(); ++i) {
        const wid::ListItem& item = *list.item(i);
        QStringList line = {item.text(),
                            item.iconKey(),
                            item.tag(),
                            item.toolTipText(),
                            item.checked() ? u("v") : u("-"),
                            item.bold() ? u("b") : u("-")};
        for (int c = 1; c < list.columnHeaderCount(); ++c)
            line << item.subItem(c);
        shown << line.join(u'|');
    }
    const wid::ListItem* selected = list.selectedItem();
    shown << u("selected ") + (selected ? selected->toolTipText() : QString());
    for (int c = 1; c <= 2 && c < list.columnHeaderCount(); ++c)
        shown << u("width ") + QString::number(list.columnWidthTwips(c));
    for (int t = 1; t <= spec.tsVars->tabItemCount(); ++t)
        shown << u("tab ") + spec.tsVars->pictureKey(t);
    shown << spec.txtPartNumber->text() << spec.txtNaim->toPlainText() << spec.txtFileName->text();
    // The previews: the selected row's component, its drawing, the assembly.
    for (const wid::PictureBox* box : {spec.picOccu, spec.picOccuDraw, spec.picTopSbor})
        shown << u("preview ") + box->tag();
    for (const wid::GridView* view : spec.fgSpec) {
        const wid::GridModel& g = *view->grid();
        for (int r = 0; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.cols(); ++c)
                cells << g.text(r, c);
            shown << cells.join(u'|');
        }
        shown << u("row ") + QString::number(view->row());
    }
    return shown;
}

} // namespace

// The window after an output with several executions shows what a fresh fill of its tab shows.
// Where the CAD work changed nothing the list's rows show, the rows stay as they are (they were
// made twice again, for thousands of rows); where it changed them, or the wiring filter the
// switch turns off, they are made again.
TEST(SpecWindowOutput, AfterTheWriteBackTheWindowShowsWhatAFreshFillShows)
{
    const struct {
        const char* what;
        std::function<void(frmSpec&)> before;
        bool kept;
    } cases[] = {
        {"nothing shown changed", [](frmSpec&) {}, true},
        {"a record renamed by the write-back",
         [](frmSpec&) { ctx().OccuArray[1]->LineNew = u("Новая"); }, false},
        {"the wiring filter on", [](frmSpec& spec) { spec.mbWiringFilter = true; }, false},
    };
    for (const auto& c : cases)
        for (const bool wiringDocument : {false, true}) {
            OutputWorld w;
            frmSpec& spec = w.loaded(3);
            // With a wiring document among the documents the tab's switch refills the wiring
            // choice, which fills the list, before its own fill.
            if (wiringDocument) {
                ctx().settings->DocsForWiring = u("Э3");
                velto::DokuArray documents = spec.arrDoku();
                const int d = documents.append();
                documents.at(velto::Doku::TdocId, d) = u("1");
                documents.at(velto::Doku::Base, d) = u("АБВГ.301100.000");
                documents.at(velto::Doku::DocCode, d) = u("Э3");
                spec.arrDoku(documents);
                // The write-back's timer that follows the execution on the tabs runs out before
                // the switch, as it does in use, so that the switch refills the wiring choice.
                spec.Timer2->setInterval(0);
                QObject::connect(spec.Timer2, &QTimer::timeout, &spec,
                                 [&spec] { spec.Timer2->stop(); });
            }
            spec.tsVars->selectTab(2);
            ctx().execOptions->AsseUpdate = true;
            c.before(spec);
            // A mark on the first row, which a row made again does not carry.
            spec.lvOccu->item(1)->setData(0, Qt::UserRole + 99, true);
            // The rows entering the list: the tab's switch fills it once for each fill, the
            // output's switch makes them once at most.
            int inserted = 0;
            const auto counting =
                QObject::connect(spec.lvOccu->model(), &QAbstractItemModel::rowsInserted,
                                 [&inserted](const QModelIndex&, int first, int last) {
                                     inserted += last - first + 1;
                                 });
            spec.Execute(1);
            const int insertedByOutput = std::exchange(inserted, 0);
            EXPECT_TRUE(w.messages.messages().empty())
                << w.messages.texts().join(u'|').toStdString();
            EXPECT_EQ(spec.tsVars->selectedIndex(), 2) << c.what;
            EXPECT_EQ(spec.lvOccu->item(1)->data(0, Qt::UserRole + 99).toBool(), c.kept)
                << c.what << wiringDocument;
            const QStringList afterOutput = shownByWindow(spec);
            spec.tsVars->selectTab(2); // the tab's switch: a fresh fill of the list
            EXPECT_EQ(afterOutput, shownByWindow(spec)) << c.what << wiringDocument;
            QObject::disconnect(counting);
            const int rows = spec.lvOccu->itemCount();
            EXPECT_EQ(inserted, (wiringDocument ? 2 : 1) * rows) << c.what << wiringDocument;
            EXPECT_EQ(insertedByOutput, c.kept ? 0 : rows) << c.what << wiringDocument;
            expectOutputGivenBack(spec);
        }
}

namespace {

// What the screen shows of the window at the end of each event pass, against the window drawn
// afresh at that moment: the passes at whose end they differ, and how many passes there were.
// The end of a pass is an event posted at its start below every other priority, so that it is
// served after the pass's layouts and paints.
class PassEnds : public QObject {
public:
    explicit PassEnds(QWidget* window) : m_window(window)
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] {
                    if (m_on) QCoreApplication::postEvent(this, new QEvent(endType()), INT_MIN);
                });
    }
    void stop() { m_on = false; }
    int passes = 0;
    QStringList differing;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != endType()) return QObject::event(e);
        if (!m_on) return true;
        ++passes;
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(m_window->winId())
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        const QImage fresh = m_window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (screen != fresh)
            differing << QStringLiteral("pass %1 (state \"%2\")")
                             .arg(passes)
                             .arg(m_window->findChild<wid::StatusPanel*>(u("Panel2"))->text());
        return true;
    }

private:
    static QEvent::Type endType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    QWidget* m_window;
    bool m_on = true;
};

} // namespace

// An output draws again only what it changes on the window (the list's rows it keeps are not
// drawn whole again, nor the window after the chosen row is shown): at the end of every event
// pass the screen shows exactly what the window drawn afresh shows, the editor refilled by the
// row the output chooses, each status text and the record counter included.
TEST(SpecWindowOutput, AtTheEndOfEachEventPassTheScreenShowsTheWindowAsItIs)
{
    const struct {
        const char* what;
        int executions;
        std::function<void(frmSpec&)> before;
    } cases[] = {
        {"several executions, the rows kept", 3, [](frmSpec&) {}},
        {"several executions, a record renamed by the write-back", 3,
         [](frmSpec&) { ctx().OccuArray[1]->LineNew = u("Новая"); }},
        {"one execution", 1, [](frmSpec&) {}},
        {"the list scrolled, a later row selected", 3,
         [](frmSpec& spec) {
             spec.lvOccu->resize(spec.lvOccu->width(), 40);
             spec.lvOccu->setSelectedItem(spec.lvOccu->item(spec.lvOccu->itemCount()));
             spec.lvOccu->scrollToItem(spec.lvOccu->item(spec.lvOccu->itemCount()));
         }},
    };
    for (const auto& c : cases) {
        OutputWorld w;
        frmSpec& spec = w.loaded(c.executions);
        if (c.executions > 1) spec.tsVars->selectTab(2);
        auto& o = *ctx().execOptions;
        o.AsseUpdate = true;
        o.GetSpecification = true;
        o.SpecificationFor = QStringLiteral("Print");
        const velto::Replacement<std::function<bool(const QString&, QString&)>> printer{
            ctx().printWorkbookFile, [](const QString&, QString&) { return true; }};
        c.before(spec);
        QCoreApplication::processEvents();
        ASSERT_TRUE(spec.isVisible()) << c.what;
        PassEnds ends(&spec);
        spec.Execute(1);
        ends.stop();
        EXPECT_TRUE(w.messages.messages().empty())
            << c.what << ": " << w.messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(w.panel("state").startsWith(u("Спецификация выведена"))) << c.what;
        EXPECT_GT(ends.passes, 5) << c.what;
        EXPECT_TRUE(ends.differing.isEmpty())
            << c.what << ": " << ends.differing.join(u", ").toStdString();
    }
}

// The chosen row of a fill is scrolled to the top of the list at once: the scroll to the last
// row that came first moved the list and drew it whole again for nothing, since a scroll to the
// top row sets the position whatever it was.
TEST(SpecWindowOutput, AFilledListScrollsToTheChosenRowAsAfterAScrollToTheLastRow)
{
    const struct {
        int rows, chosen, startRow, height;
        QAbstractItemView::ScrollMode mode;
    } cases[] = {
        {40, 1, 1, 120, QAbstractItemView::ScrollPerItem},
        {40, 1, 30, 120, QAbstractItemView::ScrollPerItem},
        {40, 17, 1, 120, QAbstractItemView::ScrollPerItem},
        {40, 38, 5, 120, QAbstractItemView::ScrollPerItem},
        {40, 40, 40, 120, QAbstractItemView::ScrollPerItem},
        {5, 3, 1, 400, QAbstractItemView::ScrollPerItem},
        {40, 1, 30, 120, QAbstractItemView::ScrollPerPixel},
        {40, 17, 1, 120, QAbstractItemView::ScrollPerPixel},
        {40, 38, 5, 120, QAbstractItemView::ScrollPerPixel},
        {40, 20, 20, 37, QAbstractItemView::ScrollPerPixel},
    };
    for (const auto& c : cases) {
        const auto scrolled = [&c](bool lastFirst) {
            wid::ListView list;
            for (const auto& [text, width] : {std::pair(u("Тип"), 600), std::pair(u("Поз."), 600),
                                              std::pair(u("Наименование"), 6000)}) {
                wid::ListColumn column;
                column.text = text;
                column.widthTwips = width;
                list.addColumn(column);
            }
            QList<wid::ListView::NewRow> rows;
            for (int r = 1; r <= c.rows; ++r) {
                wid::ListView::NewRow row;
                row.text = QString::number(r);
                row.subItems = QStringList{QString::number(r), u("Деталь %1").arg(r)};
                rows << row;
            }
            list.appendRows(rows);
            list.setVerticalScrollMode(c.mode);
            list.resize(160, c.height);
            list.show();
            QCoreApplication::processEvents();
            list.scrollToItem(list.item(c.startRow));
            list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
            wid::ListItem* item = list.item(c.chosen);
            if (lastFirst) list.scrollToItem(list.item(list.itemCount()));
            list.scrollToItem(item, QAbstractItemView::PositionAtTop);
            return std::pair(list.verticalScrollBar()->value(),
                             list.horizontalScrollBar()->value());
        };
        EXPECT_EQ(scrolled(false), scrolled(true))
            << c.rows << " rows, row " << c.chosen << " from " << c.startRow << ", " << c.height;
    }
}
