// The sections dialog: its controls, the section and executions trees, the item list and the edits
// of the documents, kits and notes sections.

#include "ui/specification/frmSect.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/SectRules.h"
#include "ui/specification/frmSpec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace sr = velto::sect;
using velto::ctx;

namespace {

constexpr int kSectClientWidth = 7755;
constexpr int kSectClientHeight = 8820;

std::vector<wid::ControlRow> sectLayout()
{
    using K = wid::ControlKind;
    std::vector<wid::ControlRow> rows = {
        {"chkOnlySel",
         -1,
         K::CheckBox,
         "&Отмеченные",
         {},
         120,
         60,
         1335,
         330,
         "Показывать только отмеченные"},
        {"cmdArrow", 0, K::Button, {}, {}, 1860, 60, 315, 315, "Вниз"},
        {"cmdArrow", 1, K::Button, {}, {}, 2160, 60, 315, 315, "Вверх"},
        {"cmdSequByESKD",
         -1,
         K::Button,
         "&ЕСКД",
         {},
         2460,
         60,
         675,
         315,
         "Поряддок следования документов — по ЕСКД"},
        {"cmdClear", -1, K::Button, "О&чистить", {}, 3300, 60, 915, 315},
        {"lstNaim", -1, K::CheckList, {}, {}, 60, 420, 4215, 5910},
        {"fraSect", -1, K::Frame, {}, {}, 120, 6360, 4095, 795},
        {"lblSU", -1, K::Label, "&Формат", "fraSect", 60, 120, 1020, 240},
        {"cboSU", -1, K::Combo, {}, "fraSect", 60, 375, 1020, 315},
        {"txtBase", -1, K::TextBox, {}, "fraSect", 1140, 375, 1620, 315},
        {"lblIsp", -1, K::Label, "И&сп.", "fraSect", 2820, 120, 660, 240},
        {"cboIsp", -1, K::Combo, {}, "fraSect", 2820, 375, 660, 315, "Номер исполнения"},
        {"lblLU", -1, K::Label, "ЛУ", "fraSect", 3600, 120, 420, 240},
        {"chkLU", -1, K::CheckBox, {}, "fraSect", 3630, 405, 300, 255, "Лист утверждения"},
        {"picNaim", -1, K::Picture, {}, {}, 60, 7080, 5175, 1455},
        {"lblNaim", 1, K::Label, "&Наименование :", "picNaim", 60, 0, 1500, 240},
        {"chkHead", -1, K::CheckBox, "Под заголовком", "picNaim", 1620, 0, 1575, 240},
        {"txtNaim", -1, K::MultiLineText, {}, "picNaim", 60, 240, 3135, 1155},
        {"lblPrim", 0, K::Label, "&Примечание :", "picNaim", 3240, 0, 1515, 240},
        {"txtPrim", -1, K::MultiLineText, {}, "picNaim", 3240, 240, 1515, 1155},
        {"picVarSp", -1, K::Picture, {}, "picNaim", 3930, 1200, 115, 195},
        {"txtVarSp", -1, K::TextBox, {}, "picVarSp", 0, 0, 115, 195},
    };
    const char* tips[3] = {"Изменить", "Добавить", "Удалить"};
    for (int i = 0; i < 3; ++i)
        rows.push_back({"cmdDB",
                        i,
                        K::Button,
                        {},
                        "picNaim",
                        4800,
                        360 + 300 * i,
                        315,
                        315,
                        QString::fromUtf8(tips[i])});
    rows.push_back({"picNote", -1, K::Picture, {}, {}, 60, 7080, 5175, 1455});
    rows.push_back({"lblNote", -1, K::Label, "&Прим&ечание —", "picNote", 60, 0, 4695, 240});
    rows.push_back({"txtNote", -1, K::MultiLineText, {}, "picNote", 60, 240, 4695, 1155});
    rows.push_back({"lblVar", -1, K::Label, "Постоянные данные", {}, 4320, 60, 3375, 315});
    rows.push_back({"tvVar", -1, K::Tree, {}, {}, 4320, 420, 3375, 3375});
    rows.push_back({"picLimitVar", -1, K::Picture, {}, {}, 4320, 3660, 3135, 75});
    rows.push_back({"tvSect", -1, K::Tree, {}, {}, 4320, 3840, 3375, 2475});
    rows.push_back({"cmdClose", -1, K::Button, "&Закрыть", {}, 6420, 7980, 1095, 375});
    return rows;
}

// The colour family of a node picture: documents blue, kits and their parts orange, standard
// parts violet, materials brown, notes yellow, executions green, approval sheets red.
QColor sectPictureColor(const QString& key)
{
    if (key.startsWith(QLatin1String("doku")) || key == QLatin1String("drawai"))
        return QColor(40, 90, 200);
    if (key.startsWith(QLatin1String("mate"))) return QColor(150, 90, 40);
    if (key == QLatin1String("note")) return QColor(230, 190, 20);
    if (key == QLatin1String("nonote")) return QColor(190, 190, 190);
    if (key == QLatin1String("const") || key == QLatin1String("pere")) return QColor(30, 150, 60);
    if (key == QLatin1String("lu")) return QColor(200, 40, 40);
    if (key == QLatin1String("sbor") || key == QLatin1String("sborai")) return QColor(102, 204, 51);
    if (key == QLatin1String("deta") || key == QLatin1String("detaai")) return QColor(210, 200, 40);
    if (key.startsWith(QLatin1String("prch"))) return QColor(0, 153, 255);
    if (key.startsWith(QLatin1String("komt")) || key == QLatin1String("tools") ||
        key == QLatin1String("package") || key == QLatin1String("koms") ||
        key == QLatin1String("mounting"))
        return QColor(240, 130, 30);
    return QColor(160, 70, 230);
}

// A 16 × 16 picture: a coloured sheet with the key's first letter.
QPixmap sectPicture(const QString& key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = sectPictureColor(key);
    p.setPen(c.darker(150));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QString letter = key.startsWith(QLatin1String("doku")) && key.size() > 4
                               ? key.mid(4, 1).toUpper()
                               : key.left(1).toUpper();
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pm;
}

} // namespace

frmSect::frmSect() : velto::Form(QStringLiteral("frmSect"))
{
    buildControls();
}

frmSect::~frmSect() = default;

void frmSect::buildControls()
{
    ilSect = new wid::ImageList(this);
    for (const QString& key : sr::SectImageKeys())
        ilSect->add(key, sectPicture(key));

    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(kSectClientWidth),
                         velto::TwipsToPixels(kSectClientHeight));
    const wid::Controls c = wid::BuildControls(client, sectLayout());
    const auto s = [](const char* name) { return QString::fromLatin1(name); };
    chkOnlySel = c.as<QCheckBox>(s("chkOnlySel"));
    for (int i = 0; i < 2; ++i)
        cmdArrow[size_t(i)] = c.as<QPushButton>(s("cmdArrow"), i);
    cmdSequByESKD = c.as<QPushButton>(s("cmdSequByESKD"));
    cmdClear = c.as<QPushButton>(s("cmdClear"));
    lstNaim = c.as<wid::CheckListBox>(s("lstNaim"));
    fraSect = c.as<QGroupBox>(s("fraSect"));
    lblSU = c.as<QLabel>(s("lblSU"));
    cboSU = c.as<QComboBox>(s("cboSU"));
    txtBase = c.as<QLineEdit>(s("txtBase"));
    lblIsp = c.as<QLabel>(s("lblIsp"));
    cboIsp = c.as<QComboBox>(s("cboIsp"));
    lblLU = c.as<QLabel>(s("lblLU"));
    chkLU = c.as<QCheckBox>(s("chkLU"));
    picNaim = c.as<wid::PictureBox>(s("picNaim"));
    lblNaim = c.as<QLabel>(s("lblNaim"), 1);
    txtNaim = c.as<wid::TextBox>(s("txtNaim"));
    lblPrim = c.as<QLabel>(s("lblPrim"), 0);
    txtPrim = c.as<wid::TextBox>(s("txtPrim"));
    chkHead = c.as<QCheckBox>(s("chkHead"));
    picVarSp = c.as<wid::PictureBox>(s("picVarSp"));
    txtVarSp = c.as<QLineEdit>(s("txtVarSp"));
    for (int i = 0; i < 3; ++i) {
        cmdDB[size_t(i)] = c.as<QPushButton>(s("cmdDB"), i);
        cmdDB[size_t(i)]->setEnabled(false);
    }
    picNote = c.as<wid::PictureBox>(s("picNote"));
    lblNote = c.as<QLabel>(s("lblNote"));
    txtNote = c.as<wid::TextBox>(s("txtNote"));
    lblVar = c.as<QLabel>(s("lblVar"));
    tvVar = c.as<wid::TreeView>(s("tvVar"));
    picLimitVar = c.as<wid::PictureBox>(s("picLimitVar"));
    tvSect = c.as<wid::TreeView>(s("tvSect"));
    // The node texts name sections and documents: the user does not edit them.
    tvVar->setLabelEdit(wid::LabelEdit::Manual);
    tvSect->setLabelEdit(wid::LabelEdit::Manual);
    cmdClose = c.as<QPushButton>(s("cmdClose"));
    sbSect = new wid::StatusBar(this);
    sbSect->setObjectName(s("sbSect"));
    sbSect->addPanel(1);
    setStatusBar(sbSect);

    lblSU->setBuddy(cboSU);
    lblIsp->setBuddy(cboIsp);
    lblNaim->setBuddy(txtNaim->editor());
    lblPrim->setBuddy(txtPrim->editor());
    lblNote->setBuddy(txtNote->editor());
    for (QLabel* l : {lblNaim, lblPrim, lblNote})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = lblVar->font();
    bold.setBold(true);
    lblVar->setFont(bold);
    txtVarSp->setAlignment(Qt::AlignCenter);
    limitBars = new velto::LimitMarkerBars(QStringLiteral("frmSect"),
                                           {txtNaim, txtPrim, txtNote, picVarSp, txtVarSp},
                                           &mbDragging, this);
    for (int i = 0; i < 3; ++i)
        picLimit[size_t(i)] = limitBars->marker(i);
    txtVarSp->setFrame(false);
    txtVarSp->setReadOnly(true);
    txtVarSp->setTextMargins(0, 0, 0, 0);
    txtVarSp->setContentsMargins(0, 0, 0, 0);
    QFont letter = txtVarSp->font();
    letter.setPixelSize(10);
    letter.setBold(true);
    txtVarSp->setFont(letter);
    picLimitVar->installEventFilter(this);
    picLimitVar->setBackColor(QColor(192, 192, 192));
    picLimitVar->setCursor(Qt::SizeVerCursor);
    cmdArrow[0]->setText(QStringLiteral("▼"));
    cmdArrow[1]->setText(QStringLiteral("▲"));
    cmdDB[0]->setText(QStringLiteral("✎"));
    cmdDB[1]->setText(QStringLiteral("+"));
    cmdDB[2]->setText(QStringLiteral("−"));
    picNote->hide();

    connect(cmdClose, &QPushButton::clicked, this, &frmSect::cmdClose_Click);
    connect(chkOnlySel, &QCheckBox::clicked, this, &frmSect::chkOnlySel_Click);
    connect(tvSect, &wid::TreeView::nodeClick, this, &frmSect::tvSect_NodeClick);
    connect(tvVar, &wid::TreeView::nodeClick, this, &frmSect::tvVar_NodeClick);
    connect(lstNaim, &wid::CheckListBox::itemClick, this, &frmSect::lstNaim_Click);
    connect(lstNaim, &wid::CheckListBox::itemCheck, this, &frmSect::lstNaim_ItemCheck);
    connect(cboSU, &QComboBox::editTextChanged, this, &frmSect::cboSU_Change);
    connect(cboSU, &QComboBox::activated, this, &frmSect::cboSU_Click);
    connect(cboIsp, &QComboBox::activated, this, &frmSect::cboIsp_Click);
    cboIsp->installEventFilter(this);
    if (cboIsp->lineEdit()) cboIsp->lineEdit()->installEventFilter(this);
    connect(chkLU, &QCheckBox::clicked, this, &frmSect::chkLU_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdArrow[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdArrow_Click(i); });
    connect(cmdSequByESKD, &QPushButton::clicked, this, &frmSect::cmdSequByESKD_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSect::cmdClear_Click);
    txtNaim->editor()->installEventFilter(this);
    txtPrim->editor()->installEventFilter(this);
    connect(txtNote, &wid::TextBox::Change, this, &frmSect::txtNote_Change);
    // A dialog of fixed controls keeps its size: it cannot be maximised or stretched.
    setFixedSize(sizeHint());
}

frmSpec* frmSect::specWindow() const
{
    return qobject_cast<frmSpec*>(velto::LoadedForm(QStringLiteral("frmSpec")));
}

QString frmSect::section() const
{
    return windowTitle();
}

QString frmSect::breakText(const QString& text, const QString& maskColumn) const
{
    const auto& db = ctx().DesiDocDB;
    return db ? db->StringWithBreak2(text, maskColumn) : text;
}

QString frmSect::noteMask() const
{
    frmSpec* spec = specWindow();
    if (!spec) return QString();
    return sr::NoteMaskColumn(spec->fgSpec[0] && !spec->fgSpec[0]->isHidden(),
                              spec->fgSpec[1] && !spec->fgSpec[1]->isHidden());
}

bool frmSect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = wid::ClassicKeyCode(k->key(), k->modifiers());
        if (watched == cboIsp || (cboIsp && watched == cboIsp->lineEdit()))
            cboIsp_KeyUp(code, int(k->modifiers()));
        else if (txtNaim && watched == txtNaim->editor())
            txtNaim_KeyUp(code, int(k->modifiers()));
    } else if (event->type() == QEvent::FocusOut && txtPrim && watched == txtPrim->editor()) {
        txtPrim_LostFocus();
    } else if (picLimitVar && watched == picLimitVar &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                event->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(event);
        const float x = float(velto::PixelsToTwips(int(m->position().x())));
        const float y = float(velto::PixelsToTwips(int(m->position().y())));
        const int button = m->button() == Qt::LeftButton ? 1 : 0;
        if (event->type() == QEvent::MouseButtonPress)
            picLimitVar_MouseDown(button, 0, x, y);
        else if (event->type() == QEvent::MouseMove)
            picLimitVar_MouseMove(button, 0, x, y);
        else
            picLimitVar_MouseUp(button, 0, x, y);
        return true;
    }
    return velto::Form::eventFilter(watched, event);
}

// ---- Opening and closing ----------------------------------------------------------------------

void frmSect::Form_Load()
{
    // The handlers record nothing until the opening ends.
    mbFilling = true;
    // Working copies of the window's documents, kits and notes; the window knows the dialog is
    // open.
    if (frmSpec* spec = specWindow()) {
        arrDoku = spec->arrDoku();
        arrKomt = spec->arrKomt();
        arrNote = spec->arrNote();
        spec->FormSectShow(true);
    }
    // The format and unit choices are SectRules' lists; the trees show the dialog's pictures.
    tvSect->setImageList(ilSect);
    tvVar->setImageList(ilSect);
    cboIsp->clear();
    cboIsp->addItems(sr::SuffixChoices());
    // The section tree, built once: its nodes never change while the dialog is open.
    tvSect->clearNodes();
    for (const sr::SectTreeNode& n : sr::SectionTreeNodes(arrNote.at(0)))
        tvSect->addNode(n.parent, n.key, n.text, n.picture);
    for (const sr::SectTreeNode& n : sr::SectionTreeNodes(arrNote.at(0)))
        if (n.expanded) tvSect->node(n.key)->setExpanded(true);
    // The notes panel takes the items panel's place (a section shows one of them); the notes, one a
    // line.
    picNote->setGeometry(picNaim->geometry());
    txtNote->setText(arrNote.at(0).isEmpty() ? QString()
                                             : arrNote.lines().join(QStringLiteral("\r\n")));
    // The executions tree, its first node selected and named in the label.
    FillingTreeViewVar(QString());
    if (wid::TreeNode* first = tvVar->firstNode()) {
        tvVar->setSelectedNode(first);
        lblVar->setText(first->text());
    }
    // The section asked for, opened and shown. After the executions tree: its items are listed for
    // the execution selected there.
    if (wid::TreeNode* node = tvSect->node(ctx().SectionToOpen)) {
        node->setExpanded(true);
        tvSect_NodeClick(node);
    }
    // The text-limit markers and the splitter placed; placing sizes the two trees.
    LimitMarkersPlace();
    // From here the handlers record again; the dialog stays above the other windows.
    mbFilling = false;
    velto::SetFormTopMost(this, true);
    // The user goes on in the item list.
    lstNaim->setFocus();
}

void frmSect::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Off the top and out of sight before the window refills.
    velto::SetFormTopMost(this, false);
    hide();
    frmSpec* spec = specWindow();
    if (!spec) return;
    // The window refills its wiring documents, takes the notes back (documents and kits went back
    // as they changed), learns the dialog is closed and refills its grid, which shows them.
    spec->FillingDocsForWiring(true);
    spec->arrNote(arrNote);
    spec->FormSectShow(false);
    bool sort = true, move = false, fillOccu = false;
    QString select;
    std::int32_t lastIndex = 0;
    spec->FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
}

void frmSect::cmdClose_Click()
{
    Unload();
}

// ---- Section tree -----------------------------------------------------------------------------

void frmSect::chkOnlySel_Click()
{
    if (wid::TreeNode* node = tvSect->selectedNode()) tvSect_NodeClick(node);
}

void frmSect::tvSect_NodeClick(wid::TreeNode* node)
{
    if (!node) return;
    const QString key = node->key();
    const sr::SectNodeView v =
        sr::SectNodeClickView(key, node->fullPath(), chkOnlySel->isChecked());
    // The section of the node: the order buttons only for documentation while all its kinds are
    // listed; the caption names the section.
    ctx().SectionToOpen = v.section;
    for (QPushButton* b : {cmdArrow[0], cmdArrow[1], cmdSequByESKD})
        b->setVisible(v.orderButtons);
    setWindowTitle(v.section);
    // While the controls are set the handlers record nothing: the approval-sheet box only under
    // documentation, one of the two panels, the format choices only for documentation nodes.
    mbFilling = true;
    chkLU->setVisible(v.approvalShown);
    if (!chkLU->isEnabled()) {
        const QSignalBlocker quiet(chkLU);
        chkLU->setChecked(false);
    }
    lblSU->setText(QStringLiteral("&Формат"));
    picNaim->setVisible(!v.notePanel);
    picNote->setVisible(v.notePanel);
    {
        const QSignalBlocker quiet(cboSU);
        cboSU->clear();
        cboSU->addItems(v.formatItems);
        cboSU->setCurrentText(QString());
        cboSU->setEnabled(v.formatEnabled);
    }
    // The items of the node; then the handlers record again.
    NodeSectClick(key);
    mbFilling = false;
}

// ---- Item list --------------------------------------------------------------------------------

void frmSect::NodeSectClick(const QString& sNodeKey)
{
    auto& c = ctx();
    // The execution shown and the icon of the node's kind. Documentation kinds take the current
    // base designation, which a document copied from a kind carries.
    const QString execution = VarByVarNode();
    const QString icon = sr::DialogIconOfKey(sNodeKey);
    if (ilSect->has(icon)) setWindowIcon(ilSect->icon(icon));
    if (icon == QStringLiteral("doku")) {
        const QString base = velto::TheExecutions().at(velto::ExecBaseOboz, 0);
        for (QStringList& kind : c.DocTypesTable) {
            while (kind.size() < velto::Doku::Count)
                kind << QString();
            kind[velto::Doku::Base] = base;
        }
    }
    const QString caption = section();
    const bool docs = caption == sr::kDokuSection;
    const bool kits = caption == sr::kKomtSection;
    bool shown = false;
    {
        // The list rebuilt, without drawing, from the section's document kinds or kits.
        wid::RedrawFreeze freeze(lstNaim);
        lstNaim->clearItems();
        std::vector<sr::ListRow> rows;
        if (docs)
            rows = sr::DocListRows(c.DocTypesTable, arrDoku, sr::GroupFilterOfKey(sNodeKey),
                                   execution);
        else if (kits)
            rows = sr::KitListRows(arrKomt, execution);
        // Only the marked items when the filter asks for them.
        if ((docs || kits) && chkOnlySel->isChecked()) sr::KeepMarkedOnly(rows);
        for (const sr::ListRow& r : rows)
            lstNaim->setChecked(lstNaim->addItem(r.text, r.data), r.marked);
        // The first item shown (its handler runs only with the filling flag clear); an empty list
        // resets the fields. A section without any kit is left as it is.
        if (docs || (kits && !arrKomt.at(velto::Komt::Naim, 0).isEmpty())) {
            mbFilling = false;
            if (lstNaim->listCount() > 0) {
                lstNaim->setListIndex(0);
                lstNaim_Click();
                shown = true;
            } else {
                if (docs) {
                    const QSignalBlocker quietFormat(cboSU);
                    cboSU->setCurrentText(QString());
                    const QSignalBlocker quietSheet(chkLU);
                    chkLU->setChecked(false);
                }
                sbSect->panel(1)->setText(QString());
            }
            mbFilling = true;
        }
        // The executions tree rebuilt for the execution.
        if (docs || kits) FillingTreeViewVar(execution);
    }
    // The list from its top with the first item selected (the flag keeps it from being shown
    // twice), and the clicked node selected again.
    lstNaim->scrollToTop();
    if (lstNaim->listCount() > 0) lstNaim->setListIndex(0);
    if (!shown) txtNaim->setText(QString());
    if (wid::TreeNode* node = tvSect->node(sNodeKey)) tvSect->setSelectedNode(node);
}

void frmSect::lstNaim_Click()
{
    const int index = lstNaim->listIndex();
    if (mbFilling || index < 0) return;
    const int r = lstNaim->itemData(index);
    const QString execution = VarByVarNode();
    const QString mask = noteMask();
    const auto breaker = [this](const QString& text, const QString& column) {
        return breakText(text, column);
    };
    sr::ShownItem s;
    if (section() == sr::kDokuSection) {
        s = sr::ShownDocument(ctx().DocTypesTable, arrDoku, r, execution, lstNaim->checked(index),
                              mask, breaker);
        const wid::TreeNode* selected = tvVar->selectedNode();
        if (!selected || selected->key() != s.varNodeUnless || s.varNodeUnless.isEmpty())
            if (wid::TreeNode* node = tvVar->node(s.varNode)) tvVar->setSelectedNode(node);
        if (s.docRow >= 0)
            DocObozNaim(arrDoku, s.docRow);
        else
            sbSect->panel(1)->setText(QString());
        txtPrim->setText(s.note);
        mbApprovalFilling = true;
        {
            const QSignalBlocker quiet(chkLU);
            chkLU->setChecked(s.approval);
        }
        mbApprovalFilling = false;
    } else if (section() == sr::kKomtSection) {
        s = sr::ShownKit(arrKomt, r, mask, breaker);
        txtPrim->setText(s.note);
    }
    mbFilling = true;
    txtNaim->setText(s.name);
    {
        const QSignalBlocker quietFormat(cboSU);
        cboSU->setCurrentText(s.format);
    }
    txtBase->setText(s.base);
    {
        const QSignalBlocker quietSuffix(cboIsp);
        cboIsp->setCurrentText(s.suffix);
    }
    mbFilling = false;
}

void frmSect::DocObozNaim(const velto::DokuArray& docs, int j)
{
    sbSect->panel(1)->setText(sr::DocObozLine(docs, j));
}

// ---- Executions tree --------------------------------------------------------------------------

void frmSect::FillingTreeViewVar(const QString& sCurVar)
{
    wid::RedrawFreeze freeze(tvVar);
    tvVar->clearNodes();
    const velto::ExecutionsTable& executions = velto::TheExecutions();
    if (executions.count() == 1) sr::ClearDocExecutions(arrDoku);
    const QString section = ctx().SectionToOpen;
    const auto report = [](const rt::Error& e) {
        velto::AppMsgBox(QStringLiteral("FillingTreeViewVar: ") + e.description(), wid::mb::OK);
    };
    std::vector<wid::TreeNode*> expand;
    for (const sr::VarTreeNode& n : sr::VarTreeNodes(executions, section, arrDoku, arrKomt)) {
        try {
            wid::TreeNode* node = tvVar->addNode(n.parent, n.key, n.text, n.picture);
            node->setTag(n.tag);
            node->setBold(n.bold);
            if (n.expanded) expand.push_back(node);
        } catch (const rt::Error& e) {
            report(e);
        }
    }
    for (wid::TreeNode* node : expand)
        node->setExpanded(true);
    const QString open = sr::VarExpandKey(section, sCurVar);
    if (open.isEmpty()) return;
    if (wid::TreeNode* node = tvVar->node(open))
        node->setExpanded(true);
    else
        report(rt::Error(QStringLiteral("Нет узла с ключом %1").arg(open)));
}

QString frmSect::VarByVarNode()
{
    if (tvVar->nodeCount() == 0) return QString();
    wid::TreeNode* selected = tvVar->selectedNode();
    if (!selected) {
        tvVar->setSelectedNode(tvVar->firstNode());
        return QString();
    }
    return selected->tag();
}

void frmSect::tvVar_NodeClick(wid::TreeNode* node)
{
    if (!node || lstNaim->listCount() == 0) return;
    // Without drawing: the execution of the node, and its root's name in the label.
    wid::RedrawFreeze freeze(this);
    const QString execution = VarByVarNode();
    const wid::TreeNode* parent = node->parentNode();
    lblVar->setText(parent ? parent->text() : node->text());
    // The section click rebuilds the list and this tree; the clicked node is selected again in the
    // new tree.
    const QString key = node->key();
    const QString text = node->text();
    if (wid::TreeNode* sect = tvSect->selectedNode()) tvSect_NodeClick(sect);
    if (wid::TreeNode* again = tvVar->node(key)) tvVar->setSelectedNode(again);
    if (lstNaim->listCount() == 0) return;
    // The execution's node shows the first item; a document's or kit's node shows its own row.
    const wid::TreeNode* selected = tvVar->selectedNode();
    int row = -1;
    if (selected && selected->key() == sr::VarNodeKeyOf(execution)) {
        row = 0;
    } else {
        QStringList rows;
        for (int i = 0; i < lstNaim->listCount(); ++i)
            rows << lstNaim->itemText(i);
        row = section() == sr::kDokuSection ? sr::DocRowForNode(rows, text)
                                            : sr::KitRowForNode(rows, text);
    }
    if (row < 0) return;
    lstNaim->setListIndex(row);
    lstNaim_Click();
}
