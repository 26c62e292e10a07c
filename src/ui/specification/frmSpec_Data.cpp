// Database-editing mode (the switch, the window's layout for each mode, the delete rule, the
// list's context-menu commands) and the record editor (line counts, tool tips, the heading
// boxes, the section pictures of the apply and move buttons). The decisions are the plain
// functions of SpecDataRules.h.

#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/specification/SpecDataRules.h"
#include "ui/specification/SpecWidgets.h"
#include "ui/specification/frmSect.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace rules = velto::specrules;
using velto::ctx;

namespace {

const QString kDataHeading = QStringLiteral("  В ы п а д а ю щ и й   с п и с о к");
const QString kPartsHeading = QStringLiteral("  С о с т а в н ы е   ч а с т и");
const QString kDataState = QStringLiteral("Редактирование выпадающего списка");
const QString kDocumentTitle = QStringLiteral("Обозначение документа");

QString SettingText(const QString& key)
{
    return velto::ReadSetting(ctx().ExeName, QStringLiteral("Settings"), key).value_or(QString());
}

// Reports the release of a key in a box (the box has no such signal of its own).
class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void(int, Qt::KeyboardModifiers)> onKeyUp)
        : QObject(parent), m_onKeyUp(std::move(onKeyUp))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* e = static_cast<QKeyEvent*>(event);
            if (!e->isAutoRepeat()) m_onKeyUp(e->key(), e->modifiers());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int, Qt::KeyboardModifiers)> m_onKeyUp;
};

} // namespace

// ---- Switching the mode ----------------------------------------------------------------------

void frmSpec::mnuViewEditData_Click()
{
    mnuViewEditData->setChecked(!mnuViewEditData->isChecked());
    mbEditData = mnuViewEditData->isChecked();
    tbOccu->setValue(QStringLiteral("dataedit"), mbEditData ? 1 : 0);
    DataEdit();
}

bool frmSpec::DataDelAllowed() const
{
    return rules::DataDelOffered(ctx().ProgramFolder, ctx().UserName,
                                 SettingText(QStringLiteral("DataDelFolderMarker")),
                                 SettingText(QStringLiteral("DataDelLogins")));
}

void frmSpec::DataEdit()
{
    wid::RedrawFreeze freeze(this);
    // A failure ends the layout where it stands, without a message.
    try {
        const bool m = mbEditData;
        if (m) {
            for (QRadioButton* o : {optSbor, optDeta, optStan, optPrch, optMate})
                o->setEnabled(true);
            ClearOptions({optSbor, optDeta, optStan, optPrch, optMate});
            velto::SetBackColour(picLimit[0], QColor(0x80, 0x80, 0x80));
            velto::SetBackColour(picLimit[1], QColor(0x80, 0x80, 0x80));
            velto::SetForeColour(txtVarSp, QColor(0x80, 0x80, 0x80));
            lblOccu->setText(kDataHeading);
            mSpecLeft = twips(picSplitter).Left;
            ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"),
                                       QStringLiteral("SpecLeft"), rt::CStrSingle(mSpecLeft));

            lvOccu->setCheckboxes(false);
            lvOccu->clearItems();
            velto::TwipsRect list = twips(lvOccu);
            list.Width = twips(fraOccu).Width - 2 * list.Left;
            setTwips(lvOccu, list);
            lvOccu->clearColumns();
            lvOccu->addColumn({QString(), QStringLiteral("Наименование"), QString(), 3700});
            lvOccu->addColumn({QStringLiteral("docum"), QStringLiteral("Документ"), QString(),
                               int(list.Width - 3700)});

            wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
            rec->clearPicture();
            rec->setText(QString());
            sbOccu->panel(QStringLiteral("state"))->setText(kDataState);

            txtNaim->clear();
            txtPrim->clear();
            for (QLineEdit* t : {txtFileName, txtPartNumber, txtStockNumber, txtDescription})
                t->clear();
            velto::SetForeColour(txtPartNumber,
                                 QApplication::palette().color(QPalette::ButtonText));
        } else {
            ControlsSize(mSpecLeft);
            lblOccu->setText(kPartsHeading);

            lvOccu->setCheckboxes(true);
            lvOccu->clearItems();
            lvOccu->clearColumns();
            using wid::ColumnAlign;
            const wid::ListColumn columns[] = {
                {QString(), QString(), QStringLiteral("sects"), 510, ColumnAlign::Left},
                {QString(), QString(), QStringLiteral("pozi"), 400, ColumnAlign::Center},
                {QString(), QStringLiteral("Наименование"), QString(), 3700, ColumnAlign::Left},
                {QString(), QStringLiteral("Имя файла"), QString(), 3700, ColumnAlign::Left},
                {QStringLiteral("pcs"), QStringLiteral("Шт."), QString(), 600, ColumnAlign::Center},
                {QStringLiteral("qty"), QString(), QStringLiteral("qty"), 700, ColumnAlign::Center},
                {QStringLiteral("dens"), QStringLiteral("г/см^3"), QStringLiteral("dens"), 1400,
                 ColumnAlign::Left},
                {QStringLiteral("leng"), QStringLiteral("Длина"), QStringLiteral("attrlength"),
                 1000, ColumnAlign::Right},
                {QStringLiteral("area"), QStringLiteral("Площадь"), QStringLiteral("attrarea"),
                 1000, ColumnAlign::Right},
                {QStringLiteral("volu"), QStringLiteral("Объем"), QStringLiteral("attrvolume"),
                 1000, ColumnAlign::Right},
            };
            for (const wid::ListColumn& c : columns)
                lvOccu->addColumn(c);
            velto::TwipsRect list = twips(lvOccu);
            list.Width = twips(fgSpec[0]).Left - 100;
            setTwips(lvOccu, list);

            sbOccu->panel(QStringLiteral("rec"))->setText(QString());
            sbOccu->panel(QStringLiteral("state"))->setText(QString());

            if (ctx().OccuArray.size() > 1) {
                bool sort = true, move = false, fillOccu = true;
                QString select;
                std::int32_t lastIndex = 0;
                FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
            }
        }

        tbOccu->setButtonEnabled(QStringLiteral("autosort"), !m);
        for (QPushButton* b : {cmdDataChange, cmdDataAdd}) {
            b->setVisible(m);
            b->setEnabled(m);
        }
        cmdDataDel->setVisible(m && DataDelAllowed());
        cmdDataDel->setEnabled(m);
        optOthe->setVisible(!m);
        // Its entry would press the hidden button on a catalogue row, which names no record.
        mnuOccuOthe->setEnabled(!m);
        cmdAddItem->setVisible(!m && lvOccu->itemCount() == 0);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 cboForWiring,   lblApply,       cmdApply[0],    cmdApply[1],   cmdApply[2],
                 lblRefDes,      txtRefDes,      picLimit[0],    picLimit[1],   picVarSp,
                 cmdMove[0],     cmdMove[1],     lblPartNumb,    txtPartNumber, lblStockNumb,
                 txtStockNumber, lblDesc,        txtDescription, lblSpec,       picSp,
                 optViewOccu[0], optViewOccu[1], tsVars,         picSplitter})
            if (w) w->setVisible(!m);
        for (QWidget* w :
             std::initializer_list<QWidget*>{chkNaimToPnum, cmdFileToNaim, cmdAttrToNaim, txtPrim})
            w->setEnabled(!m);
        imcNaim->setEnabled(!m);
        imcNaim->setVisible(!m);
        const QString variant = ctx().settings->VariantSpec;
        fgSpec[0]->setVisible(!m && variant == QLatin1String("0"));
        fgSpec[1]->setVisible(!m && variant == QLatin1String("1"));
    } catch (...) {
    }
}

// ---- The list's context menu -------------------------------------------------------------------

namespace {

// Stores a designation (or renames old to it) and refills the list when it shows a list of
// purchased items or materials.
void StoreDesignation(frmSpec& w, const QString& designation, const QString& old,
                      const QString& status)
{
    w.sbOccu->panel(QStringLiteral("state"))->setText(status);
    const wid::WaitCursor wait;
    QCoreApplication::processEvents();
    if (ctx().DesiDocDB) ctx().DesiDocDB->DocumToDB(designation, old);
    const QString header =
        w.lvOccu->columnHeaderCount() >= 1 ? w.lvOccu->column(1).text : QString();
    const QString list = rules::DocumentListToRefill(header);
    if (list == QLatin1String("stan"))
        w.FillingListFromDB(w.arrStanDB, header, QStringLiteral("headstan"), QStringLiteral("stan"),
                            true);
    else if (list == QLatin1String("prch"))
        w.FillingListFromDB(w.arrPrchDB, header, QStringLiteral("headprch"), QStringLiteral("prch"),
                            true);
    else if (list == QLatin1String("mate"))
        w.FillingListFromDB(w.arrMateDB, header, QStringLiteral("headmate"), QStringLiteral("mate"),
                            true);
    w.sbOccu->panel(QStringLiteral("state"))->setText(kDataState);
}

} // namespace

void frmSpec::mnuDataDocumAdd_Click()
{
    const QString answer = rules::DesignationAnswer(ctx().messages->InputBox(
        QStringLiteral("Введите обозначение документа для добавления в базу данных"),
        kDocumentTitle, QString()));
    if (answer.isEmpty()) return;
    StoreDesignation(*this, answer, QString(), QStringLiteral("Запись документа в БД..."));
}

void frmSpec::mnuDataDocumChange_Click()
{
    const wid::ListItem* item = lvOccu->selectedItem();
    if (!item) return;
    const QString old = lvOccu->columnHeaderCount() >= 2 ? item->subItem(1) : QString();
    const QString answer = rules::DesignationAnswer(ctx().messages->InputBox(
        QStringLiteral("Введите новое обозначение документа"), kDocumentTitle, old));
    if (answer.isEmpty()) return;
    StoreDesignation(*this, answer, old, QStringLiteral("Изменение документа в БД..."));
}

void frmSpec::mnuDataDel_Click()
{
    cmdDataDel_Click();
}

// ---- Record editor ---------------------------------------------------------------------------

void frmSpec::RecordEditorConnect()
{
    connect(chkHead, &QCheckBox::toggled, this, [this] { chkHead_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(txtHead[size_t(i)], &QPlainTextEdit::textChanged, this,
                [this, i] { txtHead_Change(i); });
        txtHead[size_t(i)]->installEventFilter(
            new KeyUpFilter(this, [this, i](int key, Qt::KeyboardModifiers shift) {
                txtHead_KeyUp(i, key, shift);
            }));
    }
    connect(txtNaim, &QPlainTextEdit::textChanged, this, &frmSpec::txtNaim_Change);
    connect(txtPrim, &QPlainTextEdit::textChanged, this, &frmSpec::txtPrim_Change);
    connect(txtPartNumber, &QLineEdit::textChanged, this, &frmSpec::txtPartNumber_Change);
    connect(txtDescription, &QLineEdit::textChanged, this, &frmSpec::txtDescription_Change);
    connect(txtStockNumber, &QLineEdit::textChanged, this, &frmSpec::txtStockNumber_Change);
}

void frmSpec::ControlsColor(const QString& key)
{
    const QString section = rules::SectionPictureKey(key);
    ilApply->applyTo(cmdApply[0], QStringLiteral("one") + section);
    ilApply->applyTo(cmdApply[1], QStringLiteral("cur") + section);
    ilApply->applyTo(cmdApply[2], QStringLiteral("isp") + section);
    ilOccu->applyTo(cmdMove[0], section + QStringLiteral("up"));
    ilOccu->applyTo(cmdMove[1], section + QStringLiteral("down"));
}

void frmSpec::LineCount(const QString& text, int& count, QString& description)
{
    rules::LineCount(text, count, description);
}

void frmSpec::chkHead_Click()
{
    const bool head = chkHead->isChecked();
    txtHead[0]->setVisible(head);
    txtHead[1]->setVisible(head);
    txtNaim->setVisible(!head);
}

void frmSpec::txtHead_Change(int index)
{
    lblNaim->setText(QStringLiteral("&Наименование:"));
    int count = 0;
    QString description;
    LineCount(velto::BoxTextCrLf(txtHead[size_t(index)]), count, description);
    txtHead[size_t(index)]->setToolTip(QStringLiteral("Только разбивка по строкам. ") +
                                       description);
}

void frmSpec::txtHead_KeyUp(int index, int keyCode, Qt::KeyboardModifiers shift)
{
    // The sections dialog does the line-breaking edit; it is made for that, not shown.
    auto* sect = qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect")));
    if (!sect) {
        sect = findChild<frmSect*>(QString(), Qt::FindDirectChildrenOnly);
        if (!sect) {
            sect = new frmSect;
            sect->setParent(this, sect->windowFlags());
        }
    }
    sect->TextBoxKeyUp(txtHead[size_t(index)], index == 0 ? mHeadText0 : mHeadText1, keyCode,
                       int(shift), QString());
}

void frmSpec::txtNaim_Change()
{
    int count = 0;
    QString description;
    LineCount(velto::BoxTextCrLf(txtNaim), count, description);
    txtNaim->setToolTip(description);
    lblNaim->setToolTip(description);
    lblNaim->setText(QStringLiteral("&Наименование: ") +
                     (count != 0 ? QString::number(count) : QString()));
    if (!mbEditData && lvOccu->selectedItem()) ForeColorPartNumberAndFileName();
}

void frmSpec::txtPrim_Change()
{
    int count = 0;
    QString description;
    LineCount(velto::BoxTextCrLf(txtPrim), count, description);
    txtPrim->setToolTip(description);
    lblPrim->setToolTip(description);
    lblPrim->setText(QStringLiteral("&Примечание: ") +
                     (count != 0 ? QString::number(count) : QString()));
}

void frmSpec::txtPartNumber_Change()
{
    txtPartNumber->setToolTip(txtPartNumber->text());
}

void frmSpec::txtDescription_Change()
{
    txtDescription->setToolTip(txtDescription->text());
}

void frmSpec::txtStockNumber_Change()
{
    txtStockNumber->setToolTip(txtStockNumber->text());
}
