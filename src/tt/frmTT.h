#pragma once

#include "core/Forms.h"
#include "db/clsDesiDocDB.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/ListView.h"
#include "tt/TTLayout.h"
#include "tt/TTListRules.h"

#include <QRect>
#include <QSet>
#include <functional>
#include <vector>

namespace wid {
class ImageList;
class ListItem;
class TreeNode;
} // namespace wid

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
    // The stored place, held to the screen's available area.
    void WinPosSetFromRegistry();
    void WinPosSaveInToRegistry();
    // The tree of the selected tab shown, the other hidden.
    void TabStrip1_Click();

    // The catalogue: the group tree and the leaf groups of icGroups from the database's
    // groups, the catalogue cache from all its points, the root selected.
    void FillingGroups();
    // The template tree: the current requirements first, then each template with its points;
    // the "В заготовку" entries captioned with the templates' names.
    void FillingStorageTree();
    // The requirements of the active sheet read into the composed list and the insertion
    // fields. The references become the point numbers the drawing's texts refer to (when
    // "Искать ссылки" is on); asteriskFixes asks the asterisk questions of each point; showItems
    // scrolls each item added into view. As many items as points: only their texts change.
    // Without an active drawing the list and the fields stay as they are; a drawing without
    // requirements empties the list.
    void TTSetFromDrawing(std::vector<int>& references, bool asteriskFixes, bool showItems);
    // The line count of the composed list once it changed (or a block's X offset did): the
    // lines the points are written in, each wrapped to the requirements' column; "из  " and
    // the total beside the rows count and its spinner's top end; following, a rows count that
    // kept every line above the title block keeps them all there.
    void RowsCountUpdate(bool follow);
    // The composed list written onto the active sheet (also Ctrl+I); nothing happens for a red
    // option box or without an active drawing.
    void cmdInsert_Click();
    // The insertion, then the window closed (also Ctrl+J); the window stays with its list when
    // the insertion was refused while the list holds points.
    void cmdExit_Click();
    // The drawing held no requirement text when the window last read it.
    bool ttNotFound() const { return mbTTNotFound; }
    // A node of the template tree chosen: a template's points replace the composed list, the
    // current requirements are read from the drawing again.
    void tvStorage_NodeClick(wid::TreeNode* node);
    // The composed list stored as template n (0 to 39); only catalogue points are kept.
    void TextInStorage(int n);
    // Starts editing the selected template's name (a point node's template).
    void mnuStorRen_Click();
    void tvStorage_AfterLabelEdit(wid::TreeNode* node, const QString& newText, bool* cancel);
    // The catalogue written from the point box: 0 replaces the selected point's text, 1 adds
    // the text as a new point (in the selected point's group, else in the selected leaf
    // group), 2 deletes the selected point, asking first.
    void cmdDB_Click(int index);
    // A group chosen in icGroups while chkReplace is checked: the selected points moved
    // there, asking first.
    void icGroups_Click(int entry);

    // The catalogue cache {TT_ID, text in stored form, group code}; a row keeps its index for
    // the window's life.
    const TextTable& catalogue() const { return marrPoints; }
    const wid::ImageList& groupImages() const { return *m_ilGroup; }
    // A group node chosen: the points of the group and of the groups below it listed, the
    // first selected.
    void tvGroups_NodeClick(wid::TreeNode* node);
    // A catalogue row chosen (null: no current row).
    void lvPoints_ItemClick(wid::ListItem* item);
    // A column button pressed: the list sorted by that column, the order flipped.
    void cmdColumn_Press(int index);
    // The selected catalogue point added to the composed list in its group's place, unless
    // the list holds it already.
    void mnuPointAdd_Click();
    // The selected point of the composed list removed (when that list was used last).
    void mnuPointDel_Click();
    // A row of the composed list chosen.
    void lvTextTT_ItemClick(wid::ListItem* item);
    // The composed list renumbered, its referenced numbers marked, the caption counted.
    void NumberUpdate();
    // The position list and the scroll bar's range for the composed list's rows.
    void PointMoveUpdate();
    // The point numbers the drawing's other texts refer to (ascending), which the
    // renumbering marks; the reading of the drawing sets them.
    void SetRefPoints(std::vector<int> refs) { miRefPoints = std::move(refs); }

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
    // The screen's available area in pixels, for a test to give a screen of its own; unset, the
    // window's screen.
    std::function<QRect()> testScreen;
    bool firstXOffsetA4() const { return mbFirstXOffsetA4; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    // The catalogue list, the composed list, the point box, the search box and the moves.
    void connectLists();
    void connectStorage();
    void connectCatalogueEdit();
    void pointsGotFocus();
    void textTTGotFocus();
    void pointBoxChange();
    void findGotFocus();
    void findLostFocus();
    void findChange();
    void findEnter();
    void findHighlight(const QString& rowText, int pos, int length);
    // The composed list as rows of the list rules, and back.
    velto::ttlist::Rows textRows() const;
    void setTextRows(const velto::ttlist::Rows& rows);
    void selectTextRow(int index);
    void moveSelectedPoint(int target);
    void setDbFrameVisible(bool on);
    // The list row of a catalogue row made again after it changed (or grew).
    void catalogueRowChanged(qsizetype row);
    void placePanels();
    void splitterDown(int i, Qt::MouseButton button);
    void splitterMove(int i, QPoint pos);
    void splitterUp(int i, Qt::MouseButton button);
    // The insertion options: read at load, each change stored at once.
    void optionsLoad();
    void connectOptions();
    // Checks a numeric box (with its spinner, when named); true when its text stands valid.
    // The boxes left red are noted.
    bool numberBoxCheck(const QString& box, const QString& spinner);
    // The insertion of cmdInsert_Click; false when it was refused or wrote nothing.
    bool insertRequirements();
    // The points of the composed list (list form, in order), and whether they differ from what
    // the sheet was last read or written with.
    QStringList composedPoints() const;
    bool composedUnwritten() const;
    // A composed list the sheet does not hold is not dropped unasked when the window closes or
    // gives way to another: written first, left, or kept in the window (false: the window stays).
    bool confirmClose();
    // The width the requirements' lines may take (TT_ColumnWidth) with the X offsets the
    // insertion would use.
    double requirementsColumn() const;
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
    QString m_sheetFormat; // of the active sheet when the drawing was last read or written
    int m_rowsTotal = 0;
    QString msBreakMark;

    wid::ImageList* m_ilGroup = nullptr;
    QObject* m_findEditor = nullptr;
    TextTable marrPoints;
    // Per row of marrPoints: its row of lvPoints (the text in list form, the icon key, the
    // group code and the row index as tag), made once a row changes and copied into the list.
    QList<wid::ListView::NewRow> m_pointRows;
    QList<wid::ListView::NewRow> m_fillRows; // the rows of one selection, emptied after it
    TextTable marrStorNames;
    std::vector<int> miRefPoints;
    bool mbTTNotFound = true;
    QStringList m_onSheet; // the points the sheet held when last read or written
    QSet<QString> m_redBoxes;
    bool mbPointsActive = false;
    bool mbTextTTActive = false;
    bool m_sortDescending = false;
    bool m_findPlaceholder = true; // the box shows the grey "Поиск"
    bool m_moving = false;         // a move sets the scroll bar and the position list itself
    bool m_framingPoint = false;   // the point box mends its blanks: its change is the key's own
    int mlFindPos = 0;
    int mlFindItem = 0;
    int miFindNum = 0;
    bool mbFindNext = false;
};

// The window's controls as data, in the order they are made (a later row lies above an
// earlier one; the controls of the command panel and of its settings panel follow it).
std::vector<wid::ControlRow> TTControlTable();
