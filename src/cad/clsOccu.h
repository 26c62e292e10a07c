#pragma once

#include <QString>
#include <cstdint>

namespace velto {
struct Settings;
}

// One entry of the assembly's specification: a component, a leader-note item, a substitute,
// a blank or a virtual component; the element type of the component array OccuArray.
// The fields are public; the properties that apply a rule (Sect, RefDesChar,
// QualifierForSort) are member functions.
class clsOccu {
public:
    clsOccu() = default; // a record that applies no site profile
    // A record whose section follows the site profile of the settings, which outlive it.
    explicit clsOccu(const velto::Settings& settings) : m_settings(&settings) {}

    QString RefDes;              // current reference designator ("R1", "VD12")
    std::int32_t OccuNumber = 0; // sequence number of the record in the assembly
    QString LineNew;             // the designation-and-name line as edited
    QString FullFileName;        // full path of the component document
    QString VarNumb;             // execution number ("" for the base execution)

    // The section code: "0".."7", or "9" when not determined. Under the site profile a
    // stored "4" or "5" reads "9" unless the file lies in one of the two library folders.
    QString Sect() const;
    void Sect(const QString& newSect) { m_sect = newSect; }

    // The letters of the reference designator ("R", "VD"); "" without one.
    QString RefDesChar() const;

    // A 10-character key: the text after the last ":" of LineNew right-aligned, its first
    // characters overwritten by VarNumb.
    QString QualifierForSort() const;

private:
    const velto::Settings* m_settings = nullptr;
    QString m_sect;
};
