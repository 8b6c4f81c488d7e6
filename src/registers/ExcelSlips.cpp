/*
 * Writes the monthly pay slips as Excel files, one for each run of persons with the same unit and
 * sub-unit. WriteExcelSlips walks the list, copies each payable person into an ExcelSlipRow and,
 * when the codes change, hands the gathered rows to ExcelSlipWorkbook and saves the result. The
 * amounts travel as one flat array whose order must agree with the headings set by startSlipSheet.
 * The file name is made of the folder, the pay month and the two codes.
 */
#include "registers/ExcelSlips.h"

#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/ReductionOrder.h"
#include "registers/ReportHelpers.h"
#include "registers/SlipColumns.h"

#include <optional>

namespace {

using workbook::CellRange;
using workbook::CellStyle;
using workbook::CellType;
using workbook::HAlign;
using workbook::VAlign;

// Columns 0..3 hold the number, citizen ID, name and bank number. The 48 amounts fill 4..51, and
// the pairs of withheld deductions start at 52.
constexpr int FirstAmount = 4;
constexpr int LastAmount = FirstAmount + ExcelSlipAmounts - 1; // 51
constexpr int FirstPair = LastAmount + 1;                      // 52
constexpr int FirstRow = 6;

// The cells of one sheet with the few styles the slips use.
class SlipSheet
{
public:
    SlipSheet(workbook::Workbook &book, workbook::Sheet &sheet)
        : m_sheet(sheet)
    {
        CellStyle style;
        style.horizontal = HAlign::Center;
        m_centred = book.styleIndex(style);
        // The same style object is carried on, so this second style is centred across as well as
        // down.
        style.vertical = VAlign::Center;
        m_centredBothWays = book.styleIndex(style);
        CellStyle money;
        money.numberFormat = QStringLiteral("###,###,###,##0.00");
        m_money = book.styleIndex(money);
    }

    void text(int row, int column, const QString &value, std::uint32_t style = 0)
    {
        // Unlike a money cell of 0, an empty text still makes a cell here.
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Text;
        c.text = value;
        c.style = style;
    }
    void centred(int row, int column, const QString &value) { text(row, column, value, m_centred); }
    void number(int row, int column, double value, std::uint32_t style)
    {
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Number;
        c.number = value;
        c.style = style;
    }
    // WriteMoneyCell: the amount in baht, or nothing at all for 0.
    void money(int row, int column, Currency amount)
    {
        if (!amount.isZero())
            number(row, column, amount.toDouble(), m_money);
    }
    // A heading over columns 0..51 of its row, centred.
    void banner(int row, const QString &value)
    {
        centred(row, 0, value);
        m_sheet.addMerge(CellRange{row, 0, row, LastAmount});
    }
    // A head over rows 4 and 5.
    void tallHead(int column, const QString &value)
    {
        text(4, column, value, m_centredBothWays);
        m_sheet.addMerge(CellRange{4, column, 5, column});
    }
    void wideHead(int first, int last, const QString &value)
    {
        centred(4, first, value);
        m_sheet.addMerge(CellRange{4, first, 4, last});
    }
    std::uint32_t centredStyle() const { return m_centred; }

private:
    workbook::Sheet &m_sheet;
    std::uint32_t m_centred = 0;
    std::uint32_t m_centredBothWays = 0;
    std::uint32_t m_money = 0;
};

// StartSlipWorkbook: the widths and the heading rows 0..5.
void startSlipSheet(workbook::Sheet &sheet, SlipSheet &cells, const ExcelSlipSection &section, TDateTime payDate)
{
    const double widths[] = {6, 15, 30, 14};
    for (int c = 0; c < 4; ++c)
        sheet.setColumnWidth(c, widths[c]);
    for (int c = FirstAmount; c <= LastAmount; ++c)
        sheet.setColumnWidth(c, 12);
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(payDate, year, month, day);
    cells.banner(0, QStringLiteral("บัญชีรายละเอียดรับ-จ่ายเงินรายเดือน"));
    cells.banner(1, CfgCompany);
    cells.banner(2, QStringLiteral("หน่วย : ") + section.unitName + QStringLiteral(" หน่วยย่อย : ")
                        + section.subUnitName);
    cells.banner(3, QStringLiteral("ประจำเดือน ") + ThaiMonthName(month, false) + QStringLiteral("  ")
                        + QString::number(year));
    cells.tallHead(0, QStringLiteral("ที่"));
    cells.tallHead(1, QStringLiteral("เลขประชาชน"));
    cells.tallHead(2, QStringLiteral("ชื่อ - นามสกุล"));
    cells.tallHead(3, QStringLiteral("เลขธนาคาร"));
    // The income head spans 12 columns: ten incomes, back pay and their total. The expense head
    // spans 35: 34 expenses and their total. A change in either number moves both heads and
    // everything to the right of them.
    cells.wideHead(4, 15, QStringLiteral("รายการรับ"));
    cells.wideHead(16, 50, QStringLiteral("รายการจ่าย"));
    cells.tallHead(LastAmount, QStringLiteral("ยอดโอน"));
    // The captions are read from index 1, so income 1 stands in column 4 and income 10 in column
    // 13; below, expense 1 stands in column 16 and expense 34 in column 49.
    for (int i = 1; i <= 10; ++i)
        cells.centred(5, 3 + i, IncomeColumns[i].Caption);
    cells.centred(5, 14, QStringLiteral("ตกเบิก"));
    cells.centred(5, 15, QStringLiteral("รวมรายรับ"));
    for (int k = 1; k <= 34; ++k)
        cells.centred(5, 15 + k, ExpenseCaptions[k]);
    cells.centred(5, 50, QStringLiteral("รวมรายจ่าย"));
}

} // namespace

ExcelSlipRow ExcelSlipRowOf(const SlipColumns &person)
{
    ExcelSlipRow row;
    row.pid = person.pid();
    row.fullName = person.fullName();
    row.bid = person.bid();
    // The order of the steps below fixes the columns, as amount i is written to column 4 + i: 0 is
    // the salary, 1..9 the other incomes, 10 the back pay, 11 the total income, 12..45 the
    // expenses, 46 their total and 47 the net. That is 48 in all, and an entry put in between
    // would shift the later ones away from their headings.
    std::size_t i = 0;
    // The whole salary: the first-half salary is not part of the workbook.
    row.amounts[i++] = person.salary();
    for (int n = 2; n <= 10; ++n)
        row.amounts[i++] = person.income(n);
    row.amounts[i++] = person.backPay();
    row.amounts[i++] = person.totalIncome();
    for (int k = 1; k <= 34; ++k)
        row.amounts[i++] = person.expense(k);
    row.amounts[i++] = person.totalExpense();
    row.amounts[i++] = person.net();
    for (int k = 6; k <= 34; ++k)
        row.withheld[k] = person.withheld(k);
    return row;
}

workbook::Workbook ExcelSlipWorkbook(const ExcelSlipSection &section, const std::vector<ExcelSlipRow> &rows,
                                     TDateTime payDate, bool sendWithheld, const std::vector<int> &deductionOrder)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(payDate, year, month, day);
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(ThaiMonthName(month, true) + QString::number(year));
    SlipSheet cells(book, sheet);
    startSlipSheet(sheet, cells, section, payDate);

    std::array<Currency, ExcelSlipAmounts> sums{};
    int r = FirstRow;
    // n and r advance together, also after the continue below, so person 1 stands in row 6 and
    // person 2 in row 7.
    for (std::size_t n = 0; n < rows.size(); ++n, ++r) {
        const ExcelSlipRow &row = rows[n];
        cells.number(r, 0, double(n + 1), cells.centredStyle());
        cells.centred(r, 1, row.pid);
        cells.text(r, 2, row.fullName);
        cells.centred(r, 3, row.bid);
        for (std::size_t i = 0; i < row.amounts.size(); ++i) {
            cells.money(r, FirstAmount + int(i), row.amounts[i]);
            // Added up from the same amounts that are written, so the totals row agrees with the
            // cells above it.
            sums[i] += row.amounts[i];
        }
        if (!sendWithheld)
            continue;
        // Starts afresh for each person, and a pair takes up space only when it is written, so the
        // pairs stand side by side without gaps. With the order 8, 6 and only 6 withheld, the
        // caption of 6 goes to column 52 and its amount to 53. One column can thus hold different
        // deductions in different rows.
        int column = FirstPair;
        for (const int k : deductionOrder) {
            // Only columns 6..34 have a withheld part.
            if (k < 6 || k > 34 || row.withheld[k].isZero())
                continue;
            cells.text(r, column, QStringLiteral("ลด") + ExpenseCaptions[k]);
            cells.money(r, column + 1, row.withheld[k]);
            column += 2;
        }
    }
    // r is now the first row after the persons: 3 persons fill rows 6..8, the totals go to row 9
    // and the transfer date to row 10. Without persons the totals row is row 6.
    cells.centred(r, 3, QStringLiteral("รวม"));
    for (std::size_t i = 0; i < sums.size(); ++i)
        cells.money(r, FirstAmount + int(i), sums[i]);
    cells.text(r + 1, 0, QStringLiteral("โอนเข้าบัญชีวันที่ ") + ThaiDateText(false, payDate));
    return book;
}

// Keeps the order of the configured items and does not filter them; columns without a withheld
// part are passed over when the workbook is built.
std::vector<int> SlipDeductionOrder(TConfig &config)
{
    std::vector<int> order;
    for (const ReductionOrderItem &item : ReductionOrderItems(config))
        order.push_back(item.column);
    return order;
}

QString ExcelSlipPrefix(const QString &folder, TDateTime payDate)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(payDate, year, month, day);
    QString prefix = folder;
    // The slash is added only when it is absent, so "out" and "out/" both give "out/D6703" for
    // month 3 of the year 2567.
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return prefix + QLatin1Char('D') + IntToStrZero(year % 100, 2) + IntToStrZero(month, 2);
}

QString FileNameSafeCode(const QString &code)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString safe = code;
    bool leading = true;
    for (QChar &c : safe) {
        // Dots are replaced only up to the first other character: ".." becomes "__", but "a.b"
        // stays as it is. Without this a code could give a hidden name or a step to the parent
        // folder.
        if (leading && c == QLatin1Char('.')) {
            c = QLatin1Char('_');
            continue;
        }
        leading = false;
        // Control characters are replaced as well as the listed ones. One character gives one
        // character, so the length stays the same: "A/1" becomes "A_1".
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || unsafe.contains(c))
            c = QLatin1Char('_');
    }
    return safe;
}

// The codes are cleaned one by one before they are joined, so a leading dot of the sub-unit code
// is replaced too. The prefix is left alone because its slashes are real folders: "out/D6703",
// "12" and "003" give "out/D670312003.xls".
QString ExcelSlipFileName(const QString &prefix, const QString &unitCode, const QString &subUnitCode)
{
    return prefix + FileNameSafeCode(unitCode) + FileNameSafeCode(subUnitCode) + QStringLiteral(".xls");
}

QStringList WriteExcelSlips(TDatFrm &data, db::Dataset &persons, const ExcelSlipOptions &options,
                            const BatchProgress &progress)
{
    const QString prefix = ExcelSlipPrefix(options.folder, options.payDate);
    const std::vector<int> order = SlipDeductionOrder(data.Config());
    QStringList written;
    std::optional<ExcelSlipSection> section;
    std::vector<ExcelSlipRow> rows;
    // Closes the current section. Before the first payable person there is none, so nothing is
    // written, and a list without payable persons gives no file and an empty result. The path is
    // added only after SaveXls returns, so the result names finished files only.
    const auto finish = [&] {
        if (!section)
            return;
        const QString path = ExcelSlipFileName(prefix, section->unitCode, section->subUnitCode);
        workbook::SaveXls(ExcelSlipWorkbook(*section, rows, options.payDate, options.sendWithheld, order), path);
        written << path;
        rows.clear();
    };
    // One reader serves the whole walk, giving the values of whichever person the list stands on.
    const SlipColumns person(persons);
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.stepIt();
        // Tested before the section change, so a sub-unit whose persons are all not payable gets
        // no file.
        if (!person.payable())
            continue;
        const QString dCode = person.dCode(), sCode = person.sCode();
        // Only neighbouring persons are compared, so the list has to come ordered by unit and
        // sub-unit. A pair of codes that came back later would open a second section with the same
        // file name.
        if (!section || section->unitCode != dCode || section->subUnitCode != sCode) {
            // Must run before section is replaced, because it takes the codes and names of the
            // rows gathered so far from there.
            finish();
            section = ExcelSlipSection{dCode, sCode, DistrictName(data, dCode), SchoolName(data, dCode, sCode)};
            progress.title(QStringLiteral("บันทึกสลิ๊ป Excel ") + dCode + QLatin1Char('-') + sCode);
        }
        rows.push_back(ExcelSlipRowOf(person));
    }
    // No change of codes follows the last section, so it has to be written here.
    finish();
    return written;
}
