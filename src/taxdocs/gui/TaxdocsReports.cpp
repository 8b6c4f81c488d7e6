#include "taxdocs/gui/TaxdocsReports.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "payrecords/TaxPeriod.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/Form4111.h"
#include "taxdocs/Form4235.h"
#include "taxdocs/Pnd1kAttachment.h"
#include "taxdocs/Pnd1kCover.h"
#include "taxdocs/SalaryCard.h"
#include "taxdocs/SocialSecurityForm.h"
#include "taxdocs/TaxCertificate.h"
#include "taxdocs/gui/VEmUnt.h"
#include "taxdocs/gui/ClaimReports.h"
#include "taxdocs/gui/PersonnelLetterReports.h"

namespace {

// Each report asks its own questions in the order the officer knows them,
// before anything is drawn; a cancelled chooser or month ends the run
// (ReportCancelled) and a cancelled text box keeps its proposed text.

void AskTaxCertificates(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    const int mode = prompts.choose(QStringLiteral("เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี"),
                                    QStringLiteral("ให้ระบุเป็นปีภาษี"),
                                    QStringLiteral("ให้ระบุเดือนเริ่มต้นและสุดท้าย"), 0);
    // The signer first: a picture chosen in the dialog is the one printed.
    prompts.editSigner();
    PrintTaxCertificates(run, mode, today);
}

void AskImportedTaxCertificates(ReportRun &run, ReportPrompts &prompts)
{
    // Nothing is asked of a list of nobody.
    if (!run.data.TaxTbl.isOpen() || run.data.TaxTbl.isEmpty())
        throw NothingToPrint(NoImportedCertificateText());
    prompts.editSigner();
    const int form =
        prompts.choose(QStringLiteral("เลือกแบบพิมพ์"), QStringLiteral("ใน ภงด.1 ก."), QStringLiteral("ใน ภงด.1 ก.พิเศษ"), 1);
    PrintImportedTaxCertificates(run, form);
}

// "พิมพ์ลงรูปภาพแบบพิมพ์" (0) or "พิมพ์ในแบบพิมพ์สร้างจากโปรแกรม" (1).
int AskPnd1kLayout(ReportPrompts &prompts)
{
    return prompts.choose(QStringLiteral("เลือกแบบที่ใช้พิมพ์"), QStringLiteral("พิมพ์ลงรูปภาพแบบพิมพ์"),
                          QStringLiteral("พิมพ์ในแบบพิมพ์สร้างจากโปรแกรม"), 0);
}

void AskPnd1kCover(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    const int year =
        prompts.chooseYear(QStringLiteral("สำหรับปีภาษี"), QStringLiteral("ใส่ปีภาษีที่ต้องการ"), TaxYear(today));
    PrintPnd1kCover(run, year, AskPnd1kLayout(prompts));
}

void AskPnd1kAttachment(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    prompts.editSigner();
    const int layout = AskPnd1kLayout(prompts);
    QString date;
    if (layout == Pnd1kAttachmentOnPicture && run.reportOption2 == 0)
        date = prompts.textPrompt(QStringLiteral("รายละเอียดการรับรอง"), QStringLiteral("ใส่วัน เดือน ปี ที่จ่าย"),
                                  ThaiDateText(false, today), BoxKind::Date);
    PrintPnd1kAttachment(run, layout, date);
}

// The month, the employer's account and the branch; the account and the
// branch are kept for the next month.
void AskSocialSecurityForm(ReportRun &run, ReportPrompts &prompts, TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    prompts.chooseDay(QStringLiteral("ส่งเงินประกันสังคมเดือน"), 6, day, month, year);
    TConfig &config = run.data.Config();
    SocialSecurityFormAnswers answers;
    answers.month = month;
    answers.year = year;
    // The Social Security Office's numbers, its digits as the form prints
    // them.  A stored one is proposed as the prompt's rule reads it, none when
    // it reads as no number of the rule (kept from before the rule): the
    // officer types it, and a number the prompt refuses is never handed on.
    const CodeRule account = EmployerNumberRule(true);
    answers.account = prompts.textPrompt(QStringLiteral("การส่งข้อมูลประกันสังคม"), QStringLiteral("เลขที่บัญชี"),
                                         ReadStoredCode(CfgSocialCode, account).text, BoxKind::Code, CodeBoxRule(account));
    const CodeRule branch = SocialSecurityBranchRule(true);
    answers.branch = prompts.textPrompt(
        QStringLiteral("เพิ่มเติม"), QStringLiteral("สาขาที่"),
        ReadStoredCode(config.ReadString(QStringLiteral("SOCIAL"), QStringLiteral("BRANCH"), QString()), branch).text,
        BoxKind::Code, CodeBoxRule(branch));
    StoreEmployerNumber(config, answers.account);
    config.WriteString(QStringLiteral("SOCIAL"), QStringLiteral("BRANCH"), answers.branch);
    PrintSocialSecurityForm(run, answers);
}

// The pay date, today's date unless the officer writes another.
void AskForm4235(ReportRun &run, ReportPrompts &prompts, TDateTime today, const ContractorDetails &details)
{
    const QString payDate =
        prompts.textPrompt(QStringLiteral("ระบุวันที่จ่าย"), QStringLiteral("ใส่วันที่ที่จ่าย"), ThaiDateText(false, today),
                           BoxKind::Date);
    PrintForm4235(run, details, payDate);
}

// The order of the entries.
void AskForm4111(ReportRun &run, ReportPrompts &prompts)
{
    const int order = prompts.choose(QStringLiteral("เลือกรูปแบบการพิมพ์"), QStringLiteral("เรียงตามเลขประจำตัวประชาชน"),
                                     QStringLiteral("เรียงตามลำดับที่สร้างรายการ"), -1);
    PrintForm4111(run, order == 0 ? Form4111Order::ByCitizenId : Form4111Order::AsCreated);
}

} // namespace

void RegisterTaxdocsReports(ReportCodes &codes, ReportPrompts &prompts, std::function<TDateTime()> today,
                            std::function<ContractorDetails()> contractor)
{
    if (!contractor)
        contractor = [] { return VEmFrm ? VEmFrm->Details() : ContractorDetails{}; };
    codes.provide(6, [&prompts, today](ReportRun &run) {
        if (run.answers.form == 0)
            AskTaxCertificates(run, prompts, today());
        else if (run.answers.part == 0)
            AskPnd1kCover(run, prompts, today());
        else
            AskPnd1kAttachment(run, prompts, today());
    });
    codes.provide(217, [&prompts](ReportRun &run) { AskImportedTaxCertificates(run, prompts); });
    codes.provide(14, [&prompts, today](ReportRun &run) { AskSocialSecurityForm(run, prompts, today()); });
    codes.provide(231, [&prompts, today, contractor](ReportRun &run) {
        AskForm4235(run, prompts, today(), contractor());
    });
    codes.provide(204, [&prompts](ReportRun &run) { AskForm4111(run, prompts); });
    codes.provide(205, PrintSalaryCard);
    RegisterClaimReports(codes, today);
    RegisterPersonnelLetters(codes);
}

void RegisterTaxdocsReports(ReportCodes &codes)
{
    RegisterTaxdocsReports(codes, *PrnFrm);
}
