#pragma once

// How much of the rectangle around a picture's ink the ink fills: a letter drawn in strokes
// fills a part of it, a filled box (a letter the font lacks) the whole.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace testing_support {

// The share of dark pixels in the rectangle around the dark pixels of the picture (or of the
// part of it given); 0 for a picture without ink.
inline double InkFill(const QImage& picture, QRect part = QRect())
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    if (part.isNull()) part = img.rect();
    part &= img.rect();
    int left = part.right() + 1, right = -1, top = part.bottom() + 1, bottom = -1;
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return 0;
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink += dark(x, y) ? 1 : 0;
    return double(ink) / double((right - left + 1) * (bottom - top + 1));
}

// A letter set in the font at a size of 120 pixels, black on white.
inline QImage LetterPicture(const QFont& font, const QString& letter)
{
    QImage img(240, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = font;
    f.setPixelSize(120);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPointF(40, 170), letter);
    return img;
}

// Every letter of the Russian alphabet, capitals then small letters.
inline QString RussianAlphabet()
{
    return QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
}

} // namespace testing_support
