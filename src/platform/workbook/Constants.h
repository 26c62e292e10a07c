#pragma once

// The spreadsheet application's own numbers for its enumerations. Callers pass and compare
// these values exactly as the application's automation interface defines them.
namespace wb::xl {

constexpr int None = -4142;      // line style, fill pattern, colour index "none"
constexpr int Automatic = -4105; // automatic colour index, automatic calculation

// Border line styles and weights
constexpr int Continuous = 1;
constexpr int Dash = -4115;
constexpr int DashDot = 4;
constexpr int DashDotDot = 5;
constexpr int Dot = -4118;
constexpr int Double = -4119;
constexpr int SlantDashDot = 13;
constexpr int Hairline = 1;
constexpr int Thin = 2;
constexpr int Medium = -4138;
constexpr int Thick = 4;

// Border indexes
constexpr int DiagonalDown = 5;
constexpr int DiagonalUp = 6;
constexpr int EdgeLeft = 7;
constexpr int EdgeTop = 8;
constexpr int EdgeBottom = 9;
constexpr int EdgeRight = 10;
constexpr int InsideVertical = 11;
constexpr int InsideHorizontal = 12;

// Alignment
constexpr int General = 1;
constexpr int Left = -4131;
constexpr int Center = -4108;
constexpr int Right = -4152;
constexpr int Top = -4160;
constexpr int Bottom = -4107;
constexpr int Justify = -4130;
constexpr int Distributed = -4117;
constexpr int Fill = 5;
constexpr int CenterAcrossSelection = 7;
constexpr int Upward = -4171;   // text orientation 90
constexpr int Downward = -4170; // text orientation -90
constexpr int Horizontal = -4128;

// Font underline
constexpr int UnderlineSingle = 2;
constexpr int UnderlineDouble = -4119;

// Fill pattern
constexpr int Solid = 1;

// Theme colours
constexpr int ThemeColorDark1 = 1;
constexpr int ThemeColorLight1 = 2;
constexpr int ThemeColorDark2 = 3;
constexpr int ThemeColorLight2 = 4;

// Page setup
constexpr int Portrait = 1;
constexpr int Landscape = 2;
constexpr int PaperA3 = 8;
constexpr int PaperA4 = 9;

// Window view
constexpr int NormalView = 1;
constexpr int PageBreakPreview = 2;
constexpr int PageLayoutView = 3;

// Calculation
constexpr int CalculationAutomatic = -4105;
constexpr int CalculationManual = -4135;
constexpr int CalculationSemiautomatic = 2;

// Find
constexpr int Values = -4163;
constexpr int Formulas = -4123;
constexpr int Whole = 1;
constexpr int Part = 2;
constexpr int ByRows = 1;
constexpr int ByColumns = 2;
constexpr int Next = 1;
constexpr int Previous = 2;

// Insert and delete
constexpr int ShiftDown = -4121;
constexpr int ShiftUp = -4162;
constexpr int ShiftToRight = -4161;
constexpr int ShiftToLeft = -4159;

// Sort
constexpr int Ascending = 1;
constexpr int Descending = 2;
constexpr int Guess = 0;       // header row: the application guesses
constexpr int Yes = 1;         // header row: the first row is a header
constexpr int No = 2;          // header row: none
constexpr int TopToBottom = 1; // sort orientation: rows
constexpr int LeftToRight = 2; // sort orientation: columns

// Special cells
constexpr int LastCell = 11;

} // namespace wb::xl
