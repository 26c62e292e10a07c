#pragma once

#include <QString>
#include <QStringList>

namespace velto {

// Paths use "/" (the platform separator); texts that come from documents may hold "\",
// which every helper here takes as a separator too.

// "\" turned into "/".
QString NativePath(const QString& path);

// Whether two paths name the same file where the program compares paths ignoring letter case:
// separators of either kind, "." and ".." parts, and letter case do not count.
bool SamePathIgnoringCase(const QString& a, const QString& b);

// Folder and name joined with exactly one "/"; empty when either is empty or is nothing but
// separators.
QString PathCombine(const QString& folder, const QString& name);

// The trimmed path without its last part (a trailing separator skipped first), trimmed; the
// trimmed path itself when it holds no further separator; "/" for a part right under the root.
QString ParentFolder(const QString& path);

// The text after the last separator; the whole path when it holds none.
QString FileNameOfPath(const QString& path);

// For a path under a development folder ".../РАЗРАБОТКА/<sub>/...", found case-insensitively:
// the path up to and with the sub-folder ("<before>/РАЗРАБОТКА/<sub>"), and the sub-folder.
// Empty texts for any other path.
QString SplitAtDevelopmentFolder(const QString& path, QString& subFolder);

// A text that a wildcard pattern (rt::Like) matches literally: "[", "?", "*" and "#" stand
// for themselves ("]" needs nothing).
QString LikeLiteral(const QString& text);

// The names of the files (not folders) of a folder that match the wildcard pattern (rt::Like,
// letter case ignored as the desktop's file dialogs ignore it), in name order; at most `limit`
// names. An unreadable or missing folder gives none.
QStringList FolderFiles(const QString& folder, const QString& pattern, int limit = 100000);

// Whether two paths name one file: equal once made absolute and canonical (".", "..", doubled
// separators and symbolic links resolved). Paths that differ in letter case alone name one file
// only when no file of one of the exact names exists, so two files differing in case are never
// taken for one.
bool SameFilePath(const QString& a, const QString& b);

} // namespace velto
