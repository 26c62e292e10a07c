// The workstation's printers: their device names and a print handed to one of them, and the
// answering printers of the tests.

#include "platform/system/Printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace sys {

QStringList SystemPrinters::DeviceNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool SystemPrinters::Print(const PrintJob& job, QString& reason)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(job.printer);
    if (info.isNull()) {
        reason = QStringLiteral("Принтер \"%1\" не найден").arg(job.printer);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    const bool landscape = job.paperMm.width() > job.paperMm.height();
    const QSizeF portrait = landscape ? job.paperMm.transposed() : job.paperMm;
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setColorMode(job.grayscale ? QPrinter::GrayScale : QPrinter::Color);
    QPainter p;
    if (!p.begin(&printer)) {
        reason = QStringLiteral("Принтер \"%1\" не принимает печать").arg(job.printer);
        return false;
    }
    const double perMm = printer.resolution() / 25.4;
    for (int page = 0; page < job.pageCount; ++page) {
        if (page > 0) printer.newPage();
        job.paintPage(p, page, perMm);
    }
    return p.end();
}

bool AnsweringPrinters::Print(const PrintJob& job, QString& reason)
{
    if (!m_names.contains(job.printer)) {
        reason = QStringLiteral("Принтер \"%1\" не найден").arg(job.printer);
        return false;
    }
    constexpr double kPerMm = 2;
    Printed out{job.printer, job.paperMm, job.grayscale, {}};
    for (int page = 0; page < job.pageCount; ++page) {
        QImage img(int(std::lround(job.paperMm.width() * kPerMm)),
                   int(std::lround(job.paperMm.height() * kPerMm)), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        job.paintPage(p, page, kPerMm);
        p.end();
        out.pages.push_back(img);
    }
    m_printed.push_back(std::move(out));
    return true;
}

} // namespace sys
