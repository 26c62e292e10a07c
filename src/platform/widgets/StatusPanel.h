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
//
// A long operation writes its progress far more often than the window passes its events: the
// first text written after an event pass is shown at once, the later ones until the next pass
// only kept, and the last of them shown at the start of that pass, before the bar is laid out
// and painted in it. The bar is thus laid out and painted once a pass with the last text, as
// it would be had every text been shown, without a layout and a paint asked for each text.
// A text put into the label past the panel (QLabel's own calls) is newer than the one kept.
class StatusPanel : public QLabel, public rt::StatusLine {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void setText(const QString& text) override;
    // The last text written, shown or still to be shown at the next event pass.
    QString text() const override;
    // Empties the panel at once; a text kept for the next pass is dropped.
    void clear();
    // In the highlight colour while on.
    void setHighlighted(bool on) override;

    // The picture shown at the left, before the text; a null pixmap takes it away.
    void setPicture(const QPixmap& picture);
    void clearPicture() override { setPicture(QPixmap()); }
    bool hasPicture() const;
    QPixmap picture() const;
    // The text and the tool tip in one call.
    void setTextAndTip(const QString& text, const QString& toolTip);

    // As the label measures them, kept for the run with what they are measured from: the bar
    // lays its panels out again after every new text, and a load or an output writes the same
    // texts each time.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void showText(const QString& text);
    std::pair<QSize, QSize> measured() const; // the size hint and the minimum size hint
    // Whether a text kept for the next pass is still the newest: nothing was put into the label
    // past the panel since the panel last showed a text.
    bool keptIsNewest() const { return m_keptWaiting && QLabel::text() == m_shown; }
    void showKept();

    QLabel* m_picture;
    QPalette::ColorRole m_unhighlighted = QPalette::NoRole;
    QString m_shown; // the text the panel last put into the label
    QString m_kept;  // the newest text, waiting for the next pass
    bool m_keptWaiting = false;
    bool m_passAwaited = false; // the call that shows the kept text is posted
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

protected:
    bool event(QEvent* e) override;

private:
    // Where the bar's child widgets stand, and whether they are shown.
    struct Placed {
        const QObject* child = nullptr;
        QRect geometry;
        bool visible = false;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> placed() const;

    std::vector<StatusPanel*> m_panels;
    std::vector<std::pair<QString, StatusPanel*>> m_keyed;
    // The places of the children when the bar was last laid out.
    std::vector<Placed> m_laidOut;
};

} // namespace wid
