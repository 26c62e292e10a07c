// The preview boxes of the window: the picture of a component, its drawing and the assembly,
// the hand pointer over a box that shows one, and the left click that opens its file.

#include "ui/spec/frmSpec.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "platform/system/Shell.h"
#include "platform/widgets/PictureBox.h"
#include "ui/spec/SpecPreviews.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <exception>

using velto::ctx;

namespace {

// The box's note of the file last sought for it that gave no picture, with that file's stamp:
// asked for it again unchanged, the box is left as it is, as a box showing a file's picture is.
const char* const kSoughtWithout = "veltoPreviewSoughtWithout";

QString previewStamp(const QString& fileName)
{
    const QFileInfo info(fileName);
    return fileName + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

void clearPreviewBox(wid::PictureBox* picture)
{
    picture->clearPicture();
    picture->setTag(QString());
    picture->setToolTip(QString());
}

} // namespace

void frmSpec::ViewThumbnail(const QString& fileName, wid::PictureBox* picture)
{
    ViewThumbnailAI(fileName, picture);
}

void frmSpec::ViewThumbnailAI(const QString& fileName, wid::PictureBox* picture)
{
    if (!picture) return;
    if (fileName.isEmpty()) {
        clearPreviewBox(picture);
        picture->setProperty(kSoughtWithout, QVariant());
        return;
    }
    if (fileName == picture->tag()) return;
    // A file that gave no picture is not read again (a large assembly is read whole) while it
    // stays as it was and the box shows no other.
    const QString stamp = previewStamp(fileName);
    if (!picture->hasPicture() && picture->property(kSoughtWithout).toString() == stamp) return;
    picture->setProperty(kSoughtWithout, QVariant());
    try {
        QImage image;
        if (previewReader)
            image = previewReader(fileName);
        else if (ctx().Velto)
            image = ctx().Velto->GetThumbnail(fileName);
        // A drawing without a stored preview shows its first sheet.
        if (image.isNull()) image = velto::SpecDrawingPreview(fileName, picture->size());
        if (image.isNull()) {
            clearPreviewBox(picture);
            picture->setProperty(kSoughtWithout, stamp);
            return;
        }
        picture->setPicture(QPixmap::fromImage(velto::SpecPreviewFitted(image, picture->size())));
        picture->setTag(fileName);
        picture->setToolTip(fileName);
    } catch (const std::exception& e) {
        velto::ProgramMsgBox(QStringLiteral("ViewThumbnail : ") + velto::DescriptionOf(e));
    }
}

void frmSpec::PreviewsConnect()
{
    for (wid::PictureBox* box : {picOccu, picOccuDraw, picTopSbor}) {
        box->setMouseTracking(true);
        connect(box, &wid::PictureBox::mouseMove, this,
                [this, box](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
                    picPreview_MouseMove(box);
                });
        connect(box, &wid::PictureBox::mouseUp, this,
                [this, box](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                    picPreview_MouseUp(box, button);
                });
    }
}

void frmSpec::picPreview_MouseMove(wid::PictureBox* box)
{
    if (box->tag().isEmpty())
        box->unsetCursor();
    else
        box->setCursor(Qt::PointingHandCursor);
}

void frmSpec::picPreview_MouseUp(wid::PictureBox* box, Qt::MouseButton button)
{
    if (button != Qt::LeftButton) return;
    // Only a part, an assembly or a drawing that is there is opened, by the desktop's opener.
    const QString path = box->tag();
    if (!velto::SpecPreviewOpens(path) || !ctx().shell) return;
    ctx().shell->openFile(path);
}
