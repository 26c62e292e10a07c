#pragma once

#include "core/Forms.h"
#include "platform/widgets/ControlTable.h"
#include "tt/TTLayout.h"

#include <vector>

// The technical-requirements window ("Технические требования"): the catalogue groups and the
// stored templates on two tabs at the left, the composed requirement list, the point box and
// the catalogue points in the centre column between two splitters, the command panel at the
// right and the status bar. Its layout decisions are the plain functions of TTLayout.h.
class frmTT : public velto::Form {
    Q_OBJECT
public:
    frmTT();

    // The controls as the window's table makes them, by control name.
    const wid::Controls& controls() const { return m_c; }
    // The rectangles the layout keeps, in twips.
    const velto::ttlayout::TTPanels& panels() const { return m_panels; }
    int fontSize() const { return m_fontSize; }

    // The window laid out for its client size (also after a splitter drag and a font change);
    // unless loading, the window's place is stored afterwards.
    void FormResize();
    // The window's font size applied to its controls in their order.
    void ApplyFontSize(int size);
    void WinPosSetFromRegistry();
    void WinPosSaveInToRegistry();
    // The tree of the selected tab shown, the other hidden.
    void TabStrip1_Click();

    // What the load fills from the database and the drawing; each does the least until the
    // catalogue, the templates and the reading of the drawing are built: the trees and the
    // lists are left empty and nothing is read.
    void FillingGroups();
    void FillingStorageTree();
    void TTSetFromDrawing();
    void PointMoveUpdate();

    // Menus.
    void mnuViewWtop_Click();
    void mnuViewFont_Click(int size);
    void mnuViewRefresh_Click();
    // The list-form line break of the points, " ¶ ".
    const QString& breakMark() const { return msBreakMark; }

    // The total line count of the requirement text: "из  " and the total beside the rows
    // count, and the top end of its spinner.
    void SetRowsTotal(int total);
    double firstXOffset1() const { return mdFirstXOffset1; }
    bool firstXOffsetA4() const { return mbFirstXOffsetA4; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void placePanels();
    void splitterDown(int i, Qt::MouseButton button);
    void splitterMove(int i, QPoint pos);
    void splitterUp(int i, Qt::MouseButton button);
    // The insertion options: read at load, each change stored at once.
    void optionsLoad();
    void connectOptions();
    // Checks a numeric box (with its spinner, when named); true when its text stands valid.
    bool numberBoxCheck(const QString& box, const QString& spinner);
    void offsetsVisible();
    void findRefLook(bool checked);
    void storeFlag(const QString& key, bool on) const;
    QString setting(const QString& key, const QString& fallback) const;
    void writeSetting(const QString& key, const QString& value) const;

    wid::Controls m_c;
    velto::ttlayout::TTPanels m_panels = velto::ttlayout::DesignPanels();
    velto::ttlayout::SplitterDrag m_drag;
    bool mbLoad = true; // until the load has run: no place is stored before it is read
    int m_fontSize = 8;
    double mdFirstXOffset1 = 0;
    bool mbFirstXOffsetA4 = false;
    int m_rowsTotal = 0;
    QString msBreakMark;
};

// The window's controls as data, in the order they are made (a later row lies above an
// earlier one; the controls of the command panel and of its settings panel follow it).
std::vector<wid::ControlRow> TTControlTable();
