#pragma once

#include <QPixmap>

// A square picture of one colour, for the lists and strips that show pictures.
inline QPixmap swatch(Qt::GlobalColor c, int size = 16)
{
    QPixmap p(size, size);
    p.fill(c);
    return p;
}
