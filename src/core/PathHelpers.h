#pragma once

#include <QString>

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

} // namespace velto
