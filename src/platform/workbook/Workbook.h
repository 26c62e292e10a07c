#pragma once

// The spreadsheet application as the program drives it: an application with its workbooks,
// worksheets and ranges, kept in memory and saved to .xlsx files (Xlsx.h).
#include "platform/workbook/Application.h"
#include "platform/workbook/Area.h"
#include "platform/workbook/Constants.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Range.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/SheetParts.h"
#include "platform/workbook/Style.h"
#include "platform/workbook/Value.h"
#include "platform/workbook/Worksheet.h"
