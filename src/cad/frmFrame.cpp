// The drawing-frame window: its controls and menus, the pointer choosing format, orientation and
// sheet kind on the sheet picture, and the frame inserted on the active sheet.

#include "cad/frmFrame.h"

#include "attributes/clsAttDoc.h"
#include "cad/FrameCad.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "core/Twips.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVariant>
#include <cmath>

namespace fr = velto::frame;

namespace {

// The window measures its controls in points: a point is 20 twips.
constexpr double kTwipsPerPoint = 20.0;

double pointsOf(double pixels)
{
    return velto::PixelsToTwips(pixels) / kTwipsPerPoint;
}

void paintBack(QLabel* label, QPalette::ColorRole role)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(role));
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

// The sheet picture and the preview outline lie on each other: of the two, only one paints its
// caption, so that two texts never run into each other. The caption stays the label's text.
class PictureLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool captionShown() const { return m_captionShown; }
    void setCaptionShown(bool shown)
    {
        if (shown == m_captionShown) return;
        m_captionShown = shown;
        update();
    }
    // The colour laid behind the caption of a transparent label, so that a line of the
    // picture beneath does not run through the text; invalid for none.
    void setCaptionBack(const QColor& colour)
    {
        if (colour == m_captionBack) return;
        m_captionBack = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!m_captionShown) {
            QFrame::paintEvent(e);
            return;
        }
        if (m_captionBack.isValid() && !text().isEmpty()) {
            QRect band = fontMetrics().boundingRect(text()).adjusted(-2, 0, 2, 0);
            band.moveCenter(contentsRect().center());
            QPainter(this).fillRect(band & contentsRect(), m_captionBack);
        }
        QLabel::paintEvent(e);
    }

private:
    bool m_captionShown = true;
    QColor m_captionBack;
};

// A list whose drop-down is made when it first opens, not with the list: making it costs more
// than the rest of the list. What the window adds to the drop-down is added then, before it
// shows.
class SheetList : public QComboBox {
public:
    SheetList(QWidget* parent, std::function<void(QComboBox*)> firstOpening)
        : QComboBox(parent), m_firstOpening(std::move(firstOpening))
    {
    }
    void showPopup() override
    {
        if (m_firstOpening) std::exchange(m_firstOpening, nullptr)(this);
        QComboBox::showPopup();
    }

private:
    std::function<void(QComboBox*)> m_firstOpening;
};

} // namespace

frmFrame::frmFrame() : velto::Form(QStringLiteral("frmFrame"))
{
    buildControls();
    buildMenus();
    setOuterTwips(4500, 6800);
    // Once the user has left for another application, coming back is an activation again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) m_returnIsNoActivation = false;
            });
}

// ---- Controls and menus -------------------------------------------------------------------

namespace {

// The window's controls as designed, the picture showing A4 portrait; created bottom first: the
// later a sibling, the higher it lies.
const std::vector<wid::ControlRow>& FrameControlTable()
{
    using K = wid::ControlKind;
    const QString addTip = QStringLiteral("Добавить лист с рамкой   Ctrl+Ins");
    const QString insertTip = QStringLiteral("Вставить или заменить рамку в листе   Ctrl+I");
    const QString exitTip = QStringLiteral("Закрыть диалоговое окно   Alt+f4");
    static const std::vector<wid::ControlRow> rows = {
        {"lblOrient", -1, K::Label, "Портрет", {}, 2900, 2500, 1400, 2000},
        {"lblPre", -1, K::Label, "Портрет", {}, 2900, 2500, 1400, 2000},
        {"lblFormat", -1, K::Label, "Формат", {}, 3165, 4500, 1155, 255},
        {"lblTitle", -1, K::Label, "Лист1", {}, 2900, 4100, 1400, 400},
        {"fraSepa", -1, K::Panel, {}, {}, 60, 4860, 4335, 75},
        {"cmdDel", -1, K::Button, "&Удалить", {}, 120, 5085, 1065, 370, "Удалить лист   Ctrl+D"},
        {"cmdAdd", -1, K::Button, "&Добавить", {}, 1200, 5085, 1065, 370, addTip},
        {"cmdInsert", -1, K::Button, "&Вставить", {}, 2280, 5085, 1065, 370, insertTip},
        {"cmdExit", -1, K::Button, "В&ыход", {}, 3360, 5085, 1065, 370, exitTip},
        {"cboDel", -1, K::DropDownList, {}, {}, 120, 5460, 1095, 315, "Удалить лист"},
        {"cboAdd", -1, K::DropDownList, {}, {}, 1200, 5460, 1095, 315, "Добавить лист с рамкой"},
        {"cboInsert", -1, K::DropDownList, {}, {}, 2280, 5460, 1095, 315, "Вставить рамку на лист"},
    };
    return rows;
}

} // namespace

void frmFrame::buildControls()
{
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    // The sheet picture and the preview outline paint one caption of the two; the lists make
    // their drop-down when it first opens, and Esc in it belongs to it (see eventFilter).
    const wid::ControlMaker picture = [](const wid::ControlRow& row, QWidget* parent) {
        return new PictureLabel(row.caption, parent);
    };
    const wid::ControlMaker list = [this](const wid::ControlRow&, QWidget* parent) {
        return new SheetList(parent, [this](QComboBox* opening) {
            opening->view()->installEventFilter(this);
            opening->view()->window()->installEventFilter(this);
        });
    };
    const wid::Controls c = wid::BuildControls(m_client, FrameControlTable(),
                                               {{QStringLiteral("lblOrient"), picture},
                                                {QStringLiteral("lblPre"), picture},
                                                {QStringLiteral("cboDel"), list},
                                                {QStringLiteral("cboAdd"), list},
                                                {QStringLiteral("cboInsert"), list}});
    for (const wid::ControlRow& r : FrameControlTable())
        setGeometryPoints(c.widget(r.name),
                          QRectF(r.left / kTwipsPerPoint, r.top / kTwipsPerPoint,
                                 r.width / kTwipsPerPoint, r.height / kTwipsPerPoint));
    c.bind({{lblOrient, "lblOrient"}, {lblPre, "lblPre"}, {lblFormat, "lblFormat"}});
    c.bind({{lblTitle, "lblTitle"}, {fraSepa, "fraSepa"}, {cmdDel, "cmdDel"}, {cmdAdd, "cmdAdd"}});
    c.bind({{cmdInsert, "cmdInsert"}, {cmdExit, "cmdExit"}, {cboDel, "cboDel"}});
    c.bind({{cboAdd, "cboAdd"}, {cboInsert, "cboInsert"}});

    lblOrient->setFrameShape(QFrame::Box);
    lblOrient->setAlignment(Qt::AlignCenter);
    paintBack(lblOrient, QPalette::ToolTipBase);
    lblOrient->setMouseTracking(true);
    lblOrient->installEventFilter(this);
    lblPre->setFrameShape(QFrame::Box);
    lblPre->setAlignment(Qt::AlignCenter);
    lblPre->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTitle->setFrameShape(QFrame::Box);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setIndent(2); // the caption clear of the line
    paintBack(lblTitle, QPalette::ToolTipBase);
    lblTitle->installEventFilter(this);
    fraSepa->setFrameShape(QFrame::HLine);
    fraSepa->setFrameShadow(QFrame::Sunken);
    // A press on a button or list of the inactive window reads the sheet before the control
    // takes the press (see eventFilter).
    for (QWidget* control : std::initializer_list<QWidget*>{cmdDel, cmdAdd, cmdInsert, cmdExit,
                                                            cboDel, cboAdd, cboInsert})
        control->installEventFilter(this);

    sbStatus = new wid::StatusBar;
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->addPanel(1);
    sbStatus->setFixedHeight(velto::TwipsToPixels(315));
    setStatusBar(sbStatus);

    setTabOrder(cmdExit, cmdDel);
    setTabOrder(cmdDel, cboDel);
    setTabOrder(cboDel, cmdAdd);
    setTabOrder(cmdAdd, cboAdd);
    setTabOrder(cboAdd, cmdInsert);
    setTabOrder(cmdInsert, cboInsert);

    wid::ConnectHandlers(c, this,
                         {{"cmdInsert", [this] { cmdInsert_Click(); }},
                          {"cmdAdd", [this] { cmdAdd_Click(); }},
                          {"cmdDel", [this] { cmdDel_Click(); }},
                          {"cmdExit", [this] { cmdExit_Click(); }}});
    // The Exit button answers Esc.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("cmdExitCancel"));
    connect(esc, &QShortcut::activated, cmdExit, &QPushButton::click);
}

void frmFrame::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& caption, const QKeySequence& keys,
                       void (frmFrame::*slot)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto separator = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu* mnuFile = menu("mnuFile", QStringLiteral("&Файл"));
    item(mnuFile, "mnuFileInsert", QStringLiteral("&Вставить"), QKeySequence(Qt::CTRL | Qt::Key_I),
         &frmFrame::cmdInsert_Click);
    item(mnuFile, "mnuFileAdd", QStringLiteral("&Добавить"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), &frmFrame::cmdAdd_Click);
    item(mnuFile, "mnuFileDelete", QStringLiteral("&Удалить"), QKeySequence(Qt::Key_Delete),
         &frmFrame::cmdDel_Click);
    separator(mnuFile, "mnuFileSepa");
    item(mnuFile, "mnuFileExit", QStringLiteral("В&ыход"), QKeySequence(),
         &frmFrame::cmdExit_Click);

    QMenu* mnuView = menu("mnuView", QStringLiteral("&Вид"));
    item(mnuView, "mnuViewRefresh", QStringLiteral("&Обновить"), QKeySequence(Qt::Key_F5),
         &frmFrame::mnuViewRefresh_Click);

    QMenu* mnuSett = menu("mnuSett", QStringLiteral("Н&астройка"));
    item(mnuSett, "mnuSettOpt", QStringLiteral("&Параметры..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         &frmFrame::mnuSettOpt_Click);

    QMenu* mnuHelp = menu("mnuHelp", QStringLiteral("&?"));
    item(mnuHelp, "mnuHelpManual", QStringLiteral("&Руководство пользователя"),
         QKeySequence(Qt::Key_F1), &frmFrame::mnuHelpManual_Click);
    separator(mnuHelp, "mnuHelpSepa");
    item(mnuHelp, "mnuHelpAbout", QStringLiteral("О &программе..."),
         QKeySequence(Qt::CTRL | Qt::Key_A), &frmFrame::mnuHelpAbout_Click);

    mnuMcad = menu("mnuMcad", QString());
    auto switchTo = [this](QAction* a, const QString& target) {
        connect(a, &QAction::triggered, this, [this, target] { velto::SwitchForm(target, this); });
    };
    mnuSpec = item(mnuMcad, "mnuSpec", QStringLiteral("&Специф.") + QString(10, QLatin1Char(' ')),
                   QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    mnuTitle = item(mnuMcad, "mnuTitle", QStringLiteral("&ОН"), QKeySequence(Qt::CTRL | Qt::Key_M),
                    nullptr);
    mnuTT =
        item(mnuMcad, "mnuTT", QStringLiteral("&ТТ"), QKeySequence(Qt::CTRL | Qt::Key_T), nullptr);
    mnuSyms = item(mnuMcad, "mnuSyms", QStringLiteral("С&имволы"),
                   QKeySequence(Qt::CTRL | Qt::Key_Y), nullptr);
    mnuFind = item(mnuMcad, "mnuFind", QStringLiteral("&Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F),
                   nullptr);
    mnuRen = item(mnuMcad, "mnuRen", QStringLiteral("&Надписи"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                  nullptr);
    mnuMisc = item(mnuMcad, "mnuMisc", QStringLiteral("Р&азное"),
                   QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
    mnuRen->setVisible(false);
    mnuMisc->setVisible(false);
    switchTo(mnuSpec, QStringLiteral("frmSpec"));
    switchTo(mnuTitle, QStringLiteral("frmTitle1"));
    switchTo(mnuTT, QStringLiteral("frmTT"));
    switchTo(mnuSyms, QStringLiteral("frmSS"));
    switchTo(mnuFind, QStringLiteral("frmFind"));
}

// ---- Geometry --------------------------------------------------------------------------------

void frmFrame::setGeometryPoints(QWidget* control, const QRectF& points)
{
    m_points.insert(control, points);
    // Edges rounded, not sizes: pictures that share an edge in points share it on the screen.
    const QRectF twips(points.topLeft() * kTwipsPerPoint, points.size() * kTwipsPerPoint);
    wid::PlaceTwips(control, twips.left(), twips.top(), twips.width(), twips.height());
}

QRectF frmFrame::geometryPoints(const QWidget* control) const
{
    return m_points.value(control);
}

QSize frmFrame::pixelsForOuter(QSize twips) const
{
    const int menu = menuBar()->sizeHint().height();
    return {velto::TwipsToPixels(twips.width() - kNonClientWidthTwips),
            velto::TwipsToPixels(twips.height() - kNonClientHeightTwips) + menu};
}

void frmFrame::setOuterTwips(int widthTwips, int heightTwips)
{
    m_outerTwips = QSize(widthTwips, heightTwips);
    m_settingSize = true;
    resize(pixelsForOuter(m_outerTwips));
    m_settingSize = false;
    Form_Resize();
}

void frmFrame::resizeEvent(QResizeEvent* e)
{
    velto::Form::resizeEvent(e);
    // A size the user gave the window: take it over in twips.
    if (!m_settingSize && size() != pixelsForOuter(m_outerTwips)) {
        const int menu = menuBar()->sizeHint().height();
        m_outerTwips = QSize(velto::PixelsToTwips(width()) + kNonClientWidthTwips,
                             velto::PixelsToTwips(height() - menu) + kNonClientHeightTwips);
    }
    Form_Resize();
}

void frmFrame::Form_Resize()
{
    const double W = m_outerTwips.width() / 20.0;
    const double H = m_outerTwips.height() / 20.0;
    for (QLabel* l : {lblOrient, lblPre, lblTitle}) {
        QRectF g = geometryPoints(l);
        g.moveTo(W - g.width() - 10, H - g.height() - 115);
        setGeometryPoints(l, g);
    }
    QRectF f = geometryPoints(lblFormat);
    f.moveTo(W - f.width() - 10, H - f.height() - 102);
    setGeometryPoints(lblFormat, f);

    const QRectF exit = geometryPoints(cmdExit);
    const double E = exit.width();
    const double B = H - exit.height() - 72;
    double left = W - E - 10;
    for (QPushButton* b : {cmdExit, cmdInsert, cmdAdd, cmdDel}) {
        QRectF g = geometryPoints(b);
        g.moveTo(left, B);
        setGeometryPoints(b, g);
        left -= E;
    }
    const std::pair<QComboBox*, QPushButton*> lists[] = {
        {cboInsert, cmdInsert}, {cboAdd, cmdAdd}, {cboDel, cmdDel}};
    for (const auto& [list, owner] : lists) {
        const QRectF b = geometryPoints(owner);
        QRectF g = geometryPoints(list);
        g.moveTo(b.left(), B + b.height());
        setGeometryPoints(list, g);
    }
    QRectF s = geometryPoints(fraSepa);
    setGeometryPoints(fraSepa, QRectF(0, H - 100, W, s.height()));
    showOneCaption();
}

bool frmFrame::captionShown(const QLabel* picture) const
{
    const auto* l = dynamic_cast<const PictureLabel*>(picture);
    return l && l->captionShown();
}

void frmFrame::showOneCaption()
{
    // The preview outline names its choice when it shows another one than the sheet picture.
    const bool same =
        geometryPoints(lblPre) == geometryPoints(lblOrient) && lblPre->text() == lblOrient->text();
    static_cast<PictureLabel*>(lblOrient)->setCaptionShown(same);
    auto* preview = static_cast<PictureLabel*>(lblPre);
    preview->setCaptionShown(!same);
    // Behind the outline's caption: the colour of what lies under its middle.
    const bool onPicture = lblOrient->geometry().contains(lblPre->geometry().center());
    preview->setCaptionBack(
        QApplication::palette().color(onPicture ? QPalette::ToolTipBase : QPalette::Window));
}

// ---- Loading and closing ---------------------------------------------------------------------

void frmFrame::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Вставка рамки")));
    // The host menu: only the Inventor host is ever set, so it is always shown.
    mnuMcad->setTitle(velto::CadMenuCaption());
    mnuMcad->menuAction()->setVisible(true);
    velto::SetCadMenusEnabled(mnuSpec, mnuSyms, mnuRen, mnuFind, mnuMisc);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDel, cmdAdd, cboInsert, cboAdd, cboDel})
        w->setVisible(true);
    cboAdd->setEnabled(false);
    QPalette p = cboAdd->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    cboAdd->setPalette(p);
}

void frmFrame::Form_Unload(bool& cancel)
{
    (void)cancel; // asking to close never refuses
    // Closing the window while it is shown ends the program: the watchdog takes every
    // other window with it. A switch to another window hides this one first.
    if (isVisible()) velto::UnloadForm(QStringLiteral("frmEnd"));
}

bool frmFrame::event(QEvent* e)
{
    const bool handled = velto::Form::event(e);
    if (e->type() == QEvent::WindowDeactivate) {
        // A message box or a file dialog of the program takes the activation for a moment:
        // coming back from it is no activation. Coming back from the CAD application or from
        // another window of the program is.
        QWidget* now = QApplication::activeWindow();
        m_returnIsNoActivation = now && now != this && !qobject_cast<velto::Form*>(now);
    } else if (e->type() == QEvent::WindowActivate && m_returnIsNoActivation) {
        m_returnIsNoActivation = false;
    } else if (e->type() == QEvent::WindowActivate && m_pressActivation.isValid() &&
               m_pressActivation.elapsed() < 2000) {
        m_pressActivation.invalidate(); // read at the press that brought the window up
    } else if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) &&
               m_commandDepth == 0) {
        Form_Activate();
    }
    return handled;
}

// ---- The picture -----------------------------------------------------------------------------

QString frmFrame::Orientation(const QString& format, const QString& orientation)
{
    mFormatKey = format + orientation;
    return fr::OrientationText(format, orientation);
}

void frmFrame::Result(QLabel* label, const QString& format, const QString& orientation,
                      const QString& sheetKind)
{
    mFormatKey = format + orientation;
    const bool sheetPicture = label->objectName() == QLatin1String("lblOrient");
    // The sheet picture sizes the window, held to the screen's available area, and takes the
    // scale it fits that window at; the preview outline keeps the sheet picture's scale.
    QSize outer = m_outerTwips;
    bool resize = false;
    if (sheetPicture) {
        int wt = 0, ht = 0;
        resize = fr::WindowSizeForKey(mFormatKey, wt, ht);
        if (resize) outer = QSize(wt, ht);
        const QSize fitted = fr::FitWindowTwips(outer, availableArea().size());
        resize = resize || fitted != outer;
        outer = fitted;
        m_pictureScale = fr::PictureScale(FrameWidth(mFormatKey), FrameHeight(mFormatKey),
                                          outer.width() / 20.0, outer.height() / 20.0);
    }
    const double W = outer.width() / 20.0;
    const double H = outer.height() / 20.0;
    const double h = FrameHeight(mFormatKey) * m_pictureScale;
    const double w = FrameWidth(mFormatKey) * m_pictureScale;
    setGeometryPoints(label, QRectF(W - w - 10, H - h - 115, w, h));
    label->setText(Orientation(format, orientation));

    QRectF t = geometryPoints(lblTitle);
    if (sheetKind == QLatin1String("1"))
        t.setHeight(20);
    else if (sheetKind == QLatin1String("2"))
        t.setHeight(10);
    t.moveTop(H - t.height() - 115);
    setGeometryPoints(lblTitle, t);
    lblTitle->setText(QStringLiteral("Лист ") + sheetKind);

    lblFormat->setText(QStringLiteral("Формат ") + mFormat);

    if (sheetPicture) {
        if (resize) setOuterTwips(outer.width(), outer.height());
        // Centred on the available area, never above or left of it.
        const QRect area = availableArea();
        if (!area.isEmpty()) {
            const double left = std::max(0.0, (area.width() - m_outerTwips.width()) * 0.5);
            const double top = std::max(0.0, (area.height() - m_outerTwips.height()) * 0.5);
            move(velto::TwipsToPixels(area.left() + left), velto::TwipsToPixels(area.top() + top));
        }
    }
    mFrameName = mFormat + orientation + sheetKind;
    showOneCaption();
}

QRect frmFrame::availableArea() const
{
    QRect pixels;
    if (testScreen) {
        pixels = testScreen();
    } else if (const QScreen* screen =
                   this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        pixels = screen->availableGeometry();
    }
    if (pixels.isEmpty()) return {};
    return QRect(velto::PixelsToTwips(pixels.left()), velto::PixelsToTwips(pixels.top()),
                 velto::PixelsToTwips(pixels.width()), velto::PixelsToTwips(pixels.height()));
}

QString frmFrame::FrameNameFromLabels()
{
    fr::Choice c{mFormat, mOrientation, mSheetKind};
    fr::ChoiceFromTexts(lblFormat->text(), lblOrient->text(), lblTitle->text(), c);
    mFormat = c.format;
    mOrientation = c.orientation;
    mSheetKind = c.sheetKind;
    mFrameName = fr::DefinitionName(c);
    return mFrameName;
}

void frmFrame::SheetChoiceListFill(QComboBox* list, int sheetCount, int defaultIndex)
{
    const bool add = list->objectName() == QLatin1String("cboAdd");
    list->clear();
    list->addItems(fr::SheetChoiceItems(sheetCount, add));
    list->setCurrentIndex(fr::SheetChoiceSelection(add, defaultIndex));
}

void frmFrame::setPreviewState(int state)
{
    m_previewState = state;
    // The marked outline stands out: a heavier line in the highlight colour.
    lblPre->setLineWidth(state == 2 ? 2 : 1);
    QPalette p = lblPre->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(
                                         state == 2 ? QPalette::Highlight : QPalette::WindowText));
    lblPre->setPalette(p);
}

// ---- Pointer gestures ------------------------------------------------------------------------

bool frmFrame::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::ShortcutOverride && watched->isWidgetType()) {
        // Esc while a list shows its popup closes the popup only: the list takes the key
        // before the window's Esc shortcut sees it.
        const QWidget* popup = static_cast<QWidget*>(watched)->window();
        if (popup->isVisible() && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel))
            for (QComboBox* list : {cboDel, cboAdd, cboInsert})
                if (list->view()->window() == popup) {
                    list->hidePopup();
                    e->accept();
                    return true;
                }
    }
    const bool pointer = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                         type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    const bool picture = watched == m_client || watched == lblOrient || watched == lblTitle;
    const bool control = !picture && watched->isWidgetType() &&
                         static_cast<QWidget*>(watched)->parentWidget() == m_client;
    if (control && pointer)
        return controlPointerEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(e));
    if (pointer && picture && m_readingAtPress) {
        // Reading the sheet lets window events run: the release of the click waits for it,
        // moves are dropped (the next one draws the preview).
        if (type == QEvent::MouseButtonRelease)
            m_heldRelease = {watched, static_cast<QMouseEvent*>(e)->position()};
        return true;
    }
    if (type == QEvent::MouseButtonPress && picture && !isActiveWindow() && isVisible() &&
        m_commandDepth == 0) {
        // A click on the picture of the inactive window: the desktop reports the activation
        // after the click, which would undo what the click chose. The activation runs before
        // it instead. (Buttons and lists keep their own clicks whole: they are not watched.)
        m_pressActivation.start();
        m_heldRelease.reset();
        m_readingAtPress = true;
        Form_Activate();
        m_readingAtPress = false;
        if (m_heldRelease) {
            const auto [target, at] = *m_heldRelease;
            m_heldRelease.reset();
            pointerEvent(target, QEvent::MouseButtonRelease, at);
        }
        return true;
    }
    if (watched == m_client && type == QEvent::Leave && m_commandDepth == 0 && !mFormat.isEmpty() &&
        !m_client->rect().contains(m_client->mapFromGlobal(QCursor::pos()))) {
        // The pointer has left the window: it points at no other format.
        setPreviewState(0);
        Result(lblPre, mFormat, mOrientation, mSheetKind);
    }
    if (!pointer || !picture) return velto::Form::eventFilter(watched, e);
    pointerEvent(watched, type, static_cast<QMouseEvent*>(e)->position());
    return true;
}

bool frmFrame::controlPointerEvent(QWidget* control, QMouseEvent* e)
{
    if (m_readingAtPress) {
        // The release of the press being read waits until the press has reached the control.
        if (e->type() == QEvent::MouseButtonRelease)
            m_heldControlRelease = {control, e->position(), e->globalPosition()};
        return e->type() != QEvent::MouseMove;
    }
    if (e->type() != QEvent::MouseButtonPress || isActiveWindow() || !isVisible() ||
        m_commandDepth > 0)
        return false;
    // A press on a button or a list of the inactive window: the desktop reports the activation
    // after the press, when the list's drop-down is already open or its pick made. The sheet is
    // read now, before the control acts on the press, and that late activation reads nothing.
    m_pressActivation.start();
    m_heldControlRelease.reset();
    m_readingAtPress = true;
    Form_Activate();
    m_readingAtPress = false;
    if (m_heldControlRelease) {
        const HeldRelease held = *m_heldControlRelease;
        m_heldControlRelease.reset();
        QCoreApplication::postEvent(
            held.target, new QMouseEvent(QEvent::MouseButtonRelease, held.at, held.global,
                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    return false; // the press goes on to the control
}

void frmFrame::pointerEvent(QObject* watched, QEvent::Type type, QPointF at)
{
    if (watched == m_client) {
        if (type == QEvent::MouseMove)
            Form_MouseMove(pointsOf(at.x()), pointsOf(at.y()));
        else if (type == QEvent::MouseButtonRelease)
            Form_MouseUp(pointsOf(at.x()), pointsOf(at.y()));
    } else if (watched == lblOrient) {
        // The picture reports twips relative to itself.
        if (type == QEvent::MouseMove)
            lblOrient_MouseMove(velto::PixelsToTwips(at.x()), velto::PixelsToTwips(at.y()));
        else if (type == QEvent::MouseButtonRelease)
            lblOrient_MouseUp(velto::PixelsToTwips(at.x()), velto::PixelsToTwips(at.y()));
    } else if (watched == lblTitle) {
        // The title-block picture answers only the double-click.
        if (type == QEvent::MouseButtonDblClick) lblTitle_DblClick();
    }
}

void frmFrame::Form_MouseMove(double x, double y)
{
    FrameNameFromLabels();
    const fr::Choice before{mFormat, mOrientation, mSheetKind};
    fr::Choice asked = before;
    const QRectF g = geometryPoints(lblOrient);
    fr::ApplyRegion(fr::RegionOf(x, y, g.left(), g.top(), g.height()), asked.format,
                    asked.orientation);
    const fr::Choice pre = offered(asked, before);
    mPreFormat = pre.format;
    mPreOrientation = pre.orientation;
    mPreSheetKind = pre.sheetKind;
    Result(lblPre, mPreFormat, mPreOrientation, mPreSheetKind);
}

void frmFrame::Form_MouseUp(double x, double y)
{
    const fr::Choice before{mFormat, mOrientation, mSheetKind};
    fr::Choice asked = before;
    const QRectF g = geometryPoints(lblOrient);
    fr::ApplyRegion(fr::RegionOf(x, y, g.left(), g.top(), g.height()), asked.format,
                    asked.orientation);
    const fr::Choice made = offered(asked, before);
    mFormat = made.format;
    mOrientation = made.orientation;
    Result(lblOrient, mFormat, mOrientation, mSheetKind);
    // The outline shows the choice made, also when an activation came between move and release.
    Result(lblPre, mFormat, mOrientation, mSheetKind);
}

void frmFrame::lblOrient_MouseMove(double x, double y)
{
    setPreviewState(0);
    x /= 20.0;
    y /= 20.0;
    const QRectF g = geometryPoints(lblOrient);
    if (x < g.width() && y < g.height()) {
        const fr::Choice before{mFormat, mOrientation, mSheetKind};
        fr::Choice asked = before;
        fr::NextSmaller(mFormat, asked.format);
        const fr::Choice pre = offered(asked, before);
        mPreFormat = pre.format;
        setPreviewState(2);
        Result(lblPre, mPreFormat, pre.orientation, mSheetKind);
    } else {
        QCoreApplication::processEvents();
    }
}

void frmFrame::lblOrient_MouseUp(double x, double y)
{
    setPreviewState(0);
    x /= 20.0;
    y /= 20.0;
    const QRectF g = geometryPoints(lblOrient);
    if (x < g.width() && y < g.height()) {
        const fr::Choice before{mFormat, mOrientation, mSheetKind};
        fr::Choice asked = before;
        fr::NextSmaller(mFormat, asked.format);
        const fr::Choice made = offered(asked, before);
        mFormat = made.format;
        mOrientation = made.orientation;
        setPreviewState(2);
    }
    Result(lblOrient, mFormat, mOrientation, mSheetKind);
    Result(lblPre, mFormat, mOrientation, mSheetKind);
}

void frmFrame::lblTitle_DblClick()
{
    const double h = geometryPoints(lblTitle).height();
    const fr::Choice before{mFormat, mOrientation, mSheetKind};
    fr::Choice asked = before;
    if (h == 20)
        asked.sheetKind = QStringLiteral("2");
    else if (h == 10)
        asked.sheetKind = QStringLiteral("1");
    // The other title block of a frame the master drawing lacks is not offered either.
    const fr::Choice made = offered(asked, before);
    mFormat = made.format;
    mOrientation = made.orientation;
    mSheetKind = made.sheetKind;
    Result(lblOrient, mFormat, mOrientation, mSheetKind);
}

// ---- Activation and commands -----------------------------------------------------------------

wid::StatusPanel* frmFrame::statusPanel() const
{
    return sbStatus->panel(1);
}

void frmFrame::Form_Activate()
{
    if (!isVisible() || m_commandDepth > 0) return;
    ++m_commandDepth; // drawing the picture resizes the window: no activation inside
    try {
        readActiveSheet();
    } catch (const std::exception& e) {
        // Said in the status bar: a message box here would activate the window again.
        statusPanel()->setText(QStringLiteral("Form_Activate: ") + velto::DescriptionOf(e));
    }
    --m_commandDepth;
}

fr::Choice frmFrame::offered(const fr::Choice& asked, const fr::Choice& before)
{
    // The master drawing is read again only when its file or its copies' folder changed.
    const QString master =
        velto::PathCombine(velto::ctx().ProgramFolder, QStringLiteral("PAMKA.idw"));
    const QFileInfo file(master);
    const QFileInfo copies(velto::PathCombine(velto::ctx().ProgramFolder, QStringLiteral("PAMKA")));
    const QString stamp =
        QStringLiteral("%1|%2|%3|%4")
            .arg(master)
            .arg(file.exists() ? file.lastModified().toMSecsSinceEpoch() : -1)
            .arg(file.size())
            .arg(copies.exists() ? copies.lastModified().toMSecsSinceEpoch() : -1);
    if (stamp != m_masterStamp) {
        m_masterStamp = stamp;
        try {
            m_masterFrames = fr::MasterFrameNames();
        } catch (const std::exception&) {
            m_masterFrames.reset(); // the insertion says what is wrong with the master drawing
        }
    }
    if (!m_masterFrames) return asked;
    const QStringList& held = *m_masterFrames;
    return fr::OfferedChoice(asked, before, [&held](const QString& name) {
        return held.contains(name, Qt::CaseInsensitive);
    });
}

void frmFrame::readActiveSheet()
{
    velto::Context& c = velto::ctx();
    c.DialogClosed = false;
    long sheetCount = 0;
    fr::ActiveSheetFrame(c.TitleBlockName, sheetCount, statusPanel());
    fr::Choice choice;
    QString shortName;
    if (fr::ChoiceFromName(c.TitleBlockName, choice, shortName))
        c.TitleBlockName = shortName;
    else
        choice = fr::DefaultChoice();
    mFormat = choice.format;
    mOrientation = choice.orientation;
    mSheetKind = choice.sheetKind;
    Result(lblOrient, mFormat, mOrientation, mSheetKind);
    setPreviewState(0); // no smaller format pointed at until the pointer moves
    Result(lblPre, mFormat, mOrientation, mSheetKind);
    SheetChoiceListFill(cboInsert, int(sheetCount), 0);
    SheetChoiceListFill(cboAdd, int(sheetCount), 0);
    SheetChoiceListFill(cboDel, int(sheetCount), 0);
}

void frmFrame::runCommand(const QString& name, const std::function<void()>& body)
{
    ++m_commandDepth;
    velto::SetFormTopMost(this, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    try {
        body();
    } catch (const std::exception& e) {
        velto::ReportFailure(name, e);
    }
    velto::SetFormTopMost(this, false);
    QApplication::restoreOverrideCursor();
    --m_commandDepth;
    Form_Activate();
    focusSelf();
}

void frmFrame::focusSelf()
{
    // Giving the focus may fail (the window hidden meanwhile): nothing to do then.
    if (!isVisible()) return;
    activateWindow();
    setFocus();
}

namespace {

QString logoFile()
{
    const velto::Settings& s = *velto::ctx().settings;
    return s.LogoAdd ? s.LogoPath : QString();
}

} // namespace

void frmFrame::cmdInsert_Click()
{
    runCommand(QStringLiteral("cmdInsert_Click"), [this] {
        const QString name = FrameNameFromLabels();
        const long choice = cboInsert->currentIndex();
        long sheetCount = 0;
        if (!fr::ActiveDrawing(sheetCount)) fr::AddDrawing(statusPanel());
        const QString master = fr::MasterDrawingPath();
        if (!master.isEmpty())
            fr::InsertFrame(master, name, choice, false, logoFile(), statusPanel());
    });
}

void frmFrame::cmdAdd_Click()
{
    runCommand(QStringLiteral("cmdAdd_Click"), [this] {
        const QString name = FrameNameFromLabels();
        const long choice = cboAdd->currentIndex();
        long sheetCount = 0;
        if (!fr::ActiveDrawing(sheetCount)) return; // no drawing: nothing to say
        const QString master = fr::MasterDrawingPath();
        if (!master.isEmpty())
            fr::InsertFrame(master, name, choice, true, logoFile(), statusPanel());
    });
}

void frmFrame::cmdDel_Click()
{
    const long choice = cboDel->currentIndex();
    long sheetCount = 0;
    try {
        if (!fr::ActiveDrawing(sheetCount)) return;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("cmdDel_Click"), e);
        return;
    }
    if (sheetCount == 1) {
        velto::ProgramMsgBox(QStringLiteral("Единственный лист не может быть удален"), wid::mb::OK);
        return;
    }
    if (velto::AppMsgBox(QStringLiteral("Вы действительно хотите удалить выбранный лист?"),
                         wid::mb::YesNo | wid::mb::Exclamation) == wid::mb::ResNo)
        return;
    runCommand(QStringLiteral("cmdDel_Click"), [this, choice] {
        velto::SetStatusText(statusPanel(), QStringLiteral("Удаление листа..."));
        if (!fr::DeleteSheet(choice))
            velto::ProgramMsgBox(QStringLiteral("Не могу удалить выбранный лист"), wid::mb::OK);
        velto::SetStatusText(statusPanel(), QString());
    });
}

void frmFrame::cmdExit_Click()
{
    close();
}

void frmFrame::mnuViewRefresh_Click()
{
    if (velto::ctx().AttDoc) velto::ctx().AttDoc->Clear();
    Form_Load();
    Form_Activate();
}

void frmFrame::mnuSettOpt_Click()
{
    // The settings dialog keeps its caller as its owner and is shown modal.
    const QString name = QStringLiteral("frmOptions");
    if (!velto::IsFormRegistered(name)) {
        velto::ProgramMsgBox(QStringLiteral("Окно «Параметры» пока недоступно."), wid::mb::OK);
        return;
    }
    if (velto::Form* options = velto::GetForm(name)) {
        options->setProperty("FormOwner", QVariant::fromValue<QObject*>(this));
        options->ShowModal();
    }
}

void frmFrame::mnuHelpManual_Click()
{
    velto::OpenUserManual();
}

void frmFrame::mnuHelpAbout_Click()
{
    velto::ShowAboutOver(this);
}
