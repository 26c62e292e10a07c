#pragma once

#include "core/Forms.h"
#include "core/SettingsTargets.h"
#include "core/SpecArrays.h"
#include "specification/LimitMarkers.h"
#include "specification/SpecTables.h"
#include "ui/specification/SpecGridFind.h"
#include "ui/specification/SpecLayout.h"
#include "ui/specification/SpecListRules.h"
#include "ui/specification/SpecWindowRules.h"

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QImage;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class CLogFont;
class clsOccu;
namespace wid {
class Controls;
class GridView;
class ImageCombo;
class ImageList;
class ListItem;
class ListView;
class PictureBox;
class StatusBar;
class TabStrip;
class Toolbar;
} // namespace wid
namespace velto {
class LimitMarkerBars;
struct ExecOptions;
} // namespace velto

// The specification window ("Спецификация"), command "-sp": the component list of the loaded
// assembly with the execution tabs and the record editor on the left, the specification in one
// of two grids on the right (form A in fgSpec(0), form B in fgSpec(1)), a toolbar, a menu bar
// and a status bar. Loading the window does not show it: by the setting "StatrtSpecWindow" it
// shows itself or hands over to the load dialog.
//
// Its decisions without widgets live in SpecWindowRules.h (start-up, close, load) and
// SpecLayout.h (resize and splitter). Members by family and source file:
//   frmSpec.cpp            controls, start-up, close, timers, properties, Execute and item lock
//   frmSpec_Load.cpp       LoadData, ArraysFromDB
//   frmSpec_Menus.cpp      the menu tree, the toolbar and their commands, window switching
//   frmSpec_Layout.cpp     resize, splitter drag, the panels for a splitter position
//   frmSpec_Data.cpp       database-editing mode and the record editor
//   frmSpec_Title.cpp      the title-block and settings commands
//   frmSpec_Grid.cpp       the refresh of the grids, their layout and the project-index box
//   frmSpec_Editor.cpp     the record editor showing the list's current row
//   frmSpec_Apply.cpp      applying the editor, the name from Part Number and file name
//   frmSpec_Sections.cpp   inclusion by the list's check boxes and the section buttons
//   frmSpec_Commands.cpp   the component menu's commands
//   frmSpec_Order.cpp      virtual components, manual order and automatic sorting
//   frmSpec_Wiring.cpp     the wiring documents
//   frmSpec_Database.cpp   database mode's catalogue lists and records
//   frmSpec_StubsList.cpp  component list and sections (what they do until their own files come)
// Geometry is in twips (15 a pixel): the window's outer rectangle and the controls' rectangles
// in their parents as the code set them.
class frmSpec : public velto::Form, public velto::SpecSettingsTarget {
    Q_OBJECT
public:
    // Designed width of the component frame and of the component list (SpecLayout.h).
    static constexpr float kFrameDesignWidth = velto::speclayout::kFrameDesignWidth;
    static constexpr float kListDesignWidth = velto::speclayout::kListDesignWidth;
    // What a window manager adds around a window that has not been shown yet (its title bar
    // and borders), in pixels.
    static constexpr QSize kFrameAllowance{10, 40};

    frmSpec();
    ~frmSpec() override;

    // What applying the settings changes in the open window (frmSpec_Settings.cpp).
    void ShowObozRecognition(bool on) override;
    bool HasComponents() const override;
    QString SelectedComponentText() const override;
    void RefillSpecAndComponents(const QString& selectText) override;
    void SetAttrToNaimLabel(const QString& label) override;
    void SetCodeViewTexts(const QString& caption, const QString& toolTip) override;

    // ==== The public interface, in the order the other windows and Parts know it ==========

    // True while the window's load event runs; other windows set it around their changes of
    // the window's controls.
    bool mbLoad = false;

    // Copies of the documents, kits and notes sections; the setters store a copy in place of
    // the window's own and mark the specification changed.
    velto::DokuArray arrDoku() const { return m_arrDoku; }
    void arrDoku(const velto::DokuArray& newArrDoku);
    velto::KomtArray arrKomt() const { return m_arrKomt; }
    void arrKomt(const velto::KomtArray& newArrKomt);
    velto::NoteArray arrNote() const { return m_arrNote; }
    void arrNote(const velto::NoteArray& newarrNote);

    // Project name and project folder, set by the load dialog before it calls LoadData.
    QString pj() const { return mPj; }
    void PROJ(const QString& newPj) { mPj = newPj; }
    QString dirPj() const { return mDirPj; }
    void ProjDir(const QString& newDirPj) { mDirPj = newDirPj; }
    // The sections dialog reports that it has been opened.
    void FormSectShow(bool newFormSectShow) { mbFormSectShow = newFormSectShow; }

    // Reads the database choice lists and the table of first uses.
    void ArraysFromDB();

public Q_SLOTS:
    // View > On top; public: the dialogs' callers and the CAD bracket run it by name.
    void mnuViewWtop_Click();

public:
    // Switches the window between specification mode and database-editing mode: lays it out
    // for the current value of mbEditData.
    void DataEdit();
    // Loads the active assembly into the window (bOneVar: reset to one empty execution first).
    void LoadData(bool bOneVar);

    // The identifier the next virtual component of an execution takes (frmSpec_Order.cpp).
    QString NextIdentifierVC(const QString& sVarNumb);
    QStringList NaimForSel();
    // The body of the standard-items (bStan) and other-items buttons.
    void ToStanPrch(bool bStan);
    // The wiring documents of the selected execution into cboForWiring; unless bFlag, not
    // while one is chosen. True when one was listed (frmSpec_Wiring.cpp).
    bool FillingDocsForWiring(bool bFlag);
    QString ObozDocFromArrayDoku(int row);
    void cboForWiring_Click();
    // The pictures of the apply and move buttons for a section key (icon keys of leader notes
    // and virtual components give their section's pictures).
    void ControlsColor(const QString& key);
    // The lines of a text (split at CR LF) and their description.
    void LineCount(const QString& text, int& count, QString& description);
    void RecordProcessing();
    void ControlsSize(float& position);
    void DataOkOrAdd(bool bChange);
    // The blank-for text of a line ("(Заготовка для ...)"); sList receives the parts it names,
    // sWithOutZagotForOboz the line without it.
    QString ZagotForOboz(const QString& sOboz, QString& sList, QString& sWithOutZagotForOboz);
    // Part Number from the record's line, for record i of the array or every record (-1).
    void NaimsToPartsNumbers(int i);
    // Moves the texts of one or two boxes (either may be null) into the name box, animated.
    void MoveToNaim(QLineEdit* txtSource1, QLineEdit* txtSource2);
    void MenuKoliVisible(wid::ListItem* item);
    // Part Number and file name marked when they disagree with the name box.
    void ForeColorPartNumberAndFileName();
    QString FindFullOboz(const velto::SpecTextTable& arrSp, int row, const QString& sMinusIsp);
    // The record of a grid row (noteColumn 6 for the sheet array A, 15 for the rows table B); a
    // failure is shown as "FisrtRowRecFromSp: " and leaves the record empty, first row 0.
    velto::SpecGridRecord FisrtRowRecFromSp(const velto::SpecTextTable& arrSp, int row,
                                            int noteColumn);
    // The first row of a record in a grid's table, 0 when none; a failure is shown as
    // "FindFlexGridRow: ". heading: the variable-data heading of the execution, or empty.
    std::int32_t FindFlexGridRow(const velto::SpecTextTable& arrSp, const QString& pozi,
                                 const QString& oboz, const QString& naim, const QString& prim,
                                 int noteColumn, const QString& heading);
    // The list row whose display name holds the designation and the name (letter case ignored)
    // and whose item number is `pozi`, scrolled into view; none for an empty item number.
    wid::ListItem* FindOccuItem(const QString& pozi, const QString& oboz, const QString& naim);
    // The output of the specification, called by the execute dialog.
    void Execute(std::int32_t nFirstPageNumber);
    // The same with the options given in place of the execute dialog's.
    void ExecuteWith(const velto::ExecOptions& options, std::int32_t nFirstPageNumber);
    void AutoSortChange(bool& bButtonClick);
    void FillingSpecAndOccu(bool& bSort, QString& sNaimForSel, bool& bMove, bool& bFillOccu,
                            std::int32_t& lastIndex);
    void AddNotes(wid::GridView* fgSp, const velto::SpecTextTable& Sp, int iNote,
                  std::int32_t& lastIndex);
    // A grid emptied down to its header rows and back to 36 empty ones; the moves of its current
    // row that the removal makes show no record.
    void EmptySpecGrid(wid::GridView* view, int headerRows);
    // The list filled with the selected execution's rows; `made` may hand rows made beforehand,
    // taken when they were made from the inputs the fill has now.
    void FillingOccu(const QString& sNaimForSel, std::int32_t nTopIndex,
                     std::future<velto::SpecListFill>* made = nullptr);
    // What a fill of the list with sNaimForSel chosen is made from, as the window stands.
    velto::SpecListFillInputs listFillInputs(const QString& sNaimForSel) const;
    // What a fill of the list does besides making its rows, for rows that stand as a fill
    // would make them (mListRowsKept); false when they may not.
    bool FillingKeptOccu(std::int32_t nTopIndex);
    // The end of a fill: the chosen row (from 1; 0 none) selected and shown, the ticked and
    // total counts in the record panel, the tab's picture, the row nTopIndex kept in view.
    void ShowFilledList(int chosen, int ticked, int total, const QString& tabPicture,
                        std::int32_t nTopIndex);
    unsigned ForeColorBySect(const QString& sect);
    void ViewThumbnail(const QString& fileName, wid::PictureBox* picture);
    void ViewThumbnailAI(const QString& fileName, wid::PictureBox* picture);
    QString SectByNaim(const QString& text);
    // The section of a record whose text the record editor changed (SpecEditedSection).
    QString EditedSection(const QString& text, const QString& current);

    // ==== Other members the window's Parts share ==========================================

    // Menus, editor controls, toolbar and the list's frame on (after a long operation) or off
    // (during it, the record editor and the "rec" and "state" panels emptied).
    void ControlsEnabled(bool& enable);
    // Lays both grids out (columns, widths, headers) and shows the one of the current form.
    void SpecGridLayout();
    // Moves the splitter left (the list keeping its designed width) and narrows a grid, so
    // that the shown grid ends inside the frame.
    void FitGridsToFrame();
    // The fixed-width key of a list line's name (512 characters).
    void OccuKeyFromText(const QString& text, QString& key);
    // Counts the ticked rows and shows each row's item number plainly (without parentheses).
    void RefreshCheckedItems(std::int32_t& count);
    void FillingListFromDB(const QVector<QStringList>& arr, const QString& heading,
                           const QString& headerIcon, const QString& itemIcon, bool flag);

    // The specification was changed since the last load or output; closing then asks first.
    // Apply and the component commands mark it, and the records changed too (written into the
    // assembly by an output with «Компоненты»); the section setters mark the specification
    // alone.
    bool specChanged() const { return mbSpecChanged; }
    bool recordsChanged() const { return mbRecordsChanged; }
    void markSpecChanged()
    {
        mbSpecChanged = true;
        mbRecordsChanged = true;
    }
    // Whether the window's edits may go, before a close or a load. Records that nothing has
    // written into the assembly: the question whether to write them as the output with
    // «Компоненты» does (then going on), to go on without them, or to stay. Else a
    // specification changed and not output: "Изменения спецификации не выведены. Закрыть
    // окно?" ("Загрузить заново?" before a load).
    bool ConfirmEditsDropped(bool forLoad);
    // Whether the window may close: the question above, asked once for one close.
    bool ConfirmClose();

    // The window's outer rectangle in twips as the code set it or the user made it.
    velto::TwipsRect windowTwips() const { return m_windowTwips; }
    void setWindowTwips(const velto::TwipsRect& r);
    // A control's rectangle in its parent, in twips.
    velto::TwipsRect twips(const QWidget* control) const;
    void setTwips(QWidget* control, const velto::TwipsRect& r);
    // The screen's size in twips.
    float screenWidthTwips() const;
    float screenHeightTwips() const;
    // The part of the screen the window may take and the window manager's frame, in twips.
    velto::specification::ScreenArea screenArea() const;
    // The screen the window opens on, in pixels, when a test gives one of its own size (the
    // whole of it free of the desktop's panels); none: the window's own screen.
    std::function<QRect()> testScreen;

    // Deselects every button of an option group (a group holds one selected button at most).
    static void ClearOptions(std::initializer_list<QRadioButton*> options);

    // The load dialog the window hands over to (null when none is loaded).
    QWidget* loadDialog() const;

public Q_SLOTS:
    // ---- Events of this window ----------------------------------------------------------
    void Form_MouseMove();
    void Timer1_Timer();
    void Timer2_Timer();
    void mnuFileExec_Click();
    void mnuAsseItemsLock_Click();

    // ---- Menus and toolbar --------------------------------------------------------------
    void mnuFileLoad_Click();
    void mnuFileExit_Click();
    void mnuViewOccuCond_Click();
    void mnuViewOccuDeta_Click();
    void mnuViewRefresh_Click();
    void mnuAsseAutoSort_Click();
    void mnuOccuUp_Click();
    void mnuOccuDown_Click();
    void mnuOccuSbor_Click();
    void mnuOccuDeta_Click();
    void mnuOccuStan_Click();
    void mnuOccuPrch_Click();
    void mnuOccuMate_Click();
    void mnuOccuOthe_Click();
    void mnuSectDoku_Click();
    void mnuSectKomt_Click();
    void mnuSectNote_Click();
    void mnuReg_Click();
    void mnuEco_Click();
    void mnuHelpManual_Click();
    void mnuHelpAbout_Click();
    void mnuFrame_Click();
    void mnuTitle1_Click();
    void mnuTT_Click();
    void mnuSyms_Click();
    void mnuFind_Click();
    void tbOccu_ButtonClick(const QString& key);
    void tbOccu_ButtonMenuClick(const QString& key);
    void cmdDoku_Click();
    void cmdKomt_Click();
    void cmdNote_Click();
    void cmdStop_Click();
    // The pointer over the Stop button is the arrow, also while the window shows the hourglass.
    void cmdStop_MouseMove();
    // Tags the drawing's leader notes with shelves as items and tells how many were added.
    void cmdAddItem_Click();

    // ---- Grid, records and output -------------------------------------------------------
    // The project-index box: saves "ViewCodes" and repaints the grids (not while loading).
    void chkCodeView_Click();
    // Stores the editor's texts into the record and, by the index, into the other instances of
    // its component (0 the record, 1 the current assembly, 2 every execution).
    void cmdApply_Click(int index);
    // The name into Part Number switch; ticking it offers to fill Part Number at once.
    void chkNaimToPnum_Click();
    void cmdAttrToNaim_Click();
    void cmdFileToNaim_Click();
    // A name chosen from the name choice box goes into the name box.
    void imcNaim_Click(int index);
    void cmdDataDel_Click();
    void fgSpec_Click(int index);
    // The right button on a grid: the component menu for the record of the current row.
    void fgSpec_MouseDown(int index, Qt::MouseButton button);
    // A grid scrolled: its top row set to the new one.
    void fgSpec_Scroll(int index, int oldTop, int oldLeft, int newTop, int newLeft);
    void imcNaim_DropDown();

    // ---- Component list and sections ----------------------------------------------------
    void tsVars_Click();
    void optViewOccu_Click(int index);
    void optSbor_Click();
    void optDeta_Click();
    void optStan_Click();
    void optPrch_Click();
    void optMate_Click();
    void optOthe_Click();
    // Shows the row's record in the editor (in database mode the catalogue row's text).
    void lvOccu_ItemClick(wid::ListItem* item);
    // A row's check box: includes or excludes the record (with the wiring filter: ties it to
    // the wiring document).
    void lvOccu_ItemCheck(wid::ListItem* item);
    // A press on the list; the right button selects the row under it, shows it and pops up
    // the component menu (in database mode the database menu). y: twips from the list
    // control's top, its header strip counted as one row.
    void lvOccu_MouseDown(Qt::MouseButton button, float x, float y);
    void lvOccu_KeyUp(int keyCode); // the classic key code (Delete 46)
    void cmdMove_Click(int index);
    void mnuAsseAddVirt_Click();
    void mnuPoziAsPrev_Click();
    void mnuSubstituteAdd_Click();
    void mnuSubstituteDel_Click();
    void mnuOccuApplyOne_Click();
    void mnuOccuApplyCur_Click();
    void mnuOccuApplyIsp_Click();
    void mnuOccuFileToNaim_Click();
    void mnuOccuAttrToNaim_Click();
    void mnuOccuPartOfBoughtArticle_Click();
    void mnuOccuZagotDlya_Click();
    void mnuOccuChangeKoli_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QRect screenPixels(bool available) const;
    void buildControls();
    // The controls' events to the window's handlers.
    void connectControls(const wid::Controls& made);
    void buildMenus();
    void buildToolbar();
    void buildImageLists();
    // The stay-on-top pattern around another window of the program: off before, on after.
    void withoutOnTop(const std::function<void()>& show);
    // The sections dialog on a section, unless in database mode or with an empty list.
    void openSections(const QString& section);
    // An external program of the program folder, started without waiting for it.
    void startProgram(const QString& fileName, const QString& missingText);
    // Switches to another working window, asking first when the specification was changed.
    void switchTo(const QString& form);
    // The load's finish: controls on, pointer back, a beep.
    void loadFinish();
    // Stores one of the window's settings (section "Settings"); a value the store holds already
    // is not written again, since a write rewrites and flushes the whole file.
    static void storeSetting(const QString& key, const QString& value);
    // The CAD application's active document is an assembly or a drawing.
    bool activeIsAssemblyOrDrawing() const;
    void loadDataBody(bool bOneVar);
    // The title command's reading (frmSpec_Title.cpp): a specification loaded from its assembly
    // drawing, whose record has no designation yet, takes that drawing's title block, adapted
    // to the specification; a record with a designation but no name takes the drawing's name.
    void TitleFromAssemblyDrawing();
    // The specification's title data as the title command and the editor opened over this
    // window read them: the drawing's title block as above, then, as the editor reads, the
    // first execution's designation and name (or the stored row) for a record still without a
    // designation, and this computer's default texts for what is left empty. A load ends with
    // it: the output takes the title block the editor would show. The litera of the
    // executions (as the load dialog gave it) stands over the one read.
    void SpecTitleRead(const QString& executionsLitera);
    // The record editor (frmSpec_Editor.cpp): a catalogue row in database mode, the section
    // buttons, entries, name choices and move buttons of a record.
    void showCatalogueRow(wid::ListItem* item);
    void showSectionControls(wid::ListItem* item, const clsOccu& o, const QString& name);
    // The section buttons (frmSpec_Sections.cpp): the common head of a click (false when the
    // click only recolours), the quantity question, the assignment.
    bool sectionButtonHead(int button);
    bool quantityStep(clsOccu& o, bool material);
    void assignSection(int button, bool stan);
    // Database mode: the catalogue of a section button in the list (frmSpec_Database.cpp).
    void catalogueOfButton(int button);

public:
    // ==== Controls (objectName as named; arrays with their index: "fgSpec(1)") ============
    QFrame* fraOccu = nullptr;
    wid::ListView* lvOccu = nullptr;
    wid::TabStrip* tsVars = nullptr;
    std::array<wid::GridView*, 2> fgSpec{};
    wid::StatusBar* sbOccu = nullptr;
    wid::Toolbar* tbOccu = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdAddItem = nullptr;
    wid::PictureBox* picSplitter = nullptr;
    std::array<QWidget*, 2> picLimit{}; // made by the marker bars
    QPlainTextEdit* txtNaim = nullptr;
    std::array<QPlainTextEdit*, 2> txtHead{};
    QPlainTextEdit* txtPrim = nullptr;
    QLineEdit* txtVarSp = nullptr;
    QLineEdit* txtPartNumber = nullptr;
    QLineEdit* txtStockNumber = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtRefDes = nullptr;
    QCheckBox* chkHead = nullptr;
    wid::ImageCombo* imcNaim = nullptr;
    QCheckBox* chkNaimToPnum = nullptr;
    QCheckBox* chkCodeView = nullptr;
    // The header pictures of the grids, children of fgSpec(0) (picHeadA) and fgSpec(1)
    // (picHeadB, picCode), made by SpecGridLayout.
    std::array<wid::PictureBox*, 7> picHeadA{};
    std::array<wid::PictureBox*, 9> picHeadB{};
    std::array<wid::PictureBox*, 10> picCode{};
    QPushButton* cmdAttrToNaim = nullptr;
    QPushButton* cmdFileToNaim = nullptr;
    std::array<QPushButton*, 2> cmdMove{};
    std::array<QPushButton*, 3> cmdApply{};
    QPushButton* cmdDataChange = nullptr;
    QPushButton* cmdDataAdd = nullptr;
    QPushButton* cmdDataDel = nullptr;
    QPushButton* cmdDoku = nullptr;
    QPushButton* cmdKomt = nullptr;
    QPushButton* cmdNote = nullptr;
    QLineEdit* txtObozRecog = nullptr;
    QLineEdit* txtAutoSort = nullptr;
    QLabel* lblVarSp = nullptr;
    QLabel* lblOccu = nullptr;
    QLabel* lblSpec = nullptr;
    QLabel* lblNaim = nullptr;
    QLabel* lblPrim = nullptr;
    QLabel* lblApply = nullptr;
    QLabel* lblRefDes = nullptr;
    QLabel* lblPartNumb = nullptr;
    QLabel* lblStockNumb = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* lblOccuMate = nullptr;
    QLabel* lblOccuMass = nullptr;
    QLabel* lblAsseMass = nullptr;
    wid::PictureBox* picSp = nullptr;
    wid::PictureBox* picVarSp = nullptr;
    wid::PictureBox* picOccu = nullptr;
    wid::PictureBox* picOccuDraw = nullptr;
    wid::PictureBox* picTopSbor = nullptr;
    QLineEdit* txtTopSbor = nullptr;
    QLineEdit* txtOccuDraw = nullptr;
    QRadioButton* optSbor = nullptr;
    QRadioButton* optDeta = nullptr;
    QRadioButton* optStan = nullptr;
    QRadioButton* optPrch = nullptr;
    QRadioButton* optMate = nullptr;
    QRadioButton* optOthe = nullptr;
    std::array<QRadioButton*, 2> optViewOccu{};
    QComboBox* cboForWiring = nullptr;
    QTimer* Timer1 = nullptr;                  // 200 ms, disabled at rest
    QTimer* Timer2 = nullptr;                  // 10 ms, disabled at rest
    std::array<wid::ImageList*, 2> ilTbrIco{}; // toolbar pictures: normal, hot
    wid::ImageList* ilApply = nullptr;
    wid::ImageList* ilOccu = nullptr;
    velto::LimitMarkerBars* limitBars = nullptr;

    // Menus: the top menus, their entries, the context menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileLoad = nullptr;
    QAction* mnuFileExec = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuViewEdit = nullptr;
    QAction* mnuViewEditData = nullptr;
    QMenu* mnuViewOccu = nullptr;
    QAction* mnuViewOccuCond = nullptr;
    QAction* mnuViewOccuDeta = nullptr;
    QAction* mnuViewWtop = nullptr;
    QAction* mnuViewRefresh = nullptr;
    QMenu* mnuAsse = nullptr;
    QAction* mnuAsseAutoSort = nullptr;
    QAction* mnuAsseItemsLock = nullptr;
    QAction* mnuAsseAddVirt = nullptr;
    QMenu* mnuOccu = nullptr;
    QAction* mnuOccuUp = nullptr;
    QAction* mnuOccuDown = nullptr;
    QAction* mnuOccuSbor = nullptr;
    QAction* mnuOccuDeta = nullptr;
    QAction* mnuOccuStan = nullptr;
    QAction* mnuOccuPrch = nullptr;
    QMenu* mnuOccuMate = nullptr;
    QAction* mnuOccuOthe = nullptr;
    QAction* mnuPoziNew = nullptr;
    QAction* mnuPoziAsPrev = nullptr;
    QMenu* mnuSubstitute = nullptr;
    QAction* mnuSubstituteAdd = nullptr;
    QAction* mnuSubstituteDel = nullptr;
    QAction* mnuOccuApplyOne = nullptr;
    QAction* mnuOccuApplyCur = nullptr;
    QAction* mnuOccuApplyIsp = nullptr;
    QAction* mnuOccuAttrToNaim = nullptr;
    QAction* mnuOccuFileToNaim = nullptr;
    QAction* mnuOccuPartOfBoughtArticle = nullptr;
    QAction* mnuOccuZagotDlya = nullptr;
    QAction* mnuOccuChangeKoli = nullptr;
    QAction* mnuOccuSepa6 = nullptr; // the separator before the blank and quantity entries
    QMenu* mnuDocu = nullptr;        // "&Спецификация"
    QMenu* mnuSect = nullptr;
    QAction* mnuSectDoku = nullptr;
    QAction* mnuSectKomt = nullptr;
    QAction* mnuSectNote = nullptr;
    QAction* mnuTitle = nullptr;
    QAction* mnuReg = nullptr;
    QAction* mnuEco = nullptr;
    QMenu* mnuSett = nullptr;
    QAction* mnuSettOpt = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpManual = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QMenu* mnuMcad = nullptr;
    QAction* mnuFrame = nullptr;
    QAction* mnuTitle1 = nullptr;
    QAction* mnuTT = nullptr;
    QAction* mnuSyms = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuRen = nullptr;  // another CAD host's entry: hidden
    QAction* mnuMisc = nullptr; // another CAD host's entry: hidden
    QMenu* mnuData = nullptr;   // context menu of the list in database mode
    QAction* mnuDataDocumAdd = nullptr;
    QAction* mnuDataDocumChange = nullptr;
    QAction* mnuDataDel = nullptr;

    // ==== Form-level fields =================================================================
    float mSpecLeft = 0;            // splitter position, setting "SpecLeft"
    velto::SpecSheetArray arrSpA;   // behind fgSpec(0)
    velto::SpecRowsTable arrSpB;    // behind fgSpec(1)
    QVector<QStringList> arrSborDB; // database choice lists
    QVector<QStringList> arrDetaDB;
    QVector<QStringList> arrStanDB;
    QVector<QStringList> arrPrchDB;
    QVector<QStringList> arrMateDB;
    bool mbDrag = false;                      // the splitter or a column-limit marker is dragged
    bool mbDataDel = false;                   // a database record is being deleted
    bool mbItemClick = false;                 // the editor is filled from a clicked list row
    bool mbEditData = false;                  // database-editing mode
    bool mbViewOccuDeta = false;              // the detailed component view
    bool mbWiringFilter = false;              // only wiring items are ticked in the list
    bool mbFillSpec = false;                  // the grids are filled or a grid row is selected
    bool mbGridClick = false;                 // a grid click moves the selection
    std::array<int, 2> mGridTop{};            // each grid's top row as last scrolled
    std::array<bool, 2> mGridRowShown{};      // a cell move showed the row a click then ends on
    std::array<std::int32_t, 6> mSectColor{}; // sections' colours as 0xBBGGRR
    std::int32_t mCadVersion = 0;             // major version of the CAD application
    std::int32_t mMousePointer = 0;           // 11 hourglass while loading, 0 otherwise
    QString mSpace512;                        // 512 blanks
    QString mAsseFile;                        // assembly file of the selected execution
    QString mAsseMass;                        // its mass text with " кг"
    QString mPj;                              // project name
    QString mLoadedOboz;                      // the designation of the assembly last loaded
    QString mDirPj;                           // project folder
    QString mHeadText0, mHeadText1;           // reference texts of the heading boxes
    bool mbFormSectShow = false;              // the sections dialog was opened since the load
    QString mAsseDoc;                         // the assembly the last load read
    std::int32_t mVarIndex = 0;               // execution tab selected after a load (0-based)
    bool mbTabSelect = false;                 // Timer2 is selecting the execution tab
    bool mListRowsKept = false;               // the output left the list's rows as they stand
    bool mbSpecChanged = false;               // changed since the last load or output
    bool mbRecordsChanged = false; // records changed since the last load or write into the assembly
    // The row shown by a kept fill is clicked without freezing the window: no event pass falls
    // within that click, and a freeze's release has the whole window drawn again (twice over)
    // where only the list's row, the editor and the record panel change.
    bool mRowShownUnfrozen = false;
    // While the output's tab switch runs: a fill that makes the rows notes what they show, and
    // whether they still stand as a fill would make them, for the fill again in the same switch.
    bool mNoteFilledRows = false;
    std::function<bool()> mRowsStandAsFilled;
    void NoteFilledRows();
    // What reads a file's stored preview (the CAD wrapper's thumbnail reader when empty).
    std::function<QImage(const QString&)> previewReader;
    // What the grid painting measures texts with, in twips (the screen's metrics).
    std::function<double(const QFont&, const QString&)> gridTextMeasure;
    // The turned font of the form-B project indexes, made anew at every form-B pass.
    std::shared_ptr<CLogFont> mLogFont;

private:
    velto::DokuArray m_arrDoku;
    velto::KomtArray m_arrKomt;
    velto::NoteArray m_arrNote;
    velto::TwipsRect m_windowTwips;
    bool m_settingWindow = false;
    bool m_closeConfirmed = false;
    bool m_loadRunning = false; // LoadData works on the window: it is not closed meanwhile
    QHash<const QWidget*, velto::TwipsRect> m_twips;

public:
    // Database mode, record editor, layout, title block, settings
    void mnuViewEditData_Click();
    void mnuDataDocumAdd_Click();
    void mnuDataDocumChange_Click();
    void mnuDataDel_Click();
    // The delete rule: whether this user may delete catalogue records here.
    bool DataDelAllowed() const;
    void mnuTitle_Click();
    void mnuSettOpt_Click();
    void Form_Resize();
    void picSplitter_MouseDown(Qt::MouseButton button, float x, float y);
    void picSplitter_MouseMove(Qt::MouseButtons buttons, float x, float y);
    void picSplitter_MouseUp(Qt::MouseButton button, float x, float y);
    // Connects the record editor's change and key events once the controls exist.
    void RecordEditorConnect();
    // Connects the preview boxes' pointer and click once the controls exist.
    void PreviewsConnect();
    // The preview boxes' pointer and click (picOccu, picOccuDraw, picTopSbor).
    void picPreview_MouseMove(wid::PictureBox* box);
    void picPreview_MouseUp(wid::PictureBox* box, Qt::MouseButton button);
    // The record editor's events.
    void chkHead_Click();
    void txtHead_Change(int index);
    void txtHead_KeyUp(int index, int keyCode, Qt::KeyboardModifiers shift);
    void txtNaim_Change();
    void txtPrim_Change();
    void txtPartNumber_Change();
    void txtDescription_Change();
    void txtStockNumber_Change();

private:
    bool mbResizing = false; // a resize is being laid out (its own spring-back resizes again)
};
