#pragma once

// One part of a saved package, uncompressed; empty when the file or the part is missing.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zip.h>

inline QByteArray PackagePart(const QString& file, const char* name)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}
