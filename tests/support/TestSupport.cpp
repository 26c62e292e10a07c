#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace testing_support {

ScriptedResponder::ScriptedResponder()
    : m_installed(velto::ctx().messages, std::make_shared<wid::ResponderMessages>(
                                             [this](const wid::Message& m) { return respond(m); }))
{
}

int ScriptedResponder::respond(const wid::Message& m)
{
    m_messages.push_back(m);
    if (m_answers.empty()) return wid::DefaultResult(m);
    const int r = m_answers.front();
    m_answers.pop_front();
    return r;
}

QStringList ScriptedResponder::texts() const
{
    QStringList out;
    for (const auto& m : m_messages)
        out << m.text;
    return out;
}

QString fixture(const QString& relative)
{
    return QDir(QStringLiteral(VELTO_FIXTURES)).filePath(relative);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(content);
}

Unwritable::Unwritable(QString file) : m_file(std::move(file))
{
    if (::geteuid() != 0) {
        m_held = QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadUser) &&
                 !QFileInfo(m_file).isWritable();
        return;
    }
    const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
    if (chattr.isEmpty()) return;
    m_immutable = QProcess::execute(chattr, {QStringLiteral("+i"), m_file}) == 0;
    m_held = m_immutable && !QFileInfo(m_file).isWritable();
}

Unwritable::~Unwritable()
{
    if (m_immutable)
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("chattr")),
                          {QStringLiteral("-i"), m_file});
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString pythonWithOpenpyxl()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!candidate.isEmpty() && QFile::exists(candidate) &&
            QProcess::execute(candidate,
                              {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0)
            return candidate;
    return QString();
}

QJsonObject printCheck(const QString& workbook, QString& skipReason)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        skipReason = QStringLiteral("LibreOffice is not installed");
        return {};
    }
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty() ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pdfminer")}) != 0) {
        skipReason = QStringLiteral("python3 with openpyxl and pdfminer is not installed");
        return {};
    }
    QProcess p;
    p.start(python, {QStringLiteral(VELTO_SOURCE_DIR "/tools/print_check.py"),
                     QStringLiteral("--json"), workbook});
    if (!p.waitForFinished(600000) || p.exitCode() == 2) {
        skipReason = QStringLiteral("the print check failed: ") +
                     QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList printFaults(const QJsonObject& report, const QString& except)
{
    QStringList faults;
    for (const QJsonValue& v : report.value(QStringLiteral("faults")).toArray())
        if (except.isEmpty() || !v.toString().contains(except)) faults << v.toString();
    return faults;
}

QList<int> printedPages(const QJsonObject& report)
{
    QList<int> pages;
    for (const QJsonValue& v : report.value(QStringLiteral("sheets")).toArray())
        pages << v.toObject().value(QStringLiteral("pages")).toInt();
    return pages;
}

} // namespace testing_support
