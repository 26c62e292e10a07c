// The small widget helpers the specification windows share: box texts with CR LF line breaks,
// colours and bold.

#include "ui/spec/SpecWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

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

} // namespace velto
