// The decisions of the execute dialog without its widgets: its option boxes read and tied to their
// options, the form letter, the pictures and the first page number.

#include "ui/specification/ExecRules.h"

#include "core/ExecOptions.h"
#include "core/ListSettings.h"
#include "core/SettingsLoad.h"

namespace velto::exec {

// Holds the option boxes of the execute dialog as data and works out what the dialog should show
// from plain values. Boxes and BoxMember tie a box number to its setting key and its option
// member, and ReadExecOptions uses both to load stored settings. CommonRules takes a snapshot of
// the dialog's state and returns a new view, calling on PicturesFor and FirstPageNumberEnabled.
// FormLetter, OptionOf and SpecificationForOf translate between stored texts and what the dialog
// works with.
const QVector<BoxSpec>& Boxes()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. Each
    // entry's index equals its place in the list; keep it so when adding a box, and raise
    // kBoxCount and extend the array in BoxMember as well.
    static const QVector<BoxSpec> boxes = {
        {0, QStringLiteral("В&ывести спецификацию"), QString(), QStringLiteral("GetSpecification"),
         true},
        {1, QStringLiteral("Разместить по &системе РамсолДок"),
         QStringLiteral("Размещение спецификации в корне папки-проекта"),
         QStringLiteral("SpecByRamsolDoc"), true},
        {2, QStringLiteral("Наи&менование --> Part Number моделей"),
         QStringLiteral("Записать имя компонента в Part Number модели (только для оригинальных "
                        "моделей и виртуальных компонентов)"),
         QStringLiteral("NaimToPartNumber"), true},
        {3, QStringLiteral("Со&хранять модели после обновления"),
         QStringLiteral("Сохранять модели текущего проекта, у которых были изменены параметры"),
         QStringLiteral("OccuSaveAfterUpdate"), false},
        {4, QStringLiteral("У&далять старые версии после сохран."),
         QStringLiteral("Удалять предшествующие версии по сохранению"),
         QStringLiteral("OccuPrevVerDeleteAfterSave"), false},
        {5, QStringLiteral("&Переименовать компоненты"), QString(),
         QStringLiteral("RenameOccurences"), true},
        {6, QStringLiteral("Р&асположить компоненты как в специф."), QString(),
         QStringLiteral("CompInSequence"), true},
        {7, QStringLiteral("&Номера позиций"),
         QStringLiteral("Обновить номера позиций на полках выносок"), QStringLiteral("PoziUpdate"),
         true},
        {8, QStringLiteral("&Таблицу исполнений "), QString(), QStringLiteral("TableUpdate"), true},
        {9, QStringLiteral("Удалить старую версию после сохран."),
         QStringLiteral("Удалить предшествующую версию сборки по сохранению"),
         QStringLiteral("AssePrevVerDeleteAfterSave"), false},
        {10, QStringLiteral("Сохранить сборку после обновления"),
         QStringLiteral("Сохранить модель сборки после обновления параметров компонетов"),
         QStringLiteral("AsseSaveAfterUpdate"), false},
        {11, QStringLiteral("&Компоненты"),
         QStringLiteral("Включение/не включение в специф. и другие данные, необходимые для "
                        "формирования специф."),
         QStringLiteral("AsseUpdate"), true},
        {12, QString(), QStringLiteral("Обновить номера позиций в пользовательских таблицах"),
         QStringLiteral("PoziTablesUpdate"), false},
        {13, QStringLiteral("&Ориг."),
         QStringLiteral("Обновить параметры в файлах моделей оригинальных компонентов"),
         QStringLiteral("OccurencesUpdateOrig"), false},
        {14, QString(), QStringLiteral("Обновить номера позиций в заметках на поле чертежа"),
         QStringLiteral("PoziNotesUpdate"), false},
        {15, QString(), QStringLiteral("Обновить номера позиций в символах на поле чертежа"),
         QStringLiteral("PoziSymbolsUpdate"), false},
        {16, QStringLiteral("&Заим."),
         QStringLiteral("Обновить параметры в файлах моделей заимствованных компонентов"),
         QStringLiteral("OccurencesUpdateBorr"), false},
        {17, QStringLiteral("&Библ."),
         QStringLiteral("Обновить параметры в файлах моделей библиотечных компонентов"),
         QStringLiteral("OccurencesUpdateLibr"), false},
        {18, QStringLiteral("Разместить в папке с черте&жом"),
         QStringLiteral("Размещение спецификации в одной папке со сборочным чертежом"),
         QStringLiteral("SpecByDrawing"), true},
        {19, QStringLiteral("&Имена базовых видов"), QString(),
         QStringLiteral("BaseViewNamesUpdate"), true},
    };
    return boxes;
}

bool ExecOptions::*BoxMember(int box)
{
    using O = ExecOptions;
    // The place in this array is the box number, so the order must follow Boxes(). Box 0 does have
    // a member here; only 1 and 18 are null, and callers must test for that before using the
    // result.
    static const std::array<bool O::*, kBoxCount> members = {
        &O::GetSpecification,
        nullptr,
        &O::NaimToPartNumber,
        &O::OccuSaveAfterUpdate,
        &O::OccuPrevVerDeleteAfterSave,
        &O::RenameOccurences,
        &O::CompInSequence,
        &O::PoziUpdate,
        &O::TableUpdate,
        &O::AssePrevVerDeleteAfterSave,
        &O::AsseSaveAfterUpdate,
        &O::AsseUpdate,
        &O::PoziTablesUpdate,
        &O::OccurencesUpdateOrig,
        &O::PoziNotesUpdate,
        &O::PoziSymbolsUpdate,
        &O::OccurencesUpdateBorr,
        &O::OccurencesUpdateLibr,
        nullptr,
        &O::BaseViewNamesUpdate,
    };
    // The range is checked before the cast, since -1 as size_t would become a huge index.
    if (box < 0 || box >= kBoxCount) return nullptr;
    return members[size_t(box)];
}

void ReadExecOptions(ExecOptions& o, const QString& exeName)
{
    // The keys and their defaults are the window's own keys.
    for (const WindowSettingKey& k : WindowSettingKeys()) {
        // Keys of other windows are passed over, and so are those marked as written only.
        if (k.window != QLatin1String("frmExec") || k.writtenOnly) continue;
        const QString stored = ReadSettingText(exeName, k.key, k.defaultText);
        // This key holds a word such as "Print", not an on or off value, so it is kept as text and
        // never reaches the box loop.
        if (k.key == QLatin1String("SpecificationFor")) {
            o.SpecificationFor = stored;
            continue;
        }
        // The box is found by key, not by place: "PoziUpdate" matches box 7 and sets o.PoziUpdate.
        // Boxes 1 and 18 have keys but no member, so the second test keeps a null member pointer
        // from being used.
        for (const BoxSpec& b : Boxes())
            if (b.key == k.key && BoxMember(b.index)) o.*BoxMember(b.index) = OptionIsOn(stored);
    }
}

bool FirstPageNumberEnabled(bool box0, int option, const QString& titYes)
{
    // Option 0 (edit) and -1 (none) both give false, whatever the other two values are.
    return box0 && (option == 2 || option == 1) && titYes.isEmpty();
}

// An unknown letter returns before visible is touched, so the caller's array keeps its contents.
// The letters compared are Cyrillic; a Latin "A" does not match.
bool PicturesFor(const QString& letter, bool box0, std::array<bool, 4>& visible)
{
    int first = 0;
    if (letter == QStringLiteral("А"))
        first = 0;
    else if (letter == QStringLiteral("Б"))
        first = 1;
    else
        return false;
    // All four are cleared first, so exactly one is visible on success: "Б" with box 0 unchecked
    // gives 1 + 2 = picture 3.
    visible = {};
    // Pictures 0 and 2 show form А, 1 and 3 form Б; the upper one while box 0 is checked.
    visible[size_t(box0 ? first : first + 2)] = true;
    return true;
}

// Works only on the state passed in and changes no check marks: a box can be disabled and still
// checked, which is why some rules below test two boxes.
ExecView CommonRules(const ExecState& s)
{
    ExecView v;
    const auto& b = s.box;
    v.option = s.option;
    // With box 0 unchecked no option is chosen. With it checked, 1 and 2 stay and anything else
    // becomes 0, so -1 turns into edit.
    if (!b[0])
        v.option = -1;
    else if (v.option != 2 && v.option != 1)
        v.option = 0;
    v.optionsEnabled = b[0];
    v.picturesSet = PicturesFor(s.formLetter, b[0], v.pictureVisible);
    v.firstPageEnabled = FirstPageNumberEnabled(b[0], v.option, s.titYes);
    // Every box starts enabled and the lines below only narrow that, so boxes not named there,
    // such as 5 or 19, are always enabled.
    v.boxEnabled.fill(true);
    v.boxEnabled[1] = b[0] && !s.siteProfile;
    v.boxEnabled[18] = b[0] && !s.siteProfile;
    for (int i : {13, 16, 17, 3})
        v.boxEnabled[size_t(i)] = b[2];
    // Box 3 may still be checked while box 2 has disabled it, so box 2 is tested too. With 3
    // checked and 2 unchecked, both 3 and 4 are disabled.
    v.boxEnabled[4] = b[3] && b[2];
    v.boxEnabled[10] = b[11];
    // The same chain again: 11 governs 10, and 9 needs both.
    v.boxEnabled[9] = b[10] && b[11];
    for (int i : {14, 15, 12})
        v.boxEnabled[size_t(i)] = b[7];
    return v;
}

// Only the exact texts "0" and "1" choose a letter; "2" or an empty text leaves the current one.
QString FormLetter(const QString& variantSpec, const QString& current)
{
    if (variantSpec == QLatin1String("0")) return QStringLiteral("А");
    if (variantSpec == QLatin1String("1")) return QStringLiteral("Б");
    return current;
}

// The comparison is case-sensitive, so "print" gives -1. CommonRules later turns that into 0 if
// box 0 is checked.
int OptionOf(const QString& specificationFor)
{
    if (specificationFor == QLatin1String("Print")) return 2;
    if (specificationFor == QLatin1String("View")) return 1;
    if (specificationFor == QLatin1String("Edit")) return 0;
    return -1;
}

// The reverse of OptionOf: 2 gives "Print", which reads back as 2, and -1 gives an empty text,
// which reads back as -1. A new kind must be added to both.
QString SpecificationForOf(int option)
{
    switch (option) {
    case 2:
        return QStringLiteral("Print");
    case 1:
        return QStringLiteral("View");
    case 0:
        return QStringLiteral("Edit");
    default:
        return QString();
    }
}

} // namespace velto::exec
