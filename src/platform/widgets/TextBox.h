#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace wid {

// The most characters one line's editor holds, and the most a box of several lines shows (a
// longer text would take its layout minutes).
inline constexpr int kOneLineLimit = 32767;
inline constexpr int kSeveralLinesLimit = 4096;

// A text box of one line or of several. Its text keeps line breaks as CR LF (as records and
// title blocks hold them); selection start and length count in that text, a CR LF being two
// characters. Colours are given as &HBBGGRR numbers. `Change` fires whenever the text changes,
// whether code or the user changed it, and not when the same text is set again.
class TextBox : public QWidget {
    Q_OBJECT
public:
    explicit TextBox(bool multiLine = false, QWidget* parent = nullptr);

    bool multiLine() const { return m_plain != nullptr; }

    QString Text() const;
    // A text longer than the box's limit is kept whole: the box shows its beginning, takes no
    // editing while it holds it, and gives it back whole (`overLong`).
    void setText(const QString& text);
    bool overLong() const { return !m_whole.isNull(); }
    // Replaces `length` characters from `start` with `text` in place, as an edit of the user's
    // own: the rest of the text, the caret and the selection stay on the characters they stood
    // at, and the editing history is kept (in a box of several lines the edit joins the user's
    // last one, so that one undo takes back both). A change handler that mends what was typed
    // uses it, not setText, which starts the box afresh: its history gone, its caret at the
    // start. Positions count a line break as CR LF and are clamped.
    void replaceRange(int start, int length, const QString& text);

    quint32 BackColor() const { return m_back; }
    void setBackColor(quint32 bgr);
    quint32 ForeColor() const { return m_fore; }
    void setForeColor(quint32 bgr);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // A locked box shows and selects its text but does not let the user edit it.
    bool locked() const { return m_locked; }
    void setLocked(bool locked);

    bool border() const { return m_border; }
    void setBorder(bool border);

    int SelStart() const;
    void setSelStart(int start); // clamped to the text; empties the selection
    int SelLength() const;
    void setSelLength(int length); // clamped to the text after the start

    // The inner editor, for focus and key handling.
    QWidget* editor() const;

Q_SIGNALS:
    void Change();

private:
    void editorChanged();
    void applyColors();
    void select(int start, int length);

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QString m_last;
    QString m_whole; // an over-long text, else null
    QString m_tag;
    quint32 m_back = 0xFFFFFF;
    quint32 m_fore = 0x000000;
    bool m_locked = false;
    bool m_border = true;
};

// A colour given as &HBBGGRR.
QColor ColorFromBgr(quint32 bgr);

} // namespace wid
