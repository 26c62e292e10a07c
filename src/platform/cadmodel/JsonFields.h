#pragma once

// Reading the fields of this folder's JSON files (documents, projects, the session): one check
// per JSON kind, each naming the file and the field it refuses. Internal to cadmodel; the
// readers build on it, nothing outside includes it. The same checks serve Qt's JSON values (the
// session) and the tree of JsonTree.h (documents and projects).

#include "platform/runtime/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <climits>
#include <cmath>
#include <vector>

namespace cadm {

template <typename Value, typename Object, typename Array> struct BasicJsonFields {
    QString file; // named by every error

    [[noreturn]] void fail(const QString& what) const
    {
        throw rt::Error(QStringLiteral("Файл \"%1\": %2").arg(file, what));
    }

    // One check per JSON kind. A field that is absent (or null) takes its default; a field that
    // is present must have its kind, and a whole number must lie in its range.
    static bool absent(const Value& v) { return v.isUndefined() || v.isNull(); }
    Array arrayOf(const Value& v, QLatin1String key) const
    {
        if (absent(v)) return {};
        if (!v.isArray()) fail(QStringLiteral("поле \"%1\" должно быть списком").arg(key));
        return v.toArray();
    }
    // Const, so that a loop over the list reads it where it lies instead of copying it.
    const Array arr(const Object& o, QLatin1String key) const { return arrayOf(o.value(key), key); }
    Object obj(const Value& v, QLatin1String what) const
    {
        if (!v.isObject()) fail(QStringLiteral("элемент \"%1\" должен быть объектом").arg(what));
        return v.toObject();
    }
    // An optional object field: empty when absent.
    Object object(const Object& o, QLatin1String key) const
    {
        const Value v = o.value(key);
        if (absent(v)) return {};
        if (!v.isObject()) fail(QStringLiteral("поле \"%1\" должно быть объектом").arg(key));
        return v.toObject();
    }
    QString text(const Value& v, QLatin1String key) const
    {
        if (absent(v)) return {};
        if (!v.isString()) fail(QStringLiteral("поле \"%1\" должно быть текстом").arg(key));
        return v.toString();
    }
    QString str(const Object& o, QLatin1String key) const { return text(o.value(key), key); }
    double number(const Value& v, QLatin1String key, double def = 0) const
    {
        if (absent(v)) return def;
        if (!v.isDouble()) fail(QStringLiteral("поле \"%1\" должно быть числом").arg(key));
        return v.toDouble();
    }
    double num(const Object& o, QLatin1String key, double def = 0) const
    {
        return number(o.value(key), key, def);
    }
    int whole(const Value& v, QLatin1String key, int def, int min, int max) const
    {
        if (absent(v)) return def;
        const double d = number(v, key);
        if (d != std::floor(d) || d < min || d > max)
            fail(QStringLiteral("поле \"%1\" должно быть целым числом от %2 до %3")
                     .arg(key)
                     .arg(min)
                     .arg(max));
        return int(d);
    }
    int integer(const Object& o, QLatin1String key, int def, int min = INT_MIN,
                int max = INT_MAX) const
    {
        return whole(o.value(key), key, def, min, max);
    }
    bool boolean(const Value& v, QLatin1String key, bool def) const
    {
        if (absent(v)) return def;
        if (!v.isBool()) fail(QStringLiteral("поле \"%1\" должно быть true или false").arg(key));
        return v.toBool();
    }
    bool flag(const Object& o, QLatin1String key, bool def) const
    {
        return boolean(o.value(key), key, def);
    }
    // The numbers of a list, each handed to `put` in turn; `count` > 0 asks for exactly that
    // many (an empty list is absent).
    template <typename Put>
    void eachNumber(const Value& v, QLatin1String key, qsizetype count, const char* countText,
                    Put put) const
    {
        const Array a = arrayOf(v, key);
        if (count > 0 && !a.isEmpty() && a.size() != count)
            fail(QStringLiteral("поле \"%1\" должно содержать %2")
                     .arg(key, QString::fromUtf8(countText)));
        for (const Value& x : a) {
            if (!x.isDouble())
                fail(QStringLiteral("поле \"%1\" должно быть списком чисел").arg(key));
            put(x.toDouble());
        }
    }
    std::vector<double> numbersOf(const Value& v, QLatin1String key, qsizetype count = 0,
                                  const char* countText = nullptr) const
    {
        std::vector<double> out;
        eachNumber(v, key, count, countText, [&out](double d) { out.push_back(d); });
        return out;
    }
    std::vector<double> numbers(const Object& o, QLatin1String key) const
    {
        return numbersOf(o.value(key), key);
    }
    QStringList stringsOf(const Value& v, QLatin1String key) const
    {
        QStringList out;
        const Array a = arrayOf(v, key);
        out.reserve(a.size());
        for (const Value& x : a) {
            if (!x.isString())
                fail(QStringLiteral("поле \"%1\" должно быть списком текстов").arg(key));
            out << x.toString();
        }
        return out;
    }
    QStringList strings(const Object& o, QLatin1String key) const
    {
        return stringsOf(o.value(key), key);
    }
};

using JsonFields = BasicJsonFields<QJsonValue, QJsonObject, QJsonArray>;

} // namespace cadm
