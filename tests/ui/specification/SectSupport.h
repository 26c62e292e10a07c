#pragma once

// What the sections dialog's tests share: the window's records its grid is built from, kinds
// rows, the dialog opened on a section as the window's Sections menu opens it.

#include "SpecWorld.h"

#include "cad/clsOccu.h"
#include "core/SpecArrays.h"
#include "support/QtText.h"
#include "ui/specification/frmSect.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

namespace sect_test {

// The assembly's own record and one part: the window's grid rows are built from them.
inline void AddGridRecords()
{
    auto top = std::make_shared<clsOccu>();
    top->Sect(u("1"));
    velto::ctx().OccuArray.push_back(top);
    auto part = std::make_shared<clsOccu>();
    part->Sect(u("3"));
    part->LineNew = u("Вал");
    part->Pieces = u("1");
    part->FullFileName = u("/proj/Вал.ipt");
    velto::ctx().OccuArray.push_back(part);
}

// A row of the document kinds: code, name, group, order number, format; the weight code is
// the group, a comma and the order number.
inline QStringList Kind(const char* code, const char* name, const char* group, const char* numb,
                        const char* format = "A4")
{
    QStringList k(velto::Doku::Count);
    k[velto::Doku::TdocId] = u(numb);
    k[velto::Doku::DocCode] = u(code);
    k[velto::Doku::NaimLine] = u(name);
    k[velto::Doku::NaimCrLf] = u(name);
    k[velto::Doku::Format] = u(format);
    k[velto::Doku::Group] = u(group);
    k[velto::Doku::Numb] = u(numb);
    k[velto::Doku::Weight] = u(group) + u(",") + u(numb);
    return k;
}

// The dialog loaded on a section.
inline frmSect& OpenDialog(const QString& section)
{
    velto::ctx().SectionToOpen = section;
    auto* dialog = new frmSect;
    dialog->Load();
    return *dialog;
}

} // namespace sect_test
