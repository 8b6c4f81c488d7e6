#include "banking/PostTrfFile.h"

#include "banking/BankFields.h"
#include "banking/KtbTransfer.h"

#include <stdexcept>

using namespace bankfield;

namespace {

// The bank's code of Krung Thai Bank and the service code of salary credits.
const QByteArray BankCode = QByteArrayLiteral("006");
const QByteArray ServiceCode = QByteArrayLiteral("029");

} // namespace

PostTrfLayout PostTrfLayoutOf(const QString &method, const QString &dataLayout)
{
    PostTrfLayout layout;
    const bool salary140 = dataLayout == QLatin1String("SALARY_140");
    layout.recordLength = salary140 ? 138 : 128;
    layout.transactionCode = salary140 ? 'D' : 'C';
    layout.transferKind =
        method == QLatin1String("TWO DAY") || dataLayout == QLatin1String("SALARY_130_POSTDATE") ? '9' : ' ';
    return layout;
}

PostTrfWriter::PostTrfWriter(const PostTrfLayout &layout, const QString &officeAccount, const QString &officeName,
                             TDateTime transferDate)
    : m_layout(layout)
    , m_officeAccount(OfficeAccountDigits(officeAccount))
{
    // The callers refuse the account with the officer's message first; a header
    // padded or cut from anything else would debit an account nobody checked.
    if (m_officeAccount.isEmpty())
        throw std::invalid_argument("the office account of POST.TRF is not ten digits");
    QByteArray header = QByteArrayLiteral("H000001") + BankCode + m_officeAccount + T(officeName, 25)
        + DayMonthYear(transferDate) + m_layout.transferKind;
    header.append(m_layout.recordLength - header.size(), '0');
    m_header = record(header);
}

bool PostTrfWriter::addDetail(const QString &account, Currency amount, const QString &name)
{
    const Currency written = WrittenAmount(amount);
    if (CheckAccount(account) != AccountProblem::None || written <= Currency()
        || !Fits(written, KtbAmountDigits) || !Fits(m_sum + written, KtbTotalDigits))
        return false;
    ++m_count;
    m_sum += written;
    const QByteArray body = QByteArrayLiteral("D") + Z(m_count + 1, 6) + BankCode + AccountDigits(account).toLatin1()
        + m_layout.transactionCode + M(written, KtbAmountDigits) + ServiceCode
        + T(name, m_layout.recordLength - 34);
    m_details += record(body);
    return true;
}

QByteArray PostTrfWriter::finish() const
{
    QByteArray trailer = QByteArrayLiteral("T") + Z(m_count + 2, 6) + BankCode + m_officeAccount + Z(m_count, 27)
        + M(m_sum, KtbTotalDigits);
    trailer.append(m_layout.recordLength - trailer.size(), '0');
    return m_header + m_details + record(trailer);
}

QByteArray PostTrfWriter::record(QByteArray body) const
{
    // Every field above is cut or checked to its width; a record of another
    // length would shift the bank's reading of every later one.
    if (body.size() != m_layout.recordLength)
        throw std::logic_error("a POST.TRF record is not of the layout's length");
    return body + "\r\n";
}
