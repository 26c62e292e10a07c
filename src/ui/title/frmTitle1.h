#pragma once

#include "cad/clsVelto.h"
#include "core/Forms.h"
#include "core/SettingsTargets.h"
#include "platform/widgets/ControlTable.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QTimer;
class clsAttDoc;

namespace wid {
class ImageList;
class Label;
class StatusBar;
class StatusPanel;
class TextBox;
class Toolbar;
class TriStateCheck;
} // namespace wid

// The title-block editor ("Основная надпись").
class frmTitle1 : public velto::Form, public velto::TitleSettingsTarget {
    Q_OBJECT
public:
    frmTitle1();
    // Takes the field event hook away before the fields go.
    ~frmTitle1() override;

    // The project name and project folder of the specification the editor is opened from,
    // handed over before it is shown.
    void PROJ(const QString& newPj) { mPj = newPj; }
    void dirProj(const QString& newDirPj) { mDirPj = newDirPj; }
    const QString& pj() const { return mPj; }
    const QString& projDir() const { return mDirPj; }

    // The file name of the document the window last read (the record's `aFile` as read).
    const QString& DocFile() const { return mDocFile; }
    void setDocFile(const QString& file) { mDocFile = file; }

    // The controls by name ("picToParam(3)" is picToParam with index 3); a name the window
    // lacks, or a control of another class, throws rt::Error.
    const wid::Controls& controls() const { return m_controls; }
    wid::TextBox* textBox(const QString& name) const;
    wid::Label* label(const QString& name) const;
    wid::TriStateCheck* check(const QString& name) const;
    wid::StatusBar* statusBar() const { return m_status; }
    wid::Toolbar* toolbar() const { return m_toolbar; }

    // The rectangles the title cells were designed with; every layout starts from them.
    const velto::TitleRects& designRects() const { return m_design; }
    // A cell's rectangle inside the title frame in twips, as the last layout placed it.
    velto::CellTwips cellRect(const QString& name) const;

    // Puts every title cell at its design rectangle and dress, then, over the specification,
    // hides the cells the specification does not have and applies the specification layout.
    void ApplyTitleLayout(bool openedFromSpec);
    // Shows the mark of every field that mirrors a model property, none over the
    // specification.
    void ShowParamMarks(bool openedFromSpec);

    // What applying the settings changes in the open editor (frmTitle1_Settings.cpp).
    void txtOboz_Change() override;
    void LogoAddOrDelete() override;
    QString IzmeText() const override;
    QString IzmlText() const override;
    void SetIzmlText(const QString& text) override;
    void SetParamMarkVisible(int row, bool visible) override;

    // ---- Start-up and reading --------------------------------------------------------------
    // True while the load routine runs: the renew boxes' click handling stays silent.
    bool FormLoading = false;
    // The work text of the specification window's caption, blanks after every load.
    QString SpecCaption;
    // True while a reading fills the fields: the name and material handling stays silent.
    bool FormReading = false;
    // The catalogue's names, materials and organisations as the last reading found them.
    velto::TitleCatalogue NaimList;
    velto::TitleCatalogue MateList;
    velto::TitleCatalogue FirmList;
    // The document read, without extension, or "(пусто)".
    QString DocDisplayName;
    // What the CAD reading gives for the model: its part number; the materials of a part
    // model with their densities as the library lists them.
    QString ModelDescription;
    clsVelto::TextTable PartMates;
    clsVelto::TextTable PartMatesSorted;
    // The material pick list starts with the frequent materials; every reading sets it.
    bool FrequentMates = true;

    // Reads the active document into the record and the fields. An activation reads only
    // when the active document is not the one the window shows (over the specification: the
    // first time); `onDemand` (the reload commands) reads whatever was read before.
    void Form_Activate(bool onDemand = false);
    // Shows or hides the accounting and the customer fields by their settings; the hidden
    // fields are emptied.
    void AccoCustFieldsVisible();
    // The window's height for its view: 1 the extra fields shown with the accounting fields,
    // 2 shown without them, 3 hidden; any other view only restacks the command frame and
    // sets the height again (frmTitle1_View.cpp).
    void ViewOfForm(int view, bool loading);
    // Which designation suggestions show, each with its suggestion as its tool tip.
    void CommandToObozVisible();
    // Refills the material picker with the part's materials (`names` in library order,
    // `dens` sorted), name-first or density-first, and selects the entry of `current`.
    void FillMaterialsCombo(const clsVelto::TextTable& names, const clsVelto::TextTable& dens,
                            const QString& current, bool densityFirst = false);
    // The link through which the CAD wrapper reads the active document for this window.
    clsVelto::TitleEditorLink EditorLink();

    // ---- Writing ----------------------------------------------------------------------------
    // What the specification window lets the editor it opens do: refill the specification
    // from the executions and take a new caption.
    struct SpecWindowLink {
        std::function<void()> refill;
        std::function<void(const QString&)> setCaption;
        std::function<QString()> workbookFile; // the workbook the specification's output writes
    };
    void setSpecWindowLink(SpecWindowLink link) { mSpecLink = std::move(link); }

    // "Ввод": the document (title blocks, database, model) or, over the specification, the
    // specification's own title. Whether the last one went through (no message, no failure).
    void cmdInput_Click();
    bool InputWent() const { return m_inputWent; }
    // "Ввод и Выход": closes the window when "Ввод" went through.
    void cmdExit_Click();
    void chkSaveFile_Click();
    // Writes the window into the record, the database and the active drawing; false after a
    // failure, which it shows as "AttribsFromFormToDocument: " and its description.
    bool AttribsFromFormToDocument(clsAttDoc& rec);
    // The fields checked against the catalogue lists after a write; the approval sheet's,
    // the material's and the organisation's colouring comes with their own handling.
    void txtObozLU_Change();
    void txtMate_Change();
    void txtFirm_Change();

    // ---- Designation, name and document kind -----------------------------------------------
    // The name: black when the catalogue holds it, blue when not; coloured against the
    // loaded name. Nothing while a reading fills the fields.
    void txtNaim_Change();
    // The kind: coloured; the material only for a drawing without kind; the kind's code
    // written into the designation.
    void txtTdoc_Change();
    // Writes the approval sheet's designation derived from the designation while the sheet
    // is asked for; the result is empty.
    QString ApprovedLUByOboz(const QString& oboz);
    // The first use red and bold when it is not the designation's first word.
    void PervColor();
    // The right button on the designation: a copied designation, five blanks and a name go
    // into the two fields.
    void txtOboz_RightButton();
    // The clipboard's text as the paste reads it (the system's clipboard unless a test answers).
    std::function<QString()> clipboardText;

    // ---- Floating pick list ------------------------------------------------------------------
    // Lays the list over the field, filled from the field's catalogue with an empty line
    // first, shows the field's text on one line and takes the focus.
    void FloatListShow(wid::TextBox& field);
    // Where the focus goes once the list has closed: to "Ввод" after a choice, Enter or Esc;
    // where the user put it when the list was left for another control; to the control
    // after or before the field under the list when Tab or Shift+Tab closed it.
    enum class FloatListExit { ToInput, Kept, ToNext, ToPrevious };
    // Takes the list's text into the field under it (what it writes besides by the field's
    // name) and parks the list over the project label; the focus goes as `exit` says.
    // "Отмена", and the list left or Enter pressed on the text it opened with, leave the
    // field; an entry clicked (`chosen`) is taken whatever it holds.
    void FloatListApply(bool chosen = false, FloatListExit exit = FloatListExit::ToInput);
    QComboBox* floatList() const;
    // The field the list lies over, empty while it is parked.
    const QString& floatField() const { return m_floatField; }
    // A date field's text colour: black today, magenta another date, red no date.
    void DateColor(wid::TextBox& box);
    // ">>": the extra fields shown or hidden by the view of the window.
    void cmdAddFields_Click();
    // After a material designation was chosen: the part takes the library material it maps to.
    void LibrPartMaterialChange(clsAttDoc& rec, const QString& material, wid::StatusPanel* panel);
    // One-shot timers that fit an opened list's height.
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // ---- Materials, approval sheet, project and first use (frmTitle1_Materials.cpp,
    // frmTitle1_Approval.cpp) ----------------------------------------------------------------
    // The picker's layout switched, the selection kept.
    void cmdMates_Click();
    // The chosen library material assigned to the part; the mass shown anew.
    void icMates_Click();
    // True only while the key handling of a blank material writes the field itself.
    bool MaterialEditGuard = false;
    // A key in the material field: a blank's text breaks or joins its lines only; true when
    // the key was taken.
    bool txtMate_KeyDown(int key, const QString& typed, Qt::KeyboardModifiers modifiers);
    // The approval sheet's designation shown while it is asked for.
    void chkLU_Click();
    // A suggestion button: its suggestion into the designation and the name.
    void cmdToObozNaim_Click(int index);
    void txtProj_Change();
    // The project index kept or removed, and the choice stored.
    void chkProj_Click();
    void txtPerv_Change();
    void txtSpra_Change();
    // The picture of the picker's entries.
    wid::ImageList* ilMates = nullptr;

    // ---- Default texts ----------------------------------------------------------------------
    // Настройки > Текст по умолчанию: into the mode (the 22 default fields show this computer's
    // defaults, the others are emptied and disabled) or out of it (the defaults stored, the
    // document's values back).
    void mnuSettDefu_Click();
    // The default fields from a record; in the mode the other tagged controls emptied and
    // disabled.
    void FormAddDefault(const clsAttDoc& rec, bool defaultMode);
    // Undoes the mode's layout.
    void FormIsEnabled();

    // ---- Labels ------------------------------------------------------------------------------
    // Greys every label of the title cells and blackens the field or label given (the first
    // only with `useLabel1`); hides the change-number spinner. Nothing in the default-texts mode.
    void LabelColor(QWidget* label1, QWidget* label2, bool useLabel1);
    // A click on the window's free area takes the highlight off every label.
    void Form_Click();
    // The default-texts mode: Настройки > Текст по умолчанию is checked.
    bool DefaultTextsMode() const;

    // The toolbar's pictures: normal, disabled and hot, each by the button's key.
    wid::ImageList* ilTbrIco = nullptr;
    wid::ImageList* dilTbrIco = nullptr;
    wid::ImageList* hilTbrIco = nullptr;

    // ---- Change block, signature rows and dates (frmTitle1_Changes.cpp) -----------------------
    // True only while the change number places and presets its spinner.
    bool SpinnerPlacing = false;
    // The change number: its row follows it (sheet, or the whole row emptied), then the colour.
    void txtIzme_Change();
    // Entering the change number: a text that is no number is emptied, the spinner is placed
    // beside the field and preset to the number's place.
    void txtIzme_GotFocus();
    // The sheet's double click: the next action of its cycle.
    void txtIzml_DblClick();
    // A date box's click (chkIzmd, chkDesd, ...): one step on from its stored setting, the row's
    // date renewed by the new state, the setting stored at once.
    void RenewDateBox_Click(const QString& box);

    // ---- Literas, mass, scale, sheets and organisation (frmTitle1_Cells.cpp) ------------------
    // Mass and scale coloured against the model's (red when typed otherwise) and against the
    // loaded value; reached by name as well.
    Q_INVOKABLE void txtMass_Change();
    Q_INVOKABLE void txtScal_Change();
    // The mass and the scale read anew from the model into their fields.
    void MassFromModel();
    void ScaleFromModel();
    // The spinner's new value, for the field it stands beside.
    void scrNumb_Change();

    // ---- Margin fields, window height and the title page (frmTitle1_View.cpp) ---------------
    // The title page switch: with a title page the approval sheet is not used.
    void chkTitPage_Click();
    // The title page dialog, modal, the editor hidden while it is open.
    void cmdTitPage_Click();

    // ---- Menus and toolbar (frmTitle1_Menus.cpp) ----------------------------------------------
    // The settings dialog and the about box, each with the stay on top suspended around it.
    void mnuSettOpt_Click();
    void mnuHelpAbout_Click();
    void mnuHelpManual_Click();
    // The designation registrar, for a drawing whose title block is one of the program's.
    void mnuRegistrar_Click();
    // The change-notice generator.
    void mnuEco_Click();
    // The toolbar's button by its key; a failure of the command it runs goes no further.
    void tbSp_ButtonClick(const QString& key);

    QAction* action(const QString& name) const;
    void mnuFileLoad_Click();
    void mnuViewUpdate_Click();
    void mnuFileExit_Click();
    // Reached by name as well: bringing the CAD window forward switches the on-top state.
    Q_INVOKABLE void mnuViewWtop_Click();

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void wireFields();
    void wireMaterials();
    void wireApproval();
    void fieldFocusIn(const QString& field);
    void fieldClick(const QString& field);
    void fieldDoubleClick(const QString& field);
    bool floatListEvent(QEvent* e);
    QStringList floatListBuilt(const QString& field);
    void floatListPark();
    void dressCells();
    void dressCell(const QString& name);
    void placeCell(const QString& name, const velto::CellTwips& r);

    void wireChanges();
    void wireCells();
    // Focus entry and double click of the change block, date and right-hand cells; false for
    // a field they do not serve.
    bool changeFieldFocusIn(const QString& field);
    bool changeFieldDoubleClick(const QString& field);
    bool cellFocusIn(const QString& field);
    bool cellDoubleClick(const QString& field);
    // A label's click: the focus goes to the field when the field can take it.
    void focusFieldOfLabel(const QString& field);
    // A three-state box one step on from the stored code; a code of no state leaves it.
    void CheckBoxNextState(wid::TriStateCheck& box, const QString& code);
    // The field's labels highlighted, the field's own text black.
    void FieldFocusHighlight(QWidget* field, QWidget* label);
    // The filter that brings the fields' focus and double clicks to the handlers above.
    QObject* m_cellEvents = nullptr;
    bool m_renewStepping = false; // a date box is set by its own click handling

    void wireView();
    void wireMenus();
    // The height the window takes beyond what its view computes: the toolbar above the client.
    int titleChromeHeight() const;
    void withoutOnTop(const std::function<void()>& show);

    void buildMenus();
    void buildToolbar();
    void readActiveDocument();
    // Names the fields that hold a text longer than their box (which keeps it whole).
    void sayOverLongFields();
    bool inputDocument();
    bool inputSpecification();
    void readCatalogueLists();

    QString mPj;
    QString mDirPj;
    QString mDocFile;
    wid::Controls m_controls;
    velto::TitleRects m_design;
    velto::TitleRects m_placed;
    wid::StatusBar* m_status = nullptr;
    wid::Toolbar* m_toolbar = nullptr;
    QMenu* mnuMcad = nullptr;
    SpecWindowLink mSpecLink;
    bool m_inputWent = false;
    bool m_readYet = false;    // a reading ran since the window loaded
    QString m_readDocument;    // the active CAD document when the window last read
    int m_activationDepth = 0; // a reading in progress: its own activations read nothing
    QHash<const QObject*, QString> m_fieldOf; // an editor (or its viewport) -> its text box
    QString m_floatField;
    QString m_floatShown;              // the text the list opened with
    bool m_doubleClickPressed = false; // a field's double click waits for its release
    bool m_floatApplying = false;
};
