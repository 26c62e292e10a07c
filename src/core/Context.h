#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

// The program-wide objects and values. Main creates one context; a test creates a fresh one
// with ContextScope. Each subsystem owns the fields it names; the objects are forward-declared
// here so that core does not depend on the subsystems above it.

class clsVelto;
class clsOccu;
class clsGorvix;
class clsSpecification;
class clsAttDoc;
class clsDesiDocDB;
class clsFunc;
class clsRefDes;
namespace cadm {
class Application;
}

namespace velto {

struct Settings;

struct Context {
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Shared objects, created by Main and start-up.
    std::shared_ptr<clsVelto> Velto;          // the CAD wrapper
    bool AIAttached = false;                  // the CAD wrapper is attached to the application
    std::shared_ptr<cadm::Application> AIApp; // the attached CAD application
    std::vector<std::shared_ptr<clsOccu>> OccuArray; // index 0 holds a record no sort moves
    std::shared_ptr<clsGorvix> Gorvix;
    std::shared_ptr<clsSpecification> Specification;
    std::shared_ptr<clsAttDoc> AttDoc; // attributes of the current document
    std::shared_ptr<clsDesiDocDB> DesiDocDB;
    std::shared_ptr<clsFunc> Func;
    std::shared_ptr<clsRefDes> RefDes; // created on first use

    // Identity of the program and of the workstation.
    QString AppTitle = QStringLiteral("Велто");
    int VersionMajor = 3;
    int VersionMinor = 7;
    int VersionRevision = 0;
    QString ProgramFolder; // where the executable and its files lie
    QString ExeName = QStringLiteral("Velto");
    QString DecimalSeparator = QStringLiteral(",");
    QString UserName;
    QString ComputerName;
    QStringList AdminList;
    QString DbFileName; // the database file found by the start-up's connection check
    QString DbFilePath;
    bool IsAdmin = false;

    // Standard prefixes: the built-in list and the entries of it the setting "Standards"
    // names, in built-in order (LoadStandardPrefixes).
    QStringList StandardPrefixes;
    QStringList SelectedStandardPrefixes;

    QString CommandLine; // the command line as one text

    bool StopFlag = false;  // set by Stop; polled by long loops
    QString TitleBlockName; // title-block definition name of the active sheet as last read
    bool DialogClosed =
        false; // a modal dialog has just closed; the next activation skips its refresh

    // Top-level windows: row 0 titles, row 1 handles as decimal text, one column a window.
    QVector<QStringList> WindowList;

    std::unique_ptr<Settings> settings; // the start-up settings, one global a key
};

// The current context. There is always one: a default one exists until Main or a test
// installs its own.
Context& ctx();

// Installs a fresh context for its lifetime and restores the previous one after.
class ContextScope {
public:
    ContextScope();
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    Context& context() { return *m_ctx; }

private:
    std::unique_ptr<Context> m_ctx;
    Context* m_previous;
};

} // namespace velto
