// The composition of the title-block editor: every control with its design rectangle in twips, the
// cells of drawings and specifications and their dress.

#include "ui/title/TitleLayout.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ControlNames.h"
#include "ui/title/TitleFields.h"

#include <QHash>

namespace velto {

namespace {

using K = wid::ControlKind;

// Besides being the parent of the inscription's cells, this name is what TitleDesignRects selects
// by, so a cell given another parent drops out of the design rectangles.
const QString kTitleFrame = QStringLiteral("fraTitle1");
const QString kCmdFrame = QStringLiteral("fraCmd");
const QString kRenewTip = QStringLiteral("Обновлять дату до текущей");
const QString kParamMarkTip = QStringLiteral("Значение будет вставленов параметр модели");

// Appends the cells of the inscription, with positions counted from the frame's corner, not the
// window's. Where a plain cell serves as background, as lblOboz does for txtOboz, it is listed
// before the box that lies on it; keep that order when adding cells.
void addTitleCells(std::vector<wid::ControlRow>& rows)
{
    const QString& f = kTitleFrame;
    // The -1 marks a control without an index, so it is known by its name alone. The parent is
    // fixed to the title frame.
    const auto cell = [&](const char* name, K kind, const QString& caption, int l, int t, int w,
                          int h, const QString& tip = QString()) {
        rows.emplace_back(QString::fromLatin1(name), -1, kind, caption, f, l, t, w, h, tip);
    };
    // Makes a three-state box 195 twips square. The tip about renewing the date is the default,
    // and chkProj replaces it because it does not belong to a date.
    const auto renew = [&](const char* name, int l, int t, const QString& tip = kRenewTip) {
        rows.emplace_back(QString::fromLatin1(name), -1, K::CheckBox3, QString(), f, l, t, 195, 195,
                          tip);
    };
    // Margin rows above the change block.
    cell("chkLU", K::CheckBox3, "ЛУ", 120, 0, 585, 300, "Утвержден листом утверждения");
    cell("txtObozLU", K::Edit, {}, 780, 0, 2535, 285);
    // Rows follow each other every 315 twips while most labels are 330 high, so neighbours overlap
    // by 15 and their borders fall together: this one ends at 690 and the next starts at 675.
    cell("lblProj", K::Cell, " Проект", 120, 360, 1020, 330);
    cell("txtProj", K::Edit, {}, 1140, 360, 2175, 325, "Различительный индекс проекта");
    renew("chkProj", 3240, 455,
          QStringLiteral("Добавлять в графу \"Перв. примен.\" индекс (код, шифр) проекта"));
    cell("lblPerv", K::Cell, " Перв. прим.", 120, 675, 1020, 330);
    cell("txtPerv", K::Edit, {}, 1140, 675, 2175, 325,
         "Обозначение соответствующего документа, в котором впервые записан данный документ");
    // Change block: the blank row, the entry, the header.
    cell("lblIzme2", K::Cell, {}, 120, 990, 420, 330);
    cell("lblIzml2", K::Cell, {}, 540, 990, 600, 330);
    cell("lblNdoc2", K::Cell, {}, 1140, 990, 1380, 330);
    cell("lblDate2", K::Cell, {}, 2520, 990, 795, 330);
    cell("txtIzme", K::Edit, {}, 120, 1305, 420, 315, "Порядковый номер изменения документа");
    cell("txtIzml", K::Edit, {}, 540, 1305, 600, 315, "Действие над документом  при изменении");
    cell("txtNdoc", K::Edit, {}, 1140, 1305, 1380, 315);
    cell("txtIzmd", K::Edit, {}, 2520, 1305, 800, 315, "Дата внесения изменения");
    // The box runs from 3250 to 3445 and so straddles the date field's right edge at 3320. The
    // boxes of the signature dates use the same left position.
    renew("chkIzmd", 3250, 1380);
    cell("lblIzme", K::Cell, "Изм.", 120, 1620, 420, 315);
    cell("lblIzml", K::Cell, "Лист", 540, 1620, 600, 315);
    cell("lblNdoc", K::Cell, "№ докум.", 1140, 1620, 1380, 315);
    cell("lblDate", K::Cell, "Дата", 2520, 1620, 795, 315);
    // Signature rows.
    cell("lblJob1", K::Cell, " Разраб.", 120, 1935, 1020, 330);
    cell("txtDesi", K::Edit, {}, 1140, 1935, 1380, 325);
    cell("txtDesd", K::Edit, {}, 2520, 1935, 800, 325);
    renew("chkDesd", 3250, 2015);
    cell("lblJob2", K::Cell, " Пров.", 120, 2250, 1020, 330);
    cell("txtChec", K::Edit, {}, 1140, 2250, 1380, 325);
    cell("txtChed", K::Edit, {}, 2520, 2250, 800, 325);
    renew("chkChed", 3250, 2325);
    cell("lblJob3", K::Cell, " Т. контр.", 120, 2565, 1020, 330);
    cell("txtTcon", K::Edit, {}, 1140, 2565, 1380, 325);
    cell("txtTcod", K::Edit, {}, 2520, 2565, 800, 325);
    renew("chkTcod", 3250, 2640);
    // The added row has a text box where the other signature rows have a fixed label, since its
    // job title is typed in as well.
    cell("txtAddb", K::Edit, {}, 120, 2880, 1020, 325);
    cell("txtAddf", K::Edit, {}, 1140, 2880, 1380, 325);
    cell("txtAddd", K::Edit, {}, 2520, 2880, 800, 325);
    renew("chkAddd", 3250, 2965);
    cell("lblJob5", K::Cell, " Н. контр.", 120, 3195, 1020, 330);
    cell("txtNcon", K::Edit, {}, 1140, 3195, 1380, 325);
    cell("txtNcod", K::Edit, {}, 2520, 3195, 800, 325);
    renew("chkNcod", 3250, 3270);
    cell("lblJob6", K::Cell, " Утв.", 120, 3510, 1020, 315);
    cell("txtAppr", K::Edit, {}, 1140, 3510, 1380, 315);
    cell("txtAppd", K::Edit, {}, 2520, 3510, 800, 315);
    renew("chkAppd", 3250, 3585);
    // Main part of the inscription.
    cell("lblOboz", K::Cell, {}, 3315, 360, 7200, 945);
    // Lies inside lblOboz, which spans 3315 to 10515 across and 360 to 1305 down. TitleCellDressOf
    // gives this box no border, so the frame seen around it is that of the label.
    cell("txtOboz", K::Edit, {}, 3360, 585, 7110, 480, "Обозначение документа");
    cell("txtNaim", K::MultiLineText, QStringLiteral("\r\nОЖИДАЕМ...\r\n"), 3315, 1305, 4200, 1575,
         "Наименование изделия");
    // Covers the lower part of the name box: it spans 2505 to 2865, and txtNaim runs from 1305 to
    // 2880. The two must be moved together.
    cell("txtTdoc", K::Edit, {}, 3350, 2505, 4140, 360, "Вид документа");
    cell("txtMate", K::MultiLineText, {}, 3315, 2880, 4200, 945,
         "Обозначение материала детали (графу заполняют только на чертежах деталей)");
    cell("lblLite", K::Cell, "Лит.", 7515, 1305, 900, 315);
    // An empty cell that draws the frame around the smaller, borderless value box. Mass and scale
    // are built the same way.
    cell("lblLiteBG", K::Cell, {}, 7515, 1620, 900, 945);
    cell("txtLite", K::MultiLineText, {}, 7560, 1920, 840, 495,
         "Литера, присвоенная данному документу");
    cell("lblMass", K::Cell, "Масса", 8415, 1305, 960, 315);
    cell("lblMassBG", K::Cell, {}, 8415, 1620, 960, 945);
    cell("txtMass", K::MultiLineText, {}, 8460, 1920, 840, 495,
         "Масса изделия, если в килограммах, то без указания единицы измерения");
    cell("lblScal", K::Cell, "Масштаб", 9375, 1305, 1140, 315);
    cell("lblScalBG", K::Cell, {}, 9375, 1620, 1140, 945);
    cell("txtScal", K::MultiLineText, {}, 9435, 1920, 1005, 495, "Масштаб");
    cell("lblList", K::Cell, "  Лист", 7515, 2565, 1200, 315);
    // Sits within lblList, to the right of its caption: the label spans 7515 to 8715 and the box
    // 8085 to 8685. The sheet count below follows the same scheme.
    cell("txtPage", K::Edit, {}, 8085, 2610, 600, 240,
         "Порядковый номер листа (на документах, состоящих из одного листа, графу не "
         "заполняют)");
    cell("lblListov", K::Cell, "  Листов", 8715, 2565, 1800, 315);
    cell("txtPags", K::Edit, {}, 9585, 2610, 750, 240,
         "Общее количество листов документа (графу заполняют только на первом листе)");
    cell("txtFirm", K::MultiLineText, {}, 7515, 2880, 3000, 945,
         "Наименование или различительный индекс предприятия, выпускающего документ");
    cell("imgLogo", K::Picture, {}, 7620, 3000, 2955, 915, "Логотип организации-разработчика");
    // Accounting row.
    struct Account {
        const char* label;
        const char* box;
        const char* caption;
        int left;
        int width;
        const char* tip;
    };
    // Each entry gives a label and the value box right under it. The first five columns step by
    // 1440 with a width of 1455, so they share borders, and the last one ends at 10515, in line
    // with the designation cell.
    const Account accounts[] = {
        {"lblInpo", "txtInpo", "Инв. № подл.", 120, 1455, "Инвентарный номер подлинника"},
        {"lblInpd", "txtInpd", "Подп. и дата", 1560, 1455, "Дата приемки подлинника"},
        {"lblInvz", "txtInvz", "Вз. инв. №", 3000, 1455,
         "Инвентарный номер подлинника документа, взамен которого выпущен данный подлинник"},
        {"lblIndu", "txtIndu", "Инв. № дубл.", 4440, 1455, "Инвентарный номер дубликата"},
        {"lblIndd", "txtIndd", "Подп. и дата", 5880, 1455, "Дата приемки дубликата"},
        {"lblSpra", "txtSpra", "Справ. №", 7500, 3015,
         "Обозначение документа, в замен или на основании которого выпущен данный документ"},
    };
    for (const Account& a : accounts) {
        // The captions are kept as plain char strings with Cyrillic letters, so they need
        // fromUtf8; the control names are ASCII and go through the Latin-1 conversion in the
        // helper. The label ends at 4020 + 315 = 4335, where its box begins.
        cell(a.label, K::Cell, QString::fromUtf8(a.caption), a.left, 4020, a.width, 315);
        cell(a.box, K::Edit, {}, a.left, 4335, a.width, 315, QString::fromUtf8(a.tip));
    }
    // Customer row.
    cell("txtAlit", K::Edit, {}, 3315, 4710, 3600, 315,
         "Номер решения и год утверждения документации соответствующей литеры");
    cell("txtAdoc", K::Edit, {}, 6915, 4710, 3600, 315,
         "Номер решения и год утверждения документации");
    cell("txtIcus", K::Edit, {}, 3315, 5025, 7200, 315,
         "Индекс заказчика в соответствии с нормативно-технической документацией");
    // Extra approval block and the changed-sections cell.
    cell("lblAdju", K::Cell, "Согласовано", 7185, 5985, 3195, 315);
    // The steps are uneven, 315 and then 285, so the tops are listed instead of computed. These
    // rows lie below the frame's design height of 5475 and need a taller frame to be seen.
    const int approvalTops[] = {6285, 6600, 6885};
    for (int i = 0; i < 3; ++i) {
        // Numbers 7 to 9 are part of the control names and of the codes JOB7 to JOB9 and FAM7 to
        // FAM9 in titleDefaultTags, so the two loops must keep the same range.
        const int n = 7 + i;
        const int top = approvalTops[i];
        rows.emplace_back(QStringLiteral("txtJob%1").arg(n), -1, K::Edit, QString(), f, 7185, top,
                          1200, 315);
        rows.emplace_back(QStringLiteral("txtFam%1").arg(n), -1, K::Edit, QString(), f, 8385, top,
                          1200, 315);
        rows.emplace_back(QStringLiteral("txtDat%1").arg(n), -1, K::Edit, QString(), f, 9585, top,
                          800, 315);
    }
    cell("lblIzmk2", K::Cell, {}, 6585, 6060, 600, 330);
    cell("txtIzmk", K::Edit, {}, 6585, 6375, 600, 315, "Порядковый номер изменения документа");
    cell("lblIzmk", K::Cell, "Кол.уч", 6585, 6690, 600, 315);
    // Other controls of the frame.
    cell("chkSpB", K::CheckBox, "Вариант Б", 9360, 990, 1125, 300);
    cell("cboVarsCount", K::DropDownList, {}, 8520, 960, 735, 315, "Количество исполнений");
    cell("scrNumb", K::Spinner, {}, 1320, 3660, 180, 300);
    cell("cboFloat", K::Combo, {}, 1680, 3660, 615, 315);
}

// Builds the list in stages that depend on each other: the cells come first, then the marks and
// suggestion buttons computed from them, then the command frame with its buttons. An empty parent
// name places a control on the window itself.
std::vector<wid::ControlRow> makeTitleWindowLayout()
{
    std::vector<wid::ControlRow> rows;
    rows.emplace_back("cmdMates", -1, K::Button, QString(), QString(), 6480, 636, 375, 330);
    rows.emplace_back("icMates", -1, K::ImageCombo, QString(), QString(), 6900, 636, 3675, 330);
    rows.emplace_back(kTitleFrame, -1, K::Frame, QString(), QString(), 60, 660, 10635, 5475);
    addTitleCells(rows);
    // The marks lie above the text boxes they mark.
    std::map<QString, CellTwips> boxes;
    // The rectangles are copied out by name before more rows are added, because growing the vector
    // could move the rows and leave references to them dangling.
    for (const wid::ControlRow& r : rows)
        boxes[r.name] = CellTwips{r.left, r.top, r.width, r.height};
    for (const TitleFieldRow& field : TitleFieldRows()) {
        // Every field in TitleFieldRows needs a cell named by its textBox(), otherwise at() throws
        // here while the layout is being built. The mark carries the field's index, so mark and
        // field share one number.
        const CellTwips m = ParamMarkRect(boxes.at(field.textBox()));
        rows.emplace_back("picToParam", field.index, K::Picture, QString(), kTitleFrame, m.left,
                          m.top, m.width, m.height, kParamMarkTip);
    }
    // The suggestion buttons sit on the window just above the designation box; the load
    // routine sets their top again from the box.
    const CellTwips oboz = boxes.at(QStringLiteral("lblOboz"));
    // These buttons belong to the window, so the frame's own position, 60 and 660, is added to the
    // cell's. They land at 3375 and 3750 with top 765, and end at 1020, exactly where the
    // designation cell begins. If the frame's row changes, these two numbers have to follow.
    for (int i = 0; i < 2; ++i)
        rows.emplace_back("cmdToObozNaim", i, K::Button, QStringLiteral("▼"), QString(),
                          60 + oboz.left + i * 375, 660 + oboz.top - 255, 375, 255);
    rows.emplace_back(kCmdFrame, -1, K::Frame, QString(), QString(), 0, 6120, 10815, 975);
    const QString& c = kCmdFrame;
    rows.emplace_back("fraSepa", -1, K::Cell, QString(), c, 0, 60, 10755, 75);
    rows.emplace_back("cmdAddFields", -1, K::Button, ">>", c, 5145, 300, 495, 435);
    rows.emplace_back("cmdTitPage", -1, K::Button, "Титульный лист", c, 6120, 300, 1455, 435);
    // Occupies the same area as the button cmdTitPage, 5880 to 7725 against 6120 to 7575, so
    // showing both puts one over the other.
    rows.emplace_back("chkTitPage", -1, K::CheckBox3, "  Титульный лист", c, 5880, 360, 1845, 300);
    rows.emplace_back("cmdInput", -1, K::Button, "Ввод", c, 8040, 300, 900, 435);
    rows.emplace_back("cmdExit", -1, K::Button, "Ввод и Выход", c, 9000, 300, 1515, 435);
    rows.emplace_back("chkSaveFile", -1, K::CheckBox, "Сохранить", c, 8400, 780, 1155, 195);
    return rows;
}

// Maps a control's name to its tag. The sixteen codes here and the six JOB and FAM codes below are
// the same 22 that DefaultCodes lists, so a code added to one list must be added to the other.
const QHash<QString, QString>& titleDefaultTags()
{
    static const QHash<QString, QString> tags = [] {
        QHash<QString, QString> t;
        for (const char* code : {"PROJ", "OBOZ", "NAIM", "MATE", "LITE", "FIRM", "DESI", "CHEC",
                                 "TCON", "ADDB", "ADDF", "NCON", "APPR", "ICUS", "ALIT", "ADOC"}) {
            const QString c = QString::fromLatin1(code);
            t.insert(QStringLiteral("txt") + c.left(1) + c.mid(1).toLower(), c);
        }
        for (int n = 7; n <= 9; ++n) {
            t.insert(QStringLiteral("txtJob%1").arg(n), QStringLiteral("JOB%1").arg(n));
            t.insert(QStringLiteral("txtFam%1").arg(n), QStringLiteral("FAM%1").arg(n));
        }
        // This shared tag is what TitleCellDressOf tests to turn on windowColors for these three
        // labels.
        for (const char* lbl : {"lblAdju", "lblIzmk2", "lblIzmk"})
            t.insert(QString::fromLatin1(lbl), QStringLiteral("LBL"));
        // An entry with an empty tag differs from a missing one: it is found by the lookup, which
        // keeps TitleCellDressOf from giving these cells "NODEF".
        for (const char* none : {"txtTdoc", "lblOboz", "lblLiteBG"})
            t.insert(QString::fromLatin1(none), QString());
        return t;
    }();
    return tags;
}

// Turns a misspelt or missing cell name into an error that names it, instead of a default
// rectangle. The result refers into `design`, so it is valid only as long as that map holds the
// entry.
const CellTwips& designRect(const TitleRects& design, const char* name)
{
    const auto it = design.find(QString::fromLatin1(name));
    if (it == design.end())
        throw rt::Error(
            QStringLiteral("Нет элемента %1 в основной надписи").arg(QString::fromLatin1(name)));
    return it->second;
}

} // namespace

// The list is built at the first call and kept until the program ends, so callers may hold
// references to its rows.
const std::vector<wid::ControlRow>& TitleWindowLayout()
{
    static const std::vector<wid::ControlRow> rows = makeTitleWindowLayout();
    return rows;
}

// Works from the name alone, so a renamed cell silently loses its special look. The tag is settled
// first because windowColors depends on it; whatever no rule below touches keeps the default from
// TitleCellDress.
TitleCellDress TitleCellDressOf(const QString& name)
{
    TitleCellDress d;
    const auto tag = titleDefaultTags().constFind(name);
    if (tag != titleDefaultTags().constEnd())
        d.tag = *tag;
    else if (name.startsWith(QLatin1String("txt")) || name.startsWith(QLatin1String("lbl")))
        d.tag = QStringLiteral("NODEF");
    if (name.startsWith(QLatin1String("lbl"))) d.fore = 0x808080;
    d.windowColors = d.tag == QLatin1String("LBL");
    // These boxes lie on another cell that already has a border, such as txtMass on lblMassBG or
    // txtPage on lblList; a border of their own would draw a second frame inside it.
    static const QStringList borderless = {"txtOboz", "txtTdoc", "txtLite", "txtMass",
                                           "txtScal", "txtPage", "txtPags"};
    d.border = !borderless.contains(name);
    if (name == QLatin1String("txtOboz"))
        d.fontPt = 18;
    else if (name == QLatin1String("txtNaim"))
        d.fontPt = 13.5;
    else if (QStringList{"txtMate", "txtLite", "txtMass", "txtScal", "txtFirm"}.contains(name))
        d.fontPt = 9.75;
    // The sheet count gets the grey of the labels although it is a text box, so the "lbl" test
    // above does not reach it.
    if (name == QLatin1String("txtPags")) d.fore = 0x808080;
    static const QStringList centred = {"lblLite", "lblMass", "lblScal", "lblIzme",
                                        "lblIzml", "lblNdoc", "lblDate"};
    d.centred = centred.contains(name);
    return d;
}

// Collects the places of the title frame's own children. The suggestion buttons and the command
// frame's controls have other parents and are left out, while the parameter marks are included.
// The name is joined with the index because the marks share one name and would otherwise overwrite
// each other.
TitleRects TitleDesignRects()
{
    TitleRects r;
    for (const wid::ControlRow& row : TitleWindowLayout())
        if (row.parent == kTitleFrame)
            r[wid::ControlName(row.name, row.index)] =
                CellTwips{row.left, row.top, row.width, row.height};
    return r;
}

// Places the mark in the field's upper right corner, 15 twips in from both edges. A field with its
// right edge at 3315 and its top at 675 gets a mark at left 3180, top 690.
CellTwips ParamMarkRect(const CellTwips& field)
{
    constexpr int side = 120;
    return CellTwips{field.right() - side - 15, field.top + 15, side, side};
}

bool ParamMarkVisible(bool openedFromSpec, const QString& modelParamName)
{
    return !openedFromSpec && !modelParamName.isEmpty();
}

// Holds the blank change row, the third signature row, the material box and the mass and scale
// cells. SpecificationLayout gives none of them a new place, though it still reads the widths of
// lblMass and lblScal.
const QStringList& DrawingOnlyCells()
{
    static const QStringList cells = {"lblIzme2", "lblIzml2",  "lblNdoc2",  "lblDate2",
                                      "lblJob3",  "txtTcon",   "txtTcod",   "chkTcod",
                                      "txtMate",  "lblLiteBG", "lblMass",   "lblMassBG",
                                      "txtMass",  "lblScal",   "lblScalBG", "txtScal"};
    return cells;
}

// Computes the specification's arrangement as a list of moves and changes nothing itself. Every
// lookup returns the drawing's place, even for a cell already moved, so shifts such as 2 * h are
// added again wherever a new position depends on a moved cell. With the built-in layout h is 330.
// A cell missing from `design` makes the call throw.
std::vector<TitleCellMove> SpecificationLayout(const TitleRects& design)
{
    const auto at = [&](const char* name) -> const CellTwips& { return designRect(design, name); };
    const int h = at("lblJob2").height; // the height of one signature row
    std::vector<TitleCellMove> moves;
    const auto moveTop = [&](const char* name, int top) {
        CellTwips r = at(name);
        r.top = top;
        moves.push_back({QString::fromLatin1(name), r});
    };
    const auto moveDown = [&](std::initializer_list<const char*> names, int by) {
        for (const char* n : names)
            moveTop(n, at(n).top + by);
    };

    // Puts the approval row directly above chkSpB: 990 - 285 = 705.
    const int luTop = at("chkSpB").top - at("txtObozLU").height;
    moveTop("chkLU", luTop);
    moveTop("txtObozLU", luTop);
    moveDown({"lblProj", "txtProj"}, 2 * h);
    const int projTop = at("txtProj").top + 2 * h;
    // Centres the check box on the moved project field: the field's top is 360 + 660 = 1020, and
    // half of 325 - 195 adds 65, giving 1085.
    moveTop("chkProj", projTop + (at("txtProj").height - at("chkProj").height) / 2);
    moveDown({"lblPerv", "txtPerv"}, 2 * h);
    // The designation cell starts 10 twips above the moved first-use row, at 675 + 660 - 10 =
    // 1325. The text box keeps its drawing offset of 225 inside it, since 585 - 360 is 225.
    const int obozTop = at("lblPerv").top + 2 * h - 10;
    moveTop("lblOboz", obozTop);
    moveTop("txtOboz", obozTop + 225);
    moveDown({"txtIzme", "txtIzml", "txtNdoc", "txtIzmd"}, h);
    // The offset of 80 sets the check box a little below the top of its row: 1305 + 330 + 80 =
    // 1715. The two signature dates below use the same offset.
    moveTop("chkIzmd", at("txtIzme").top + h + 80);
    moveDown({"lblIzme", "lblIzml", "lblNdoc", "lblDate"}, h);
    moveDown({"lblJob1", "txtDesi", "txtDesd"}, h);
    moveTop("chkDesd", at("lblJob1").top + h + 80);
    moveDown({"lblJob2", "txtChec", "txtChed"}, h);
    moveTop("chkChed", at("lblJob2").top + h + 80);

    CellTwips naim = at("txtNaim");
    // The name box starts level with the first signature row, at 1935 + 330 = 2265, and loses 10
    // twips of height. The document kind follows at 2265 + 1185 = 3450 and, being 360 high, ends
    // at 3810, still within the name box that ends at 3830.
    naim.top = at("txtDesi").top + h;
    naim.height -= 10;
    moves.push_back({QStringLiteral("txtNaim"), naim});
    moveTop("txtTdoc", naim.top + 1185);

    // Literas, sheet and sheets side by side, each over its bordered value cell.
    CellTwips lite = at("lblLite");
    lite.top = naim.top;
    CellTwips list = at("lblList");
    list.left = lite.right();
    list.top = lite.top;
    // Sheet and sheets take over the widths of the mass and scale columns, which are absent here:
    // 900, 960 and 1140 from 7515 fill the block up to 10515, the right edge of the designation
    // cell.
    list.width = at("lblMass").width;
    CellTwips listov = at("lblListov");
    listov.left = list.right();
    listov.top = lite.top;
    listov.width = at("lblScal").width;
    // Takes its rectangle by value, so the label's own stays unchanged. The value cell gets the
    // label's size and stands right under it: 2265 + 315 = 2580.
    const auto below = [](CellTwips r) {
        r.top += r.height;
        return r;
    };
    // The flags after the rectangle are matched by position to the members of TitleCellMove, so
    // reordering that struct would change their meaning here without an error.
    moves.push_back({QStringLiteral("lblLite"), lite, true});
    moves.push_back({QStringLiteral("txtLite"), below(lite), false, true});
    moves.push_back({QStringLiteral("lblList"), list, true, false, true});
    moves.push_back({QStringLiteral("txtPage"), below(list), false, true});
    moves.push_back({QStringLiteral("lblListov"), listov, true, false, true});
    const CellTwips pags = below(listov);
    moves.push_back({QStringLiteral("txtPags"), pags, false, true});

    CellTwips firm = at("txtFirm");
    // The organisation box starts where the sheet count ends, at 2580 + 315 = 2895. With 10 twips
    // less height, 935, it ends at 3830, level with the name box.
    firm.top = pags.bottom();
    firm.height -= 10;
    moves.push_back({QStringLiteral("txtFirm"), firm});
    return moves;
}

} // namespace velto
