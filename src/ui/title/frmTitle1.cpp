// The title-block editor's construction and cells: its text boxes, labels and checks placed and
// dressed by the layout, and the parameter marks.

#include "ui/title/frmTitle1.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleFields.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <cmath>

namespace {

// Builds the title-block window from the layout's tables and moves its cells between the drawing
// and the specification arrangement. The constructor creates the controls first, since dressing,
// hiding and wiring all look them up by name. Two rectangle maps are shared: m_design is the base
// each layout starts from, and m_placed follows every placeCell, which is where cellRect gets its
// answer. Dressing sets fonts, borders and colours and runs again with each layout, so what one
// arrangement changed does not leak into the next. Twips become the nearest whole pixel for the
// client's minimum size.
int titleTwipsToPixels(int twips)
{
    return int(std::lround(double(twips) / wid::kTwipsPerPixel));
}

} // namespace

frmTitle1::frmTitle1() : velto::Form(QStringLiteral("frmTitle1"))
{
    m_toolbar = new wid::Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("tbSp"));
    m_toolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    buildMenus();
    buildToolbar();
    auto* client = new QWidget;
    // The main window takes ownership of the client here, which is why it is created without a
    // parent.
    setCentralWidget(client);
    m_controls = wid::BuildControls(client, velto::TitleWindowLayout());
    m_design = velto::TitleDesignRects();
    // Until a layout runs, the cells stand at their design rectangles, so cellRect can answer
    // right after construction.
    m_placed = m_design;
    m_status = new wid::StatusBar(this);
    m_status->setObjectName(QStringLiteral("sbTitle1"));
    // Panel 1 the state, 2 the title-block definition, 3 the database file.
    m_status->addPanel(1, 0);
    m_status->addPanel(0, 120);
    m_status->addPanel(wid::StatusBar::databaseKey(), 0, 120);
    setStatusBar(m_status);
    // The frames show no border and no caption.
    for (const char* frame : {"fraTitle1", "fraCmd"})
        m_controls.as<QGroupBox>(QString::fromLatin1(frame))
            ->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    auto* sepa = m_controls.as<wid::Label>(QStringLiteral("fraSepa"));
    sepa->setFrameShape(QFrame::HLine);
    sepa->setFrameShadow(QFrame::Sunken);
    m_controls.as<QWidget>(QStringLiteral("cmdTitPage"))->hide();
    m_controls.as<QWidget>(QStringLiteral("chkTitPage"))->hide();
    m_controls.as<QWidget>(QStringLiteral("txtObozLU"))->hide();
    m_controls.as<QWidget>(QStringLiteral("chkLU"))->setEnabled(false);
    // Shown only when their moment comes: the floating list, the material picker, the
    // suggestion buttons and the model-parameter marks; the variant controls stay hidden.
    for (const char* hidden :
         {"cboFloat", "scrNumb", "chkSpB", "cboVarsCount", "icMates", "cmdMates"})
        m_controls.as<QWidget>(QString::fromLatin1(hidden))->hide();
    for (const char* disabled : {"chkSpB", "cboVarsCount"})
        m_controls.as<QWidget>(QString::fromLatin1(disabled))->setEnabled(false);
    // The renew boxes stand over the edge of the main block beside them.
    for (const char* renew :
         {"chkProj", "chkIzmd", "chkDesd", "chkChed", "chkTcod", "chkAddd", "chkNcod", "chkAppd"}) {
        QWidget* box = m_controls.as<QWidget>(QString::fromLatin1(renew));
        // A box of 195 twips shows its indicator whole, without room for a caption.
        box->setStyleSheet(QStringLiteral(
            "QCheckBox { spacing: 0; } QCheckBox::indicator { width: 11px; height: 11px; }"));
        // Overlapping siblings are painted in stacking order; without the raise the main block
        // could cover the part of the box that reaches over its edge.
        box->raise();
    }
    for (int i = 0; i < 2; ++i)
        m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), i)->hide();
    // Every mark starts hidden; ShowParamMarks later decides each one from the settings.
    for (int i = 0; i < velto::TitleFieldCount; ++i)
        m_controls.as<QWidget>(QStringLiteral("picToParam"), i)->hide();
    // Walks m_design and looks each name up in m_controls, so both must be filled by now.
    dressCells();
    // The material picker takes no part in the default texts.
    for (const char* picker : {"icMates", "cmdMates"})
        m_controls.widget(QString::fromLatin1(picker))->setProperty("tag", QStringLiteral("NODEF"));
    wireFields();
    wireChanges();
    wireCells();
    wireView();
    wireMenus();
    wireMaterials();
    wireApproval();
    connect(m_controls.as<QPushButton>(QStringLiteral("cmdInput")), &QPushButton::clicked, this,
            &frmTitle1::cmdInput_Click);
    connect(m_controls.as<QPushButton>(QStringLiteral("cmdExit")), &QPushButton::clicked, this,
            &frmTitle1::cmdExit_Click);
    // `clicked` comes from the user's click and not from setChecked, so setting the check from
    // code does not run the handler.
    connect(m_controls.as<QCheckBox>(QStringLiteral("chkSaveFile")), &QCheckBox::clicked, this,
            &frmTitle1::chkSaveFile_Click);
    centralWidget()->setMinimumSize(titleTwipsToPixels(velto::TitleDesignClientWidth),
                                    titleTwipsToPixels(velto::TitleDesignClientHeight));
}

wid::TextBox* frmTitle1::textBox(const QString& name) const
{
    return m_controls.as<wid::TextBox>(name);
}

wid::Label* frmTitle1::label(const QString& name) const
{
    return m_controls.as<wid::Label>(name);
}

wid::TriStateCheck* frmTitle1::check(const QString& name) const
{
    return m_controls.as<wid::TriStateCheck>(name);
}

velto::CellTwips frmTitle1::cellRect(const QString& name) const
{
    const auto it = m_placed.find(name);
    // Only names with a recorded rectangle are known here. A control that exists in the window but
    // was neither in the design nor placed by placeCell throws too.
    if (it == m_placed.end())
        throw rt::Error(QStringLiteral("Нет элемента %1 в основной надписи").arg(name));
    return it->second;
}

void frmTitle1::placeCell(const QString& name, const velto::CellTwips& r)
{
    // The widget and its record move together. Moving a cell's widget directly would leave
    // cellRect answering with the old place. The lookup comes first, so an unknown name throws
    // before m_placed gains an entry.
    wid::PlaceTwips(m_controls.as<QWidget>(name), r.left, r.top, r.width, r.height);
    m_placed[name] = r;
}

void frmTitle1::dressCells()
{
    for (const auto& [name, rect] : m_design)
        dressCell(name);
}

void frmTitle1::dressCell(const QString& name)
{
    // The dress is looked up by name, and the widget's class decides which parts of it apply; a
    // control that is neither a text box nor a label is left as it is.
    const velto::TitleCellDress d = velto::TitleCellDressOf(name);
    QWidget* w = m_controls.widget(name);
    if (auto* t = qobject_cast<wid::TextBox*>(w)) {
        t->setTag(d.tag);
        t->setBorder(d.border);
        t->setForeColor(d.fore);
        // A size of 0 or less means the dress names no font, and the box keeps the one it has.
        if (d.fontPt > 0) {
            QFont f = t->font();
            f.setPointSizeF(d.fontPt);
            t->setFont(f);
            // Under the frame's style sheet a font set on the box does not reach its editor.
            t->editor()->setFont(f);
        }
    } else if (auto* l = qobject_cast<wid::Label*>(w)) {
        l->setTag(d.tag);
        l->setBorder(true);
        l->setCentred(d.centred);
        // With windowColors the label is not opaque and keeps its text colour; otherwise it is
        // opaque on white with the dress's colour.
        l->setOpaque(!d.windowColors);
        l->setBackColor(0xFFFFFF);
        if (!d.windowColors) l->setForeColor(d.fore);
    }
}

void frmTitle1::ApplyTitleLayout(bool openedFromSpec)
{
    // Every cell goes back to its design place and dress first, for a drawing as well. This undoes
    // the moves, borders and centring of an earlier specification layout, so the window can be
    // switched either way.
    for (const auto& [name, r] : m_design) {
        placeCell(name, r);
        dressCell(name);
    }
    // Visibility is set in both directions, so cells hidden for a specification come back for a
    // drawing.
    for (const QString& name : velto::DrawingOnlyCells())
        m_controls.widget(name)->setVisible(!openedFromSpec);
    if (!openedFromSpec) return;
    // The moves are computed from the design and not from the current places, so applying the
    // layout twice gives the same rectangles as once.
    for (const velto::TitleCellMove& m : velto::SpecificationLayout(m_design)) {
        placeCell(m.name, m.rect);
        QWidget* w = m_controls.widget(m.name);
        if (m.toFront) w->raise();
        // The border and centring flags only switch on; the off state comes from dressCell above,
        // so this loop has to run after it. The typed lookups throw on another class, so
        // singleBorder may be set only for text boxes and centred only for labels.
        if (m.singleBorder) textBox(m.name)->setBorder(true);
        if (m.centred) label(m.name)->setCentred(true);
    }
}

void frmTitle1::ShowParamMarks(bool openedFromSpec)
{
    // Row i of the settings belongs to picToParam(i), so CustomProperties must hold at least
    // TitleFieldCount rows in the order of the marks. The names are read at each call, so a
    // changed setting shows only after another call or through SetParamMarkVisible.
    const auto& fields = velto::ctx().settings->CustomProperties;
    for (int i = 0; i < velto::TitleFieldCount; ++i)
        m_controls.as<QWidget>(QStringLiteral("picToParam"), i)
            ->setVisible(velto::ParamMarkVisible(
                openedFromSpec, fields[size_t(i)][velto::Settings::ModelParamName]));
}
