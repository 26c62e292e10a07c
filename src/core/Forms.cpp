// The program's working windows: Form (load, show, unload), the loaded windows, the window
// switching by name, docking, combo widths, the CAD window's activation and the program end.

#include "core/Forms.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/SystemCalls.h"
#include "platform/widgets/Windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QMetaObject>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <cmath>
#include <optional>
#include <utility>

namespace velto {

namespace {

QList<QPointer<Form>>& loadedList()
{
    return ctx().forms->loaded;
}

QHash<QString, FormFactory>& factories()
{
    return ctx().forms->factories;
}

void removeFromLoaded(QList<QPointer<Form>>& list, Form* form)
{
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].isNull() || list[i] == form) list.removeAt(i);
}

// The on-top menu item of a window and whether it has the handler that goes with it.
QAction* onTopItem(QWidget* window)
{
    return window ? window->findChild<QAction*>(QStringLiteral("mnuViewWtop")) : nullptr;
}

bool invokeByName(QWidget* window, const char* handler)
{
    if (!window) return false;
    return QMetaObject::invokeMethod(window, handler, Qt::DirectConnection);
}

void activate(QWidget* window)
{
    if (!window) return;
    window->raise();
    window->activateWindow();
    window->setFocus();
}

// A standard icon of a style that the style makes when it is first drawn or measured. A menu
// bar and a toolbar ask for the icon of their overflow button when they are made, though the
// button shows only when the menus or tools do not fit; reading that picture loads every image
// format plugin of Qt.
class StandardIconOnUse : public QIconEngine {
public:
    StandardIconOnUse(QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option)
        : m_style(style), m_which(which)
    {
        // The option is kept without the object it was taken from, which may be gone by then:
        // what the picture follows is the option's direction, palette and state.
        if (option) {
            m_option = *option;
            m_option->styleObject = nullptr;
        }
    }
    QIconEngine* clone() const override { return new StandardIconOnUse(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The styles draw every standard picture they are asked for: the icon is there before it
    // is made.
    bool isNull() override { return m_made ? m_icon.isNull() : false; }

private:
    const QIcon& icon()
    {
        if (!m_made) {
            m_made = true;
            if (m_style) m_icon = m_style->standardIcon(m_which, m_option ? &*m_option : nullptr);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QStyleOption> m_option;
    bool m_made = false;
    QIcon m_icon;
};

// The application's style with the drop-down button of the classic dialogs: a list 1095 twips
// wide shows "Последний" in full.
class LayoutStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new StandardIconOnUse(baseStyle(), which, option));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ComboBox && option) {
            constexpr int button = 12;
            constexpr int frame = 1;
            const QRect r = option->rect;
            if (sub == SC_ComboBoxArrow)
                return {r.right() - button + 1, r.top(), button, r.height()};
            if (sub == SC_ComboBoxEditField)
                return {r.left() + frame, r.top() + frame, r.width() - button - 2 * frame,
                        r.height() - 2 * frame};
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

} // namespace

// ---- Form -----------------------------------------------------------------------------------

// The look is the application's before the first window's widget is made, so that the window
// starts with its font.
QWidget* Form::withLayoutLook(QWidget* parent)
{
    UseLayoutLook();
    return parent;
}

Form::Form(const QString& name, QWidget* parent) : QMainWindow(withLayoutLook(parent))
{
    setObjectName(name);
}

// A window deleted later than its context (a deferred delete after a test's end) finds no
// list to leave: it was dropped with the context.
Form::~Form()
{
    if (Context* c = currentContext()) removeFromLoaded(c->forms->loaded, this);
}

void Form::Load()
{
    if (m_loaded) return;
    m_loaded = true;
    loadedList().append(this);
    const Work loading(*this);
    try {
        Form_Load();
    } catch (...) {
        m_unloadWanted = false;
        m_loaded = false;
        removeFromLoaded(loadedList(), this);
        hide();
        deleteLater();
        throw;
    }
}

bool Form::Unload()
{
    if (!m_loaded) return true;
    if (m_unloading) return false;
    if (m_work > 0) {
        m_unloadWanted = true;
        return false;
    }
    m_unloading = true;
    bool cancel = false;
    Form_Unload(cancel);
    m_unloading = false;
    if (cancel) return false;
    m_loaded = false;
    removeFromLoaded(loadedList(), this);
    hide();
    if (m_modalLoop) m_modalLoop->quit();
    deleteLater();
    if (loadedList().isEmpty()) EndProgram(0);
    return true;
}

Form::Work::Work(Form& form) : m_form(&form)
{
    ++form.m_work;
}

Form::Work::~Work()
{
    if (!m_form || --m_form->m_work > 0 || !std::exchange(m_form->m_unloadWanted, false)) return;
    try {
        m_form->Unload();
    } catch (const std::exception& e) {
        // The unload handling's own failure: the window stays loaded, as after a refusal.
        qWarning("%s", e.what());
    }
}

void Form::ShowModal()
{
    if (!m_loaded) Load();
    if (!m_loaded) return;
    setWindowModality(Qt::ApplicationModal);
    // A dialog that its load did not place opens over the window it was opened from, not
    // wherever the window manager puts a new window.
    if (!testAttribute(Qt::WA_Moved)) {
        QWidget* owner = QApplication::activeWindow();
        if (owner && owner != this && owner->isVisible()) {
            QRect r = frameGeometry();
            r.moveCenter(owner->frameGeometry().center());
            move(r.topLeft());
        }
    }
    show();
    QEventLoop loop;
    QPointer<Form> self(this);
    m_modalLoop = &loop;
    if (isVisible()) loop.exec();
    if (self) {
        m_modalLoop = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!m_loaded) {
        event->accept();
        return;
    }
    if (Unload())
        event->accept();
    else
        event->ignore();
}

void Form::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (m_modalLoop && !event->spontaneous()) m_modalLoop->quit();
}

// ---- The loaded windows and their factories ---------------------------------------------------

QList<Form*> LoadedForms()
{
    QList<Form*> out;
    for (const QPointer<Form>& f : loadedList())
        if (f && f->isLoaded()) out << f.data();
    return out;
}

Form* LoadedForm(const QString& name)
{
    for (Form* f : LoadedForms())
        if (f->objectName() == name) return f;
    return nullptr;
}

void RegisterForm(const QString& name, FormFactory factory)
{
    factories().insert(name, std::move(factory));
}

bool IsFormRegistered(const QString& name)
{
    return factories().contains(name);
}

Form* GetForm(const QString& name)
{
    if (Form* f = LoadedForm(name)) return f;
    auto it = factories().constFind(name);
    if (it == factories().constEnd() || !*it) return nullptr;
    Form* f = (*it)();
    if (!f) return nullptr;
    f->Load();
    return f->isLoaded() ? f : nullptr;
}

void UnloadForm(const QString& name)
{
    if (Form* f = LoadedForm(name)) f->Unload();
}

void DestroyAllForms()
{
    const QList<QPointer<Form>> all = loadedList();
    loadedList().clear();
    for (const QPointer<Form>& f : all)
        delete f.data();
}

void EndProgram(int exitCode)
{
    if (const ProgramEnd end = ctx().programEnd) {
        end(exitCode);
        return;
    }
    QCoreApplication::exit(exitCode);
}

// ---- Switching and the window helpers -------------------------------------------------------

void SwitchForm(const QString& newForm, QWidget* oldForm)
{
    if (!IsFormRegistered(newForm) && !LoadedForm(newForm)) {
        ProgramMsgBox(QStringLiteral("Форма не найдена"), 0);
        return;
    }
    QPointer<QWidget> old(oldForm);
    if (old) {
        old->hide();
        QCoreApplication::processEvents();
    }
    Form* target = GetForm(newForm);
    if (target && newForm != QLatin1String("frmSpec")) target->show();
    if (old && old != target) {
        if (auto* f = qobject_cast<Form*>(old.data()))
            f->Unload();
        else
            old->close();
    }
}

QString FormCaption(const QString& caption)
{
    const Context& c = ctx();
    QString text = ProgramTitle() + QLatin1Char(' ') + caption +
                   QStringLiteral("   Пользователь: ") + c.UserName;
    if (c.IsAdmin) text += QStringLiteral(" [администратор]");
    return text;
}

QString CadMenuCaption()
{
    return ctx().AIAttached ? QStringLiteral("&Велто") : QString();
}

void SetCadMenusEnabled(QAction* mnuSpec, QAction* mnuSymbols, QAction* mnuRename, QAction* mnuFind,
                        QAction* mnuMisc)
{
    const bool attached = ctx().AIAttached;
    for (QAction* a : {mnuSpec, mnuSymbols, mnuFind})
        if (a) a->setEnabled(attached);
    for (QAction* a : {mnuRename, mnuMisc})
        if (a) a->setVisible(false);
}

QFont LayoutFont()
{
    QFont font = QApplication::font();
    for (const char* family : {"Liberation Sans", "Arimo", "Arial", "DejaVu Sans Condensed"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            font.setFamilies({QLatin1String(family)});
            break;
        }
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi =
        screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(8.0 * 96.0 / dpi);
    return font;
}

void UseLayoutLook()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<LayoutStyle*>(QApplication::style())) return;
    QApplication::setStyle(new LayoutStyle(QApplication::style()->name()));
    QApplication::setFont(LayoutFont());
}

int ComboTextWidth(const QWidget* combo)
{
    if (!combo) return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2; // the label keeps a pixel off each side of the field
}

void ShowAboutOver(QWidget* window, bool modal)
{
    Form* about = GetForm(QStringLiteral("frmAbout"));
    if (!about || !window) return;
    about->adjustSize();
    QRect place = about->frameGeometry();
    place.moveCenter(window->frameGeometry().center());
    about->move(place.topLeft());
    if (modal) {
        about->ShowModal();
        return;
    }
    // Modeless, it stays above the window it was opened from, as a window's own dialog does.
    about->winId();
    if (QWindow* below = window->window()->windowHandle())
        about->windowHandle()->setTransientParent(below);
    about->show();
    about->raise();
    about->activateWindow();
}

void DockBesideForm(QWidget* window)
{
    if (!window) return;
    if (window->objectName() == QLatin1String("frmTitle1") &&
        PixelsToTwips(window->frameGeometry().height()) > 1300)
        invokeByName(window, "mnuViewPanel_Click");
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect cad = screen->availableGeometry();
    const int margin = TwipsToPixels(100);
    const int left = cad.left() + cad.width() - window->frameGeometry().width() - margin;
    const int top = cad.top() + margin;
    window->move(left, top);
}

void ActivateCadWindow(QWidget* window, bool keepState, QString& dialogTitle, QString& dialogHandle,
                       QString& layout)
{
    dialogTitle.clear();
    layout.clear();
    if (!keepState) {
        if (onTopItem(window))
            invokeByName(window, "mnuViewWtop_Click");
        else
            SetFormTopMost(window, true);
    }
    QCoreApplication::processEvents();

    int left = 0, top = 0, width = 0, height = 0;
    WindowRectangle(window, left, top, width, height);

    FillWindowList();
    const QVector<QStringList> before = ctx().WindowList;
    const qsizetype lastBefore = before.isEmpty() ? -1 : before[0].size() - 1;

    // From here a failure ends the bracket's first half silently. The CAD application's main
    // window is not a window of this program: activating it and sending it key chords have
    // no meaning here.
    QCoreApplication::processEvents();
    // The layout is kept as its eight hexadecimal digits: a layout whose name holds letters
    // ("0000040C") is restored as it was, and the bracket goes on to take the window off the
    // top again.
    layout = KeyboardLayoutName();
    KeyboardEnglish();

    // The dialog handle is 0 unless a new window is found below.
    dialogHandle = QStringLiteral("0");
    FillWindowList();
    const QVector<QStringList>& after = ctx().WindowList;
    const qsizetype lastAfter = after.isEmpty() ? -1 : after[0].size() - 1;
    if (lastAfter == lastBefore + 1 && !before.isEmpty()) {
        for (qsizetype i = 1; i <= lastAfter; ++i) {
            const QString& title = after[0][i];
            bool known = false;
            for (qsizetype j = 1; j <= lastBefore; ++j)
                if (before[0][j] == title) known = true;
            if (known) continue;
            dialogTitle = title;
            dialogHandle = after[1][i];
            if (QWidget* dialog = wid::WindowByHandle(dialogHandle)) {
                const QRect r = dialog->frameGeometry();
                dialog->move(left + static_cast<int>((width - r.width()) * 0.5),
                             top + static_cast<int>((height - r.height()) * 0.5));
                dialog->update();
            }
            break;
        }
    }
    QCoreApplication::processEvents();
    activate(window);

    QAction* item = onTopItem(window);
    if (!item || !item->isChecked())
        SetFormTopMost(window, false);
    else
        invokeByName(window, "mnuViewWtop_Click");
    QCoreApplication::processEvents();
}

void ReturnFromCad(QWidget* window, bool keepState, const QString& dialogTitle,
                   const QString& dialogHandle, const QString& layout)
{
    QAction* item = onTopItem(window);
    if (item && item->isChecked()) {
        invokeByName(window, "mnuViewWtop_Click");
        QCoreApplication::processEvents();
    }
    QWidget* dialog = dialogHandle.toULongLong() > 0 ? wid::WindowByHandle(dialogHandle) : nullptr;
    if (!dialogTitle.isEmpty()) activate(dialog);
    if (dialog) dialog->close();
    RestoreKeyboardLayout(layout);
    activate(window);
    QCoreApplication::processEvents();
    if (!keepState) {
        invokeByName(window, "mnuViewWtop_Click");
        QCoreApplication::processEvents();
    }
}

} // namespace velto
