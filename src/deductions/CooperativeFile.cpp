/*
 * Turns the cooperative records of one expense column into a deduction file, either as text bytes
 * or as a workbook. SelectCooperativeFileRows loads the rows, and both outputs then use written()
 * to decide which of them go out. Rows that are due but have an unreadable member number are
 * reported by CooperativeProblemList instead. Amounts stay Currency until the last step; the text
 * formats print them as satang digits without a decimal point, while the workbook receives them as
 * money cells.
 */
#include "deductions/CooperativeFile.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/FieldText.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"

#include <algorithm>

namespace {

// Counted in bytes of the encoded name, which equals characters in a single-byte code page.
constexpr int NameWidth = 50;

Currency amountAt(const db::Statement &s, int index)
{
    // The integer is taken as Currency's raw value with no scaling. amountDigits divides raw by
    // 100 to reach satang, so one raw unit is a ten-thousandth of a baht.
    return Currency::fromRaw(s.integerValue(index));
}

QString textAt(const db::Statement &s, int index)
{
    return QString::fromUtf8(s.textValue(index));
}

// "#########0.00" without its point: the satang, rounded half away from
// zero, at least three digits, a minus before a negative amount that does not
// round to 0.00.  Made straight from the amount: a file of every member has
// five of them a record.
std::string amountDigits(Currency amount)
{
    const std::int64_t raw = amount.raw();
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing; the 1 is put back
    // after the cast to unsigned.
    const std::uint64_t magnitude =
        raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    // Half a satang is 50 raw units: 123.455 baht is raw 1234550, and (1234550 + 50) / 100 gives
    // 12346, printed for 123.46. Working on the magnitude makes negative amounts round away from
    // zero too.
    const std::uint64_t satang = (magnitude + 50) / 100;
    std::string digits = std::to_string(satang);
    // Three digits guarantee one for baht and two for satang: 0.05 baht gives "5" and becomes
    // "005".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    // Testing satang as well as raw avoids "-000" for a negative amount under half a satang.
    if (raw < 0 && satang != 0)
        digits.insert(0, 1, '-');
    return digits;
}

// The digits with zeros prepended up to width; longer digits stay whole.
void appendPadded(QByteArray &record, Currency amount, int width)
{
    const std::string digits = amountDigits(amount);
    // 12.34 baht at width 8 gives "1234" and becomes "00001234". The test also keeps the append
    // count from going negative when the digits are longer.
    if (static_cast<int>(digits.size()) < width)
        record.append(width - static_cast<qsizetype>(digits.size()), '0');
    record.append(digits.data(), static_cast<qsizetype>(digits.size()));
}

} // namespace

std::vector<CooperativeFileRow> SelectCooperativeFileRows(db::Connection &connection, int column)
{
    // Comes before the query, so the column is checked before anything is read.
    RequireCooperativeColumn(column);
    std::vector<CooperativeFileRow> rows;
    // The loop reads these columns by position, so both must change together. c.ID settles the
    // order of records that share a PID.
    db::Statement s = connection.query(
        QStringLiteral("select c.COPID, s.SUR, s.NAME, s.BACKTAX, c.CAPITAL, c.DEBT, c.DEPOSIT, c.TARIFF, c.PID "
                       "from TB_COPPER c left join TB_SALARY s on s.ID = c.SAL_ID "
                       "where c.PAYNO = ? order by c.PID, c.ID"),
        {std::int64_t{column}});
    while (s.next()) {
        CooperativeFileRow row;
        row.memberNumber = textAt(s, 0);
        row.sur = textAt(s, 1);
        row.name = textAt(s, 2);
        row.backTax = s.integerValue(3);
        // The order is capital, debt, deposit, tariff, the same as in the select list.
        row.amounts = {amountAt(s, 4), amountAt(s, 5), amountAt(s, 6), amountAt(s, 7)};
        row.pid = textAt(s, 8);
        rows.push_back(std::move(row));
    }
    return rows;
}

TypedValue CooperativeFileRow::member() const
{
    // The stored text is read again on each call; nothing is kept in the row.
    return ReadCodeText(memberNumber, CooperativeMemberRule());
}

QStringList CooperativeProblemList(const std::vector<CooperativeFileRow> &rows)
{
    QStringList list;
    for (const CooperativeFileRow &row : rows) {
        // Rows that are not due would be left out anyway, so a bad number in them is not reported.
        if (!row.due())
            continue;
        if (const TypedValue member = row.member(); !member.taken()) {
            // The layout and title lines are added with the first problem, which lets the caller
            // treat an empty list as nothing to show.
            if (list.isEmpty())
                list << QStringLiteral("3|20|40|40") << QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด");
            list << row.pid.trimmed() + QLatin1Char('|') + FieldText(row.sur + row.name) + QLatin1Char('|')
                        + member.problem + QStringLiteral(" ไม่ได้ส่งรายการนี้");
        }
    }
    return list;
}

CountRule MemberNumberWidthRule()
{
    CountRule rule;
    // The same limit bounds MemberNumberWidth, so the box and the formatting agree on the largest
    // width.
    rule.most = MemberNumberWidthLimit;
    rule.blankAllowed = true;
    rule.noun = QStringLiteral("จำนวนตัวอักษรรหัสสมาชิก");
    return rule;
}

BoxCount ReadMemberNumberWidth(const QString &typed)
{
    BoxCount read = ReadBoxCount(typed, MemberNumberWidthRule());
    // The value is raised to the minimum only when reading found no problem: a typed 4 becomes 6,
    // while a refused entry keeps its problem for the caller.
    if (read.problem.isEmpty())
        read.value = MemberNumberWidth(read.value);
    return read;
}

int MemberNumberWidth(std::int64_t typed)
{
    // 0 gives 6, 8 stays 8 and 150 gives 99. Clamping in 64 bits first means the cast to int
    // cannot lose digits.
    return static_cast<int>(std::clamp<std::int64_t>(typed, 6, MemberNumberWidthLimit));
}

QString AmountDigits(Currency amount)
{
    return QString::fromStdString(amountDigits(amount));
}

QByteArray CooperativeRecord(const CooperativeFileRow &row, CooperativeFormat format, int width)
{
    const CooperativeAmounts &a = row.amounts;
    // Both formats begin with the member number padded to the chosen width.
    const QByteArray member = PadLeftZeros(row.member().text, width).toLatin1();
    if (format == CooperativeFormat::Comma) {
        // The format has no quoting: a comma in the name would split the record.
        const QString name = FieldText(row.sur + row.name).replace(QLatin1Char(','), QLatin1Char(' '));
        QByteArray record = member + ',' + AgencyFileBytes(name);
        // The amounts go out in the order capital, debt, deposit, tariff, total, without zero
        // padding to a fixed width.
        for (Currency amount : {a.capital, a.debt, a.deposit, a.tariff, a.total()})
            record += ',' + AmountDigits(amount).toLatin1();
        return record;
    }
    QByteArray record = member;
    record.reserve(member.size() + 110);
    record += AgencyFileBytes(FieldText(row.sur + row.name));
    // The length is compared after encoding and relative to the member number, so the first amount
    // starts at byte width + 50 when the name is padded.
    if (record.size() < member.size() + NameWidth)
        record.append(member.size() + NameWidth - record.size(), ' ');
    // Capital has 8 places and the other four amounts 10, making 48. With a member width of 6 the
    // record is 6 + 50 + 48 + 6 = 110 bytes.
    appendPadded(record, a.capital, 8);
    appendPadded(record, a.debt, 10);
    appendPadded(record, a.deposit, 10);
    appendPadded(record, a.tariff, 10);
    appendPadded(record, a.total(), 10);
    record += "XXXXXX";
    return record;
}

QByteArray CooperativeFileBytes(const std::vector<CooperativeFileRow> &rows, CooperativeFormat format, int width,
                                const BatchProgress &progress)
{
    QByteArray bytes;
    // An estimate of 110 bytes plus CR LF on top of the member width, to avoid repeated growth; it
    // does not limit the record length.
    bytes.reserve(static_cast<qsizetype>(rows.size()) * (width + 112));
    progress.max(static_cast<int>(rows.size()));
    for (const CooperativeFileRow &row : rows) {
        // Steps before the test so that rows left out still count towards the maximum.
        progress.stepIt();
        if (row.written()) {
            bytes += CooperativeRecord(row, format, width);
            bytes += "\r\n";
        }
    }
    return bytes;
}

void FillCooperativeWorkbook(TExcel &excel, const std::vector<CooperativeFileRow> &rows,
                             const BatchProgress &progress)
{
    excel.Connect(true);
    excel.NewWorkbook();
    const QString titles[] = {QStringLiteral("รหัสสมาชิกสหกรณ์"),
                              QStringLiteral("ชื่อ - นามสกุล"),
                              QStringLiteral("ทุนเรือนหุ้น"),
                              QStringLiteral("หนี้"),
                              QStringLiteral("เงินฝากสหกรณ์ออมทรัพย์"),
                              QStringLiteral("ค่าธรรมเนียม/ประกันภัย"),
                              QStringLiteral("รวมทั้งสิ้น")};
    // Cells are addressed as column, row from 1, while titles counts from 0.
    for (int c = 1; c <= 7; ++c)
        excel.SetCellText(c, 1, titles[c - 1]);
    // Advances only after a written row, so rows left out make no gaps in the sheet.
    int r = 2;
    progress.max(static_cast<int>(rows.size()));
    for (const CooperativeFileRow &row : rows) {
        progress.stepIt();
        if (!row.written())
            continue;
        const CooperativeAmounts &a = row.amounts;
        // The workbook pads to 6 digits at all times; the width chosen for the text file is not
        // passed in here.
        excel.WriteText(1, r, PadLeftZeros(row.member().text, 6));
        excel.SetCellText(2, r, row.sur + row.name);
        // Columns 3 to 7 take the four parts and the total in the order of the titles.
        int c = 3;
        for (Currency amount : {a.capital, a.debt, a.deposit, a.tariff, a.total()})
            excel.WriteMoney(c++, r, amount);
        ++r;
    }
    excel.SetColumnWidth(1, 15);
    excel.SetColumnWidth(2, 25);
    for (int c = 3; c <= 7; ++c)
        excel.SetColumnWidth(c, 20);
}
