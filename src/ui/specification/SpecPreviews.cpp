// The preview boxes of the specification window: which file a click opens and the drawing preview
// fitted.

#include "ui/specification/SpecPreviews.h"

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/Model.h"
#include "platform/cadmodel/SheetRenderer.h"

#include <QFileInfo>
#include <exception>

namespace velto {

namespace {

bool specPreviewHasExtension(const QString& path, std::initializer_list<const char*> extensions)
{
    for (const char* e : extensions)
        if (path.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

bool SpecPreviewOpens(const QString& path)
{
    if (!specPreviewHasExtension(path, {".ipt", ".iam", ".idw"})) return false;
    const QFileInfo file(path);
    return file.exists() && file.isFile() && !file.isSymLink();
}

QImage SpecPreviewFitted(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty()) return picture;
    if (picture.width() <= size.width() && picture.height() <= size.height()) return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage SpecDrawingPreview(const QString& path, const QSize& size)
{
    if (!specPreviewHasExtension(path, {".idw"}) || !QFileInfo(path).isFile()) return QImage();
    std::shared_ptr<cadm::Document> drawing;
    try {
        drawing = cadm::readDocument(path);
    } catch (const std::exception&) {
        return QImage();
    }
    if (!drawing || drawing->sheets.empty()) return QImage();
    cadm::RenderOptions options;
    options.dotsPerMm = 1;
    return SpecPreviewFitted(cadm::RenderSheetImage(*drawing, 0, options), size);
}

} // namespace velto
