#pragma once

#include "cad/clsVelto.h"
#include "core/Forms.h"
#include "core/SettingsTargets.h"
#include "platform/widgets/ControlTable.h"
#include "ui/title/TitleLayout.h"

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace wid {
class Label;
class StatusBar;
class TextBox;
class Toolbar;
class TriStateCheck;
} // namespace wid

// The title-block editor ("Основная надпись").
class frmTitle1 : public velto::Form, public velto::TitleSettingsTarget {
    Q_OBJECT
public:
    frmTitle1();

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
    QStringList NaimList;
    QStringList MateList;
    QStringList FirmList;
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
    // The compact and full views of the window; the full view is the only one for now.
    void ViewOfForm(int view, bool loading);
    // Which designation suggestions show; they stay hidden until suggestions are offered.
    void CommandToObozVisible();
    // Refills the material picker with the part's materials and selects the CAD material.
    void FillMaterialsCombo(const clsVelto::TextTable& names, const clsVelto::TextTable& dens,
                            const QString& current);
    // The link through which the CAD wrapper reads the active document for this window.
    clsVelto::TitleEditorLink EditorLink();

    // ---- Writing ----------------------------------------------------------------------------
    // What the specification window lets the editor it opens do: refill the specification
    // from the executions and take a new caption.
    struct SpecWindowLink {
        std::function<void()> refill;
        std::function<void(const QString&)> setCaption;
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
    // The fields checked against the catalogue lists after a write; their colouring comes
    // with the field handling, nothing is recoloured yet.
    void txtObozLU_Change() {}
    void txtNaim_Change() {}
    void txtMate_Change() {}
    void txtFirm_Change() {}

    QAction* action(const QString& name) const;
    void mnuFileLoad_Click();
    void mnuViewUpdate_Click();
    void mnuFileExit_Click();
    // Reached by name as well: bringing the CAD window forward switches the on-top state.
    Q_INVOKABLE void mnuViewWtop_Click();

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;

private:
    void dressCells();
    void dressCell(const QString& name);
    void placeCell(const QString& name, const velto::CellTwips& r);

    void buildMenus();
    void buildToolbar();
    void readActiveDocument();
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
};
