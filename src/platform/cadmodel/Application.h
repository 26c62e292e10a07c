#pragma once

// The running CAD application: a session file (JSON, SESSION in FORMAT.md) holding the open
// documents, the active one with the active sheet of each drawing, the selection, the add-ins
// and their folders, the file locations, the caption, the major version and the command log.
// No session file: the application is not running.

#include "platform/cadmodel/Model.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace cadm {

class ReferenceScope;

inline constexpr const char* kSessionFormat = "velto-cad-session";

// The class id of the CAD application's PDF translator add-in.
inline constexpr const char* kPdfTranslatorClientId = "{0AC6FD96-2F4D-42CE-8BE0-8AEA580399E4}";

enum IOMechanismEnum : int {
    kFileBrowseIOMechanism = 13059,
};

// What a translator is handed: the options by name, the context of the translation and the
// medium it writes to.
using NameValueMap = QVariantMap;
struct TranslationContext {
    int Type = kFileBrowseIOMechanism;
};
struct DataMedium {
    QString FileName;
};

struct AddIn {
    QString name;
    QString clientId;
    bool activated = false;
    int activations = 0; // how often it was switched on and off in this run
    int deactivations = 0;
    void Activate()
    {
        activated = true;
        ++activations;
    }
    void Deactivate()
    {
        activated = false;
        ++deactivations;
    }

    // A translator add-in saves copies of documents in its own format: the PDF translator
    // (kPdfTranslatorClientId, letter case ignored) those of drawings. Other add-ins translate
    // nothing.
    bool isPdfTranslator() const;
    // True when it can save a copy of the document in the context (a drawing, through a file);
    // the options then hold its defaults: "All_Color_AS_Black" and "Remove_Line_Weights" false,
    // "Vector_Resolution" 400, "Sheet_Range" the active sheet (kPrintCurrentSheet).
    bool HasSaveCopyAsOptions(const Document& doc, const TranslationContext& context,
                              NameValueMap& options) const;
    // Writes the copy into the medium's file: the drawing's sheets (every sheet for
    // kPrintAllSheets, else the active one) as PDF pages of their true size at the vector
    // resolution (dots per inch), every colour black when "All_Color_AS_Black" is set. The file
    // is written beside its place and takes it only once complete, so a failure leaves an
    // earlier file as it was. Throws rt::Error for an add-in that is no translator, a document
    // that is no drawing or has no sheets, a resolution that is not positive, or a file that
    // cannot be written.
    void SaveCopyAs(const Document& doc, const TranslationContext& context,
                    const NameValueMap& options, const DataMedium& medium) const;
};

struct FileLocations {
    QString projectsFolder;  // absolute, may end with "/"
    QString templatesFolder; // absolute, ends with "/" when set
    QString activeProject;   // the active project file (.ipj), absolute
};

// One selected object of the active document, named as the document names it.
struct SelectedObject {
    QString kind;  // "view", "occurrence", "textBox", "sketch", ...
    int sheet = 0; // 1-based sheet of a drawing object, 0 otherwise
    QString name;
    QString view; // a sketch on a view: the view's name; empty otherwise
};

// What a selection entry of a drawing stands for: its object type (DrawingObjectTypeEnum, a
// dimension's own type, kDrawingViewObject, kGeneralNoteObject) and the object with the sheet
// and, for a view's label or sketch, the view that hold it. Type 0: the entry is empty (no
// kind) or names nothing the drawing holds.
//
// Kinds and names: "note", "balloon", "dimension", "sketchedSymbol", "partsList",
// "customTable", "holeTable", "revisionTable" by their 1-based number on the sheet;
// "view" and "viewLabel" by the view's name; "sketch" by its name, on the view named by `view`
// or else on the sheet; "titleBlock" the sheet's own. Sheet 0 is the active sheet.
struct SelectedItem {
    int Type = 0;
    std::shared_ptr<Sheet> sheet;
    std::shared_ptr<DrawingView> view;
    std::shared_ptr<Sketch> sketch;
    std::shared_ptr<DrawingNote> note;
    std::shared_ptr<Balloon> balloon;
    std::shared_ptr<Dimension> dimension;
    std::shared_ptr<TitleBlock> titleBlock;
    std::shared_ptr<SketchedSymbol> symbol;
    std::shared_ptr<PartsList> partsList;
    std::shared_ptr<CustomTable> customTable;
    std::shared_ptr<DrawingTable> table; // a hole or revision table

    bool empty() const { return Type == 0; }
    // A sketch's parent: kDrawingViewObject on a view, kSheetObject on the sheet; 0 otherwise.
    int ParentType() const;
};

SelectedItem ResolveSelected(const Document& drawing, const SelectedObject& entry);

class Application {
public:
    // VELTO_CAD_SESSION, else a fixed file in the user's application data folder.
    static QString sessionPath();
    // Why the session's path cannot name a file: its bytes (the variable's, and those of the
    // working folder it is relative to) are no UTF-8, the encoding the program takes every file
    // name in, so that no file under it can be opened. Empty when it can name one.
    static QString sessionPathFault();

    // Reads a session file (throws rt::Error naming it when it is malformed).
    static std::shared_ptr<Application> load(const QString& sessionFile);

    QString caption = QStringLiteral("Autodesk Inventor");
    int softwareVersionMajor = 14;
    QString sessionFile;

    std::vector<AddIn> addIns;
    // The add-in of that class id (letter case ignored); null when none is listed.
    AddIn* AddInById(const QString& clientId);
    QString allUsersAddInsBase; // the CAD system's folder; its "Addins" holds add-ins for all users
    QString currentUserAddInsBase; // the user's CAD folder; its "Addins" holds the user's add-ins
    FileLocations fileLocations;
    // Commands run through the command manager, in order: the last kCommandLogLength of them
    // (a long run of commands, one per object, would otherwise grow it without end).
    static constexpr qsizetype kCommandLogLength = 1000;
    QStringList commandLog;
    // Why documents the session lists did not open (gone, damaged, refused); the caller
    // reports them and clears the list.
    QStringList openFailures;
    std::vector<SelectedObject> selection;
    bool screenUpdating = true; // the application's one switch the wrapper makes sure is on
    int windowUpdateLocks = 0;  // redraw of the main window locked while > 0

    // ---- Documents ------------------------------------------------------------------------
    // Every document in memory: shown ones and those opened for reading or as references.
    const std::vector<std::shared_ptr<Document>>& Documents() const { return m_documents; }
    std::vector<std::shared_ptr<Document>> VisibleDocuments() const;
    std::shared_ptr<Document> ActiveDocument() const { return m_active; }
    void Activate(const std::shared_ptr<Document>& doc); // shows it and makes it active

    // Opens a file (or returns the document already in memory), loading what it refers to.
    std::shared_ptr<Document> Open(const QString& path, bool visible = true);
    // The document in memory with that full file name, or null.
    std::shared_ptr<Document> ItemByName(const QString& fullFileName) const;
    // A new document of a type: from a template file, or empty with one A3 sheet for a drawing.
    std::shared_ptr<Document> Add(int type, const QString& templateFile = QString(),
                                  bool visible = true);
    void Close(const std::shared_ptr<Document>& doc);

    void Save(Document& doc); // to its file; throws without one
    void SaveAs(Document& doc, const QString& path);

    // The command manager: runs (records) a command by name. "AppRefreshCmd" makes the open
    // documents take the references their files hold now: a model another program pointed a
    // drawing's views or an assembly's components at (the windowless file server) is shown
    // in place of the old one, and the program's end writes no old reference back.
    void ExecuteCommand(const QString& name);

    // Writes the changed documents (new ones into the session's own folder) and the session.
    // Each file that could not be written is left out and named once in the result
    // ("Файл … не записан: …"); the others are written all the same.
    QStringList flush();
    void saveSession();

private:
    void refreshReferences();
    // Loads what a document refers to; references are read against the file it came from.
    // `depth` counts the documents above this one on the way down from the one opened.
    void resolveReferences(const std::shared_ptr<Document>& doc, const QString& referringFile);
    void resolveReferences(ReferenceScope& scope, const std::shared_ptr<Document>& doc,
                           const QString& referringFile, int depth);
    std::shared_ptr<Document> loadReference(ReferenceScope& scope, const QString& referringFile,
                                            const QString& path, int depth);
    void forget(const std::shared_ptr<Document>& doc);
    // The views of the drawings in memory that show a document closed before show it again
    // once it is opened anew: one document, or every document one opening read (one look at
    // the views for all of them).
    void relinkViews(const std::shared_ptr<Document>& doc);
    void relinkViews(const std::vector<std::shared_ptr<Document>>& docs);
    // The files under the session's unsaved folder that the never-saved documents are kept in.
    QHash<const Document*, QString> unsavedFiles() const;

    std::vector<std::shared_ptr<Document>> m_documents;
    // The documents the opening under way has read, relinked when it ends.
    std::vector<std::shared_ptr<Document>>* m_readInOpening = nullptr;
    QHash<QString, std::shared_ptr<Document>> m_byPath;
    std::shared_ptr<Document> m_active;
    // The session's documents that did not open, as it listed them (by their paths, each with
    // its entry), and the one it named active when that did not open: the session is written
    // with them again, so that a run leaves it naming what it named, and the next run's command
    // finds the same document missing rather than another one active.
    std::vector<std::pair<QString, QJsonObject>> m_unopened;
    QString m_activeUnopened;
    // The file under the unsaved folder each never-saved document was read from or last kept in.
    QHash<const Document*, QString> m_keptIn;
    int m_newCount = 0;
    bool m_sessionDirty = false;
};

// The CAD session as the program sees it: the running application, held from the first
// time it is asked for until the session file goes or the program ends. The program's context
// holds one; the program's last objects hand their changes back to it before it is shut down.
class Session {
public:
    Session();
    ~Session(); // waits for a reading that Prefetch() started
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The running application: the session at Application::sessionPath(), or null when there
    // is none. Each call looks again; the same session file gives the same instance. A session
    // file that is refused is renamed aside (".refused") and an empty session takes its place;
    // its openFailures say so. A path that cannot name a file (sessionPathFault) throws
    // rt::Error saying so.
    std::shared_ptr<Application> Running();
    // Starts reading the session at Application::sessionPath() with its documents on a thread
    // of its own, so that the next Running() finds it read; that call takes the reading only
    // when the session file still holds what was read, and reads it again otherwise. Its
    // failures are Running()'s: nothing is written or renamed before it.
    void Prefetch();
    // Writes every changed document and the session of the running instance, then forgets it.
    // Gives the files that could not be written, each named once (also those of an earlier
    // instance written when its session file was replaced); it never throws for them.
    QStringList shutdown();

private:
    struct Reading;
    std::shared_ptr<Application> m_running;
    QStringList m_writeFailures;        // not yet handed out by shutdown()
    std::unique_ptr<Reading> m_reading; // started by Prefetch(), not yet taken
};

// The CAD vendor's windowless file server: opens files without the application, reads the
// configured file locations and add-ins from the session file when there is one, the first
// time they are asked for: most servers only open a file or read its picture.
class DocumentServer {
public:
    std::shared_ptr<Document> Open(const QString& path) const; // null when it does not open
    // Writes a document it opened into its own file and counts the save; throws rt::Error
    // (the count unchanged) when the file cannot be written, a read-only one among them.
    void Save(Document& doc) const;
    QByteArray Thumbnail(const QString& path) const; // PNG, empty when none
    FileLocations fileLocations() const { return settings().locations; }
    std::vector<AddIn>& addIns() { return settings().addIns; }
    QString installFolder() const { return settings().install; }
    void Close() {}

private:
    struct Settings {
        FileLocations locations;
        std::vector<AddIn> addIns;
        QString install;
    };
    Settings& settings() const;
    mutable std::optional<Settings> m_settings;
};

} // namespace cadm
