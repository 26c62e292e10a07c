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

    flagDirect(Opt::AddLR, s.AddLR);                                               // 1
    flagDirect(Opt::LinedLR, s.LinedLR);                                           // 2
    flagNonzero(Opt::CustomFields, s.CustomFields, "1");                           // 3
    flagNonzero(Opt::AccountFields, s.AccountFields, "1");                         // 4
    flagDirect(Opt::FontItalic, s.FontItalic);                                     // 5
    textDirect(Opt::ExcelFontName, s.ExcelFontName);                               // 6
    flagDirect(Opt::ReplaceXOnMultiplicationSign, s.ReplaceXOnMultiplicationSign); // 7
    flagNonzero(Opt::New10LitInd, s.New10LitInd, "0");                             // 8
    if (changed(Opt::Admins)) applyAdministrators();                               // 9
    if (flagNonzero(Opt::ZoneFields, s.ZoneFields, "1")) {                         // 10
        try {
            const velto::options::LoadGuard guard(m_state);
            chkBox_Click(2);
        } catch (const std::exception&) {
            // The preview is only a picture; Apply goes on without it.
        }
    }
    if (changed(Opt::ViewOfVeltoBar)) { // 11
        applySave(key(Opt::ViewOfVeltoBar), text(Opt::ViewOfVeltoBar));
        m_toolbarLook = applyReadBack(key(Opt::ViewOfVeltoBar), m_toolbarLook);
        m_state.clearMark(Opt::ViewOfVeltoBar);
        if (ctx().Velto) ctx().Velto->AddInsActivateDeactivate();
    }
    flagNonzero(Opt::CarryOfRecords, s.CarryOfRecords, "0"); // 12
    if (changed(Opt::FirstItem)) {                           // 13
        applySave(key(Opt::FirstItem), text(Opt::FirstItem));
        bool ok = false;
        const int first = applyReadBack(key(Opt::FirstItem), one).trimmed().toInt(&ok);
        if (!ok) throw rt::Error(QStringLiteral("Несоответствие типа"), 13);
        s.FirstItem = first;
        m_state.clearMark(Opt::FirstItem);
    }
    listStep(Opt::ItemsStepBeteenRecords, &velto::LoadItemsStep, 1);                 // 14
    listStep(Opt::ItemsReserveBeteenSections, &velto::LoadItemsReserve, 0);          // 15
    textOneOf(Opt::VariantSpec, s.VariantSpec, {zero, one}, zero);                   // 16
    listStep(Opt::EmptyRowsBeteenRecords, &velto::LoadEmptyRowsBetweenRecords, 0);   // 17
    listStep(Opt::EmptyRowsBeteenSections, &velto::LoadEmptyRowsBetweenSections, 1); // 18
    flagDirect(Opt::Exec552D, s.Exec552D);                                           // 19
    flagDirect(Opt::MarkSymbols, s.MarkSymbols);                                     // 20
    textDirect(Opt::SymbolOriginal, s.SymbolOriginal);                               // 21
    textDirect(Opt::SymbolBorrow, s.SymbolBorrow);                                   // 22
    textDirect(Opt::SymbolPrimaryUsed, s.SymbolPrimaryUsed);                         // 23
    textDirect(Opt::SymbolSecondaryUsed, s.SymbolSecondaryUsed);                     // 24
    if (textDirect(Opt::MarkSymbolsType, s.MarkSymbolsType)) {                       // 25
        const velto::options::LoadGuard guard(m_state);
        SymbolTextsFill(s.MarkSymbolsType);
    }
    flagNonzero(Opt::PedaWithNewPage, s.PedaWithNewPage, "0"); // 26
    if (changed(Opt::ObozRecognition)) {                       // 27
        applySave(key(Opt::ObozRecognition), flagText(Opt::ObozRecognition));
        s.ObozRecognition = applyReadBack(key(Opt::ObozRecognition), one) != zero;
        if (auto* spec = applySpecWindow()) {
            spec->ShowObozRecognition(s.ObozRecognition);
            if (spec->HasComponents())
                spec->RefillSpecAndComponents(s.ObozRecognition ? QString()
                                                                : spec->SelectedComponentText());
        }
        // The mark stays set until the end so that the window is not refilled twice.
    }
    if (changed(Opt::PageApprovalNote)) { // 28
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
    if (flagDirect(Opt::LenOnlyMetr, s.LenOnlyMetr)) applyRefillSpec();      // 29
    if (flagDirect(Opt::RaisUnderHead, s.RaisUnderHead)) applyRefillSpec();  // 30
    if (textRead(Opt::LanguageSpec, s.LanguageSpec, zero) && ctx().Gorvix) { // 31
        clsGorvix::Sheet active;
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        if (ctx().Gorvix->StateOfDocument(active, rowHead, colFrmt, colPrim) == 1)
            ctx().Gorvix->ColumnsWidthAndHead_SPA(s.ExcelFontName, true);
    }
    textRead(Opt::DocsForWiring, s.DocsForWiring, QStringLiteral("СБ,МЭ,Э3,Э4,ТЭ4,ТБ")); // 32
    textRead(Opt::MassForDetaLessDrawing, s.MassForDetaLessDrawing, one);                // 33
    flagNonzero(Opt::GroupStan, s.GroupStan, "1");                                       // 34
    flagNonzero(Opt::GroupPrch, s.GroupPrch, "1");                                       // 35
    flagNonzero(Opt::GroupMate, s.GroupMate, "1");                                       // 36
    if (changed(Opt::Standards)) {                                                       // 37
        applySave(key(Opt::Standards), text(Opt::Standards));
        s.Standards = applyReadBack(key(Opt::Standards), QStringLiteral("GOST,ГОСТ"));
        if (s.Standards.isEmpty()) s.Standards = QStringLiteral("GOST,ГОСТ");
        velto::LoadStandardPrefixes(s.Standards, ctx().StandardPrefixes,
                                    ctx().SelectedStandardPrefixes);
        m_state.clearMark(Opt::Standards);
    }
    textDirect(Opt::ObozNaimFrom, s.ObozNaimFrom); // 38
    textOneOf(Opt::ObozNaimToPartNumber, s.ObozNaimToPartNumber,
              {zero, one, QStringLiteral("2"), QStringLiteral("3")}, zero);                 // 39
    if (textOneOf(Opt::AttrToNaim, s.AttrToNaim, {zero, one, QStringLiteral("2")}, zero)) { // 40
        const QString label =
            control<QComboBox>(QStringLiteral("cboAttrToNaim"))->itemText(s.AttrToNaim.toInt()) +
            QStringLiteral(" — в Наименование");
        if (auto* spec = applySpecWindow()) spec->SetAttrToNaimLabel(label);
    }
    if (flagNonzero(Opt::PrimaryUsedFromObozDoc, s.PrimaryUsedFromObozDoc, "1")) // 41
        if (auto* title = applyTitleEditor()) title->txtOboz_Change();
    if (textOneOf(Opt::IzmlValue, s.IzmlValue, {QStringLiteral("Все")},
                  QStringLiteral("Зам."))) { // 42
        if (auto* title = applyTitleEditor()) {
            const QString izme = title->IzmeText();
            if (izme != QStringLiteral("—") && (!izme.isEmpty() || !title->IzmlText().isEmpty()))
                title->SetIzmlText(s.IzmlValue);
        }
    }
    const bool logoChanged = changed(Opt::LogoAdd) || changed(Opt::LogoPath);
    if (changed(Opt::LogoAdd)) { // 43
        applySave(key(Opt::LogoAdd), flagText(Opt::LogoAdd));
        s.LogoAdd = applyReadBack(key(Opt::LogoAdd), zero) != zero;
    }
    if (changed(Opt::LogoPath)) { // 44
        applySave(key(Opt::LogoPath), text(Opt::LogoPath));
        s.LogoPath = applyReadBack(key(Opt::LogoPath), QString());
    }
    if (logoChanged) { // 45
        if (auto* title = applyTitleEditor()) title->LogoAddOrDelete();
        m_state.clearMark(Opt::LogoAdd);
        m_state.clearMark(Opt::LogoPath);
    }
    flagDirect(Opt::OnlyKg, s.OnlyKg);                 // 46
    textDirect(Opt::LinesExtWeight, s.LinesExtWeight); // 47
    textDirect(Opt::LinesIntWeight, s.LinesIntWeight); // 48
    if (textOneOf(Opt::ProjIndexName, s.ProjIndexName, {QStringLiteral("Шифр")},
                  QStringLiteral("Код"))) { // 49
        if (auto* spec = applySpecWindow())
            spec->SetCodeViewTexts(s.ProjIndexName + QStringLiteral("ы исполнений"),
                                   QStringLiteral("Показывать ") + s.ProjIndexName.toLower() +
                                       QStringLiteral("ы исполнений"));
    }
    if (changed(Opt::AddLRIfSheetsCountGreateThan)) { // 50
        const int count = m_state.pending(Opt::AddLRIfSheetsCountGreateThan).toInt();
        applySave(key(Opt::AddLRIfSheetsCountGreateThan), QString::number(count));
        s.AddLRIfSheetsCountGreateThan = std::int16_t(count);
        m_state.clearMark(Opt::AddLRIfSheetsCountGreateThan);
    }
    if (changed(Opt::FirstPageNumber)) { // 51
        applySave(key(Opt::FirstPageNumber), text(Opt::FirstPageNumber));
        const QString read = applyReadBack(key(Opt::FirstPageNumber), one);
        s.FirstPageNumber =
            read.size() == 1 && read >= one && read <= QStringLiteral("9") ? read : one;
        m_state.clearMark(Opt::FirstPageNumber);
    }
    textDirect(Opt::ObozSortBy, s.ObozSortBy); // 52
    textDirect(Opt::StanSortBy, s.StanSortBy); // 53
    textDirect(Opt::PrchSortBy, s.PrchSortBy); // 54
    // 55: the window refilled for the specification's title, unless step 27 did it.
    if (!changed(Opt::ObozRecognition) && ctx().OpenedFromSpec) applyRefillSpec();
    m_state.clearMark(Opt::ObozRecognition);
    textOneOf(Opt::ViewDetaMass, s.ViewDetaMass, {one}, zero);       // 56
    textOneOf(Opt::ViewDetaGeom, s.ViewDetaGeom, {one}, zero);       // 57
    textOneOf(Opt::FormatLBH, s.FormatLBH, {one}, zero);             // 58
    textDirect(Opt::ViewChildCount, s.ViewChildCount);               // 59
    textOneOf(Opt::ViewPieces, s.ViewPieces, {one}, zero);           // 60
    textOneOf(Opt::LBHSpaces, s.LBHSpaces, {one}, zero);             // 61
    textDirect(Opt::ViewNameLanguage, s.ViewNameLanguage);           // 62
    textOneOf(Opt::ShowViewScaleIf, s.ShowViewScaleIf, {one}, zero); // 63
    textDirect(Opt::StatrtSpecWindow, s.StatrtSpecWindow);           // 64
    if (changed(Opt::PoziSymbolWidth)) {                             // 65
        const QStringList widths = m_state.pending(Opt::PoziSymbolWidth).toStringList();
        for (int i = 0; i < 16; ++i) {
            s.PoziSymbolWidth[size_t(i)] = widths.value(i);
            applySave(key(Opt::PoziSymbolWidth) + QString::number(i), widths.value(i));
        }
        m_state.clearMark(Opt::PoziSymbolWidth);
    }
    textDirect(Opt::MostanLeaderElbowColor, s.MostanLeaderElbowColor); // 66
    if (changed(Opt::FindNewVer)) {                                    // 67
        s.FindNewVer = m_state.pending(Opt::FindNewVer).toBool();
        applySave(key(Opt::FindNewVer), s.FindNewVer ? one : zero);
        m_state.clearMark(Opt::FindNewVer);
    }
    textDirect(Opt::FindNewVerType, s.FindNewVerType); // 68
    if (changed(Opt::AttrNamesFor)) {                  // 69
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
    // 70: the parts-list default box from the title boxes.
    QStringList boxes;
    for (int i = 0; i < 3; ++i)
        boxes << control<QLineEdit>(QStringLiteral("txtPartsListTitle"), i)->text();
    applyPartsListTitleCheck(boxes);
    if (changed(Opt::PartsListTitles)) { // 71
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
    // 72: and from the globals.
    applyPartsListTitleCheck(
        {s.PartsListTitleForItem, s.PartsListTitleForPartNumber, s.PartsListTitleForDescription});
    if (changed(Opt::TitleFieldMap)) { // 73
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
    return true; // 74: the caller sets the buttons
}
