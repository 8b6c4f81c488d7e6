/*
 * Copies the rows of an open inquiry dataset into plain values and hands them on in two forms:
 * text cells for a transfer list, and a paged, printed table with a running total. ReadInquiryRows
 * does the only walk over the dataset; InquiryTransferRows and the printing work on the copied
 * vector. The ReportRun form of PrintInquiryList takes its dataset and heading from the global
 * CurrentInquiryList, whose rows pointer must be set before that call because it is dereferenced
 * directly.
 */
#include "dataexchange/InquiryList.h"

#include "dataexchange/ColumnInquiry.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/ReportRun.h"

OpenInquiryList CurrentInquiryList;

namespace {

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");

// Title, office and headings; returns the Y where the table's rules start.
float printPageHead(TPrintControl &p, const QString &itemText)
{
    p.SetFont(CfgPrintFont, 16, fsBold, Qt::black);
    p.WriteCenter(QStringLiteral("รายละเอียด") + itemText);
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, fsBold, Qt::black);
    p.WriteCenter(CfgCompany);
    p.NewLine();
    float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(6), top);
    p.PrintColumnArray({1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1},
                       {QStringLiteral("ที่"), QStringLiteral("เลขประชาชน"), QStringLiteral("ชื่อ-นามสกุล"),
                        QStringLiteral("สังกัด"), QStringLiteral("จำนวนเงิน"), QStringLiteral("หมายเหตุ")});
    // The Y returned here is where the body of the page begins; the caller passes it back to
    // DrawColumnLines when it closes the page.
    top = p.DrawColumnLines(1, 6, top, true);
    // The rows are printed in whatever font the head leaves set, so the bold of the headings has
    // to be undone here.
    p.SetFont(CfgPrintFont, 14, 0, Qt::black);
    return top;
}

} // namespace

std::vector<InquiryListRow> ReadInquiryRows(db::Dataset &rows)
{
    std::vector<InquiryListRow> out;
    // A closed dataset gives an empty vector, which PrintInquiryList then answers with
    // NothingToPrint.
    if (!rows.isOpen())
        return out;
    out.reserve(static_cast<std::size_t>(rows.recordCount()));
    // The fields are looked up once; each reference reads the row the cursor stands on, so the
    // loop needs no further lookup by name.
    const db::Field &id = rows.field(QStringLiteral("ID"));
    const db::Field &pid = rows.field(QStringLiteral("PID"));
    const db::Field &sur = rows.field(QStringLiteral("SUR"));
    const db::Field &name = rows.field(QStringLiteral("NAME"));
    const db::Field &sname = rows.field(QStringLiteral("SNAME"));
    const db::Field &bid = rows.field(QStringLiteral("BID"));
    const db::Field &bankCode = rows.field(QStringLiteral("BANKCODE"));
    const db::Field &email = rows.field(QStringLiteral("EMAIL"));
    const db::Field &telephone = rows.field(QStringLiteral("TELPHONE"));
    const db::Field &money = rows.field(QStringLiteral("MONEY"));
    rows.disableControls();
    // The values are matched to InquiryListRow by position. Most of them are strings, so swapping
    // two here or in the struct would still compile and put texts into the wrong members.
    for (rows.first(); !rows.eof(); rows.next())
        out.push_back({id.asInteger(), pid.asString(), sur.asString(), name.asString(), sname.asString(),
                       bid.asString(), bankCode.asString(), email.asString(), telephone.asString(),
                       money.asCurrency()});
    // The cursor goes back to the first row before the controls are enabled again, so that they
    // resume there and not at the end.
    rows.first();
    rows.enableControls();
    return out;
}

TransferRows InquiryTransferRows(const std::vector<InquiryListRow> &rows, const BatchProgress &progress)
{
    TransferRows out;
    out.reserve(rows.size());
    for (const InquiryListRow &row : rows) {
        const KtbAccount account = KtbHandOverAccount(row.bankCode, row.bid);
        TransferRow cells;
        cells[KtoBank] = account.bankCode;
        cells[KtoAccount] = account.account;
        // Name "A" with sur "B" gives "A  (B)". Only the outer blanks are trimmed: an empty name
        // leaves "(B)", an empty sur leaves "A  ()".
        cells[KtoName] = (row.name + QStringLiteral("  (") + row.sur + QLatin1Char(')')).trimmed();
        // A zero amount becomes an empty cell here, while the printed report formats zero like
        // every other amount.
        cells[KtoAmount] = row.money.isZero() ? QString() : FormatMoneyAs(MoneyPattern, row.money);
        cells[KtoPid] = row.pid.trimmed();
        cells[KtoEmail] = row.email.trimmed();
        cells[KtoTelephone] = row.telephone.trimmed();
        cells[KtoCode] = QString::number(row.id);
        out.push_back(cells);
        progress.stepIt();
    }
    return out;
}

QString InquiryListMissingText()
{
    return QStringLiteral("ยังไม่ได้เลือกรายการข้อมูล");
}

QString InquiryListEmptyText()
{
    return QStringLiteral("ไม่มีรายชื่อในรายการข้อมูลที่เลือก");
}

Currency PrintInquiryList(TPrintControl &printer, const QString &itemText, const std::vector<InquiryListRow> &rows)
{
    // A list that found nobody has no row to print: a page of its heading
    // alone would tell the officer nothing.
    if (rows.empty())
        throw NothingToPrint(InquiryListEmptyText());
    printer.SetColumns({0.7f, 1.2f, 2.0f, 1.5f, 1.0f, 1.0f});
    Currency total;
    // next is the first row not yet printed. It and total live outside the page loop, so the
    // numbering and the sum run on from page to page.
    std::size_t next = 0;
    while (next < rows.size()) {
        const float top = printPageHead(printer, itemText);
        // total is captured by reference, so the text shows the sum at the moment of the call:
        // before the candidate row in the fit test, after the last drawn row at the foot of the
        // page.
        const auto pageEndTexts = [&](bool more) {
            return QStringList{more ? QStringLiteral("ยกไป") : QStringLiteral("รวมทั้งสิ้น"),
                               FormatMoneyAs(MoneyPattern, total)};
        };
        // Closes the table from the page's top, then sets label and sum in columns 4 and 5. The
        // bold font set here is undone by the next page head.
        const auto pageEndOf = [&](const QStringList &texts) {
            printer.DrawColumnLines(1, 6, top, true);
            printer.SetFont(CfgPrintFont, 14, fsBold, Qt::black);
            const float totalTop = printer.GetY();
            printer.PrintColumnArray({4, 5}, {2, 2}, texts);
            printer.DrawColumnLines(5, 5, totalTop, true);
        };
        // first stays at the row that opened the page. That row is not measured with BlockFits, so
        // a row deeper than a page is still drawn once the height test lets it in, and is not
        // pushed on from page to page.
        for (const std::size_t first = next;
             next < rows.size() && printer.GetY() < printer.BottomLimit() - printer.TopMargin() - 0.2f; ++next) {
            const InquiryListRow &row = rows[next];
            // The row's texts are made once: it is measured before it is drawn.
            const QStringList cells{QString::number(next + 1) + QLatin1Char('.'), row.pid.trimmed(),
                                    row.sur.trimmed() + row.name.trimmed(), row.sname.trimmed(),
                                    FormatMoneyAs(MoneyPattern, row.money)};
            const auto line = [&] { printer.PrintColumnArray({1, 2, 3, 4, 5}, {1, 1, 0, 0, 2}, cells); };
            // A row as deep as its names wrap, with the carried total under it.
            if (next > first) {
                const QStringList carried = pageEndTexts(true);
                if (!printer.BlockFits(line, [&] { pageEndOf(carried); }, carried))
                    break;
            }
            line();
            // Added only once the row is drawn, so a row that moves to the next page is not in the
            // sum carried from this one. With 100.00 drawn and 50.00 moved on, this page closes
            // with 100.00 and the last with 150.00.
            total += row.money;
        }
        const bool more = next < rows.size();
        pageEndOf(pageEndTexts(more));
        if (more)
            printer.NewPage();
    }
    return total;
}

void PrintInquiryList(ReportRun &run)
{
    const std::vector<InquiryListRow> rows = ReadInquiryRows(*CurrentInquiryList.rows);
    PrintInquiryList(run.printer, CurrentInquiryList.itemText, rows);
}
