#pragma once

#include "core/Forms.h"
#include "core/SpecArrays.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmSpec;
namespace velto {
class LimitMarkerBars;
}
namespace wid {
class CheckListBox;
class ImageList;
class PictureBox;
class StatusBar;
class TextBox;
class TreeNode;
class TreeView;
} // namespace wid

// The sections dialog of the specification window: the documents, kits and notes sections,
// which do not come from the assembly. It works on copies of the window's three sections,
// taken when it opens; the section tree chooses what the item list shows, the executions tree
// which execution the marks refer to. Closing hands the notes back and has the window refill
// its grid. The decisions live in SectRules.h.
class frmSect : public velto::Form {
    Q_OBJECT
public:
    frmSect();
    ~frmSect() override;

    // The section the dialog shows ("Документация", "Комплекты", "Примечание"): its caption.
    QString section() const;

    // Rebuilds the executions tree for the section shown and expands the node of the execution
    // ("const" for an empty one).
    void FillingTreeViewVar(const QString& sCurVar);
    // The execution of the selected executions-tree node ("" for constant data).
    QString VarByVarNode();
    // Fills the item list, the editor fields and the executions tree for a section node.
    void NodeSectClick(const QString& sNodeKey);
    // Writes the designation line of document row j into status panel 1.
    void DocObozNaim(const velto::DokuArray& docs, int j);

    // Merges documents every execution has into constant rows of the dialog's documents (or
    // of the rows given); true when it merged.
    bool FindConstData(int executions, velto::DokuArray* rows = nullptr);

    // The line-breaking edit of a name box (the dialog's and the window's heading boxes): a
    // key that changes the words puts the stored text back; a changed layout is learnt and
    // the window's specification refilled.
    void TextBoxKeyUp(QPlainTextEdit* box, const QString& reference, int keyCode, int shift,
                      const QString& extra);

public Q_SLOTS:
    void cmdClose_Click();
    void chkOnlySel_Click();
    void tvSect_NodeClick(wid::TreeNode* node);
    void tvVar_NodeClick(wid::TreeNode* node);
    void lstNaim_Click();
    // frmSect_Marking.cpp: the marks, the format and suffix combos and the approval sheet.
    void lstNaim_ItemCheck(int index);
    void cboSU_Change();
    void cboSU_Click();
    void cboIsp_KeyUp(int keyCode, int shift);
    void cboIsp_Click();
    void chkLU_Click();
    // frmSect_Order.cpp: the order of the document kinds and the clearing of the section.
    void cmdArrow_Click(int index);
    void cmdSequByESKD_Click();
    void cmdClear_Click();
    // frmSect_Limits.cpp: the limit markers and the splitter between the two trees.
    // Button 1 is the left one; X and Y are in twips within the splitter.
    void picLimitVar_MouseDown(int button, int shift, float x, float y);
    void picLimitVar_MouseMove(int button, int shift, float x, float y);
    void picLimitVar_MouseUp(int button, int shift, float x, float y);
    // The markers, the letter and the splitter placed as the dialog opens.
    void LimitMarkersPlace();
    // After the options changed: the current form applied to the note box and its marker.
    void LimitsSave();
    // frmSect_Texts.cpp: the name, note and notes boxes.
    void txtNaim_KeyUp(int keyCode, int shift);
    void txtPrim_LostFocus();
    void txtNote_Change();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void buildControls();
    frmSpec* specWindow() const;
    QString breakText(const QString& text, const QString& maskColumn) const;
    QString noteMask() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The dialog's documents to the window, which rebuilds its specification.
    void handDocumentsBack();
    // The suffix of the moment: the suffix combo's text, "00" when it is empty.
    QString currentSuffix() const;
    // The executions tree rebuilt for E with E's node selected ("const" for an empty E).
    void refillVarFor(const QString& execution);
    // The window's specification refilled, its component list keeping the selected item.
    void refillSpecKeepingSelection();

public:
    // ==== The dialog's copies of the window's sections =========================================
    velto::DokuArray arrDoku;
    velto::KomtArray arrKomt;
    velto::NoteArray arrNote;
    // True while the dialog fills or reselects its own controls.
    bool mbFilling = false;
    // A marker or the splitter is being dragged.
    bool mbDragging = false;
    // The splitter's top in twips, as it was placed or dragged.
    float mSplitterTop = 0;
    // True while lstNaim_Click sets the approval box.
    bool mbApprovalFilling = false;

    wid::ImageList* ilSect = nullptr;

    // ==== Controls (objectName as named; arrays with their index: "cmdArrow(1)") ==============
    QCheckBox* chkOnlySel = nullptr;
    std::array<QPushButton*, 2> cmdArrow{};
    QPushButton* cmdSequByESKD = nullptr;
    QPushButton* cmdClear = nullptr;
    wid::CheckListBox* lstNaim = nullptr;
    QGroupBox* fraSect = nullptr;
    QLabel* lblSU = nullptr;
    QComboBox* cboSU = nullptr;
    QLineEdit* txtBase = nullptr;
    QLabel* lblIsp = nullptr;
    QComboBox* cboIsp = nullptr;
    QLabel* lblLU = nullptr;
    QCheckBox* chkLU = nullptr;
    wid::PictureBox* picNaim = nullptr;
    QLabel* lblNaim = nullptr; // lblNaim(1)
    wid::TextBox* txtNaim = nullptr;
    QLabel* lblPrim = nullptr; // lblPrim(0)
    wid::TextBox* txtPrim = nullptr;
    QCheckBox* chkHead = nullptr;
    std::array<QWidget*, 3> picLimit{}; // made by the marker bars
    velto::LimitMarkerBars* limitBars = nullptr;
    wid::PictureBox* picVarSp = nullptr;
    QLineEdit* txtVarSp = nullptr;
    std::array<QPushButton*, 3> cmdDB{};
    wid::PictureBox* picNote = nullptr;
    QLabel* lblNote = nullptr;
    wid::TextBox* txtNote = nullptr;
    QLabel* lblVar = nullptr;
    wid::TreeView* tvVar = nullptr;
    wid::PictureBox* picLimitVar = nullptr;
    wid::TreeView* tvSect = nullptr;
    QPushButton* cmdClose = nullptr;
    wid::StatusBar* sbSect = nullptr;
};
