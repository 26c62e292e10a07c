#pragma once

// The decisions of the specification window that need no widget: where it opens and what it
// stores when it closes, the texts of its indicators and captions, the caption after a load,
// the designation and documents entry a load completes, and which command a toolbar key
// runs. The window moves values between these functions and its controls; tests call them
// directly. Geometry is in twips, single precision.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velto::specification {

// ---- Placement ---------------------------------------------------------------------------

// The window's size when nothing (or nothing usable) is stored.
inline constexpr float kDefaultWidth = 13575.0f;
inline constexpr float kDefaultHeight = 13500.0f;

struct Placement {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const Placement&) const = default;
};

// The default placement: 13575 × 13500 twips, centred on a screen of that size.
Placement DefaultPlacement(float screenWidth, float screenHeight);

// The placement a stored "WindowPosition" gives: four numbers joined by "," (Left, Top,
// Width, Height) are used as they are; any other count of parts, or four parts that are not
// all numbers, give the default placement.
Placement PlacementFromSetting(const QString& stored, float screenWidth, float screenHeight);
// The four numbers of a stored "WindowPosition"; none when it holds no four numbers.
std::optional<Placement> StoredPlacement(const QString& stored);

// The part of the screen a window may take (the screen less the desktop's panels) and what the
// window manager adds around a window's own area (title bar and borders).
struct ScreenArea {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    float frameWidth = 0;
    float frameHeight = 0;
};

// The default placement made to fit a screen: in a dimension where the window with its frame
// would reach beyond the area, it is as large as the area allows (never below the window's
// smallest outer size) and centred in the area; a dimension that fits keeps the default.
Placement FitToScreen(const Placement& p, const ScreenArea& area);

// The splitter position a stored "SpecLeft" gives; an empty or non-numeric text gives the
// default (0.85 × the designed width of the component frame).
float SpecLeftFromSetting(const QString& stored, float designedFrameWidth);

// The window's state when it closes.
enum class WindowState { Normal, Maximised, Minimised };

// What the close stores: the placement and the splitter position, by the window's state.
// `window` is the window's rectangle as it stands (for a maximised window, the maximised one).
struct ClosingPlacement {
    Placement placement;
    float specLeft = 0;
};
ClosingPlacement PlacementAtClose(WindowState state, const Placement& window, float splitterLeft,
                                  float screenWidth, float screenHeight);

// "Left,Top,Width,Height", each as the text of a single-precision number (a fraction with
// the decimal point, so that the four parts stay four).
QString PlacementText(const Placement& p);

// ---- Start-up texts --------------------------------------------------------------------

// An on/off indicator: its text and its fore colour as 0xBBGGRR.
struct Indicator {
    QString text;
    unsigned colour = 0;
};
Indicator ObozRecognitionIndicator(bool on);
Indicator AutoSortIndicator(bool on);

// The text of the attribute-to-name button and menu entry for the setting "AttrToNaim".
QString AttrToNaimText(const QString& setting);

// The caption of the execution-code check box: "Показывать " + the index name in lower case
// + "ы исполнений".
QString CodeViewCaption(const QString& projIndexName);

// "Вариант А" for "0", "Вариант Б" for "1", else the caption the label has.
QString VariantLabel(const QString& variantSpec, const QString& designed);

// The status text while no assembly is loaded.
QString StartStatusText();

// ---- Loading ------------------------------------------------------------------------------

// The caption after a load, in three stages that each stop at their first empty part.
QString LoadCaption(const QString& programTitle, const QString& projectName,
                    const QString& oneLineName, const QString& oboz);

// The designation the attribute record gets from execution 0: its base designation, and
// "-" with its execution number when that holds any character other than "0".
QString LoadOboz(const QString& baseOboz, const QString& executionNumber);

// The kind fields of documents entry 0 (fields 0, 9, 10 and 11) from the document kinds:
// the first row whose code is "СБ" and whose name is "Сборочный чертеж", else "2", "1",
// "000", "1,1". Rows hold twelve fields as the database gives them.
QStringList AssemblyDrawingKindFields(const QVector<QStringList>& docTypes);

// A virtual component's text with its blank text brought up to date: the present blank part
// replaced by the new one wherever it stands, else the new one put after the clean name, else
// the text as it is.
QString VirtualBlankLine(const QString& line, const QString& cleanName, const QString& blankPart,
                         const QString& newBlankText);

// ---- Toolbar and external programs ----------------------------------------------------------

// The command a toolbar button or drop-down entry runs, by its key (exact comparison).
enum class ToolbarCommand {
    None,
    Execute,
    Load,
    Refresh,
    SectDoku,
    SectKomt,
    SectNote,
    Title,
    DataEdit,
    OnTop,
    AutoSort,
    ItemsLock,
    Settings,
    About,
};
ToolbarCommand ToolbarButtonCommand(const QString& key);
ToolbarCommand ToolbarMenuCommand(const QString& key);

// The toolbar's buttons in order: key and tool tip.
struct ToolbarButtonSpec {
    QString key;
    QString toolTip;
};
QVector<ToolbarButtonSpec> ToolbarButtons();

} // namespace velto::specification
