// The preview boxes of the window: the picture of a component, its drawing and the assembly,
// the hand pointer over a box that shows one, and the left click that opens its file.

#include "ui/spec/frmSpec.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "platform/system/Shell.h"
#include "platform/widgets/PictureBox.h"
#include "ui/spec/SpecPreviews.h"

#include <QImage>
#include <QPixmap>
#include <exception>

using velto::ctx;

void frmSpec::ViewThumbnail(const QString& fileName, wid::PictureBox* picture)
{
    ViewThumbnailAI(fileName, picture);
}

void frmSpec::ViewThumbnailAI(const QString& fileName, wid::PictureBox* picture)
{
    if (!picture) return;
    if (fileName.isEmpty()) {
        picture->clearPicture();
        picture->setTag(QString());
        picture->setToolTip(QString());
        return;
    }
    if (fileName == picture->tag()) return;
    try {
        QImage image;
        if (previewReader)
            image = previewReader(fileName);
        else if (ctx().Velto)
            image = ctx().Velto->GetThumbnail(fileName);
        // A drawing without a stored preview shows its first sheet.
        if (image.isNull()) image = velto::SpecDrawingPreview(fileName, picture->size());
        if (image.isNull()) {
            picture->clearPicture();
            picture->setTag(QString());
            picture->setToolTip(QString());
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
