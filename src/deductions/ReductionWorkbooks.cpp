/*
 * Builds two workbooks from the salary rows, one listing persons whose remaining pay falls below a
 * percentage of their fixed income, the other showing per person what may still be deducted. Both
 * writers go through one helper, which reopens the salary table in the wanted order, reads all
 * rows, lets a builder fill a workbook in memory and only then saves it. The builders touch
 * neither table nor globals for their figures' settings; these reach them as rows and a settings
 * value. Row and column numbers count from 0 throughout.
 */
#include "deductions/ReductionWorkbooks.h"

#include "foundation/workbook/SheetCells.h"
#include "deductions/ReductionReportGuard.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/PaySettings.h"
#include "registers/ReportHelpers.h"

using workbook::BorderStyle;
using workbook::CellStyle;

namespace {

const QString lowTransferFormat = QStringLiteral("###,###,##0.00");

ReductionWorkbookSettings settingsOf(TDatFrm &dm)
{
    ReductionWorkbookSettings s;
    s.rate = CfgDiscountRate;
    s.company = CfgCompany;
    // The lambdas hold dm by reference, so the settings must not outlive the data module they were
    // made from.
    s.districtName = [&dm](const QString &d) { return DistrictName(dm, d); };
    s.schoolName = [&dm](const QString &d, const QString &sc) { return SchoolName(dm, d, sc); };
    return s;
}

CellStyle boldCentred()
{
    CellStyle st;
    st.font.bold = true;
    st.horizontal = workbook::HAlign::Center;
    st.vertical = workbook::VAlign::Center;
    return st;
}

CellStyle boxed(CellStyle st)
{
    st.left = st.right = st.top = st.bottom = BorderStyle::Thin;
    return st;
}

CellStyle sides(CellStyle st)
{
    st.left = st.right = BorderStyle::Thin;
    return st;
}

void text(workbook::Sheet &sheet, int row, int column, const QString &t, std::uint32_t style)
{
    sheetcell::Text(sheet, row, column, t, style);
}

void money(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style)
{
    sheetcell::Number(sheet, row, column, amount.toDouble(), style);
}

template <typename Write>
void writeWithPersons(TDatFrm &dm, const QString &orderBy, const QString &path, const BatchProgress &progress,
                      Write make)
{
    // The guard comes before the read because it puts the table on the ordered statement that the
    // rows are then read from. It lives to the end of the function, so a throw while reading,
    // building or saving also ends it.
    ReductionReportGuard kept(dm.SalTbl, AllPersonsStatement(orderBy));
    const auto rows = ReadReductionRows(dm.SalTbl, PaySettings::FromGlobals(dm.PayMonth));
    // The maximum is the count of rows read, not of rows printed; the builders therefore step once
    // for each row, before they decide to skip it.
    progress.max(static_cast<int>(rows.size()));
    workbook::SaveXls(make(rows, settingsOf(dm), progress), path);
}

} // namespace

LowTransferFiguresOfSent LowTransferSentFigures(const ReductionPersonRow &row, Currency rate)
{
    // With salary1 20,000, flagged income 1,000, deductions 15,000 and rate 30, the fixed income
    // is 21,000, the limit 6,300 and the remaining 6,000, which is 300 short.
    LowTransferFiguresOfSent f;
    // Starts at 2 because the salary is added separately below; starting at 1 could count it
    // twice.
    for (int k = 2; k <= 10; ++k)
        if (IncomeColumns[k].TaxReserve)
            f.flagged += row.rec[std::size_t(k)];
    f.fixedIncome = row.salary1 + f.flagged;
    f.deductions = row.pay1 + row.kbk + row.cpk + row.cps + row.ckny;
    for (int n = 6; n <= 34; ++n)
        f.deductions += row.sentBeforeReduction(n);
    f.limit = PercentAmount(f.fixedIncome, rate.toDouble());
    f.remaining = f.fixedIncome - f.deductions;
    return f;
}

workbook::Workbook LowTransferWorkbook(const std::vector<ReductionPersonRow> &rows,
                                       const ReductionWorkbookSettings &s, const BatchProgress &progress)
{
    workbook::Workbook book;
    const QString rate = PlainMoneyText(s.rate);
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data") + rate);
    const std::uint32_t title = book.styleIndex(boldCentred());
    const std::uint32_t head = book.styleIndex(boxed(boldCentred()));
    // Person rows get side lines only; the line that closes the table at the bottom comes from a
    // separate style applied after the last row.
    CellStyle amountStyle = sides({});
    amountStyle.numberFormat = lowTransferFormat;
    const std::uint32_t amount = book.styleIndex(amountStyle);
    CellStyle centredSides = sides({});
    centredSides.horizontal = workbook::HAlign::Center;
    const std::uint32_t centred = book.styleIndex(centredSides);
    const std::uint32_t plain = book.styleIndex(sides({}));
    CellStyle closing;
    closing.top = BorderStyle::Thin;
    const std::uint32_t close = book.styleIndex(closing);

    text(sheet, 0, 0, QStringLiteral("รายชื่อผู้มียอดโอนต่ำกว่า ") + rate + QLatin1Char('%'), title);
    text(sheet, 1, 0, s.company, title);
    sheet.addMerge({0, 0, 0, 9});
    sheet.addMerge({1, 0, 1, 9});
    const QStringList row2{QStringLiteral("ที่"),
                           QStringLiteral("เลขประชาชน"),
                           QStringLiteral("ชื่อ-นามสกุล"),
                           QStringLiteral("รายรับคงที่"),
                           QString(),
                           QString(),
                           QStringLiteral("รายจ่ายส่งหัก"),
                           QStringLiteral("คงเหลือโอน"),
                           rate + QStringLiteral("% ของรายรับ"),
                           QStringLiteral("โอนต่ำกว่า ") + rate + QLatin1Char('%')};
    const QStringList row3{QString(), QString(), QString(), QStringLiteral("เงินเดือน"), QStringLiteral("เงินเพิ่ม"),
                           QStringLiteral("รวมรับ"), QString(), QString(), QString(), QString()};
    for (int c = 0; c <= 9; ++c) {
        text(sheet, 2, c, row2[c], head);
        text(sheet, 3, c, row3[c], head);
        // Columns 0 to 2 and 6 to 9 have a single heading spanning both head rows. Columns 3 to 5
        // keep their own second-row titles under one shared heading, merged across after the loop.
        if (c <= 2 || c >= 6)
            sheet.addMerge({2, c, 3, c});
    }
    sheet.addMerge({2, 3, 2, 5});
    const double widths[] = {7, 16, 27, 14, 14, 14, 14, 14, 14, 14};
    for (int c = 0; c <= 9; ++c)
        sheet.setColumnWidth(c, widths[c]);

    // r holds the last row written, here the second head row, and is raised before use, so the
    // first person lands in row 4. Skipped persons raise neither r nor number, which keeps the
    // list free of gaps.
    int r = 3, number = 0;
    for (const ReductionPersonRow &p : rows) {
        progress.stepIt();
        if (p.backTax != 0 || p.fStatus != 0)
            continue;
        const LowTransferFiguresOfSent f = LowTransferSentFigures(p, s.rate);
        // A person whose remaining pay equals the limit exactly is not listed; only a real
        // shortfall is.
        if (f.limit <= f.remaining)
            continue;
        ++r;
        ++number;
        sheetcell::Number(sheet, r, 0, number, centred);
        text(sheet, r, 1, p.pid, centred);
        text(sheet, r, 2, p.fullName, plain);
        // The order must match the heads of columns 3 to 9. The last value is the shortfall, above
        // zero for everyone who got past the check.
        const Currency values[] = {p.salary1, f.flagged,     f.fixedIncome, f.deductions,
                                   f.remaining, f.limit, f.limit - f.remaining};
        for (int k = 0; k < 7; ++k)
            money(sheet, r, 3 + k, values[k], amount);
    }
    // Draws the top border on the row after the last person, or right under the heads when nobody
    // is listed.
    for (int c = 0; c <= 9; ++c)
        sheet.cellAt(r + 1, c).style = close;
    return book;
}

workbook::Workbook DeductibleLimitWorkbook(const std::vector<ReductionPersonRow> &rows,
                                           const ReductionWorkbookSettings &s, const BatchProgress &progress)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    CellStyle centredStyle;
    centredStyle.horizontal = workbook::HAlign::Center;
    const std::uint32_t centred = book.styleIndex(centredStyle);
    CellStyle amountStyle;
    amountStyle.numberFormat = sheetcell::MoneyFormat();
    const std::uint32_t amount = book.styleIndex(amountStyle);

    // The salary always has its head column, titled as income column 1, since
    // every row writes it there.
    std::vector<int> flagged;
    // The flagged columns are collected once and used for both heads and amounts, so the two
    // cannot drift apart.
    for (int k = 2; k <= 10; ++k)
        if (IncomeColumns[k].TaxReserve)
            flagged.push_back(k);
    QStringList heads{QStringLiteral("เลขประชาชน"), QStringLiteral("ชื่อ - นามสกุล"), IncomeColumns[1].Caption};
    for (const int k : flagged)
        heads << IncomeColumns[k].Caption;
    heads << QStringLiteral("รวมรับ") << QStringLiteral("วงเงิน ") + PlainMoneyText(s.rate) + QLatin1Char('%')
          << QStringLiteral("รายจ่ายที่หักได้");
    // With two flagged columns there are 3 + 2 + 3 = 8 heads, so last is 7 and the title is merged
    // over columns 0 to 7.
    const int last = static_cast<int>(heads.size()) - 1;
    text(sheet, 0, 0, QStringLiteral("บัญชีรายละเอียดวงเงินสามารถหักค่าใช้จ่ายได้"), 0);
    sheet.addMerge({0, 0, 0, last});
    text(sheet, 1, 0, s.company, 0);
    for (int c = 0; c <= last; ++c) {
        text(sheet, 2, c, heads[c], centred);
        sheet.setColumnWidth(c, c == 0 ? 14 : c == 1 ? 35 : 13);
    }

    int r = 2;
    bool seen = false;
    QString dCode, sCode;
    for (const ReductionPersonRow &p : rows) {
        progress.stepIt();
        if (!p.payable)
            continue;
        // A unit line is written whenever the district or school code changes, which relies on
        // rows sorted by both; unsorted rows would repeat units. The seen flag covers a first
        // person whose codes are empty, since they would equal the initial strings and get no unit
        // line.
        if (!seen || p.dCode != dCode || p.sCode != sCode) {
            seen = true;
            dCode = p.dCode;
            sCode = p.sCode;
            text(sheet, ++r, 1,
                 QStringLiteral("หน่วย: ") + (s.districtName ? s.districtName(dCode) : QString())
                     + QStringLiteral(" หน่วยย่อย: ") + (s.schoolName ? s.schoolName(dCode, sCode) : QString()),
                 0);
        }
        ++r;
        text(sheet, r, 0, p.pid, centred);
        text(sheet, r, 1, p.fullName, 0);
        money(sheet, r, 2, p.pSalary, amount);
        Currency total = p.pSalary;
        int c = 3;
        for (const int k : flagged) {
            const Currency income = p.rec[std::size_t(k)];
            // A zero income leaves its cell empty, but c still advances so that later amounts stay
            // under their own heads.
            if (!income.isZero())
                money(sheet, r, c, income, amount);
            total += income;
            ++c;
        }
        money(sheet, r, c, total, amount);
        // After the loop c is the total's column: 5 with two flagged columns, followed by 6 and 7.
        // The limit is the row's own disPercent; s.rate only words its head and does not enter the
        // amounts.
        money(sheet, r, c + 1, p.disPercent, amount);
        money(sheet, r, c + 2, total - p.disPercent, amount);
    }
    return book;
}

void WriteLowTransferWorkbook(TDatFrm &data, const QString &path, const BatchProgress &progress)
{
    writeWithPersons(data, QStringLiteral("DCODE ASC, SCODE ASC, PID ASC"), path, progress,
                     [](const auto &rows, const auto &s, const auto &pr) { return LowTransferWorkbook(rows, s, pr); });
}

void WriteDeductibleLimitWorkbook(TDatFrm &data, const QString &path, const BatchProgress &progress)
{
    // Sorting by district and school first is what the unit lines of this workbook depend on;
    // ITEMNUM only orders persons within a school.
    writeWithPersons(data, QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"), path, progress,
                     [](const auto &rows, const auto &s, const auto &pr) {
                         return DeductibleLimitWorkbook(rows, s, pr);
                     });
}
