// The page grid of the formed documents and the cell helpers every frame shares: the first-use
// formula, font sizes by word count and by length, the three litera cells, the logo, and the
// one way an attribute text reaches a frame cell.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageForms.h"
#include "sheets/clsGorvix.h"

#include "platform/runtime/Like.h"
#include "platform/system/Fonts.h"
#include "platform/workbook/SheetParts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The width on the screen, in points, of a run of a page grid's columns laid for the standard
// font of a new workbook.
double gridRun(const PageGrid& grid, const ColumnRun& run)
{
    wb::Application app;
    const std::vector<double> widths = grid.characterWidths(app.addWorkbook()->styles().at(0).font);
    double points = 0;
    for (int c = run.first; c <= run.last; ++c)
        points += wb::columnWidthToPoints(widths[size_t(c - 1)]);
    return points;
}

// The run of page-grid columns the name of a form prints in.
ColumnRun nameRun(const velto::SpecFormColumns& form)
{
    return printedRuns(velto::SpecFormColumnAt(form, velto::SpecColNaim)).front();
}

// The piece of a litera list; the empty text when the list has fewer pieces.
QString litePiece(const QString& list, int index)
{
    const QStringList pieces = list.split(u',');
    return index < pieces.size() ? pieces[index] : QString();
}

// Runs one statement of a member that ignores its failures.
template <class Body> void ignoringFailure(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception&) {
        // the cell keeps what it had; the member goes on with its next statement
    }
}

} // namespace

void clsGorvix::GridWidthsA4()
{
    a4Page().grid.setWidths(need(mWorksheet));
    mPage = &a4Page();
}

const PageLayout& clsGorvix::Page() const
{
    return mPage ? *mPage : a4Page();
}

double clsGorvix::RowFontSize(const QString& sFontName)
{
    return FontSizeByFontName<double>(sFontName, 14, 12, 10);
}

double clsGorvix::SpecNameCellWidth()
{
    using velto::kSpecFormAColumns, velto::kSpecFormBColumns, velto::SpecColNaim;
    const auto edit = [](const velto::SpecFormColumns& form) {
        return wb::columnWidthToPoints(velto::SpecFormColumnAt(form, SpecColNaim).sheetWidth);
    };
    return std::min({gridRun(a4Page().grid, nameRun(kSpecFormAColumns)),
                     gridRun(spbPage().grid, nameRun(kSpecFormBColumns)), edit(kSpecFormAColumns),
                     edit(kSpecFormBColumns)});
}

double clsGorvix::SpecNameTextWidth()
{
    using velto::kSpecFormAColumns, velto::kSpecFormBColumns, velto::SpecColNaim;
    const auto edit = [](const velto::SpecFormColumns& form) {
        return wb::columnWidthToPoints(velto::SpecFormColumnAt(form, SpecColNaim).sheetWidth);
    };
    wb::Application app;
    const double indent =
        wb::printedIndentPoints(kTextIndent, app.addWorkbook()->styles().at(0).font);
    return std::min({gridRun(a4Page().grid, nameRun(kSpecFormAColumns)) - indent,
                     gridRun(spbPage().grid, nameRun(kSpecFormBColumns)) - indent,
                     edit(kSpecFormAColumns), edit(kSpecFormBColumns)});
}

void clsGorvix::GridWidthsA3()
{
    a3Page().grid.setWidths(need(mWorksheet));
    mPage = &a3Page();
}

void gorvix_layout::gridWidthsSPB(wb::Worksheet& ws)
{
    spbPage().grid.setWidths(ws);
}

// A quantity stands centred in its column by the width of its letters: each side keeps half a
// millimetre to the cell's edge, of which the main line takes 0.3 mm, so that its figures stand
// clear of the line. The drawing font's «0,20» at 14 points left its last figure 0.14 mm from it.
constexpr double kQuantityClearMm = 0.5;
// The standard's lettering of 2.5 mm, where the table's 3.5 mm does not fit.
constexpr LetteringSize kSmallerQuantityLettering{10, 10, 10};

double gorvix_layout::quantityLettering(const QString& text, const QString& font, bool italic,
                                        double columnMm)
{
    constexpr double kPointsPerMm = 72.0 / 25.4;
    const double room = (columnMm - 2 * kQuantityClearMm) * kPointsPerMm;
    const double row = clsGorvix::RowFontSize(font);
    // the width scales with the size
    const double perPoint = sys::TextWidthPoints(text, font, row, italic) / row;
    if (perPoint * row <= room) return row;
    const double smaller = std::min(row, kSmallerQuantityLettering.of(font));
    if (perPoint * smaller <= room) return smaller;
    return std::max(1.0, std::floor(2 * room / perPoint) / 2);
}

void gorvix_layout::fitQuantityLettering(wb::Worksheet& ws, const std::vector<ColumnRun>& runs,
                                         double columnMm)
{
    for (int r = 1, last = ws.lastUsedRow(); r <= last; ++r) {
        if (!isFormedTableRowHeight(ws.rowHeight(r))) continue;
        for (const ColumnRun& run : runs) {
            const QString text = ws.textAt(r, run.first);
            if (text.isEmpty()) continue;
            const wb::Range cell = ws.Cells(r, run.first);
            const double size =
                quantityLettering(text, cell.Font().Name(), cell.Font().Italic(), columnMm);
            if (size != cell.Font().Size()) cell.Font().setSize(size);
        }
    }
}

QString clsGorvix::ConcatenateFormula(const QString& sRef1, const QString& sRef2)
{
    QString first = sRef1;
    first.remove(u'=');
    return QStringLiteral("=CONCATENATE(") + first + QStringLiteral(",\"     \",") + sRef2 + u')';
}

double clsGorvix::FontSizeByWordCount(const QString& sText, const QString& sFontName)
{
    // a single blank separates, so two blanks in a row leave an empty word between them
    const qsizetype words = sText.isEmpty() ? 0 : sText.split(u' ').size();
    if (words == 1 || words == 2) return FontSizeByFontName(sFontName, 20.0, 18.0, 10.0);
    if (words >= 3 && words <= 5) return FontSizeByFontName(sFontName, 16.0, 16.0, 10.0);
    if (words == 6) return FontSizeByFontName(sFontName, 14.0, 16.0, 10.0);
    return FontSizeByFontName(sFontName, 12.0, 14.0, 10.0);
}

int clsGorvix::FontFitLongText(wb::Range oCell, const QString& sFontName)
{
    const int n = static_cast<int>(oCell.Text().size());
    if (n == 11 || n == 12)
        oCell.Font().setSize(FontSizeByFontName(sFontName, 10.0, 10.0, 10.0));
    else if (n >= 13)
        oCell.Font().setSize(FontSizeByFontName(sFontName, 8.0, 8.0, 10.0));
    return n;
}

// The litera formulas read the list-sheet text with commas appended, so that a text edited by
// hand to fewer than three literas gives empty cells instead of an error value.
QString clsGorvix::LiteFormulaLeft(const QString& sLiteRef)
{
    if (sLiteRef.isEmpty()) return {};
    if (!IsCellReference(sLiteRef)) return litePiece(sLiteRef, 0);
    const QString r = sLiteRef.mid(1);
    return QStringLiteral("=LEFT(%1,FIND(\",\",CONCATENATE(%1,\",\"))-1)").arg(r);
}

QString clsGorvix::LiteFormulaMid(const QString& sLiteRef)
{
    if (sLiteRef.isEmpty()) return {};
    if (!IsCellReference(sLiteRef)) return litePiece(sLiteRef, 1);
    const QString t = QStringLiteral("CONCATENATE(%1,\",,\")").arg(sLiteRef.mid(1));
    return QStringLiteral("=MID(%1,FIND(\",\",%1,1)+1,FIND(\",\",%1,FIND(\",\",%1)+1)-"
                          "FIND(\",\",%1)-1)")
        .arg(t);
}

QString clsGorvix::LiteFormulaRight(const QString& sLiteRef)
{
    if (sLiteRef.isEmpty()) return {};
    if (!IsCellReference(sLiteRef)) return litePiece(sLiteRef, 2);
    const QString r = sLiteRef.mid(1);
    const QString t = QStringLiteral("CONCATENATE(%1,\",,\")").arg(r);
    // everything after the second comma; past the end of the text, nothing
    return QStringLiteral("=MID(%1,FIND(\",\",%2,FIND(\",\",%2)+1)+1,LEN(%1))").arg(r, t);
}

void clsGorvix::LiteCellFormat(wb::Range oCell)
{
    if (!rt::Like(oCell.Value().toString(), QStringLiteral("[А-ЯA-Z][0-9]"))) return;
    oCell.Characters(2, 1).Font().setSubscript(true);
    oCell.setVerticalAlignment(xl::Bottom);
}

void clsGorvix::LitesInsert(const QString& sLiteRef, wb::Range oLite1, wb::Range oLite2,
                            wb::Range oLite3)
{
    using Builder = QString (*)(const QString&);
    const std::array<std::pair<wb::Range*, Builder>, 3> cells{{
        {&oLite1, &clsGorvix::LiteFormulaLeft},
        {&oLite2, &clsGorvix::LiteFormulaMid},
        {&oLite3, &clsGorvix::LiteFormulaRight},
    }};
    // a reference becomes the formulas built on it; a litera text itself, its pieces
    const bool formulas = IsCellReference(sLiteRef);
    for (const auto& [cell, build] : cells) {
        wb::Range& c = *cell;
        ignoringFailure([&] { c.Font().setSize(c.Font().Size() - 2); });
        ignoringFailure([&] {
            if (formulas)
                c.setFormulaR1C1(build(sLiteRef));
            else
                AttribTextToCell(c, build(sLiteRef));
        });
        ignoringFailure([&] { c.setVerticalAlignment(xl::Center); });
        ignoringFailure([&] { c.setHorizontalAlignment(xl::Center); });
        ignoringFailure([&] { LiteCellFormat(c); });
    }
}

void clsGorvix::LogoAdd(Sheet oWorksheet, const QString& sLogoFile, float fLeft, float fTop,
                        float fWidth, float fHeight)
{
    if (sLogoFile.isEmpty()) return;
    ignoringFailure([&] {
        const QFileInfo file(sLogoFile);
        if (!file.exists() || !file.isFile() || file.isHidden()) {
            velto::MsgBox(QStringLiteral("Файл логотипа не найден"), rt::mb::Exclamation,
                          dllTitle());
            return;
        }
        // inset by a hundredth of the width on every side
        const float inset = fWidth * 0.01f;
        fWidth -= 2 * inset;
        fHeight -= 2 * inset;
        fLeft += inset;
        fTop += inset;
        wb::Picture& logo = need(oWorksheet).addPicture(sLogoFile, fLeft, fTop, fWidth, fHeight);
        logo.name = QStringLiteral("LOGO");
    });
}

bool clsGorvix::IsCellReference(const QString& sText)
{
    // "=", a sheet name (quoted when it needs to be), "!R", the row, "C" and the column
    static const QRegularExpression ref(QStringLiteral("^=(?:'[^']+'|[^'!=]+)!R[0-9]+C[0-9]+$"));
    return ref.match(sText).hasMatch();
}

void clsGorvix::AttribTextToCell(wb::Range oCell, const QString& sText)
{
    if (IsCellReference(sText))
        oCell.setFormulaR1C1(sText);
    else
        oCell.setConstant(QString(sText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
