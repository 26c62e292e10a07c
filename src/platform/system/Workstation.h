#pragma once

#include <QString>

namespace sys {

// The machine's name (host name) and the login of the user running the program.
QString ComputerName();
QString UserName();

// The operating system's version: name, major and minor version, build and service text,
// in the shape "<name> <major>.<minor> (build:<build> <service>)".
QString OsVersionText();

// No Windows folder and no component registrations exist here: both answer empty text,
// which callers take as "not installed" / "nothing registered".
QString WindowsFolder();
QString RegisteredServerPath(const QString& progId);

// Keyboard layouts are not switched from here: the desktop owns them. The calls keep their
// interface: the layout last asked for is remembered as given, eight hexadecimal digits
// ("00000419"), never read as a number. Activation reports success. The program's context
// holds the one layout of the program; it starts as US English.
class KeyboardLayout {
public:
    bool activate(const QString& layoutName)
    {
        m_active = layoutName;
        return true;
    }
    QString active() const { return m_active; }

private:
    QString m_active = QStringLiteral("00000409");
};

} // namespace sys
