#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Reference designators of electrical components (R1, VD12, 2C3, R5*): their parts, sort keys,
// sorting, and lists in the comma form (R1,R2,R3) and the range form (R1...R3). The program
// keeps one, made on first use (TheRefDes).
class clsRefDes {
public:
    void RefDes(const QString& newRefDes) { m_refDes = newRefDes; }
    bool IsRefDes(const QString& sRefDes) const;
    QString RefDesForSort(const QString& sRefDes) const;
    QString Char(const QString& sRefDes) const;
    void RefDesTypeNumber(const QString& sRefDes, QString& sRefDesType,
                          QString& sRefDesNumber) const;
    QString NumLeft(const QString& sRefDes) const;
    QString NumRight(const QString& sRefDes) const;
    // Sorted and compressed into ranges; the input unchanged on an error (after its message).
    QString CommaToP3(const QString& sStringRefDes) const;
    // Ranges expanded (R5...R3 gives R3,R4,R5); the input unchanged on an error.
    QString P3ToComma(const QString& sStringRefDes) const;
    QString RefDesAsterics(const QString& sRefDes) const;
    // Sorts elements l to h in place by the numeric sort key.
    void SortByRefDes(QStringList& arrRefDes, std::int32_t l, std::int32_t h) const;
    // The list packed into lines for the note column: one range or up to two designators a line.
    QStringList RefDesByRows(const QString& sStrRefDes, bool bSpaceAfterComma) const;

private:
    QString RefDesWithoutAsterics(const QString& sRefDes) const;
    QString m_refDes;
};

// The program's one instance, made on first use in the context.
clsRefDes& TheRefDes();
