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

// The twips a page's controls keep within it. A page is a frame without caption, a frame of
// controls one with a caption: its controls stand under the caption (kInFrame), clear of its
// border (kFrameFoot below the last one); a row of a check box or an option button takes
// kRowHeight. A control across the page is kWide wide, from kLeft.
constexpr int kLeft = 120;
constexpr int kWide = kPageWidth - 2 * kLeft;
constexpr int kRight = kLeft + kWide;
constexpr int kInFrame = 270;
constexpr int kFrameFoot = 60;
constexpr int kRowHeight = 255;

// The design page.
void optionsDesignPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(0);
    const QString lrTip = "Добавлять ЛР когда количество листов в документе больше двух";
    r.push_back({"chkBox", BoxOf(Opt::AddLR), K::CheckBox,
                 "Добавлять &лист регистрации изменений (ЛР)", p, kLeft, 120, 4560, kRowHeight,
                 lrTip});
    r.push_back({"picLR", -1, K::Picture, {}, p, kRight - 795, 90, 795, 840});
    r.push_back({"chkBox", BoxOf(Opt::LinedLR), K::CheckBox, "&Линованный", p, 360, 420, 1440,
                 kRowHeight, lrTip});
    r.push_back({"lblLRSheets", -1, K::Label, "Когда листов больше, чем:", p, 1860, 450, 2100, 255,
                 "Добалять ЛР, кодгда листов больше, чем"});
    r.push_back({"cboLRSheets", -1, K::DropDownList, {}, p, 3960, 405, 720, 315});
    r.push_back({"chkBox", BoxOf(Opt::AccountFields), K::CheckBox, "Графы &учета", p, kLeft, 960,
                 2040, kRowHeight});
    r.push_back({"chkBox", BoxOf(Opt::CustomFields), K::CheckBox, "Графы &заказчика", p, kLeft,
                 1260, 2040, kRowHeight});
    r.push_back({"Picture1", 0, K::Picture, {}, p, kRight - 3435, 960, 3435, 1440});
    r.push_back({"lblFontName", -1, K::Label, "Шрифт:", p, kLeft, 2520, 1020, 315});
    r.push_back({"cboFonts", -1, K::Combo, {}, p, 1140, 2520, 1800, 315});
    r.push_back({"chkBox",
                 BoxOf(Opt::FontItalic),
                 K::CheckBox,
                 {},
                 p,
                 3000,
                 2550,
                 570,
                 kRowHeight,
                 "Наклонный шрифт"});
    r.push_back({"chkBox", BoxOf(Opt::ReplaceXOnMultiplicationSign), K::CheckBox,
                 "За&менять буквы \"Х\" и \"х\" на знак умножения в записях крепежа", p, kLeft,
                 2940, kWide, kRowHeight});
    r.push_back({"chkBox", BoxOf(Opt::New10LitInd), K::WrapCheckBox,
                 "В специф. по вар. &Б в листы с началом каждого последующего десятка "
                 "исполнений выполнять с графами \"Лит.\" и \"Код\"",
                 p, kLeft, 2940, kWide, 435});
    r.push_back({"lblLinesExtWeight", -1, K::Label, "Линии обводки:", p, kLeft, 3330, 3540, 255});
    r.push_back({"cboLinesExtWeight", -1, K::DropDownList, {}, p, 3720, 3285, 1800, 315});
    r.push_back(
        {"lblLinesIntWeight", -1, K::Label, "Горизонтальные линии:", p, kLeft, 3690, 3540, 255});
    r.push_back({"cboLinesIntWeight", -1, K::DropDownList, {}, p, 3720, 3645, 1800, 315});
    r.push_back({"lblProjIndexName", -1, K::Label, "Различительный индекс проекта это :", p, kLeft,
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
    r.push_back({"Label6", -1, K::Label, "Нумеровать листы, начиная с номера :", p, kLeft, 4410,
                 3540, 255});
    r.push_back({"cboFirstPageNumber", -1, K::DropDownList, {}, p, 3720, 4365, 720, 315});
    r.push_back({"fraLang", -1, K::Frame, "Язык граф спецификации", p, kLeft, 4770, kWide,
                 kInFrame + kRowHeight + kFrameFoot});
    r.push_back({"optLangSp", 0, K::Option, "Русский", "fraLang", 240, kInFrame, 1800, kRowHeight});
    r.push_back(
        {"optLangSp", 1, K::Option, "Англйский", "fraLang", 2280, kInFrame, 1800, kRowHeight});
    r.push_back({"chkBox", BoxOf(Opt::PedaWithNewPage), K::WrapCheckBox,
                 "Раз&дел \"Переменные данные для исполнений\" в спецификациях по варианту А "
                 "начинать с нового листа",
                 p, kLeft, 5445, kWide, 435});
    r.push_back({"lblAdmins", -1, K::Label, "Администраторы:", p, kLeft, 6030, 1380, 255});
    r.push_back({"txtAdmins", -1, K::TextBox, {}, p, 1500, 5985, kRight - 1500, 315});
}

// The title-block page.
void optionsTitlePage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(1);
    r.push_back(
        {"frmMass", -1, K::Frame, "\"&Масса\"", p, kLeft, 90, kWide, kInFrame + 960 + kFrameFoot});
    r.push_back({"chkBox", BoxOf(Opt::OnlyKg), K::CheckBox, "Только в кг", "frmMass", 120, kInFrame,
                 1560, kRowHeight, "Массу в ОН чертежа всегда указывать только в килограммах"});
    r.push_back({"chkBox",
                 kMassUnitsBox,
                 K::CheckBox,
                 {},
                 "frmMass",
                 1740,
                 kInFrame,
                 2400,
                 960,
                 "Массу в основной надписи чертежа всегда указывать в килограммах"});
    r.push_back(
        {"Label10", -1, K::Label, "Знач. цифр:", "frmMass", kWide - 1335, kInFrame, 1200, 255});
    r.push_back(
        {"cboSignificantFigures", -1, K::DropDownList, {}, "frmMass", kWide - 1335, 555, 720, 315});
    r.push_back({"picLogo", -1, K::Picture, {}, p, kLeft, 1395, kWide, 1140});
    r.push_back({"chkBox", BoxOf(Opt::LogoAdd), K::CheckBox, "Вставлять &логотип", "picLogo", 0, 60,
                 2400, kRowHeight});
    r.push_back({"txtLogoPath",
                 -1,
                 K::TextBox,
                 {},
                 "picLogo",
                 0,
                 390,
                 3660 + 765,
                 315,
                 "Путь к файлу логотипа"});
    r.push_back({"cmdLogoPath", -1, K::Button, "...", "picLogo", 3720 + 765, 390, 375, 315});
    r.push_back({"imgLogo", -1, K::Picture, {}, "picLogo", kWide - 1395, 0, 1395, 1140});
    r.push_back({"fraIzml", -1, K::Frame, "В таблице изменений указывать:", p, kLeft, 2595, kWide,
                 kInFrame + 315 + kFrameFoot, "В графе \"Лист\" таблицы изменений указывать"});
    r.push_back({"cboIzml", -1, K::DropDownList, {}, "fraIzml", 120, kInFrame, 3600, 315});
    r.push_back({"chkBox", BoxOf(Opt::PrimaryUsedFromObozDoc), K::CheckBox,
                 "Перв. примен. — из обозначения неосновного документа", p, kLeft, 3315, kWide,
                 kRowHeight,
                 "Графу \"Перв. примен.\" заполнять обозначением, полученным из обозначения в "
                 "основной надписи неосновного документа"});
    // The materials take the rest of the page.
    constexpr int mateHigh = kPageHeight - 3660 - 90;
    r.push_back({"fraFrequentMate", -1, K::Frame, "Материалы используемые:", p, kLeft, 3660, kWide,
                 mateHigh});
    const char* views[3] = {"&Все", "&Часто", "Р&едко"};
    for (int i = 0; i < 3; ++i)
        r.push_back({"optFrequent", i, K::Option, views[i], "fraFrequentMate", 120 + 1860 * i,
                     kInFrame, 1740, kRowHeight});
    r.push_back({"lvFrequentMate",
                 -1,
                 K::List,
                 {},
                 "fraFrequentMate",
                 120,
                 585,
                 kWide - 240,
                 mateHigh - 585 - kFrameFoot});
    r.push_back({"lblTitle", -1, K::Label,
                 "Заполнять графы ОН чертежа по нажатию на кнопку \"Ввод\":", p, kLeft, 3660, kWide,
                 255});
    r.push_back({"lvTitle", -1, K::List, {}, p, kLeft, 3915, kWide, 2625});
}

// The specification page, from the top: the variant and five boxes, the sort orders and
// groupings in two columns of frames, the wiring documents, the note column, the blank rows and
// the item numbers.
void optionsSpecPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(2);
    r.push_back({"lblPozi", 3, K::Label, "&Вариант спецификации по ГОСТ 2.113 :", p, kLeft, 120,
                 3360, 240, "Вариант групповой спецификации"});
    r.push_back({"optVarSp", 0, K::Option, "А", p, 3480, 105, 480, kRowHeight});
    r.push_back({"optVarSp", 1, K::Option, "Б", p, 3990, 105, 480, kRowHeight});
    r.push_back({"chkBox", BoxOf(Opt::Exec552D), K::CheckBox, "Выполнять ГОСТ 2.113 п. 5.5.2 д)", p,
                 kLeft, 390, kWide, 240});
    r.push_back({"chkBox", BoxOf(Opt::RaisUnderHead), K::WrapCheckBox,
                 "\"Различие исполнений ... по сборочному чертежу\"\n под заголовком "
                 "\"Переменные данные для исполнений\"",
                 p, kLeft, 645, kWide, 390});
    r.push_back({"chkBox", BoxOf(Opt::CarryOfRecords), K::CheckBox,
                 "&Переносить записи на последующий лист", p, kLeft, 1050, kWide, 240});
    r.push_back({"chkBox", BoxOf(Opt::ObozRecognition), K::WrapCheckBox,
                 "&Распознавать сборочные единицы и детали с обозначениями по ГОСТ 2.201-80 и "
                 "Н0.000.005",
                 p, kLeft, 1305, kWide, 390,
                 "по классификатору ЕСКД и по \"децимальной\" системе"});

    // Two columns of frames: the left one 3600 wide, the right one the rest.
    constexpr int rowTop = 1740;
    constexpr int leftWide = 3600;
    constexpr int rightLeft = kLeft + leftWide + 60;
    constexpr int rightWide = kRight - rightLeft;
    constexpr int oneRow = kInFrame + kRowHeight + kFrameFoot;
    r.push_back({"fraSort", -1, K::Frame, "Сортировка изделий по обозначению", p, kLeft, rowTop,
                 leftWide, oneRow,
                 "Сортировка обозначений в разделах \"Комплексы\", \"Сборочные единицы\" и "
                 "\"Детали\""});
    const char* sortTips[3] = {
        "Располагать записи в алфавитном порядке обозначений",
        "Обозначения, не соответствующие обозначению в основной надписи, располагать в начале "
        "раздела",
        "Обозначения, не соответствующие обозначению в основной надписи, располагать в конце "
        "раздела"};
    for (int i = 0; i < 3; ++i)
        r.push_back({"optObozSortBy", i, K::Option, QString::number(i), "fraSort", 120 + 900 * i,
                     kInFrame, 720, kRowHeight, sortTips[i]});
    r.push_back({"fraGroup", -1, K::Frame, "&Группировать записи:", p, rightLeft, rowTop, rightWide,
                 oneRow, "Группировать записи в разделах"});
    const char* groupTips[3] = {"Стандартные изделия", "Прочие изделия", "Материалы"};
    const Opt groups[3] = {Opt::GroupStan, Opt::GroupPrch, Opt::GroupMate};
    for (int i = 0; i < 3; ++i)
        r.push_back({"chkBox",
                     BoxOf(groups[i]),
                     K::CheckBox,
                     {},
                     "fraGroup",
                     120 + 750 * i,
                     kInFrame,
                     690,
                     kRowHeight,
                     groupTips[i]});
    // The standards' list shows two of its lines.
    constexpr int stanTop = rowTop + oneRow + 30;
    constexpr int listTop = kInFrame + kRowHeight + 30;
    constexpr int stanHigh = listTop + 570 + kFrameFoot;
    r.push_back(
        {"frmStan", 0, K::Frame, "&Стандартные изделия", p, kLeft, stanTop, leftWide, stanHigh});
    const QString stanTip = "В сгруппированных записях сортировать в алфавитном порядке";
    r.push_back({"optStanSortBy", 0, K::Option, "А-Я", "frmStan(0)", 120, kInFrame, 1140,
                 kRowHeight, stanTip});
    r.push_back({"optStanSortBy", 1, K::Option, "1-9", "frmStan(0)", 1320, kInFrame, 1140,
                 kRowHeight, stanTip});
    r.push_back(
        {"fraPrch", -1, K::Frame, "Прочие изделия", p, rightLeft, stanTop, rightWide, oneRow});
    r.push_back({"optPrchSortBy", 0, K::Option, "А-Я", "fraPrch", 120, kInFrame, 1080, kRowHeight,
                 "Сгруппированные записи сортировать в алфавитном порядке"});
    r.push_back({"optPrchSortBy", 1, K::Option, "1-9", "fraPrch", 1260, kInFrame, 1080, kRowHeight,
                 "Сгруппированные записи сортировать в порядке возрастания параметров"});
    r.push_back({"fraMate", -1, K::Frame, "Материалы", p, rightLeft, stanTop + oneRow + 30,
                 rightWide, stanHigh - oneRow - 30});
    r.push_back({"chkBox", BoxOf(Opt::LenOnlyMetr), K::CheckBox, "Длина в метрах", "fraMate", 120,
                 kInFrame, 2175, kRowHeight, "Длину указывать только в метрах"});
    constexpr int wiringTop = stanTop + stanHigh + 60;
    r.push_back({"lblDocsForWiring", -1, K::Label, "Документы для электромонтажа:", p, kLeft,
                 wiringTop + 30, 3000, 240});
    r.push_back({"txtDocsForWiring",
                 -1,
                 K::TextBox,
                 {},
                 p,
                 3120,
                 wiringTop,
                 kRight - 3120,
                 300,
                 "Коды видов документов для электромонтажа"});

    // The note column: the origin symbols, the approval note, the mass of a part without a
    // drawing.
    constexpr int noteTop = wiringTop + 345;
    r.push_back({"frmNote", -1, K::Frame, "В графе \"Примечание\" указывать :", p, kLeft, noteTop,
                 kWide, 1080 + kFrameFoot});
    r.push_back({"chkBox", BoxOf(Opt::MarkSymbols), K::WrapCheckBox, "символы для\nдет. и сб. ед.:",
                 "frmNote", 120, kInFrame, 1560, 390, "Символы для сборочных единиц и деталей"});
    r.push_back({"optSym", 0, K::Option, "Ориг.\nЗаим.", "frmNote", 1740, kInFrame, 780, 390,
                 "Оригинальная составная часть или заимствованноая из другого проекта"});
    r.push_back({"optSym", 1, K::Option, " Перв.\n Втор.", "frmNote", 2580, kInFrame, 780, 390,
                 "Перв. примен. составной части совпадает с обозначением спецификации или не "
                 "совпадает"});
    r.push_back({"lblSym", 0, K::Label, "&ориг.", "frmNote", 3420, 285, 450, 225});
    r.push_back({"txtSym", 0, K::TextBox, {}, "frmNote", 3870, kInFrame, 285, 255, "Один символ"});
    r.push_back({"lblSym", 1, K::Label, "з&аим.", "frmNote", 3420, 570, 450, 225});
    r.push_back({"txtSym", 1, K::TextBox, {}, "frmNote", 3870, 555, 285, 255, "Один символ"});
    r.push_back({"Label3", -1, K::Label, "для &ЛУ, УД :", "frmNote", 4260, kInFrame,
                 kWide - 4260 - 120, 225});
    r.push_back({"Label2", -1, K::Label, "для дет. &БЧ :", "frmNote", 120, 750, 1260, 225});
    r.push_back({"cboMassBCH", -1, K::DropDownList, {}, "frmNote", 1380, 705, 1980, 315});

    // Blank rows: one column a section, its picture above.
    const char* sections[9] = {"Документация", "Комплексы",           "Сборочные единицы",
                               "Детали",       "Стандартные изделия", "Прочие изделия",
                               "Материалы",    "Комплекты",           "Примечание"};
    constexpr int numTop = noteTop + 1080 + kFrameFoot + 45;
    constexpr int numHigh = 1410 + kFrameFoot;
    r.push_back({"fraNumPos", -1, K::Frame, "Пустых строк", p, kLeft, numTop, kWide, numHigh});
    auto column = [](int j) { return 3600 + 270 * j; };
    for (int j = 0; j < 9; ++j)
        r.push_back({"imgEmptyRows",
                     j,
                     K::Picture,
                     {},
                     "fraNumPos",
                     column(j),
                     kInFrame,
                     255,
                     195,
                     QStringLiteral("\"%1\"").arg(QString::fromUtf8(sections[j]))});
    const char* rowLabels[3] = {
        "&Между записями внутри раздела (0—99) :", "&До заголовка раздела (1—99):",
        "До приме&чания к спецификации (1—9) :"};
    for (int i = 0; i < 3; ++i)
        r.push_back(
            {"lblRows", i, K::Label, rowLabels[i], "fraNumPos", 120, 510 + 330 * i, 3420, 240});
    for (int j = 0; j < 8; ++j)
        r.push_back({"txtEmptyRowsRec", j, K::TextBox, j == 1 || j == 7 ? "0" : "", "fraNumPos",
                     column(j), 495, 255, 255});
    for (int j = 0; j < 9; ++j)
        r.push_back({"txtEmptyRowsSect", j, K::TextBox, j == 1 || j == 7 ? "1" : "", "fraNumPos",
                     column(j), j == 8 ? 1155 : 825, 255, 255,
                     QStringLiteral("До раздела \"%1\"").arg(QString::fromUtf8(sections[j]))});

    // Item numbers.
    const char* itemSections[7] = {"Комплексы",
                                   "Сборочные единицы",
                                   "Детали",
                                   "Стандартные изделия",
                                   "Прочие изделия",
                                   "Материалы",
                                   "Устанавливают при электромонтаже"};
    constexpr int poziTop = numTop + numHigh + 45;
    r.push_back({"fraPoziSp", -1, K::Frame, "Номера позиций ", p, kLeft, poziTop, kWide,
                 1155 + kFrameFoot});
    r.push_back(
        {"lblPozi", 0, K::Label, "П&ервый номер (1—999) :", "fraPoziSp", 120, 285, 2220, 240});
    r.push_back({"txtFirstItem", -1, K::TextBox, {}, "fraPoziSp", 2340, kInFrame, 540, 255});
    for (int i = 0; i < 7; ++i)
        r.push_back({"imgItems",
                     i,
                     K::Picture,
                     {},
                     "fraPoziSp",
                     column(i + 1),
                     300,
                     255,
                     195,
                     QStringLiteral("\"%1\"").arg(QString::fromUtf8(itemSections[i]))});
    r.push_back({"lblPozi", 1, K::Label, "&Шаг номеров в разделе (1—99) :", "fraPoziSp", 120, 600,
                 3420, 240, "Шаг номеров позиций"});
    r.push_back({"lblPozi", 2, K::Label, "Ре&зерв номеров перед разделом (0—99):", "fraPoziSp", 120,
                 915, 3420, 240, "Резерв номеров позиций между разделами"});
    for (int i = 0; i < 6; ++i)
        r.push_back({"txtItemStep",
                     i,
                     K::TextBox,
                     {},
                     "fraPoziSp",
                     column(i + 1),
                     585,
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
             900,
             255,
             255,
             QStringLiteral("Перед разделом \"%1\"").arg(QString::fromUtf8(itemSections[i + 1]))});
}

// The page of the CAD side.
void optionsCadPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(4);
    constexpr int oneRow = kInFrame + kRowHeight + kFrameFoot;
    r.push_back({"fraHembViewsNames", -1, K::Frame, "Имена видов", p, kLeft, 90, kWide,
                 kInFrame + 315 + kFrameFoot});
    // The letters of the language chosen stand after its list.
    r.push_back({"cboViewNameLang",
                 -1,
                 K::DropDownList,
                 {},
                 "fraHembViewsNames",
                 120,
                 kInFrame,
                 1800,
                 315});
    r.push_back(
        {"lblViewsNames", -1, K::Label, "А Б В...", "fraHembViewsNames", 2040, 300, 4200, 240});
    r.push_back({"Frame1", -1, K::Frame, "Не показывать масштаб вида, если он равен масштабу:", p,
                 kLeft, 750, kWide, oneRow, "При переименовании видов"});
    r.push_back({"optShowScaleIf", 0, K::Option, "в основной надписи", "Frame1", 120, kInFrame,
                 2520, kRowHeight, "При переименовании видов"});
    r.push_back({"optShowScaleIf", 1, K::Option, "родительского вида", "Frame1", 2760, kInFrame,
                 2520, kRowHeight, "При переименовании видов"});
    r.push_back({"fraStartSpec", -1, K::Frame,
                 "Редактирование спецификации начинать с загрузки окна", p, kLeft, 1365, kWide,
                 oneRow});
    r.push_back({"optStartSpecWin", 0, K::Option, "Загрузка", "fraStartSpec", 120, kInFrame, 2520,
                 kRowHeight});
    r.push_back({"optStartSpecWin", 1, K::Option, "Спецификация", "fraStartSpec", 2760, kInFrame,
                 2520, kRowHeight});
    r.push_back({"Label5", -1, K::Label, "&Атрибут - в Наименование:", p, kLeft, 2025, 2460, 255});
    r.push_back({"cboAttrToNaim",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 2640,
                 1980,
                 kRight - 2640,
                 315,
                 "По нажатию на кнопку \"Атрибут(ы) в Наименование\""});
    r.push_back({"lblObozNaimFrom", -1, K::Label,
                 "&При считывании данных из ОН чертежа и спецификации, и при восстановлении "
                 "ссылок, отсутствующие обозн. и наимен. брать из:",
                 p, kLeft, 2370, kWide, 450});
    r.push_back({"cboObozNaimFrom",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 kLeft,
                 2835,
                 kWide,
                 315,
                 "При первой загрузке основной надписи чертежа и спецификации, а так же при "
                 "восстановлении ссылок"});
    r.push_back({"Label4", -1, K::Label, "При оформлении &чертежа Part Number модели :", p, kLeft,
                 3240, kWide, 255});
    r.push_back({"cboToPnum",
                 -1,
                 K::DropDownList,
                 {},
                 p,
                 kLeft,
                 3510,
                 kWide,
                 315,
                 "По нажатию на кнопку \"Ввод\""});
    r.push_back({"fraPartsList", -1, K::Frame, "Имена столбцов в Parts List", p, kLeft, 3915, kWide,
                 1080 + kFrameFoot});
    const char* titles[3] = {"&Поз.", "Part &Number", "D&escription"};
    const int titleLeft[3] = {120, 2040, 4200};
    const int titleWidth[3] = {1800, 2040, 2040};
    for (int i = 0; i < 3; ++i) {
        r.push_back({"lblPartsListTitle", i, K::Label, titles[i], "fraPartsList", titleLeft[i],
                     kInFrame, titleWidth[i], 225});
        r.push_back({"txtPartsListTitle",
                     i,
                     K::TextBox,
                     {},
                     "fraPartsList",
                     titleLeft[i],
                     510,
                     titleWidth[i],
                     285});
    }
    r.push_back({"chkPartsListTitleDef", -1, K::CheckBox, "По &умолчанию", "fraPartsList", 120, 840,
                 2400, 240});
    r.push_back(
        {"lblViewOfHemb", -1, K::Label, "Ви&д панели управления Hemb", p, kLeft, 5220, 2460, 255});
    r.push_back({"lblToolTipText", -1, K::Label, "(статус панели управления) :", p, kLeft, 5475,
                 2460, 255});
    for (int i = 0; i < 3; ++i)
        r.push_back({"cmdViewOfVeltoBar", i, K::Button, {}, p, kRight - 3075, 5160, 3075, 540});
    r.push_back(
        {"cmdFramesUpdateAI", -1, K::Button, "&Обновить шаблоны рамок", p, kLeft, 5970, 2640, 375});
    r.push_back({"Image1", -1, K::Picture, {}, p, kRight - 600, 5850, 600, 600});
}

// The models page.
void optionsModelsPage(std::vector<wid::ControlRow>& r)
{
    const QString p = optionsPage(7);
    r.push_back({"frmPrimForDeta", -1, K::Frame,
                 "Для детали в графе \"Примечание\" спецификации указывать", p, kLeft, 90, kWide,
                 1500, "Для детали с чертежом"});
    r.push_back({"chkBox", BoxOf(Opt::ViewDetaMass), K::CheckBox, "&Массу детали", "frmPrimForDeta",
                 120, kInFrame, 2400, 240});
    r.push_back({"chkBox", BoxOf(Opt::ViewDetaGeom), K::CheckBox, "&Геометрические параметры",
                 "frmPrimForDeta", 120, 540, 3000, 240,
                 "При наличии параметров в таблице параметров модели"});
    r.push_back({"optFormatLBH", 0, K::Option, {}, "frmPrimForDeta", 360, 795, 960, 645});
    r.push_back({"optFormatLBH", 1, K::Option, {}, "frmPrimForDeta", 1440, 795, 960, 645});
    r.push_back({"chkBox", BoxOf(Opt::LBHSpaces), K::CheckBox, "&Геом. параметры", "frmPrimForDeta",
                 2520, 990, 1800, 240, "Через пробел"});
    r.push_back({"imgSpace", -1, K::Picture, {}, "frmPrimForDeta", 4440, 900, 600, 420});
    // The kind of the names is chosen in the list after the label.
    r.push_back({"lblAttrNames", -1, K::Label, "&Имена параметров детали со значением", p, kLeft,
                 1710, 3420, 255, "Имена параметров деталей"});
    r.push_back({"cboAttrNamesFor", -1, K::DropDownList, {}, p, 3600, 1665, 1080, 315});
    r.push_back({"txtAttrNames", -1, K::TextBox, {}, p, kLeft, 2025, kWide, 315});
    // The map of the title fields takes the rest of the page.
    constexpr int titleHigh = kPageHeight - 2430 - 90;
    r.push_back({"fraTitle", -1, K::Frame,
                 "По нажатию на кнопку \"Ввод\" окна \"Основная надпись\"", p, kLeft, 2430, kWide,
                 titleHigh});
    r.push_back({"lblDesc", 1, K::Label, "Обновлять чертежные параметры модели:", "fraTitle", 120,
                 kInFrame, kWide - 240, 225});
    r.push_back({"lvParam",
                 -1,
                 K::List,
                 {},
                 "fraTitle",
                 120,
                 525,
                 kWide - 240,
                 titleHigh - 525 - kFrameFoot});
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
                 kButtonsTop + 30,
                 2100,
                 255});
    r.push_back({"cmdApply", -1, K::Button, "&Принять", {}, 3200, kButtonsTop, 1215, 375});
    r.push_back({"cmdOK", -1, K::Button, "&OK", {}, 4520, kButtonsTop, 1215, 375});
    r.push_back({"cmdCancel", -1, K::Button, "Выход", {}, 5840, kButtonsTop, 1125, 375});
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
    r.push_back({"lstStan", -1, K::List, {}, "frmStan(0)", 120, 555, 3360, 570});
    r.push_back({"txtPageApprNote",
                 -1,
                 K::MultiLineText,
                 {},
                 "frmNote",
                 4260,
                 525,
                 kWide - 4260 - 120,
                 555});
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
