#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace velto {
struct Settings;
}

// An assignment that leaves a text alone when it would stay what it is: no text over no text,
// or the very same text. A reading assigns thousands of empty texts to empty fields.
inline void AssignText(QString& destination, const QString& source)
{
    if (destination.isNull() && source.isNull()) return;
    if (destination.constData() == source.constData() && destination.size() == source.size())
        return;
    destination = source;
}

// One entry of the assembly's specification: a component, a leader-note item, a substitute,
// a blank or a virtual component; the element type of the component array OccuArray.
// For each value the write-back may change the record keeps the value as read (the m…Old
// fields); the …Old property sets that copy and the current value together, so a later step
// tells a changed field from an unchanged one.
class clsOccu {
public:
    clsOccu() = default; // a record that applies no site profile
    // A record whose section follows the site profile of the settings, which outlive it.
    explicit clsOccu(const velto::Settings& settings) : m_settings(&settings) {}

    QString mRefDesOld;
    QString RefDes; // current reference designator ("R1", "VD12")
    std::int32_t mOccuNumberOld = 0;
    std::int32_t OccuNumber = 0; // the attribute "OccuPosition": orders the components
    std::int32_t OccuID = 0;     // index in OccuArray when the record was made
    QString mPoziOld;
    QString POZI;     // item number given by the specification builder
    QString ObozProd; // never set
    QString LineOld;  // designation-and-name line as read
    QString LineNew;  // as edited: "—" in front excludes, "СБ "/"ДЕ " a document kind
    QString ObozOld;
    QString ObozNew;
    QString DescOld;
    QString DescNew;
    QString SnumOld;
    QString SnumNew;
    QString PrimaryUsed;
    QString DirProjects; // projects folder the reading was given
    QString ProjName;
    QString FileName; // a leader note's: "{Leader Note}", a blank and its ordinal
    QString FullFileName;
    QString Material;
    QString Mass;
    QString Density;
    QString Pieces;
    QString Area;
    QString Volume;
    std::int32_t ShIndex = 0; // a leader note's sheet, from 1
    QString DrawPath;         // the component's drawing; in record 0 the assembly drawing
    QString DrawOboz;
    QString DrawSize;
    QString DrawPrim;
    QString VarCode;
    QString VarNumb; // execution number ("" for the base execution)
    QString VarLite;
    QString Qualifier;
    QString InstanceName; // never set
    bool ThisLeaderNote = false;
    bool ThisVirtComp = false;
    bool ThisBulkItem = false;
    bool ThisFinished = false; // a part made from a blank
    QString ZagotPath;
    bool ThisZagot = false; // a blank
    std::int32_t ZagotID = 0;
    QString FinishedPath;
    std::int16_t ThisAdaptedAsse = 0;
    std::int16_t mPartOfBoughtArticleOld = 0;
    std::int16_t PartOfBoughtArticle = 0;
    bool ThisDetachable = false; // has a permitted substitute
    QString mSubstitutePathOld;
    QString SubstitutePath;
    std::int32_t SubstituteID = 0;
    QString SubstitutePozi;
    bool ThisSubstitute = false;
    QString DetachablePath;
    std::int32_t DetachableID = 0;
    QString DetachablePozi;
    QString SubstitutePrim;
    QString mPoziAsPrevOld;
    QString PoziAsPrev;
    QString mObozForWiringOld;
    QString ObozForWiring;
    std::int32_t SeeItemIndex = 0;
    bool ConstData = false;
    bool ModelIsUpdated = false;

    // The value as read; writing sets it and the current value.
    QString RefDesOld() const { return mRefDesOld; }
    void RefDesOld(const QString& newRefDesOld)
    {
        AssignText(mRefDesOld, newRefDesOld);
        AssignText(RefDes, newRefDesOld);
    }
    std::int32_t OccuNumberOld() const { return mOccuNumberOld; }
    void OccuNumberOld(std::int32_t newOccuNumberOld)
    {
        mOccuNumberOld = OccuNumber = newOccuNumberOld;
    }
    QString PoziOld() const { return mPoziOld; }
    void PoziOld(const QString& newPoziOld)
    {
        AssignText(mPoziOld, newPoziOld);
        AssignText(POZI, newPoziOld);
    }
    QString PoziAsPrevOld() const { return mPoziAsPrevOld; }
    void PoziAsPrevOld(const QString& v)
    {
        AssignText(mPoziAsPrevOld, v);
        AssignText(PoziAsPrev, v);
    }
    QString ObozForWiringOld() const { return mObozForWiringOld; }
    void ObozForWiringOld(const QString& v)
    {
        AssignText(mObozForWiringOld, v);
        AssignText(ObozForWiring, v);
    }
    QString SubstitutePathOld() const { return mSubstitutePathOld; }
    void SubstitutePathOld(const QString& v)
    {
        AssignText(mSubstitutePathOld, v);
        AssignText(SubstitutePath, v);
    }
    std::int16_t PartOfBoughtArticleOld() const { return mPartOfBoughtArticleOld; }
    void PartOfBoughtArticleOld(std::int16_t v)
    {
        mPartOfBoughtArticleOld = PartOfBoughtArticle = v;
    }

    // The parts of RefDes (through the program's one clsRefDes).
    QString RefDesChar() const;
    QString RefDesNumR() const;
    QString RefDesNumL() const;
    QString RefDesAster() const { return mRefDesOld; } // the designator as read
    QString RefDesForSort() const;

    // The section code: "0".."7", or "9" when not determined. Under the site profile a
    // stored "4" or "5" reads "9" unless the file lies in one of the two library folders.
    QString Sect() const;
    void Sect(const QString& newSect) { m_sect = newSect; }

    // The paths of the finished parts made from this blank; a new record holds one empty path.
    QStringList FinishedPaths() const
    {
        return m_finishedPathsSet ? m_finishedPaths : QStringList{QString()};
    }
    void FinishedPaths(const QStringList& newFinishedPaths)
    {
        m_finishedPaths = newFinishedPaths;
        m_finishedPathsSet = true;
    }

    bool ForWiring() const { return !ObozForWiring.isEmpty(); }
    // The record differs from what was read, in a way the write-back carries to the assembly.
    bool CompToUpdate() const;

    // The stored quantity, else the mass.
    QString Quantity() const { return m_quantity.isEmpty() ? Mass : m_quantity; }
    void Quantity(const QString& newQuantity) { m_quantity = newQuantity; }
    // Dimensions with their unit, normalised when written ("12.50 mm" reads "12.5 мм").
    QString Lenght() const { return m_lenght; }
    void Lenght(const QString& newLenght) { m_lenght = NormalizeDimension(newLenght); }
    QString Width() const { return m_width; }
    void Width(const QString& newWidth) { m_width = NormalizeDimension(newWidth); }
    QString Height() const { return m_height; }
    void Height(const QString& newHeight) { m_height = NormalizeDimension(newHeight); }

    // A 10-character key: the text after the last ":" of LineNew right-aligned, its first
    // characters overwritten by VarNumb.
    QString QualifierForSort() const;

    static QString NormalizeDimension(const QString& text);

private:
    const velto::Settings* m_settings = nullptr;
    QString m_sect;
    QString m_quantity;
    QString m_lenght, m_width, m_height;
    // Until the paths are set the record holds the one empty path, made only when asked for:
    // a reading makes thousands of records that never hold any.
    QStringList m_finishedPaths;
    bool m_finishedPathsSet = false;
};

// Copies the drawing, designation, stock number, description, material, quantity, mass,
// density, dimension, area and volume fields of one record into another, through their properties.
void OccuFieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                    std::int32_t source);
