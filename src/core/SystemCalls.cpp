// The workstation calls the windows and start-up use: the single instance, fonts, file dialogs,
// registry values, combo fitting, window lists, user and computer names, the keyboard layout.

#include "core/SystemCalls.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "platform/runtime/FileDialogs.h"
#include "platform/runtime/MessageService.h"
#include "platform/system/Fonts.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/Workstation.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/Windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QWidget>
#include <algorithm>

namespace velto {

void WindowRectangle(const QWidget* window, int& left, int& top, int& width, int& height)
{
    // Width and height come from the rectangle itself, because QRect's right() and bottom() lie
    // one less than left plus width and top plus height.
    const QRect r = wid::WindowRect(window);
    left = r.left();
    top = r.top();
    width = r.width();
    height = r.height();
}

void WindowRectangle(const QString& handle, int& left, int& top, int& width, int& height)
{
    WindowRectangle(wid::WindowByHandle(handle), left, top, width, height);
}

bool SetFormTopMost(QWidget* window, bool on)
{
    return wid::SetStaysOnTop(window, on);
}

void KeyboardEnglish()
{
    ctx().keyboardLayout->activate(QStringLiteral("00000409"));
}

void KeyboardRussian()
{
    ctx().keyboardLayout->activate(QStringLiteral("00000419"));
}

void RestoreKeyboardLayout(const QString& layout)
{
    // Pads a short identifier with zeros on the left to the eight digits a layout name has: "419"
    // becomes "00000419". A text of eight or more characters passes unchanged.
    ctx().keyboardLayout->activate(layout.rightJustified(8, QLatin1Char('0')));
}

// Read this before KeyboardEnglish or KeyboardRussian when the user's layout is to be put back
// later through RestoreKeyboardLayout.
QString KeyboardLayoutName()
{
    return ctx().keyboardLayout->active();
}

// Takes the lock held in the context, the same object that ReleaseSingleInstance gives up. The
// refusal text is filled by the lock, not here.
bool AcquireSingleInstance(const QString& programName, QString* refusal)
{
    return ctx().instanceLock->acquire(programName, refusal);
}

void ReleaseSingleInstance()
{
    ctx().instanceLock->release();
}

std::optional<QString> ReadSetting(const QString& application, const QString& section,
                                   const QString& key)
{
    return ctx().settingsStore->read(application, section, key);
}

QString GetOpenFileName(const rt::OpenFileRequest& request)
{
    return ctx().fileDialogs->openFile(request);
}

QString GetSaveAsFilename(const QString& proposed, const QString& filter)
{
    return ctx().fileDialogs->saveAs(proposed, filter);
}

// Two results in one call: the computer name is returned, and the user name replaces whatever the
// parameter held.
QString ComputerAndUserName(QString& userName)
{
    userName = sys::UserName();
    return sys::ComputerName();
}

QString WindowsDirectory()
{
    return sys::WindowsFolder();
}

void AddFontAndNotify(const QString& fontFile)
{
    sys::RegisterFontFile(fontFile);
}

QString ProgIdServerPath(const QString& progId)
{
    return sys::RegisteredServerPath(progId);
}

// Asks for no error details and shows no message, so the caller decides what a missing result
// means. GetRegValue is the variant that reports errors and falls back to a default.
std::optional<QString> ReadRegValue(sys::RegRoot root, const QString& keyPath,
                                    const QString& valueName)
{
    return ctx().settingsStore->readRegistry(root, keyPath, valueName);
}

// A failed write has already been shown to the user as a warning when this returns false, so a
// caller need not report it again.
bool SetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                 const QString& text)
{
    sys::StoreError error;
    if (ctx().settingsStore->writeRegistry(root, keyPath, valueName, text, &error)) return true;
    ReportFailure(QStringLiteral("SetRegValue"), error.description, FailureBox::Warning);
    return false;
}

QString GetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                    const QString& defaultText)
{
    sys::StoreError error;
    const std::optional<QString> v =
        ctx().settingsStore->readRegistry(root, keyPath, valueName, &error);
    // A value that was read is returned even when its text is empty; the default does not replace
    // it.
    if (v) return *v;
    // No value with error number 0 counts as simply absent and gives the default silently. Any
    // other number is shown first, and the default is still returned.
    if (error.number != 0) {
        MsgBox(QStringLiteral("Ошибка: <") + QString::number(error.number) +
                   QStringLiteral("> - ") + error.description,
               rt::mb::Exclamation, QStringLiteral("Получение параметра"));
    }
    return defaultText;
}

QString WindowsVersionText()
{
    return sys::OsVersionText();
}

void FillWindowList()
{
    QVector<QStringList>& list = ctx().WindowList;
    // Two parallel lists, titles in 0 and handles in 1, where the same index means the same
    // window. Each starts with one empty text, which stays when no window qualifies, so index 0
    // can always be read.
    list = {QStringList{QString()}, QStringList{QString()}};
    for (const wid::TopLevelWindow& w : wid::TopLevelWindows()) {
        // Skips windows with a title of no or one character. As a stored title is therefore never
        // empty, the test below reliably tells whether the starting entry is still unused.
        if (w.title.size() <= 1) continue;
        // The first window overwrites the empty entry and later ones are appended: "Editor" and
        // "Mail" give two entries, not three. Both lists must change together or the indices drift
        // apart.
        if (list[0][0].isEmpty()) {
            list[0][0] = w.title;
            list[1][0] = w.handle;
        } else {
            list[0] << w.title;
            list[1] << w.handle;
        }
    }
}

QString ChooseModelFile(const QString& initialFolder)
{
    rt::OpenFileRequest request;
    request.title = QStringLiteral("Выбор новой модели для чертежа");
    // Without a given folder the dialog starts in the process's current directory.
    request.folder = initialFolder.isEmpty() ? QDir::currentPath() : initialFolder;
    request.filters = {
        {QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"), QStringLiteral("*.iam;*.ipt")},
        {QStringLiteral("Autodesk Inventor Assemblies (*.iam)"), QStringLiteral("*.iam")},
        {QStringLiteral("Autodesk Inventor Parts (*.ipt)"), QStringLiteral("*.ipt")},
    };
    request.selectedFilter = 0;
    return GetOpenFileName(request);
}

// Differs from ComboDropWidthFit2 only in the last flag handed to the fitting, as
// ComboListHeightFit does from ComboListHeightFit2.
void ComboDropWidthFit(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips)
{
    wid::FitDropWidth(window, combo, timer, widthTwips, true);
}

void ComboDropWidthFit2(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips)
{
    wid::FitDropWidth(window, combo, timer, widthTwips, false);
}

void ComboListHeightFit(QWidget* window, QComboBox* combo)
{
    wid::FitListHeight(window, combo, true);
}

void ComboListHeightFit2(QWidget* window, QComboBox* combo)
{
    // The combo's top is taken in the window's coordinates, so the frame that holds it
    // ("fraTitle1" in the title-block editor) is already counted, and a window without such
    // a frame needs nothing further.
    wid::FitListHeight(window, combo, false);
}

// Runs whatever function WaitCall currently holds; when that has been set to an empty function, it
// returns at once.
void Wait(int milliseconds)
{
    WaitFunction& wait = WaitCall();
    if (wait) wait(milliseconds);
}

// Returns a reference to the one stored function, so assigning to the result replaces the wait for
// every later call of Wait. The assignment is not synchronised between threads.
WaitFunction& WaitCall()
{
    static WaitFunction wait = [](int milliseconds) {
        // A negative time is raised to 0 and ends at once, because QDeadlineTimer takes -1 as a
        // deadline that never expires.
        const QDeadlineTimer deadline(std::max(0, milliseconds));
        while (!deadline.hasExpired()) {
            // Keeps the windows responding during the wait. Event handlers run inside it, so a
            // caller must expect that its windows or shared state have changed when Wait returns,
            // and a slow handler can stretch the wait beyond the time asked for.
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
            // Sleeps between rounds so the loop does not keep the processor busy, at most 10 ms
            // and no longer than what is left: with 3 ms to go it sleeps 3. The lower bound of 0
            // keeps a negative number from turning into a huge unsigned one.
            QThread::msleep(
                std::min<unsigned long>(10, std::max<qint64>(0, deadline.remainingTime())));
        }
    };
    return wait;
}

} // namespace velto
