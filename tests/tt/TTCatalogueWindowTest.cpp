// The requirements window's catalogue and composed list on a small catalogue: the group tree,
// the points a group lists, the search and the sorting, adding, numbering, deleting and
// moving composed points.

#include "TTTestWorld.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "support/QtText.h"
#include "support/TestSupport.h"
#include "tt/frmTT.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using velto::ctx;

// The window on a database holding ten groups and nine points.
struct TTCatalogueWorld : TTWorld {
    std::shared_ptr<clsDesiDocDB> db;
    QString file = dir.filePath(QStringLiteral("BAZA.db"));

    TTCatalogueWorld()
    {
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        dbc::Connection c(file);
        c.execute(QStringLiteral(
            "INSERT INTO TTS (TT_ID, GRP_NUMB, GRP_NAME) VALUES (30, '01', 'Материал'), "
            "(31, '01.1', 'Полуфабрикат'), (32, '02', 'Размеры'), (33, '02.1', 'Размеры с *'), "
            "(34, '02.2', 'Допуски'), (35, '05', 'Зазоры'), (36, '06', 'Качество'), "
            "(37, '07', 'Прочие'), (38, '10', 'Эксплуатация'), (39, '12', 'Пустая')"));
        c.execute(QStringLiteral(
            "INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (40, 'abab', '01.1'), "
            "(41, 'xab', '01.1'), (42, 'Вал' || char(13) || char(10) || 'Ось', '01'), "
            "(43, 'Допуск 1', '02.2'), (44, 'Размер 1', '02.1'), (45, 'Зазор ? мм', '05'), "
            "(46, 'Качество 1', '06'), (47, 'Зазор 0,5 мм', '07'), (48, 'Эксплуатация 1', '10')"));
        // Four of the forty template names; template 05 holds five points, 03 and 07 «xab».
        c.execute(
            QStringLiteral("INSERT INTO TTSTORS (STOR_NUMB, STOR_NAME) VALUES ('ST03', 'Валы'), "
                           "('ST05', 'Пять пунктов'), ('ST07', 'Оси'), ('ST12', 'Двенадцатая')"));
        c.execute(QStringLiteral(
            "UPDATE TTS SET ST05 = CASE TT_ID WHEN 46 THEN 1 WHEN 40 THEN 2 WHEN 42 THEN 3 "
            "WHEN 44 THEN 4 WHEN 48 THEN 5 END WHERE TT_ID IN (40, 42, 44, 46, 48)"));
        c.execute(QStringLiteral("UPDATE TTS SET ST03 = 1, ST07 = 2 WHERE TT_ID = 41"));
        c.execute(QStringLiteral("UPDATE TTS SET ST07 = 1 WHERE TT_ID = 43"));
        db = std::make_shared<clsDesiDocDB>(file);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
    }
    ~TTCatalogueWorld()
    {
        if (window && window->isLoaded()) window->Unload();
        ctx().DesiDocDB.reset();
    }
    QString scalarText(const QString& sql) const
    {
        return dbc::Connection(file).scalar(sql).toString();
    }
    wid::ListView* points() const { return control<wid::ListView>("lvPoints"); }
    wid::ListView* texts() const { return control<wid::ListView>("lvTextTT"); }
    QString label(const char* name, int index = -1) const
    {
        return control<QLabel>(QString::fromLatin1(name), index)->text();
    }
    void clickGroup(const QString& code)
    {
        auto* tree = control<wid::TreeView>("tvGroups");
        tree->clickNode(tree->node(QStringLiteral("_") + code));
    }
    QStringList shown() const
    {
        QStringList out;
        for (int i = 1; i <= points()->itemCount(); ++i)
            out << points()->item(i)->text();
        return out;
    }
    QStringList composed(int column = 2) const
    {
        QStringList out;
        for (int i = 1; i <= texts()->itemCount(); ++i)
            out << texts()->item(i)->subItem(column);
        return out;
    }
    // The catalogue point of that text added as a double click would.
    void add(const QString& text)
    {
        for (int i = 1; i <= points()->itemCount(); ++i)
            if (points()->item(i)->text() == text) {
                points()->clickItem(points()->item(i));
                Q_EMIT points()->itemDoubleClicked(points()->item(i), 0);
                return;
            }
        ADD_FAILURE() << "no catalogue row " << text.toStdString();
    }
    // Clicks a row of the composed list as the user would.
    void pick(int row) { texts()->clickItem(texts()->item(row)); }
    void send(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST(TTCatalogueWindow, TheGroupTreeTheLeafGroupsAndTheRootListingEveryPoint)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvGroups");
    wid::TreeNode* root = tree->node(QStringLiteral("_0"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(), QStringLiteral("Все"));
    EXPECT_EQ(root->imageKey(), QStringLiteral("tt"));
    EXPECT_TRUE(root->expanded());
    EXPECT_EQ(tree->node(QStringLiteral("_01.1"))->parentNode()->key(), QStringLiteral("_01"));
    EXPECT_EQ(tree->node(QStringLiteral("_01.1"))->imageKey(), QStringLiteral("mat_half"));
    EXPECT_EQ(tree->node(QStringLiteral("_10"))->parentNode(), root);
    EXPECT_EQ(tree->node(QStringLiteral("_12"))->imageKey(), QString());

    auto* combo = w.control<wid::ImageCombo>("icGroups");
    EXPECT_FALSE(combo->isEnabled());
    QStringList entries;
    for (int i = 1; i <= combo->entryCount(); ++i)
        entries << combo->entryText(i);
    EXPECT_EQ(entries,
              (QStringList{"Материал\\Полуфабрикат", "Размеры\\Размеры с *", "Размеры\\Допуски",
                           "Зазоры", "Качество", "Прочие", "Эксплуатация", "Пустая"}));
    EXPECT_EQ(combo->entryKey(1), QStringLiteral("_01.1"));
    EXPECT_EQ(combo->entryImageKey(2), QStringLiteral("dim_dim"));

    // The root lists every point, "10" among them; the first is selected and shown.
    EXPECT_EQ(f.catalogue().size(), 9);
    EXPECT_EQ(w.points()->itemCount(), 9);
    EXPECT_TRUE(w.shown().contains(QStringLiteral("Эксплуатация 1")));
    EXPECT_EQ(w.label("lblPointsCount"), QStringLiteral("1/9"));
    EXPECT_EQ(w.points()->selectedItem(), w.points()->item(1));
}

TEST(TTCatalogueWindow, AGroupListsItsSubtreeAndALeafWithoutPointsShowsTheEditingFrame)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* frame = w.control<QGroupBox>("fraDB", 1);
    auto* point = w.control<wid::TextBox>("txtPoint");

    w.clickGroup(QStringLiteral("01"));
    EXPECT_EQ(w.shown(), (QStringList{"abab", "xab", "Вал ¶ Ось"}));
    EXPECT_TRUE(frame->isVisible());
    // The tag points at the cache row, the icon and the code come from the group.
    wid::ListItem* shaft = w.points()->item(3);
    EXPECT_EQ(f.catalogue().at(shaft->tag().toInt()).value(0), QStringLiteral("42"));
    EXPECT_EQ(shaft->subItem(1), QStringLiteral("01"));
    EXPECT_EQ(shaft->iconKey(), QStringLiteral("mat"));
    // The first point (of leaf 01.1) chose its combo entry; a point of group 01, no leaf,
    // leaves the entry as it was.
    auto* combo = w.control<wid::ImageCombo>("icGroups");
    EXPECT_EQ(combo->selectedIndex(), 1);
    w.points()->clickItem(shaft);
    EXPECT_EQ(point->Text(), QStringLiteral("   Вал\r\nОсь"));
    EXPECT_EQ(combo->selectedIndex(), 1);

    w.clickGroup(QStringLiteral("12"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(w.points()->itemCount(), 0);
    EXPECT_EQ(w.label("lblPointsCount"), QStringLiteral("0/0"));
    EXPECT_EQ(point->Text(), QString());

    w.clickGroup(QStringLiteral("02"));
    EXPECT_EQ(w.shown(), (QStringList{"Допуск 1", "Размер 1"}));
    EXPECT_EQ(combo->selectedIndex(), 3);

    // Three rows picked with Ctrl, then a fourth clicked.
    w.clickGroup(QStringLiteral("0"));
    QTreeWidget* list = w.points();
    for (int i : {2, 3, 4, 5}) {
        const QRect r = list->visualItemRect(list->topLevelItem(i - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    }
    EXPECT_EQ(w.label("lblPointsCount"), QStringLiteral("5/9"));
    EXPECT_EQ(point->Text(), QStringLiteral("   ") + w.points()->item(5)->text());
}

TEST(TTCatalogueWindow, TheSearchStepsThroughEveryMatchAndLeavingItKeepsThePoint)
{
    TTCatalogueWorld w;
    w.open();
    w.clickGroup(QStringLiteral("01.1"));
    auto* find = w.control<QLineEdit>("txtFind");
    auto* point = w.control<wid::TextBox>("txtPoint");
    for (const char* typed : {"ab", "AB"}) {
        w.send(find, QEvent::FocusIn);
        EXPECT_EQ(find->text(), QString());
        EXPECT_EQ(w.label("lblFindCount"), QStringLiteral("0/0"));
        QTest::keyClicks(find, QString::fromLatin1(typed));
        EXPECT_EQ(w.label("lblFindCount"), QStringLiteral("1/3")) << typed;
        EXPECT_EQ(point->SelStart(), 3);
        EXPECT_EQ(point->SelLength(), 2);
        const char* steps[] = {"2/3", "3/3", "1/3"};
        const int rows[] = {1, 2, 1};
        const int starts[] = {5, 4, 3};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(find, Qt::Key_Return);
            EXPECT_EQ(w.label("lblFindCount"), QString::fromLatin1(steps[i])) << typed << i;
            EXPECT_EQ(w.points()->selectedItem(), w.points()->item(rows[i])) << typed << i;
            EXPECT_EQ(point->SelStart(), starts[i]) << typed << i;
        }
        w.send(find, QEvent::FocusOut);
        EXPECT_EQ(find->text(), QStringLiteral("Поиск"));
        EXPECT_EQ(find->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(w.label("lblFindCount"), QString());
        EXPECT_EQ(w.points()->selectedItem(), w.points()->item(1));
    }

    // A match behind a line break: the box counts the break as CR LF.
    w.clickGroup(QStringLiteral("01"));
    w.send(find, QEvent::FocusIn);
    find->setText(QStringLiteral("ось"));
    EXPECT_EQ(w.label("lblFindCount"), QStringLiteral("1/1"));
    EXPECT_EQ(point->Text().mid(point->SelStart(), point->SelLength()), QStringLiteral("Ось"));
    find->setText(QStringLiteral("осьq"));
    EXPECT_EQ(w.label("lblFindCount"), QStringLiteral("0/0"));
}

TEST(TTCatalogueWindow, TheColumnButtonsShareOneOrderThatEachPressFlips)
{
    TTCatalogueWorld w;
    w.open();
    w.clickGroup(QStringLiteral("01"));
    EXPECT_EQ(w.shown(), (QStringList{"abab", "xab", "Вал ¶ Ось"}));
    auto* text = w.control<QAbstractButton>("cmdColumn", 0);
    auto* code = w.control<QAbstractButton>("cmdColumn", 1);
    QTest::mousePress(text, Qt::LeftButton);
    EXPECT_EQ(w.shown(), (QStringList{"Вал ¶ Ось", "xab", "abab"}));
    EXPECT_FALSE(text->icon().isNull());
    QTest::mousePress(text, Qt::LeftButton);
    EXPECT_EQ(w.shown(), (QStringList{"abab", "xab", "Вал ¶ Ось"}));
    QTest::mousePress(code, Qt::LeftButton);
    EXPECT_EQ(w.shown(), (QStringList{"abab", "xab", "Вал ¶ Ось"}));
    EXPECT_EQ(w.points()->item(3)->subItem(1), QStringLiteral("01"));
    EXPECT_TRUE(text->icon().isNull());
    EXPECT_FALSE(code->icon().isNull());
    // Tags keep pointing at the cache.
    w.points()->clickItem(w.points()->item(3));
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(), QStringLiteral("   Вал\r\nОсь"));
}

TEST(TTCatalogueWindow, CataloguePointsEnterInGroupOrderAndAFilledInPointIsNotAddedTwice)
{
    TTCatalogueWorld w;
    ctx().settings->TTPointsWithPoints = true;
    w.open();
    for (const char* p : {"abab", "Допуск 1", "Зазор ? мм"})
        w.add(QString::fromUtf8(p));
    EXPECT_EQ(w.composed(), (QStringList{"abab", "Допуск 1", "Зазор ? мм"}));
    w.add(QStringLiteral("Размер 1"));
    EXPECT_EQ(w.composed().at(1), QStringLiteral("Размер 1"));
    EXPECT_EQ(w.texts()->item(2)->tag(), QStringLiteral("02.1"));
    EXPECT_EQ(w.texts()->item(2)->iconKey(), QStringLiteral("dim_dim"));
    EXPECT_EQ(w.texts()->selectedItem(), w.texts()->item(2));
    w.add(QStringLiteral("Качество 1"));
    EXPECT_EQ(w.composed().last(), QStringLiteral("Качество 1"));
    EXPECT_EQ(w.composed(1), (QStringList{"1.", "2.", "3.", "4.", "5."}));
    EXPECT_EQ(w.label("lblTechRequ", 0), QStringLiteral("Т&ехнические требования (5) :"));

    // «Зазор 0,5 мм» fills in «Зазор ? мм»: the catalogue point selects that row.
    TTCatalogueWorld w2;
    w2.open();
    w2.add(QStringLiteral("Зазор 0,5 мм"));
    w2.add(QStringLiteral("abab"));
    w2.add(QStringLiteral("Зазор ? мм"));
    EXPECT_EQ(w2.composed(), (QStringList{"abab", "Зазор 0,5 мм"}));
    EXPECT_EQ(w2.texts()->selectedItem(), w2.texts()->item(2));
    EXPECT_EQ(w2.composed(1), (QStringList{"1", "2"}));
}

TEST(TTCatalogueWindow, ReferencedNumbersDeletionsAndMoves)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    f.SetRefPoints({2, 5, 0});
    for (const char* p : {"abab", "Вал ¶ Ось", "Допуск 1"})
        w.add(QString::fromUtf8(p));
    EXPECT_EQ(w.composed(1), (QStringList{"1", "п.2", "3", "п.5"}));
    EXPECT_EQ(w.texts()->item(4)->iconKey(), QStringLiteral("exclam"));
    EXPECT_EQ(w.texts()->item(4)->tag(), QStringLiteral("99"));
    EXPECT_EQ(w.label("lblTechRequ", 0), QStringLiteral("Т&ехнические требования (3) :"));
    f.SetRefPoints({});
    for (const char* p : {"Размер 1", "Качество 1"})
        w.add(QString::fromUtf8(p));
    // In group order: 01, 01.1, 02.1, 02.2, 06.
    EXPECT_EQ(w.composed(),
              (QStringList{"Вал ¶ Ось", "abab", "Размер 1", "Допуск 1", "Качество 1"}));

    // The catalogue used last: Delete does nothing.
    w.points()->clickItem(w.points()->item(1));
    QTest::keyClick(w.texts(), Qt::Key_Delete);
    EXPECT_EQ(w.texts()->itemCount(), 5);

    // The up arrow swaps the third point with the second, icon and group going along.
    w.pick(3);
    w.control<wid::SpinScrollBar>("scrUpDown")->clickUp();
    EXPECT_EQ(w.composed(),
              (QStringList{"Вал ¶ Ось", "Размер 1", "abab", "Допуск 1", "Качество 1"}));
    EXPECT_EQ(w.texts()->item(2)->iconKey(), QStringLiteral("dim_dim"));
    EXPECT_EQ(w.texts()->item(2)->tag(), QStringLiteral("02.1"));
    EXPECT_EQ(w.texts()->selectedItem(), w.texts()->item(2));

    // Choosing "1" with the fourth selected moves it to the top, selected.
    w.pick(4);
    auto* move = w.control<QComboBox>("cboPointMove");
    ASSERT_EQ(move->count(), 5);
    move->setCurrentIndex(0);
    EXPECT_EQ(w.composed(),
              (QStringList{"Допуск 1", "Вал ¶ Ось", "Размер 1", "abab", "Качество 1"}));
    EXPECT_EQ(w.texts()->selectedItem(), w.texts()->item(1));
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(), QStringLiteral("   Допуск 1"));

    // Deleting the last selects the new last; deleting the only point empties the box.
    w.pick(5);
    QTest::keyClick(w.texts(), Qt::Key_Delete);
    EXPECT_EQ(w.texts()->itemCount(), 4);
    EXPECT_EQ(w.texts()->selectedItem(), w.texts()->item(4));
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(), QStringLiteral("   abab"));
    EXPECT_EQ(w.label("lblTechRequ", 0), QStringLiteral("Т&ехнические требования (4) :"));
    EXPECT_EQ(move->count(), 4);
    for (int i = 0; i < 3; ++i) {
        w.pick(1);
        QTest::keyClick(w.texts(), Qt::Key_Delete);
    }
    w.pick(1);
    QTest::keyClick(w.texts(), Qt::Key_Delete);
    EXPECT_EQ(w.texts()->itemCount(), 0);
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(), QString());
    // Nothing selected: the exclamation box.
    f.findChild<QAction*>(QStringLiteral("mnuTextDel"))->trigger();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.messages().front().text, QStringLiteral("Пункт ТТ не выделен"));
}

TEST(TTCatalogueWindow, TypingInThePointBoxChangesTheComposedRowWithoutRenumbering)
{
    TTCatalogueWorld w;
    w.open();
    w.add(QStringLiteral("abab"));
    w.add(QStringLiteral("xab"));
    w.pick(2);
    auto* point = w.control<wid::TextBox>("txtPoint");
    point->setText(QStringLiteral("Первая\r\nвторая"));
    EXPECT_EQ(point->Text(), QStringLiteral("   Первая\r\nвторая"));
    EXPECT_EQ(w.composed(), (QStringList{"abab", "Первая ¶ вторая"}));
    point->setText(QStringLiteral("   "));
    EXPECT_EQ(w.composed().at(1), QStringLiteral("Первая ¶ вторая"));
    // The catalogue is not changed by the box.
    w.points()->clickItem(w.points()->item(1));
    point->setText(QStringLiteral("другое"));
    EXPECT_EQ(w.points()->item(1)->text(), QStringLiteral("abab"));
    EXPECT_EQ(w.composed(), (QStringList{"abab", "Первая ¶ вторая"}));
}

// After a double click added a catalogue point, its row was highlighted and the point box showed
// its text, but typing changed nothing until the row was clicked: the box edits the row it shows,
// also when the point was in the list already.
TEST(TTCatalogueWindow, AfterAPointIsAddedThePointBoxEditsTheRowItShows)
{
    TTCatalogueWorld w;
    w.open();
    auto* point = w.control<wid::TextBox>("txtPoint");
    w.add(QStringLiteral("abab"));
    EXPECT_EQ(point->Text(), QStringLiteral("   abab"));
    point->setText(QStringLiteral("abab 2"));
    EXPECT_EQ(w.composed(), QStringList{"abab 2"});
    w.add(QStringLiteral("xab"));
    point->setText(QStringLiteral("xab 3"));
    EXPECT_EQ(w.composed(), (QStringList{"abab 2", "xab 3"}));
    // Added again, the point already there is chosen and edited.
    w.add(QStringLiteral("Допуск 1"));
    w.add(QStringLiteral("Допуск 1"));
    EXPECT_EQ(w.composed().size(), 3);
    point->setText(QStringLiteral("Допуск 4"));
    EXPECT_EQ(w.composed(), (QStringList{"abab 2", "xab 3", "Допуск 4"}));
    EXPECT_EQ(w.points()->item(1)->text(), QStringLiteral("abab")) << "the catalogue stays";
}

namespace {
// Keys typed as the keyboard sends them, Russian letters too.
void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}
} // namespace

TEST(TTCatalogueWindow, KeysTypedIntoThePointBoxGiveTheTextTypedWhereverTheCaretStands)
{
    TTCatalogueWorld w;
    w.open();
    for (const char* p : {"abab", "xab", "Допуск 1", "Размер 1"})
        w.add(QString::fromUtf8(p));
    w.pick(4);
    auto* point = w.control<wid::TextBox>("txtPoint");
    QWidget* editor = point->editor();
    editor->setFocus();
    // Everything selected and typed over.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeKeys(editor, QStringLiteral("Радиусы 2 мм."));
    EXPECT_EQ(point->Text(), QStringLiteral("   Радиусы 2 мм."));
    EXPECT_EQ(w.composed().at(3), QStringLiteral("Радиусы 2 мм."));
    // In the middle of the text, over a selection in it, and before the text's first letter.
    point->setSelStart(3 + 8);
    typeKeys(editor, QStringLiteral("R "));
    EXPECT_EQ(w.composed().at(3), QStringLiteral("Радиусы R 2 мм."));
    point->setSelStart(3 + 10);
    point->setSelLength(1);
    typeKeys(editor, QStringLiteral("3"));
    EXPECT_EQ(w.composed().at(3), QStringLiteral("Радиусы R 3 мм."));
    point->setSelStart(3);
    typeKeys(editor, QStringLiteral("Все "));
    EXPECT_EQ(w.composed().at(3), QStringLiteral("Все Радиусы R 3 мм."));
    // The blanks in front deleted: they come back, the caret stays before the text.
    point->setSelStart(3);
    QTest::keyClick(editor, Qt::Key_Backspace);
    typeKeys(editor, QStringLiteral("!"));
    EXPECT_EQ(point->Text(), QStringLiteral("   !Все Радиусы R 3 мм."));
    EXPECT_EQ(w.composed(), (QStringList{"abab", "xab", "Размер 1", "!Все Радиусы R 3 мм."}));
}

// After Ctrl+A in the point box the first key typed refilled the whole box from its change
// handler: its editing history went with every such keystroke, and keys typed quickly after it
// were lost on a desktop. Keys reach the window as the desktop sends them, Ctrl+A through its
// shortcuts (where «О программе» holds Ctrl+A too), 20 ms apart with the events run between;
// the box mends its blanks in place: every key stays, and undo takes the typing back.
TEST(TTCatalogueWindow, TypingOverTheWholePointAtAPersonsPaceKeepsEveryKeyAndTheUndo)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    for (const char* p : {"abab", "Размер 1", "Допуск 1"})
        w.add(QString::fromUtf8(p));
    w.pick(2);
    auto* point = w.control<wid::TextBox>("txtPoint");
    const QString before = point->Text();
    const QString row = w.composed().at(1);
    ASSERT_EQ(before, QStringLiteral("   ") + row);
    QWindow* window = f.windowHandle();
    ASSERT_TRUE(window);
    f.activateWindow();
    point->editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto type = [&](const QString& text) {
        for (const QChar c : text) {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
            QTest::qWait(20);
        }
    };
    for (const char* typed : {"Радиальное", "Второй тест"}) {
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::qWait(20);
        const QString text = QString::fromUtf8(typed);
        type(text);
        EXPECT_EQ(point->Text(), QStringLiteral("   ") + text);
        EXPECT_EQ(w.composed().at(1), text);
        EXPECT_EQ(point->SelStart(), 3 + int(text.size())) << "the caret after the last key";
    }
    EXPECT_TRUE(w.messages.messages().empty()) << "Ctrl+A selects, it opens no box";
    // Undo takes the typing back, to the point as it was.
    for (int i = 0; i < 6 && point->Text() != before; ++i) {
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(20);
    }
    EXPECT_EQ(point->Text(), before);
    EXPECT_EQ(w.composed().at(1), row);
}

TEST(TTCatalogueWindow, NumbersWithADotRenumberTheListAtOnce)
{
    TTCatalogueWorld w;
    w.open();
    for (const char* p : {"abab", "xab"})
        w.add(QString::fromUtf8(p));
    auto* dot = w.control<QCheckBox>("chkPointsWithPointsTT");
    ASSERT_FALSE(dot->isChecked());
    EXPECT_EQ(w.composed(1), (QStringList{"1", "2"}));
    QTest::mouseClick(dot, Qt::LeftButton, {}, QPoint(6, dot->height() / 2));
    EXPECT_EQ(w.composed(1), (QStringList{"1.", "2."}));
    EXPECT_EQ(w.stored(QStringLiteral("TTPointsWithPoints")), QStringLiteral("1"));
    QTest::mouseClick(dot, Qt::LeftButton, {}, QPoint(6, dot->height() / 2));
    EXPECT_EQ(w.composed(1), (QStringList{"1", "2"}));
}

TEST(TTCatalogueWindow, TheTemplateTreeHoldsTheCurrentRequirementsAndTheTemplatesTheTableNames)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvStorage");
    QStringList tops;
    for (int i = 1; i <= tree->rootCount(); ++i)
        tops << tree->rootNode(i)->key() + QLatin1Char('=') + tree->rootNode(i)->text();
    EXPECT_EQ(tops, (QStringList{"CURR=Текущие ТТ", "ST03=Валы", "ST05=Пять пунктов", "ST07=Оси",
                                 "ST12=Двенадцатая"}));
    EXPECT_EQ(tree->node(QStringLiteral("CURR"))->imageKey(), QStringLiteral("ttcur"));
    EXPECT_EQ(tree->selectedNode(), tree->node(QStringLiteral("CURR")));
    wid::TreeNode* five = tree->node(QStringLiteral("ST05"));
    EXPECT_EQ(five->imageKey(), QStringLiteral("stor"));
    ASSERT_EQ(five->children(), 5);
    EXPECT_EQ(five->childNode(3)->key(), QStringLiteral("ST05_2_01"));
    EXPECT_EQ(five->childNode(3)->text(), QStringLiteral("Вал ¶ Ось"));
    EXPECT_EQ(five->childNode(3)->tag(), QStringLiteral("42"));
    EXPECT_EQ(five->childNode(3)->imageKey(), QStringLiteral("mat"));
    EXPECT_EQ(tree->node(QStringLiteral("ST12"))->children(), 0);
    // Captions for the keys the table holds; the others keep their numbers.
    auto caption = [&f](const char* key) {
        return f.findChild<QAction*>(QStringLiteral("mnuTextIn") + QLatin1String(key))->text();
    };
    EXPECT_EQ(caption("ST05"), QStringLiteral("Пять пунктов"));
    EXPECT_EQ(caption("ST12"), QStringLiteral("Двенадцатая"));
    EXPECT_EQ(caption("ST04"), QStringLiteral("04"));

    // A template clicked replaces the composed list, row 1 selected.
    w.add(QStringLiteral("Допуск 1"));
    tree->clickNode(five);
    EXPECT_EQ(w.composed(),
              (QStringList{"Качество 1", "abab", "Вал ¶ Ось", "Размер 1", "Эксплуатация 1"}));
    EXPECT_EQ(w.composed(1), (QStringList{"1", "2", "3", "4", "5"}));
    QStringList tags, icons;
    for (int i = 1; i <= 5; ++i) {
        tags << w.texts()->item(i)->tag();
        icons << w.texts()->item(i)->iconKey();
    }
    EXPECT_EQ(tags, (QStringList{"06", "01.1", "01", "02.1", "10"}));
    EXPECT_EQ(icons, (QStringList{"qua", "mat_half", "mat", "dim_dim", "exp"}));
    EXPECT_EQ(w.texts()->selectedItem(), w.texts()->item(1));
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(), QStringLiteral("   Качество 1"));
    EXPECT_EQ(w.control<QComboBox>("cboPointMove")->count(), 5);
    EXPECT_TRUE(f.findChild<QAction*>(QStringLiteral("mnuStorRen"))->isEnabled());
    // A template without points empties the list.
    tree->clickNode(tree->node(QStringLiteral("ST12")));
    EXPECT_EQ(w.texts()->itemCount(), 0);
    EXPECT_EQ(w.label("lblTechRequ", 0), QStringLiteral("Т&ехнические требования (0) :"));
}

TEST(TTCatalogueWindow, AStoredListComesBackWithItsCataloguePointsOnly)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvStorage");
    auto store = [&f](const char* nn) {
        f.findChild<QAction*>(QStringLiteral("mnuTextInST") + QLatin1String(nn))->trigger();
    };
    // Two catalogue points by double click, stored as 05, clicked.
    w.add(QStringLiteral("Зазор ? мм"));
    w.add(QStringLiteral("Вал ¶ Ось"));
    store("05");
    EXPECT_EQ(w.control<wid::TabStrip>("TabStrip1")->selectedIndex(), 2);
    EXPECT_EQ(tree->selectedNode(), tree->node(QStringLiteral("ST05")));
    EXPECT_EQ(tree->node(QStringLiteral("ST05"))->children(), 2);
    tree->clickNode(tree->node(QStringLiteral("ST05")));
    EXPECT_EQ(w.composed(), (QStringList{"Вал ¶ Ось", "Зазор ? мм"}));
    EXPECT_EQ(w.texts()->item(2)->iconKey(), QStringLiteral("gap"));

    // Four catalogue points and a typed one stored as 07: the four come back.
    w.add(QStringLiteral("Качество 1"));
    w.add(QStringLiteral("Допуск 1"));
    w.pick(1);
    w.control<wid::TextBox>("txtPoint")->setText(QStringLiteral("Свой пункт"));
    w.add(QStringLiteral("abab"));
    ASSERT_EQ(w.texts()->itemCount(), 5);
    store("07");
    tree->clickNode(tree->node(QStringLiteral("ST07")));
    EXPECT_EQ(w.composed(), (QStringList{"abab", "Допуск 1", "Зазор ? мм", "Качество 1"}));

    // An empty list stored as 12 empties it.
    store("05");
    tree->clickNode(tree->node(QStringLiteral("ST12")));
    EXPECT_EQ(w.texts()->itemCount(), 0);
    w.add(QStringLiteral("xab"));
    store("12");
    EXPECT_EQ(tree->node(QStringLiteral("ST12"))->children(), 1);
    tree->clickNode(tree->node(QStringLiteral("ST12")));
    w.pick(1);
    QTest::keyClick(w.texts(), Qt::Key_Delete);
    ASSERT_EQ(w.texts()->itemCount(), 0);
    store("12");
    EXPECT_EQ(tree->node(QStringLiteral("ST12"))->children(), 0);
    EXPECT_EQ(w.db->TTStorageFromDB(12).size(), 1);
    EXPECT_TRUE(w.db->TTStorageFromDB(12).front().value(0).isEmpty());
}

TEST(TTCatalogueWindow, ATemplateIsRenamedInPlaceAndItsMenuEntryFollows)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvStorage");
    wid::TreeNode* five = tree->node(QStringLiteral("ST05"));
    QAction* into = f.findChild<QAction*>(QStringLiteral("mnuTextInST05"));
    // F2 on a point node edits its template's name.
    tree->clickNode(five->childNode(2));
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(tree->selectedNode(), five);
    ASSERT_TRUE(tree->isEditing());
    ASSERT_TRUE(tree->finishLabelEdit(QString()));
    EXPECT_EQ(five->text(), QStringLiteral("Пять пунктов"));
    EXPECT_EQ(into->text(), QStringLiteral("Пять пунктов"));

    f.findChild<QAction*>(QStringLiteral("mnuStorRen"))->trigger();
    ASSERT_TRUE(tree->finishLabelEdit(QStringLiteral("Детали 'ТО'")));
    EXPECT_EQ(five->text(), QStringLiteral("Детали 'ТО'"));
    EXPECT_EQ(into->text(), QStringLiteral("Детали 'ТО'"));
    TextTable names = w.db->TTStorageNameFromDB();
    EXPECT_EQ(names.at(1).value(1), QStringLiteral("Детали 'ТО'"));
    EXPECT_TRUE(w.messages.messages().empty());

    // A key the table does not hold changes no row.
    tree->setSelectedNode(tree->node(QStringLiteral("ST12")));
    dbc::Connection(w.file).execute(QStringLiteral("DELETE FROM TTSTORS WHERE STOR_NUMB = 'ST12'"));
    f.findChild<QAction*>(QStringLiteral("mnuStorRen"))->trigger();
    ASSERT_TRUE(tree->finishLabelEdit(QStringLiteral("Новая")));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.messages().front().text,
              QStringLiteral("Имя заготовки в базе данных не изменено"));
}

namespace {

// Writes the point box as typed and presses a catalogue button.
void ttEditPress(TTCatalogueWorld& w, const QString& text, int button)
{
    w.control<wid::TextBox>("txtPoint")->setText(text);
    w.control<QAbstractButton>("cmdDB", button)->click();
}

QString ttGroupOf(TTCatalogueWorld& w, int id)
{
    return w.scalarText(QStringLiteral("SELECT GRP_NUMB FROM TTS WHERE TT_ID = %1").arg(id));
}

} // namespace

TEST(TTCatalogueWindow, CataloguePointsAreReplacedAddedAndRefusedFromThePointBox)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    w.clickGroup(QStringLiteral("01.1"));
    // An empty box writes nothing.
    ttEditPress(w, QStringLiteral("   \r\n  "), 0);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Пункт ТТ не должен быть пустым"));
    // The shown point added unchanged: nothing; a text the catalogue holds: refused.
    w.messages.clear();
    w.points()->clickItem(w.points()->item(1));
    w.control<QAbstractButton>("cmdDB", 1)->click();
    EXPECT_TRUE(w.messages.messages().empty());
    ttEditPress(w, QStringLiteral("xab"), 1);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Запись не добавлена"));
    EXPECT_EQ(w.points()->itemCount(), 2);

    // Replaced: the catalogue row and the cache follow, the composed copy keeps the old text.
    w.messages.clear();
    w.add(QStringLiteral("abab"));
    w.points()->clickItem(w.points()->item(1));
    ttEditPress(w, QStringLiteral("abab\r\nновая"), 0);
    EXPECT_TRUE(w.messages.messages().empty());
    EXPECT_EQ(w.points()->item(1)->text(), QStringLiteral("abab ¶ новая"));
    EXPECT_EQ(f.catalogue().at(w.points()->item(1)->tag().toInt()).value(1),
              QStringLiteral("abab\r\nновая"));
    EXPECT_EQ(w.scalarText(QStringLiteral("SELECT TT FROM TTS WHERE TT_ID = 40")),
              QStringLiteral("abab\r\nновая"));
    EXPECT_EQ(w.composed(), QStringList{"abab"});

    // No point selected: a group with subgroups adds nothing, a leaf takes the point.
    w.clickGroup(QStringLiteral("01"));
    w.pick(1);
    ASSERT_EQ(w.points()->selectedCount(), 0);
    ttEditPress(w, QStringLiteral("Новый пункт"), 1);
    EXPECT_EQ(f.catalogue().size(), 9);
    w.clickGroup(QStringLiteral("12"));
    ttEditPress(w, QStringLiteral("Новый пункт"), 1);
    EXPECT_TRUE(w.messages.messages().empty());
    ASSERT_EQ(w.points()->itemCount(), 1);
    EXPECT_EQ(w.points()->selectedItem(), w.points()->item(1));
    EXPECT_EQ(w.label("lblPointsCount"), QStringLiteral("1/1"));
    ASSERT_EQ(f.catalogue().size(), 10);
    EXPECT_EQ(f.catalogue().last().value(1), QStringLiteral("Новый пункт"));
    EXPECT_EQ(f.catalogue().last().value(2), QStringLiteral("12"));
    EXPECT_EQ(ttGroupOf(w, f.catalogue().last().value(0).toInt()), QStringLiteral("12"));
}

// A point of TT_ID 2^40 was read with a 32-bit conversion: replacing its text went the way of
// a new point and failed («Запись не обновлена»). Its text is replaced in its own row.
TEST(TTCatalogueWindow, APointPastThirtyTwoBitsHasItsTextReplaced)
{
    TTCatalogueWorld w;
    dbc::Connection(w.file).execute(QStringLiteral(
        "INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (1099511627776, 'Далёкий', '12')"));
    w.db->ThisAppPath(QString());
    w.open();
    w.clickGroup(QStringLiteral("12"));
    ASSERT_EQ(w.shown(), QStringList{"Далёкий"});
    w.points()->clickItem(w.points()->item(1));
    ttEditPress(w, QStringLiteral("Далёкий пункт"), 0);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.scalarText(QStringLiteral("SELECT TT FROM TTS WHERE TT_ID = 1099511627776")),
              QStringLiteral("Далёкий пункт"));
    EXPECT_EQ(w.scalarText(QStringLiteral("SELECT COUNT(*) FROM TTS WHERE TT LIKE 'Далёкий%'")),
              QStringLiteral("1"));
}

TEST(TTCatalogueWindow, ADeletedPointLeavesItsTemplatesAndItsComposedRowsLoseTheirPicture)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvStorage");
    w.clickGroup(QStringLiteral("01.1"));
    w.add(QStringLiteral("xab"));
    w.points()->clickItem(w.points()->item(2));
    // No to the second question: nothing is deleted.
    w.messages.answer(wid::mb::ResYes);
    w.messages.answer(wid::mb::ResNo);
    w.control<QAbstractButton>("cmdDB", 2)->click();
    ASSERT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.messages.messages().at(0).text,
              QStringLiteral("Вы действительно хотите удалить этот пункт из базы данных?"));
    EXPECT_EQ(w.messages.messages().at(1).text,
              QStringLiteral("Данный пункт содержится в следующих заготовках:\r\n\r\n\t\"Валы\"\r\n"
                             "\t\"Оси\"\r\n\r\nИз этих заготовок пункт будет удален. Все-равно "
                             "удалить?"));
    EXPECT_EQ(w.messages.messages().at(1).icon, wid::Icon::Question);
    EXPECT_EQ(w.points()->itemCount(), 2);

    w.messages.clear();
    w.messages.answer(wid::mb::ResYes);
    w.messages.answer(wid::mb::ResYes);
    w.points()->clickItem(w.points()->item(2));
    w.control<QAbstractButton>("cmdDB", 2)->click();
    EXPECT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.shown(), QStringList{"abab"});
    EXPECT_EQ(w.points()->selectedItem(), w.points()->item(1));
    EXPECT_EQ(tree->node(QStringLiteral("ST03"))->children(), 0);
    ASSERT_EQ(tree->node(QStringLiteral("ST07"))->children(), 1);
    EXPECT_EQ(tree->node(QStringLiteral("ST07"))->childNode(1)->text(), QStringLiteral("Допуск 1"));
    EXPECT_EQ(w.texts()->item(1)->iconKey(), QStringLiteral("empty"));
    EXPECT_EQ(w.scalarText(QStringLiteral("SELECT COUNT(*) FROM TTS WHERE TT_ID = 41")),
              QStringLiteral("0"));
    const QStringList& cached = f.catalogue().at(1);
    EXPECT_EQ(cached.value(0), QStringLiteral("41"));
    EXPECT_TRUE(cached.value(1).isEmpty());
    // The root no longer lists it.
    w.clickGroup(QStringLiteral("0"));
    EXPECT_FALSE(w.shown().contains(QStringLiteral("xab")));
}

TEST(TTCatalogueWindow, SelectedPointsMoveToTheChosenGroupAfterOneQuestion)
{
    TTCatalogueWorld w;
    // A point differing from «xab» only in letter case, in template 07 too.
    dbc::Connection(w.file).execute(
        QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB, ST07) VALUES (49, 'XAB', '06', 3)"));
    frmTT& f = w.open();
    auto* tree = w.control<wid::TreeView>("tvStorage");
    auto* combo = w.control<wid::ImageCombo>("icGroups");
    auto* replace = w.control<QCheckBox>("chkReplace");
    auto entryOf = [combo](const char* key) {
        for (int i = 1; i <= combo->entryCount(); ++i)
            if (combo->entryKey(i) == QLatin1String(key)) return i;
        return 0;
    };
    w.add(QStringLiteral("xab"));
    // Three points, «Зазор ? мм» already in the target group 05.
    w.clickGroup(QStringLiteral("0"));
    QTreeWidget* list = w.points();
    for (const char* text : {"xab", "Зазор ? мм", "Допуск 1"}) {
        const int i = int(w.shown().indexOf(QString::fromUtf8(text)));
        ASSERT_GE(i, 0) << text;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->topLevelItem(i)).center());
    }
    // The first click on the list selected its first row too.
    w.points()->item(1)->setSelected(false);
    ASSERT_EQ(w.points()->selectedCount(), 3);
    EXPECT_FALSE(combo->isEnabled());
    replace->setChecked(true);
    EXPECT_TRUE(combo->isEnabled());
    w.messages.answer(wid::mb::ResYes);
    Q_EMIT combo->entryClick(entryOf("_05"));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Вы действительно хотите выделенные пункты поместить в группу\r\n\r\n"
                             "\"Зазоры\" ?\r\n "));
    EXPECT_FALSE(replace->isChecked());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->selectedIndex(), entryOf("_05"));
    EXPECT_EQ(w.control<wid::TreeView>("tvGroups")->selectedNode()->key(), QStringLiteral("_05"));
    // The database moved «XAB» with «xab» (it compares texts ignoring letter case): the list
    // shows it in the target group too, the user's three points selected.
    EXPECT_EQ(w.shown(), (QStringList{"XAB", "xab", "Допуск 1", "Зазор ? мм"}));
    EXPECT_EQ(w.points()->selectedCount(), 3);
    EXPECT_FALSE(w.points()->item(1)->isSelected());
    for (int id : {41, 43, 45, 49})
        EXPECT_EQ(ttGroupOf(w, id), QStringLiteral("05")) << id;
    EXPECT_EQ(f.catalogue().at(w.points()->item(2)->tag().toInt()).value(2), QStringLiteral("05"));
    // The template nodes of the moved rows, the composed row of «xab».
    wid::TreeNode* seven = tree->node(QStringLiteral("ST07"));
    QStringList keys;
    for (int i = 1; i <= seven->children(); ++i)
        keys << seven->childNode(i)->key() + QLatin1Char(' ') + seven->childNode(i)->imageKey();
    EXPECT_EQ(keys, (QStringList{"ST07_0_05 gap", "ST07_1_05 gap", "ST07_2_05 gap"}));
    EXPECT_EQ(w.texts()->item(1)->tag(), QStringLiteral("05"));
    EXPECT_EQ(w.texts()->item(1)->iconKey(), QStringLiteral("gap"));

    // No: the list shows the group of the declined point, nothing moves.
    w.clickGroup(QStringLiteral("01.1"));
    w.points()->clickItem(w.points()->item(1));
    replace->setChecked(true);
    w.messages.answer(wid::mb::ResNo);
    Q_EMIT combo->entryClick(entryOf("_07"));
    EXPECT_EQ(w.control<wid::TreeView>("tvGroups")->selectedNode()->key(), QStringLiteral("_01.1"));
    EXPECT_EQ(ttGroupOf(w, 40), QStringLiteral("01.1"));
    EXPECT_EQ(w.shown(), QStringList{"abab"});
}

TEST(TTCatalogueWindow, AMoveShowsEveryRowTheDatabaseMovedAndFindsTheTextAsStored)
{
    TTCatalogueWorld w;
    // «Вал ¶ Ось» in capitals, in template 03; a point stored with a run of blanks.
    dbc::Connection(w.file).execute(
        QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB, ST03) VALUES "
                       "(49, 'ВАЛ' || char(13) || char(10) || 'ОСЬ', '06', 2), "
                       "(50, 'Шероховатость  Ra 3,2', '06', 0)"));
    frmTT& f = w.open();
    auto* combo = w.control<wid::ImageCombo>("icGroups");
    auto moveTo = [&](const QString& code, const QString& text) {
        w.clickGroup(code.section(QLatin1Char('>'), 0, 0));
        const int row = int(w.shown().indexOf(text)) + 1;
        ASSERT_GT(row, 0) << text.toStdString();
        w.points()->clearSelection(); // the group selection selected its first row
        w.points()->clickItem(w.points()->item(row));
        w.control<QCheckBox>("chkReplace")->setChecked(true);
        w.messages.answer(wid::mb::ResYes);
        const QString key = QStringLiteral("_") + code.section(QLatin1Char('>'), 1);
        for (int i = 1; i <= combo->entryCount(); ++i)
            if (combo->entryKey(i) == key) Q_EMIT combo->entryClick(i);
    };
    // The window's catalogue holds the groups the database holds.
    auto sameAsDatabase = [&] {
        QStringList window, database;
        for (const QStringList& p : f.catalogue())
            if (!p.value(1).isEmpty()) window << p.value(0) + QLatin1Char(' ') + p.value(2);
        for (const QStringList& p : w.db->TTPointsFromDB(QString()))
            database << p.value(0) + QLatin1Char(' ') + p.value(2);
        EXPECT_EQ(window, database);
    };

    moveTo(QStringLiteral("01>07"), QStringLiteral("Вал ¶ Ось"));
    EXPECT_EQ(ttGroupOf(w, 42), QStringLiteral("07"));
    EXPECT_EQ(ttGroupOf(w, 49), QStringLiteral("07"));
    sameAsDatabase();
    EXPECT_EQ(w.shown(), (QStringList{"ВАЛ ¶ ОСЬ", "Вал ¶ Ось", "Зазор 0,5 мм"}));
    EXPECT_EQ(w.points()->selectedRows().value(0)->text(), QStringLiteral("Вал ¶ Ось"));
    EXPECT_EQ(w.points()->selectedCount(), 1);
    w.clickGroup(QStringLiteral("06"));
    EXPECT_EQ(w.shown(), (QStringList{"Качество 1", "Шероховатость Ra 3,2"}));
    // Both rows' template nodes follow, each in its own template.
    auto* tree = w.control<wid::TreeView>("tvStorage");
    EXPECT_EQ(tree->node(QStringLiteral("ST03"))->childNode(2)->key(), QStringLiteral("ST03_1_07"));
    EXPECT_EQ(tree->node(QStringLiteral("ST05"))->childNode(3)->key(), QStringLiteral("ST05_2_07"));
    EXPECT_EQ(tree->node(QStringLiteral("ST05"))->childNode(3)->imageKey(), QStringLiteral("pro"));

    // The list form has one blank where the stored text has two: the database is given the
    // stored text and moves the row.
    moveTo(QStringLiteral("06>05"), QStringLiteral("Шероховатость Ra 3,2"));
    EXPECT_EQ(ttGroupOf(w, 50), QStringLiteral("05"));
    sameAsDatabase();
    EXPECT_TRUE(w.shown().contains(QStringLiteral("Шероховатость Ra 3,2")));
}

TEST(TTCatalogueWindow, AMoveTheDatabaseUndidLeavesEveryPointWhereItWas)
{
    TTCatalogueWorld w;
    frmTT& f = w.open();
    // From now on the database refuses every change of the catalogue.
    dbc::Connection(w.file).execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TTS "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto* combo = w.control<wid::ImageCombo>("icGroups");
    w.clickGroup(QStringLiteral("01"));
    const QStringList before = w.shown();
    const int row = int(before.indexOf(QStringLiteral("Вал ¶ Ось"))) + 1;
    ASSERT_GT(row, 0);
    w.points()->clearSelection();
    w.points()->clickItem(w.points()->item(row));
    w.control<QCheckBox>("chkReplace")->setChecked(true);
    w.messages.answer(wid::mb::ResYes);
    for (int i = 1; i <= combo->entryCount(); ++i)
        if (combo->entryKey(i) == QLatin1String("_07")) Q_EMIT combo->entryClick(i);

    ASSERT_EQ(w.messages.messages().size(), 2u);
    EXPECT_TRUE(w.messages.last().text.startsWith(QStringLiteral("TTPointsGroupChange: ")));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    // The list shows the point's own group with the point in it, as the database keeps it.
    EXPECT_EQ(w.control<wid::TreeView>("tvGroups")->selectedNode()->key(), QStringLiteral("_01"));
    EXPECT_EQ(w.shown(), before);
    EXPECT_EQ(ttGroupOf(w, 42), QStringLiteral("01"));
    for (const QStringList& p : f.catalogue())
        if (p.value(0) == QLatin1String("42")) EXPECT_EQ(p.value(2), QStringLiteral("01"));
    EXPECT_FALSE(w.control<QCheckBox>("chkReplace")->isChecked());
    auto* tree = w.control<wid::TreeView>("tvStorage");
    EXPECT_EQ(tree->node(QStringLiteral("ST05"))->childNode(3)->key(), QStringLiteral("ST05_2_01"));
}
