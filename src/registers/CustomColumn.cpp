/*
 * Turns the chosen text lines of the custom register into column descriptions and supplies the
 * headings and the list of entries to choose from. CustomColumnOf reads the mark in a line's last
 * parentheses, and place then derives the column's code and layout from it. CustomColumns does
 * this for a whole list and afterwards links contract columns to the expense column behind them,
 * which a single line cannot show. CustomEntryLines writes its marks in the form CustomColumnOf
 * reads, so the two must change together, as must their number ranges.
 */
#include "registers/CustomColumn.h"

#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"

namespace {

// The values match CustomColumn::printAlignment, into which place copies them.
constexpr int Left = 0, Centre = 1, Right = 2;

// The tables below fill these fields by position, so a new or moved field means changing each row.
// The last two are separate because salary, claim salary and fund rate count in the row test but
// are not summed.
struct Layout
{
    float width;
    int alignment;
    double workbookWidth;
    CustomCellKind workbookKind;
    bool totalled;
    bool inRowTest;
};

// The person entries T1..T19 and T25 (index = number; 20..24 are the back months).
constexpr Layout GeneralLayouts[] = {
    {0.8f, Left, 10, CustomCellKind::Text, false, false},          // (no T0)
    {0.5f, Centre, 5, CustomCellKind::CentredText, false, false},  // T1 running number
    {1.65f, Left, 25, CustomCellKind::Text, false, false},         // T2 name
    {0.65f, Centre, 20, CustomCellKind::Text, false, false},       // T3 position number
    {1.65f, Left, 25, CustomCellKind::Text, false, false},         // T4 position
    {0.6f, Centre, 15, CustomCellKind::Text, false, false},        // T5 level
    {0.8f, Right, 10, CustomCellKind::Number, false, true},        // T6 salary
    {0.6f, Centre, 15, CustomCellKind::Text, false, false},        // T7 claim level
    {0.8f, Right, 10, CustomCellKind::Number, false, true},        // T8 claim salary
    {0.9f, Centre, 15, CustomCellKind::CentredText, false, false}, // T9 citizen ID
    {0.9f, Centre, 15, CustomCellKind::CentredText, false, false}, // T10 bank account
    {0.8f, Centre, 10, CustomCellKind::Number, false, true},       // T11 fund rate
    {0.8f, Right, 10, CustomCellKind::Number, true, true},         // T12 fund contribution
    {0.8f, Right, 10, CustomCellKind::Number, true, true},         // T13 total income
    {0.8f, Right, 10, CustomCellKind::Number, true, true},         // T14 total deductions
    {0.8f, Right, 10, CustomCellKind::Number, true, true},         // T15 net transfer
    {0.7f, Centre, 17, CustomCellKind::Text, false, false},        // T16 unit code
    {1.65f, Left, 25, CustomCellKind::Text, false, false},         // T17 unit name
    {0.7f, Centre, 17, CustomCellKind::Text, false, false},        // T18 sub-unit code
    {1.65f, Centre, 25, CustomCellKind::Text, false, false},       // T19 sub-unit name
};
constexpr Layout CoOperativeLayout{0.9f, Centre, 15, CustomCellKind::CentredText, false, false}; // T25
// Differs from AmountLayout only in the workbook, where a zero back month stays blank instead of
// showing 0.
constexpr Layout BackMonthLayout{0.8f, Right, 10, CustomCellKind::MoneyText, true, true};
constexpr Layout AmountLayout{0.8f, Right, 10, CustomCellKind::Number, true, true};
constexpr Layout CountedAmountLayout{0.8f, Centre, 10, CustomCellKind::Number, true, true}; // P3..P5
// Neither flag is set, so a contract number is not summed even after CustomColumns gives its
// column a code.
constexpr Layout ContractLayout{0.9f, Centre, 15, CustomCellKind::CentredText, false, false};
constexpr Layout NothingLayout{0.8f, Left, 10, CustomCellKind::Text, false, false};

// Tests the number as written, not the code, so it also works before place has run and for an
// entry whose month is missing.
bool isBackMonthEntry(int number)
{
    return number >= 20 && number <= 24;
}

// The layout and the code of an entry; only numbers the entry list holds
// give a code, so that no field name is ever made from other text.
void place(CustomColumn &c)
{
    // The fallback for an unknown kind or number, which also keeps code 0.
    const Layout *layout = &NothingLayout;
    c.code = 0;
    if (c.kind == QLatin1Char('T')) {
        if (c.number >= 1 && c.number <= 19) {
            layout = &GeneralLayouts[c.number];
            c.code = c.number;
        } else if (c.number == 25) {
            layout = &CoOperativeLayout;
            c.code = 25;
        } else if (isBackMonthEntry(c.number)) {
            layout = &BackMonthLayout;
            // T21 with month 3 gives (21 - 19) x 100 + 3 = 203. Without a valid month the code
            // stays 0, though the column keeps the back-month widths.
            if (c.month >= 1 && c.month <= 12)
                c.code = (c.number - 19) * 100 + c.month;
        }
    } else if (c.kind == QLatin1Char('R') && c.number >= 1 && c.number <= 11) {
        layout = &AmountLayout;
        c.code = 800 + c.number;
    } else if (c.kind == QLatin1Char('P') && c.number >= 1 && c.number <= 34) {
        layout = c.number >= 3 && c.number <= 5 ? &CountedAmountLayout : &AmountLayout;
        c.code = 900 + c.number;
    } else if (c.kind == QLatin1Char('I')) {
        // The code stays 0 here, because the expense column it belongs to is known only from the
        // next line.
        layout = &ContractLayout;
    }
    c.printWidth = layout->width;
    c.printAlignment = layout->alignment;
    c.workbookWidth = layout->workbookWidth;
    c.workbookKind = layout->workbookKind;
    // A column that holds nothing takes no part in totals or the row test.
    c.totalled = layout->totalled && c.code != 0;
    c.inRowTest = layout->inRowTest && c.code != 0;
}

} // namespace

// A line such as "ภาษีย้อนหลัง  (T21):3" gives the heading before the mark, kind T, number 21 and
// month 3. A line without a parenthesis becomes a column with a heading and no content. The month
// is read only for T20 to T24.
CustomColumn CustomColumnOf(const QString &line)
{
    CustomColumn c;
    // The entry mark is the line's last parenthesis, so that a caption with
    // parentheses of its own keeps them and still reads as its column.
    const qsizetype open = line.lastIndexOf(QLatin1Char('('));
    if (open < 0) {
        c.heading = line.trimmed();
        place(c);
        return c;
    }
    c.heading = line.left(open).trimmed();
    qsizetype close = line.indexOf(QLatin1Char(')'), open);
    // An unclosed mark runs to the end of the line.
    if (close < 0)
        close = line.size();
    // Empty parentheses leave the kind null and the number 0. A small letter works like a capital
    // one.
    if (open + 1 < close) {
        c.kind = line.at(open + 1).toUpper();
        c.number = ProgramTextInt(line.mid(open + 2, close - open - 2));
    }
    if (c.kind == QLatin1Char('T') && isBackMonthEntry(c.number)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'), close);
        if (colon >= 0)
            c.month = ProgramTextInt(line.mid(colon + 1));
    }
    place(c);
    return c;
}

std::vector<CustomColumn> CustomColumns(const QStringList &lines)
{
    std::vector<CustomColumn> columns;
    columns.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &line : lines)
        columns.push_back(CustomColumnOf(line));
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. The last
    // column has no follower, so an I0 there stays empty.
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const CustomColumn &next = columns[i + 1];
        // An I0 before P5 gets 5005. Of two I0 lines in a row before P5 only the second is linked,
        // as the first is followed by a contract column.
        if (columns[i].isContract() && next.kind == QLatin1Char('P') && next.code != 0)
            columns[i].code = 5000 + next.number;
    }
    return columns;
}

CustomColumn CustomRemarksColumn(float width)
{
    CustomColumn c;
    c.heading = QStringLiteral("หมายเหตุ");
    place(c);
    // Set after place, which would overwrite it with the layout's own width.
    c.printWidth = width;
    return c;
}

// True for an empty list. The remarks column has a null kind and would make the answer false, so
// ask before adding it.
bool OnlyGeneralEntries(const std::vector<CustomColumn> &columns)
{
    for (const CustomColumn &c : columns)
        if (c.kind != QLatin1Char('T'))
            return false;
    return true;
}

// Month 3 of an entry headed "ภาษีย้อนหลัง" prints as "ภาษีย้อนหลัง[3]".
QString CustomPrintHeading(const CustomColumn &column)
{
    if (column.kind == QLatin1Char('T') && isBackMonthEntry(column.number))
        return column.heading + QLatin1Char('[') + QString::number(column.month) + QLatin1Char(']');
    if (column.isContract())
        return QStringLiteral("เลขสัญญา");
    return column.heading;
}

QString CustomWorkbookHeading(const CustomColumn &column)
{
    if (column.kind == QLatin1Char('T') && isBackMonthEntry(column.number)) {
        // In the order of T20 to T24, since the number less 20 is the index: T21 takes the second
        // word.
        static const char *const words[] = {"เงินเดือน", "ภาษี", "กบข.", "ตกเบิก", "จ่ายควบ"};
        return QString::fromUtf8(words[column.number - 20]) + QLatin1Char(' ') + ThaiMonthName(column.month, true);
    }
    if (column.isContract())
        return QStringLiteral("เลขสัญญา");
    return column.heading;
}

// The back-month entries are listed without a month; a line needs ":" and the month after its mark
// before it yields a code.
QStringList CustomEntryLines()
{
    QStringList lines{QStringLiteral("*** รายการทั่วไป ***")};
    static const char *const general[] = {
        "ลำดับที่   (T1)", "ชื่อ นามสกุล  (T2)", "เลขประจำตำแหน่ง  (T3)", "ตำแหน่ง  (T4)", "ระดับ  (T5)",
        "อัตราเงินเดือน  (T6)", "ระดับอาศัยเบิก  (T7)", "อัตราเงินเดือนอาศัยเบิก  (T8)", "เลขประชาชน  (T9)",
        "เลขบัญชีธนาคาร  (T10)", "เลขสมาชิกสหกรณ์  (T25)", "อัตราสะสม  (T11)", "กบข./กสจ.  (T12)",
        "รวมรับทั้งหมด  (T13)", "รวมจ่ายทั้งหมด  (T14)", "ยอดโอนคงเหลือ  (T15)", "รหัสหน่วย  (T16)",
        "ชื่อหน่วย  (T17)", "รหัสหน่วยย่อย  (T18)", "ชื่อหน่วยย่อย  (T19)", "เงินเดือนย้อนหลัง  (T20)",
        "ภาษีย้อนหลัง  (T21)", "กบข./กสจ.ย้อนหลัง  (T22)", "ตกเบิกย้อนหลัง  (T23)", "เงินจ่ายควบย้อนหลัง  (T24)"};
    for (const char *line : general)
        lines << QString::fromUtf8(line);
    lines << QStringLiteral("*** รายการรับ ***");
    // Captions are looked up from index 1. The limits 11 here and 34 below are those place
    // accepts; a higher number would be offered but give an empty column.
    for (int n = 1; n <= 11; ++n)
        lines << IncomeColumns[n].Caption + QStringLiteral("  (R") + QString::number(n) + QLatin1Char(')');
    lines << QStringLiteral("*** รายการจ่าย ***") << QStringLiteral("เลขสัญญาของรายจ่าย (I0)");
    for (int n = 1; n <= 34; ++n)
        lines << ExpenseCaptions[n] + QStringLiteral("  (P") + QString::number(n) + QLatin1Char(')');
    return lines;
}

// Both tests may match the same characters, so a bare "***" counts as a heading too.
bool IsCustomHeadingLine(const QString &line)
{
    const QString text = line.trimmed();
    return text.startsWith(QStringLiteral("***")) && text.endsWith(QStringLiteral("***"));
}

// Counts lines, whether or not they yield a code: 49 pass, 50 are refused. The message spells out
// the number, so it must change together with MaxPrintedCustomColumns.
QString CustomPrintRefusal(const QStringList &lines)
{
    if (lines.size() > MaxPrintedCustomColumns)
        return QStringLiteral("เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ");
    return QString();
}
