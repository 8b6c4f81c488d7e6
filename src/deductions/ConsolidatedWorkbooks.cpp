/*
 * Builds the workbooks that report deductions per expense column or per source sheet, and saves
 * the per-source ones as numbered .xls files. The sheets share one frame: three merged title rows,
 * a heading row, data from the fifth row and a total row, with style ids taken from the workbook
 * being filled. One route reads persons from TB_SALARY; the other two turn TB_SUMARYTB into
 * CreditorRow values and share creditorSheet and creditorLines. The builders only fill workbooks
 * in memory, so nothing reaches the disk until SaveSourceWorkbooks is called with the finished
 * list.
 */
#include "deductions/ConsolidatedWorkbooks.h"

#include "foundation/workbook/SheetCells.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/Config.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportHelpers.h"

#include <QFileInfo>
#include <QHash>

#include <cstdint>

namespace {

QString text(const db::Value &value)
{
    return db::valueToString(value);
}

QString caption(int column)
{
    // The range check guards the array index: a stored PAYID such as 0 or 35 gives an empty
    // caption instead of a read outside ExpenseCaptions.
    return column >= 1 && column <= 34 ? ExpenseCaptions[column] : QString();
}

QString buddhistYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return QString::number(year);
}

struct SheetStyles
{
    // The style ids come from CommonStyles(book), so a new SheetStyles is made for each workbook.
    sheetcell::Styles common;
    std::uint32_t centred() const { return common.centred; }
    std::uint32_t money() const { return common.money; }
};

// Rows 1 to 3 merged over the columns up to lastColumn and centred.
void titleRows(workbook::Sheet &sheet, const SheetStyles &styles, const QStringList &titles, int lastColumn)
{
    for (int r = 0; r < titles.size(); ++r) {
        sheetcell::Text(sheet, r, 0, titles[r], styles.centred());
        // The merge is given as first row, first column, last row, last column, counted from 0.
        // With lastColumn 6, title 0 spans the seven columns A1 to G1.
        sheet.addMerge({r, 0, r, lastColumn});
    }
}

void headingRow(workbook::Sheet &sheet, const SheetStyles &styles, const QStringList &headings)
{
    // Index 3 is the fourth row, directly below the three titles; the data loops start at index 4
    // and rely on that.
    for (int c = 0; c < headings.size(); ++c)
        sheetcell::Text(sheet, 3, c, headings[c], styles.centred());
}

void widths(workbook::Sheet &sheet, const std::vector<double> &characters)
{
    // Entry c sets the width of column c, so the list has to follow the order of the headings.
    for (std::size_t c = 0; c < characters.size(); ++c)
        sheet.setColumnWidth(int(c), characters[c]);
}

// ------------------------------------------------------------ pay records

// The unit's and sub-unit's names, looked up once per code.
class PlaceNames
{
public:
    // Keeps a reference to data, which must outlive this object.
    explicit PlaceNames(TDatFrm &data) : m_data(data) {}
    QString of(const QString &dCode, const QString &sCode)
    {
        // The separator keeps code pairs apart: without it units "1" and "12" with sub-units "23"
        // and "3" would both give the key "123" and share one name.
        const QString key = dCode + QChar(0x1f) + sCode;
        const auto found = m_names.constFind(key);
        if (found != m_names.constEnd())
            return *found;
        // Reached once per code pair; later persons of the same sub-unit are served from m_names
        // without another lookup.
        const QString name = DistrictName(m_data, dCode) + QLatin1Char('-') + SchoolName(m_data, dCode, sCode);
        m_names.insert(key, name);
        return name;
    }

private:
    TDatFrm &m_data;
    QHash<QString, QString> m_names;
};

void payRecordSheet(workbook::Workbook &book, const SheetStyles &styles, TDatFrm &data, PlaceNames &places, int n,
                    const CreditorHeadings &headings, const BatchProgress &progress)
{
    // The column names are put into the SQL as text because a bound parameter cannot stand for a
    // column name. They come from the paycolumns functions and the number n, not from typed text.
    const QString requested = paycolumns::Requested(n);
    // %1 occurs twice, so the requested column is both selected and filtered by one argument. The
    // loop below reads by position: 5 requested, 6 deducted, 7 reduced, 8 BACKTAX, 9 FSTATUS.
    const db::Rows persons = data.ZConnect.fetchAll(
        QStringLiteral("select SUR, NAME, PID, DCODE, SCODE, %1, %2, %3, BACKTAX, FSTATUS from TB_SALARY "
                       "where %1 > 0 order by PID")
            .arg(requested, paycolumns::Pay(n), paycolumns::Reduced(n)));
    // Leaving before addSheet is what keeps a column without requests from getting an empty sheet.
    if (persons.empty())
        return;
    const QString title = caption(n);
    // Columns run from 6 to 34, so n - 5 counts them from 1: column 6 shows "1/29" and column 34
    // shows "29/29".
    progress.title(QStringLiteral("%1/29-%2").arg(n - 5).arg(title));
    progress.max(int(persons.size()));

    workbook::Sheet &sheet = book.addSheet(CreditorSheetName(title));
    // The last merged column is 6 because this sheet has seven headings. The month comes from
    // payMonth, the year from today.
    titleRows(sheet, styles,
              {QStringLiteral("หักและปรับลดหนี้ให้มีเงินเดือนคงเหลือไม่น้อยกว่า ") + PlainMoneyText(headings.discountRate)
                   + QStringLiteral("%  ของ ") + title,
               headings.company,
               QStringLiteral("ประจำเดือน   ") + ThaiMonthName(headings.payMonth, false) + QStringLiteral("  ")
                   + buddhistYear(headings.today)},
              6);
    headingRow(sheet, styles,
               {QStringLiteral("ที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("เลขประชาชน"),
                QStringLiteral("สังกัด"), QStringLiteral("ส่งหัก"), QStringLiteral("หักได้"), QStringLiteral("ปรับลดหนี้")});
    widths(sheet, {6, 35, 14, 30, 13, 13, 13});

    // Rows count from 0, so 4 is the fifth row of the sheet. It advances only when a person is
    // written and therefore ends on the row for the totals.
    int row = 4;
    Currency asked, deducted, lowered;
    for (const std::vector<db::Value> &p : persons) {
        // A 1 in either BACKTAX or FSTATUS leaves the person out of the rows and the totals.
        const bool payable = db::valueToInteger(p[8]) != 1 && db::valueToInteger(p[9]) != 1;
        if (payable) {
            const Currency t = db::valueToCurrency(p[5]), pay = db::valueToCurrency(p[6]), off = db::valueToCurrency(p[7]);
            // The running number follows the written rows: row 4 gives 1, row 5 gives 2, with no
            // gap for a person who was left out.
            sheetcell::Number(sheet, row, 0, row - 3, styles.centred());
            sheetcell::Text(sheet, row, 1, text(p[0]) + text(p[1]));
            sheetcell::Text(sheet, row, 2, text(p[2]), styles.centred());
            sheetcell::Text(sheet, row, 3, places.of(text(p[3]), text(p[4])));
            sheetcell::Money(sheet, row, 4, t, styles.money());
            sheetcell::Money(sheet, row, 5, pay, styles.money());
            sheetcell::Money(sheet, row, 6, off, styles.money());
            asked += t;
            deducted += pay;
            lowered += off;
            ++row;
        }
        // Stands outside the condition because the maximum was set to the number of persons read,
        // including those left out.
        progress.stepIt();
    }
    // When nobody was payable this lands directly under the headings, with totals of zero.
    sheetcell::Text(sheet, row, 3, QStringLiteral("รวมทั้งสิ้น"), styles.centred());
    sheetcell::Money(sheet, row, 4, asked, styles.money());
    sheetcell::Money(sheet, row, 5, deducted, styles.money());
    sheetcell::Money(sheet, row, 6, lowered, styles.money());
}

// ------------------------------------------------------------ consolidated rows

struct CreditorRow
{
    std::int64_t gid = 0;
    int payId = 0;
    QString pid, name, bid;
    // price is the billed amount. balance is printed under the heading for what could be deducted,
    // and the amount still owed is price - balance, so balance is not the remaining debt.
    Currency price, balance;
    // False when FLAGS is 1. Such a row gets the no-income remark but still counts in the totals.
    bool counted = true;
};

QString orderBy(CreditorRowOrder order)
{
    // BID orders several accounts of one person under ByPid; ByImport relies on the record ID
    // alone.
    return order == CreditorRowOrder::ByPid ? QStringLiteral("PID, BID") : QStringLiteral("ID");
}

std::vector<CreditorRow> creditorRows(db::Connection &connection, const QString &where, const db::Params &params,
                                      const QString &order)
{
    std::vector<CreditorRow> rows;
    // where and order become part of the SQL text, so callers pass fixed fragments and put values
    // in params. An empty where selects the whole table.
    db::Statement read = connection.query(
        QStringLiteral("select GID, PAYID, PID, NAME, BID, PRICE, BALANCE, FLAGS from TB_SUMARYTB ") + where
            + QStringLiteral(" order by ") + order,
        params);
    while (read.next()) {
        CreditorRow r;
        r.gid = read.integerValue(0);
        r.payId = int(read.integerValue(1));
        r.pid = text(read.value(2));
        r.name = text(read.value(3));
        r.bid = text(read.value(4));
        r.price = db::valueToCurrency(read.value(5));
        r.balance = db::valueToCurrency(read.value(6));
        r.counted = read.integerValue(7) != 1;
        rows.push_back(std::move(r));
    }
    return rows;
}

workbook::Sheet &creditorSheet(workbook::Workbook &book, const SheetStyles &styles, const QString &name,
                               const QString &kind, const CreditorHeadings &headings,
                               const std::vector<double> &columnWidths)
{
    // Month and year are both decoded from headings.today, whereas payRecordSheet takes its month
    // from payMonth.
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(headings.today, year, month, day);
    // The sheet belongs to book; the reference handed back is for filling it while the workbook
    // stays in place.
    workbook::Sheet &sheet = book.addSheet(CreditorSheetName(name));
    // The merge ends at column 7, since this frame has eight headings.
    titleRows(sheet, styles,
              {headings.company,
               QStringLiteral("ประจำเดือน ") + ThaiMonthName(month, false) + QLatin1Char(' ') + QString::number(year), kind},
              7);
    headingRow(sheet, styles,
               {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("ชื่อบัญชี"), QStringLiteral("เลขบัญชี/สัญญา"),
                QStringLiteral("รหัสสาขา"), QStringLiteral("ยอดแจ้งหนี้"), QStringLiteral("ยอดหักชำระได้"),
                QStringLiteral("ยอดค้างชำระ"), QStringLiteral("หมายเหตุ")});
    widths(sheet, columnWidths);
    return sheet;
}

// The data rows from row 5 and the total row after them; returns the total row.
template <typename Rows>
int creditorLines(workbook::Sheet &sheet, const SheetStyles &styles, const Rows &rows, const BatchProgress *progress)
{
    // Rows may be a whole vector or a subrange of one, as the function only iterates over it.
    // Counting from 0, 4 is the first row under the headings.
    int row = 4;
    Currency price, balance;
    for (const CreditorRow &r : rows) {
        sheetcell::Text(sheet, row, 0, r.pid, styles.centred());
        sheetcell::Text(sheet, row, 1, r.name);
        sheetcell::Text(sheet, row, 2, r.bid, styles.centred());
        // Column 3 is left blank under its branch code heading.
        sheetcell::Money(sheet, row, 4, r.price, styles.money());
        sheetcell::Money(sheet, row, 5, r.balance, styles.money());
        // A bill of 1,000.00 with 800.00 deducted shows 200.00 outstanding.
        sheetcell::Money(sheet, row, 6, r.price - r.balance, styles.money());
        if (!r.counted)
            sheetcell::Text(sheet, row, 7, QStringLiteral("ไม่มีเงินได้"));
        price += r.price;
        balance += r.balance;
        ++row;
        // A null progress means the caller counts in other units: ConsolidatedSourceWorkbooks
        // steps once per source sheet, not once per row.
        if (progress)
            progress->stepIt();
    }
    sheetcell::Text(sheet, row, 0, QStringLiteral("รวมทั้งสิ้น"), styles.centred());
    // The label takes the four columns before the amounts, so the totals stay under their own
    // headings.
    sheet.addMerge({row, 0, row, 3});
    sheetcell::Money(sheet, row, 4, price, styles.money());
    sheetcell::Money(sheet, row, 5, balance, styles.money());
    sheetcell::Money(sheet, row, 6, price - balance, styles.money());
    // The caller places its source note relative to this row.
    return row;
}

} // namespace

QString CreditorSheetName(const QString &text)
{
    QString name;
    // Forbidden characters are dropped, not replaced: "A/B*C" becomes "ABC". The doubled backslash
    // in the literal is a single character.
    for (const QChar c : text)
        if (!QStringView(u"[]:*?/\\").contains(c))
            name += c;
    return name;
}

QString XlsFileName(const QString &chosen)
{
    // Cutting the last letter keeps the case as typed: "Result.XLSX" becomes "Result.XLS". Names
    // with another ending pass unchanged.
    if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return chosen.left(chosen.size() - 1);
    return chosen;
}

workbook::Workbook PayRecordColumnWorkbook(TDatFrm &data, int tag, const CreditorHeadings &headings,
                                           const BatchProgress &progress)
{
    workbook::Workbook book;
    const SheetStyles styles{sheetcell::CommonStyles(book)};
    // One cache serves the whole run, so a sub-unit met in several expense columns is looked up
    // once.
    PlaceNames places(data);
    for (int n = 6; n <= 34; ++n) {
        // With a tag, only the column equal to it passes and its caption is not tested; with 0,
        // columns with a blank caption are skipped. A tag outside 6 to 34 matches nothing and
        // gives a workbook without sheets.
        if (tag != 0 ? n != tag : caption(n).trimmed().isEmpty())
            continue;
        payRecordSheet(book, styles, data, places, n, headings, progress);
    }
    return book;
}

std::optional<workbook::Workbook> ConsolidatedTypeWorkbook(db::Connection &connection, CreditorRowOrder order,
                                                           const CreditorHeadings &headings,
                                                           const BatchProgress &progress)
{
    // PAYID must lead the order because the loop below groups neighbouring rows; without it one
    // expense column would be split over several sheets.
    const std::vector<CreditorRow> rows =
        creditorRows(connection, QString(), {}, QStringLiteral("PAYID, ") + orderBy(order));
    if (rows.empty())
        return std::nullopt;
    workbook::Workbook book;
    const SheetStyles styles{sheetcell::CommonStyles(book)};
    progress.title(QStringLiteral("กำลังเขียนข้อมูล"));
    progress.max(int(rows.size()));
    // first and last bound a half-open run of equal payId. For PAYIDs 6, 6, 9 the first pass takes
    // two rows and the second takes one. last always moves at least one row, so the loop ends.
    for (auto first = rows.begin(); first != rows.end();) {
        auto last = first;
        while (last != rows.end() && last->payId == first->payId)
            ++last;
        const QString title = caption(first->payId);
        workbook::Sheet &sheet = creditorSheet(book, styles, title, QStringLiteral("ประเภทรายจ่าย ") + title, headings,
                                               {15, 35, 15, 10, 13, 13, 13, 13});
        // The run is passed as a view into rows, without copying it.
        creditorLines(sheet, styles, std::ranges::subrange(first, last), &progress);
        first = last;
    }
    return book;
}

std::vector<workbook::Workbook> ConsolidatedSourceWorkbooks(db::Connection &connection, CreditorRowOrder order,
                                                            const CreditorHeadings &headings,
                                                            const BatchProgress &progress)
{
    // Sorting by FILENAME brings the sheets of one file together, which the change test in the
    // loop depends on.
    const db::Rows groups =
        connection.fetchAll(QStringLiteral("select ID, FILENAME, SHEETNAME from TB_GROUPTB order by FILENAME, SHEETNAME"));
    progress.title(QStringLiteral("กำลังสร้างไฟล์"));
    progress.max(int(groups.size()));
    std::vector<workbook::Workbook> books;
    // Empty until the first workbook exists, because the styles need a workbook to be created in.
    std::optional<SheetStyles> styles;
    QString previous;
    for (const std::vector<db::Value> &g : groups) {
        const QString fileName = text(g[1]);
        const QString sheetName = text(g[2]);
        // The empty test is needed for the first group: a blank file name equals the initial
        // previous, and no workbook would be started.
        if (books.empty() || fileName != previous) {
            // Growing the vector may move the workbooks, so sheet references are taken from
            // books.back() afresh and not kept beyond one pass.
            books.emplace_back();
            styles = SheetStyles{sheetcell::CommonStyles(books.back())};
            previous = fileName;
        }
        workbook::Sheet &sheet = creditorSheet(books.back(), *styles, sheetName, QStringLiteral("ประเภท ") + sheetName,
                                               headings, {17, 35, 17, 10, 15, 15, 15, 15});
        // The group's ID is bound as GID, limiting the rows to this one source sheet.
        const std::vector<CreditorRow> rows =
            creditorRows(connection, QStringLiteral("where GID = ?"), {g[0]}, orderBy(order));
        // A group without rows keeps its titles and headings but gets no total or note;
        // rows.front() also needs this check.
        if (!rows.empty()) {
            const int total = creditorLines(sheet, *styles, rows, nullptr);
            // Two rows below the total leaves one blank row between them. The expense caption is
            // taken from the first row.
            sheetcell::Text(sheet, total + 2, 0,
                            QStringLiteral("จากไฟล์: ") + fileName + QStringLiteral("  รายจ่าย: ") + caption(rows.front().payId));
        }
        progress.stepIt();
    }
    return books;
}

QString SourceWorkbookBase(const QString &chosen)
{
    const QFileInfo info(chosen);
    // QFileInfo gives "." as the path of a bare name; the test for a slash keeps "result.xlsx" as
    // "result_" instead of "./result_".
    const QString folder = chosen.contains(QLatin1Char('/')) ? info.path() + QLatin1Char('/') : QString();
    // completeBaseName removes the last suffix only, so "/x/a.b.xlsx" gives "/x/a.b_".
    return folder + info.completeBaseName() + QLatin1Char('_');
}

QStringList SaveSourceWorkbooks(const std::vector<workbook::Workbook> &books, const QString &chosen)
{
    const QString base = SourceWorkbookBase(chosen);
    QStringList written;
    for (std::size_t i = 0; i < books.size(); ++i) {
        // Numbers start at 1 and follow the order of books: "/x/result.xlsx" with two workbooks
        // gives "/x/result_1.xls" and "/x/result_2.xls".
        const QString name = base + QString::number(i + 1) + QStringLiteral(".xls");
        workbook::SaveXls(books[i], name);
        // Added after SaveXls has returned, so the list names finished saves.
        written << name;
    }
    return written;
}
