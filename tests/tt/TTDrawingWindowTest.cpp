// The requirements window on a running drawing: the requirements of the sheet read into the
// composed list and the insertion fields at load and on refresh, the composed list written
// back with the rows count and offsets of the boxes, the first-insertion offset, the refusals
// that keep the window and the list, and the rows count following the list's line count.

#include "TTTestWorld.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "support/QtText.h"
#include "tt/TTIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <numeric>
#include <time.h>

namespace {

using velto::ctx;

const QString kMark = QStringLiteral(" \u00B6 ");

// The window over a small catalogue and a CAD session with a part and a drawing of one sheet,
// the drawing active.
struct TTDrawingWorld : TTWorld {
    std::shared_ptr<cadm::Document> drawing, part;

    explicit TTDrawingWorld(double width = 42.0, double height = 29.7)
    {
        const QString db = dir.filePath(QStringLiteral("BAZA.db"));
        dbc::createDatabase(db, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        dbc::Connection(db).execute(QStringLiteral(
            "INSERT INTO TTS (TT_ID, TT, GRP_NUMB, GRP_NAME) VALUES "
            "(12, NULL, '01', 'Общие требования'), (13, NULL, '01.1', 'Размеры и допуски'), "
            "(14, '*Размеры для справок.', '01.1', NULL), "
            "(16, 'Неуказанные радиусы ? мм.', '01.1', NULL), "
            "(17, 'Острые кромки притупить.', '01', NULL)"));
        auto database = std::make_shared<clsDesiDocDB>(db);
        database->ThisAppPath(QString());
        ctx().DesiDocDB = database;

        const QString session = dir.filePath(QStringLiteral("session.json"));
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
        auto d = cadm::Document::create(cadm::kDrawingDocumentObject);
        auto sheet = std::make_shared<cadm::Sheet>();
        sheet->name = QStringLiteral("Лист:1");
        sheet->width = width;
        sheet->height = height;
        d->sheets.push_back(sheet);
        const QString drawingFile = dir.filePath(QStringLiteral("Чертеж.idw"));
        cadm::writeDocument(*d, drawingFile);
        const QString partFile = dir.filePath(QStringLiteral("Деталь.ipt"));
        cadm::writeDocument(*cadm::Document::create(cadm::kPartDocumentObject), partFile);
        {
            cadm::Application app;
            app.sessionFile = session;
            app.Open(partFile);
            app.Open(drawingFile);
            app.saveSession();
        }
        velto::Context& c = ctx();
        c.settings->TTLineSpacing = 1;
        c.settings->FindReferencesTT = false;
        c.AIAttached = true;
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
        auto app = c.cadSession->Running();
        drawing = app->ActiveDocument();
        part = app->ItemByName(partFile);
    }
    ~TTDrawingWorld()
    {
        // Hidden first: the world's end asks nothing of what a test left composed.
        if (window && window->isLoaded()) {
            window->hide();
            window->Unload();
        }
        ctx().Velto.reset();
        ctx().DesiDocDB.reset();
        ctx().cadSession->shutdown();
        qunsetenv("VELTO_CAD_SESSION");
    }

    void activate(const std::shared_ptr<cadm::Document>& doc)
    {
        ctx().cadSession->Running()->Activate(doc);
    }
    std::vector<std::shared_ptr<cadm::Sketch>> requirementSketches() const
    {
        std::vector<std::shared_ptr<cadm::Sketch>> out;
        for (const auto& s : drawing->sheets[0]->sketches)
            if (s->attributeSets.NameIsUsed(QStringLiteral("TT"))) out.push_back(s);
        return out;
    }
    // The requirement boxes of the sheet: anchor and line count.
    struct Box {
        double x, y;
        int lines;
    };
    std::vector<Box> boxes() const
    {
        std::vector<Box> out;
        for (const auto& s : requirementSketches())
            for (const auto& b : s->textBoxes)
                out.push_back({b->position.x(), b->position.y(),
                               int(b->formattedText.count(QStringLiteral("<Br/>"))) + 1});
        return out;
    }

    wid::ListView* texts() const { return control<wid::ListView>("lvTextTT"); }
    wid::ListView* points() const { return control<wid::ListView>("lvPoints"); }
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 1; i <= texts()->itemCount(); ++i)
            out << texts()->item(i)->subItem(c);
        return out;
    }
    QStringList icons() const
    {
        QStringList out;
        for (int i = 1; i <= texts()->itemCount(); ++i)
            out << texts()->item(i)->iconKey();
        return out;
    }
    QString box(const char* name) const { return control<QLineEdit>(name)->text(); }
    void type(const char* name, const QString& text) { control<QLineEdit>(name)->setText(text); }
    // The catalogue point of that list text added as a double click would.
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
    void trigger(const char* action) { window->findChild<QAction*>(action)->trigger(); }
    QString panel1() const { return control<wid::StatusBar>("sbStatus")->panel(1)->text(); }
};

} // namespace

TEST(TTDrawingWindow, LoadReadsTheSheetsRequirementsAndInsertWritesThemBack)
{
    TTDrawingWorld w;
    ctx().Velto->TT_Insert(
        {QStringLiteral("Острые кромки притупить."), QStringLiteral("Неуказанные радиусы 2 мм."),
         QStringLiteral("Своё требование<Br/>с продолжением."), QStringLiteral("Четвёртый пункт.")},
        2, 5, 10, 3, 4);
    frmTT& f = w.open();
    EXPECT_FALSE(f.ttNotFound());
    EXPECT_EQ(w.column(2),
              (QStringList{"Острые кромки притупить.", "Неуказанные радиусы 2 мм.",
                           "Своё требование" + kMark + "с продолжением.", "Четвёртый пункт."}));
    EXPECT_EQ(w.icons(), (QStringList{velto::IconByGroup("01"), velto::IconByGroup("01.1"), "empty",
                                      "empty"}));
    EXPECT_EQ(w.texts()->item(2)->tag(), QStringLiteral("01.1"));
    EXPECT_EQ(w.texts()->item(3)->tag(), QString());
    EXPECT_EQ(w.column(1), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(w.texts()->item(1)->isSelected());
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->Text(),
              QStringLiteral("   Острые кромки притупить."));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("2"));
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  5"));
    EXPECT_EQ(w.box("txtTopRight"), QStringLiteral("5"));
    EXPECT_EQ(w.box("txtTopUp"), QStringLiteral("10"));
    EXPECT_EQ(w.box("txtLeftRight"), QStringLiteral("3"));
    EXPECT_EQ(w.box("txtLeftUp"), QStringLiteral("4"));
    EXPECT_FALSE(w.control<QLineEdit>("txtTopUp")->isHidden());
    EXPECT_FALSE(w.control<QLineEdit>("txtLeftUp")->isHidden());

    // Moved and written again: the boxes say where they go.
    w.type("txtTopUp", QStringLiteral("12"));
    w.type("txtRowsCount", QStringLiteral("3"));
    w.control<QAbstractButton>("cmdInsert")->click();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    const auto b = w.boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0].x, 23.2, 1e-9);
    EXPECT_NEAR(b[0].y, 8.7, 1e-9);
    EXPECT_EQ(b[0].lines, 3);
    EXPECT_NEAR(b[1].x, 4.8, 1e-9);
    EXPECT_EQ(b[1].lines, 2);
    EXPECT_EQ(w.requirementSketches().size(), 1u);
    EXPECT_TRUE(f.isVisible());
}

TEST(TTDrawingWindow, FirstInsertionOffsetOnAnA4SheetOnly)
{
    const struct {
        double width, height;
        const char* topRight;
        double x;
    } cases[] = {
        {21.0, 29.7, "0", 21 - 19.3 + 2.0},
        {42.0, 29.7, "0", 42 - 19.3},
        {21.0, 29.7, "5", 21 - 19.3 + 0.5},
        {42.0, 29.7, "5", 42 - 19.3 + 0.5},
    };
    for (const auto& c : cases) {
        TTDrawingWorld w(c.width, c.height);
        w.store(QStringLiteral("TTFirstXOffset1"), QStringLiteral("20"));
        w.store(QStringLiteral("TTFirstXOffset1ForA4Only"), QStringLiteral("1"));
        frmTT& f = w.open();
        EXPECT_TRUE(f.ttNotFound());
        w.add(QStringLiteral("Острые кромки притупить."));
        w.add(QStringLiteral("*Размеры для справок."));
        // Each point added keeps every line above the title block.
        EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("2"));
        EXPECT_TRUE(w.control<QLineEdit>("txtLeftUp")->isHidden());
        w.type("txtTopRight", QString::fromLatin1(c.topRight));
        w.messages.answer(wid::mb::ResNo); // keep the point without dimensions
        w.trigger("mnuFileInput");
        const auto b = w.boxes();
        ASSERT_EQ(b.size(), 1u) << c.width << " " << c.topRight;
        EXPECT_NEAR(b[0].x, c.x, 1e-9) << c.width << " " << c.topRight;
        EXPECT_EQ(b[0].lines, 2);
        EXPECT_EQ(w.box("txtTopRight"), QString::fromLatin1(c.topRight)) << "the box stays";
    }
}

TEST(TTDrawingWindow, WithoutADrawingNothingIsWrittenAndTheListStays)
{
    TTDrawingWorld w;
    ctx().Velto->TT_Insert({QStringLiteral("Старый пункт.")}, 5, 0, 0, 0, 0);
    const auto old = w.requirementSketches();
    frmTT& f = w.open();
    w.add(QStringLiteral("Острые кромки притупить."));
    const QStringList composed = w.column(2);
    ASSERT_EQ(composed.size(), 2);
    w.activate(w.part);

    w.trigger("mnuFileInput");
    EXPECT_EQ(w.panel1(), QStringLiteral("Чертеж недоступен"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.requirementSketches(), old);

    // A refresh keeps what was composed; input-and-exit keeps the window with it.
    w.trigger("mnuViewRefresh");
    EXPECT_EQ(w.column(2), composed);
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("2"));
    EXPECT_TRUE(f.ttNotFound());
    w.trigger("mnuFileInputExit");
    ASSERT_TRUE(w.window);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(w.column(2), composed);

    // A red box refuses the writing on the drawing as well, without a word.
    w.activate(w.drawing);
    w.type("txtTopUp", QStringLiteral("abc"));
    w.trigger("mnuFileInputExit");
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(w.requirementSketches(), old);
    EXPECT_TRUE(w.messages.messages().empty());

    // With the box mended the points go onto the drawing and the window closes.
    w.type("txtTopUp", QStringLiteral("10"));
    w.trigger("mnuFileInputExit");
    EXPECT_TRUE(!w.window || !w.window->isLoaded());
    const auto written = w.requirementSketches();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written.front(), old.front());
    EXPECT_TRUE(written.front()->textBoxes.front()->formattedText.contains(
        QStringLiteral("Острые кромки притупить.")));
}

TEST(TTDrawingWindow, RefreshChangesOnlyTheTextsAndAsksNoAsteriskQuestion)
{
    TTDrawingWorld w;
    // One dimension, not marked: the point of the marked dimensions has none.
    auto dim = std::make_shared<cadm::Dimension>();
    dim->text.value = QStringLiteral("25");
    dim->text.formattedText = QStringLiteral("<DimensionValue/>");
    w.drawing->sheets[0]->dimensions.push_back(dim);
    w.messages.answer(wid::mb::ResNo);
    ctx().Velto->TT_Insert(
        {QStringLiteral("*Размеры для справок."), QStringLiteral("Острые кромки притупить.")}, 2, 0,
        0, 0, 0);
    w.messages.clear();

    w.messages.answer(wid::mb::ResNo);
    w.open();
    EXPECT_TRUE(w.messages.texts().join('|').contains(QStringLiteral("Исключить из ТТ пункт")))
        << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.icons(), (QStringList{velto::IconByGroup("01.1"), velto::IconByGroup("01")}));

    w.type("txtRowsCount", QStringLiteral("1"));
    w.type("txtTopUp", QStringLiteral("7"));
    auto& box = *w.requirementSketches().front()->textBoxes.front();
    box.formattedText.replace(QStringLiteral("притупить"), QStringLiteral("скруглить"));
    w.messages.clear();
    w.trigger("mnuViewRefresh");
    EXPECT_FALSE(w.messages.texts().join('|').contains(QStringLiteral("Исключить")))
        << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.column(2), (QStringList{"*Размеры для справок.", "Острые кромки скруглить."}));
    EXPECT_EQ(w.icons(), (QStringList{velto::IconByGroup("01.1"), velto::IconByGroup("01")}));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("1"));
    EXPECT_EQ(w.box("txtTopUp"), QStringLiteral("7"));

    // A sheet without requirements empties the list.
    w.drawing->sheets[0]->sketches.clear();
    w.trigger("mnuViewRefresh");
    EXPECT_EQ(w.texts()->itemCount(), 0);
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("0"));
    EXPECT_EQ(w.box("txtTopUp"), QStringLiteral("0"));
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  0"));
    EXPECT_TRUE(w.window->ttNotFound());
}

TEST(TTDrawingWindow, DeletingTheLastPointKeepsEveryLineAboveTheTitleBlock)
{
    TTDrawingWorld w;
    ctx().Velto->TT_Insert({QStringLiteral("Первый."), QStringLiteral("Второй<Br/>с продолжением."),
                            QStringLiteral("Третий.")},
                           4, 0, 0, 0, 0);
    w.open();
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("4"));
    EXPECT_TRUE(w.control<QLineEdit>("txtLeftRight")->isHidden());
    w.texts()->clickItem(w.texts()->item(3));
    w.window->mnuPointDel_Click();
    EXPECT_EQ(w.texts()->itemCount(), 2);
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  3"));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("3"));
    EXPECT_TRUE(w.control<QLineEdit>("txtLeftRight")->isHidden());
    EXPECT_FALSE(w.control<QLineEdit>("txtTopRight")->isHidden());

    // Adding a point again takes its lines above the title block too.
    w.add(QStringLiteral("Острые кромки притупить."));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("4"));
    EXPECT_TRUE(w.control<QLineEdit>("txtLeftRight")->isHidden());

    // Rows that leave lines to the left block stay as they are.
    w.type("txtRowsCount", QStringLiteral("1"));
    EXPECT_FALSE(w.control<QLineEdit>("txtLeftRight")->isHidden());
    w.texts()->clickItem(w.texts()->item(1));
    w.window->mnuPointDel_Click();
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("1"));
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  3"));
}

// «Текущие ТТ» stored as a template kept only the points it found again by their text: of
// seven catalogue points composed, written onto the sheet and read back, the ones whose text
// held the list's break mark or a sheet's "<Br/>" were left out and nothing was said. A
// template holds every catalogue point of the list, or names the ones it could not store.
TEST(TTDrawingWindow, TheCurrentRequirementsStoredAsATemplateKeepEveryCataloguePoint)
{
    // A sheet tall enough for the thousand lines of one point.
    TTDrawingWorld w(42.0, 700.0);
    QString thousand = QStringLiteral("Строка 1");
    for (int i = 2; i <= 1000; ++i)
        thousand += QStringLiteral("\r\nСтрока %1").arg(i);
    const QStringList catalogue = {
        QStringLiteral("'); DROP TABLE TTS; --"),
        QStringLiteral("<StyleOverride Bold='True'>Жирный</StyleOverride> пункт"),
        QStringLiteral("До") + QChar(u'\0') + QStringLiteral("после"),
        thousand,
        QStringLiteral("Один ¶ два"),
        QStringLiteral("Верх<Br/>низ"),
        QStringLiteral("Простой пункт."),
    };
    {
        dbc::Connection c(w.dir.filePath(QStringLiteral("BAZA.db")));
        for (int i = 0; i < catalogue.size(); ++i)
            c.execute(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (?1, ?2, '01')"),
                      {100 + i, catalogue[i]});
    }
    frmTT& f = w.open();
    for (int i = 1; i <= w.points()->itemCount(); ++i) {
        const int row = w.points()->item(i)->tag().toInt();
        if (f.catalogue().value(row).value(0).toInt() < 100) continue;
        w.points()->clickItem(w.points()->item(i));
        Q_EMIT w.points()->itemDoubleClicked(w.points()->item(i), 0);
    }
    ASSERT_EQ(w.texts()->itemCount(), catalogue.size());
    w.control<QAbstractButton>("cmdInsert")->click();
    w.trigger("mnuViewRefresh");
    ASSERT_EQ(w.texts()->itemCount(), catalogue.size());
    w.messages.clear();
    f.findChild<QAction*>(QStringLiteral("mnuTextInST00"))->trigger();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    QStringList ids;
    for (const QStringList& r : ctx().DesiDocDB->TTStorageFromDB(0))
        ids << r.value(0);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"100", "101", "102", "103", "104", "105", "106"}));

    // A catalogue point the template cannot take (its row gone meanwhile) is named.
    dbc::Connection(w.dir.filePath(QStringLiteral("BAZA.db")))
        .execute(QStringLiteral("DELETE FROM TTS WHERE TT_ID = 106"));
    f.findChild<QAction*>(QStringLiteral("mnuTextInST01"))->trigger();
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("В заготовку не записаны пункты "
                                                             "каталога:\r\nПростой пункт.")});
}

// Closed as soon as it showed, while its load read the sheet and served the event queue, the
// window was deleted under the load, which then wrote into its freed status panel. The close
// waits for the load's end: the list is read whole, then the window goes and the program ends.
TEST(TTDrawingWindow, ClosedWhileItLoadsTheWindowGoesOnceTheLoadHasEnded)
{
    TTDrawingWorld w;
    ctx().Velto->TT_Insert({QStringLiteral("Острые кромки притупить.")}, 1, 0, 0, 0, 0);
    w.messages.clear();
    auto* f = new frmTT;
    w.window = f;
    QTimer::singleShot(0, f, [f] { f->close(); }); // as from the title bar, once it shows
    f->Load();
    ASSERT_TRUE(w.window);
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(w.column(2), QStringList{"Острые кромки притупить."});
    EXPECT_EQ(w.ends, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.window);
}

// A point longer than the title block is wide was counted as one line and written as one, off
// the sheet: the rows count and its total count the lines the points are written in, a block
// moved right counts its narrower column, and the reading gives the points back whole with the
// same counts.
TEST(TTDrawingWindow, LongPointsAreCountedInTheLinesTheyAreWrittenIn)
{
    TTDrawingWorld w;
    const QString tolerances =
        QStringLiteral("Неуказанные предельные отклонения размеров: валов h14, отверстий H14, "
                       "остальных ±IT14/2.");
    const QString coating =
        QStringLiteral("Покрытие: эмаль ПФ-115 серая ГОСТ 6465-76, класс покрытия VI по "
                       "ГОСТ 9.032-74, условия эксплуатации УХЛ1 по ГОСТ 15150-69.");
    {
        dbc::Connection c(w.dir.filePath(QStringLiteral("BAZA.db")));
        c.execute(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (30, ?1, '01.1'), "
                                 "(31, ?2, '01.1')"),
                  {tolerances, coating});
    }
    w.open();
    w.add(tolerances);
    w.add(coating);
    w.add(QStringLiteral("Острые кромки притупить."));
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  5"));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("5"));

    w.trigger("mnuFileInput");
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    auto b = w.boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].lines, 5);

    // Three rows above the title block, the two others to its left.
    w.type("txtRowsCount", QStringLiteral("3"));
    w.trigger("mnuFileInput");
    b = w.boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].lines, 3);
    EXPECT_EQ(b[1].lines, 2);

    w.texts()->clearItems();
    w.trigger("mnuViewRefresh");
    EXPECT_EQ(w.column(2), (QStringList{"Острые кромки притупить.", tolerances, coating}));
    EXPECT_EQ(w.box("txtRowsCount"), QStringLiteral("3"));
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  5"));

    // The upper block moved 100 mm right: its column narrows and the points take more lines.
    w.type("txtRowsCount", QStringLiteral("5"));
    w.type("txtTopRight", QStringLiteral("100"));
    const QString total = w.control<QLabel>("lblRowsCount")->text();
    EXPECT_GT(total.mid(4).toInt(), 5) << total.toStdString();
    EXPECT_EQ(w.box("txtRowsCount"), total.mid(4)) << "every line stays above the title block";
    w.trigger("mnuFileInput");
    b = w.boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(QString::number(b[0].lines), total.mid(4));
}

// A point of marked dimensions the drawing has none of, kept at «Ввод», was asked about at every
// opening and then told of in a second box: each opening asks the one question.
TEST(TTDrawingWindow, EachOpeningAsksOneQuestionAboutAPointWithoutItsDimensions)
{
    TTDrawingWorld w;
    w.messages.answer(wid::mb::ResNo);
    ctx().Velto->TT_Insert(
        {QStringLiteral("*Размеры для справок."), QStringLiteral("Острые кромки притупить.")}, 2, 0,
        0, 0, 0);
    ASSERT_EQ(w.messages.texts().size(), 1u);
    for (int opening = 1; opening <= 2; ++opening) {
        w.messages.clear();
        w.messages.answer(wid::mb::ResNo);
        w.open();
        EXPECT_EQ(w.messages.texts().size(), 1u) << w.messages.texts().join('|').toStdString();
        EXPECT_TRUE(w.messages.texts().value(0).contains(
            QStringLiteral("Исключить из технических требований пункт")));
        EXPECT_EQ(w.column(2), (QStringList{"*Размеры для справок.", "Острые кромки притупить."}));
        w.window->Unload();
    }
}

// A catalogue point edited in the list kept its group's icon there, and lost it once written and
// read back: the reading gives each point the group it was written with where its text is no
// catalogue text, also after a frame's requirements were written again; a point of no group
// stays without one, and a text changed by hand to other points takes no groups.
TEST(TTDrawingWindow, PointsReadBackKeepTheGroupsTheyWereWrittenWith)
{
    TTDrawingWorld w;
    w.open();
    w.add(QStringLiteral("Острые кромки притупить."));
    w.add(QStringLiteral("Неуказанные радиусы ? мм."));
    w.control<wid::TextBox>("txtPoint")
        ->setText(QStringLiteral("Неуказанные радиусы скруглений "
                                 "не более 1 мм, фаски 0,5×45°."));
    const QStringList icons = {velto::IconByGroup("01"), velto::IconByGroup("01.1")};
    ASSERT_EQ(w.icons(), icons);
    w.trigger("mnuFileInput");
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    w.window->Unload();
    w.open();
    EXPECT_EQ(w.column(2), (QStringList{"Острые кромки притупить.",
                                        "Неуказанные радиусы скруглений не более 1 мм, фаски "
                                        "0,5×45°."}));
    EXPECT_EQ(w.icons(), icons);
    EXPECT_EQ(w.texts()->item(2)->tag(), QStringLiteral("01.1"));

    // Read and written again as the frame window does it, the groups go with the points.
    {
        QStringList points, groups;
        bool fixes = false;
        long upper = 0, left = 0;
        double tr = 0, tu = 0, lr = 0, lu = 0;
        ASSERT_TRUE(
            ctx().Velto->TT_Read(points, fixes, upper, left, tr, tu, lr, lu, nullptr, &groups));
        EXPECT_EQ(groups, (QStringList{"01", "01.1"}));
        ctx().Velto->TT_Insert(points, upper, tr, tu, lr, lu, nullptr, groups);
    }
    w.texts()->clearItems();
    w.trigger("mnuViewRefresh");
    EXPECT_EQ(w.icons(), icons);

    // A third point written by hand into the box: the groups no longer fit, the text decides.
    auto& box = *w.requirementSketches().front()->textBoxes.front();
    box.formattedText += QStringLiteral("<Br/>   3 Свой пункт.");
    w.texts()->clearItems();
    w.trigger("mnuViewRefresh");
    EXPECT_EQ(w.icons(), (QStringList{velto::IconByGroup("01"), "empty", "empty"}));
}

namespace {

// The processor time this thread has taken, microseconds: what a keystroke costs the window,
// whatever else the machine runs meanwhile.
double threadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A drawing whose sheet holds the points; the window opened on it, Ctrl+A in the point box of
// the composed row and the text typed over it as the desktop sends keys, 20 ms apart with the
// events run between. Gives what each keystroke cost, wait and all.
struct TypedOver {
    std::vector<double> costs;
    QString box, row, total, totalBefore;
};
TypedOver typeOverARequirement(const QStringList& points, int row, const QString& text)
{
    TypedOver out;
    TTDrawingWorld w;
    EXPECT_TRUE(ctx().Velto->TT_Insert(points, 99, 0, 0, 0, 0));
    frmTT& f = w.open();
    EXPECT_EQ(w.texts()->itemCount(), points.size());
    w.texts()->clickItem(w.texts()->item(row));
    out.totalBefore = w.control<QLabel>("lblRowsCount")->text();
    auto* point = w.control<wid::TextBox>("txtPoint");
    QWindow* window = f.windowHandle();
    f.activateWindow();
    point->editor()->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::qWait(20);
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        const double start = threadCpuMicroseconds();
        QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
        QTest::qWait(20);
        out.costs.push_back(threadCpuMicroseconds() - start);
    }
    out.box = point->Text();
    out.row = w.texts()->item(row)->subItem(2);
    out.total = w.control<QLabel>("lblRowsCount")->text();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    return out;
}

} // namespace

// With fifteen long points read from the drawing, a key typed into the point box held the
// window for 15 ms, the first one over a selection for 30: the whole list was wrapped and
// measured in the drawing font again on every key, twice for the first. On a desktop the next
// key, arriving meanwhile, was lost («Ворой тест»). Every key stays, the rows count follows the
// typing, and a keystroke costs about what it costs when the point stands alone on the sheet.
TEST(TTDrawingWindow, KeysTypedIntoOnePointOfALongListCostWhatTheyCostWhenItStandsAlone)
{
    QStringList points;
    for (int i = 1; i <= 15; ++i)
        points << QStringLiteral("Покрытие %1: эмаль ПФ-115 серая ГОСТ 6465-76, класс покрытия VI "
                                 "по ГОСТ 9.032-74, условия эксплуатации УХЛ1 по ГОСТ 15150-69.")
                      .arg(i);
    const TypedOver list = typeOverARequirement(points, 2, QStringLiteral("Второй тест"));
    EXPECT_EQ(list.box, QStringLiteral("   Второй тест"));
    EXPECT_EQ(list.row, QStringLiteral("Второй тест"));
    // Each point took the same lines; the point typed over now takes one.
    const int before = list.totalBefore.mid(4).toInt();
    ASSERT_EQ(before % 15, 0) << list.totalBefore.toStdString();
    ASSERT_GT(before, 15) << "every point takes more than a line";
    EXPECT_EQ(list.total, QStringLiteral("из  ") + QString::number(before - before / 15 + 1));

    // The same point alone, another text of the same length typed over it.
    const TypedOver alone = typeOverARequirement({points.at(1)}, 1, QStringLiteral("Третий тест"));
    EXPECT_EQ(alone.box, QStringLiteral("   Третий тест"));
    EXPECT_EQ(alone.total, QStringLiteral("из  1"));

    const auto sum = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0);
    };
    const double most = *std::max_element(list.costs.begin(), list.costs.end());
    const double mostAlone = *std::max_element(alone.costs.begin(), alone.costs.end());
    EXPECT_LT(sum(list.costs), 4 * sum(alone.costs))
        << "typing over one of 15 points: " << sum(list.costs) << " us, over it alone "
        << sum(alone.costs) << " us";
    EXPECT_LT(most, 4 * mostAlone)
        << "the costliest key: " << most << " us among 15 points, " << mostAlone << " us alone";
}

// Esc closed the window at once with two points added to the list, and opened again on the sheet
// it showed «Технические требования (0)»: a list the sheet does not hold is not dropped unasked.
// Cancel keeps the window with it, Yes writes it first (and keeps the window while it cannot be
// written), No closes without it; a tool switch asks as well, and a list as the sheet holds it
// closes without a question.
TEST(TTDrawingWindow, EscWithAListTheSheetDoesNotHoldAsksFirst)
{
    const QString question = QStringLiteral(
        "Технические требования не записаны на лист.\r\nЗаписать их перед закрытием?");
    const auto escape = [](frmTT& f) {
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    const auto caption = [](TTDrawingWorld& w) {
        return w.control<QLabel>("lblTechRequ", 0)->text();
    };
    {
        TTDrawingWorld w;
        frmTT& f = w.open();
        w.add(QStringLiteral("Острые кромки притупить."));
        w.add(QStringLiteral("Неуказанные радиусы ? мм."));
        w.messages.answer(wid::mb::ResCancel);
        escape(f);
        EXPECT_EQ(w.messages.texts(), QStringList{question});
        ASSERT_TRUE(w.window && f.isLoaded() && f.isVisible());
        EXPECT_EQ(caption(w), QStringLiteral("Т&ехнические требования (2) :"));

        // Yes without a drawing to write on: the window stays with the list.
        w.activate(w.part);
        w.messages.clear();
        w.messages.answer(wid::mb::ResYes);
        escape(f);
        EXPECT_EQ(w.messages.texts(), QStringList{question});
        ASSERT_TRUE(w.window && f.isLoaded());
        EXPECT_TRUE(w.requirementSketches().empty());

        // A tool switch asks too; Cancel stays.
        velto::RegisterForm(QStringLiteral("frmFind"),
                            [] { return new velto::Form(QStringLiteral("frmFind")); });
        w.messages.clear();
        w.messages.answer(wid::mb::ResCancel);
        w.trigger("mnuFind");
        QCoreApplication::processEvents();
        EXPECT_EQ(w.messages.texts(), QStringList{question});
        ASSERT_TRUE(w.window && f.isLoaded() && f.isVisible());
        EXPECT_EQ(velto::LoadedForm(QStringLiteral("frmFind")), nullptr);

        // Yes on the drawing: written, then closed.
        w.activate(w.drawing);
        w.messages.clear();
        w.messages.answer(wid::mb::ResYes);
        escape(f);
        EXPECT_FALSE(w.window && w.window->isLoaded());
        ASSERT_EQ(w.requirementSketches().size(), 1u);
        EXPECT_TRUE(w.requirementSketches().front()->textBoxes.front()->formattedText.contains(
            QStringLiteral("Неуказанные радиусы ? мм.")));

        // Opened again, the window shows what the sheet holds and closes without a question.
        frmTT& again = w.open();
        EXPECT_EQ(caption(w), QStringLiteral("Т&ехнические требования (2) :"));
        w.messages.clear();
        escape(again);
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
        EXPECT_FALSE(w.window && w.window->isLoaded());
    }
    {
        // No closes without writing.
        TTDrawingWorld w;
        frmTT& f = w.open();
        w.add(QStringLiteral("Острые кромки притупить."));
        w.messages.answer(wid::mb::ResNo);
        escape(f);
        EXPECT_EQ(w.messages.texts(), QStringList{question});
        EXPECT_FALSE(w.window && w.window->isLoaded());
        EXPECT_TRUE(w.requirementSketches().empty());
    }
}
