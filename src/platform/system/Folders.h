#pragma once

#include <QString>

namespace sys {

// Whether a folder holds a visible file (a normal file, or a link to one; no name beginning
// with ".") whose name ends with `suffix`, the letter case of the ASCII letters ignored. The
// folder is read until the first such file; a folder that is not there holds none. The suffix
// is compared byte by byte with the names as stored, so it should be plain ASCII (".ipj").
// The answer for a folder that has not changed since it was last read, some seconds after its
// last change, is given again without reading it.
bool FolderHoldsFileEnding(const QString& folder, const QString& suffix);

} // namespace sys
