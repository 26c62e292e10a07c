#pragma once

#include <QByteArray>
#include <QString>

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
// creation to its rename; the system gives the lock back however the writer ends. A save
// therefore removes the new files of earlier saves of the same file that nobody holds: those
// a writer killed between the end of the file and its rename left behind. One another process
// is writing at that moment is locked, and stays.
QString replaceFile(const QString& path, const QByteArray& bytes);

// Why no file can be made under `path` however it is written: its name longer than the folder
// takes, or the whole path longer than the system takes. Empty when the path may name a file.
QString unfitPathReason(const QString& path);

// Why a call of the system that makes, opens or writes a file failed (`error` as errno gives
// it), in the user's words where the cause is plain.
QString systemErrorText(int error);

} // namespace rt
