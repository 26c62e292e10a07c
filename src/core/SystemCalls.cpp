#include "core/SystemCalls.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "platform/system/ComboFit.h"
#include "platform/system/FileDialog.h"
#include "platform/system/Fonts.h"
#include "platform/system/Windows.h"
#include "platform/system/Workstation.h"
#include "platform/widgets/MessageService.h"

#include <QComboBox>
#include <QDir>
#include <QWidget>

namespace velto {

void WindowRectangle(const QWidget* window, int& left, int& top, int& width, int& height)
{
    const QRect r = sys::WindowRect(window);
    left = r.left();
    top = r.top();
    width = r.width();
    height = r.height();
}

void WindowRectangle(const QString& handle, int& left, int& top, int& width, int& height)
{
    WindowRectangle(sys::WindowByHandle(handle), left, top, width, height);
}

bool SetFormTopMost(QWidget* window, bool on)
{
    return sys::SetStaysOnTop(window, on);
}

void KeyboardEnglish()
{
    sys::ActivateKeyboardLayout(QStringLiteral("00000409"));
}

void KeyboardRussian()
{
    sys::ActivateKeyboardLayout(QStringLiteral("00000419"));
}

void RestoreKeyboardLayout(const QString& layout)
{
    sys::ActivateKeyboardLayout(layout.rightJustified(8, QLatin1Char('0')));
}

QString KeyboardLayoutName()
{
    return sys::ActiveKeyboardLayout();
}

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

std::optional<QString> ReadRegValue(sys::RegRoot root, const QString& keyPath,
                                    const QString& valueName)
{
    return sys::readRegistry(root, keyPath, valueName);
}

bool SetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                 const QString& text)
{
    sys::StoreError error;
    if (sys::writeRegistry(root, keyPath, valueName, text, &error)) return true;
    ReportFailure(QStringLiteral("SetRegValue"), error.description, FailureBox::Warning);
    return false;
}

QString GetRegValue(sys::RegRoot root, const QString& keyPath, const QString& valueName,
                    const QString& defaultText)
{
    sys::StoreError error;
    const std::optional<QString> v = sys::readRegistry(root, keyPath, valueName, &error);
    if (v) return *v;
    if (error.number != 0) {
        wid::MsgBox(QStringLiteral("Ошибка: <") + QString::number(error.number) +
                        QStringLiteral("> - ") + error.description,
                    wid::mb::Exclamation, QStringLiteral("Получение параметра"));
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
    list = {QStringList{QString()}, QStringList{QString()}};
    for (const sys::TopLevelWindow& w : sys::TopLevelWindows()) {
        if (w.title.size() <= 1) continue;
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
    sys::OpenFileRequest request;
    request.title = QStringLiteral("Выбор новой модели для чертежа");
    request.folder = initialFolder.isEmpty() ? QDir::currentPath() : initialFolder;
    request.filters = {
        {QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"), QStringLiteral("*.iam;*.ipt")},
        {QStringLiteral("Autodesk Inventor Assemblies (*.iam)"), QStringLiteral("*.iam")},
        {QStringLiteral("Autodesk Inventor Parts (*.ipt)"), QStringLiteral("*.ipt")},
    };
    request.selectedFilter = 0;
    return sys::GetOpenFileName(request);
}

void ComboDropWidthFit(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips)
{
    sys::FitDropWidth(window, combo, timer, widthTwips, true);
}

void ComboDropWidthFit2(QWidget* window, QComboBox* combo, QTimer* timer, int widthTwips)
{
    sys::FitDropWidth(window, combo, timer, widthTwips, false);
}

void ComboListHeightFit(QWidget* window, QComboBox* combo)
{
    sys::FitListHeight(window, combo, true);
}

void ComboListHeightFit2(QWidget* window, QComboBox* combo)
{
    // The combo's top is taken in the window's coordinates, so the frame that holds it
    // ("fraTitle1" in the title-block editor) is already counted, and a window without such
    // a frame needs nothing further.
    sys::FitListHeight(window, combo, false);
}

} // namespace velto
