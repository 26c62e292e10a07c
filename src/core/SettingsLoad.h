#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velto {

struct Settings;

// Loads every start-up setting from the per-user store of the program named exeName into the
// settings, applying each key's default and read rule and the site profile (the marker file
// "tevra.txt" in the program folder), and fills the standard prefixes from the "Standards"
// read (LoadStandardPrefixes). A stored value that fails its check falls back for its key
// alone; when a value could not be converted at all, one plain box
// "GetSettingReg: <description>" says so after the load, which always reads every key.
void GetSettingReg(Settings& settings, const QString& exeName, const QString& programFolder,
                   QStringList& standardPrefixes, QStringList& selectedStandardPrefixes);

// The "Standards" text the program works with: an empty text, one whose first entry is empty,
// or one that names none of the built-in prefixes, becomes "GOST,ГОСТ".
QString EffectiveStandards(const QString& stored);

// A key that a single window reads and writes itself (not loaded at start-up).
struct WindowSettingKey {
    QString window;      // the owning window
    QString key;         // a key ending in "#" is numbered: the word followed by a number
    QString defaultText; // the default the window passes; empty where the window computes it
    bool writtenOnly;    // the window writes the start-up key but does not read it itself
};

// The keys owned by single windows, by window.
const std::vector<WindowSettingKey>& WindowSettingKeys();

} // namespace velto
