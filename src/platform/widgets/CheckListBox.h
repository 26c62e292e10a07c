#pragma once

#include <QListWidget>
#include <QString>

namespace wid {

// A list box whose items carry check boxes and a number of item data. Items count from 0;
// listIndex is -1 while none is selected; an index out of range throws rt::Error with it.
// Changes made by code (adding, checking, selecting, clearing) report nothing; the user's
// selection of an item reports itemClick, the user's tick or clearing of a box itemCheck.
class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget* parent = nullptr);

    // Adds an item at the end; returns its index.
    int addItem(const QString& text, int data = 0);
    void removeItem(int index);
    void clearItems();
    int listCount() const { return count(); }
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    int itemData(int index) const;
    bool checked(int index) const;
    void setChecked(int index, bool on);

    int listIndex() const;
    void setListIndex(int index); // -1 selects none
    // Scrolls the first item to the top.
    void scrollToTop() { QListWidget::scrollToTop(); }

Q_SIGNALS:
    void itemClick();
    void itemCheck(int index);

public:
    // Drive the user's selection of an item and the user's tick or clearing of its box.
    void clickItem(int index);
    void clickCheckbox(int index);

private:
    QListWidgetItem* at(int index) const;
    bool m_quiet = false;
};

} // namespace wid
