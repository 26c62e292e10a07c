#pragma once

// The ESKD forms of GOST 2.104 drawn as title-block definitions: the main inscription of a
// drawing's first sheet (185 × 55 mm, form 1) and of the following sheets (185 × 15 mm,
// form 2a), with the additional columns along the left margin and above the inscription,
// for every format and orientation the master drawing names. Coordinates are centimetres of
// the sheet (origin at its lower-left corner; frame 2 cm from the left edge, 0.5 cm from the
// others), so a definition stands where it belongs on a sheet of its format.

#include "platform/cadmodel/Model.h"

#include <QString>
#include <memory>

namespace pamka {

// Sheet width and height in centimetres of a definition name ("ESKD_A3h1" → 42 × 29.7).
bool SheetSizeOfDefinition(const QString& definitionName, double& width, double& height);

// One title-block definition by name (first-sheet names end in "1", following-sheet in "2").
std::shared_ptr<cadm::SketchDefinition> BuildTitleBlockDefinition(const QString& name);

// The master drawing: every definition the frame window can name, no sheets.
std::shared_ptr<cadm::Document> BuildMasterDrawing();

// The drawing template: one A3 landscape sheet with the default border and "ESKD_A3h1".
std::shared_ptr<cadm::Document> BuildDrawingTemplate();

// The symbols drawing: one sheet and the sketched-symbol definitions of the marks for stamping,
// gluing, soldering, marking and approval, each with its prompted boxes.
std::shared_ptr<cadm::Document> BuildSymbolsDrawing();

// Writes PAMKA.idw, "Обычный.idw", "Standard.idw" and SSS.idw into the folder.
void WriteProgramDrawings(const QString& folder);

} // namespace pamka
