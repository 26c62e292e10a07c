// The find-and-replace window driven as a user drives it, on drawings of the running CAD
// session and on the demo drawing, offscreen.

#include "cad/CadWorld.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/frmEnd.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "ui/tools/frmFind.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using velto::ctx;

namespace {

struct FindWorld : CadWorld {
    QPointer<frmFind> window;

    ~FindWorld()
    {
        if (window) delete window.data();
        velto::DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmFind& show()
    {
        attachProgram();
        window = new frmFind;
        window->Load();
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }
    std::shared_ptr<cadm::Document> active() const
    {
        return ctx().cadSession->Running()->ActiveDocument();
    }
    static void type(QComboBox* box, const QString& text) { box->setEditText(text); }
};

// Two parts lists on the first of three sheets, one hit in each of two cells of the first.
std::shared_ptr<cadm::Document> listsDrawing()
{
    auto d = CadWorld::drawing(3);
    auto list = std::make_shared<cadm::PartsList>();
    list->columnTitles = {QStringLiteral("ПОЗ."), QStringLiteral("НАИМЕНОВАНИЕ")};
    list->rows.push_back({{QStringLiteral("1"), QStringLiteral("Болт М6")}, {}, {}});
    list->rows.push_back({{QStringLiteral("2"), QStringLiteral("Гайка М6")}, {}, {}});
    d->sheets[0]->partsLists.push_back(list);
    return d;
}

} // namespace

TEST(FindWindow, EnablingSheetsAndPlacesAsTheUserChangesThem)
{
    FindWorld w;
    w.start({w.save(*listsDrawing(), QStringLiteral("Чертеж.idw"))});
    frmFind& f = w.show();
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Найти и заменить")));
    EXPECT_TRUE(f.mnuViewWtop->isChecked());
    EXPECT_EQ(f.lblCurr->text(), QStringLiteral("1"));
    EXPECT_EQ(f.lblAll->text(), QStringLiteral("1, 2, 3"));
    EXPECT_TRUE(f.optSheets[1]->isEnabled());
    EXPECT_FALSE(f.txtSheets->isEnabled());
    // The whole-word box, which no run reads, is not shown; the letter case stands in its row.
    EXPECT_TRUE(f.chkWholeWord->isHidden());
    EXPECT_EQ(f.chkLetterCase->geometry().top(), velto::TwipsToPixels(330));
    for (QPushButton* b : f.cmdStart)
        EXPECT_FALSE(b->isEnabled());

    // Blanks only in the search text leave both buttons off; blanks in the replacement leave
    // the replace button off.
    f.chkFindIn[0]->click();
    FindWorld::type(f.cbFind[0], QStringLiteral("   "));
    FindWorld::type(f.cbFind[1], QStringLiteral("План"));
    EXPECT_FALSE(f.cmdStart[1]->isEnabled());
    EXPECT_FALSE(f.cmdStart[3]->isEnabled());
    FindWorld::type(f.cbFind[0], QStringLiteral("Лист"));
    FindWorld::type(f.cbFind[1], QStringLiteral("  "));
    EXPECT_TRUE(f.cmdStart[1]->isEnabled());
    EXPECT_FALSE(f.cmdStart[3]->isEnabled());
    f.cmdChange->click();
    EXPECT_EQ(f.cbFind[0]->currentText(), QStringLiteral("  "));
    EXPECT_EQ(f.cbFind[1]->currentText(), QStringLiteral("Лист"));
    f.cmdChange->click();

    // A table kind enables its parts unchecked; unchecking it clears and disables them.
    EXPECT_FALSE(f.chkFindIn[11]->isEnabled());
    f.chkFindIn[10]->click();
    for (int k = 11; k <= 13; ++k) {
        EXPECT_TRUE(f.chkFindIn[size_t(k)]->isEnabled()) << k;
        EXPECT_FALSE(f.chkFindIn[size_t(k)]->isChecked()) << k;
    }
    f.chkFindIn[12]->click();
    f.chkFindIn[10]->click();
    EXPECT_FALSE(f.chkFindIn[12]->isChecked());
    EXPECT_FALSE(f.chkFindIn[12]->isEnabled());

    // Every place checked one by one turns "all objects" from grey to checked.
    EXPECT_EQ(f.chkAll->checkState(), Qt::PartiallyChecked);
    for (int k = 0; k < velto::find::kPlaces; ++k)
        if (!f.chkFindIn[size_t(k)]->isChecked()) f.chkFindIn[size_t(k)]->click();
    EXPECT_EQ(f.chkAll->checkState(), Qt::Checked);
    EXPECT_TRUE(f.chkSelDim->isEnabled());
    f.chkFindIn[4]->click();
    EXPECT_EQ(f.chkAll->checkState(), Qt::PartiallyChecked);
    f.chkAll->click(); // from grey: all of them
    EXPECT_EQ(f.chkAll->checkState(), Qt::Checked);
    EXPECT_TRUE(f.chkFindIn[4]->isChecked());
    f.chkAll->click();
    EXPECT_EQ(f.chkAll->checkState(), Qt::Unchecked);
    EXPECT_FALSE(f.chkFindIn[0]->isChecked());
    EXPECT_FALSE(f.cmdStart[1]->isEnabled());
    EXPECT_FALSE(f.chkSelDim->isEnabled());

    // Selection mode disables the places; all sheets clears it and enables them again.
    f.chkOnlySelected->click();
    EXPECT_FALSE(f.chkAll->isEnabled());
    EXPECT_FALSE(f.chkFindIn[0]->isEnabled());
    EXPECT_TRUE(f.cmdStart[1]->isEnabled());
    f.optSheets[1]->click();
    EXPECT_FALSE(f.chkOnlySelected->isChecked());
    EXPECT_FALSE(f.chkOnlySelected->isEnabled());
    EXPECT_TRUE(f.chkFindIn[0]->isEnabled());
    EXPECT_FALSE(f.chkFindIn[11]->isEnabled());

    // A sheet list turns red when it is no list; a run with it ends without a message.
    f.optSheets[2]->click();
    EXPECT_TRUE(f.txtSheets->isEnabled());
    f.chkFindIn[0]->click();
    for (const char* text : {"0", "3-0", "a", "1,", ""}) {
        f.txtSheets->setText(QString::fromUtf8(text));
        EXPECT_EQ(f.txtSheets->palette().color(QPalette::Text), QColor(255, 0, 0)) << text;
        f.cmdStart[1]->click();
        EXPECT_TRUE(f.lblReport->text().isEmpty()) << text;
    }
    f.txtSheets->setText(QStringLiteral("3-2"));
    EXPECT_NE(f.txtSheets->palette().color(QPalette::Text), QColor(255, 0, 0));
    f.cmdStart[1]->click();
    EXPECT_EQ(f.lblReport->text(), QStringLiteral("Найдено    2"));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
}

TEST(FindWindow, OneSheetLeavesOnlyTheActiveSheet)
{
    FindWorld w;
    w.start({w.save(*CadWorld::drawing(1), QStringLiteral("Чертеж.idw"))});
    frmFind& f = w.show();
    EXPECT_TRUE(f.optSheets[0]->isChecked());
    EXPECT_FALSE(f.optSheets[1]->isEnabled());
    EXPECT_FALSE(f.optSheets[2]->isEnabled());
}

// A replace over one parts list with two hits: the label, then the report with its lines.
TEST(FindWindow, AReplaceRunShowsItsTotalsAndTheReport)
{
    FindWorld w;
    w.start({w.save(*listsDrawing(), QStringLiteral("Чертеж.idw"))});
    frmFind& f = w.show();
    FindWorld::type(f.cbFind[0], QStringLiteral("  М6 "));
    FindWorld::type(f.cbFind[1], QStringLiteral(" М8"));
    f.chkFindIn[10]->click();
    f.chkFindIn[13]->click();
    f.chkReport->click();
    w.messages.answer(wid::mb::ResOK);
    f.cmdStart[3]->click();
    EXPECT_EQ(f.lblReport->text(), QStringLiteral("Найдено    2\nЗаменено  2"));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    const wid::Message& report = w.messages.last();
    EXPECT_EQ(report.title, QStringLiteral("Найдено и заменено"));
    const QStringList lines = report.text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Найти: \tМ6")); // trimmed before the run
    EXPECT_EQ(lines[6], QStringLiteral("Текущий лист 1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Parts Lists \t      2\t      2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    содержание\t      2\t      2")));
    EXPECT_EQ(lines.back(), QStringLiteral("В с е г о :  \t      2\t      2"));
    EXPECT_EQ(w.active()->sheets[0]->partsLists[0]->rows[1].cells[1], QStringLiteral("Гайка М8"));
    EXPECT_EQ(f.cmdExit->text(), QStringLiteral("Выход"));
    EXPECT_TRUE(f.fraPlace->isEnabled());
}

// "СТОП" ends the run at the next object, keeps the counts and asks "Прервано пользователем.".
TEST(FindWindow, StopEndsTheRunAndKeepsTheCounts)
{
    FindWorld w;
    auto d = CadWorld::drawingWithNotes(2, 2, QStringLiteral("Примечание"));
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    frmFind& f = w.show();
    FindWorld::type(f.cbFind[0], QStringLiteral("Примечание"));
    f.chkFindIn[5]->click();
    f.optSheets[1]->click();
    // The stop button pressed while the run shows its first text of the second sheet.
    ctx().Velto->setFindProgressHook([&](const QString& t) {
        if (t.contains(QStringLiteral("Лист:2"))) {
            EXPECT_EQ(f.cmdExit->text(), QStringLiteral("СТОП"));
            EXPECT_FALSE(f.fraPlace->isEnabled());
            f.cmdExit->click();
        }
    });
    w.messages.answer(wid::mb::ResYes);
    f.cmdStart[1]->click();
    EXPECT_EQ(f.lblReport->text(), QStringLiteral("Найдено    2"));
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Прервано пользователем.")});
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::YesNo);
    EXPECT_EQ(f.cmdExit->text(), QStringLiteral("Выход"));
    EXPECT_TRUE(f.isVisible());
}

// Selection mode with an empty entry: the count of entries of no known type.
TEST(FindWindow, EmptySelectionEntriesAreCounted)
{
    FindWorld w;
    w.start({w.save(*listsDrawing(), QStringLiteral("Чертеж.idw"))}, [](cadm::Application& app) {
        app.selection = {{QStringLiteral("partsList"), 1, QStringLiteral("1")},
                         {QString(), 0, QString()}};
    });
    frmFind& f = w.show();
    FindWorld::type(f.cbFind[0], QStringLiteral("М6"));
    f.chkOnlySelected->click();
    f.chkReport->click();
    f.cmdStart[1]->click();
    ASSERT_EQ(w.messages.texts().size(), 2);
    EXPECT_EQ(w.messages.texts()[0],
              QStringLiteral("Количество не определенных типов объектов - 1"));
    EXPECT_EQ(w.messages.messages()[0].icon, wid::Icon::Exclamation);
    // The report lists the selected list's kind and its three parts though none was chosen.
    const QStringList lines = w.messages.texts()[1].split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Parts Lists \t      2\t      0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    название\t      0\t      0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Имена листов \t      -\t      -")));
}

// "-ft" on the demo drawing: a title-block text replaced, the report answered, the window
// closed and the program ended by the watchdog.
TEST(FindWindow, OnTheDemoDrawingATitleBlockTextIsReplaced)
{
    FindWorld w;
    const QString demo = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
    QDir source(demo);
    QDirIterator files(demo, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = w.path(QStringLiteral("demo/") + source.relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    const QString session = w.path(QStringLiteral("demo/session.json"));
    QJsonObject s = QJsonDocument::fromJson(testing_support::readFile(session)).object();
    s[QStringLiteral("activeDocument")] = QStringLiteral("Привод/АБВГ.301100.000 СБ Привод.idw");
    testing_support::writeFile(session, QJsonDocument(s).toJson());
    qputenv("VELTO_CAD_SESSION", session.toUtf8());

    frmFind& f = w.show();
    const auto drawing = w.active();
    ASSERT_TRUE(drawing && drawing->isDrawing());
    const auto& sheet = *drawing->sheets[size_t(drawing->activeSheet)];
    ASSERT_TRUE(sheet.titleBlock);
    ASSERT_FALSE(sheet.titleBlock->promptStrings.isEmpty());
    // The first prompted text of the title block that is not empty.
    QString shown;
    for (const QString& t : sheet.titleBlock->promptStrings)
        if (!t.trimmed().isEmpty()) {
            shown = t.trimmed();
            break;
        }
    ASSERT_FALSE(shown.isEmpty());
    FindWorld::type(f.cbFind[0], shown);
    FindWorld::type(f.cbFind[1], QStringLiteral("Заменено"));
    f.chkFindIn[9]->click();
    f.chkReport->click();
    w.messages.answer(wid::mb::ResOK);
    f.cmdStart[3]->click();
    ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(w.messages.last().title, QStringLiteral("Найдено и заменено"));
    EXPECT_TRUE(sheet.titleBlock->promptStrings.join(QLatin1Char('|'))
                    .contains(QStringLiteral("Заменено")));
    EXPECT_TRUE(f.lblReport->text().startsWith(QStringLiteral("Найдено    ")));
    EXPECT_FALSE(f.lblReport->text().endsWith(QStringLiteral("Заменено  0")));
    EXPECT_TRUE(drawing->dirty);

    int exitCode = -1;
    velto::Replacement<velto::ProgramEnd> end(ctx().programEnd, [&](int code) { exitCode = code; });
    auto* watchdog = new frmEnd;
    watchdog->Load();
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window.isNull());
    watchdog->tmrEnd_Timer();
    EXPECT_EQ(exitCode, 0);
}

// Closing the window during a run stops the run, shows the report (asked for, as the run was
// interrupted) and unloads the watchdog, which ends the program.
TEST(FindWindow, ClosingDuringARunStopsItReportsAndEndsTheProgram)
{
    FindWorld w;
    auto d = CadWorld::drawingWithNotes(2, 1, QStringLiteral("Примечание"));
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    frmFind& f = w.show();
    FindWorld::type(f.cbFind[0], QStringLiteral("Примечание"));
    f.chkFindIn[5]->click();
    f.optSheets[1]->click();
    int exitCode = -1;
    velto::Replacement<velto::ProgramEnd> end(ctx().programEnd, [&](int code) { exitCode = code; });
    auto* watchdog = new frmEnd;
    watchdog->Load();
    bool closedWhileRunning = false;
    ctx().Velto->setFindProgressHook([&](const QString& t) {
        if (t.contains(QStringLiteral("Лист:2")) && !closedWhileRunning) {
            closedWhileRunning = true;
            f.close();
            EXPECT_TRUE(w.window) << "the window stays until the run has unwound";
        }
    });
    w.messages.answer(wid::mb::ResYes); // "Показать отчет?"
    w.messages.answer(wid::mb::ResOK);
    f.cmdStart[1]->click();
    EXPECT_TRUE(closedWhileRunning);
    ASSERT_EQ(w.messages.texts().size(), 2);
    EXPECT_EQ(w.messages.texts()[0],
              QStringLiteral("Прервано пользователем.\r\n\r\nПоказать отчет?"));
    EXPECT_TRUE(w.messages.texts()[1].contains(QStringLiteral("Линии-выноски \t      1\t      0")));
    EXPECT_EQ(exitCode, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window.isNull());
}

// "&Поверх всех окон" toggles the window's top-most state; a host-menu switch during a run
// stops the run first and then goes to the other window.
TEST(FindWindow, OnTopToggleAndASwitchDuringARun)
{
    FindWorld w;
    w.start({w.save(*CadWorld::drawingWithNotes(2, 1, QStringLiteral("Примечание")),
                    QStringLiteral("Чертеж.idw"))});
    velto::RegisterForm(QStringLiteral("frmTT"),
                        [] { return new velto::Form(QStringLiteral("frmTT")); });
    frmFind& f = w.show();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f.mnuViewWtop->trigger();
    EXPECT_FALSE(f.mnuViewWtop->isChecked());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f.mnuViewWtop->trigger();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    FindWorld::type(f.cbFind[0], QStringLiteral("Примечание"));
    f.chkFindIn[5]->click();
    f.optSheets[1]->click();
    QAction* toTT = f.findChild<QAction*>(QStringLiteral("mnuTT"));
    ASSERT_TRUE(toTT);
    bool switchedDuringRun = false;
    ctx().Velto->setFindProgressHook([&](const QString& t) {
        if (t.contains(QStringLiteral("Лист:2")) && !switchedDuringRun) {
            switchedDuringRun = true;
            toTT->trigger();
            EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmTT")));
        }
    });
    w.messages.answer(wid::mb::ResNo);
    f.cmdStart[1]->click();
    EXPECT_TRUE(switchedDuringRun);
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Прервано пользователем.")});
    EXPECT_EQ(f.lblReport->text(), QStringLiteral("Найдено    1"));
    EXPECT_TRUE(velto::LoadedForm(QStringLiteral("frmTT")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window.isNull());
}
