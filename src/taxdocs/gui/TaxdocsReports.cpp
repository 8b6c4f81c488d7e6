#include "taxdocs/gui/TaxdocsReports.h"

#include "payrecords/TaxPeriod.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/Pnd1kAttachment.h"
#include "taxdocs/Pnd1kCover.h"
#include "taxdocs/TaxCertificate.h"
#include "taxdocs/gui/ClaimReports.h"

namespace {

// Each report asks its own questions in the order the officer knows them; a
// cancelled chooser prints nothing.

void AskTaxCertificates(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    int mode = 0;
    if (!prompts.selectOption(QStringLiteral("เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี"), QStringLiteral("ให้ระบุเป็นปีภาษี"),
                              QStringLiteral("ให้ระบุเดือนเริ่มต้นและสุดท้าย"), mode))
        return;
    // The signer first: a picture chosen in the dialog is the one printed.
    prompts.editSigner();
    PrintTaxCertificates(run, mode, today);
}

void AskImportedTaxCertificates(ReportRun &run, ReportPrompts &prompts)
{
    prompts.editSigner();
    int form = 1;
    if (!prompts.selectOption(QStringLiteral("เลือกแบบพิมพ์"), QStringLiteral("ใน ภงด.1 ก."),
                              QStringLiteral("ใน ภงด.1 ก.พิเศษ"), form))
        return;
    PrintImportedTaxCertificates(run, form);
}

// "พิมพ์ลงรูปภาพแบบพิมพ์" (0) or "พิมพ์ในแบบพิมพ์สร้างจากโปรแกรม" (1); false on cancel.
bool AskPnd1kLayout(ReportPrompts &prompts, int &layout)
{
    layout = 0;
    return prompts.selectOption(QStringLiteral("เลือกแบบที่ใช้พิมพ์"), QStringLiteral("พิมพ์ลงรูปภาพแบบพิมพ์"),
                                QStringLiteral("พิมพ์ในแบบพิมพ์สร้างจากโปรแกรม"), layout);
}

void AskPnd1kCover(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    const QString year = prompts.textPrompt(QStringLiteral("สำหรับปีภาษี"), QStringLiteral("ใส่ปีภาษีที่ต้องการ"),
                                            QString::number(TaxYear(today)));
    int layout = 0;
    if (!AskPnd1kLayout(prompts, layout))
        return;
    PrintPnd1kCover(run, year, layout);
}

void AskPnd1kAttachment(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    prompts.editSigner();
    int layout = 0;
    if (!AskPnd1kLayout(prompts, layout))
        return;
    QString date;
    if (layout == Pnd1kAttachmentOnPicture && run.reportOption2 == 0)
        date = prompts.textPrompt(QStringLiteral("รายละเอียดการรับรอง"), QStringLiteral("ใส่วัน เดือน ปี ที่จ่าย"),
                                  ThaiDateText(false, today));
    PrintPnd1kAttachment(run, layout, date);
}

} // namespace

void RegisterTaxdocsReports(ReportCodes &codes, ReportPrompts &prompts, std::function<TDateTime()> today)
{
    codes.provide(6, [&prompts, today](ReportRun &run) {
        if (run.answers.form == 0)
            AskTaxCertificates(run, prompts, today());
        else if (run.answers.part == 0)
            AskPnd1kCover(run, prompts, today());
        else
            AskPnd1kAttachment(run, prompts, today());
    });
    codes.provide(217, [&prompts](ReportRun &run) { AskImportedTaxCertificates(run, prompts); });
    RegisterClaimReports(codes, today);
}

void RegisterTaxdocsReports(ReportCodes &codes)
{
    RegisterTaxdocsReports(codes, *PrnFrm);
}
