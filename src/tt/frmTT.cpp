// The technical-requirements window: its controls and menus, tabs, lists, insertion options, font
// size and stored position.

#include "tt/frmTT.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "core/Twips.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "tt/TTOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <exception>

namespace tl = velto::ttlayout;
namespace to = velto::ttoptions;

namespace {

const QColor kTTSplitterDragColor(0x40, 0x40, 0x40);

void ttPlace(QWidget* w, const tl::TTRect& r)
{
    if (!w) return;
    const int l = velto::TwipsToPixels(r.left), t = velto::TwipsToPixels(r.top);
    w->setGeometry(l, t, std::max(0, velto::TwipsToPixels(r.right()) - l),
                   std::max(0, velto::TwipsToPixels(r.bottom()) - t));
}

} // namespace

std::vector<wid::ControlRow> TTControlTable()
{
    using K = wid::ControlKind;
    std::vector<wid::ControlRow> rows = {
        {"TabStrip1", -1, K::Tabs, {}, {}, 0, 60, 3375, 465},
        {"tvGroups", -1, K::Tree, {}, {}, 0, 540, 1635, 8115},
        {"tvStorage", -1, K::Tree, {}, {}, 1680, 540, 1695, 8115},
        {"lblTechRequ", 0, K::Label, "Т&ехнические требования :", {}, 3720, 180, 3645, 360},
        {"cmdFind", -1, K::Button, {}, {}, 9840, 120, 435, 375, "Найти и заменить"},
        {"lvTextTT", -1, K::List, {}, {}, 3420, 540, 7785, 2840},
        {"picSplit", 0, K::Picture, {}, {}, 3900, 3360, 7575, 60},
        {"txtPoint",
         -1,
         K::MultiLineText,
         {},
         {},
         3420,
         3420,
         7785,
         1170,
         "Поле для просмотра и редактирования одного пункта ТТ"},
        {"picDB", -1, K::Picture, {}, {}, 3470, 3470, 240, 240},
        {"picSplit", 1, K::Picture, {}, {}, 3840, 4560, 7575, 60},
        {"lvPoints", -1, K::List, {}, {}, 3420, 4620, 7785, 3735},
        {"cmdColumn", 1, K::Button, {}, {}, 3540, 4860, 310, 255},
        {"cmdColumn", 0, K::Button, {}, {}, 3900, 4860, 7035, 255},
        {"lblPointsCount", -1, K::Label, {}, {}, 3420, 8400, 675, 285},
        {"icGroups", -1, K::ImageCombo, {}, {}, 4140, 8340, 6615, 330},
        {"chkReplace",
         -1,
         K::CheckBox,
         {},
         {},
         10860,
         8340,
         330,
         330,
         "Переместить пункты в базе данных"},
        {"cmdEnd", -1, K::Button, "End", {}, 13920, 60, 675, 375},
        {"cboPointMove", -1, K::DropDownList, {}, {}, 13200, 120, 615, 315},
        {"picCmd", -1, K::Picture, {}, {}, 11220, 540, 3375, 7755},
        {"sbStatus", -1, K::StatusBar, {}, {}, 0, 8685, 14640, 315},
        // The command panel.
        {"scrUpDown", -1, K::Spinner, {}, "picCmd", 60, 0, 420, 495},
        {"cmdInsert", -1, K::Button, "Вв&од", "picCmd", 600, 0, 1020, 510,
         "Ввод текста ТТ в документ    Ctrl+I"},
        {"cmdExit", -1, K::Button, "Ввод и В&ыход", "picCmd", 1680, 0, 1515, 510,
         "Ввод текста ТТ и выход из программы    Ctrl+J"},
        {"chkSaveFile", -1, K::CheckBox, "Сохранить чертеж", "picCmd", 660, 540, 1755, 195},
        {"chkFindRefTT", -1, K::CheckBox, "Искать ссылки", "picCmd", 660, 720, 1755, 195,
         "Искать ссылки на пункты ТТ (дольше)"},
        {"Label2", -1, K::Label, "&Строк над осн. надп.", "picCmd", 300, 1080, 1605, 240},
        {"txtRowsCount",
         -1,
         K::TextBox,
         {},
         "picCmd",
         1920,
         1020,
         345,
         315,
         "Кол. строк оставляемых над осн. надписью"},
        {"scrRowsCount", -1, K::Spinner, {}, "picCmd", 2280, 1020, 165, 315},
        {"lblRowsCount", -1, K::Label, "из  ", "picCmd", 2580, 1080, 600, 240,
         "Общее кол. строк в тексте ТТ"},
        {"fraOffset", -1, K::Frame, "С&мещение текста ТТ, мм", "picCmd", 180, 1380, 3045, 1470,
         "Смещение текста ТТ относительно базового положения"},
        // The left block's row of offsets lies in the inner frame.
        {"Frame4", -1, K::Frame, {}, "fraOffset", 60, 780, 2925, 630},
    };
    // The offsets of the upper block (pictures 2 and 3) and of the left block (0 and 1): an
    // arrow picture, the box and its spinner for the upward and the rightward offset.
    struct OffsetRow {
        int picture;
        const char* box;
        const char* spinner;
        int left, top;
    };
    const OffsetRow offsets[] = {
        {2, "txtTopUp", "scrTopUp", 120, 300},
        {3, "txtTopRight", "scrTopRight", 1560, 300},
        {0, "txtLeftUp", "scrLeftUp", 120, 960},
        {1, "txtLeftRight", "scrLeftRight", 1560, 960},
    };
    for (const OffsetRow& o : offsets) {
        rows.push_back(
            {"Picture1", o.picture, K::Picture, {}, "fraOffset", o.left, o.top + 30, 240, 240});
        rows.push_back({o.box, -1, K::TextBox, {}, "fraOffset", o.left + 300, o.top, 495, 315});
        rows.push_back({o.spinner, -1, K::Spinner, {}, "fraOffset", o.left + 810, o.top, 195, 315});
    }
    const wid::ControlRow rest[] = {
        {"fraDB", 1, K::Frame, "&База данных", "picCmd", 180, 2940, 3045, 1050},
        {"cmdDB", 0, K::Button, "Заменить", "fraDB(1)", 120, 360, 900, 495,
         "Заменить пункт в базе данных"},
        {"cmdDB", 1, K::Button, "Добавить", "fraDB(1)", 1072, 360, 900, 495,
         "Добавить новый пункт в базу данных"},
        {"cmdDB", 2, K::Button, "Удалить", "fraDB(1)", 2025, 360, 900, 495,
         "Удалить пункт из базы данных"},
        {"picSetts", -1, K::Picture, {}, "picCmd", 120, 4080, 3195, 3555},
        // The settings panel.
        {"txtFind", -1, K::TextBox, "Поиск", "picSetts", 60, 0, 2175, 285},
        {"lblFindCount", -1, K::Label, {}, "picSetts", 2220, 60, 795, 225},
        {"chkPointsWithPointsTT", -1, K::CheckBox, "Номера пунктов — с точкой", "picSetts", 60, 480,
         3075, 255},
        {"chkIndentedLineTT", -1, K::CheckBox, "Пункты начинать с красной строки", "picSetts", 60,
         780, 3075, 255},
        {"lblLineSpacing", -1, K::Label, "Междустрочный интервал:", "picSetts", 60, 1140, 2055,
         240},
        {"cboLineSpacing", -1, K::DropDownList, {}, "picSetts", 2160, 1080, 900, 315},
        {"lblFirstXoffset1", -1, K::Label, "Отступ при первой вставке", "picSetts", 60, 1500, 3075,
         240, "От левой линии штампа"},
        {"txtFirstXoffset1", -1, K::TextBox, {}, "picSetts", 2160, 1440, 615, 315},
        {"chkFirstXOffsetA4", -1, K::CheckBox, "Только для формата А4", "picSetts", 60, 1860, 3075,
         255},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

frmTT::frmTT() : velto::Form(QStringLiteral("frmTT"))
{
    auto* client = new QWidget;
    setCentralWidget(client);
    m_c = wid::BuildControls(client, TTControlTable());

    // The smallest outer size; a smaller window springs back to it.
    setMinimumSize(velto::TwipsToPixels(tl::kMinWindowWidth),
                   velto::TwipsToPixels(tl::kMinWindowHeight));

    auto* title = m_c.as<QLabel>(QStringLiteral("lblTechRequ"), 0);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Checked at design, red and bold.
    auto* find = m_c.as<QCheckBox>(QStringLiteral("chkFindRefTT"));
    find->setChecked(true);
    find->setFont(bold);
    find->setStyleSheet(QStringLiteral("color: #FF0000"));

    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    QFont isocpeur(QStringLiteral("ISOCPEUR"));
    isocpeur.setPointSize(12);
    point->setFont(isocpeur);

    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    texts->addColumn({QString(), QString(), QString(), int(m_panels.lvTextTTColumn1)});
    texts->addColumn({QString(), QString(), QString(), int(m_panels.lvTextTTColumn2)});
    texts->addColumn({QString(), QString(), QString(), int(m_panels.lvTextTTColumn3)});
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->addColumn({QString(), QString(), QString(), int(m_panels.lvPointsColumn1)});

    for (int i = 0; i < 2; ++i) {
        auto* split = m_c.as<wid::PictureBox>(QStringLiteral("picSplit"), i);
        split->setBackColor(palette().color(QPalette::Button));
        split->setCursor(Qt::SizeVerCursor);
        connect(
            split, &wid::PictureBox::mouseDown, this,
            [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { splitterDown(i, b); });
        connect(
            split, &wid::PictureBox::mouseMove, this,
            [this, i](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint p) { splitterMove(i, p); });
        connect(split, &wid::PictureBox::mouseUp, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { splitterUp(i, b); });
    }
    // The labels' access keys move to the control beside them.
    title->setBuddy(m_c.widget(QStringLiteral("lvTextTT")));
    m_c.as<QLabel>(QStringLiteral("Label2"))->setBuddy(m_c.widget(QStringLiteral("txtRowsCount")));

    // The two tabs over the trees: each tree is shown while its tab is selected.
    auto* tabs = m_c.as<wid::TabStrip>(QStringLiteral("TabStrip1"));
    tabs->addTabItem(QStringLiteral("&Группы ТТ"));
    tabs->addTabItem(QStringLiteral("З&аготовки"));
    connect(tabs, &wid::TabStrip::tabClick, this, &frmTT::TabStrip1_Click);

    // Panel 1 the status of insertion and reading, panel 3 the database.
    auto* status = m_c.as<wid::StatusBar>(QStringLiteral("sbStatus"));
    status->addPanel(1);
    status->addPanel();
    status->addPanel(wid::StatusBar::databaseKey());

    // Esc is the cancel button's: it closes the window like File > Exit.
    auto* end = m_c.as<QAbstractButton>(QStringLiteral("cmdEnd"));
    connect(end, &QAbstractButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("cmdEndCancel"));
    connect(esc, &QShortcut::activated, end, &QAbstractButton::click);
    connect(m_c.as<QAbstractButton>(QStringLiteral("cmdInsert")), &QAbstractButton::clicked, this,
            &frmTT::cmdInsert_Click);
    connect(m_c.as<QAbstractButton>(QStringLiteral("cmdExit")), &QAbstractButton::clicked, this,
            &frmTT::cmdExit_Click);

    buildMenus();
    connectOptions();
    connectLists();
    connectStorage();
    connectCatalogueEdit();
    resize(minimumSize());
}

void frmTT::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [](QMenu* m, const char* name) {
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [](QMenu* m, const char* name, const QString& caption,
                   const QKeySequence& keys = {}) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    auto separator = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu* file = menu(bar->addMenu(QStringLiteral("&Файл")), "mnuFile");
    connect(item(file, "mnuFileLoad", QStringLiteral("&Загрузить"), Qt::CTRL | Qt::Key_L),
            &QAction::triggered, this, &frmTT::Form_Load);
    separator(file, "mnuFileSepa0");
    connect(item(file, "mnuFileInput", QStringLiteral("&Ввод"), Qt::CTRL | Qt::Key_I),
            &QAction::triggered, this, &frmTT::cmdInsert_Click);
    connect(item(file, "mnuFileInputExit", QStringLiteral("Вв&од и выход"), Qt::CTRL | Qt::Key_J),
            &QAction::triggered, this, &frmTT::cmdExit_Click);
    separator(file, "mnuFileSepa1");
    connect(item(file, "mnuFileExit", QStringLiteral("В&ыход")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* view = menu(bar->addMenu(QStringLiteral("&Вид")), "mnuView");
    QAction* top =
        item(view, "mnuViewWtop", QStringLiteral("&Поверх всех окон"), Qt::CTRL | Qt::Key_W);
    top->setCheckable(true);
    connect(top, &QAction::triggered, this, &frmTT::mnuViewWtop_Click);
    separator(view, "mnuViewSepa");
    QMenu* font = menu(view->addMenu(QStringLiteral("&Шрифт")), "mnuViewFont");
    QAction* font8 = item(font, "mnuViewFont8", QStringLiteral("&8"));
    QAction* font10 = item(font, "mnuViewFont10", QStringLiteral("&10"));
    for (QAction* a : {font8, font10})
        a->setCheckable(true);
    connect(font8, &QAction::triggered, this, [this] { mnuViewFont_Click(8); });
    connect(font10, &QAction::triggered, this, [this] { mnuViewFont_Click(10); });
    separator(view, "mnuViewSepa1");
    connect(item(view, "mnuViewRefresh", QStringLiteral("&Обновить"), Qt::Key_F5),
            &QAction::triggered, this, &frmTT::mnuViewRefresh_Click);

    // The popup menus of the lists and the template tree; the templates' commands come with
    // the templates.
    QMenu* point = menu(bar->addMenu(QStringLiteral("&Пункт ТТ")), "mnuPoint");
    connect(item(point, "mnuPointAdd", QStringLiteral("&Добавить пункт в текст ТТ")),
            &QAction::triggered, this, &frmTT::mnuPointAdd_Click);
    connect(item(point, "mnuPointDel", QStringLiteral("&Удалить пункт ТТ")), &QAction::triggered,
            this, &frmTT::mnuPointDel_Click);
    QMenu* text = menu(bar->addMenu(QStringLiteral("Т&екст ТТ")), "mnuText");
    connect(item(text, "mnuTextAdd", QStringLiteral("&Добавить пункт")), &QAction::triggered, this,
            &frmTT::mnuPointAdd_Click);
    connect(item(text, "mnuTextDel", QStringLiteral("Удалить пункт")), &QAction::triggered, this,
            &frmTT::mnuPointDel_Click);
    text->addSeparator();
    QMenu* into = menu(text->addMenu(QStringLiteral("В заготовку")), "mnuTextIn");
    for (int i = 0; i < 40; ++i) {
        const QString nn = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        QAction* a = into->addAction(nn);
        a->setObjectName(QStringLiteral("mnuTextInST") + nn);
        a->setEnabled(false);
    }
    QMenu* stor = menu(bar->addMenu(QStringLiteral("&Заготовки")), "mnuStor");
    item(stor, "mnuStorRen", QStringLiteral("&Переименовать"))->setEnabled(false);

    QMenu* help = menu(bar->addMenu(QStringLiteral("&?")), "mnuHelp");
    connect(item(help, "mnuHelpManual", QStringLiteral("&Руководство пользователя"), Qt::Key_F1),
            &QAction::triggered, this, [] { velto::OpenUserManual(); });
    separator(help, "mnuHelpSepa");
    connect(item(help, "mnuHelpAbout", QStringLiteral("О &программе..."), Qt::CTRL | Qt::Key_A),
            &QAction::triggered, this, [this] { velto::ShowAboutOver(this, false); });

    // The tool menu: each entry switches to its window.
    QMenu* mcad = menu(bar->addMenu(QString()), "mnuMcad");
    struct Tool {
        const char* name;
        QString caption;
        QKeySequence keys;
        const char* target;
    };
    const Tool tools[] = {
        {"mnuSpec", QStringLiteral("&Специф.") + QString(10, QLatin1Char(' ')),
         Qt::CTRL | Qt::Key_S, "frmSpec"},
        {"mnuFrame", QStringLiteral("&Рамка"), Qt::CTRL | Qt::Key_R, "frmFrame"},
        {"mnuTitle", QStringLiteral("&ОН"), Qt::CTRL | Qt::Key_M, "frmTitle1"},
        {"mnuSyms", QStringLiteral("С&имволы"), Qt::CTRL | Qt::Key_Y, "frmSS"},
        {"mnuRen", QStringLiteral("&Надписи"), Qt::CTRL | Qt::Key_Q, nullptr},
        {"mnuFind", QStringLiteral("&Поиск"), Qt::CTRL | Qt::Key_F, "frmFind"},
        {"mnuMisc", QStringLiteral("Р&азное"), Qt::CTRL | Qt::Key_H, nullptr},
    };
    for (const Tool& t : tools) {
        QAction* a = item(mcad, t.name, t.caption, t.keys);
        if (!t.target) continue;
        const QString target = QString::fromLatin1(t.target);
        connect(a, &QAction::triggered, this, [this, target] {
            if (confirmClose()) velto::SwitchForm(target, this);
        });
    }
}

void frmTT::mnuViewWtop_Click()
{
    auto* top = findChild<QAction*>(QStringLiteral("mnuViewWtop"));
    velto::SetFormTopMost(this, top->isChecked());
}

void frmTT::mnuViewFont_Click(int size)
{
    ApplyFontSize(size);
    writeSetting(QStringLiteral("TtWinFontSize"), QString::number(size));
    findChild<QAction*>(QStringLiteral("mnuViewFont8"))->setChecked(size == 8);
    findChild<QAction*>(QStringLiteral("mnuViewFont10"))->setChecked(size == 10);
    FormResize();
}

void frmTT::mnuViewRefresh_Click()
{
    QWidget* groups = m_c.widget(QStringLiteral("tvGroups"));
    setCursor(Qt::WaitCursor);
    groups->setCursor(Qt::WaitCursor);
    repaint();
    TTSetFromDrawing(miRefPoints, false, false);
    // The position list follows the rows the reading may have made anew.
    PointMoveUpdate();
    groups->unsetCursor();
    unsetCursor();
}

void frmTT::TabStrip1_Click()
{
    const int selected = m_c.as<wid::TabStrip>(QStringLiteral("TabStrip1"))->selectedIndex();
    m_c.widget(QStringLiteral("tvGroups"))->setVisible(selected == 1);
    m_c.widget(QStringLiteral("tvStorage"))->setVisible(selected == 2);
}

// ---- Insertion options ---------------------------------------------------------------------

namespace {

// The offset boxes with their spinners and the spinners' ranges (lower end, upper end).
struct TTOffsetBox {
    const char* box;
    const char* spinner;
    int max;
};
constexpr TTOffsetBox kTTOffsetBoxes[] = {
    {"txtTopUp", "scrTopUp", 999},
    {"txtTopRight", "scrTopRight", 185},
    {"txtLeftUp", "scrLeftUp", 999},
    {"txtLeftRight", "scrLeftRight", 185},
};

} // namespace

void frmTT::storeFlag(const QString& key, bool on) const
{
    writeSetting(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmTT::connectOptions()
{
    velto::Settings* s = velto::ctx().settings.get();
    auto flag = [this](const char* name, const char* key, auto apply) {
        auto* box = m_c.as<QCheckBox>(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, [this, key, apply](bool on) {
            if (mbLoad) return;
            apply(on);
            storeFlag(QString::fromLatin1(key), on);
        });
    };
    flag("chkPointsWithPointsTT", "TTPointsWithPoints", [this, s](bool on) {
        s->TTPointsWithPoints = on;
        NumberUpdate();
    });
    flag("chkIndentedLineTT", "TTIndentedLine", [s](bool on) { s->TTIndentedLine = on; });
    flag("chkFirstXOffsetA4", "TTFirstXOffset1ForA4Only", [this](bool on) {
        mbFirstXOffsetA4 = on;
        RowsCountUpdate(true); // the column follows the first-insertion offset
    });
    flag("chkSaveFile", "SaveFile", [s](bool on) { s->SaveFile = on; });
    auto* findRef = m_c.as<QCheckBox>(QStringLiteral("chkFindRefTT"));
    connect(findRef, &QCheckBox::toggled, this, [this, s](bool on) {
        findRefLook(on);
        if (mbLoad) return;
        s->FindReferencesTT = on;
        storeFlag(QStringLiteral("FindReferencesTT"), on);
    });

    auto* spacing = m_c.as<QComboBox>(QStringLiteral("cboLineSpacing"));
    spacing->addItems(to::LineSpacingEntries());
    spacing->setCurrentIndex(-1);
    connect(spacing, &QComboBox::currentIndexChanged, this, [this, s, spacing](int index) {
        if (mbLoad || index < 0) return;
        s->TTLineSpacing = rt::CDbl(spacing->itemText(index));
        writeSetting(QStringLiteral("TTLineSpacing"), rt::CStr(s->TTLineSpacing));
    });

    auto* offset = m_c.as<QLineEdit>(QStringLiteral("txtFirstXoffset1"));
    connect(offset, &QLineEdit::textChanged, this, [this, offset] {
        if (!numberBoxCheck(QStringLiteral("txtFirstXoffset1"), QString())) return;
        double v = 0;
        if (!rt::TryCDbl(offset->text(), v)) return;
        mdFirstXOffset1 = v;
        writeSetting(QStringLiteral("TTFirstXOffset1"), rt::CStr(v));
        RowsCountUpdate(true);
    });

    auto pair = [this](const QString& boxName, const QString& spinnerName) {
        auto* box = m_c.as<QLineEdit>(boxName);
        auto* spin = m_c.as<wid::SpinScrollBar>(spinnerName);
        connect(box, &QLineEdit::textChanged, this, [this, boxName, spinnerName] {
            const bool valid = numberBoxCheck(boxName, spinnerName);
            if (boxName == QLatin1String("txtRowsCount")) offsetsVisible();
            // A block moved right has a narrower column: its lines are counted again.
            if (valid && (boxName == QLatin1String("txtTopRight") ||
                          boxName == QLatin1String("txtLeftRight")))
                RowsCountUpdate(true);
        });
        connect(spin, &wid::SpinScrollBar::change, this,
                [box](int v) { box->setText(QString::number(v)); });
    };
    for (const TTOffsetBox& o : kTTOffsetBoxes) {
        m_c.as<wid::SpinScrollBar>(QString::fromLatin1(o.spinner))->setSpinRange(0, o.max);
        pair(QString::fromLatin1(o.box), QString::fromLatin1(o.spinner));
    }
    m_c.as<wid::SpinScrollBar>(QStringLiteral("scrRowsCount"))->setSpinRange(0, 0);
    pair(QStringLiteral("txtRowsCount"), QStringLiteral("scrRowsCount"));
}

bool frmTT::numberBoxCheck(const QString& boxName, const QString& spinnerName)
{
    auto* box = m_c.as<QLineEdit>(boxName);
    wid::SpinScrollBar* spin =
        spinnerName.isEmpty() ? nullptr : m_c.as<wid::SpinScrollBar>(spinnerName);
    std::optional<to::SpinnerRange> range;
    if (spin) range = to::SpinnerRange{spin->spinMin(), spin->spinMax()};
    const to::NumberBoxState state = to::NumberBoxCheck(box->text(), range);
    // A changed text is checked again by its own change.
    if (state.text != box->text()) {
        box->setText(state.text);
        return false;
    }
    if (state.red)
        m_redBoxes.insert(boxName);
    else
        m_redBoxes.remove(boxName);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, state.red ? QColor(0xFF, 0, 0) : QColor(Qt::black));
    box->setPalette(p);
    if (spin) {
        spin->setEnabled(state.spinnerEnabled);
        if (state.spinnerValue) spin->setSpinValue(*state.spinnerValue);
    }
    return !state.red;
}

void frmTT::offsetsVisible()
{
    const to::OffsetVisibility v = to::OffsetBoxesVisible(
        m_c.as<QLineEdit>(QStringLiteral("txtRowsCount"))->text(), m_rowsTotal);
    for (const char* name :
         {"Picture1(2)", "Picture1(3)", "txtTopUp", "scrTopUp", "txtTopRight", "scrTopRight"})
        m_c.widget(QString::fromLatin1(name))->setVisible(v.upper);
    for (const char* name :
         {"Picture1(0)", "Picture1(1)", "txtLeftUp", "scrLeftUp", "txtLeftRight", "scrLeftRight"})
        m_c.widget(QString::fromLatin1(name))->setVisible(v.left);
}

void frmTT::findRefLook(bool checked)
{
    const to::CaptionLook look = to::FindReferencesLook(checked);
    auto* box = m_c.as<QCheckBox>(QStringLiteral("chkFindRefTT"));
    QFont f = box->font();
    f.setBold(look.bold);
    box->setFont(f);
    box->setStyleSheet(look.red ? QStringLiteral("color: #FF0000") : QString());
}

void frmTT::SetRowsTotal(int total)
{
    m_rowsTotal = total;
    m_c.as<QLabel>(QStringLiteral("lblRowsCount"))
        ->setText(QStringLiteral("из  ") + QString::number(total));
    m_c.as<wid::SpinScrollBar>(QStringLiteral("scrRowsCount"))->setSpinRange(0, total);
    numberBoxCheck(QStringLiteral("txtRowsCount"), QStringLiteral("scrRowsCount"));
    offsetsVisible();
}

void frmTT::optionsLoad()
{
    velto::Settings& s = *velto::ctx().settings;
    m_c.as<QCheckBox>(QStringLiteral("chkPointsWithPointsTT"))->setChecked(s.TTPointsWithPoints);
    m_c.as<QCheckBox>(QStringLiteral("chkIndentedLineTT"))->setChecked(s.TTIndentedLine);
    if (s.TTLineSpacing == 0) s.TTLineSpacing = 1;
    m_c.as<QComboBox>(QStringLiteral("cboLineSpacing"))
        ->setCurrentIndex(to::LineSpacingEntry(s.TTLineSpacing));
    mdFirstXOffset1 =
        to::FirstXOffsetFromText(setting(QStringLiteral("TTFirstXOffset1"), QStringLiteral("0")));
    // Its change runs and stores the key again.
    m_c.as<QLineEdit>(QStringLiteral("txtFirstXoffset1"))->setText(rt::CStr(mdFirstXOffset1));
    mbFirstXOffsetA4 = setting(QStringLiteral("TTFirstXOffset1ForA4Only"), QStringLiteral("0")) !=
                       QLatin1String("0");
    if (mbFirstXOffsetA4) m_c.as<QCheckBox>(QStringLiteral("chkFirstXOffsetA4"))->setChecked(true);
    m_c.as<QCheckBox>(QStringLiteral("chkSaveFile"))->setChecked(s.SaveFile);
    m_c.as<QCheckBox>(QStringLiteral("chkFindRefTT"))->setChecked(s.FindReferencesTT);
}

QString frmTT::setting(const QString& key, const QString& fallback) const
{
    const velto::Context& c = velto::ctx();
    if (!c.settingsStore) return fallback;
    return c.settingsStore->read(c.ExeName, QStringLiteral("Settings"), key).value_or(fallback);
}

void frmTT::writeSetting(const QString& key, const QString& value) const
{
    const velto::Context& c = velto::ctx();
    if (c.settingsStore) c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), key, value);
}

void frmTT::Form_Load()
{
    mbLoad = true;
    setWindowTitle(velto::FormCaption(QStringLiteral("Технические требования")));
    QMenu* mcad = findChild<QMenu*>(QStringLiteral("mnuMcad"));
    mcad->setTitle(velto::CadMenuCaption());
    auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
    velto::SetCadMenusEnabled(action("mnuSpec"), action("mnuSyms"), action("mnuRen"),
                              action("mnuFind"), action("mnuMisc"));
    msBreakMark = QStringLiteral(" \u00B6 ");
    // The cancel button and the position list stay out of sight; the search count is empty.
    for (const char* hidden : {"cmdEnd", "cboPointMove"}) {
        QWidget* w = m_c.widget(QString::fromLatin1(hidden));
        w->move(velto::TwipsToPixels(80000), w->y());
    }
    for (const char* popup : {"mnuPoint", "mnuStor"})
        findChild<QMenu*>(QLatin1String(popup))->menuAction()->setVisible(false);
    m_c.as<QLabel>(QStringLiteral("lblFindCount"))->clear();
    WinPosSetFromRegistry();
    TabStrip1_Click();
    ApplyFontSize(tl::FontSizeFromText(setting(QStringLiteral("TtWinFontSize"), QString())));
    action("mnuViewFont8")->setChecked(m_fontSize == 8);
    action("mnuViewFont10")->setChecked(m_fontSize == 10);
    const velto::Context& c = velto::ctx();
    if (c.settings && c.settings->FontItalic) {
        auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
        QFont f = point->font();
        f.setItalic(true);
        point->setFont(f);
    }
    // Both trees stand under the tab strip.
    m_panels.tvStorage.left = m_panels.TabStrip1.left;
    m_panels.tvGroups.width = m_panels.tvStorage.width = m_panels.TabStrip1.width;
    FillingGroups();
    FillingStorageTree();
    optionsLoad();
    m_c.widget(QStringLiteral("cmdFind"))->setEnabled(true);
    // Shown before the drawing is read, so that its questions stand over the window.
    show();
    activateWindow();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    repaint();
    QCoreApplication::processEvents();
    TTSetFromDrawing(miRefPoints, true, false);
    PointMoveUpdate();
    m_c.as<wid::StatusBar>(QStringLiteral("sbStatus"))->showDatabase(c.DbFileName, c.DbFilePath);
    FormResize();
    mbLoad = false;
    unsetCursor();
}

void frmTT::Form_Unload(bool& cancel)
{
    // Only a window the user sees asks: a tool switch asked before it hid the window.
    if (isVisible() && !confirmClose()) {
        cancel = true;
        return;
    }
    WinPosSaveInToRegistry();
    // Closing the window while it is shown ends the program: the watchdog takes every
    // other window with it.
    if (isVisible()) velto::UnloadForm(QStringLiteral("frmEnd"));
}

void frmTT::resizeEvent(QResizeEvent* event)
{
    velto::Form::resizeEvent(event);
    FormResize();
}

void frmTT::FormResize()
{
    if (isMinimized()) return;
    try {
        const QWidget* client = centralWidget();
        tl::Layout(m_panels, client->width() * velto::kTwipsPerPixel,
                   client->height() * velto::kTwipsPerPixel);
        placePanels();
        if (!mbLoad) WinPosSaveInToRegistry();
    } catch (const std::exception&) {
        // A layout that fails keeps what it reached, without a message.
    }
}

void frmTT::placePanels()
{
    const tl::TTPanels& p = m_panels;
    const std::pair<const char*, const tl::TTRect*> places[] = {
        {"tvGroups", &p.tvGroups},
        {"tvStorage", &p.tvStorage},
        {"lvTextTT", &p.lvTextTT},
        {"picSplit(0)", &p.picSplit0},
        {"txtPoint", &p.txtPoint},
        {"picDB", &p.picDB},
        {"picSplit(1)", &p.picSplit1},
        {"lvPoints", &p.lvPoints},
        {"cmdColumn(1)", &p.cmdColumn1},
        {"cmdColumn(0)", &p.cmdColumn0},
        {"lblPointsCount", &p.lblPointsCount},
        {"icGroups", &p.icGroups},
        {"chkReplace", &p.chkReplace},
        {"picCmd", &p.picCmd},
        {"fraDB(1)", &p.fraDB1},
        {"picSetts", &p.picSetts},
    };
    for (const auto& [name, rect] : places)
        ttPlace(m_c.widget(QString::fromLatin1(name)), *rect);
    // The status bar keeps to the bottom of the client area.
    const QWidget* client = centralWidget();
    if (QWidget* sb = m_c.widget(QStringLiteral("sbStatus")))
        sb->setGeometry(0, client->height() - sb->height(), client->width(), sb->height());
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    texts->setColumnWidthTwips(3, int(std::lround(p.lvTextTTColumn3)));
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->setColumnWidthTwips(1, int(std::lround(p.lvPointsColumn1)));
}

void frmTT::ApplyFontSize(int size)
{
    m_fontSize = size;
    for (const QString& name : tl::FontSizeControls()) {
        QWidget* w = m_c.widget(name);
        if (!w) continue;
        QFont f = w->font();
        f.setPointSize(name == QLatin1String("txtPoint") ? tl::PointFontSize(size) : size);
        w->setFont(f);
    }
    m_panels.cmdColumn0.height = tl::ColumnButtonHeight(size);
    m_panels.cmdColumn1.height = tl::ColumnButtonHeight(size);
    placePanels();
}

void frmTT::WinPosSetFromRegistry()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = testScreen ? testScreen().size()
                             : s        ? s->geometry().size()
                                        : QSize(1920, 1080);
    // The window manager's frame once the window has been shown; before, room for a title bar
    // and borders.
    QSize frame = frameGeometry().size() - size();
    if (frame.height() <= 0) frame = QSize(10, 40);
    const QRect area = testScreen ? testScreen()
                       : s        ? s->availableGeometry()
                                  : QRect(QPoint(0, 0), screenSize);
    const tl::WinPos w = tl::WinPosOnScreen(
        tl::WinPosFromTexts({setting(QStringLiteral("TtSplitUpperY"), QStringLiteral("3360")),
                             setting(QStringLiteral("TtSplitUnderY"), QStringLiteral("4560")),
                             setting(QStringLiteral("TtWinPos"), QString())},
                            screenSize.width() * velto::kTwipsPerPixel,
                            screenSize.height() * velto::kTwipsPerPixel),
        area.left() * velto::kTwipsPerPixel, area.top() * velto::kTwipsPerPixel,
        (area.width() - frame.width()) * velto::kTwipsPerPixel,
        (area.height() - frame.height()) * velto::kTwipsPerPixel);
    m_panels.picSplit0.top = w.splitUpper;
    m_panels.picSplit1.top = w.splitUnder;
    move(velto::TwipsToPixels(w.left), velto::TwipsToPixels(w.top));
    resize(velto::TwipsToPixels(w.width), velto::TwipsToPixels(w.height));
    FormResize();
}

void frmTT::WinPosSaveInToRegistry()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = s ? s->geometry().size() : QSize(1920, 1080);
    const tl::WinPosTexts t = tl::WinPosToTexts(
        m_panels.picSplit0.top, m_panels.picSplit1.top, x() * velto::kTwipsPerPixel,
        y() * velto::kTwipsPerPixel, width() * velto::kTwipsPerPixel,
        height() * velto::kTwipsPerPixel, isMaximized(), screenSize.width() * velto::kTwipsPerPixel,
        screenSize.height() * velto::kTwipsPerPixel);
    writeSetting(QStringLiteral("TtSplitUpperY"), t.splitUpper);
    writeSetting(QStringLiteral("TtSplitUnderY"), t.splitUnder);
    writeSetting(QStringLiteral("TtWinPos"), t.winPos);
}

void frmTT::splitterDown(int i, Qt::MouseButton button)
{
    (void)i;
    m_drag.press(button == Qt::LeftButton);
}

void frmTT::splitterMove(int i, QPoint pos)
{
    if (!m_drag.move(m_panels, i, pos.y() * velto::kTwipsPerPixel)) return;
    auto* split = m_c.as<wid::PictureBox>(QStringLiteral("picSplit"), i);
    split->setBackColor(kTTSplitterDragColor);
    ttPlace(split, i == 0 ? m_panels.picSplit0 : m_panels.picSplit1);
}

void frmTT::splitterUp(int i, Qt::MouseButton button)
{
    if (!m_drag.release(button == Qt::LeftButton)) return;
    m_c.as<wid::PictureBox>(QStringLiteral("picSplit"), i)
        ->setBackColor(palette().color(QPalette::Button));
    FormResize();
}
