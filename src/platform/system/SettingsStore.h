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
//
// A file of the store is read only when it is a regular file (through a link, too): a pipe, a
// device or a folder in its place is neither read nor written (a pipe would keep the reading
// waiting for good), and every read and write of it gives why. What is read is kept while the
// file stays as it was read (the same file, size and time of change), so that many reads read it
// once. A write changes its section alone: the file is written again with every byte of the other
// sections as it was, and as every file of the program is written, through a new file beside it
// renamed over it, a link in its place replaced rather than followed. Within a section, values
// and keys are as QSettings reads and writes them (an INI file, one group a section), and a value
// written by hand with commas reads as written.
class SettingsStore {
public:
    // An empty folder means the default one.
    explicit SettingsStore(QString folder = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // While a batch of the store lives, its reads take each file as the batch first found it,
    // without a look at whether it changed since, so that a load of many keys looks at each file
    // once; what the store writes or removes meanwhile is read back at once. Batches nest.
    class Batch {
    public:
        explicit Batch(const SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const SettingsStore& m_store;
    };

    // While an edit of the store lives, its writes and removals change the files as the store
    // holds them, which its reads give back, and each file changed is written once, by
    // commit(): many settings changed cost one write of the file, however large it is. A write
    // that could not be made later (the file cannot be used, or no new file can be made beside
    // it) fails at once, as a write without an edit would. An edit ended without its commit
    // writes what it holds all the same, saying nothing. Edits nest: the outermost writes.
    class Edit {
    public:
        explicit Edit(const SettingsStore& store);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        // Writes the files changed; false (and `error`, of the first file not written) when
        // one could not be written: those files are then read again as they are.
        bool commit(StoreError* error = nullptr);

    private:
        const SettingsStore& m_store;
        bool m_done = false;
    };

    QString folder() const;
    // The file of an application's settings.
    QString file(const QString& application) const;

    // A stored text, or nothing when the key is not there. A store that cannot be read fills
    // `error` and gives nothing.
    std::optional<QString> read(const QString& application, const QString& section,
                                const QString& key, StoreError* error = nullptr) const;
    // Writes (within an edit, holds the change); false (and `error`) when the store could not
    // be written.
    bool write(const QString& application, const QString& section, const QString& key,
               const QString& value, StoreError* error = nullptr) const;
    bool remove(const QString& application, const QString& section, const QString& key) const;

    std::optional<QString> readRegistry(RegRoot root, const QString& keyPath, const QString& name,
                                        StoreError* error = nullptr) const;
    bool writeRegistry(RegRoot root, const QString& keyPath, const QString& name,
                       const QString& value, StoreError* error = nullptr) const;

    // Why the application's settings file cannot be used (read or written), the first time it
    // is asked for that file; nothing after that, and nothing while the file can be used. The
    // program says it once and goes on with its defaults.
    std::optional<StoreError> untoldRefusal(const QString& application) const;
    // The same for the file, and then for its section: a section that does not read (a header
    // without its "]", or hidden within the line before it) is said as damaged, once.
    std::optional<StoreError> untoldRefusal(const QString& application,
                                            const QString& section) const;

private:
    struct Held;
    Held* hold(const QString& file, StoreError* error) const;
    std::optional<QString> readFile(const QString& file, const QString& key,
                                    StoreError* error) const;
    bool change(const QString& file, const QString& key, const std::optional<QString>& value,
                StoreError* error) const;
    bool writeHeld(Held& held, StoreError* error) const;
    bool commitEdits(StoreError* error) const;

    QString m_folder;
    mutable int m_batches = 0;
    mutable unsigned m_batchRound = 0; // counts the outermost batches begun
    mutable int m_edits = 0;
    struct Files;
    std::unique_ptr<Files> m_files; // what the store holds of its files
};

// A store keeps the copies of the sections it reads in a folder of its own in the temporary
// folder, which it holds locked while it lives and removes when it goes. A run killed leaves its
// folder: the next start removes those of the user's that no store holds, and leaves every other
// one. The number removed.
int RemoveLeftoverSectionCopies();

} // namespace sys
