#pragma once

#include <QByteArray>
#include <QString>

namespace rt {

// Replaces the file at `path` by `bytes` at once: they are written to a new file beside it,
// which then takes the path's place by a rename, so that a failed write leaves what was
// there as it was. A symbolic link in the path's place is replaced by the file, its target
// left as it is (a link laid beside a document never makes the program write elsewhere,
// nor create the file a dangling link names). An existing file keeps its permissions; one
// the user may not write is not replaced. Returns empty text, or why the file was not written,
// in Russian, as the user is told it ("на диске нет места").
QString replaceFile(const QString& path, const QByteArray& bytes);

} // namespace rt
