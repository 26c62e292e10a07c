#pragma once

#include "core/Forms.h"
#include "platform/widgets/ControlTable.h"
#include "ui/settings/OptionsState.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QPushButton;
namespace wid {
class ImageList;
class ListView;
class TabStrip;
class TextBox;
} // namespace wid

// The settings dialog "Параметры": the program's per-user settings on pages chosen by a tab
// strip. Opening fills every control from the settings under the load guard; a change is kept
// as a pending value with a changed mark (OptionsState) and enables "&Принять" and "&OK"; the
// last chosen tab is stored at once. Each setting it edits is a row of the settings table
// (core/SettingsTable.h), which gives its key, global and control, fills its check box or option
// array, records the choice of its option array or list and takes it over on Apply in the
// table's order. The decisions live in OptionsRules.h, the layout in OptionsLayout.h.
class frmOptions : public velto::Form {
    Q_OBJECT
    // The window that opened the dialog, for callers that reach the dialog by name.
    Q_PROPERTY(QObject* FormOwner READ formOwnerObject WRITE setFormOwnerObject)
public:
    frmOptions();

    // Shows the dialog modal for its owner (the loaded one, else a new one that goes again
    // after it closes).
    static void ShowFor(QWidget* owner);
    // The window that opened the dialog, stored before it is shown.
    void FormOwner(QWidget* owner) { m_owner = owner; }
    QWidget* formOwner() const { return m_owner; }
    QObject* formOwnerObject() const { return m_owner; }
    void setFormOwnerObject(QObject* owner) { m_owner = qobject_cast<QWidget*>(owner); }

    const velto::options::OptionsState& state() const { return m_state; }

    // Fills a material list with the rows of one view (0 all, 1 frequent, 2 rarely used): the
    // name as text and tool tip, checked when frequent.
    static void FillMaterialView(wid::ListView& list, const QStringList& all,
                                 const QStringList& frequentNames, int view);
    // The view of the CAD toolbar as stored when the dialog opened.
    QString toolbarLook() const { return m_toolbarLook; }

    // A control by name and index, as the layout names it ("chkBox", 21).
    template <class T> T* control(const QString& name, int index = -1) const
    {
        return m_controls.as<T>(name, index);
    }
    // The check box that edits a box-backed setting.
    QCheckBox* box(velto::options::Opt opt) const;

public Q_SLOTS:
    void tsOptions_Click();
    void chkBox_Click(int index);
    // A setting whose option array or list records its choice as it is (by its row of the
    // settings table): the value of the choice just made.
    void recordChoice(velto::options::Opt opt, const QString& value);
    void ApplyEnabled();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Item numbering, blank rows and the variant.
    void txtFirstItem_Change();
    // A box of a per-section list (items step and reserve, blank rows) edited.
    void ItemRowsChange(velto::options::Opt list, int index);
    // The variant chosen: its option in bold, the new-sheet box for variable data enabled for
    // variant A.
    void optVarSp_Click(int index);
    // The design page: the title-block previews for the line weights, the font preview.
    void lineWeightPreview();
    void cboFonts_Click();
    void cboLRSheets_Click();
    void txtAdmins_Change();

    // The title-block page.
    void cmdLogoPath_Click();
    void cboIzml_Click();
    // The specification page.
    void lstStan_ItemCheck(int item);
    void txtPageApprNote_Change();
    void txtDocsForWiring_Change();
    // The CAD pages.
    void cmdViewOfVeltoBar_Click(int index);
    void chkPartsListTitleDef_Click();
    void txtPartsListTitle_Change(int index);
    void txtAttrNames_Change();
    // The title-field map: a parameter name edited on a row; cancel keeps the old one.
    void lvParam_AfterLabelEdit(bool& cancel, const QString& newString);
    bool CompareTitleFieldMap() const;
    // The letters of the view-name language chosen, the spaces box for the size format chosen,
    // and the frame templates.
    void cboViewNameLang_Click();
    void optFormatLBH_Click(int index);
    void cmdFramesUpdateAI_Click();
    // The origin symbols: the two symbol boxes refilled for the kind chosen.
    void optSym_Click(int index);
    void txtSym_Change(int index);

    // The members the opening calls.
    void txtLogoPath_Change();
    void optFrequent_Click(int index);
    void lvFrequentMate_ItemCheck(int item);
    void FrequentMatesCount();
    void SymbolTextsFill(const QString& kind);
    void TextBoxOrigBorrColor(bool enabled);
    void cboAttrNamesFor_Click();
    void TitleFieldNames();

protected:
    void Form_Load() override;
    // Entering one of the number, symbol or title boxes selects its whole text.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Unload(bool& cancel) override;
    // A dialog opened over a window near the screen's edge is moved onto the screen's free area.
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // The handlers of the controls: a table, most of its rows from the settings table.
    void connectControls();
    // The check boxes and option arrays of page `page` ("fraOptions(page)") from their rows of
    // the settings table.
    void fillSettingControls(int page);
    void fillDesignPage();
    void fillTitlePage();
    void fillSpecPage();
    void fillCadPages();
    void fillTitleLists();
    QCheckBox* boxAt(int index) const;
    bool adminUser() const;
    // Apply: true when it ran to its end, false when a failure (said) or the database ended it
    // early, the settings not written keeping their marks.
    bool applyAll();
    // The steps of Apply (frmOptions_Apply.cpp); false when a step ended the run early.
    bool applyChangedSettings();
    void applyRow(const velto::SettingRow& row);
    void applyTouch(velto::SettingTouch touch);
    bool applyOwnStep(velto::options::Opt opt);
    void applyAdministrators();
    void applyToolbarLook(const velto::SettingRow& row);
    void applyFirstItem(const velto::SettingRow& row);
    void applyRecognition(const velto::SettingRow& row);
    bool applyApprovalNote(const velto::SettingRow& row);
    void applyStandards(const velto::SettingRow& row);
    void applyLogo(const velto::SettingRow& row);
    void applySheetCount(const velto::SettingRow& row);
    void applySymbolWidths(const velto::SettingRow& row);
    void applyAttrNames();
    void applyTitleFieldMap(const velto::SettingRow& row);
    void applyPartsListTitles();
    void applyPartsListTitleCheck(const QStringList& titles);

    QPointer<QWidget> m_owner;
    velto::options::OptionsState m_state;
    wid::Controls m_controls;
    QString m_toolbarLook;
    bool m_symbolReset = false; // a symbol box is being reset by TextBoxOrigBorrColor
    QStringList m_allMates;
    QStringList m_frequentMates;

public:
    // ==== Controls the dialog's code reaches by member; the others through control() ========
    wid::TabStrip* tsOptions = nullptr;
    wid::ListView* lstStan = nullptr;
    wid::TextBox* txtPageApprNote = nullptr;
    wid::ImageList* imlOptions = nullptr; // the preview pictures by key
    wid::ImageList* imlSmall = nullptr;   // the 16-pixel icons of the lists ("part_pe")
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
