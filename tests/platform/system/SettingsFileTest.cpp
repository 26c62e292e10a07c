// The settings file as the store meets it on a user's machine: something else than a file in
// its place, a link, a large file of other programs' sections, many changes at once, and
// another writer between a read and a write.

#include "platform/system/SettingsStore.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("Velto");
const QString kSection = QStringLiteral("Settings");

// The kind of what the path itself holds (a link not followed).
mode_t kindOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Whether `work` ends within five seconds. A read of a pipe waits for its writer: then the test
// opens the pipe for writing, which ends that wait, and says it waited.
bool endsWithoutWaiting(const QString& pipe, const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool quick = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!quick) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    runner.join();
    return quick;
}

// The renames into the folder that gave a file its name, as a watch of the folder counts them:
// each write of a file of the store is one.
class Renames {
public:
    explicit Renames(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~Renames() { ::close(m_fd); }
    Renames(const Renames&) = delete;
    Renames& operator=(const Renames&) = delete;
    int into(const char* name)
    {
        alignas(inotify_event) char buf[8192];
        for (ssize_t got; (got = ::read(m_fd, buf, sizeof buf)) > 0;)
            for (char* at = buf; at < buf + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                m_names << QString::fromUtf8(e->name);
                at += sizeof(inotify_event) + e->len;
            }
        return int(m_names.count(QString::fromUtf8(name)));
    }

private:
    int m_fd;
    QStringList m_names;
};

} // namespace

// A pipe in the settings file's place kept the program from starting: the read waited for a
// writer for good. A link to /dev/zero took every change and kept none, saying nothing. What is
// no regular file is neither read nor written; each read and write says why, the refusal is
// given once to be said, and what lay there stays as it was.
TEST(SettingsFile, WhatIsNoRegularFileIsNeitherReadNorWritten)
{
    const struct {
        const char* what;
        std::function<bool(const QString& file, const QString& dir)> make;
        mode_t kind;
    } cases[] = {
        {"a pipe",
         [](const QString& f, const QString&) {
             return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0;
         },
         S_IFIFO},
        {"a link to a pipe",
         [](const QString& f, const QString& dir) {
             const QString pipe = dir + u("/pipe");
             return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 &&
                    QFile::link(pipe, f);
         },
         S_IFLNK},
        {"a link to /dev/zero",
         [](const QString& f, const QString&) { return QFile::link(u("/dev/zero"), f); }, S_IFLNK},
        {"a folder", [](const QString& f, const QString&) { return QDir().mkpath(f); }, S_IFDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const sys::SettingsStore store(dir.filePath(u("config")));
        const QString file = store.file(kApp);
        ASSERT_TRUE(QDir().mkpath(store.folder()));
        ASSERT_TRUE(c.make(file, dir.path()));
        sys::StoreError readError, writeError;
        std::optional<QString> read;
        bool written = true;
        const QString pipe = QFileInfo(file).isSymLink() ? QFileInfo(file).symLinkTarget() : file;
        EXPECT_TRUE(endsWithoutWaiting(pipe, [&] {
            read = store.read(kApp, kSection, u("Standards"), &readError);
            written = store.write(kApp, kSection, u("Standards"), u("ISO"), &writeError);
        }));
        EXPECT_FALSE(read);
        EXPECT_FALSE(written);
        for (const sys::StoreError* e : {&readError, &writeError}) {
            EXPECT_NE(e->number, 0);
            EXPECT_TRUE(e->description.contains(u("не обычный файл")) &&
                        e->description.contains(file))
                << e->description.toStdString();
        }
        const std::optional<sys::StoreError> told = store.untoldRefusal(kApp);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->description, readError.description);
        EXPECT_FALSE(store.untoldRefusal(kApp)) << "said once";
        EXPECT_EQ(kindOf(file), c.kind);
        if (c.kind == S_IFLNK) {
            EXPECT_EQ(QFileInfo(file).symLinkTarget(), pipe);
        }
    }
}

// «Принять» said «Файл настроек повреждён» of a link to a readable file elsewhere, and «OK»
// wrote into the link's target. A link is read through; a write puts the file in the link's place
// as every save of the program does, the target left as it was; a link to nothing reads as no file
// and is replaced the same way.
TEST(SettingsFile, ALinkIsReadThroughAndAWriteReplacesItNotItsTarget)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file elsewhere");
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(u("elsewhere/real.ini"));
        const QByteArray target = "[Settings]\nStandards=GOST\nFirstItem=3\n";
        if (!dangling) testing_support::writeFile(elsewhere, target);
        const sys::SettingsStore store(dir.filePath(u("config")));
        ASSERT_TRUE(QDir().mkpath(store.folder()));
        ASSERT_TRUE(QFile::link(elsewhere, store.file(kApp)));

        sys::StoreError error;
        const std::optional<QString> read = store.read(kApp, kSection, u("Standards"), &error);
        EXPECT_EQ(error.number, 0) << error.description.toStdString();
        EXPECT_EQ(read, dangling ? std::nullopt : std::optional<QString>(u("GOST")));
        ASSERT_TRUE(store.write(kApp, kSection, u("Standards"), u("ISO"), &error))
            << error.description.toStdString();
        EXPECT_EQ(kindOf(store.file(kApp)), mode_t(S_IFREG));
        EXPECT_EQ(store.read(kApp, kSection, u("Standards")), u("ISO"));
        EXPECT_EQ(store.read(kApp, kSection, u("FirstItem")),
                  dangling ? std::nullopt : std::optional<QString>(u("3")));
        if (dangling)
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        else
            EXPECT_EQ(testing_support::readFile(elsewhere), target);
    }
}

// A write rewrote the whole file through QSettings: the other programs' sections lost their
// comments and their look, and a file of a million sections took seconds a key. A write changes
// its section alone, every byte of the others as it was, read as QSettings reads lines: a value
// after "\" goes on over its line break, and a "[" there heads no section. The section's parts
// come together in the place of its first.
TEST(SettingsFile, AWriteChangesItsSectionAloneEveryOtherByteAsItWas)
{
    const QByteArray before = "; заметки, которые никто не читает\r\n"
                              "[Other]\r\n"
                              "Path = \"C:\\\\Program Files\\\\x\" ; где лежит\r\n"
                              "Multi=\"строка\\nещё\"\n"
                              "Cont=a\\\n[Settings]\n"
                              "\n"
                              "[Settings]\n"
                              "Standards=GOST\n"
                              "PoziSymbolWidth0=2,5\n"
                              "\n"
                              "[Foreign section]\n"
                              "k = v ; со своим комментарием\n"
                              "[Settings]\n"
                              "Second=2\n"
                              "[settings]\n"
                              "Other=case\n";
    const QByteArray foreignHead = before.left(before.indexOf("[Settings]\nStandards"));
    const QByteArray foreign = "[Foreign section]\n"
                               "k = v ; со своим комментарием\n";
    const QByteArray tail = "[settings]\nOther=case\n";
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    testing_support::writeFile(store.file(kApp), before);
    auto readAll = [&](const QString& file) {
        QSettings s(file, QSettings::IniFormat);
        QMap<QString, QVariant> all;
        for (const QString& key : s.allKeys())
            all.insert(key, s.value(key));
        return all;
    };
    QMap<QString, QVariant> want = readAll(store.file(kApp));
    ASSERT_EQ(want.value(u("Other/Multi")).toString(), u("строка\nещё"));

    ASSERT_TRUE(store.write(kApp, kSection, u("Standards"), u("ISO")));
    const QByteArray after = testing_support::readFile(store.file(kApp));
    EXPECT_EQ(after, foreignHead +
                         "[Settings]\nPoziSymbolWidth0=\"2,5\"\nSecond=2\nStandards=ISO\n"
                         "\n" +
                         foreign + tail)
        << after.toStdString();
    want.insert(u("Settings/Standards"), u("ISO"));
    want.insert(u("Settings/PoziSymbolWidth0"), u("2,5")); // the hand-written text, as read
    EXPECT_EQ(readAll(store.file(kApp)), want);
    EXPECT_EQ(store.read(kApp, kSection, u("PoziSymbolWidth0")), u("2,5"));
    EXPECT_EQ(store.read(kApp, u("Foreign section"), u("k")), u("v"));

    // A section the file lacks is added after the rest; one emptied leaves the file.
    ASSERT_TRUE(store.write(kApp, u("Added"), u("A"), u("1")));
    EXPECT_TRUE(testing_support::readFile(store.file(kApp)).endsWith(tail + "\n[Added]\nA=1\n"));
    ASSERT_TRUE(store.remove(kApp, u("Added"), u("A")));
    EXPECT_EQ(testing_support::readFile(store.file(kApp)), after + "\n");
}

// Each changed setting read the whole file and wrote it again. While an edit lives, the changes
// are read back at once and each file is written once, by the commit, with the changes another
// writer made meanwhile kept; a write that could not be made at the commit fails at once.
TEST(SettingsFile, AnEditWritesEachFileOnce)
{
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    ASSERT_TRUE(store.write(kApp, kSection, u("Kept"), u("1")));
    Renames renames(dir.path());
    {
        sys::SettingsStore::Edit edit(store);
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(store.write(kApp, kSection, u("Key%1").arg(i), QString::number(i)));
            EXPECT_EQ(store.read(kApp, kSection, u("Key%1").arg(i)), QString::number(i));
        }
        ASSERT_TRUE(store.remove(kApp, kSection, u("Key0")));
        EXPECT_FALSE(store.read(kApp, kSection, u("Key0")));
        ASSERT_TRUE(
            store.writeRegistry(sys::RegRoot::CurrentUser, u("SOFTWARE\\Velto"), u("A"), u("x")));
        // Another program's change meanwhile.
        const sys::SettingsStore other(dir.path());
        ASSERT_TRUE(other.write(kApp, kSection, u("Other"), u("theirs")));
        ASSERT_EQ(renames.into("Velto.ini"), 1);
        EXPECT_EQ(renames.into("registry.ini"), 0);
        sys::StoreError error;
        EXPECT_TRUE(edit.commit(&error)) << error.description.toStdString();
    }
    EXPECT_EQ(renames.into("Velto.ini"), 2) << "the other program's write and the edit's";
    EXPECT_EQ(renames.into("registry.ini"), 1);
    const sys::SettingsStore fresh(dir.path());
    EXPECT_EQ(fresh.read(kApp, kSection, u("Key29")), u("29"));
    EXPECT_FALSE(fresh.read(kApp, kSection, u("Key0")));
    EXPECT_EQ(fresh.read(kApp, kSection, u("Kept")), u("1"));
    EXPECT_EQ(fresh.read(kApp, kSection, u("Other")), u("theirs"));
    EXPECT_EQ(fresh.readRegistry(sys::RegRoot::CurrentUser, u("SOFTWARE\\Velto"), u("A")), u("x"));

    // Where nothing can be written, the edit's first write fails as a write alone would.
    testing_support::writeFile(dir.filePath(u("blocked")), "x");
    const sys::SettingsStore blocked(dir.filePath(u("blocked/config")));
    sys::SettingsStore::Edit edit(blocked);
    sys::StoreError error;
    EXPECT_FALSE(blocked.write(kApp, kSection, u("K"), u("v"), &error));
    EXPECT_TRUE(error.description.contains(u("не записан"))) << error.description.toStdString();

    // A file that cannot be written by the commit: said, and read again as it is.
    {
        sys::SettingsStore::Edit late(store);
        ASSERT_TRUE(store.write(kApp, kSection, u("Late"), u("1")));
        ASSERT_TRUE(QFile::remove(store.file(kApp)));
        ASSERT_TRUE(QDir().mkpath(store.file(kApp) + u("/inside")));
        EXPECT_FALSE(late.commit(&error));
        EXPECT_TRUE(error.description.contains(store.file(kApp)))
            << error.description.toStdString();
        EXPECT_FALSE(store.read(kApp, kSection, u("Late")));
    }
}

// Where a section begins and ends is read as QSettings reads it, so that the store reads what
// QSettings reads and a write changes nothing else: a mark of UTF-8 first, blanks in the brackets,
// a comment after them, an escaped name, a header in a comment, a ";" within quotes.
TEST(SettingsFile, SectionsAreFoundAsQSettingsFindsThem)
{
    const char* texts[] = {
        "\xEF\xBB\xBF[Settings]\nKey=1\n",
        "[ Settings ]\nKey=2\n",
        "[Settings] ; the program's own\nKey=3\n",
        "[%53ettings]\nKey=4\n",
        "[Settings]\nKey=5\n;[Other]\nMore=6\n",
        "[Settings]\nKey=\"a;b\"\n[Settings]\nKey2=c\n",
        "Key=top\n[General]\nKey2=general\n[Settings]\nKey=10\n",
        "[settings]\nKey=11\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        QTemporaryDir dir;
        const sys::SettingsStore store(dir.path());
        testing_support::writeFile(store.file(kApp), text);
        QSettings reference(store.file(kApp), QSettings::IniFormat);
        for (const char* key : {"Key", "Key2", "More"}) {
            const QVariant want = reference.value(u("Settings/") + QString::fromLatin1(key));
            EXPECT_EQ(store.read(kApp, kSection, QString::fromLatin1(key)),
                      want.isValid() ? std::optional<QString>(want.toString()) : std::nullopt)
                << key;
        }
        // A write keeps what QSettings reads of the file, the key written aside.
        QMap<QString, QVariant> before;
        for (const QString& key : reference.allKeys())
            before.insert(key, reference.value(key));
        ASSERT_TRUE(store.write(kApp, kSection, u("Written"), u("w")));
        QSettings after(store.file(kApp), QSettings::IniFormat);
        before.insert(u("Settings/Written"), u("w"));
        QMap<QString, QVariant> now;
        for (const QString& key : after.allKeys())
            now.insert(key, after.value(key));
        EXPECT_EQ(now, before) << testing_support::readFile(store.file(kApp)).toStdString();
    }
    // A header of the section without its "]": the section is damaged, neither read nor written
    // (the other sections of the file are no matter).
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    const QByteArray text = "[Other\nA=1\n[Settings\nKey=12\n";
    testing_support::writeFile(store.file(kApp), text);
    sys::StoreError read, written;
    EXPECT_FALSE(store.read(kApp, kSection, u("Key"), &read));
    EXPECT_FALSE(store.write(kApp, kSection, u("Key"), u("13"), &written));
    for (const sys::StoreError* e : {&read, &written})
        EXPECT_EQ(e->description, u("Файл настроек повреждён: ") + store.file(kApp));
    EXPECT_EQ(testing_support::readFile(store.file(kApp)), text);
}

// A line «q="abc» in another program's section swallowed the rest of the file: "[Settings]" was
// never found, nothing written was read back, and each save added another "[Settings]" (three
// after two saves), saying nothing. A quote left open ends with its line, so that the section is
// found, read and written in its place; where the section's header is hidden all the same (a
// line continued after "\"), the file is said to be damaged, once, and left as it is.
TEST(SettingsFile, AQuoteLeftOpenEndsWithItsLineAndASaveAddsNoSecondSection)
{
    const struct {
        const char* what;
        QByteArray text;
        QByteArray kept; // the other sections' text, which stays as it was
        bool damaged;
    } cases[] = {
        {"a quote left open in another program's section",
         "[Other]\nq=\"abc\n[Settings]\nAddLR=0\n", "[Other]\nq=\"abc\n", false},
        {"the same before a value in quotes", "[Other]\nq=\"abc\n[Settings]\nAddLR=0\nL=\"1,2\"\n",
         "[Other]\nq=\"abc\n", false},
        {"a quote left open in the section itself", "[Settings]\nq=\"abc\nAddLR=0\n[Other]\nk=v\n",
         "[Other]\nk=v\n", false},
        {"a quote closed on a later line, the header between read all the same",
         "[Other]\nA=\"x\n[Settings]\nAddLR=0\"\n", "[Other]\nA=\"x\n", false},
        {"a header hidden by a line continued after \\", "[Other]\nA=C:\\\n[Settings]\nAddLR=0\n",
         "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const sys::SettingsStore store(dir.path());
        const QString file = store.file(kApp);
        testing_support::writeFile(file, c.text);
        sys::StoreError error;
        const std::optional<sys::StoreError> told = store.untoldRefusal(kApp, kSection);
        EXPECT_FALSE(store.untoldRefusal(kApp, kSection)) << "said once";
        if (c.damaged) {
            ASSERT_TRUE(told);
            EXPECT_EQ(told->description, u("Файл настроек повреждён: ") + file);
            EXPECT_FALSE(store.read(kApp, kSection, u("AddLR"), &error));
            EXPECT_EQ(error.description, told->description);
            EXPECT_FALSE(store.write(kApp, kSection, u("AddLR"), u("1"), &error));
            EXPECT_EQ(error.description, told->description);
            EXPECT_EQ(testing_support::readFile(file), c.text);
            continue;
        }
        EXPECT_FALSE(told) << told->description.toStdString();
        EXPECT_EQ(store.read(kApp, kSection, u("AddLR"), &error), u("0"))
            << error.description.toStdString();
        // Two saves, the second with a value QSettings writes in quotes.
        ASSERT_TRUE(store.write(kApp, kSection, u("AddLR"), u("1"), &error))
            << error.description.toStdString();
        ASSERT_TRUE(store.write(kApp, kSection, u("Steps"), u("1,2,3"), &error))
            << error.description.toStdString();
        const QByteArray after = testing_support::readFile(file);
        EXPECT_EQ(after.count("[Settings]"), 1) << after.toStdString();
        EXPECT_TRUE(after.contains(c.kept)) << after.toStdString();
        const sys::SettingsStore fresh(dir.path());
        EXPECT_EQ(fresh.read(kApp, kSection, u("AddLR")), u("1"));
        EXPECT_EQ(fresh.read(kApp, kSection, u("Steps")), u("1,2,3"));
    }
}

// Each killed run left its folder of the settings' section copies in the temporary folder (50
// after 50 kills). The next start removes the user's folders that no store holds, and leaves the
// one a live store holds, and any that is not such a folder.
TEST(SettingsFile, TheFoldersOfKilledRunsGoAndTheHeldOneStays)
{
    QTemporaryDir temp, settings;
    const QByteArray tempBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    testing_support::writeFile(settings.filePath(u("Velto.ini")), "[Settings]\nAddLR=0\n");
    auto folders = [&] {
        return QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    // Three runs that read their settings and are killed.
    for (int i = 0; i < 3; ++i) {
        const pid_t run = ::fork();
        ASSERT_GE(run, 0);
        if (run == 0) {
            const sys::SettingsStore store(settings.path());
            if (store.read(kApp, kSection, u("AddLR")) == u("0")) ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, 0), run);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run read nothing";
    }
    ASSERT_EQ(folders().size(), 3);
    // A live run's, and a folder of that name that no store made (no lock in it).
    const sys::SettingsStore live(settings.path());
    ASSERT_EQ(live.read(kApp, kSection, u("AddLR")), u("0"));
    ASSERT_TRUE(QDir(temp.path()).mkpath(u("velto-settings-other/inside")));
    QStringList kept = folders();
    ASSERT_EQ(kept.size(), 5);

    EXPECT_EQ(sys::RemoveLeftoverSectionCopies(), 3);
    const QStringList left = folders();
    EXPECT_EQ(left.size(), 2) << left.join(u(" ")).toStdString();
    EXPECT_TRUE(left.contains(u("velto-settings-other")));
    // The live store reads and writes on.
    EXPECT_TRUE(live.write(kApp, kSection, u("AddLR"), u("1")));
    EXPECT_EQ(live.read(kApp, kSection, u("AddLR")), u("1"));
    EXPECT_EQ(sys::RemoveLeftoverSectionCopies(), 0);
    if (tempBefore.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tempBefore);
}
