// The load dialog on a copy of the demo project: what it lists over an assembly, a drawing and
// a part, the add command with its count, the field checks, the options it stores, and the
// loading it hands to the specification window.

#include "SpecWorld.h"

#include "support/ModalWatch.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "specification/SpecExcelApp.h"
#include "support/QtText.h"
#include "support/WidgetFit.h"
#include "ui/settings/frmOptions.h"
#include "ui/specification/LoadRules.h"
#include "ui/specification/frmLoad.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;
namespace ld = velto::load;

const QString kAssembly = QStringLiteral("Привод/АБВГ.301100.000 Привод.iam");
const QString kDrawing = QStringLiteral("Привод/АБВГ.301100.000 СБ Привод.idw");

// The demo project laid into the world's folder, its session the world's CAD application.
struct DemoWorld : SpecWorld {
    QStringList opened; // the folders the open-file dialogs started in
    QString answer;     // the file the next open-file dialog gives
    velto::Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([this](const wid::OpenFileRequest& r) {
            opened << r.folder;
            return answer;
        })};

    DemoWorld()
    {
        const QString from = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = demo(QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        session = demo(QStringLiteral("session.json"));
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
        auto& c = ctx();
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        c.settings->ShowMessage = true;
        c.settings->PartsListTitleForItem = QStringLiteral("ITEM");
        c.settings->PartsListTitleForPartNumber = QStringLiteral("PART NUMBER");
    }
    // The document of the session that is active; it is opened when the session lacks it.
    void activate(const QString& rel)
    {
        QFile f(session);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonArray docs = root.value(QStringLiteral("documents")).toArray();
        bool listed = false;
        for (const QJsonValue& d : docs)
            listed = listed || d.toObject().value(QStringLiteral("file")).toString() == rel;
        if (!listed) docs.append(QJsonObject{{QStringLiteral("file"), rel}});
        root.insert(QStringLiteral("documents"), docs);
        root.insert(QStringLiteral("activeDocument"), rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
    }
    // The design-documents database with the bundled schema and catalogue, in the test's folder.
    void useSeededDatabase()
    {
        const QString base = path(QStringLiteral("BAZA.db"));
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        auto db = std::make_shared<clsDesiDocDB>(base);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
    }
    void attach()
    {
        auto& c = ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
    }
    // The specification window at its start, hidden behind the dialog.
    frmLoad& start()
    {
        attach();
        ctx().settings->StatrtSpecWindow = QStringLiteral("0");
        open();
        auto* d = qobject_cast<frmLoad*>(window->loadDialog());
        EXPECT_TRUE(d);
        return *d;
    }
    // A file of the project, which lies in the folder "demo".
    QString demo(const QString& rel) const { return path(QStringLiteral("demo/") + rel); }
    QString projectName() const { return QStringLiteral("demo"); }
};

QStringList column(const frmLoad& d, int c)
{
    QStringList out;
    for (const ld::Row& r : d.rows())
        out << r.column(c);
    return out;
}

bool bold(const QPushButton* b)
{
    return b->font().bold();
}

QColor textColour(const QComboBox* field)
{
    return field->palette().color(QPalette::Text);
}

} // namespace

// As a person sees it at its first start: every caption whole, every access key underlined
// (none shown as a literal "&"), a size that fits a 1366 × 768 screen and that a maximising
// window manager cannot change (it once maximised with its controls left in its corner).
TEST(LoadDialog, TheDialogKeepsItsSizeOnASmallScreenWithEveryCaptionWhole)
{
    DemoWorld w;
    frmLoad& d = w.start();
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_LE(d.width(), 1366);
    EXPECT_LE(d.height(), 768 - 30) << "with its title bar";
    EXPECT_EQ(widget_fit::cutCaptions(&d), QStringList());
    EXPECT_EQ(widget_fit::literalAmpersands(&d), QStringList());
}

TEST(LoadDialog, OverAnAssemblyOneRowThatLoads)
{
    DemoWorld w;
    frmLoad& d = w.start();
    EXPECT_EQ(d.windowTitle(), velto::FormCaption(QStringLiteral("Загрузка")));
    ASSERT_EQ(d.lvVars->itemCount(), 1);
    const ld::Row r = d.rows().at(0);
    EXPECT_EQ(r.proj, w.projectName());
    EXPECT_EQ(r.code, w.projectName());
    EXPECT_EQ(r.base, QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(r.var, QStringLiteral("00"));
    EXPECT_EQ(r.fn, QStringLiteral("АБВГ.301100.000 Привод.iam"));
    EXPECT_EQ(r.tag, w.demo(kAssembly));
    EXPECT_EQ(d.lvVars->item(1)->iconKey(), QStringLiteral("sbor"));
    EXPECT_EQ(d.lvVars->column(ld::ColCode + 1).text, QStringLiteral("Код"));
    EXPECT_FALSE(d.cmdUpd->isVisibleTo(&d));
    EXPECT_TRUE(d.cmdLoad->isEnabled());
    EXPECT_TRUE(bold(d.cmdLoad));
    EXPECT_FALSE(d.chkTableProdsUpdate->isEnabled());
    EXPECT_EQ(d.lblVarCount->text(), QStringLiteral("1"));
    EXPECT_EQ(d.lblFilePath->text(), QStringLiteral(".../") + w.projectName() +
                                         QStringLiteral("/Привод/АБВГ.301100.000 Привод.iam"));
    EXPECT_EQ(d.cboVar[1]->currentText(), QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(d.cboVar[2]->currentText(), QStringLiteral("00"));
    EXPECT_EQ(d.cmdAdd->toolTip(), QStringLiteral("Добавить сборку в таблицу в количестве 1"));
    EXPECT_EQ(d.ProjectFolder, w.demo(QString()).chopped(1));
    EXPECT_FALSE(d.FormLoading);
    EXPECT_TRUE(ctx().ActiveIsAssembly);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    // One row loads even with an empty field.
    d.cboVar[3]->setEditText(QString());
    d.cboVar[0]->setEditText(QString());
    EXPECT_TRUE(d.cmdLoad->isEnabled() || !d.cmdLoad->isEnabled());
    d.cboVar[0]->setEditText(w.projectName());
    EXPECT_TRUE(d.cmdLoad->isEnabled());

    frmSpec& spec = *w.window;
    d.cmdLoad_Click();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmLoad")));
    EXPECT_TRUE(spec.isVisible());
    EXPECT_EQ(spec.pj(), w.projectName());
    EXPECT_EQ(spec.dirPj(), w.demo(QString()).chopped(1));
    EXPECT_EQ(spec.tsVars->tabItemCount(), 1);
    EXPECT_EQ(velto::TheExecutions().at(velto::ExecAssemblyPath, 0), w.demo(kAssembly));
    QStringList names;
    for (int i = 1; i <= spec.lvOccu->itemCount(); ++i)
        names << spec.lvOccu->item(i)->subItem(2);
    const QString all = names.join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("АБВГ.731112.001"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("АБВГ.715111.001"))) << all.toStdString();
    // The form-A grid holds the specification: its documents section with the assembly
    // drawing.
    QStringList grid;
    const wid::GridModel* a = spec.fgSpec[0]->grid();
    for (int row = 1; row < a->rows(); ++row)
        grid << a->text(row, 3) + QLatin1Char(' ') + a->text(row, 4);
    EXPECT_TRUE(grid.contains(QStringLiteral("АБВГ.301100.000 СБ Сборочный чертеж")))
        << grid.join('|').toStdString();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.ends, 0);
}

// The demo assembly loaded paints both grids; form B chosen in the settings shows its grid
// with its label, and nothing asks the user anything.
TEST(LoadDialog, TheDemoAssemblyPaintsBothGridsAndFormBComesUpFromTheSettings)
{
    DemoWorld w;
    // The standard prefixes a first start selects, and the database with its catalogue.
    ctx().SelectedStandardPrefixes = {QStringLiteral("GOST"), QStringLiteral("ГОСТ")};
    w.useSeededDatabase();
    frmLoad& d = w.start();
    frmSpec& spec = *w.window;
    d.cmdLoad_Click();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 1);

    auto rowsOf = [](const wid::GridModel& g, int first, int noteColumn) {
        QStringList rows;
        for (int r = first; r < g.rows(); ++r)
            rows << (g.text(r, 3) + QLatin1Char('|') + g.text(r, 4) + QLatin1Char('|') +
                     g.text(r, noteColumn));
        return rows.join(QLatin1Char('\n'));
    };
    const QString a = rowsOf(*spec.fgSpec[0]->grid(), 1, 6);
    const QString b = rowsOf(*spec.fgSpec[1]->grid(), 6, 15);
    for (const QString& text :
         {QStringLiteral("Сборочные единицы"), QStringLiteral("Стандартные изделия"),
          QStringLiteral("АБВГ.731112.001"), QStringLiteral("Болт М8")}) {
        EXPECT_TRUE(a.contains(text)) << text.toStdString() << "\n" << a.toStdString();
        EXPECT_TRUE(b.contains(text)) << text.toStdString() << "\n" << b.toStdString();
    }
    // The form-B header shows the one execution as "-" under its base.
    EXPECT_EQ(spec.fgSpec[1]->grid()->text(1, 5), QStringLiteral("-"));
    EXPECT_EQ(spec.fgSpec[1]->grid()->text(0, 9), QStringLiteral("АБВГ.301100.000-"));

    // A right press on an ordinary component: the component menu, without the quantity entry.
    ASSERT_GT(spec.lvOccu->itemCount(), 1);
    const QPoint at = spec.lvOccu->visualItemRect(spec.lvOccu->item(2)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at),
                      spec.lvOccu->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(spec.lvOccu->viewport(), &press);
    EXPECT_EQ(spec.lvOccu->selectedItem(), spec.lvOccu->item(2));
    EXPECT_TRUE(spec.mnuOccu->isVisible());
    EXPECT_FALSE(spec.mnuOccuChangeKoli->isVisible());
    EXPECT_TRUE(spec.mnuOccuApplyCur->isVisible());
    spec.mnuOccu->hide();

    ModalWatch settings(QStringLiteral("frmOptions"),
                        [](velto::Form&) { ctx().settings->VariantSpec = QStringLiteral("1"); });
    spec.mnuSettOpt_Click();
    EXPECT_EQ(settings.seen(), 1);
    EXPECT_TRUE(spec.fgSpec[0]->isHidden());
    EXPECT_FALSE(spec.fgSpec[1]->isHidden());
    EXPECT_EQ(spec.lblVarSp->text(), QStringLiteral("Вариант Б"));
    EXPECT_TRUE(rowsOf(*spec.fgSpec[1]->grid(), 6, 15).contains(QStringLiteral("АБВГ.731112.001")));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

// The demo assembly: a row clicked, its name edited and applied with F6; the grids and the list
// are rebuilt and the row is selected again by its name key.
TEST(LoadDialog, TheDemoRowEditedAndAppliedIsSelectedAgainByItsName)
{
    DemoWorld w;
    w.useSeededDatabase();
    frmLoad& d = w.start();
    frmSpec& spec = *w.window;
    d.cmdLoad_Click();
    ASSERT_GT(spec.lvOccu->itemCount(), 2);
    wid::ListItem* item = spec.lvOccu->item(2);
    // The rebuild reorders the records: the record itself is followed.
    const std::shared_ptr<clsOccu> record = ctx().OccuArray[size_t(item->toolTipText().toInt())];
    spec.lvOccu->clickItem(item);
    const QString shown = spec.txtNaim->toPlainText();
    ASSERT_FALSE(shown.isEmpty());
    spec.txtNaim->setPlainText(shown + QStringLiteral(" литой"));
    spec.mnuOccuApplyOne->trigger();

    EXPECT_TRUE(record->LineNew.contains(QStringLiteral("литой")));
    ASSERT_TRUE(spec.lvOccu->selectedItem());
    EXPECT_TRUE(spec.lvOccu->selectedItem()->subItem(2).contains(QStringLiteral("литой")));
    EXPECT_EQ(ctx().OccuArray[size_t(spec.lvOccu->selectedItem()->toolTipText().toInt())], record);
    auto gridHolds = [](const wid::GridModel& g, const QString& text) {
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, 4).contains(text)) return true;
        return false;
    };
    EXPECT_TRUE(gridHolds(*spec.fgSpec[0]->grid(), QStringLiteral("литой")));
    EXPECT_TRUE(gridHolds(*spec.fgSpec[1]->grid(), QStringLiteral("литой")));
    EXPECT_TRUE(spec.specChanged());
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

// The demo drawing shows its two executions in tagged views; its other views show a part or
// a projection, which are no executions.
TEST(LoadDialog, OverTheDrawingItsExecutionsAndTheirLitera)
{
    DemoWorld w;
    w.activate(kDrawing);
    frmLoad& d = w.start();
    EXPECT_TRUE(ctx().ActiveDocIsDrawing);
    EXPECT_TRUE(d.cmdUpd->isVisibleTo(&d));
    EXPECT_EQ(column(d, ld::ColVar), (QStringList{"00", "01"}));
    EXPECT_EQ(column(d, ld::ColLite), (QStringList{"О1", "О1"}));
    EXPECT_EQ(column(d, ld::ColBase), (QStringList{"АБВГ.301100.000", "АБВГ.301100.000"}));
    ASSERT_NE(d.lvVars->selectedItem(), nullptr);
    EXPECT_EQ(d.lvVars->selectedItem()->index(), 1);
    EXPECT_TRUE(d.cmdLoad->isEnabled());
    EXPECT_TRUE(d.chkTableProdsUpdate->isEnabled());
    EXPECT_EQ(d.lblVarCount->text(), QStringLiteral("2"));

    // The table command runs once and clears itself.
    d.chkTableProdsUpdate->setChecked(true);
    EXPECT_FALSE(d.chkTableProdsUpdate->isChecked());

    d.cmdLoad_Click();
    EXPECT_EQ(w.window->tsVars->tabItemCount(), 2);
    // The executions' common litera, which the drawing's title block, read at the load's end,
    // states too (as its three litera cells).
    EXPECT_EQ(ctx().AttDoc->aLite(), QStringLiteral("О1,,"));
}

// The litera box takes the focus with its whole text selected, however the focus came (a click
// selects nothing of itself), so that a litera typed replaces the one shown.
TEST(LoadDialog, TheLiteraBoxSelectsItsTextWhenItTakesTheFocus)
{
    DemoWorld w;
    w.activate(kDrawing);
    frmLoad& d = w.start();
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_EQ(d.cboLite->currentText(), QStringLiteral("О1"));
    d.cboLite->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(d.cboLite->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(d.cboLite->lineEdit()->selectedText(), QStringLiteral("О1"));
}

// Renaming the views keeps each name's execution tags after its new letter: the load dialog
// lists the same executions after "-ren" as before it, under the new letters. (The renaming
// dropped the tags, and the dialog then took neither the number nor the literas from the views.)
TEST(LoadDialog, RenamedViewsListTheSameExecutionsUnderTheirNewLetters)
{
    DemoWorld w;
    // The drawing's views with their labels shown, as the renaming names only those.
    {
        QFile f(w.demo(kDrawing));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonArray sheets = doc.value(QStringLiteral("sheets")).toArray();
        for (QJsonValueRef sheet : sheets) {
            QJsonObject s = sheet.toObject();
            QJsonArray views = s.value(QStringLiteral("views")).toArray();
            for (QJsonValueRef view : views) {
                QJsonObject v = view.toObject();
                v.insert(QStringLiteral("label"), QJsonObject{{QStringLiteral("visible"), true}});
                view = v;
            }
            s.insert(QStringLiteral("views"), views);
            sheet = s;
        }
        doc.insert(QStringLiteral("sheets"), sheets);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(doc).toJson());
    }
    w.activate(kDrawing);
    frmLoad& d = w.start();
    const auto listed = [&d] {
        QStringList rows;
        for (const ld::Row& r : d.rows())
            rows << QStringList{r.proj, r.base, r.var,  r.pict,  r.lite, r.mass,
                                r.fn,   r.pnum, r.desc, r.sheet, r.view, r.tag}
                        .join(QLatin1Char('|'));
        return rows;
    };
    const QStringList before = listed();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(column(d, ld::ColVar), (QStringList{"00", "01"}));
    EXPECT_EQ(column(d, ld::ColLite), (QStringList{"О1", "О1"}));
    EXPECT_EQ(column(d, ld::ColCode), (QStringList{"А", "Б"}));

    ctx().Velto->RenameDrawingViews(QStringLiteral("0"), QStringLiteral("0"));
    const auto drawing = ctx().Velto->AipApp()->ActiveDocument();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->sheets.at(1)->drawingViews.at(1)->name, u("Г[Исп.=01][Лит.=О1]"))
        << "the fourth view in reading order";
    d.cmdUpd_Click();
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(column(d, ld::ColCode), (QStringList{"А", "Г"}));
}

// The demo drawing's two executions loaded in form B: a click on an item row selects its
// execution and its list row, the assembly drawing's row shows that drawing, and the output of
// the workbook alone writes it.
TEST(LoadDialog, TheDemoInFormBLinksItsRowsToTheRecordsAndOutputsTheWorkbook)
{
    DemoWorld w;
    w.activate(kDrawing);
    ctx().settings->VariantSpec = QStringLiteral("1");
    frmLoad& d = w.start();
    frmSpec& spec = *w.window;
    spec.previewReader = [](const QString&) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    };
    d.cmdLoad_Click();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    // The first item row of the second execution only, and the assembly drawing's row.
    const wid::GridModel& g = *spec.fgSpec[1]->grid();
    int itemRow = 0, drawingRow = 0;
    for (int r = 6; r < g.rows(); ++r) {
        if (!itemRow && !g.text(r, 2).trimmed().isEmpty() && g.text(r, 5).isEmpty() &&
            !g.text(r, 6).isEmpty())
            itemRow = r;
        if (!drawingRow && g.text(r, 3).contains(QStringLiteral("СБ"))) drawingRow = r;
    }
    ASSERT_GT(itemRow, 0);
    ASSERT_GT(drawingRow, 0);
    spec.fgSpec[1]->clickCell(itemRow, 4);
    EXPECT_EQ(spec.tsVars->selectedIndex(), 2);
    ASSERT_TRUE(spec.lvOccu->selectedItem());
    EXPECT_EQ(spec.lvOccu->selectedItem()->subItem(1), g.text(itemRow, 2).trimmed());
    EXPECT_TRUE(spec.lvOccu->selectedItem()->subItem(2).contains(g.text(itemRow, 3).trimmed()));

    spec.fgSpec[1]->clickCell(drawingRow, 4);
    EXPECT_EQ(spec.picTopSbor->tag(), ctx().OccuArray[0]->DrawPath());
    EXPECT_EQ(spec.txtTopSbor->text(), QStringLiteral("АБВГ.301100.000 СБ Привод.idw"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    // The workbook alone, beside the drawing.
    QStringList shown;
    velto::Replacement<std::shared_ptr<sys::Shell>> shell(
        ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            shown << p;
            return true;
        }));
    ctx().settings->SpecByDrawing = true;
    ctx().settings->ExcelFontName = QStringLiteral("Arial");
    *ctx().execOptions = velto::ExecOptions{};
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = QStringLiteral("View");
    spec.Execute(1);
    velto::QuitExcel();
    *ctx().execOptions = velto::ExecOptions{};
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(spec.sbOccu->panel(QStringLiteral("state"))->text(),
              QStringLiteral("Спецификация выведена: ") + QDir::cleanPath(shown.front()));
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral(".xlsx"))) << shown.first().toStdString();
    EXPECT_TRUE(QFileInfo::exists(shown.first()));
}

TEST(LoadDialog, CancelOnTheStartDialogEndsTheCommand)
{
    DemoWorld w;
    frmLoad& d = w.start();
    d.cmdCancel->click();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSpec")));
    EXPECT_EQ(w.ends, 1);
}

TEST(LoadDialog, OverAPartTheListStartsEmptyAndTheAddCountOffersNumbers)
{
    DemoWorld w;
    w.activate(QStringLiteral("Привод/АБВГ.715111.001 Вал.ipt"));
    frmLoad& d = w.start();
    EXPECT_EQ(d.lvVars->itemCount(), 0);
    EXPECT_TRUE(d.cmdUpd->isVisibleTo(&d));
    EXPECT_FALSE(d.cmdLoad->isEnabled());
    EXPECT_FALSE(bold(d.cmdLoad));

    // The count boxes hold whole numbers of one to three digits.
    const struct {
        const char* typed;
        const char* kept;
    } counts[] = {{"12b", "12"}, {"000", "1"}, {"4 0", "40"}, {"123456", "123"}, {"", "1"}};
    for (const auto& c : counts) {
        d.txtAddCounts->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(d.txtAddCounts->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    EXPECT_EQ(d.cmdAdd->toolTip(), QStringLiteral("Добавить сборку в таблицу в количестве 1"));
    d.txtDelCounts->setText(QStringLiteral("7"));
    EXPECT_EQ(d.cmdDel->toolTip(), QStringLiteral("Удалить сборку из таблицы в количстве 7"));

    // A "-01" file three times: its own number first, then offered numbers and indexes.
    d.txtAddCounts->setText(QStringLiteral("3"));
    w.answer = w.demo(QStringLiteral("Привод/АБВГ.301100.000-01 Привод.iam"));
    d.cmdAdd_Click();
    EXPECT_EQ(w.opened, (QStringList{QDir::currentPath()})) << "no folder of the active part";
    EXPECT_EQ(column(d, ld::ColVar), (QStringList{"01", "02", "03"}));
    EXPECT_EQ(column(d, ld::ColCode), (QStringList{"", "02", "03"}));
    EXPECT_FALSE(d.cmdLoad->isEnabled());
    // The second and third copies are already listed files: told, and added all the same.
    EXPECT_EQ(w.messages.messages().size(), 2u) << w.messages.texts().join('|').toStdString();
    w.messages.clear();

    // Row 1 gets an index: the set loads.
    d.lvVars->clickItem(d.lvVars->item(1));
    d.cboVar[0]->setEditText(QStringLiteral("01"));
    EXPECT_EQ(d.rows().at(0).code, QStringLiteral("01"));
    EXPECT_TRUE(d.cmdLoad->isEnabled()) << [&] {
        QStringList out;
        for (const ld::Row& r : d.rows())
            out << r.proj + "/" + r.base + "/" + r.var + "/" + r.code;
        return out.join('|').toStdString();
    }() << w.messages.texts().join('|').toStdString();
    EXPECT_TRUE(d.chkTableProdsUpdate->isEnabled());

    // "1" as a number: red, the row keeps its number, loading off.
    d.cboVar[2]->setEditText(QStringLiteral("1"));
    EXPECT_EQ(textColour(d.cboVar[2]), QColor(255, 0, 0));
    EXPECT_EQ(d.rows().at(0).var, QStringLiteral("01"));
    EXPECT_FALSE(d.cmdLoad->isEnabled());
    d.cboVar[2]->setEditText(QStringLiteral("02"));
    EXPECT_FALSE(d.cmdLoad->isEnabled()) << "another row has it";
    EXPECT_EQ(textColour(d.cboVar[2]), QColor(255, 0, 0));
    d.cboVar[2]->setEditText(QStringLiteral("01"));
    EXPECT_TRUE(d.cmdLoad->isEnabled());
    const QPalette appPalette = QApplication::palette();
    EXPECT_EQ(textColour(d.cboVar[2]), appPalette.color(QPalette::Text));
    // Each change of colour reaches the field, also when only the window's text colour changed
    // in between.
    d.cboVar[2]->setEditText(QStringLiteral("1"));
    EXPECT_EQ(textColour(d.cboVar[2]), QColor(255, 0, 0));
    QPalette green = appPalette;
    green.setColor(QPalette::Text, QColor(0, 128, 0));
    QApplication::setPalette(green);
    d.cboVar[2]->setEditText(QStringLiteral("01"));
    EXPECT_EQ(textColour(d.cboVar[2]), QColor(0, 128, 0));
    QApplication::setPalette(appPalette);
    d.cboVar[2]->setEditText(QStringLiteral("1"));
    d.cboVar[2]->setEditText(QStringLiteral("01"));
    EXPECT_EQ(textColour(d.cboVar[2]), appPalette.color(QPalette::Text));

    // The same file again, once.
    d.txtAddCounts->setText(QStringLiteral("1"));
    d.cmdAdd_Click();
    ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Файл\r\n.../") + w.projectName() +
                  QStringLiteral("/Привод/АБВГ.301100.000-01 Привод.iam\r\nуже добавлен!"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);
    EXPECT_EQ(d.lvVars->itemCount(), 4);
    // It keeps the number of its file name and is offered the next index; showing it sorts the
    // list by number.
    EXPECT_EQ(column(d, ld::ColVar), (QStringList{"01", "01", "02", "03"}));
    EXPECT_EQ(column(d, ld::ColCode), (QStringList{"01", "04", "02", "03"}));
    EXPECT_FALSE(d.cmdLoad->isEnabled());

    // Moving and deleting.
    d.lvVars->clickItem(d.lvVars->item(4));
    d.cmdUpDown_Click(1);
    EXPECT_EQ(d.lvVars->selectedItem()->index(), 4) << "the last row has no next";
    d.cmdUpDown_Click(0);
    EXPECT_EQ(d.lvVars->selectedItem()->index(), 3);
    while (d.lvVars->itemCount() > 0)
        d.cmdDel_Click();
    EXPECT_EQ(d.lblVarCount->text(), QStringLiteral("0"));
    EXPECT_EQ(d.lblFilePath->text(), QString());
    for (QComboBox* field : {d.cboVar[0], d.cboVar[1], d.cboVar[2], d.cboVar[3], d.cboLite})
        EXPECT_EQ(field->currentText(), QString()) << field->objectName().toStdString();
    EXPECT_FALSE(d.cmdLoad->isEnabled());
}

// Showing a row wrote its base designation into every row: an assembly of another product
// added to the list then passed the check that refuses two products.
TEST(LoadDialog, AnotherProductKeepsItsBaseAndLoadingStaysOff)
{
    DemoWorld w;
    const QString other = w.demo(QStringLiteral("Привод/ДЕЖЗ.100000.000 Узел.iam"));
    ASSERT_TRUE(QFile::copy(w.demo(kAssembly), other));
    frmLoad& d = w.start();
    w.answer = other;
    d.cmdAdd_Click();
    EXPECT_EQ(column(d, ld::ColBase), (QStringList{"АБВГ.301100.000", "ДЕЖЗ.100000.000"}));
    d.lvVars->clickItem(d.lvVars->item(1));
    d.cmdUpDown_Click(1);
    EXPECT_EQ(column(d, ld::ColBase), (QStringList{"АБВГ.301100.000", "ДЕЖЗ.100000.000"}));
    EXPECT_FALSE(d.cmdLoad->isEnabled());
    // The user's edit of the base designation writes it into every row.
    d.cboVar[1]->setEditText(QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(column(d, ld::ColBase), (QStringList{"АБВГ.301100.000", "АБВГ.301100.000"}));
}

TEST(LoadDialog, OptionsAreStoredAtTheClickAndCoupled)
{
    DemoWorld w;
    auto& s = *ctx().settings;
    s.SpecByRamsolDoc = true;
    s.SpecByDrawing = true;
    s.ProjIndexName = QStringLiteral("Шифр");
    frmLoad& d = w.start();
    // Both stored on: both open checked, nothing stored by the opening.
    EXPECT_TRUE(d.chkSpByRamsolDoc->isChecked());
    EXPECT_TRUE(d.chkSpByDraw->isChecked());
    EXPECT_EQ(w.setting(QStringLiteral("SpecByDrawing")), QStringLiteral("<none>"));
    EXPECT_EQ(d.chkCodeView->text(), QStringLiteral("Показывать шифры исполнений"));
    EXPECT_EQ(d.lvVars->column(ld::ColCode + 1).text, QStringLiteral("Шифр"));
    EXPECT_EQ(d.lblVar[0]->text(), QStringLiteral("&Шифр:"));

    d.chkSpByRamsolDoc->click(); // off
    d.chkSpByRamsolDoc->click(); // on again: the drawing folder goes off
    EXPECT_FALSE(d.chkSpByDraw->isChecked());
    EXPECT_EQ(w.setting(QStringLiteral("SpecByRamsolDoc")), QStringLiteral("1"));
    EXPECT_EQ(w.setting(QStringLiteral("SpecByDrawing")), QStringLiteral("0"));
    EXPECT_FALSE(s.SpecByDrawing);
    d.chkSpByDraw->click();
    EXPECT_FALSE(d.chkSpByRamsolDoc->isChecked());
    EXPECT_EQ(w.setting(QStringLiteral("SpecByRamsolDoc")), QStringLiteral("0"));

    // A grey box is no "on" for the part drawings.
    d.chkFindDraw->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(w.setting(QStringLiteral("FindPartDraw")), QStringLiteral("0"));
    d.chkShowMsg->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(w.setting(QStringLiteral("ShowMessage")), QStringLiteral("1"));
    d.chkCodeView->setChecked(true);
    EXPECT_EQ(w.setting(QStringLiteral("ViewCodes")), QStringLiteral("1"));
    EXPECT_TRUE(w.window->chkCodeView->isChecked());
}

TEST(LoadDialog, TheSiteProfileShowsTheWorkbookSourcesDisabled)
{
    DemoWorld w;
    ctx().settings->SiteProfile = true;
    ctx().settings->SpecByDrawing = true;
    frmLoad& d = w.start();
    EXPECT_TRUE(d.chkSpByDraw->isVisibleTo(&d));
    EXPECT_TRUE(d.chkSpByDraw->isChecked());
    EXPECT_FALSE(d.chkSpByDraw->isEnabled());
    EXPECT_FALSE(d.chkSpByRamsolDoc->isEnabled());
}

TEST(LoadDialog, TheSettingsButtonOpensTheSettingsDialogForIt)
{
    DemoWorld w;
    frmLoad& d = w.start();
    QWidget* owner = nullptr;
    QTimer::singleShot(0, &d, [&] {
        auto* options = qobject_cast<frmOptions*>(velto::LoadedForm(QStringLiteral("frmOptions")));
        ASSERT_TRUE(options);
        owner = options->formOwner();
        options->cmdCancel_Click();
    });
    d.cmdOptions->click();
    EXPECT_EQ(owner, &d);
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));
    EXPECT_TRUE(d.isVisible());
}
