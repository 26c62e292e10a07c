#pragma once

#include <QLabel>
#include <QString>

namespace wid {

// A label of a window laid out as cells: a caption, back and fore colour as &HBBGGRR, an
// optional single border, a tag, and a click and a double click.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    quint32 BackColor() const { return m_back; }
    void setBackColor(quint32 bgr);
    quint32 ForeColor() const { return m_fore; }
    void setForeColor(quint32 bgr);
    // A label without its own back colour shows the window's colour behind it.
    bool opaque() const { return m_opaque; }
    void setOpaque(bool opaque);

    bool border() const { return m_border; }
    void setBorder(bool border);

    // The caption centred in the label, or at its left edge.
    bool centred() const { return m_centred; }
    void setCentred(bool centred);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyLook();

    quint32 m_back = 0xFFFFFF;
    quint32 m_fore = 0x000000;
    bool m_opaque = false;
    bool m_border = false;
    bool m_centred = false;
    QString m_tag;
};

} // namespace wid
