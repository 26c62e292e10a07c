#pragma once

#include <QByteArray>
#include <QString>

namespace velto {

// Existence tests of one exact path: "*" and "?" are ordinary characters, never wildcards.
// Both find files and folders alike (hidden ones too); `foundName` gets the entry's name.
// An empty path, or any failure, gives false.
bool FolderExists(const QString& path, QString* foundName = nullptr);
bool FileExists(const QString& path, QString* foundName = nullptr);

// Whether the path names a normal file (no folder, no hidden file) whose extension, from the
// last "." of its name, is one of the picture extensions the program's logo may have, letter
// case ignored ("Logo.BMP" counts). Every other case, an empty path included, gives false.
bool IsPictureFile(const QString& path);

// Deletes the file; true when it is no longer there.
bool RemoveFile(const QString& path);

// Creates the file, or empties an existing one.
void CreateEmptyFile(const QString& path);

// Checks that the file may be (re)written before a writer replaces it: returns the path, or
// empty text after telling the user why not. The existing file is left as it is: writers
// replace it through WriteFileAtomically (rt::replaceFile), so that a failed write never
// costs the old file, and no ".bak" copy is made. A symbolic link in the file's place counts
// as no file: the writer replaces the link, never its target.
QString EnsureWritableFile(const QString& path);

// Writes the whole file through a temporary file in the same folder and a rename: the old
// content stays until the new one is complete, and a link in the file's place is replaced,
// never written through. False when the write failed (the old file is then untouched).
bool WriteFileAtomically(const QString& path, const QByteArray& content);

} // namespace velto
