// The running CAD application: its session file read and written, documents opened, added,
// activated, saved and closed, add-ins and commands.

#include "platform/cadmodel/Application.h"

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/JsonFields.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <future>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace cadm {

namespace {

// Where documents that were never saved live between runs, beside the session file.
QString unsavedFolder(const QString& sessionFile)
{
    return QFileInfo(sessionFile).absolutePath() + QStringLiteral("/unsaved");
}

// The file name a never-saved document is kept under: its caption without separators and
// "..", so that nothing lands outside the unsaved folder.
QString unsavedFileName(const QString& caption)
{
    QString name = caption;
    name.remove(QLatin1Char('/')).remove(QLatin1Char('\\')).remove(QChar(0));
    while (name.contains(QLatin1String("..")))
        name.remove(QLatin1String(".."));
    return name.trimmed().isEmpty() ? QStringLiteral("Документ") : name;
}

QString sessionRel(const QString& sessionFile, const QString& path)
{
    return path.isEmpty() ? QString() : relativePath(QFileInfo(sessionFile).absolutePath(), path);
}

QString sessionAbs(const QString& sessionFile, const QString& ref)
{
    return ref.isEmpty() ? QString() : resolvePath(QFileInfo(sessionFile).absolutePath(), ref);
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString defaultInstallBase()
{
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString base = all.isEmpty() ? QStringLiteral("/usr/share") : all.last();
    return base + QStringLiteral("/velto-cad");
}

QString defaultUserBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velto-cad");
}

// The highest major version a session may name (the CAD application's releases count up from 1).
constexpr int kMaxMajorVersion = 999;

// The settings part of a session file that both the application and the windowless file
// server read.
struct SessionConfig {
    QString caption;
    int major = 14;
    std::vector<AddIn> addIns;
    QString allUsersBase, currentUserBase;
    FileLocations locations;
};

// The session's fields are checked as the documents' are: a field of the wrong kind or out of
// its range refuses the session, naming the file and the field.
struct SessionFields : JsonFields {
    QString path(const QJsonObject& o, QLatin1String key) const
    {
        return sessionAbs(file, str(o, key));
    }
};

SessionConfig readConfig(const QJsonObject& root, const QString& file)
{
    const SessionFields r{{file}};
    SessionConfig c;
    const QJsonValue caption = root.value(QLatin1String("caption"));
    c.caption = r.absent(caption) ? QStringLiteral("Autodesk Inventor")
                                  : r.text(caption, QLatin1String("caption"));
    c.major = r.integer(root, QLatin1String("majorVersion"), 14, 1, kMaxMajorVersion);
    for (const QJsonValue& v : r.arr(root, QLatin1String("addIns"))) {
        const QJsonObject o = r.obj(v, QLatin1String("addIns"));
        AddIn a;
        a.name = r.str(o, QLatin1String("name"));
        a.clientId = r.str(o, QLatin1String("clientId"));
        a.activated = r.flag(o, QLatin1String("activated"), false);
        c.addIns.push_back(a);
    }
    const QJsonObject folders = r.object(root, QLatin1String("addInFolders"));
    c.allUsersBase = r.path(folders, QLatin1String("allUsers"));
    c.currentUserBase = r.path(folders, QLatin1String("currentUser"));
    if (c.allUsersBase.isEmpty()) c.allUsersBase = defaultInstallBase();
    if (c.currentUserBase.isEmpty()) c.currentUserBase = defaultUserBase();
    const QJsonObject loc = r.object(root, QLatin1String("locations"));
    c.locations.projectsFolder = r.path(loc, QLatin1String("projects"));
    c.locations.templatesFolder = withSlash(r.path(loc, QLatin1String("templates")));
    c.locations.activeProject = r.path(loc, QLatin1String("activeProject"));
    return c;
}

void applyConfig(Application& app, const SessionConfig& c)
{
    app.caption = c.caption;
    app.softwareVersionMajor = c.major;
    app.addIns = c.addIns;
    app.allUsersAddInsBase = c.allUsersBase;
    app.currentUserAddInsBase = c.currentUserBase;
    app.fileLocations = c.locations;
}

// One document the session lists.
struct ListedDocument {
    QString path;
    QJsonObject entry; // as the session lists it
    bool unsaved = false;
    QString caption;
    int activeSheet = 0; // 1-based; 0 none
};

std::vector<ListedDocument> listedDocuments(const QJsonObject& root, const QString& file)
{
    const SessionFields r{{file}};
    std::vector<ListedDocument> out;
    for (const QJsonValue& v : r.arr(root, QLatin1String("documents"))) {
        const QJsonObject o = r.obj(v, QLatin1String("documents"));
        ListedDocument d;
        d.path = r.path(o, QLatin1String("file"));
        if (d.path.isEmpty()) r.fail(QStringLiteral("в поле \"documents\" не указан файл"));
        d.entry = o;
        d.unsaved = r.flag(o, QLatin1String("unsaved"), false);
        d.caption = r.str(o, QLatin1String("caption"));
        d.activeSheet = r.integer(o, QLatin1String("activeSheet"), 0, 1, INT_MAX);
        out.push_back(d);
    }
    return out;
}

// Moves a session file that does not read out of the way, under a name of its own beside it;
// empty when it cannot be moved.
QString keepAside(const QString& file)
{
    QString aside = file + QStringLiteral(".refused");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = file + QStringLiteral(".refused-%1").arg(n);
    return QFile::rename(file, aside) ? aside : QString();
}

QJsonObject checkedSession(const QString& file)
{
    QJsonObject root = readJsonObject(file);
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kSessionFormat))
        throw rt::Error(QStringLiteral("Файл \"%1\": это не файл сеанса САПР").arg(file));
    if (root.value(QLatin1String("version")).toInt() != kFormatVersion)
        throw rt::Error(
            QStringLiteral("Файл \"%1\": версия формата сеанса не поддерживается (ожидается %2)")
                .arg(file)
                .arg(kFormatVersion));
    return root;
}

} // namespace

// ---- The running instance -------------------------------------------------------------------

QString Application::sessionPath()
{
    const QString env = qEnvironmentVariable("VELTO_CAD_SESSION");
    if (!env.isEmpty()) return QFileInfo(env).absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/cad-session.json");
}

namespace {

// The bytes of a path as text to show: what reads as UTF-8 as it reads, each other byte as \xHH.
QString shownPath(const QByteArray& raw)
{
    QString shown;
    for (qsizetype i = 0; i < raw.size();) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        const qsizetype length = lead < 0x80             ? 1
                                 : (lead & 0xE0) == 0xC0 ? 2
                                 : (lead & 0xF0) == 0xE0 ? 3
                                 : (lead & 0xF8) == 0xF0 ? 4
                                                         : 0;
        if (length > 0 && i + length <= raw.size()) {
            const QByteArray piece = raw.mid(i, length);
            const QString decoded = QString::fromUtf8(piece);
            if (decoded.toUtf8() == piece) {
                shown += decoded;
                i += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x") +
                 QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return shown;
}

} // namespace

QString Application::sessionPathFault()
{
    const QByteArray given = qgetenv("VELTO_CAD_SESSION");
    if (given.isEmpty()) return QString();
    QByteArray raw = given;
    if (!raw.startsWith('/')) {
        // relative to the working folder as the system names it, not as the text Qt made of it
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here)) raw = QByteArray(here) + '/' + raw;
    }
    if (QString::fromUtf8(raw).toUtf8() == raw) return QString();
    return QStringLiteral("Файл сеанса САПР «%1» недоступен: путь к нему не в кодировке UTF-8")
        .arg(shownPath(raw));
}

struct Session::Reading {
    QString path;
    QByteArray bytes; // the session file before it was read
    std::future<std::shared_ptr<Application>> app;

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

Session::Session() = default;
Session::~Session() = default;

void Session::Prefetch()
{
    m_reading.reset();
    const QString path = Application::sessionPath();
    QByteArray bytes = Reading::bytesOf(path);
    if (bytes.isEmpty()) return; // none, or none that reads: Running() finds out by itself
    m_reading.reset(new Reading{path, std::move(bytes), std::async(std::launch::async, [path] {
                                    return Application::load(path);
                                })});
}

std::shared_ptr<Application> Session::Running()
{
    auto& app = m_running;
    const QString path = Application::sessionPath();
    const std::unique_ptr<Reading> reading = std::move(m_reading);
    // Qt would look for a name with its unreadable bytes replaced, find none, and the
    // application would seem not to run at all.
    if (const QString fault = Application::sessionPathFault(); !fault.isEmpty()) {
        app.reset();
        throw rt::Error(fault);
    }
    if (!QFileInfo::exists(path)) {
        app.reset(); // the application has ended
        return nullptr;
    }
    if (app && app->sessionFile == path) return app;
    if (app) m_writeFailures << app->flush();
    try {
        const bool prefetched =
            reading && reading->path == path && reading->bytes == Reading::bytesOf(path);
        app = prefetched ? reading->app.get() : Application::load(path);
    } catch (const rt::Error& e) {
        // A session file that does not read is never rewritten with defaults: it is kept aside
        // for its user, the application goes on with an empty session and says so once.
        const QString aside = keepAside(path);
        if (aside.isEmpty()) throw;
        app = std::make_shared<Application>();
        app->sessionFile = path;
        applyConfig(*app, readConfig(QJsonObject(), path));
        try {
            app->saveSession();
        } catch (const rt::Error&) {
            QFile::rename(aside, path); // no new session: the old file stays where it was
            app.reset();
            throw e;
        }
        app->openFailures << QStringLiteral("%1\r\nСеанс САПР начат заново, прежний файл сеанса "
                                            "сохранён как \"%2\"")
                                 .arg(e.description(), aside);
    }
    return app;
}

QStringList Session::shutdown()
{
    m_reading.reset();
    auto& app = m_running;
    if (app && QFileInfo::exists(app->sessionFile)) m_writeFailures << app->flush();
    app.reset();
    return std::exchange(m_writeFailures, {});
}

std::shared_ptr<Application> Application::load(const QString& sessionFile)
{
    const QString file = QFileInfo(sessionFile).absoluteFilePath();
    const QJsonObject root = checkedSession(file);
    const SessionFields r{{file}};
    auto app = std::make_shared<Application>();
    app->sessionFile = file;
    applyConfig(*app, readConfig(root, file));
    app->commandLog = r.strings(root, QLatin1String("commandLog"));
    if (app->commandLog.size() > kCommandLogLength)
        app->commandLog.remove(0, app->commandLog.size() - kCommandLogLength);
    for (const QJsonValue& v : r.arr(root, QLatin1String("selection"))) {
        const QJsonObject o = r.obj(v, QLatin1String("selection"));
        app->selection.push_back(
            {r.str(o, QLatin1String("kind")), r.integer(o, QLatin1String("sheet"), 0, 0, INT_MAX),
             r.str(o, QLatin1String("name")), r.str(o, QLatin1String("view"))});
    }
    const QString activeRef = r.path(root, QLatin1String("activeDocument"));
    // Every field is read before the first document opens: a session refused for a field
    // leaves nothing half open.
    const std::vector<ListedDocument> listed = listedDocuments(root, file);

    std::shared_ptr<Document>
        active; // opening a document activates it: the session's choice wins after
    for (const ListedDocument& l : listed) {
        const QString& path = l.path;
        std::shared_ptr<Document> doc;
        // A document that is gone or does not open leaves the others open; the caller says
        // which one it was.
        if (!QFileInfo::exists(path)) {
            app->openFailures
                << QStringLiteral("Файл \"%1\" не найден: документ сеанса не открыт").arg(path);
            app->m_unopened.emplace_back(path, l.entry);
            continue;
        }
        try {
            if (l.unsaved) {
                doc = readDocument(path);
                doc->fullFileName.clear();
                doc->saveCount = 0; // kept for its user, never saved under a name of its own
                doc->fullDocumentName = l.caption;
                doc->displayName = doc->fullDocumentName;
                app->m_documents.push_back(doc);
                app->m_keptIn.insert(doc.get(), path);
                app->resolveReferences(doc, path);
                ++app->m_newCount;
            } else {
                doc = app->Open(path, true);
            }
        } catch (const rt::Error& e) {
            if (doc) app->forget(doc);
            app->openFailures << e.description();
            app->m_unopened.emplace_back(path, l.entry);
            continue;
        }
        if (doc->isDrawing() && l.activeSheet >= 1 && l.activeSheet <= int(doc->sheets.size()))
            doc->activeSheet = l.activeSheet - 1;
        if (path == activeRef) active = doc;
    }
    // The document the session names active is the one its commands act on: when it did not
    // open, no other of the session's documents takes its place (a command would change a
    // model its user did not choose); the application has no active document.
    if (active) {
        app->m_active = active;
    } else if (!activeRef.isEmpty()) {
        app->m_active.reset();
        app->m_activeUnopened = activeRef;
    }
    if (!app->m_active && activeRef.isEmpty()) {
        const auto visible = app->VisibleDocuments();
        if (!visible.empty()) app->m_active = visible.back();
    }
    app->m_sessionDirty = false;
    return app;
}

// ---- Documents ------------------------------------------------------------------------------

std::vector<std::shared_ptr<Document>> Application::VisibleDocuments() const
{
    std::vector<std::shared_ptr<Document>> out;
    for (const auto& d : m_documents)
        if (d->visible) out.push_back(d);
    return out;
}

void Application::Activate(const std::shared_ptr<Document>& doc)
{
    doc->visible = true;
    m_active = doc;
    m_sessionDirty = true;
}

std::shared_ptr<Document> Application::ItemByName(const QString& fullFileName) const
{
    // The keys are clean paths, and a clean path cleans to itself.
    if (auto d = m_byPath.value(fullFileName)) return d;
    QString key =
        QDir::cleanPath(QString(fullFileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return m_byPath.value(key);
}

std::shared_ptr<Document> Application::loadReference(ReferenceScope& scope,
                                                     const QString& referringFile,
                                                     const QString& path, int depth)
{
    // Only what lies beside the referring file or in the project folders, and is a document
    // file, is read; everything else stays an unresolved component under its own name.
    if (!scope.inScope(referringFile, path)) return nullptr;
    if (auto d = m_byPath.value(path)) return d;
    if (depth > kMaxReferenceDepth)
        throw rt::Error(QStringLiteral("Файл \"%1\": документы вложены глубже %2 уровней, "
                                       "документ \"%3\" не открыт")
                            .arg(scope.openedFile())
                            .arg(kMaxReferenceDepth)
                            .arg(path));
    std::shared_ptr<Document> doc = scope.read(referringFile, path);
    if (!doc) return nullptr;
    if (auto d = m_byPath.value(doc->fullFileName)) return d;
    doc->visible = false;
    m_documents.push_back(doc);
    m_byPath.insert(doc->fullFileName, doc);
    if (m_readInOpening)
        m_readInOpening->push_back(doc);
    else
        relinkViews(doc);
    try {
        resolveReferences(scope, doc, doc->fullFileName, depth);
    } catch (const rt::Error&) {
        forget(doc);
        throw;
    }
    return doc;
}

void Application::relinkViews(const std::shared_ptr<Document>& doc)
{
    relinkViews(std::vector<std::shared_ptr<Document>>{doc});
}

void Application::relinkViews(const std::vector<std::shared_ptr<Document>>& docs)
{
    // A look at every document for each one read made the opening of a large tree grow with
    // the square of its files; the documents read are distinct files, found by name here.
    if (docs.empty()) return;
    QHash<QString, const std::shared_ptr<Document>*> byFile;
    byFile.reserve(qsizetype(docs.size()));
    for (const auto& doc : docs)
        byFile.insert(doc->fullFileName, &doc);
    for (const auto& d : m_documents)
        for (const auto& s : d->sheets)
            for (const auto& v : s->drawingViews) {
                if (!v->document) continue;
                const auto read = byFile.constFind(v->referencedFile);
                if (read != byFile.cend() && v->document != **read) v->document = **read;
            }
}

void Application::forget(const std::shared_ptr<Document>& doc)
{
    std::erase(m_documents, doc);
    m_keptIn.remove(doc.get());
    if (m_byPath.value(doc->fullFileName) == doc) m_byPath.remove(doc->fullFileName);
}

void Application::resolveReferences(const std::shared_ptr<Document>& doc,
                                    const QString& referringFile)
{
    // One opening: its files are looked up once, whichever documents name them.
    ReferenceScope scope(projectFolders(fileLocations.projectsFolder, fileLocations.activeProject));
    scope.setOpenedFile(referringFile.isEmpty() ? doc->fullDocumentName : referringFile);
    std::vector<std::shared_ptr<Document>> read;
    std::vector<std::shared_ptr<Document>>* outer = std::exchange(m_readInOpening, &read);
    try {
        resolveReferences(scope, doc, referringFile, 0);
    } catch (...) {
        // What a failed opening read and keeps open shows in the views as well.
        m_readInOpening = outer;
        std::erase_if(read, [this](const std::shared_ptr<Document>& d) {
            return m_byPath.value(d->fullFileName) != d;
        });
        relinkViews(read);
        throw;
    }
    m_readInOpening = outer;
    relinkViews(read);
}

void Application::resolveReferences(ReferenceScope& scope, const std::shared_ptr<Document>& doc,
                                    const QString& referringFile, int depth)
{
    if (doc->componentDefinition) {
        for (const auto& o : doc->componentDefinition->occurrences)
            if (!o->isVirtual() && !o->document)
                o->document = loadReference(scope, referringFile, o->referencedFile, depth + 1);
        for (const QString& file : doc->componentDefinition->derivedComponentFiles())
            loadReference(scope, referringFile, file, depth + 1);
    }
    for (const auto& s : doc->sheets)
        for (const auto& v : s->drawingViews)
            if (!v->referencedFile.isEmpty() && !v->document)
                v->document = loadReference(scope, referringFile, v->referencedFile, depth + 1);
}

std::shared_ptr<Document> Application::Open(const QString& path, bool visible)
{
    const QString abs = QDir::cleanPath(
        QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath());
    std::shared_ptr<Document> doc = m_byPath.value(abs);
    if (!doc) {
        doc = readDocument(abs);
        doc->visible = visible;
        m_documents.push_back(doc);
        m_byPath.insert(doc->fullFileName, doc);
        relinkViews(doc);
        try {
            resolveReferences(doc, abs);
        } catch (const rt::Error&) {
            forget(doc); // a document whose references refuse it is not open
            throw;
        }
    }
    if (visible && !doc->visible) doc->visible = true;
    if (visible) {
        m_active = doc;
        m_sessionDirty = true;
    }
    return doc;
}

std::shared_ptr<Document> Application::Add(int type, const QString& templateFile, bool visible)
{
    std::shared_ptr<Document> doc;
    if (!templateFile.isEmpty()) {
        doc = readDocument(templateFile);
        if (doc->type != type)
            throw rt::Error(
                QStringLiteral("Шаблон \"%1\" другого типа документа").arg(templateFile));
    } else {
        doc = Document::create(type);
        if (type == kDrawingDocumentObject) {
            auto sheet = std::make_shared<Sheet>();
            sheet->name = QStringLiteral("Лист");
            sheet->parent = doc;
            doc->sheets.push_back(sheet);
        }
    }
    ++m_newCount;
    QString base = type == kDrawingDocumentObject    ? QStringLiteral("Чертеж")
                   : type == kAssemblyDocumentObject ? QStringLiteral("Сборка")
                                                     : QStringLiteral("Деталь");
    doc->fullFileName.clear();
    doc->saveCount = 0;
    doc->fullDocumentName = base + QString::number(m_newCount);
    doc->displayName = doc->fullDocumentName;
    doc->visible = visible;
    doc->dirty = true;
    m_documents.push_back(doc);
    resolveReferences(doc, templateFile.isEmpty() ? QString()
                                                  : QFileInfo(templateFile).absoluteFilePath());
    if (visible) m_active = doc;
    m_sessionDirty = true;
    return doc;
}

void Application::Close(const std::shared_ptr<Document>& doc)
{
    // Each document is held once; the ones opened last are usually closed first.
    const auto held = std::find(m_documents.rbegin(), m_documents.rend(), doc);
    if (held != m_documents.rend()) m_documents.erase(std::next(held).base());
    m_keptIn.remove(doc.get());
    m_byPath.remove(doc->fullFileName);
    if (m_active == doc) {
        const auto visible = VisibleDocuments();
        m_active = visible.empty() ? nullptr : visible.back();
    }
    m_sessionDirty = true;
}

void Application::Save(Document& doc)
{
    if (doc.fullFileName.isEmpty())
        throw rt::Error(
            QStringLiteral("Документ \"%1\" ещё не сохранён в файл").arg(doc.fullDocumentName));
    writeDocument(doc, doc.fullFileName);
    ++doc.saveCount;
}

void Application::SaveAs(Document& doc, const QString& path)
{
    const QString old = doc.fullFileName;
    writeDocument(doc, path);
    ++doc.saveCount;
    if (!old.isEmpty()) m_byPath.remove(old);
    for (const auto& d : m_documents)
        if (d.get() == &doc) m_byPath.insert(doc.fullFileName, d);
    m_sessionDirty = true;
}

AddIn* Application::AddInById(const QString& clientId)
{
    for (AddIn& a : addIns)
        if (a.clientId.compare(clientId, Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

void Application::ExecuteCommand(const QString& name)
{
    if (commandLog.size() >= kCommandLogLength) commandLog.removeFirst();
    commandLog << name;
    m_sessionDirty = true;
    if (name == QLatin1String("AppRefreshCmd")) refreshReferences();
}

namespace {

// The references a document's file names in place of those the document in memory holds: the
// model of each view (by sheet and name) and the file of each component (by name), old to new.
QHash<QString, QString> movedReferences(const Document& held, const Document& onDisk)
{
    QHash<QString, QString> moved;
    const auto note = [&](const QString& from, const QString& to) {
        if (!from.isEmpty() && !to.isEmpty() && from != to && !moved.contains(from))
            moved.insert(from, to);
    };
    for (size_t n = 0; n < held.sheets.size() && n < onDisk.sheets.size(); ++n)
        for (const auto& v : held.sheets[n]->drawingViews)
            if (const auto there = onDisk.sheets[n]->ViewNamed(v->name))
                note(v->referencedFile, there->referencedFile);
    if (held.componentDefinition && onDisk.componentDefinition) {
        QHash<QString, QString> files;
        for (const auto& o : onDisk.componentDefinition->occurrences)
            if (!o->isVirtual()) files.insert(o->name, o->referencedFile);
        for (const auto& o : held.componentDefinition->occurrences)
            if (!o->isVirtual() && files.contains(o->name))
                note(o->referencedFile, files.value(o->name));
    }
    return moved;
}

} // namespace

void Application::refreshReferences()
{
    const std::vector<std::shared_ptr<Document>> open = m_documents; // readings add to the list
    for (const auto& doc : open) {
        if (doc->fullFileName.isEmpty() || !QFileInfo::exists(doc->fullFileName)) continue;
        std::shared_ptr<Document> onDisk;
        try {
            onDisk = readDocument(doc->fullFileName);
        } catch (const rt::Error&) {
            continue; // a file that does not read keeps what is shown
        }
        const QHash<QString, QString> moved = movedReferences(*doc, *onDisk);
        if (moved.isEmpty()) continue;
        // The file holds these references already: they alone make no change to write back.
        const bool dirty = doc->dirty;
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            doc->RedirectReferences(it.key(), it.value());
        doc->dirty = dirty;
        try {
            resolveReferences(doc, doc->fullFileName);
        } catch (const rt::Error& e) {
            openFailures << e.description();
        }
    }
}

QStringList Application::flush()
{
    // One document that cannot be written must not cost the others their changes.
    QStringList failures;
    const QHash<const Document*, QString> keeps = unsavedFiles();
    for (const auto& d : m_documents) {
        try {
            if (!d->fullFileName.isEmpty()) {
                if (d->dirty) writeDocument(*d, d->fullFileName);
            } else if (d->visible) {
                // A new document is kept for its user until it is saved under a name of its own.
                const QString keep = keeps.value(d.get());
                const QString caption = d->fullDocumentName;
                // A link planted under the kept name is replaced by the file (the writing never
                // goes through a link), so nothing lands outside the unsaved folder.
                writeDocument(*d, keep);
                m_keptIn.insert(d.get(), keep);
                d->fullFileName.clear();
                d->fullDocumentName = caption;
                d->displayName = caption;
            }
        } catch (const rt::Error& e) {
            failures << e.description();
        }
    }
    try {
        saveSession();
    } catch (const rt::Error& e) {
        failures << e.description();
    }
    return failures;
}

QHash<const Document*, QString> Application::unsavedFiles() const
{
    QHash<const Document*, QString> out;
    QSet<QString> taken;
    const QString folder = unsavedFolder(sessionFile) + QLatin1Char('/');
    for (const auto& d : m_documents) {
        if (!d->fullFileName.isEmpty() || !d->visible) continue;
        const QString base = unsavedFileName(d->fullDocumentName);
        const QString own = m_keptIn.value(d.get());
        // A file there that is not this document's own belongs to another (one the session
        // could not open, say) and is never written over.
        auto isTaken = [&](const QString& name) {
            return taken.contains(name.toLower()) ||
                   (folder + name != own && QFileInfo::exists(folder + name));
        };
        QString name = base + extensionOfType(d->type);
        for (int n = 2; isTaken(name); ++n)
            name = base + QStringLiteral(" (%1)").arg(n) + extensionOfType(d->type);
        taken.insert(name.toLower());
        out.insert(d.get(), folder + name);
    }
    return out;
}

void Application::saveSession()
{
    if (sessionFile.isEmpty()) return;
    QJsonObject root{{QStringLiteral("format"), QLatin1String(kSessionFormat)},
                     {QStringLiteral("version"), kFormatVersion},
                     {QStringLiteral("caption"), caption},
                     {QStringLiteral("majorVersion"), softwareVersionMajor}};
    QJsonArray docs;
    QString activeRef;
    const QHash<const Document*, QString> keeps = unsavedFiles();
    for (const auto& d : m_documents) {
        if (!d->visible) continue;
        QJsonObject o;
        QString path = d->fullFileName;
        if (path.isEmpty()) {
            path = keeps.value(d.get());
            o.insert(QStringLiteral("unsaved"), true);
            o.insert(QStringLiteral("caption"), d->fullDocumentName);
        }
        o.insert(QStringLiteral("file"), sessionRel(sessionFile, path));
        if (d->isDrawing()) o.insert(QStringLiteral("activeSheet"), d->activeSheet + 1);
        docs.append(o);
        if (d == m_active) activeRef = sessionRel(sessionFile, path);
    }
    for (const auto& [path, entry] : m_unopened) {
        if (const auto d = ItemByName(path); d && d->visible) continue; // opened since
        QJsonObject o = entry;
        o.insert(QStringLiteral("file"), sessionRel(sessionFile, path));
        docs.append(o);
    }
    if (!m_active && !m_activeUnopened.isEmpty() && !ItemByName(m_activeUnopened))
        activeRef = sessionRel(sessionFile, m_activeUnopened);
    root.insert(QStringLiteral("documents"), docs);
    if (!activeRef.isEmpty()) root.insert(QStringLiteral("activeDocument"), activeRef);
    QJsonArray sel;
    for (const SelectedObject& s : selection) {
        QJsonObject so{{QStringLiteral("kind"), s.kind},
                       {QStringLiteral("sheet"), s.sheet},
                       {QStringLiteral("name"), s.name}};
        if (!s.view.isEmpty()) so.insert(QStringLiteral("view"), s.view);
        sel.append(so);
    }
    root.insert(QStringLiteral("selection"), sel);
    QJsonArray adds;
    for (const AddIn& a : addIns)
        adds.append(QJsonObject{{QStringLiteral("name"), a.name},
                                {QStringLiteral("clientId"), a.clientId},
                                {QStringLiteral("activated"), a.activated}});
    root.insert(QStringLiteral("addIns"), adds);
    root.insert(
        QStringLiteral("addInFolders"),
        QJsonObject{
            {QStringLiteral("allUsers"), sessionRel(sessionFile, allUsersAddInsBase)},
            {QStringLiteral("currentUser"), sessionRel(sessionFile, currentUserAddInsBase)}});
    root.insert(
        QStringLiteral("locations"),
        QJsonObject{
            {QStringLiteral("projects"), sessionRel(sessionFile, fileLocations.projectsFolder)},
            {QStringLiteral("templates"), sessionRel(sessionFile, fileLocations.templatesFolder)},
            {QStringLiteral("activeProject"),
             sessionRel(sessionFile, fileLocations.activeProject)}});
    root.insert(QStringLiteral("commandLog"), QJsonArray::fromStringList(commandLog));
    writeFileAtomic(sessionFile, QJsonDocument(root).toJson(QJsonDocument::Indented));
    m_sessionDirty = false;
}

// ---- The windowless file server -------------------------------------------------------------

DocumentServer::Settings& DocumentServer::settings() const
{
    if (m_settings) return *m_settings;
    const QString file = Application::sessionPath();
    SessionConfig c;
    if (QFileInfo::exists(file)) {
        try {
            c = readConfig(checkedSession(file), file);
        } catch (const rt::Error&) {
            c = SessionConfig{};
        }
    }
    return m_settings.emplace(Settings{
        c.locations, c.addIns, c.allUsersBase.isEmpty() ? defaultInstallBase() : c.allUsersBase});
}

std::shared_ptr<Document> DocumentServer::Open(const QString& path) const
{
    try {
        return readDocument(path);
    } catch (const rt::Error&) {
        return nullptr;
    }
}

void DocumentServer::Save(Document& doc) const
{
    if (doc.fullFileName.isEmpty())
        throw rt::Error(
            QStringLiteral("Документ \"%1\" ещё не сохранён в файл").arg(doc.fullDocumentName));
    writeDocument(doc, doc.fullFileName);
    ++doc.saveCount;
}

QByteArray DocumentServer::Thumbnail(const QString& path) const
{
    return readThumbnail(path);
}

} // namespace cadm
