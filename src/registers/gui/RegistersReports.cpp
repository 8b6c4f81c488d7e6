#include "registers/gui/RegistersReports.h"

#include "registers/ReportCodes.h"
#include "registers/WebLogins.h"

void RegisterRegistersReports(ReportCodes &codes)
{
    // Each report of this area is provided here as it is built, for example
    // codes.provide(206, PrintMessageList).
    codes.provide(232, PrintWebLogins);
}
