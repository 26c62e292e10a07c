/*
 * Both methods accept their arguments and return without touching a sheet.
 */
#include "sheets/clsGorvix.h"

void clsGorvix::VP_Summing(Sheet /*oWorksheet*/) {}

void clsGorvix::SheetRefsUpdate(long /*nFirstPageNumber*/) {}
