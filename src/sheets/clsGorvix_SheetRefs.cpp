#include "sheets/clsGorvix.h"

void clsGorvix::FormingSPB_AddPageNumber(QString& sRefText, long k, long tfpn,
                                         long nFirstPageNumber)
{
    sRefText += QStringLiteral(" - см. лист ") + QString::number(tfpn + nFirstPageNumber - 1);
    if (k - tfpn == 1)
        sRefText += QStringLiteral(", ") + QString::number(k + nFirstPageNumber - 1);
    else if (k - tfpn > 1)
        sRefText += QStringLiteral("...") + QString::number(k + nFirstPageNumber - 1);
}

long clsGorvix::PageOfRow(long row, long first, long next)
{
    if (row <= first) return 1;
    return 1 + (row - first + next - 1) / next;
}
