// The sections dialog's text boxes: the name box, in which only the line layout of the shown
// name can change (and is learnt), the note box, which stores the note of the marked row when
// it loses the focus, and the notes box.

#include "ui/specification/frmSect.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "specification/SpecLineWriters.h"
#include "ui/specification/SectRules.h"
#include "ui/specification/frmSpec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace sr = velto::sect;
namespace Doku = velto::Doku;
namespace Komt = velto::Komt;
using velto::ctx;

namespace {

using rt::kCrLf;

// The box's text with CR LF breaks and its cursor counted in that text.
QString sectBoxText(const QPlainTextEdit* box)
{
    return box->toPlainText().replace(u'\n', kCrLf);
}

int sectBoxCursor(const QPlainTextEdit* box)
{
    const int pos = box->textCursor().position();
    return pos + int(box->toPlainText().left(pos).count(u'\n'));
}

// Sets the CR LF text and puts the cursor at a place counted in it.
void sectSetBox(QPlainTextEdit* box, const QString& text, int cursor)
{
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n"));
    if (box->toPlainText() != plain) box->setPlainText(plain);
    const int crlfs = int(text.left(std::max(0, cursor)).count(kCrLf));
    QTextCursor c = box->textCursor();
    c.setPosition(std::clamp(cursor - crlfs, 0, int(plain.size())));
    box->setTextCursor(c);
}

} // namespace

void frmSect::refillSpecKeepingSelection()
{
    frmSpec* spec = specWindow();
    if (!spec) return;
    bool sort = true, move = false, fillOccu = false;
    QString select;
    if (spec->lvOccu && spec->lvOccu->selectedItem() && spec->lvOccu->columnHeaderCount() > 2)
        select = spec->lvOccu->selectedItem()->subItem(2);
    std::int32_t lastIndex = 0;
    spec->FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
}

void frmSect::TextBoxKeyUp(QPlainTextEdit* box, const QString& reference, int keyCode, int shift,
                           const QString& extra)
{
    (void)shift;
    (void)extra;
    if (!box) return;
    const sr::NameKeyResult r =
        sr::NameKeyUp(reference, sectBoxText(box), sectBoxCursor(box), keyCode);
    if (r.kind == sr::NameKeyResult::Nothing) return;
    if (r.kind == sr::NameKeyResult::Learn) {
        if (ctx().DesiDocDB) ctx().DesiDocDB->MaskToDB(r.text, QStringLiteral("SP"));
        refillSpecKeepingSelection();
    }
    sectSetBox(box, r.text, r.cursor);
}

void frmSect::txtNaim_KeyUp(int keyCode, int shift)
{
    const int index = lstNaim->listIndex();
    if (index < 0) return;
    const int r = lstNaim->itemData(index);
    QString stored;
    if (section() == sr::kDokuSection) {
        if (r < 0 || r >= ctx().DocTypesTable.size()) return;
        stored = ctx().DocTypesTable.at(r).value(Doku::NaimCrLf);
    } else if (section() == sr::kKomtSection) {
        if (r < 0 || r >= arrKomt.count()) return;
        stored = arrKomt.at(Komt::Naim, r);
    } else {
        return;
    }
    TextBoxKeyUp(qobject_cast<QPlainTextEdit*>(txtNaim->editor()), stored, keyCode, shift,
                 QString());
}

void frmSect::txtPrim_LostFocus()
{
    const int index = lstNaim->listIndex();
    if (index < 0 || !lstNaim->checked(index)) return;
    const int r = lstNaim->itemData(index);
    const QString execution = VarByVarNode();
    QString note = txtPrim->Text();
    velto::CollapseBlanks(note);
    const QString line = velto::OneLineText(note);
    QString format;
    if (section() == sr::kDokuSection) {
        if (r < 0 || r >= ctx().DocTypesTable.size()) return;
        // The kind's row of the execution, found as the item is shown: by its order number.
        const QString numb = ctx().DocTypesTable.at(r).value(Doku::Numb);
        int j = -1;
        for (int i = 0; i < arrDoku.count() && j < 0; ++i)
            if (arrDoku.at(Doku::Numb, i) == numb && arrDoku.at(Doku::Execution, i) == execution)
                j = i;
        if (j < 0) return;
        arrDoku.at(Doku::Note, j) = line;
        format = arrDoku.at(Doku::Format, j);
    } else if (section() == sr::kKomtSection) {
        if (r < 0 || r >= arrKomt.count()) return;
        arrKomt.at(Komt::Note, r) = line;
    } else {
        return;
    }
    if (!line.isEmpty()) {
        note = velto::CleanLineBreaks(note, kCrLf);
        if (ctx().DesiDocDB)
            ctx().DesiDocDB->MaskToDB(sr::NoteLearnText(format, note),
                                      sr::NoteLearnColumn(txtVarSp->text()));
    }
    txtPrim->setText(note);
    if (frmSpec* spec = specWindow()) {
        spec->arrDoku(arrDoku);
        spec->arrKomt(arrKomt);
        spec->arrNote(arrNote);
    }
    refillSpecKeepingSelection();
}

void frmSect::txtNote_Change()
{
    const QString text = txtNote->Text();
    const QString picture = sr::NotePicture(text);
    if (wid::TreeNode* node = tvSect->node(sr::kNoteSection)) node->setImageKey(picture);
    if (frmSpec* spec = specWindow())
        if (spec->cmdNote) ilSect->applyTo(spec->cmdNote, picture);
    arrNote = sr::NotesOfText(text);
    lblNote->setText(velto::NoteHeading(arrNote));
}
