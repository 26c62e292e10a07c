#pragma once

// Names and value mappings shared by the package writer and reader (internal to the layer).

#include "platform/workbook/Style.h"

#include <QString>

namespace wb::ooxml {

inline const QString kMainNs =
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
inline const QString kRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString kPkgRelNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
inline const QString kDrawNs =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
inline const QString kANs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString kRelOfficeDoc = kRelNs + QStringLiteral("/officeDocument");
inline const QString kRelWorksheet = kRelNs + QStringLiteral("/worksheet");
inline const QString kRelStyles = kRelNs + QStringLiteral("/styles");
inline const QString kRelSst = kRelNs + QStringLiteral("/sharedStrings");
inline const QString kRelHyperlink = kRelNs + QStringLiteral("/hyperlink");
inline const QString kRelDrawing = kRelNs + QStringLiteral("/drawing");
inline const QString kRelImage = kRelNs + QStringLiteral("/image");

constexpr double kEmuPerPoint = 12700.0;

QString borderStyleName(const Border& b);
void borderFromStyleName(const QString& name, Border& b);
QString horizontalName(int h);
int horizontalFromName(const QString& n);
QString verticalName(int v);
int verticalFromName(const QString& n);
int rotationToXml(int degrees);
int rotationFromXml(int rot);

// A column's width in characters (as the application sets it) and in the package, which counts
// the five pixels of cell padding too (seven pixels a character of the standard font).
double columnWidthToXml(double width);
double columnWidthFromXml(double width);

// Characters XML cannot carry are written as _xHHHH_, as the package format says.
QString escapeText(const QString& s);
QString unescapeText(const QString& s);

} // namespace wb::ooxml
