// Edit layouts of the two specification variants and the link cell to the list sheet that
// every edit layout places right of its header.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/Settings.h"
#include "core/SpecCaptions.h"
#include "core/SpecColumns.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

bool englishSpecification(const velto::Settings* s)
{
    // the same rule as the label language table: without settings the titles are Russian
    return s && s->LanguageSpec != QLatin1String("0");
}

// The worksheet column that receives a column of the specification tables.
wb::Range specColumn(wb::Worksheet& ws, int tableColumn)
{
    return ws.Columns(velto::WorksheetColumn(tableColumn));
}

} // namespace

void clsGorvix::ColumnsWidthAndHead_SPA(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_SPA"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        const bool english = englishSpecification(mSettings);

        specColumn(ws, velto::SpecColFormat).setColumnWidth(3);
        specColumn(ws, velto::SpecColFormat).Font().setSize(fs(13, 13, 10));
        ws.range(QStringLiteral("A1")).Font().setSize(english ? fs(14, 11, 10) : fs(11, 9, 10));
        specColumn(ws, velto::SpecColZone).setColumnWidth(3);
        ws.range(QStringLiteral("B1")).Font().setSize(fs(14, 11, 10));
        specColumn(ws, velto::SpecColItem).setColumnWidth(4);
        specColumn(ws, velto::SpecColItem).Font().setSize(fs(12, 12, 10));
        specColumn(ws, velto::SpecColItem).setShrinkToFit(true);
        ws.range(QStringLiteral("C1")).Font().setSize(fs(14, 11, 10));
        specColumn(ws, velto::SpecColOboz).setColumnWidth(30);
        specColumn(ws, velto::SpecColOboz).setShrinkToFit(true);
        specColumn(ws, velto::SpecColNaim).setColumnWidth(kNameWidthSPA);
        specColumn(ws, velto::SheetColQuantity).setColumnWidth(5);
        specColumn(ws, velto::SheetColQuantity).setShrinkToFit(true);
        specColumn(ws, velto::SheetColNote).setColumnWidth(13.5);
        specColumn(ws, velto::SheetColNote).setShrinkToFit(true);

        wb::Range link = ws.range(QStringLiteral("H1"));
        HyperlinkOnSpisok(link, sFontName);

        ws.range(QStringLiteral("G1")).setWrapText(true);
        wb::Range titles = ws.range(QStringLiteral("A1:G1"));
        titles.setValues({RusOrEng(QStringLiteral("Формат")), RusOrEng(QStringLiteral("Зона")),
                          RusOrEng(QStringLiteral("Поз.")), RusOrEng(QStringLiteral("Обозначение")),
                          RusOrEng(QStringLiteral("Наименование")),
                          RusOrEng(QStringLiteral("Кол.")),
                          RusOrEng(velto::kNoteCaption.toString())});
        titles.setVerticalAlignment(xl::Center);

        if (!bEdit) {
            ws.Columns(velto::WorksheetColumn(velto::SpecColOboz),
                       velto::WorksheetColumn(velto::SpecColNaim))
                .setHorizontalAlignment(xl::Left);
            ws.range(QStringLiteral("A1:C1")).setOrientation(90);
            ws.range(QStringLiteral("F1")).setOrientation(90);
            ws.range(QStringLiteral("C1:G1")).setHorizontalAlignment(xl::Center);
        }
        ws.Activate();
    });
}

void clsGorvix::ColumnsWidthAndHead_SPB(const QString& sFontName, bool bToEdit, int nVarsCount)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_SPB"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // a title over rows 1 and 2 of one column
        auto pair = [&](const QString& address, double size, int orientation, int horizontal,
                        int vertical, const QString& title) {
            wb::Range r = ws.range(address);
            if (size > 0) r.Font().setSize(size);
            if (orientation) r.setOrientation(orientation);
            if (horizontal) r.setHorizontalAlignment(horizontal);
            r.Merge();
            r.setValue(title);
            r.setVerticalAlignment(vertical);
        };

        specColumn(ws, velto::SpecColFormat).setColumnWidth(3);
        specColumn(ws, velto::SpecColFormat).Font().setSize(fs(13, 13, 10));
        pair(QStringLiteral("A1:A2"), fs(11, 9, 10), 90, 0,
             sFontName == QLatin1String("Arial") ? xl::Center : xl::Bottom,
             QStringLiteral("Формат"));

        specColumn(ws, velto::SpecColZone).setColumnWidth(3);
        pair(QStringLiteral("B1:B2"), fs(14, 11, 10), 90, xl::Center, xl::Center,
             QStringLiteral("Зона"));

        specColumn(ws, velto::SpecColItem).setColumnWidth(4);
        specColumn(ws, velto::SpecColItem).Font().setSize(fs(12, 12, 10));
        specColumn(ws, velto::SpecColItem).setShrinkToFit(true);
        pair(QStringLiteral("C1:C2"), fs(14, 11, 10), 90, 0, xl::Center, QStringLiteral("Поз."));

        specColumn(ws, velto::SpecColOboz).setColumnWidth(30);
        specColumn(ws, velto::SpecColOboz).setHorizontalAlignment(xl::Left);
        specColumn(ws, velto::SpecColOboz).setShrinkToFit(true);
        pair(QStringLiteral("D1:D2"), 0, 0, xl::Center, xl::Center, QStringLiteral("Обозначение"));

        specColumn(ws, velto::SpecColNaim).setColumnWidth(kNameWidthSPB);
        if (!bToEdit) specColumn(ws, velto::SpecColNaim).setHorizontalAlignment(xl::Left);
        pair(QStringLiteral("E1:E2"), 0, 0, xl::Center, xl::Center, QStringLiteral("Наименование"));

        // quantity columns of the first ten executions
        wb::Range quantities = ws.Columns(velto::WorksheetColumn(velto::SpecColFirstQuantity),
                                          velto::WorksheetColumn(velto::SpecColLastBlockQuantity));
        quantities.setColumnWidth(4.5);
        quantities.setVerticalAlignment(xl::Bottom);
        wb::Range qTitle = ws.range(QStringLiteral("F1:I1"));
        qTitle.Merge();
        qTitle.setValue(QStringLiteral("Кол. на исполн."));
        qTitle.setHorizontalAlignment(xl::Right);
        wb::Range sheetTitle = ws.range(QStringLiteral("J1:O1"));
        sheetTitle.Merge();
        if (bToEdit)
            ws.cellRef(1, velto::WorksheetColumn(velto::SpecColBaseCaption)).value =
                wb::Value::str(ws.Name() + QStringLiteral("-")); // text, never a formula
        sheetTitle.setHorizontalAlignment(xl::Left);
        ws.range(QStringLiteral("F2:O2")).setNumberFormat(QStringLiteral("@"));
        ws.range(QStringLiteral("F1:T4")).setVerticalAlignment(xl::Center);

        specColumn(ws, velto::SpecColNote).setColumnWidth(15);
        if (!bToEdit) specColumn(ws, velto::SpecColNote).setHorizontalAlignment(xl::Left);
        pair(QStringLiteral("P1:P2"), 0, 0, xl::Center, xl::Center, QStringLiteral("Примечание"));

        if (nVarsCount > velto::SpecBlockExecutions) {
            for (int k = velto::SpecBlockExecutions + 1; k <= nVarsCount; ++k) {
                const int col =
                    velto::WorksheetColumn(velto::SpecColNote) + (k - velto::SpecBlockExecutions);
                ws.Columns(col).setColumnWidth(4.5);
                wb::Range head = ws.Cells(2, col);
                head.setNumberFormat(QStringLiteral("@"));
                head.setVerticalAlignment(xl::Center);
            }
        } else {
            wb::Range link = ws.range(QStringLiteral("Q1"));
            HyperlinkOnSpisok(link, sFontName);
        }

        ws.Rows(1).setRowHeight(20);
        ws.Rows(2).setRowHeight(23);
        wb::Range execRows = ws.Rows(3, 5);
        execRows.setRowHeight(15);
        execRows.changeStyle([](wb::Style& s) {
            s.alignment.orientation = 90;
            s.alignment.shrinkToFit = true;
            s.font.name = QStringLiteral("Arial Narrow");
            s.alignment.horizontal = xl::Center;
            s.alignment.vertical = xl::Center;
        });
        wb::Range designations = ws.Rows(6);
        designations.setRowHeight(57);
        designations.setOrientation(90);
        designations.setShrinkToFit(true);
    });
}

void clsGorvix::HyperlinkOnSpisok(wb::Range& oRange, const QString& sFontName)
{
    oRange.EntireColumn().setColumnWidth(7);
    oRange.Font().setSize(FontSizeByFontName<double>(sFontName, 14, 12, 10));
    oRange.setVerticalAlignment(xl::Center);
    const wb::Range area = oRange.MergeArea();
    if (area.CountLarge() >= 2) oRange.UnMerge();
    wb::Worksheet& ws = *oRange.Parent();
    ws.addHyperlink(ws.Cells(area.Row(), area.Column()), QString(), QStringLiteral("список!A1"),
                    QString(), QStringLiteral("список"));
}
