// The per-user settings store: INI files read and written by section and key, batches that keep
// their files open, and the registry read.

#include "platform/system/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <map>

namespace sys {

namespace {

void fillError(const QSettings& s, StoreError* error)
{
    if (!error) return;
    if (s.status() == QSettings::AccessError) {
        error->number = 5;
        error->description = QStringLiteral("Нет доступа к файлу настроек ") + s.fileName();
    } else {
        error->number = 1010;
        error->description = QStringLiteral("Файл настроек повреждён: ") + s.fileName();
    }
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

std::optional<QString> valueOf(const QSettings& s, const QString& key, StoreError* error)
{
    if (s.status() != QSettings::NoError) {
        fillError(s, error);
        return std::nullopt;
    }
    const QVariant v = s.value(key);
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::QStringList) {
        if (std::optional<QString> written = writtenValue(s.fileName(), key)) return written;
        return v.toStringList().join(QLatin1Char(','));
    }
    return v.toString();
}

// A write or a removal rewrites the whole file: the values written by hand with commas are
// kept as the texts they were, not turned into the lists QSettings read them as.
void keepWrittenTexts(QSettings& s)
{
    for (const QString& key : s.allKeys())
        if (s.value(key).typeId() == QMetaType::QStringList)
            if (const std::optional<QString> written = writtenValue(s.fileName(), key))
                s.setValue(key, *written);
}

bool writeTo(const QString& file, const QString& key, const QString& value, StoreError* error)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    keepWrittenTexts(s);
    s.setValue(key, value);
    s.sync();
    if (s.status() != QSettings::NoError) {
        fillError(s, error);
        return false;
    }
    return true;
}

} // namespace

struct SettingsStore::BatchFiles {
    std::map<QString, std::unique_ptr<QSettings>> byPath;
    QHash<QString, QString> pathOf; // by application
};

SettingsStore::SettingsStore(QString folder) : m_folder(std::move(folder)) {}
SettingsStore::~SettingsStore() = default;

SettingsStore::Batch::Batch(const SettingsStore& store) : m_store(store)
{
    if (m_store.m_batches++ == 0) m_store.m_batchFiles = std::make_unique<BatchFiles>();
}

SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batches == 0) m_store.m_batchFiles.reset();
}

std::optional<QString> SettingsStore::readFile(const QString& file, const QString& key,
                                               StoreError* error) const
{
    if (!m_batchFiles) return valueOf(QSettings(file, QSettings::IniFormat), key, error);
    std::unique_ptr<QSettings>& kept = m_batchFiles->byPath[file];
    if (!kept) kept = std::make_unique<QSettings>(file, QSettings::IniFormat);
    return valueOf(*kept, key, error);
}

QString SettingsStore::batchFile(const QString& application) const
{
    if (!m_batchFiles) return file(application);
    QString& path = m_batchFiles->pathOf[application];
    if (path.isEmpty()) path = file(application);
    return path;
}

void SettingsStore::closeBatchFiles() const
{
    if (m_batchFiles) m_batchFiles->byPath.clear();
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
    return readFile(batchFile(application), groupPath(section) + QLatin1Char('/') + key, error);
}

bool SettingsStore::write(const QString& application, const QString& section, const QString& key,
                          const QString& value, StoreError* error) const
{
    closeBatchFiles();
    return writeTo(file(application), groupPath(section) + QLatin1Char('/') + key, value, error);
}

bool SettingsStore::remove(const QString& application, const QString& section,
                           const QString& key) const
{
    closeBatchFiles();
    QSettings s(file(application), QSettings::IniFormat);
    keepWrittenTexts(s);
    s.remove(groupPath(section) + QLatin1Char('/') + key);
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<QString> SettingsStore::readRegistry(RegRoot root, const QString& keyPath,
                                                   const QString& name, StoreError* error) const
{
    return readFile(folder() + QStringLiteral("/registry.ini"), registryKey(root, keyPath, name),
                    error);
}

bool SettingsStore::writeRegistry(RegRoot root, const QString& keyPath, const QString& name,
                                  const QString& value, StoreError* error) const
{
    closeBatchFiles();
    return writeTo(folder() + QStringLiteral("/registry.ini"), registryKey(root, keyPath, name),
                   value, error);
}

} // namespace sys
