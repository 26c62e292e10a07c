// The find-and-replace window: its controls and menus, the places and sheets chosen, one run handed
// to the CAD wrapper and its report.

#include "ui/tools/frmFind.h"
#include "ui/tools/ToolWindows.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/SystemCalls.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace fr = velto::find;
using velto::ctx;
using wid::ControlKind;

namespace {

constexpr int kFindWidth = 8790;
constexpr int kFindHeight = 7080;
constexpr int kPlaceRow = 255;

// The window's layout in twips: the texts and the swap button, the two option frames, the
// places with the sheets, the start buttons with the exit button and the totals.
const std::vector<wid::ControlRow>& findLayout()
{
    using K = ControlKind;
    static const std::vector<wid::ControlRow> rows = [] {
        std::vector<wid::ControlRow> r = {
            {"lblFind", -1, K::Label, "На&йти:", {}, 120, 150, 1200, 255},
            {"cbFind", 0, K::Combo, {}, {}, 1320, 90, 4860, 315},
            {"lblReplace", -1, K::Label, "З&аменить на:", {}, 120, 555, 1200, 255},
            {"cbFind", 1, K::Combo, {}, {}, 1320, 495, 4860, 315},
            {"cmdChange", -1, K::Button, "<-->", {}, 6270, 285, 630, 330, "Поменять местами"},
            {"fraParam", -1, K::Frame, "Параметры поиска: ", {}, 120, 930, 2760, 930},
            {"chkWholeWord", -1, K::CheckBox, "Тол&ько слово целиком", "fraParam", 150, 330, 2520,
             255},
            // No run reads the whole-word box: it stays hidden, and the letter case takes its row.
            {"chkLetterCase", -1, K::CheckBox, "&Учитывать регистр", "fraParam", 150, 330, 2520,
             255},
            {"fraOptions", -1, K::Frame, "Опции поиска: ", {}, 3000, 930, 3900, 930},
            {"chkReport", -1, K::CheckBox, "Показать от&чет", "fraOptions", 150, 330, 3660, 255},
            {"chkSelDim", -1, K::CheckBox, "Выделить размеры, правленые вручную", "fraOptions", 150,
             600, 3660, 255},
            {"fraPlace", -1, K::Frame, "Место поиска: ", {}, 120, 1950, 6780, 5010},
            {"chkAll", -1, K::CheckBox, "Все об&ъекты", "fraPlace", 150, 360, 3000, 255},
            {"chkOnlySelected", -1, K::CheckBox, "В&ыделенные объекты чертежа", "fraPlace", 3390,
             360, 3300, 255},
        };
        // Places 0 to 9 down the left column, the table kinds with their parts (indented)
        // down the right one.
        for (int k = 0; k < 10; ++k)
            r.emplace_back("chkFindIn", k, K::CheckBox, fr::PlaceCaption(k), "fraPlace", 150,
                           690 + k * kPlaceRow, 3180, 255);
        for (int k = 10; k < fr::kPlaces; ++k) {
            const bool part = !fr::IsTableKind(k);
            r.emplace_back("chkFindIn", k, K::CheckBox, fr::PlaceCaption(k), "fraPlace",
                           part ? 3630 : 3390, 690 + (k - 10) * kPlaceRow, part ? 3000 : 3240, 255);
        }
        const std::vector<wid::ControlRow> sheets = {
            {"optSheets", 0, K::Option, "&Текущий лист", "fraPlace", 150, 3450, 1710, 255},
            {"lblCurr", -1, K::Label, {}, "fraPlace", 1890, 3450, 1320, 255},
            {"optSheets", 1, K::Option, "&Все листы", "fraPlace", 150, 3750, 1710, 255},
            {"lblAll", -1, K::Label, {}, "fraPlace", 1890, 3750, 1320, 255},
            {"optSheets", 2, K::Option, "Но&мера листов:", "fraPlace", 150, 4050, 1710, 255},
            {"txtSheets", -1, K::TextBox, {}, "fraPlace", 1890, 4020, 1320, 315},
            {"lblExample", -1, K::Label, "Например: 1, 3, 5-12", "fraPlace", 150, 4410, 3180, 255},
            {"cmdStart", 0, K::Button, "&Найти", {}, 7050, 90, 1620, 375},
            {"cmdStart", 1, K::Button, "На&йти все", {}, 7050, 495, 1620, 375},
            {"cmdStart", 2, K::Button, "&Заменить", {}, 7050, 1005, 1620, 375},
            {"cmdStart", 3, K::Button, "Заменит&ь все", {}, 7050, 1410, 1620, 375},
            {"cmdExit", -1, K::Button, "Выход", {}, 7050, 1980, 1620, 375},
            {"lblReport", -1, K::Label, {}, {}, 7050, 2490, 1620, 540},
        };
        r.insert(r.end(), sheets.begin(), sheets.end());
        return r;
    }();
    return rows;
}

} // namespace

frmFind::frmFind() : velto::Form(QStringLiteral("frmFind"))
{
    buildControls();
    buildMenus();
}

void frmFind::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(kFindWidth), velto::TwipsToPixels(kFindHeight));
    const wid::Controls c = wid::BuildControls(client, findLayout());

    lblFind = c.as<QLabel>(QStringLiteral("lblFind"));
    lblReplace = c.as<QLabel>(QStringLiteral("lblReplace"));
    for (int i = 0; i < 2; ++i) {
        cbFind[size_t(i)] = c.as<QComboBox>(QStringLiteral("cbFind"), i);
        Timer1[size_t(i)] = new QTimer(this);
        Timer1[size_t(i)]->setObjectName(QStringLiteral("Timer1(%1)").arg(i));
        Timer1[size_t(i)]->setSingleShot(true);
        connect(Timer1[size_t(i)], &QTimer::timeout, this, [this, i] {
            velto::ComboListHeightFit2(this, cbFind[size_t(i)]);
            Timer1[size_t(i)]->stop();
        });
        connect(cbFind[size_t(i)], &QComboBox::editTextChanged, this,
                [this, i] { cbFind_Change(i); });
        cbFind[size_t(i)]->view()->installEventFilter(this);
    }
    lblFind->setBuddy(cbFind[0]);
    lblReplace->setBuddy(cbFind[1]);
    cmdChange = c.as<QPushButton>(QStringLiteral("cmdChange"));
    fraParam = c.as<QGroupBox>(QStringLiteral("fraParam"));
    chkWholeWord = c.as<QCheckBox>(QStringLiteral("chkWholeWord"));
    chkLetterCase = c.as<QCheckBox>(QStringLiteral("chkLetterCase"));
    fraOptions = c.as<QGroupBox>(QStringLiteral("fraOptions"));
    chkReport = c.as<QCheckBox>(QStringLiteral("chkReport"));
    chkSelDim = c.as<QCheckBox>(QStringLiteral("chkSelDim"));
    fraPlace = c.as<QGroupBox>(QStringLiteral("fraPlace"));
    chkAll = c.as<QCheckBox>(QStringLiteral("chkAll"));
    chkOnlySelected = c.as<QCheckBox>(QStringLiteral("chkOnlySelected"));
    for (int k = 0; k < fr::kPlaces; ++k) {
        chkFindIn[size_t(k)] = c.as<QCheckBox>(QStringLiteral("chkFindIn"), k);
        connect(chkFindIn[size_t(k)], &QCheckBox::toggled, this, [this, k] { chkFindIn_Click(k); });
        if (fr::TableKindOf(k) >= 0) chkFindIn[size_t(k)]->setEnabled(false);
    }
    for (int i = 0; i < 3; ++i) {
        optSheets[size_t(i)] = c.as<QRadioButton>(QStringLiteral("optSheets"), i);
        connect(optSheets[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optSheets_Click(i); });
    }
    lblCurr = c.as<QLabel>(QStringLiteral("lblCurr"));
    lblAll = c.as<QLabel>(QStringLiteral("lblAll"));
    txtSheets = c.as<QLineEdit>(QStringLiteral("txtSheets"));
    lblExample = c.as<QLabel>(QStringLiteral("lblExample"));
    for (int i = 0; i < 4; ++i) {
        cmdStart[size_t(i)] = c.as<QPushButton>(QStringLiteral("cmdStart"), i);
        connect(cmdStart[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdStart_Click(i); });
    }
    cmdExit = c.as<QPushButton>(QStringLiteral("cmdExit"));
    lblReport = c.as<QLabel>(QStringLiteral("lblReport"));
    lblReport->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkWholeWord->setEnabled(false);
    chkWholeWord->hide();
    chkAll->setTristate(true);

    connect(cmdChange, &QPushButton::clicked, this, &frmFind::cmdChange_Click);
    connect(chkOnlySelected, &QCheckBox::clicked, this, &frmFind::chkOnlySelected_Click);
    connect(txtSheets, &QLineEdit::textChanged, this, &frmFind::txtSheets_Change);
    connect(chkAll, &QCheckBox::clicked, this, &frmFind::chkAll_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmFind::cmdExit_Click);
    for (QCheckBox* b : {chkWholeWord, chkLetterCase, chkSelDim, chkReport})
        connect(b, &QCheckBox::clicked, lblReport, &QLabel::clear);

    sbStatus = new wid::StatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->addPanel(1);
    sbStatus->setMinimumHeight(velto::TwipsToPixels(300));
    setStatusBar(sbStatus);
}

void frmFind::buildMenus()
{
    auto menu = [this](const char* name, const QString& caption) {
        return velto::tools::AddToolMenu(this, name, caption);
    };
    auto item = [this](QMenu* m, const char* name, const QString& caption, const QKeySequence& keys,
                       const std::function<void()>& action) {
        return velto::tools::AddToolMenuItem(this, m, name, caption, keys, action);
    };
    QMenu* mnuFile = menu("mnuFile", QStringLiteral("&Файл"));
    item(mnuFile, "mnuFileExit", QStringLiteral("Выход"), QKeySequence(), [this] { close(); });
    QMenu* mnuView = menu("mnuView", QStringLiteral("&Вид"));
    mnuViewWtop = item(mnuView, "mnuViewWtop", QStringLiteral("&Поверх всех окон"),
                       QKeySequence(Qt::CTRL | Qt::Key_W), nullptr);
    mnuViewWtop->setCheckable(true);
    connect(mnuViewWtop, &QAction::triggered, this, &frmFind::mnuViewWtop_Click);
    QMenu* mnuSett = menu("mnuSett", QStringLiteral("&Настройка"));
    item(mnuSett, "mnuSettOpt", QStringLiteral("&Параметры..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { mnuSettOpt_Click(); });
    QMenu* mnuHelp = menu("mnuHelp", QStringLiteral("&?"));
    item(mnuHelp, "mnuHelpManual", QStringLiteral("&Руководство пользователя"),
         QKeySequence(Qt::Key_F1), [] { velto::OpenUserManual(); });
    item(mnuHelp, "mnuHelpAbout", QStringLiteral("О &программе..."),
         QKeySequence(Qt::CTRL | Qt::Key_A), [this] { velto::ShowAboutOver(this); });

    mnuMcad = menu("mnuMcad", QString());
    auto switchTo = [this](const QString& target) {
        return [this, target] {
            if (mbRunning) {
                // The run stops first; the switch follows once it has unwound.
                msSwitchAfterRun = target;
                interrupt();
                return;
            }
            velto::SwitchForm(target, this);
        };
    };
    mnuSpec = item(mnuMcad, "mnuSpec", QStringLiteral("&Специф."),
                   QKeySequence(Qt::CTRL | Qt::Key_S), switchTo(QStringLiteral("frmSpec")));
    item(mnuMcad, "mnuFrame", QStringLiteral("&Рамка"), QKeySequence(Qt::CTRL | Qt::Key_R),
         switchTo(QStringLiteral("frmFrame")));
    item(mnuMcad, "mnuTitle", QStringLiteral("&ОН"), QKeySequence(Qt::CTRL | Qt::Key_M),
         switchTo(QStringLiteral("frmTitle1")));
    item(mnuMcad, "mnuTT", QStringLiteral("&ТТ"), QKeySequence(Qt::CTRL | Qt::Key_T),
         switchTo(QStringLiteral("frmTT")));
    mnuSyms = item(mnuMcad, "mnuSyms", QStringLiteral("С&имволы"),
                   QKeySequence(Qt::CTRL | Qt::Key_Y), switchTo(QStringLiteral("frmSS")));
}

// ---- Loading and closing ----------------------------------------------------------------------

void frmFind::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Найти и заменить")));
    mnuMcad->setTitle(velto::CadMenuCaption());
    velto::SetCadMenusEnabled(mnuSpec, mnuSyms, nullptr, nullptr, nullptr);
    QString file;
    long version = 0, sheets = 0, active = 0;
    clsVelto::Doc drawing;
    if (ctx().Velto &&
        ctx().Velto->IsDrawDoc(file, version, drawing, sheets, active, sbStatus->panel(1)))
        mnSheetsCount = sheets;
    optSheets[0]->setChecked(true);
    optSheets_Click(0);
    optSheets[1]->setEnabled(mnSheetsCount >= 2);
    optSheets[2]->setEnabled(mnSheetsCount >= 2);
    StartEnabled();
    mnuViewWtop->trigger(); // starts checked and on top
    cbFind[0]->setFocus();
}

void frmFind::Form_Unload(bool& cancel)
{
    if (!mbRunning) return;
    // Closed during a run: the run stops at its next object; once it has unwound the report
    // follows and the program ends.
    cancel = true;
    mbCloseAfterRun = true;
    interrupt();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i)
        if (cbFind[size_t(i)] && watched == cbFind[size_t(i)]->view() &&
            event->type() == QEvent::Show)
            velto::ComboDropWidthFit2(this, cbFind[size_t(i)], Timer1[size_t(i)], 0);
    return velto::Form::eventFilter(watched, event);
}

// ---- Rules --------------------------------------------------------------------------------------

fr::PlaceFlags frmFind::checkedPlaces() const
{
    fr::PlaceFlags p{};
    for (int k = 0; k < fr::kPlaces; ++k)
        p[size_t(k)] = chkFindIn[size_t(k)]->isChecked();
    return p;
}

void frmFind::StartEnabled()
{
    const fr::StartState s = fr::StartEnabled(cbFind[0]->currentText(), cbFind[1]->currentText(),
                                              checkedPlaces(), chkOnlySelected->isChecked());
    chkSelDim->setEnabled(s.selDim);
    cmdStart[1]->setEnabled(s.findAll);
    cmdStart[3]->setEnabled(s.replaceAll);
    cmdStart[0]->setEnabled(false);
    cmdStart[2]->setEnabled(false);
}

std::vector<bool> frmFind::SheetNumbersTextColor(int sheetCount, bool* valid)
{
    const fr::SheetChoice c = fr::SheetNumbers(txtSheets->text(), sheetCount);
    QPalette p = txtSheets->palette();
    p.setColor(QPalette::Text,
               c.valid ? QApplication::palette().color(QPalette::Text) : QColor(255, 0, 0));
    txtSheets->setPalette(p);
    if (valid) *valid = c.valid;
    return c.chosen;
}

int frmFind::chosenSheetOption() const
{
    for (int i = 0; i < 3; ++i)
        if (optSheets[size_t(i)]->isChecked()) return i;
    return 0;
}

// ---- Handlers -----------------------------------------------------------------------------------

void frmFind::cbFind_Change(int)
{
    lblReport->clear();
    StartEnabled();
}

void frmFind::cmdChange_Click()
{
    lblReport->clear();
    const QString a = cbFind[0]->currentText();
    cbFind[0]->setEditText(cbFind[1]->currentText());
    cbFind[1]->setEditText(a);
}

void frmFind::optSheets_Click(int index)
{
    lblReport->clear();
    for (int i = 0; i < 3; ++i)
        optSheets[size_t(i)]->setChecked(i == index);
    txtSheets->setEnabled(index == 2);
    lblExample->setEnabled(index == 2);
    velto::tools::SetFieldBack(txtSheets, index == 2 ? QPalette::Base : QPalette::Button);
    long current = 0;
    QString list;
    if (ctx().Velto) {
        try {
            list = ctx().Velto->FT_SheetsList(current, sbStatus->panel(1));
        } catch (const std::exception&) {
            // The list stays empty.
        }
    }
    if (list.isEmpty()) {
        lblCurr->clear();
        lblAll->clear();
        return;
    }
    lblAll->setText(list);
    lblCurr->setText(QString::number(current));
    if (index == 0) {
        txtSheets->clear();
        lblCurr->setEnabled(true);
        chkOnlySelected->setEnabled(true);
        lblAll->setEnabled(false);
    } else {
        if (index == 1) txtSheets->clear();
        lblCurr->setEnabled(false);
        lblAll->setEnabled(index == 1);
        if (chkOnlySelected->isChecked()) {
            chkOnlySelected->setChecked(false);
            chkOnlySelected_Click();
        }
        chkOnlySelected->setEnabled(false);
    }
}

void frmFind::chkOnlySelected_Click()
{
    lblReport->clear();
    const bool selected = chkOnlySelected->isChecked();
    chkAll->setEnabled(!selected);
    for (int k = 0; k < fr::kPlaces; ++k) {
        const int kind = fr::TableKindOf(k);
        chkFindIn[size_t(k)]->setEnabled(!selected &&
                                         (kind < 0 || chkFindIn[size_t(kind)]->isChecked()));
    }
    StartEnabled();
}

void frmFind::txtSheets_Change()
{
    SheetNumbersTextColor(0);
}

void frmFind::chkAll_Click()
{
    lblReport->clear();
    if (chkAll->checkState() == Qt::PartiallyChecked) {
        // A click from the grey state checks every place.
        const QSignalBlocker quiet(chkAll);
        chkAll->setCheckState(Qt::Checked);
    }
    const bool on = chkAll->checkState() == Qt::Checked;
    mbAllUpdating = true;
    for (QCheckBox* place : chkFindIn)
        place->setChecked(on);
    mbAllUpdating = false;
    StartEnabled();
}

void frmFind::chkFindIn_Click(int index)
{
    lblReport->clear();
    if (!mbPartsUpdating && fr::IsTableKind(index)) {
        const bool on = chkFindIn[size_t(index)]->isChecked();
        mbPartsUpdating = true;
        for (int k = index + 1; k <= index + 3; ++k) {
            chkFindIn[size_t(k)]->setEnabled(on && !chkOnlySelected->isChecked());
            if (!on) chkFindIn[size_t(k)]->setChecked(false);
        }
        mbPartsUpdating = false;
    }
    const QSignalBlocker quiet(chkAll);
    switch (fr::AllStateOf(checkedPlaces())) {
    case fr::AllState::Checked:
        chkAll->setCheckState(Qt::Checked);
        break;
    case fr::AllState::Unchecked:
        chkAll->setCheckState(Qt::Unchecked);
        break;
    case fr::AllState::Grey:
        chkAll->setCheckState(Qt::PartiallyChecked);
        break;
    }
    if (!mbAllUpdating) StartEnabled();
}

void frmFind::cmdStart_Click(int index)
{
    lblReport->clear();
    FindReplaceRun(index == 3);
}

void frmFind::cmdExit_Click()
{
    lblReport->clear();
    if (mbRunning)
        interrupt();
    else
        close();
}

void frmFind::interrupt()
{
    mbInterrupted = true;
    ctx().StopFlag = true;
}

void frmFind::mnuViewWtop_Click()
{
    velto::SetFormTopMost(this, mnuViewWtop->isChecked());
}

void frmFind::mnuSettOpt_Click()
{
    velto::tools::OpenOptionsOver(this);
}

// ---- The run ------------------------------------------------------------------------------------

void frmFind::setLocked(bool locked)
{
    if (locked)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFind, lblReplace, cbFind[0], cbFind[1],
                                                      cmdChange, fraPlace, fraParam, fraOptions})
        w->setEnabled(!locked);
    if (locked)
        for (QPushButton* b : cmdStart)
            b->setEnabled(false);
    cmdExit->setText(locked ? QStringLiteral("СТОП") : QStringLiteral("Выход"));
}

void frmFind::FindReplaceRun(bool replace)
{
    clsVelto* velto = ctx().Velto.get();
    wid::StatusPanel* panel = sbStatus->panel(1);
    QString file;
    long version = 0, sheetCount = 0, active = 0;
    clsVelto::Doc drawing;
    if (!velto || !velto->IsDrawDoc(file, version, drawing, sheetCount, active, panel)) return;

    msFind = rt::Trim(cbFind[0]->currentText());
    msReplace = rt::Trim(cbFind[1]->currentText());
    const long compare = chkLetterCase->isChecked() ? 0 : 1;
    const bool selDim = chkSelDim->isChecked();
    std::vector<bool> sheets(size_t(sheetCount) + 1, false);
    bool onlySelected = false;
    const int option = chosenSheetOption();
    const QString optionCaption = fr::WithoutAccessKey(optSheets[size_t(option)]->text());
    if (option == 0) {
        sheets[0] = true;
        onlySelected = chkOnlySelected->isChecked();
        msSheetsText = optionCaption + QLatin1Char(' ') + lblCurr->text();
    } else if (option == 1) {
        for (size_t n = 1; n < sheets.size(); ++n)
            sheets[n] = true;
        msSheetsText = optionCaption + QLatin1Char(' ') + lblAll->text();
    } else {
        bool valid = false;
        std::vector<bool> chosen = SheetNumbersTextColor(int(sheetCount), &valid);
        if (!valid) return; // a red list: the run ends without a message
        sheets = std::move(chosen);
        msSheetsText = optionCaption + QLatin1Char(' ') + fr::ChosenNumbersText(sheets);
    }

    setLocked(true);
    mbArrFindIn = onlySelected ? fr::PlaceFlags{} : checkedPlaces();
    marrFindReplace = {};
    ctx().StopFlag = false;
    mbRunning = true;
    long nulls = 0;
    clsVelto::FindPlaces places = mbArrFindIn;
    clsVelto::FindCounts counts{};
    velto->FT_FindReplaceText(replace, msFind, msReplace, compare, false, false, onlySelected,
                              sheets, places, counts, selDim, panel, nulls);
    mbArrFindIn = places;
    marrFindReplace = counts;

    lblReport->setText(fr::ReportLabel(fr::TotalsOf(marrFindReplace), replace));
    panel->clear();
    mbRunning = false;
    setLocked(false);
    ctx().StopFlag = false;
    if (onlySelected && nulls > 0)
        velto::ProgramMsgBox(QStringLiteral("Количество не определенных типов объектов - ") +
                                 QString::number(nulls),
                             wid::mb::OK);
    StartEnabled();

    if (mbCloseAfterRun) {
        mbCloseAfterRun = false;
        ViewReport();
        velto::UnloadForm(QStringLiteral("frmEnd")); // every window goes, the program ends
        return;
    }
    if (chkReport->isChecked()) {
        ViewReport();
    } else if (mbInterrupted) {
        mbInterrupted = false;
        velto::ProgramMsgBox(QStringLiteral("Прервано пользователем."), wid::mb::YesNo);
    }
    if (!msSwitchAfterRun.isEmpty()) {
        const QString target = std::exchange(msSwitchAfterRun, QString());
        velto::SwitchForm(target, this);
    }
}

void frmFind::ViewReport()
{
    if (mbInterrupted) {
        mbInterrupted = false;
        if (velto::ProgramMsgBox(QStringLiteral("Прервано пользователем.\r\n\r\nПоказать отчет?"),
                                 wid::mb::YesNo) == wid::mb::ResNo)
            return;
    }
    velto::MsgBox(fr::ReportText(msFind, msReplace, msSheetsText, mbArrFindIn, marrFindReplace),
                  wid::mb::OK, QStringLiteral("Найдено и заменено"));
}
