#include "banking/AtpTransfer.h"

#include "banking/BankFields.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/Config.h"
#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"
#include "foundation/workbook/WorkbookFile.h"

#include <stdexcept>

using namespace bankfield;

namespace {

const QString Sector = QStringLiteral("Krungsri");

QByteArray blanks(int count)
{
    return QByteArray(count, ' ');
}

// The bank's three-character fields: the code read by its rule, padded.
QByteArray C3Code(const QString &code, const char *name)
{
    return C3(ReadCodeText(code, KrungsriCodeRule(QLatin1String(name))).text);
}

// The net transfer as its detail writes it; the header's total adds these.
Currency netTransfer(const TransferPerson &person, Currency fee)
{
    return WrittenAmount(person.net - fee);
}

} // namespace

AtpEntries ReadKrungsriSettings(TConfig &config)
{
    AtpEntries e;
    e.branchCode = config.ReadString(Sector, QStringLiteral("Branch Code"), QStringLiteral("001"));
    e.companyId = config.ReadString(Sector, QStringLiteral("Company ID"), QStringLiteral("001"));
    e.companyName = config.ReadString(Sector, QStringLiteral("Company Name"), QStringLiteral("Primary Education Office"));
    e.extCode = config.ReadString(Sector, QStringLiteral("Ext Code"), QStringLiteral("001"));
    e.fee = config.ReadCurrency(Sector, QStringLiteral("Value"), Currency::baht(5));
    return e;
}

QString AtpEntriesProblem(const AtpEntries &entries)
{
    const struct
    {
        const QString &text;
        const char *name;
    } codes[] = {{entries.branchCode, "Branch Code"}, {entries.companyId, "Company ID"}, {entries.extCode, "Ext Code"}};
    for (const auto &c : codes)
        if (const TypedValue read = ReadCodeText(c.text, KrungsriCodeRule(QLatin1String(c.name))); !read.taken())
            return read.problem;
    return {};
}

QString NegativeFeeText(const QString &feeText)
{
    return QStringLiteral("ช่อง \"หัก ค่าธรรมเนียม\" \"") + feeText
        + QStringLiteral("\" ค่าธรรมเนียมต้องไม่ติดลบ (ใส่ 0 เมื่อไม่หักค่าธรรมเนียม)");
}

QString AtpProposedName(const QString &branchText, const QString &companyText)
{
    return QLatin1Char('B') + branchText + QLatin1Char('_') + companyText + QStringLiteral(".ATP");
}

AtpStatus AtpStatusOf(const TransferPerson &person, Currency fee, Currency runningTotal)
{
    if (person.reserved)
        return AtpStatus::Reserved;
    if (CheckAccount(person.bid) != AccountProblem::None)
        return AtpStatus::BadAccount;
    const Currency net = netTransfer(person, fee);
    if (net.isNegative())
        return AtpStatus::Negative;
    if (net.isZero())
        return AtpStatus::Zero;
    if (!Fits(net, AtpAmountDigits) || !Fits(runningTotal + net, AtpTotalDigits))
        return AtpStatus::Oversized;
    return AtpStatus::Transfer;
}

AtpCalculation::AtpCalculation(Currency fee)
    : m_fee(fee)
{
}

void AtpCalculation::add(const TransferPerson &person)
{
    const QString row = person.pid + QLatin1Char('|') + person.fullName;
    switch (AtpStatusOf(person, m_fee, TransferTotal)) {
    case AtpStatus::Reserved:
    case AtpStatus::Zero:
        break;
    case AtpStatus::BadAccount:
        ProblemList << row + AccountProblemText(CheckAccount(person.bid));
        break;
    case AtpStatus::Negative:
        ProblemList << row + QStringLiteral("|จำนวนเงินโอนติดลบ");
        break;
    case AtpStatus::Oversized:
        ++Oversized;
        ProblemList << row + QStringLiteral("| จำนวนเงินโอนเกินกว่าที่แฟ้มรองรับได้ ");
        break;
    case AtpStatus::Transfer:
        ++TransferCount;
        TransferTotal += netTransfer(person, m_fee);
        break;
    }
}

AtpWriter::AtpWriter(const AtpEntries &entries, TDateTime transferDate)
    : m_entries(entries)
    , m_branch(C3Code(entries.branchCode, "Branch Code"))
    , m_company(C3Code(entries.companyId, "Company ID"))
    , m_monthYear(DayMonthYear(transferDate).mid(2))
    , m_date(transferDate)
{
    const QString problem = AtpEntriesProblem(entries);
    if (!problem.isEmpty())
        throw ConvertError(problem);
    if (entries.fee.isNegative())
        throw ConvertError(NegativeFeeText(FormatFloat(QStringLiteral("##0.00"), entries.fee)));
}

bool AtpWriter::add(const TransferPerson &person)
{
    if (AtpStatusOf(person, m_entries.fee, m_total) != AtpStatus::Transfer)
        return false;
    const Currency net = netTransfer(person, m_entries.fee);
    ++m_count;
    m_total += net;
    m_details += record(m_branch + m_company + AccountDigits(person.bid).toLatin1() + B(person.fullName, 20)
                        + M(net, AtpAmountDigits) + blanks(26) + m_company + m_monthYear + blanks(48));
    return true;
}

QByteArray AtpWriter::finish() const
{
    const QByteArray header = m_branch + m_company + DayMonthYear(m_date) + B(m_entries.companyName, 30)
        + C3Code(m_entries.extCode, "Ext Code") + blanks(27) + 'A' + m_company + m_monthYear + Z(m_count, 7)
        + M(m_total, AtpTotalDigits) + blanks(26);
    return record(header) + m_details;
}

QByteArray AtpWriter::record(const QByteArray &assembled)
{
    // The bank's own program trims each record and fills it to 128 bytes.
    // Every field is cut or checked to its width, so no record moves the fields of the next.
    if (assembled.size() != AtpRecordLength)
        throw std::logic_error("an .ATP record is not 128 bytes long");
    return T(assembled, AtpRecordLength) + "\r\n";
}

void WriteAtpFile(db::Dataset &persons, const AtpEntries &entries, TDateTime transferDate, const QString &path,
                  const std::function<void()> &step)
{
    AtpWriter writer(entries, transferDate);
    ForEachTransferPerson(persons, step, [&writer](const TransferPerson &p) { writer.add(p); });
    workbook::SaveFileAtomically(path, writer.finish());
}
