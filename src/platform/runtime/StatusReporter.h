#pragma once

#include <QString>

namespace rt {

// One place a long operation writes how far it has come into: a panel of a window's status
// bar, a label of a window. The windows implement it; the layers below take it and never
// know which widget shows their text.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    // Marks the place as just written to, until it is called again with false (a window
    // shows it in its highlight colour); a place that cannot show it ignores it.
    virtual void setHighlighted(bool on) { (void)on; }
    // Takes away the picture a window showed before the text; a place without one ignores it.
    virtual void clearPicture() {}
};

// The status of a long operation: the places it reports into, each found by its key ("state"
// the step under way, "rec" the record or row it is at). The window that runs the operation
// implements it (its status bar) and decides which places it shows.
class StatusReporter {
public:
    virtual ~StatusReporter() = default;
    // Whether the place with that key is shown.
    virtual bool hasPanel(const QString& key) const = 0;
    // The place with that key; throws rt::Error for a key no place carries.
    virtual StatusLine* panel(const QString& key) const = 0;
    // The place at a 1-based position of the window's own order; throws rt::Error for a
    // position out of range.
    virtual StatusLine* panel(int index) const = 0;
};

// The place with that key when `bar` is given and shows it, else nullptr.
inline StatusLine* PanelOf(const StatusReporter* bar, const QString& key)
{
    return bar && bar->hasPanel(key) ? bar->panel(key) : nullptr;
}

} // namespace rt
