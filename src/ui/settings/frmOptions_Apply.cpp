// Apply: the settings whose mark is set are written in the order of the settings table, taken
// into their globals by their rows' rules and carried into what holds a copy of them (the
// database, the CAD add-in, the active spreadsheet sheet, the open specification window and
// title-block editor).
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ListSettings.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/SettingsTargets.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TextBox.h"
#include "sheets/clsGorvix.h"
#include "ui/settings/OptionsRules.h"
#include "ui/settings/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <exception>

using velto::ctx;
using velto::SettingRow;
using velto::SettingRowOf;
using velto::options::Opt;
using Take = velto::SettingTake;
using Touch = velto::SettingTouch;

namespace {

// Writes one key of the program's settings; a refused write ends Apply with its description.
void applySave(const QString& key, const QString& value)
{
    sys::StoreError error;
    if (!ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key, value, &error))
        throw rt::Error(error.description.isEmpty()
                            ? QStringLiteral("Параметр \"%1\" не записан").arg(key)
                            : error.description,
                        error.number);
}

QString applyReadBack(const QString& key, const QString& defaultText)
{
    return velto::ReadSettingText(ctx().ExeName, key, defaultText);
}

// Reads a row's key back into its global by the row's read rule.
void applyReread(const SettingRow& row)
{
    velto::ReadSettingRow(*ctx().settings, row, ctx().ExeName, false);
}

velto::SpecSettingsTarget* applySpecWindow()
{
    return dynamic_cast<velto::SpecSettingsTarget*>(velto::LoadedForm(QStringLiteral("frmSpec")));
}

velto::TitleSettingsTarget* applyTitleEditor()
{
    return dynamic_cast<velto::TitleSettingsTarget*>(
        velto::LoadedForm(QStringLiteral("frmTitle1")));
}

// Refills the open specification window when it lists components, selecting again the
// entry it has selected.
void applyRefillSpec()
{
    if (auto* spec = applySpecWindow(); spec && spec->HasComponents())
        spec->RefillSpecAndComponents(spec->SelectedComponentText());
}

bool applyTitlesAreDefaults(const QStringList& titles)
{
    for (int i = 0; i < 3; ++i)
        if (titles.value(i).compare(velto::PartsListTitleRows()[size_t(i)]->defaultText,
                                    Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

void frmOptions::cmdApply_Click()
{
    applyAll();
}

bool frmOptions::applyAll()
{
    try {
        if (!applyChangedSettings()) return false;
        ApplyEnabled();
        return true;
    } catch (const std::exception& e) {
        // The user is told what failed, in the words of the layer that failed.
        velto::PlainBox(velto::DescriptionOf(e));
    }
    return false;
}

void frmOptions::applyAdministrators()
{
    const QStringList pending = m_state.pending(Opt::Admins).toStringList();
    const bool noLogin =
        std::all_of(pending.begin(), pending.end(), [](const QString& a) { return a.isEmpty(); });
    // An empty list would make every user an administrator: only on the user's word.
    if (noLogin &&
        velto::ProgramMsgBox(QStringLiteral("Список администраторов пуст: администраторами "
                                            "станут все пользователи. Продолжить?"),
                             wid::mb::YesNo) != wid::mb::ResYes)
        return;
    const auto& db = ctx().DesiDocDB;
    if (!db) return;
    const QStringList stored = db->AdminsToDB(pending, velto::AdminKeyName(ctx().ExeName),
                                              ctx().ComputerName, ctx().UserName);
    // A failed write has said so and gives no entry: everything stays as it was.
    if (stored.isEmpty()) return;
    ctx().AdminList = stored;
    {
        const velto::options::LoadGuard guard(m_state);
        control<QLineEdit>(QStringLiteral("txtAdmins"))
            ->setText(!stored.first().isEmpty() ? stored.join(QStringLiteral(", ")) : QString());
    }
    ctx().IsAdmin = velto::IsAdminUser(stored, ctx().UserName);
    m_state.clearMark(Opt::Admins);
}

void frmOptions::applyPartsListTitleCheck(const QStringList& titles)
{
    auto* byDefault = control<QCheckBox>(QStringLiteral("chkPartsListTitleDef"));
    if (applyTitlesAreDefaults(titles)) {
        for (int i = 0; i < 3; ++i) {
            auto* box = control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i);
            const QString& exact = velto::PartsListTitleRows()[size_t(i)]->defaultText;
            if (box->text() != exact) box->setText(exact);
        }
        byDefault->setChecked(true);
    } else {
        byDefault->setChecked(false);
    }
    chkPartsListTitleDef_Click();
}

bool frmOptions::applyChangedSettings()
{
    // The settings are taken in the order of the settings table. A failure ends Apply where it
    // stands: the settings before it stay applied, the failing one and all after it keep their
    // marks for the next Apply. Where one step relies on an earlier one, the table says so.
    auto rows = [this] {
        for (const SettingRow& row : velto::SettingRows()) {
            if (!row.opt) {
                applyTouch(row.touch); // a step of every Apply
            } else if (row.take == Take::Own) {
                if (!applyOwnStep(*row.opt)) return false;
            } else if (m_state.changed(*row.opt)) {
                applyRow(row);
                applyTouch(row.touch);
            }
        }
        return true; // the caller then enables or disables the Apply and OK buttons
    };
    // What the steps write goes into the settings file once, at the end, however many settings
    // changed: the file may be large. A write the file refuses at once ends Apply as above; a
    // file that cannot be written at the end is said, and every setting of this Apply keeps its
    // mark for the next one.
    const velto::options::OptionsState::Marks marks = m_state.marks();
    sys::SettingsStore::Edit edit(*ctx().settingsStore);
    bool done = false;
    std::exception_ptr failed;
    try {
        done = rows();
    } catch (...) {
        failed = std::current_exception();
    }
    sys::StoreError error;
    if (!edit.commit(&error)) {
        m_state.keepMarks(marks);
        throw rt::Error(error.description, error.number);
    }
    if (failed) std::rethrow_exception(failed);
    return done;
}

void frmOptions::applyRow(const SettingRow& row)
{
    velto::Settings& s = *ctx().settings;
    const Opt o = *row.opt;
    const QVariant pending = m_state.pending(o);
    const QString written = !row.flag          ? pending.toString()
                            : pending.toBool() ? QStringLiteral("1")
                                               : QStringLiteral("0");
    auto takePending = [&] {
        if (row.flag)
            s.*row.flag = pending.toBool();
        else
            *row.textIn(s) = pending.toString();
    };
    switch (row.take) {
    case Take::Direct:
        applySave(row.key, written);
        takePending();
        break;
    case Take::GlobalFirst:
        takePending();
        applySave(row.key, written);
        break;
    case Take::Read: {
        applySave(row.key, written);
        QString& global = *row.textIn(s);
        global = applyReadBack(row.key, row.defaultText);
        m_state.record(o, pending, written != global);
        return;
    }
    case Take::Reread:
        applySave(row.key, written);
        applyReread(row);
        break;
    case Take::None:
    case Take::Own:
        return;
    }
    m_state.clearMark(o);
}

void frmOptions::applyTouch(Touch touch)
{
    velto::Settings& s = *ctx().settings;
    switch (touch) {
    case Touch::Nothing:
        return;
    case Touch::ZonePreview:
        try {
            const velto::options::LoadGuard guard(m_state);
            chkBox_Click(velto::options::BoxOf(Opt::ZoneFields));
        } catch (const std::exception&) {
            // The preview is only a picture; Apply goes on without it.
        }
        return;
    case Touch::SymbolTexts: {
        const velto::options::LoadGuard guard(m_state);
        SymbolTextsFill(s.MarkSymbolsType);
        return;
    }
    case Touch::SpecRefill:
        applyRefillSpec();
        return;
    case Touch::SheetHeading:
        if (ctx().Gorvix) {
            clsGorvix::Sheet active;
            int rowHead = 0, colFrmt = 0, colPrim = 0;
            if (ctx().Gorvix->StateOfDocument(active, rowHead, colFrmt, colPrim) ==
                DocumentState::SpaEdit)
                ctx().Gorvix->ColumnsWidthAndHead_SPA(s.ExcelFontName, true);
        }
        return;
    case Touch::SpecAttrLabel:
        if (auto* spec = applySpecWindow())
            spec->SetAttrToNaimLabel(control<QComboBox>(QStringLiteral("cboAttrToNaim"))
                                         ->itemText(s.AttrToNaim.toInt()) +
                                     QStringLiteral(" — в Наименование"));
        return;
    case Touch::SpecCodeView:
        if (auto* spec = applySpecWindow())
            spec->SetCodeViewTexts(s.ProjIndexName + QStringLiteral("ы исполнений"),
                                   QStringLiteral("Показывать ") + s.ProjIndexName.toLower() +
                                       QStringLiteral("ы исполнений"));
        return;
    case Touch::TitleDesignation:
        if (auto* title = applyTitleEditor()) title->txtOboz_Change();
        return;
    case Touch::TitleChangeSheet:
        // Put where a change is entered.
        if (auto* title = applyTitleEditor()) {
            const QString izme = title->IzmeText();
            if (izme != QStringLiteral("—") && (!izme.isEmpty() || !title->IzmlText().isEmpty()))
                title->SetIzmlText(s.IzmlValue);
        }
        return;
    case Touch::SpecRefreshAlways:
        // The specification window refilled when this dialog was opened over it, unless
        // recognition has just refilled it; only now is recognition's mark cleared.
        if (!m_state.changed(Opt::ObozRecognition) && ctx().OpenedFromSpec) applyRefillSpec();
        m_state.clearMark(Opt::ObozRecognition);
        return;
    }
}

bool frmOptions::applyOwnStep(Opt o)
{
    const SettingRow& row = SettingRowOf(o);
    const bool changed = m_state.changed(o);
    switch (o) {
    case Opt::Admins:
        if (changed) applyAdministrators();
        return true;
    case Opt::ViewOfVeltoBar:
        if (changed) applyToolbarLook(row);
        return true;
    case Opt::FirstItem:
        if (changed) applyFirstItem(row);
        return true;
    case Opt::ObozRecognition:
        if (changed) applyRecognition(row);
        return true;
    case Opt::PageApprovalNote:
        return !changed || applyApprovalNote(row);
    case Opt::Standards:
        if (changed) applyStandards(row);
        return true;
    case Opt::LogoAdd:
    case Opt::LogoPath:
        applyLogo(row);
        return true;
    case Opt::AddLRIfSheetsCountGreateThan:
        if (changed) applySheetCount(row);
        return true;
    case Opt::PoziSymbolWidth:
        if (changed) applySymbolWidths(row);
        return true;
    case Opt::AttrNamesFor:
        if (changed) applyAttrNames();
        return true;
    case Opt::PartsListTitles:
        applyPartsListTitles();
        return true;
    case Opt::TitleFieldMap:
        if (changed) applyTitleFieldMap(row);
        return true;
    default:
        return true; // every other setting is taken over by its row's rule
    }
}

// The toolbar view: the CAD add-in, which draws the toolbar, is reloaded to show it.
void frmOptions::applyToolbarLook(const SettingRow& row)
{
    applySave(row.key, m_state.pending(*row.opt).toString());
    m_toolbarLook = applyReadBack(row.key, m_toolbarLook);
    m_state.clearMark(*row.opt);
    if (ctx().Velto) ctx().Velto->AddInsActivateDeactivate();
}

// The first item number: a text read back that is no number fails Apply here.
void frmOptions::applyFirstItem(const SettingRow& row)
{
    applySave(row.key, m_state.pending(*row.opt).toString());
    bool ok = false;
    const int first = applyReadBack(row.key, row.defaultText).trimmed().toInt(&ok);
    if (!ok) throw rt::Error(QStringLiteral("Несоответствие типа"), 13);
    ctx().settings->FirstItem = first;
    m_state.clearMark(*row.opt);
}

// Designation recognition: the specification window shows the new state and is refilled. The
// mark stays set until the refill of every Apply, so that the window is not refilled twice.
void frmOptions::applyRecognition(const SettingRow& row)
{
    const velto::Settings& s = *ctx().settings;
    applySave(row.key,
              m_state.pending(*row.opt).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    applyReread(row);
    if (auto* spec = applySpecWindow()) {
        spec->ShowObozRecognition(s.ObozRecognition);
        if (spec->HasComponents())
            spec->RefillSpecAndComponents(s.ObozRecognition ? QString()
                                                            : spec->SelectedComponentText());
    }
}

// The approval note: on one line in the settings, with its line breaks in the database. False
// when the database cannot take it: the mark stays so that the next Apply stores the breaks,
// and the later steps wait for it.
bool frmOptions::applyApprovalNote(const SettingRow& row)
{
    velto::Settings& s = *ctx().settings;
    const Opt o = *row.opt;
    const QString note = m_state.pending(o).toString();
    const QString oneLine = velto::SingleLineText(note);
    applySave(row.key, oneLine);
    s.PageApprovalNote = applyReadBack(row.key, row.defaultText);
    m_state.record(o, note, oneLine != s.PageApprovalNote);
    const auto& db = ctx().DesiDocDB;
    if (!db || db->MaskToDB(note, QStringLiteral("SP_PRMA")) != 1) {
        m_state.record(o, note, true);
        velto::ProgramMsgBox(QStringLiteral("База данных недоступна"));
        return false;
    }
    const velto::options::LoadGuard guard(m_state);
    txtPageApprNote->setText(note);
    return true;
}

// The standards: the prefix lists rebuilt from the saved text; an empty one means GOST.
void frmOptions::applyStandards(const SettingRow& row)
{
    velto::Settings& s = *ctx().settings;
    applySave(row.key, m_state.pending(*row.opt).toString());
    s.Standards = applyReadBack(row.key, row.defaultText);
    if (s.Standards.isEmpty()) s.Standards = row.defaultText;
    velto::LoadStandardPrefixes(s.Standards, ctx().StandardPrefixes,
                                ctx().SelectedStandardPrefixes);
    m_state.clearMark(*row.opt);
}

// The logo: both settings saved first, then the title editor redraws its logo once from both.
void frmOptions::applyLogo(const SettingRow& row)
{
    const Opt o = *row.opt;
    if (m_state.changed(o)) {
        const QVariant pending = m_state.pending(o);
        applySave(row.key, row.flag ? (pending.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                    : pending.toString());
        applyReread(row);
    }
    if (o != Opt::LogoPath) return;
    if (m_state.changed(Opt::LogoAdd) || m_state.changed(Opt::LogoPath)) {
        if (auto* title = applyTitleEditor()) title->LogoAddOrDelete();
        m_state.clearMark(Opt::LogoAdd);
        m_state.clearMark(Opt::LogoPath);
    }
}

// The sheet count from which the change-registration sheet is added, a whole number.
void frmOptions::applySheetCount(const SettingRow& row)
{
    const int count = m_state.pending(*row.opt).toInt();
    applySave(row.key, QString::number(count));
    ctx().settings->AddLRIfSheetsCountGreateThan = std::int16_t(count);
    m_state.clearMark(*row.opt);
}

// The item-symbol widths: sixteen keys, the index after the key's name.
void frmOptions::applySymbolWidths(const SettingRow& row)
{
    velto::Settings& s = *ctx().settings;
    const QStringList widths = m_state.pending(*row.opt).toStringList();
    for (int i = 0; i < 16; ++i) {
        s.PoziSymbolWidth[size_t(i)] = widths.value(i);
        applySave(row.key + QString::number(i), widths.value(i));
    }
    m_state.clearMark(*row.opt);
}

// The parameter names: only those of the kind chosen in the combo are saved.
void frmOptions::applyAttrNames()
{
    const int kind = control<QComboBox>(QStringLiteral("cboAttrNamesFor"))->currentIndex();
    if (kind >= 0 && kind < 5) {
        const QString names = m_state.pending(Opt::AttrNamesFor).toStringList().value(kind);
        applySave(velto::AttrNamesRows()[size_t(kind)]->key, names);
        ctx().settings->AttrNamesFor[size_t(kind)] = names;
        const velto::options::LoadGuard guard(m_state);
        control<QLineEdit>(QStringLiteral("txtAttrNames"))->setText(names);
    }
    m_state.clearMark(Opt::AttrNamesFor);
}

// The title-field map: each row's to-title flag and model parameter saved; the title editor
// marks a mapped row unless it was opened over the specification.
void frmOptions::applyTitleFieldMap(const SettingRow& row)
{
    using F = velto::Settings;
    velto::Settings& s = *ctx().settings;
    auto* title = applyTitleEditor();
    for (int i = 0; i < F::CustomPropertyRows; ++i) {
        auto& pending = m_state.titleMap()[size_t(i)];
        auto& field = s.CustomProperties[size_t(i)];
        applySave(row.key + QString::number(i), pending[F::ToTitleFlag]);
        field[F::ToTitleFlag] = pending[F::ToTitleFlag];
        applySave(velto::kTitleFieldModelKey + QString::number(i), pending[F::ModelParamName]);
        field[F::ModelParamName] = pending[F::ModelParamName];
        if (title)
            title->SetParamMarkVisible(i, !ctx().OpenedFromSpec &&
                                              !field[F::ModelParamName].isEmpty());
    }
    m_state.clearMark(*row.opt);
}

void frmOptions::applyPartsListTitles()
{
    velto::Settings& s = *ctx().settings;
    const auto& rows = velto::PartsListTitleRows();
    // Before the titles are saved: titles that are the defaults in another letter case are
    // written exactly as the defaults, and the default box is set from the boxes; the save below
    // writes the boxes as this leaves them.
    QStringList boxes;
    for (int i = 0; i < 3; ++i)
        boxes << control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text();
    applyPartsListTitleCheck(boxes);
    // An empty title read back becomes its default.
    if (m_state.changed(Opt::PartsListTitles)) {
        for (int i = 0; i < 3; ++i) {
            const SettingRow& row = *rows[size_t(i)];
            applySave(row.key, control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text());
            applyReread(row);
        }
        m_state.clearMark(Opt::PartsListTitles);
    }
    // After the save: the default box set again from the titles now in force.
    applyPartsListTitleCheck(
        {s.PartsListTitleForItem, s.PartsListTitleForPartNumber, s.PartsListTitleForDescription});
}
