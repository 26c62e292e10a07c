// Where the header pictures of the two specification grids lie.

#include "ui/spec/SpecHeaderPictures.h"

#include "spec/SpecTables.h"

namespace velto {

std::vector<SpecHeaderPicture> SpecHeaderPictures()
{
    using Kind = SpecHeaderPicture::Caption;
    const float widths[] = {340, 340, 440, 2300, 2470, 500, 1100};
    const QString captions[] = {QStringLiteral("Формат"),
                                QStringLiteral("Зона"),
                                QStringLiteral("Поз."),
                                QStringLiteral("Обозначение"),
                                QStringLiteral("Наименование"),
                                QStringLiteral("Кол."),
                                QStringLiteral(" Приме-\r\n   чание")};
    std::vector<SpecHeaderPicture> out;
    float left = 0;
    for (int i = SpecColFormat; i < SheetShownColumns; ++i) {
        out.push_back({QStringLiteral("picHeadA"),
                       i,
                       {left, 0, widths[i] - 20, 690},
                       captions[i],
                       i < SpecColOboz ? Kind::Upright : Kind::Centred});
        left += widths[i];
    }
    left = 0;
    for (int i = SpecColFormat; i <= SpecColNaim; ++i) {
        out.push_back({QStringLiteral("picHeadB"),
                       i,
                       {left, 0, widths[i] - 10, 730},
                       captions[i],
                       i < SpecColOboz ? Kind::Upright : Kind::Centred});
        left += widths[i];
    }
    // Columns 0 to 4 of form B are 5890 wide, columns 0 to 14 10890; the note column 1200.
    out.push_back({QStringLiteral("picHeadB"),
                   5,
                   {5890, 0, 1960, 360},
                   QStringLiteral("Кол. на исполн."),
                   Kind::FlushRight});
    out.push_back({QStringLiteral("picHeadB"),
                   6,
                   {10890, 0, 1190, 730},
                   QStringLiteral("Примечание"),
                   Kind::Centred});
    out.push_back({QStringLiteral("picHeadB"), 7, {0, 750, 5880, 2030}, QString(), Kind::None});
    out.push_back({QStringLiteral("picHeadB"), 8, {10890, 750, 1190, 2030}, QString(), Kind::None});
    // Over row 5 of the quantity columns: the heights of rows 0 to 4 as set (1390) and 507.5.
    for (int j = 0; j < SpecBlockExecutions; ++j)
        out.push_back({QStringLiteral("picCode"),
                       j,
                       {5890.0f + 500.0f * float(j), 1897.5f, 490, 890},
                       QString(),
                       Kind::None});
    return out;
}

} // namespace velto
