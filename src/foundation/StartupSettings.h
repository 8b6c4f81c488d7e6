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

// The settings more than one window writes, each stored together with the
// global it was loaded into: what one window stores is then what every other
// window proposes and what the office settings window saves, never the value
// loaded at the start written back over it.
// System/"Social Code" and CfgSocialCode (the social-security window, the
// social-security form's prompt, the office settings).
void StoreEmployerNumber(TConfig &config, const QString &account);
// System/"Company" and CfgCompany (the social-security window, the office settings).
void StoreCompany(TConfig &config, const QString &company);
