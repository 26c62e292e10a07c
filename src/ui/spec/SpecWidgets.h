#pragma once

// Small widget helpers the specification windows share: box texts with CR LF line breaks (as
// the records hold them), colours given as &HBBGGRR numbers, fore and back colours and bold type.

#include <QColor>
#include <QString>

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

} // namespace velto
