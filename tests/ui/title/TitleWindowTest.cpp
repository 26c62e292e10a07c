// The title-block editor's start-up and its reading of the active document, driven on the
// window offscreen.

#include "ui/title/TitleWindowRules.h"

#include "TitleEditorWorld.h"
#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "ui/title/TitleFields.h"
#include "ui/title/TitleLayout.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace velto;

namespace {

bool shownInWindow(QWidget* w)
{
    return !w->isHidden();
}

// Calls back at each activation of the window it watches, before the window sees it.
class ActivationWatch : public QObject {
public:
    explicit ActivationWatch(std::function<void()> seen) : m_seen(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) m_seen();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_seen;
};

} // namespace

TEST(TitleWindowRules, DocumentKindsStopAtTheFirstYesAndAFailureIsNo)
{
    struct Case {
        int part, assembly, drawing; // 1 yes, 0 no, -1 the query fails
        TitleDocKinds kinds;
        int asked; // how many queries ran
    } cases[] = {
        {1, 1, 1, {true, false, false}, 1},   {0, 1, 1, {false, true, false}, 2},
        {0, 0, 1, {false, false, true}, 3},   {0, 0, 0, {}, 3},
        {-1, -1, 1, {false, false, true}, 3}, {0, 0, -1, {}, 3},
    };
    for (const Case& c : cases) {
        int asked = 0;
        auto query = [&asked](int answer) {
            return [&asked, answer] {
                ++asked;
                if (answer < 0) throw std::runtime_error("no CAD");
                return answer == 1;
            };
        };
        EXPECT_EQ(TitleDocKindsOf(query(c.part), query(c.assembly), query(c.drawing)), c.kinds)
            << c.part << c.assembly << c.drawing;
        EXPECT_EQ(asked, c.asked) << c.part << c.assembly << c.drawing;
    }
}

TEST(TitleWindowRules, RenewBoxesDisplayNamesAndWhenAnActivationReads)
{
    EXPECT_EQ(TitleRenewBoxValue(u("1")), 1);
    for (const char* off : {"0", "", "2", " 1"})
        EXPECT_EQ(TitleRenewBoxValue(u(off)), 0) << off;

    const std::pair<const char*, const char*> names[] = {
        {"", "(пусто)"},
        {"АБВГ.301100.001 Корпус.idw", "АБВГ.301100.001 Корпус"},
        {"АБВГ.301100.001", "АБВГ.301100"}, // only the text from the last point is cut
        {"Корпус", "Корпус"},
        {"C:/Мои документы/Проект/АБВГ.301100.001 Корпус.idw", "АБВГ.301100.001 Корпус"},
        {"C:\\Проект.1\\Вал", "Вал"},
    };
    for (const auto& [file, shown] : names)
        EXPECT_EQ(TitleDocDisplayName(u(file)), u(shown)) << file;

    const QString a = u("C:/Проект/Вал.idw");
    const QString b = u("C:/Проект/Корпус.idw");
    struct Case {
        bool readYet;
        QString shown, active;
        bool fromSpec, reads;
    } cases[] = {
        {false, {}, a, false, true}, {true, a, a, false, false},  {true, a, b, false, true},
        {true, a, {}, false, true},  {false, {}, {}, true, true}, {true, {}, b, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleActivationReads(c.readYet, c.shown, c.active, c.fromSpec), c.reads)
            << c.readYet << " " << c.shown.toStdString() << " " << c.active.toStdString();
}

TEST(TitleWindow, OnlyTheShownSpecificationWindowMakesItsEditor)
{
    TitleEditorWorld t;
    Form spec(QStringLiteral("frmSpec"));
    spec.Load();
    spec.hide();
    // A visible window naming the program and "Спецификация" is not the specification window:
    // the editor's own caption over "… Спецификация.idw" is such a window.
    Form other(QStringLiteral("frmOther"));
    other.Load();
    other.setWindowTitle(ProgramTitle() + u(" Inventor - [АБВГ.301100.000 Спецификация.idw]"));
    other.show();
    frmTitle1& f = t.load();
    EXPECT_FALSE(ctx().OpenedFromSpec);
    EXPECT_TRUE(shownInWindow(f.textBox(QStringLiteral("txtMate"))));
    EXPECT_TRUE(shownInWindow(f.controls().widget(QStringLiteral("chkSaveFile"))));

    spec.show();
    f.mnuFileLoad_Click();
    EXPECT_TRUE(ctx().OpenedFromSpec);
    for (const QString& cell : DrawingOnlyCells())
        EXPECT_FALSE(shownInWindow(f.controls().widget(cell))) << cell.toStdString();
    EXPECT_FALSE(shownInWindow(f.controls().widget(QStringLiteral("chkSaveFile"))));
    EXPECT_FALSE(f.action(QStringLiteral("mnuViewWtop"))->isVisible());
    EXPECT_FALSE(f.action(QStringLiteral("mnuViewSepa"))->isVisible());
    EXPECT_FALSE(f.action(QStringLiteral("mnuMcad"))->isVisible());
    EXPECT_FALSE(f.toolbar()->isButtonVisible(QStringLiteral("wtop")));
    for (int i = 0; i < TitleFieldCount; ++i)
        EXPECT_FALSE(shownInWindow(f.controls().as<QWidget>(QStringLiteral("picToParam"), i)));
    // A second load over the specification gives the same positions.
    const CellTwips lite = f.cellRect(QStringLiteral("lblLite"));
    f.mnuFileLoad_Click();
    EXPECT_EQ(f.cellRect(QStringLiteral("lblLite")), lite);
}

TEST(TitleWindow, APartActiveIsNeitherAssemblyNorDrawingAndAPartModelShowsTheMaterialPicker)
{
    TitleEditorWorld t;
    const QString assembly = t.demo("АБВГ.301100.000 СБ Привод.idw");
    const QString body = t.demo("АБВГ.731112.001 Корпус.idw");
    t.start({assembly, body, t.demo("АБВГ.715111.001 Вал.ipt")});
    t.activate(t.demo("АБВГ.715111.001 Вал.ipt"));
    Context& c = ctx();
    c.ActiveDocIsDrawing = true; // an earlier load found a drawing
    c.ActiveIsAssembly = true;
    frmTitle1& f = t.load();
    EXPECT_TRUE(c.ActiveIsPart);
    EXPECT_FALSE(c.ActiveIsAssembly);
    EXPECT_FALSE(c.ActiveDocIsDrawing);
    auto picker = [&f] {
        const bool combo = shownInWindow(f.controls().widget(QStringLiteral("icMates")));
        EXPECT_EQ(shownInWindow(f.controls().widget(QStringLiteral("cmdMates"))), combo);
        return combo;
    };

    // The drawing of a part: its model is a part, the material picker shows.
    t.activate(body);
    f.mnuFileLoad_Click();
    EXPECT_FALSE(c.ActiveIsPart);
    EXPECT_TRUE(c.ActiveDocIsDrawing);
    EXPECT_TRUE(c.ModelIsPart);
    EXPECT_FALSE(c.ModelIsAssembly);
    EXPECT_TRUE(picker());

    // The assembly drawing: its model is an assembly, the picker hides.
    t.activate(assembly);
    f.mnuFileLoad_Click();
    EXPECT_TRUE(c.ActiveDocIsDrawing);
    EXPECT_FALSE(c.ModelIsPart);
    EXPECT_TRUE(c.ModelIsAssembly);
    EXPECT_FALSE(picker());
}

TEST(TitleWindow, LoadTakesTheSettingsAndTheProgramFolderAsTheyAre)
{
    TitleEditorWorld t;
    Settings& s = *ctx().settings;
    s.RenewIzmeDate = u("1");
    s.RenewDesiDate = u("0");
    s.RenewApprDate = u("1");
    s.SaveFile = true;
    ctx().DbFileName = u("BAZA.db");
    ctx().DbFilePath = u("C:/Базы/BAZA.db");
    frmTitle1& f = t.load();
    EXPECT_EQ(f.check(QStringLiteral("chkIzmd"))->Value(), 1);
    EXPECT_EQ(f.check(QStringLiteral("chkDesd"))->Value(), 0);
    EXPECT_EQ(f.check(QStringLiteral("chkAppd"))->Value(), 1);
    EXPECT_EQ(f.check(QStringLiteral("chkChed"))->Value(), 0);
    EXPECT_EQ(s.RenewIzmeDate, u("1")) << "nothing written back at load";
    EXPECT_FALSE(f.FormLoading);
    EXPECT_EQ(f.SpecCaption, QString(512, QLatin1Char(' ')));
    EXPECT_TRUE(f.controls().as<QCheckBox>(QStringLiteral("chkSaveFile"))->isChecked());
    EXPECT_EQ(f.statusBar()->panel(wid::StatusBar::databaseKey())->text(), u("BAZA.db"));
    EXPECT_EQ(f.statusBar()->panel(1)->text(), QString());

    // The external programs are looked for at load only.
    EXPECT_FALSE(f.action(QStringLiteral("mnuRegistrar"))->isVisible());
    EXPECT_FALSE(f.action(QStringLiteral("mnuEco"))->isVisible());
    QFile registrar(ctx().ProgramFolder + u("/Registrar.exe"));
    ASSERT_TRUE(registrar.open(QIODevice::WriteOnly));
    registrar.close();
    EXPECT_FALSE(f.action(QStringLiteral("mnuRegistrar"))->isVisible());
    f.mnuFileLoad_Click();
    EXPECT_TRUE(f.action(QStringLiteral("mnuRegistrar"))->isVisible());
    EXPECT_FALSE(f.action(QStringLiteral("mnuEco"))->isVisible());

    // The suggestion buttons stand on the window just above the designation box.
    QWidget* frame = f.controls().widget(QStringLiteral("fraTitle1"));
    QWidget* oboz = f.controls().widget(QStringLiteral("lblOboz"));
    QWidget* b0 = f.controls().as<QWidget>(QStringLiteral("cmdToObozNaim"), 0);
    QWidget* b1 = f.controls().as<QWidget>(QStringLiteral("cmdToObozNaim"), 1);
    EXPECT_EQ(b0->y() + b0->height(), frame->y() + oboz->y());
    EXPECT_EQ(b1->y(), b0->y());
}

TEST(TitleWindow, HiddenAccountingAndCustomerFieldsAreEmptied)
{
    TitleEditorWorld t;
    Settings& s = *ctx().settings;
    frmTitle1& f = t.load();
    const QStringList boxes = TitleAccountTextBoxes() + TitleCustomerTextBoxes();
    auto fill = [&] {
        for (const QString& b : boxes + QStringList{QStringLiteral("txtSpra")})
            f.textBox(b)->setText(u("Знач"));
    };
    s.AccountFields = true;
    s.CustomFields = true;
    fill();
    f.AccoCustFieldsVisible();
    for (const QString& b : boxes) {
        EXPECT_TRUE(shownInWindow(f.textBox(b))) << b.toStdString();
        EXPECT_EQ(f.textBox(b)->Text(), u("Знач"));
    }
    s.AccountFields = false;
    s.CustomFields = false;
    f.AccoCustFieldsVisible();
    for (const QString& cell : TitleAccountFieldCells())
        EXPECT_FALSE(shownInWindow(f.controls().widget(cell))) << cell.toStdString();
    for (const QString& b : boxes) {
        EXPECT_FALSE(shownInWindow(f.textBox(b))) << b.toStdString();
        EXPECT_EQ(f.textBox(b)->Text(), QString()) << b.toStdString();
    }
    EXPECT_TRUE(shownInWindow(f.textBox(QStringLiteral("txtSpra"))));
    EXPECT_EQ(f.textBox(QStringLiteral("txtSpra"))->Text(), u("Знач"));
}

TEST(TitleWindow, ReadingKeepsTheEditsOfTheSameDocumentAndReadsAnotherOne)
{
    TitleEditorWorld t;
    t.withDatabase();
    const QString body = t.demo("АБВГ.731112.001 Корпус.idw");
    const QString assembly = t.demo("АБВГ.301100.000 СБ Привод.idw");
    t.start({body, assembly});
    frmTitle1& f = t.show();
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(t.text("txtFirm").trimmed(), u("ООО «Приводмаш»")) << "the middle of three lines";
    EXPECT_EQ(f.DocDisplayName, u("АБВГ.301100.000 СБ Привод"));
    EXPECT_FALSE(f.NaimList.isEmpty()) << "the catalogue lists are read";
    EXPECT_FALSE(f.FormReading);

    // Back on the same drawing: what the user typed stays.
    f.textBox(QStringLiteral("txtNaim"))->setText(u("Привод ленточный"));
    f.Form_Activate();
    EXPECT_EQ(t.text("txtNaim"), u("Привод ленточный"));
    // Back from a modal dialog: nothing read, the flag cleared.
    t.activate(body);
    ctx().DialogClosed = true;
    f.Form_Activate();
    EXPECT_FALSE(ctx().DialogClosed);
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    // Another drawing is read.
    f.Form_Activate();
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.731112.001"));
    EXPECT_EQ(f.DocDisplayName, u("АБВГ.731112.001 Корпус"));
    // F5 reads on demand, the typed text gives way to the document's.
    f.textBox(QStringLiteral("txtNaim"))->setText(u("Другое"));
    f.mnuViewUpdate_Click();
    EXPECT_NE(t.text("txtNaim"), u("Другое"));
}

TEST(TitleWindow, WithoutTheDatabaseTheFieldsStillShowTheDocumentRead)
{
    TitleEditorWorld t;
    const QString body = t.demo("АБВГ.731112.001 Корпус.idw");
    const QString assembly = t.demo("АБВГ.301100.000 СБ Привод.idw");
    t.start({body, assembly});
    frmTitle1& f = t.show();
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    f.NaimList = {u("Корпус")};
    t.activate(body);
    f.Form_Activate();
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.731112.001"))
        << "the previous document's fields would be written into this one";
    EXPECT_EQ(f.NaimList.items(), QStringList{u("Корпус")}) << "the lists keep what they held";
}

TEST(TitleWindow, AFailedReadingIsShownWithTheWindowAndPointerGivenBack)
{
    TitleEditorWorld t;
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    frmTitle1& f = t.load();
    ASSERT_TRUE(ctx().ActiveDocIsDrawing);
    // The drawing is closed after the load: the reading finds no active document.
    auto app = ctx().Velto->AipApp();
    app->Close(app->ActiveDocument());
    t.w.messages.clear();
    t.show();
    ASSERT_EQ(t.w.messages.texts().size(), 1);
    EXPECT_TRUE(t.w.messages.texts().front().startsWith(u("Form_Activate: ")))
        << t.w.messages.texts().front().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(f.FormReading);
    // The window's own activation after the message reads nothing again.
    f.Form_Activate();
    EXPECT_EQ(t.w.messages.texts().size(), 1);
}

// Shown by a desktop that does not activate it, the editor showed «ОЖИДАЕМ...» and empty fields
// until it was clicked; once it had read the drawing, and again after «Ввод», its caption was the
// CAD application's. It reads the drawing as it shows, and keeps its own caption, naming the
// drawing.
TEST(TitleWindow, ShownWithoutAnActivationItReadsTheDrawingAndKeepsItsCaption)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    ctx().settings->SaveFile = false;
    ctx().Velto->AipApp()->caption = u("Autodesk Inventor Professional 2010");
    frmTitle1& f = t.load();
    // What the fields held when the window was first activated, before it reacted.
    QString atActivation = u("<no activation>");
    ActivationWatch watch([&] {
        if (atActivation == u("<no activation>")) atActivation = t.text("txtOboz");
    });
    f.installEventFilter(&watch);
    f.setAttribute(Qt::WA_ShowWithoutActivating);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(atActivation, u("АБВГ.301100.000 СБ")) << "read as it showed";
    EXPECT_EQ(t.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_FALSE(t.text("txtNaim").contains(u("ОЖИДАЕМ")));
    const QString caption = FormCaption(u("Основная надпись - [АБВГ.301100.000 СБ Привод.idw]"));
    EXPECT_EQ(f.windowTitle(), caption);
    f.cmdInput_Click();
    EXPECT_TRUE(f.InputWent()) << t.w.messages.texts().join('|').toStdString();
    EXPECT_EQ(f.windowTitle(), caption);
}

// Until the drawing was read the toolbar showed its buttons' keys «wtop», «sett», «help» as
// text: it takes its pictures when it is made, before the window first activates.
TEST(TitleWindow, TheToolbarShowsItsPicturesBeforeTheDrawingIsRead)
{
    TitleEditorWorld t;
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    QPointer<frmTitle1> f = new frmTitle1;
    f->Load();
    for (const char* key : {"wtop", "sett", "help"}) {
        QToolButton* b = f->toolbar()->button(QString::fromLatin1(key));
        EXPECT_FALSE(b->icon().isNull()) << key;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << key;
    }
    delete f.data();
}

TEST(TitleWindow, TheToolbarTakesItsPicturesAndAClickOnTheFreeAreaGreysTheLabels)
{
    TitleEditorWorld t;
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    frmTitle1& f = t.show();
    for (wid::ImageList* list : {f.ilTbrIco, f.dilTbrIco, f.hilTbrIco})
        EXPECT_EQ(list->keys(), QStringList({u("wtop"), u("sett"), u("help")}));
    for (const char* key : {"wtop", "sett", "help"})
        EXPECT_FALSE(f.toolbar()->button(QString::fromLatin1(key))->icon().isNull()) << key;

    wid::Label* job1 = f.label(QStringLiteral("lblJob1"));
    f.LabelColor(job1, nullptr, true);
    ASSERT_EQ(job1->ForeColor(), 0x000000u);
    // The window's own area, left of the material picker above the title cells.
    QTest::mouseClick(f.centralWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(job1->ForeColor(), 0x808080u);
    EXPECT_EQ(f.label(QStringLiteral("lblProj"))->ForeColor(), 0x808080u);
}
