// Drawings leaving the CAD application: the PDF translator's copies and the print manager.

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/PrintManager.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"

#include <algorithm>
#include <vector>

namespace cadm {

namespace {

// The sheets a range names: every one, or the active one.
std::vector<int> sheetsOfRange(const Document& drawing, int range)
{
    std::vector<int> out;
    // A value other than kPrintAllSheets, kPrintSheetRange included, falls to the active sheet;
    // the list stays empty when the drawing has none.
    if (range == kPrintAllSheets) {
        for (int i = 0; i < int(drawing.sheets.size()); ++i)
            out.push_back(i);
    } else if (const auto active = drawing.ActiveSheet()) {
        const auto it = std::find(drawing.sheets.begin(), drawing.sheets.end(), active);
        out.push_back(int(it - drawing.sheets.begin()));
    }
    return out;
}

} // namespace

// ---- The PDF translator -------------------------------------------------------------------

bool AddIn::isPdfTranslator() const
{
    return clientId.compare(QLatin1String(kPdfTranslatorClientId), Qt::CaseInsensitive) == 0;
}

// Answers true only for the PDF translator, a drawing and the file-browse context; otherwise the
// caller's options are left untouched.
bool AddIn::HasSaveCopyAsOptions(const Document& doc, const TranslationContext& context,
                                 NameValueMap& options) const
{
    if (!isPdfTranslator() || !doc.isDrawing() || context.Type != kFileBrowseIOMechanism)
        return false;
    options.insert(QStringLiteral("All_Color_AS_Black"), false);
    options.insert(QStringLiteral("Remove_Line_Weights"), false);
    options.insert(QStringLiteral("Vector_Resolution"), 400);
    options.insert(QStringLiteral("Sheet_Range"), int(kPrintCurrentSheet));
    return true;
}

void AddIn::SaveCopyAs(const Document& doc, const TranslationContext& context,
                       const NameValueMap& options, const DataMedium& medium) const
{
    if (!isPdfTranslator())
        throw rt::Error(
            QStringLiteral("Надстройка \"%1\" не сохраняет копии документов").arg(name));
    if (!doc.isDrawing() || context.Type != kFileBrowseIOMechanism)
        throw rt::Error(QStringLiteral("В PDF сохраняются только чертежи"));
    if (medium.FileName.isEmpty()) throw rt::Error(QStringLiteral("Не задан файл PDF"));
    RenderOptions o;
    // The fallbacks repeat the defaults HasSaveCopyAsOptions fills in, so a caller that passes an
    // empty map gets the same PDF; change both together.
    o.allColorsAsBlack = options.value(QStringLiteral("All_Color_AS_Black"), false).toBool();
    // A value that does not convert becomes 0, which WriteSheetsPdf refuses with an error.
    o.pdfResolution = options.value(QStringLiteral("Vector_Resolution"), 400).toInt();
    const int range = options.value(QStringLiteral("Sheet_Range"), int(kPrintCurrentSheet)).toInt();
    const std::vector<int> sheets = sheetsOfRange(doc, range);
    // Must be checked here: WriteSheetsPdf takes an empty list to mean all sheets, so a drawing
    // without an active sheet would otherwise be written whole.
    if (sheets.empty()) throw rt::Error(QStringLiteral("В чертеже нет листов: ") + medium.FileName);
    WriteSheetsPdf(doc, sheets, medium.FileName, o);
}

// ---- The print manager --------------------------------------------------------------------

DrawingPrintManager::DrawingPrintManager(std::shared_ptr<const Document> drawing, PrintSink sink)
    : m_drawing(std::move(drawing)), m_sink(std::move(sink))
{
    // Without an active sheet the paper stays 0 by 0, and SubmitPrint throws until the caller sets
    // a size.
    if (const auto active = m_drawing ? m_drawing->ActiveSheet() : nullptr) {
        PaperWidth = active->width;
        PaperHeight = active->height;
    }
}

void DrawingPrintManager::SubmitPrint()
{
    if (Printer.isEmpty()) throw rt::Error(QStringLiteral("Не задан принтер"));
    if (!m_drawing || m_drawing->sheets.empty())
        throw rt::Error(QStringLiteral("В чертеже нет листов"));
    // Written as a negated test so that NaN sizes are refused too.
    if (!(PaperWidth > 0 && PaperHeight > 0))
        throw rt::Error(QStringLiteral("Не задан размер бумаги"));
    double w = PaperWidth * 10, h = PaperHeight * 10; // mm
    // Paper given as 29.7 by 21 cm is 297 by 210 mm: portrait swaps it to 210 by 297, landscape
    // and the default leave it.
    if ((Orientation == kLandscapeOrientation && w < h) ||
        (Orientation == kPortraitOrientation && w > h))
        std::swap(w, h);

    PrintRequest r;
    r.printer = Printer;
    r.paperMm = QSizeF(w, h);
    r.allColorsAsBlack = AllColorsAsBlack;
    const std::vector<int> sheets = sheetsOfRange(*m_drawing, PrintRange);
    r.pageCount = int(sheets.size());
    RenderOptions o;
    // The request's flag informs the printer; this one makes the painting itself turn pictures
    // grey.
    o.allColorsAsBlack = AllColorsAsBlack;
    const bool fit = ScaleMode == kPrintBestFitScale;
    const std::shared_ptr<const Document> drawing = m_drawing;
    // Everything is captured by value, so the sink may paint pages after SubmitPrint has returned
    // or the manager is gone.
    r.paintPage = [drawing, sheets, o, fit, w, h](QPainter& p, int page, double pixelsPerMm) {
        // Pages count from 0; one outside the list throws std::out_of_range.
        const int index = sheets.at(size_t(page));
        const Sheet& s = *drawing->sheets[size_t(index)];
        double perCm = pixelsPerMm * 10;
        p.save();
        if (fit && s.width > 0 && s.height > 0) {
            // The tighter side decides, and a small sheet is enlarged. A 42 by 29.7 cm sheet on
            // 210 by 297 mm paper: min(0.5, 1) = 0.5, so it covers 210 by 148.5 mm and moves down
            // 74.25 mm.
            const double k = std::min(w / (s.width * 10), h / (s.height * 10));
            perCm *= k;
            p.translate((w - s.width * 10 * k) / 2 * pixelsPerMm,
                        (h - s.height * 10 * k) / 2 * pixelsPerMm);
        }
        PaintSheet(p, *drawing, index, perCm, o);
        // Undoes the centring shift, which would otherwise add up when one painter serves several
        // pages.
        p.restore();
    };
    m_sink(r);
}

} // namespace cadm
