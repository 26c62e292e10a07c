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
// last chosen tab is stored at once. The decisions live in OptionsRules.h, the layout in
// OptionsLayout.h.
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
    void ApplyEnabled();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Item numbering, blank rows and the variant.
    void txtFirstItem_Change();
    // A box of a per-section list (items step and reserve, blank rows) edited.
    void ItemRowsChange(velto::options::Opt list, int index);
    void optVarSp_Click(int index);
    // The design page.
    void cboLinesIntWeight_Click();
    void cboLinesExtWeight_Click();
    void cboFonts_Click();
    void cboProjIndexName_Click();
    void cboLRSheets_Click();
    void cboFirstPageNumber_Click();
    void txtAdmins_Change();
    void optLangSp_Click(int index);

    // The title-block page.
    void cmdLogoPath_Click();
    void cboIzml_Click();
    // The specification page.
    void optObozSortBy_Click(int index);
    void optStanSortBy_Click(int index);
    void optPrchSortBy_Click(int index);
    void lstStan_ItemCheck(int item);
    void cboMassBCH_Click();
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
    // The choices of the CAD pages and the frame templates.
    void cboViewNameLang_Click();
    void cboObozNaimFrom_Click();
    void cboToPnum_Click();
    void cboAttrToNaim_Click();
    void optShowScaleIf_Click(int index);
    void optStartSpecWin_Click(int index);
    void optFormatLBH_Click(int index);
    void cmdFramesUpdateAI_Click();
    // The origin symbols.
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

private:
    void buildControls();
    // The check boxes and option arrays of page `page` ("fraOptions(page)") from their rows of
    // the settings table.
    void fillSettingControls(int page);
    void fillDesignPage();
    void fillTitlePage();
    void fillSpecPage();
    void fillCadPages();
    void fillTitleLists();
    QCheckBox* boxAt(int index) const;
    void choiceChanged(int index, velto::options::Opt opt, const QString& current);
    void sortOrderChanged(int index, velto::options::Opt opt, const QString& current);
    void lineWeightChanged(const QString& combo, velto::options::Opt opt, const QString& current);
    bool adminUser() const;
    // The steps of Apply (frmOptions_Apply.cpp); false when a step ended the run early.
    bool applyChangedSettings();
    void applyRow(const velto::SettingRow& row);
    void applyTouch(velto::SettingTouch touch);
    bool applyOwnStep(velto::options::Opt opt);
    void applyAdministrators();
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
    // ==== Controls the dialog makes itself; the others through control() =================
    wid::TabStrip* tsOptions = nullptr;
    wid::ListView* lstStan = nullptr;
    wid::TextBox* txtPageApprNote = nullptr;
    wid::ImageList* imlOptions = nullptr; // the preview pictures by key
    wid::ImageList* imlSmall = nullptr;   // the 16-pixel icons of the lists ("part_pe")
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
