// The control table of the settings dialog: its tab strip, its eight pages with their controls
// and the three buttons below them.

#include "ui/settings/OptionsLayout.h"

#include "platform/widgets/ControlNames.h"
#include "ui/settings/OptionsRules.h"

namespace velto::options {

namespace {

using K = wid::ControlKind;

QString optionsPage(int i)
{
    return wid::ControlName(QStringLiteral("fraOptions"), i);
}

// The design page.
void optionsDesignPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(0);
    const QString lrTip = "Добавлять ЛР когда количество листов в документе больше двух";
    r.push_back({"chkBox", BoxOf(Opt::AddLR), K::CheckBox,
                 "Добавлять &лист регистрации изменений (ЛР)", p, 120, 120, 4560, 255, lrTip});
    r.push_back({"picLR", -1, K::Picture, {}, p, 4920, 60, 795, 840});
    r.push_back(
        {"chkBox", BoxOf(Opt::LinedLR), K::CheckBox, "&Линованный", p, 360, 420, 1440, 255, lrTip});
    r.push_back({"lblLRSheets", -1, K::Label, "Когда листов больше, чем:", p, 1860, 450, 2100, 255,
                 "Добалять ЛР, кодгда листов больше, чем"});
    r.push_back({"cboLRSheets", -1, K::DropDownList, {}, p, 3960, 405, 720, 315});
    r.push_back(
        {"chkBox", BoxOf(Opt::AccountFields), K::CheckBox, "Графы &учета", p, 120, 960, 2040, 255});
    r.push_back({"chkBox", BoxOf(Opt::CustomFields), K::CheckBox, "Графы &заказчика", p, 120, 1260,
                 2040, 255});
    r.push_back({"Picture1", 0, K::Picture, {}, p, 2280, 960, 3435, 1440});
    r.push_back({"lblFontName", -1, K::Label, "Шрифт:", p, 120, 2520, 1020, 315});
    r.push_back({"cboFonts", -1, K::Combo, {}, p, 1140, 2520, 1800, 315});
    r.push_back({"chkBox",
                 BoxOf(Opt::FontItalic),
                 K::CheckBox,
                 {},
                 p,
                 3000,
                 2550,
                 570,
                 255,
                 "Наклонный шрифт"});
    r.push_back({"chkBox", BoxOf(Opt::ReplaceXOnMultiplicationSign), K::CheckBox,
                 "За&менять буквы \"Х\" и \"х\" на знак умножения в записях крепежа", p, 120, 2940,
                 5595, 255});
    r.push_back({"chkBox", BoxOf(Opt::New10LitInd), K::WrapCheckBox,
                 "В специф. по вар. &Б в листы с началом каждого последующего десятка "
                 "исполнений выполнять с графами \"Лит.\" и \"Код\"",
                 p, 120, 2940, 5595, 435});
    r.push_back({"lblLinesExtWeight", -1, K::Label, "Линии обводки:", p, 120, 3330, 3540, 255});
    r.push_back({"cboLinesExtWeight", -1, K::DropDownList, {}, p, 3720, 3285, 1800, 315});
    r.push_back(
        {"lblLinesIntWeight", -1, K::Label, "Горизонтальные линии:", p, 120, 3690, 3540, 255});
    r.push_back({"cboLinesIntWeight", -1, K::DropDownList, {}, p, 3720, 3645, 1800, 315});
    r.push_back({"lblProjIndexName", -1, K::Label, "Различительный индекс проекта это :", p, 120,
                 4050, 3540, 255});
    r.push_back({"cboProjIndexName",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 3720,
                 4005,
                 1200,
                 315,
                 "Различительный индекс проекта"});
    r.push_back(
        {"Label6", -1, K::Label, "Нумеровать листы, начиная с номера :", p, 120, 4410, 3540, 255});
    r.push_back({"cboFirstPageNumber", -1, K::DropDownList, {}, p, 3720, 4365, 720, 315});
    r.push_back({"fraLang", -1, K::Frame, "Язык граф спецификации", p, 120, 4770, 5595, 585});
    r.push_back({"optLangSp", 0, K::Option, "Русский", "fraLang", 240, 255, 1800, 255});
    r.push_back({"optLangSp", 1, K::Option, "Англйский", "fraLang", 2280, 255, 1800, 255});
    r.push_back({"chkBox", BoxOf(Opt::PedaWithNewPage), K::WrapCheckBox,
                 "Раз&дел \"Переменные данные для исполнений\" в спецификациях по варианту А "
                 "начинать с нового листа",
                 p, 120, 5430, 5595, 435});
    r.push_back({"lblAdmins", -1, K::Label, "Администраторы:", p, 120, 6015, 1380, 255});
    r.push_back({"txtAdmins", -1, K::TextBox, {}, p, 1500, 5970, 4215, 315});
}

// The title-block page.
void optionsTitlePage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(1);
    r.push_back({"frmMass", -1, K::Frame, "\"&Масса\"", p, 120, 60, 5595, 1260});
    r.push_back({"chkBox", BoxOf(Opt::OnlyKg), K::CheckBox, "Только в кг", "frmMass", 120, 270,
                 1560, 255, "Массу в ОН чертежа всегда указывать только в килограммах"});
    r.push_back({"chkBox",
                 kMassUnitsBox,
                 K::CheckBox,
                 {},
                 "frmMass",
                 1740,
                 210,
                 2400,
                 960,
                 "Массу в основной надписи чертежа всегда указывать в килограммах"});
    r.push_back({"Label10", -1, K::Label, "Знач. цифр:", "frmMass", 4260, 270, 1200, 255});
    r.push_back({"cboSignificantFigures", -1, K::DropDownList, {}, "frmMass", 4260, 555, 720, 315});
    r.push_back({"picLogo", -1, K::Picture, {}, p, 120, 1380, 5595, 1140});
    r.push_back({"chkBox", BoxOf(Opt::LogoAdd), K::CheckBox, "Вставлять &логотип", "picLogo", 0, 60,
                 2400, 255});
    r.push_back(
        {"txtLogoPath", -1, K::TextBox, {}, "picLogo", 0, 390, 3660, 315, "Путь к файлу логотипа"});
    r.push_back({"cmdLogoPath", -1, K::Button, "...", "picLogo", 3720, 390, 375, 315});
    r.push_back({"imgLogo", -1, K::Picture, {}, "picLogo", 4200, 0, 1395, 1140});
    r.push_back({"fraIzml", -1, K::Frame, "В таблице изменений указывать:", p, 120, 2580, 5595, 645,
                 "В графе \"Лист\" таблицы изменений указывать"});
    r.push_back({"cboIzml", -1, K::DropDownList, {}, "fraIzml", 120, 255, 3600, 315});
    r.push_back({"chkBox", BoxOf(Opt::PrimaryUsedFromObozDoc), K::CheckBox,
                 "Перв. примен. — из обозначения неосновного документа", p, 120, 3300, 5595, 255,
                 "Графу \"Перв. примен.\" заполнять обозначением, полученным из обозначения в "
                 "основной надписи неосновного документа"});
    r.push_back(
        {"fraFrequentMate", -1, K::Frame, "Материалы используемые:", p, 120, 3645, 5595, 2880});
    const char* views[3] = {"&Все", "&Часто", "Р&едко"};
    for (int i = 0; i < 3; ++i)
        r.push_back({"optFrequent", i, K::Option, views[i], "fraFrequentMate", 120 + 1860 * i, 255,
                     1740, 255});
    r.push_back({"lvFrequentMate", -1, K::List, {}, "fraFrequentMate", 120, 570, 5355, 2190});
    r.push_back({"lblTitle", -1, K::Label,
                 "Заполнять графы ОН чертежа по нажатию на кнопку \"Ввод\":", p, 120, 3645, 5595,
                 255});
    r.push_back({"lvTitle", -1, K::List, {}, p, 120, 3900, 5595, 2625});
}

// The specification page.
void optionsSpecPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(2);
    r.push_back({"lblPozi", 3, K::Label, "&Вариант спецификации по ГОСТ 2.113 :", p, 120, 30, 3360,
                 240, "Вариант групповой спецификации"});
    r.push_back({"optVarSp", 0, K::Option, "А", p, 3480, 15, 480, 240});
    r.push_back({"optVarSp", 1, K::Option, "Б", p, 3990, 15, 480, 240});
    r.push_back({"chkBox", BoxOf(Opt::Exec552D), K::CheckBox, "Выполнять ГОСТ 2.113 п. 5.5.2 д)", p,
                 120, 255, 5595, 225});
    r.push_back({"chkBox", BoxOf(Opt::RaisUnderHead), K::WrapCheckBox,
                 "\"Различие исполнений ... по сборочному чертежу\"\n под заголовком "
                 "\"Переменные данные для исполнений\"",
                 p, 120, 480, 5595, 375});
    r.push_back({"chkBox", BoxOf(Opt::CarryOfRecords), K::CheckBox,
                 "&Переносить записи на последующий лист", p, 120, 855, 5595, 225});
    r.push_back({"chkBox", BoxOf(Opt::ObozRecognition), K::WrapCheckBox,
                 "&Распознавать сборочные единицы и детали с обозначениями по ГОСТ 2.201-80 и "
                 "Н0.000.005",
                 p, 120, 1080, 5595, 375, "по классификатору ЕСКД и по \"децимальной\" системе"});
    r.push_back({"fraSort", -1, K::Frame, "Сортировка изделий по обозначению", p, 120, 1455, 3120,
                 420,
                 "Сортировка обозначений в разделах \"Комплексы\", \"Сборочные единицы\" и "
                 "\"Детали\""});
    const char* sortTips[3] = {
        "Располагать записи в алфавитном порядке обозначений",
        "Обозначения, не соответствующие обозначению в основной надписи, располагать в начале "
        "раздела",
        "Обозначения, не соответствующие обозначению в основной надписи, располагать в конце "
        "раздела"};
    for (int i = 0; i < 3; ++i)
        r.push_back({"optObozSortBy", i, K::Option, QString::number(i), "fraSort", 120 + 780 * i,
                     180, 720, 225, sortTips[i]});
    r.push_back({"fraGroup", -1, K::Frame, "&Группировать записи:", p, 3300, 1455, 2415, 420,
                 "Группировать записи в разделах"});
    const char* groupTips[3] = {"Стандартные изделия", "Прочие изделия", "Материалы"};
    const Opt groups[3] = {Opt::GroupStan, Opt::GroupPrch, Opt::GroupMate};
    for (int i = 0; i < 3; ++i)
        r.push_back({"chkBox",
                     BoxOf(groups[i]),
                     K::CheckBox,
                     {},
                     "fraGroup",
                     120 + 750 * i,
                     180,
                     690,
                     225,
                     groupTips[i]});
    r.push_back({"frmStan", 0, K::Frame, "&Стандартные изделия", p, 120, 1875, 3120, 840});
    const QString stanTip = "В сгруппированных записях сортировать в алфавитном порядке";
    r.push_back({"optStanSortBy", 0, K::Option, "А-Я", "frmStan(0)", 120, 165, 1140, 225, stanTip});
    r.push_back(
        {"optStanSortBy", 1, K::Option, "1-9", "frmStan(0)", 1320, 165, 1140, 225, stanTip});
    r.push_back({"fraPrch", -1, K::Frame, "Прочие изделия", p, 3300, 1875, 2415, 420});
    r.push_back({"optPrchSortBy", 0, K::Option, "А-Я", "fraPrch", 120, 180, 1080, 225,
                 "Сгруппированные записи сортировать в алфавитном порядке"});
    r.push_back({"optPrchSortBy", 1, K::Option, "1-9", "fraPrch", 1260, 180, 1080, 225,
                 "Сгруппированные записи сортировать в порядке возрастания параметров"});
    r.push_back({"fraMate", -1, K::Frame, "Материалы", p, 3300, 2295, 2415, 420});
    r.push_back({"chkBox", BoxOf(Opt::LenOnlyMetr), K::CheckBox, "Длина в метрах", "fraMate", 120,
                 180, 2175, 225, "Длину указывать только в метрах"});
    r.push_back({"lblDocsForWiring", -1, K::Label, "Документы для электромонтажа:", p, 120, 2745,
                 3000, 240});
    r.push_back({"txtDocsForWiring",
                 -1,
                 K::TextBox,
                 {},
                 p,
                 3120,
                 2715,
                 2595,
                 270,
                 "Коды видов документов для электромонтажа"});
    r.push_back(
        {"frmNote", -1, K::Frame, "В графе \"Примечание\" указывать :", p, 120, 2985, 5595, 900});
    r.push_back({"chkBox", BoxOf(Opt::MarkSymbols), K::WrapCheckBox, "символы для\nдет. и сб. ед.:",
                 "frmNote", 120, 165, 1560, 375, "Символы для сборочных единиц и деталей"});
    r.push_back({"optSym", 0, K::Option, "Ориг.\nЗаим.", "frmNote", 1740, 165, 780, 375,
                 "Оригинальная составная часть или заимствованноая из другого проекта"});
    r.push_back({"optSym", 1, K::Option, " Перв.\n Втор.", "frmNote", 2580, 165, 780, 375,
                 "Перв. примен. составной части совпадает с обозначением спецификации или не "
                 "совпадает"});
    r.push_back({"lblSym", 0, K::Label, "&ориг.", "frmNote", 3420, 180, 450, 225});
    r.push_back({"txtSym", 0, K::TextBox, {}, "frmNote", 3870, 150, 285, 255, "Один символ"});
    r.push_back({"lblSym", 1, K::Label, "з&аим.", "frmNote", 3420, 465, 450, 225});
    r.push_back({"txtSym", 1, K::TextBox, {}, "frmNote", 3870, 435, 285, 255, "Один символ"});
    r.push_back({"Label3", -1, K::Label, "для &ЛУ, УД :", "frmNote", 4260, 150, 1215, 225});
    r.push_back({"Label2", -1, K::Label, "для дет. &БЧ :", "frmNote", 120, 615, 1260, 225});
    r.push_back({"cboMassBCH", -1, K::DropDownList, {}, "frmNote", 1380, 570, 1980, 300});

    // Blank rows: one column a section, its picture above.
    const char* sections[9] = {"Документация", "Комплексы",           "Сборочные единицы",
                               "Детали",       "Стандартные изделия", "Прочие изделия",
                               "Материалы",    "Комплекты",           "Примечание"};
    const int numTop = 3885;
    r.push_back({"fraNumPos", -1, K::Frame, "Пустых строк", p, 120, numTop, 5595, 1485});
    auto column = [](int j) { return 3000 + 270 * j; };
    for (int j = 0; j < 9; ++j)
        r.push_back({"imgEmptyRows",
                     j,
                     K::Picture,
                     {},
                     "fraNumPos",
                     column(j),
                     150,
                     255,
                     195,
                     QStringLiteral("\"%1\"").arg(QString::fromUtf8(sections[j]))});
    const char* rowLabels[3] = {
        "&Между записями внутри раздела (0—99) :", "&До заголовка раздела (1—99):",
        "До приме&чания к спецификации (1—9) :"};
    for (int i = 0; i < 3; ++i)
        r.push_back(
            {"lblRows", i, K::Label, rowLabels[i], "fraNumPos", 120, 360 + 375 * i, 2835, 375});
    for (int j = 0; j < 8; ++j)
        r.push_back({"txtEmptyRowsRec", j, K::TextBox, j == 1 || j == 7 ? "0" : "", "fraNumPos",
                     column(j), 420, 255, 255});
    for (int j = 0; j < 9; ++j)
        r.push_back({"txtEmptyRowsSect", j, K::TextBox, j == 1 || j == 7 ? "1" : "", "fraNumPos",
                     column(j), j == 8 ? 1170 : 795, 255, 255,
                     QStringLiteral("До раздела \"%1\"").arg(QString::fromUtf8(sections[j]))});

    // Item numbers.
    const char* itemSections[7] = {"Комплексы",
                                   "Сборочные единицы",
                                   "Детали",
                                   "Стандартные изделия",
                                   "Прочие изделия",
                                   "Материалы",
                                   "Устанавливают при электромонтаже"};
    const int poziTop = numTop + 1485;
    r.push_back({"fraPoziSp", -1, K::Frame, "Номера позиций ", p, 120, poziTop, 5595, 1215});
    r.push_back(
        {"lblPozi", 0, K::Label, "П&ервый номер (1—999) :", "fraPoziSp", 120, 180, 2280, 225});
    r.push_back({"txtFirstItem", -1, K::TextBox, {}, "fraPoziSp", 2340, 150, 540, 255});
    for (int i = 0; i < 7; ++i)
        r.push_back({"imgItems",
                     i,
                     K::Picture,
                     {},
                     "fraPoziSp",
                     column(i + 1),
                     180,
                     255,
                     195,
                     QStringLiteral("\"%1\"").arg(QString::fromUtf8(itemSections[i]))});
    r.push_back({"lblPozi", 1, K::Label, "&Шаг номеров в разделе (1—99) :", "fraPoziSp", 120, 405,
                 2835, 375, "Шаг номеров позиций"});
    r.push_back({"lblPozi", 2, K::Label, "Ре&зерв номеров перед разделом (0—99):", "fraPoziSp", 120,
                 780, 2835, 375, "Резерв номеров позиций между разделами"});
    for (int i = 0; i < 6; ++i)
        r.push_back({"txtItemStep",
                     i,
                     K::TextBox,
                     {},
                     "fraPoziSp",
                     column(i + 1),
                     465,
                     255,
                     255,
                     QStringLiteral("В разделе \"%1\"").arg(QString::fromUtf8(itemSections[i]))});
    for (int i = 0; i < 6; ++i)
        r.push_back(
            {"txtItemReserve",
             i,
             K::TextBox,
             {},
             "fraPoziSp",
             column(i + 2),
             840,
             255,
             255,
             QStringLiteral("Перед разделом \"%1\"").arg(QString::fromUtf8(itemSections[i + 1]))});
}

// The page of the CAD side.
void optionsCadPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(4);
    r.push_back({"fraHembViewsNames", -1, K::Frame, "Имена видов", p, 120, 60, 5595, 585});
    r.push_back(
        {"lblViewsNames", -1, K::Label, "А Б В...", "fraHembViewsNames", 120, 270, 900, 240});
    r.push_back(
        {"cboViewNameLang", -1, K::DropDownList, {}, "fraHembViewsNames", 1080, 225, 1800, 300});
    r.push_back({"Frame1", -1, K::Frame, "Не показывать масштаб вида, если он равен масштабу:", p,
                 120, 705, 5595, 555, "При переименовании видов"});
    r.push_back({"optShowScaleIf", 0, K::Option, "в основной надписи", "Frame1", 120, 240, 2520,
                 255, "При переименовании видов"});
    r.push_back({"optShowScaleIf", 1, K::Option, "родительского вида", "Frame1", 2760, 240, 2520,
                 255, "При переименовании видов"});
    r.push_back({"fraStartSpec", -1, K::Frame,
                 "Редактирование спецификации начинать с загрузки окна", p, 120, 1320, 5595, 555});
    r.push_back({"optStartSpecWin", 0, K::Option, "Загрузка", "fraStartSpec", 120, 240, 2520, 255});
    r.push_back(
        {"optStartSpecWin", 1, K::Option, "Спецификация", "fraStartSpec", 2760, 240, 2520, 255});
    r.push_back({"Label5", -1, K::Label, "&Атрибут - в Наименование:", p, 120, 1995, 2460, 255});
    r.push_back({"cboAttrToNaim",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 2640,
                 1950,
                 3075,
                 315,
                 "По нажатию на кнопку \"Атрибут(ы) в Наименование\""});
    r.push_back({"lblObozNaimFrom", -1, K::Label,
                 "&При считывании данных из ОН чертежа и спецификации, и при восстановлении "
                 "ссылок, отсутствующие обозн. и наимен. брать из:",
                 p, 120, 2370, 5595, 450});
    r.push_back({"cboObozNaimFrom",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 120,
                 2835,
                 5595,
                 315,
                 "При первой загрузке основной надписи чертежа и спецификации, а так же при "
                 "восстановлении ссылок"});
    r.push_back({"Label4", -1, K::Label, "При оформлении &чертежа Part Number модели :", p, 120,
                 3255, 5595, 255});
    r.push_back({"cboToPnum",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 120,
                 3510,
                 5595,
                 315,
                 "По нажатию на кнопку \"Ввод\""});
    r.push_back(
        {"fraPartsList", -1, K::Frame, "Имена столбцов в Parts List", p, 120, 3930, 5595, 1080});
    const char* titles[3] = {"&Поз.", "Part &Number", "D&escription"};
    const int titleLeft[3] = {120, 1560, 3600};
    const int titleWidth[3] = {1320, 1920, 1875};
    for (int i = 0; i < 3; ++i) {
        r.push_back({"lblPartsListTitle", i, K::Label, titles[i], "fraPartsList", titleLeft[i], 225,
                     titleWidth[i], 225});
        r.push_back({"txtPartsListTitle",
                     i,
                     K::TextBox,
                     {},
                     "fraPartsList",
                     titleLeft[i],
                     450,
                     titleWidth[i],
                     285});
    }
    r.push_back({"chkPartsListTitleDef", -1, K::CheckBox, "По &умолчанию", "fraPartsList", 120, 780,
                 2400, 240});
    r.push_back(
        {"lblViewOfHemb", -1, K::Label, "Ви&д панели управления Hemb", p, 120, 5160, 2460, 255});
    r.push_back(
        {"lblToolTipText", -1, K::Label, "(статус панели управления) :", p, 120, 5415, 2460, 255});
    for (int i = 0; i < 3; ++i)
        r.push_back({"cmdViewOfVeltoBar", i, K::Button, {}, p, 2640, 5100, 3075, 540});
    r.push_back(
        {"cmdFramesUpdateAI", -1, K::Button, "&Обновить шаблоны рамок", p, 120, 5940, 2640, 375});
    r.push_back({"Image1", -1, K::Picture, {}, p, 5115, 5820, 600, 600});
}

// The models page.
void optionsModelsPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(7);
    r.push_back({"frmPrimForDeta", -1, K::Frame,
                 "Для детали в графе \"Примечание\" спецификации указывать", p, 120, 60, 5595, 1500,
                 "Для детали с чертежом"});
    r.push_back({"chkBox", BoxOf(Opt::ViewDetaMass), K::CheckBox, "&Массу детали", "frmPrimForDeta",
                 120, 240, 2400, 240});
    r.push_back({"chkBox", BoxOf(Opt::ViewDetaGeom), K::CheckBox, "&Геометрические параметры",
                 "frmPrimForDeta", 120, 510, 3000, 240,
                 "При наличии параметров в таблице параметров модели"});
    r.push_back({"optFormatLBH", 0, K::Option, {}, "frmPrimForDeta", 360, 795, 960, 645});
    r.push_back({"optFormatLBH", 1, K::Option, {}, "frmPrimForDeta", 1440, 795, 960, 645});
    r.push_back({"chkBox", BoxOf(Opt::LBHSpaces), K::CheckBox, "&Геом. параметры", "frmPrimForDeta",
                 2520, 990, 1800, 240, "Через пробел"});
    r.push_back({"imgSpace", -1, K::Picture, {}, "frmPrimForDeta", 4440, 900, 600, 420});
    r.push_back({"lblAttrNames", -1, K::Label,
                 "&Имена параметров детали со значением                         :", p, 120, 1695,
                 5595, 255, "Имена параметров деталей"});
    r.push_back({"cboAttrNamesFor", -1, K::DropDownList, {}, p, 3600, 1650, 1080, 315});
    r.push_back({"txtAttrNames", -1, K::TextBox, {}, p, 120, 2010, 5595, 315});
    r.push_back({"fraTitle", -1, K::Frame,
                 "По нажатию на кнопку \"Ввод\" окна \"Основная надпись\"", p, 120, 2430, 5595,
                 4095});
    r.push_back({"lblDesc", 1, K::Label, "Обновлять чертежные параметры модели:", "fraTitle", 120,
                 255, 5355, 225});
    r.push_back({"lvParam", -1, K::List, {}, "fraTitle", 120, 510, 5355, 3465});
}

} // namespace

std::vector<wid::ControlRow> OptionsLayout()
{
    std::vector<wid::ControlRow> r;
    r.push_back({"tsOptions",
                 -1,
                 K::Tabs,
                 {},
                 {},
                 kTabStripPlace.left,
                 kTabStripPlace.top,
                 kTabStripPlace.width,
                 345});
    for (int i = 0; i < 8; ++i)
        r.push_back(
            {"fraOptions", i, K::Frame, {}, {}, kPageLeft, kPageTop, kPageWidth, kPageHeight});
    optionsDesignPage(r);
    optionsTitlePage(r);
    optionsSpecPage(r);
    optionsCadPage(r);
    optionsModelsPage(r);
    r.push_back({"chkBox",
                 kUnboundMetresBox,
                 K::CheckBox,
                 "Указывать длину только в метрах",
                 {},
                 120,
                 7380,
                 2100,
                 255});
    r.push_back({"cmdApply", -1, K::Button, "&Принять", {}, 2400, 7350, 1215, 375});
    r.push_back({"cmdOK", -1, K::Button, "&OK", {}, 3720, 7350, 1215, 375});
    r.push_back({"cmdCancel", -1, K::Button, "Выход", {}, 5040, 7350, 1125, 375});
    // The boxes of the pages this build never shows: read by the check-box handler all the same.
    const QString pe = optionsPage(3);
    r.push_back({"chkBox", BoxOf(Opt::ZoneFields), K::CheckBox,
                 "Графа \"&Зона\" в новом перечене элементов", pe, 120, 120, 5595, 255});
    r.push_back({"Picture1", 1, K::Picture, {}, pe, 120, 480, 3435, 1440});
    const QString zemo = optionsPage(5);
    r.push_back({"chkBox", BoxOf(Opt::ViewChildCount), K::CheckBox,
                 "Указывать в скобках количество дочерних компонентов", zemo, 120, 120, 5595, 255});
    r.push_back({"optViewPieces", 0, K::Option, {}, zemo, 360, 420, 1800, 255});
    r.push_back({"optViewPieces", 1, K::Option, {}, zemo, 2280, 420, 1800, 255});
    r.push_back({"chkBox", BoxOf(Opt::FindNewVer), K::CheckBox,
                 "Искать новые версии компонентов активной сборки", zemo, 120, 780, 5595, 255});
    r.push_back({"optFindNewVer", 0, K::Option, {}, zemo, 360, 1080, 1800, 255});
    r.push_back({"optFindNewVer", 1, K::Option, {}, zemo, 2280, 1080, 1800, 255});
    // Two controls of the specification page made last, above the others of their frames.
    r.push_back({"lstStan", -1, K::List, {}, "frmStan(0)", 120, 375, 2880, 405});
    r.push_back({"txtPageApprNote", -1, K::MultiLineText, {}, "frmNote", 4260, 360, 1215, 510});
    return r;
}

int BoxCount()
{
    static const int count = [] {
        int n = 0;
        for (const wid::ControlRow& r : OptionsLayout())
            if (r.name == QLatin1String("chkBox")) ++n;
        return n;
    }();
    return count;
}

const std::vector<OptionsBuddy>& OptionsBuddies()
{
    static const std::vector<OptionsBuddy> buddies = {
        {"lblPozi(3)", "optVarSp", 0},
        {"lblPozi(0)", "txtFirstItem", -1},
        {"lblPozi(1)", "txtItemStep", 1},
        {"lblPozi(2)", "txtItemReserve", 0},
        {"lblRows(0)", "txtEmptyRowsRec", 0},
        {"lblRows(1)", "txtEmptyRowsSect", 0},
        {"lblRows(2)", "txtEmptyRowsSect", 8},
        {"lblSym(0)", "txtSym", 0},
        {"lblSym(1)", "txtSym", 1},
        {"Label2", "cboMassBCH", -1},
        {"Label3", "txtPageApprNote", -1},
        {"Label5", "cboAttrToNaim", -1},
        {"Label4", "cboToPnum", -1},
        {"lblObozNaimFrom", "cboObozNaimFrom", -1},
        {"lblAttrNames", "cboAttrNamesFor", -1},
        {"lblViewOfHemb", "cmdViewOfVeltoBar", 0},
        {"lblPartsListTitle(0)", "txtPartsListTitle", 0},
        {"lblPartsListTitle(1)", "txtPartsListTitle", 1},
        {"lblPartsListTitle(2)", "txtPartsListTitle", 2},
    };
    return buddies;
}

} // namespace velto::options
