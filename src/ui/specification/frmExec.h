#pragma once

#include "core/Forms.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QButtonGroup;
class QRadioButton;
namespace wid {
class PictureBox;
}

// The execute dialog of the specification window ("Выполнить"): whether and in which form the
// specification goes to a workbook, the number of its first sheet, where the workbook is
// placed, and which CAD documents are updated from the specification. Every option is stored
// the moment it is clicked (the output box and the output kind by the buttons); "&Выполнить"
// hands over to the specification window's output, which reads the option globals. The
// decisions live in ExecRules.h.
class frmExec : public velto::Form {
    Q_OBJECT
public:
    frmExec();

    // The state of the first-sheet controls: only for a laid-out output without title page.
    void FirstPageNumberEnabled();

public Q_SLOTS:
    void chkBox_Click(int index);
    void optAct_Click(int index);
    void cmdBtn_Click(int index);

protected:
    void Form_Load() override;

private:
    void buildControls();
    void setOption(int index); // -1 selects none
    int selectedOption() const;
    void storeKey(const QString& key, bool on);

    bool m_loading = false;
    QButtonGroup* optGroup = nullptr; // makes optAct one choice

public:
    // ==== Controls (objectName as named; arrays with their index: "chkBox(13)") ===========
    std::array<QGroupBox*, 5> fraAct{};
    std::array<QCheckBox*, 20> chkBox{};
    std::array<QRadioButton*, 3> optAct{};
    QLabel* lblVarSp = nullptr;
    std::array<wid::PictureBox*, 4> picVarSp{};
    QLabel* lblFirstPageNumber = nullptr;
    QComboBox* cboFirstPageNumber = nullptr;
    std::array<QPushButton*, 2> cmdBtn{};
};
