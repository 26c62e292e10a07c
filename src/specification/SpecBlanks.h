#pragma once

#include "core/clsFunc.h" // velto::TextTable

#include <QString>

namespace velto {

// The blank text of a blank (a record standing for the stock its finished parts are made
// from): "(Заготовка для", a blank, the designations of the parts separated by ", " and ")".

// Composes the blank text of record `index` of the context's array (OccuArray) from the parts
// its finished paths name: every other record of the same execution whose file is one of
// those paths gives its designation (the clean name up to its first blank), each text once,
// in the order of the array, with no limit on their number. Marks the record a blank
// (ThisZagot) exactly when a part was found. `names` receives the bare list; both are empty
// when the record names no finished part. Fails silently: what was built is returned.
QString FinishedPathsToNames(int index, QString& names);

// The name line with the reference `oldRef` of its blank text replaced by `newRef`; an empty
// `oldRef` adds `newRef` to the list, an empty `newRef` drops `oldRef`. The references are
// cut at "," and at the word "или"; `separator`, when not empty, stands between them instead
// of the ones found. `refs` receives the references read, one column each: row 1 the
// reference (replaced), row 0 the separator after it. Text after the blank text stays after it.
QString BlankForText(const QString& nameLine, const QString& newRef, const QString& oldRef,
                     const QString& separator, TextTable& refs);

} // namespace velto
