/*
 * Builds two workbooks in memory from debt lines the caller has already read and sorted. For the
 * sheets per type, DebtTypeWorkbook walks the lines once and drives TypeSheets, which starts a
 * sheet, adds rows and closes it with a total before the next type starts. DebtPersonWorkbook
 * fills a single sheet and closes a person's block when the citizen ID changes. Both group by
 * comparing neighbouring lines, so the order of the input decides the grouping. Cells are written
 * through the put helpers with style numbers that belong to the workbook they were made in.
 */
#include "deductions/DebtWorkbooks.h"

#include <QRegularExpression>

namespace {

using workbook::Sheet;

// The styles the debt workbooks share, made once in a workbook.
struct Styles
{
    explicit Styles(workbook::Workbook &book)
    {
        workbook::CellStyle c;
        c.horizontal = workbook::HAlign::Center;
        centred = book.styleIndex(c);
        workbook::CellStyle m;
        m.numberFormat = QStringLiteral("###,###,###,##0.00");
        money = book.styleIndex(m);
    }
    std::uint32_t centred = 0;
    std::uint32_t money = 0;
};

// Stored as text, so citizen IDs and account numbers keep their leading zeros and all their
// digits.
void put(Sheet &sheet, int row, int column, const QString &text, std::uint32_t style = 0)
{
    workbook::Cell &cell = sheet.cellAt(row, column);
    cell.type = workbook::CellType::Text;
    cell.text = text;
    cell.style = style;
}

// The amount goes in as a number, so the sheet can calculate with it; the look is left to the
// style: 1234.5 in the money style shows as 1,234.50.
void put(Sheet &sheet, int row, int column, Currency amount, std::uint32_t style)
{
    workbook::Cell &cell = sheet.cellAt(row, column);
    cell.type = workbook::CellType::Number;
    cell.number = amount.toDouble();
    cell.style = style;
}

// Texts merged over columns 0..lastColumn and centred, one row each from row 0.
void heading(Sheet &sheet, const QStringList &rows, int lastColumn, std::uint32_t centred)
{
    for (int r = 0; r < rows.size(); ++r) {
        put(sheet, r, 0, rows[r], centred);
        sheet.addMerge({r, 0, r, lastColumn});
    }
}

// The widths are read at the same index as the texts without a check, so there must be at least
// one width per title.
void titles(Sheet &sheet, int row, const QStringList &texts, const std::vector<double> &widths, std::uint32_t centred)
{
    for (int c = 0; c < texts.size(); ++c) {
        put(sheet, row, c, texts[c], centred);
        sheet.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
}

struct Sums
{
    Currency notified, deducted, outstanding;
    void add(const DebtLine &line)
    {
        notified += line.price;
        deducted += line.pay;
        outstanding += line.outstanding();
    }
};

// Writes one sheet at a time: start, then line for each debt line, then total. There is no sheet
// until the first start, so neither of the others may come before it. The workbook and the choice
// are held by reference and must outlive the object.
class TypeSheets
{
public:
    TypeSheets(workbook::Workbook &book, const DebtTypeExport &choice)
        : m_book(book)
        , m_styles(book)
        , m_choice(choice)
    {
    }

    void start(const QString &type)
    {
        m_sheet = &m_book.addSheet(DebtSheetName(type));
        heading(*m_sheet,
                {m_choice.company, QStringLiteral("ประจำเดือน ") + m_choice.monthText, QStringLiteral("ประเภท ") + type},
                6, m_styles.centred);
        titles(*m_sheet, 3,
               {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("ชื่อบัญชี"), QStringLiteral("เลขบัญชี/สัญญา"),
                QStringLiteral("รหัสสาขา"), QStringLiteral("ยอดแจ้งหนี้"), QStringLiteral("ยอดหักชำระได้"),
                QStringLiteral("ยอดค้างชำระ")},
               {17, 30, 17, 10, 15, 15, 15}, m_styles.centred);
        // Rows count from 0 and row 3 holds the titles; line() moves on before it writes, so the
        // first debt line lands on row 4.
        m_row = 3;
        m_sums = {};
    }

    void line(const DebtLine &line)
    {
        // The bank code filters in account order only; otherwise it just fills the branch column.
        // A line left out touches neither the row nor the sums, so it leaves no gap.
        const bool filter = m_choice.accountOrder && !m_choice.bankCode.isEmpty();
        if (filter && !line.account.startsWith(m_choice.bankCode))
            return;
        ++m_row;
        put(*m_sheet, m_row, 0, line.pid, m_styles.centred);
        put(*m_sheet, m_row, 1, line.name);
        put(*m_sheet, m_row, 2, line.account, m_styles.centred);
        // Without a bank code the branch is the account less its last seven characters: ten
        // characters give the first three. The lower bound of 0 matters for shorter accounts,
        // because QString::left returns the whole string for a negative length.
        const QString branch =
            m_choice.bankCode.isEmpty() ? line.account.left(std::max<qsizetype>(0, line.account.size() - 7))
                                        : m_choice.bankCode;
        put(*m_sheet, m_row, 3, branch, m_styles.centred);
        amounts(m_row, line.price, line.pay, line.outstanding());
        m_sums.add(line);
    }

    // Goes directly under the last line written. If the filter dropped every line of the type,
    // that is right under the titles, with zero sums.
    void total()
    {
        put(*m_sheet, m_row + 1, 1, QStringLiteral("รวม"), m_styles.centred);
        amounts(m_row + 1, m_sums.notified, m_sums.deducted, m_sums.outstanding);
    }

private:
    void amounts(int row, Currency e, Currency f, Currency g)
    {
        put(*m_sheet, row, 4, e, m_styles.money);
        put(*m_sheet, row, 5, f, m_styles.money);
        put(*m_sheet, row, 6, g, m_styles.money);
    }

    workbook::Workbook &m_book;
    Styles m_styles;
    const DebtTypeExport &m_choice;
    Sheet *m_sheet = nullptr;
    int m_row = 3;
    Sums m_sums;
};

} // namespace

QString DebtMonthText(TDateTime today, const QString &separator)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return ThaiMonthName(month, false) + separator + QString::number(year);
}

QString DebtSheetName(const QString &type)
{
    QString name = type;
    static const QRegularExpression dropped(QStringLiteral("[\\[\\]:*?/\\\\]"));
    name.remove(dropped);
    return name;
}

std::optional<workbook::Workbook> DebtTypeWorkbook(const std::vector<DebtLine> &lines, const DebtTypeExport &choice,
                                                   const BatchProgress &progress)
{
    if (lines.empty())
        return std::nullopt;
    progress.title(QStringLiteral("ส่งข้อมูลไป Excel"));
    progress.max(static_cast<int>(lines.size()));
    // Made inside the optional and filled there, because the TypeSheets object keeps a reference
    // to this very workbook.
    std::optional<workbook::Workbook> book(std::in_place);
    TypeSheets sheets(*book, choice);
    sheets.start(lines.front().type);
    QString current = lines.front().type;
    for (const DebtLine &line : lines) {
        progress.stepIt();
        // Types are compared as read, not as sheet names: "A/B" and "AB" get a sheet each, though
        // both reduce to "AB".
        if (line.type != current) {
            sheets.total();
            current = line.type;
            sheets.start(current);
        }
        sheets.line(line);
    }
    sheets.total();
    return book;
}

workbook::Workbook DebtPersonWorkbook(const std::vector<DebtLine> &lines, const QString &company,
                                      const QString &monthText, const BatchProgress &progress)
{
    workbook::Workbook book;
    const Styles styles(book);
    Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    heading(sheet, {company, QStringLiteral("บัญชีสรุปรายการหักเงินรายคน   เดือน") + monthText}, 7, styles.centred);
    titles(sheet, 2,
           {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("ประเภทรายจ่าย"),
            QStringLiteral("เลขบัญชี/สัญญา"), QStringLiteral("ยอดแจ้งหนี้"), QStringLiteral("ยอดหักชำระ"),
            QStringLiteral("รวมชำระ"), QStringLiteral("ค้างชำระ")},
           {17, 30, 25, 17, 15, 15, 15, 15}, styles.centred);
    progress.title(QStringLiteral("กำลังส่งข้อมูล"));
    progress.max(static_cast<int>(lines.size()));
    Sums person;
    // The last row written. It starts on the title row, so the first line goes to row 3.
    int row = 2;
    // Must run before row moves on, while it still points at the last row of the person being
    // closed; the test on row keeps the first call off the titles. Debts of 1,000 and 500 with 800
    // and 500 deducted give 1,300 and 200. With nothing deducted both cells stay empty.
    const auto closePerson = [&] {
        if (row > 2 && !person.deducted.isZero()) {
            put(sheet, row, 6, person.deducted, styles.money);
            put(sheet, row, 7, person.notified - person.deducted, styles.money);
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        progress.stepIt();
        const DebtLine &line = lines[i];
        if (i == 0 || line.pid != lines[i - 1].pid) {
            closePerson();
            person = {};
            put(sheet, row + 1, 0, line.pid, styles.centred);
            put(sheet, row + 1, 1, line.name);
        }
        ++row;
        put(sheet, row, 2, line.type, styles.centred);
        put(sheet, row, 3, line.account, styles.centred);
        put(sheet, row, 4, line.price, styles.money);
        put(sheet, row, 5, line.pay, styles.money);
        person.add(line);
    }
    // No change of citizen ID follows the last person, so the block is closed here; without lines
    // this does nothing.
    closePerson();
    return book;
}

QString DebtWorkbookPath(const QString &chosen)
{
    // Cutting one letter turns "list.xlsx" into "list.xls" and keeps the case of the rest. Other
    // names pass unchanged, and no extension is added.
    if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return chosen.left(chosen.size() - 1);
    return chosen;
}
