// The sections dialog's text boxes on a database: name breaks learnt from the name box, the
// note box storing the note of the marked row, the notes box and its pictures.

#include "SectSupport.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/frmSect.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;
namespace Doku = velto::Doku;

// The window on a fresh database with one kind «ВП» and the assembly's records; the dialog
// opened on the documents with the kind's document of the given format.
struct TextWorld : SpecWorld {
    frmSpec* spec = nullptr;
    frmSect* d = nullptr;
    std::shared_ptr<clsDesiDocDB> db;

    TextWorld()
    {
        spec = &open();
        const QString file = path(u("BAZA.db"));
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        db = std::make_shared<clsDesiDocDB>(file);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
        QStringList kind(Doku::Count);
        kind[Doku::TdocId] = u("7");
        kind[Doku::DocCode] = u("ВП");
        kind[Doku::NaimLine] = u("Ведомость покупных изделий");
        kind[Doku::NaimCrLf] = u("Ведомость покупных изделий");
        kind[Doku::Format] = u("A4");
        kind[Doku::Group] = u("3");
        kind[Doku::Numb] = u("050");
        kind[Doku::Weight] = u("3,050");
        ctx().DocTypesTable = {kind};
        velto::TheExecutions().at(velto::ExecBaseOboz, 0) = u("АБВГ.301100.000");
        sect_test::AddGridRecords();
    }
    ~TextWorld() { ctx().DesiDocDB.reset(); }
    frmSect& openOn(const char* format, const char* section = "Документация")
    {
        velto::DokuArray docs;
        if (format) {
            for (int f = 0; f < Doku::Count; ++f)
                docs.at(f, 0) = ctx().DocTypesTable.at(0).at(f);
            docs.at(Doku::Base, 0) = u("АБВГ.301100.000");
            docs.at(Doku::Suffix, 0) = u("00");
            docs.at(Doku::Format, 0) = u(format);
        }
        spec->arrDoku(docs);
        d = &sect_test::OpenDialog(u(section));
        return *d;
    }
    QPlainTextEdit* editor(wid::TextBox* box) const
    {
        return qobject_cast<QPlainTextEdit*>(box->editor());
    }
    // The box holds the text (Qt breaks) with the cursor after `before` characters, as the
    // key left it; then the key is released.
    void keyUp(wid::TextBox* box, const QString& plain, int before, Qt::Key key)
    {
        QPlainTextEdit* e = editor(box);
        e->setPlainText(plain);
        QTextCursor c = e->textCursor();
        c.setPosition(before);
        e->setTextCursor(c);
        QTest::keyRelease(e, key);
    }
    int cursor(wid::TextBox* box) const { return editor(box)->textCursor().position(); }
};

} // namespace

TEST(SectTexts, EnterAtABlankSplitsTheNameAndLearnsItsBreak)
{
    TextWorld w;
    frmSect& d = w.openOn(nullptr);
    ASSERT_EQ(d.txtNaim->Text(), u("Ведомость покупных изделий"));
    // Enter inside a word: the stored name, the cursor two back (one Qt character here).
    w.keyUp(d.txtNaim, u("Ведо\nмость покупных изделий"), 5, Qt::Key_Return);
    EXPECT_EQ(d.txtNaim->Text(), u("Ведомость покупных изделий"));
    EXPECT_EQ(w.cursor(d.txtNaim), 4);
    EXPECT_EQ(w.db->StringWithBreak2(u("Ведомость покупных изделий"), u("SP")),
              u("Ведомость покупных изделий"));
    // A typed letter: the stored name.
    w.keyUp(d.txtNaim, u("Ведомостьх покупных изделий"), 10, Qt::Key_X);
    EXPECT_EQ(d.txtNaim->Text(), u("Ведомость покупных изделий"));
    // Enter at the blank: the blank goes, the break stays and is learnt.
    w.keyUp(d.txtNaim, u("Ведомость \nпокупных изделий"), 11, Qt::Key_Return);
    EXPECT_EQ(d.txtNaim->Text(), u("Ведомость\r\nпокупных изделий"));
    EXPECT_EQ(w.cursor(d.txtNaim), 10);
    EXPECT_EQ(w.db->StringWithBreak2(u("Ведомость покупных изделий"), u("SP")),
              u("Ведомость\r\nпокупных изделий"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
}

TEST(SectTexts, TheNoteOfAMarkedDocumentIsStoredAndItsBreaksLearntWithTheFormat)
{
    TextWorld w;
    frmSect& d = w.openOn("A4, A3");
    ASSERT_TRUE(d.lstNaim->checked(0));
    EXPECT_EQ(d.txtVarSp->text(), u("А"));
    d.txtPrim->setText(u("Допускается  \r\nзамена"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d.txtPrim->editor(), &out);
    EXPECT_EQ(w.spec->arrDoku().at(Doku::Note, 0), u("Допускается замена"));
    EXPECT_EQ(d.txtPrim->Text(), u("Допускается\r\nзамена"));
    EXPECT_EQ(w.db->StringWithBreak2(u("*) A4, A3 Допускается замена"), u("SP_PRMA")),
              u("*) A4, A3\r\nДопускается\r\nзамена"));
    EXPECT_EQ(w.db->StringWithBreak2(u("*) A4, A3 Допускается замена"), u("SP_PRMB")),
              u("*) A4, A3 Допускается замена"));
}

TEST(SectTexts, TheNoteOfAnUnmarkedItemIsNotStored)
{
    TextWorld w;
    frmSect& d = w.openOn(nullptr);
    ASSERT_FALSE(d.lstNaim->checked(0));
    d.txtPrim->setText(u("Допускается замена"));
    d.txtPrim_LostFocus();
    EXPECT_TRUE(w.spec->arrDoku().at(Doku::Note, 0).isEmpty());
    EXPECT_TRUE(d.arrDoku.at(Doku::DocCode, 0).isEmpty());
}

TEST(SectTexts, TheNotesBoxGivesTheNotesTheirHeadingAndPictures)
{
    TextWorld w;
    frmSect& d = w.openOn(nullptr, "Примечание");
    d.txtNote->setText(u("1 Размеры для справок\r\n2 Покрытие"));
    EXPECT_EQ(d.arrNote.lines(), (QStringList{u("1 Размеры для справок"), u("2 Покрытие")}));
    EXPECT_EQ(d.lblNote->text(), u("&Примечания."));
    EXPECT_EQ(d.tvSect->node(u("Примечание"))->imageKey(), u("note"));
    d.txtNote->setText(u("Размеры для справок"));
    EXPECT_EQ(d.lblNote->text(), u("&Примечание — "));
    d.txtNote->setText(QString());
    EXPECT_EQ(d.arrNote.lines(), QStringList{QString()});
    EXPECT_EQ(d.tvSect->node(u("Примечание"))->imageKey(), u("nonote"));
    EXPECT_EQ(w.spec->cmdNote->icon().pixmap(16, 16).toImage(),
              d.ilSect->picture(u("nonote")).toImage());
}
