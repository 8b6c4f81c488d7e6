/*
 * Turns the payroll rows of data.SalTbl into a text file with a header record in front of the
 * person records. One test decides who is taken and one function gives the wage, and the totals,
 * the ID check and the records share them so that they agree. Building walks the rows once, adding
 * up totals and collecting records together, and makes the header last because it carries those
 * totals. Problems gather in one list on the way, and a single entry leaves the file without
 * bytes.
 */
#include "taxdocs/SocialSecurityFile.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PayInstall.h"
#include "taxdocs/FixedRecord.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/RowFields.h"

namespace {

// The header's fields add up to this by themselves: 1+10+6+6+4+45+4+6+15+14+12+12. A person's
// fields take 108, so that record is padded.
constexpr int RecordWidth = 135;
const QByteArray LineEnd("\r\n");

QString refusal(const QString &whose, const QString &problem)
{
    return QStringLiteral("ข้อมูลของ \"") + whose + QStringLiteral("\" ") + problem
           + QStringLiteral(" ไม่สามารถสร้างไฟล์ได้");
}

QString tooLong(const QString &whose, const QString &field)
{
    return refusal(whose, QStringLiteral("ช่อง ") + field + QStringLiteral(" ยาวเกินหรือติดลบ"));
}

QString twoDigits(int value)
{
    return IntToStrZero(value, 2);
}

// The period's month and the Buddhist-era year's last two digits.
QString periodText(int month, int year)
{
    // March 2567 gives "0367", which fills the header's four places.
    return twoDigits(month) + twoDigits(year % 100);
}

QString payDateText(TDateTime date)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(date, year, month, day);
    return twoDigits(day) + twoDigits(month) + twoDigits(year % 100);
}

} // namespace

bool IsSocialSecurityPerson(TDatFrm &data, const SocialSecurityChoice &choice)
{
    // The tests read the row the cursor of SalTbl stands on, so callers must place it first.
    if (!data.IsPayable())
        return false;
    const db::Dataset &person = data.SalTbl;
    const int type = ProgramTextInt(ItemCode(RowText(person, "PTYPE")));
    // A type other than 2 or 4 gets in through everyType alone. That box skips the type test, not
    // the payable test above or the insured test below.
    const bool typeChosen = choice.everyType || (type == 2 && choice.governmentEmployees)
                            || (type == 4 && choice.temporaryEmployees);
    return typeChosen && (!choice.insuredOnly || RowMoney(person, "P_KBK") > Currency());
}

Currency SocialSecurityWage(TDatFrm &data)
{
    const Currency salary = RowMoney(data.SalTbl, "P_SALARY");
    return CfgGoven2Flag ? salary + FlaggedIncome(data) : salary;
}

void AddSocialSecurityPerson(SocialSecurityTotals &totals, Currency wage, Currency contribution)
{
    ++totals.count;
    totals.wage += wage;
    totals.contribution += contribution;
}

SocialSecurityTotals SocialSecurityTotalsOf(TDatFrm &data, const SocialSecurityChoice &choice)
{
    db::Dataset &persons = data.SalTbl;
    SocialSecurityTotals totals;
    // A table that is not open gives zero totals instead of a walk.
    if (!persons.isOpen())
        return totals;
    const DatasetWalk walk(persons);
    ReportProgress progress(QStringLiteral("กำลังคำนวณ"), persons.recordCount());
    // The cursor of SalTbl itself has to move here: the person test and the wage take data and
    // read its current row.
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        if (IsSocialSecurityPerson(data, choice))
            AddSocialSecurityPerson(totals, SocialSecurityWage(data), RowMoney(persons, "P_KBK"));
    }
    return totals;
}

QString SocialSecurityFileName(const QString &account, const QString &branch, int month, int year)
{
    // Account 1234567890, branch 000000, month 3 and year 2567 give
    // "ct1234567890-000000-001-032567-001.txt". The year is whole here, while the records hold its
    // last two digits.
    return QStringLiteral("ct") + FileNamePart(account) + QLatin1Char('-') + FileNamePart(branch) + QStringLiteral("-001-")
           + twoDigits(month) + QString::number(year) + QStringLiteral("-001.txt");
}

QByteArray SocialSecurityHeaderRecord(const SocialSecurityHeader &header, const SocialSecurityTotals &totals,
                                      QStringList &problems)
{
    const QString whose = QStringLiteral("ส่วนหัวของไฟล์");
    FixedRecord r;
    r.text(header.kind, 1);
    r.text(header.account, 10);
    r.text(header.branch, 6);
    r.text(payDateText(header.payDate), 6);
    r.text(periodText(header.month, header.year), 4);
    r.text(header.employer, 45);
    // Each initializer appends its field to r while the table is filled, in the order listed.
    // Moving a row here would move the field in the record.
    const struct
    {
        const char *field;
        int width;
        bool fits;
    } numbers[] = {
        {"อัตราเงินสมทบ", 4, r.money(header.rate, 4)},
        {"จำนวนผู้ประกันตน", 6, r.number(totals.count, 6)},
        {"ค่าจ้างรวม", 15, r.money(totals.wage, 15)},
        {"รวมเงินสมทบ", 14, r.money(totals.contribution * 2, 14)},
        {"เงินสมทบส่วน ผปต.", 12, r.money(totals.contribution, 12)},
        {"ส่วนนายจ้าง", 12, r.money(totals.contribution, 12)},
    };
    // Tested after all fields are written, so one pass reports every total that does not fit.
    for (const auto &n : numbers)
        if (!n.fits)
            problems << tooLong(whose, QString::fromUtf8(n.field));
    return r.data();
}

void SplitPersonName(const QString &name, QString &first, QString &last)
{
    // Trimming first keeps a leading blank from giving an empty first name. "A  B C" gives "A" and
    // "B C"; a name without a blank leaves the surname empty.
    const QString whole = name.trimmed();
    const qsizetype blank = whole.indexOf(QLatin1Char(' '));
    first = blank < 0 ? whole : whole.left(blank);
    last = blank < 0 ? QString() : whole.mid(blank + 1).trimmed();
}

QStringList SocialSecurityUnreadIds(TDatFrm &data, const SocialSecurityChoice &choice)
{
    QStringList problems;
    StoredCodeWalk codes;
    // The same rule as in WriteSocialSecurityRecord, so the window's list and the file refuse the
    // same IDs.
    codes.columns = {{QStringLiteral("PID"), CitizenIdRule(false)}};
    codes.carries = [&] { return IsSocialSecurityPerson(data, choice); };
    for (const UnreadCode &unread : UnreadStoredCodes(data.SalTbl, codes))
        problems << refusal(PersonNameText(unread.person), unread.problem);
    return problems;
}

void WriteSocialSecurityRecord(QByteArray &records, TDatFrm &data, QStringList &problems)
{
    const db::Dataset &person = data.SalTbl;
    QString first, last;
    // A break between the names parts them like a blank.
    SplitPersonName(FieldText(RowText(person, "NAME")), first, last);
    // Men are told from the title in the file's own code page, as the office reads it.
    const bool man = Utf8ToAnsi(RowText(person, "SUR")).left(3) == Utf8ToAnsi(QStringLiteral("นาย"));
    // The office reads the insured person by the citizen ID: a stored one
    // that is no ID is never sent as somebody's.
    const TypedValue pid = ReadStoredCode(RowText(person, "PID"), CitizenIdRule(false));

    FixedRecord r;
    r.text(QStringLiteral("2"), 1);
    r.text(pid.text, 13);
    // Every title that does not begin with those three letters gets 004, an empty one included.
    r.text(man ? QStringLiteral("003") : QStringLiteral("004"), 3);
    r.text(first, 30);
    r.text(last, 35);
    // Both amounts are written before either result is looked at, so a person with two bad amounts
    // gets two problems.
    const bool wageFits = r.money(SocialSecurityWage(data), 14);
    const bool contributionFits = r.money(RowMoney(person, "P_KBK"), 12);
    // 135 less the 108 places written leaves 27 blanks.
    r.blanks(RecordWidth - r.size());

    const QString whose = PersonNameText(PersonOfListRow(person));
    if (!pid.taken())
        problems << refusal(whose, pid.problem);
    if (!wageFits)
        problems << tooLong(whose, QStringLiteral("ค่าจ้าง"));
    if (!contributionFits)
        problems << tooLong(whose, QStringLiteral("เงินสมทบ"));
    // Appended whole or not at all, so records never holds part of a line.
    if (pid.taken() && wageFits && contributionFits)
        records += r.data() + LineEnd;
}

SocialSecurityFile BuildSocialSecurityFile(TDatFrm &data, const SocialSecurityHeader &header,
                                           const SocialSecurityChoice &choice)
{
    db::Dataset &persons = data.SalTbl;
    SocialSecurityFile file;
    QByteArray records;
    if (persons.isOpen()) {
        const DatasetWalk walk(persons);
        ReportProgress progress(QStringLiteral("รอสักครู่"), persons.recordCount());
        for (persons.first(); !persons.eof(); persons.next()) {
            progress.step();
            if (!IsSocialSecurityPerson(data, choice))
                continue;
            // Counted before the record is known to fit. A refused record adds a problem, and then
            // no bytes are made, so no written header counts a person the records lack.
            AddSocialSecurityPerson(file.totals, SocialSecurityWage(data), RowMoney(persons, "P_KBK"));
            WriteSocialSecurityRecord(records, data, file.problems);
        }
    }
    // Must follow the loop, as it prints the finished count and sums.
    const QByteArray head = SocialSecurityHeaderRecord(header, file.totals, file.problems);
    if (file.problems.isEmpty())
        file.bytes = head + LineEnd + records;
    return file;
}

QStringList RefusalListLines(const QStringList &problems)
{
    QStringList lines{QStringLiteral("2|8|92"), QStringLiteral("ที่|รายการที่ไม่สามารถสร้างไฟล์ได้")};
    // Numbered from 1, with a bar between the number and the problem.
    for (qsizetype i = 0; i < problems.size(); ++i)
        lines << QString::number(i + 1) + QLatin1Char('|') + problems.at(i);
    return lines;
}
