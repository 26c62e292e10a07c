// Sketched symbols: the definitions a drawing was given and no longer uses removed.

#include "cad/clsVelto.h"

void clsVelto::SS_Delete(const Doc& drawing, const QStringList& definitions)
{
    if (!drawing || !drawing->isDrawing()) return;
    // The program checks the use itself rather than relying on a refusal: exactly the unused
    // definitions go.
    for (const QString& name : definitions) {
        if (!drawing->SketchedSymbolDefinition(name) ||
            drawing->SketchedSymbolDefinitionInUse(name))
            continue;
        try {
            drawing->DeleteSketchedSymbolDefinition(name);
        } catch (const std::exception&) {
            // A refusal leaves the definition in place.
        }
    }
}
