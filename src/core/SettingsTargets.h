#pragma once

#include <QString>

namespace velto {

// What applying the settings asks of an open specification window. The settings dialog lies
// below the window and cannot include it; the window implements this and the dialog finds it
// among the loaded windows, never loading one.
class SpecSettingsTarget {
public:
    virtual ~SpecSettingsTarget() = default;
    // The designation-recognition indicator shows the current setting.
    virtual void ShowObozRecognition(bool on) = 0;
    // Whether the component list has entries, and the third column text of its selected
    // entry (empty when none is selected).
    virtual bool HasComponents() const = 0;
    virtual QString SelectedComponentText() const = 0;
    // Rebuilds the grid sorted and the component list, selecting again the entry the text
    // names.
    virtual void RefillSpecAndComponents(const QString& selectText) = 0;
    // The label of the attributes-into-name command: its button's tool tip and menu caption.
    virtual void SetAttrToNaimLabel(const QString& label) = 0;
    // The caption and tool tip of the execution-codes box.
    virtual void SetCodeViewTexts(const QString& caption, const QString& toolTip) = 0;
};

// What applying the settings asks of an open title-block editor.
class TitleSettingsTarget {
public:
    virtual ~TitleSettingsTarget() = default;
    // Re-evaluates the designation field with the current settings.
    virtual void txtOboz_Change() = 0;
    // Shows the logo picture or the organisation box by the current logo settings.
    virtual void LogoAddOrDelete() = 0;
    // The change number and the sheet column of the change block.
    virtual QString IzmeText() const = 0;
    virtual QString IzmlText() const = 0;
    virtual void SetIzmlText(const QString& text) = 0;
    // Shows or hides the mark of title field `row` (0 to 37) that links it to a model
    // parameter.
    virtual void SetParamMarkVisible(int row, bool visible) = 0;
};

} // namespace velto
