// The title-block editor's "Ввод": the document's title blocks, database row and model, or
// the specification's own title.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/TitleWindowRules.h"
#include "ui/title/frmTitle1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>

namespace {

// Carries the form's contents to where they are kept. The input command runs either the drawing
// branch or the specification branch, and rereads the catalogue lists and recolours the fields
// only after success. Both branches first fill the shared attribute record from the form; the
// drawing branch then writes the database, the title blocks and the model, the specification
// branch the executions table, the database and the callbacks in mSpecLink. The outcome stays in
// m_inputWent, which decides whether the exit command closes the window. The save check box is
// separate and only stores its state in the settings.
void titleInfoBox(const QString& text)
{
    velto::AppMsgBox(text, 64); // information icon, OK
}

} // namespace

void frmTitle1::cmdInput_Click()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    // Cleared before the work, so that an exception leaves it false and cmdExit_Click keeps the
    // window open.
    m_inputWent = false;
    wid::StatusPanel* state = m_status->panel(1);
    const QString saved = state->text();
    {
        const wid::WaitCursor wait;
        // Lets the wait cursor be painted before the long work blocks the event loop.
        QCoreApplication::processEvents();
        try {
            const bool went = c.OpenedFromSpec ? inputSpecification() : inputDocument();
            if (went) {
                readCatalogueLists();
                // These handlers are called by hand because the texts may be unchanged while the
                // lists behind them are new: a name now found in NaimList turns from blue to
                // black.
                txtObozLU_Change();
                txtNaim_Change();
                txtMate_Change();
                txtFirm_Change();
            }
            m_inputWent = went;
        } catch (const std::exception& e) {
            velto::ReportFailure(QStringLiteral("cmdInput_Click"), e);
        }
    }
    // Reached after a failure too, since the exception is caught inside the block, so no progress
    // text stays in the panel.
    state->setText(saved);
}

bool frmTitle1::inputDocument()
{
    velto::Context& c = velto::ctx();
    const std::shared_ptr<clsVelto> v = c.Velto;
    wid::StatusPanel* state = m_status->panel(1);
    QString path;
    long appVer = 0, sheets = 0, activeSheet = 0;
    clsVelto::Doc drawing;
    // Not a drawing: nothing to write, and nothing to say.
    if (!v || !v->IsDrawDoc(path, appVer, drawing, sheets, activeSheet, state)) return true;
    state->setText(QStringLiteral("Обновление документа и базы данных..."));
    QCoreApplication::processEvents();

    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    clsAttDoc& rec = *c.AttDoc;
    QString name, ffnModel, pnum, desc, custOboz, custNaim, blank, blankPnum, blankDesc, blankOboz,
        blankNaim;
    bool part = false, assembly = false;
    clsVelto::Doc model;
    v->ComponentAI(name, part, assembly, ffnModel, pnum, desc, custOboz, custNaim, blank, blankPnum,
                   blankDesc, blankOboz, blankNaim, model);
    // The model's row is kept under the model's name, the key the reading of a drawing without
    // a title block looks it up by: under its full path it would never be found again.
    rec.aFileAI(name);
    // Taken before anything is written. The comparison at the end needs the old state to tell
    // whether the model has to be saved.
    const QString modelBefore = v->PropertiesText(model);

    if (!AttribsFromFormToDocument(rec)) return false;

    bool writePartNumber = false;
    // The designation and name come from the record, so this must follow the call above that moves
    // the form's text into it.
    const QString partNumber = velto::TitlePartNumber(c.settings->ObozNaimToPartNumber, rec.aOboz(),
                                                      rec.aNaimDB(), writePartNumber);
    if (writePartNumber) {
        // The component is asked for anew, as the title blocks have been written in between;
        // without a model the part number is not written.
        v->ComponentAI(name, part, assembly, ffnModel, pnum, desc, custOboz, custNaim, blank,
                       blankPnum, blankDesc, blankOboz, blankNaim, model);
        if (model) v->PartNumberUpdate(model, partNumber);
    }

    // "Сохранить": the drawing, and the model when the write changed it, go to their files
    // now; otherwise they stay changed in the CAD application.
    if (m_controls.as<QCheckBox>(QStringLiteral("chkSaveFile"))->isChecked()) {
        std::vector<clsVelto::Doc> toSave = {drawing};
        // The drawing is saved in any case and goes first; the model joins it only if its
        // properties differ from the earlier snapshot.
        if (model && v->PropertiesText(model) != modelBefore) toSave.push_back(model);
        for (const clsVelto::Doc& doc : toSave) {
            try {
                // The first failure ends the saving, so a drawing that cannot be saved leaves the
                // model unsaved too. The false result also keeps the window open on exit.
                v->SaveDocument(doc);
            } catch (const std::exception& e) {
                velto::ReportNotWritten(
                    velto::DescriptionOf(e),
                    QStringLiteral("Документ остаётся изменённым в CAD-системе."));
                return false;
            }
        }
    }
    return true;
}

// Each refusal returns before the executions table and the database are touched, though the record
// has by then taken the form's values.
bool frmTitle1::inputSpecification()
{
    velto::Context& c = velto::ctx();
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    clsAttDoc& rec = *c.AttDoc;
    QString frame = m_status->panel(2)->text();
    bool spec = true;
    velto::TitleFormToAttribs(*this, rec, frame, spec);
    if (c.settings->SpecByRamsolDoc) rec.aProj(pj());
    if (rec.aOboz().isEmpty()) {
        titleInfoBox(velto::SpecNoDesignationText());
        return false;
    }
    if (rec.aOboz().contains(QLatin1Char(' '))) {
        titleInfoBox(velto::SpecDesignationBlankText());
        wid::TextBox* oboz = textBox(QStringLiteral("txtOboz"));
        // The field is corrected, "АБВ 12" to "АБВ12", but the input still ends here; it has to be
        // started again with the text now shown.
        oboz->setText(QString(oboz->Text()).remove(QLatin1Char(' ')));
        return false;
    }
    QString oboz = rec.aOboz();
    QString base, execution, docCode;
    base = velto::SplitOboz(oboz, base, execution, docCode);
    // A designation without an execution part stands for execution "00".
    if (execution.isEmpty()) execution = QStringLiteral("00");

    velto::ExecutionsTable& execs = velto::TheExecutions();
    QStringList loaded;
    for (int i = 0; i < execs.count(); ++i)
        loaded << execs.at(velto::ExecNumber, i);
    const velto::SpecExecutionChange change = velto::SpecExecutionOf(loaded, execution);
    if (change.tooHigh) {
        titleInfoBox(velto::SpecExecutionTooHighText());
        return false;
    }
    bool changed = false;
    // This is a row index: 0 means the first row, and a negative value means that no row is
    // renumbered.
    if (change.execution >= 0) {
        execs.at(velto::ExecNumber, change.execution) = execution;
        changed = true;
    }
    // Row 0 speaks for the whole table, as the loop gives the same base to all rows. The table
    // must therefore hold at least one execution.
    if (base != execs.at(velto::ExecBaseOboz, 0)) {
        for (int i = 0; i < execs.count(); ++i)
            execs.at(velto::ExecBaseOboz, i) = base;
        changed = true;
    }
    // One refill serves both changes, so it waits until the number and the base are in place. The
    // callback may be unset.
    if (changed && mSpecLink.refill) mSpecLink.refill();
    if (c.DesiDocDB) c.DesiDocDB->AttribsToDB(rec, c.ComputerName, QString());
    SpecCaption = velto::SpecWindowCaption(velto::ProgramTitle(), pj(), rec.aOboz(), rec.aNaimDB());
    if (mSpecLink.setCaption) mSpecLink.setCaption(SpecCaption);
    return true;
}

void frmTitle1::readCatalogueLists()
{
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    if (!db) return;
    clsDesiDocDB::ConnBracket conn(*db);
    // Without a connection the lists keep their former contents.
    if (!conn) return;
    // The names and organisations keep the stamp of their table, so that their pick lists
    // take them again while the table is as it was.
    const QString naims = db->CatalogueStamp(QStringLiteral("NAIMS"));
    // The stamp was taken before the rows. A change made between the two then leaves an outdated
    // stamp, and the pick list reads the table again; the other order would pass old rows off as
    // current.
    NaimList = db->ExtractFromField(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QString());
    NaimList.setStamp(naims);
    // No stamp here: the material pick list queries the database each time and does not reuse this
    // list.
    MateList = db->ExtractFromField(QStringLiteral("MATES"), QStringLiteral("MATE"), QString());
    const QString firms = db->CatalogueStamp(QStringLiteral("FIRMS"));
    FirmList = db->ExtractFromField(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), QString());
    FirmList.setStamp(firms);
}

bool frmTitle1::AttribsFromFormToDocument(clsAttDoc& rec)
{
    velto::Context& c = velto::ctx();
    try {
        QString frame = m_status->panel(2)->text();
        bool spec = false;
        velto::TitleFormToAttribs(*this, rec, frame, spec);
        const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
        // The database goes before the title blocks, so an exception here leaves the drawing's
        // blocks unwritten. Without a database the blocks are still filled.
        if (db) db->AttribsToDB(rec, c.ComputerName, QString());
        if (c.ActiveDocIsDrawing) {
            if (db) db->MateAIToDB(rec);
            const velto::Settings& s = *c.settings;
            if (c.Velto)
                c.Velto->AttribsToTitleBlocks(rec, s.LogoAdd ? s.LogoPath : QString(), false);
        } else if (c.ActiveIsPart) {
            if (db) db->MateAIToDB(rec);
        }
        // Reached only when the writes above have thrown nothing, so a failed write leaves the
        // marks as they were.
        if (!c.OpenedFromSpec) velto::MarkModifiedTitleFields(*this, rec, QString());
        return true;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("AttribsFromFormToDocument"), e);
        return false;
    }
}

void frmTitle1::cmdExit_Click()
{
    cmdInput_Click();
    // The input command returns nothing, so its outcome is read from the member. With no drawing
    // active the input counts as done, and the window closes.
    if (m_inputWent) mnuFileExit_Click();
}

void frmTitle1::chkSaveFile_Click()
{
    // A mark set in code before the window is shown is thus not written back to the settings.
    if (!isVisible()) return;
    velto::Context& c = velto::ctx();
    const bool on = m_controls.as<QCheckBox>(QStringLiteral("chkSaveFile"))->isChecked();
    // The settings in memory and the store are changed together, so the choice holds both now and
    // at the next start.
    c.settings->SaveFile = on;
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), QStringLiteral("SaveFile"),
                           on ? QStringLiteral("1") : QStringLiteral("0"));
}
