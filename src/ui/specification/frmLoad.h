#pragma once

#include "core/Forms.h"
#include "ui/specification/LoadRules.h"

#include <QColor>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace velto {
class ExecutionsTable;
}
namespace wid {
class ImageList;
class ListItem;
class ListView;
} // namespace wid

// The load dialog of the specification window ("Загрузка"): the executions of the product,
// one row an assembly file, filled from the active document when it opens and changed with the
// add, update and delete commands and the edit fields of the selected row; the options that
// steer the loading; "&Загрузить" hands the rows to the specification window as its executions
// table and starts its loading. The decisions live in LoadRules.h.
//
// The window's close follows the specification window's rule: when it was opened by the
// window's start-up (tag "StartSpecWinLoad") the specification window goes with it, otherwise
// the specification window shows itself again.
class frmLoad : public velto::Form {
    Q_OBJECT
public:
    frmLoad();

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The project folder of the last execution the dialog looked up.
    QString ProjectFolder;
    // True while the dialog opens: the option boxes store nothing meanwhile.
    bool FormLoading = false;

    // The rows of the list as values, in list order.
    velto::load::Rows rows() const;
    // The executions table of the rows.
    velto::ExecutionsTable GetArrayVar() const;

    // Appends one row an execution of the table (layout of the executions table).
    void AddListItem(velto::ExecutionsTable& table);
    // The load button and the table box from the rows; 255 disables loading outright.
    void CheckListItems(long colour);
    // The count box's text made whole.
    void DigitsOnly(QLineEdit* box);

public Q_SLOTS:
    void lvVars_ItemClick(wid::ListItem* item);
    void cboVar_Change(int index);
    void cboVar_Click(int index);
    void cboLite_Change();
    void cboLite_Click();
    void cboLite_GotFocus();
    void cmdAdd_Click();
    void cmdUpd_Click();
    void cmdDel_Click();
    void cmdUpDown_Click(int index);
    void txtAddCounts_Change();
    void txtDelCounts_Change();
    void cmdLoad_Click();
    void cmdCancel_Click();
    void cmdOptions_Click();
    void chkTableProdsUpdate_Click();
    void chkCodeView_Click();
    void chkShowMsg_Click();
    void chkFindDraw_Click();
    void chkSpByRamsolDoc_Click();
    void chkSpByDraw_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void writeRow(wid::ListItem* item, const velto::load::Row& row);
    void writeRows(const velto::load::Rows& rows);
    int selectedIndex() const; // 0-based, -1 none
    void addPickItem(QComboBox* combo, const QString& text);
    // The executions table of one execution of the assembly: project and project folder
    // looked up, then filled from the assembly.
    velto::ExecutionsTable assemblyExecution(const QString& path);
    void storeOption(const QString& key, bool on);

    QString m_tag;
    bool m_showing = false; // a row is being shown: the edit fields write nothing
    // The text colour each edit field was last given (none yet: invalid).
    std::array<QColor, 4> m_fieldColours{};

public:
    // ==== Controls (objectName as named; arrays with their index: "cboVar(2)") ============
    wid::ListView* lvVars = nullptr;
    wid::ImageList* ilVar = nullptr;
    std::array<QComboBox*, 4> cboVar{};
    std::array<QLabel*, 4> lblVar{};
    QComboBox* cboLite = nullptr;
    QLabel* lblVarCount = nullptr;
    QLabel* lblFilePath = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdUpd = nullptr;
    std::array<QPushButton*, 2> cmdUpDown{};
    QLineEdit* txtAddCounts = nullptr;
    QLineEdit* txtDelCounts = nullptr;
    QCheckBox* chkCodeView = nullptr;
    QCheckBox* chkShowMsg = nullptr;
    QCheckBox* chkFindDraw = nullptr;
    QCheckBox* chkSpByRamsolDoc = nullptr;
    QCheckBox* chkSpByDraw = nullptr;
    QCheckBox* chkTableProdsUpdate = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOptions = nullptr;
};
