#pragma once

#include <QString>
#include <QStringList>

namespace velto {

// The item-name parsing that the database object offers to the helper object and to the
// sort procedures (standard items, normative documents). The design-documents database
// object implements it; core reaches it only through this interface because core sits
// below the database layer.
class ItemNameParser {
public:
    virtual ~ItemNameParser() = default;

    // The normative document of an item name; sNaim becomes the name without it.
    virtual QString DocumFromNaim(QString& sNaim) = 0;

    // The sort key of a standard item: its standard prefix followed by its base name.
    virtual QString AbbrStanPlusName(const QString& sNaim, const QStringList& arrStd) = 0;
};

} // namespace velto
