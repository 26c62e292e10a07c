// The text box of one line or of several, with CR LF line breaks, selection, colours and border.

#include "platform/widgets/TextBox.h"

#include "platform/runtime/Text.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace wid {

namespace {

using rt::kCrLf;

// A position in the CR LF text as a position in the editor's text, whose breaks are one "\n".
int editorPosition(const QString& crlfText, int pos)
{
    pos = std::clamp(pos, 0, int(crlfText.size()));
    const int breaks = int(crlfText.left(pos).count(kCrLf));
    // A position between CR and LF belongs to the break before it.
    const bool inBreak = pos > 0 && pos < crlfText.size() &&
                         crlfText[pos - 1] == QLatin1Char('\r') &&
                         crlfText[pos] == QLatin1Char('\n');
    return pos - breaks - (inBreak ? 1 : 0);
}

int crlfPosition(const QString& editorText, int pos)
{
    return pos + int(editorText.left(pos).count(QLatin1Char('\n')));
}

} // namespace

QColor ColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

TextBox::TextBox(bool multiLine, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (multiLine) {
        m_plain = new QPlainTextEdit(this);
        m_plain->setTabChangesFocus(true);
        // A box of several lines shows no scroll bars, as a cell of a form does.
        m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(m_plain);
        connect(m_plain, &QPlainTextEdit::textChanged, this, &TextBox::editorChanged);
    } else {
        m_line = new QLineEdit(this);
        m_line->setMaxLength(kOneLineLimit);
        layout->addWidget(m_line);
        connect(m_line, &QLineEdit::textChanged, this, &TextBox::editorChanged);
    }
    setFocusProxy(editor());
    applyColors();
}

QWidget* TextBox::editor() const
{
    return m_plain ? static_cast<QWidget*>(m_plain) : static_cast<QWidget*>(m_line);
}

QString TextBox::Text() const
{
    if (!m_whole.isNull()) return m_whole;
    if (m_line) return m_line->text();
    QString t = m_plain->toPlainText();
    t.replace(QLatin1Char('\n'), kCrLf);
    return t;
}

void TextBox::setText(const QString& text)
{
    // What the box cannot hold stays with it, and it is then not edited, so that nothing of
    // the text is lost unseen.
    const int limit = m_line ? m_line->maxLength() : kSeveralLinesLimit;
    const bool overLong = text.size() > limit;
    m_whole = overLong ? text : QString();
    const QString shown = overLong ? text.left(limit) : text;
    if (m_line) {
        // One line shows the text as it is given, breaks included.
        m_line->setReadOnly(m_locked || overLong);
        m_line->setText(shown);
    } else {
        m_plain->setReadOnly(m_locked || overLong);
        QString t = shown;
        t.replace(kCrLf, QStringLiteral("\n"));
        if (t != m_plain->toPlainText()) m_plain->setPlainText(t);
    }
    editorChanged(); // the box's text may be new where the editor's beginning is not
}

void TextBox::replaceRange(int start, int length, const QString& text)
{
    const QString whole = Text();
    start = std::clamp(start, 0, int(whole.size()));
    length = std::clamp(length, 0, int(whole.size()) - start);
    if (overLong()) {
        setText(QString(whole).replace(start, length, text));
        return;
    }
    if (m_line) {
        // The caret and the selection follow the characters they stood at.
        const auto moved = [&](int pos) {
            if (pos >= start + length) return pos - length + int(text.size());
            return pos > start ? start + int(text.size()) : pos;
        };
        const bool selected = m_line->hasSelectedText();
        const int anchor = selected ? m_line->selectionStart() : m_line->cursorPosition();
        const int end = selected ? m_line->selectionEnd() : anchor;
        const bool caretAtEnd = m_line->cursorPosition() == end;
        m_line->setSelection(start, length);
        m_line->insert(text);
        if (selected) {
            const int a = moved(anchor), b = moved(end);
            if (caretAtEnd)
                m_line->setSelection(a, b - a);
            else
                m_line->setSelection(b, a - b);
        } else {
            m_line->setCursorPosition(moved(anchor));
        }
        return;
    }
    QTextCursor edit(m_plain->document());
    edit.setPosition(editorPosition(whole, start));
    edit.setPosition(editorPosition(whole, start + length), QTextCursor::KeepAnchor);
    QString shown = text;
    shown.replace(kCrLf, QStringLiteral("\n"));
    // One step with the edit that brought the change, in the box's own cursor's keeping.
    edit.joinPreviousEditBlock();
    edit.insertText(shown);
    edit.endEditBlock();
}

void TextBox::editorChanged()
{
    const QString now = Text();
    if (now == m_last) return;
    m_last = now;
    Q_EMIT Change();
}

void TextBox::setBackColor(quint32 bgr)
{
    m_back = bgr & 0xFFFFFF;
    applyColors();
}

void TextBox::setForeColor(quint32 bgr)
{
    m_fore = bgr & 0xFFFFFF;
    applyColors();
}

void TextBox::applyColors()
{
    QWidget* e = editor();
    QPalette p = e->palette();
    p.setColor(QPalette::Base, ColorFromBgr(m_back));
    p.setColor(QPalette::Text, ColorFromBgr(m_fore));
    e->setPalette(p);
    // A line without its frame paints no face of its own, and a style sheet of the window
    // fixes the viewport's face when it is polished: both take the colour themselves.
    QWidget* face = m_plain ? m_plain->viewport() : e;
    face->setPalette(p);
    face->setBackgroundRole(QPalette::Base);
    face->setAutoFillBackground(true);
    // A line without its frame is painted by the window's style sheet as a blank panel: only
    // a rule of its own gives it the colour.
    if (m_line) {
        const QString rule =
            m_border ? QString()
                     : QStringLiteral("QLineEdit { background-color: %1; border: none; }")
                           .arg(ColorFromBgr(m_back).name());
        if (rule != m_line->styleSheet()) {
            m_line->setStyleSheet(rule);
            if (rule.isEmpty()) m_line->setPalette(p); // the rule's going re-polishes the line
        }
    }
}

void TextBox::setLocked(bool locked)
{
    m_locked = locked;
    if (m_line)
        m_line->setReadOnly(locked || overLong());
    else
        m_plain->setReadOnly(locked || overLong());
}

void TextBox::setBorder(bool border)
{
    m_border = border;
    if (m_line) {
        m_line->setFrame(border);
        applyColors();
    } else {
        m_plain->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    }
}

int TextBox::SelStart() const
{
    if (m_line)
        return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    const QTextCursor c = m_plain->textCursor();
    return crlfPosition(m_plain->toPlainText(), c.selectionStart());
}

int TextBox::SelLength() const
{
    if (m_line) return int(m_line->selectedText().size());
    const QTextCursor c = m_plain->textCursor();
    const QString t = m_plain->toPlainText();
    return crlfPosition(t, c.selectionEnd()) - crlfPosition(t, c.selectionStart());
}

void TextBox::setSelStart(int start)
{
    select(start, 0);
}

void TextBox::setSelLength(int length)
{
    select(SelStart(), length);
}

void TextBox::select(int start, int length)
{
    const QString text = Text();
    start = std::clamp(start, 0, int(text.size()));
    length = std::clamp(length, 0, int(text.size()) - start);
    if (m_line) {
        if (length == 0)
            m_line->setCursorPosition(start);
        else
            m_line->setSelection(start, length);
        return;
    }
    QTextCursor c = m_plain->textCursor();
    c.setPosition(editorPosition(text, start));
    c.setPosition(editorPosition(text, start + length), QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
}

} // namespace wid
