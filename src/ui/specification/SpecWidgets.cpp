// The small widget helpers the specification windows share: box texts with CR LF line breaks,
// colours and bold, a label that wraps and a name box that shows a name from its start.

#include "ui/specification/SpecWidgets.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace velto {

QString BoxTextCrLf(const QWidget* box)
{
    QString text;
    if (auto* p = qobject_cast<const QPlainTextEdit*>(box))
        text = p->toPlainText();
    else if (auto* t = qobject_cast<const QTextEdit*>(box))
        text = t->toPlainText();
    else if (auto* l = qobject_cast<const QLineEdit*>(box))
        text = l->text();
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void SetBoxTextCrLf(QWidget* box, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->setPlainText(text);
    else if (auto* l = qobject_cast<QLineEdit*>(box))
        l->setText(text);
}

QColor ColourOfBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void SetForeColour(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void SetBackColour(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetBold(QWidget* w, bool bold)
{
    if (!w) return;
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

QStringList WrappedLabel::shownLines() const
{
    const QFontMetrics fm = fontMetrics();
    const int width = contentsRect().width();
    const int room = std::max(1, contentsRect().height() / std::max(1, fm.lineSpacing()));
    QStringList lines;
    QString line;
    // Whole words a line, a word wider than the line broken where the line ends.
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line = word;
        while (line.size() > 1 && fm.horizontalAdvance(line) > width) {
            qsizetype fit = line.size() - 1;
            while (fit > 1 && fm.horizontalAdvance(line.left(fit)) > width)
                --fit;
            lines << line.left(fit);
            line = line.mid(fit);
        }
    }
    if (!line.isEmpty()) lines << line;
    if (lines.size() > room) {
        const QString rest = QStringList(lines.mid(room - 1)).join(QLatin1Char(' '));
        lines = lines.mid(0, room - 1);
        lines << fm.elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

bool WrappedLabel::textWhole() const
{
    return shownLines().join(QLatin1Char(' ')).remove(QLatin1Char(' ')) ==
           QString(text()).remove(QLatin1Char(' '));
}

void WrappedLabel::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    QRect line = contentsRect();
    line.setHeight(fm.lineSpacing());
    for (const QString& text : shownLines()) {
        style()->drawItemText(&p, line, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                              text, foregroundRole());
        line.translate(0, fm.lineSpacing());
    }
}

// A cut text shows whole in the tool tip.
bool WrappedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !textWhole()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ShowNamesFromTheStart(QLineEdit* box)
{
    if (!box) return;
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setCursorPosition(0);
        box->setToolTip(text);
    });
    // The same name set again changes no text, but leaves the cursor at its end: the box is
    // taken back to the start, unless the user is in it.
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int now) {
        if (now != 0 && !box->hasFocus()) box->setCursorPosition(0);
    });
}

} // namespace velto
