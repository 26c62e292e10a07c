#pragma once

#include "core/Forms.h"
#include "ui/tools/SymbolRules.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
namespace cadm {
struct Document;
struct Sheet;
struct SketchedSymbol;
} // namespace cadm
namespace wid {
class ImageList;
class ListItem;
class ListView;
class StatusBar;
} // namespace wid

// The sketched-symbols window ("Вставка скетч-символов"): the definitions of a symbols drawing
// (held open unseen while the window shows them) in a list with icons, the values of their
// prompted fields and the name of the symbol to insert, the count and the placing options;
// "Вставить" places the checked definitions (or the selected one) on the active sheet of the
// active drawing, in a row at the selected view or at the sheet's middle; closing removes the
// definitions the drawing does not use, when asked. The decisions live in SymbolRules.h.
class frmSS : public velto::Form {
    Q_OBJECT
public:
    frmSS();

    // Fills the list and the symbol table from the symbols drawing at the path.
    void FillingListView(const QString& path);
    // The icon key of a definition, or empty.
    QString IconByDefName(const QString& defName) const;
    // Places the rows to insert of the table on the active sheet (sSymName is not used: each
    // symbol's name comes from its row).
    void SS_InsertSketchedSymbolOnSheet(velto::symbols::SymbolTable& table, const QString& sDefName,
                                        const QString& sSymName, bool bAttachToview, int iCount);

    // The recent-path list (20 entries, entry 0 the path in use).
    const QStringList& recentPaths() const { return mPaths; }
    // The symbols drawing the window holds open, or null.
    std::shared_ptr<cadm::Document> symbolsDrawing() const { return mSymbols; }

    // The symbol table: one row a definition of the list, in list order.
    velto::symbols::SymbolTable arrSS;

public Q_SLOTS:
    void cbPath_Change();
    void cmdPath_Click();
    void lvSS_ItemClick(wid::ListItem* item);
    void lvSS_ItemCheck(wid::ListItem* item);
    void txtValue_Change(int index);
    void txtSymName_Change();
    void cmdAdd_Click();
    void chkReplaceSSD_Click();
    void chkRemoveSSD_Click();
    void chkAttachToView_Click();
    void mnuViewWtop_Click();
    void mnuViewRefresh_Click();
    void mnuSettOpt_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void buildControls();
    void buildMenus();
    void SymbolsDrawingPathSet(const QString& path);
    void PathListAdd(const QString& path);
    void showItem(wid::ListItem* item);
    void clearValueBoxes();
    void closeSymbolsDrawing();
    // The path box in the text colour, or red for a path that gives no symbols drawing.
    void showPathUsable(bool usable);
    void saveRecentPaths() const;
    void storeFlag(const QString& key, bool on) const;
    int warn(const QString& text);
    // The symbols one insertion placed at the base point, set in a row about it, side by side
    // and clear of the symbols the sheet held before.
    void placeInRow(const cadm::Document& drawing, const cadm::Sheet& sheet,
                    const std::vector<std::shared_ptr<cadm::SketchedSymbol>>& symbols,
                    QPointF base);

    QStringList mPaths;
    std::shared_ptr<cadm::Document> mSymbols;
    bool mbOwnSymbols = false; // the window opened the symbols drawing itself
    // The definitions the insertions brought into each drawing (it had none of that name):
    // the only ones closing may remove.
    struct Brought {
        std::weak_ptr<cadm::Document> drawing;
        QStringList definitions;
    };
    std::vector<Brought> mBrought;
    void noteBrought(const std::shared_ptr<cadm::Document>& drawing, const QString& definition);
    bool mbLoading = false, mbFilling = false, mbPathUpdating = false;

public:
    // ==== Controls (objectName as named; arrays with their index: "txtValue(3)") ==========
    QGroupBox* Frame1 = nullptr;
    QComboBox* cbPath = nullptr;
    QPushButton* cmdPath = nullptr;
    wid::ListView* lvSS = nullptr;
    wid::ImageList* ilIcon = nullptr;
    QLabel* lblDefName = nullptr;
    std::array<QLabel*, velto::symbols::kShownPrompts> lblName{};
    std::array<QLineEdit*, velto::symbols::kShownPrompts> txtValue{};
    QLineEdit* txtSymName = nullptr;
    QLabel* lblCount = nullptr;
    QComboBox* cbCount = nullptr;
    QCheckBox* chkAttachToView = nullptr;
    QCheckBox* chkReplaceSSD = nullptr;
    QCheckBox* chkRemoveSSD = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdExit = nullptr;
    QGroupBox* fraSepa = nullptr;
    wid::StatusBar* sbStatus = nullptr;

    QMenu* mnuMcad = nullptr;
    QAction* mnuViewWtop = nullptr;
    QAction* mnuSpec = nullptr;
    QAction* mnuFind = nullptr;
};
