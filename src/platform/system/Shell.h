#pragma once

#include <QString>
#include <functional>

namespace sys {

// Opens files and addresses with the desktop's openers, one service the program's context
// holds. Each call answers false when no opener could be started.
class Shell {
public:
    virtual ~Shell() = default;
    // A file with the desktop's opener for its kind (the user manual, a PDF).
    virtual bool openFile(const QString& path) = 0;
    // The same, false with the reason when the file could not be opened (an opener that
    // starts and then fails says so only by its exit code).
    virtual bool openFileChecked(const QString& path, QString& reason);
    // A web address with the desktop's handler for addresses.
    virtual bool openAddress(const QString& address) = 0;
    // Starts a program file by its path, without a shell and without waiting for it; its
    // working folder is the program's folder.
    virtual bool startProgram(const QString& path);
};

class DesktopShell : public Shell {
public:
    bool openFile(const QString& path) override;
    // Through xdg-open, waiting a few seconds for its answer: an opener still running then
    // holds the opened program and counts as opened.
    bool openFileChecked(const QString& path, QString& reason) override;
    bool openAddress(const QString& address) override;
};

// Why the desktop's opener did not open a file, by the code it ended with, as the user is
// told it.
QString OpenerFailureText(int exitCode);

// A test sees what would be opened: one opener gets both files and addresses.
using ShellOpener = std::function<bool(const QString& pathOrAddress)>;
class AnsweringShell : public Shell {
public:
    explicit AnsweringShell(ShellOpener opener) : m_opener(std::move(opener)) {}
    bool openFile(const QString& path) override { return m_opener(path); }
    bool openAddress(const QString& address) override { return m_opener(address); }
    bool startProgram(const QString& path) override { return m_opener(path); }

private:
    ShellOpener m_opener;
};

} // namespace sys
