// The one way a file is replaced: every name the folder allows is written, at once, and what
// a save killed before its rename left beside the file goes with the next save of that file.

#include "platform/runtime/SaveFile.h"
#include "support/QtText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void plant(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What a save of `path` killed before its rename leaves beside the file: a process of its own
// begins the save, which makes its new file, and is killed.
void leaveAKilledSave(const QString& path)
{
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        rt::FileReplacement save(path, false);
        if (save.failure().isEmpty()) ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save could not begin";
}

// A file as a killed save leaves it, in that place: its owner's alone to read and write.
void plantLeftover(const QString& path, const QByteArray& bytes)
{
    plant(path, bytes);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
}

} // namespace

// A name of 241 to 255 bytes is legal; the new file beside it took a dot, the name, a suffix and
// another of its own, ran past 255 bytes, and nothing was written («File name too long»).
TEST(SaveFile, EveryNameTheFolderAllowsIsWrittenAndNothingIsLeftBeside)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"120 Cyrillic letters, 244 bytes", QString(120, u'Ж') + u(".idw")},
        {"255 bytes", QString(251, u'a') + u(".pdf")},
        {"254 bytes, a cut inside a letter", u("a") + QString(124, u'Ю') + u(".xlsx")},
        {"a short one", u("Вал.idw")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(rt::replaceFile(path, "first"), QString());
        ASSERT_EQ(contentOf(path), QByteArray("first"));
        ASSERT_TRUE(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        EXPECT_EQ(rt::replaceFile(path, "second"), QString());
        EXPECT_EQ(contentOf(path), QByteArray("second"));
        EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup);
        EXPECT_EQ(entries(dir.path()), QStringList{c.name});
        QFile::remove(path);
    }
}

// A name the folder does not take is refused in words that say so, and nothing is written.
TEST(SaveFile, ANameTooLongIsRefusedSayingSo)
{
    QTemporaryDir dir;
    const QString longName = QString(126, u'Ж') + u(".idw"); // 256 bytes
    EXPECT_EQ(rt::replaceFile(dir.filePath(longName), "x"),
              u("имя файла слишком длинное (256 байт при допустимых 255)"));
    EXPECT_EQ(rt::unfitPathReason(dir.filePath(longName)),
              u("имя файла слишком длинное (256 байт при допустимых 255)"));
    EXPECT_EQ(rt::unfitPathReason(dir.filePath(QString(120, u'Ж'))), QString());
    EXPECT_EQ(rt::replaceFile(dir.filePath(u("нет/a.idw")), "x"), u("нет папки"));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

// The new file of a save killed between its end and its rename stayed beside the document for
// good. The next save of that file removes such files: those of that file alone, and only
// those nobody holds the lock of (a writer holds it from the creation of its file on, and the
// system gives it back however the writer ends). The new files are numbered after the file's
// name and found by those names; a number above a free one is looked at too.
TEST(SaveFile, TheNextSaveRemovesWhatAKilledSaveLeftOfThatFileAlone)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(u("Вал.idw"));
    plant(doc, "old");
    const QStringList abandoned = {u(".Вал.idw.~0"), u(".Вал.idw.~4")};
    const QStringList kept = {
        u(".Вал.idw.~Upper"), // not a name a save gives
        u(".Вал.idw.~3.tmp"), // nor this
        u(".Вал2.idw.~0"),    // another file's
        u("Вал.idw.~0"),      // not hidden
        u(".Вал.idw.~2"),     // a link, never followed nor removed
        u(".Вал.idw.~1"),     // another process is writing it now
    };
    for (const QString& name : abandoned)
        plantLeftover(dir.filePath(name), "whole old copy");
    for (const QString& name : kept)
        if (name != u(".Вал.idw.~2")) plantLeftover(dir.filePath(name), "x");
    const QString target = dir.filePath(u("target"));
    plant(target, "target");
    ASSERT_TRUE(QFile::link(target, dir.filePath(u(".Вал.idw.~2"))));

    // The writer of ".Вал.idw.~1": a process of its own holding the lock, killed later.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QByteArray writing = QFile::encodeName(dir.filePath(u(".Вал.idw.~1")));
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(writing.constData(), O_WRONLY | O_CLOEXEC);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t said = ::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    EXPECT_EQ(rt::replaceFile(doc, "new"), QString());
    EXPECT_EQ(contentOf(doc), QByteArray("new"));
    QStringList want = kept;
    want << u("target") << u("Вал.idw");
    want.sort();
    EXPECT_EQ(entries(dir.path()), want);
    EXPECT_EQ(contentOf(target), QByteArray("target"));
    EXPECT_EQ(contentOf(dir.filePath(u(".Вал.idw.~1"))), QByteArray("x"));

    // Its writer killed, the file is abandoned too: the next save removes it.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(rt::replaceFile(doc, "newer"), QString());
    want.removeOne(u(".Вал.idw.~1"));
    EXPECT_EQ(entries(dir.path()), want);
}

// A save deleted any file that nobody held locked in the place of its new file: a read-only
// file of another user named «.Velto.ini.~0» went with the next settings apply, unsaid. A save
// removes only what it can tell a killed save of the program left there (its own user's, its
// owner's alone to read and write, one name of its own, locked by nobody); any other file stays
// as it was, and the save takes the next free place.
TEST(SaveFile, ASaveRemovesOnlyWhatAKilledSaveLeft)
{
    const struct {
        const char* what;
        std::function<void(const QString& place)> make;
        bool removed;
    } cases[] = {
        {"a read-only file of another user",
         [](const QString& place) {
             plant(place, "theirs");
             QFile::setPermissions(place, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             if (::geteuid() == 0) [[maybe_unused]]
                 const int given = ::chown(QFile::encodeName(place), 65534, 65534);
         },
         false},
        {"a file of another program, open to others to read",
         [](const QString& place) {
             plant(place, "theirs");
             QFile::setPermissions(place, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         },
         false},
        {"a file of its owner alone, with a second name elsewhere",
         [](const QString& place) {
             plantLeftover(place, "theirs");
             ::link(QFile::encodeName(place).constData(),
                    QFile::encodeName(QFileInfo(place).path() + u("/elsewhere")).constData());
         },
         false},
        {"what a killed save left",
         [](const QString& place) { leaveAKilledSave(QFileInfo(place).path() + u("/Velto.ini")); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(u("Velto.ini"));
        plant(file, "old");
        const QString place = dir.filePath(u(".Velto.ini.~0"));
        c.make(place);
        ASSERT_TRUE(QFileInfo::exists(place));
        const QByteArray before = contentOf(place);
        const QFile::Permissions mode = QFile::permissions(place);
        EXPECT_EQ(rt::replaceFile(file, "new"), QString());
        EXPECT_EQ(contentOf(file), QByteArray("new"));
        EXPECT_EQ(QFileInfo::exists(place), !c.removed);
        if (!c.removed) {
            EXPECT_EQ(contentOf(place), before);
            EXPECT_EQ(QFile::permissions(place), mode);
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u(".Velto.ini.~1"))))
            << "the save's own new file is gone";
    }
}

// Each save listed its whole folder for what killed saves left: 20,000 assemblies written into
// one folder took 125 s. A save, and its clean-up, look only for the names of its own file's new
// files: the folder is never read (the system tells a watcher of the folder of each listing).
TEST(SaveFile, ASaveNeverListsItsFolder)
{
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i)
        plant(dir.filePath(u("Узел%1.iam").arg(i)), "x");
    plantLeftover(dir.filePath(u(".Вал.iam.~0")), "left by a killed save");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_ACCESS), 0);
    QDir(dir.path()).entryList(); // a listing, told as such
    auto listings = [watch] {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(watch, buf, sizeof buf)) > 0;)
            for (char* at = buf; at < buf + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if ((e->mask & IN_ISDIR) && e->len == 0) ++n; // the folder itself was read
                at += sizeof(inotify_event) + e->len;
            }
        return n;
    };
    ASSERT_GT(listings(), 0) << "the watch tells of a listing";
    for (const char* content : {"first", "second"})
        EXPECT_EQ(rt::replaceFile(dir.filePath(u("Вал.iam")), content), QString());
    EXPECT_EQ(listings(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(u(".Вал.iam.~0"))));
    EXPECT_EQ(contentOf(dir.filePath(u("Вал.iam"))), QByteArray("second"));
    ::close(watch);
}

TEST(ReplaceFile, WritesAndReplacesAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
    EXPECT_EQ(rt::replaceFile(path, "один"), QString());
    EXPECT_EQ(rt::replaceFile(path, "два"), QString());
    EXPECT_EQ(contentOf(path), QByteArray("два"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("книга.xlsx")});
}

// A write that fails says why in the user's words (it gave the system's English text, such as
// «Not a directory»), and leaves no file behind.
TEST(ReplaceFile, AFailedWriteSaysWhyInRussian)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("файл"));
    ASSERT_EQ(rt::replaceFile(file, "x"), QString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {file + QStringLiteral("/книга.xlsx"), "на пути к нему стоит файл, а не папка"},
        {dir.filePath(QStringLiteral("нет/книга.xlsx")), "нет папки"},
        {dir.filePath(QStringLiteral("папка")), "на месте файла папка"},
        {dir.filePath(QString(300, QLatin1Char('x'))),
         "имя файла слишком длинное (300 байт при допустимых 255)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::replaceFile(c.path, "x"), QString::fromUtf8(c.why)) << c.path.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("x"));
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("файл")}));
}

namespace {

// What this process still holds open of the files removed from `folder`.
QStringList heldRemovedIn(const QString& folder)
{
    QStringList held;
    const QDir fds(u("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder) && target.endsWith(u(" (deleted)"))) held << target;
    }
    return held;
}

} // namespace

// A replaced file is let go once its replacement is in place (its storage is given back on
// another thread): nothing of it stays held, whichever way the save was made.
TEST(ReplaceFile, TheReplacedFileIsLetGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("книга.xlsx"));
    plant(path, "old");
    EXPECT_EQ(rt::replaceFile(path, "one"), QString());
    for (const bool early : {false, true}) {
        rt::FileReplacement file(path, early);
        EXPECT_EQ(file.commit(early ? "three" : "two"), QString());
    }
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(contentOf(path), QByteArray("three"));
    EXPECT_EQ(heldRemovedIn(dir.path()), QStringList());
    EXPECT_EQ(entries(dir.path()), QStringList{u("книга.xlsx")});
}

// A replacement is begun before the content is made (its new file made and, if asked, synced
// meanwhile). Given up, as when the making fails, it leaves the path as it was and removes
// its new file; committed, it replaces the file keeping its permissions; a path that takes no
// file is said at the commit, in the words of replaceFile.
TEST(ReplaceFile, AReplacementBegunIsCommittedOrLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("книга.xlsx"));
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "synced early" : "synced at the end");
        {
            rt::FileReplacement noFileYet(path, early);
        }
        EXPECT_EQ(entries(dir.path()), QStringList());
        plant(path, "old");
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        {
            rt::FileReplacement givenUp(path, early);
        }
        EXPECT_EQ(contentOf(path), QByteArray("old"));
        EXPECT_EQ(entries(dir.path()), QStringList{u("книга.xlsx")});
        rt::FileReplacement file(path, early);
        EXPECT_EQ(file.commit("new"), QString());
        EXPECT_EQ(contentOf(path), QByteArray("new"));
        EXPECT_EQ(QFile::permissions(path),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        EXPECT_EQ(entries(dir.path()), QStringList{u("книга.xlsx")});
        QFile::remove(path);
        rt::FileReplacement nowhere(dir.filePath(u("нет/книга.xlsx")), early);
        EXPECT_EQ(nowhere.commit("x"), u("нет папки"));
    }
}
