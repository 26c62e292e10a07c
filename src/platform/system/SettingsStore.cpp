// The per-user settings store: its files read only when they are regular files and kept while
// they stay as read, each section seen through a QSettings over a copy of its text, a write that
// changes its section alone and replaces the file at once, edits that write each file once, and
// the registry read.

#include "platform/system/SettingsStore.h"

#include "platform/runtime/SaveFile.h"
#include "platform/system/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys {

// (named, not anonymous: the store's own types below hold some of these)
namespace settingsfile {

constexpr int kNoAccess = 5;    // a file the user may not read
constexpr int kFileAccess = 75; // a file that is no regular file, does not read or is not written
constexpr int kDamaged = 1010;  // a section that does not read as INI

StoreError notAFile(const QString& file)
{
    return {kFileAccess, QStringLiteral("Файл настроек «%1» — не обычный файл (канал, устройство "
                                        "или папка): он не читается и не записывается")
                             .arg(file)};
}

StoreError notRead(const QString& file, const QString& why)
{
    return {kFileAccess, QStringLiteral("Файл настроек «%1» не читается: %2").arg(file, why)};
}

StoreError unreadable(const QString& file, int error)
{
    if (error == EACCES) return {kNoAccess, QStringLiteral("Нет доступа к файлу настроек ") + file};
    return notRead(file, rt::systemErrorText(error));
}

StoreError damaged(const QString& file)
{
    return {kDamaged, QStringLiteral("Файл настроек повреждён: ") + file};
}

StoreError notWritten(const QString& file, const QString& why)
{
    return {kFileAccess, QStringLiteral("Файл настроек «%1» не записан: %2").arg(file, why)};
}

void fill(StoreError* error, const StoreError& what)
{
    if (error) *error = what;
}

// QSettings takes "/" as a group separator; a key path of the registry style uses "\".
QString groupPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString rootName(RegRoot root)
{
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

QString registryKey(RegRoot root, const QString& keyPath, const QString& name)
{
    return rootName(root) + QLatin1Char('/') + groupPath(keyPath) + QLatin1Char('/') +
           (name.isEmpty() ? QStringLiteral("Default") : name);
}

// The section a key path lies in: its first part (none for a key of no group).
QString sectionOf(const QString& key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : key.left(slash);
}

// What a path holds, as its status tells (through a link): the file, its kind, size and times of
// change; `present` false where nothing is.
struct Identity {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0, changedNs = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& st)
{
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_mode,
            st.st_size,
            qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

Identity identityNow(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? identityOf(st) : Identity();
}

// A file of the store as it is now: its bytes when it is a regular file; nothing, and no
// refusal, when there is none (a link to nothing too); a refusal when it is no regular file or
// does not read. A pipe is never opened for reading alone, which would wait for a writer.
struct Content {
    Identity identity;
    QByteArray bytes;
    std::optional<StoreError> refused;
};

Content contentOf(const QString& file)
{
    Content c;
    const QByteArray native = QFile::encodeName(file);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) c.refused = unreadable(file, errno);
        return c;
    }
    c.identity = identityOf(st);
    if (!S_ISREG(st.st_mode)) {
        c.refused = notAFile(file);
        return c;
    }
    // Opened without waiting, and looked at again once open: what the path names may have
    // changed in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Content();
        c.refused = unreadable(file, errno);
        return c;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        c.refused = notAFile(file);
        return c;
    }
    c.identity = identityOf(st);
    // One byte over the size: a file that grew since is read on to its end.
    c.bytes = QByteArray(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    if (const int error = rt::readToEnd(fd, c.bytes)) c.refused = unreadable(file, error);
    ::close(fd);
    return c;
}

// The text after "=" of the key's line in the file, as written; nothing when no line holds it.
// QSettings reads an unquoted value with commas, as people write an INI file by hand, as a
// list ("2,5" as "2" and "5"): such a value is taken from its line instead. The key's first
// part is its section, the rest its name in the section ("\" for "/", as QSettings writes it).
std::optional<QString> writtenValue(const QString& file, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : key.left(slash);
    const QString name = slash < 0 ? key : key.mid(slash + 1).replace(u'/', u'\\');
    std::optional<QString> found;
    bool inSection = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection =
                line.endsWith(QLatin1Char(']')) &&
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0 || line.left(eq).trimmed() != name) continue;
        found = line.mid(eq + 1).trimmed();
    }
    return found;
}

// A write rewrites the whole section: the values written by hand with commas are kept as the
// texts they were, not turned into the lists QSettings read them as.
void keepWrittenTexts(QSettings& s)
{
    for (const QString& key : s.allKeys())
        if (s.value(key).typeId() == QMetaType::QStringList)
            if (const std::optional<QString> written = writtenValue(s.fileName(), key))
                s.setValue(key, *written);
}

// The folders of the sections' copies in the temporary folder, one a store, are named so.
const QString kCopiesPrefix = QStringLiteral("velto-settings-");
// The file of such a folder whose lock its store holds while it lives.
constexpr char kCopiesLock[] = "lock";

// Locks the copies' folder for its store: the lock file is made and locked under another name
// and only then takes its name, so that a folder whose lock file can be locked by another is
// one no store holds. The held descriptor, or -1 (and errno).
int lockCopies(const QString& folder)
{
    const QByteArray dir = QFile::encodeName(folder);
    const int fd = ::open((dir + "/lock.new").constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename((dir + "/lock.new").constData(), (dir + '/' + kCopiesLock).constData()) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// One section of a file as QSettings reads and writes it: its text copied into a file of the
// store's own, in a folder of its own, that a QSettings reads and writes.
class SectionView {
public:
    // `hidden`: the file has no part of the section, but a line of it that heads the section
    // lies within the line before: the section does not read, and a write would add a second.
    SectionView(const QString& copy, const QString& file, bool hidden)
        : m_file(file), m_settings(copy, QSettings::IniFormat), m_hidden(hidden)
    {
    }

    // A key written, or removed (no value).
    void change(const QString& key, const std::optional<QString>& value)
    {
        if (value)
            m_settings.setValue(key, *value);
        else
            m_settings.remove(key);
    }

    std::optional<QString> value(const QString& key, StoreError* error)
    {
        if (!readable()) {
            fill(error, damaged(m_file));
            return std::nullopt;
        }
        const QVariant v = m_settings.value(key);
        if (!v.isValid()) return std::nullopt;
        if (v.typeId() == QMetaType::QStringList) {
            if (std::optional<QString> written = writtenValue(m_settings.fileName(), key))
                return written;
            return v.toStringList().join(QLatin1Char(','));
        }
        return v.toString();
    }

    // Whether the section reads as INI (a header without its "]" does not, nor a hidden one):
    // one that does not is neither read nor written.
    bool readable() const { return !m_hidden && m_settings.status() == QSettings::NoError; }

    // The section as QSettings writes it with the changes made; nothing (and `error`) when it
    // cannot.
    std::optional<QByteArray> written(StoreError* error)
    {
        keepWrittenTexts(m_settings);
        m_settings.sync();
        if (!readable()) {
            fill(error, damaged(m_file));
            return std::nullopt;
        }
        QFile f(m_settings.fileName());
        if (!f.open(QIODevice::ReadOnly)) {
            fill(error, notWritten(m_file, f.errorString()));
            return std::nullopt;
        }
        return f.readAll();
    }

private:
    QString m_file; // the store's file the section is of
    QSettings m_settings;
    bool m_hidden;
};

} // namespace settingsfile

// What the store holds of one of its files: its content as read (or written last), its sections
// as read, the sections seen, and the changes an edit holds.
struct SettingsStore::Held {
    QString path;
    settingsfile::Content content;
    std::map<QString, std::vector<ini::Part>> parts; // of content.bytes, by section
    std::map<QString, std::unique_ptr<settingsfile::SectionView>> views; // by section
    struct Change {
        QString key;
        std::optional<QString> value; // nothing: removed
    };
    std::vector<Change> changes;                      // held by an edit, in order
    std::vector<QString> changedSections;             // the sections they change, in order
    std::unique_ptr<rt::FileReplacement> replacement; // begun by an edit's first change
    bool refusalTold = false;
    unsigned round = 0; // the batch that last looked at the file

    // Where the section lies in the content, found on the first look.
    const std::vector<ini::Part>& partsOf(const QString& section)
    {
        auto found = parts.find(section);
        if (found == parts.end())
            found = parts.emplace(section, ini::partsOf(content.bytes, section)).first;
        return found->second;
    }
};

struct SettingsStore::Files {
    std::unique_ptr<QTemporaryDir> copies; // the sections' copies; before what uses them
    int copiesLock = -1;                   // held while the copies are in use
    int copiesMade = 0;
    std::map<QString, std::unique_ptr<Held>> byPath;

    ~Files()
    {
        byPath.clear(); // the copies' QSettings first
        if (copiesLock >= 0) ::close(copiesLock);
    }

    // The section's view, made from the file's text on the first look; null (and `error`) when
    // its copy cannot be made.
    settingsfile::SectionView* view(Held& held, const QString& section, StoreError* error)
    {
        std::unique_ptr<settingsfile::SectionView>& v = held.views[section];
        if (v) return v.get();
        if (!copies) {
            copies = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') +
                                                     settingsfile::kCopiesPrefix +
                                                     QStringLiteral("XXXXXX"));
            if (copies->isValid()) copiesLock = settingsfile::lockCopies(copies->path());
            if (!copies->isValid() || copiesLock < 0) {
                const QString why =
                    copies->isValid() ? rt::systemErrorText(errno) : copies->errorString();
                copies.reset();
                held.views.erase(section);
                settingsfile::fill(
                    error, settingsfile::notRead(
                               held.path, QStringLiteral("нет временной папки (%1)").arg(why)));
                return nullptr;
            }
        }
        // A new name for each copy: QSettings keeps what it read of a file by its name.
        const QString copy =
            copies->filePath(QString::number(++copiesMade) + QStringLiteral(".ini"));
        QFile f(copy);
        const std::vector<ini::Part>& parts = held.partsOf(section);
        const QByteArray text = ini::sectionText(held.content.bytes, parts);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            held.views.erase(section);
            settingsfile::fill(error, settingsfile::notRead(held.path, f.errorString()));
            return nullptr;
        }
        f.close();
        v = std::make_unique<settingsfile::SectionView>(
            copy, held.path, parts.empty() && ini::headerHidden(held.content.bytes, section));
        return v.get();
    }
};

SettingsStore::SettingsStore(QString folder)
    : m_folder(std::move(folder)), m_files(std::make_unique<Files>())
{
}
SettingsStore::~SettingsStore() = default;

SettingsStore::Batch::Batch(const SettingsStore& store) : m_store(store)
{
    if (m_store.m_batches++ == 0) ++m_store.m_batchRound;
}

SettingsStore::Batch::~Batch()
{
    --m_store.m_batches;
}

SettingsStore::Edit::Edit(const SettingsStore& store) : m_store(store)
{
    ++m_store.m_edits;
}

SettingsStore::Edit::~Edit()
{
    commit();
}

bool SettingsStore::Edit::commit(StoreError* error)
{
    if (m_done) return true;
    m_done = true;
    if (--m_store.m_edits > 0) return true; // the outermost writes
    return m_store.commitEdits(error);
}

SettingsStore::Held* SettingsStore::hold(const QString& file, StoreError* error) const
{
    std::unique_ptr<Held>& held = m_files->byPath[file];
    // Taken as it is while an edit holds changes, or once the batch has looked at it;
    // otherwise while the file is as it was read.
    const bool looked = m_batches > 0 && held && held->round == m_batchRound;
    if (held && (looked || !held->changes.empty() ||
                 settingsfile::identityNow(file) == held->content.identity)) {
        held->round = m_batchRound;
        if (held->content.refused) settingsfile::fill(error, *held->content.refused);
        return held.get();
    }
    const bool told = held && held->refusalTold;
    held = std::make_unique<Held>();
    held->path = file;
    held->content = settingsfile::contentOf(file);
    held->refusalTold = told;
    held->round = m_batchRound;
    if (held->content.refused) settingsfile::fill(error, *held->content.refused);
    return held.get();
}

std::optional<QString> SettingsStore::readFile(const QString& file, const QString& key,
                                               StoreError* error) const
{
    Held* held = hold(file, error);
    if (held->content.refused) return std::nullopt;
    settingsfile::SectionView* view = m_files->view(*held, settingsfile::sectionOf(key), error);
    return view ? view->value(key, error) : std::nullopt;
}

bool SettingsStore::change(const QString& file, const QString& key,
                           const std::optional<QString>& value, StoreError* error) const
{
    Held* held = hold(file, error);
    if (held->content.refused) return false;
    const QString section = settingsfile::sectionOf(key);
    settingsfile::SectionView* view = m_files->view(*held, section, error);
    if (!view) return false;
    if (!view->readable()) {
        settingsfile::fill(error, settingsfile::damaged(file));
        return false;
    }
    // The first change an edit holds begins the new file beside the file: what keeps it from
    // being written is found now, and the change fails as a write would.
    if (m_edits > 0 && !held->replacement) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        held->replacement = std::make_unique<rt::FileReplacement>(file, false);
        if (const QString why = held->replacement->failure(); !why.isEmpty()) {
            settingsfile::fill(error, settingsfile::notWritten(file, why));
            m_files->byPath.erase(file); // read again as it is
            return false;
        }
    }
    view->change(key, value);
    held->changes.push_back({key, value});
    if (std::find(held->changedSections.begin(), held->changedSections.end(), section) ==
        held->changedSections.end())
        held->changedSections.push_back(section);
    return m_edits > 0 || writeHeld(*held, error);
}

bool SettingsStore::writeHeld(Held& held, StoreError* error) const
{
    const QString file = held.path;
    auto failed = [&](const StoreError& why) {
        settingsfile::fill(error, why);
        m_files->byPath.erase(file); // read again as it is
        return false;
    };
    // A file written by another since it was read: the changes are made in what it holds now.
    if (!(settingsfile::identityNow(file) == held.content.identity)) {
        settingsfile::Content now = settingsfile::contentOf(file);
        if (now.refused) return failed(*now.refused);
        held.content = std::move(now);
        held.parts.clear();
        held.views.clear();
        for (const Held::Change& c : held.changes) {
            settingsfile::SectionView* view =
                m_files->view(held, settingsfile::sectionOf(c.key), error);
            if (!view) return failed(error ? *error : StoreError());
            view->change(c.key, c.value);
        }
    }
    QByteArray bytes = held.content.bytes;
    std::vector<ini::Part> placed; // where the last section written lies in `bytes`
    for (const QString& section : held.changedSections) {
        StoreError why;
        const std::optional<QByteArray> written = held.views.at(section)->written(&why);
        if (!written) return failed(why);
        // (the first section's parts are known from its reading; those after it have moved)
        const std::vector<ini::Part> parts = &section == &held.changedSections.front()
                                                 ? held.partsOf(section)
                                                 : ini::partsOf(bytes, section);
        bytes = ini::replaced(bytes, parts, section, *written, &placed);
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString why =
        held.replacement ? held.replacement->commit(bytes) : rt::replaceFile(file, bytes);
    held.replacement.reset();
    if (!why.isEmpty()) return failed(settingsfile::notWritten(file, why));
    held.content.bytes = std::move(bytes);
    held.content.identity = settingsfile::identityNow(file);
    // Where the sections lie has changed; that of the one written last is known.
    const QString last = held.changedSections.back();
    const bool one = held.changedSections.size() == 1;
    held.parts.clear();
    if (one) held.parts.emplace(last, std::move(placed));
    held.changes.clear();
    held.changedSections.clear();
    return true;
}

bool SettingsStore::commitEdits(StoreError* error) const
{
    bool all = true;
    std::vector<QString> changed;
    for (const auto& [path, held] : m_files->byPath)
        if (!held->changes.empty()) changed.push_back(path);
    for (const QString& path : changed) {
        StoreError why;
        if (!writeHeld(*m_files->byPath.at(path), &why) && all) {
            all = false;
            settingsfile::fill(error, why);
        }
    }
    return all;
}

QString SettingsStore::folder() const
{
    if (!m_folder.isEmpty()) return m_folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velto");
}

QString SettingsStore::file(const QString& application) const
{
    return folder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

std::optional<QString> SettingsStore::read(const QString& application, const QString& section,
                                           const QString& key, StoreError* error) const
{
    return readFile(file(application), settingsfile::groupPath(section) + QLatin1Char('/') + key,
                    error);
}

bool SettingsStore::write(const QString& application, const QString& section, const QString& key,
                          const QString& value, StoreError* error) const
{
    return change(file(application), settingsfile::groupPath(section) + QLatin1Char('/') + key,
                  value, error);
}

bool SettingsStore::remove(const QString& application, const QString& section,
                           const QString& key) const
{
    return change(file(application), settingsfile::groupPath(section) + QLatin1Char('/') + key,
                  std::nullopt, nullptr);
}

std::optional<QString> SettingsStore::readRegistry(RegRoot root, const QString& keyPath,
                                                   const QString& name, StoreError* error) const
{
    return readFile(folder() + QStringLiteral("/registry.ini"),
                    settingsfile::registryKey(root, keyPath, name), error);
}

bool SettingsStore::writeRegistry(RegRoot root, const QString& keyPath, const QString& name,
                                  const QString& value, StoreError* error) const
{
    return change(folder() + QStringLiteral("/registry.ini"),
                  settingsfile::registryKey(root, keyPath, name), value, error);
}

int RemoveLeftoverSectionCopies()
{
    int removed = 0;
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const int tempFd = ::open(temp.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tempFd < 0) return 0;
    const QStringList names =
        QDir(QDir::tempPath())
            .entryList({settingsfile::kCopiesPrefix + QLatin1Char('*')},
                       QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const int dir = ::openat(tempFd, QFile::encodeName(name).constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) continue;
        struct stat st {};
        // Only the user's own, and only one whose store no longer holds its lock.
        const int lock = ::fstat(dir, &st) == 0 && st.st_uid == ::geteuid()
                             ? ::openat(dir, settingsfile::kCopiesLock,
                                        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                             : -1;
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            // The copies and what QSettings made beside them, the lock last.
            QDir copies(QString::fromLocal8Bit(temp) + QLatin1Char('/') + name);
            for (const QString& file : copies.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (file != QLatin1String(settingsfile::kCopiesLock))
                    ::unlinkat(dir, QFile::encodeName(file).constData(), 0);
            ::unlinkat(dir, settingsfile::kCopiesLock, 0);
            if (::unlinkat(tempFd, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0)
                ++removed;
        }
        if (lock >= 0) ::close(lock);
        ::close(dir);
    }
    ::close(tempFd);
    return removed;
}

std::optional<StoreError> SettingsStore::untoldRefusal(const QString& application) const
{
    Held* held = hold(file(application), nullptr);
    if (!held->content.refused || held->refusalTold) return std::nullopt;
    held->refusalTold = true;
    return held->content.refused;
}

std::optional<StoreError> SettingsStore::untoldRefusal(const QString& application,
                                                       const QString& section) const
{
    if (std::optional<StoreError> refused = untoldRefusal(application)) return refused;
    Held* held = hold(file(application), nullptr);
    if (held->content.refused || held->refusalTold) return std::nullopt;
    StoreError error;
    settingsfile::SectionView* view =
        m_files->view(*held, settingsfile::groupPath(section), &error);
    if (view && view->readable()) return std::nullopt;
    held->refusalTold = true;
    return view ? settingsfile::damaged(held->path) : error;
}

} // namespace sys
