#pragma once

// How much of a rendered rectangle is ink: the pixels darker than light grey.

#include <QImage>
#include <QRect>

inline int inkIn(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}
