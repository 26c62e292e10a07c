// The sketched-symbols window: its controls and menus, the symbols drawing's definitions listed,
// prompts filled and a symbol inserted on the sheet.

#include "ui/tools/frmSS.h"
#include "ui/tools/ToolWindows.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/SystemCalls.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>

namespace sy = velto::symbols;
using velto::ctx;
using wid::ControlKind;

namespace {

constexpr int kSymbolsWidth = 6240;
constexpr int kSymbolsHeight = 8160;
constexpr int kPromptTop = 3660;
constexpr int kPromptStep = 345;

// The window's layout in twips: the path, the list, the prompt fields, the symbol's name and
// count, the options and the buttons.
const std::vector<wid::ControlRow>& symbolsLayout()
{
    using K = ControlKind;
    static const std::vector<wid::ControlRow> rows = [] {
        std::vector<wid::ControlRow> r = {
            {"Frame1", -1, K::Frame, "Путь к чертежу с скетч-символами:", {}, 120, 60, 6000, 720},
            {"cbPath", -1, K::Combo, {}, "Frame1", 120, 300, 5250, 315},
            {"cmdPath", -1, K::Button, {}, "Frame1", 5445, 285, 435, 345},
            {"lvSS", -1, K::List, {}, {}, 120, 870, 6000, 2400},
            {"lblDefName",
             -1,
             K::Label,
             "Имя:",
             {},
             120,
             3345,
             6000,
             255,
             "Имя определения скетч-символа"},
        };
        for (int i = 0; i < sy::kShownPrompts; ++i) {
            const int top = kPromptTop + i * kPromptStep;
            r.emplace_back("lblName", i, K::Label, "Поле", QString(), 120, top + 30, 2400, 255);
            r.emplace_back("txtValue", i, K::TextBox, QString(), QString(), 2580, top, 3540, 315,
                           QStringLiteral("Значение"));
        }
        const int below = kPromptTop + sy::kShownPrompts * kPromptStep + 60;
        const std::vector<wid::ControlRow> rest = {
            {"txtSymName",
             -1,
             K::TextBox,
             {},
             {},
             120,
             below,
             4080,
             315,
             "Имя скетч-символа в чертеже"},
            {"lblCount", -1, K::Label, "Кол.:", {}, 4320, below + 30, 600, 255},
            {"cbCount", -1, K::DropDownList, {}, {}, 4920, below, 1200, 315},
            {"fraSepa", -1, K::Frame, {}, {}, 120, below + 420, 6000, 30},
            {"chkAttachToView",
             -1,
             K::CheckBox,
             "Прикрепить к виду",
             {},
             120,
             below + 540,
             6000,
             255,
             "Прикрепить  скетч-символ к виду"},
            {"chkReplaceSSD",
             -1,
             K::CheckBox,
             "Заменять существующее определение скетч-символа",
             {},
             120,
             below + 840,
             6000,
             255},
            {"chkRemoveSSD",
             -1,
             K::CheckBox,
             "По выходу удалять неиспользуемые определения скетч-символов",
             {},
             120,
             below + 1140,
             6000,
             255},
            {"cmdAdd",
             -1,
             K::Button,
             "Вставить",
             {},
             120,
             below + 1500,
             1620,
             375,
             "Вставить отмеченные скетч-символы в чертеж   Ctrl+I"},
            {"cmdExit", -1, K::Button, "Выход", {}, 4500, below + 1500, 1620, 375},
        };
        r.insert(r.end(), rest.begin(), rest.end());
        return r;
    }();
    return rows;
}

// The icon of a key: the mark of its kind, an arrow of its direction, a dashed outline for
// "contour".
QPixmap symbolIconOf(const QString& key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 40, 120);
    p.setPen(QPen(ink, 1.4));
    if (key.startsWith(QLatin1String("stamp"))) {
        p.drawEllipse(QRectF(3, 3, 9, 9));
        p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    } else if (key.startsWith(QLatin1String("glue"))) {
        p.drawLine(QPointF(4, 3), QPointF(4, 12));
        p.drawLine(QPointF(4, 8), QPointF(11, 3));
        p.drawLine(QPointF(6, 7), QPointF(11, 12));
    } else if (key.startsWith(QLatin1String("solder"))) {
        p.drawArc(QRectF(3, 4, 10, 10), 0, 180 * 16);
        p.drawLine(QPointF(3, 9), QPointF(13, 9));
    } else if (key == QLatin1String("mark")) {
        p.drawRect(QRectF(2.5, 4.5, 11, 7));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
    } else if (key == QLatin1String("appr")) {
        p.drawLine(QPointF(3, 8), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 3));
    }
    p.setPen(QPen(QColor(170, 30, 30), 1.2));
    if (key.contains(QLatin1String("_east"))) p.drawLine(QPointF(10, 14.5), QPointF(15, 14.5));
    if (key.contains(QLatin1String("_west"))) p.drawLine(QPointF(1, 14.5), QPointF(6, 14.5));
    if (key.contains(QLatin1String("_north"))) p.drawLine(QPointF(14.5, 1), QPointF(14.5, 6));
    if (key.endsWith(QLatin1String("_contour"))) {
        p.setPen(QPen(QColor(30, 120, 30), 1, Qt::DotLine));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
    }
    return pm;
}

// The prompted boxes of a definition's sketch, in their order.
std::vector<std::shared_ptr<cadm::TextBox>> promptedBoxesOfSymbol(const cadm::SketchDefinition& def)
{
    std::vector<std::shared_ptr<cadm::TextBox>> out;
    for (const auto& t : def.sketch.textBoxes)
        if (t && sy::IsPromptedFormattedText(t->formattedText)) out.push_back(t);
    return out;
}

// The hourglass while a long step of the window runs.
struct SymbolsBusyCursor {
    SymbolsBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SymbolsBusyCursor() { QApplication::restoreOverrideCursor(); }
    SymbolsBusyCursor(const SymbolsBusyCursor&) = delete;
    SymbolsBusyCursor& operator=(const SymbolsBusyCursor&) = delete;
};

} // namespace

frmSS::frmSS() : velto::Form(QStringLiteral("frmSS"))
{
    buildControls();
    buildMenus();
}

void frmSS::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(kSymbolsWidth), velto::TwipsToPixels(kSymbolsHeight));
    const wid::Controls c = wid::BuildControls(client, symbolsLayout());

    Frame1 = c.as<QGroupBox>(QStringLiteral("Frame1"));
    cbPath = c.as<QComboBox>(QStringLiteral("cbPath"));
    cmdPath = c.as<QPushButton>(QStringLiteral("cmdPath"));
    cmdPath->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    lvSS = c.as<wid::ListView>(QStringLiteral("lvSS"));
    lvSS->setCheckboxes(true);
    ilIcon = new wid::ImageList(this);
    ilIcon->setObjectName(QStringLiteral("ilIcon"));
    for (const QString& key : sy::IconKeys())
        ilIcon->add(key, symbolIconOf(key));
    lvSS->setSmallIcons(ilIcon);
    lblDefName = c.as<QLabel>(QStringLiteral("lblDefName"));
    for (int i = 0; i < sy::kShownPrompts; ++i) {
        lblName[size_t(i)] = c.as<QLabel>(QStringLiteral("lblName"), i);
        txtValue[size_t(i)] = c.as<QLineEdit>(QStringLiteral("txtValue"), i);
        connect(txtValue[size_t(i)], &QLineEdit::textChanged, this,
                [this, i] { txtValue_Change(i); });
    }
    txtSymName = c.as<QLineEdit>(QStringLiteral("txtSymName"));
    lblCount = c.as<QLabel>(QStringLiteral("lblCount"));
    cbCount = c.as<QComboBox>(QStringLiteral("cbCount"));
    chkAttachToView = c.as<QCheckBox>(QStringLiteral("chkAttachToView"));
    chkReplaceSSD = c.as<QCheckBox>(QStringLiteral("chkReplaceSSD"));
    chkRemoveSSD = c.as<QCheckBox>(QStringLiteral("chkRemoveSSD"));
    cmdAdd = c.as<QPushButton>(QStringLiteral("cmdAdd"));
    cmdExit = c.as<QPushButton>(QStringLiteral("cmdExit"));
    fraSepa = c.as<QGroupBox>(QStringLiteral("fraSepa"));

    connect(cbPath, &QComboBox::editTextChanged, this, &frmSS::cbPath_Change);
    connect(cbPath, &QComboBox::activated, this, &frmSS::cbPath_Change);
    connect(cmdPath, &QPushButton::clicked, this, &frmSS::cmdPath_Click);
    connect(lvSS, &wid::ListView::listItemClick, this, &frmSS::lvSS_ItemClick);
    connect(lvSS, &wid::ListView::listItemCheck, this, &frmSS::lvSS_ItemCheck);
    connect(lvSS, &QTreeWidget::itemDoubleClicked, this, [this] { cmdAdd_Click(); });
    connect(txtSymName, &QLineEdit::textChanged, this, &frmSS::txtSymName_Change);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSS::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(chkReplaceSSD, &QCheckBox::toggled, this, &frmSS::chkReplaceSSD_Click);
    connect(chkRemoveSSD, &QCheckBox::toggled, this, &frmSS::chkRemoveSSD_Click);
    connect(chkAttachToView, &QCheckBox::toggled, this, &frmSS::chkAttachToView_Click);

    sbStatus = new wid::StatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->addPanel(0, velto::TwipsToPixels(600));
    sbStatus->addPanel(1);
    setStatusBar(sbStatus);
}

void frmSS::buildMenus()
{
    auto menu = [this](const char* name, const QString& caption) {
        return velto::tools::AddToolMenu(this, name, caption);
    };
    auto item = [this](QMenu* m, const char* name, const QString& caption, const QKeySequence& keys,
                       const std::function<void()>& action) {
        return velto::tools::AddToolMenuItem(this, m, name, caption, keys, action);
    };
    QMenu* mnuFile = menu("mnuFile", QStringLiteral("&Файл"));
    item(mnuFile, "mnuFileInsert", QStringLiteral("&Вставить"), QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { cmdAdd_Click(); });
    item(mnuFile, "mnuFileExit", QStringLiteral("&Выход"), QKeySequence(), [this] { close(); });
    QMenu* mnuView = menu("mnuView", QStringLiteral("&Вид"));
    mnuViewWtop = item(mnuView, "mnuViewWtop", QStringLiteral("&Поверх всех окон"),
                       QKeySequence(Qt::CTRL | Qt::Key_W), nullptr);
    mnuViewWtop->setCheckable(true);
    connect(mnuViewWtop, &QAction::triggered, this, &frmSS::mnuViewWtop_Click);
    item(mnuView, "mnuViewRefresh", QStringLiteral("&Обновить"), QKeySequence(Qt::Key_F5),
         [this] { mnuViewRefresh_Click(); });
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
        return [this, target] { velto::SwitchForm(target, this); };
    };
    mnuSpec = item(mnuMcad, "mnuSpec", QStringLiteral("&Специф."),
                   QKeySequence(Qt::CTRL | Qt::Key_S), switchTo(QStringLiteral("frmSpec")));
    item(mnuMcad, "mnuFrame", QStringLiteral("&Рамка"), QKeySequence(Qt::CTRL | Qt::Key_R),
         switchTo(QStringLiteral("frmFrame")));
    item(mnuMcad, "mnuTitle", QStringLiteral("&ОН"), QKeySequence(Qt::CTRL | Qt::Key_M),
         switchTo(QStringLiteral("frmTitle1")));
    item(mnuMcad, "mnuTT", QStringLiteral("&ТТ"), QKeySequence(Qt::CTRL | Qt::Key_T),
         switchTo(QStringLiteral("frmTT")));
    mnuFind = item(mnuMcad, "mnuFind", QStringLiteral("&Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F),
                   switchTo(QStringLiteral("frmFind")));
}

// ---- Loading and closing ----------------------------------------------------------------------

void frmSS::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Вставка скетч-символов")));
    mnuMcad->setTitle(velto::CadMenuCaption());
    velto::SetCadMenusEnabled(mnuSpec, nullptr, nullptr, mnuFind, nullptr);
    mbLoading = true;

    const auto& store = ctx().settingsStore;
    auto read = [&](const QString& key, const QString& def) {
        if (!store) return def;
        return store->read(ctx().ExeName, QStringLiteral("Settings"), key).value_or(def);
    };
    const QString programDefault = QDir(ctx().ProgramFolder).filePath(QStringLiteral("SSS.idw"));
    mPaths.clear();
    for (int n = 0; n < sy::kRecentPaths; ++n) {
        QString path = read(sy::RecentPathKey(n), programDefault);
        if (n == 0 && !velto::FileExists(path)) {
            // The template folder's standard drawing stands in for a missing symbols drawing.
            QString folder;
            try {
                if (ctx().Velto)
                    if (const auto app = ctx().Velto->AipApp())
                        folder = app->fileLocations.templatesFolder;
            } catch (const std::exception&) {
                folder.clear();
            }
            if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
                folder.chop(1);
            if (!folder.isEmpty() && velto::FolderExists(folder))
                path = folder + QStringLiteral("/Standard.idw");
        }
        mPaths << (velto::FileExists(path) ? path : QString());
    }

    lblDefName->clear();
    txtSymName->clear();
    chkReplaceSSD->setChecked(read(QStringLiteral("ReplaceSketchedSymbolsDefinition"),
                                   QStringLiteral("0")) == QLatin1String("1"));
    chkRemoveSSD->setChecked(read(QStringLiteral("RemoveUnusedSketchedSymbolsDefinition"),
                                  QStringLiteral("1")) == QLatin1String("1"));
    chkAttachToView->setChecked(read(QStringLiteral("SketchedSymbolAttachToView"),
                                     QStringLiteral("1")) == QLatin1String("1"));
    lvSS->clearColumns();
    lvSS->addColumn(
        {QString(), QStringLiteral("Название"), QString(),
         std::max(0, lvSS->width() * 1440 / std::max(1, velto::TwipsToPixels(1440)) - 350)});
    cbCount->clear();
    for (int i = 1; i <= sy::kMaxCount; ++i)
        cbCount->addItem(QString::number(i));
    cbCount->setCurrentIndex(0);

    {
        const QSignalBlocker quiet(cbPath);
        cbPath->setEditText(mPaths.value(0));
    }
    SymbolsDrawingPathSet(mPaths.value(0));
    mnuViewWtop->setChecked(false);
    mnuViewWtop->trigger(); // starts checked and on top
    mbLoading = false;
}

void frmSS::Form_Unload(bool& cancel)
{
    (void)cancel;
    sbStatus->panel(2)->setText(
        QStringLiteral("Удаление неиспользуемых определений скетч-символов..."));
    SymbolsBusyCursor busy;
    wid::RedrawFreeze frozen(this);
    closeSymbolsDrawing();
    const std::vector<Brought> brought = std::exchange(mBrought, {});
    if (!chkRemoveSSD->isChecked() || !ctx().Velto) return;
    for (const Brought& b : brought)
        if (const auto drawing = b.drawing.lock()) ctx().Velto->SS_Delete(drawing, b.definitions);
}

void frmSS::noteBrought(const std::shared_ptr<cadm::Document>& drawing, const QString& definition)
{
    auto it = std::find_if(mBrought.begin(), mBrought.end(),
                           [&](const Brought& b) { return b.drawing.lock() == drawing; });
    if (it == mBrought.end()) it = mBrought.insert(mBrought.end(), Brought{drawing, {}});
    if (!it->definitions.contains(definition)) it->definitions << definition;
}

void frmSS::closeSymbolsDrawing()
{
    const auto drawing = std::exchange(mSymbols, nullptr);
    const bool own = std::exchange(mbOwnSymbols, false);
    // The user's own open drawing of the same path stays open.
    if (!drawing || !own || !ctx().Velto) return;
    try {
        if (const auto app = ctx().Velto->AipApp()) app->Close(drawing);
    } catch (const std::exception&) {
        // A drawing that will not close stays in the session unseen.
    }
}

// ---- The recent paths ---------------------------------------------------------------------------

void frmSS::PathListAdd(const QString& path)
{
    mPaths = sy::PathListAdd(mPaths, path);
}

void frmSS::saveRecentPaths() const
{
    if (!ctx().settingsStore) return;
    for (int n = 0; n < sy::kRecentPaths; ++n)
        ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), sy::RecentPathKey(n),
                                   mPaths.value(n));
}

void frmSS::cbPath_Change()
{
    if (mbPathUpdating) return;
    SymbolsDrawingPathSet(cbPath->currentText());
}

void frmSS::SymbolsDrawingPathSet(const QString& path)
{
    const bool usable = sy::IsUsableSymbolsPath(path);
    showPathUsable(usable);
    if (!usable) return;

    SymbolsBusyCursor busy;
    wid::RedrawFreeze frozen(this);
    clearValueBoxes();
    PathListAdd(path);
    mbPathUpdating = true;
    cbPath->clear();
    for (const QString& p : mPaths)
        if (!p.isEmpty()) cbPath->addItem(p);
    cbPath->setCurrentIndex(0);
    cbPath->setEditText(mPaths.value(0));
    mbPathUpdating = false;
    FillingListView(mPaths.value(0));
    saveRecentPaths();
}

void frmSS::showPathUsable(bool usable)
{
    QPalette pal = cbPath->palette();
    pal.setColor(QPalette::Text,
                 usable ? QApplication::palette().color(QPalette::Text) : QColor(255, 0, 0));
    cbPath->setPalette(pal);
    if (cbPath->lineEdit()) cbPath->lineEdit()->setPalette(pal);
}

void frmSS::cmdPath_Click()
{
    if (!ctx().fileDialogs) return;
    wid::OpenFileRequest r;
    r.title = QStringLiteral("Выбор файла с скетч-символами");
    r.folder = mPaths.value(0);
    r.filters = {{QStringLiteral("Autodesk Inventor Drawings (*.idw)"), QStringLiteral("*.idw")}};
    r.owner = this;
    const QString chosen = ctx().fileDialogs->openFile(r);
    if (chosen.isEmpty() || chosen.compare(mPaths.value(0), Qt::CaseInsensitive) == 0) return;
    SymbolsDrawingPathSet(chosen);
}

// ---- The list -----------------------------------------------------------------------------------

QString frmSS::IconByDefName(const QString& defName) const
{
    const QString key = sy::IconByDefName(defName);
    return ilIcon->has(key) ? key : QString();
}

void frmSS::FillingListView(const QString& path)
{
    lvSS->clearItems();
    arrSS.clear();
    clearValueBoxes();
    lblDefName->clear();
    if (!velto::FileExists(path)) {
        warn(QStringLiteral("Не найден файл:\r\n") + velto::QuotedText(path));
        return;
    }
    closeSymbolsDrawing();
    QString failure;
    try {
        const auto app = ctx().Velto ? ctx().Velto->AipApp() : nullptr;
        if (!app) return;
        const bool inMemory = bool(app->ItemByName(path));
        mSymbols = app->Open(path, false);
        mbOwnSymbols = mSymbols && !inMemory;
        if (mSymbols && !mSymbols->isDrawing()) {
            closeSymbolsDrawing();
            failure = QStringLiteral("это не чертеж");
        }
    } catch (const std::exception& e) {
        mSymbols.reset();
        failure = velto::DescriptionOf(e);
    }
    if (!failure.isEmpty()) {
        // A file that does not open as a drawing leaves the list empty, the path red and the
        // user told why, as a folder in its place does.
        showPathUsable(false);
        warn(QStringLiteral("Не удалось открыть чертеж скетч-символов:\r\n") +
             velto::QuotedText(path) + QStringLiteral("\r\n") + failure);
        return;
    }
    if (!mSymbols || mSymbols->sketchedSymbolDefinitions.empty()) return;
    for (const auto& def : mSymbols->sketchedSymbolDefinitions) {
        if (!def) continue;
        lvSS->addItem(def->name, IconByDefName(def->name));
        sy::SymbolRow row;
        row[sy::kDefName] = def->name;
        arrSS.push_back(row);
    }
    if (lvSS->itemCount() == 0) return;
    lvSS->setSelectedItem(lvSS->item(1));
    showItem(lvSS->item(1));
    lvSS->setFocus();
}

void frmSS::clearValueBoxes()
{
    const bool filling = std::exchange(mbFilling, true);
    for (int i = 0; i < sy::kShownPrompts; ++i) {
        lblName[size_t(i)]->clear();
        txtValue[size_t(i)]->clear();
        velto::tools::SetFieldBack(txtValue[size_t(i)], QPalette::Button);
    }
    mbFilling = filling;
}

void frmSS::showItem(wid::ListItem* item)
{
    if (!item) return;
    const int row = item->index() - 1; // the list counts from 1
    if (row < 0 || size_t(row) >= arrSS.size()) return;
    SymbolsBusyCursor busy;
    wid::RedrawFreeze frozen(this);
    const bool filling = std::exchange(mbFilling, true);
    lblDefName->setText(item->text());
    clearValueBoxes();
    txtSymName->setText(arrSS[size_t(row)][sy::kSymName]);
    if (mSymbols) {
        if (const auto def = mSymbols->SketchedSymbolDefinition(item->text())) {
            int k = 0;
            for (const auto& box : promptedBoxesOfSymbol(*def)) {
                if (k >= sy::kShownPrompts) break;
                lblName[size_t(k)]->setText(box->text);
                txtValue[size_t(k)]->setText(arrSS[size_t(row)][size_t(k)]);
                velto::tools::SetFieldBack(txtValue[size_t(k)], QPalette::Base);
                ++k;
            }
        }
    }
    mbFilling = filling;
}

void frmSS::lvSS_ItemClick(wid::ListItem* item)
{
    showItem(item);
}

void frmSS::lvSS_ItemCheck(wid::ListItem* item)
{
    if (!item) return;
    const int row = item->index() - 1; // the list counts from 1
    if (row < 0 || size_t(row) >= arrSS.size()) return;
    const bool filling = std::exchange(mbFilling, true);
    if (item->checked()) {
        lvSS->setSelectedItem(item);
        showItem(item);
        arrSS[size_t(row)][sy::kCheck] = QString::number(item->index());
    } else {
        arrSS[size_t(row)][sy::kCheck].clear();
        for (QLineEdit* box : txtValue)
            box->clear();
    }
    mbFilling = filling;
}

void frmSS::txtValue_Change(int index)
{
    if (mbFilling) return;
    wid::ListItem* item = lvSS->selectedItem();
    if (!item || item->index() < 1 || size_t(item->index()) > arrSS.size()) return;
    arrSS[size_t(item->index() - 1)][size_t(index)] = txtValue[size_t(index)]->text();
}

void frmSS::txtSymName_Change()
{
    if (mbFilling) return;
    wid::ListItem* item = lvSS->selectedItem();
    if (!item || item->index() < 1 || size_t(item->index()) > arrSS.size()) return;
    arrSS[size_t(item->index() - 1)][sy::kSymName] = txtSymName->text();
}

// ---- Options and menus --------------------------------------------------------------------------

void frmSS::storeFlag(const QString& key, bool on) const
{
    if (!ctx().settingsStore) return;
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key,
                               on ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmSS::chkReplaceSSD_Click()
{
    storeFlag(QStringLiteral("ReplaceSketchedSymbolsDefinition"), chkReplaceSSD->isChecked());
}

void frmSS::chkRemoveSSD_Click()
{
    if (mbLoading) return;
    storeFlag(QStringLiteral("RemoveUnusedSketchedSymbolsDefinition"), chkRemoveSSD->isChecked());
}

void frmSS::chkAttachToView_Click()
{
    if (mbLoading) return;
    storeFlag(QStringLiteral("SketchedSymbolAttachToView"), chkAttachToView->isChecked());
}

void frmSS::mnuViewWtop_Click()
{
    velto::SetFormTopMost(this, mnuViewWtop->isChecked());
}

void frmSS::mnuViewRefresh_Click()
{
    FillingListView(cbPath->currentText());
}

void frmSS::mnuSettOpt_Click()
{
    velto::tools::OpenOptionsOver(this);
    velto::SetFormTopMost(this, mnuViewWtop->isChecked());
}

int frmSS::warn(const QString& text)
{
    velto::SetFormTopMost(this, false);
    const int r = velto::WarningBox(text);
    velto::SetFormTopMost(this, mnuViewWtop->isChecked());
    return r;
}

// ---- Insertion ----------------------------------------------------------------------------------

void frmSS::cmdAdd_Click()
{
    wid::ListItem* item = lvSS->selectedItem();
    if (!item) {
        warn(QStringLiteral("Не выбран скетч-символ"));
        return;
    }
    {
        SymbolsBusyCursor busy;
        wid::RedrawFreeze frozen(this);
        SS_InsertSketchedSymbolOnSheet(arrSS, item->text(), txtSymName->text(),
                                       chkAttachToView->isChecked(), cbCount->currentIndex() + 1);
    }
    activateWindow();
    lvSS->setFocus();
}

void frmSS::SS_InsertSketchedSymbolOnSheet(sy::SymbolTable& table, const QString& sDefName,
                                           const QString& sSymName, bool bAttachToview, int iCount)
{
    (void)sSymName; // each symbol's name comes from its row
    const bool replace = chkReplaceSSD->isChecked();
    std::shared_ptr<cadm::Application> app;
    std::shared_ptr<cadm::Document> drawing;
    try {
        if (ctx().Velto) app = ctx().Velto->AipApp();
        if (app) drawing = app->ActiveDocument();
    } catch (const std::exception&) {
        drawing.reset();
    }
    if (!drawing || !drawing->isDrawing()) {
        warn(QStringLiteral("Чертеж недоступен."));
        return;
    }
    const auto sheet = drawing->ActiveSheet();
    if (!sheet) {
        warn(QStringLiteral("Лист чертежа недоступен."));
        return;
    }
    bool marked = false;
    const std::vector<int> rows = sy::RowsToInsert(table, sDefName, marked);
    // The temporary mark goes on every way out, so that no row stays marked for the next
    // insertion.
    struct MarkClearing {
        sy::SymbolTable& t;
        bool on;
        ~MarkClearing()
        {
            if (on) sy::ClearSelectedItemMark(t);
        }
    } clearing{table, marked};
    const int count = std::clamp(iCount, 1, sy::kMaxCount);
    const int n = int(rows.size()) * count;
    if (n == 0) return;

    QPointF base(sheet->width / 2, sheet->height / 2);
    if (bAttachToview) {
        std::shared_ptr<cadm::DrawingView> view;
        if (!app->selection.empty()) {
            try {
                view = cadm::ResolveSelected(*drawing, app->selection.front()).view;
                if (view && cadm::ResolveSelected(*drawing, app->selection.front()).Type !=
                                cadm::kDrawingViewObject)
                    view.reset();
            } catch (const std::exception&) {
                view.reset();
            }
        }
        if (!view) {
            warn(QStringLiteral("Вид чертежа не выделен."));
            return;
        }
        base = view->position;
    }
    // Each symbol is placed at the base point first; once all are there, and measured, they
    // are set side by side, clear of the symbols placed before (also when a definition that
    // vanished ends the insertion).
    std::vector<std::shared_ptr<cadm::SketchedSymbol>> placed;
    const auto insertRows = [&] {
        for (int r : rows) {
            const sy::SymbolRow& row = table[size_t(r)];
            const QString defName = row[sy::kDefName];
            if (!mSymbols || !mSymbols->SketchedSymbolDefinition(defName)) {
                warn(QStringLiteral("Символ ") + velto::QuotedText(defName) +
                     QStringLiteral(" недоступен."));
                return;
            }
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<cadm::SketchedSymbol> symbol;
                QString error;
                try {
                    const bool held = bool(drawing->SketchedSymbolDefinition(defName));
                    const auto copy =
                        mSymbols->CopySketchedSymbolDefinitionTo(defName, *drawing, replace);
                    if (!held) noteBrought(drawing, defName);
                    const QStringList prompts =
                        sy::PromptStringsOf(row, int(promptedBoxesOfSymbol(*copy).size()));
                    try {
                        symbol = sheet->AddSketchedSymbol(copy, base, true, 0, 1, prompts);
                    } catch (const rt::Error&) {
                        symbol = sheet->AddSketchedSymbol(copy, base, false, 0, 1, prompts);
                    }
                } catch (const rt::Error& e) {
                    error = e.description();
                } catch (const std::exception& e) {
                    error = QString::fromLocal8Bit(e.what());
                }
                if (!symbol) {
                    velto::SetFormTopMost(this, false);
                    velto::PlainBox(QStringLiteral("SS_InsertSketchedSymbolOnSheet: ") + error);
                    velto::SetFormTopMost(this, mnuViewWtop->isChecked());
                    continue;
                }
                const QString name = sy::InsertedSymbolName(defName, row[sy::kSymName]);
                if (!name.isEmpty()) symbol->name = name;
                placed.push_back(symbol);
            }
        }
    };
    insertRows();
    placeInRow(*drawing, *sheet, placed, base);
}

void frmSS::placeInRow(const cadm::Document& drawing, const cadm::Sheet& sheet,
                       const std::vector<std::shared_ptr<cadm::SketchedSymbol>>& symbols,
                       QPointF base)
{
    if (symbols.empty()) return;
    int index = 0;
    while (index < int(drawing.sheets.size()) && drawing.sheets[size_t(index)].get() != &sheet)
        ++index;
    if (index >= int(drawing.sheets.size())) return;
    // What each new symbol covers as the sheet draws it, and what the others cover.
    sys::RegisterDrawingFont();
    QHash<const void*, QRectF> covers;
    for (const auto& s : symbols)
        covers.insert(s.get(), QRectF());
    std::vector<QRectF> taken;
    for (const cadm::SheetArea& a : cadm::SheetAreas(drawing, index)) {
        if (a.kind != cadm::SheetArea::Kind::Symbol) continue;
        const QRectF r = a.rect.normalized();
        auto it = covers.find(a.owner);
        if (it == covers.end())
            taken.push_back(r);
        else
            *it = it->isNull() ? r : it->united(r);
    }
    std::vector<sy::SymbolExtent> extents;
    for (const auto& s : symbols) {
        const QRectF r = covers.value(s.get());
        if (r.isNull()) {
            extents.emplace_back();
            continue;
        }
        const QPointF p = s->position;
        extents.push_back(
            {r.left() - p.x(), r.right() - p.x(), r.top() - p.y(), r.bottom() - p.y()});
    }
    const std::vector<QPointF> points =
        sy::RowPlacement(base, extents, taken, QRectF(0, 0, sheet.width, sheet.height));
    for (size_t i = 0; i < symbols.size(); ++i) {
        cadm::SketchedSymbol& s = *symbols[i];
        const QPointF by = points[i] - s.position;
        s.position += by;
        for (QPointF& p : s.leaderPoints)
            p += by;
    }
}
