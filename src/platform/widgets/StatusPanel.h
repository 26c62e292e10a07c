#pragma once

#include "platform/runtime/StatusReporter.h"

#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <utility>
#include <vector>

namespace wid {

// One panel of a status bar: a text the program writes progress into, a picture before the
// text and a tool tip (the database panel shows the file's name and has its path as tip).
// The layers below write into it as a status line.
class StatusPanel : public QLabel, public rt::StatusLine {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void setText(const QString& text) override { QLabel::setText(text); }
    QString text() const override { return QLabel::text(); }
    // In the highlight colour while on.
    void setHighlighted(bool on) override;

    // The picture shown at the left, before the text; a null pixmap takes it away.
    void setPicture(const QPixmap& picture);
    void clearPicture() override { setPicture(QPixmap()); }
    bool hasPicture() const;
    QPixmap picture() const;
    // The text and the tool tip in one call.
    void setTextAndTip(const QString& text, const QString& toolTip);

private:
    QLabel* m_picture;
    QPalette::ColorRole m_unhighlighted = QPalette::NoRole;
};

// A label of a window as a status line, for the time the window lends it to an operation: the
// text is the label's, the highlight its highlight colour. The label must outlive it.
class LabelLine : public rt::StatusLine {
public:
    explicit LabelLine(QLabel* label) : m_label(label) {}
    void setText(const QString& text) override;
    QString text() const override;
    void setHighlighted(bool on) override;

private:
    QLabel* m_label;
    QPalette::ColorRole m_unhighlighted = QPalette::NoRole;
};

// A status bar with numbered panels (1-based, as the program's windows address them); a panel
// may also carry a key ("rec", "state") by which the code that reports into it finds it. It is
// the status reporter the windows hand to the operations they run.
class StatusBar : public QStatusBar, public rt::StatusReporter {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel; `stretch` > 0 lets it take the free width.
    StatusPanel* addPanel(int stretch = 0, int minimumWidth = 0);
    // Adds a panel found by its key as well; a key given twice throws rt::Error.
    StatusPanel* addPanel(const QString& key, int stretch = 0, int minimumWidth = 0);
    // The panel with the 1-based index; throws rt::Error for an index out of range.
    StatusPanel* panel(int index) const override;
    // The panel with the key; throws rt::Error for a key no panel carries.
    StatusPanel* panel(const QString& key) const override;
    bool hasPanel(const QString& key) const override;
    int panelCount() const { return int(m_panels.size()); }

    // The panel keyed "db": the database file's name, with its full path as tool tip.
    static QString databaseKey() { return QStringLiteral("db"); }
    void showDatabase(const QString& fileName, const QString& fullPath);

private:
    std::vector<StatusPanel*> m_panels;
    std::vector<std::pair<QString, StatusPanel*>> m_keyed;
};

} // namespace wid
