// The title-block editor on a copy of the demo drawing as its users meet it: mouse and keys on
// the real window offscreen, the title page round trip and what the database keeps.

#include "TitleEditorWorld.h"

#include "platform/widgets/TriStateCheck.h"
#include "support/ModalWatch.h"
#include "support/QtText.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitlePage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

const char* const kDrawing = "АБВГ.301100.000 СБ Привод.idw";

// The editor shown on the demo assembly drawing with the demo database.
struct DemoEditor {
    TitleEditorWorld t;
    frmTitle1* f = nullptr;

    DemoEditor()
    {
        t.withDatabase();
        t.start({t.demo(kDrawing)});
        f = &t.show();
        QApplication::setActiveWindow(f);
    }
    wid::TextBox* box(const char* name) const { return f->textBox(QString::fromLatin1(name)); }
    QString text(const char* name) const { return box(name)->Text(); }
    // The point of a field's editor in the window, where the mouse meets it.
    QPoint at(const char* name) const
    {
        QWidget* editor = box(name)->editor();
        return f->windowHandle()->mapFromGlobal(editor->mapToGlobal(editor->rect().center()));
    }
    // Two clicks as the system gives them: press, release, press taken for a double click,
    // release.
    void doubleClick(const char* name) const
    {
        QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {}, at(name));
        QApplication::processEvents();
    }
    void click(const char* name) const
    {
        QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, at(name));
        QApplication::processEvents();
    }
    std::shared_ptr<cadm::Document> drawing() const
    {
        return ctx().Velto->AipApp()->ItemByName(t.demo(kDrawing));
    }
    QVariant docus(const char* column) const
    {
        dbc::Connection db(t.base);
        return db.scalar(QStringLiteral("SELECT %1 FROM DOCUS WHERE OBOZ = ?1").arg(u(column)),
                         {u("АБВГ.301100.000 СБ")});
    }
};

// Keys typed as the keyboard gives them, to whichever control has the focus (none: lost).
void typeKeys(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "no control takes the key";
        QTest::sendKeyEvent(QTest::Press, to, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, to, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QStringList listEntries(const QComboBox* list)
{
    QStringList e;
    for (int i = 0; i < list->count(); ++i)
        e << list->itemText(i);
    return e;
}

} // namespace

// A double click on the designation opens the registered designations and leaves them open;
// only a choice changes the fields, and the designation keeps its document code.
TEST(TitleAsUsed, ADoubleClickOnTheDesignationOpensItsListAndOnlyAChoiceChangesTheFields)
{
    DemoEditor e;
    QComboBox* list = e.f->floatList();
    ASSERT_EQ(e.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    const QString naim = e.text("txtNaim");
    e.doubleClick("txtOboz");
    ASSERT_EQ(e.f->floatField(), u("txtOboz")) << "the list stays open";
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->currentText(), u("АБВГ.301100.000 СБ"));
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(e.box("txtOboz")->editor())->hasSelectedText())
        << "the double click selects no word under the list";
    // Enter on the unchanged text changes nothing.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(e.text("txtNaim"), naim);
    EXPECT_EQ(e.text("txtTdoc"), u("Сборочный чертеж"));
    EXPECT_EQ(e.box("txtOboz")->BackColor(), TitleFieldWhite);

    // Left for another field: nothing changes either.
    e.doubleClick("txtOboz");
    ASSERT_EQ(e.f->floatField(), u("txtOboz"));
    e.box("txtPags")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(e.text("txtNaim"), naim);

    // An entry clicked: its designation and its name.
    e.doubleClick("txtOboz");
    const QStringList entry = list->itemText(1).split(u("   "));
    ASSERT_EQ(entry.size(), 2) << listEntries(list).join('|').toStdString();
    list->setCurrentIndex(1);
    Q_EMIT list->activated(1);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(e.text("txtOboz"), entry.at(0));
    EXPECT_EQ(SingleLine(e.text("txtNaim")), entry.at(1));
}

// The approval designation of the title page reaches the record, the database and the drawing
// on the first "Ввод"; the editor opened again holds it unchanged, as read.
TEST(TitleAsUsed, TheTitlePagesApprovalGoesToTheDrawingAndTheDatabaseAndReadsBackUnchanged)
{
    DemoEditor e;
    e.f->check(u("chkTitPage"))->click();
    ModalWatch page(u("frmTitlePage"), [](Form& d) {
        auto& dialog = static_cast<frmTitlePage&>(d);
        dialog.check(u("chkApprByLU"))->click();
        dialog.btnInput_Click();
    });
    e.f->cmdTitPage_Click();
    ASSERT_EQ(page.seen(), 1);
    const QString lu = u("АБВГ.301100.000 СБ-ЛУ");
    EXPECT_EQ(ctx().AttDoc->ObozLU(), lu);
    e.t.w.messages.clear();
    e.f->cmdInput_Click();
    EXPECT_TRUE(e.f->InputWent()) << e.t.w.messages.texts().join('|').toStdString();
    EXPECT_EQ(ctx().AttDoc->ObozLU(), lu);
    EXPECT_EQ(e.docus("OBOZ_LU").toString(), lu);
    EXPECT_EQ(e.docus("TIT_YES").toString(), u("Да"));
    EXPECT_EQ(ctx().Velto->LU_Read(e.drawing()->sheets.front()), lu);

    // Closed and opened again: the title page's approval as the drawing holds it, unchanged;
    // with a title page the approval sheet's own field stays empty.
    e.t.form.reset();
    frmTitle1& again = e.t.show();
    EXPECT_EQ(again.check(u("chkTitPage"))->Value(), 1);
    EXPECT_EQ(again.check(u("chkLU"))->Value(), 0);
    EXPECT_EQ(again.textBox(u("txtObozLU"))->Text(), QString());
    EXPECT_EQ(ctx().AttDoc->ObozLU(), lu);
    EXPECT_FALSE(ctx().AttDoc->ObozLUModified());
}

// A title page given once stays over reopenings and later inputs: the switch shows it, its
// dialog shows what was stored, and the document's row keeps it (the drawing with a title block
// was read from its title block alone, so the editor opened with the switch off and the next
// "Ввод" emptied the title page's columns).
TEST(TitleAsUsed, ATitlePageStaysOverAReopeningAndASecondInput)
{
    DemoEditor e;
    const QString lu = u("АБВГ.301100.000 СБ-ЛУ");
    e.f->check(u("chkTitPage"))->click();
    {
        ModalWatch give(u("frmTitlePage"), [](Form& d) {
            auto& dialog = static_cast<frmTitlePage&>(d);
            dialog.textBox(u("txtDepa"))->setText(u("Минпромторг России"));
            dialog.textBox(u("txtYear"))->setText(u("2026"));
            dialog.textBox(u("txtPostf"), 1)->setText(u("А. Б. Петров"));
            dialog.check(u("chkApprByLU"))->click();
            dialog.btnInput_Click();
        });
        e.f->cmdTitPage_Click();
        ASSERT_EQ(give.seen(), 1);
    }
    e.f->cmdInput_Click();
    ASSERT_TRUE(e.f->InputWent());
    const auto stored = [&e] {
        QStringList row;
        for (const char* column : {"TIT_YES", "TIT_DEPA", "TIT_YEAR", "TIT_POSTF1", "OBOZ_LU"})
            row << e.docus(column).toString();
        return row.join(u'|');
    };
    const QString given = u("Да|Минпромторг России|2026|А. Б. Петров|") + lu;
    ASSERT_EQ(stored(), given);

    for (int input = 2; input <= 3; ++input) {
        e.t.form.reset();
        frmTitle1& again = e.t.show();
        EXPECT_EQ(again.check(u("chkTitPage"))->Value(), 1) << input;
        EXPECT_FALSE(again.controls().widget(u("cmdTitPage"))->isHidden()) << input;
        // The approval is the title page's: the approval sheet's own field is not used.
        EXPECT_EQ(again.check(u("chkLU"))->Value(), 0) << input;
        EXPECT_EQ(again.textBox(u("txtObozLU"))->Text(), QString()) << input;
        again.cmdInput_Click();
        ASSERT_TRUE(again.InputWent()) << input;
        EXPECT_EQ(stored(), given) << input;
        EXPECT_EQ(ctx().Velto->LU_Read(e.drawing()->sheets.front()), lu) << input;
    }

    QStringList shown;
    ModalWatch look(u("frmTitlePage"), [&shown](Form& d) {
        auto& dialog = static_cast<frmTitlePage&>(d);
        shown << dialog.textBox(u("txtDepa"))->Text() << dialog.textBox(u("txtYear"))->Text()
              << dialog.textBox(u("txtPostf"), 1)->Text()
              << QString::number(dialog.check(u("chkApprByLU"))->Value())
              << dialog.textBox(u("txtObozLU"))->Text();
        dialog.btnExit_Click();
    });
    e.t.form->cmdTitPage_Click();
    ASSERT_EQ(look.seen(), 1);
    EXPECT_EQ(shown.join(u'|'), u("Минпромторг России|2026|А. Б. Петров|1|") + lu);
}

// A drawing that carries an approval sheet opens with its approval designation white; "Ввод"
// of a changed one leaves it white as written.
TEST(TitleAsUsed, AnApprovalSheetReadFromTheDrawingIsUnchanged)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo(kDrawing)});
    const QString lu = u("АБВГ.301100.000 СБ-ЛУ");
    auto drawing = ctx().Velto->AipApp()->ItemByName(t.demo(kDrawing));
    ctx().Velto->LU_Insert(drawing->sheets.front(), lu);
    frmTitle1& f = t.show();
    wid::TextBox* obozLU = f.textBox(u("txtObozLU"));
    EXPECT_EQ(f.check(u("chkLU"))->Value(), 1);
    EXPECT_EQ(obozLU->Text(), lu);
    EXPECT_FALSE(ctx().AttDoc->ObozLUModified());
    EXPECT_EQ(obozLU->BackColor(), TitleFieldWhite);

    obozLU->setText(u("АБВГ.301100.000 СБ-ЛУ1"));
    EXPECT_EQ(obozLU->BackColor(), TitleFieldChanged);
    f.cmdInput_Click();
    EXPECT_TRUE(f.InputWent());
    EXPECT_EQ(ctx().Velto->LU_Read(drawing->sheets.front()), u("АБВГ.301100.000 СБ-ЛУ1"));
    EXPECT_EQ(obozLU->BackColor(), TitleFieldWhite);
}

// The name and the organisation go into the document's row as the drawing shows them, with
// no line break of the title block's layout before them.
TEST(TitleAsUsed, TheNameAndTheOrganisationAreStoredAsTheDrawingShowsThem)
{
    DemoEditor e;
    EXPECT_EQ(e.box("txtFirm")->BackColor(), TitleFieldWhite) << "read line by line, unchanged";
    for (int store = 0; store < 2; ++store) { // the row inserted, then updated
        e.f->cmdInput_Click();
        ASSERT_TRUE(e.f->InputWent()) << store;
        EXPECT_EQ(e.docus("NAIM").toString(), u("Привод")) << store;
        EXPECT_EQ(e.docus("FIRM").toString(), u("ООО «Приводмаш»")) << store;
    }
}

// A name or an organisation longer than a line of its box goes into the title block on the
// lines the box shows it on, each as wide as the box at most (it was squeezed onto one line of
// half the letters' width); the user's own line breaks stay, and a word longer than a line is
// not cut.
TEST(TitleAsUsed, ALongNameGoesIntoTheTitleBlockOnTheLinesTheEditorShows)
{
    DemoEditor e;
    const auto titleLines = [&e](int first) {
        for (const auto& sheet : e.drawing()->sheets)
            if (sheet->titleBlock && sheet->titleBlock->definitionName.endsWith(QLatin1Char('1')))
                return sheet->titleBlock->promptStrings.mid(first, 3);
        return QStringList();
    };
    const struct {
        const char* box;
        int firstLine; // of the field's three lines in the title block
        const char* column;
        bool storedOnOneLine; // else stored on the lines the drawing shows
        QString text;
    } fields[] = {
        {"txtNaim", 28, "NAIM", true, u("Привод ленточного конвейера с цилиндрическим редуктором")},
        {"txtFirm", 34, "FIRM", false, u("Общество с ограниченной ответственностью «Приводмаш»")},
    };
    for (const auto& f : fields) {
        auto* edit = qobject_cast<QPlainTextEdit*>(e.box(f.box)->editor());
        ASSERT_NE(edit, nullptr) << f.box;
        const QFontMetricsF metrics(edit->font());
        const qreal room = edit->viewport()->width() - 2 * edit->document()->documentMargin();
        ASSERT_GT(metrics.horizontalAdvance(f.text), room) << f.box << " wraps the text";
        e.box(f.box)->setText(f.text);
        e.f->cmdInput_Click();
        ASSERT_TRUE(e.f->InputWent()) << e.t.w.messages.texts().join('|').toStdString();
        QStringList lines = titleLines(f.firstLine);
        lines.removeAll(QString());
        ASSERT_GE(lines.size(), 2) << titleLines(f.firstLine).join('|').toStdString();
        EXPECT_EQ(lines.join(QLatin1Char(' ')), f.text);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
        EXPECT_EQ(e.docus(f.column).toString(),
                  f.storedOnOneLine ? f.text : lines.join(QStringLiteral("\r\n")))
            << f.column;
        EXPECT_EQ(e.box(f.box)->BackColor(), TitleFieldWhite) << f.box;
    }

    const QString word = u("Электромеханопреобразовательустановка");
    const auto* naim = qobject_cast<QPlainTextEdit*>(e.box("txtNaim")->editor());
    ASSERT_GT(QFontMetricsF(naim->font()).horizontalAdvance(word), naim->viewport()->width())
        << "the word is longer than a line";
    const struct {
        QString typed;
        QStringList lines;
    } kept[] = {
        {u("Привод\r\nленточный"), {u("Привод"), u("ленточный"), QString()}},
        {word, {QString(), word, QString()}},
    };
    for (const auto& c : kept) {
        e.box("txtNaim")->setText(c.typed);
        e.f->cmdInput_Click();
        ASSERT_TRUE(e.f->InputWent());
        EXPECT_EQ(titleLines(28), c.lines) << c.typed.toStdString();
    }
}

// The list laid over a field that holds a catalogue entry drops down by its arrow and by F4,
// with the field's entry selected; it stays over the field until a choice.
TEST(TitleAsUsed, TheListOverAFieldDropsDownWhateverTheFieldHolds)
{
    DemoEditor e;
    QComboBox* list = e.f->floatList();
    ASSERT_EQ(e.text("txtDesi"), u("Корнеев"));
    dbc::Connection(e.t.base).execute(u("INSERT INTO FAMIS (FAM1) VALUES ('Корнеев')"));
    QWidget* popup = list->view()->window();
    for (const bool byKey : {true, false}) {
        e.click("txtDesi");
        ASSERT_EQ(e.f->floatField(), u("txtDesi")) << byKey;
        ASSERT_TRUE(list->isVisible()) << byKey;
        if (byKey) {
            QTest::keyClick(list, Qt::Key_F4);
        } else {
            const QPoint arrow(list->width() - 4, list->height() / 2);
            QTest::mouseClick(list->windowHandle() ? list->windowHandle() : e.f->windowHandle(),
                              Qt::LeftButton, {},
                              e.f->windowHandle()->mapFromGlobal(list->mapToGlobal(arrow)));
        }
        QApplication::processEvents();
        EXPECT_TRUE(popup->isVisible()) << byKey;
        EXPECT_EQ(e.f->floatField(), u("txtDesi")) << byKey;
        EXPECT_EQ(list->itemText(list->currentIndex()), u("Корнеев")) << byKey;
        EXPECT_EQ(list->view()->currentIndex().row(), list->currentIndex()) << byKey;
        list->hidePopup();
        QApplication::processEvents();
        EXPECT_EQ(e.f->floatField(), u("txtDesi")) << byKey;
        QTest::keyRelease(list, Qt::Key_Escape);
        EXPECT_TRUE(list->isHidden());
        EXPECT_EQ(e.text("txtDesi"), u("Корнеев"));
    }
}

// A drawing without a title block takes its fields from its model's row of the database: what
// "Ввод" stored there comes back when the drawing is opened again. The row is kept under the
// model's name, as the reading looks it up (it was stored under the model's full path, which the
// reading never matched: the user's entries were lost over a reopening).
TEST(TitleAsUsed, ADrawingWithoutATitleBlockGetsBackWhatWasStoredForItsModel)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo("АБВГ.731112.001 Корпус.idw")});
    frmTitle1* f = &t.show();
    ASSERT_EQ(f->textBox(u("txtOboz"))->Text(), u("АБВГ.731112.001"));
    ASSERT_EQ(f->textBox(u("txtDesi"))->Text(), QString());
    f->textBox(u("txtDesi"))->setText(u("Петров"));
    f->textBox(u("txtChec"))->setText(u("Белова"));
    f->cmdInput_Click();
    ASSERT_TRUE(f->InputWent());
    {
        dbc::Connection db(t.base);
        EXPECT_EQ(db.scalar(u("SELECT FILEAI FROM DOCUS WHERE OBOZ = ?1"), {u("АБВГ.731112.001")})
                      .toString(),
                  u("АБВГ.731112.001 Корпус.ipt"));
    }

    for (int opening = 2; opening <= 3; ++opening) {
        t.form.reset();
        frmTitle1& again = t.show();
        EXPECT_EQ(again.textBox(u("txtDesi"))->Text(), u("Петров")) << opening;
        EXPECT_EQ(again.textBox(u("txtChec"))->Text(), u("Белова")) << opening;
        EXPECT_EQ(again.textBox(u("txtOboz"))->Text(), u("АБВГ.731112.001")) << opening;
        again.cmdInput_Click();
        ASSERT_TRUE(again.InputWent()) << opening;
    }
    dbc::Connection db(t.base);
    EXPECT_EQ(
        db.scalar(u("SELECT COUNT(*) FROM DOCUS WHERE OBOZ = ?1"), {u("АБВГ.731112.001")}).toInt(),
        1)
        << "one row, rewritten";
}

// The extra signature rows («Согласовано») are kept in the document's row alone, as the title
// page is: they come back over a reopening, unchanged, and a later "Ввод" keeps them (the reading
// did not take them, the editor opened with them empty and the next "Ввод" emptied the row's).
TEST(TitleAsUsed, TheExtraSignatureRowsStayOverAReopeningAndASecondInput)
{
    DemoEditor e;
    const std::pair<const char*, QString> given[] = {
        {"Job7", u("Гл. технолог")}, {"Fam7", u("Орлов")}, {"Dat7", u("01.12.26")},
        {"Job9", u("Гл. метролог")}, {"Fam9", u("Сомов")},
    };
    for (const auto& [field, text] : given)
        e.box((std::string("txt") + field).c_str())->setText(text);
    e.f->cmdInput_Click();
    ASSERT_TRUE(e.f->InputWent());
    for (int opening = 2; opening <= 3; ++opening) {
        e.t.form.reset();
        frmTitle1& again = e.t.show();
        for (const auto& [field, text] : given) {
            wid::TextBox* box = again.textBox(u("txt") + QString::fromLatin1(field));
            EXPECT_EQ(box->Text(), text) << field << " " << opening;
            EXPECT_EQ(box->BackColor(), 0xFFFFFFu) << field << " " << opening << ": as read";
        }
        again.cmdInput_Click();
        ASSERT_TRUE(again.InputWent()) << opening;
        for (const auto& [field, text] : given)
            EXPECT_EQ(e.docus(QByteArray(field).toUpper().constData()).toString(), text)
                << field << " " << opening;
    }
}

// One click on a field gives it the focus and its list while another field's list is open: what
// is typed next goes into it. (The click closed the first list only, whose closing handed the
// focus to "Ввод"; the second field's text was lost.)
TEST(TitleAsUsed, OneClickOnAFieldOpensItsListWhateverListWasOpen)
{
    DemoEditor e;
    QComboBox* list = e.f->floatList();
    const std::pair<const char*, const char*> moves[] = {
        {"txtTcon", "txtNcon"}, // a surname to a surname
        {"txtAddb", "txtDesi"}, // the extra row's job title to a surname
        {"txtNdoc", "txtAppr"}, // the change notice to a surname
        {"txtAppr", "txtAddb"}, // a surname to the job title
    };
    for (const auto& [from, to] : moves) {
        e.click(from);
        ASSERT_EQ(e.f->floatField(), QString::fromLatin1(from));
        typeKeys(u("XYZ"));
        e.click(to);
        EXPECT_EQ(e.text(from), u("XYZ")) << from;
        ASSERT_EQ(e.f->floatField(), QString::fromLatin1(to)) << from << " -> " << to;
        EXPECT_TRUE(list->isVisible()) << to;
        EXPECT_TRUE(list->hasFocus()) << to;
        typeKeys(u("Абв"));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(e.text(to), u("Абв")) << from << " -> " << to;
        EXPECT_TRUE(list->isHidden());
    }
}

// Tab from a signature surname goes to its date, Shift+Tab from the date back to the surname
// with its list; the surname typed is kept. (Tab went from the list over the surname to
// "Ввод".)
TEST(TitleAsUsed, TabFromASurnameGoesToItsDate)
{
    DemoEditor e;
    QComboBox* list = e.f->floatList();
    const std::pair<const char*, const char*> rows[] = {
        {"txtDesi", "txtDesd"}, {"txtChec", "txtChed"}, {"txtTcon", "txtTcod"},
        {"txtAddf", "txtAddd"}, {"txtNcon", "txtNcod"}, {"txtAppr", "txtAppd"},
    };
    for (const auto& [surname, date] : rows) {
        e.click(surname);
        ASSERT_EQ(e.f->floatField(), QString::fromLatin1(surname));
        typeKeys(u("Орлов"));
        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_TRUE(list->isHidden()) << surname;
        EXPECT_EQ(e.text(surname), u("Орлов")) << surname;
        EXPECT_EQ(QApplication::focusWidget(), e.box(date)->editor()) << surname;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(e.f->floatField(), QString::fromLatin1(surname)) << date;
        EXPECT_TRUE(list->hasFocus()) << date;
        QTest::keyRelease(list, Qt::Key_Escape);
    }
}
