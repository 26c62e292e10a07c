#pragma once

// Document files: a part (.ipt), assembly (.iam) or drawing (.idw) is one UTF-8 JSON object
// (FORMAT.md). References to other documents are written relative to the referring file and
// held as absolute paths in memory. Every failure throws rt::Error naming the file.

#include "platform/cadmodel/Model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace cadm {

struct FileReader;

// Session and project files.
inline constexpr int kFormatVersion = 1;
// Document files: readers take every version from the oldest on, writers write the newest.
inline constexpr int kDocumentFormatVersion = 6;
// Files before this version numbered the vertical justification of the definitions' text
// boxes (title blocks, sketched symbols) with upper and lower the other way round.
inline constexpr int kJustificationFixedVersion = 6;
inline constexpr int kOldestDocumentFormatVersion = 1;
inline constexpr const char* kDocumentFormat = "velto-cad-document";
inline constexpr const char* kProjectFormat = "velto-cad-project";

// The document type an extension names (.ipt, .iam, .idw, case-insensitive); 0 for others.
int documentTypeOfPath(const QString& path);
QString extensionOfType(int type); // ".ipt", ".iam", ".idw"

// Reads one document; occurrences keep their referenced paths (absolute) without documents.
std::shared_ptr<Document> readDocument(const QString& path);
// The preview picture the document file keeps, as readDocument would give it; empty when the
// file keeps none or does not read as a document.
QByteArray readThumbnail(const QString& path);

// Writes a document atomically (temporary file, then rename) and clears its changed mark.
// Sets its full file name to the path.
void writeDocument(Document& doc, const QString& path);

// The JSON form against the folder of the file it lies in.
QJsonObject documentToJson(const Document& doc, const QString& folder);
std::shared_ptr<Document> documentFromJson(const QJsonObject& root, const QString& folder,
                                           const QString& fileForErrors);

// ---- References between documents ----------------------------------------------------------
// How deep documents may refer to one another below the one opened (sub-assemblies inside
// sub-assemblies, the documents a drawing shows, derived parts). Far beyond any real product;
// every walk over the structure (opening, masses, the bill of materials, the reading) goes
// down one level a step, so a deeper chain is refused on opening, naming the limit.
inline constexpr int kMaxReferenceDepth = 1000;

// A document's references are followed only below the referring file's folder and inside the
// project folders (the session's projects folder and the active project's workspace); a
// reference elsewhere stays unresolved like one to a missing file.

// The project folders of a session's file locations: the projects folder and the workspace of
// the active project file, those that are set (a project file that does not read adds none).
QStringList projectFolders(const QString& projectsFolder, const QString& activeProjectFile);
// Whether a file (absolute) lies below the referring file's folder or inside a project folder.
// Links are followed: what counts is where the file really is.
bool referenceInScope(const QString& referringFile, const QString& target,
                      const QStringList& projectFolders);
// Reads the document a reference names; null when the reference stays unresolved: the file is
// missing, lies out of scope, or is no document file (a folder, a device, a file of another
// kind). A document file that is damaged or of the wrong version is an error.
std::shared_ptr<Document> readReferencedDocument(const QString& referringFile,
                                                 const QString& target,
                                                 const QStringList& projectFolders);

// The references of one opening, followed with each path resolved once: the real place of a
// file or folder is looked up the first time it is asked for and kept for the scope's life (the
// files are taken to stay where they are while one opening reads them). Gives the answers of
// referenceInScope and readReferencedDocument above.
class ReferenceScope {
public:
    explicit ReferenceScope(QStringList projectFolders);
    ~ReferenceScope();
    // The canonical path (links followed); empty when nothing is there.
    const QString& canonical(const QString& path);
    bool inScope(const QString& referringFile, const QString& target);
    std::shared_ptr<Document> read(const QString& referringFile, const QString& target);
    // The document whose opening follows these references, named by the opening's errors.
    void setOpenedFile(const QString& file) { m_openedFile = file; }
    const QString& openedFile() const { return m_openedFile; }

private:
    // Whether a file lies in a folder, both by their real places.
    static bool inside(const QString& canonicalFile, const QString& canonicalFolder);

    QStringList m_projectFolders;
    QHash<QString, QString> m_canonical;
    // What the look at a file that is no link told, kept for its reading.
    struct FileStatus {
        bool regular = false;
        qint64 modifiedNs = 0;
        qint64 size = 0;
    };
    QHash<QString, FileStatus> m_status;
    QString m_referringFile, m_referringFolder; // the last one asked for; its folder's real place
    QStringList m_projectCanonicals;            // the real places of m_projectFolders
    QString m_openedFile;
    QByteArray m_buffer;                  // the bytes of the file read last, kept for the next
    std::unique_ptr<FileReader> m_reader; // the tree of its JSON and the texts files repeat
};

// Project files (.ipj): a name and the workspace folder relative to the project file.
struct ProjectFile {
    QString name;
    QString workspace; // absolute
};
ProjectFile readProject(const QString& path);
void writeProject(const ProjectFile& project, const QString& path);

// Reads a file whole and parses it as a JSON object; the error names the file.
QJsonObject readJsonObject(const QString& path);
// Atomic write of bytes.
void writeFileAtomic(const QString& path, const QByteArray& bytes);

// Path helpers: absolute from a reference relative to a folder (both separators accepted),
// and the relative form written into files.
QString resolvePath(const QString& folder, const QString& reference);
QString relativePath(const QString& folder, const QString& absolute);

} // namespace cadm
