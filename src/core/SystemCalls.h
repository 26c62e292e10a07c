#pragma once

#include "platform/runtime/FileDialogs.h"
#include "platform/system/SettingsStore.h"

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QTimer;
class QWidget;

namespace velto {

// The workstation calls the program's windows and start-up use, each with the behaviour
// that has meaning on this desktop.

// The window's rectangle in pixels, frame included.
void WindowRectangle(const QWidget* window, int& left, int& top, int& width, int& height);
// The same for a window of the window list, by its handle text (zeros for an unknown one).
void WindowRectangle(const QString& handle, int& left, int& top, int& width, int& height);
// Keeps the window on top of the others (or not); true when it was done.
bool SetFormTopMost(QWidget* window, bool on);

// Keyboard layouts: the desktop switches layouts itself, so these only keep the layout text,
// eight hexadecimal digits ("00000409" US English, "00000419" Russian) taken verbatim.
void KeyboardEnglish();
void KeyboardRussian();
// The layout text left-padded with "0" to eight characters, then activated: "419" gives
// "00000419".
void RestoreKeyboardLayout(const QString& layout);
// The layout last activated, as eight hexadecimal digits.
QString KeyboardLayoutName();

// The program's one running instance (the context's lock): false when another running
// instance holds the lock of that program name, or, with the reason in `refusal`, when the
// lock cannot be taken safely. The program's end gives it back.
bool AcquireSingleInstance(const QString& programName, QString* refusal = nullptr);
void ReleaseSingleInstance();

// The settings store of the context: a stored text of an application's section, or nothing.
std::optional<QString> ReadSetting(const QString& application, const QString& section,
                                   const QString& key);

// The context's file dialogs: the open-file dialog (the chosen path or empty text) and the
// save-as dialog (the chosen path or "False").
QString GetOpenFileName(const rt::OpenFileRequest& request);
QString GetSaveAsFilename(const QString& proposed, const QString& filter);

// The computer's name; the user's login in `userName`.
QString ComputerAndUserName(QString& userName);

// No Windows folder here: empty text.
QString WindowsDirectory();

// Registers a font file for the program's windows (the desktop learns of it at once).
void AddFontAndNotify(const QString& fontFile);

// The file of a component's registered server: nothing is registered here, so empty text.
QString ProgIdServerPath(const QString& progId);

// A value of the store under a system-style key path; nothing when it is not there.
std::optional<QString> ReadRegValue(sys::RegRoot root, const QString& keyPath,
                                    const QString& valueName);
// Writes a text value; a failure is reported as "SetRegValue: <description>" and gives false.
bool SetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                 const QString& text);
// Reads a text value, or the default; a store that cannot be read is reported
// ("Ошибка: <n> - <description>", titled "Получение параметра") and gives the default.
QString GetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                    const QString& defaultText);

// The operating system's name and version.
QString WindowsVersionText();

// Refills the window list (ctx().WindowList: row 0 titles, row 1 handles) with this program's
// titled top-level windows; column 0 stays empty when none has a title.
void FillWindowList();

// The open-file dialog for a new model of a drawing view: .iam and .ipt files, opening in
// the given folder (the current folder when empty). The chosen path, or empty text.
QString ChooseModelFile(const QString& initialFolder);

// Drop-down width of an image combo (ComboDropWidthFit) and of a plain combo box
// (ComboDropWidthFit2): fits the widest item, or takes the given width in twips; then arms
// the window's timer (30 ms) that fits the height.
void ComboDropWidthFit(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips);
void ComboDropWidthFit2(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips);

// Drop-down height of an image combo (from 10 items) and of a plain combo box (from 9 items),
// limited by the screen below the combo.
void ComboListHeightFit(QWidget* window, QComboBox* combo);
void ComboListHeightFit2(QWidget* window, QComboBox* combo);

// Waits the given milliseconds with the window's events served: the pause between the steps of
// a small animation. The wait goes through the slot WaitCall(), which a test replaces (with
// velto::Replacement) to record the waits instead of sleeping.
void Wait(int milliseconds);
using WaitFunction = std::function<void(int milliseconds)>;
WaitFunction& WaitCall();

} // namespace velto
