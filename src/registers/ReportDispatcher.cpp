#include "registers/ReportDispatcher.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/reading/DayPrompt.h"
#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "registers/FormPictures.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <stdexcept>

int ReportOption = 0;
int ReportOption2 = 0;

namespace {

// A run leaves ReportOption at 0 however it ends, so that a code which does
// not ask for it never reads what an earlier run left behind.
struct ReportOptionReset
{
    ~ReportOptionReset() { ReportOption = 0; }
};

// The questions of one run, asked in the order of its entry's steps.
class RunQuestions
{
public:
    RunQuestions(ReportDispatcher &dispatcher, ReportPrompts &prompts, const ReportCodeEntry &entry,
                 const PrintWindowChoice &choice, const QString &appDir)
        : d(dispatcher), prompts(prompts), entry(entry), choice(choice), appDir(appDir)
    {
    }

    // A question the officer stops the run at ends it (ReportCancelled).
    void ask(ReportStep step);

    ReportAnswers answers;
    QStringList items;

private:
    void payDate();
    void month();
    void taxForms();
    void fetchFormPictures();

    ReportDispatcher &d;
    ReportPrompts &prompts;
    const ReportCodeEntry &entry;
    const PrintWindowChoice &choice;
    QString appDir;
};

void RunQuestions::ask(ReportStep step)
{
    switch (step) {
    case ReportStep::Confirm:
        EndRunUnless(prompts.confirm(QStringLiteral("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?")));
        return;
    case ReportStep::ConfirmPasswords:
        EndRunUnless(prompts.confirm(QStringLiteral("รายงานนี้พิมพ์รหัสผ่านของทุกคน ยืนยันจะพิมพ์ใช่หรือไม่ ?")));
        return;
    case ReportStep::Layout:
        answers.layout = prompts.choose(QStringLiteral("เลือกรูปแบบรายงาน"), QStringLiteral("แบบเต็ม 3 แผ่น"),
                                        QStringLiteral("แบบเต็มแผ่นเดียว"), -1);
        return;
    case ReportStep::Signer:
        ReportOption = prompts.choose(QStringLiteral("การลงนามรับรองสลิีป"), QStringLiteral("พิมพ์ลงนามรับรองด้วย"),
                                      QStringLiteral("ไม่ต้องพิมพ์ลงนามรับรอง"), ReportOption);
        // The slips print whether or not the signer's settings were saved.
        if (ReportOption == 0)
            prompts.editSigner();
        return;
    case ReportStep::Voucher:
        // A cancelled number prints without one.
        d.VoucherNumber =
            prompts.textPrompt(QStringLiteral("บัญชีสรุปรับ-จ่าย"), QStringLiteral("เบิกตามฎีกา เลขที่"), QString(),
                               BoxKind::Text);
        return;
    case ReportStep::Letter:
        answers.letter = prompts.choose(QStringLiteral("เลือกพิมพ์หนังสือโอนเงิน"), QStringLiteral("แบบของกรมบัญชีกลาง"),
                                        QStringLiteral("แบบของธนาคารกรุงไทย จก."), -1);
        return;
    case ReportStep::PayDate:
        payDate();
        return;
    case ReportStep::Tax:
        answers.tax = prompts.choose(QStringLiteral("เลือกข้อมูลภาษี"), QStringLiteral("ทั้งปี 12 เดือน"),
                                     QStringLiteral("เดือนปัจจุบันเดือนเดียว"), -1);
        return;
    case ReportStep::TaxForms:
        taxForms();
        return;
    case ReportStep::Dialog:
        EndRunUnless(prompts.runDialog(entry.dialogName, entry.dialog, items));
        return;
    case ReportStep::Month:
        month();
        return;
    case ReportStep::SubUnitPaging:
        // The print window's own reports ask only when the scope reaches over
        // several sub-units; reports of other windows always ask.
        if (entry.code < 200 && !ScopeSpansSubUnits(choice.scope))
            return;
        ReportOption = prompts.choose(QStringLiteral("เลือกวิธีพิมพ์"), QStringLiteral("ขึ้นหน้าใหม่เมื่อเปลี่ยนหน่วยย่อย"),
                                      QStringLiteral("ต่อเนื่องในหน้าเดียวกัน"), ReportOption);
        return;
    }
}

void RunQuestions::payDate()
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(d.Today(), year, month, day);
    prompts.chooseDay(QStringLiteral("กำหนดวันที่จ่าย"), DayPromptDay | DayPromptMonth | DayPromptYear, day, month,
                      year);
    d.ReportDate = EncodeDateBE(year, month, day);
}

void RunQuestions::month()
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(d.Today(), year, month, day);
    const int today = day;
    prompts.chooseDay(QStringLiteral("เลือกเดือน"), DayPromptMonth | DayPromptYear, day, month, year);
    d.ReportDate = MonthPromptDate(year, month, today);
}

void RunQuestions::taxForms()
{
    ReportOption = 1;
    answers.part = 0;
    answers.form = prompts.choose(QStringLiteral("เลือกแบบพิมพ์"), QStringLiteral("หนังสือรับรองภาษีหัก ณ ที่จ่าย"),
                                  QStringLiteral("หนังสือ ภงด.1ก./ภงด.1ก. พิเศษ"), -1);
    if (answers.form == 0) {
        ReportOption = prompts.choose(QStringLiteral("การรับรองเงินสะสม"), QStringLiteral("รับรองเงินสะสมด้วย"),
                                      QStringLiteral("ไม่รับรองเงินสะสม"), ReportOption);
        ReportOption2 = prompts.choose(QStringLiteral("เลือกแบบพิมพ์"), QStringLiteral("ในแบบ ภงด.1 ก."),
                                       QStringLiteral("ในแบบ ภงด.1 ก.พิเศษ"), ReportOption2);
    } else {
        answers.part = prompts.choose(QStringLiteral("พิมพ์ ภงด.1ก./ภงด.1ก.พิเศษ"),
                                      QStringLiteral("งบหน้า ภงด.1ก./ภงด.1ก.พิเศษ"),
                                      QStringLiteral("ใบแนบ ภงด.1ก./ภงด.1ก.พิเศษ"), 0);
        ReportOption2 = prompts.choose(QStringLiteral("เลือกแบบพิมพ์"), QStringLiteral("พิมพ์ลงในแบบ ภงด.1 ก."),
                                       QStringLiteral("พิมพ์ลงในแบบ ภงด.1 ก.พิเศษ"), ReportOption2);
    }
    fetchFormPictures();
}

void RunQuestions::fetchFormPictures()
{
    if (FormPicturesPresent(appDir))
        return;
    EndRunUnless(prompts.confirm(QStringLiteral(
        "เนื่องจากมีการปรับปรุงแบบพิมพ์ ภงด.1ก. และ ภงด.1ก.พิเศษ ใหม่จำเป็นต้องดาวโหลดแบบพิมพ์ดังกล่าว "
        "ดังนั้นเครื่องคอมพิวเตอร์ควรมีการเชื่อมต่ออินเทอร์เน็ตอยู่ก่อนแล้ว ต้องการดำเนินการต่อหรือไม่ ?")));
    for (const QString &name : FormPictureNames()) {
        const QString path = QDir(appDir).filePath(name);
        if (QFile::exists(path))
            continue;
        bool fetched = prompts.download(name, path);
        // A page the site sent in place of the picture would otherwise count
        // as present from now on and print as a blank form.
        if (fetched && !IsJpegPicture(path)) {
            QFile::remove(path);
            fetched = false;
        }
        if (!fetched) {
            // The certificates and the drawn forms need no picture, and the
            // picture layouts print their values on a blank page: an office
            // whose download site has no pictures still prints its documents.
            prompts.showError(QStringLiteral("ไม่สามารถดาวโหลดไฟล์แบบพิมพ์ได้ "
                                             "โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ตแล้วกลับมาใช้งานระบบใหม่"));
            return;
        }
    }
}

TDatFrm &dataModule(TDatFrm *data)
{
    if (data)
        return *data;
    if (!DatFrm)
        throw std::logic_error("report dispatcher without a data module");
    return *DatFrm;
}

} // namespace

ReportDispatcher::ReportDispatcher(ReportCodes &codes, ReportPrompts &prompts)
    : m_codes(codes)
    , m_prompts(prompts)
{
}

void ReportDispatcher::PrintReport(int code, const PrintWindowChoice &choice)
{
    if (code == -1) {
        m_prompts.showError(QStringLiteral("ยังไม่ได้เลือกรายการที่ต้องการพิมพ์"));
        return;
    }
    const ReportOptionReset reset;
    const ReportCodeEntry *entry = m_codes.find(code);
    if (!entry || !entry->routine)
        return;
    try {
        run(*entry, choice);
    } catch (const ReportCancelled &) {
        // Stopped at a question: whatever document was begun holds nothing
        // and goes with its print control, unshown and unprinted.
    } catch (const NothingToPrint &nothing) {
        m_prompts.showError(nothing.reason());
    }
}

void ReportDispatcher::run(const ReportCodeEntry &entry, const PrintWindowChoice &choice)
{
    const int code = entry.code;
    TDatFrm &data = dataModule(Data);

    // The report's own refusal comes before any question, so that no answer
    // is given for a run that cannot print.
    if (entry.check)
        if (const QString refusal = entry.check(data, choice.scope); !refusal.isEmpty()) {
            m_prompts.showError(refusal);
            return;
        }

    RunQuestions questions(*this, m_prompts, entry, choice, data.AppDir());
    for (const ReportStep step : entry.steps)
        questions.ask(step);

    const auto printer = std::make_unique<TPrintControl>(Owner);
    printer->SetAutoPaging(false);
    printer->SetShowProgress(true);
    printer->SetTitle(ReportJobTitle());
    printer->SetPrintMode(choice.preview ? tdPreview : tdPrinter);
    // Only remembered: the report goes on the printer's own paper.
    data.Config().WriteString(QStringLiteral("Printer"), QStringLiteral("Paper"), choice.paperName);
    printer->SetOrientation(entry.landscape(questions.answers) ? poLandscape : poPortrait);
    printer->SetPageNumber(entry.pageNumbers);
    printer->SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    printer->SetPageNumberFormat(entry.pageCaption(questions.answers), 1, 0.5f, CfgPrintFont, 14, 0,
                                 QColor(192, 192, 192));
    // Straight to a printer that is not there: say so before the report is drawn for nothing.
    if (printer->PrintMode() == tdPrinter && !printer->CheckPrinter())
        return;
    if (code < 200)
        ApplyReportFilter(data.SalTbl, choice.scope);

    printer->BeginDoc();
    // A font set before the document begins does not reach its pages.
    printer->SetFont(CfgPrintFont, 16, 0, Qt::black);
    ReportRun run{.code = code,
                  .printer = *printer,
                  .data = data,
                  .answers = questions.answers,
                  .reportOption = ReportOption,
                  .reportOption2 = ReportOption2,
                  .reportDate = ReportDate,
                  .voucherNumber = VoucherNumber,
                  .items = questions.items,
                  .scope = choice.scope,
                  .messageList = code == 206 ? MessageListSource : nullptr};
    // A routine's own questions come before it draws; a cancelled one, or
    // nobody to list, leaves the page unended, so that neither the preview
    // nor the printer ever gets a page holding only its number.
    entry.routine(run);
    if (run.nothingToPrint)
        return;
    printer->EndDoc();
}

void ReportDispatcher::PrintByCode(int code, const PrintWindowChoice &choice)
{
    PrintReport(code + 200, choice);
}

TDateTime MonthPromptDate(std::uint16_t year, std::uint16_t month, int day)
{
    if (month >= 1 && month <= 12) {
        const int christian = year > 2450 ? year - 543 : year;
        const QDate first(christian, month, 1);
        if (first.isValid())
            day = std::clamp(day, 1, first.daysInMonth());
    }
    return EncodeDateBE(year, month, static_cast<std::uint16_t>(day));
}

QString ReportJobTitle()
{
    return QStringLiteral("Paymora");
}
