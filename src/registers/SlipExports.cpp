#include "registers/SlipExports.h"

#include "foundation/DatUnt.h"
#include "foundation/reading/DayPrompt.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/db/Dataset.h"
#include "payrecords/TaxPeriod.h"
#include "registers/AgencyFile.h"
#include "registers/ExcelSlips.h"
#include "registers/ReportPrompts.h"
#include "registers/RunProgress.h"
#include "registers/WebFiles.h"

namespace {

const QString Done = QStringLiteral("บันทึกข้อมูลเสร็จแล้ว");

bool choose(ReportPrompts &prompts, const char *caption, const char *option1, const char *option2, int &answer)
{
    return prompts.selectOption(QString::fromUtf8(caption), QString::fromUtf8(option1), QString::fromUtf8(option2),
                                answer);
}

// The persons left out for what the run could not tell before it wrote: a
// line the file could not hold.  Those whose codes did not read were named
// before anything was asked.
void listLeftOut(const ExportWindows &windows, const WebFileLines &lines)
{
    std::vector<LeftOutLine> notNamed;
    for (const LeftOutLine &line : lines.leftOut)
        if (!line.unreadCode)
            notNamed.push_back(line);
    if (!notNamed.empty() && windows.messageList)
        windows.messageList(LeftOutMessageList(notNamed));
}

// Every person whose stored code a web file carries does not read, listed at
// once before the file asks anything; each is left out of the file.
void listUnreadCodes(const ExportWindows &windows, db::Dataset &persons, const std::vector<StoredCodeColumn> &columns,
                     const std::function<bool()> &carries = {})
{
    StoredCodeWalk walk;
    walk.columns = columns;
    walk.carries = carries;
    walk.nameColumn = QStringLiteral("FullName");
    const std::vector<UnreadCode> unread = UnreadStoredCodes(persons, walk);
    if (!unread.empty() && windows.messageList)
        windows.messageList(WebUnreadCodesList(unread));
}

void webSlipFile(TDatFrm &data, ReportPrompts &prompts, const ExportWindows &windows, TDateTime today)
{
    listUnreadCodes(windows, data.SalTbl, WebSlipCodeColumns());
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    if (!prompts.dayPrompt(QStringLiteral("กำหนดเดือนของสลิ๊ป"), DayPromptMonth | DayPromptYear, day, month, year))
        return;
    WebSlipOptions options;
    options.month = month;
    options.year = year;
    options.transferDate = prompts.textPrompt(QStringLiteral("กำหนดวันที่โอน"),
                                              QStringLiteral("โอนเข้าบัญชีวันที่ (ถ้าไม่ต้องการระบุให้เว้นว่างไว้)"),
                                              ProposedTransferDate(month, year), BoxKind::Date, BlankAllowedRule());
    int withheld = 0, reserved = 0, firstHalf = 0;
    if (!choose(prompts, "เงื่อนไขข้อมูลปรับลดรายจ่าย", "ส่งข้อมูลปรับลดด้วย", "ไม่ส่งข้อมูลปรับลด", withheld))
        return;
    if (!choose(prompts, "กรณีมีผู้สำรองภาษี", "ให้ส่งข้อมูลเป็นศูนย์ออกไปด้วย", "ไม่ส่งผู้สำรองภาษีไปสลิป", reserved))
        return;
    const QString path = windows.saveFile(WebSlipFileName(month, year),
                                          QStringLiteral("Salary on WEB (*.upd)|*.upd|All File (*.*)|*.*"),
                                          QStringLiteral("upd"));
    if (path.isEmpty())
        return;
    if (!choose(prompts, "เงื่อนไขเพิ่มเติม", "เพิ่มข้อมูลเงินเดือนครึ่งแรก", "ไม่ใช้เงินเดือนครึ่งแรก", firstHalf))
        return;
    options.sendWithheld = withheld == 0;
    options.includeReserved = reserved == 0;
    options.firstHalf = firstHalf == 0;

    WebFileLines lines;
    {
        RunProgress progress(QStringLiteral("สร้างข้อมูล WEB"), data.SalTbl.recordCount());
        lines = WebSlipLines(data, data.SalTbl, options, progress.batch());
    }
    // Without its header (a caption that would break it) there is no file to write.
    if (lines.lines.empty()) {
        listLeftOut(windows, lines);
        return;
    }
    // The file carries every person's log-in.  Written before the history, so
    // that a file that could not be written stores none.
    SaveAgencyFile(path, WebFileBytes(lines.lines), FileAccess::OwnerOnly);
    if (windows.savePayHistory)
        windows.savePayHistory(month, year);
    listLeftOut(windows, lines);
    windows.information(Done);
}

void webTaxFile(TDatFrm &data, ReportPrompts &prompts, const ExportWindows &windows, TDateTime today)
{
    // The year as read names the file and states every line's period, so that
    // a file for an earlier year is right whichever digits it was typed in.
    // Every line carries the office's tax number: one that does not read stops the file.
    if (const QString refusal = ReadWebOfficeTaxId().refusal; !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    db::Dataset &persons = data.SalTbl;
    listUnreadCodes(windows, persons, WebTaxCodeColumns(), [&persons] {
        const auto money = [&persons](const char *column) { return persons.field(QLatin1String(column)).asCurrency(); };
        // The persons WebTaxLines writes a line for.
        return money("P_TA1") + money("P_TA4") + money("P_TA5") > Currency() || money("P_TA2") > Currency();
    });
    const std::optional<int> year =
        prompts.yearPrompt(QStringLiteral("กำหนดปีภาษี"), QStringLiteral("ปีภาษี พ.ศ."), TaxYear(today));
    if (!year)
        return;
    WebTaxOptions options;
    options.taxYear = *year;
    if (!choose(prompts, "เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี", "ให้ระบุเป็นปีภาษี", "ให้ระบุเดือนเริ่มต้นและสุดท้าย",
                options.periodMode))
        return;
    options.signingDate = prompts.textPrompt(QStringLiteral("วันที่ลงนาม"),
                                             QStringLiteral("ใส่วันที่ลงนามในหนังสือรับรองภาษี"),
                                             ThaiDateText(false, today), BoxKind::Date);
    const QString path = windows.saveFile(QStringLiteral("tax") + QString::number(*year) + QStringLiteral(".tax"),
                                          QStringLiteral("Tax on WEB (*.tax)|*.tax|All File (*.*)|*.*"),
                                          QStringLiteral("tax"));
    if (path.isEmpty())
        return;
    WebFileLines lines;
    {
        RunProgress progress(QStringLiteral("สร้างข้อมูล WEB"), data.SalTbl.recordCount());
        lines = WebTaxLines(data.SalTbl, options, progress.batch());
    }
    SaveAgencyFile(path, WebFileBytes(lines.lines));
    listLeftOut(windows, lines);
    windows.information(Done);
}

} // namespace

void RunWebExportFile(TDatFrm &data, int mode, ReportPrompts &prompts, const ExportWindows &windows,
                      TDateTime today)
{
    if (mode == 4)
        webSlipFile(data, prompts, windows, today);
    else if (mode == 5)
        webTaxFile(data, prompts, windows, today);
}

void RunExcelSlipExport(TDatFrm &data, ReportPrompts &prompts, const ExportWindows &windows, TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    if (!prompts.dayPrompt(QStringLiteral("กำหนดวันที่จ่าย"), DayPromptDay | DayPromptMonth | DayPromptYear, day, month,
                           year))
        return;
    ExcelSlipOptions options;
    options.payDate = EncodeDateBE(year, month, day);
    int withheld = 1;
    if (!choose(prompts, "เพิ่มเติม", "ส่งข้อมูลปรับลดด้วย", "ไม่ส่งข้อมูลปรับลด", withheld))
        return;
    options.sendWithheld = withheld == 0;
    options.folder = windows.chooseFolder();
    if (options.folder.isEmpty())
        return;
    {
        RunProgress progress(QStringLiteral("บันทึกสลิ๊ป Excel"), data.SalTbl.recordCount());
        WriteExcelSlips(data, data.SalTbl, options, progress.batch());
    }
    windows.information(QStringLiteral("บันทึกข้อมูลใน \"") + ExcelSlipPrefix(options.folder, options.payDate)
                        + QStringLiteral("????\" เสร็จแล้ว"));
}
