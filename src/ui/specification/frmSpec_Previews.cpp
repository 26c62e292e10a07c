// The preview boxes of the window: the picture of a component, its drawing and the assembly,
// the hand pointer over a box that shows one, and the left click that opens its file.

#include "ui/specification/frmSpec.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "platform/system/Shell.h"
#include "platform/widgets/PictureBox.h"
#include "ui/specification/SpecPreviews.h"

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
// The box's notes of the files sought for it that gave no picture, the last one and those
// before it since the box last showed a picture, each with what the answer was made of: the
// file's stamp, the box's size (a drawing shows its first sheet fitted to it) and the reader.
// A file noted so is not read again: the reading would answer the same. The load asks the
// assembly's box for the first execution's assembly, the second's while that one is read, and
// the first's again.
const char* const kSoughtLast = "veltoPreviewSoughtLast";
const char* const kSoughtBefore = "veltoPreviewSoughtBefore";

QString previewStamp(const QString& fileName)
{
    const QFileInfo info(fileName);
    return fileName + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

QString previewSeeking(const QString& stamp, const wid::PictureBox* box, QChar reader)
{
    return stamp + QLatin1Char('|') + QString::number(box->width()) + QLatin1Char('x') +
           QString::number(box->height()) + QLatin1Char('|') + reader;
}

void forgetSought(wid::PictureBox* box)
{
    for (const char* note : {kSoughtWithout, kSoughtLast, kSoughtBefore})
        box->setProperty(note, QVariant());
}

// The file just sought gave no picture: it is the last one noted, the one noted before it
// joins those before.
void noteSoughtWithout(wid::PictureBox* box, const QString& stamp, const QString& seeking,
                       QStringList before)
{
    before.removeAll(seeking);
    // A few are enough for the load's asks; a walk through many files without pictures keeps
    // only the latest.
    constexpr qsizetype kMostBefore = 16;
    if (before.size() > kMostBefore) before.remove(0, before.size() - kMostBefore);
    box->setProperty(kSoughtWithout, stamp);
    box->setProperty(kSoughtLast, seeking);
    box->setProperty(kSoughtBefore, before);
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
        forgetSought(picture);
        return;
    }
    if (fileName == picture->tag()) return;
    // A file that gave no picture is not read again (a large assembly is read whole) while it
    // stays as it was and the box shows no other.
    const QString stamp = previewStamp(fileName);
    if (!picture->hasPicture() && picture->property(kSoughtWithout).toString() == stamp) return;
    // One sought before the last, for a box of the same size by the same reader, is answered
    // as it was: the box emptied, as the reading would leave it.
    const QChar reader = previewReader ? QLatin1Char('r')
                         : ctx().Velto ? QLatin1Char('v')
                                       : QLatin1Char('-');
    const QString seeking = previewSeeking(stamp, picture, reader);
    QStringList before = picture->property(kSoughtBefore).toStringList();
    if (const QString last = picture->property(kSoughtLast).toString(); !last.isEmpty())
        before << last;
    if (before.contains(seeking)) {
        clearPreviewBox(picture);
        noteSoughtWithout(picture, stamp, seeking, before);
        return;
    }
    forgetSought(picture);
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
            noteSoughtWithout(picture, stamp, seeking, before);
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
