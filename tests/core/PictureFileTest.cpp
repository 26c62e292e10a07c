// Which files the logo may be taken from.

#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velto::IsPictureFile;

namespace {

QString touch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

} // namespace

TEST(PictureFile, ExtensionsOfTheListInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"logo.bmp", "Logo.BMP", "logo.rle", "logo.dib", "logo.png",
                             "logo.tiff", "logo.wpg", "знак.Jpg", "a.b.emf"})
        EXPECT_TRUE(IsPictureFile(touch(dir, QString::fromUtf8(name)))) << name;
    // Only a whole extension of the list counts: a part of one ("p" of "png") does not.
    for (const char* name :
         {"logo.p", "logo.txt", "logo.bm", "logo.bmpx", "logo.", "logo", "logo.dib,"})
        EXPECT_FALSE(IsPictureFile(touch(dir, QString::fromUtf8(name)))) << name;
}

TEST(PictureFile, OnlyANormalFileThatIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(IsPictureFile(QString()));
    EXPECT_FALSE(IsPictureFile(dir.filePath(QStringLiteral("missing.bmp"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    EXPECT_FALSE(IsPictureFile(dir.filePath(QStringLiteral("folder.bmp"))));
    EXPECT_FALSE(IsPictureFile(touch(dir, QStringLiteral(".hidden.bmp"))));
    EXPECT_FALSE(IsPictureFile(dir.filePath(QStringLiteral("*.bmp")))) << "no wildcard";
}
