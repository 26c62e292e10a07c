// The settings dialog "Параметры": its controls built and filled page by page, the change handlers
// of every control, the material and symbol lists, and OK and Cancel.

#include "ui/settings/frmOptions.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "ui/settings/OptionsLayout.h"
#include "ui/settings/OptionsRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace op = velto::options;
using op::Opt;
using velto::ctx;

namespace {

QString optionsUtf8(const char* s)
{
    return QString::fromUtf8(s);
}

// The back colour of a box: the system's window background when on, the button face when off.
void optionsBackColor(QWidget* w, bool window)
{
    QPalette pal = w->palette();
    const QPalette app = QApplication::palette();
    pal.setColor(QPalette::Base, window ? app.color(QPalette::Base) : app.color(QPalette::Button));
    w->setPalette(pal);
}

// Text colour of a line edit: black, or red for an entry that is not taken.
void optionsTextRed(QLineEdit* w, bool red)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    w->setPalette(pal);
}

// Selects the option of that index among the options of an array (none for no index).
void optionsSelect(const wid::Controls& c, const QString& name, int count, std::optional<int> index)
{
    for (int i = 0; i < count; ++i)
        c.as<QRadioButton>(name, i)->setChecked(index && *index == i);
}

// The number of controls of an array.
int optionsCount(const wid::Controls& c, const QString& name)
{
    int count = 0;
    while (c.widget(name, count))
        ++count;
    return count;
}

void optionsFillList(QComboBox* combo, const QStringList& items, std::optional<int> index)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index ? *index : -1);
}

// A title block drawn small: its outline and horizontal lines in the weights of the key, the
// accounting columns down the left, the customer columns along the top, the zone column of the
// list of elements.
QPixmap optionsPreviewPicture(const QString& key)
{
    QPixmap pm(228, 96);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const bool thin = key.startsWith(QLatin1String("Thin"));
    const bool acco = !key.contains(QLatin1String("NoAcco"));
    const bool cust = !key.contains(QLatin1String("NoCust"));
    const bool listKind = key.endsWith(QLatin1String("Zona"));
    const bool zone = listKind && !key.endsWith(QLatin1String("NoZona"));
    QPen outline(Qt::black, 2);
    QPen inner(Qt::black, thin ? 1 : 2);
    const int left = acco ? 28 : 4;
    const int top = cust ? 22 : 4;
    p.setPen(outline);
    p.drawRect(left, top, 223 - left, 91 - top);
    if (acco) {
        p.drawRect(4, top, 22, 91 - top);
        p.setPen(inner);
        p.drawLine(15, top, 15, 91);
    }
    if (cust) {
        p.setPen(outline);
        p.drawRect(left, 4, 223 - left, 16);
    }
    p.setPen(inner);
    for (int y = top + 12; y < 91; y += 12)
        p.drawLine(left, y, left + (listKind ? 200 - left : 90), y);
    p.setPen(outline);
    p.drawLine(left + 90, top, left + 90, 91);
    if (zone) p.drawLine(left + 14, top, left + 14, 91);
    return pm;
}

// The change-registration sheet: a page with its table of changes.
QPixmap optionsLRPicture()
{
    QPixmap pm(50, 54);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 44, 48);
    for (int y = 10; y < 44; y += 5)
        p.drawLine(4, y, 44, y);
    p.drawText(QRect(2, 40, 44, 10), Qt::AlignCenter, QStringLiteral("ЛР"));
    return pm;
}

// A part, the icon of a mapped title field.
QPixmap optionsPartIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(40, 40, 120));
    p.setBrush(QColor(150, 170, 230));
    p.drawRect(2, 4, 11, 9);
    p.drawLine(2, 4, 5, 1);
    p.drawLine(13, 4, 15, 1);
    p.drawLine(5, 1, 15, 1);
    return pm;
}

// A letter drawn for a picture box or a picture check box.
QPixmap optionsLetterPicture(const QString& text, bool italic, int w = 18, int h = 14)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = QApplication::font();
    f.setItalic(italic);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return pm;
}

// The three looks of the CAD toolbar.
QPixmap optionsToolbarPicture(int look)
{
    QPixmap pm(196, 30);
    pm.fill(QColor(236, 236, 236));
    QPainter p(&pm);
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        const int x = 4 + i * (look == 0 ? 48 : 24);
        p.setBrush(QColor(120, 150, 210));
        p.drawRect(x, 7, 14, 14);
        if (look == 0) p.drawText(QRect(x + 16, 4, 30, 20), Qt::AlignVCenter, QStringLiteral("Аб"));
        if (look == 2) p.drawText(QRect(x + 15, 4, 8, 20), Qt::AlignVCenter, QStringLiteral("▾"));
    }
    return pm;
}

const QStringList& optionsLineWeights()
{
    static const QStringList w = {optionsUtf8("Тончайшие"), optionsUtf8("Тонкие"),
                                  optionsUtf8("Средние"), optionsUtf8("Толстые")};
    return w;
}

QStringList optionsNumbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The height a window manager's title bar takes at most, in pixels.
constexpr int kOptionsTitleBar = 30;

// The kinds of parameter names, in the order of their rows (AttrNamesRows).
constexpr const char* kOptionsAttrKinds[5] = {"длины", "ширины", "высоты", "площади", "объема"};

} // namespace

frmOptions::frmOptions() : velto::Form(QStringLiteral("frmOptions"))
{
    buildControls();
}

QCheckBox* frmOptions::boxAt(int index) const
{
    return m_controls.as<QCheckBox>(QStringLiteral("chkBox"), index);
}

QCheckBox* frmOptions::box(Opt opt) const
{
    return boxAt(op::BoxOf(opt));
}

bool frmOptions::adminUser() const
{
    return velto::IsAdminUser(ctx().AdminList, ctx().UserName);
}

void frmOptions::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(op::kOptionsClientWidth),
                         velto::TwipsToPixels(op::kOptionsClientHeight));

    // The tab strip lies under the pages, its frame around them.
    auto* strip = new QFrame(client);
    strip->setObjectName(QStringLiteral("tsOptionsFrame"));
    strip->setFrameShape(QFrame::StyledPanel);
    wid::PlaceTwips(strip, op::kTabStripPlace.left, op::kTabStripPlace.top + 330,
                    op::kTabStripPlace.width, op::kTabStripPlace.height - 330);
    m_controls = wid::BuildControls(client, op::OptionsLayout());
    const wid::Controls& c = m_controls;
    c.bind({{tsOptions, "tsOptions"}, {lstStan, "lstStan"}, {txtPageApprNote, "txtPageApprNote"}});
    c.bind({{cmdApply, "cmdApply"}, {cmdOK, "cmdOK"}, {cmdCancel, "cmdCancel"}});
    tsOptions->setDrawBase(false);
    for (const op::OptionsTab& t : op::OptionsTabs()) {
        const int index = tsOptions->addTabItem(t.caption, QString(), t.key);
        tsOptions->setTabToolTip(index - 1, t.toolTip);
        tsOptions->setTabVisible(index - 1, t.shown);
    }
    lstStan->setCheckboxes(true);
    lstStan->addColumn({QString(), QString(), QString(), 3100});
    lstStan->setHeaderHidden(true);

    imlOptions = new wid::ImageList(this);
    imlOptions->setObjectName(QStringLiteral("imlOptions"));
    for (const QString& key : op::PreviewImageKeys())
        imlOptions->add(key, key == QLatin1String("LR") ? optionsLRPicture()
                                                        : optionsPreviewPicture(key));
    imlSmall = new wid::ImageList(this);
    imlSmall->add(QStringLiteral("part_pe"), optionsPartIcon());

    // Pictures where the pages show pictures instead of captions.
    box(Opt::FontItalic)->setIcon(optionsLetterPicture(QStringLiteral("К"), true));
    for (const auto& [opt, letter] :
         {std::pair{Opt::GroupStan, "С"}, std::pair{Opt::GroupPrch, "П"},
          std::pair{Opt::GroupMate, "М"}})
        box(opt)->setIcon(optionsLetterPicture(optionsUtf8(letter), false));
    for (int i = 0; i < 3; ++i) {
        auto* b = c.as<QPushButton>(QStringLiteral("cmdViewOfVeltoBar"), i);
        b->setIcon(optionsToolbarPicture(i));
        b->setIconSize(QSize(196, 30));
    }
    const char* sections[9] = {"Д", "К", "С", "Д", "С", "П", "М", "К", "П"};
    for (int j = 0; j < 9; ++j)
        c.as<wid::PictureBox>(QStringLiteral("imgEmptyRows"), j)
            ->setPicture(optionsLetterPicture(optionsUtf8(sections[j]), false));
    for (int i = 0; i < 7; ++i)
        c.as<wid::PictureBox>(QStringLiteral("imgItems"), i)
            ->setPicture(optionsLetterPicture(optionsUtf8(sections[i + 1]), false));
    c.as<wid::PictureBox>(QStringLiteral("imgSpace"))
        ->setPicture(optionsLetterPicture(QStringLiteral("L = 10"), false, 40, 14));
    c.as<wid::PictureBox>(QStringLiteral("Image1"))
        ->setPicture(optionsLetterPicture(QStringLiteral("▭"), false, 40, 40));
    for (const char* name : {"lblObozNaimFrom", "lblRows", "lblPozi", "Label4"})
        for (QLabel* l : client->findChildren<QLabel*>())
            if (l->objectName().startsWith(QLatin1String(name))) l->setWordWrap(true);
    boxAt(op::kUnboundMetresBox)->hide();
    // The labels whose access key moves to a control (into the editor of a text box).
    for (const op::OptionsBuddy& b : op::OptionsBuddies()) {
        QWidget* buddy = c.widget(b.control, b.index);
        if (auto* text = qobject_cast<wid::TextBox*>(buddy)) buddy = text->editor();
        c.as<QLabel>(b.label)->setBuddy(buddy);
    }

    // Lists.
    auto* lvFrequentMate = c.as<wid::ListView>(QStringLiteral("lvFrequentMate"));
    lvFrequentMate->setCheckboxes(true);
    lvFrequentMate->addColumn({QString(), QString(), QString(), 5800});
    lvFrequentMate->setHeaderHidden(true);
    auto* lvTitle = c.as<wid::ListView>(QStringLiteral("lvTitle"));
    lvTitle->setCheckboxes(true);
    lvTitle->addColumn({QString(), optionsUtf8("Графа ОН"), QString(), 5000});
    auto* lvParam = c.as<wid::ListView>(QStringLiteral("lvParam"));
    lvParam->setSmallIcons(imlSmall);
    lvParam->addColumn({QString(), optionsUtf8("Имя параметра"), QString(), 2500});
    lvParam->addColumn({QString(), optionsUtf8("Графа ОН"), QString(), 3300});

    connectControls();
}

void frmOptions::connectControls()
{
    const wid::Controls& c = m_controls;
    using Event = wid::ControlEvent;
    // The options of an array keep one choice: connected first, so that an option's own handlers
    // find it chosen.
    for (const wid::ControlRow& r : op::OptionsLayout())
        if (r.kind == wid::ControlKind::Option)
            connect(c.as<QRadioButton>(r.name, r.index), &QRadioButton::clicked, this,
                    [this, name = r.name, i = r.index] {
                        optionsSelect(m_controls, name, optionsCount(m_controls, name), i);
                    });

    std::vector<wid::ControlHandler> handlers = {{"tsOptions", [this] { tsOptions_Click(); }}};
    for (int i = 0; i < op::BoxCount(); ++i)
        handlers.push_back({Event::Change, "chkBox", i, [this, i] { chkBox_Click(i); }});
    // The settings whose option array or list records its choice as it is.
    for (const velto::SettingRow& row : velto::SettingRows()) {
        if (!row.opt) continue;
        const velto::SettingControl& k = row.control;
        const Opt o = *row.opt;
        if (k.kind == velto::SettingControl::Options)
            for (int i = 0; i < optionsCount(c, k.name); ++i)
                handlers.push_back(
                    {k.name, i, [this, o, i] { recordChoice(o, QString::number(i)); }});
        if (k.kind == velto::SettingControl::ListIndex ||
            k.kind == velto::SettingControl::ListText) {
            auto* list = c.as<QComboBox>(k.name);
            const bool byText = k.kind == velto::SettingControl::ListText;
            handlers.push_back({Event::Change, k.name, -1, [this, o, list, byText] {
                                    recordChoice(o, byText ? list->currentText()
                                                           : QString::number(list->currentIndex()));
                                }});
        }
    }
    for (int i = 0; i < 2; ++i) {
        handlers.push_back({"optVarSp", i, [this, i] { optVarSp_Click(i); }});
        handlers.push_back({"optSym", i, [this, i] { optSym_Click(i); }});
        handlers.push_back({"optFormatLBH", i, [this, i] { optFormatLBH_Click(i); }});
        handlers.push_back({Event::Change, "txtSym", i, [this, i] { txtSym_Change(i); }});
    }
    for (int i = 0; i < 3; ++i) {
        handlers.push_back({"optFrequent", i, [this, i] { optFrequent_Click(i); }});
        handlers.push_back({"cmdViewOfVeltoBar", i, [this, i] { cmdViewOfVeltoBar_Click(i); }});
        handlers.push_back(
            {Event::Change, "txtPartsListTitle", i, [this, i] { txtPartsListTitle_Change(i); }});
    }
    for (Opt list : {Opt::ItemsStepBeteenRecords, Opt::ItemsReserveBeteenSections,
                     Opt::EmptyRowsBeteenRecords, Opt::EmptyRowsBeteenSections}) {
        const QString& boxes = velto::SettingRowOf(list).control.name;
        for (int i = 0; c.widget(boxes, i); ++i)
            handlers.push_back(
                {Event::Change, boxes, i, [this, list, i] { ItemRowsChange(list, i); }});
    }
    const std::vector<wid::ControlHandler> more = {
        {Event::Change, "cboLinesIntWeight", -1, [this] { lineWeightPreview(); }},
        {Event::Change, "cboLinesExtWeight", -1, [this] { lineWeightPreview(); }},
        {Event::Change, "cboFonts", -1, [this] { cboFonts_Click(); }},
        {Event::Change, "cboLRSheets", -1, [this] { cboLRSheets_Click(); }},
        {Event::Change, "txtAdmins", -1, [this] { txtAdmins_Change(); }},
        {Event::Change, "txtLogoPath", -1, [this] { txtLogoPath_Change(); }},
        {"cmdLogoPath", [this] { cmdLogoPath_Click(); }},
        {Event::Change, "cboIzml", -1, [this] { cboIzml_Click(); }},
        {Event::Change, "txtFirstItem", -1, [this] { txtFirstItem_Change(); }},
        {Event::Change, "txtPageApprNote", -1, [this] { txtPageApprNote_Change(); }},
        {Event::Change, "txtDocsForWiring", -1, [this] { txtDocsForWiring_Change(); }},
        {Event::Change, "cboViewNameLang", -1, [this] { cboViewNameLang_Click(); }},
        {"cboAttrNamesFor", [this] { cboAttrNamesFor_Click(); }},
        {Event::Change, "txtAttrNames", -1, [this] { txtAttrNames_Change(); }},
        {Event::Click, "chkPartsListTitleDef", -1, [this] { chkPartsListTitleDef_Click(); }},
        {"cmdFramesUpdateAI", [this] { cmdFramesUpdateAI_Click(); }},
        {"cmdApply", [this] { cmdApply_Click(); }},
        {"cmdOK", [this] { cmdOK_Click(); }},
        {"cmdCancel", [this] { cmdCancel_Click(); }},
    };
    handlers.insert(handlers.end(), more.begin(), more.end());
    wid::ConnectHandlers(c, this, handlers);

    // The lists report the row whose box was clicked.
    connect(lstStan, &wid::ListView::listItemCheck, this,
            [this](wid::ListItem* item) { lstStan_ItemCheck(item->index()); });
    connect(c.as<wid::ListView>(QStringLiteral("lvFrequentMate")), &wid::ListView::listItemCheck,
            this, [this](wid::ListItem* item) { lvFrequentMate_ItemCheck(item->index()); });
    for (int i = 0; i < 3; ++i) {
        c.as<QWidget>(QStringLiteral("cmdViewOfVeltoBar"), i)->setCursor(Qt::PointingHandCursor);
        // Leaving a title box drops its surrounding blanks.
        auto* title = c.as<QLineEdit>(QStringLiteral("txtPartsListTitle"), i);
        connect(title, &QLineEdit::editingFinished, title,
                [title] { title->setText(title->text().trimmed()); });
    }
    for (QLineEdit* e : centralWidget()->findChildren<QLineEdit*>()) {
        const QString n = e->objectName();
        for (const char* prefix :
             {"txtFirstItem", "txtItemStep(", "txtItemReserve(", "txtEmptyRowsRec(",
              "txtEmptyRowsSect(", "txtSym(", "txtPartsListTitle("})
            if (n.startsWith(QLatin1String(prefix))) e->installEventFilter(this);
    }
    // A parameter name edited in its row of the title-field map.
    auto* lvParam = c.as<wid::ListView>(QStringLiteral("lvParam"));
    lvParam->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(
        lvParam, &QTreeWidget::itemChanged, this, [this, lvParam](QTreeWidgetItem* it, int col) {
            if (col != 0 || m_state.loading()) return;
            auto* item = static_cast<wid::ListItem*>(it);
            const int row = item->index() - 1;
            const QString before = m_state.titleMap()[size_t(row)][velto::Settings::ModelParamName];
            if (item->text() == before) return;
            lvParam->setSelectedItem(item);
            bool cancel = false;
            lvParam_AfterLabelEdit(cancel, item->text());
            if (cancel) {
                const op::LoadGuard guard(m_state);
                item->setText(before);
            }
        });
}

void frmOptions::ShowFor(QWidget* owner)
{
    auto* dialog = qobject_cast<frmOptions*>(velto::LoadedForm(QStringLiteral("frmOptions")));
    const bool made = !dialog;
    if (made) dialog = new frmOptions;
    dialog->FormOwner(owner);
    dialog->ShowModal();
    if (made && dialog->isLoaded()) dialog->Unload();
}

// ---- Opening ------------------------------------------------------------------------------------

void frmOptions::Form_Load()
{
    const op::LoadGuard guard(m_state);
    setWindowTitle(velto::FormCaption(QStringLiteral("Параметры")));
    // Pages of the hosts this build never has stay hidden; the page "&ОН" is always shown.
    for (int i = 0; i < 8; ++i)
        if (i != 1)
            m_controls.as<QGroupBox>(QStringLiteral("fraOptions"), i)
                ->setVisible(op::OptionsTabs()[size_t(i)].shown);
    control<QWidget>(QStringLiteral("lvTitle"))->hide();
    control<QWidget>(QStringLiteral("lblTitle"))->hide();

    fillDesignPage();
    fillTitlePage();
    fillSpecPage();
    fillCadPages();
    fillTitleLists();

    const QString stored = ctx()
                               .settingsStore
                               ->read(ctx().ExeName, QStringLiteral("Settings"),
                                      QStringLiteral("LastTabOptionsSelecteted"))
                               .value_or(QStringLiteral("1"));
    tsOptions->selectTab(op::LastTabFromStored(stored));
    ApplyEnabled();
}

void frmOptions::recordChoice(Opt opt, const QString& value)
{
    if (m_state.loading()) return;
    m_state.recordText(opt, value, *velto::SettingRowOf(opt).textIn(*ctx().settings));
    ApplyEnabled();
}

void frmOptions::fillSettingControls(int page)
{
    const velto::Settings& s = *ctx().settings;
    const QWidget* frame = m_controls.as<QGroupBox>(QStringLiteral("fraOptions"), page);
    for (const velto::SettingRow& row : velto::SettingRows()) {
        const velto::SettingControl& c = row.control;
        if (c.kind == velto::SettingControl::Box) {
            QCheckBox* b = boxAt(c.index);
            if (!frame->isAncestorOf(b)) continue;
            const int value = op::BoxValueFor(s, *op::BoxSettingOf(c.index));
            b->setCheckState(value == 2 ? Qt::PartiallyChecked
                                        : (value == 1 ? Qt::Checked : Qt::Unchecked));
            // A setting that a site profile fixes cannot be changed there.
            if (row.site) b->setEnabled(!s.SiteProfile);
        } else if (c.kind == velto::SettingControl::Options) {
            if (!frame->isAncestorOf(m_controls.widget(c.name, 0))) continue;
            const int count = optionsCount(m_controls, c.name);
            optionsSelect(m_controls, c.name, count, op::ListIndexOf(*row.textIn(s), count));
        }
    }
}

void frmOptions::fillDesignPage()
{
    const velto::Settings& s = *ctx().settings;
    const wid::Controls& c = m_controls;
    const bool open = !s.SiteProfile;
    fillSettingControls(0);
    // Change-registration sheet: its picture; the sheet count, which at a site with the profile
    // only an administrator may change.
    auto* picLR = c.as<wid::PictureBox>(QStringLiteral("picLR"));
    if (s.AddLR)
        picLR->setPicture(imlOptions->picture(QStringLiteral("LR")));
    else
        picLR->clearPicture();
    const bool sheets = op::SheetCountEnabled(s.AddLR, s.SiteProfile, adminUser());
    auto* cboLRSheets = c.as<QComboBox>(QStringLiteral("cboLRSheets"));
    c.widget(QStringLiteral("lblLRSheets"))->setEnabled(sheets);
    cboLRSheets->setEnabled(sheets);
    optionsBackColor(cboLRSheets, s.AddLR);
    // The lined sheet only with the sheet itself.
    box(Opt::LinedLR)->setEnabled(s.AddLR);
    // The spreadsheet font: the offered fonts, the stored one selected (which draws the preview),
    // and the italic box with the label drawn in italics to match.
    auto* cboFonts = c.as<QComboBox>(QStringLiteral("cboFonts"));
    cboFonts->clear();
    cboFonts->addItems(op::FontChoices(sys::InstalledFontFamilies()));
    cboFonts->setCurrentIndex(cboFonts->findText(s.ExcelFontName, Qt::MatchExactly));
    cboFonts->setEditText(s.ExcelFontName);
    if (cboFonts->currentIndex() >= 0) cboFonts_Click();
    cboFonts->setEnabled(open);
    QFont italic = box(Opt::FontItalic)->font();
    italic.setItalic(s.FontItalic);
    box(Opt::FontItalic)->setFont(italic);
    auto* lblFontName = c.as<QLabel>(QStringLiteral("lblFontName"));
    QFont fontName = lblFontName->font();
    fontName.setItalic(s.FontItalic);
    lblFontName->setFont(fontName);
    lblFontName->setEnabled(open);
    // Multiplication sign in fastener records; the variant B box for the sheets of every tenth
    // variant is kept hidden.
    box(Opt::New10LitInd)->hide();
    // Line weights of the sheet frames.
    for (const char* w : {"LinesExtWeight", "LinesIntWeight"}) {
        const QString name = QString::fromLatin1(w);
        const QString& value =
            name == QLatin1String("LinesExtWeight") ? s.LinesExtWeight : s.LinesIntWeight;
        auto* combo = c.as<QComboBox>(QStringLiteral("cbo") + name);
        optionsFillList(combo, optionsLineWeights(), op::ListIndexOf(value, 4));
        combo->setEnabled(open);
        c.widget(QStringLiteral("lbl") + name)->setEnabled(open);
    }
    // Word for the project index.
    c.widget(QStringLiteral("lblProjIndexName"))->setEnabled(open);
    auto* cboProj = c.as<QComboBox>(QStringLiteral("cboProjIndexName"));
    cboProj->clear();
    cboProj->addItems({optionsUtf8("Код"), optionsUtf8("Шифр")});
    cboProj->setCurrentIndex(cboProj->findText(s.ProjIndexName, Qt::MatchExactly));
    cboProj->setEnabled(open);
    // Sheet count for the change-registration sheet, and the first sheet number.
    optionsFillList(cboLRSheets, optionsNumbers(0, 8),
                    op::ListIndexOf(QString::number(s.AddLRIfSheetsCountGreateThan), 9));
    optionsFillList(c.as<QComboBox>(QStringLiteral("cboFirstPageNumber")), optionsNumbers(1, 9),
                    op::ListIndexOf(s.FirstPageNumber, 9, 1));
    // Language of the specification headings: English and the frame only without the site profile.
    c.widget(QStringLiteral("optLangSp(1)"))->setEnabled(open);
    c.widget(QStringLiteral("fraLang"))->setVisible(open);
    // The administrators as they are now; editing them is for administrators.
    auto* txtAdmins = c.as<QLineEdit>(QStringLiteral("txtAdmins"));
    txtAdmins->setText(op::AdminsShown(ctx().AdminList));
    txtAdmins->setEnabled(ctx().IsAdmin);
    c.widget(QStringLiteral("lblAdmins"))->setEnabled(ctx().IsAdmin);
}

void frmOptions::fillTitlePage()
{
    const velto::Settings& s = *ctx().settings;
    const wid::Controls& c = m_controls;
    fillSettingControls(1);
    // What the change table's sheet column shows.
    auto* cboIzml = c.as<QComboBox>(QStringLiteral("cboIzml"));
    optionsFillList(cboIzml,
                    {optionsUtf8("\"Все\" на заглавном листе"),
                     optionsUtf8("\"Зам.\" на всех листах"),
                     optionsUtf8("\"—\" на заглавном листе")},
                    s.IzmlValue == optionsUtf8("Все") ? 0 : 1);
    cboIzml->setToolTip(cboIzml->currentText());
    cboIzml->setEnabled(!s.SiteProfile);
    // Mass: only in kilograms; the automatic units and significant figures are shown, never
    // changed.
    c.widget(QStringLiteral("frmMass"))->setEnabled(true);
    box(Opt::OnlyKg)->setEnabled(true);
    boxAt(op::kMassUnitsBox)->setEnabled(false);
    boxAt(op::kMassUnitsBox)
        ->setText(optionsUtf8("< 100 мг — мг\n>= 100 мг — г\n>= 100 г — кг\n>= 100 кг — т"));
    auto* figures = c.as<QComboBox>(QStringLiteral("cboSignificantFigures"));
    figures->setEnabled(false);
    optionsBackColor(figures, false);
    optionsFillList(figures, optionsNumbers(1, 4), 1);
    // Logo: box, path and picture; the picture is loaded only while the logo is on.
    c.widget(QStringLiteral("picLogo"))->show();
    auto* txtLogoPath = c.as<QLineEdit>(QStringLiteral("txtLogoPath"));
    txtLogoPath->setText(s.LogoPath);
    txtLogoPath->setEnabled(s.LogoAdd);
    optionsBackColor(txtLogoPath, s.LogoAdd);
    if (s.LogoAdd)
        txtLogoPath_Change();
    else
        c.as<wid::PictureBox>(QStringLiteral("imgLogo"))->clearPicture();
    c.widget(QStringLiteral("cmdLogoPath"))->setEnabled(s.LogoAdd);
    // First use from the designation of a non-main document.
    // Material lists: read from the database before the list, which shows them all, is filled from
    // them; the option captions then get the counts.
    if (const auto& db = ctx().DesiDocDB) {
        m_allMates = db->ExtractFromField(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                          QStringLiteral("MATE"));
        m_frequentMates =
            db->ExtractFrequent(QStringLiteral("MATES"), QStringLiteral("MATE"), true, QString());
    }
    optFrequent_Click(0);
    FrequentMatesCount();
}

void frmOptions::fillSpecPage()
{
    const velto::Settings& s = *ctx().settings;
    const wid::Controls& c = m_controls;
    auto text = [&c](const char* name, int index) {
        return c.as<QLineEdit>(QString::fromLatin1(name), index);
    };
    // Specification variant first: the new-sheet box for variable data is enabled only for
    // variant A.
    fillSettingControls(2);
    if (const std::optional<int> variant = op::ListIndexOf(s.VariantSpec, 2))
        optVarSp_Click(*variant);
    box(Opt::PedaWithNewPage)
        ->setEnabled(c.as<QRadioButton>(QStringLiteral("optVarSp"), 0)->isChecked());
    // Item numbers: the first, and the reserve and step of each section; the first section's step
    // cannot be edited.
    c.as<QLineEdit>(QStringLiteral("txtFirstItem"))->setText(QString::number(s.FirstItem));
    // Each row of boxes holds its list in the order stored: box i the list's entry i.
    for (std::size_t i = 0; i < velto::Settings::ItemsReserveSections.size(); ++i)
        text("txtItemReserve", int(i))
            ->setText(QString::number(s.itemsReserve(velto::Settings::ItemsReserveSections[i])));
    for (std::size_t i = 0; i < velto::Settings::ItemsStepSections.size(); ++i)
        text("txtItemStep", int(i))
            ->setText(QString::number(s.itemsStep(velto::Settings::ItemsStepSections[i])));
    text("txtItemStep", 0)->setEnabled(false);
    optionsBackColor(text("txtItemStep", 0), false);
    // Empty rows between records and before each section, box j for the lists' entry j; the boxes
    // of the complexes and the kits keep their designed values, and the complexes column cannot
    // be edited.
    const auto fillEmptyRows =
        [&](const char* name, std::int32_t (velto::Settings::*rows)(velto::SpecSection) const) {
            for (std::size_t j = 0; j < velto::Settings::EmptyRowsSections.size(); ++j) {
                const velto::SpecSection section = velto::Settings::EmptyRowsSections[j];
                if (section != velto::SpecSection::Complexes && section != velto::SpecSection::Kits)
                    text(name, int(j))->setText(QString::number((s.*rows)(section)));
            }
        };
    fillEmptyRows("txtEmptyRowsRec", &velto::Settings::emptyRowsBetweenRecords);
    fillEmptyRows("txtEmptyRowsSect", &velto::Settings::emptyRowsBeforeHeading);
    // The box after the sections' boxes: the rows before the notes.
    text("txtEmptyRowsSect", int(velto::Settings::EmptyRowsSections.size()))
        ->setText(QString::number(s.emptyRowsBeforeNotes()));
    for (const char* name : {"txtEmptyRowsRec", "txtEmptyRowsSect"}) {
        text(name, 1)->setEnabled(false);
        optionsBackColor(text(name, 1), false);
    }
    // Origin symbols: the marking box, the symbol boxes enabled by it, the kind, then the symbols
    // of that kind.
    TextBoxOrigBorrColor(s.MarkSymbols);
    SymbolTextsFill(s.MarkSymbolsType);
    // Length in metres only, and variant differences raised under the heading.
    // What the Note column gives a part without a drawing.
    optionsFillList(
        c.as<QComboBox>(QStringLiteral("cboMassBCH")),
        {optionsUtf8("Ничего"), optionsUtf8("Массу одной дет."), optionsUtf8("Массу всех дет.")},
        op::ListIndexOf(s.MassForDetaLessDrawing, 3));
    // Approval note with its line breaks from the database; the document kinds for wiring.
    const auto& db = ctx().DesiDocDB;
    txtPageApprNote->setText(
        db ? db->StringWithBreak2(s.PageApprovalNote, QStringLiteral("SP_PRMA"))
           : s.PageApprovalNote);
    c.as<QLineEdit>(QStringLiteral("txtDocsForWiring"))
        ->setText(op::WiringCodesShown(s.DocsForWiring));
    // Grouping of standard items, other items and materials.
    // Standards: the built-in prefixes (GOST in Cyrillic for both spellings), those of the
    // setting checked, the first one current.
    const QStringList prefixes = op::StandardLines();
    const QList<bool> checked = op::StandardsChecked(prefixes, s.Standards);
    lstStan->clearItems();
    for (int i = 0; i < prefixes.size(); ++i)
        lstStan->addItem(prefixes[i])->setChecked(checked[i]);
    lstStan->setSelectedItem(lstStan->item(1));
    // Sort orders of designations, standard items and other items.
}

void frmOptions::fillCadPages()
{
    const velto::Settings& s = *ctx().settings;
    const wid::Controls& c = m_controls;
    // With the boxes of the pages this build never shows, which keep the stored values too.
    for (int page : {3, 4, 5, 6, 7})
        fillSettingControls(page);
    // Where designation and name come from, what becomes of Part Number, which attributes go into
    // the name.
    optionsFillList(c.as<QComboBox>(QStringLiteral("cboObozNaimFrom")),
                    {optionsUtf8("Part Number модели"),
                     optionsUtf8("Обозначение из Part Number, наименование из Description"),
                     optionsUtf8("Пользовательские параметры модели"),
                     optionsUtf8("Имя файла модели")},
                    op::ListIndexOf(s.ObozNaimFrom, 4));
    optionsFillList(c.as<QComboBox>(QStringLiteral("cboToPnum")),
                    {optionsUtf8("Не изменять"),
                     optionsUtf8("Заменять только на обозначение изделия"),
                     optionsUtf8("Заменять на обозначение и наименование"), optionsUtf8("Очищать")},
                    op::ListIndexOf(s.ObozNaimToPartNumber, 4));
    optionsFillList(c.as<QComboBox>(QStringLiteral("cboAttrToNaim")),
                    {QStringLiteral("Part Number"), QStringLiteral("Part Number + Description"),
                     QStringLiteral("Description")},
                    op::ListIndexOf(s.AttrToNaim, 3));
    // Parts-list column titles, then their default box, whose handler locks them when it is
    // checked.
    const QString titles[3] = {s.PartsListTitleForItem, s.PartsListTitleForPartNumber,
                               s.PartsListTitleForDescription};
    for (int i = 0; i < 3; ++i)
        c.as<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->setText(titles[i]);
    c.as<QCheckBox>(QStringLiteral("chkPartsListTitleDef"))
        ->setChecked(op::PartsListTitlesAreDefault(titles[0], titles[1], titles[2]));
    chkPartsListTitleDef_Click();
    // Size format: enabled with the geometry; the spaces box only while the second format is
    // chosen.
    const bool geometry = s.ViewDetaGeom.toInt() != 0;
    auto* lbh0 = c.as<QRadioButton>(QStringLiteral("optFormatLBH"), 0);
    auto* lbh1 = c.as<QRadioButton>(QStringLiteral("optFormatLBH"), 1);
    lbh0->setText(QStringLiteral("L X\nB X\nH"));
    lbh1->setText(op::FormatLBHCaption(s.LBHSpaces.toInt() != 0));
    lbh0->setEnabled(geometry);
    lbh1->setEnabled(geometry);
    const bool spaces = lbh1->isEnabled() && lbh1->isChecked();
    box(Opt::LBHSpaces)->setEnabled(spaces);
    c.widget(QStringLiteral("imgSpace"))->setEnabled(spaces);
    // View-name language (its handler shows the letters), when a view's scale is shown, how the
    // specification window starts.
    optionsFillList(c.as<QComboBox>(QStringLiteral("cboViewNameLang")),
                    {optionsUtf8("Руссский"), optionsUtf8("Латинский")},
                    op::ListIndexOf(s.ViewNameLanguage, 2));
    cboViewNameLang_Click();
    // Parameter-name kinds; selecting the first fills the names box.
    auto* kinds = c.as<QComboBox>(QStringLiteral("cboAttrNamesFor"));
    kinds->clear();
    for (const char* kind : kOptionsAttrKinds)
        kinds->addItem(optionsUtf8(kind));
    kinds->setCurrentIndex(0);
    cboAttrNamesFor_Click();
    // Toolbar view, from the add-in's own settings; only the button of the stored view is shown.
    m_toolbarLook = ctx()
                        .settingsStore
                        ->read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                               velto::SettingRowOf(Opt::ViewOfVeltoBar).key)
                        .value_or(velto::SettingRowOf(Opt::ViewOfVeltoBar).defaultText);
    c.as<QLabel>(QStringLiteral("lblToolTipText"))->setText(op::ToolbarLookCaption(m_toolbarLook));
    const int shown = op::ToolbarLookButton(m_toolbarLook);
    for (int i = 0; i < 3; ++i)
        c.widget(QStringLiteral("cmdViewOfVeltoBar"), i)->setVisible(i == shown);
}

void frmOptions::fillTitleLists()
{
    TitleFieldNames();
    const velto::Settings& s = *ctx().settings;
    using TF = velto::Settings;
    auto* lvTitle = control<wid::ListView>(QStringLiteral("lvTitle"));
    auto* lvParam = control<wid::ListView>(QStringLiteral("lvParam"));
    lvTitle->clearItems();
    lvParam->clearItems();
    wid::ListItem* firstMapped = nullptr;
    for (int i = 0; i < TF::CustomPropertyRows; ++i) {
        const auto& row = s.CustomProperties[size_t(i)];
        const QString& caption = row[TF::FieldCaption];
        wid::ListItem* t = lvTitle->addItem(caption);
        t->setToolTipText(caption);
        t->setChecked(row[TF::ToTitleFlag] == QLatin1String("1"));
        m_state.titleMap()[size_t(i)][TF::ToTitleFlag] = row[TF::ToTitleFlag];

        const QString& name = row[TF::ModelParamName];
        wid::ListItem* p =
            lvParam->addItem(name, name.isEmpty() ? QString() : QStringLiteral("part_pe"));
        p->setFlags(p->flags() | Qt::ItemIsEditable);
        p->setSubItem(1, caption);
        p->setToolTipText(caption);
        m_state.titleMap()[size_t(i)][TF::ModelParamName] = name;
        if (!firstMapped && !name.isEmpty()) firstMapped = p;
    }
    if (firstMapped) lvParam->ensureVisible(firstMapped);
}

// ---- Pages and buttons ----------------------------------------------------------------------

void frmOptions::tsOptions_Click()
{
    const int selected = tsOptions->selectedIndex();
    for (int i = 0; i < 8; ++i) {
        auto* page = m_controls.as<QGroupBox>(QStringLiteral("fraOptions"), i);
        if (i == selected - 1) {
            wid::PlaceTwips(page, op::kPageLeft, op::kPageTop, op::kPageWidth, op::kPageHeight);
            page->setEnabled(true);
        } else {
            wid::PlaceTwips(page, op::kPageAway, op::kPageTop, op::kPageWidth, op::kPageHeight);
            page->setEnabled(false);
        }
    }
    if (!m_state.loading())
        ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"),
                                   QStringLiteral("LastTabOptionsSelecteted"),
                                   QString::number(selected));
}

void frmOptions::ApplyEnabled()
{
    const bool on = m_state.ApplyEnabled();
    cmdApply->setEnabled(on);
    cmdOK->setEnabled(on);
}

void frmOptions::cmdOK_Click()
{
    // An Apply that stopped short (a setting not written) keeps the dialog open with what is
    // still to be written, as "Принять" does.
    if (applyAll()) cmdCancel_Click();
}

void frmOptions::cmdCancel_Click()
{
    ctx().DialogClosed = true;
    Unload();
}

void frmOptions::showEvent(QShowEvent* event)
{
    velto::Form::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    // Before the window manager has framed the window: room for its title bar all the same.
    if (frame.height() == height()) frame.setTop(frame.top() - kOptionsTitleBar);
    const QPoint at = op::OptionsOnScreen(frame, screen->availableGeometry());
    if (at != frame.topLeft()) move(at);
}

void frmOptions::Form_Unload(bool& cancel)
{
    (void)cancel;
    ctx().DialogClosed = true;
}

// ---- Check boxes ----------------------------------------------------------------------------

void frmOptions::chkBox_Click(int index)
{
    const wid::Controls& c = m_controls;
    const std::optional<op::BoxSetting> clicked = op::BoxSettingOf(index);
    auto edits = [&clicked](Opt o) { return clicked && clicked->opt == o; };
    // The boxes of the title block's columns redraw its previews.
    if (edits(Opt::CustomFields) || edits(Opt::ZoneFields) || edits(Opt::AccountFields)) {
        const op::PreviewKeys keys = op::PreviewKeysFor(
            c.as<QComboBox>(QStringLiteral("cboLinesIntWeight"))->currentIndex(),
            c.as<QComboBox>(QStringLiteral("cboLinesExtWeight"))->currentIndex(),
            box(Opt::AccountFields)->isChecked(), box(Opt::CustomFields)->isChecked(),
            box(Opt::ZoneFields)->isChecked());
        c.as<wid::PictureBox>(QStringLiteral("Picture1"), 0)
            ->setPicture(imlOptions->picture(keys.drawing));
        c.as<wid::PictureBox>(QStringLiteral("Picture1"), 1)
            ->setPicture(imlOptions->picture(keys.list));
    }
    if (m_state.loading()) return;
    const velto::Settings& s = *ctx().settings;

    std::vector<int> states(size_t(op::BoxCount()));
    for (int i = 0; i < op::BoxCount(); ++i) {
        const Qt::CheckState st = boxAt(i)->checkState();
        states[size_t(i)] = st == Qt::Checked ? 1 : (st == Qt::PartiallyChecked ? 2 : 0);
    }
    op::RecordCheckBoxes(m_state, states, s);
    auto on = [this](Opt o) { return m_state.pending(o).toBool(); };
    auto textOn = [this](Opt o) { return m_state.pending(o).toString() != QLatin1String("0"); };

    // Change-registration sheet: picture, sheet count and lined box follow the pending state.
    const bool addLR = on(Opt::AddLR);
    auto* picLR = c.as<wid::PictureBox>(QStringLiteral("picLR"));
    if (addLR)
        picLR->setPicture(imlOptions->picture(QStringLiteral("LR")));
    else
        picLR->clearPicture();
    const bool sheets = op::SheetCountEnabled(addLR, s.SiteProfile, adminUser());
    c.widget(QStringLiteral("lblLRSheets"))->setEnabled(sheets);
    c.widget(QStringLiteral("cboLRSheets"))->setEnabled(sheets);
    optionsBackColor(c.widget(QStringLiteral("cboLRSheets")), addLR);
    box(Opt::LinedLR)->setEnabled(addLR);
    // The italic box redraws the font preview.
    if (edits(Opt::FontItalic)) {
        auto* lblFontName = c.as<QLabel>(QStringLiteral("lblFontName"));
        QFont f = lblFontName->font();
        f.setItalic(on(Opt::FontItalic));
        lblFontName->setFont(f);
    }
    // The symbol boxes follow the marking box.
    TextBoxOrigBorrColor(on(Opt::MarkSymbols));
    // Logo: picture, path box and button follow the logo box.
    const bool logo = on(Opt::LogoAdd);
    if (logo)
        txtLogoPath_Change();
    else
        c.as<wid::PictureBox>(QStringLiteral("imgLogo"))->clearPicture();
    c.widget(QStringLiteral("txtLogoPath"))->setEnabled(logo);
    c.widget(QStringLiteral("cmdLogoPath"))->setEnabled(logo);
    optionsBackColor(c.widget(QStringLiteral("txtLogoPath")), logo);
    // Item-count options need the child-count box not cleared.
    const bool pieces = textOn(Opt::ViewChildCount);
    c.widget(QStringLiteral("optViewPieces"), 0)->setEnabled(pieces);
    c.widget(QStringLiteral("optViewPieces"), 1)->setEnabled(pieces);
    // Version-search options follow their box.
    c.widget(QStringLiteral("optFindNewVer"), 0)->setEnabled(on(Opt::FindNewVer));
    c.widget(QStringLiteral("optFindNewVer"), 1)->setEnabled(on(Opt::FindNewVer));
    // Size format: both options follow the geometry box, the second's caption the spaces box.
    auto* lbh0 = c.as<QRadioButton>(QStringLiteral("optFormatLBH"), 0);
    auto* lbh1 = c.as<QRadioButton>(QStringLiteral("optFormatLBH"), 1);
    lbh0->setEnabled(textOn(Opt::ViewDetaGeom));
    lbh1->setText(op::FormatLBHCaption(textOn(Opt::LBHSpaces)));
    lbh1->setEnabled(lbh0->isEnabled());
    box(Opt::LBHSpaces)->setEnabled(lbh1->isEnabled() && lbh1->isChecked());
    // Last, after the marks are recorded above: they decide the buttons.
    ApplyEnabled();
}

// ---- Numbering, blank rows and variant ---------------------------------------------------------

namespace {

bool optionsIsRed(const QLineEdit* w)
{
    return w->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

} // namespace

void frmOptions::txtFirstItem_Change()
{
    if (m_state.loading()) return;
    auto* box = control<QLineEdit>(QStringLiteral("txtFirstItem"));
    const bool accepted = op::RecordFirstItem(m_state, box->text(), ctx().settings->FirstItem);
    optionsTextRed(box, !accepted);
    ApplyEnabled();
}

void frmOptions::ItemRowsChange(Opt opt, int index)
{
    if (m_state.loading()) return;
    const velto::SettingRow& row = velto::SettingRowOf(opt);
    const QString& array = row.control.name;
    auto* edited = control<QLineEdit>(array, index);
    optionsTextRed(edited, !op::ItemRowAccepted(edited->text()));
    QStringList texts;
    QList<bool> red;
    for (int i = 0; m_controls.widget(array, i); ++i) {
        auto* b = control<QLineEdit>(array, i);
        texts << b->text();
        red << optionsIsRed(b);
    }
    const QString stored =
        ctx()
            .settingsStore->read(ctx().ExeName, QStringLiteral("Settings"), row.key)
            .value_or(row.defaultText);
    op::RecordItemRows(m_state, opt, texts, red, stored);
    ApplyEnabled();
}

void frmOptions::optVarSp_Click(int index)
{
    for (int i = 0; i < 2; ++i) {
        auto* o = control<QRadioButton>(QStringLiteral("optVarSp"), i);
        QFont f = o->font();
        f.setBold(i == index);
        o->setFont(f);
    }
    if (m_state.loading()) return;
    box(Opt::PedaWithNewPage)
        ->setEnabled(control<QRadioButton>(QStringLiteral("optVarSp"), 0)->isChecked());
}

// ---- Design page --------------------------------------------------------------------------------

void frmOptions::lineWeightPreview()
{
    if (m_state.loading()) return;
    const op::LoadGuard guard(m_state);
    chkBox_Click(op::BoxOf(Opt::AccountFields));
}

void frmOptions::cboFonts_Click()
{
    auto* combo = control<QComboBox>(QStringLiteral("cboFonts"));
    auto* label = control<QLabel>(QStringLiteral("lblFontName"));
    const QString chosen = combo->currentText();
    QFont f = label->font();
    f.setFamily(chosen);
    label->setFont(f);
    if (const auto preview = op::FontPreviewFor(QFontInfo(label->font()).family())) {
        f.setPointSize(preview->pointSize);
        label->move(label->x(), combo->y() - velto::TwipsToPixels(preview->raiseTwips));
    }
    f.setItalic(box(Opt::FontItalic)->isChecked());
    label->setFont(f);
    combo->setToolTip(chosen);
}

void frmOptions::cboLRSheets_Click()
{
    if (m_state.loading()) return;
    const int index = control<QComboBox>(QStringLiteral("cboLRSheets"))->currentIndex();
    m_state.record(Opt::AddLRIfSheetsCountGreateThan, index,
                   index != ctx().settings->AddLRIfSheetsCountGreateThan);
    ApplyEnabled();
}

void frmOptions::txtAdmins_Change()
{
    if (m_state.loading()) return;
    const QStringList pending =
        op::CleanAdmins(control<QLineEdit>(QStringLiteral("txtAdmins"))->text());
    m_state.record(Opt::Admins, pending, op::AdminsChanged(pending, ctx().AdminList));
    ApplyEnabled();
}

// ---- Title-block page
// ------------------------------------------------------------------------------

void frmOptions::cmdLogoPath_Click()
{
    wid::OpenFileRequest request;
    request.title = optionsUtf8("Выбор логотипа");
    request.folder = ctx().ProgramFolder;
    for (const auto& [label, pattern] : op::LogoFilters())
        request.filters.push_back({label, pattern});
    request.owner = this;
    const QString chosen = ctx().fileDialogs->openFile(request).trimmed();
    // Cancelling keeps the path as it was.
    if (!chosen.isEmpty()) control<QLineEdit>(QStringLiteral("txtLogoPath"))->setText(chosen);
}

void frmOptions::cboIzml_Click()
{
    auto* combo = control<QComboBox>(QStringLiteral("cboIzml"));
    combo->setToolTip(combo->currentText());
    if (m_state.loading()) return;
    // An item without a value of its own records nothing and leaves the mark as it was.
    const std::optional<QString> value = op::IzmlValueOf(combo->currentText());
    if (!value) return;
    m_state.recordText(Opt::IzmlValue, *value, ctx().settings->IzmlValue);
    ApplyEnabled();
}

// ---- Specification page
// ------------------------------------------------------------------------------

void frmOptions::lstStan_ItemCheck(int item)
{
    if (m_state.loading()) return;
    // GOST, in either spelling, cannot be cleared.
    if (item == 1) {
        const op::LoadGuard guard(m_state);
        lstStan->item(item)->setChecked(true);
    }
    QStringList prefixes;
    QList<bool> checked;
    for (int i = 1; i <= lstStan->itemCount(); ++i) {
        prefixes << lstStan->item(i)->text();
        checked << lstStan->item(i)->checked();
    }
    m_state.recordText(Opt::Standards, op::StandardsOf(prefixes, checked),
                       ctx().settings->Standards);
    ApplyEnabled();
}

void frmOptions::txtPageApprNote_Change()
{
    if (m_state.loading()) return;
    const QString note = op::ApprovalNoteOf(txtPageApprNote->Text());
    m_state.record(Opt::PageApprovalNote, note,
                   velto::SingleLineText(note) != ctx().settings->PageApprovalNote);
    ApplyEnabled();
}

void frmOptions::txtDocsForWiring_Change()
{
    if (m_state.loading()) return;
    m_state.recordText(
        Opt::DocsForWiring,
        op::WiringCodesOf(control<QLineEdit>(QStringLiteral("txtDocsForWiring"))->text()),
        ctx().settings->DocsForWiring);
    ApplyEnabled();
}

// ---- CAD pages
// ------------------------------------------------------------------------------------------

void frmOptions::cmdViewOfVeltoBar_Click(int index)
{
    const QString next = op::NextToolbarLook(index);
    control<QWidget>(QStringLiteral("cmdViewOfVeltoBar"), index)->hide();
    control<QWidget>(QStringLiteral("cmdViewOfVeltoBar"), next.toInt())->show();
    control<QLabel>(QStringLiteral("lblToolTipText"))->setText(op::ToolbarLookCaption(next));
    m_state.recordText(Opt::ViewOfVeltoBar, next, m_toolbarLook);
    ApplyEnabled();
}

void frmOptions::chkPartsListTitleDef_Click()
{
    const bool byDefault = control<QCheckBox>(QStringLiteral("chkPartsListTitleDef"))->isChecked();
    const char* defaults[3] = {"ITEM", "PART NUMBER", "DESCRIPTION"};
    for (int i = 0; i < 3; ++i) {
        auto* title = control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i);
        if (byDefault) title->setText(QString::fromLatin1(defaults[i]));
        title->setEnabled(!byDefault);
        control<QWidget>(QStringLiteral("lblPartsListTitle"), i)->setEnabled(!byDefault);
    }
}

void frmOptions::txtPartsListTitle_Change(int index)
{
    if (m_state.loading()) return;
    const bool byDefault = control<QCheckBox>(QStringLiteral("chkPartsListTitleDef"))->isChecked();
    // Once set by an edit, the mark stays until the settings are applied.
    if (!byDefault && m_state.changed(Opt::PartsListTitles)) return;
    const velto::Settings& s = *ctx().settings;
    const QString current[3] = {s.PartsListTitleForItem, s.PartsListTitleForPartNumber,
                                s.PartsListTitleForDescription};
    const QString text = control<QLineEdit>(QStringLiteral("txtPartsListTitle"), index)->text();
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        titles << control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text().trimmed();
    m_state.record(Opt::PartsListTitles, titles,
                   text.trimmed().compare(current[index], Qt::CaseInsensitive) != 0);
    ApplyEnabled();
}

void frmOptions::txtAttrNames_Change()
{
    if (m_state.loading()) return;
    const int kind = control<QComboBox>(QStringLiteral("cboAttrNamesFor"))->currentIndex();
    if (kind < 0 || kind >= 5) return;
    const velto::Settings& s = *ctx().settings;
    QStringList names = m_state.pending(Opt::AttrNamesFor).toStringList();
    if (names.size() != 5) {
        names.clear();
        for (const QString& n : s.AttrNamesFor)
            names << n;
    }
    names[kind] = op::AttrNamesOf(control<QLineEdit>(QStringLiteral("txtAttrNames"))->text(),
                                  velto::AttrNamesRows()[size_t(kind)]->defaultText);
    m_state.record(Opt::AttrNamesFor, names, names[kind] != s.AttrNamesFor[size_t(kind)]);
    ApplyEnabled();
}

// ---- Title-field map
// -----------------------------------------------------------------------------

void frmOptions::lvParam_AfterLabelEdit(bool& cancel, const QString& newString)
{
    auto* lvParam = control<wid::ListView>(QStringLiteral("lvParam"));
    wid::ListItem* item = lvParam->selectedItem();
    if (!item) return;
    const int row = item->index() - 1;
    const QString name = newString.trimmed();
    if (!velto::ValidateParamName(name, true)) {
        cancel = true;
        return;
    }
    if (op::TitleMapNameTaken(m_state.titleMap(), row, name)) {
        velto::ProgramMsgBox(optionsUtf8("Параметр \"") + velto::QuotedText(name) +
                             optionsUtf8("\" уже есть"));
        cancel = true;
        return;
    }
    {
        const op::LoadGuard guard(m_state);
        item->setText(name);
        item->setIconKey(name.isEmpty() ? QString() : QStringLiteral("part_pe"));
        if (name.isEmpty()) item->setIcon(0, QIcon()); // no key: no picture
    }
    m_state.titleMap()[size_t(row)][velto::Settings::ModelParamName] = name;
    m_state.record(Opt::TitleFieldMap, QVariant(), CompareTitleFieldMap());
    ApplyEnabled();
}

bool frmOptions::CompareTitleFieldMap() const
{
    return op::TitleMapDiffers(m_state.titleMap(), ctx().settings->CustomProperties);
}

// ---- Choices of the CAD pages
// ---------------------------------------------------------------------

void frmOptions::cboViewNameLang_Click()
{
    const int index = control<QComboBox>(QStringLiteral("cboViewNameLang"))->currentIndex();
    if (index == 0 || index == 1)
        control<QLabel>(QStringLiteral("lblViewsNames"))->setText(op::ViewNameLetters(index));
}

void frmOptions::optFormatLBH_Click(int index)
{
    (void)index;
    if (m_state.loading()) return;
    auto* lbh1 = control<QRadioButton>(QStringLiteral("optFormatLBH"), 1);
    box(Opt::LBHSpaces)->setEnabled(lbh1->isEnabled() && lbh1->isChecked());
    control<QWidget>(QStringLiteral("imgSpace"))->setEnabled(box(Opt::LBHSpaces)->isEnabled());
}

void frmOptions::cmdFramesUpdateAI_Click()
{
    QPointer<QWidget> owner = m_owner;
    hide();
    if (owner) owner->hide();
    if (ctx().Velto) ctx().Velto->SplitRAMKA();
    if (owner) owner->show();
    // Shown modal again, pending values kept; back here when it is closed.
    ShowModal();
}

// ---- Origin symbols
// ----------------------------------------------------------------------------------

void frmOptions::optSym_Click(int index)
{
    (void)index;
    if (m_state.loading()) return;
    const bool first = control<QRadioButton>(QStringLiteral("optSym"), 0)->isChecked();
    const bool second = control<QRadioButton>(QStringLiteral("optSym"), 1)->isChecked();
    if (!first && !second) return;
    const op::LoadGuard guard(m_state);
    SymbolTextsFill(first ? QStringLiteral("0") : QStringLiteral("1"));
}

void frmOptions::txtSym_Change(int index)
{
    (void)index;
    if (m_symbolReset || m_state.loading()) return;
    const velto::Settings& s = *ctx().settings;
    const QString kind = m_state.changed(Opt::MarkSymbolsType)
                             ? m_state.pending(Opt::MarkSymbolsType).toString()
                             : s.MarkSymbolsType;
    auto* box0 = control<QLineEdit>(QStringLiteral("txtSym"), 0);
    auto* box1 = control<QLineEdit>(QStringLiteral("txtSym"), 1);
    const QString first = box0->text().trimmed();
    const QString second = box1->text().trimmed();
    optionsTextRed(box0, first == second);
    optionsTextRed(box1, first == second);
    if (kind == QLatin1String("0")) {
        m_state.recordText(Opt::SymbolOriginal, first, s.SymbolOriginal);
        m_state.recordText(Opt::SymbolBorrow, second, s.SymbolBorrow);
    } else if (kind == QLatin1String("1")) {
        m_state.recordText(Opt::SymbolPrimaryUsed, first, s.SymbolPrimaryUsed);
        m_state.recordText(Opt::SymbolSecondaryUsed, second, s.SymbolSecondaryUsed);
    }
    ApplyEnabled();
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* e = qobject_cast<QLineEdit*>(watched)) {
            // After the click that brought the focus has placed the caret.
            QTimer::singleShot(0, e, [e] {
                e->setCursorPosition(0);
                e->selectAll();
            });
        }
    return velto::Form::eventFilter(watched, event);
}

// ---- Members the opening calls ----------------------------------------------------------------

void frmOptions::txtLogoPath_Change()
{
    auto* box = control<QLineEdit>(QStringLiteral("txtLogoPath"));
    const QString path = box->text();
    m_state.record(Opt::LogoPath, path, m_state.changed(Opt::LogoPath));
    box->setToolTip(path);
    const bool found = op::LogoFileFound(path);
    optionsTextRed(box, !found);
    auto* img = control<wid::PictureBox>(QStringLiteral("imgLogo"));
    if (!found) {
        img->clearPicture();
    } else {
        QPixmap pm;
        if (pm.load(path)) {
            const QSize room = img->size();
            img->setPicture(pm.width() > room.width() || pm.height() > room.height()
                                ? pm.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : pm);
        }
    }
    if (m_state.loading()) return;
    m_state.record(Opt::LogoPath, path,
                   path.compare(ctx().settings->LogoPath, Qt::CaseInsensitive) != 0);
    ApplyEnabled();
}

void frmOptions::FillMaterialView(wid::ListView& list, const QStringList& all,
                                  const QStringList& frequentNames, int view)
{
    list.setUpdatesEnabled(false);
    list.hide();
    list.clearItems();
    for (const auto& [name, isFrequent] : op::MaterialRows(all, frequentNames, view)) {
        wid::ListItem* item = list.addItem(name);
        item->setToolTipText(name);
        item->setChecked(isFrequent);
    }
    list.show();
    list.setUpdatesEnabled(true);
}

void frmOptions::optFrequent_Click(int index)
{
    const op::LoadGuard guard(m_state);
    const auto& db = ctx().DesiDocDB;
    const QStringList frequent =
        op::FrequentNames(m_frequentMates, db ? db->FREQUENT_MATES() : QString(),
                          db ? db->INFREQUENT_MATES() : QString());
    FillMaterialView(*control<wid::ListView>(QStringLiteral("lvFrequentMate")), m_allMates,
                     frequent, index);
    optionsSelect(m_controls, QStringLiteral("optFrequent"), 3, index);
}

void frmOptions::lvFrequentMate_ItemCheck(int item)
{
    if (m_state.loading()) return;
    const auto& db = ctx().DesiDocDB;
    if (!db) return;
    wid::ListItem* row = control<wid::ListView>(QStringLiteral("lvFrequentMate"))->item(item);
    // Written at once: no pending value, no mark, Apply does not see it.
    db->FrequentToDB(QStringLiteral("MATES"), QStringLiteral("MATE"), row->text(), row->checked());
    m_frequentMates =
        db->ExtractFrequent(QStringLiteral("MATES"), QStringLiteral("MATE"), true, QString());
    FrequentMatesCount();
}

void frmOptions::FrequentMatesCount()
{
    const auto& db = ctx().DesiDocDB;
    const QStringList frequent =
        op::FrequentNames(m_frequentMates, db ? db->FREQUENT_MATES() : QString(),
                          db ? db->INFREQUENT_MATES() : QString());
    const auto captions = op::MaterialViewCaptions(m_allMates, frequent);
    for (int i = 0; i < 3; ++i)
        control<QRadioButton>(QStringLiteral("optFrequent"), i)->setText(captions[size_t(i)]);
}

void frmOptions::SymbolTextsFill(const QString& kind)
{
    const velto::Settings& s = *ctx().settings;
    auto shown = [this](Opt o, const QString& current) {
        return m_state.changed(o) ? m_state.pending(o).toString() : current;
    };
    QString first, second, label0, label1;
    if (kind == QLatin1String("0")) {
        first = shown(Opt::SymbolOriginal, s.SymbolOriginal);
        second = shown(Opt::SymbolBorrow, s.SymbolBorrow);
        label0 = optionsUtf8("ориг.");
        label1 = optionsUtf8("заим.");
    } else if (kind == QLatin1String("1")) {
        first = shown(Opt::SymbolPrimaryUsed, s.SymbolPrimaryUsed);
        second = shown(Opt::SymbolSecondaryUsed, s.SymbolSecondaryUsed);
        label0 = optionsUtf8("перв.");
        label1 = optionsUtf8("втор.");
    } else {
        return;
    }
    control<QLineEdit>(QStringLiteral("txtSym"), 0)->setText(first);
    control<QLineEdit>(QStringLiteral("txtSym"), 1)->setText(second);
    control<QLabel>(QStringLiteral("lblSym"), 0)->setText(label0);
    control<QLabel>(QStringLiteral("lblSym"), 1)->setText(label1);
}

void frmOptions::TextBoxOrigBorrColor(bool enabled)
{
    for (int i = 0; i < 2; ++i) {
        auto* sym = control<QLineEdit>(QStringLiteral("txtSym"), i);
        sym->setEnabled(enabled);
        optionsBackColor(sym, enabled);
        if (sym->palette().color(QPalette::Text) == QColor(255, 0, 0)) {
            m_symbolReset = true;
            sym->setText(QString::number(i));
            optionsTextRed(sym, false);
            m_symbolReset = false;
        }
    }
}

void frmOptions::cboAttrNamesFor_Click()
{
    const int kind = control<QComboBox>(QStringLiteral("cboAttrNamesFor"))->currentIndex();
    if (kind < 0 || kind >= 5) return;
    const velto::SettingRow& row = *velto::AttrNamesRows()[size_t(kind)];
    const QString stored =
        ctx()
            .settingsStore->read(ctx().ExeName, QStringLiteral("Settings"), row.key)
            .value_or(row.defaultText);
    auto* names = control<QLineEdit>(QStringLiteral("txtAttrNames"));
    if (names->text() != stored) names->setText(stored);
    txtAttrNames_Change();
    if (names->isVisible()) {
        names->setFocus();
        names->setCursorPosition(int(names->text().size()));
    }
}

void frmOptions::TitleFieldNames()
{
    velto::Settings& s = *ctx().settings;
    const auto& captions = op::TitleFieldCaptions();
    for (size_t i = 0; i < captions.size(); ++i)
        s.CustomProperties[i][velto::Settings::FieldCaption] = captions[i];
}
