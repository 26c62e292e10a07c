#pragma once

// The preview boxes of the specification window: which file a click may open, and the
// preview of a drawing that holds no stored one.

#include <QImage>
#include <QSize>
#include <QString>

namespace velto {

// Whether a click on a preview box opens the path it holds: only an existing regular file of
// a part, an assembly or a drawing (".ipt", ".iam", ".idw", letter case ignored).
bool SpecPreviewOpens(const QString& path);

// The first sheet of a drawing drawn small, to fit `size`; a null image for a path that is no
// drawing or no readable one.
QImage SpecDrawingPreview(const QString& path, const QSize& size);

// A preview fitted into a box of `size`, its proportions kept.
QImage SpecPreviewFitted(const QImage& picture, const QSize& size);

} // namespace velto
