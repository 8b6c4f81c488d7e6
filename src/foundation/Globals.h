#pragma once

#include <QString>

// Settings the whole program reads, filled from the settings table each time a
// database is opened.  Until then they hold the settings' defaults.

// System/"Print Font": the font face of printed reports.
extern QString CfgPrintFont;
