// Where the header pictures of the two specification grids lie.

#include "ui/specification/SpecHeaderPictures.h"

#include "core/SpecFormColumns.h"

namespace velto {

// Turns the column tables of forms A and B into one flat list of header rectangles, so the
// captions follow the grid widths. Each grid is laid out from the left by a running edge or a
// summed width, and the list order is simply the order of the appends: form A, form B, then the
// execution pictures.
std::vector<SpecHeaderPicture> SpecHeaderPictures()
{
    using Kind = SpecHeaderPicture::Caption;
    const SpecFormColumns& a = kSpecFormAColumns;
    const SpecFormColumns& b = kSpecFormBColumns;
    std::vector<SpecHeaderPicture> out;
    float left = 0;
    for (const SpecFormColumn& c : a) {
        // The picture is 20 twips narrower than its column, which leaves a strip free at the right
        // edge.
        out.push_back({QStringLiteral("picHeadA"),
                       c.column,
                       {left, 0, float(c.gridWidth) - 20, 690},
                       c.pictureCaption.toString(),
                       c.column < SpecColOboz ? Kind::Upright : Kind::Centred});
        // The edge moves by the full column width, not the reduced picture width; otherwise the
        // pictures would drift left by 20 twips a column.
        left += float(c.gridWidth);
    }
    left = 0;
    // The index is the column number itself, 0 to 4, which leaves 5 to 8 for the pictures appended
    // below.
    for (int i = SpecColFormat; i <= SpecColNaim; ++i) {
        const SpecFormColumn& c = SpecFormColumnAt(b, i);
        out.push_back({QStringLiteral("picHeadB"),
                       i,
                       {left, 0, float(c.gridWidth) - 10, 730},
                       c.pictureCaption.toString(),
                       i < SpecColOboz ? Kind::Upright : Kind::Centred});
        left += float(c.gridWidth);
    }
    // The quantities begin after the name, the note after the ten quantities; the caption of
    // the quantities stands over the columns before the base designation, 40 twips short.
    const SpecFormColumn& quantities = SpecFormColumnAt(b, SpecColFirstQuantity);
    const SpecFormColumn& note = SpecFormColumnAt(b, SpecColNote);
    const float quantitiesLeft = float(SpecGridWidth(b, SpecColFormat, SpecColFirstQuantity));
    const float noteLeft = float(SpecGridWidth(b, SpecColFormat, SpecColNote));
    const float captionWidth =
        float(SpecGridWidth(b, SpecColFirstQuantity, SpecColBaseCaption)) - 40;
    out.push_back({QStringLiteral("picHeadB"),
                   5,
                   {quantitiesLeft, 0, captionWidth, 360},
                   quantities.pictureCaption.toString(),
                   Kind::FlushRight});
    out.push_back({QStringLiteral("picHeadB"),
                   6,
                   {noteLeft, 0, float(note.gridWidth) - 10, 730},
                   note.pictureCaption.toString(),
                   Kind::Centred});
    // Starts at 750, 20 twips below the 730 high captions, and spans all columns before the
    // quantities.
    out.push_back({QStringLiteral("picHeadB"),
                   7,
                   {0, 750, quantitiesLeft - 10, 2030},
                   QString(),
                   Kind::None});
    out.push_back({QStringLiteral("picHeadB"),
                   8,
                   {noteLeft, 750, float(note.gridWidth) - 10, 2030},
                   QString(),
                   Kind::None});
    // Over row 5 of the quantity columns: the heights of rows 0 to 4 as set (1390) and 507.5.
    for (int j = 0; j < SpecBlockExecutions; ++j)
        out.push_back({QStringLiteral("picCode"),
                       j,
                       {quantitiesLeft + float(quantities.gridWidth) * float(j), 1897.5f,
                        float(quantities.gridWidth) - 10, 890},
                       QString(),
                       Kind::None});
    return out;
}

} // namespace velto
