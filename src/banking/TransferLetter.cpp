/*
 * Prints the letter that asks a bank to pay salaries into accounts, with a numbered table of
 * persons that may run over several pages. LetterPersons first copies the persons to be paid out
 * of the dataset, and the printing then works from that list alone. PrintLetterHeading starts a
 * page and returns the height at which the table's body begins; PrintTransferLetter needs that
 * height to draw the column lines once the page's rows are written. Number and total run on across
 * the pages, and the total in words and figures comes before the signatures.
 */
#include "banking/TransferLetter.h"

#include "banking/KtbTransfer.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "registers/RunProgress.h"

#include <QScopeGuard>

namespace {

constexpr int Regular = 0;
constexpr int Bold = 1;
// The height kept free for PrintSignatures, which moves down six lines and writes on the last of
// them.
constexpr int SignatureLines = 8;

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");
// The blanks set the width of the space to sign in, as the text is centred as a whole.
const QString SignatureSpace = QStringLiteral("(                                                 )");

// The year is joined directly to yearCaption, so the caption has to bring any space wanted between
// them.
QString monthAndYear(TDateTime payDate, const QString &yearCaption)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(payDate, year, month, day);
    return QStringLiteral("ประจำเดือน  ") + ThaiMonthName(month, false) + yearCaption + QString::number(year);
}

// Stays on the current line, so it can put a text beside one already written there.
void writeAtColumn(TPrintControl &printer, int column, const QString &text)
{
    printer.WriteAt(text, printer.ColumnLeft(column), printer.GetY());
}

// Begins with a NewLine of its own and leaves the position on its last line. It does not check the
// room left on the page; the caller does that first.
void PrintSignatures(TPrintControl &printer)
{
    printer.NewLine();
    printer.WriteColumnRight(2, QStringLiteral("ลงชื่อ"));
    printer.WriteColumnLeft(4, QStringLiteral("ผู้เบิก"));
    printer.NewLine();
    printer.WriteColumnCenter(3, SignatureSpace);
    printer.NewLine();
    printer.WriteColumnLeft(1, QStringLiteral("ธนาคารกรุงไทย จำกัด (มหาชน) สาขา                     "
                                              "ได้รับเช็คและได้โอนเงินเข้าบัญชีเงินฝากธนาคาร ตามรายชื่อข้างต้น วันที่"));
    printer.NewLine();
    printer.WriteColumnLeft(1, QStringLiteral("เรียบร้อยแล้ว"));
    printer.NewLine();
    printer.WriteColumnRight(2, QStringLiteral("ลงชื่อ"));
    printer.NewLine();
    printer.WriteColumnCenter(3, SignatureSpace);
}

} // namespace

// The list keeps the dataset's order, which becomes the numbering in the letter.
std::vector<TransferLetterPerson> LetterPersons(db::Dataset &persons, const QString &prefix,
                                        const std::function<void()> &step)
{
    persons.disableControls();
    // Turns the controls on again however the function ends, also when a field is missing or a
    // read throws.
    const auto enable = qScopeGuard([&persons] { persons.enableControls(); });
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    const db::Field &bid = persons.field(QStringLiteral("BID"));
    const db::Field &net = persons.field(QStringLiteral("P_TOTAL3"));
    std::vector<TransferLetterPerson> listed;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        const Currency amount = net.asCurrency();
        // A net pay of zero or less has nothing to transfer. PrintTransferLetter also relies on
        // every amount being positive when it chooses the heading of a new page.
        if (amount <= Currency() || !TDatFrm::IsPayable(persons) || !KtbFilterMatches(bid.asString(), prefix))
            continue;
        // The prefix was compared with the account as stored; the hyphens go only from the printed
        // copy, so "123-4-56789-0" is listed as "1234567890".
        listed.push_back({fullName.asString(), name.asString(), RemoveChar(bid.asString(), QLatin1Char('-')), amount});
    }
    return listed;
}

QString LetterPrefixCaption()
{
    return QStringLiteral("ระบุรหัสธนาคาร");
}

QString LetterPrefixPrompt()
{
    return QStringLiteral("ใส่รหัสธนาคาร (ถ้าไม่ระบุหมายถึงทั้งหมดทุกธนาคาร)");
}

QString LetterAddresseeCaption()
{
    return QStringLiteral("ระบุผู้จัดการธนาคาร");
}

QString LetterAddresseePrompt()
{
    return QStringLiteral("เรียน");
}

QString LetterAddresseeDefault()
{
    return QStringLiteral("ผู้จัดการ ธนาคารกรุงไทย  จำกัด  สาขา..................");
}

// Uses the columns of the printer, so SetColumns must have been called before. Both forms of the
// heading end with the same table head and leave the regular 14-point font set for the rows.
float PrintLetterHeading(TPrintControl &printer, bool continued, const QString &addressee, TDateTime payDate)
{
    // The office's texts keep clear of the texts beside them.
    constexpr float Gap = 0.2f;
    if (continued) {
        printer.NewLine();
        const QString month = monthAndYear(payDate, QStringLiteral(" พ.ศ."));
        // The month is measured first because it is written against the right edge on the same
        // line. With 7.0 inches between the margins and a month 2.0 wide, label and office name
        // get 7.0 - 2.0 - 0.2 = 4.8.
        const float monthWidth = printer.PixelToInchX(printer.TextWidthThai(month));
        WriteLabelledInBox(printer, QStringLiteral("หนังสือโอนเงินธนาคารของ "), CfgCompany, printer.LeftMargin(),
                           printer.GetY(), printer.RightLimit() - printer.LeftMargin() - monthWidth - Gap);
        printer.WriteRight(month);
    } else {
        printer.SetFont(CfgPrintFont, 18, Bold);
        printer.WriteCenter(QStringLiteral("หลักฐานการโอนเงินเข้าบัญชีเงินฝากธนาคารของข้าราชการหรือลูกจ้าง"));
        printer.NewLine();
        printer.SetFont(CfgPrintFont, 14, Regular);
        const QString lines[4][3] = {
            {QStringLiteral("ที่ "), CfgBookNumber,
             QStringLiteral("ขอส่งเช็คเพื่อโอนเงินเข้าบัญชีเงินฝากธนาคารของข้าราชการหรือลูกจ้าง")},
            {QStringLiteral("ถึง  "), addressee, monthAndYear(payDate, QStringLiteral(" พ.ศ. "))},
            {QStringLiteral("จาก    "), CfgCompany, QStringLiteral("ในวันที่    ") + ThaiDateText(false, payDate)},
            {QStringLiteral("กระทรวง "), CfgMinistry,
             QStringLiteral("เช็คธนาคาร.................................เลขที่..............................................")},
        };
        // The labelled texts may fill columns 1 and 2 less the gap, since the third text of each
        // line starts at the left edge of column 3.
        const float room = printer.ColumnLeft(3) - printer.ColumnLeft(1) - Gap;
        for (const auto &line : lines) {
            WriteLabelledInBox(printer, line[0], line[1], printer.ColumnLeft(1), printer.GetY(), room);
            writeAtColumn(printer, 3, line[2]);
            printer.NewLine();
        }
        printer.WriteColumnLeft(1, QStringLiteral("ตามรายละเอียดดังนี้"));
    }
    printer.NewLine();
    // Remembered before the titles are written, because the lines around them can be drawn only
    // when the row's lower end is known.
    const float top = printer.GetY();
    printer.DrawLine(1, printer.ColumnLeft(1), top, printer.ColumnRight(4), top);
    printer.SetFont(CfgPrintFont, 14, Bold);
    printer.WriteColumnCenter(1, QStringLiteral("ที่"));
    printer.WriteColumnCenter(2, QStringLiteral("ชื่อ - นามสกุล"));
    printer.WriteColumnCenter(3, QStringLiteral("เลขบัญชีธนาคาร"));
    printer.WriteColumnCenter(4, QStringLiteral("จำนวนเงินโอนเข้าบัญชี"));
    printer.NewLine();
    const float tableTop = printer.DrawColumnLines(1, 4, top, true);
    printer.SetFont(CfgPrintFont, 14, Regular);
    return tableTop;
}

void PrintTransferLetter(TPrintControl &printer, const std::vector<TransferLetterPerson> &persons, const QString &addressee,
                         TDateTime payDate)
{
    printer.SetColumns({1.0f, 2.5f, 2.0f, 1.8f});
    std::size_t next = 0;
    int number = 0;
    Currency total;
    bool lastPageEmpty = false;
    float top = PrintLetterHeading(printer, false, addressee, payDate);
    while (true) {
        int onPage = 0;
        // A page that could list nobody under the full head is followed by
        // one that lists at least one person, however small the paper.
        while (next < persons.size() && (HasRoomForLine(printer) || (onPage == 0 && lastPageEmpty))) {
            const TransferLetterPerson &p = persons[next++];
            ++number;
            printer.WriteColumnCenter(1, QString::number(number) + QLatin1Char('.'));
            WriteColumnFitted(printer, 2, 0, p.fullName);
            WriteColumnFitted(printer, 3, 1, p.account);
            WriteColumnFitted(printer, 4, 1, FormatMoneyAs(MoneyPattern, p.amount));
            printer.NewLine();
            total += p.amount;
            ++onPage;
        }
        // Tested before a new page is begun, so a list that exactly fills a page is not followed
        // by an empty one. An empty list leaves here at once and prints a total of zero.
        if (next >= persons.size())
            break;
        lastPageEmpty = onPage == 0;
        printer.DrawColumnLines(1, 4, top, true);
        printer.NewPage();
        // Since every listed amount is positive, a total of zero means that nobody has been
        // printed yet. The full heading is then repeated instead of the short one.
        top = PrintLetterHeading(printer, !total.isZero(), addressee, payDate);
    }
    // The lower end of the table is the upper edge of the box drawn round the total, which covers
    // column 4 alone.
    const float bottom = printer.DrawColumnLines(1, 4, top, true);
    printer.WriteColumnLeft(1, QLatin1Char('=') + BahtText(total) + QLatin1Char('='));
    WriteColumnFitted(printer, 4, 1, FormatMoneyAs(MoneyPattern, total));
    printer.NewLine();
    printer.DrawColumnLines(4, 4, bottom, true);

    // The signatures are kept together on one page. With a bottom limit of 11, a top margin of 0.5
    // and lines of 0.25, the limit is 11 - 0.5 - 8 × 0.25 = 8.5; from there down they go to a new
    // page.
    if (printer.GetY() >= printer.BottomLimit() - printer.TopMargin() - SignatureLines * printer.LineHeight()) {
        printer.NewPage();
        // The returned height is not needed, as no person rows follow on this page.
        PrintLetterHeading(printer, true, addressee, payDate);
        printer.NewLines(2);
    }
    PrintSignatures(printer);
}

// The progress display covers only the reading and is gone before printing starts.
void PrintTransferLetter(ReportRun &run, const QString &prefix, const QString &addressee)
{
    db::Dataset &persons = run.data.SalTbl;
    std::vector<TransferLetterPerson> listed;
    {
        RunProgress progress(QStringLiteral("หนังสือส่งธนาคาร"), persons.recordCount());
        listed = LetterPersons(persons, prefix, [&progress] { progress.step(); });
    }
    PrintTransferLetter(run.printer, listed, addressee, run.reportDate);
}
