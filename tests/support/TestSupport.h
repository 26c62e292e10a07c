#pragma once

#include "core/Context.h"
#include "platform/widgets/MessageService.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <vector>

namespace testing_support {

// Records every message the code under test shows and answers as the test says.
// Installed into the current context's message service for its lifetime; answers come from
// the queue, then the default button.
class ScriptedResponder {
public:
    ScriptedResponder();
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void answer(int result) { m_answers.push_back(result); }
    const std::vector<wid::Message>& messages() const { return m_messages; }
    const wid::Message& last() const { return m_messages.back(); }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

private:
    int respond(const wid::Message& m);

    std::deque<int> m_answers;
    std::vector<wid::Message> m_messages;
    velto::Replacement<std::shared_ptr<wid::MessageService>> m_installed;
};

// Path of a file under tests/fixtures.
QString fixture(const QString& relative);

// Writes a text file (UTF-8), creating folders as needed.
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

// Makes a file that reads as before refuse every write while the object lives: its write
// permission is taken away, and for the superuser, whom permissions do not bind, it is marked
// immutable. `held` is false where neither can be done here (the test then skips).
class Unwritable {
public:
    explicit Unwritable(QString file);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool held() const { return m_held; }

private:
    QString m_file;
    bool m_held = false;
    bool m_immutable = false;
};

// A python3 that imports openpyxl (the system's first: another one on the path may lack the
// packaged openpyxl), or empty text when there is none.
QString pythonWithOpenpyxl();

// What tools/print_check.py finds printing the formed workbook with LibreOffice: its JSON
// report ("sheets" with their "pages" and "page_list", "faults"). Empty with the reason why
// the check cannot be made here (no LibreOffice, no pdfminer) in skipReason.
QJsonObject printCheck(const QString& workbook, QString& skipReason);
// The faults of a print check's report, those that contain `except` left out.
QStringList printFaults(const QJsonObject& report, const QString& except = QString());
// The pages of each document sheet of a print check's report, in the sheets' order.
QList<int> printedPages(const QJsonObject& report);

} // namespace testing_support
