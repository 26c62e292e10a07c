#pragma once

// The drawing of the bundled demo assembly dressed for the frame window: the first sheet wears
// the first-sheet title block of its format ("ESKD_A3h1" for an A3 landscape sheet), every
// further sheet the following-sheet one ("ESKD_A3h2"), the definitions copied from the master
// drawing and the title blocks filled with the demo's own values through the CAD wrapper's
// title-block operations, as the program fills them.
//
// To regenerate data/demo after a change of the demo drawing or of the title-block forms:
//     build/tools/demo/velto-demo "data/demo/Привод/АБВГ.301100.000 СБ Привод.idw"
//         build/program/PAMKA.idw            (one command line)
// then look at the sheets (build/program/velto-render … --sheet N out.png) and commit.

#include <QString>
#include <QVector>

namespace demo {

// One title-block value: the member of the attribute record that holds it and its text.
struct TitleValue {
    QString member;
    QString text;
};

// The fixed values of the demo drawing (designation, name, document kind, first use,
// signatures and their dates, literas, organisation), in the record's own form.
QVector<TitleValue> DemoTitleValues();

// Dresses the drawing in place: frames and title blocks on every sheet, then the demo values
// with the mass of the assembly the first sheet shows and the scale of its base view. The
// drawing is the only file written; the master drawing and the models are only read. Runs in
// a program context and a CAD session of its own (the caller's are left as they were); the
// messages the operations give go to the caller's message responder. Returns every value
// written: the fixed ones, then "aMass" and "aScal". Throws rt::Error naming what is missing.
QVector<TitleValue> DressDrawing(const QString& drawingPath, const QString& masterPath);

} // namespace demo
