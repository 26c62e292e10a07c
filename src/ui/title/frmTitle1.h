#pragma once

#include "core/Forms.h"
#include "core/SettingsTargets.h"
#include "platform/widgets/ControlTable.h"
#include "ui/title/TitleLayout.h"

#include <QString>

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

protected:
    void Form_Load() override;

private:
    void dressCells();
    void dressCell(const QString& name);
    void placeCell(const QString& name, const velto::CellTwips& r);

    QString mPj;
    QString mDirPj;
    QString mDocFile;
    wid::Controls m_controls;
    velto::TitleRects m_design;
    velto::TitleRects m_placed;
    wid::StatusBar* m_status = nullptr;
    wid::Toolbar* m_toolbar = nullptr;
};
