#include "dataexchange/gui/DataExchangeReports.h"

#include "dataexchange/InquiryList.h"
#include "dataexchange/PensionCheckReport.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Dataset.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/gui/PrnUnt.h"

void RegisterDataExchangeReports(ReportCodes &codes, ReportPrompts &prompts)
{
    codes.provide(228, [&prompts](ReportRun &run) {
        // The check opens its rows before it prints them; without a check run
        // there is no list to print, and no field of it to read.
        if (!run.data.ChkTbl.isOpen())
            throw NothingToPrint(InquiryListMissingText());
        const int option = prompts.choose(QStringLiteral("กำหนดเงื่อนไขเพิ่มเติม"), QStringLiteral("เลือกพิมพ์ทั้งหมด"),
                                          QStringLiteral("เลือกพิมพ์เฉพาะผู้ที่มียอดไม่ตรงกัน"), 0);
        PrintPensionImportCheck(run, option);
    });
    codes.provide(230, [](ReportRun &run) {
        if (!CurrentInquiryList.rows || !CurrentInquiryList.rows->isOpen())
            throw NothingToPrint(InquiryListMissingText());
        PrintInquiryList(run);
    });
}

void RegisterDataExchangeReports(ReportCodes &codes)
{
    RegisterDataExchangeReports(codes, *PrnFrm);
}
