#pragma once

#include "core/Twips.h" // TwipsToPixels, which the windows of the forms use

#include <QFont>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QEventLoop;

namespace velto {

// A working window of the program. It is "loaded" from Load() until it is unloaded, whether
// it is shown or hidden: the loaded windows, in load order, are what keeps the program alive
// (the end watchdog counts them). Closing a window from its title bar unloads it; hiding it
// does not. The object is deleted after it is unloaded, so a later load makes a new one.
//
// Each window's objectName is its class name ("frmSpec"); the windows register a factory by
// that name (RegisterForm) so that core can load them without knowing their classes.
class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    bool isLoaded() const { return m_loaded; }
    // True while its unload handling runs.
    bool isUnloading() const { return m_unloading; }

    // Adds the window to the loaded windows and runs its load handling (once). A failure of
    // the load handling unloads the window again and passes the failure on; a close asked for
    // while it ran unloads the window once it has ended.
    void Load();
    // Runs the unload handling; true when the window is unloaded (the handling may refuse).
    // While the window's own code serves the event queue (a Work of it is alive) the unload
    // waits for that code's end and this gives false.
    bool Unload();

    // Held by the window's code while it lets events through (its load, a reading or a run
    // that keeps the window answering): a close asked for meanwhile, from the title bar or by
    // another window, is carried out when the last Work of the window ends, so that the window
    // is never unloaded and deleted under the code that runs in it.
    class Work {
    public:
        explicit Work(Form& form);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

    private:
        QPointer<Form> m_form;
    };
    // True while a Work of the window is alive.
    bool isWorking() const { return m_work > 0; }
    // Shows the window modal and returns when it is hidden or unloaded.
    void ShowModal();

protected:
    // Load handling: set up controls, caption and menus. Runs inside Load().
    virtual void Form_Load() {}
    // Unload handling: set cancel to keep the window loaded.
    virtual void Form_Unload(bool& cancel) { (void)cancel; }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QWidget* withLayoutLook(QWidget* parent);

    bool m_loaded = false;
    bool m_unloading = false;
    int m_work = 0;
    bool m_unloadWanted = false; // asked for while working
    QEventLoop* m_modalLoop = nullptr;
};

// The loaded windows, in load order.
QList<Form*> LoadedForms();
// The loaded window of that name, or null.
Form* LoadedForm(const QString& name);

// Window factories by name, filled by the program at start.
using FormFactory = std::function<Form*()>;

// The loaded windows, in load order, and the factories: state of the program's context.
struct FormRegistry {
    QList<QPointer<Form>> loaded;
    QHash<QString, FormFactory> factories;
};

void RegisterForm(const QString& name, FormFactory factory);
bool IsFormRegistered(const QString& name);
// The loaded window of that name, else a new one loaded now; null for an unknown name and for
// a window closed while it loaded.
Form* GetForm(const QString& name);
// Unloads the window of that name when it is loaded.
void UnloadForm(const QString& name);
// Deletes every window without its unload handling: the program's end.
void DestroyAllForms();

// The end of the program with an exit code: the context's program end (ctx().programEnd),
// which a test replaces to see it; without one it leaves the event loop.
void EndProgram(int exitCode);

// Switches from one working window to another: the old one is hidden, the new one loaded
// (the specification window shows itself) or shown, then the old one unloaded, so that a
// working window is loaded at every moment. An unknown new window gives "Форма не найдена".
void SwitchForm(const QString& newForm, QWidget* oldForm);

// "<program title> <caption>   Пользователь: <user>[ [администратор]]".
QString FormCaption(const QString& caption);
// "&Велто" while the CAD application is attached, else empty text.
QString CadMenuCaption();
// The CAD tool menu of a window: specification, symbols and find enabled while attached;
// view renaming and miscellaneous hidden. Null items are skipped.
void SetCadMenusEnabled(QAction* mnuSpec, QAction* mnuSymbols, QAction* mnuRename, QAction* mnuFind,
                        QAction* mnuMisc);

// Places the window inside the top-right corner of the CAD application's main window (the
// screen's work area: the CAD application runs maximised); its size stays. The title-block
// editor turns into its compact panel first when it is taller than 1300 twips.
void DockBesideForm(QWidget* window);

// Shows the About window over the given window, centred on it: modal, or, for a window that
// stays usable beside it, modeless.
void ShowAboutOver(QWidget* window, bool modal = true);

// Bracket of a long operation on the CAD application: the window goes on top, the layout is
// noted and set to US English, and a dialog that opened meanwhile is found and centred on the
// window. ReturnFromCad undoes it. The window's on-top item "mnuViewWtop" (a checkable
// QAction child) and its slot "mnuViewWtop_Click" are used by name when it has them.
void ActivateCadWindow(QWidget* window, bool keepState, QString& dialogTitle, QString& dialogHandle,
                       QString& layout);
void ReturnFromCad(QWidget* window, bool keepState, const QString& dialogTitle,
                   const QString& dialogHandle, const QString& layout);

// The windows are laid out in twips for an 8-point dialog font of the narrow classic widths at
// 96 dots per inch. LayoutFont is that font among the installed ones (a sans font with Arial's
// widths, else a condensed sans, else the desktop's own family), sized so that it keeps to the
// layout's 15 twips a pixel whatever the screen's logical resolution. UseLayoutLook gives the
// application that font and a drop-down button narrow enough to leave a list's text the width
// the layout gave it; the first window made applies it, once.
QFont LayoutFont();
void UseLayoutLook();
// Width in pixels that a drop-down list of the current look leaves its text.
int ComboTextWidth(const QWidget* combo);

} // namespace velto
