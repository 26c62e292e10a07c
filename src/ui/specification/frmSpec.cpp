// The specification window's frame: construction and teardown, twips geometry, image lists and
// controls built, the three sections, load, unload and the close question.

#include "ui/specification/frmSpec.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "core/Twips.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/SpecLayout.h"
#include "ui/specification/SpecListRules.h"
#include "ui/specification/SpecWidgets.h"
#include "ui/specification/SpecWindowRules.h"
#include "ui/specification/frmExec.h"
#include "ui/specification/frmLoad.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cmath>
#include <utility>

namespace sp = velto::specification;
namespace sl = velto::speclayout;
using velto::ctx;

namespace {

QString settingText(const QString& key, const QString& defaultText)
{
    return velto::ReadSetting(ctx().ExeName, QStringLiteral("Settings"), key).value_or(defaultText);
}

} // namespace

void frmSpec::storeSetting(const QString& key, const QString& value)
{
    const auto& c = ctx();
    if (c.settingsStore->read(c.ExeName, QStringLiteral("Settings"), key) == value) return;
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), key, value);
}

// ---- Construction ---------------------------------------------------------------------------

frmSpec::frmSpec() : velto::Form(QStringLiteral("frmSpec"))
{
    buildImageLists();
    buildControls();
    buildMenus();
    buildToolbar();
    RecordEditorConnect();
    PreviewsConnect();
    setWindowTwips({0, 0, sp::kDefaultWidth, sp::kDefaultHeight});
}

// The reader's hook points at this window's tabs: it goes with the window.
frmSpec::~frmSpec()
{
    if (velto::Context* c = velto::currentContext(); c && c->Velto)
        c->Velto->setExecutionTabHook({});
}

void frmSpec::setTwips(QWidget* control, const velto::TwipsRect& r)
{
    if (!control) return;
    m_twips.insert(control, r);
    const int left = velto::TwipsToPixels(r.Left);
    const int top = velto::TwipsToPixels(r.Top);
    control->setGeometry(left, top, velto::TwipsToPixels(r.Left + r.Width) - left,
                         velto::TwipsToPixels(r.Top + r.Height) - top);
}

velto::TwipsRect frmSpec::twips(const QWidget* control) const
{
    if (!control) return {};
    const auto it = m_twips.constFind(control);
    const QRect g = control->geometry();
    if (it != m_twips.constEnd()) {
        // A control moved by a lower layer (the marker bars) since: its pixels tell.
        const int left = velto::TwipsToPixels(it->Left);
        const int top = velto::TwipsToPixels(it->Top);
        if (g.left() == left && g.top() == top &&
            g.width() == velto::TwipsToPixels(it->Left + it->Width) - left &&
            g.height() == velto::TwipsToPixels(it->Top + it->Height) - top)
            return *it;
    }
    return {float(velto::PixelsToTwips(g.left())), float(velto::PixelsToTwips(g.top())),
            float(velto::PixelsToTwips(g.width())), float(velto::PixelsToTwips(g.height()))};
}

void frmSpec::setWindowTwips(const velto::TwipsRect& r)
{
    m_windowTwips = r;
    m_settingWindow = true;
    move(velto::TwipsToPixels(r.Left), velto::TwipsToPixels(r.Top));
    resize(std::max(1, velto::TwipsToPixels(r.Width)), std::max(1, velto::TwipsToPixels(r.Height)));
    m_settingWindow = false;
}

// The window's screen, whole or without the desktop's panels, in pixels.
QRect frmSpec::screenPixels(bool available) const
{
    if (testScreen) return testScreen();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return {};
    return available ? s->availableGeometry() : s->geometry();
}

float frmSpec::screenWidthTwips() const
{
    return float(velto::PixelsToTwips(screenPixels(false).width()));
}

float frmSpec::screenHeightTwips() const
{
    return float(velto::PixelsToTwips(screenPixels(false).height()));
}

velto::specification::ScreenArea frmSpec::screenArea() const
{
    const QRect area = screenPixels(true);
    // The window manager's frame is known once the window has been shown; before, room for a
    // title bar and borders.
    QSize frame = frameGeometry().size() - size();
    if (frame.height() <= 0) frame = kFrameAllowance;
    return {
        float(velto::PixelsToTwips(area.left())),   float(velto::PixelsToTwips(area.top())),
        float(velto::PixelsToTwips(area.width())),  float(velto::PixelsToTwips(area.height())),
        float(velto::PixelsToTwips(frame.width())), float(velto::PixelsToTwips(frame.height()))};
}

// The rectangle in twips follows the user's moves and sizes; a pixel value that is the
// rounding of the rectangle the code set keeps that rectangle exact.
void frmSpec::resizeEvent(QResizeEvent* event)
{
    velto::Form::resizeEvent(event);
    if (!m_settingWindow) {
        const QSize px = event->size();
        if (px.width() != velto::TwipsToPixels(m_windowTwips.Width))
            m_windowTwips.Width = float(velto::PixelsToTwips(px.width()));
        if (px.height() != velto::TwipsToPixels(m_windowTwips.Height))
            m_windowTwips.Height = float(velto::PixelsToTwips(px.height()));
    }
    Form_Resize();
}

// A window manager may tell of the maximised state after the new size: the layout that
// depends on the state is made again then.
void frmSpec::changeEvent(QEvent* event)
{
    velto::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void frmSpec::moveEvent(QMoveEvent* event)
{
    velto::Form::moveEvent(event);
    if (!m_settingWindow) {
        const QPoint px = pos();
        if (px.x() != velto::TwipsToPixels(m_windowTwips.Left))
            m_windowTwips.Left = float(velto::PixelsToTwips(px.x()));
        if (px.y() != velto::TwipsToPixels(m_windowTwips.Top))
            m_windowTwips.Top = float(velto::PixelsToTwips(px.y()));
    }
}

namespace {

// The picture of a toolbar button: the style's own picture for the commands that have one,
// a sign drawn in the font for the others; the hot list's on a light ground.
QPixmap drawnToolbarPicture(const QString& key, bool hot)
{
    static const QHash<QString, QStyle::StandardPixmap> standard = {
        {QStringLiteral("execute"), QStyle::SP_MediaPlay},
        {QStringLiteral("load"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("refresh"), QStyle::SP_BrowserReload},
        {QStringLiteral("sect"), QStyle::SP_FileDialogListView},
        {QStringLiteral("title"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("dataedit"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("wtop"), QStyle::SP_TitleBarShadeButton},
        {QStringLiteral("about"), QStyle::SP_MessageBoxInformation}};
    static const QHash<QString, QString> signs = {
        {QStringLiteral("autosort"), QStringLiteral("А↓")},
        {QStringLiteral("itemslock"), QStringLiteral("№")},
        {QStringLiteral("sett"), QStringLiteral("…")}};
    QPixmap pm(16, 16);
    pm.fill(hot ? QColor(255, 255, 210) : QColor(Qt::transparent));
    QPainter p(&pm);
    if (const auto it = standard.find(key); it != standard.end()) {
        p.drawPixmap(0, 0, QApplication::style()->standardIcon(*it).pixmap(16, 16));
    } else {
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(key == QStringLiteral("autosort") ? 9 : 12);
        p.setFont(font);
        p.setPen(QColor(30, 30, 120));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, signs.value(key, key.left(1)));
    }
    return pm;
}

// The same picture, drawn once a run for the style and the font it is drawn with: each opening
// of the window would load the style's pictures and scale them again. `fontKey` is the
// application font's key, taken once for all the pictures of an opening.
QPixmap toolbarPicture(const QString& key, bool hot, const QString& fontKey)
{
    const QString known = QStringLiteral("velto/spec-toolbar/%1/%2/%3/%4")
                              .arg(key, hot ? QStringLiteral("hot") : QStringLiteral("normal"),
                                   QApplication::style()->name(), fontKey);
    return wid::KeptPicture(known, [&] { return drawnToolbarPicture(key, hot); });
}

// An indicator box shows its whole text: its font is made smaller until the text fits.
// The steps found for a text in a room and a font are kept for the run, each measure in a
// smaller size costing a new font: every opening of the window fits the same indicator texts.
// They go when the fonts on offer change.
void fitFontToText(QLineEdit* box)
{
    QFont font = QApplication::font();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const int room = box->width() - 2 * frame - 6; // the box's own margins and the cursor
    static QHash<QString, int> steps;
    static const bool watching = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { steps.clear(); });
        return true;
    }();
    (void)watching;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QString key = QStringLiteral("%1/%2/%3/")
                            .arg(font.key())
                            .arg(room)
                            .arg(screen ? screen->logicalDotsPerInchY() : 0.0, 0, 'g', 17) +
                        box->text();
    if (const auto known = steps.constFind(key); known != steps.cend()) {
        for (int i = 0; i < *known; ++i)
            font.setPointSizeF(font.pointSizeF() - 0.25);
    } else {
        int made = 0;
        while (QFontMetrics(font).horizontalAdvance(box->text()) > room &&
               font.pointSizeF() > 5.0) {
            font.setPointSizeF(font.pointSizeF() - 0.25);
            ++made;
        }
        if (steps.size() >= 256) steps.clear();
        steps.insert(key, made);
    }
    box->setFont(font);
}

} // namespace

void frmSpec::buildImageLists()
{
    // The pictures are the program's own: a small square in the colour of its kind, with an
    // arrow for the move buttons and a mark for the apply buttons.
    // Each picture is drawn once a run, as the toolbar's are: every opening of the window makes
    // the same ones.
    auto kept = [](const QString& key, const std::function<QPixmap()>& draw) {
        return wid::KeptPicture(QStringLiteral("velto/spec-list/") + key, draw);
    };
    auto drawnSquare = [](const QColor& colour, int mark) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.setBrush(colour);
        p.drawRect(2, 2, 11, 11);
        p.setPen(QPen(Qt::black, 2));
        if (mark == 1) p.drawLine(8, 4, 8, 11), p.drawLine(5, 7, 8, 4), p.drawLine(11, 7, 8, 4);
        if (mark == 2) p.drawLine(8, 4, 8, 11), p.drawLine(5, 8, 8, 11), p.drawLine(11, 8, 8, 11);
        if (mark == 3) p.drawLine(4, 8, 7, 11), p.drawLine(7, 11, 12, 4);
        return pm;
    };
    auto square = [&kept, &drawnSquare](const QColor& colour, int mark) {
        return kept(QStringLiteral("square/%1/%2").arg(colour.name(QColor::HexArgb)).arg(mark),
                    [&] { return drawnSquare(colour, mark); });
    };
    const QVector<QPair<QString, QColor>> sections = {
        {QStringLiteral("sbor"), QColor(102, 204, 51)},
        {QStringLiteral("deta"), QColor(246, 248, 52)},
        {QStringLiteral("stan"), QColor(200, 73, 255)},
        {QStringLiteral("prch"), QColor(0, 153, 255)},
        {QStringLiteral("mate"), QColor(255, 153, 51)},
        {QStringLiteral("othe"), QColor(5, 55, 105)}};
    // Kits have a list picture of their own, no button pictures.
    const QColor kitColour(150, 150, 150);

    ilApply = new wid::ImageList(this);
    ilApply->setObjectName(QStringLiteral("ilApply"));
    ilOccu = new wid::ImageList(this);
    ilOccu->setObjectName(QStringLiteral("ilOccu"));
    for (const auto& [key, colour] : sections) {
        for (const char* scope : {"one", "cur", "isp"})
            ilApply->add(QLatin1String(scope) + key, square(colour, 3));
        ilOccu->add(key, square(colour, 0));
        ilOccu->add(key + QStringLiteral("up"), square(colour, 1));
        ilOccu->add(key + QStringLiteral("down"), square(colour, 2));
        ilOccu->add(QStringLiteral("head") + key, square(colour, 0));
    }
    for (const char* key : {"nocompmate", "nocompprch"}) {
        ilOccu->add(QLatin1String(key) + QStringLiteral("up"), square(Qt::lightGray, 1));
        ilOccu->add(QLatin1String(key) + QStringLiteral("down"), square(Qt::lightGray, 2));
    }
    ilOccu->add(QStringLiteral("komt"), square(kitColour, 0));
    ilOccu->add(QStringLiteral("headsbordis"), square(QColor(190, 220, 170), 0));
    ilOccu->add(QStringLiteral("headdeta_dis"), square(QColor(240, 240, 170), 0));
    for (const char* key : {"docs", "head"})
        ilOccu->add(QLatin1String(key), square(QColor(230, 230, 230), 0));
    // The kinds of a section's picture: its colour, a light one without a file, a corner mark
    // for a file from outside the project, a bar for a derived record, a ring for a leader
    // note, a dotted frame for a virtual component; the other pictures a neutral square.
    auto drawnKind = [&square](const QString& key, const QColor& colour) {
        QPixmap pm =
            square(key.startsWith(QStringLiteral("nocomp")) ? colour.lighter(150) : colour, 0);
        QPainter p(&pm);
        if (key.contains(QStringLiteral("adop"))) p.fillRect(10, 2, 4, 4, Qt::white);
        if (key.contains(QStringLiteral("lock"))) p.fillRect(3, 11, 10, 3, Qt::black);
        if (key.startsWith(QStringLiteral("ln"))) p.drawEllipse(4, 4, 7, 7);
        if (key.startsWith(QStringLiteral("vc"))) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(3, 3, 9, 9);
        }
        return pm;
    };
    auto kindOf = [&kept, &drawnKind](const QString& key, const QColor& colour) {
        return kept(QStringLiteral("kind/%1/").arg(colour.name(QColor::HexArgb)) + key,
                    [&] { return drawnKind(key, colour); });
    };
    // The column pictures are signs of what a column holds: squares passed for check boxes in
    // the list's header.
    const QVector<QPair<QString, QString>> columnSigns = {
        {QStringLiteral("sects"), QStringLiteral("§")},
        {QStringLiteral("pozi"), QStringLiteral("№")},
        {QStringLiteral("qty"), QStringLiteral("Σ")},
        {QStringLiteral("dens"), QStringLiteral("ρ")},
        {QStringLiteral("attr"), QStringLiteral("A")},
        {QStringLiteral("attrlength"), QStringLiteral("L")},
        {QStringLiteral("attrarea"), QStringLiteral("S")},
        {QStringLiteral("attrvolume"), QStringLiteral("V")},
        {QStringLiteral("mass"), QStringLiteral("m")},
        {QStringLiteral("size"), QStringLiteral("↔")}};
    // The font's key is worked out from all its attributes: once for every picture.
    const QString fontKey = QApplication::font().key();
    for (const auto& [key, sign] : columnSigns) {
        const QString known = QStringLiteral("sign/%1/%2/").arg(fontKey, key) + sign;
        ilOccu->add(key, kept(known, [&sign = sign] {
                        QPixmap pm(16, 16);
                        pm.fill(Qt::transparent);
                        QPainter p(&pm);
                        QFont font = QApplication::font();
                        font.setBold(true);
                        font.setPixelSize(12);
                        p.setFont(font);
                        p.setPen(QColor(30, 30, 120));
                        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign);
                        p.end();
                        return pm;
                    }));
    }
    for (const QString& key : velto::SpecListIconKeys()) {
        if (ilOccu->has(key)) continue;
        QColor colour = key.contains(QStringLiteral("komt")) ? kitColour : QColor(230, 230, 230);
        for (const auto& [base, c] : sections)
            if (key.contains(base) && !key.startsWith(QStringLiteral("head"))) colour = c;
        if (key.startsWith(QStringLiteral("head")))
            colour =
                key.contains(QStringLiteral("dis")) ? QColor(190, 220, 170) : QColor(102, 204, 51);
        ilOccu->add(key, kindOf(key, colour));
    }

    for (int i = 0; i < 2; ++i) {
        ilTbrIco[size_t(i)] = new wid::ImageList(this);
        ilTbrIco[size_t(i)]->setObjectName(wid::ControlName(QStringLiteral("ilTbrIco"), i));
        for (const sp::ToolbarButtonSpec& b : sp::ToolbarButtons())
            ilTbrIco[size_t(i)]->add(b.key, toolbarPicture(b.key, i == 1, fontKey));
    }
}

void frmSpec::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setMouseTracking(true);
    client->installEventFilter(this);
    setCentralWidget(client);

    const QHash<QString, wid::ControlMaker> makers = {
        {QStringLiteral("lblOccuMate"), [](const wid::ControlRow&, QWidget* parent) -> QWidget* {
             return new velto::WrappedLabel(parent);
         }}};
    const wid::Controls c = wid::BuildControls(client, sl::SpecControlTable(), makers);
    // The layout computes with the rectangles in twips as the table gives them.
    for (const wid::ControlRow& r : sl::SpecControlTable())
        setTwips(c.widget(r.name, r.index),
                 {float(r.left), float(r.top), float(r.width), float(r.height)});
    c.bind({{tbOccu, "tbOccu"}, {fraOccu, "fraOccu"}, {sbOccu, "sbOccu"}, {cmdStop, "cmdStop"}});
    c.bind({{optSbor, "optSbor"}, {optDeta, "optDeta"}, {optStan, "optStan"}});
    c.bind({{optPrch, "optPrch"}, {optMate, "optMate"}, {optOthe, "optOthe"}});
    c.bind({{lblNaim, "lblNaim"}, {chkHead, "chkHead"}, {txtNaim, "txtNaim"}});
    c.bind({{txtHead[0], "txtHead", 0}, {txtHead[1], "txtHead", 1}, {imcNaim, "imcNaim"}});
    c.bind({{lblPrim, "lblPrim"}, {txtPrim, "txtPrim"}, {picVarSp, "picVarSp"}});
    c.bind({{txtVarSp, "txtVarSp"}, {txtObozRecog, "txtObozRecog"}, {txtAutoSort, "txtAutoSort"}});
    c.bind({{lblPartNumb, "lblPartNumb"}, {txtPartNumber, "txtPartNumber"}, {lblDesc, "lblDesc"}});
    c.bind({{txtDescription, "txtDescription"}, {lblStockNumb, "lblStockNumb"}});
    c.bind({{txtStockNumber, "txtStockNumber"}, {txtFileName, "txtFileName"}});
    c.bind({{cmdAttrToNaim, "cmdAttrToNaim"}, {cmdFileToNaim, "cmdFileToNaim"}});
    c.bind({{chkNaimToPnum, "chkNaimToPnum"}, {lblRefDes, "lblRefDes"}, {txtRefDes, "txtRefDes"}});
    c.bind({{cboForWiring, "cboForWiring"}, {lblApply, "lblApply"}, {cmdApply[0], "cmdApply", 0}});
    c.bind({{cmdApply[1], "cmdApply", 1}, {cmdApply[2], "cmdApply", 2}});
    c.bind({{cmdDataChange, "cmdDataChange"}, {cmdDataAdd, "cmdDataAdd"}});
    c.bind({{cmdDataDel, "cmdDataDel"}, {cmdDoku, "cmdDoku"}, {cmdKomt, "cmdKomt"}});
    c.bind({{cmdNote, "cmdNote"}, {picOccu, "picOccu"}, {lblOccuMate, "lblOccuMate"}});
    c.bind({{lblOccuMass, "lblOccuMass"}, {picOccuDraw, "picOccuDraw"}});
    c.bind({{txtOccuDraw, "txtOccuDraw"}, {picTopSbor, "picTopSbor"}, {txtTopSbor, "txtTopSbor"}});
    c.bind({{lblAsseMass, "lblAsseMass"}, {optViewOccu[0], "optViewOccu", 0}});
    c.bind({{optViewOccu[1], "optViewOccu", 1}, {lblOccu, "lblOccu"}, {lblSpec, "lblSpec"}});
    c.bind({{tsVars, "tsVars"}, {cmdMove[0], "cmdMove", 0}, {cmdMove[1], "cmdMove", 1}});
    c.bind({{picSp, "picSp"}, {lblVarSp, "lblVarSp"}, {chkCodeView, "chkCodeView"}});
    c.bind({{lvOccu, "lvOccu"}, {picSplitter, "picSplitter"}, {fgSpec[0], "fgSpec", 0}});
    c.bind({{fgSpec[1], "fgSpec", 1}, {cmdAddItem, "cmdAddItem"}});

    sbOccu->addPanel(QStringLiteral("rec"), 0, 150);
    sbOccu->addPanel(QStringLiteral("state"), 1);
    sbOccu->addPanel(wid::StatusBar::databaseKey(), 0, 150);
    cmdStop->setMouseTracking(true);
    cmdStop->installEventFilter(this);
    // The labels' access keys lead into their boxes (without a buddy the "&" shows as it is).
    lblNaim->setBuddy(txtNaim);
    lblPrim->setBuddy(txtPrim);
    for (QLineEdit* box :
         {txtVarSp, txtObozRecog, txtAutoSort, txtFileName, txtOccuDraw, txtTopSbor})
        box->setReadOnly(true);
    txtFileName->setAlignment(Qt::AlignCenter);
    // An indicator shows its whole text; file names, mostly longer than their boxes, their start.
    for (QLineEdit* box : {txtObozRecog, txtAutoSort})
        connect(box, &QLineEdit::textChanged, box, [box] { fitFontToText(box); });
    for (QLineEdit* box : {txtFileName, txtOccuDraw, txtTopSbor})
        velto::ShowNamesFromTheStart(box);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdDataChange, cmdDataAdd, cmdDataDel, cmdAddItem})
        w->hide();
    picSplitter->setCursor(Qt::SplitHCursor);
    connectControls(c);

    limitBars = new velto::LimitMarkerBars(
        QStringLiteral("frmSpec"), {txtNaim, txtPrim, nullptr, picVarSp, txtVarSp}, &mbDrag, this);
    picLimit[0] = limitBars->marker(0);
    picLimit[1] = limitBars->marker(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmSpec::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &frmSpec::Timer2_Timer);
}

void frmSpec::connectControls(const wid::Controls& c)
{
    wid::ConnectHandlers(c, this,
                         {{"cmdStop", [this] { cmdStop_Click(); }},
                          {"optSbor", [this] { optSbor_Click(); }},
                          {"optDeta", [this] { optDeta_Click(); }},
                          {"optStan", [this] { optStan_Click(); }},
                          {"optPrch", [this] { optPrch_Click(); }},
                          {"optMate", [this] { optMate_Click(); }},
                          {"optOthe", [this] { optOthe_Click(); }},
                          {"cmdAttrToNaim", [this] { cmdAttrToNaim_Click(); }},
                          {"cmdFileToNaim", [this] { cmdFileToNaim_Click(); }},
                          {"chkNaimToPnum", [this] { chkNaimToPnum_Click(); }},
                          {"cboForWiring", [this] { cboForWiring_Click(); }},
                          {"cmdApply", 0, [this] { cmdApply_Click(0); }},
                          {"cmdApply", 1, [this] { cmdApply_Click(1); }},
                          {"cmdApply", 2, [this] { cmdApply_Click(2); }},
                          {"cmdDataChange", [this] { DataOkOrAdd(true); }},
                          {"cmdDataAdd", [this] { DataOkOrAdd(false); }},
                          {"cmdDataDel", [this] { cmdDataDel_Click(); }},
                          {"cmdDoku", [this] { cmdDoku_Click(); }},
                          {"cmdKomt", [this] { cmdKomt_Click(); }},
                          {"cmdNote", [this] { cmdNote_Click(); }},
                          {"optViewOccu", 0, [this] { optViewOccu_Click(0); }},
                          {"optViewOccu", 1, [this] { optViewOccu_Click(1); }},
                          {"tsVars", [this] { tsVars_Click(); }},
                          {"cmdMove", 0, [this] { cmdMove_Click(0); }},
                          {"cmdMove", 1, [this] { cmdMove_Click(1); }},
                          {"chkCodeView", [this] { chkCodeView_Click(); }},
                          {"cmdAddItem", [this] { cmdAddItem_Click(); }}});

    // The section buttons are one choice, of which none may be selected: selecting one clears
    // the others, and clearing one from the code leaves none selected.
    const std::array<QRadioButton*, 6> sections = {optSbor, optDeta, optStan,
                                                   optPrch, optMate, optOthe};
    for (QRadioButton* o : sections)
        connect(o, &QRadioButton::toggled, this, [o, sections](bool on) {
            if (!on) return;
            for (QRadioButton* other : sections)
                if (other != o) other->setChecked(false);
        });
    // The view buttons: one of the two is selected.
    auto* views = new QButtonGroup(this);
    views->addButton(optViewOccu[0]);
    views->addButton(optViewOccu[1]);

    connect(imcNaim, &wid::ImageCombo::dropDown, this, &frmSpec::imcNaim_DropDown);
    connect(imcNaim, &wid::ImageCombo::entryClick, this, &frmSpec::imcNaim_Click);
    connect(lvOccu, &wid::ListView::listItemClick, this, &frmSpec::lvOccu_ItemClick);
    connect(lvOccu, &wid::ListView::listItemCheck, this, &frmSpec::lvOccu_ItemCheck);
    connect(lvOccu, &wid::ListView::keyUp, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        lvOccu_KeyUp(wid::ClassicKeyCode(key, modifiers));
    });
    // A press in the rows: the header strip, which takes no presses here, counts as one row.
    connect(lvOccu, &wid::ListView::mouseDownAt, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                const QHeaderView* strip = lvOccu->header();
                const int header = strip->isVisible() ? strip->height() : 0;
                wid::ListItem* first = lvOccu->itemCount() > 0 ? lvOccu->item(1) : nullptr;
                const int row = first ? lvOccu->visualItemRect(first).height() : 0;
                lvOccu_MouseDown(button, float(velto::PixelsToTwips(pos.x())),
                                 float(velto::PixelsToTwips(pos.y() - header + row)));
            });
    // The splitter's pointer in twips of its own.
    auto x = [](QPoint p) { return float(velto::PixelsToTwips(p.x())); };
    auto y = [](QPoint p) { return float(velto::PixelsToTwips(p.y())); };
    connect(picSplitter, &wid::PictureBox::mouseDown, this,
            [this, x, y](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
                picSplitter_MouseDown(b, x(p), y(p));
            });
    connect(picSplitter, &wid::PictureBox::mouseMove, this,
            [this, x, y](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                picSplitter_MouseMove(b, x(p), y(p));
            });
    connect(picSplitter, &wid::PictureBox::mouseUp, this,
            [this, x, y](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
                picSplitter_MouseUp(b, x(p), y(p));
            });
    for (int i = 0; i < 2; ++i) {
        wid::GridView* grid = fgSpec[size_t(i)];
        // A click that moves the current cell has shown its row with the move already.
        connect(grid, &wid::GridView::gridClick, this, [this, i] {
            if (!std::exchange(mGridRowShown[size_t(i)], false)) fgSpec_Click(i);
        });
        connect(grid, &wid::GridView::currentCellChanged, this, [this, i] {
            if (mbFillSpec) return;
            mGridRowShown[size_t(i)] = true;
            fgSpec_Click(i);
        });
        connect(grid, &wid::GridView::mouseDown, this,
                [this, i](Qt::MouseButton button) { fgSpec_MouseDown(i, button); });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, i, grid] { fgSpec_Scroll(i, mGridTop[size_t(i)], 0, grid->topRow(), 0); });
    }
}

bool frmSpec::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched == centralWidget()) Form_MouseMove();
    // A plain move over Stop ends there: passed on to the window's surface it would bring the
    // hourglass back.
    if (event->type() == QEvent::MouseMove && watched == cmdStop &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        cmdStop_MouseMove();
        return true;
    }
    return velto::Form::eventFilter(watched, event);
}

// ---- Properties -------------------------------------------------------------------------------

void frmSpec::arrDoku(const velto::DokuArray& newArrDoku)
{
    m_arrDoku = newArrDoku;
    mbSpecChanged = true; // the workbook keeps the sections, not the assembly
}

void frmSpec::arrKomt(const velto::KomtArray& newArrKomt)
{
    m_arrKomt = newArrKomt;
    mbSpecChanged = true; // the workbook keeps the sections, not the assembly
}

void frmSpec::arrNote(const velto::NoteArray& newarrNote)
{
    m_arrNote = newarrNote;
    mbSpecChanged = true; // the workbook keeps the sections, not the assembly
}

void frmSpec::ClearOptions(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* o : options) {
        if (!o) continue;
        QButtonGroup* group = o->group();
        const bool exclusive = group && group->exclusive();
        if (exclusive) group->setExclusive(false);
        o->setChecked(false);
        if (exclusive) group->setExclusive(true);
    }
}

QWidget* frmSpec::loadDialog() const
{
    return velto::LoadedForm(QStringLiteral("frmLoad"));
}

// ---- Start-up ---------------------------------------------------------------------------------

void frmSpec::Form_Load()
{
    auto& c = ctx();
    const velto::Settings& s = *c.settings;

    // Executions and sections start empty, and so do the records: those of a window closed
    // before in this run belong to executions the table no longer holds, and the start-up's
    // refill would build them into a specification of none.
    velto::TheExecutions().clear();
    if (c.OccuArray.size() > 1) {
        if (c.Velto)
            c.Velto->SetRecordsAside();
        else
            c.OccuArray.resize(1);
    }
    m_arrDoku.clear();
    m_arrKomt.clear();
    m_arrNote.clear();
    mbSpecChanged = false;
    mbRecordsChanged = false;
    // From here to the end the window is loading: the list's fills and the handlers of the boxes
    // set below do nothing.
    mbLoad = true;
    setWindowTitle(velto::FormCaption(QStringLiteral("Спецификация")));
    // The window's work text of 512 blanks.
    mSpace512 = QString(512, QLatin1Char(' '));
    // The menus of the external programs found in the program folder, and the CAD tool menu.
    mnuEco->setVisible(
        velto::FileExists(velto::PathCombine(c.ProgramFolder, QStringLiteral("eco.exe"))));
    mnuReg->setVisible(
        velto::FileExists(velto::PathCombine(c.ProgramFolder, QStringLiteral("Registrar.exe"))));
    mnuMcad->setTitle(velto::CadMenuCaption());
    velto::SetCadMenusEnabled(nullptr, mnuSyms, mnuRen, mnuFind, mnuMisc);
    // The sections dialog is not open over this window (a change of the specification's form
    // asks, to have the dialog keep its text limits).
    mbFormSectShow = false;
    // The window's placement. Before the frame is stretched below: placing the window sizes it,
    // which moves the status bar to its bottom.
    const QString position = settingText(QStringLiteral("WindowPosition"), QString());
    mSpecLeft = sp::SpecLeftFromSetting(settingText(QStringLiteral("SpecLeft"), QString()),
                                        kFrameDesignWidth);
    picSplitter->setBackColor(QApplication::palette().color(QPalette::Button));
    // A stored placement is the user's; the default is made to fit a screen lower than it (a
    // 1366 x 768 screen has room for a window of 740 pixels, the default is 900).
    const sp::Placement p = sp::StoredPlacement(position).value_or(sp::FitToScreen(
        sp::DefaultPlacement(screenWidthTwips(), screenHeightTwips()), screenArea()));
    setWindowTwips({p.Left, p.Top, p.Width, p.Height});
    // The recognition and auto-sort indicators; the auto-sort state also in its toolbar button
    // and menu entry.
    const sp::Indicator recog = sp::ObozRecognitionIndicator(s.ObozRecognition);
    txtObozRecog->setText(recog.text);
    velto::SetForeColour(txtObozRecog, velto::ColourOfBgr(recog.colour));
    const sp::Indicator sort = sp::AutoSortIndicator(s.Autosorting);
    txtAutoSort->setText(sort.text);
    velto::SetForeColour(txtAutoSort, velto::ColourOfBgr(sort.colour));
    tbOccu->setValue(QStringLiteral("autosort"), s.Autosorting ? 1 : 0);
    mnuAsseAutoSort->setChecked(s.Autosorting);
    // The two heading boxes placed over the name box, hidden and empty until a record with
    // headings is edited.
    chkHead->hide();
    const velto::TwipsRect naim = twips(txtNaim);
    for (int i = 0; i < 2; ++i) {
        txtHead[size_t(i)]->hide();
        txtHead[size_t(i)]->clear();
    }
    const velto::TwipsRect h0 = twips(txtHead[0]);
    setTwips(txtHead[0], {naim.Left, naim.Top, naim.Width, rt::CSng(0.5 * h0.Height + 50)});
    const velto::TwipsRect h1 = twips(txtHead[1]);
    setTwips(txtHead[1], {naim.Left, rt::CSng(naim.Top + 0.5 * naim.Height - 40), naim.Width,
                          rt::CSng(0.5 * h1.Height + 40)});
    // Name to part number belongs to the Inventor connection: its box and commands shown, the box
    // set from the in-memory option and the option stored (a fresh start stores "0").
    chkNaimToPnum->show();
    cmdAttrToNaim->show();
    cmdFileToNaim->show();
    mnuOccuAttrToNaim->setVisible(true);
    chkNaimToPnum->setChecked(c.execOptions->NaimToPartNumber);
    storeSetting(QStringLiteral("NaimToPartNumber"),
                 c.execOptions->NaimToPartNumber ? QStringLiteral("1") : QStringLiteral("0"));
    // Which attributes go into the name, as the button's tool tip and the menu entry's text.
    const QString attrText = sp::AttrToNaimText(s.AttrToNaim);
    cmdAttrToNaim->setToolTip(attrText);
    mnuOccuAttrToNaim->setText(attrText);
    // Move buttons only without automatic sorting; the menu entries follow the buttons.
    cmdMove[0]->setEnabled(!s.Autosorting);
    cmdMove[1]->setEnabled(!s.Autosorting);
    mnuOccuUp->setEnabled(cmdMove[0]->isEnabled());
    mnuOccuDown->setEnabled(cmdMove[1]->isEnabled());
    // The component view last chosen, detailed unless the setting says compact.
    optViewOccu_Click(settingText(QStringLiteral("ViewOccureces"), QStringLiteral("1")) ==
                              QLatin1String("1")
                          ? 1
                          : 0);
    // The pictures of the toolbar, the list, the execution tabs and the name box.
    tbOccu->setImageLists(ilTbrIco[0], ilTbrIco[1]);
    lvOccu->setSmallIcons(ilOccu);
    lvOccu->setColumnHeaderIcons(ilOccu);
    tsVars->setImageList(ilOccu);
    imcNaim->setImageList(ilOccu);
    // Whether the list shows the executions' codes, and the box's caption with the code's name.
    chkCodeView->setChecked(s.ViewCodes);
    chkCodeView->setText(sp::CodeViewCaption(s.ProjIndexName));
    chkCodeView->setToolTip(chkCodeView->text());
    // The form of the specification, A or B, by the setting.
    lblVarSp->setText(sp::VariantLabel(s.VariantSpec, lblVarSp->text()));
    // The column-limit markers of the name and the note from their settings, the variant letter
    // over the note's marker.
    limitBars->load(velto::LimitMarkerName, QStringLiteral("LimitForNaimSpec"));
    limitBars->load(velto::LimitMarkerNote, QStringLiteral("LimitForPrimSpecA"), true);
    limitBars->placeLetter();
    // The database buttons take the apply buttons' places, which database mode hides.
    setTwips(cmdDataChange, twips(cmdApply[0]));
    setTwips(cmdDataAdd, twips(cmdApply[1]));
    setTwips(cmdDataDel, twips(cmdApply[2]));
    // Frame down to the status bar, list down to the frame's bottom. Before the panels are laid
    // out: they fill the frame. A stored splitter that would leave the grid label no room is
    // pulled back.
    velto::TwipsRect frame = twips(fraOccu);
    frame.Height = twips(sbOccu).Top - frame.Top;
    setTwips(fraOccu, frame);
    velto::TwipsRect list = twips(lvOccu);
    list.Height = frame.Height - list.Top;
    setTwips(lvOccu, list);
    const float labelWidth = twips(lblSpec).Width;
    if (frame.Width - labelWidth - 5 < mSpecLeft) mSpecLeft = frame.Width - labelWidth - 120;
    // The panels laid out for the stored splitter position.
    ControlsSize(mSpecLeft);
    // The part-number fields empty, in the ordinary text colour.
    txtPartNumber->clear();
    txtStockNumber->clear();
    txtDescription->clear();
    velto::SetForeColour(txtPartNumber, QApplication::palette().color(QPalette::ButtonText));

    // From here a failing step is passed over and the next one runs, so that the window always
    // reaches its start (shown, or the load dialog) and ends its loading. Each step after the
    // one it relies on:
    // - the mode's layout (specification mode at start-up), which empties the status texts, and
    //   only then the start text and the database shown in the status bar;
    // - the grids laid out after the list has its place: they take its top and height;
    // - the window shown or the load dialog opened when everything is set.
    auto step = [](const std::function<void()>& body) {
        try {
            body();
        } catch (...) {
        }
    };
    step([this] { DataEdit(); });
    step([this] { cmdStop->hide(); });
    step([this, &c] {
        sbOccu->panel(QStringLiteral("state"))->setText(sp::StartStatusText());
        sbOccu->showDatabase(c.DbFileName, c.DbFilePath);
    });
    step([this] { SpecGridLayout(); });
    // The colours of the six sections.
    step([this] { mSectColor = {0x33CC66, 0x34F8F6, 0xFF49C8, 0xFF9900, 0x3399FF, 0x693705}; });
    // The load dialog first unless the setting asks for the window. Its tag makes closing it
    // without a load close this window too; a load shows the window.
    step([this, &s] {
        if (s.StatrtSpecWindow == QLatin1String("0")) {
            mnuFileLoad_Click();
            if (auto* dialog = qobject_cast<frmLoad*>(loadDialog()))
                dialog->setTag(QStringLiteral("StartSpecWinLoad"));
        } else {
            show();
        }
    });
    mbLoad = false;
}

// ---- Close --------------------------------------------------------------------------------------

bool frmSpec::ConfirmEditsDropped(bool forLoad)
{
    if (mbRecordsChanged) {
        // What was typed is not dropped unasked: written into the assembly as the output with
        // «Компоненты» writes it, left, or kept in the window.
        const int answer = velto::ProgramMsgBox(
            QStringLiteral("Изменения компонентов не записаны в сборку.\r\nЗаписать их перед ") +
                (forLoad ? QStringLiteral("загрузкой?") : QStringLiteral("закрытием?")),
            wid::mb::YesNoCancel);
        if (answer == wid::mb::ResCancel) return false;
        if (answer == wid::mb::ResYes) {
            velto::ExecOptions components;
            components.AsseUpdate = true;
            ExecuteWith(components, 1);
            // Not written (no assembly to write into, a stop): the window stays with them.
            if (mbRecordsChanged) return false;
        }
        return true;
    }
    if (!mbSpecChanged) return true;
    const int answer = velto::ProgramMsgBox(
        QStringLiteral("Изменения спецификации не выведены. ") +
            (forLoad ? QStringLiteral("Загрузить заново?") : QStringLiteral("Закрыть окно?")),
        wid::mb::YesNo);
    return answer == wid::mb::ResYes;
}

bool frmSpec::ConfirmClose()
{
    if (m_closeConfirmed) return true;
    if (!mbRecordsChanged && !mbSpecChanged) return true; // nothing to ask: a later edit asks
    m_closeConfirmed = ConfirmEditsDropped(false);
    return m_closeConfirmed;
}

void frmSpec::Form_Unload(bool& cancel)
{
    // A load lets events through while it works on the window's controls and fields: a close
    // asked for meanwhile (the title bar is not among the controls a load disables) waits
    // for the user to stop the load or for its end.
    if (m_loadRunning) {
        cancel = true;
        return;
    }
    if (!ConfirmClose()) {
        cancel = true;
        return;
    }
    const sp::WindowState state = isMinimized()   ? sp::WindowState::Minimised
                                  : isMaximized() ? sp::WindowState::Maximised
                                                  : sp::WindowState::Normal;
    const velto::TwipsRect w = m_windowTwips;
    sp::ClosingPlacement closing =
        sp::PlacementAtClose(state, {w.Left, w.Top, w.Width, w.Height}, twips(picSplitter).Left,
                             screenWidthTwips(), screenHeightTwips());
    // The default stored for the next start fits this screen, as the start-up's own does.
    if (state == sp::WindowState::Minimised)
        closing.placement = sp::FitToScreen(closing.placement, screenArea());
    storeSetting(QStringLiteral("WindowPosition"), sp::PlacementText(closing.placement));
    storeSetting(QStringLiteral("SpecLeft"), rt::CStrSingle(closing.specLeft));
    if (auto* dialog = qobject_cast<velto::Form*>(loadDialog())) dialog->Unload();
}

// ---- Timers and the pointer --------------------------------------------------------------------

void frmSpec::Form_MouseMove()
{
    if (mMousePointer == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmSpec::Timer1_Timer()
{
    velto::ComboListHeightFit(this, imcNaim);
    Timer1->stop();
}

void frmSpec::Timer2_Timer()
{
    mbTabSelect = true;
    ViewThumbnail(mAsseDoc, picTopSbor);
    txtTopSbor->setText(velto::FileNameOfPath(mAsseDoc));
    try {
        if (mVarIndex + 1 >= 1 && mVarIndex + 1 <= tsVars->tabItemCount())
            tsVars->selectTab(mVarIndex + 1);
    } catch (...) {
    }
    mbTabSelect = false;
    Timer2->stop();
}

// ---- File > Execute and the item-number lock
// -----------------------------------------------------

void frmSpec::mnuFileExec_Click()
{
    if (mnuViewEditData->isChecked() || lvOccu->itemCount() == 0) return;
    withoutOnTop([this] {
        auto* dialog = new frmExec;
        dialog->ShowModal();
        if (dialog->isLoaded()) dialog->Unload();
    });
}

void frmSpec::mnuAsseItemsLock_Click()
{
    mnuAsseItemsLock->setChecked(!mnuAsseItemsLock->isChecked());
    const bool locked = mnuAsseItemsLock->isChecked();
    ctx().ItemsLocked = locked;
    tbOccu->setValue(QStringLiteral("itemslock"), locked ? 1 : 0);
    mnuPoziNew->setEnabled(locked);
}

void frmSpec::withoutOnTop(const std::function<void()>& show)
{
    const bool onTop = mnuViewWtop->isChecked();
    if (onTop) mnuViewWtop_Click();
    show();
    if (onTop) mnuViewWtop_Click();
}
