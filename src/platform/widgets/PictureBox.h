#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QString>

namespace wid {

// A picture box: shows a picture at its top-left corner (or nothing), has a back colour and a
// tag, may hold other controls as a panel, and reports the mouse as drag bars need it (the
// splitter, the column-limit markers). Positions are the box's own pixels.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    void clearPicture() { setPicture(QPixmap()); }
    QPixmap picture() const;
    bool hasPicture() const;

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_backColor;
    QString m_tag;
    bool m_pressed = false;
};

} // namespace wid
