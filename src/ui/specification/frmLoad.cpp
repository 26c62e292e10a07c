// The load dialog: its controls, the executions list filled and edited, and the loading it starts.

#include "ui/specification/frmLoad.h"

#include "attributes/clsAttDoc.h"
#include "cad/CommonMCAD.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "ui/settings/frmOptions.h"
#include "ui/specification/SpecWindowRules.h"
#include "ui/specification/frmSpec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace ld = velto::load;
using velto::ctx;
using wid::ControlKind;

namespace {

// The tip ends where the count belongs: buildControls and the two change handlers add a blank and
// the text of the count field, so a field holding 3 gives a tip ending in "в количестве 3".
const QString kAddTip = QStringLiteral("Добавить сборку в таблицу в количестве");
const QString kDelTip = QStringLiteral("Удалить сборку из таблицы в количстве");
// One text for both count fields, the one for adding and the one for deleting.
const QString kCountTip = QStringLiteral("Количество одновременно добавляемых одинаковых файлов");

// The dialog's layout in twips; the code index label and field take their caption at opening.
const std::vector<wid::ControlRow>& loadLayout()
{
    using K = ControlKind;
    // Built on the first call and lent by reference from then on, so the rows are set up once for
    // the program's run. The indexes of "cboVar" are not the order on the screen: from left to
    // right stand 1 (base), 2 (number), 0 (code) and 3 (picture), and the handlers go by the
    // index.
    static const std::vector<wid::ControlRow> rows = {
        {"lblVars", -1, K::Label, "С п &и с о к   и с п о л н е н и й :", {}, 120, 120, 4200, 255},
        {"lblVarCountCaption", -1, K::Label, "Кол. исполнений :", {}, 6600, 120, 1500, 255},
        {"lblVarCount", -1, K::Label, "0", {}, 8100, 120, 600, 255},
        {"lvVars", -1, K::List, {}, {}, 120, 405, 9300, 2520},
        {"lblFile", -1, K::Label, "Файл:", {}, 120, 3000, 600, 255},
        {"lblFilePath", -1, K::Label, {}, {}, 720, 3000, 8700, 255},
        {"lblVar", 1, K::Label, "&Базовое обозначение:", {}, 120, 3360, 2700, 255},
        {"cboVar",
         1,
         K::Combo,
         {},
         {},
         120,
         3615,
         2700,
         315,
         "Базовая часть обозначения спецификации"},
        {"lblVar", 2, K::Label, "&Номер исполнения:", {}, 2940, 3360, 1620, 255},
        {"cboVar", 2, K::Combo, {}, {}, 2940, 3615, 1620, 315},
        {"lblVar", 0, K::Label, "&Код:", {}, 4680, 3360, 1500, 255},
        {"cboVar", 0, K::Combo, {}, {}, 4680, 3615, 1500, 315, "Различительный индекс проекта"},
        {"lblVar", 3, K::Label, "&Рис.:", {}, 6300, 3360, 900, 255},
        {"cboVar", 3, K::Combo, {}, {}, 6300, 3615, 900, 315, "Номер рисунка"},
        {"lblLite", -1, K::Label, "&Лит.:", {}, 7320, 3360, 900, 255},
        {"cboLite", -1, K::Combo, {}, {}, 7320, 3615, 900, 315},
        {"cmdUpDown", 0, K::Button, "▲", {}, 8340, 3615, 510, 315, "Предшествующее исполнение"},
        {"cmdUpDown", 1, K::Button, "▼", {}, 8910, 3615, 510, 315, "Следующее исполнение"},
        {"cmdAdd", -1, K::Button, "&Добавить", {}, 120, 4110, 1260, 375},
        {"txtAddCounts", -1, K::TextBox, "1", {}, 1440, 4140, 480, 315, kCountTip},
        {"cmdDel", -1, K::Button, "&Удалить", {}, 2100, 4110, 1260, 375},
        {"txtDelCounts", -1, K::TextBox, "1", {}, 3420, 4140, 480, 315, kCountTip},
        {"cmdUpd", -1, K::Button, "&Обновить", {}, 4080, 4110, 1260, 375},
        {"chkCodeView", -1, K::CheckBox, {}, {}, 120, 4665, 7500, 255},
        {"chkShowMsg", -1, K::CheckBox, "Сооб&щать об одинаковых файлах", {}, 120, 4935, 7500, 255},
        {"chkFindDraw",
         -1,
         K::CheckBox,
         "Искат&ь чертежи деталей и определять их формат",
         {},
         120,
         5205,
         7500,
         255,
         "Файлы деталей и чертежей должны иметь одинаковые имена"},
        {"chkSpByRamsolDoc",
         -1,
         K::CheckBox,
         "&Считывать данные из спецификаций, размещенных по системе РамсолДок",
         {},
         120,
         5475,
         7500,
         255,
         "Считывать данные разделов \"Документация\" и \"Комплекты\" из файла со спецификациями, "
         "находящегося в корне папки-проекта"},
        {"chkSpByDraw",
         -1,
         K::CheckBox,
         "С&читывать данные из спецификаций, размещенных в папке с чертежом",
         {},
         120,
         5745,
         7500,
         255},
        {"chkTableProdsUpdate",
         -1,
         K::CheckBox,
         "Создать/обновить &таблицу исполнений",
         {},
         120,
         6105,
         7500,
         255},
        {"cmdLoad", -1, K::Button, "&Загрузить", {}, 7860, 4665, 1560, 375},
        {"cmdCancel", -1, K::Button, "Отмена", {}, 7860, 5115, 1560, 375},
        {"cmdOptions", -1, K::Button, "П&араметры...", {}, 7860, 5565, 1560, 375},
    };
    return rows;
}

// The client area in twips, which buildControls turns into pixels. The list reaches to 120 + 9300
// = 9420, so this width leaves the same margin of 120 on the right as on the left; a wider list
// needs a wider client.
constexpr int kLoadWidth = 9540;
constexpr int kLoadHeight = 6540;

// Turns a colour number of the rules into a colour to paint with. Red and black are fixed; any
// other number takes the text colour of the application's palette, so a field without a verdict
// follows the desktop's scheme.
QColor colourOf(long colour)
{
    if (colour == ld::kRed) return QColor(255, 0, 0);
    if (colour == ld::kBlack) return QColor(0, 0, 0);
    return QApplication::palette().color(QPalette::Text);
}

// Gives the field its text colour. `shown` is the colour last given to this field: the field's
// own palette holds it, so giving it again would change nothing, and the palette is left alone.
void setFieldColour(QComboBox* field, long colour, QColor& shown)
{
    const QColor c = colourOf(colour);
    // An invalid `shown` stands for a field not coloured yet, so its first colour goes through
    // even if it equals the present one. The palette and `shown` have to change together, or a
    // later call would skip a change that is needed.
    if (shown.isValid() && shown == c) return;
    QPalette p = field->palette();
    p.setColor(QPalette::Text, c);
    field->setPalette(p);
    shown = c;
}

// Gives a label the colour of button text and sets its weight. cmdUpd_Click calls it on the
// counter before and after the drawing is read, so the counter looks the same whatever the reading
// did to it.
void setButtonText(QLabel* label, bool bold)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// Sets a field's text without its signals; the caller runs the change handling.
void setFieldText(QComboBox* field, const QString& text)
{
    // Left unblocked, setEditText would emit editTextChanged and run the change handler, and the
    // caller's own call would then run it a second time.
    const QSignalBlocker quiet(field);
    field->setEditText(text);
}

// Unlike setFieldText this blocks no signal: a changed state reaches the box's handler. Form_Load
// relies on FormLoading being raised to keep those handlers from storing what was just read.
void setChecked(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The row icon is painted here and needs no picture file: a green square of 16 by 16 with two
// lines. It goes into the image list under the key "sbor", which AddListItem names for every row
// it adds.
QPixmap assemblyIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(102, 204, 51));
    p.drawRect(2, 2, 11, 11);
    p.drawLine(5, 6, 10, 6);
    p.drawLine(5, 9, 10, 9);
    return pm;
}

} // namespace

// Only the controls are made here; settings, pick lists and rows wait for Form_Load.
frmLoad::frmLoad() : velto::Form(QStringLiteral("frmLoad"))
{
    buildControls();
}

// Builds the controls from the layout table, fetches each by its name and index, sets the starting
// states and connects the signals. A name changed in loadLayout has to be changed here too, since
// the text is the one link between the two.
void frmLoad::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(velto::TwipsToPixels(kLoadWidth), velto::TwipsToPixels(kLoadHeight));
    const wid::Controls c = wid::BuildControls(client, loadLayout());

    lvVars = c.as<wid::ListView>(QStringLiteral("lvVars"));
    for (int i = 0; i < 4; ++i) {
        cboVar[size_t(i)] = c.as<QComboBox>(QStringLiteral("cboVar"), i);
        lblVar[size_t(i)] = c.as<QLabel>(QStringLiteral("lblVar"), i);
        // The "&" of a label's caption works through its buddy: Alt with the marked letter moves
        // the focus to the field.
        lblVar[size_t(i)]->setBuddy(cboVar[size_t(i)]);
    }
    cboLite = c.as<QComboBox>(QStringLiteral("cboLite"));
    c.as<QLabel>(QStringLiteral("lblLite"))->setBuddy(cboLite);
    c.as<QLabel>(QStringLiteral("lblVars"))->setBuddy(lvVars);
    lblVarCount = c.as<QLabel>(QStringLiteral("lblVarCount"));
    lblFilePath = c.as<QLabel>(QStringLiteral("lblFilePath"));
    cmdAdd = c.as<QPushButton>(QStringLiteral("cmdAdd"));
    cmdDel = c.as<QPushButton>(QStringLiteral("cmdDel"));
    cmdUpd = c.as<QPushButton>(QStringLiteral("cmdUpd"));
    cmdUpDown = {c.as<QPushButton>(QStringLiteral("cmdUpDown"), 0),
                 c.as<QPushButton>(QStringLiteral("cmdUpDown"), 1)};
    txtAddCounts = c.as<QLineEdit>(QStringLiteral("txtAddCounts"));
    txtDelCounts = c.as<QLineEdit>(QStringLiteral("txtDelCounts"));
    chkCodeView = c.as<QCheckBox>(QStringLiteral("chkCodeView"));
    chkShowMsg = c.as<QCheckBox>(QStringLiteral("chkShowMsg"));
    chkFindDraw = c.as<QCheckBox>(QStringLiteral("chkFindDraw"));
    chkSpByRamsolDoc = c.as<QCheckBox>(QStringLiteral("chkSpByRamsolDoc"));
    chkSpByDraw = c.as<QCheckBox>(QStringLiteral("chkSpByDraw"));
    chkTableProdsUpdate = c.as<QCheckBox>(QStringLiteral("chkTableProdsUpdate"));
    cmdLoad = c.as<QPushButton>(QStringLiteral("cmdLoad"));
    cmdCancel = c.as<QPushButton>(QStringLiteral("cmdCancel"));
    cmdOptions = c.as<QPushButton>(QStringLiteral("cmdOptions"));

    ilVar = new wid::ImageList(this);
    ilVar->setObjectName(QStringLiteral("ilVar"));
    ilVar->add(QStringLiteral("sbor"), assemblyIcon());

    // The count fields start with "1" from the layout, and their change signals are not connected
    // yet, so the first tips have to be put together here.
    cmdAdd->setToolTip(kAddTip + QLatin1Char(' ') + txtAddCounts->text());
    cmdDel->setToolTip(kDelTip + QLatin1Char(' ') + txtDelCounts->text());
    // Both stay off until CheckListItems finds that the rows allow them.
    chkTableProdsUpdate->setEnabled(false);
    cmdLoad->setEnabled(false);
    lvVars->setRootIsDecorated(false);
    lvVars->setAllColumnsShowFocus(true);
    lvVars->setSelectionMode(QAbstractItemView::SingleSelection);

    // Enter presses the load button, Esc the settings button, as the dialog's default and
    // cancel buttons.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
            if (cmdLoad->isEnabled()) cmdLoad->click();
        });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdOptions,
            &QPushButton::click);

    connect(lvVars, &wid::ListView::listItemClick, this, &frmLoad::lvVars_ItemClick);
    // editTextChanged reports typing as well as text set by code, so code that fills a field
    // without wanting the handler has to block the signal, as setFieldText does.
    for (int i = 0; i < 4; ++i) {
        connect(cboVar[size_t(i)], &QComboBox::editTextChanged, this,
                [this, i] { cboVar_Change(i); });
        // Picking the entry that is already shown changes no text, and editTextChanged stays
        // silent; activated is sent even then, so the field is still checked.
        connect(cboVar[size_t(i)], &QComboBox::activated, this, [this, i] { cboVar_Click(i); });
    }
    connect(cboLite, &QComboBox::editTextChanged, this, &frmLoad::cboLite_Change);
    connect(cboLite, &QComboBox::activated, this, &frmLoad::cboLite_Click);
    // The focus comes to the box itself (its line edit only hears of it from the box), so the
    // box is the one watched for it.
    cboLite->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLoad::cmdAdd_Click);
    connect(cmdUpd, &QPushButton::clicked, this, &frmLoad::cmdUpd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmLoad::cmdDel_Click);
    connect(cmdUpDown[0], &QPushButton::clicked, this, [this] { cmdUpDown_Click(0); });
    connect(cmdUpDown[1], &QPushButton::clicked, this, [this] { cmdUpDown_Click(1); });
    connect(txtAddCounts, &QLineEdit::textChanged, this, &frmLoad::txtAddCounts_Change);
    connect(txtDelCounts, &QLineEdit::textChanged, this, &frmLoad::txtDelCounts_Change);
    connect(cmdLoad, &QPushButton::clicked, this, &frmLoad::cmdLoad_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoad::cmdCancel_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmLoad::cmdOptions_Click);
    connect(chkTableProdsUpdate, &QCheckBox::stateChanged, this,
            &frmLoad::chkTableProdsUpdate_Click);
    connect(chkCodeView, &QCheckBox::stateChanged, this, &frmLoad::chkCodeView_Click);
    connect(chkShowMsg, &QCheckBox::stateChanged, this, &frmLoad::chkShowMsg_Click);
    connect(chkFindDraw, &QCheckBox::stateChanged, this, &frmLoad::chkFindDraw_Click);
    connect(chkSpByRamsolDoc, &QCheckBox::stateChanged, this, &frmLoad::chkSpByRamsolDoc_Click);
    connect(chkSpByDraw, &QCheckBox::stateChanged, this, &frmLoad::chkSpByDraw_Click);
    // A dialog of fixed controls keeps its size: it cannot be maximised or stretched.
    setFixedSize(sizeHint());
}

bool frmLoad::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the box has dealt with it, so a selection made right here
    // could be undone by the box's own focus handling. The zero timer puts cboLite_GotFocus off
    // until control is back in the event loop, and the event itself goes on as usual.
    if (watched == cboLite && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &frmLoad::cboLite_GotFocus);
    return velto::Form::eventFilter(watched, event);
}

// ---- Rows ---------------------------------------------------------------------------------------

ld::Rows frmLoad::rows() const
{
    // Takes a copy of the list for the rules to work on. The list counts its items from 1 and the
    // copy from 0, so item 3 becomes row 2; column 0 is the item's own text and the others are its
    // subitems. Changes to the copy reach the list only through writeRow or writeRows.
    ld::Rows out;
    for (int i = 1; i <= lvVars->itemCount(); ++i) {
        const wid::ListItem* item = lvVars->item(i);
        ld::Row r;
        r.setColumn(0, item->text());
        for (int c = 1; c < ld::ColumnCount; ++c)
            r.setColumn(c, item->subItem(c));
        r.tag = item->tag();
        out << r;
    }
    return out;
}

// The reverse of rows(): the same columns and the tag go back into one item. A column or value
// added to one of the two has to be added to the other, or it is lost on the way.
void frmLoad::writeRow(wid::ListItem* item, const ld::Row& row)
{
    item->setText(row.column(0));
    for (int c = 1; c < ld::ColumnCount; ++c)
        item->setSubItem(c, row.column(c));
    item->setTag(row.tag);
}

// Rows and items are matched by position alone, so the list must stand in the order it had when
// rows() was taken. Should the counts differ, the surplus on either side is left untouched.
void frmLoad::writeRows(const ld::Rows& rows)
{
    for (int i = 0; i < rows.size() && i < lvVars->itemCount(); ++i)
        writeRow(lvVars->item(i + 1), rows.at(i));
}

// Counts from 0 as the rows do, with -1 for no selection; a selected first item, number 1 in the
// list, gives 0.
int frmLoad::selectedIndex() const
{
    const wid::ListItem* item = lvVars->selectedItem();
    return item ? item->index() - 1 : -1;
}

// The table is made from the list as it stands, so edits made in the fields are in it.
velto::ExecutionsTable frmLoad::GetArrayVar() const
{
    return ld::GetArrayVar(rows());
}

// The first entry put into an empty box becomes the current one and replaces the text of the
// field. The text is kept and set again, and the blocked signals hide both changes from
// cboVar_Change.
void frmLoad::addPickItem(QComboBox* combo, const QString& text)
{
    const QSignalBlocker quiet(combo);
    const QString kept = combo->currentText();
    combo->addItem(text);
    combo->setEditText(kept);
}

// ---- Opening ------------------------------------------------------------------------------------

void frmLoad::Form_Load()
{
    auto& c = ctx();
    const velto::Settings& s = *c.settings;
    // The option handlers store nothing until the opening ends.
    FormLoading = true;
    setWindowTitle(velto::FormCaption(QStringLiteral("Загрузка")));
    // Replaces the layout's caption with the name from the settings: "Код" gives "&Код:", with К
    // as the access key.
    lblVar[0]->setText(QStringLiteral("&") + s.ProjIndexName + QStringLiteral(":"));
    // The option boxes from their settings.
    chkCodeView->setText(velto::specification::CodeViewCaption(s.ProjIndexName));
    // The plural is made by adding "ы" to the name in small letters, so "Код" reads "Показывать
    // коды в спецификации...".
    chkCodeView->setToolTip(QStringLiteral("Показывать ") + s.ProjIndexName.toLower() +
                            QStringLiteral("ы в спецификации и в таблице исполнений"));
    // The settings are copied into the boxes by calls that raise their handlers; with FormLoading
    // raised each of those returns at once and writes nothing back.
    setChecked(chkCodeView, s.ViewCodes);
    setChecked(chkShowMsg, s.ShowMessage);
    setChecked(chkFindDraw, s.FindPartDraw);
    setChecked(chkSpByRamsolDoc, s.SpecByRamsolDoc);
    setChecked(chkSpByDraw, s.SpecByDrawing);
    // Under the site profile both placement boxes show the stored choice but cannot be changed,
    // the same condition the execute dialog puts on its own two.
    chkSpByRamsolDoc->setEnabled(!s.SiteProfile);
    chkSpByDraw->setEnabled(!s.SiteProfile);
    // Pick lists, icons and the list's columns.
    {
        // Each list taken in at once: one insertion where item by item each would be told.
        const QSignalBlocker q2(cboVar[2]), q3(cboVar[3]), ql(cboLite);
        // The figures start with an empty entry so that a row can go without one: the blank and 1
        // to 20 make 21 entries. The numbers run from "00" to "09"; since the field is editable,
        // others can be typed.
        QStringList numbers, figures{QString()}, literas;
        for (int i = 0; i <= 9; ++i)
            numbers << QStringLiteral("0%1").arg(i);
        for (int i = 1; i <= 20; ++i)
            figures << QString::number(i);
        for (const char* l : {"", "И", "Э", "О", "О1", "А", "Б"})
            literas << QString::fromUtf8(l);
        cboVar[2]->addItems(numbers);
        cboVar[3]->addItems(figures);
        cboLite->addItems(literas);
        // Filling an empty box makes its first entry current, so the number field would now show
        // "00". The fields are blanked until a row is shown in them.
        for (QComboBox* field : {cboVar[2], cboVar[3], cboLite})
            field->setEditText(QString());
    }
    lvVars->setSmallIcons(ilVar);
    // One width per column, in the order of ld::Columns(). A column added there needs its width
    // here at the same place; one left out at the end would get the width 0.
    const int widths[ld::ColumnCount] = {1200, 2000, 600,  900,  600, 600,
                                         900,  2400, 2000, 2000, 600, 600};
    QList<wid::ListColumn> columns;
    for (int i = 0; i < ld::ColumnCount; ++i) {
        const ld::ColumnSpec& col = ld::Columns().at(i);
        columns.append({col.key, i == ld::ColCode ? s.ProjIndexName : col.caption, QString(),
                        widths[i], col.align});
    }
    lvVars->addColumns(columns);
    // Shown with the wait cursor before the CAD document is read, which can take a while.
    show();
    // Lets the window be painted before the reading holds up the event loop. User input can be
    // handled in this call too, and FormLoading is still raised then, so an option clicked at this
    // moment is not stored.
    QCoreApplication::processEvents();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // The active document: a drawing, or an assembly, for which one execution is prepared.
    c.ActiveDocIsDrawing = false;
    c.ActiveIsAssembly = false;
    velto::ExecutionsTable prepared;
    // Without the CAD link both flags stay false and the list opens empty, to be filled by the add
    // button.
    if (c.Velto) {
        QString ffn;
        long version = 0, sheets = 0, active = 0;
        clsVelto::Doc drawing;
        // A drawing is asked for first and an assembly only if there is none, so at most one of
        // the two flags is set here.
        if (c.Velto->IsDrawDoc(ffn, version, drawing, sheets, active, nullptr)) {
            c.ActiveDocIsDrawing = true;
        } else if (c.Velto->IsAsseDoc(ffn, version)) {
            c.ActiveIsAssembly = true;
            prepared = assemblyExecution(ffn);
            // For the active assembly the project name also serves as the project index.
            // cmdAdd_Click does not do this: there the cell stays as assemblyExecution returns it.
            prepared.at(velto::ExecProjIndex, 0) = prepared.at(velto::ExecProject, 0);
        }
    }
    // Reading a drawing's executions is offered only while no assembly is active.
    cmdUpd->setVisible(!c.ActiveIsAssembly);
    // The list from the drawing's executions or the assembly, its first row shown; a failure here
    // is passed over without a message.
    try {
        // cmdUpd_Click does the whole reading of the drawing, with its own handling of errors and
        // of the cursor; the same code runs when the user presses the button.
        if (c.ActiveDocIsDrawing) {
            cmdUpd_Click();
            lvVars->setFocus();
            if (lvVars->itemCount() > 0) {
                // AddListItem leaves the row it added last selected, so the selection is moved
                // back to the top here. Calling the click handler then fills the fields from that
                // row.
                lvVars->setSelectedItem(lvVars->item(1));
                lvVars_ItemClick(lvVars->item(1));
            }
        } else if (c.ActiveIsAssembly) {
            AddListItem(prepared);
            lvVars->setFocus();
            if (lvVars->itemCount() > 0) {
                lvVars->setSelectedItem(lvVars->item(1));
                lvVars_ItemClick(lvVars->item(1));
            }
        }
    } catch (...) {
    }
    // The load button from the rows; from here on the option handlers store again.
    CheckListItems(0);
    // The cursor and the flag are put back after the catch, so a failure while filling the list
    // leaves neither the wait cursor nor the option handlers muted.
    unsetCursor();
    FormLoading = false;
}

// Makes a table whose execution 0 is the given assembly. The project comes from the path and the
// litera starts blank; the CAD link adds what it reads from the file. Without the link these two
// cells are all that is written here.
velto::ExecutionsTable frmLoad::assemblyExecution(const QString& path)
{
    velto::ExecutionsTable t;
    t.at(velto::ExecProject, 0) = velto::SP_ProjectNameFromFullFileName(path, ProjectFolder);
    t.at(velto::ExecLiteras, 0) = QString();
    if (ctx().Velto) ctx().Velto->AddAssemblyData(t, path, QString());
    return t;
}

// ---- The list -----------------------------------------------------------------------------------

void frmLoad::AddListItem(velto::ExecutionsTable& table)
{
    // Appends one row for each execution that has an assembly file, offering numbers as it goes,
    // and leaves the last new row selected and shown in the fields. Its errors are told here and
    // do not reach the callers.
    auto& c = ctx();
    try {
        // An empty base designation in the first execution means there is nothing to list; the
        // call ends before the pick lists, the selection or the counter are touched.
        if (table.at(velto::ExecBaseOboz, 0).isEmpty()) return;
        QString nextNumber, nextCode;
        // Stays null if no execution gets a row, and then the fields are left as they are.
        wid::ListItem* last = nullptr;
        for (int e = 0; e < table.count(); ++e) {
            // Pick lists: the execution's project index, base designation and Part Number, each
            // once.
            QStringList indexItems, baseItems;
            for (int i = 0; i < cboVar[0]->count(); ++i)
                indexItems << cboVar[0]->itemText(i);
            for (int i = 0; i < cboVar[1]->count(); ++i)
                baseItems << cboVar[1]->itemText(i);
            // The rule adds its entries at the end of the copied lists, so what lies past the old
            // count is new and goes into the box. With 3 entries before and 4 after, only the
            // entry at index 3 is added.
            const int indexCount = int(indexItems.size());
            const int baseCount = int(baseItems.size());
            ld::AddPickItems(table, e, indexItems, baseItems);
            for (int i = indexCount; i < indexItems.size(); ++i)
                addPickItem(cboVar[0], indexItems.at(i));
            for (int i = baseCount; i < baseItems.size(); ++i)
                addPickItem(cboVar[1], baseItems.at(i));
            // An execution without an assembly file gets no row.
            const QString path = table.at(velto::ExecAssemblyPath, e);
            // The test comes after the pick lists, so an execution without a file still offers its
            // designations for choice.
            if (path.isEmpty()) continue;
            // An already listed file is told and added all the same.
            if (c.settings->ShowMessage) {
                const QString notice = ld::DuplicateNotice(rows(), path);
                if (!notice.isEmpty()) velto::AppMsgBox(notice, wid::mb::Information);
            }
            // The number and index offered from the rows already listed, then the new row at the
            // end.
            ld::NextNumberAndCode(rows(), nextNumber, nextCode);
            const ld::Row row = ld::NewRow(table, e, nextNumber, nextCode);
            wid::ListItem* item = lvVars->addItem(row.proj, QStringLiteral("sbor"));
            // addItem has set only the text and the icon; this fills the remaining columns and the
            // tag.
            writeRow(item, row);
            if (c.ActiveIsAssembly) lvVars->setSelectedItem(item);
            last = item;
        }
        if (c.ActiveDocIsDrawing && lvVars->itemCount() > 0) {
            lvVars->setSelectedItem(lvVars->item(1));
            // A drawing that leaves a single row in the list gets the number "00". setFieldText is
            // silent, so the handler is called by hand; m_showing is down, and the number is
            // therefore treated as an edit of the selected row. The row has to be selected first,
            // since cboVar_Change works on the selection.
            if (lvVars->itemCount() == 1) {
                setFieldText(cboVar[2], QStringLiteral("00"));
                cboVar_Change(2);
            }
        }
        if (last) {
            // Comes after the "00" step, so the fields are filled from the row as that edit left
            // it.
            lvVars->setSelectedItem(last);
            lvVars_ItemClick(last);
        }
        lvVars->setFocus();
        lblVarCount->setText(QString::number(lvVars->itemCount()));
    } catch (const std::exception& e) {
        velto::PlainBox(QStringLiteral("AddListItem: ") + velto::DescriptionOf(e));
    }
}

// Asks the rules whether the rows can be loaded and whether the executions table can be made, and
// shows the answer on the two controls. cboVar_Change hands in the colour its own check gave;
// callers without a field to judge pass 0. It is called after each command that changes the list
// or the selection.
void frmLoad::CheckListItems(long colour)
{
    const ld::LoadState s = ld::CheckListItems(rows(), colour);
    cmdLoad->setEnabled(s.loadEnabled);
    QFont f = cmdLoad->font();
    f.setBold(s.loadEnabled);
    cmdLoad->setFont(f);
    chkTableProdsUpdate->setEnabled(s.tableEnabled);
}

void frmLoad::lvVars_ItemClick(wid::ListItem* item)
{
    // An item of another list would have an index that means nothing in rows(), so it is turned
    // away along with null.
    if (!item || item->listView() != lvVars) return;
    // The fields show the row and check it; nothing is written into the rows.
    const ld::Row row = rows().at(item->index() - 1);
    // While this is up, cboVar_Change checks but does not write back, and cboLite_Click leaves the
    // litera alone. Without it, showing a row would count as editing it. `row` is a copy, so all
    // five fields are filled from the same values even if a check sorts the list midway.
    m_showing = true;
    setFieldText(cboVar[1], row.base);
    cboVar_Change(1);
    setFieldText(cboVar[2], row.var);
    cboVar_Change(2);
    setFieldText(cboVar[0], row.code);
    cboVar_Change(0);
    setFieldText(cboVar[3], row.pict);
    cboVar_Change(3);
    setFieldText(cboLite, row.lite);
    cboLite_Change();
    // Lowered before the final check, so whatever the user types next is an edit again.
    m_showing = false;
    // The path label; a project the path does not hold is told.
    bool found = false;
    const QString label = ld::PathLabel(row, found);
    if (found)
        lblFilePath->setText(label);
    else
        velto::AppMsgBox(ld::MissingProjectNotice(row), wid::mb::Exclamation);
    CheckListItems(0);
}

void frmLoad::cboVar_Change(int index)
{
    // The fields are 0 for the code, 1 for the base designation, 2 for the number and 3 for the
    // picture; any other index is ignored.
    if (index < 0 || index > 3) return;
    ld::Rows list = rows();
    // The selected row stays the selected one while its texts are written and the list sorted.
    wid::ListItem* item = lvVars->selectedItem();
    // With nothing selected the rule gets -1: the text is still judged, but no row is written
    // below.
    const int selected = item ? item->index() - 1 : -1;
    // The rule works on the copied rows and returns what the window should do: whether the check
    // took place, the colour of the field, and whether the list wants sorting. The last argument
    // tells an edit by the user from a row merely being shown.
    const ld::FieldResult f =
        ld::EditField(list, selected, index, cboVar[size_t(index)]->currentText(), !m_showing);
    if (!f.checked) return;
    // Has to come before the sorting. writeRows matches by position, so after a sort the texts of
    // one execution would land in the row of another.
    if (!m_showing && selected >= 0) writeRows(list);
    if (f.baseWindowText) setFieldColour(cboVar[1], ld::kWindowText, m_fieldColours[1]);
    // Rows already in number order are left where they stand: sorting them would only have the
    // list taken apart and laid out again.
    if (f.sortByNumber && !ld::InNumberOrder(list)) lvVars->sortItemsByText(ld::ColVar + 1);
    // Sorting may have moved the edited row out of sight.
    if (item) lvVars->ensureVisible(item);
    // Set after the base field was put back to its normal colour: when the base field is itself
    // the one being edited, the verdict on it is the colour that remains.
    setFieldColour(cboVar[size_t(index)], f.colour, m_fieldColours[size_t(index)]);
    CheckListItems(f.colour);
}

// A picked entry goes through the same check and write as a typed one.
void frmLoad::cboVar_Click(int index)
{
    cboVar_Change(index);
}

// Typing and picking a litera end in the same step.
void frmLoad::cboLite_Change()
{
    cboLite_Click();
}

void frmLoad::cboLite_Click()
{
    wid::ListItem* item = lvVars->selectedItem();
    // Without a selected row there is nowhere to put the litera, and only the state of the buttons
    // is worked out again.
    if (!item) {
        CheckListItems(0);
        return;
    }
    // The litera goes straight into its cell, without EditField and without a colour, unless the
    // field is just being filled from the row.
    if (!m_showing) item->setSubItem(ld::ColLite, cboLite->currentText());
}

void frmLoad::cboLite_GotFocus()
{
    // Selects the whole text, so that typing replaces the litera; a box that is not editable has
    // no line edit.
    if (QLineEdit* edit = cboLite->lineEdit()) edit->setSelection(0, int(edit->text().size()));
}

// ---- Commands -----------------------------------------------------------------------------------

void frmLoad::cmdAdd_Click()
{
    auto& c = ctx();
    try {
        // The starting folder: the active document's.
        QString ffn;
        long version = 0, sheets = 0, active = 0;
        clsVelto::Doc drawing;
        // Asked again at every press, because another document may have become active since the
        // dialog opened; AddListItem then goes by this flag.
        c.ActiveDocIsDrawing =
            c.Velto && c.Velto->IsDrawDoc(ffn, version, drawing, sheets, active, nullptr);
        // The folder offered is the drawing's, failing that the active assembly's, and failing
        // both the current directory.
        QString folder = QDir::currentPath();
        if (!ffn.isEmpty()) {
            folder = velto::ParentFolder(ffn);
        } else if (c.Velto) {
            QString asse;
            if (c.Velto->IsAsseDoc(asse, version) && !asse.isEmpty())
                folder = velto::ParentFolder(asse);
        }
        // The assembly file; cancelling is no error.
        wid::OpenFileRequest request;
        request.title = QStringLiteral("Выбор файла исполнения");
        request.filters = {
            {QStringLiteral("Autodesk Inventor Assemblies (*.iam)"), QStringLiteral("*.iam")}};
        // Only a folder that exists is proposed; otherwise the request keeps its default.
        if (velto::FolderExists(folder)) request.folder = folder;
        request.owner = this;
        const QString path = velto::GetOpenFileName(request);
        // Left before the wait cursor is set, so nothing has to be put back.
        if (path.isEmpty()) return;
        // One execution read from the chosen assembly.
        setCursor(Qt::WaitCursor);
        // The assembly is read once and the table used again for each copy, so adding 5 rows costs
        // one reading.
        velto::ExecutionsTable table = assemblyExecution(path);
        // The first row keeps the number of the file name, the further ones are offered.
        const int count = txtAddCounts->text().toInt();
        // A count of 3 calls AddListItem three times with the same file. An empty count field
        // converts to 0, and no row is added.
        for (int i = 0; i < count; ++i) {
            AddListItem(table);
            // AddListItem takes the table by reference, so the clearing lasts for all later
            // passes: with these two cells empty, the copies after the first take the number and
            // index worked out from the rows already listed.
            table.at(velto::ExecProjIndex, 0).clear();
            table.at(velto::ExecNumber, 0).clear();
        }
        CheckListItems(0);
        unsetCursor();
    } catch (const std::exception& e) {
        // The error path needs its own reset, and it comes before the message so that the box does
        // not appear under the wait cursor.
        unsetCursor();
        velto::PlainBox(QStringLiteral("cmdAdd: ") + velto::DescriptionOf(e));
    }
}

void frmLoad::cmdUpd_Click()
{
    // Throws the present list away and reads the executions from the active drawing again.
    // Form_Load runs it at opening; edits made in the rows are lost, as nothing is kept from the
    // old list.
    auto& c = ctx();
    try {
        // The active drawing's file name.
        setCursor(Qt::WaitCursor);
        // Gives the wait cursor a chance to show before the reading starts.
        QCoreApplication::processEvents();
        QString ffn;
        long version = 0, sheets = 0, active = 0;
        clsVelto::Doc drawing;
        c.ActiveDocIsDrawing =
            c.Velto && c.Velto->IsDrawDoc(ffn, version, drawing, sheets, active, nullptr);
        // The base designation from the file name; an unsaved drawing is told and the command goes
        // on without one.
        QString base;
        // The path is filled in only by the call above; without the CAD link it stays empty, which
        // leads to the same message as an unsaved drawing.
        if (!ffn.isEmpty())
            base = ld::DrawingBaseOboz(ffn);
        else
            velto::ProgramMsgBox(QStringLiteral("Путь текущего документа не определен.\r\nЕсли "
                                                "документ ни разу не сохранен, сохраните его."));
        // The list starts afresh; an empty path label is left as it is, so that the pass below
        // draws only what changed.
        lblVarCount->setText(QStringLiteral("0"));
        setButtonText(lblVarCount, false);
        lvVars->clearItems();
        // The entries of these two boxes come from listed executions, so they go with the list.
        // The number and picture boxes keep their fixed entries and are merely set back to the
        // first, "00" and blank.
        for (QComboBox* field : {cboVar[1], cboVar[0]}) {
            // Clearing would otherwise report a changed text and start a check for each box.
            const QSignalBlocker quiet(field);
            field->clear();
        }
        // These signals are not blocked, but the list is empty by now: cboVar_Change finds no
        // selected row and writes nothing.
        cboVar[2]->setCurrentIndex(0);
        cboVar[3]->setCurrentIndex(0);
        cboLite->setEditText(QString());
        if (!lblFilePath->text().isEmpty()) lblFilePath->clear();
        QCoreApplication::processEvents();
        // The executions recorded in the drawing, counted in the label as they are read.
        velto::ExecutionsTable table;
        // Lets the reading report its progress in the counter label. The object has to live until
        // the call below returns, as the call gets its address.
        wid::LabelLine varCount(lblVarCount);
        if (c.Velto) c.Velto->SP_VarDataFromAsseDraw(ProjectFolder, table, &varCount);
        // The rows added under the drawing's base designation.
        setButtonText(lblVarCount, false);
        // If the drawing yields rows, the click at the end of AddListItem puts the last row's own
        // base designation here; otherwise the one from the file name stays in the field.
        cboVar[1]->setEditText(base);
        AddListItem(table);
        CheckListItems(0);
        unsetCursor();
    } catch (const std::exception& e) {
        unsetCursor();
        velto::ProgramMsgBox(QStringLiteral("cmdUpd: ") + velto::DescriptionOf(e));
    }
}

// Removes the selected row and selects a neighbour, so that the user can go on deleting without
// choosing again.
void frmLoad::cmdDel_Click()
{
    wid::ListItem* item = lvVars->selectedItem();
    if (lvVars->itemCount() > 0 && item) {
        const int at = item->index();
        lvVars->removeItem(at);
        if (lvVars->itemCount() > 0) {
            // After the removal the following row has the old index, and the minimum covers the
            // case where the last row went. Of 5 rows, deleting number 2 selects the former number
            // 3, now 2; deleting number 5 selects number 4.
            wid::ListItem* next = lvVars->item(std::min(at, lvVars->itemCount()));
            lvVars->setSelectedItem(next);
            lvVars_ItemClick(next);
        } else {
            // With no row left the fields must not go on showing the deleted one. The handlers run
            // here find no selection and write nothing.
            for (QComboBox* field : {cboVar[0], cboVar[1], cboVar[2], cboVar[3], cboLite})
                field->setEditText(QString());
            lblFilePath->clear();
        }
    }
    // Also reached when nothing was selected; the counter and the buttons are simply worked out
    // again.
    lblVarCount->setText(QString::number(lvVars->itemCount()));
    lvVars->setFocus();
    CheckListItems(0);
}

// Moves the selection, not the row: 0 goes to the row above, 1 to the one below. At either end of
// the list the press has no effect.
void frmLoad::cmdUpDown_Click(int index)
{
    wid::ListItem* item = lvVars->selectedItem();
    if (lvVars->itemCount() == 0 || !item) return;
    const int to = item->index() + (index == 0 ? -1 : 1);
    if (to < 1 || to > lvVars->itemCount()) return;
    wid::ListItem* next = lvVars->item(to);
    lvVars->setSelectedItem(next);
    lvVars->ensureVisible(next);
    lvVars_ItemClick(next);
}

// Runs the field's text through the rule and writes it back if the rule changed it, keeping the
// caret where the rule puts it.
void frmLoad::DigitsOnly(QLineEdit* box)
{
    const ld::CountText t = ld::DigitsOnly(box->text(), box->cursorPosition());
    // This ends the recursion. setText below emits textChanged, which runs the change handler and
    // this method again; the second time the text already agrees with the rule and nothing is set.
    if (t.text == box->text()) return;
    box->setText(t.text);
    // setText moves the caret to the end, which would disturb typing in the middle of a number.
    box->setCursorPosition(t.caret);
}

// The text is filtered first, so the tip is made from what remains in the field.
void frmLoad::txtAddCounts_Change()
{
    DigitsOnly(txtAddCounts);
    cmdAdd->setToolTip(kAddTip + QLatin1Char(' ') + txtAddCounts->text());
}

void frmLoad::txtDelCounts_Change()
{
    DigitsOnly(txtDelCounts);
    cmdDel->setToolTip(kDelTip + QLatin1Char(' ') + txtDelCounts->text());
}

// ---- Options --------------------------------------------------------------------------------

void frmLoad::storeOption(const QString& key, bool on)
{
    // Written at once as "1" or "0", in the same section the execute dialog uses. The two
    // placement options have the same keys in both dialogs, so a choice made in one is the choice
    // in the other.
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key,
                               on ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmLoad::chkCodeView_Click()
{
    // Form_Load sets the box from the settings, and that change arrives here as well; storing it
    // would only write back what was read.
    if (FormLoading) return;
    const bool on = chkCodeView->checkState() != Qt::Unchecked;
    ctx().settings->ViewCodes = on;
    storeOption(QStringLiteral("ViewCodes"), on);
    // The specification window has a box for the same option. If that window is loaded its box
    // follows this one; if not, the setting alone carries the choice.
    if (auto* spec = qobject_cast<frmSpec*>(velto::LoadedForm(QStringLiteral("frmSpec"))))
        spec->chkCodeView->setCheckState(chkCodeView->checkState());
}

void frmLoad::chkShowMsg_Click()
{
    if (FormLoading) return;
    const bool on = chkShowMsg->checkState() != Qt::Unchecked;
    ctx().settings->ShowMessage = on;
    storeOption(QStringLiteral("ShowMessage"), on);
}

void frmLoad::chkFindDraw_Click()
{
    if (FormLoading) return;
    // Here only a full check counts as on, while the neighbouring handlers take anything but
    // unchecked.
    const bool on = chkFindDraw->checkState() == Qt::Checked;
    ctx().settings->FindPartDraw = on;
    storeOption(QStringLiteral("FindPartDraw"), on);
}

void frmLoad::chkSpByRamsolDoc_Click()
{
    if (FormLoading) return;
    const bool on = chkSpByRamsolDoc->checkState() != Qt::Unchecked;
    ctx().settings->SpecByRamsolDoc = on;
    storeOption(QStringLiteral("SpecByRamsolDoc"), on);
    // The two placements exclude each other, though both may be off. Clearing the other box runs
    // its handler, which stores "0" for it; since that handler acts on this box only when its own
    // is on, the calls do not go round in circles.
    if (on) chkSpByDraw->setCheckState(Qt::Unchecked);
}

void frmLoad::chkSpByDraw_Click()
{
    if (FormLoading) return;
    const bool on = chkSpByDraw->checkState() != Qt::Unchecked;
    ctx().settings->SpecByDrawing = on;
    storeOption(QStringLiteral("SpecByDrawing"), on);
    // The counterpart of the step in chkSpByRamsolDoc_Click, ending for the same reason.
    if (on) chkSpByRamsolDoc->setCheckState(Qt::Unchecked);
}

void frmLoad::chkTableProdsUpdate_Click()
{
    // The box works as a command: checking it starts the update and the last line unchecks it.
    // That raises this handler once more, and the call ends here.
    if (chkTableProdsUpdate->checkState() != Qt::Checked) return;
    auto& c = ctx();
    const velto::Settings& s = *c.settings;
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    velto::ExecutionsTable& executions = velto::TheExecutions();
    // The shared executions are replaced by the rows as edited, so the drawing gets what the list
    // shows and other users of that table see the same.
    executions = GetArrayVar();
    auto* spec = qobject_cast<frmSpec*>(velto::LoadedForm(QStringLiteral("frmSpec")));
    std::int32_t version = 0;
    // Without the CAD link the drawing is not touched, but the box is still released. With the
    // codes hidden an empty index name is passed, and without a loaded specification window there
    // is no status bar to pass.
    if (c.Velto)
        c.Velto->SP_DrawingUpdate(executions, s.ViewCodes ? s.ProjIndexName : QString(), false,
                                  true, s.PartsListTitleForItem, s.PartsListTitleForPartNumber,
                                  s.PartsListTitleForDescription, spec ? spec->sbOccu : nullptr,
                                  version);
    unsetCursor();
    // Makes the box ready for the next press; left checked, it would have to be cleared by hand
    // first.
    chkTableProdsUpdate->setCheckState(Qt::Unchecked);
}

// ---- Ending ---------------------------------------------------------------------------------

void frmLoad::cmdLoad_Click()
{
    // The steps below read execution 0, so there has to be at least one row.
    if (lvVars->itemCount() == 0) return;
    auto& c = ctx();
    // A load shows the specification window when the dialog closes.
    m_tag.clear();
    // The executions handed over, and their common litera into the document's attributes.
    velto::ExecutionsTable& executions = velto::TheExecutions();
    // Filled before the specification window is called, as its loading works on this shared table.
    executions = GetArrayVar();
    if (c.AttDoc) c.AttDoc->aLite(ld::CommonLitera(executions));
    // Out of the way before the specification window loads.
    hide();
    QCoreApplication::processEvents();
    // The specification window loads the first execution's project and keeps the executions just
    // handed over.
    if (auto* spec = qobject_cast<frmSpec*>(velto::GetForm(QStringLiteral("frmSpec")))) {
        // The project and its folder are set before LoadData, so that the loading finds them in
        // place.
        spec->PROJ(executions.at(velto::ExecProject, 0));
        spec->ProjDir(ProjectFolder);
        QCoreApplication::processEvents();
        spec->LoadData(false);
    }
    // Closing shows the specification window: the tag is empty.
    Unload();
}

// Closing goes through Form_Unload as after a load, but with the tag untouched, so the tag decides
// what becomes of the specification window.
void frmLoad::cmdCancel_Click()
{
    Unload();
}

void frmLoad::cmdOptions_Click()
{
    frmOptions::ShowFor(this);
}

void frmLoad::Form_Unload(bool& cancel)
{
    (void)cancel;
    // `cancel` is left as it came, so this method never refuses the closing.
    hide();
    // With this tag the specification window was waiting for a load, and closing without one takes
    // it down too; cmdLoad_Click clears the tag for that reason. In other cases the window is
    // shown if it is loaded, except while it is itself being unloaded, when showing it would bring
    // back a closing window.
    if (m_tag == QLatin1String("StartSpecWinLoad"))
        velto::UnloadForm(QStringLiteral("frmSpec"));
    else if (velto::Form* spec = velto::LoadedForm(QStringLiteral("frmSpec"));
             spec && !spec->isUnloading())
        spec->show();
}
