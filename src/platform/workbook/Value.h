#pragma once

#include <QString>
#include <QVariant>

namespace wb {

// A cell value: text and numbers are kept apart, as the application keeps them ("01" written
// as text stays text). Errors carry their display text ("#VALUE!").
struct Value {
    enum Type { Empty, Number, Text, Bool, Error };
    Type type = Empty;
    double number = 0;
    QString text;

    static Value empty() { return {}; }
    static Value num(double d)
    {
        Value v;
        v.type = Number;
        v.number = d;
        return v;
    }
    static Value str(QString s)
    {
        Value v;
        v.type = Text;
        v.text = std::move(s);
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v.type = Bool;
        v.number = b ? 1 : 0;
        return v;
    }
    static Value error(QString e)
    {
        Value v;
        v.type = Error;
        v.text = std::move(e);
        return v;
    }

    bool isEmpty() const { return type == Empty; }
    bool isError() const { return type == Error; }
    bool operator==(const Value&) const = default;

    // The value as the automation interface hands it out: invalid for empty, double, QString,
    // bool; an error as its text.
    QVariant toVariant() const;
    // From what a caller assigns: QString stays text (also "01"), numbers become numbers,
    // an invalid or null variant empties the cell.
    static Value fromVariant(const QVariant& v);
};

} // namespace wb
