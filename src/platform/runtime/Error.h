#pragma once

#include <QString>
#include <exception>

namespace rt {

// The one exception type of the platform layers: it carries a description the way an
// automation error would, so that an operation that catches its own failures can report
// "<operation>: <description>".
class Error : public std::exception {
public:
    explicit Error(QString description, int number = 0)
        : m_description(std::move(description)), m_number(number), m_utf8(m_description.toUtf8())
    {
    }

    const QString& description() const noexcept { return m_description; }
    int number() const noexcept { return m_number; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    int m_number;
    QByteArray m_utf8;
};

} // namespace rt
