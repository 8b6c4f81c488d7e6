#include "foundation/Globals.h"

// The settings globals are defined beside LoadSettings (StartupSettings.cpp), which
// gives them their defaults.

QString CfgPrintFont = QStringLiteral("AngsanaUPC");

int NextItemNum = 1;
int RelocateMode = 2;

QString ScopeDCode;
QString ScopeSCode;
QString ScopeLCode;
