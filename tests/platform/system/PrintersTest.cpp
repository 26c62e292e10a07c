// The printer service a test answers with, and the clipboard's text.

#include "platform/system/Printers.h"
#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(Printers, AnsweringPrintersListTheirNamesAndKeepEachPrintsPages)
{
    sys::AnsweringPrinters printers({QStringLiteral("Adobe PDF")});
    EXPECT_EQ(printers.DeviceNames(), QStringList{QStringLiteral("Adobe PDF")});
    sys::PrintJob job;
    job.printer = QStringLiteral("Adobe PDF");
    job.paperMm = QSizeF(100, 50);
    job.grayscale = true;
    job.pageCount = 2;
    job.paintPage = [](QPainter& p, int page, double perMm) {
        p.fillRect(QRectF(0, 0, 10 * perMm * (page + 1), 10 * perMm), Qt::black);
    };
    QString reason;
    ASSERT_TRUE(printers.Print(job, reason));
    ASSERT_EQ(printers.printed().size(), 1u);
    const auto& printed = printers.printed()[0];
    EXPECT_TRUE(printed.grayscale);
    ASSERT_EQ(printed.pages.size(), 2u);
    EXPECT_EQ(printed.pages[0].size(), QSize(200, 100)); // two pixels a millimetre
    EXPECT_EQ(qGray(printed.pages[1].pixel(30, 5)), 0);
    EXPECT_EQ(qGray(printed.pages[0].pixel(30, 5)), 255);

    job.printer = QStringLiteral("Другой");
    EXPECT_FALSE(printers.Print(job, reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(printers.printed().size(), 1u);
}

TEST(Clipboard, TheTextOnTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1200"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("1200"));
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(sys::ClipboardText(), QString());
}
