#pragma once

#include <QString>

namespace velto {

// The entry procedure: creates the program-wide objects, maintains the add-in manifest
// ("-MakeAddIn", "-UnMakeAddIn") or runs the start-up, attaches to the running CAD application
// ("-i"), starts the first command switch present and loads the end watchdog. The program then
// lives as long as windows are loaded (LoadedForms). The result is the exit code for a run that
// ends here: 0, or 1 when the start-up refused, no CAD application runs or the manifest could
// not be installed or removed.
int Main(const QString& commandLine, const QString& programFolder);

// The start-up: single instance, identity, an empty command line, the workstation installers,
// the record, database and helper objects, the settings, one database check, the
// administrator list. True when the command may start.
bool PrimarySub();

// A switch is present when its text occurs anywhere in the command line, in any letter case.
bool HasSwitch(const QString& commandLine, const QString& switchText);
// The first command switch present, in the order "-sp", "-tt", "-ti", "-fr", "-pdf", "-ren",
// "-ss", "-ft", "-cg", "-mv"; empty text when none is.
QString CommandSwitch(const QString& commandLine);
// Whether a run of that command line may open a window: not a run without a command line, nor
// one that installs or removes the add-in manifest (it does nothing else). A run that opens
// none needs no screen; its messages, if any, are written to stderr.
bool RunOpensWindows(const QString& commandLine);

// "-MakeAddIn": the manifest into the all-users add-in folder (then none left in the user's
// own), or, when that write fails, into the user's own. True when it was written somewhere.
bool InstallAddInManifest();
// "-UnMakeAddIn": the manifest removed from both folders; true when neither still holds one.
bool RemoveAddInManifests();

// Qt's own texts (its file dialogs, standard buttons, the context menus of text boxes) in
// Russian, as every other text the user sees: the toolkit's translation, from Qt's folder of
// translations or from `folder`, for the application's life. False, with nothing changed and
// Qt's texts in English, where there is none.
bool InstallToolkitTexts();
bool InstallToolkitTexts(const QString& folder);

// Registers the factories of the program's windows by name.
void RegisterProgramForms();

// Model replacement of the selected drawing view ("-mv"). False when the entry procedure must
// end without the watchdog (no single view selected, no model path, the question cancelled).
bool ModelReplacementForSelectedView();
// The designation of a drawing's file name: up to its first blank when that stands second or
// later, else up to its first ".".
QString DrawingDesignation(const QString& drawingFileName);
// The first file of the folder, in name order, whose name is the designation (taken
// literally), any run of characters and the model extension; empty text when none is.
QString FindModelByDesignation(const QString& folder, const QString& designation,
                               const QString& extension);

} // namespace velto
