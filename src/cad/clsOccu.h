#pragma once

#include <QSharedData>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace velto {
struct Settings;
}

// Whether two texts are the very same text: the same characters at the same address, one text
// shared rather than two alike.
[[gnu::always_inline]] inline bool IsSameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Equal texts, told at once without reading them when they are the very same text.
inline bool SameOrEqualText(const QString& a, const QString& b)
{
    return IsSameText(a, b) || a == b;
}

// An assignment that leaves a text alone when it would stay what it is: no text over no text,
// or the very same text. A reading assigns thousands of empty texts to empty fields.
[[gnu::always_inline]] inline void AssignText(QString& destination, const QString& source)
{
    if (destination.isNull() && source.isNull()) return;
    if (IsSameText(destination, source)) return;
    destination = source;
}

// A text held apart that is the very same as another: the same block, the same characters at
// the same address, as long. Two such texts are alike in every bit.
inline bool IsIdenticalText(const QString& a, const QString& b)
{
    return IsSameText(a, b) &&
           const_cast<QString&>(a).data_ptr().d_ptr() == const_cast<QString&>(b).data_ptr().d_ptr();
}

// An assignment that takes over the hold of `kept` when it is the very same text as `source`,
// the destination's old text going with `kept`: the destination ends as it would by `=`, and no
// count of the text is changed. A reading takes the texts of the record it replaces so.
[[gnu::always_inline]] inline void TakeText(QString& destination, const QString& source,
                                            QString& kept)
{
    if (!kept.isNull() && IsIdenticalText(kept, source))
        destination.swap(kept);
    else
        destination = source;
}

// The texts that every record of one file in one execution holds alike (its drawing, its
// designation, stock number, description, material, mass and dimensions, its project, the
// execution's literas). A reading makes thousands of records of a few hundred files: a further
// record of a file takes the block of the file's first record, one reference instead of a copy
// of each text. A record that writes one of these texts takes a copy of its block first, so a
// write to one record never shows in another.
struct clsOccuFileTexts : QSharedData {
    QString DrawPath, DrawOboz, DrawSize, DrawPrim;
    QString ObozOld, ObozNew, DescOld, DescNew, SnumOld, SnumNew;
    QString Material, Mass, Density, Area, Volume;
    QString ProjName, DirProjects, VarLite;
    QString lenght, width, height;
};

// Whether two blocks hold the same texts: the same characters in each, and no text where the
// other holds no text.
bool SameFileTexts(const clsOccuFileTexts& a, const clsOccuFileTexts& b);

// The texts few records hold, kept out of the record until one of them is written.
struct clsOccuRareTexts : QSharedData {
    QString ObozProd, PrimaryUsed, Qualifier, InstanceName, ZagotPath, FinishedPath;
    QString DetachablePath, DetachablePozi, SubstitutePozi, SubstitutePrim;
    // Until the paths are set the record holds the one empty path, made only when asked for.
    QStringList finishedPaths;
    bool finishedPathsSet = false;
};

// The texts of a record that a new one replaces, kept while the new one is filled: where the
// new one takes the very same text, it takes the old record's hold of it (TakeText).
struct clsOccuReplaced {
    QString LineOld, LineNew, FileName, FullFileName, VarCode, VarNumb, quantity;
    QExplicitlySharedDataPointer<clsOccuFileTexts> files;
};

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
    // The indexes of other records, side by side with the record's own: when records are
    // given up, those after them are renumbered at one place each.
    std::int32_t ZagotID = 0;
    std::int32_t SubstituteID = 0;
    std::int32_t DetachableID = 0;
    QString mPoziOld;
    QString POZI;     // item number given by the specification builder
    QString LineOld;  // designation-and-name line as read
    QString LineNew;  // as edited: "—" in front excludes, "СБ "/"ДЕ " a document kind
    QString FileName; // a leader note's: "{Leader Note}", a blank and its ordinal
    QString FullFileName;
    QString Pieces;
    std::int32_t ShIndex = 0; // a leader note's sheet, from 1
    QString VarCode;
    QString VarNumb; // execution number ("" for the base execution)
    bool ThisLeaderNote = false;
    bool ThisVirtComp = false;
    bool ThisBulkItem = false;
    bool ThisFinished = false; // a part made from a blank
    bool ThisZagot = false;    // a blank
    std::int16_t ThisAdaptedAsse = 0;
    std::int16_t mPartOfBoughtArticleOld = 0;
    std::int16_t PartOfBoughtArticle = 0;
    bool ThisDetachable = false; // has a permitted substitute
    QString mSubstitutePathOld;
    QString SubstitutePath;
    bool ThisSubstitute = false;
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
        return rare().finishedPathsSet ? rare().finishedPaths : QStringList{QString()};
    }
    void FinishedPaths(const QStringList& newFinishedPaths)
    {
        clsOccuRareTexts& r = writable(m_rare);
        r.finishedPaths = newFinishedPaths;
        r.finishedPathsSet = true;
    }

    // The texts of the file's block: reading one costs nothing more than reading a field;
    // writing one leaves the texts of every other record as they are.
    const QString& DrawPath() const { return files().DrawPath; } // in record 0 the assembly drawing
    void DrawPath(const QString& v) { setText(m_files, &clsOccuFileTexts::DrawPath, v); }
    const QString& DrawOboz() const { return files().DrawOboz; }
    void DrawOboz(const QString& v) { setText(m_files, &clsOccuFileTexts::DrawOboz, v); }
    const QString& DrawSize() const { return files().DrawSize; }
    void DrawSize(const QString& v) { setText(m_files, &clsOccuFileTexts::DrawSize, v); }
    const QString& DrawPrim() const { return files().DrawPrim; }
    void DrawPrim(const QString& v) { setText(m_files, &clsOccuFileTexts::DrawPrim, v); }
    const QString& ObozOld() const { return files().ObozOld; }
    void ObozOld(const QString& v) { setText(m_files, &clsOccuFileTexts::ObozOld, v); }
    const QString& ObozNew() const { return files().ObozNew; }
    void ObozNew(const QString& v) { setText(m_files, &clsOccuFileTexts::ObozNew, v); }
    const QString& DescOld() const { return files().DescOld; }
    void DescOld(const QString& v) { setText(m_files, &clsOccuFileTexts::DescOld, v); }
    const QString& DescNew() const { return files().DescNew; }
    void DescNew(const QString& v) { setText(m_files, &clsOccuFileTexts::DescNew, v); }
    const QString& SnumOld() const { return files().SnumOld; }
    void SnumOld(const QString& v) { setText(m_files, &clsOccuFileTexts::SnumOld, v); }
    const QString& SnumNew() const { return files().SnumNew; }
    void SnumNew(const QString& v) { setText(m_files, &clsOccuFileTexts::SnumNew, v); }
    const QString& Material() const { return files().Material; }
    void Material(const QString& v) { setText(m_files, &clsOccuFileTexts::Material, v); }
    const QString& Mass() const { return files().Mass; }
    void Mass(const QString& v) { setText(m_files, &clsOccuFileTexts::Mass, v); }
    const QString& Density() const { return files().Density; }
    void Density(const QString& v) { setText(m_files, &clsOccuFileTexts::Density, v); }
    const QString& Area() const { return files().Area; }
    void Area(const QString& v) { setText(m_files, &clsOccuFileTexts::Area, v); }
    const QString& Volume() const { return files().Volume; }
    void Volume(const QString& v) { setText(m_files, &clsOccuFileTexts::Volume, v); }
    const QString& ProjName() const { return files().ProjName; }
    void ProjName(const QString& v) { setText(m_files, &clsOccuFileTexts::ProjName, v); }
    // The projects folder the reading was given.
    const QString& DirProjects() const { return files().DirProjects; }
    void DirProjects(const QString& v) { setText(m_files, &clsOccuFileTexts::DirProjects, v); }
    const QString& VarLite() const { return files().VarLite; }
    void VarLite(const QString& v) { setText(m_files, &clsOccuFileTexts::VarLite, v); }

    const QString& ObozProd() const { return rare().ObozProd; } // never set
    void ObozProd(const QString& v) { setText(m_rare, &clsOccuRareTexts::ObozProd, v); }
    const QString& PrimaryUsed() const { return rare().PrimaryUsed; }
    void PrimaryUsed(const QString& v) { setText(m_rare, &clsOccuRareTexts::PrimaryUsed, v); }
    const QString& Qualifier() const { return rare().Qualifier; }
    void Qualifier(const QString& v) { setText(m_rare, &clsOccuRareTexts::Qualifier, v); }
    const QString& InstanceName() const { return rare().InstanceName; } // never set
    void InstanceName(const QString& v) { setText(m_rare, &clsOccuRareTexts::InstanceName, v); }
    const QString& ZagotPath() const { return rare().ZagotPath; }
    void ZagotPath(const QString& v) { setText(m_rare, &clsOccuRareTexts::ZagotPath, v); }
    const QString& FinishedPath() const { return rare().FinishedPath; }
    void FinishedPath(const QString& v) { setText(m_rare, &clsOccuRareTexts::FinishedPath, v); }
    const QString& DetachablePath() const { return rare().DetachablePath; }
    void DetachablePath(const QString& v) { setText(m_rare, &clsOccuRareTexts::DetachablePath, v); }
    const QString& DetachablePozi() const { return rare().DetachablePozi; }
    void DetachablePozi(const QString& v) { setText(m_rare, &clsOccuRareTexts::DetachablePozi, v); }
    const QString& SubstitutePozi() const { return rare().SubstitutePozi; }
    void SubstitutePozi(const QString& v) { setText(m_rare, &clsOccuRareTexts::SubstitutePozi, v); }
    const QString& SubstitutePrim() const { return rare().SubstitutePrim; }
    void SubstitutePrim(const QString& v) { setText(m_rare, &clsOccuRareTexts::SubstitutePrim, v); }

    // The file's block for writing several of its texts at once, each with AssignText: made
    // when the record holds none, copied when another record holds it too, so a write shows in
    // no other record. Each text ends as its setter leaves it.
    clsOccuFileTexts& FileTextsToWrite() { return writable(m_files); }

    // Whether the two records hold their file's texts in one block.
    bool SharesFileTexts(const clsOccu& other) const { return m_files == other.m_files; }
    // Whether the record holds a block of file texts at all (a new record holds none).
    bool HoldsFileTexts() const { return bool(m_files); }
    // This record's file texts become those of `other`, one block for both.
    void ShareFileTexts(const clsOccu& other) { m_files = other.m_files; }
    // The same, taking the hold of `kept` when it is that block.
    void ShareFileTexts(const clsOccu& other, clsOccuReplaced& kept)
    {
        if (kept.files && kept.files == other.m_files)
            m_files.swap(kept.files);
        else
            m_files = other.m_files;
    }
    // Where the block of `kept` holds, text by text, what the record's own block holds (the
    // same characters, and no text where it holds no text), the record takes the block of
    // `kept` in place of its own, which goes with `kept`. The record reads as it did; a record
    // made again for the file of the one it replaces so holds the block the replaced records
    // of that file hold, which the further records of the file then take over as they are.
    void TakeKeptFileTexts(clsOccuReplaced& kept)
    {
        if (!m_files || !kept.files || m_files == kept.files) return;
        if (!SameFileTexts(*m_files, *kept.files)) return;
        m_files.swap(kept.files);
    }
    // The record gives the texts clsOccuReplaced keeps to `kept`, taking what `kept` held
    // before, which goes with the record.
    void GiveTextsTo(clsOccuReplaced& kept)
    {
        LineOld.swap(kept.LineOld);
        LineNew.swap(kept.LineNew);
        FileName.swap(kept.FileName);
        FullFileName.swap(kept.FullFileName);
        VarCode.swap(kept.VarCode);
        VarNumb.swap(kept.VarNumb);
        m_quantity.swap(kept.quantity);
        m_files.swap(kept.files);
    }

    bool ForWiring() const { return !ObozForWiring.isEmpty(); }
    // The record differs from what was read, in a way the write-back carries to the assembly.
    bool CompToUpdate() const;

    // The stored quantity, else the mass.
    const QString& Quantity() const { return m_quantity.isEmpty() ? Mass() : m_quantity; }
    void Quantity(const QString& newQuantity) { m_quantity = newQuantity; }
    // The same, taking the hold of `kept` where it is that text (TakeText).
    void Quantity(const QString& newQuantity, clsOccuReplaced& kept)
    {
        TakeText(m_quantity, newQuantity, kept.quantity);
    }
    // Dimensions with their unit, normalised when written ("12.50 mm" reads "12.5 мм").
    const QString& Lenght() const { return files().lenght; }
    void Lenght(const QString& v)
    {
        setText(m_files, &clsOccuFileTexts::lenght, NormalizeDimension(v));
    }
    const QString& Width() const { return files().width; }
    void Width(const QString& v)
    {
        setText(m_files, &clsOccuFileTexts::width, NormalizeDimension(v));
    }
    const QString& Height() const { return files().height; }
    void Height(const QString& v)
    {
        setText(m_files, &clsOccuFileTexts::height, NormalizeDimension(v));
    }

    // A 10-character key: the text after the last ":" of LineNew right-aligned, its first
    // characters overwritten by VarNumb.
    static constexpr qsizetype kQualifierWidth = 10;
    QString QualifierForSort() const;
    // The same key written into key[0 .. kQualifierWidth - 1].
    void QualifierForSortInto(QChar* key) const;

    static QString NormalizeDimension(const QString& text);

private:
    const velto::Settings* m_settings = nullptr;
    QString m_sect;
    QString m_quantity;
    // No block: every text of it empty. A record makes its block when it first writes a text.
    QExplicitlySharedDataPointer<clsOccuFileTexts> m_files;
    QExplicitlySharedDataPointer<clsOccuRareTexts> m_rare;

    // What a record without a block reads: no texts.
    static inline const clsOccuFileTexts noFileTexts{};
    static inline const clsOccuRareTexts noRareTexts{};
    static const clsOccuFileTexts& blockOf(const QExplicitlySharedDataPointer<clsOccuFileTexts>& d)
    {
        return d ? *d : noFileTexts;
    }
    static const clsOccuRareTexts& blockOf(const QExplicitlySharedDataPointer<clsOccuRareTexts>& d)
    {
        return d ? *d : noRareTexts;
    }
    const clsOccuFileTexts& files() const { return blockOf(m_files); }
    const clsOccuRareTexts& rare() const { return blockOf(m_rare); }
    // The block to write into: made when there is none, copied when another record holds it too.
    template <typename Block> static Block& writable(QExplicitlySharedDataPointer<Block>& d)
    {
        if (!d)
            d = new Block;
        else
            d.detach();
        return *d;
    }
    // A text that stays what it is (the same characters, and no text stays no text) touches
    // no block: records of one file keep sharing theirs when a reading writes a text again.
    template <typename Block>
    static void setText(QExplicitlySharedDataPointer<Block>& d, QString Block::*field,
                        const QString& v)
    {
        const QString& now = blockOf(d).*field;
        if (now.isNull() && v.isNull()) return;
        if (IsSameText(now, v)) return;
        if (now.isNull() == v.isNull() && now == v) return;
        writable(d).*field = v;
    }
};

// Copies the drawing, designation, stock number, description, material, quantity, mass,
// density, dimension, area and volume fields of one record into another, through their properties.
void OccuFieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                    std::int32_t source);
// The same into a record being made, which takes the holds of `kept` where it can (TakeText).
void OccuFieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                    std::int32_t source, clsOccuReplaced& kept);
