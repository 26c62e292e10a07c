#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace velto {
class ItemNameParser;

// A two-dimensional text table indexed (field, entry): table[field][entry]. Every field holds
// the same number of entries; lower bounds are 0.
using TextTable = QVector<QStringList>;
} // namespace velto

// The stateless helper object: material quantities, numbers inside names, sort keys of
// standard designations and names, designation splitting and two-dimensional tables.
// ExtractNaturalNumber, ExtractRealNumber and BaseOboz are called by name from other
// components and keep their names.
class clsFunc {
public:
    clsFunc() = default;

    // The database object whose name parsing NaimBeforeDocumForSort uses.
    void DesiDocDB(std::shared_ptr<velto::ItemNameParser> db) { m_desiDocDB = std::move(db); }
    velto::ItemNameParser* DesiDocDB() const { return m_desiDocDB.get(); }

    // " (Заготовка для ": opens the blank-workpiece part of an item name.
    QString ZAGOTOV_DLYA() const;

    // The quantity as display text; sUnit becomes the unit of that text.
    QString FormatedMaterialQuantity(float val, QString& sUnit, bool bLenOnlyMetr) const;

    bool StandardProduct(const QString& sNaim, const QStringList& arrStd, QString& sStan) const;

    // Base designation without the execution number; the outputs may be null.
    QString BaseOboz(const QString& sObozIsp, QString* sBase = nullptr, QString* sIsp = nullptr,
                     QString* sDocCode = nullptr) const;

    // Sorts entries ul..ub of the table by field nInd (in place; reports its own failures).
    void SortTwoDimArray(velto::TextTable& sArr, int nInd, int ul, int ub, bool bNumAsNum) const;
    // Sorts fields Rmin..Rmax of the table by their value at entry c.
    void SortTwoDimArrayRange(velto::TextTable& arrRng, int c, int Rmin, int Rmax,
                              bool bNumAsNum) const;
    // Exchanges two entries over every field.
    void RearrangementArrayItems(velto::TextTable& arr, int e1, int e2) const;
    // Exchanges two fields over every entry.
    void RearrangementRangeArrayItems(velto::TextTable& arr, int r1, int r2) const;

    // A key under which numbers inside texts sort by value ("М8х40" →
    // "М0000000000000008х0000000000000040"); an empty text sorts after every other.
    QString StringForNumericSort(const QString& sStr) const;

    QString ExtractNaturalNumber(const QString& sStr, QString& sPrefix, QString& sSuffix) const;
    QString ExtractRealNumber(const QString& sStr, QString& sUnit, QString& sPrefix,
                              QString& sSuffix) const;

    // First entry whose field indFind equals strFind, case-insensitively; -1 when none.
    int FindTwoDimArray(const velto::TextTable& arr2D, const QString& strFind, int indFind) const;

    // Blanks sRezult (keeping its length) and writes the pieces one after another from its
    // start, up to the first empty piece; at most fourteen pieces are used.
    void StrCon(QString& sRezult, const QStringList& pieces) const;

    // The standard key (prefix and right-aligned number, 25 characters) with its parts.
    QString StanForSort(const QString& sNaim, const QStringList& arrStd, QString& sStanWithNumb,
                        QString& sNameBeforeStan, QString& sStanNumb) const;
    QString StanForSort(const QString& sNaim, const QStringList& arrStd) const;
    QString NaimBeforeStanForSort(const QString& sNaim, const QStringList& arrStd) const;
    QString NaimBeforeDocumForSort(const QString& sNaim) const;
    QString StandardWithNumber(const QString& sNaim, const QStringList& arrStd) const;
    QString AbbrStanOrg(const QString& sNaim, const QStringList& arrStd) const;
    // StanForSort, NaimBeforeStanForSort and StandardWithNumber of one name, each where its
    // text is asked for (not null), the name's standard looked for once.
    void StandardKeys(const QString& sNaim, const QStringList& arrStd, QString* sStanKey,
                      QString* sNaimBeforeKey, QString* sStandardWithNumber) const;

private:
    std::shared_ptr<velto::ItemNameParser> m_desiDocDB;
};
