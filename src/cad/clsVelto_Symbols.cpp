// Sketched symbols: the definitions the active drawing no longer uses removed.

#include "cad/clsVelto.h"
#include "core/PathHelpers.h"

void clsVelto::SS_Delete(const QString& symbolsDrawing)
{
    Doc drawing;
    try {
        if (App app = AipApp()) drawing = app->ActiveDocument();
    } catch (const std::exception&) {
        return; // no application: nothing to clean
    }
    if (!drawing || !drawing->isDrawing()) return;
    if (!symbolsDrawing.isEmpty() && !drawing->fullFileName.isEmpty() &&
        velto::SameFilePath(drawing->fullFileName, symbolsDrawing))
        return;
    // The program checks the use itself rather than relying on a refusal: exactly the unused
    // definitions go.
    QStringList unused;
    for (const auto& d : drawing->sketchedSymbolDefinitions)
        if (d && !drawing->SketchedSymbolDefinitionInUse(d->name)) unused << d->name;
    for (const QString& name : unused) {
        try {
            drawing->DeleteSketchedSymbolDefinition(name);
        } catch (const std::exception&) {
            // A refusal leaves the definition in place.
        }
    }
}
