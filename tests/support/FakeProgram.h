#pragma once

// A stand-in for a program the system starts by its name (an opener, an office suite): a shell
// script in a folder of its own, found first on PATH while the stand-in lives.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class FakeProgram {
public:
    FakeProgram(const QString& name, const QByteArray& script) : m_path(qgetenv("PATH"))
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write("#!/bin/sh\n" + script);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
    }
    ~FakeProgram() { qputenv("PATH", m_path); }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    // A file in the program's folder (what the script writes beside itself).
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};
