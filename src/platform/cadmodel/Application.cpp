#include "platform/cadmodel/Application.h"

#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>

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

// The settings part of a session file that both the application and the windowless file
// server read.
struct SessionConfig {
    QString caption;
    int major = 14;
    std::vector<AddIn> addIns;
    QString allUsersBase, currentUserBase;
    FileLocations locations;
};

SessionConfig readConfig(const QJsonObject& root, const QString& file)
{
    SessionConfig c;
    c.caption = root.value(QLatin1String("caption")).toString(QStringLiteral("Autodesk Inventor"));
    c.major = root.value(QLatin1String("majorVersion")).toInt(14);
    for (const QJsonValue& v : root.value(QLatin1String("addIns")).toArray()) {
        QJsonObject o = v.toObject();
        AddIn a;
        a.name = o.value(QLatin1String("name")).toString();
        a.clientId = o.value(QLatin1String("clientId")).toString();
        a.activated = o.value(QLatin1String("activated")).toBool();
        c.addIns.push_back(a);
    }
    QJsonObject folders = root.value(QLatin1String("addInFolders")).toObject();
    c.allUsersBase = sessionAbs(file, folders.value(QLatin1String("allUsers")).toString());
    c.currentUserBase = sessionAbs(file, folders.value(QLatin1String("currentUser")).toString());
    if (c.allUsersBase.isEmpty()) c.allUsersBase = defaultInstallBase();
    if (c.currentUserBase.isEmpty()) c.currentUserBase = defaultUserBase();
    QJsonObject loc = root.value(QLatin1String("locations")).toObject();
    c.locations.projectsFolder = sessionAbs(file, loc.value(QLatin1String("projects")).toString());
    c.locations.templatesFolder =
        withSlash(sessionAbs(file, loc.value(QLatin1String("templates")).toString()));
    c.locations.activeProject =
        sessionAbs(file, loc.value(QLatin1String("activeProject")).toString());
    return c;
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

std::shared_ptr<Application> Session::Running()
{
    auto& app = m_running;
    const QString path = Application::sessionPath();
    if (!QFileInfo::exists(path)) {
        app.reset(); // the application has ended
        return nullptr;
    }
    if (app && app->sessionFile == path) return app;
    if (app) app->flush();
    app = Application::load(path);
    return app;
}

void Session::shutdown()
{
    auto& app = m_running;
    if (app && QFileInfo::exists(app->sessionFile)) app->flush();
    app.reset();
}

std::shared_ptr<Application> Application::load(const QString& sessionFile)
{
    const QString file = QFileInfo(sessionFile).absoluteFilePath();
    const QJsonObject root = checkedSession(file);
    auto app = std::make_shared<Application>();
    app->sessionFile = file;
    SessionConfig c = readConfig(root, file);
    app->caption = c.caption;
    app->softwareVersionMajor = c.major;
    app->addIns = c.addIns;
    app->allUsersAddInsBase = c.allUsersBase;
    app->currentUserAddInsBase = c.currentUserBase;
    app->fileLocations = c.locations;
    for (const QJsonValue& v : root.value(QLatin1String("commandLog")).toArray())
        app->commandLog << v.toString();
    for (const QJsonValue& v : root.value(QLatin1String("selection")).toArray()) {
        QJsonObject o = v.toObject();
        app->selection.push_back({o.value(QLatin1String("kind")).toString(),
                                  o.value(QLatin1String("sheet")).toInt(),
                                  o.value(QLatin1String("name")).toString()});
    }

    const QString activeRef =
        sessionAbs(file, root.value(QLatin1String("activeDocument")).toString());
    std::shared_ptr<Document>
        active; // opening a document activates it: the session's choice wins after
    for (const QJsonValue& v : root.value(QLatin1String("documents")).toArray()) {
        QJsonObject o = v.toObject();
        const QString path = sessionAbs(file, o.value(QLatin1String("file")).toString());
        std::shared_ptr<Document> doc;
        // A document that is gone or does not open leaves the others open; the caller says
        // which one it was.
        if (!QFileInfo::exists(path)) {
            app->openFailures
                << QStringLiteral("Файл \"%1\" не найден: документ сеанса не открыт").arg(path);
            continue;
        }
        try {
            if (o.value(QLatin1String("unsaved")).toBool()) {
                doc = readDocument(path);
                doc->fullFileName.clear();
                doc->fullDocumentName = o.value(QLatin1String("caption")).toString();
                doc->displayName = doc->fullDocumentName;
                app->m_documents.push_back(doc);
                app->resolveReferences(doc, path);
                ++app->m_newCount;
            } else {
                doc = app->Open(path, true);
            }
        } catch (const rt::Error& e) {
            if (doc) app->forget(doc);
            app->openFailures << e.description();
            continue;
        }
        const int sheet = o.value(QLatin1String("activeSheet")).toInt(0);
        if (doc->isDrawing() && sheet >= 1 && sheet <= int(doc->sheets.size()))
            doc->activeSheet = sheet - 1;
        if (path == activeRef) active = doc;
    }
    if (active) app->m_active = active;
    if (!app->m_active) {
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
    QString key =
        QDir::cleanPath(QString(fullFileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return m_byPath.value(key);
}

std::shared_ptr<Document> Application::loadReference(const QString& referringFile,
                                                     const QString& path)
{
    // Only what lies beside the referring file or in the project folders, and is a document
    // file, is read; everything else stays an unresolved component under its own name.
    const QStringList folders =
        projectFolders(fileLocations.projectsFolder, fileLocations.activeProject);
    if (!referenceInScope(referringFile, path, folders)) return nullptr;
    if (auto d = m_byPath.value(path)) return d;
    std::shared_ptr<Document> doc = readReferencedDocument(referringFile, path, folders);
    if (!doc) return nullptr;
    if (auto d = m_byPath.value(doc->fullFileName)) return d;
    doc->visible = false;
    m_documents.push_back(doc);
    m_byPath.insert(doc->fullFileName, doc);
    try {
        resolveReferences(doc, doc->fullFileName);
    } catch (const rt::Error&) {
        forget(doc);
        throw;
    }
    return doc;
}

void Application::forget(const std::shared_ptr<Document>& doc)
{
    std::erase(m_documents, doc);
    if (m_byPath.value(doc->fullFileName) == doc) m_byPath.remove(doc->fullFileName);
}

void Application::resolveReferences(const std::shared_ptr<Document>& doc,
                                    const QString& referringFile)
{
    if (doc->componentDefinition) {
        for (const auto& o : doc->componentDefinition->occurrences)
            if (!o->isVirtual() && !o->document)
                o->document = loadReference(referringFile, o->referencedFile);
        for (const QString& file : doc->componentDefinition->derivedComponentFiles())
            loadReference(referringFile, file);
    }
    for (const auto& s : doc->sheets)
        for (const auto& v : s->drawingViews)
            if (!v->referencedFile.isEmpty()) loadReference(referringFile, v->referencedFile);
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
            doc->sheets.push_back(sheet);
        }
    }
    ++m_newCount;
    QString base = type == kDrawingDocumentObject    ? QStringLiteral("Чертеж")
                   : type == kAssemblyDocumentObject ? QStringLiteral("Сборка")
                                                     : QStringLiteral("Деталь");
    doc->fullFileName.clear();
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
    std::erase(m_documents, doc);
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
}

void Application::SaveAs(Document& doc, const QString& path)
{
    const QString old = doc.fullFileName;
    writeDocument(doc, path);
    if (!old.isEmpty()) m_byPath.remove(old);
    for (const auto& d : m_documents)
        if (d.get() == &doc) m_byPath.insert(doc.fullFileName, d);
    m_sessionDirty = true;
}

void Application::flush()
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
                writeDocument(*d, keep);
                d->fullFileName.clear();
                d->fullDocumentName = caption;
                d->displayName = caption;
            }
        } catch (const rt::Error& e) {
            failures << e.description();
        }
    }
    saveSession();
    if (!failures.isEmpty()) throw rt::Error(failures.join(QLatin1Char('\n')));
}

QHash<const Document*, QString> Application::unsavedFiles() const
{
    QHash<const Document*, QString> out;
    QSet<QString> taken;
    const QString folder = unsavedFolder(sessionFile) + QLatin1Char('/');
    for (const auto& d : m_documents) {
        if (!d->fullFileName.isEmpty() || !d->visible) continue;
        const QString base = unsavedFileName(d->fullDocumentName);
        QString name = base + extensionOfType(d->type);
        for (int n = 2; taken.contains(name.toLower()); ++n)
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
    root.insert(QStringLiteral("documents"), docs);
    if (!activeRef.isEmpty()) root.insert(QStringLiteral("activeDocument"), activeRef);
    QJsonArray sel;
    for (const SelectedObject& s : selection)
        sel.append(QJsonObject{{QStringLiteral("kind"), s.kind},
                               {QStringLiteral("sheet"), s.sheet},
                               {QStringLiteral("name"), s.name}});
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

DocumentServer::DocumentServer()
{
    const QString file = Application::sessionPath();
    SessionConfig c;
    if (QFileInfo::exists(file)) {
        try {
            c = readConfig(checkedSession(file), file);
        } catch (const rt::Error&) {
            c = SessionConfig{};
        }
    }
    m_locations = c.locations;
    m_addIns = c.addIns;
    m_install = c.allUsersBase.isEmpty() ? defaultInstallBase() : c.allUsersBase;
}

std::shared_ptr<Document> DocumentServer::Open(const QString& path) const
{
    try {
        return readDocument(path);
    } catch (const rt::Error&) {
        return nullptr;
    }
}

QByteArray DocumentServer::Thumbnail(const QString& path) const
{
    auto doc = Open(path);
    return doc ? doc->thumbnail : QByteArray();
}

} // namespace cadm
