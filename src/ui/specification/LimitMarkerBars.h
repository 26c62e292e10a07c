#pragma once

#include "specification/LimitMarkers.h"

#include <QObject>
#include <QString>
#include <array>

class QLineEdit;
class QWidget;

namespace velto {

// The column-limit markers of the specification window or the sections dialog, as widgets:
// thin grey bars "picLimit(i)" over the record's text boxes, in the boxes' parent, with the
// tool tip "Примерная правая граница записи". It moves the window's widgets by the marker
// rules of specification/LimitMarkers.h (twips, 15 a pixel) and drives a drag from the bars' mouse
// events: a left-button press sets the window's drag flag, a move while it is set drags, the
// release clears it and stores the marker's offset under the window's name.
class LimitMarkerBars : public QObject {
    Q_OBJECT
public:
    struct Boxes {
        QWidget* name = nullptr;          // txtNaim
        QWidget* note = nullptr;          // txtPrim
        QWidget* notes = nullptr;         // txtNote; the sections dialog only
        QWidget* letterPicture = nullptr; // picVarSp, which holds the letter box
        QLineEdit* letter = nullptr;      // txtVarSp
    };

    // One marker for each box given. dragFlag is the window's drag flag (shared with its
    // splitter); without one the bars keep their own.
    LimitMarkerBars(QString windowName, const Boxes& boxes, bool* dragFlag = nullptr,
                    QObject* parent = nullptr);

    // The marker of a column, or null when its box was not given.
    QWidget* marker(int index) const;

    // Places a marker at the offset stored under the key; the note marker may also set the
    // letter of the current form.
    void load(int index, const QString& key, bool withLetter = false);
    // Centres the letter picture on the note marker.
    void placeLetter();
    // After the settings have changed: the current form applied to the note column.
    void applyVariant();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box(int index) const;
    LimitMarker markerRect(int index) const;
    void apply(int index, const LimitMarker& m);

    QString m_window;
    Boxes m_boxes;
    bool m_ownDrag = false;
    bool* m_drag;
    std::array<QWidget*, 3> m_markers{};
};

// The rectangle of a widget in its parent, in twips; and back.
TwipsRect WidgetTwips(const QWidget* widget);
void SetWidgetTwips(QWidget* widget, const TwipsRect& rect);

} // namespace velto
