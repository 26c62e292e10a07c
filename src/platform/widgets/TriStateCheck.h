#pragma once

#include <QCheckBox>
#include <QString>

namespace wid {

// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grey). `Click` fires whenever
// the value changes, whether the user clicked or code set it; setting the value it already has
// fires nothing. A click of the user checks an unchecked box and unchecks a checked or grey
// one (the grey state is set by code only).
class TriStateCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit TriStateCheck(const QString& caption = QString(), QWidget* parent = nullptr);

    int Value() const { return m_value; }
    // Values outside 0..2 throw rt::Error with the value.
    void setValue(int value);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

Q_SIGNALS:
    void Click();

protected:
    void nextCheckState() override;

private:
    int m_value = 0;
    QString m_tag;
};

} // namespace wid
