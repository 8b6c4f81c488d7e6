#pragma once

#include <QString>

class TConfig;

// The program's own version, which System/"File Version" records in a database.
QString ProgramVersion();

// Reads the settings the whole program uses into their globals (Globals.h),
// each with its default when the settings table has no row for it or a money
// or integer setting holds a text that is no number, or the social-security wage
// ceiling or least contribution is stored empty (the store notes those,
// TConfig::UnreadSettings), and records
// the program version as System/"File Version" when that is empty.  Runs at every
// open of a database, so a restored or yearly database brings its own settings.
void LoadSettings(TConfig &config);

// Puts every settings global back to its default, as before the first load.
void ResetSettingsToDefaults();
