// The title-block editor's start-up, its menus and the reading of the active document.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TriStateCheck.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/title/TitleChangeRules.h"
#include "ui/title/TitleFields.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/TitleWindowRules.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// ---- Menus and toolbar -----------------------------------------------------------------------

void frmTitle1::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [](QMenu* m, const char* name, const QString& caption,
                   const QKeySequence& keys = QKeySequence()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    auto separator = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QLatin1String(name));
    };
    // An entry of the menu bar itself, without a submenu.
    auto barEntry = [bar](const char* name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };

    QMenu* mnuFile = menu("mnuFile", QStringLiteral("&Файл"));
    connect(item(mnuFile, "mnuFileLoad", QStringLiteral("&Загрузить"),
                 QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &frmTitle1::mnuFileLoad_Click);
    separator(mnuFile, "mnuFileSepa0");
    connect(
        item(mnuFile, "mnuFileInput", QStringLiteral("&Ввод"), QKeySequence(Qt::CTRL | Qt::Key_I)),
        &QAction::triggered, this, &frmTitle1::cmdInput_Click);
    connect(item(mnuFile, "mnuFileInputExit", QStringLiteral("Вв&од и выход"),
                 QKeySequence(Qt::CTRL | Qt::Key_J)),
            &QAction::triggered, this, &frmTitle1::cmdExit_Click);
    separator(mnuFile, "mnuFileSepa2");
    connect(item(mnuFile, "mnuFileExit", QStringLiteral("В&ыход")), &QAction::triggered, this,
            &frmTitle1::mnuFileExit_Click);

    QMenu* mnuView = menu("mnuView", QStringLiteral("&Вид"));
    item(mnuView, "mnuViewFields", QStringLiteral("&Доп. графы"))->setCheckable(true);
    separator(mnuView, "mnuViewSepa");
    QAction* wtop = item(mnuView, "mnuViewWtop", QStringLiteral("&Поверх всех окон"),
                         QKeySequence(Qt::CTRL | Qt::Key_W));
    wtop->setCheckable(true);
    // The handler turns the check mark over itself.
    connect(wtop, &QAction::triggered, this, [this, wtop] {
        wtop->setChecked(!wtop->isChecked());
        mnuViewWtop_Click();
    });
    separator(mnuView, "mnuViewSepa1");
    connect(item(mnuView, "mnuViewUpdate", QStringLiteral("&Обновить"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &frmTitle1::mnuViewUpdate_Click);

    barEntry("mnuRegistrar", QStringLiteral("&Регистратор"));
    barEntry("mnuEco", QStringLiteral("&ИИ"));

    QMenu* mnuSett = menu("mnuSett", QStringLiteral("&Настройки"));
    item(mnuSett, "mnuSettDefu", QStringLiteral("&Текст по умолчанию"),
         QKeySequence(Qt::CTRL | Qt::Key_B))
        ->setCheckable(true);
    item(mnuSett, "mnuSettOpt", QStringLiteral("&Параметры..."),
         QKeySequence(Qt::CTRL | Qt::Key_O));

    QMenu* mnuHelp = menu("mnuHelp", QStringLiteral("&?"));
    item(mnuHelp, "mnuHelpManual", QStringLiteral("&Руководство пользователя"),
         QKeySequence(Qt::Key_F1));
    separator(mnuHelp, "mnuHelpSepa");
    item(mnuHelp, "mnuHelpAbout", QStringLiteral("О &программе..."),
         QKeySequence(Qt::CTRL | Qt::Key_A));

    mnuMcad = menu("mnuMcad", QStringLiteral("&MCAD"));
    const std::pair<const char*, const char*> tools[] = {
        {"mnuSpec", "frmSpec"}, {"mnuFrame", "frmFrame"}, {"mnuTT", "frmTT"},
        {"mnuSyms", "frmSS"},   {"mnuFind", "frmFind"},
    };
    const QString captions[] = {QStringLiteral("&Специф.") + QString(10, QLatin1Char(' ')),
                                QStringLiteral("&Рамка"), QStringLiteral("&ТТ"),
                                QStringLiteral("С&имволы"), QStringLiteral("&Поиск")};
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_R),
        QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::CTRL | Qt::Key_Y),
        QKeySequence(Qt::CTRL | Qt::Key_F)};
    for (size_t i = 0; i < std::size(tools); ++i) {
        QAction* a = item(mnuMcad, tools[i].first, captions[i], keys[i]);
        const QString target = QString::fromLatin1(tools[i].second);
        connect(a, &QAction::triggered, this, [this, target] { velto::SwitchForm(target, this); });
    }
}

namespace {

// A toolbar picture by the button's key: the style's own where it has one, else a sign.
QPixmap titleToolbarPicture(const QString& key, QIcon::Mode mode, bool hot)
{
    QPixmap pm(16, 16);
    pm.fill(hot ? QColor(255, 255, 210) : QColor(Qt::transparent));
    QPainter p(&pm);
    if (key == QLatin1String("wtop") || key == QLatin1String("help")) {
        const QStyle::StandardPixmap sp = key == QLatin1String("wtop")
                                              ? QStyle::SP_TitleBarShadeButton
                                              : QStyle::SP_MessageBoxInformation;
        p.drawPixmap(0, 0, QApplication::style()->standardIcon(sp).pixmap(16, 16, mode));
    } else {
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(mode == QIcon::Disabled ? QColor(150, 150, 150) : QColor(30, 30, 120));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("…"));
    }
    return pm;
}

} // namespace

void frmTitle1::buildToolbar()
{
    const struct {
        wid::ImageList** list;
        const char* name;
        QIcon::Mode mode;
        bool hot;
    } lists[] = {{&ilTbrIco, "ilTbrIco", QIcon::Normal, false},
                 {&dilTbrIco, "dilTbrIco", QIcon::Disabled, false},
                 {&hilTbrIco, "hilTbrIco", QIcon::Active, true}};
    for (const auto& l : lists) {
        *l.list = new wid::ImageList(this);
        (*l.list)->setObjectName(QLatin1String(l.name));
        for (const char* key : {"wtop", "sett", "help"})
            (*l.list)->add(QLatin1String(key),
                           titleToolbarPicture(QLatin1String(key), l.mode, l.hot));
    }
    m_toolbar->addButton(QStringLiteral("wtop"), QStringLiteral("Поверх всех окон   Ctrl+W"));
    m_toolbar->addSeparator()->setObjectName(QStringLiteral("sepa4"));
    m_toolbar->addButton(QStringLiteral("sett"), QStringLiteral("Параметры   Ctrl+O"));
    m_toolbar->addButton(QStringLiteral("help"), QStringLiteral("О программе   Ctrl+A"));
    // The pictures from the start: a button without one would show its key until the first
    // activation read the drawing.
    m_toolbar->setImageLists(ilTbrIco, hilTbrIco);
    connect(m_toolbar, &wid::Toolbar::buttonClick, this, &frmTitle1::tbSp_ButtonClick);
}

QAction* frmTitle1::action(const QString& name) const
{
    auto* a = findChild<QAction*>(name);
    if (!a) throw rt::Error(QStringLiteral("Нет пункта меню %1").arg(name));
    return a;
}

void frmTitle1::mnuViewWtop_Click()
{
    QAction* wtop = action(QStringLiteral("mnuViewWtop"));
    wtop->setChecked(!wtop->isChecked());
    const bool on = wtop->isChecked();
    m_toolbar->setValue(QStringLiteral("wtop"), on ? 1 : 0);
    velto::SetFormTopMost(this, on);
}

void frmTitle1::mnuFileLoad_Click()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    if (c.AttDoc) c.AttDoc->Clear();
    Form_Load();
    Form_Activate(true);
}

void frmTitle1::mnuViewUpdate_Click()
{
    Form_Activate(true);
}

void frmTitle1::mnuFileExit_Click()
{
    Unload();
}

// ---- Start-up --------------------------------------------------------------------------------

void frmTitle1::Form_Load()
{
    velto::Context& c = velto::ctx();
    const velto::Settings& s = *c.settings;
    FormLoading = true;
    SpecCaption = QString(512, QLatin1Char(' '));
    // Over the specification when the specification window itself is loaded and shown.
    const velto::Form* spec = velto::LoadedForm(QStringLiteral("frmSpec"));
    c.OpenedFromSpec = spec && spec->isVisible();
    const bool fromSpec = c.OpenedFromSpec;

    setWindowTitle(velto::FormCaption(QStringLiteral("Основная надпись")));
    QWidget* firm = m_controls.widget(QStringLiteral("txtFirm"));
    QWidget* logo = m_controls.widget(QStringLiteral("imgLogo"));
    logo->setGeometry(firm->geometry());
    LogoAddOrDelete();
    m_status->showDatabase(c.DbFileName, c.DbFilePath);
    for (const char* picker : {"icMates", "cmdMates"})
        m_controls.widget(QString::fromLatin1(picker))->hide();
    auto* save = m_controls.as<QCheckBox>(QStringLiteral("chkSaveFile"));
    save->setVisible(!fromSpec);
    save->setChecked(s.SaveFile);

    mnuMcad->setTitle(velto::CadMenuCaption());
    velto::SetCadMenusEnabled(action(QStringLiteral("mnuSpec")), action(QStringLiteral("mnuSyms")),
                              nullptr, action(QStringLiteral("mnuFind")), nullptr);

    // The kind of the active document, found anew at every load.
    long appVer = 0;
    const std::shared_ptr<clsVelto> v = c.Velto;
    const velto::TitleDocKinds kinds = velto::TitleDocKindsOf(
        [&] {
            QString path;
            return v && v->IsPartDoc(path, appVer);
        },
        [&] {
            QString path;
            return v && v->IsAsseDoc(path, appVer);
        },
        [&] {
            QString path;
            clsVelto::Doc drawing;
            long sheets = 0, active = 0;
            return v && v->IsDrawDoc(path, appVer, drawing, sheets, active, nullptr);
        });
    c.ActiveIsPart = kinds.part;
    c.ActiveIsAssembly = kinds.assembly;
    c.ActiveDocIsDrawing = kinds.drawing;
    c.ModelIsPart = false;
    c.ModelIsAssembly = false;
    if (v) {
        try {
            QString name, model, pnum, desc, custOboz, custNaim, blank, blankPnum, blankDesc,
                blankOboz, blankNaim;
            clsVelto::Doc doc;
            v->ComponentAI(name, c.ModelIsPart, c.ModelIsAssembly, model, pnum, desc, custOboz,
                           custNaim, blank, blankPnum, blankDesc, blankOboz, blankNaim, doc);
        } catch (const std::exception&) {
            c.ModelIsPart = false; // no model found counts as neither kind
            c.ModelIsAssembly = false;
        }
    }
    for (const char* picker : {"icMates", "cmdMates"})
        m_controls.widget(QString::fromLatin1(picker))->setVisible(c.ModelIsPart);

    // Menus and toolbar: the external programs only when they lie in the program folder.
    action(QStringLiteral("mnuRegistrar"))
        ->setVisible(QFileInfo::exists(c.ProgramFolder + QStringLiteral("\\Registrar.exe")) ||
                     QFileInfo::exists(c.ProgramFolder + QStringLiteral("/Registrar.exe")));
    action(QStringLiteral("mnuEco"))
        ->setVisible(QFileInfo::exists(c.ProgramFolder + QStringLiteral("\\eco.exe")) ||
                     QFileInfo::exists(c.ProgramFolder + QStringLiteral("/eco.exe")));
    action(QStringLiteral("mnuViewSepa"))->setVisible(!fromSpec);
    action(QStringLiteral("mnuViewWtop"))->setVisible(!fromSpec);
    m_toolbar->setButtonVisible(QStringLiteral("wtop"), !fromSpec);
    action(QStringLiteral("sepa4"))->setVisible(!fromSpec);
    mnuMcad->menuAction()->setVisible(!fromSpec);

    ApplyTitleLayout(fromSpec);

    const std::pair<const char*, const QString*> renew[] = {
        {"chkProj", &s.RenewProject},  {"chkIzmd", &s.RenewIzmeDate}, {"chkDesd", &s.RenewDesiDate},
        {"chkChed", &s.RenewChecDate}, {"chkTcod", &s.RenewTconDate}, {"chkAddd", &s.RenewAddfDate},
        {"chkNcod", &s.RenewNconDate}, {"chkAppd", &s.RenewApprDate},
    };
    for (const auto& [box, setting] : renew)
        check(QString::fromLatin1(box))
            ->setValue(qstrcmp(box, "chkProj") == 0 ? velto::TitleRenewBoxValue(*setting)
                                                    : velto::DateBoxValueOfSetting(*setting));

    // The suggestion buttons sit on the window just above the designation box.
    const int frameTop = m_controls.widget(QStringLiteral("fraTitle1"))->y();
    QWidget* first = m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), 0);
    QWidget* second = m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), 1);
    const int obozTop = m_controls.widget(QStringLiteral("lblOboz"))->y();
    first->move(first->x(), obozTop + frameTop - first->height());
    second->move(second->x(), first->y());

    for (const char* hidden : {"cboFloat", "scrNumb", "chkSpB", "cboVarsCount"})
        m_controls.widget(QString::fromLatin1(hidden))->hide();
    for (const char* disabled : {"chkSpB", "cboVarsCount"})
        m_controls.widget(QString::fromLatin1(disabled))->setEnabled(false);
    m_status->panel(1)->setText(QString());
    ViewOfForm(3, FormLoading);
    ShowParamMarks(fromSpec);
    floatListPark();
    m_readYet = false;
    m_readDocument.clear();
    FormLoading = false;
}

void frmTitle1::AccoCustFieldsVisible()
{
    const velto::Settings& s = *velto::ctx().settings;
    for (const QString& cell : velto::TitleAccountFieldCells())
        m_controls.widget(cell)->setVisible(s.AccountFields);
    if (!s.AccountFields)
        for (const QString& box : velto::TitleAccountTextBoxes())
            textBox(box)->setText(QString());
    for (const QString& box : velto::TitleCustomerTextBoxes()) {
        textBox(box)->setVisible(s.CustomFields);
        if (!s.CustomFields) textBox(box)->setText(QString());
    }
}

// ---- Reading the active document -------------------------------------------------------------

clsVelto::TitleEditorLink frmTitle1::EditorLink()
{
    velto::Context& c = velto::ctx();
    clsVelto::TitleEditorLink link;
    link.window = this;
    link.setCaption = [this](const QString& caption) { setWindowTitle(caption); };
    link.AccoCustFieldsVisible = [this] { AccoCustFieldsVisible(); };
    link.setMassForeColor = [this](quint32 bgr) {
        textBox(QStringLiteral("txtMass"))->setForeColor(bgr);
    };
    link.OpenedFromSpec = c.OpenedFromSpec;
    link.ActiveIsDrawing = c.ActiveDocIsDrawing;
    link.ModelIsPart = c.ModelIsPart;
    link.MatesVisible = m_controls.widget(QStringLiteral("icMates"))->isVisible();
    link.FillMaterialsCombo = [this](const clsVelto::TextTable& names,
                                     const clsVelto::TextTable& dens, const QString& current) {
        FillMaterialsCombo(names, dens, current);
    };
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    const std::shared_ptr<clsVelto> cad = c.Velto;
    link.AttribsFromDOCUS = [db, cad](clsAttDoc& rec, const QString& source) {
        if (!db) return;
        // A drawing read without a project index shows the CAD system's active project in its
        // place, and "Ввод" stores its model's row under that index: the row is looked up under
        // it, or the reading would never find what was stored.
        const bool byModel = source.compare(QLatin1String("FILEAI"), Qt::CaseInsensitive) == 0 &&
                             rec.aProj().isEmpty() && cad;
        if (byModel) rec.aProj(cad->ActiveProject());
        if (db->AttribsFromDOCUS(rec, source) != 1 && byModel) rec.aProj(QString());
    };
    link.MateAIByObozMate = [db](const QString& mate, QString& dens) {
        return db ? db->MateAIByObozMate(mate, dens) : QString();
    };
    link.specWorkbookFile = mSpecLink.workbookFile;
    return link;
}

bool frmTitle1::event(QEvent* e)
{
    const bool handled = velto::Form::event(e);
    // The drawing is read once the window shows, whether or not the desktop activates it then;
    // an activation later reads only another document.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
    return handled;
}

void frmTitle1::Form_Activate(bool onDemand)
{
    if (!isVisible() || m_activationDepth > 0) return;
    velto::Context& c = velto::ctx();
    m_toolbar->setImageLists(ilTbrIco, hilTbrIco);
    FormReading = true;
    if (c.DialogClosed) {
        // Back from a modal dialog: the fields keep what the user typed. An editor that has not
        // read yet holds nothing typed: a flag left by another window's dialog is spent unused.
        c.DialogClosed = false;
        if (m_readYet) {
            FormReading = false;
            return;
        }
    }
    const QString active = c.Velto ? c.Velto->ActiveDocumentName() : QString();
    if (!onDemand &&
        !velto::TitleActivationReads(m_readYet, m_readDocument, active, c.OpenedFromSpec)) {
        FormReading = false;
        return;
    }
    // Another document starts from an empty record, as a reload does: what it does not give
    // must not stay from the document read before. Over the specification the record holds
    // what the specification window read for its own title.
    if (!c.OpenedFromSpec && (!m_readYet || m_readDocument != active) && c.AttDoc)
        c.AttDoc->Clear();
    // The document counts as read from here: a failure's message box brings the window
    // back without another reading.
    m_readYet = true;
    m_readDocument = active;
    ++m_activationDepth;
    try {
        readActiveDocument();
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("Form_Activate"), e, velto::FailureBox::Plain);
    }
    --m_activationDepth;
    FormReading = false;
    sayOverLongFields();
    if (isVisible()) activateWindow();
}

void frmTitle1::sayOverLongFields()
{
    QStringList captions;
    for (const velto::TitleFieldRow& row : velto::TitleFieldRows())
        if (auto* box = qobject_cast<wid::TextBox*>(velto::TitleFieldControl(*this, row.index));
            box && box->overLong())
            captions << QString::fromUtf8(row.caption);
    const QString said = velto::OverLongFieldsText(captions);
    if (!said.isEmpty()) velto::AppMsgBox(said, 64); // information, OK
}

void frmTitle1::readActiveDocument()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    const wid::WaitCursor wait;
    QCoreApplication::processEvents();
    wid::RedrawFreeze freeze(this);
    FrequentMates = true;
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    clsAttDoc& rec = *c.AttDoc;
    bool rowRead = false; // the document's stored row read whole
    if (c.Velto) {
        clsVelto::TitleEditorLink link = EditorLink();
        link.AttribsFromDOCUS = [read = link.AttribsFromDOCUS, &rowRead](clsAttDoc& r,
                                                                         const QString& source) {
            rowRead = true;
            read(r, source);
        };
        c.Velto->TitleForAip(link, projDir(), pj(), ModelDescription, PartMates, PartMatesSorted,
                             m_status);
    }
    m_controls.widget(QStringLiteral("chkTitPage"))->show();
    m_controls.widget(QStringLiteral("cmdTitPage"))->show();
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    if (db) {
        clsDesiDocDB::ConnBracket conn(*db);
        if (conn) {
            // A drawing read from its title block has its title page in its stored row only:
            // without it the editor would show no title page and the next "Ввод" would empty
            // what the row holds.
            if (!c.OpenedFromSpec && c.ActiveDocIsDrawing && !rowRead) db->TitlePageFromDOCUS(rec);
            readCatalogueLists();
            db->AttribsGetByDefault(rec, c.ComputerName);
        }
    }
    // The fields show the record just read even without the database: keeping the previous
    // document's fields would let "Ввод" write them into this one.
    velto::AttribsToForm(*this, rec, c.TitleBlockName);
    setDocFile(rec.aFile());
    DocDisplayName = velto::TitleDocDisplayName(rec.aFile());
    CommandToObozVisible();
}
