// Apply: every setting whose mark is set is written in one fixed order, taken into its global
// and carried into what holds a copy of it (the database, the CAD add-in, the active
// spreadsheet sheet, the open specification window and title-block editor).
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ListSettings.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SettingsTargets.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TextBox.h"
#include "sheets/clsGorvix.h"
#include "ui/settings/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using velto::ctx;
using velto::options::Opt;

namespace {

const char* const kApplyAttrNameKeys[5] = {"AttrNamesForLength", "AttrNamesForWidth",
                                           "AttrNamesForHeight", "AttrNamesForArea",
                                           "AttrNamesForVolume"};
const char* const kApplyPartsListKeys[3] = {"PartsListTitleForItem", "PartsListTitleForPartNumber",
                                            "PartsListTitleForDescription"};
const char* const kApplyPartsListDefaults[3] = {"ITEM", "PART NUMBER", "DESCRIPTION"};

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

QString applyOneOf(const QString& text, const QStringList& accepted, const QString& otherwise)
{
    return accepted.contains(text) ? text : otherwise;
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
        if (titles.value(i).compare(QLatin1String(kApplyPartsListDefaults[i]),
                                    Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

void frmOptions::cmdApply_Click()
{
    try {
        if (applyChangedSettings()) ApplyEnabled();
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("cmdApply_Click"), e, velto::FailureBox::Plain);
    }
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
            const QString exact = QString::fromLatin1(kApplyPartsListDefaults[i]);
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
    velto::Settings& s = *ctx().settings;
    const auto changed = [this](Opt o) { return m_state.changed(o); };
    const auto text = [this](Opt o) { return m_state.pending(o).toString(); };
    const auto key = [](Opt o) { return velto::options::OptKeyName(o); };
    const auto flagText = [this](Opt o) {
        return m_state.pending(o).toBool() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // A flag written and taken over as it was pending.
    const auto flagDirect = [&](Opt o, bool& global) {
        if (!changed(o)) return false;
        applySave(key(o), flagText(o));
        global = m_state.pending(o).toBool();
        m_state.clearMark(o);
        return true;
    };
    // A flag written and read back: True unless the text read is "0".
    const auto flagNonzero = [&](Opt o, bool& global, const char* defaultText) {
        if (!changed(o)) return false;
        applySave(key(o), flagText(o));
        global = applyReadBack(key(o), QString::fromLatin1(defaultText)) != QLatin1String("0");
        m_state.clearMark(o);
        return true;
    };
    const auto textDirect = [&](Opt o, QString& global) {
        if (!changed(o)) return false;
        global = text(o);
        applySave(key(o), global);
        m_state.clearMark(o);
        return true;
    };
    // A text written and read back into the global; the mark stays set when the store gave
    // back another text than the one written.
    const auto textRead = [&](Opt o, QString& global, const QString& defaultText) {
        if (!changed(o)) return false;
        const QString written = text(o);
        applySave(key(o), written);
        global = applyReadBack(key(o), defaultText);
        m_state.record(o, m_state.pending(o), written != global);
        return true;
    };
    // A text read back and kept when it is one of the accepted ones, else the fallback.
    const auto textOneOf = [&](Opt o, QString& global, const QStringList& accepted,
                               const QString& otherwise) {
        if (!changed(o)) return false;
        applySave(key(o), text(o));
        global = applyOneOf(applyReadBack(key(o), otherwise), accepted, otherwise);
        m_state.clearMark(o);
        return true;
    };
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    const auto listStep = [&](Opt o,
                              void (*load)(velto::Settings&, const QString&, const std::int32_t&),
                              std::int32_t fallback) {
        if (!changed(o)) return;
        applySave(key(o), text(o));
        load(s, ctx().ExeName, fallback);
        m_state.clearMark(o);
    };

    // The settings are taken in one fixed order. A failure ends Apply where it stands: the
    // settings before it stay applied, the failing one and all after it keep their marks for the
    // next Apply. Where one step relies on an earlier one, it says so.
    flagDirect(Opt::AddLR, s.AddLR);
    flagDirect(Opt::LinedLR, s.LinedLR);
    flagNonzero(Opt::CustomFields, s.CustomFields, "1");
    flagNonzero(Opt::AccountFields, s.AccountFields, "1");
    flagDirect(Opt::FontItalic, s.FontItalic);
    textDirect(Opt::ExcelFontName, s.ExcelFontName);
    flagDirect(Opt::ReplaceXOnMultiplicationSign, s.ReplaceXOnMultiplicationSign);
    flagNonzero(Opt::New10LitInd, s.New10LitInd, "0");
    if (changed(Opt::Admins)) applyAdministrators();
    // Zone column: the list-of-elements preview redrawn.
    if (flagNonzero(Opt::ZoneFields, s.ZoneFields, "1")) {
        try {
            const velto::options::LoadGuard guard(m_state);
            chkBox_Click(velto::options::BoxOf(Opt::ZoneFields));
        } catch (const std::exception&) {
            // The preview is only a picture; Apply goes on without it.
        }
    }
    // Toolbar view: the CAD add-in, which draws the toolbar, is reloaded to show it.
    if (changed(Opt::ViewOfVeltoBar)) {
        applySave(key(Opt::ViewOfVeltoBar), text(Opt::ViewOfVeltoBar));
        m_toolbarLook = applyReadBack(key(Opt::ViewOfVeltoBar), m_toolbarLook);
        m_state.clearMark(Opt::ViewOfVeltoBar);
        if (ctx().Velto) ctx().Velto->AddInsActivateDeactivate();
    }
    flagNonzero(Opt::CarryOfRecords, s.CarryOfRecords, "0");
    // First item number: a text read back that is no number fails Apply here.
    if (changed(Opt::FirstItem)) {
        applySave(key(Opt::FirstItem), text(Opt::FirstItem));
        bool ok = false;
        const int first = applyReadBack(key(Opt::FirstItem), one).trimmed().toInt(&ok);
        if (!ok) throw rt::Error(QStringLiteral("Несоответствие типа"), 13);
        s.FirstItem = first;
        m_state.clearMark(Opt::FirstItem);
    }
    listStep(Opt::ItemsStepBeteenRecords, &velto::LoadItemsStep, 1);
    listStep(Opt::ItemsReserveBeteenSections, &velto::LoadItemsReserve, 0);
    textOneOf(Opt::VariantSpec, s.VariantSpec, {zero, one}, zero);
    listStep(Opt::EmptyRowsBeteenRecords, &velto::LoadEmptyRowsBetweenRecords, 0);
    listStep(Opt::EmptyRowsBeteenSections, &velto::LoadEmptyRowsBetweenSections, 1);
    flagDirect(Opt::Exec552D, s.Exec552D);
    flagDirect(Opt::MarkSymbols, s.MarkSymbols);
    textDirect(Opt::SymbolOriginal, s.SymbolOriginal);
    textDirect(Opt::SymbolBorrow, s.SymbolBorrow);
    textDirect(Opt::SymbolPrimaryUsed, s.SymbolPrimaryUsed);
    textDirect(Opt::SymbolSecondaryUsed, s.SymbolSecondaryUsed);
    // Symbol kind: the two symbol boxes refilled for it. After the four symbols: their marks are
    // clear now, so the boxes show the symbols just saved.
    if (textDirect(Opt::MarkSymbolsType, s.MarkSymbolsType)) {
        const velto::options::LoadGuard guard(m_state);
        SymbolTextsFill(s.MarkSymbolsType);
    }
    flagNonzero(Opt::PedaWithNewPage, s.PedaWithNewPage, "0");
    // Designation recognition: the specification window shows the new state and is refilled.
    if (changed(Opt::ObozRecognition)) {
        applySave(key(Opt::ObozRecognition), flagText(Opt::ObozRecognition));
        s.ObozRecognition = applyReadBack(key(Opt::ObozRecognition), one) != zero;
        if (auto* spec = applySpecWindow()) {
            spec->ShowObozRecognition(s.ObozRecognition);
            if (spec->HasComponents())
                spec->RefillSpecAndComponents(s.ObozRecognition ? QString()
                                                                : spec->SelectedComponentText());
        }
        // The mark stays set until the closing refill below, so that the window is not
        // refilled twice.
    }
    // Approval note: on one line in the settings, with its line breaks in the database.
    if (changed(Opt::PageApprovalNote)) {
        const QString note = text(Opt::PageApprovalNote);
        const QString oneLine = velto::SingleLineText(note);
        applySave(key(Opt::PageApprovalNote), oneLine);
        s.PageApprovalNote = applyReadBack(key(Opt::PageApprovalNote),
                                           QStringLiteral("Размножать по особому указанию"));
        m_state.record(Opt::PageApprovalNote, note, oneLine != s.PageApprovalNote);
        const auto& db = ctx().DesiDocDB;
        if (!db || db->MaskToDB(note, QStringLiteral("SP_PRMA")) != 1) {
            // The line breaks are not stored: the mark stays so that the next Apply stores
            // them, and the later steps wait for it.
            m_state.record(Opt::PageApprovalNote, note, true);
            velto::ProgramMsgBox(QStringLiteral("База данных не доступна"));
            return false;
        }
        const velto::options::LoadGuard guard(m_state);
        txtPageApprNote->setText(note);
    }
    // Metres only and raising under the heading change what the specification window lists.
    if (flagDirect(Opt::LenOnlyMetr, s.LenOnlyMetr)) applyRefillSpec();
    if (flagDirect(Opt::RaisUnderHead, s.RaisUnderHead)) applyRefillSpec();
    // Heading language: the heading row of an editable variant A sheet laid out again, in the
    // font taken above.
    if (textRead(Opt::LanguageSpec, s.LanguageSpec, zero) && ctx().Gorvix) {
        clsGorvix::Sheet active;
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        if (ctx().Gorvix->StateOfDocument(active, rowHead, colFrmt, colPrim) == 1)
            ctx().Gorvix->ColumnsWidthAndHead_SPA(s.ExcelFontName, true);
    }
    textRead(Opt::DocsForWiring, s.DocsForWiring, QStringLiteral("СБ,МЭ,Э3,Э4,ТЭ4,ТБ"));
    textRead(Opt::MassForDetaLessDrawing, s.MassForDetaLessDrawing, one);
    flagNonzero(Opt::GroupStan, s.GroupStan, "1");
    flagNonzero(Opt::GroupPrch, s.GroupPrch, "1");
    flagNonzero(Opt::GroupMate, s.GroupMate, "1");
    // Standards: the prefix lists rebuilt from the saved text; an empty one means GOST.
    if (changed(Opt::Standards)) {
        applySave(key(Opt::Standards), text(Opt::Standards));
        s.Standards = applyReadBack(key(Opt::Standards), QStringLiteral("GOST,ГОСТ"));
        if (s.Standards.isEmpty()) s.Standards = QStringLiteral("GOST,ГОСТ");
        velto::LoadStandardPrefixes(s.Standards, ctx().StandardPrefixes,
                                    ctx().SelectedStandardPrefixes);
        m_state.clearMark(Opt::Standards);
    }
    textDirect(Opt::ObozNaimFrom, s.ObozNaimFrom);
    textOneOf(Opt::ObozNaimToPartNumber, s.ObozNaimToPartNumber,
              {zero, one, QStringLiteral("2"), QStringLiteral("3")}, zero);
    // Attributes into the name: the specification window's button and menu entry relabelled.
    if (textOneOf(Opt::AttrToNaim, s.AttrToNaim, {zero, one, QStringLiteral("2")}, zero)) {
        const QString label =
            control<QComboBox>(QStringLiteral("cboAttrToNaim"))->itemText(s.AttrToNaim.toInt()) +
            QStringLiteral(" — в Наименование");
        if (auto* spec = applySpecWindow()) spec->SetAttrToNaimLabel(label);
    }
    // First use from the document's designation: the title editor's designation re-evaluated.
    if (flagNonzero(Opt::PrimaryUsedFromObozDoc, s.PrimaryUsedFromObozDoc, "1"))
        if (auto* title = applyTitleEditor()) title->txtOboz_Change();
    // Change-table sheet value: put into the title editor where a change is entered.
    if (textOneOf(Opt::IzmlValue, s.IzmlValue, {QStringLiteral("Все")}, QStringLiteral("Зам."))) {
        if (auto* title = applyTitleEditor()) {
            const QString izme = title->IzmeText();
            if (izme != QStringLiteral("—") && (!izme.isEmpty() || !title->IzmlText().isEmpty()))
                title->SetIzmlText(s.IzmlValue);
        }
    }
    // Logo: both settings saved first, then the title editor redraws its logo once from both.
    const bool logoChanged = changed(Opt::LogoAdd) || changed(Opt::LogoPath);
    if (changed(Opt::LogoAdd)) {
        applySave(key(Opt::LogoAdd), flagText(Opt::LogoAdd));
        s.LogoAdd = applyReadBack(key(Opt::LogoAdd), zero) != zero;
    }
    if (changed(Opt::LogoPath)) {
        applySave(key(Opt::LogoPath), text(Opt::LogoPath));
        s.LogoPath = applyReadBack(key(Opt::LogoPath), QString());
    }
    if (logoChanged) {
        if (auto* title = applyTitleEditor()) title->LogoAddOrDelete();
        m_state.clearMark(Opt::LogoAdd);
        m_state.clearMark(Opt::LogoPath);
    }
    flagDirect(Opt::OnlyKg, s.OnlyKg);
    textDirect(Opt::LinesExtWeight, s.LinesExtWeight);
    textDirect(Opt::LinesIntWeight, s.LinesIntWeight);
    // Word for the project index: the specification window's code-view box recaptioned.
    if (textOneOf(Opt::ProjIndexName, s.ProjIndexName, {QStringLiteral("Шифр")},
                  QStringLiteral("Код"))) {
        if (auto* spec = applySpecWindow())
            spec->SetCodeViewTexts(s.ProjIndexName + QStringLiteral("ы исполнений"),
                                   QStringLiteral("Показывать ") + s.ProjIndexName.toLower() +
                                       QStringLiteral("ы исполнений"));
    }
    if (changed(Opt::AddLRIfSheetsCountGreateThan)) {
        const int count = m_state.pending(Opt::AddLRIfSheetsCountGreateThan).toInt();
        applySave(key(Opt::AddLRIfSheetsCountGreateThan), QString::number(count));
        s.AddLRIfSheetsCountGreateThan = std::int16_t(count);
        m_state.clearMark(Opt::AddLRIfSheetsCountGreateThan);
    }
    if (changed(Opt::FirstPageNumber)) {
        applySave(key(Opt::FirstPageNumber), text(Opt::FirstPageNumber));
        const QString read = applyReadBack(key(Opt::FirstPageNumber), one);
        s.FirstPageNumber =
            read.size() == 1 && read >= one && read <= QStringLiteral("9") ? read : one;
        m_state.clearMark(Opt::FirstPageNumber);
    }
    textDirect(Opt::ObozSortBy, s.ObozSortBy);
    textDirect(Opt::StanSortBy, s.StanSortBy);
    textDirect(Opt::PrchSortBy, s.PrchSortBy);
    // On every Apply: the specification window refilled when this dialog was opened over it,
    // unless recognition above has just refilled it; only now is recognition's mark cleared.
    if (!changed(Opt::ObozRecognition) && ctx().OpenedFromSpec) applyRefillSpec();
    m_state.clearMark(Opt::ObozRecognition);
    textOneOf(Opt::ViewDetaMass, s.ViewDetaMass, {one}, zero);
    textOneOf(Opt::ViewDetaGeom, s.ViewDetaGeom, {one}, zero);
    textOneOf(Opt::FormatLBH, s.FormatLBH, {one}, zero);
    textDirect(Opt::ViewChildCount, s.ViewChildCount);
    textOneOf(Opt::ViewPieces, s.ViewPieces, {one}, zero);
    textOneOf(Opt::LBHSpaces, s.LBHSpaces, {one}, zero);
    textDirect(Opt::ViewNameLanguage, s.ViewNameLanguage);
    textOneOf(Opt::ShowViewScaleIf, s.ShowViewScaleIf, {one}, zero);
    textDirect(Opt::StatrtSpecWindow, s.StatrtSpecWindow);
    // Item-symbol widths: sixteen keys, the index after the key's name.
    if (changed(Opt::PoziSymbolWidth)) {
        const QStringList widths = m_state.pending(Opt::PoziSymbolWidth).toStringList();
        for (int i = 0; i < 16; ++i) {
            s.PoziSymbolWidth[size_t(i)] = widths.value(i);
            applySave(key(Opt::PoziSymbolWidth) + QString::number(i), widths.value(i));
        }
        m_state.clearMark(Opt::PoziSymbolWidth);
    }
    textDirect(Opt::MostanLeaderElbowColor, s.MostanLeaderElbowColor);
    if (changed(Opt::FindNewVer)) {
        s.FindNewVer = m_state.pending(Opt::FindNewVer).toBool();
        applySave(key(Opt::FindNewVer), s.FindNewVer ? one : zero);
        m_state.clearMark(Opt::FindNewVer);
    }
    textDirect(Opt::FindNewVerType, s.FindNewVerType);
    // Parameter names: only those of the kind chosen in the combo are saved.
    if (changed(Opt::AttrNamesFor)) {
        const int kind = control<QComboBox>(QStringLiteral("cboAttrNamesFor"))->currentIndex();
        if (kind >= 0 && kind < 5) {
            const QString names = m_state.pending(Opt::AttrNamesFor).toStringList().value(kind);
            applySave(QString::fromLatin1(kApplyAttrNameKeys[kind]), names);
            s.AttrNamesFor[size_t(kind)] = names;
            const velto::options::LoadGuard guard(m_state);
            control<QLineEdit>(QStringLiteral("txtAttrNames"))->setText(names);
        }
        m_state.clearMark(Opt::AttrNamesFor);
    }
    // On every Apply, before the titles are saved: titles that are the defaults in another
    // letter case are written exactly as the defaults, and the default box is set from the
    // boxes; the save below writes the boxes as this leaves them.
    QStringList boxes;
    for (int i = 0; i < 3; ++i)
        boxes << control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text();
    applyPartsListTitleCheck(boxes);
    // Parts-list titles: an empty one read back becomes its default.
    if (changed(Opt::PartsListTitles)) {
        QString* globals[3] = {&s.PartsListTitleForItem, &s.PartsListTitleForPartNumber,
                               &s.PartsListTitleForDescription};
        for (int i = 0; i < 3; ++i) {
            const QString k = QString::fromLatin1(kApplyPartsListKeys[i]);
            const QString def = QString::fromLatin1(kApplyPartsListDefaults[i]);
            applySave(k, control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text());
            const QString read = applyReadBack(k, def);
            *globals[i] = read.isEmpty() ? def : read;
        }
        m_state.clearMark(Opt::PartsListTitles);
    }
    // On every Apply, after the save: the default box set again from the titles now in force.
    applyPartsListTitleCheck(
        {s.PartsListTitleForItem, s.PartsListTitleForPartNumber, s.PartsListTitleForDescription});
    // Title-field map: each row's to-title flag and model parameter saved; the title editor
    // marks a mapped row unless it was opened over the specification.
    if (changed(Opt::TitleFieldMap)) {
        auto* title = applyTitleEditor();
        for (int i = 0; i < velto::Settings::CustomPropertyRows; ++i) {
            auto& pending = m_state.titleMap()[size_t(i)];
            auto& row = s.CustomProperties[size_t(i)];
            applySave(QStringLiteral("AttrubuteToTitle") + QString::number(i),
                      pending[velto::Settings::ToTitleFlag]);
            row[velto::Settings::ToTitleFlag] = pending[velto::Settings::ToTitleFlag];
            applySave(QStringLiteral("AttrubuteToModel") + QString::number(i),
                      pending[velto::Settings::ModelParamName]);
            row[velto::Settings::ModelParamName] = pending[velto::Settings::ModelParamName];
            if (title)
                title->SetParamMarkVisible(i, !ctx().OpenedFromSpec &&
                                                  !row[velto::Settings::ModelParamName].isEmpty());
        }
        m_state.clearMark(Opt::TitleFieldMap);
    }
    return true; // the caller then enables or disables the Apply and OK buttons
}
