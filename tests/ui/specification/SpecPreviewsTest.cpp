// The preview boxes of the specification window: a preview read once per file, an empty box
// without a picture, a drawing without a stored preview shown by its first sheet, and a click
// that opens only a part, an assembly or a drawing that is there.

#include "SpecWorld.h"

#include "platform/system/Shell.h"
#include "platform/widgets/PictureBox.h"
#include "support/QtText.h"
#include "ui/specification/SpecPreviews.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The window shown, its preview reader counting what it reads; a file of every name that
// `pictureFor` accepts gives a small picture.
struct PreviewWorld : SpecWorld {
    QStringList read;
    QStringList opened;
    velto::Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};

    PreviewWorld()
    {
        open();
        window->previewReader = [this](const QString& path) {
            read << path;
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return path.contains(QStringLiteral("без")) ? QImage() : image;
        };
    }
    QString file(const QString& name)
    {
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    }
    void release(wid::PictureBox* box, Qt::MouseButton button)
    {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent up(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(box, &up);
    }
};

} // namespace

TEST(SpecPreviews, AFileIsReadOnceAndAnEmptyPathEmptiesTheBox)
{
    PreviewWorld w;
    frmSpec& f = *w.window;
    const QString shaft = w.file(QStringLiteral("Вал.ipt"));
    f.ViewThumbnail(shaft, f.picOccu);
    f.ViewThumbnail(shaft, f.picOccu);
    EXPECT_EQ(w.read, QStringList{shaft});
    EXPECT_TRUE(f.picOccu->hasPicture());
    EXPECT_EQ(f.picOccu->tag(), shaft);
    EXPECT_EQ(f.picOccu->toolTip(), shaft);

    f.ViewThumbnail(QString(), f.picOccu);
    EXPECT_FALSE(f.picOccu->hasPicture());
    EXPECT_EQ(f.picOccu->tag(), QString());
    EXPECT_EQ(f.picOccu->toolTip(), QString());

    // A file that gives no picture leaves the box empty, without a path to open; it is read
    // again only once it has changed, or after the box has shown another.
    w.read.clear();
    const QString without = w.file(QStringLiteral("без картинки.ipt"));
    f.ViewThumbnail(without, f.picOccu);
    EXPECT_FALSE(f.picOccu->hasPicture());
    EXPECT_EQ(f.picOccu->tag(), QString());
    f.ViewThumbnail(without, f.picOccu);
    EXPECT_EQ(w.read, QStringList{without}) << "an unchanged file without a picture";
    {
        QFile changed(without);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("yz");
    }
    f.ViewThumbnail(without, f.picOccu);
    EXPECT_EQ(w.read, QStringList({without, without})) << "the file changed";
    f.ViewThumbnail(shaft, f.picOccu);
    f.ViewThumbnail(without, f.picOccu);
    EXPECT_EQ(w.read, QStringList({without, without, shaft, without})) << "another shown between";
    EXPECT_FALSE(f.picOccu->hasPicture());
    EXPECT_EQ(f.picOccu->tag(), QString());
}

namespace {

// The preview of a box as it was shown before the box kept the files sought before the last
// one: only the last file that gave no picture was passed over.
void viewThumbnailAsBefore(const std::function<QImage(const QString&)>& reader,
                           const QString& fileName, wid::PictureBox* picture)
{
    static const char* const kNote = "testPreviewSoughtWithout";
    const auto clear = [picture] {
        picture->clearPicture();
        picture->setTag(QString());
        picture->setToolTip(QString());
    };
    if (fileName.isEmpty()) {
        clear();
        picture->setProperty(kNote, QVariant());
        return;
    }
    if (fileName == picture->tag()) return;
    const QFileInfo info(fileName);
    const QString stamp = fileName + QLatin1Char('|') + QString::number(info.size()) +
                          QLatin1Char('|') +
                          QString::number(info.lastModified().toMSecsSinceEpoch());
    if (!picture->hasPicture() && picture->property(kNote).toString() == stamp) return;
    picture->setProperty(kNote, QVariant());
    QImage image = reader(fileName);
    if (image.isNull()) image = velto::SpecDrawingPreview(fileName, picture->size());
    if (image.isNull()) {
        clear();
        picture->setProperty(kNote, stamp);
        return;
    }
    picture->setPicture(QPixmap::fromImage(velto::SpecPreviewFitted(image, picture->size())));
    picture->setTag(fileName);
    picture->setToolTip(fileName);
}

} // namespace

// The box shows what it showed when only the last file without a picture was passed over, at
// every step of a long run of asks: files with and without a picture, a drawing shown by its
// sheet, empty names, files changed, the box resized. It reads no more often, and a file
// without a picture asked again after another such file is not read again.
TEST(SpecPreviews, FilesSoughtWithoutAPictureAreNotReadAgainAndTheBoxShowsTheSame)
{
    PreviewWorld w;
    frmSpec& f = *w.window;
    const QString shaft = w.file(QStringLiteral("Вал.ipt"));
    const QString first = w.file(QStringLiteral("без картинки 00.iam"));
    const QString second = w.file(QStringLiteral("без картинки 01.iam"));
    const QString third = w.file(QStringLiteral("без картинки.ipt"));
    const QString drawing = w.path(QStringLiteral("без превью.idw"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VELTO_SOURCE_DIR "/data/demo/Привод/АБВГ.301100.000 СБ Привод.idw"),
        drawing));

    // The load's asks of the assembly's box: read twice, not three times.
    f.ViewThumbnail(first, f.picTopSbor);
    f.ViewThumbnail(second, f.picTopSbor);
    f.ViewThumbnail(first, f.picTopSbor);
    f.ViewThumbnail(first, f.picTopSbor);
    EXPECT_EQ(w.read, QStringList({first, second}));
    EXPECT_FALSE(f.picTopSbor->hasPicture());
    EXPECT_EQ(f.picTopSbor->tag(), QString());

    // From here a file named "без" gives a picture while it holds an even count of bytes.
    const auto picture = [](const QString& path) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const bool none = path.contains(QStringLiteral("без")) && QFileInfo(path).size() % 2 == 1;
        return none ? QImage() : image;
    };
    f.previewReader = [&w, picture](const QString& path) {
        w.read << path;
        return picture(path);
    };
    // A file changed since it was sought is read again: now it gives a picture.
    f.ViewThumbnail(first, f.picTopSbor);
    f.ViewThumbnail(second, f.picTopSbor);
    {
        QFile changed(first);
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("z");
    }
    w.read.clear();
    f.ViewThumbnail(first, f.picTopSbor);
    EXPECT_EQ(w.read, QStringList{first});
    EXPECT_TRUE(f.picTopSbor->hasPicture());
    EXPECT_EQ(f.picTopSbor->tag(), first);

    QStringList readBefore;
    const auto readerBefore = [&readBefore, picture](const QString& path) {
        readBefore << path;
        return picture(path);
    };
    wid::PictureBox before;
    wid::PictureBox* box = f.picOccu;
    before.resize(box->size());
    w.read.clear();
    const QString asks[] = {shaft, first, second, third, drawing, QString()};
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::uint32_t what = next(10);
        if (what == 8) {
            // A file changed: a byte more, which turns its picture on or off.
            QFile changed(asks[1 + next(3)]);
            ASSERT_TRUE(changed.open(QIODevice::Append));
            changed.write("z");
            continue;
        }
        if (what == 9) {
            const QSize size(60 + int(next(3)) * 20, 40 + int(next(2)) * 10);
            box->resize(size);
            before.resize(size);
            continue;
        }
        const QString& file = asks[next(6)];
        f.ViewThumbnail(file, box);
        viewThumbnailAsBefore(readerBefore, file, &before);
        ASSERT_EQ(box->hasPicture(), before.hasPicture());
        EXPECT_EQ(box->tag(), before.tag());
        EXPECT_EQ(box->toolTip(), before.toolTip());
        if (box->hasPicture()) EXPECT_EQ(box->picture().toImage(), before.picture().toImage());
        ASSERT_LE(w.read.size(), readBefore.size());
    }
    EXPECT_LT(w.read.size(), readBefore.size());
}

TEST(SpecPreviews, ADrawingWithoutAStoredPreviewShowsItsFirstSheet)
{
    PreviewWorld w;
    frmSpec& f = *w.window;
    const QString drawing = w.path(QStringLiteral("без превью.idw"));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VELTO_SOURCE_DIR "/data/demo/Привод/АБВГ.301100.000 СБ Привод.idw"),
        drawing));
    f.ViewThumbnail(drawing, f.picTopSbor);
    ASSERT_TRUE(f.picTopSbor->hasPicture());
    EXPECT_EQ(f.picTopSbor->tag(), drawing);
    const QPixmap shown = f.picTopSbor->picture();
    EXPECT_LE(shown.width(), f.picTopSbor->width());
    EXPECT_LE(shown.height(), f.picTopSbor->height());
    // A drawing is wider than high: the sheet keeps its proportions.
    EXPECT_GT(shown.width(), shown.height());
}

TEST(SpecPreviews, ALeftReleaseOpensOnlyAPartAssemblyOrDrawingThatIsThere)
{
    PreviewWorld w;
    frmSpec& f = *w.window;
    const QString shaft = w.file(QStringLiteral("Вал.ipt"));
    const QString script = w.file(QStringLiteral("run.sh"));
    const QString missing = w.path(QStringLiteral("нет/Вал.ipt"));
    const QString upper = w.file(QStringLiteral("Узел.IAM"));
    const struct {
        QString path;
        Qt::MouseButton button;
        bool opens;
    } cases[] = {
        {shaft, Qt::LeftButton, true},   {shaft, Qt::RightButton, false},
        {script, Qt::LeftButton, false}, {missing, Qt::LeftButton, false},
        {upper, Qt::LeftButton, true},
    };
    for (const auto& c : cases) {
        w.opened.clear();
        f.ViewThumbnail(QString(), f.picOccuDraw);
        f.ViewThumbnail(c.path, f.picOccuDraw);
        ASSERT_EQ(f.picOccuDraw->tag(), c.path);
        w.release(f.picOccuDraw, c.button);
        EXPECT_EQ(w.opened, c.opens ? QStringList{c.path} : QStringList()) << c.path.toStdString();
    }
    // The pointer is the hand over a box with a path, the arrow over an empty one.
    f.picPreview_MouseMove(f.picOccuDraw);
    EXPECT_EQ(f.picOccuDraw->cursor().shape(), Qt::PointingHandCursor);
    f.ViewThumbnail(QString(), f.picOccuDraw);
    f.picPreview_MouseMove(f.picOccuDraw);
    EXPECT_EQ(f.picOccuDraw->cursor().shape(), Qt::ArrowCursor);
}

TEST(SpecPreviews, OnlyExistingPartsAssembliesAndDrawingsOpen)
{
    const QTemporaryDir dir;
    auto make = [&](const char* name) {
        const QString p = dir.filePath(QString::fromUtf8(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return p;
    };
    EXPECT_TRUE(velto::SpecPreviewOpens(make("a.ipt")));
    EXPECT_TRUE(velto::SpecPreviewOpens(make("b.Idw")));
    EXPECT_FALSE(velto::SpecPreviewOpens(make("c.ipt.sh")));
    EXPECT_FALSE(velto::SpecPreviewOpens(dir.filePath(QStringLiteral("d.iam"))));
    QDir(dir.path()).mkdir(QStringLiteral("e.iam"));
    EXPECT_FALSE(velto::SpecPreviewOpens(dir.filePath(QStringLiteral("e.iam"))));
    EXPECT_FALSE(velto::SpecPreviewOpens(QString()));
}
