// The specification grids of the window: the one refresh that reorders the records, rebuilds
// both rows tables and repaints both grids; the notes block; the grids' layout with their
// header pictures; the project-index box.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/CLogFont.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SpecFormColumns.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextMeasure.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecItemNames.h"
#include "specification/SpecRowsBuild.h"
#include "specification/SpecSorting.h"
#include "ui/specification/SpecFillOrder.h"
#include "ui/specification/SpecGridPaint.h"
#include "ui/specification/SpecHeaderPictures.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <future>
#include <utility>

using velto::ctx;

namespace {

constexpr double kGridTwipsPerPixel = 15.0;

// The grid-update flag of the window, set for the time a grid's rows are rewritten and
// cleared on every way out of it (a failure in the painting included): while it is set the
// grids' row changes show no record.
class SpecGridUpdateFlag {
public:
    explicit SpecGridUpdateFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SpecGridUpdateFlag() { m_flag = false; }
    SpecGridUpdateFlag(const SpecGridUpdateFlag&) = delete;
    SpecGridUpdateFlag& operator=(const SpecGridUpdateFlag&) = delete;

private:
    bool& m_flag;
};

// The painting's measure of a grid: the grid's own font, so no window font is changed for it.
velto::SpecGridMeasure specGridMeasureOf(const frmSpec& w, const wid::GridView* grid)
{
    return {grid->font(), w.gridTextMeasure ? w.gridTextMeasure : wid::screenTextMeasure()};
}

// One grid's pass: the rows emptied down to the header and back to 36, the rows painted, the
// notes after them, the top and current rows of before shown again.
template <class Paint>
void specGridPass(frmSpec& w, wid::GridView* view, const velto::SpecTextTable& table,
                  int headerRows, Paint paint)
{
    wid::GridModel& g = *view->grid();
    const int top = view->topRow();
    const int current = view->row();
    w.EmptySpecGrid(view, headerRows);
    if (table.lastColumn() == 0) return;

    SpecGridUpdateFlag busy(w.mbFillSpec);
    const velto::SpecRowsPainted painted = paint(g);
    if (painted.notesStart > 0) {
        std::int32_t last = painted.lastRow;
        w.AddNotes(view, table, painted.notesStart, last);
    }
    if (top < g.rows()) view->setTopRow(top);
    if (current >= 0 && current < g.rows()) view->setRow(current);
}

velto::StdFont specStdFontOf(const QFont& f)
{
    velto::StdFont s;
    s.Name = f.family();
    s.Size = f.pointSizeF() > 0 ? f.pointSizeF() : 9.75;
    s.Bold = f.bold();
    s.Italic = f.italic();
    s.Underline = f.underline();
    s.Strikethrough = f.strikeOut();
    s.Weight = f.bold() ? 700 : 400;
    s.Charset = 204; // Cyrillic
    return s;
}

// What a header picture is drawn from besides its text: the box's size, colours and font, and
// the resolution the font is measured at.
QString specPictureKey(const char* kind, const wid::PictureBox* box, const QString& text,
                       double columnPixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QStringLiteral("velto/spec-header/%1/%2x%3/%4/%5/%6/%7/%8/")
               .arg(QLatin1String(kind))
               .arg(box->width())
               .arg(box->height())
               .arg(box->backColor().isValid() ? box->backColor().name(QColor::HexArgb)
                                               : QStringLiteral("none"))
               .arg(box->palette().color(QPalette::WindowText).name(QColor::HexArgb))
               .arg(box->font().key())
               .arg(columnPixels, 0, 'g', 17)
               .arg(screen ? screen->logicalDotsPerInchY() : 0.0, 0, 'g', 17) +
           text;
}

// The picture drawn once a run for what it is drawn from: each opening of the window draws the
// same header captions into boxes of the same sizes and fonts.
void setSpecPicture(wid::PictureBox* box, const QString& key, const std::function<QPixmap()>& draw)
{
    box->setPicture(wid::KeptPicture(key, draw));
}

// A text drawn turned upright into a picture box on its back colour: it runs upward from the
// bottom, centred both ways.
QPixmap drawnSpecUprightText(const wid::PictureBox* box, CLogFont& turned, const QString& text,
                             double columnPixels)
{
    QPixmap pm(box->size());
    pm.fill(box->backColor().isValid() ? box->backColor() : QColor(Qt::white));
    if (!text.isEmpty()) {
        QPainter p(&pm);
        p.setPen(box->palette().color(QPalette::WindowText));
        turned.setLogFont(specStdFontOf(box->font()));
        turned.setRotation(90);
        const QFontMetricsF fm(box->font(), &pm);
        const double w = fm.horizontalAdvance(text);
        const double h = fm.height();
        turned.drawText(p, QPointF((columnPixels - h) / 2, (pm.height() + w) / 2), text);
    }
    return pm;
}

void drawSpecUprightText(wid::PictureBox* box, CLogFont& turned, const QString& text,
                         double columnPixels)
{
    setSpecPicture(box, specPictureKey("upright", box, text, columnPixels),
                   [&] { return drawnSpecUprightText(box, turned, text, columnPixels); });
}

// A caption drawn into a header picture, as its kind places it; a second line of a caption
// starts at the picture's left edge, below the first.
QPixmap drawnSpecHeaderCaption(const wid::PictureBox* box, CLogFont& turned,
                               const velto::SpecHeaderPicture& pic, double columnPixels)
{
    using Kind = velto::SpecHeaderPicture::Caption;
    QPixmap pm(box->size());
    pm.fill(box->backColor());
    if (pic.kind != Kind::None) {
        QPainter p(&pm);
        p.setPen(box->palette().color(QPalette::WindowText));
        turned.setLogFont(specStdFontOf(box->font()));
        turned.setRotation(0);
        const QFontMetricsF fm(box->font(), &pm);
        const QStringList lines = pic.caption.split(QStringLiteral("\r\n"));
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        const double h = fm.height() * double(lines.size());
        const double x =
            pic.kind == Kind::FlushRight ? 1960.0 / kGridTwipsPerPixel - w : (columnPixels - w) / 2;
        const double y = (pm.height() - h) / 2;
        for (int k = 0; k < lines.size(); ++k)
            turned.drawText(p, QPointF(k == 0 ? x : 0, y + fm.height() * k), lines.at(k));
    }
    return pm;
}

void drawSpecHeaderCaption(wid::PictureBox* box, CLogFont& turned,
                           const velto::SpecHeaderPicture& pic, double columnPixels)
{
    using Kind = velto::SpecHeaderPicture::Caption;
    if (pic.kind == Kind::Upright) {
        drawSpecUprightText(box, turned, pic.caption, columnPixels);
        return;
    }
    const char* kind = pic.kind == Kind::None         ? "none"
                       : pic.kind == Kind::FlushRight ? "right"
                                                      : "centred";
    setSpecPicture(box, specPictureKey(kind, box, pic.caption, columnPixels),
                   [&] { return drawnSpecHeaderCaption(box, turned, pic, columnPixels); });
}

// What both grids share: the font, centred columns, the header rows and their colours, at
// least the designed 35 rows, every row at least 380 high.
void specGridBase(wid::GridView* view, const QFont& font, int cols, int headerRows,
                  const QColor& headerBack, const QColor& headerText)
{
    wid::GridModel& g = *view->grid();
    view->setFont(font);
    g.setCols(cols);
    if (g.rows() < 35) g.setRows(35);
    g.setFixedRows(headerRows);
    g.setMinRowHeight(380);
    g.setHeaderBackColor(headerBack);
    g.setHeaderTextColor(headerText);
    for (int col = 0; col < cols; ++col)
        g.setColAlignment(col, wid::GridAlignCentreCentre);
}

void setSpecBoxColours(wid::PictureBox* box, const QColor& back, const QColor& text)
{
    box->setBackColor(back);
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, text);
    box->setPalette(pal);
}

} // namespace

void frmSpec::EmptySpecGrid(wid::GridView* view, int headerRows)
{
    SpecGridUpdateFlag busy(mbFillSpec);
    wid::GridModel& g = *view->grid();
    g.setRows(headerRows);
    g.setRows(36);
}

void frmSpec::FillingSpecAndOccu(bool& bSort, QString& sNaimForSel, bool& bMove, bool& bFillOccu,
                                 std::int32_t& lastIndex)
{
    (void)bMove;
    velto::Context& c = ctx();
    if (c.OccuArray.size() <= 1) return;
    // The list's rows, made from the records on a thread of their own while the grids are
    // painted: the painting reads the tables and never the records, and it runs no events.
    std::future<velto::SpecListFill> listRows;
    try {
        // Released before a message shows, whichever way the painting ends.
        wid::RedrawFreeze freeze(this);
        const velto::Settings& s = *c.settings;
        velto::OrderSpecRecords(c.OccuArray, m_arrDoku, bSort, sNaimForSel, s.Autosorting,
                                [] { velto::SortingOccuInToSect(); });
        {
            // Both tables split the same item names, every execution again.
            const velto::StandardNameSplitsKept splits;
            velto::ArraySpBFromOccu(arrSpB, m_arrDoku, m_arrKomt, m_arrNote, s);
            velto::ArraySpAFromSpB(arrSpB, arrSpA, s);
        }
        const velto::ExecutionsTable& executions = velto::TheExecutions();
        if (bFillOccu && !mbLoad && !mbEditData)
            listRows = std::async(std::launch::async, [&records = std::as_const(c.OccuArray),
                                                       inputs = listFillInputs(sNaimForSel)] {
                return velto::SpecListFillOf(records, inputs);
            });

        specGridPass(*this, fgSpec[0], arrSpA, 1, [&](wid::GridModel& g) {
            return velto::PaintSpecFormA(g, arrSpA, executions,
                                         specGridMeasureOf(*this, fgSpec[0]));
        });

        mLogFont = std::make_shared<CLogFont>();
        specGridPass(*this, fgSpec[1], arrSpB, 6, [&](wid::GridModel& g) {
            const velto::SpecRowsPainted painted = velto::PaintSpecFormB(
                g, arrSpB, executions, s.ViewCodes, fgSpec[0]->grid()->headerTextColor(),
                specGridMeasureOf(*this, fgSpec[1]));
            // Every project-index picture is cleared, also those of executions that a former
            // load had and this one lacks; with "ViewCodes" each execution's index is drawn.
            for (int k = 0; k < int(picCode.size()); ++k) {
                wid::PictureBox* box = picCode[size_t(k)];
                if (!box) continue;
                box->clearPicture();
                if (!s.ViewCodes || k > executions.upperBound() ||
                    executions.at(velto::ExecNumber, k).isEmpty())
                    continue;
                drawSpecUprightText(box, *mLogFont, executions.at(velto::ExecProjIndex, k),
                                    double(box->width()));
            }
            return painted;
        });
    } catch (const std::exception& e) {
        // The rows' thread reads the records: it ends before the message runs any events.
        if (listRows.valid()) listRows.wait();
        velto::MsgBox(QStringLiteral("FillingSpecAndOccu: ") + velto::DescriptionOf(e), wid::mb::OK,
                      velto::ProgramTitle());
        return;
    }
    if (bFillOccu) FillingOccu(sNaimForSel, lastIndex, &listRows);
}

void frmSpec::AddNotes(wid::GridView* fgSp, const velto::SpecTextTable& Sp, int iNote,
                       std::int32_t& lastIndex)
{
    int row = int(lastIndex);
    velto::PaintSpecNotes(*fgSp->grid(), Sp, iNote, ctx().settings->emptyRowsBeforeNotes(), row,
                          specGridMeasureOf(*this, fgSp));
    lastIndex = row;
}

void frmSpec::SpecGridLayout()
{
    // The window's turned font for the captions, for the time of the layout.
    CLogFont turned;
    const QFont gridFont = txtNaim->font();
    const velto::TwipsRect list = twips(lvOccu);
    const velto::SpecFormColumns& formA = velto::kSpecFormAColumns;
    const velto::SpecFormColumns& formB = velto::kSpecFormBColumns;

    // Form A: seven centred columns and the hidden block-number column.
    wid::GridView* viewA = fgSpec[0];
    wid::GridModel& a = *viewA->grid();
    specGridBase(viewA, gridFont, velto::SheetShownColumns, 1, QColor(236, 236, 255),
                 QColor(0, 128, 192));
    a.setMergeMode(0);
    for (const velto::SpecFormColumn& c : formA)
        a.setColWidth(c.column, c.gridWidth);
    a.setRowHeight(0, 700);
    a.setCols(velto::SheetColumns);
    a.setColWidth(velto::GridAColBlock, 0);
    setTwips(viewA, {twips(viewA).Left, list.Top, 7770, list.Height});

    // Form B: sixteen centred columns, six header rows.
    wid::GridView* viewB = fgSpec[1];
    wid::GridModel& b = *viewB->grid();
    specGridBase(viewB, gridFont, velto::SpecColNote + 1, 6, QColor(255, 255, 255),
                 QColor(0, 0, 0));
    b.setMergeMode(5);
    const QString note = velto::SpecFormColumnAt(formB, velto::SpecColNote).gridCaption.toString();
    for (int row = 0; row < 2; ++row) {
        for (int col = velto::SpecColFormat; col <= velto::SpecColNaim; ++col)
            b.setText(row, col, velto::SpecFormColumnAt(formB, col).gridCaption.toString());
        b.setText(row, velto::SpecColNote, note);
    }
    b.setMergeRow(0, true);
    const velto::SpecFormColumn& quantities =
        velto::SpecFormColumnAt(formB, velto::SpecColFirstQuantity);
    for (int col = velto::SpecColFirstQuantity; col < velto::SpecColBaseCaption; ++col) {
        b.setText(0, col, quantities.gridCaption.toString());
        b.setCellAlignment(0, col, wid::GridAlignRightCentre);
    }
    b.setCellBorder(0, velto::SpecColBaseCaption - 1, {QColor(255, 255, 255), 0, 0, 1, 0});
    for (int col = velto::SpecColBaseCaption; col <= velto::SpecColLastBlockQuantity; ++col) {
        b.setText(0, col, QStringLiteral(" "));
        b.setCellAlignment(0, col, wid::GridAlignLeftCentre);
    }
    b.setText(1, velto::SpecColFirstQuantity, QStringLiteral("-"));
    for (int col = velto::SpecColFirstQuantity + 1; col <= velto::SpecColLastBlockQuantity; ++col)
        b.setText(
            1, col,
            QStringLiteral("%1").arg(col - velto::SpecColFirstQuantity, 2, 10, QLatin1Char('0')));
    const int heights[] = {320, 380, 230, 230, 230, 900};
    for (int row = 0; row < 6; ++row)
        b.setRowHeight(row, heights[row]);
    for (int col = velto::SpecColFormat; col <= velto::SpecColNote; ++col)
        b.setColWidth(col, velto::SpecFormColumnAt(formB, col).gridWidth);
    setTwips(viewB, {twips(viewB).Left, list.Top, 12330, list.Height});

    // The header pictures and the project-index pictures.
    const QColor tint(240, 246, 248);
    const QColor headerText = a.headerTextColor();
    for (const velto::SpecHeaderPicture& pic : velto::SpecHeaderPictures()) {
        const bool onA = pic.name == QLatin1String("picHeadA");
        const bool code = pic.name == QLatin1String("picCode");
        wid::PictureBox*& box = onA    ? picHeadA[size_t(pic.index)]
                                : code ? picCode[size_t(pic.index)]
                                       : picHeadB[size_t(pic.index)];
        if (!box) {
            box = new wid::PictureBox(onA ? viewA : viewB);
            wid::SetControlName(box, pic.name, pic.index);
        }
        setTwips(box, pic.rect);
        box->show();
        box->raise();
        if (code) {
            box->setFont(gridFont);
            setSpecBoxColours(box, QColor(255, 255, 255), QColor(0, 0, 0));
            box->clearPicture();
            continue;
        }
        box->setFont(QFont(sys::kDrawingFontFamily, 9.75));
        setSpecBoxColours(box, tint, headerText);
        const int col =
            onA || pic.index < velto::SpecColFirstQuantity ? pic.index : velto::SpecColNote;
        const wid::GridModel& under = onA ? a : b;
        drawSpecHeaderCaption(box, turned, pic,
                              (double(under.colWidth(col)) - 10) / kGridTwipsPerPixel);
    }

    const QString variant = ctx().settings->VariantSpec;
    viewA->setVisible(variant == QLatin1String("0"));
    viewB->setVisible(variant == QLatin1String("1"));
    FitGridsToFrame();
}

void frmSpec::chkCodeView_Click()
{
    if (mbLoad || !isVisible()) return;
    velto::Context& c = ctx();
    const bool on = chkCodeView->isChecked();
    c.settings->ViewCodes = on;
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), QStringLiteral("ViewCodes"),
                           on ? QStringLiteral("1") : QStringLiteral("0"));
    if (tsVars->tabItemCount() == 1) return;
    bool sort = true, move = false, fillList = false;
    QString key;
    std::int32_t last = 0;
    FillingSpecAndOccu(sort, key, move, fillList, last);
}
