#pragma once

#include "core/Forms.h"

// The title-block editor ("Основная надпись").
class frmTitle1 : public velto::Form {
    Q_OBJECT
public:
    frmTitle1();

    // The project name and project folder of the specification the editor is opened from,
    // handed over before it is shown.
    void PROJ(const QString& newPj) { mPj = newPj; }
    void dirProj(const QString& newDirPj) { mDirPj = newDirPj; }
    const QString& pj() const { return mPj; }
    const QString& projDir() const { return mDirPj; }

protected:
    void Form_Load() override;

private:
    QString mPj;
    QString mDirPj;
};
