// The execute dialog: its controls and picture, its options read and stored as they are clicked,
// and its buttons.

#include "ui/specification/frmExec.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/PictureBox.h"
#include "ui/specification/ExecRules.h"
#include "ui/specification/frmSpec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace ex = velto::exec;
using velto::ctx;

namespace {

constexpr int kExecWidth = 8760;
constexpr int kExecHeight = 4560;

// Where each box lies: its frame and its rectangle there, in twips.
struct BoxPlace {
    int frame;
    int left, top, width;
};
constexpr std::array<BoxPlace, ex::kBoxCount> kBoxPlaces = {{
    {0, 105, 30, 2700},   {0, 180, 1740, 3900}, {1, 180, 300, 3900},  {1, 180, 900, 3900},
    {1, 180, 1140, 3900}, {2, 180, 300, 3900},  {2, 180, 600, 3900},  {3, 180, 300, 2200},
    {3, 180, 600, 3900},  {4, 180, 900, 3900},  {4, 180, 600, 3900},  {4, 180, 300, 3900},
    {3, 3180, 300, 330},  {1, 180, 600, 900},   {3, 2460, 300, 330},  {3, 2820, 300, 330},
    {1, 1140, 600, 900},  {1, 2100, 600, 900},  {0, 180, 2040, 3900}, {3, 180, 900, 3900},
}};

std::vector<wid::ControlRow> execLayout()
{
    using K = wid::ControlKind;
    std::vector<wid::ControlRow> rows = {
        {"fraAct", 0, K::Frame, {}, {}, 120, 120, 4200, 2400},
        {"fraAct", 4, K::Frame, "В специфицируемой сборке обновить", {}, 120, 2640, 4200, 1200},
        {"fraAct", 3, K::Frame, "На сборочном чертеже обновить", {}, 4440, 120, 4200, 1200},
        {"fraAct", 2, K::Frame, "В браузере сборки", {}, 4440, 1440, 4200, 900},
        {"fraAct", 1, K::Frame, "Модели сборки", {}, 4440, 2460, 4200, 1380},
        {"lblVarSp", -1, K::Label, "А", "fraAct(0)", 180, 360, 600, 900},
    };
    for (int i = 0; i < 4; ++i)
        rows.push_back({"picVarSp", i, K::Picture, {}, "fraAct(0)", 780, 360 + 60 * i, 840, 1200});
    const char* optionCaptions[3] = {"Для р&едактирования", "Для п&росмотра", "Для пе&чати"};
    const char* optionTips[3] = {"Спецификация без оформления",
                                 "Спецификация, оформленная для просмотра",
                                 "Спецификация, подготовленная для печати"};
    for (int i = 0; i < 3; ++i)
        rows.push_back({"optAct", i, K::Option, optionCaptions[i], "fraAct(0)", 1680, 960 - 300 * i,
                        2400, 255, optionTips[i]});
    rows.push_back({"lblFirstPageNumber", -1, K::Label, "Но&мер первого листа:", "fraAct(0)", 1680,
                    1335, 1800, 255});
    rows.push_back(
        {"cboFirstPageNumber", -1, K::DropDownList, {}, "fraAct(0)", 3480, 1290, 600, 315});
    for (const ex::BoxSpec& b : ex::Boxes()) {
        const BoxPlace& p = kBoxPlaces[size_t(b.index)];
        rows.push_back({"chkBox", b.index, K::CheckBox, b.caption,
                        wid::ControlName(QStringLiteral("fraAct"), p.frame), p.left, p.top, p.width,
                        255, b.toolTip});
    }
    rows.push_back({"cmdBtn", 0, K::Button, "&Выполнить", {}, 5760, 4020, 1380, 375});
    rows.push_back({"cmdBtn", 1, K::Button, "Отказ", {}, 7260, 4020, 1380, 375});
    return rows;
}

// The form pictures: a sheet of form А or Б, drawn strong (output on) or pale (output off).
QPixmap formPicture(bool formB, bool strong)
{
    QPixmap pm(60, 80);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor ink = strong ? QColor(0, 0, 0) : QColor(160, 160, 160);
    p.setPen(ink);
    p.setBrush(strong ? QColor(255, 255, 255) : QColor(236, 236, 236));
    p.drawRect(2, 2, 55, 75);
    const int columns = formB ? 9 : 6;
    for (int i = 1; i < columns; ++i)
        p.drawLine(2 + 55 * i / columns, 8, 2 + 55 * i / columns, 60);
    for (int y = 14; y <= 60; y += 6)
        p.drawLine(2, y, 57, y);
    p.drawRect(2, 62, 55, 15);
    return pm;
}

} // namespace

frmExec::frmExec() : velto::Form(QStringLiteral("frmExec"))
{
    buildControls();
}

void frmExec::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(kExecWidth), velto::TwipsToPixels(kExecHeight));
    const wid::Controls c = wid::BuildControls(client, execLayout());
    for (int i = 0; i < 5; ++i)
        fraAct[size_t(i)] = c.as<QGroupBox>(QStringLiteral("fraAct"), i);
    for (int i = 0; i < ex::kBoxCount; ++i)
        chkBox[size_t(i)] = c.as<QCheckBox>(QStringLiteral("chkBox"), i);
    // The output kinds are one choice: a click or an arrow key checks one and clears the others.
    optGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optAct[size_t(i)] = c.as<QRadioButton>(QStringLiteral("optAct"), i);
        optGroup->addButton(optAct[size_t(i)], i);
    }
    for (int i = 0; i < 4; ++i)
        picVarSp[size_t(i)] = c.as<wid::PictureBox>(QStringLiteral("picVarSp"), i);
    lblVarSp = c.as<QLabel>(QStringLiteral("lblVarSp"));
    lblFirstPageNumber = c.as<QLabel>(QStringLiteral("lblFirstPageNumber"));
    cboFirstPageNumber = c.as<QComboBox>(QStringLiteral("cboFirstPageNumber"));
    lblFirstPageNumber->setBuddy(cboFirstPageNumber);
    cmdBtn = {c.as<QPushButton>(QStringLiteral("cmdBtn"), 0),
              c.as<QPushButton>(QStringLiteral("cmdBtn"), 1)};

    QFont letter = lblVarSp->font();
    letter.setBold(true);
    letter.setPointSizeF(letter.pointSizeF() * 3);
    lblVarSp->setFont(letter);
    lblVarSp->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 4; ++i) {
        picVarSp[size_t(i)]->setPicture(formPicture(i % 2 == 1, i < 2));
        picVarSp[size_t(i)]->hide();
    }
    // The boxes that are never shown keep their place empty; three start disabled.
    for (const ex::BoxSpec& b : ex::Boxes())
        if (!b.shown) chkBox[size_t(b.index)]->hide();
    for (int i : {13, 16, 17})
        chkBox[size_t(i)]->setEnabled(false);
    // The output box stands in its frame's title.
    chkBox[0]->setAutoFillBackground(true);

    for (int i = 0; i < ex::kBoxCount; ++i)
        connect(chkBox[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkBox_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(optAct[size_t(i)], &QRadioButton::clicked, this, [this, i] { optAct_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(cmdBtn[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBtn_Click(i); });
    // Enter presses "&Выполнить", Esc "Отказ".
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, cmdBtn[0], &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdBtn[1],
            &QPushButton::click);
    // A dialog of fixed controls keeps its size: it cannot be maximised or stretched.
    setFixedSize(sizeHint());
}

int frmExec::selectedOption() const
{
    for (int i = 0; i < 3; ++i)
        if (optAct[size_t(i)]->isChecked()) return i;
    return -1;
}

void frmExec::setOption(int index)
{
    // The group keeps one option checked; clearing all of them needs it loosened for a moment.
    optGroup->setExclusive(index >= 0);
    for (int i = 0; i < 3; ++i)
        optAct[size_t(i)]->setChecked(i == index);
    optGroup->setExclusive(true);
}

void frmExec::storeKey(const QString& key, bool on)
{
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key,
                               on ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- Loading ------------------------------------------------------------------------------------

void frmExec::Form_Load()
{
    auto& c = ctx();
    velto::ExecOptions& o = *c.execOptions;
    const velto::Settings& s = *c.settings;
    const QString titYes = c.AttDoc ? c.AttDoc->TitYes() : QString();
    // While loading, the box handler applies the enabling rules and stores nothing; the options are
    // read afresh from the settings.
    m_loading = true;
    setWindowTitle(velto::FormCaption(QStringLiteral("Выполнить")));
    ex::ReadExecOptions(o, c.ExeName);
    auto set = [this, &o](int box) { chkBox[size_t(box)]->setChecked(o.*ex::BoxMember(box)); };
    // The component, assembly and model update boxes. Each change raises the box's handler, which
    // enables the boxes that hang on it.
    for (int box : {11, 10, 9, 2, 13, 16, 17, 3, 4})
        set(box);
    // Renaming and arranging the components, always open.
    fraAct[2]->setEnabled(true);
    chkBox[5]->setEnabled(true);
    chkBox[6]->setEnabled(true);
    set(5);
    set(6);
    // Item numbers (their three kinds of place hidden), the executions table, the base view names
    // and the specification output.
    set(7);
    for (int box : {14, 15, 12}) {
        chkBox[size_t(box)]->hide();
        set(box);
    }
    set(8);
    set(19);
    set(0);
    // The output kind. A selection from the code is a click on the option, which checks the output
    // box.
    const int option = ex::OptionOf(o.SpecificationFor);
    if (option >= 0) {
        setOption(option);
        optAct_Click(option);
    } else {
        setOption(-1);
    }
    // The output kind and the first sheet only with the specification output.
    lblVarSp->setEnabled(o.GetSpecification);
    for (QRadioButton* b : optAct)
        b->setEnabled(o.GetSpecification);
    lblFirstPageNumber->setEnabled(o.GetSpecification);
    cboFirstPageNumber->setEnabled(o.GetSpecification);
    // First sheet number 1 to 8, offered only to a document without a title page.
    cboFirstPageNumber->clear();
    for (int i = 1; i <= 8; ++i)
        cboFirstPageNumber->addItem(QString::number(i));
    cboFirstPageNumber->setCurrentIndex(0);
    cboFirstPageNumber->setEnabled(titYes.isEmpty());
    // Where the specification is placed: only with the output and without the site profile.
    chkBox[1]->setEnabled(!s.SiteProfile && o.GetSpecification);
    chkBox[18]->setEnabled(!s.SiteProfile && o.GetSpecification);
    chkBox[1]->setChecked(s.SpecByRamsolDoc);
    chkBox[18]->setChecked(s.SpecByDrawing);
    // The four form pictures share one place.
    for (int i = 1; i < 4; ++i)
        picVarSp[size_t(i)]->setGeometry(picVarSp[0]->geometry());
    // The letter and pictures of the form in force.
    const QString letter = ex::FormLetter(s.VariantSpec, QString());
    std::array<bool, 4> visible{};
    if (ex::PicturesFor(letter, chkBox[0]->isChecked(), visible)) {
        lblVarSp->setText(letter);
        for (int i = 0; i < 4; ++i)
            picVarSp[size_t(i)]->setVisible(visible[size_t(i)]);
    }
    // From here on the box handler stores again.
    m_loading = false;
}

// ---- Clicks -------------------------------------------------------------------------------------

void frmExec::FirstPageNumberEnabled()
{
    const QString titYes = ctx().AttDoc ? ctx().AttDoc->TitYes() : QString();
    const bool on = ex::FirstPageNumberEnabled(chkBox[0]->isChecked(), selectedOption(), titYes);
    lblFirstPageNumber->setEnabled(on);
    cboFirstPageNumber->setEnabled(on);
    QPalette p = cboFirstPageNumber->palette();
    p.setColor(QPalette::Base,
               QApplication::palette().color(on ? QPalette::Base : QPalette::Button));
    cboFirstPageNumber->setPalette(p);
}

void frmExec::chkBox_Click(int index)
{
    auto& c = ctx();
    velto::ExecOptions& o = *c.execOptions;
    velto::Settings& s = *c.settings;
    // The common part, also while loading.
    ex::ExecState state;
    for (int i = 0; i < ex::kBoxCount; ++i)
        state.box[size_t(i)] = chkBox[size_t(i)]->isChecked();
    state.option = selectedOption();
    state.siteProfile = s.SiteProfile;
    state.titYes = c.AttDoc ? c.AttDoc->TitYes() : QString();
    state.formLetter = lblVarSp->text();
    const ex::ExecView v = ex::CommonRules(state);
    if (v.option != state.option) setOption(v.option);
    lblVarSp->setEnabled(v.optionsEnabled);
    for (QRadioButton* b : optAct)
        b->setEnabled(v.optionsEnabled);
    if (v.picturesSet)
        for (int i = 0; i < 4; ++i)
            picVarSp[size_t(i)]->setVisible(v.pictureVisible[size_t(i)]);
    FirstPageNumberEnabled();
    for (int i : {1, 18, 13, 16, 17, 3, 4, 10, 9, 14, 15, 12})
        chkBox[size_t(i)]->setEnabled(v.boxEnabled[size_t(i)]);
    if (m_loading) return;

    // The stored part.
    const bool on = chkBox[size_t(index)]->isChecked();
    switch (index) {
    case 0:
        break;
    case 1:
        s.SpecByRamsolDoc = on;
        storeKey(QStringLiteral("SpecByRamsolDoc"), on);
        if (on) chkBox[18]->setChecked(false);
        break;
    case 18:
        s.SpecByDrawing = on;
        storeKey(QStringLiteral("SpecByDrawing"), on);
        if (on) chkBox[1]->setChecked(false);
        break;
    case 2: {
        o.NaimToPartNumber = on;
        storeKey(QStringLiteral("NaimToPartNumber"), on);
        if (on && !o.OccurencesUpdateOrig && !o.OccurencesUpdateBorr && !o.OccurencesUpdateLibr)
            chkBox[13]->setChecked(true);
        if (auto* spec = qobject_cast<frmSpec*>(velto::GetForm(QStringLiteral("frmSpec")))) {
            spec->mbLoad = true;
            spec->chkNaimToPnum->setChecked(o.NaimToPartNumber);
            spec->NaimsToPartsNumbers(-1);
            spec->mbLoad = false;
        }
        break;
    }
    case 13:
    case 16:
    case 17:
        o.*ex::BoxMember(index) = on;
        storeKey(ex::Boxes().at(index).key, on);
        if (!o.OccurencesUpdateOrig && !o.OccurencesUpdateBorr && !o.OccurencesUpdateLibr)
            chkBox[2]->setChecked(false);
        break;
    default:
        o.*ex::BoxMember(index) = on;
        storeKey(ex::Boxes().at(index).key, on);
        break;
    }
}

void frmExec::optAct_Click(int index)
{
    if (!optAct[size_t(index)]->isChecked()) setOption(index);
    if (selectedOption() >= 0) chkBox[0]->setChecked(true);
    FirstPageNumberEnabled();
    picVarSp[0]->update();
    picVarSp[1]->update();
}

void frmExec::cmdBtn_Click(int index)
{
    auto& c = ctx();
    velto::ExecOptions& o = *c.execOptions;
    velto::Settings& s = *c.settings;
    // Both buttons store the output, its kind and the placement; the first sheet number is taken
    // for the run.
    o.GetSpecification = chkBox[0]->isChecked();
    storeKey(QStringLiteral("GetSpecification"), o.GetSpecification);
    o.SpecificationFor = ex::SpecificationForOf(selectedOption());
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"),
                           QStringLiteral("SpecificationFor"), o.SpecificationFor);
    const int firstPage = cboFirstPageNumber->currentText().toInt();
    s.SpecByRamsolDoc = chkBox[1]->isChecked();
    s.SpecByDrawing = chkBox[18]->isChecked();
    storeKey(QStringLiteral("SpecByRamsolDoc"), s.SpecByRamsolDoc);
    storeKey(QStringLiteral("SpecByDrawing"), s.SpecByDrawing);
    // Execute: the dialog hides and the specification window, shown, carries the actions out.
    if (index == 0) {
        hide();
        QCoreApplication::processEvents();
        if (auto* spec = qobject_cast<frmSpec*>(velto::GetForm(QStringLiteral("frmSpec")))) {
            spec->show();
            QCoreApplication::processEvents();
            spec->Execute(firstPage);
        }
    }
    Unload();
}
