#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace rt {

// Replaces the file at `path` by `bytes` at once: they are written to a new file beside it,
// which then takes the path's place by a rename, so that a failed write leaves what was
// there as it was. A symbolic link in the path's place is replaced by the file, its target
// left as it is (a link laid beside a document never makes the program write elsewhere,
// nor create the file a dangling link names). An existing file keeps its permissions; one
// the user may not write is not replaced. Returns empty text, or why the file was not written
// (in the user's words).
//
// The new file's name is hidden and made from the file's own, cut (with a mark of the whole
// name) where the whole would run past the longest name the folder takes, so that every name
// the folder allows is written. The writer holds the system's lock on the new file from its
// creation to its rename, and keeps it its owner's alone to read and write until then; the
// system gives the lock back however the writer ends. A save therefore removes the new files of
// earlier saves of the same file that nobody holds: those a writer killed between the end of the
// file and its rename left behind, the user's own, of one name and with those permissions. One
// another process is writing at that moment is locked, and stays; a file of other permissions,
// of another owner or of a second name is none of a save's, and stays. The new files of a file are
// numbered after its name (".name.~0", ".name.~1", ...), the lowest free number first, and are
// looked for by those names: a save never lists its folder, so that its cost does not grow with the
// files beside it. The replaced file's storage is given back on a thread of the pool, after the
// call.
QString replaceFile(const QString& path, const QByteArray& bytes);

// replaceFile begun before the bytes are made: the checks and the new file beside the path are
// done on a thread of their own from the construction on, while the caller makes the bytes;
// commit() writes them, syncs the file and puts it in the path's place, and says why not as
// replaceFile does. Destroyed without a commit (the making failed), it removes the new file and
// leaves what the path holds as it was. `syncEarly` also syncs the new file once it is made,
// so that the final sync has only the content left to wait for: worth it where the making
// takes longer than a sync, which then goes on beside it.
class FileReplacement {
public:
    FileReplacement(QString path, bool syncEarly);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    QString commit(const QByteArray& bytes);
    // Why the file cannot be replaced, as the checks and the making of the new file found it
    // (once they are done): empty while commit() may still write it.
    QString failure();

private:
    struct State;
    friend QString replaceFile(const QString& path, const QByteArray& bytes);
    std::unique_ptr<State> m;
};

// Why no file can be made under `path` however it is written: its name longer than the folder
// takes, or the whole path longer than the system takes. Empty when the path may name a file.
QString unfitPathReason(const QString& path);

// Why a call of the system that makes, opens or writes a file failed (`error` as errno gives
// it), in the user's words where the cause is plain.
QString systemErrorText(int error);

// Reads an open file on to its end into `bytes`, which the caller sizes one byte over the size
// the file had when looked at, so that a file that grew since is read on: `bytes` then holds
// what was read. 0, or the system's error number of a failed read (`bytes` then empty).
int readToEnd(int fd, QByteArray& bytes);

} // namespace rt
