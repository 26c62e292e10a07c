#pragma once

// The workstation's printers: listed by device name, and a print handed to one of them. The
// program's context holds one service; a test puts answering printers in its place.

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace sys {

// One print: the printer's device name, the paper as it lies (mm, wider than high for
// landscape), grey or colour, and the pages, each painted on a painter whose device counts
// `pixelsPerMm` pixels a millimetre from the paper's corner.
struct PrintJob {
    QString printer;
    QSizeF paperMm;
    bool grayscale = false;
    int pageCount = 0;
    std::function<void(QPainter& painter, int page, double pixelsPerMm)> paintPage;
};

class Printers {
public:
    virtual ~Printers() = default;
    // The installed printers, by device name.
    virtual QStringList DeviceNames() const = 0;
    // Prints the job on its printer; false, with the reason, when the printer is not there or
    // does not take it.
    virtual bool Print(const PrintJob& job, QString& reason) = 0;
};

// The printers the desktop's print system lists (Qt print support).
class SystemPrinters : public Printers {
public:
    QStringList DeviceNames() const override;
    bool Print(const PrintJob& job, QString& reason) override;
};

// A test's printers: the names it gives; each print is kept with its pages drawn on white at
// two pixels a millimetre, and refused for a printer not among the names.
class AnsweringPrinters : public Printers {
public:
    struct Printed {
        QString printer;
        QSizeF paperMm;
        bool grayscale = false;
        std::vector<QImage> pages;
    };
    explicit AnsweringPrinters(QStringList names) : m_names(std::move(names)) {}
    QStringList DeviceNames() const override { return m_names; }
    bool Print(const PrintJob& job, QString& reason) override;
    const std::vector<Printed>& printed() const { return m_printed; }

private:
    QStringList m_names;
    std::vector<Printed> m_printed;
};

} // namespace sys
