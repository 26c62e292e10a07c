#pragma once

// Where the header pictures of the two specification grids lie, in the grids' own twips, and
// what they show: the column captions of form A (picHeadA) and form B (picHeadB) and the
// project-index pictures of the form-B execution header (picCode).

#include "specification/LimitMarkers.h" // TwipsRect

#include <QString>
#include <vector>

namespace velto {

struct SpecHeaderPicture {
    enum class Caption { Upright, Centred, FlushRight, None };
    QString name; // "picHeadA", "picHeadB" or "picCode"
    int index = 0;
    TwipsRect rect;
    QString caption;
    Caption kind = Caption::None;
};

// picHeadA(0) to picHeadA(6), picHeadB(0) to picHeadB(8) and picCode(0) to picCode(9), in
// this order.
std::vector<SpecHeaderPicture> SpecHeaderPictures();

} // namespace velto
