// The preview boxes of the specification window: a preview read once per file, an empty box
// without a picture, a drawing without a stored preview shown by its first sheet, and a click
// that opens only a part, an assembly or a drawing that is there.

#include "SpecWorld.h"

#include "platform/system/Shell.h"
#include "platform/widgets/PictureBox.h"
#include "support/QtText.h"
#include "ui/spec/SpecPreviews.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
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
