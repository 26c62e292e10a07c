#pragma once

// The pictures of the requirement catalogue: the icon key of each group code and the image
// list the window's trees and lists draw them from.

#include <QString>
#include <QStringList>

namespace wid {
class ImageList;
}

namespace velto {

// The icon key of a group code: the code's own key when the table lists it (compared exactly),
// otherwise the key of its nearest listed parent (the code up to a "."), otherwise "".
QString IconByGroup(const QString& code);

// Every key the group table gives, each once, in the table's order.
QStringList GroupIconKeys();

// Fills the list with a drawn picture for every group key and for "ttcur", "stor", "empty"
// and "exclam"; the pictures of one main group share their colour.
void FillGroupImages(wid::ImageList& list);

} // namespace velto
