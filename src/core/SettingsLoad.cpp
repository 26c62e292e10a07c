// GetSettingReg: every start-up setting read by its row of the settings table, the site profile
// and the standard prefixes; the window-settings keys.

#include "core/SettingsLoad.h"

#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/ListSettings.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"

#include <initializer_list>

namespace velto {

namespace {

bool markerFilePresent(const QString& programFolder)
{
    try {
        return FileExists(PathCombine(programFolder, QStringLiteral("tevra.txt")));
    } catch (...) {
        return false;
    }
}

} // namespace

QString EffectiveStandards(const QString& stored)
{
    const QStringList wanted = stored.split(QLatin1Char(','));
    // An empty first entry selects no prefix at all, whatever follows it.
    if (wanted.value(0).isEmpty()) return QStringLiteral("GOST,ГОСТ");
    for (const QString& prefix : kBuiltInStandards.split(QLatin1Char(',')))
        if (wanted.contains(prefix)) return stored;
    return QStringLiteral("GOST,ГОСТ");
}

void GetSettingReg(Settings& s, const QString& exeName, const QString& programFolder,
                   QStringList& standardPrefixes, QStringList& selectedStandardPrefixes)
{
    // The many keys are read from the store's file opened once.
    const std::shared_ptr<sys::SettingsStore> opened = ctx().settingsStore;
    const sys::SettingsStore::Batch batch(*opened);
    // A settings file that cannot be used (a pipe, a device or a folder in its place, one that
    // does not read, a section of it that does not read) is said once, at the first load; every
    // setting then takes its default.
    if (const std::optional<sys::StoreError> refused =
            opened->untoldRefusal(exeName, QStringLiteral("Settings")))
        ProgramMsgBox(refused->description +
                          QStringLiteral("\r\nПрограмма работает с параметрами по умолчанию"),
                      0);
    QStringList failures; // conversion failures, reported together after the load
    auto text = [&exeName](const SettingRow& row) {
        return ReadSettingText(exeName, row.key, row.defaultText);
    };

    s.SiteProfile = markerFilePresent(programFolder);
    const bool site = s.SiteProfile;

    for (int i = 0; i < Settings::CustomPropertyRows; ++i) {
        auto& row = s.CustomProperties[std::size_t(i)];
        // The sheet count is never written into a title block.
        row[Settings::ToTitleFlag] = i == TitleFieldPags ? QString() : QStringLiteral("1");
        row[Settings::ModelParamName] =
            ReadSettingText(exeName, kTitleFieldModelKey + QString::number(i), QString());
    }

    // Every row by its read rule, the rows of their own steps in their place among them.
    for (const SettingRow& row : SettingRows()) {
        try {
            if (row.read != SettingRead::Own) {
                ReadSettingRow(s, row, exeName, site);
            } else if (row.opt == Opt::FirstItem) {
                const QString stored = text(row);
                try {
                    s.FirstItem = rt::CLng(stored);
                } catch (const rt::Error& e) {
                    s.FirstItem = row.defaultText.toInt();
                    throw rt::Error(
                        QStringLiteral("FirstItem: \"%1\" — %2").arg(stored, e.description()),
                        e.number());
                }
            } else if (row.opt == Opt::AddLRIfSheetsCountGreateThan) {
                const QString count = text(row);
                s.AddLRIfSheetsCountGreateThan = std::int16_t(
                    (site || !rt::Like(count, QStringLiteral("[0-9]")) ? row.defaultText : count)
                        .toShort());
            } else if (row.opt == Opt::Standards) {
                const QString stored = text(row);
                s.Standards = EffectiveStandards(stored.isEmpty() ? row.defaultText : stored);
                LoadStandardPrefixes(s.Standards, standardPrefixes, selectedStandardPrefixes);
            } else if (row.opt == Opt::PoziSymbolWidth) {
                for (int i = 0; i < 16; ++i) {
                    const QString v =
                        ReadSettingText(exeName, row.key + QString::number(i), row.defaultText);
                    double width = 0;
                    s.PoziSymbolWidth[std::size_t(i)] = rt::TryCDbl(v, width) ? v : row.defaultText;
                }
            }
        } catch (const std::exception& e) {
            failures << DescriptionOf(e);
        }
    }
    // The two sources of a specification exclude each other.
    if (s.SpecByRamsolDoc) s.SpecByDrawing = false;
    s.TTLineSpacing = 1;
    double spacing = 0;
    if (rt::TryCDbl(ReadSettingText(exeName, QStringLiteral("TTLineSpacing"), QStringLiteral("1")),
                    spacing))
        s.TTLineSpacing = spacing;

    if (!failures.isEmpty())
        ReportFailure(QStringLiteral("GetSettingReg"), failures.join(QStringLiteral("\r\n")),
                      FailureBox::Plain);
}

const std::vector<WindowSettingKey>& WindowSettingKeys()
{
    static const std::vector<WindowSettingKey> keys = [] {
        std::vector<WindowSettingKey> k;
        auto reads = [&k](const QString& window,
                          std::initializer_list<std::pair<const char16_t*, const char16_t*>> list) {
            for (const auto& [key, def] : list)
                k.push_back({window, QString::fromUtf16(key), QString::fromUtf16(def), false});
        };
        auto writes = [&k](const QString& window, std::initializer_list<const char16_t*> list) {
            for (const char16_t* key : list)
                k.push_back({window, QString::fromUtf16(key), QString(), true});
        };
        const QString tt = QStringLiteral("frmTT");
        reads(tt, {{u"TtWinFontSize", u""},
                   {u"TTFirstXOffset1", u"0"},
                   {u"TTFirstXOffset1ForA4Only", u"0"},
                   {u"ObjectTT", u"1"},
                   {u"ModelTT", u"0"},
                   {u"CATSheetViewTT", u"Main View"},
                   {u"TtSplitUpperY", u"3360"},
                   {u"TtSplitUnderY", u"4560"},
                   {u"TtWinPos", u""}});
        writes(tt, {u"SaveFile", u"FindReferencesTT", u"TTPointsWithPoints", u"TTIndentedLine",
                    u"TTLineSpacing"});
        writes(QStringLiteral("frmTitle1"), {u"RenewProject", u"RenewIzmeDate", u"RenewDesiDate",
                                             u"RenewChecDate", u"RenewTconDate", u"RenewAddfDate",
                                             u"RenewNconDate", u"RenewApprDate", u"SaveFile"});
        const QString spec = QStringLiteral("frmSpec");
        reads(spec, {{u"WindowPosition", u""},
                     {u"SpecLeft", u""},
                     {u"ViewOccureces", u"1"},
                     {u"LimitForNaimSpec", u""},
                     {u"LimitForPrimSpecA", u""},
                     {u"LimitForPrimSpecB", u""},
                     {u"LimitForNoteSpec", u""}});
        writes(spec, {u"NaimToPartNumber", u"ViewCodes", u"Autosorting"});
        reads(QStringLiteral("frmSect"), {{u"LimiterLeft", u""},
                                          {u"LimiterVar", u""},
                                          {u"LimitForNaimSect", u""},
                                          {u"LimitForPrimSectA", u""},
                                          {u"LimitForPrimSectB", u""},
                                          {u"LimitForNoteSect", u""}});
        writes(QStringLiteral("frmLoad"), {u"ViewCodes", u"ShowMessage", u"FindPartDraw",
                                           u"SpecByRamsolDoc", u"SpecByDrawing"});
        const QString exec = QStringLiteral("frmExec");
        reads(exec, {{u"GetSpecification", u"0"},
                     {u"SpecificationFor", u""},
                     {u"AsseUpdate", u"0"},
                     {u"AsseSaveAfterUpdate", u"0"},
                     {u"AssePrevVerDeleteAfterSave", u"0"},
                     {u"NaimToPartNumber", u"0"},
                     {u"OccurencesUpdateOrig", u"1"},
                     {u"OccurencesUpdateBorr", u"0"},
                     {u"OccurencesUpdateLibr", u"0"},
                     {u"OccuSaveAfterUpdate", u"0"},
                     {u"OccuPrevVerDeleteAfterSave", u"0"},
                     {u"RenameOccurences", u"0"},
                     {u"CompInSequence", u"0"},
                     {u"PoziUpdate", u"0"},
                     {u"PoziNotesUpdate", u"0"},
                     {u"PoziSymbolsUpdate", u"0"},
                     {u"PoziTablesUpdate", u"0"},
                     {u"TableUpdate", u"0"},
                     {u"BaseViewNamesUpdate", u"0"}});
        writes(exec, {u"SpecByRamsolDoc", u"SpecByDrawing"});
        reads(QStringLiteral("frmSS"), {{u"ReplaceSketchedSymbolsDefinition", u"0"},
                                        {u"RemoveUnusedSketchedSymbolsDefinition", u"1"},
                                        {u"SketchedSymbolAttachToView", u"1"},
                                        {u"SketchedSymbolsDrawingPath#", u""}});
        const QString options = QStringLiteral("frmOptions");
        reads(options, {{u"LastTabOptionsSelecteted", u""}, {u"ViewOfVeltoBar", u"0"}});
        writes(options,
               {u"AttrubuteToTitle#", u"ItemsStepBeteenRecords", u"ItemsReserveBeteenSections",
                u"EmptyRowsBeteenRecords", u"EmptyRowsBeteenSections"});
        return k;
    }();
    return keys;
}

} // namespace velto
