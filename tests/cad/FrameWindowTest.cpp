// The frame window driven as a user drives it: the picture's gestures, the window sizes, the
// sheet lists, Insert and Delete on a drawing of the running CAD session, closing and switching.

#include "attributes/clsAttDoc.h"
#include "cad/FrameSupport.h"
#include "cad/frmFrame.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/frmAbout.h"
#include "core/frmEnd.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/StatusPanel.h"
#include "support/QtText.h"

#include "CadWorld.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const QString kMasterPath = QStringLiteral(VELTO_PROGRAM_DIR "/PAMKA.idw");
// Pictures for people to look at, beside the test program.
QString artefacts()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
}
const QString kDemoDrawing = QStringLiteral("Привод/АБВГ.301100.000 СБ Привод.idw");

std::shared_ptr<cadm::Document> master()
{
    static const std::shared_ptr<cadm::Document> doc = [] {
        if (!QFile::exists(kMasterPath))
            throw rt::Error(QStringLiteral("не построен ") + kMasterPath);
        return cadm::readDocument(kMasterPath);
    }();
    return doc;
}

// A CAD session with one drawing open and active, the master drawing in the program folder.
struct FrameWorld : CadWorld {
    QString drawingFile;
    QPointer<frmFrame> window;

    FrameWorld()
    {
        velto::ctx().ProgramFolder = dir.path();
        velto::ctx().UserName = QStringLiteral("ivanov");
        velto::ctx().AIAttached = true;
        // The start-up default: every title field but the one of row 33 goes to the title block.
        auto& table = velto::ctx().settings->CustomProperties;
        for (size_t i = 0; i < table.size(); ++i)
            table[i][1] = i == 33 ? QString() : QStringLiteral("1");
        QFile::copy(kMasterPath, path(QStringLiteral("PAMKA.idw")));
    }
    ~FrameWorld()
    {
        if (window) delete window.data();
        velto::DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A drawing of that many sheets; the sheets named in `frames` wear those title blocks
    // (the definitions copied from the master drawing).
    void openDrawing(int sheets, const QHash<int, QString>& frames = {}, int activeSheet = 0,
                     const QStringList& prompts = {})
    {
        auto d = drawing(sheets);
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            auto& s = *d->sheets[size_t(it.key())];
            velto::DefinitionSheetSize(it.value(), s.width, s.height);
            s.orientation = it.value().contains(QLatin1Char('v')) ? cadm::kPortraitPageOrientation
                                                                  : cadm::kLandscapePageOrientation;
            s.titleBlock = std::make_shared<cadm::TitleBlock>();
            s.titleBlock->definitionName = it.value();
            s.titleBlock->promptStrings = prompts;
            if (auto def = master()->TitleBlockDefinition(it.value());
                def && !d->TitleBlockDefinition(it.value()))
                d->titleBlockDefinitions.push_back(velto::CloneDefinition(*def));
        }
        d->activeSheet = activeSheet;
        drawingFile = save(*d, QStringLiteral("drawing.idw"));
        start({drawingFile});
    }

    // A copy of the demo project, its drawing the active document (its first sheet active).
    void openDemoDrawing()
    {
        const QString demo = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        QDir source(demo);
        QDirIterator files(demo, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = path(QStringLiteral("demo/") + source.relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
        const QString session = path(QStringLiteral("demo/session.json"));
        QJsonObject s = QJsonDocument::fromJson(testing_support::readFile(session)).object();
        s[QStringLiteral("activeDocument")] = kDemoDrawing;
        testing_support::writeFile(session, QJsonDocument(s).toJson());
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
    }

    std::shared_ptr<cadm::Document> activeDocument() const
    {
        return velto::ctx().cadSession->Running()->ActiveDocument();
    }

    // The available area of the screen the window shows on (pixels): a desktop that holds the
    // window's every size unless a test gives a smaller one.
    QRect screen{0, 0, 1920, 1200};

    frmFrame& show()
    {
        window = new frmFrame;
        window->testScreen = [this] { return screen; };
        window->Load();
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    template <class T> T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
};

int px(double points)
{
    return int(std::lround(points * 20.0 / 15.0));
}

void send(QWidget* target, QEvent::Type type, QPointF points)
{
    const QPointF local(px(points.x()), px(points.y()));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::NoButton
                                         : Qt::LeftButton;
    QMouseEvent e(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Points the mouse at a place of the window (points, client area) and clicks there.
void clickWindow(FrameWorld& w, QPointF points)
{
    QWidget* client = w.window->centralWidget();
    send(client, QEvent::MouseMove, points);
    send(client, QEvent::MouseButtonPress, points);
    send(client, QEvent::MouseButtonRelease, points);
}

enum class Where { UpperLeft, Left, Above, Picture };

void release(FrameWorld& w, Where where)
{
    const QRectF g = w.window->geometryPoints(w.child<QLabel>("lblOrient"));
    switch (where) {
    case Where::UpperLeft:
        clickWindow(w, {g.left() - 5, g.top() - 5});
        break;
    case Where::Left:
        clickWindow(w, {g.left() - 5, g.top() + g.height() / 2});
        break;
    case Where::Above:
        clickWindow(w, {g.left() + g.width() / 2, g.top() - 5});
        break;
    case Where::Picture: {
        QLabel* picture = w.child<QLabel>("lblOrient");
        const QPointF inside(g.width() / 2, g.height() / 3);
        send(picture, QEvent::MouseMove, inside);
        send(picture, QEvent::MouseButtonPress, inside);
        send(picture, QEvent::MouseButtonRelease, inside);
        break;
    }
    }
}

QString choice(const frmFrame& f)
{
    return f.format() + f.orientation() + f.sheetKind();
}

QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

TEST(FrameWindow, GesturesMoveBetweenFormatsAsTheTablesGive)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A0v1")}});
    frmFrame& f = w.show();
    ASSERT_EQ(choice(f), "A0v1");
    EXPECT_EQ(f.outerTwips(), QSize(12900, 15200));

    release(w, Where::UpperLeft);
    EXPECT_EQ(choice(f), "A0x2h1");
    EXPECT_EQ(w.child<QLabel>("lblOrient")->text(), QStringLiteral("Альбом  A0x2"));
    release(w, Where::Picture);
    EXPECT_EQ(choice(f), "A0h1");
    EXPECT_EQ(f.previewState(), 2) << "the outline is marked after a smaller format was chosen";

    // The preview follows the pointer: left of a landscape A0 shows the longer multiple.
    const QRectF g = f.geometryPoints(w.child<QLabel>("lblOrient"));
    send(f.centralWidget(), QEvent::MouseMove, {g.left() - 5, g.top() + g.height() / 2});
    EXPECT_EQ(w.child<QLabel>("lblPre")->text(), QStringLiteral("Альбом  A1x3"));
    EXPECT_EQ(f.geometryPoints(w.child<QLabel>("lblPre")).size(), QSizeF(600, 280));
    EXPECT_EQ(choice(f), "A0h1") << "a move changes nothing but the preview";
    QDir().mkpath(artefacts());
    EXPECT_TRUE(f.grab().save(artefacts() + QStringLiteral("/frmFrame-A0h-preview-A1x3.png")));
}

TEST(FrameWindow, PreviewAndPictureNeverPaintTwoCaptionsOverEachOther)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A3h1")}});
    frmFrame& f = w.show();
    QLabel* picture = w.child<QLabel>("lblOrient");
    QLabel* preview = w.child<QLabel>("lblPre");
    EXPECT_TRUE(f.captionShown(picture));
    EXPECT_FALSE(f.captionShown(preview)) << "the outline on the picture: one caption";

    // Left of landscape A3 the outline is A4x3, as high as the picture: only it names its format.
    const QRectF g = f.geometryPoints(picture);
    send(f.centralWidget(), QEvent::MouseMove, {g.left() - 5, g.top() + g.height() / 2});
    ASSERT_EQ(preview->text(), QStringLiteral("Альбом  A4x3"));
    EXPECT_TRUE(f.captionShown(preview));
    EXPECT_FALSE(f.captionShown(picture));
    EXPECT_EQ(picture->text(), QStringLiteral("Альбом  A3")) << "the picture keeps its text";

    // On the picture: the smaller A4, marked, names itself; upright, the only A4 the master
    // drawing holds.
    send(picture, QEvent::MouseMove, {g.width() / 2, g.height() / 3});
    EXPECT_EQ(preview->text(), QStringLiteral("Портрет  A4"));
    EXPECT_TRUE(f.captionShown(preview));
    EXPECT_FALSE(f.captionShown(picture));

    // The pointer leaves the window: the outline goes back onto the picture.
    // A leave with the pointer still inside (a press grabs the pointer) changes nothing.
    QCursor::setPos(f.centralWidget()->mapToGlobal(QPoint(5, 5)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.centralWidget(), &leave);
    EXPECT_EQ(preview->text(), QStringLiteral("Портрет  A4"));
    QCursor::setPos(f.centralWidget()->mapToGlobal(QPoint(-20, -20)));
    QApplication::sendEvent(f.centralWidget(), &leave);
    EXPECT_EQ(f.geometryPoints(preview), f.geometryPoints(picture));
    EXPECT_EQ(preview->text(), picture->text());
    EXPECT_EQ(f.previewState(), 0);
    EXPECT_TRUE(f.captionShown(picture));
    EXPECT_FALSE(f.captionShown(preview));
    EXPECT_EQ(choice(f), "A3h1");

    // The first click activates the window, which reads the sheet again between the pointer's
    // move and its release: the outline is unmarked on the picture, then follows the release.
    const QPointF inside(g.width() / 2, g.height() / 3);
    send(picture, QEvent::MouseMove, inside);
    ASSERT_EQ(f.previewState(), 2);
    f.Form_Activate();
    EXPECT_EQ(f.previewState(), 0);
    EXPECT_EQ(f.geometryPoints(preview), f.geometryPoints(picture));
    send(picture, QEvent::MouseButtonPress, inside);
    send(picture, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(choice(f), "A4v1");
    EXPECT_EQ(f.geometryPoints(preview), f.geometryPoints(picture))
        << "no outline of the old A3 left";
    EXPECT_EQ(preview->text(), picture->text());
    EXPECT_TRUE(f.captionShown(picture));
    w.activeDocument()->activeSheet = 0;
    f.Form_Activate();

    // The title-block picture ends on the sheet picture's right and lower edges, pixel for pixel.
    const QRect sheet = picture->geometry();
    const QRect title = w.child<QLabel>("lblTitle")->geometry();
    EXPECT_EQ(title.right(), sheet.right());
    EXPECT_EQ(title.bottom(), sheet.bottom());
}

TEST(FrameWindow, EveryTextFitsItsControl)
{
    FrameWorld w;
    w.openDrawing(3, {{0, QStringLiteral("ESKD_A4x3h1")}});
    frmFrame& f = w.show();
    const QString family = QFontInfo(f.font()).family();
    if (family != QLatin1String("Liberation Sans") && family != QLatin1String("Arimo") &&
        family != QLatin1String("Arial") && family != QLatin1String("DejaVu Sans Condensed"))
        GTEST_SKIP() << "no narrow sans font installed (fonts-liberation or fonts-dejavu-extra)";
    const QFontMetrics metrics(f.font());
    auto text = [](QString t) { return t.remove(QLatin1Char('&')); };
    for (const char* name : {"cboDel", "cboAdd", "cboInsert"}) {
        QComboBox* list = w.child<QComboBox>(name);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), velto::ComboTextWidth(list))
                << name << " " << list->itemText(i).toStdString();
    }
    for (const char* name : {"cmdDel", "cmdAdd", "cmdInsert", "cmdExit"}) {
        QPushButton* b = w.child<QPushButton>(name);
        EXPECT_LE(metrics.horizontalAdvance(text(b->text())) +
                      2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin),
                  b->width())
            << name;
    }
    // The longest format names: under the picture and on a next-sheet title block.
    QLabel* format = w.child<QLabel>("lblFormat");
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Формат A4x9")),
              format->contentsRect().width());
    EXPECT_LE(metrics.height(), format->height());
    QLabel* title = w.child<QLabel>("lblTitle");
    send(title, QEvent::MouseButtonDblClick, {5, 5});
    ASSERT_EQ(title->text(), QStringLiteral("Лист 2"));
    EXPECT_LE(metrics.horizontalAdvance(title->text()) + title->indent(),
              title->contentsRect().width());
    EXPECT_LE(metrics.capHeight(), title->contentsRect().height());
}

TEST(FrameWindow, LongestMultipleStaysAndA5ReadsAsPortrait)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A4x9v2")}});
    frmFrame& f = w.show();
    ASSERT_EQ(choice(f), "A4x9v2");
    release(w, Where::Above);
    EXPECT_EQ(choice(f), "A4x9v2");
    release(w, Where::Picture);
    EXPECT_EQ(choice(f), "A4x8v2");

    // Title-block picture: double-click switches the sheet kind.
    QLabel* title = w.child<QLabel>("lblTitle");
    send(title, QEvent::MouseButtonDblClick, {5, 5});
    EXPECT_EQ(title->text(), QStringLiteral("Лист 1"));
    EXPECT_EQ(f.geometryPoints(title).height(), 20);
    send(title, QEvent::MouseButtonDblClick, {5, 5});
    EXPECT_EQ(title->text(), QStringLiteral("Лист 2"));
    EXPECT_EQ(f.geometryPoints(title).height(), 10);
}

TEST(FrameWindow, WindowSizeFollowsTheFormatTable)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A3h1")}});
    frmFrame& f = w.show();
    EXPECT_EQ(f.outerTwips(), QSize(4500, 6800));
    EXPECT_EQ(f.width(), (4500 - frmFrame::kNonClientWidthTwips) / 15);
    // The picture keeps its lower right corner at its distance from the window's.
    EXPECT_EQ(f.geometryPoints(w.child<QLabel>("lblOrient")), QRectF(75, 125, 140, 100));
    EXPECT_EQ(f.geometryPoints(w.child<QPushButton>("cmdExit")).topLeft(), QPointF(161.75, 249.5));
    // The status bar fills the bottom of the client area, 315 twips high.
    EXPECT_EQ(w.child<QWidget>("sbStatus")->height(), 315 / 15);
    EXPECT_EQ(f.centralWidget()->height() + w.child<QWidget>("sbStatus")->height(),
              (6800 - frmFrame::kNonClientHeightTwips) / 15);

    release(w, Where::Left); // A4x3 landscape
    EXPECT_EQ(f.outerTwips(), QSize(6500, 8800));
    release(w, Where::Left);
    release(w, Where::Left);
    ASSERT_EQ(choice(f), "A4x5h1");
    EXPECT_EQ(f.outerTwips(), QSize(12900, 15200));
    release(w, Where::Left);
    ASSERT_EQ(choice(f), "A4x6h1");
    EXPECT_EQ(f.outerTwips(), QSize(12900, 15200)) << "A4x6 keeps the size it has";

    // A size the user gives the window: the pictures and buttons keep to its lower right corner.
    f.resize(f.width() + 30, f.height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.outerTwips(), QSize(12900 + 450, 15200 + 900));
    const QRectF picture = f.geometryPoints(w.child<QLabel>("lblOrient"));
    EXPECT_DOUBLE_EQ(picture.right(), (12900 + 450) / 20.0 - 10);
    EXPECT_DOUBLE_EQ(picture.bottom(), (15200 + 900) / 20.0 - 115);
    EXPECT_DOUBLE_EQ(f.geometryPoints(w.child<QPushButton>("cmdExit")).right(),
                     (12900 + 450) / 20.0 - 10);
}

// With an A0 frame the window grew to 857 × 987 pixels and stood at y = −7: on a 1000-pixel
// screen its menu bar was cut off, on a 768-pixel laptop its buttons were off the screen. The
// window keeps to the screen's available area, inside it, and its picture is drawn smaller
// where the window so held cannot show it whole; the gestures work on it as before.
TEST(FrameWindow, TheWindowKeepsToTheScreenAndScalesItsPicture)
{
    const QRect screens[] = {{0, 0, 1366, 768}, {0, 0, 1366, 728}, {0, 0, 1600, 1000}};
    const char* frames[] = {"ESKD_A0v1",   "ESKD_A0h1",   "ESKD_A0x2v1",
                            "ESKD_A0x2h1", "ESKD_A0x3v1", "ESKD_A0x3h1"};
    for (const QRect& area : screens)
        for (const char* frame : frames) {
            SCOPED_TRACE(std::string(frame) + " on " + std::to_string(area.width()) + "x" +
                         std::to_string(area.height()));
            FrameWorld w;
            w.screen = area;
            w.openDrawing(1, {{0, QString::fromLatin1(frame)}});
            frmFrame& f = w.show();
            ASSERT_EQ(w.child<QLabel>("lblFormat")->text().mid(7, 2), QStringLiteral("A0"));
            // The window's outer size, caption and borders as the layout allows for them.
            const QSize outer(velto::TwipsToPixels(f.outerTwips().width()),
                              velto::TwipsToPixels(f.outerTwips().height()));
            EXPECT_TRUE(area.contains(QRect(f.pos(), outer)))
                << f.pos().x() << "," << f.pos().y() << " " << outer.width() << "x"
                << outer.height();
            // The picture with the room of its gestures, the buttons and the lists inside the
            // client area.
            const QRect client = f.centralWidget()->rect();
            for (const char* control : {"lblOrient", "lblTitle", "cmdExit", "cmdDel", "cboInsert"})
                EXPECT_TRUE(client.contains(w.child<QWidget>(control)->geometry())) << control;
            const QRectF picture = f.geometryPoints(w.child<QLabel>("lblOrient"));
            EXPECT_GE(picture.top(), 40 - 1e-9);
            EXPECT_GE(picture.left(), 40 - 1e-9);
            // An upright A0x3, 840 points tall, is drawn smaller on any of these screens.
            if (QByteArray(frame).startsWith("ESKD_A0x3v")) EXPECT_LT(f.pictureScale(), 1.0);
            EXPECT_LE(f.pictureScale(), 1.0);
        }

    // On the laptop an A0 sheet picture keeps its gestures.
    FrameWorld w;
    w.screen = {0, 0, 1366, 768};
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A0v1")}});
    frmFrame& f = w.show();
    release(w, Where::UpperLeft);
    EXPECT_EQ(choice(f), "A0x2h1");
    QDir().mkpath(artefacts());
    EXPECT_TRUE(f.grab().save(artefacts() + QStringLiteral("/frmFrame-A0x2h-1366x768.png")));
    release(w, Where::Picture);
    EXPECT_EQ(choice(f), "A0h1");
    EXPECT_DOUBLE_EQ(f.pictureScale(), 1.0) << "the A0 picture fits at its size";
    EXPECT_LE(f.frameGeometry().bottom(), 767);
}

TEST(FrameWindow, ActivationReadsTheActiveSheetAndFillsTheLists)
{
    FrameWorld w;
    w.openDrawing(3, {{1, QStringLiteral("ESKD_A4x3H2")}}, 1);
    frmFrame& f = w.show();
    EXPECT_EQ(choice(f), "A4x3h2");
    EXPECT_EQ(velto::ctx().TitleBlockName, "A4x3H2");
    EXPECT_EQ(f.windowTitle(),
              velto::ProgramTitle() + QStringLiteral(" Вставка рамки   Пользователь: ivanov"));

    const QStringList words{"Текущий", "Первый", "Последний"};
    EXPECT_EQ(items(w.child<QComboBox>("cboInsert")), words + QStringList({"1", "2", "3"}));
    EXPECT_EQ(items(w.child<QComboBox>("cboDel")), words + QStringList({"1", "2", "3"}));
    EXPECT_EQ(items(w.child<QComboBox>("cboAdd")), words + QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(w.child<QComboBox>("cboInsert")->currentIndex(), 0);
    EXPECT_EQ(w.child<QComboBox>("cboAdd")->currentIndex(), 2);
    EXPECT_FALSE(w.child<QComboBox>("cboAdd")->isEnabled());

    // Another active sheet without a title block: the picture falls back to A3 landscape.
    w.activeDocument()->activeSheet = 0;
    f.Form_Activate();
    EXPECT_EQ(choice(f), "A3h1");
    EXPECT_EQ(velto::ctx().TitleBlockName, QString());
}

TEST(FrameWindow, UnrecognisedTitleBlockNamesFallBack)
{
    for (const char* name : {"eskd_A3h1", "ESKD_A3x1h1"}) {
        FrameWorld w;
        w.openDrawing(1, {{0, QString::fromLatin1(name)}});
        frmFrame& f = w.show();
        EXPECT_EQ(choice(f), "A3h1") << name;
        EXPECT_EQ(velto::ctx().TitleBlockName, QString::fromLatin1(name));
    }
}

TEST(FrameWindow, DeleteAsksAndRefusesTheOnlySheet)
{
    {
        FrameWorld w;
        w.openDrawing(1);
        w.show();
        w.child<QPushButton>("cmdDel")->click();
        ASSERT_EQ(w.messages.messages().size(), 1u) << "no question for the only sheet";
        EXPECT_EQ(w.messages.last().text, QStringLiteral("Единственный лист не может быть удален"));
        EXPECT_EQ(w.messages.last().title, velto::ProgramTitle());
        EXPECT_EQ(w.activeDocument()->sheets.size(), 1u);
    }
    FrameWorld w;
    w.openDrawing(3);
    w.show();
    QComboBox* del = w.child<QComboBox>("cboDel");
    del->setCurrentIndex(4); // sheet 2
    w.messages.answer(wid::mb::ResNo);
    w.child<QPushButton>("cmdDel")->click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Вы действительно хотите удалить выбранный лист?"));
    EXPECT_EQ(w.messages.last().title, velto::ctx().AppTitle);
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::YesNo);
    EXPECT_EQ(w.activeDocument()->sheets.size(), 3u);
    EXPECT_EQ(del->currentIndex(), 4) << "answered No: the window is not refreshed";

    const auto third = w.activeDocument()->sheets[2];
    w.messages.answer(wid::mb::ResYes);
    w.child<QPushButton>("cmdDel")->click();
    ASSERT_EQ(w.activeDocument()->sheets.size(), 2u);
    EXPECT_EQ(w.activeDocument()->sheets[1], third) << "sheet 2 went, the third moved up";
    EXPECT_EQ(third->name, QStringLiteral("Лист:2")) << "sheet names follow their place";
    EXPECT_EQ(items(del).size(), 5);
    EXPECT_EQ(del->currentIndex(), 0);
    EXPECT_EQ(w.window->statusPanel()->text(), QString());
}

TEST(FrameWindow, TabOrderStartsAtExit)
{
    FrameWorld w;
    w.openDrawing(1);
    frmFrame& f = w.show();
    f.activateWindow();
    QCoreApplication::processEvents();
    QStringList order;
    QWidget* first = f.focusWidget();
    ASSERT_TRUE(first);
    order << first->objectName();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"cmdExit", "cmdDel", "cboDel", "cmdAdd", "cmdInsert", "cboInsert",
                                  "cmdExit"}));
}

TEST(FrameWindow, OnlyComingBackFromAnotherWindowReadsTheSheetAgain)
{
    FrameWorld w;
    w.openDrawing(3);
    frmFrame& f = w.show();
    auto activate = [](QWidget* window) {
        window->activateWindow();
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == window;
    };
    ASSERT_TRUE(activate(&f));
    QComboBox* del = w.child<QComboBox>("cboDel");
    del->setCurrentIndex(4);

    // A message box of the program (here a plain dialog stands for it) comes and goes: the
    // window is not refreshed, the chosen sheet stays.
    {
        QDialog box;
        box.show();
        ASSERT_TRUE(activate(&box));
        box.hide();
        ASSERT_TRUE(activate(&f));
    }
    EXPECT_EQ(del->currentIndex(), 4);

    // Picking from a list's drop-down is no activation either.
    del->showPopup();
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(del->currentIndex(), 5);

    // The user leaves for the CAD application while a box is up, and comes back later: that
    // return reads the sheet again.
    {
        QDialog box;
        box.show();
        ASSERT_TRUE(activate(&box));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        box.hide();
        ASSERT_TRUE(activate(&f));
    }
    EXPECT_EQ(del->currentIndex(), 0);

    // Another working window of the program in between: the activation reads the sheet again.
    del->setCurrentIndex(3);
    velto::Form other(QStringLiteral("frmOther"));
    other.show();
    ASSERT_TRUE(activate(&other));
    other.hide();
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(del->currentIndex(), 0);
}

TEST(FrameWindow, AClickIntoTheInactiveWindowIsNotUndoneByItsActivation)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A3h1")}});
    frmFrame& f = w.show();
    auto activate = [](QWidget* window) {
        window->activateWindow();
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == window;
    };
    velto::Form other(QStringLiteral("frmOther"));
    other.show();
    ASSERT_TRUE(activate(&other));

    // The desktop reports the click on the picture first and the activation after it; the
    // release is already waiting while the press reads the sheet (which lets events run).
    QLabel* picture = w.child<QLabel>("lblOrient");
    const QRectF g = f.geometryPoints(picture);
    const QPointF inside(px(g.width() / 2), px(g.height() / 3));
    QCoreApplication::postEvent(
        picture, new QMouseEvent(QEvent::MouseButtonRelease, inside, picture->mapToGlobal(inside),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    send(picture, QEvent::MouseButtonPress, {g.width() / 2, g.height() / 3});
    QCoreApplication::processEvents();
    EXPECT_EQ(choice(f), "A4v1");
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(choice(f), "A4v1") << "the activation the click brought keeps what it chose";

    // A later return from another window reads the sheet again.
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(choice(f), "A3h1");
}

TEST(FrameWindow, InsertOnTheActiveSheetKeepsTheTitleBlockValues)
{
    FrameWorld w;
    QStringList prompts(46);
    prompts[0] = prompts[18] = QStringLiteral("АБВГ.301100.000 СБ");
    prompts[28] = QStringLiteral("Привод");
    w.openDrawing(2, {{0, QStringLiteral("ESKD_A4v1")}}, 0, prompts);
    frmFrame& f = w.show();
    ASSERT_EQ(choice(f), "A4v1");

    release(w, Where::UpperLeft); // next larger: A3, turned to landscape
    ASSERT_EQ(choice(f), "A3h1");
    QDir().mkpath(artefacts());
    ASSERT_TRUE(f.grab().save(artefacts() + QStringLiteral("/frmFrame-A3h1.png")));

    w.child<QPushButton>("cmdInsert")->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();

    // Esc closes the window, and with the watchdog gone the program ends.
    int exitCode = -1;
    velto::Replacement<velto::ProgramEnd> end(velto::ctx().programEnd,
                                              [&](int code) { exitCode = code; });
    auto* watchdog = new frmEnd;
    watchdog->Load();
    QTest::keyClick(&f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(w.window.isNull());

    // What the CAD application keeps for its user: the drawing file, read again.
    velto::ctx().cadSession->shutdown();
    auto d = cadm::readDocument(w.drawingFile);
    ASSERT_EQ(d->sheets.size(), 2u);
    const cadm::Sheet& s = *d->sheets[0];
    EXPECT_EQ(s.size, cadm::kA3DrawingSheetSize);
    EXPECT_EQ(s.orientation, cadm::kLandscapePageOrientation);
    ASSERT_TRUE(s.titleBlock);
    EXPECT_EQ(s.titleBlock->definitionName, QStringLiteral("ESKD_A3h1"));
    ASSERT_TRUE(d->TitleBlockDefinition(QStringLiteral("ESKD_A3h1")));
    EXPECT_FALSE(d->TitleBlockDefinition(QStringLiteral("ESKD_A4v1")))
        << "the unused definition goes";
    ASSERT_EQ(s.titleBlock->promptStrings.size(), 46);
    EXPECT_EQ(s.titleBlock->promptStrings[0], prompts[0]);
    EXPECT_EQ(s.titleBlock->promptStrings[18], prompts[18]);
    // A one-line name sits on the middle of the three name lines.
    EXPECT_EQ(s.titleBlock->promptStrings.mid(28, 3), QStringList({"", "Привод", ""}));
    cadm::WriteSheetPng(*d, 0, artefacts() + QStringLiteral("/drawing-after-insert.png"));
}

// The window offered A4 landscape (left of an upright A4, or smaller than a landscape A3) and
// A5, for which the master drawing holds no frame, and then refused them with "Рамка
// ESKD_A4h1 не доступна": a gesture offers only frames that can be inserted, an A4 upright.
TEST(FrameWindow, GesturesOfferOnlyTheFramesTheMasterDrawingHolds)
{
    const struct {
        const char* sheet;
        Where where;
        const char* chosen;
        const char* picture;
    } cases[] = {
        {"ESKD_A4v1", Where::Left, "A4v1", "Портрет  A4"},    // no A4 landscape
        {"ESKD_A4v1", Where::Picture, "A4v1", "Портрет  A4"}, // no A5
        {"ESKD_A3h1", Where::Picture, "A4v1", "Портрет  A4"}, // smaller: the upright A4
        {"ESKD_A3v1", Where::Picture, "A4v1", "Портрет  A4"},
        {"ESKD_A4v1", Where::UpperLeft, "A3h1", "Альбом  A3"},
        {"ESKD_A3h2", Where::Left, "A4x3h2", "Альбом  A4x3"},
    };
    for (const auto& c : cases) {
        FrameWorld w;
        w.openDrawing(1, {{0, QString::fromLatin1(c.sheet)}});
        frmFrame& f = w.show();
        // The outline shows what the release will choose.
        const QRectF g = f.geometryPoints(w.child<QLabel>("lblOrient"));
        if (c.where == Where::Left) {
            send(f.centralWidget(), QEvent::MouseMove, {g.left() - 5, g.top() + g.height() / 2});
            EXPECT_EQ(w.child<QLabel>("lblPre")->text(), QString::fromUtf8(c.picture)) << c.sheet;
        }
        release(w, c.where);
        EXPECT_EQ(choice(f), c.chosen) << c.sheet << " " << int(c.where);
        EXPECT_EQ(w.child<QLabel>("lblOrient")->text(), QString::fromUtf8(c.picture)) << c.sheet;
        w.child<QPushButton>("cmdInsert")->click();
        EXPECT_EQ(w.messages.texts(), QStringList()) << c.sheet;
        EXPECT_EQ(w.activeDocument()->sheets[0]->titleBlock->definitionName,
                  QStringLiteral("ESKD_") + QString::fromLatin1(c.chosen))
            << c.sheet;
    }
}

// A frame the user adds as a split copy beside the master drawing is offered: A5 upright from
// A4, its picture named portrait in either orientation.
TEST(FrameWindow, ASplitCopyBesideTheMasterDrawingIsOffered)
{
    FrameWorld w;
    auto copy = w.drawing(1);
    auto def = velto::CloneDefinition(*master()->TitleBlockDefinition(QStringLiteral("ESKD_A4v1")));
    def->name = QStringLiteral("ESKD_A5v1");
    copy->titleBlockDefinitions.push_back(def);
    QDir().mkpath(w.path(QStringLiteral("PAMKA")));
    w.save(*copy, QStringLiteral("PAMKA/ESKD_A5v1.idw"));
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A4v1")}});
    frmFrame& f = w.show();
    release(w, Where::Picture);
    EXPECT_EQ(choice(f), "A5v1");
    EXPECT_EQ(w.child<QLabel>("lblOrient")->text(), QStringLiteral("Портрет  A5"));
    EXPECT_EQ(f.geometryPoints(w.child<QLabel>("lblOrient")).size(), QSizeF(70, 50));
    release(w, Where::Above);
    EXPECT_EQ(choice(f), "A4v1");
}

// A sheet that wears a frame the master drawing lacks shows it; inserting it again says so.
TEST(FrameWindow, ASheetsFrameTheMasterDrawingLacksIsSaidOnInsertion)
{
    FrameWorld w;
    w.openDrawing(1, {{0, QStringLiteral("ESKD_A4h1")}});
    frmFrame& f = w.show();
    EXPECT_EQ(w.child<QLabel>("lblOrient")->text(), QStringLiteral("Альбом  A4"));
    release(w, Where::Picture); // no A5 either way: the choice stays
    EXPECT_EQ(choice(f), "A4h1");
    w.child<QPushButton>("cmdInsert")->click();
    EXPECT_EQ(w.messages.texts(),
              QStringList({QStringLiteral(
                  "Рамки «Альбом A4, лист 1» нет в чертеже-образце PAMKA.idw.\r\nВыберите другой "
                  "формат или лист либо добавьте такую рамку в чертеж-образец.")}));
    EXPECT_EQ(w.activeDocument()->sheets[0]->titleBlock->definitionName,
              QStringLiteral("ESKD_A4h1"));
}

TEST(FrameWindow, AddPutsTheFrameOnANewLastSheet)
{
    FrameWorld w;
    w.openDrawing(2, {{0, QStringLiteral("ESKD_A3h1")}});
    w.show();
    w.child<QPushButton>("cmdAdd")->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    ASSERT_EQ(w.activeDocument()->sheets.size(), 3u);
    ASSERT_TRUE(w.activeDocument()->sheets[2]->titleBlock);
    EXPECT_EQ(w.activeDocument()->sheets[2]->titleBlock->definitionName,
              QStringLiteral("ESKD_A3h1"));
    EXPECT_EQ(items(w.child<QComboBox>("cboAdd")).size(), 3 + 4);
}

TEST(FrameWindow, WithoutADrawingInsertCreatesOneAndAddSaysNothing)
{
    FrameWorld w;
    auto part = CadWorld::part(1.0);
    w.start({w.save(*part, QStringLiteral("detail.ipt"))});
    frmFrame& f = w.show();
    EXPECT_EQ(choice(f), "A3h1");
    EXPECT_EQ(items(w.child<QComboBox>("cboInsert")).size(), 3);
    EXPECT_EQ(items(w.child<QComboBox>("cboAdd")),
              QStringList({"Текущий", "Первый", "Последний", "1"}));

    w.child<QPushButton>("cmdAdd")->click();
    w.child<QPushButton>("cmdDel")->click();
    EXPECT_TRUE(w.messages.texts().isEmpty());
    EXPECT_FALSE(w.activeDocument()->isDrawing());

    w.child<QPushButton>("cmdInsert")->click();
    ASSERT_TRUE(w.activeDocument()->isDrawing());
    ASSERT_TRUE(w.activeDocument()->ActiveSheet()->titleBlock);
    EXPECT_EQ(w.activeDocument()->ActiveSheet()->titleBlock->definitionName,
              QStringLiteral("ESKD_A3h1"));
}

TEST(FrameWindow, MissingMasterDrawingOnlyRefreshes)
{
    FrameWorld w;
    QFile::remove(w.path(QStringLiteral("PAMKA.idw")));
    w.openDrawing(1);
    w.show();
    w.child<QPushButton>("cmdInsert")->click();
    EXPECT_EQ(w.messages.texts(), QStringList({QStringLiteral("Недоступен файл PAMKA.idw")}));
    EXPECT_FALSE(w.activeDocument()->sheets[0]->titleBlock);
}

TEST(FrameWindow, MenusAndTheSwitchToAnotherWindow)
{
    FrameWorld w;
    w.openDrawing(1);
    frmFrame& f = w.show();
    auto action = [&](const char* name) { return w.child<QAction>(name); };
    EXPECT_EQ(action("mnuFileInsert")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(action("mnuFileAdd")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(action("mnuFileDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(action("mnuViewRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(action("mnuSpec")->text(), QStringLiteral("&Специф.          "));
    EXPECT_TRUE(action("mnuSpec")->isEnabled());
    EXPECT_TRUE(action("mnuSyms")->isEnabled());
    EXPECT_TRUE(action("mnuFind")->isEnabled());
    EXPECT_FALSE(action("mnuRen")->isVisible());
    EXPECT_FALSE(action("mnuMisc")->isVisible());
    EXPECT_EQ(action("mnuMcad")->text(), QStringLiteral("&Велто"));

    // The settings dialog is not there yet: the menu says so.
    action("mnuSettOpt")->trigger();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Окно «Параметры» пока недоступно."));

    // Refresh empties the attribute record and reads the sheet again.
    velto::ctx().AttDoc = std::make_shared<clsAttDoc>();
    velto::ctx().AttDoc->aOboz(QStringLiteral("АБВГ.1"));
    action("mnuViewRefresh")->trigger();
    EXPECT_EQ(velto::ctx().AttDoc->aOboz(), QString());

    // Leaving through the tool menu: the program goes on with the sketched-symbols window.
    int exitCode = -1;
    velto::Replacement<velto::ProgramEnd> end(velto::ctx().programEnd,
                                              [&](int code) { exitCode = code; });
    velto::RegisterForm(QStringLiteral("frmSS"),
                        [] { return new velto::Form(QStringLiteral("frmSS")); });
    auto* watchdog = new frmEnd;
    watchdog->Load();
    action("mnuSyms")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window.isNull());
    ASSERT_TRUE(velto::LoadedForm(QStringLiteral("frmSS")));
    EXPECT_TRUE(velto::LoadedForm(QStringLiteral("frmSS"))->isVisible());
    EXPECT_TRUE(velto::LoadedForm(QStringLiteral("frmEnd")));
    EXPECT_EQ(exitCode, -1);
    (void)f;
}

TEST(FrameWindow, DemoSessionInsertOnTheActiveSheetOfTheDemoDrawing)
{
    FrameWorld w;
    ASSERT_NO_FATAL_FAILURE(w.openDemoDrawing());
    const QString drawingRel = kDemoDrawing;

    auto app = velto::ctx().cadSession->Running();
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->ActiveDocument());
    ASSERT_TRUE(app->ActiveDocument()->isDrawing());
    frmFrame& f = w.show();
    EXPECT_EQ(choice(f), "A3h1") << "the demo's first sheet wears its first-sheet frame";
    EXPECT_EQ(items(w.child<QComboBox>("cboInsert")).size(), 3 + 2);
    w.child<QPushButton>("cmdInsert")->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(choice(f), "A3h1");
    EXPECT_EQ(velto::ctx().TitleBlockName, "A3h1");

    velto::Replacement<velto::ProgramEnd> end(velto::ctx().programEnd, [](int) {});
    QTest::keyClick(&f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velto::ctx().cadSession->shutdown();

    auto d = cadm::readDocument(w.path(QStringLiteral("demo/") + drawingRel));
    ASSERT_EQ(d->sheets.size(), 2u);
    ASSERT_TRUE(d->sheets[1]->titleBlock);
    EXPECT_EQ(d->sheets[1]->titleBlock->definitionName, QStringLiteral("ESKD_A3h2"))
        << "only the active sheet gets the frame";
    const cadm::Sheet& sheet = *d->sheets[0];
    ASSERT_TRUE(sheet.titleBlock);
    EXPECT_EQ(sheet.titleBlock->definitionName, QStringLiteral("ESKD_A3h1"));
    // The frame put on again keeps the values of the title block it replaces.
    EXPECT_EQ(sheet.titleBlock->promptStrings.value(18), QStringLiteral("АБВГ.301100.000 СБ"));
    EXPECT_EQ(sheet.titleBlock->promptStrings.value(29), QStringLiteral("Привод"));
    EXPECT_EQ(sheet.size, cadm::kA3DrawingSheetSize);
    EXPECT_EQ(sheet.orientation, cadm::kLandscapePageOrientation);
    EXPECT_EQ(sheet.titleBlock->promptStrings.size(), 46);
    EXPECT_EQ(sheet.drawingViews.size(), 2u) << "the sheet keeps its views";
    QDir().mkpath(artefacts());
    cadm::WriteSheetPng(*d, 0, artefacts() + QStringLiteral("/demo-sheet1-after-insert.png"));
}

TEST(FrameWindow, APickFromAListOfTheInactiveWindowStaysThroughItsActivation)
{
    // The desktop may report the activation before the drop-down opens, while it is open, or
    // after the pick: none of these orders loses the sheet picked.
    enum class Activation { WhileOpen, AfterPick };
    for (Activation when : {Activation::WhileOpen, Activation::AfterPick}) {
        SCOPED_TRACE(when == Activation::WhileOpen ? "activation while open" : "after the pick");
        FrameWorld w;
        w.openDrawing(3, {}, 2); // sheet 3 active
        frmFrame& f = w.show();
        auto activate = [](QWidget* window) {
            window->activateWindow();
            QCoreApplication::processEvents();
            return QApplication::activeWindow() == window;
        };
        velto::Form other(QStringLiteral("frmOther"));
        other.show();
        ASSERT_TRUE(activate(&other));
        ASSERT_FALSE(f.isActiveWindow());

        QComboBox* del = w.child<QComboBox>("cboDel");
        const auto active = w.activeDocument()->sheets[2];
        const auto second = w.activeDocument()->sheets[1];
        QTest::mousePress(del, Qt::LeftButton, {}, del->rect().center());
        QTest::mouseRelease(del, Qt::LeftButton, {}, del->rect().center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(del->view()->isVisible()) << "the press opens the drop-down";
        if (when == Activation::WhileOpen) activate(&f);
        // Down from "Текущий" past "Первый", "Последний" and "1" to "2".
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(del->view(), Qt::Key_Down);
        QTest::keyClick(del->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (when == Activation::AfterPick) activate(&f);
        EXPECT_EQ(del->currentText(), QStringLiteral("2"));

        w.messages.answer(wid::mb::ResYes);
        w.child<QPushButton>("cmdDel")->click();
        EXPECT_EQ(w.messages.texts(),
                  QStringList({QStringLiteral("Вы действительно хотите удалить выбранный лист?")}));
        const auto& sheets = w.activeDocument()->sheets;
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(std::find(sheets.begin(), sheets.end(), second), sheets.end()) << "sheet 2 went";
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), active), sheets.end())
            << "the former active sheet stays";
    }
}

TEST(FrameWindow, SheetChangesKeepTheMassAndScaleOfTheDrawingsMainModel)
{
    // The demo's sheet 1 shows the drive at 1 : 2, sheet 2 the cover sub-assembly at 1 : 1.
    struct Step {
        const char* command;
        const char* format; // the sheet picture clicked to this frame first, if any
        int listIndex;      // the item picked in the command's list
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t sheets;
    } cases[] = {
        {"Add with the default choice", {{"cmdAdd", nullptr, 2}}, 3},
        {"Insert A4v1, Add, Delete of sheet 3",
         {{"cmdInsert", "A4v1", 0}, {"cmdAdd", nullptr, 2}, {"cmdDel", nullptr, 5}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWorld w;
        ASSERT_NO_FATAL_FAILURE(w.openDemoDrawing());
        frmFrame& f = w.show();
        ASSERT_EQ(choice(f), "A3h1");
        for (const Step& step : c.steps) {
            if (step.format) {
                release(w, Where::Picture); // A4 landscape
                const QRectF g = f.geometryPoints(w.child<QLabel>("lblOrient"));
                clickWindow(w, {g.left() + g.width() / 2, g.top() - 5}); // turned to portrait
                ASSERT_EQ(choice(f), QString::fromLatin1(step.format));
            }
            const QString list = QStringLiteral("cbo") + QLatin1String(step.command + 3);
            w.child<QComboBox>(list.toLatin1().constData())->setCurrentIndex(step.listIndex);
            w.messages.answer(wid::mb::ResYes);
            w.child<QPushButton>(step.command)->click();
        }
        EXPECT_EQ(w.messages.texts().filter(QStringLiteral("Не ")), QStringList());
        const auto doc = w.activeDocument();
        ASSERT_EQ(doc->sheets.size(), c.sheets);
        ASSERT_TRUE(doc->sheets[0]->titleBlock);
        const QStringList values = doc->sheets[0]->titleBlock->promptStrings;
        ASSERT_EQ(values.size(), 46);
        EXPECT_EQ(values[19], QStringLiteral("8,5")) << "mass";
        EXPECT_EQ(values[17], QStringLiteral("1 : 2")) << "scale";
    }
}

TEST(FrameWindow, WithoutAModelTheTitleBlockKeepsItsMassAndScale)
{
    FrameWorld w;
    QStringList prompts(46);
    prompts[0] = prompts[18] = QStringLiteral("АБВГ.301100.000 СБ");
    prompts[17] = QStringLiteral("1 : 5");
    prompts[19] = QStringLiteral("2,3");
    w.openDrawing(2, {{0, QStringLiteral("ESKD_A3h1")}}, 0, prompts); // no views
    w.show();
    w.child<QPushButton>("cmdAdd")->click();
    const auto doc = w.activeDocument();
    ASSERT_EQ(doc->sheets.size(), 3u);
    const QStringList values = doc->sheets[0]->titleBlock->promptStrings;
    ASSERT_EQ(values.size(), 46);
    EXPECT_EQ(values[17], QStringLiteral("1 : 5"));
    EXPECT_EQ(values[19], QStringLiteral("2,3"));
}

TEST(FrameWindow, AboutOpensCentredOverTheWindow)
{
    FrameWorld w;
    w.openDrawing(1);
    frmFrame& f = w.show();
    f.move(600, 400);
    QCoreApplication::processEvents();
    velto::RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    QPoint centre;
    QString caption;
    QTimer::singleShot(0, [&] {
        velto::Form* about = velto::LoadedForm(QStringLiteral("frmAbout"));
        ASSERT_TRUE(about);
        centre = about->frameGeometry().center();
        caption = about->windowTitle();
        about->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    w.child<QAction>("mnuHelpAbout")->trigger();
    // Within a few pixels: the window settles its size when it is shown.
    EXPECT_LE((centre - f.frameGeometry().center()).manhattanLength(), 8)
        << centre.x() << "," << centre.y();
    EXPECT_EQ(caption, QStringLiteral(" О программе"));
}

// Escape while a list of the window shows its popup closes the popup only; the window stays
// and a second Escape does what the window's cancel does.
TEST(FrameWindow, EscapeInAnOpenListClosesTheListOnly)
{
    for (const char* name : {"cboDel", "cboAdd", "cboInsert"}) {
        SCOPED_TRACE(name);
        FrameWorld w;
        w.openDrawing(2, {{0, QStringLiteral("ESKD_A4v1")}});
        frmFrame& f = w.show();
        int exitCode = -1;
        velto::Replacement<velto::ProgramEnd> end(velto::ctx().programEnd,
                                                  [&](int code) { exitCode = code; });
        auto* list = w.child<QComboBox>(name);
        ASSERT_TRUE(list);
        list->setFocus();
        list->showPopup();
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->view()->isVisible());
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.window.isNull()) << "the window was closed";
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(exitCode, -1);

        QTest::keyClick(&f, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.window.isNull()) << "the second Escape cancels the window";
    }
}
