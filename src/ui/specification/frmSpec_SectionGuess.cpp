// The sections of the loaded records guessed from their texts, after a load and after the
// settings dialog.

#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/widgets/StatusPanel.h"
#include "ui/specification/SpecSectionGuess.h"

#include <exception>

using velto::ctx;

namespace {

// The two database lists go in by address, so the result is built afresh for each call and must
// not outlive the window.
velto::SpecSectionCatalogues specCataloguesOf(const frmSpec& w)
{
    const velto::Context& c = ctx();
    // Filled by position: materials before purchased items. Both lists have the same type, so
    // swapping them would still compile.
    return {c.settings->ObozRecognition, &w.arrMateDB, &w.arrPrchDB, c.SelectedStandardPrefixes};
}

} // namespace

QString frmSpec::SectByNaim(const QString& text)
{
    return velto::SpecSectionOfText(text, specCataloguesOf(*this));
}

QString frmSpec::EditedSection(const QString& text, const QString& current)
{
    return velto::SpecEditedSection(text, current, specCataloguesOf(*this));
}

void frmSpec::RecordProcessing()
{
    velto::Context& c = ctx();
    // Records count from 1, so a size of 1 means none are loaded; the status panels then keep
    // their texts.
    if (c.OccuArray.size() <= 1) return;
    try {
        velto::ProcessSpecRecords(c.OccuArray, specCataloguesOf(*this));
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("RecordProcessing"), e);
        // After a failure the panels are left as they were; only a completed pass blanks them.
        return;
    }
    sbOccu->panel(QStringLiteral("rec"))->setText(QString());
    sbOccu->panel(QStringLiteral("state"))->setText(QString());
}
