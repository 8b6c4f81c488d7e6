#include "foundation/Globals.h"

QString CfgPrintFont = QStringLiteral("AngsanaUPC");
