#pragma once

// Small widget helpers the specification windows share: box texts with CR LF line breaks (as
// the records hold them), colours given as &HBBGGRR numbers, fore and back colours and bold type.

#include <QColor>
#include <QLabel>
#include <QString>

class QLineEdit;
class QWidget;

namespace velto {

// The text of a text box (several lines or one) with CR LF line breaks, and back.
QString BoxTextCrLf(const QWidget* box);
void SetBoxTextCrLf(QWidget* box, QString text);

// A colour from an &HBBGGRR number.
QColor ColourOfBgr(unsigned bgr);
// The colour of a widget's text, its filled background, its type's weight.
void SetForeColour(QWidget* w, const QColor& c);
void SetBackColour(QWidget* w, const QColor& c);
void SetBold(QWidget* w, bool bold);

// A label whose text runs over as many lines as its height holds, broken between words; a text
// that needs more ends its last line with "…" and is the label's tool tip. text() stays the
// whole text.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent = nullptr);
    // The lines the label shows: the text broken to its width, cut to its height.
    QStringList shownLines() const;
    bool textWhole() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

// A box of one line that shows a name longer than itself from its start, the whole name in its
// tool tip (a box shows the end of a text set in it, where the cursor is left).
void ShowNamesFromTheStart(QLineEdit* box);

} // namespace velto
