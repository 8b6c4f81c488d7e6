#include "registers/gui/RegistersReports.h"

#include "registers/MonthlyRegisterReports.h"
#include "registers/ReportCodes.h"
#include "registers/WebLogins.h"
#include "registers/gui/CustomRegisterReport.h"

void RegisterRegistersReports(ReportCodes &codes)
{
    codes.provide(0, PayRegisterReport);
    codes.provide(206, MessageListReport);
    codes.provide(232, PrintWebLogins);
    RegisterCustomRegister(codes);
}
