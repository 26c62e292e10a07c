// Loading the active assembly into the specification window: the document check, the tabs of
// the executions, the documents entry of the assembly drawing, the caption, the stop during
// the reading, and the window given back on every path.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/AssemblyFixture.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "support/QtText.h"
#include "ui/specification/SpecWindowRules.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The window with the program's CAD wrapper on the world's session.
struct LoadWorld : SpecWorld {
    Project project{*this};

    LoadWorld()
    {
        auto& c = ctx();
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
    }
    void attach()
    {
        auto& c = ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
    }
    QString part(const QString& rel)
    {
        auto d = CadWorld::part(10.0);
        return project.save(*d, rel);
    }
    // Three executions of one base designation, each its own assembly of parts; the
    // executions table filled as the load dialog fills it, after the window's load.
    void threeExecutions()
    {
        open();
        const QString a = part(QStringLiteral("A.ipt"));
        const QString b = part(QStringLiteral("B.ipt"));
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(3);
        const QStringList numbers = {QString(), QStringLiteral("01"), QStringLiteral("02")};
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            const QString file = project.save(*assemblyOf({occurrence(QStringLiteral("А:1"), a),
                                                           occurrence(QStringLiteral("Б:1"), b)}),
                                              QStringLiteral("Узел%1.iam").arg(i));
            files << file;
            e.at(velto::ExecAssemblyPath, i) = file;
            e.at(velto::ExecNumber, i) = numbers.at(i);
            e.at(velto::ExecBaseOboz, i) = QStringLiteral("АБВГ.301100.000");
            e.at(velto::ExecProjIndex, i) = QStringLiteral("К%1").arg(i);
            e.at(velto::ExecMass, i) = QStringLiteral("1,5");
        }
        project.start({files.first()});
        attach();
    }
};

void expectGivenBack(frmSpec& spec)
{
    EXPECT_TRUE(spec.mnuFile->menuAction()->isEnabled());
    EXPECT_TRUE(spec.txtNaim->isEnabled());
    EXPECT_EQ(spec.mMousePointer, 0);
    EXPECT_FALSE(spec.cmdStop->isVisibleTo(&spec));
}

} // namespace

TEST(SpecWindowLoad, PartActiveChangesNothing)
{
    LoadWorld w;
    const QString p = w.part(QStringLiteral("Деталь.ipt"));
    w.project.start({p});
    w.attach();
    frmSpec& spec = w.open();
    const QString caption = spec.windowTitle();
    spec.LoadData(false);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Это не сборочная единица и не ее чертеж"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    EXPECT_EQ(spec.windowTitle(), caption);
    EXPECT_EQ(spec.tsVars->tabItemCount(), 0);
    EXPECT_EQ(spec.mMousePointer, 0);
}

TEST(SpecWindowLoad, ThreeExecutionsGiveThreeTabsAndTheAssemblyDrawingEntry)
{
    LoadWorld w;
    w.threeExecutions();
    frmSpec& spec = *w.window;
    spec.PROJ(QString());
    spec.arrKomt(spec.arrKomt()); // a change before the load
    spec.mnuViewWtop_Click();     // on top: the reading puts it aside and brings it back
    // The reading lets events through; on a busy machine the 10 ms tick would come before the
    // checks below, so the timer is given an interval it cannot reach here.
    spec.Timer2->setInterval(std::chrono::hours(1));
    spec.LoadData(false);
    EXPECT_TRUE(spec.mnuViewWtop->isChecked());
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(spec.isVisible());

    ASSERT_EQ(spec.tsVars->tabItemCount(), 3);
    EXPECT_EQ(spec.tsVars->caption(1), QStringLiteral("К0"));
    EXPECT_EQ(spec.tsVars->pictureKey(1), QStringLiteral("headsbor"));
    EXPECT_EQ(spec.tsVars->pictureKey(2), QStringLiteral("headsbordis"));
    EXPECT_EQ(spec.tsVars->pictureKey(3), QStringLiteral("headsbordis"));
    EXPECT_TRUE(spec.cmdApply[2]->isEnabled());
    EXPECT_TRUE(spec.mnuOccuApplyIsp->isEnabled());

    // No database: the kind fields of the assembly drawing take their fixed values.
    const velto::DokuArray docs = spec.arrDoku();
    EXPECT_EQ(docs.at(velto::Doku::DocCode, 0), QStringLiteral("СБ"));
    EXPECT_EQ(docs.at(velto::Doku::Base, 0), QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(docs.at(velto::Doku::Suffix, 0), QStringLiteral("00"));
    EXPECT_EQ(docs.at(velto::Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));
    for (const auto& [field, want] : {std::pair{velto::Doku::TdocId, "2"},
                                      {velto::Doku::Group, "1"},
                                      {velto::Doku::Numb, "000"},
                                      {velto::Doku::Weight, "1,1"}})
        EXPECT_EQ(docs.at(field, 0), QString::fromUtf8(want)) << field;

    // An empty project name ends the project part after the dash.
    EXPECT_EQ(spec.windowTitle(),
              velto::ProgramTitle() + QStringLiteral(" Спецификация   [Проект — [Спецификация —"));
    EXPECT_EQ(spec.mAsseMass, QStringLiteral("1,5 кг"));
    EXPECT_EQ(spec.txtTopSbor->text(), QStringLiteral("Узел0.iam"));
    EXPECT_GT(ctx().OccuArray.size(), 1u);
    EXPECT_FALSE(spec.specChanged()) << "a load starts without changes";
    expectGivenBack(spec);

    // The reader left the tab timer running. A completed reading hands back the index after
    // its last execution, so the tick after the load finds no such tab: the selection stays
    // and the timer stops.
    EXPECT_TRUE(spec.Timer2->isActive());
    EXPECT_EQ(spec.mVarIndex, 3);
    const int selected = spec.tsVars->selectedIndex();
    spec.Timer2_Timer();
    EXPECT_FALSE(spec.Timer2->isActive());
    EXPECT_EQ(spec.tsVars->selectedIndex(), selected);
}

TEST(SpecWindowLoad, TheTabTimerFollowsTheExecutionBeingRead)
{
    LoadWorld w;
    w.threeExecutions();
    frmSpec& spec = *w.window;
    // The reader starts the timer for each execution; each first tick selects the tab of the
    // execution then being read and stops the timer until the next one.
    spec.Timer2->setInterval(0);
    QList<int> ticks;
    QObject::connect(spec.Timer2, &QTimer::timeout, &spec,
                     [&] { ticks << spec.tsVars->selectedIndex(); });
    spec.LoadData(false);
    EXPECT_EQ(ticks, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(spec.Timer2->isActive());
    EXPECT_FALSE(spec.mbTabSelect);
}

TEST(SpecWindowLoad, AFailureGivesTheWindowBackBeforeItsMessage)
{
    LoadWorld w;
    frmSpec& spec = w.open();
    const QString missing = w.project.path(QStringLiteral("Нет.ipt"));
    const QString asse = w.project.save(*assemblyOf({occurrence(QStringLiteral("Нет:1"), missing)}),
                                        QStringLiteral("Узел.iam"));
    velto::TheExecutions().at(velto::ExecAssemblyPath, 0) = asse;
    w.project.start({asse});
    w.attach();
    spec.mnuViewWtop_Click();
    spec.Timer2->setInterval(std::chrono::hours(1));

    // The reading's report of the file it could not open fails, and nothing below the load
    // catches that: the load's own handler does.
    struct Seen {
        wid::Message message;
        bool givenBack;
    };
    std::vector<Seen> seen;
    velto::Replacement<std::shared_ptr<wid::MessageService>> failing(
        ctx().messages, std::make_shared<wid::ResponderMessages>([&](const wid::Message& m) {
            seen.push_back({m, spec.txtNaim->isEnabled() && spec.mMousePointer == 0 &&
                                   !spec.cmdStop->isVisibleTo(&spec)});
            if (m.text.startsWith(QStringLiteral("Не удалось прочитать файлы")))
                throw rt::Error(QStringLiteral("Окно сообщения не открылось"));
            return wid::DefaultResult(m);
        }));
    spec.LoadData(false);

    ASSERT_EQ(seen.size(), 2u);
    const wid::Message& last = seen.back().message;
    EXPECT_EQ(last.text, QStringLiteral("LoadData: Окно сообщения не открылось"));
    EXPECT_EQ(last.icon, wid::Icon::None);
    EXPECT_EQ(last.buttons, wid::Buttons::OK);
    EXPECT_EQ(last.title, ctx().AppTitle);
    EXPECT_TRUE(seen.back().givenBack) << "the window is given back before the message";
    EXPECT_TRUE(spec.mnuViewWtop->isChecked()) << "the CAD window's bracket is closed too";
    expectGivenBack(spec);
}

TEST(SpecWindowLoad, OneExecutionLeavesApplyToAllOff)
{
    LoadWorld w;
    w.threeExecutions();
    velto::TheExecutions().resize(1);
    frmSpec& spec = *w.window;
    spec.LoadData(false);
    EXPECT_EQ(spec.tsVars->tabItemCount(), 1);
    EXPECT_FALSE(spec.mnuViewWtop->isChecked()) << "not on top before, not on top after";
    EXPECT_FALSE(spec.cmdApply[2]->isEnabled());
    EXPECT_FALSE(spec.mnuOccuApplyIsp->isEnabled());
}

TEST(SpecWindowLoad, StopDuringTheReadingEmptiesTheExecutions)
{
    LoadWorld w;
    w.threeExecutions();
    frmSpec& spec = *w.window;
    // The user presses Stop while the reader shows the first execution.
    spec.Timer2->setInterval(0);
    QObject::connect(spec.Timer2, &QTimer::timeout, &spec, [&spec] { spec.cmdStop_Click(); });
    spec.LoadData(false);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Остановлено пользователем"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(velto::TheExecutions().count(), 1);
    EXPECT_EQ(velto::TheExecutions().at(velto::ExecAssemblyPath, 0), QString());
    EXPECT_EQ(ctx().OccuArray.size(), 1u);
    EXPECT_TRUE(spec.cmdAddItem->isVisibleTo(&spec));
    EXPECT_FALSE(ctx().StopFlag);
    EXPECT_EQ(spec.sbOccu->panel(QStringLiteral("state"))->text(),
              velto::specification::StartStatusText());
    expectGivenBack(spec);
}

TEST(SpecWindowLoad, RefreshNeedsALoadedList)
{
    LoadWorld w;
    const QString p = w.part(QStringLiteral("Деталь.ipt"));
    w.project.start({p});
    w.attach();
    frmSpec& spec = w.open();
    spec.mnuViewRefresh_Click();
    EXPECT_TRUE(w.messages.messages().empty()) << "an empty list loads nothing";
}

TEST(SpecWindowLoad, TheWindowIsNotClosedWhileTheLoadWorksOnIt)
{
    LoadWorld w;
    w.threeExecutions();
    frmSpec& spec = *w.window;
    // The user closes the window through its title bar while the assembly is read.
    spec.Timer2->setInterval(0);
    bool closed = true;
    QObject::connect(spec.Timer2, &QTimer::timeout, &spec, [&] { closed = spec.close(); });
    spec.LoadData(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.window.isNull());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(spec.isLoaded());
    EXPECT_EQ(spec.tsVars->tabItemCount(), 3);
    EXPECT_GT(ctx().OccuArray.size(), 1u);
    // Once the load has ended the window closes as always.
    EXPECT_TRUE(spec.close());
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSpec")));
}
