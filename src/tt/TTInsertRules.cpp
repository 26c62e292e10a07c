// The requirements window's insertion and reading of the drawing as plain functions: the points to
// insert, the first offset and what a reading fills.

#include "tt/TTInsertRules.h"

#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "tt/TTText.h"

namespace velto::ttinsert {

namespace {
const QString kBreakTag = QStringLiteral("<Br/>");
using rt::kCrLf;
} // namespace

QStringList InsertPoints(const QStringList& listTexts, const QString& breakMark)
{
    if (listTexts.isEmpty()) return QStringList{QString()};
    QStringList points;
    points.reserve(listTexts.size());
    for (const QString& t : listTexts)
        points << ReplaceString(ReplaceString(t, breakMark, kBreakTag), kCrLf, kBreakTag);
    return points;
}

double FirstInsertXOffset(double topRight, bool ttNotFound, bool firstXOffsetA4,
                          const QString& sheetFormat, double firstXOffset1)
{
    if (ttNotFound && (!firstXOffsetA4 || sheetFormat == QLatin1String("A4")) && topRight == 0)
        return firstXOffset1;
    return topRight;
}

ReadFill DrawingReadFill(bool drawingActive, bool found, int listItems, int points)
{
    if (!drawingActive) return ReadFill::KeepAll;
    if (!found) return ReadFill::Clear;
    return listItems == points ? ReadFill::TextsOnly : ReadFill::Rebuild;
}

RowsFields FieldsFromReading(long upperLines, long leftLines, double topRight, double topUp,
                             double leftRight, double leftUp)
{
    RowsFields f;
    f.total = int(upperLines + leftLines);
    f.rows = int(upperLines);
    f.offsets = {rt::CStr(topUp), rt::CStr(topRight), rt::CStr(leftUp), rt::CStr(leftRight)};
    return f;
}

int CatalogueRowOf(const QString& listText, const QVector<QStringList>& catalogue)
{
    for (qsizetype i = 0; i < catalogue.size(); ++i)
        if (PointMatchesCatalogue(listText, catalogue.at(i).value(1))) return int(i);
    return -1;
}

RowsFollow RowsCountFollow(bool follow, bool leftBlockHidden, const QString& rowsText)
{
    if (follow) return leftBlockHidden ? RowsFollow::ValueToLines : RowsFollow::Nothing;
    return rowsText == QLatin1String("0") ? RowsFollow::TextToLines : RowsFollow::Recheck;
}

} // namespace velto::ttinsert
