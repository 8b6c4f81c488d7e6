/*
 * Builds the lines of the two upload files from payroll rows as lists of fields, and in a separate
 * step turns such lists into bytes. WebSlipLines and WebTaxLines walk the dataset from its current
 * row and pass over persons who do not belong in the file. For the others the stored codes are
 * read first, then the line is put together and checked, so each of these persons ends up either
 * in lines or in leftOut with a reason. WebFileBytes only cleans, joins and encodes: it refuses
 * nothing, so lines must have gone through WebLineProblem before. Header and data lines share one
 * field order, kept by hand in WebSlipHeader and slipLine.
 */
#include "registers/WebFiles.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"
#include "registers/ReportHelpers.h"
#include "registers/SlipColumns.h"

#include <QHash>

namespace {

const QString Bar = QStringLiteral("|");

// M: empty for 0, parentheses below 0.
QString money(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

// F: 0.00 for 0, a minus sign below 0.
QString decimal(Currency amount)
{
    return FormatFloat(QStringLiteral("###,###,##0.00"), amount);
}

// The sub-unit names of one run, each read once.
class SubUnitNames
{
public:
    explicit SubUnitNames(TDatFrm &data) : m_data(data) {}

    // The reference points into the hash and may be lost when a later call inserts another name.
    // slipLine copies the text into its line at once; a caller that keeps it longer needs its own
    // copy.
    const QString &of(const QString &dCode, const QString &sCode)
    {
        // The control character between the codes keeps pairs apart that would join to the same
        // text: "1" with "23" and "12" with "3" would both give "123".
        const QString key = dCode + QChar(0x1f) + sCode;
        auto it = m_names.constFind(key);
        if (it == m_names.constEnd())
            it = m_names.insert(key, SchoolName(m_data, dCode, sCode));
        return it.value();
    }

private:
    TDatFrm &m_data;
    QHash<QString, QString> m_names;
};

// The stored codes of columns of the current person, read; false, with the
// person in the left-out list, when one does not read (named before the file
// asked anything).
bool readCodes(const std::vector<StoredCodeColumn> &columns, db::Dataset &persons, WebFileLines &out,
               const QString &name, QStringList &read)
{
    // The caller reuses one list for all persons, so the codes of the previous person must go
    // first. After a false return the list may hold only the codes before the bad one and must not
    // be used.
    read.clear();
    for (const StoredCodeColumn &c : columns) {
        const TypedValue value = ReadStoredCode(persons.field(c.column).asString(), c.rule);
        if (!value.taken()) {
            // The first code that does not read ends the check, so a person is listed once even
            // when several are bad. The PID is shown as stored, since it may itself be the one
            // that does not read.
            out.leftOut.push_back(
                LeftOutLine{name, persons.field(QStringLiteral("PID")).asString(), value.problem, true});
            return false;
        }
        read << value.text;
    }
    return true;
}

// The line of a person, or the person in the left-out list when the line would break the file.
void addLine(WebFileLines &out, WebFields &&line, const QString &name, const QString &pid)
{
    // The check comes before the move, because the line is given away once it is accepted. A
    // refused line is dropped whole and only its problem is kept.
    const QString problem = WebLineProblem(line);
    if (problem.isEmpty())
        out.lines.push_back(std::move(line));
    else
        out.leftOut.push_back(LeftOutLine{name, pid, problem});
}

// codes: the citizen ID and the account read (WebSlipCodeColumns).
WebFields slipLine(const SlipColumns &person, const QStringList &codes, const WebSlipOptions &options, int n,
                   const QString &subUnit)
{
    WebFields f;
    f.reserve(46 + n);
    f << person.fullName();
    // The service's own log-in replaces the citizen ID and account only when the person has both.
    const QString user = person.userName().trimmed();
    // Both are trimmed first, so one made of blanks counts as not filled and the line falls back
    // to the codes read.
    const QString password = person.password().trimmed();
    if (CfgUseUsername && !user.isEmpty() && !password.isEmpty())
        f << user << password;
    else
        f << codes.value(0) << codes.value(1);
    // Both branches must add the same 38 + n fields, or the sub-unit would slip out of its column.
    // With n = 11 the paid branch gives 1 + 10 + 2 + 34 + 2 = 49 fields, and the suspended one
    // fills fields 4 to 52, also 49; the sub-unit is then field 53, under its caption.
    if (person.suspended()) {
        // The amounts of a suspended person are left empty, the line keeps its length.
        for (int i = 4; i <= 41 + n; ++i)
            f << QString();
    } else {
        // The salary less the first-half salary, even when the first half is not sent.
        f << decimal(person.salary() - person.income(11));
        for (int i = 2; i <= n; ++i)
            f << money(person.income(i));
        f << money(person.backPay()) << money(person.totalIncome());
        for (int k = 1; k <= 34; ++k)
            f << money(person.expense(k));
        f << money(person.totalExpense()) << money(person.net());
    }
    f << subUnit;
    if (!options.transferDate.isEmpty())
        f << options.transferDate;
    if (options.sendWithheld) {
        // The pairs vary in number from person to person, so their count closes the line: two
        // withheld parts give caption, amount, caption, amount, "2". Without any, neither pairs
        // nor a count are written.
        int pairs = 0;
        for (int k = 6; k <= 34; ++k) {
            const Currency part = person.withheld(k);
            if (part.isZero())
                continue;
            f << ExpenseCaptions[k] << money(part);
            ++pairs;
        }
        if (pairs > 0)
            f << QString::number(pairs);
    }
    return f;
}

} // namespace

// The order is part of the contract: slipLine takes the citizen ID as codes.value(0) and the
// account as codes.value(1).
std::vector<StoredCodeColumn> WebSlipCodeColumns()
{
    return {{QStringLiteral("PID"), CitizenIdRule(false)}, {QStringLiteral("BID"), BankAccountRule(true)}};
}

std::vector<StoredCodeColumn> WebTaxCodeColumns()
{
    return {{QStringLiteral("PID"), CitizenIdRule(false)}};
}

QStringList WebUnreadCodesList(const std::vector<UnreadCode> &unread)
{
    return UnreadCodesMessageList(unread, [](const UnreadCode &) { return QStringLiteral("ไม่ได้ส่งลงแฟ้ม"); });
}

// Either the text or the refusal is filled in. WebTaxLines takes the text alone and would write an
// empty number into every line, so the refusal has to be looked at before the file is made.
WebOfficeTaxId ReadWebOfficeTaxId()
{
    const TypedValue read = ReadStoredCode(CfgTax13Digit, OfficeTaxIdRule(13, false));
    if (read.taken())
        return {read.text, QString()};
    return {QString(), read.problem + QStringLiteral(" (ตั้งค่าหน่วยงาน) โปรดแก้ไขก่อนสร้างแฟ้มข้อมูลภาษี")};
}

QString WebSlipFileName(int month, int year)
{
    return QStringLiteral("d") + IntToStrZero(month, 2) + QString::number(year) + QStringLiteral(".upd");
}

QString ProposedTransferDate(int month, int year)
{
    return QStringLiteral("26 ") + ThaiMonthName(month, false) + QLatin1Char(' ') + QString::number(year);
}

WebFields WebSlipHeader(bool firstHalf)
{
    // The n here must match the one WebSlipLines passes to slipLine. With the first half sent the
    // captions come to 3 + 11 + 2 + 34 + 4 = 54, and "A" is field 55.
    const int n = firstHalf ? 11 : 10;
    WebFields f{QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("เลขบัญชีธนาคาร")};
    for (int i = 1; i <= n; ++i)
        f << IncomeColumns[i].Caption;
    f << QStringLiteral("เงินตกเบิก") << QStringLiteral("รวมรายรับ");
    for (int k = 1; k <= 34; ++k)
        f << ExpenseCaptions[k];
    f << QStringLiteral("รวมรายจ่าย") << QStringLiteral("ยอดโอนเข้าบัญชี") << QStringLiteral("โรงเรียน")
      << QStringLiteral("วดป.จ่าย");
    if (firstHalf)
        f << QStringLiteral("A");
    return f;
}

WebFileLines WebSlipLines(TDatFrm &data, db::Dataset &persons, const WebSlipOptions &options,
                          const BatchProgress &progress)
{
    WebFileLines out;
    WebFields header = WebSlipHeader(options.firstHalf);
    // The captions are settings and can hold a bar or a break like any other text. On a problem
    // the result has no lines at all, not even the header, and one left-out entry that stands for
    // the heading.
    const QString headerProblem = WebLineProblem(header);
    if (!headerProblem.isEmpty()) {
        // A caption of the settings that would break every line: nothing can be written.
        out.leftOut.push_back(LeftOutLine{QStringLiteral("หัวคอลัมน์"), QString(), headerProblem});
        return out;
    }
    out.lines.push_back(std::move(header));
    const int n = options.firstHalf ? 11 : 10;
    const SlipColumns person(persons);
    SubUnitNames subUnits(data);
    const std::vector<StoredCodeColumn> columns = WebSlipCodeColumns();
    QStringList codes;
    // The loop does not go back to the first row: the caller places the dataset, and it stands at
    // its end afterwards.
    for (; !persons.eof(); persons.next()) {
        progress.stepIt();
        if (!options.includeReserved && !person.payable())
            continue;
        if (!readCodes(columns, persons, out, person.fullName(), codes))
            continue;
        addLine(out, slipLine(person, codes, options, n, subUnits.of(person.dCode(), person.sCode())),
                person.fullName(), person.pid());
    }
    return out;
}

// The position of a value is its only label, so the order of the sixteen entries is the file
// format. moneyAmounts changes how income and tax look, for instance an empty field instead of
// 0.00 for zero; the fund is a money field either way.
WebFields WebTaxLine(const WebTaxFields &v)
{
    return WebFields{QString::number(v.number),
                     QString(),
                     v.officeTaxId,
                     v.officeName,
                     v.officeAddress,
                     v.pid,
                     v.name,
                     v.address,
                     QStringLiteral("2"),
                     v.period,
                     v.moneyAmounts ? money(v.income) : decimal(v.income),
                     v.moneyAmounts ? money(v.tax) : decimal(v.tax),
                     BahtText(v.tax),
                     money(v.fund),
                     QString::number(v.payeeType),
                     v.signingDate};
}

WebFileLines WebTaxLines(db::Dataset &persons, const WebTaxOptions &options, const BatchProgress &progress)
{
    WebFileLines out;
    const auto field = [&persons](const char *name) -> const db::Field & {
        return persons.field(QLatin1String(name));
    };
    // The fields are looked up once before the loop; the references then give the values of
    // whichever row the dataset stands on.
    const db::Field &name = field("FullName"), &type = field("PTYPE");
    const db::Field &salary = field("P_TA1"), &tax = field("P_TA2"), &fund = field("P_TA3"),
                    &backPay = field("P_TA4"), &combined = field("P_TA5");
    const std::vector<StoredCodeColumn> columns = WebTaxCodeColumns();
    const QString officeTaxId = ReadWebOfficeTaxId().text;
    QStringList codes;
    for (; !persons.eof(); persons.next()) {
        progress.stepIt();
        WebTaxFields v;
        v.income = salary.asCurrency() + backPay.asCurrency() + combined.asCurrency();
        v.tax = tax.asCurrency();
        // One amount above zero is enough to keep the person: no income but some tax still gives a
        // line. The test comes before the codes are read, so somebody with nothing to certify is
        // not reported for a bad citizen ID.
        if (v.income <= Currency() && v.tax <= Currency())
            continue;
        if (!readCodes(columns, persons, out, name.asString(), codes))
            continue;
        // The number follows the lines accepted so far, not the rows read. If two lines are in and
        // the third person is refused, the fourth person gets number 3.
        v.number = static_cast<int>(out.lines.size()) + 1;
        v.officeTaxId = officeTaxId;
        v.officeName = CfgCompany;
        v.officeAddress = CfgAddress;
        v.pid = codes.value(0);
        v.name = name.asString();
        v.address = PersonAddress(persons);
        v.period = TaxPeriodTextOfYear(options.periodMode, persons, options.taxYear);
        v.fund = fund.asCurrency();
        const int staffType = ProgramTextInt(ItemCode(type.asString()));
        v.payeeType = staffType == 2 || staffType == 4 ? 2 : 1;
        v.signingDate = options.signingDate;
        // The office's name and address are checked with each line too, so a bar in either of them
        // leaves out every person.
        addLine(out, WebTaxLine(v), v.name, v.pid);
    }
    return out;
}

QString FieldWithoutBreaks(const QString &field)
{
    return FieldText(field).replace(QLatin1Char('|'), QLatin1Char(' '));
}

QString WebLineProblem(const WebFields &line)
{
    // Fields are counted from 1 in the message, as the officer would count them in the line.
    const auto inField = [](qsizetype i, const char *what) {
        return QStringLiteral("ช่องที่ ") + QString::number(i + 1) + QString::fromUtf8(what);
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QString &field = line[i];
        if (field.contains(QLatin1Char('|')) || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n')))
            return inField(i, " มีเครื่องหมาย | หรือการขึ้นบรรทัดใหม่");
    }
    // What the code page cannot hold comes out as "?"; the fields are looked at
    // one by one only when the line as a whole gained one.
    const QString joined = line.join(Bar);
    // Counting on both sides keeps a real question mark from being taken for a failed conversion:
    // a line with one "?" and one character the code page lacks has 1 before and 2 after. Most
    // lines need just this one conversion.
    if (Utf8ToAnsi(joined).count('?') == joined.count(QLatin1Char('?')))
        return QString();
    for (qsizetype i = 0; i < line.size(); ++i)
        if (Utf8ToAnsi(line[i]).count('?') != line[i].count(QLatin1Char('?')))
            return inField(i, " มีตัวอักษรที่แปลงเป็นรหัสภาษาไทยไม่ได้");
    return QString();
}

QByteArray WebFileBytes(const std::vector<WebFields> &lines)
{
    QByteArray bytes;
    for (const WebFields &line : lines) {
        // A line with a break or a bar was left out before; a tab or another
        // control character is only a blank to the service.
        QStringList fields;
        fields.reserve(line.size());
        for (const QString &field : line)
            fields << FieldText(field);
        // The bars go in after FieldText has cleaned each field, so they stay the separators. A
        // bar inside a field is not replaced here and would shift all the fields after it.
        bytes += Utf8ToAnsi(fields.join(Bar));
        bytes += "\r\n";
    }
    return bytes;
}

QStringList LeftOutMessageList(const std::vector<LeftOutLine> &leftOut)
{
    // The list's own separator may not stand in a cell.
    const auto cell = [](QString text) {
        // The name or PID may hold the very character that kept the person out of the file, and
        // would otherwise split the row of the message list.
        text.replace(QLatin1Char('|'), QLatin1Char('/'));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    };
    QStringList lines{QStringLiteral("3|35|20|45"),
                      QStringLiteral("ชื่อ - นามสกุล|เลขประชาชน|ไม่ได้บันทึกลงแฟ้ม เพราะ")};
    // Entries marked unreadCode are listed like the others; a caller that has already named them
    // must take them out first.
    for (const LeftOutLine &l : leftOut)
        lines << cell(l.name) + Bar + cell(l.pid) + Bar + l.problem;
    return lines;
}
