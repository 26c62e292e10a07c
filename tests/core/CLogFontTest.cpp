#include "core/CLogFont.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using velto::StdFont;

namespace {
StdFont arial(double size = 10)
{
    StdFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = size;
    f.Bold = true;
    f.Weight = 700;
    f.Italic = true;
    return f;
}

QRect inkBounds(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
}
} // namespace

TEST(CLogFont, RecordFields)
{
    const velto::LogFontFields f = velto::ComputeLogFont(arial(10), 90, 96);
    EXPECT_EQ(f.lfHeight, -13); // -(10 × 96) / 72 = -13.33
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfEscapement, 900);
    EXPECT_EQ(f.lfOrientation, 900);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfQuality, 2);
    EXPECT_EQ(f.lfClipPrecision, 0);
    EXPECT_EQ(f.lfFaceName.size(), 32);
    EXPECT_TRUE(f.lfFaceName.startsWith(QStringLiteral("Arial") + QChar(0)));
    // Halves go to even: 9 pt at 96 dpi is exactly -12; 7,5 pt at 96 dpi is -10.
    EXPECT_EQ(velto::ComputeLogFont(arial(9), 0, 96).lfHeight, -12);
    EXPECT_EQ(velto::ComputeLogFont(arial(7.5), 0, 96).lfHeight, -10);
    EXPECT_EQ(velto::ComputeLogFont(arial(10), 180, 120).lfHeight, -17);
    EXPECT_EQ(velto::ComputeLogFont(arial(10), 12.34f, 96).lfEscapement, 123);
}

TEST(CLogFont, OemCharsetOnlyUnturned)
{
    StdFont f = arial();
    f.Charset = 255;
    const auto turned = velto::ComputeLogFont(f, 90, 96);
    EXPECT_EQ(turned.lfCharSet, 0);
    EXPECT_EQ(turned.lfOutPrecision, 7);
    const auto full = velto::ComputeLogFont(f, 360, 96);
    EXPECT_EQ(full.lfCharSet, 255);
    EXPECT_EQ(full.lfOutPrecision, 0);
    f.Charset = 204;
    EXPECT_EQ(velto::ComputeLogFont(f, 90, 96).lfCharSet, 204);
    // A long name loses its NUL and is cut to 32 characters.
    f.Name = QString(40, QLatin1Char('N'));
    EXPECT_EQ(velto::ComputeLogFont(f, 0, 96).lfFaceName, QString(32, QLatin1Char('N')));
}

TEST(CLogFont, HandleLifecycle)
{
    CLogFont lf(96);
    EXPECT_EQ(lf.Handle(), 0u);
    EXPECT_FLOAT_EQ(lf.Rotation(), 0);
    // The angle set before the font is kept and used by the font set after.
    lf.setRotation(90);
    EXPECT_EQ(lf.Handle(), 0u);
    lf.setLogFont(arial());
    ASSERT_NE(lf.Handle(), 0u);
    EXPECT_EQ(lf.fields().lfEscapement, 900);
    const auto h = lf.Handle();
    lf.setRotation(90);
    EXPECT_EQ(lf.Handle(), h); // the same angle changes nothing
    lf.setRotation(180);
    EXPECT_NE(lf.Handle(), h);
    EXPECT_EQ(lf.fields().lfEscapement, 1800);
    ASSERT_TRUE(lf.LogFont());
    EXPECT_EQ(lf.LogFont()->Name, QStringLiteral("Arial"));
    lf.setLogFont(std::nullopt);
    EXPECT_EQ(lf.Handle(), 0u);
    EXPECT_FALSE(lf.LogFont());
}

TEST(CLogFont, DrawsVerticalTextAt90Degrees)
{
    CLogFont lf(96);
    lf.setRotation(90);
    StdFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = 14;
    lf.setLogFont(f);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        lf.drawText(p, QPointF(60, 180), QStringLiteral("Обозначение"));
    }
    const QRect ink = inkBounds(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * ink.width()); // runs upwards, not across
    EXPECT_LT(ink.bottom(), 181);             // from the anchor upwards
    EXPECT_GE(ink.left(), 60);                // the turned cell's top edge runs through the anchor
}
