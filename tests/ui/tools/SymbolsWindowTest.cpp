// The sketched-symbols window driven as a user drives it, on a symbols drawing of its own and on
// the program folder's one, offscreen.

#include "cad/CadWorld.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "ui/tools/SymbolRules.h"
#include "ui/tools/frmSS.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using velto::ctx;
namespace sy = velto::symbols;

namespace {

// A definition with prompted boxes named after their position and one fixed box.
std::shared_ptr<cadm::SketchDefinition> symbolDef(const QString& name, int prompts)
{
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = name;
    auto fixed = std::make_shared<cadm::TextBox>();
    fixed->text = fixed->formattedText = QStringLiteral("Постоянный");
    def->sketch.textBoxes.push_back(fixed);
    for (int k = 0; k < prompts; ++k) {
        auto t = std::make_shared<cadm::TextBox>();
        t->text = QStringLiteral("Поле %1").arg(k + 1);
        t->formattedText = QStringLiteral("<Prompt>") + t->text + QStringLiteral("</Prompt>");
        def->sketch.textBoxes.push_back(t);
    }
    def->sketch.lines.push_back({QPointF(0, 0), QPointF(1, 0), 0.05});
    return def;
}

struct SymbolsWorld : CadWorld {
    // A settings store of the world's own, so that runs side by side do not share one.
    velto::Replacement<std::shared_ptr<sys::SettingsStore>> store{
        ctx().settingsStore, std::make_shared<sys::SettingsStore>(path(QStringLiteral("config")))};
    QPointer<frmSS> window;
    QString symbolsPath;

    SymbolsWorld()
    {
        ctx().ProgramFolder = path(QStringLiteral("программа"));
        // Every recent path starts empty: no symbols drawing is found.
        for (int n = 0; n < sy::kRecentPaths; ++n)
            setSetting(sy::RecentPathKey(n), QString());
        setSetting(QStringLiteral("ReplaceSketchedSymbolsDefinition"), QStringLiteral("0"));
        setSetting(QStringLiteral("RemoveUnusedSketchedSymbolsDefinition"), QStringLiteral("1"));
        setSetting(QStringLiteral("SketchedSymbolAttachToView"), QStringLiteral("0"));
    }
    ~SymbolsWorld()
    {
        if (window) delete window.data();
        velto::DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void setSetting(const QString& key, const QString& value)
    {
        ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), key, value);
    }
    static QString setting(const QString& key)
    {
        return ctx()
            .settingsStore->read(ctx().ExeName, QStringLiteral("Settings"), key)
            .value_or(QStringLiteral("<нет>"));
    }
    // The symbols drawing: «Клеймо Восток» with nine prompts, «Клеймо» with one,
    // «Клей По контуру Запад» with none.
    void writeSymbols()
    {
        auto d = CadWorld::drawing(1);
        d->sketchedSymbolDefinitions = {symbolDef(QStringLiteral("Клеймо Восток"), 9),
                                        symbolDef(QStringLiteral("Клеймо"), 1),
                                        symbolDef(QStringLiteral("Клей По контуру Запад"), 0)};
        symbolsPath = save(*d, QStringLiteral("SSS.idw"));
        setSetting(sy::RecentPathKey(0), symbolsPath);
    }
    // The active drawing: two A3 sheets, a view «А» at (10, 8) on the first.
    QString writeDrawing()
    {
        auto d = CadWorld::drawing(2);
        addView(*d, 0, QStringLiteral("А"), QString());
        d->sheets[0]->drawingViews[0]->position = QPointF(10, 8);
        return save(*d, QStringLiteral("Чертеж.idw"));
    }
    frmSS& show()
    {
        attachProgram();
        window = new frmSS;
        window->Load();
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }
    std::shared_ptr<cadm::Application> app() const { return ctx().cadSession->Running(); }
    std::shared_ptr<cadm::Document> active() const { return app()->ActiveDocument(); }
};

QStringList shownPrompts(const frmSS& f)
{
    QStringList out;
    for (QLabel* l : f.lblName)
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

// What each symbol of the sheet covers as the sheet draws it, in the sheet's order.
std::vector<QRectF> bodiesOf(const cadm::Document& drawing, int sheetIndex)
{
    const cadm::Sheet& sheet = *drawing.sheets[size_t(sheetIndex)];
    const std::vector<cadm::SheetArea> areas = cadm::SheetAreas(drawing, sheetIndex);
    std::vector<QRectF> out;
    for (const auto& y : sheet.sketchedSymbols) {
        QRectF r;
        for (const cadm::SheetArea& a : areas)
            if (a.owner == y.get()) r = r.isNull() ? a.rect.normalized() : r.united(a.rect);
        out.push_back(r);
    }
    return out;
}

// Whether symbols first to first + n - 1 of the sheet stand in one row about the base point:
// at its height, centred on it, at least 1 cm on from each other and side by side, each body
// clear of the next by the gap. Says what is wrong.
::testing::AssertionResult standInARowAbout(const cadm::Document& drawing, size_t first, size_t n,
                                            QPointF base)
{
    const auto& placed = drawing.sheets[0]->sketchedSymbols;
    const std::vector<QRectF> bodies = bodiesOf(drawing, 0);
    if (placed.size() < first + n) return ::testing::AssertionFailure() << "too few symbols";
    const QPointF a = placed[first]->position, b = placed[first + n - 1]->position;
    if (std::abs((a.x() + b.x()) / 2 - base.x()) > 1e-9)
        return ::testing::AssertionFailure() << "the row is centred on " << (a.x() + b.x()) / 2;
    for (size_t i = first; i < first + n; ++i) {
        if (std::abs(placed[i]->position.y() - base.y()) > 1e-9)
            return ::testing::AssertionFailure()
                   << "symbol " << i << " at y " << placed[i]->position.y();
        if (i == first) continue;
        if (placed[i]->position.x() - placed[i - 1]->position.x() < 1 - 1e-9)
            return ::testing::AssertionFailure() << "symbol " << i << " less than 1 cm on";
        if (bodies[i].left() - bodies[i - 1].right() < sy::kSymbolGap - 1e-9)
            return ::testing::AssertionFailure()
                   << "symbol " << i << " meets the one before: " << bodies[i - 1].right() << " > "
                   << bodies[i].left();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(SymbolsWindow, WithoutASymbolsDrawingThePathIsEmptyAndRedAndNothingIsInserted)
{
    SymbolsWorld w;
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    EXPECT_TRUE(f.cbPath->currentText().isEmpty());
    EXPECT_EQ(f.cbPath->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f.lvSS->itemCount(), 0);
    EXPECT_EQ(f.windowTitle().contains(QStringLiteral("Вставка скетч-символов")), true);
    EXPECT_EQ(f.cbCount->count(), 8);
    EXPECT_EQ(f.cbCount->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(f.mnuViewWtop->isChecked());
    f.cmdAdd->click();
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Не выбран скетч-символ")});
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
}

TEST(SymbolsWindow, ListIconsPromptsAndValuesKeptPerSymbolUntilRefilled)
{
    SymbolsWorld w;
    w.writeSymbols();
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    EXPECT_EQ(f.cbPath->currentText(), w.symbolsPath);
    ASSERT_EQ(f.lvSS->itemCount(), 3);
    EXPECT_EQ(f.lvSS->item(1)->iconKey(), QStringLiteral("stamp_east"));
    EXPECT_TRUE(f.lvSS->item(2)->iconKey().isEmpty());
    EXPECT_EQ(f.lvSS->item(3)->iconKey(), QStringLiteral("glue_west_contour"));
    ASSERT_EQ(f.arrSS.size(), 3u);
    EXPECT_EQ(f.arrSS[2][sy::kDefName], QStringLiteral("Клей По контуру Запад"));

    // The first item is shown: nine prompts give seven fields.
    EXPECT_EQ(f.lblDefName->text(), QStringLiteral("Клеймо Восток"));
    EXPECT_EQ(shownPrompts(f).size(), 7);
    EXPECT_EQ(shownPrompts(f).back(), QStringLiteral("Поле 7"));
    f.txtValue[1]->setText(QStringLiteral("42"));
    f.txtSymName->setText(QStringLiteral("Ш1"));
    EXPECT_EQ(f.arrSS[0][1], QStringLiteral("42"));
    EXPECT_EQ(f.arrSS[0][sy::kSymName], QStringLiteral("Ш1"));

    f.lvSS->clickItem(f.lvSS->item(2));
    EXPECT_EQ(shownPrompts(f), QStringList{QStringLiteral("Поле 1")});
    EXPECT_TRUE(f.txtValue[1]->text().isEmpty());
    EXPECT_TRUE(f.txtSymName->text().isEmpty());
    EXPECT_EQ(f.arrSS[0][1], QStringLiteral("42")); // showing another symbol keeps the values
    f.lvSS->clickItem(f.lvSS->item(1));
    EXPECT_EQ(f.txtValue[1]->text(), QStringLiteral("42"));
    EXPECT_EQ(f.txtSymName->text(), QStringLiteral("Ш1"));

    // Checking marks the row with its number; unchecking clears the boxes, not the row.
    f.lvSS->clickCheckbox(f.lvSS->item(1));
    EXPECT_EQ(f.arrSS[0][sy::kCheck], QStringLiteral("1"));
    f.lvSS->clickCheckbox(f.lvSS->item(1));
    EXPECT_TRUE(f.arrSS[0][sy::kCheck].isEmpty());
    EXPECT_TRUE(f.txtValue[1]->text().isEmpty());
    EXPECT_EQ(f.arrSS[0][1], QStringLiteral("42"));

    // F5 refills the list: the values are gone.
    f.findChild<QAction*>(QStringLiteral("mnuViewRefresh"))->trigger();
    ASSERT_EQ(f.arrSS.size(), 3u);
    EXPECT_TRUE(f.arrSS[0][1].isEmpty());
    EXPECT_TRUE(w.messages.texts().isEmpty());
}

TEST(SymbolsWindow, RecentPathsMoveToTheHeadAndAreStored)
{
    SymbolsWorld w;
    w.writeSymbols();
    auto other = CadWorld::drawing(1);
    other->sketchedSymbolDefinitions = {symbolDef(QStringLiteral("Маркировка"), 1)};
    const QString second = w.save(*other, QStringLiteral("Другие.idw"));
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    f.cbPath->setEditText(second);
    EXPECT_EQ(f.recentPaths().mid(0, 2), QStringList({second, w.symbolsPath}));
    ASSERT_EQ(f.lvSS->itemCount(), 1);
    EXPECT_EQ(f.lvSS->item(1)->iconKey(), QStringLiteral("mark"));
    // The first path chosen again: it moves back to the head, once.
    f.cbPath->setEditText(w.symbolsPath);
    EXPECT_EQ(f.recentPaths().mid(0, 3), QStringList({w.symbolsPath, second, QString()}));
    EXPECT_EQ(f.cbPath->count(), 2);
    EXPECT_EQ(f.lvSS->itemCount(), 3);
    EXPECT_EQ(SymbolsWorld::setting(sy::RecentPathKey(1)), second);
    // A path that names no drawing shows red and changes nothing.
    f.cbPath->setEditText(w.path(QStringLiteral("нет.idw")));
    EXPECT_EQ(f.cbPath->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f.lvSS->itemCount(), 3);
    EXPECT_EQ(f.cbPath->count(), 2);

    f.chkAttachToView->click();
    EXPECT_EQ(SymbolsWorld::setting(QStringLiteral("SketchedSymbolAttachToView")),
              QStringLiteral("1"));
    f.chkReplaceSSD->click();
    EXPECT_EQ(SymbolsWorld::setting(QStringLiteral("ReplaceSketchedSymbolsDefinition")),
              QStringLiteral("1"));
}

TEST(SymbolsWindow, InsertedSymbolsStandInARowWithTheirValuesAndNames)
{
    SymbolsWorld w;
    w.writeSymbols();
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    auto drawing = w.active();
    auto& sheet = *drawing->sheets[0];

    // One selected, unchecked definition, count 3, at the middle of the A3 sheet.
    f.txtValue[0]->setText(QStringLiteral("7"));
    f.txtSymName->setText(QStringLiteral("Ш1"));
    f.cbCount->setCurrentIndex(2);
    f.cmdAdd->click();
    ASSERT_EQ(sheet.sketchedSymbols.size(), 3u);
    EXPECT_TRUE(standInARowAbout(*drawing, 0, 3, {21, 14.85}));
    const auto& first = *sheet.sketchedSymbols[0];
    EXPECT_EQ(first.name, QStringLiteral("Клеймо Восток [Ш1]"));
    ASSERT_EQ(first.leaderPoints.size(), 1u);
    EXPECT_EQ(first.leaderPoints[0], first.position);
    ASSERT_EQ(first.promptStrings.size(), 9);
    EXPECT_EQ(first.promptStrings[0], QStringLiteral("7"));
    const auto def = drawing->SketchedSymbolDefinition(QStringLiteral("Клеймо Восток"));
    ASSERT_TRUE(def);
    EXPECT_EQ(cadm::SketchedSymbolResultText(*def, first, *def->promptedTextBoxes()[0]),
              QStringLiteral("7"));
    for (const auto& row : f.arrSS)
        EXPECT_TRUE(row[sy::kCheck].isEmpty()); // the temporary mark is gone

    // Two checked definitions, count 2: four in one row, the first one's two to the left.
    sheet.sketchedSymbols.clear();
    f.lvSS->clickCheckbox(f.lvSS->item(2));
    f.lvSS->clickCheckbox(f.lvSS->item(3));
    f.cbCount->setCurrentIndex(1);
    f.cmdAdd->click();
    ASSERT_EQ(sheet.sketchedSymbols.size(), 4u);
    const QStringList defs = {
        sheet.sketchedSymbols[0]->definitionName, sheet.sketchedSymbols[1]->definitionName,
        sheet.sketchedSymbols[2]->definitionName, sheet.sketchedSymbols[3]->definitionName};
    EXPECT_EQ(defs, QStringList({QStringLiteral("Клеймо"), QStringLiteral("Клеймо"),
                                 QStringLiteral("Клей По контуру Запад"),
                                 QStringLiteral("Клей По контуру Запад")}));
    EXPECT_TRUE(standInARowAbout(*drawing, 0, 4, {21, 14.85}));
    EXPECT_TRUE(sheet.sketchedSymbols[0]->name.isEmpty()); // no name given: the CAD's own
    EXPECT_TRUE(sheet.sketchedSymbols[3]->promptStrings.isEmpty());
    EXPECT_TRUE(w.messages.texts().isEmpty());
}

TEST(SymbolsWindow, AttachedToTheSelectedViewOrSaysThatNoneIsSelected)
{
    SymbolsWorld w;
    w.writeSymbols();
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    f.chkAttachToView->setChecked(true);
    auto& sheet = *w.active()->sheets[0];
    f.cmdAdd->click();
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Вид чертежа не выделен.")});
    EXPECT_TRUE(sheet.sketchedSymbols.empty());
    for (const auto& row : f.arrSS)
        EXPECT_TRUE(row[sy::kCheck].isEmpty()) << row[sy::kDefName].toStdString();

    w.app()->selection = {{QStringLiteral("view"), 1, QStringLiteral("А")}};
    f.cbCount->setCurrentIndex(1);
    f.cmdAdd->click();
    ASSERT_EQ(sheet.sketchedSymbols.size(), 2u);
    EXPECT_TRUE(standInARowAbout(*w.active(), 0, 2, {10, 8}));
}

TEST(SymbolsWindow, ClosingRemovesTheUnusedDefinitionsAndTheSymbolsDrawing)
{
    SymbolsWorld w;
    w.writeSymbols();
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    auto drawing = w.active();
    // «Клеймо» placed on sheet 2, «Клеймо Восток» placed and deleted again.
    f.cmdAdd->click();
    drawing->sheets[0]->sketchedSymbols.clear();
    f.lvSS->clickItem(f.lvSS->item(2));
    drawing->ActivateSheet(1);
    f.cmdAdd->click();
    ASSERT_EQ(drawing->sketchedSymbolDefinitions.size(), 2u);
    const auto symbols = f.symbolsDrawing();
    ASSERT_TRUE(symbols);
    f.close();
    QCoreApplication::processEvents();
    ASSERT_EQ(drawing->sketchedSymbolDefinitions.size(), 1u);
    EXPECT_EQ(drawing->sketchedSymbolDefinitions[0]->name, QStringLiteral("Клеймо"));
    EXPECT_FALSE(w.app()->ItemByName(w.symbolsPath)); // the window's own drawing is closed
}

TEST(SymbolsWindow, TheUsersOwnSymbolsDrawingStaysOpenAndNothingIsRemovedWhenNotAsked)
{
    SymbolsWorld w;
    w.writeSymbols();
    SymbolsWorld::setSetting(QStringLiteral("RemoveUnusedSketchedSymbolsDefinition"),
                             QStringLiteral("0"));
    // The user has the symbols drawing open and places from it into itself.
    w.start({w.symbolsPath});
    frmSS& f = w.show();
    EXPECT_FALSE(f.chkRemoveSSD->isChecked());
    auto own = w.active();
    ASSERT_EQ(own->sketchedSymbolDefinitions.size(), 3u);
    f.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.app()->ItemByName(w.symbolsPath), own);
    EXPECT_EQ(own->sketchedSymbolDefinitions.size(), 3u);
}

// The program folder's symbols drawing: «Клеймо Восток», a value typed, Ctrl+I, the window
// closed: the drawing holds one symbol showing the value.
// «Кол. 3» placed three «Маркировка» of a 25-letter text 1 cm apart, over each other, and a second
// insertion landed on the first: the copies stand side by side, and a later insertion clear of
// the earlier ones, its row below them.
TEST(SymbolsWindow, CopiesStandSideBySideAndALaterInsertionClearOfTheEarlierOnes)
{
    SymbolsWorld w;
    ctx().ProgramFolder = QStringLiteral(VELTO_PROGRAM_DIR);
    SymbolsWorld::setSetting(sy::RecentPathKey(0), QStringLiteral(VELTO_PROGRAM_DIR "/SSS.idw"));
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    wid::ListItem* marking = nullptr;
    for (int i = 1; i <= f.lvSS->itemCount(); ++i)
        if (f.lvSS->item(i)->text() == QStringLiteral("Маркировка")) marking = f.lvSS->item(i);
    ASSERT_TRUE(marking);
    f.lvSS->clickItem(marking);
    f.txtValue[0]->setText(QStringLiteral("АБВГ.301100.000 СБ-01 зав"));
    ASSERT_EQ(f.txtValue[0]->text().size(), 25);
    f.cbCount->setCurrentIndex(2);
    f.cmdAdd->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
    const auto drawing = w.active();
    ASSERT_EQ(drawing->sheets[0]->sketchedSymbols.size(), 3u);
    EXPECT_TRUE(standInARowAbout(*drawing, 0, 3, {21, 14.85}));

    f.cmdAdd->click();
    ASSERT_EQ(drawing->sheets[0]->sketchedSymbols.size(), 6u);
    const std::vector<QRectF> bodies = bodiesOf(*drawing, 0);
    const double below = drawing->sheets[0]->sketchedSymbols[3]->position.y();
    EXPECT_LT(below, 14.85);
    EXPECT_TRUE(standInARowAbout(*drawing, 3, 3, {21, below}));
    for (size_t i = 3; i < 6; ++i)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_FALSE(bodies[i].adjusted(-0.1, -0.1, 0.1, 0.1).intersects(bodies[j]))
                << "symbol " << i << " meets symbol " << j;
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts"));
    cadm::WriteSheetPng(*drawing, 0,
                        QCoreApplication::applicationDirPath() +
                            QStringLiteral("/artefacts/symbols-side-by-side.png"));
}

TEST(SymbolsWindow, TheProgramFoldersSymbolsInsertedWithCtrlI)
{
    SymbolsWorld w;
    ctx().ProgramFolder = QStringLiteral(VELTO_PROGRAM_DIR);
    for (int n = 0; n < sy::kRecentPaths; ++n)
        SymbolsWorld::setSetting(sy::RecentPathKey(n),
                                 QStringLiteral(VELTO_PROGRAM_DIR "/SSS.idw"));
    w.start({w.writeDrawing()});
    frmSS& f = w.show();
    ASSERT_EQ(f.lvSS->itemCount(), 5);
    EXPECT_EQ(f.lvSS->item(1)->text(), QStringLiteral("Клеймо Восток"));
    EXPECT_EQ(f.cbPath->count(), 1); // the twenty equal keys are one entry
    f.txtValue[0]->setText(QStringLiteral("ОТК-3"));
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_I, Qt::ControlModifier);
    f.close();
    QCoreApplication::processEvents();
    const auto drawing = w.active();
    const auto& placed = drawing->sheets[0]->sketchedSymbols;
    ASSERT_EQ(placed.size(), 1u);
    const auto def = drawing->SketchedSymbolDefinition(QStringLiteral("Клеймо Восток"));
    ASSERT_TRUE(def);
    EXPECT_EQ(drawing->sketchedSymbolDefinitions.size(), 1u);
    EXPECT_EQ(cadm::SketchedSymbolResultText(*def, *placed[0], *def->promptedTextBoxes()[0]),
              QStringLiteral("ОТК-3"));
}

// The user's own symbols drawing, active and named as the symbols drawing, lost its
// definitions when the window closed with «удалять неиспользуемые» on: the removal is for the
// drawing symbols are inserted into, never the drawing they come from.
TEST(SymbolsWindow, ClosingKeepsTheDefinitionsOfTheActiveSymbolsDrawingItself)
{
    SymbolsWorld w;
    w.writeSymbols();
    w.start({w.symbolsPath});
    frmSS& f = w.show();
    ASSERT_TRUE(f.chkRemoveSSD->isChecked());
    auto own = w.active();
    ASSERT_EQ(own->sketchedSymbolDefinitions.size(), 3u);
    f.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(own->sketchedSymbolDefinitions.size(), 3u);
    EXPECT_FALSE(own->dirty);
}

// The user's own symbols drawing (the program folder's, copied into the project) active and one
// symbol inserted into it, from itself or from the program folder's: once the window closed, the
// drawing kept the inserted definition alone, four of its five definitions gone. Closing removes
// only what the window's insertions brought into a drawing and no symbol uses; the definitions a
// drawing held before stay.
TEST(SymbolsWindow, InsertingIntoTheUsersOwnSymbolsDrawingKeepsEveryDefinitionOfIt)
{
    const QString programSymbols = QStringLiteral(VELTO_PROGRAM_DIR "/SSS.idw");
    for (const bool fromItself : {true, false}) {
        SCOPED_TRACE(fromItself ? "symbols from the drawing itself"
                                : "symbols from the program folder's drawing");
        SymbolsWorld w;
        const QString own = w.path(QStringLiteral("SSS.idw"));
        ASSERT_TRUE(QFile::copy(programSymbols, own));
        SymbolsWorld::setSetting(sy::RecentPathKey(0), fromItself ? own : programSymbols);
        w.start({own});
        frmSS& f = w.show();
        const auto drawing = w.active();
        ASSERT_EQ(drawing->sketchedSymbolDefinitions.size(), 5u);
        ASSERT_EQ(f.lvSS->itemCount(), 5);
        f.chkAttachToView->setChecked(false);
        f.lvSS->clickItem(f.lvSS->item(3));
        f.cmdAdd->click();
        ASSERT_EQ(drawing->sheets[0]->sketchedSymbols.size(), 1u);
        f.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(drawing->sketchedSymbolDefinitions.size(), 5u);
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
    }

    // A drawing of the user's with a definition of its own, unused: it stays; of the two the
    // window brought in, the one whose symbol was deleted again goes.
    SymbolsWorld w;
    w.writeSymbols();
    auto d = CadWorld::drawing(1);
    d->sketchedSymbolDefinitions = {symbolDef(QStringLiteral("Маркировка"), 1)};
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    frmSS& f = w.show();
    const auto drawing = w.active();
    f.lvSS->clickItem(f.lvSS->item(2));
    f.cmdAdd->click();
    f.lvSS->clickItem(f.lvSS->item(3));
    f.cmdAdd->click();
    auto& placed = drawing->sheets[0]->sketchedSymbols;
    ASSERT_EQ(placed.size(), 2u);
    placed.pop_back();
    ASSERT_EQ(drawing->sketchedSymbolDefinitions.size(), 3u);
    f.close();
    QCoreApplication::processEvents();
    QStringList kept;
    for (const auto& def : drawing->sketchedSymbolDefinitions)
        kept << def->name;
    EXPECT_EQ(kept, (QStringList{QStringLiteral("Маркировка"), QStringLiteral("Клеймо")}));
}

// A symbols drawing that did not open left the list empty, the path in its colour and the
// user without a word: the path turns red and the message says which file and why.
TEST(SymbolsWindow, ASymbolsDrawingThatDoesNotOpenIsNamedWithTheReasonAndThePathTurnsRed)
{
    const struct {
        const char* what;
        QByteArray content; // empty: a part saved under the drawing's name
    } cases[] = {
        {"empty file", QByteArray(" ")},
        {"damaged file", QByteArray("{\"format\": \"velto-cad\", \"version\": ")},
        {"a part named SSS.idw", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolsWorld w;
        const QString symbols = w.path(QStringLiteral("SSS.idw"));
        if (c.content.isEmpty())
            w.save(*CadWorld::part(1), QStringLiteral("SSS.idw"));
        else
            testing_support::writeFile(symbols, c.content);
        SymbolsWorld::setSetting(sy::RecentPathKey(0), symbols);
        w.start({w.writeDrawing()});
        frmSS& f = w.show();
        EXPECT_EQ(f.lvSS->itemCount(), 0);
        EXPECT_EQ(f.cbPath->palette().color(QPalette::Text), QColor(255, 0, 0));
        ASSERT_EQ(w.messages.texts().size(), 1) << w.messages.texts().join('|').toStdString();
        EXPECT_TRUE(w.messages.texts()[0].startsWith(
            QStringLiteral("Не удалось открыть чертеж скетч-символов:\r\n") + symbols +
            QStringLiteral("\r\n")))
            << w.messages.texts()[0].toStdString();
        EXPECT_GT(w.messages.texts()[0].size(),
                  QStringLiteral("Не удалось открыть чертеж скетч-символов:\r\n\r\n").size() +
                      symbols.size());
    }
}
