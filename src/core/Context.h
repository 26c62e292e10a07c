#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The program-wide objects and values, and the one composition root of the program's
// services. The program's entry installs one context for its run; the test main gives every
// test a fresh one; a tool installs its own. Each subsystem owns the fields it names; the
// objects are forward-declared here so that core does not depend on the subsystems above it.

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
class Session;
} // namespace cadm
namespace sys {
class Shell;
class Printers;
class SettingsStore;
class SingleInstance;
class KeyboardLayout;
} // namespace sys
namespace wb {
class Application;
} // namespace wb
namespace rt {
class MessageService;
class FileDialogs;
} // namespace rt

namespace velto {

struct Settings;
struct ExecOptions;
struct FormRegistry;
class ExecutionsTable;

// The end of the program with an exit code. Empty: it leaves the event loop.
using ProgramEnd = std::function<void(int exitCode)>;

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
    // The title-block editor was opened while the specification window was open and works
    // for the specification; set by the editor when it loads.
    bool OpenedFromSpec = false;

    // Standard prefixes: the built-in list and the entries of it the setting "Standards"
    // names, in built-in order (LoadStandardPrefixes).
    QStringList StandardPrefixes;
    QStringList SelectedStandardPrefixes;

    QString CommandLine; // the command line as one text

    bool StopFlag = false;           // set by Stop; polled by long loops
    QString TitleBlockName;          // title-block definition name of the active sheet as last read
    bool ActiveDocIsDrawing = false; // the active CAD document was a drawing when last looked at
    bool ActiveIsAssembly = false;   // ... an assembly
    bool ActiveIsPart = false;       // ... a part (set when the title-block editor loads)
    bool ModelIsPart = false;        // the model behind the active document is a part
    bool ModelIsAssembly = false;    // ... an assembly (both set when the title-block editor loads)
    bool DialogClosed =
        false; // a modal dialog has just closed; the next activation skips its refresh

    // Top-level windows: row 0 titles, row 1 handles as decimal text, one column a window.
    QVector<QStringList> WindowList;

    std::unique_ptr<Settings> settings; // the start-up settings, one global a key

    // The specification builder's tables (specification/): the executions of the assembly (made
    // with one empty execution on first use, TheExecutions); the document kinds and the first uses
    // of stored documents as the specification window's load read them from the database, one
    // QStringList a row; the item-number lock of the window; whether the specification has
    // variable data of executions.
    std::shared_ptr<ExecutionsTable> Executions;
    QVector<QStringList> DocTypesTable;
    QVector<QStringList> PrimaryUsedTable;
    bool ItemsLocked = false;
    bool SpecVarData = false;
    // The output options of the execute dialog (the table's defaults until the dialog first
    // reads them): NaimToPartNumber is off when the program starts and changed only by the
    // execute dialog and the specification window's check box.
    std::unique_ptr<ExecOptions> execOptions;
    // The section the sections dialog opens on ("Документация", "Комплекты", "Примечание").
    QString SectionToOpen;

    // The spreadsheet application of this run, once started (attaching finds it; its Quit
    // drops it), and how a saved workbook is printed: the file's path in, true when it went to
    // the printer, else false with the reason. Empty: printing through LibreOffice.
    std::shared_ptr<wb::Application> SpreadsheetApp;
    std::function<bool(const QString& file, QString& reason)> printWorkbookFile;

    // The replaceable services, each the production one by default. A test or a headless run
    // puts its own in place with a Replacement for the time it needs it.
    std::shared_ptr<rt::MessageService> messages; // every message box and question
    std::shared_ptr<rt::FileDialogs> fileDialogs; // open-file and save-as dialogs
    std::shared_ptr<sys::Shell> shell;            // opening files and addresses
    std::shared_ptr<sys::Printers> printers;      // the workstation's printers
    std::shared_ptr<sys::SettingsStore> settingsStore;
    std::shared_ptr<cadm::Session> cadSession; // the running CAD application
    ProgramEnd programEnd;
    // The files this run has said it could not write, each by its message's first line.
    QSet<QString> notWrittenShown;
    // Today's date as the title-block editor's date fields take it; empty: the system clock.
    std::function<QDate()> today;

    // The program's own state that lives as long as the program.
    std::unique_ptr<FormRegistry> forms; // the loaded windows and their factories
    std::unique_ptr<sys::SingleInstance> instanceLock;
    std::unique_ptr<sys::KeyboardLayout> keyboardLayout;
    std::uintptr_t lastFontHandle = 0; // the font handles handed out so far

    // The program's end for the CAD application: every changed document is written back (by
    // the session); each file that could not be written is said once, by file, and the others
    // are written all the same. Never throws.
    void endCadSession();
};

// The current context. Without an installed one it throws std::logic_error: every run
// (the program, a tool, a test) installs its context before it does anything.
Context& ctx();
// The current context, or null; for code that may run after its context has gone.
Context* currentContext() noexcept;

// Installs a fresh context for its lifetime and restores the previous one after. A scope
// opened inside another starts with fresh program state but keeps the services of the one
// around it, so that what a test put in place reaches the code it runs in a scope of its own.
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

// Puts a value (a service of the context, a responder) in place for its lifetime and the
// previous one back on destruction, also when a test leaves by an exception or a failed
// assertion.
template <class T> class Replacement {
public:
    Replacement(T& slot, std::type_identity_t<T> value)
        : m_slot(slot), m_previous(std::exchange(slot, std::move(value)))
    {
    }
    ~Replacement() { m_slot = std::move(m_previous); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

private:
    T& m_slot;
    T m_previous;
};

} // namespace velto
