#pragma once

#include "core/Forms.h"
#include "ui/tools/FindRules.h"

#include <QString>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
namespace wid {
class StatusBar;
}

// The find-and-replace window ("Найти и заменить"): a search text and a replacement text, the
// sheets of the active drawing and the places to search, the options; "На&йти все" and
// "Заменит&ь все" hand one run to the CAD wrapper's find and replace, the window locked and
// its exit button a stop button meanwhile, then the totals and, on request, the report of the
// counts per place. The decisions live in FindRules.h.
class frmFind : public velto::Form {
    Q_OBJECT
public:
    frmFind();

    // One run: "На&йти все" calls it with false, "Заменит&ь все" with true.
    void FindReplaceRun(bool replace);
    // The enabling of the start buttons and the dimension mark.
    void StartEnabled();
    // The sheets chosen by the typed list (element 0 unused), the field coloured by its
    // validity; valid tells whether every part was a number or a range.
    std::vector<bool> SheetNumbersTextColor(int sheetCount, bool* valid = nullptr);
    // The report of the last run.
    void ViewReport();

    bool isRunning() const { return mbRunning; }

public Q_SLOTS:
    void cbFind_Change(int index);
    void cmdChange_Click();
    void optSheets_Click(int index);
    void chkOnlySelected_Click();
    void txtSheets_Change();
    void chkAll_Click();
    void chkFindIn_Click(int index);
    void cmdStart_Click(int index);
    void cmdExit_Click();
    void mnuViewWtop_Click();
    void mnuSettOpt_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    velto::find::PlaceFlags checkedPlaces() const;
    void setLocked(bool locked);
    void interrupt();
    int chosenSheetOption() const;

    QString msFind, msReplace, msSheetsText;
    velto::find::PlaceFlags mbArrFindIn{};
    velto::find::PlaceCounts marrFindReplace{};
    long mnSheetsCount = 0;
    bool mbRunning = false, mbInterrupted = false, mbAllUpdating = false, mbPartsUpdating = false;
    bool mbCloseAfterRun = false; // the window was closed during the run
    QString msSwitchAfterRun;     // a window the host menu switched to during the run

public:
    // ==== Controls (objectName as named; arrays with their index: "cbFind(1)") ============
    QLabel* lblFind = nullptr;
    QLabel* lblReplace = nullptr;
    std::array<QComboBox*, 2> cbFind{};
    std::array<QTimer*, 2> Timer1{};
    QPushButton* cmdChange = nullptr;
    QGroupBox* fraParam = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkLetterCase = nullptr;
    QGroupBox* fraOptions = nullptr;
    QCheckBox* chkReport = nullptr;
    QCheckBox* chkSelDim = nullptr;
    QGroupBox* fraPlace = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkOnlySelected = nullptr;
    std::array<QCheckBox*, velto::find::kPlaces> chkFindIn{};
    std::array<QRadioButton*, 3> optSheets{};
    QLabel* lblCurr = nullptr;
    QLabel* lblAll = nullptr;
    QLineEdit* txtSheets = nullptr;
    QLabel* lblExample = nullptr;
    std::array<QPushButton*, 4> cmdStart{};
    QPushButton* cmdExit = nullptr;
    QLabel* lblReport = nullptr;
    wid::StatusBar* sbStatus = nullptr;

    QMenu* mnuMcad = nullptr;
    QAction* mnuViewWtop = nullptr;
    QAction* mnuSpec = nullptr;
    QAction* mnuSyms = nullptr;
};
