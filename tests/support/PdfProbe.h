#pragma once

// What a PDF the program wrote holds, read without a PDF library: its page count and the
// drawing commands of its pages (Qt writes them deflated).

#include <QByteArray>
#include <QRegularExpression>
#include <QtEndian>

namespace testing_support {

inline int PdfPageCount(const QByteArray& pdf)
{
    return int(pdf.count("/Type /Page\n"));
}

// Every deflated stream of the file inflated, one after the other.
inline QByteArray PdfStreams(const QByteArray& pdf)
{
    QByteArray out;
    static const QRegularExpression start(QStringLiteral("[^d]stream\\r?\\n"));
    qsizetype from = 0;
    const QString text = QString::fromLatin1(pdf);
    for (auto m = start.match(text, from); m.hasMatch(); m = start.match(text, from)) {
        const qsizetype begin = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        const QByteArray raw = pdf.mid(begin, end - begin);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(raw.size() * 20 + 1024), sized.data());
        if (raw.startsWith('\x78')) out += qUncompress(sized + raw); // a zlib header
        from = end + 9;                                              // past "endstream"
    }
    return out;
}

} // namespace testing_support
