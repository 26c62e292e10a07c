// The one entry of the forming: it stores the document font, recognises the sheet's state,
// moves sections and notes blocks to new pages and hands the sheet to the forming of its
// format. A failure puts the sheet and the application's flags back as they were.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "platform/workbook/Snapshot.h"

#include <optional>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

const QString kPeda = QStringLiteral("Переменные данные");
const QString kUsta = QStringLiteral("Устанавливают п");

bool isWeightCode(const QString& code)
{
    return code == QLatin1String("0") || code == QLatin1String("1") || code == QLatin1String("2") ||
           code == QLatin1String("3");
}

// The application's flags that the forming switches, put back after a failure.
struct ApplicationFlags {
    explicit ApplicationFlags(wb::Application* a)
        : app(a), screenUpdating(a && a->ScreenUpdating), displayAlerts(a && a->DisplayAlerts)
    {
    }
    void restore() const
    {
        if (!app) return;
        app->ScreenUpdating = screenUpdating;
        app->DisplayAlerts = displayAlerts;
    }
    wb::Application* app;
    bool screenUpdating;
    bool displayAlerts;
};

} // namespace

int clsGorvix::BorderWeightByCode(const QString& sCode)
{
    if (sCode == QLatin1String("0")) return xl::Hairline;
    if (sCode == QLatin1String("1")) return xl::Thin;
    if (sCode == QLatin1String("2")) return xl::Medium;
    if (sCode == QLatin1String("3")) return xl::Thick;
    return 0;
}

namespace {

// The stop flag handed to the forming that runs; none outside a forming.
bool* formingStopFlag = nullptr;

// The flag in force while one forming runs, the one before it again after.
class StopFlagInForce {
public:
    explicit StopFlagInForce(bool* flag) : m_before(formingStopFlag) { formingStopFlag = flag; }
    ~StopFlagInForce() { formingStopFlag = m_before; }
    StopFlagInForce(const StopFlagInForce&) = delete;
    StopFlagInForce& operator=(const StopFlagInForce&) = delete;

private:
    bool* m_before;
};

} // namespace

namespace gorvix_layout {

rt::EventPacer& formingPacer()
{
    static rt::EventPacer pacer([] { return formingStopFlag && *formingStopFlag; });
    return pacer;
}

} // namespace gorvix_layout

void clsGorvix::FormingYield()
{
    formingPacer().pass();
}

clsGorvix::FormingPlan clsGorvix::FormingPlanOf(DocumentState state, bool bPedaWithNewPage)
{
    FormingPlan p; // no document, or a formed one: nothing
    if (state == DocumentState::SpaEdit)
        p = {FormingKind::A4,
             true,
             QStringLiteral("D"),
             bPedaWithNewPage ? kPeda : QString(),
             24,
             29,
             1,
             kUsta,
             QStringLiteral("G")};
    else if (state == DocumentState::SpbEdit) // its variable data are not moved here
        p = {FormingKind::SPB,   true, QStringLiteral("D"), QString(), 14, 17, 4, kUsta,
             QStringLiteral("P")};
    else if (IsA3ListEdit(state))
        p = {FormingKind::A3, bPedaWithNewPage, QString(), kPeda, 25, 28, 2, QString(), QString()};
    else if (IsA4ListEdit(state))
        p = {FormingKind::A4, bPedaWithNewPage, QString(), kPeda, 24, 29, 1, QString(), QString()};
    return p;
}

void clsGorvix::PlaceRowsOnPages(Sheet& oWorksheet, const FormingPlan& plan, long nFirstSheet,
                                 bool bKeepDesignations)
{
    wb::Worksheet& ws = need(oWorksheet);
    // A record kept on one page pushes a notes heading below it off the page start the carry
    // gave it; a heading carried on can part a record further down. So every pass does them
    // all again, until one moves nothing: the carry of the sections, run on what it left,
    // leaves it as it is, and the sheet then stands as a forming of it would leave it again.
    // A failure of that carry is told once, and the forming goes on without it.
    bool carry = plan.carryOver;
    for (long pass = 0;; ++pass) {
        if (carry)
            carry = MovingSectionsOnNewPage(oWorksheet, plan.sColOboz, plan.sPeda,
                                            plan.ContentRows1, plan.ContentRows2, plan.nHeadRows,
                                            plan.sUsta, plan.sColPrim, nFirstSheet);
        bool moved = plan.kind == FormingKind::SPB && FormingSPBMarkersToPageStarts(oWorksheet);
        if (bKeepDesignations) {
            // it only inserts rows: the sheet grows when it moved one
            const int before = ws.lastUsedRow();
            bool noChange = false;
            long pages = 0;
            PageSpliterUpdate(oWorksheet, noChange, true, pages);
            PageSpliterDelete(oWorksheet);
            moved = ws.lastUsedRow() != before || moved;
        }
        moved = KeepTogetherOverPageEnds(oWorksheet) || moved;
        // the pages above the first row a pass moves stay as they are: no more passes than
        // pages
        if (!moved || pass > PageOfRow(ws.lastUsedRow(), plan.ContentRows1, plan.ContentRows2) + 1)
            return;
        FormingYield();
    }
}

clsGorvix::FormingResult clsGorvix::Forming(clsAttDoc* oAttDoc, Sheet& oWorksheet,
                                            const FormingSettings& settings, bool* stopFlag,
                                            long& nPagesCount)
{
    FormingResult result;
    std::optional<wb::WorksheetSnapshot> before;
    std::optional<ApplicationFlags> flags;
    // A stop asked for before the forming began was meant for what ran then.
    if (stopFlag) *stopFlag = false;
    const StopFlagInForce stop(stopFlag);
    // The forming's first pass passes the events at once.
    formingPacer().restart();
    try {
        mFontName = settings.font;
        mFontItalic = settings.italic;
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        const DocumentState state = StateOfDocument(oWorksheet, rowHead, colFrmt, colPrim);
        wb::Worksheet& ws = need(oWorksheet);
        flags.emplace(appOf(ws));
        if (wb::Application* app = appOf(ws)) app->Calculation = xl::CalculationAutomatic;

        const FormingPlan plan = FormingPlanOf(state, settings.pedaWithNewPage);
        if (plan.kind == FormingKind::None) return result;
        // an unknown weight code counts as the default weight of its lines
        FormingSettings s = settings;
        if (!isWeightCode(s.linesIntWeight)) s.linesIntWeight = QStringLiteral("1");
        if (!isWeightCode(s.linesExtWeight)) s.linesExtWeight = QStringLiteral("2");

        before.emplace(ws);
        // the sheet the first edit page is printed on: the one after the title page, when the
        // A4 or A3 forming puts one first
        const bool title = plan.kind != FormingKind::SPB && TitlePageFirst(oAttDoc);
        const long firstSheet = s.firstPageNumber + (title ? 1 : 0);
        // Variant B: the executions past the tenth go into their blocks first, so that the
        // rows of every block are placed on its pages as those of the table are; a rolled-back
        // sheet keeps the blocks, and its forming places them alike.
        const bool blocksMade =
            plan.kind == FormingKind::SPB && FormingSPBExecutionBlocks(oWorksheet);
        PlaceRowsOnPages(oWorksheet, plan, firstSheet, s.carryOfRecords && blocksMade);
        long pages = 0;
        if (plan.kind == FormingKind::A4)
            FormingA4(oAttDoc, oWorksheet, state, s, pages);
        else if (plan.kind == FormingKind::A3)
            FormingA3(oAttDoc, oWorksheet, state, s, pages);
        else if (plan.kind == FormingKind::SPB)
            FormingSPB(oAttDoc, oWorksheet, s, pages);
        nPagesCount = pages;
        result.status = FormingStatus::Formed;
    } catch (const std::exception& e) {
        if (before && oWorksheet) before->restore(*oWorksheet);
        if (flags) flags->restore();
        result.status = FormingStatus::Failed;
        result.description = velto::DescriptionOf(e);
    } catch (const FormingStopped&) {
        if (before && oWorksheet) before->restore(*oWorksheet);
        if (flags) flags->restore();
        result.status = FormingStatus::Stopped;
    }
    return result;
}
