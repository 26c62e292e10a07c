// velto-render DRAWING.idw [--sheet N] OUT.png|OUT.pdf: a drawing sheet on paper, for a person
// to look at. PNG gets one sheet (the active one by default); PDF gets the chosen sheet or,
// without --sheet, all of them.

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/system/Fonts.h"

#include <QGuiApplication>
#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr,
                 "usage: velto-render DRAWING.idw [--sheet N] [--dpmm D] OUT.png|OUT.pdf\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    int sheet = 0;
    double dpmm = 6;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size()) {
            bool ok = false;
            sheet = args[++i].toInt(&ok);
            if (!ok || sheet < 1) return usage();
        } else if (args[i] == QLatin1String("--dpmm") && i + 1 < args.size()) {
            bool ok = false;
            dpmm = args[++i].toDouble(&ok);
            if (!ok || dpmm <= 0 || dpmm > 40) return usage();
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2) return usage();
    sys::RegisterDrawingFont();
    try {
        const auto doc = cadm::readDocument(files[0]);
        if (!doc->isDrawing()) throw rt::Error(QStringLiteral("Не чертёж: ") + files[0]);
        cadm::RenderOptions options;
        options.dotsPerMm = dpmm;
        options.fontFamily = sys::kDrawingFontFamily;
        const QString out = files[1];
        if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            std::vector<int> pages;
            if (sheet > 0) pages.push_back(sheet - 1);
            cadm::WriteSheetsPdf(*doc, pages, out, options);
        } else if (out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            cadm::WriteSheetPng(*doc, sheet > 0 ? sheet - 1 : doc->activeSheet, out, options);
        } else {
            return usage();
        }
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "velto-render: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
