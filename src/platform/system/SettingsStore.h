#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace sys {

// The per-user settings store: INI files in the user's config folder
// (<config>/Velto/<application>.ini), one group a section ("Settings"), keys as given.
// A second file, registry.ini, holds the values the program keeps under system-style key
// paths (root, key path, value name), which the Windows program kept in the registry.

struct StoreError {
    int number = 0;
    QString description;
};

// Registry-style roots, numbered as the system calls number them.
enum class RegRoot : unsigned {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

// One store, which knows its folder: the user's config folder by default, a temporary one in
// a test.
class SettingsStore {
public:
    // An empty folder means the default one.
    explicit SettingsStore(QString folder = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // While a batch of the store lives, its reads share one opened file each, so that a load
    // of many keys opens and checks each file once; a write or a removal through the store
    // closes them, so that the reads after it see what was written. Batches nest.
    class Batch {
    public:
        explicit Batch(const SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const SettingsStore& m_store;
    };

    QString folder() const;
    // The file of an application's settings.
    QString file(const QString& application) const;

    // A stored text, or nothing when the key is not there. A store that cannot be read fills
    // `error` and gives nothing.
    std::optional<QString> read(const QString& application, const QString& section,
                                const QString& key, StoreError* error = nullptr) const;
    // Writes and flushes; false (and `error`) when the store could not be written.
    bool write(const QString& application, const QString& section, const QString& key,
               const QString& value, StoreError* error = nullptr) const;
    bool remove(const QString& application, const QString& section, const QString& key) const;

    std::optional<QString> readRegistry(RegRoot root, const QString& keyPath, const QString& name,
                                        StoreError* error = nullptr) const;
    bool writeRegistry(RegRoot root, const QString& keyPath, const QString& name,
                       const QString& value, StoreError* error = nullptr) const;

private:
    std::optional<QString> readFile(const QString& file, const QString& key,
                                    StoreError* error) const;
    QString batchFile(const QString& application) const; // file(), kept while a batch lives
    void closeBatchFiles() const;

    QString m_folder;
    struct BatchFiles;
    mutable int m_batches = 0;
    mutable std::unique_ptr<BatchFiles> m_batchFiles; // the files the open batches read
};

} // namespace sys
