// A cell value to and from a QVariant.

#include "platform/workbook/Value.h"

namespace wb {

QVariant Value::toVariant() const
{
    switch (type) {
    case Empty:
        return {};
    case Number:
        return number;
    case Text:
        return text;
    case Bool:
        return number != 0;
    case Error:
        return text;
    }
    return {};
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::Int: // (the commonest kinds read in place, without a conversion)
        return num(*static_cast<const int*>(v.constData()));
    case QMetaType::Double:
        return num(*static_cast<const double*>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Float:
        return num(v.toDouble());
    case QMetaType::QString: {
        QString s = *static_cast<const QString*>(v.constData());
        if (s.isEmpty()) return {};
        return str(std::move(s));
    }
    default: {
        const QString s = v.toString();
        return s.isEmpty() ? Value() : str(s);
    }
    }
}

} // namespace wb
