// The table of sheet formats, the frame styles of the master drawing and the sheet number of a
// frame choice.

#include "cad/SheetFormats.h"

#include "core/Messages.h"

#include <cmath>

namespace velto {

namespace {

std::array<SheetFormat, kSheetFormatCount> buildTable()
{
    static const struct {
        const char16_t* name;
        double a, b;
    } rows[kSheetFormatCount] = {
        {u"A0", 841, 1189},   {u"A1", 594, 841},    {u"A2", 420, 594},    {u"A3", 297, 420},
        {u"A4", 210, 297},    {u"A5", 148, 210},    {u"A4x3", 297, 630},  {u"A4x4", 297, 841},
        {u"A4x5", 297, 1051}, {u"A4x6", 297, 1261}, {u"A4x7", 297, 1471}, {u"A4x8", 297, 1682},
        {u"A4x9", 297, 1892}, {u"A3x3", 420, 891},  {u"A3x4", 420, 1189}, {u"A3x5", 420, 1486},
        {u"A3x6", 420, 1783}, {u"A3x7", 420, 2080}, {u"A2x3", 594, 1261}, {u"A2x4", 594, 1682},
        {u"A2x5", 594, 2102}, {u"A1x3", 841, 1783}, {u"A1x4", 841, 2378}, {u"A0x2", 1189, 1682},
        {u"A0x3", 1189, 2523}};
    std::array<SheetFormat, kSheetFormatCount> t;
    for (int i = 0; i < kSheetFormatCount; ++i)
        t[size_t(i)] = {QString::fromUtf16(rows[i].name), rows[i].a, rows[i].b};
    return t;
}

} // namespace

void SheetFormatsInit()
{
    SheetFormatTable();
}

const std::array<SheetFormat, kSheetFormatCount>& SheetFormatTable()
{
    static const std::array<SheetFormat, kSheetFormatCount> table = buildTable();
    return table;
}

QString SheetFormatBySize(double side1, double side2)
{
    if (side1 == 0 || side2 == 0) return QString();
    for (const SheetFormat& f : SheetFormatTable()) {
        const bool straight =
            std::fabs(f.shortSide - side1) < 2.0 && std::fabs(f.longSide - side2) < 2.0;
        const bool turned =
            std::fabs(f.shortSide - side2) < 2.0 && std::fabs(f.longSide - side1) < 2.0;
        if (straight || turned) return f.name;
    }
    return QString();
}

QStringList FrameStyleNames()
{
    static const char* formats[] = {"A0",   "A0x2", "A0x3", "A1",   "A1x3", "A1x4", "A2",   "A2x3",
                                    "A2x4", "A2x5", "A3",   "A3x3", "A3x4", "A3x5", "A3x6", "A3x7",
                                    "A4",   "A4x3", "A4x4", "A4x5", "A4x6", "A4x7", "A4x8", "A4x9"};
    QStringList names{QString()};
    for (const char* f : formats) {
        const QString base = QStringLiteral("ESKD_") + QLatin1String(f);
        if (qstrcmp(f, "A4") == 0) {
            names << base + QStringLiteral("v1") << base + QStringLiteral("v2");
            continue;
        }
        names << base + QStringLiteral("h1") << base + QStringLiteral("v1")
              << base + QStringLiteral("h2") << base + QStringLiteral("v2");
    }
    return names;
}

long SheetNumberByChoice(long currentSheet, long sheetCount, long choice, bool append)
{
    switch (choice) {
    case 0:
        return currentSheet;
    case 1:
        return 1;
    case 2:
        return sheetCount;
    default:
        break;
    }
    if (choice < 0) return 0;
    long n = choice - 2;
    if (append) {
        if (n - sheetCount > 1) n = sheetCount + 1;
    } else if (n > sheetCount) {
        ProgramMsgBox(QStringLiteral("Выбранный лист не найден"), 0);
        return 0;
    }
    return n;
}

} // namespace velto
