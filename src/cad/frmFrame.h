#pragma once

#include "cad/FramePicker.h"
#include "core/Forms.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
namespace wid {
class StatusBar;
class StatusPanel;
} // namespace wid

// The drawing-frame window ("Вставка рамки"): the user points at a picture of the sheet to
// choose format, orientation and sheet kind, then inserts that frame on a sheet of the active
// drawing, adds a sheet carrying it or deletes a sheet.
//
// Geometry is kept as the window measures it: the controls in points (20 twips), the window's
// outer size in twips; the widgets get the nearest pixels (15 twips a pixel).
class frmFrame : public velto::Form {
    Q_OBJECT
public:
    // Caption bar, borders and menu bar of the window's outer size, in twips.
    static constexpr int kNonClientWidthTwips = 45;
    static constexpr int kNonClientHeightTwips = 665;

    frmFrame();

    // ---- Picture members ----------------------------------------------------------------
    float FrameWidth(const QString& key) const { return velto::frame::FrameWidth(key); }
    float FrameHeight(const QString& key) const { return velto::frame::FrameHeight(key); }
    // "Портрет  A3" / "Альбом  A3" / empty; keeps the key as the current format key.
    QString Orientation(const QString& format, const QString& orientation);
    // Draws the sheet picture (lblOrient) or the preview outline (lblPre) for a choice; the
    // sheet picture also sizes and centres the window.
    void Result(QLabel* label, const QString& format, const QString& orientation,
                const QString& sheetKind);

    // ---- State, for the commands and for tests ------------------------------------------
    const QString& format() const { return mFormat; }
    const QString& orientation() const { return mOrientation; }
    const QString& sheetKind() const { return mSheetKind; }
    const QString& frameName() const { return mFrameName; }
    const QString& formatKey() const { return mFormatKey; }
    // Outer size of the window in twips.
    QSize outerTwips() const { return m_outerTwips; }
    void setOuterTwips(int widthTwips, int heightTwips);
    // A control's geometry in points, relative to the client area.
    QRectF geometryPoints(const QWidget* control) const;
    // The preview outline's display state: 0 normal, 2 marked (a smaller format pointed at).
    int previewState() const { return m_previewState; }
    wid::StatusPanel* statusPanel() const;
    // Whether the sheet picture or the preview outline paints its caption (never both).
    bool captionShown(const QLabel* picture) const;
    // The scale the pictures are drawn at: below 1 where the window, held to the screen,
    // cannot show the sheet picture at its size.
    double pictureScale() const { return m_pictureScale; }
    // The screen's available area in pixels, for a test to give a screen of its own; unset, the
    // window's screen.
    std::function<QRect()> testScreen;

public Q_SLOTS:
    // Reads the active sheet's frame and the drawing's sheets into the picture and the lists.
    void Form_Activate();

    void cmdInsert_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdExit_Click();
    void mnuViewRefresh_Click();
    void mnuSettOpt_Click();
    void mnuHelpManual_Click();
    void mnuHelpAbout_Click();
    void lblTitle_DblClick();

    // Pointer handlers: the window's in points relative to the client area, the sheet
    // picture's in twips relative to the picture.
    void Form_MouseMove(double x, double y);
    void Form_MouseUp(double x, double y);
    void lblOrient_MouseMove(double x, double y);
    void lblOrient_MouseUp(double x, double y);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString FrameNameFromLabels();
    void SheetChoiceListFill(QComboBox* list, int sheetCount, int defaultIndex);

    void buildControls();
    void buildMenus();
    void setGeometryPoints(QWidget* control, const QRectF& points);
    void setPreviewState(int state);
    void showOneCaption();
    // The picture's and the window's pointer events, positions as the widget reports them.
    void pointerEvent(QObject* watched, QEvent::Type type, QPointF at);
    // A button's or list's pointer event; true when it is held back from the control.
    bool controlPointerEvent(QWidget* control, QMouseEvent* e);
    QSize pixelsForOuter(QSize twips) const;
    // The available area of the window's screen, in twips.
    QRect availableArea() const;
    // Runs a command inside its bracket: on top and the hourglass, then back and the
    // activation. A failure of the command is reported with its name and the bracket closed.
    void runCommand(const QString& name, const std::function<void()>& body);
    void readActiveSheet();
    void focusSelf();
    // What a gesture offers in place of the choice it asks for (FramePicker's OfferedChoice
    // over the master drawing's frames, read again when its file changed).
    velto::frame::Choice offered(const velto::frame::Choice& asked,
                                 const velto::frame::Choice& before);

    // Fields of the choice (see FramePicker.h for what each holds).
    QString mFormat, mOrientation, mSheetKind;
    QString mFormatKey, mFrameName;
    QString mPreFormat, mPreOrientation, mPreSheetKind;
    // The master drawing's frames and the state of its file when they were read.
    std::optional<QStringList> m_masterFrames;
    QString m_masterStamp;

    QWidget* m_client = nullptr;
    QLabel* lblOrient = nullptr;
    QLabel* lblPre = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblFormat = nullptr;
    QFrame* fraSepa = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdExit = nullptr;
    QComboBox* cboDel = nullptr;
    QComboBox* cboAdd = nullptr;
    QComboBox* cboInsert = nullptr;
    wid::StatusBar* sbStatus = nullptr;

    QMenu* mnuMcad = nullptr;
    QAction* mnuSpec = nullptr;
    QAction* mnuTitle = nullptr;
    QAction* mnuTT = nullptr;
    QAction* mnuSyms = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuRen = nullptr;
    QAction* mnuMisc = nullptr;

    QHash<const QWidget*, QRectF> m_points;
    QSize m_outerTwips{4500, 6800};
    int m_previewState = 0;
    double m_pictureScale = 1;
    bool m_settingSize = false;
    int m_commandDepth = 0;              // activation events are left to the command that runs
    bool m_returnIsNoActivation = false; // the window lost the activation to a message box
    QElapsedTimer m_pressActivation;     // the activation ran at a press into the inactive window
    bool m_readingAtPress = false;
    std::optional<std::pair<QObject*, QPointF>> m_heldRelease; // a release during that reading
    struct HeldRelease {
        QWidget* target;
        QPointF at, global;
    };
    std::optional<HeldRelease> m_heldControlRelease; // the same for a button or a list
};
