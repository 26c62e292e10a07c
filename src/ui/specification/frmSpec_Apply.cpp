// Applying the record editor: the edited name, note and reference designation stored into the
// record and the other instances of its component, the database catalogues and learnt line
// breaks brought up to date in one batch, the specification rebuilt. Also the name choice box,
// the name-into-Part-Number switch and the commands that move Part Number, Description or the
// file name into the name box. The decisions are the plain functions of SpecEditorRules.h.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "ui/specification/SpecEditorRules.h"
#include "ui/specification/SpecWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <optional>

using velto::ctx;

namespace {

using rt::kCrLf;

} // namespace

void frmSpec::cmdApply_Click(int index)
{
    auto& c = ctx();
    // The record of the selected row; nothing to apply without one.
    if (mbEditData || lvOccu->itemCount() == 0) return;
    wid::ListItem* item = lvOccu->selectedItem();
    if (!item) return;
    const int record = item->toolTipText().toInt();
    if (record < 1 || record >= int(c.OccuArray.size())) return;
    // A blank name is refused and nothing is stored.
    const QString nameBox = velto::BoxTextCrLf(txtNaim);
    const QString noteBox = velto::BoxTextCrLf(txtPrim);
    if (velto::SpecIsBlankText(nameBox)) {
        velto::AppMsgBox(QStringLiteral("Наименование не может отсутствовать.\r\nПожалуйста, "
                                        "введите наименование"),
                         wid::mb::Information);
        txtNaim->clear();
        txtNaim->setFocus();
        return;
    }
    // The texts cleaned and split into designation and name part for the database.
    if (velto::SpecIsBlankText(noteBox)) txtPrim->clear();
    const bool recognition = c.settings->ObozRecognition;
    const QString chosen = optSbor->isChecked()   ? QStringLiteral("2")
                           : optDeta->isChecked() ? QStringLiteral("3")
                                                  : QString();
    const velto::SpecApplyTexts texts =
        velto::SpecApplyTextsOf(nameBox, noteBox, recognition, chosen);
    // The record's section: a new name keeps it unless the name places the record for certain
    // or, without recognition, the user chose an assembly unit or a part.
    const std::shared_ptr<clsOccu> edited = c.OccuArray[size_t(record)];
    const QString oldSection = edited->Sect();
    QString section = EditedSection(texts.designation.isEmpty()
                                        ? texts.namePart
                                        : texts.designation + QLatin1Char(' ') + texts.namePart,
                                    oldSection);
    if (!recognition && !chosen.isEmpty()) section = chosen;

    // One connection for the batch; without the database nothing is written and the breaks
    // are reported as not stored.
    {
        clsDesiDocDB* db = c.DesiDocDB.get();
        std::optional<clsDesiDocDB::ConnBracket> bracket;
        if (db) bracket.emplace(*db);
        const bool connected = db && *bracket;
        if (!db || db->MaskToDB(texts.namePartLines, QStringLiteral("SP")) != 1)
            velto::ProgramMsgBox(
                QStringLiteral("Распределение наименованя по строкам не сохранено"));
        if (texts.noteLines.contains(kCrLf)) {
            const QString column = !fgSpec[0]->isHidden()   ? QStringLiteral("SP_PRMA")
                                   : !fgSpec[1]->isHidden() ? QStringLiteral("SP_PRMB")
                                                            : QString();
            if (column.isEmpty() || !db || db->MaskToDB(texts.noteLines, column) != 1)
                velto::ProgramMsgBox(
                    QStringLiteral("Распределение примечания по строкам не сохранено"));
        }
        if (connected) {
            const TextTable row = {{texts.designation, texts.namePart}};
            // A product's name goes into the catalogue of the section the record stays in, so
            // that the next load finds it there.
            auto reload = [&](const char* table, const char* field, TextTable& list, bool stan) {
                db->StanPrchMateFromDB(QLatin1String(table), QLatin1String(field),
                                       QStringLiteral("SP"), list, c.SelectedStandardPrefixes,
                                       stan);
            };
            if (texts.section == QLatin1String("2")) {
                db->DocsToDB(row, QString(), QString());
                db->ExtractObozNaimFromDocus(arrSborDB, QStringLiteral("Сборочные единицы"));
            } else if (texts.section == QLatin1String("3")) {
                db->DocsToDB(row, QString(), QString());
                db->ExtractObozNaimFromDocus(arrDetaDB, QStringLiteral("Детали"));
            } else if (section == QLatin1String("6")) {
                db->PrchMateToDB({}, {texts.namePart});
                reload("MATES", "MATE", arrMateDB, false);
            } else if (section == QLatin1String("5")) {
                db->PrchMateToDB({texts.namePart}, {});
                reload("PRCHS", "PRCH", arrPrchDB, false);
                reload("PRCHS", "PRCH", arrStanDB, true);
            } else if (section == QLatin1String("4") &&
                       SectByNaim(texts.namePart) == QLatin1String("4")) {
                db->PrchMateToDB({texts.namePart}, {});
                reload("PRCHS", "PRCH", arrStanDB, true);
            }
        }
    }

    // The new line into the record and, by the scope chosen, into the records that share its name
    // or its blank; blanks and substitutes follow.
    velto::SpecApplyEdit edit;
    edit.index = record;
    edit.scope = index;
    edit.ticked = item->checked();
    edit.texts = texts;
    edit.recognition = recognition;
    edit.naimToPartNumber = c.execOptions->NaimToPartNumber;
    edit.projectFolder = mDirPj;
    edit.section = section;
    edited->RefDes = txtRefDes->text().trimmed();
    QString key = velto::SpecApplyToRecords(c.OccuArray, edit);
    markSpecChanged();
    // The grid and the list refilled with the edited record selected again; the state panel
    // says where the record went and what the specification shows for it when that is not
    // what the editor shows.
    bool sort = true, move = false, fill = true;
    std::int32_t last = 0;
    FillingSpecAndOccu(sort, key, move, fill, last);
    const velto::SpecApplyButtons keys{cmdApply[0]->isEnabled(), cmdApply[1]->isEnabled(),
                                       cmdApply[2]->isEnabled()};
    const QString told = velto::SpecApplyStatusText(c.OccuArray, *edited, oldSection, keys);
    if (!told.isEmpty()) sbOccu->panel(QStringLiteral("state"))->setText(told);
}

QString frmSpec::ZagotForOboz(const QString& sOboz, QString& sList, QString& sWithOutZagotForOboz)
{
    return velto::SpecZagotForOboz(sOboz, sList, sWithOutZagotForOboz);
}

// ---- Name choice box ------------------------------------------------------------------------

void frmSpec::imcNaim_Click(int index)
{
    if (index < 1 || index > imcNaim->entryCount()) return;
    velto::SetBoxTextCrLf(txtNaim, imcNaim->entryText(index));
}

void frmSpec::imcNaim_DropDown()
{
    velto::ComboDropWidthFit(this, imcNaim, Timer1, 0);
}

// ---- Name into Part Number ------------------------------------------------------------------

void frmSpec::chkNaimToPnum_Click()
{
    if (mbLoad) return;
    auto& c = ctx();
    const bool on = chkNaimToPnum->isChecked();
    c.execOptions->NaimToPartNumber = on;
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"),
                           QStringLiteral("NaimToPartNumber"),
                           on ? QStringLiteral("1") : QStringLiteral("0"));
    wid::ListItem* item = lvOccu->selectedItem();
    if (!on || !item) return;
    const int answer = velto::AppMsgBox(QStringLiteral("Обновить все Part Number наименованием?\r\n"
                                                       "Да\t- обновить у всех компонентов\r\n"
                                                       "Нет\t- обновить у текущего компонента\r\n"
                                                       "Отмена\t- не обновлять"),
                                        wid::mb::YesNoCancel | wid::mb::Question);
    if (answer == wid::mb::ResYes || answer == wid::mb::ResNo) {
        NaimsToPartsNumbers(answer == wid::mb::ResYes ? -1 : item->toolTipText().toInt());
        lvOccu_ItemClick(item);
    } else {
        // Unticking runs this click again, which stores "0".
        chkNaimToPnum->setChecked(false);
    }
}

void frmSpec::NaimsToPartsNumbers(int i)
{
    velto::SpecNaimsToPartNumbers(ctx().OccuArray, i, mDirPj);
}

// ---- Part Number, Description or file name into the name box --------------------------------

void frmSpec::cmdAttrToNaim_Click()
{
    const QString what = ctx().settings->AttrToNaim;
    if (what == QLatin1String("0"))
        MoveToNaim(txtPartNumber, nullptr);
    else if (what == QLatin1String("1"))
        MoveToNaim(txtPartNumber, txtDescription);
    else if (what == QLatin1String("2"))
        MoveToNaim(nullptr, txtDescription);
}

void frmSpec::cmdFileToNaim_Click()
{
    velto::SetBold(txtFileName, false);
    txtFileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MoveToNaim(txtFileName, nullptr);
    txtFileName->setAlignment(Qt::AlignCenter);
}

void frmSpec::MoveToNaim(QLineEdit* txtSource1, QLineEdit* txtSource2)
{
    const QString s1 = txtSource1 ? txtSource1->text() : QString();
    const QString s2 = txtSource2 ? txtSource2->text() : QString();
    if (!s1.isEmpty() || !s2.isEmpty()) txtNaim->clear();
    // The texts leave their boxes from the left, and come back from the right.
    auto takeOut = [](QLineEdit* box, const QString& s) {
        if (!box) return;
        for (int k = 1; k <= int(s.size()) + 1; ++k) {
            velto::Wait(velto::SpecMoveWait(k));
            box->setText(s.mid(k - 1));
            box->repaint();
        }
    };
    auto putBack = [](QLineEdit* box, const QString& s) {
        if (!box) return;
        for (int k = int(s.size()); k >= 1; --k) {
            velto::Wait(velto::SpecMoveWait(k));
            box->setText(s.mid(k - 1));
            box->repaint();
        }
        box->setText(s);
    };
    takeOut(txtSource1, s1);
    takeOut(txtSource2, s2);
    velto::Wait(250);
    const bool fromFile = txtSource1 && txtSource1->objectName() == QLatin1String("txtFileName");
    const QString t = velto::SpecMovedName(s1, fromFile, s2);
    if (txtSource1) txtSource1->clear();
    // The name drops into the box from three lines above.
    for (int lines = 3; lines >= 0; --lines) {
        velto::SetBoxTextCrLf(txtNaim, kCrLf.repeated(lines) + t);
        QCoreApplication::processEvents();
        velto::Wait(100);
    }
    QCoreApplication::processEvents();
    velto::Wait(250);
    if (!s2.isEmpty()) putBack(txtSource2, s2);
    if (!s1.isEmpty()) putBack(txtSource1, s1);
    if (txtSource1) {
        txtSource1->setText(s1);
        velto::SetForeColour(txtSource1, QApplication::palette().color(QPalette::ButtonText));
        velto::SetBold(txtSource1, false);
    }
}
