/*
 * Works out the cells of a custom register from the person list. The CustomValues constructor
 * resolves each column code to a Reader, a source plus the field it needs, so that the walk itself
 * only follows prepared readers. CustomRegisterRows then moves the list, asks passesRowTest about
 * the current person and, if it holds, takes one cell per column and adds the amounts to the
 * totals. Readers, columns and the cells of a row share one index, so their order must not change
 * while the reader lives.
 */
#include "registers/CustomValues.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportHelpers.h"

namespace {

// The pay calculation's fields of the T entries 12 to 15.
const char *const GeneralAmounts[] = {"P_KBK", "P_TOTAL1", "P_TOTAL2", "P_TOTAL3"};
// Expense columns 2..5 are the fund contribution and the three count-times-amount deductions.
const char *const CalculatedExpenses[] = {"P_KBK", "P_CPK", "P_CPS", "P_CKNY"};

// find runs only for a key not yet held. An empty result is kept as well, so a code without a name
// is not looked up again.
template <typename Find>
QString cached(QHash<QString, QString> &names, const QString &key, Find find)
{
    auto it = names.constFind(key);
    if (it == names.constEnd())
        it = names.insert(key, find());
    return it.value();
}

} // namespace

// The columns are held by reference, not copied, so the caller's vector must outlive this object.
CustomValues::CustomValues(TDatFrm &data, const std::vector<CustomColumn> &columns)
    : m_data(data)
    , m_columns(columns)
    , m_onlyGeneral(OnlyGeneralEntries(columns))
{
    const db::Dataset &persons = data.SalTbl;
    // These fields have to be set before the loop below, because readerOf copies m_pid, m_dCode
    // and m_sCode into the readers.
    m_backTax = &persons.field(QStringLiteral("BACKTAX"));
    m_fStatus = &persons.field(QStringLiteral("FSTATUS"));
    m_pid = &persons.field(QStringLiteral("PID"));
    m_posit = &persons.field(QStringLiteral("POSIT"));
    m_dCode = &persons.field(QStringLiteral("DCODE"));
    m_sCode = &persons.field(QStringLiteral("SCODE"));
    m_readers.reserve(columns.size());
    for (const CustomColumn &column : columns)
        m_readers.push_back(readerOf(column));
}

CustomValues::~CustomValues() = default;

CustomValues::Reader CustomValues::readerOf(const CustomColumn &column)
{
    const db::Dataset &persons = m_data.SalTbl;
    const auto field = [&persons](const QString &name) { return &persons.field(name); };
    const auto text = [&](const char *name) { return Reader{Source::Text, field(QLatin1String(name))}; };
    const auto money = [&](const QString &name) { return Reader{Source::Money, field(name)}; };
    const int code = column.code;
    switch (code) {
    case 1: return Reader{Source::Number};
    case 2: return text("FullName");
    case 3: return text("NOPOSIT");
    case 4: return Reader{Source::Position};
    case 5: return text("PATH1");
    case 6: return money(QStringLiteral("SALARY1"));
    case 7: return text("PATH2");
    case 8: return money(QStringLiteral("SALARY2"));
    case 9: return Reader{Source::TextWithoutDash, m_pid};
    case 10: return Reader{Source::TextWithoutDash, field(QStringLiteral("BID"))};
    case 11: return Reader{Source::Rate, field(QStringLiteral("SAVRATE"))};
    case 12: case 13: case 14: case 15: return money(QLatin1String(GeneralAmounts[code - 12]));
    case 16: return Reader{Source::Text, m_dCode};
    case 17: return Reader{Source::District};
    case 18: return Reader{Source::Text, m_sCode};
    case 19: return Reader{Source::School};
    case 25: return text("COPID");
    default: break;
    }
    // The code is split at the hundreds: 1203 would give 12 and 3.
    if (column.isBackMonth())
        return money(paycolumns::A(code / 100, code % 100));
    if (code == 801)
        return money(QStringLiteral("P_SALARY"));
    // Codes 802..811 become the numbers 2..11 for Rec.
    if (code >= 802 && code <= 811)
        return money(paycolumns::Rec(code - 800));
    // Has to come before the wider test for 901..934, which would otherwise catch these codes: 903
    // takes entry 1, P_CPK, while 901 and 906 fall through to Pay(1) and Pay(6).
    if (code >= 902 && code <= 905)
        return money(QLatin1String(CalculatedExpenses[code - 902]));
    if (code >= 901 && code <= 934)
        return money(paycolumns::Pay(code - 900));
    // The number is noted here, during construction, because contractNumber later keeps only the
    // table rows of noted columns: 5007 notes 7.
    if (code >= 5001 && code <= 5034) {
        m_contractColumns.insert(code - 5000);
        return Reader{Source::Contract, nullptr, code - 5000};
    }
    // A code matched by none of the cases gives Source::Nothing and so an empty cell, not a
    // failure.
    return Reader{};
}

bool CustomValues::payable() const
{
    return m_backTax->asInteger() != 1 && m_fStatus->asInteger() != 1;
}

bool CustomValues::passesRowTest() const
{
    if (!payable())
        return false;
    if (m_onlyGeneral)
        return true;
    // The sum keeps signs, so 100 in one column and -100 in another come to 0 and the person is
    // left out. Readers without a field, such as names looked up by code, add nothing.
    Currency sum;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].inRowTest && m_readers[i].field)
            sum += m_readers[i].field->asCurrency();
    return PassesRowTest(true, false, sum);
}

QString CustomValues::contractNumber(int payNo)
{
    // TB_INSURE has no index: a look-up per person scans the whole table, so
    // the numbers of the paired columns are read once, the first row of a
    // person and column winning as a look-up of its own would find it.
    if (!m_contractsRead) {
        db::Statement insure(m_data.ZConnect, QStringLiteral("select PID, PAYNO, INSURENO from TB_INSURE"));
        insure.execute();
        while (insure.next()) {
            const int column = static_cast<int>(insure.integerValue(1));
            if (!m_contractColumns.contains(column))
                continue;
            const ContractKey key{QString::fromUtf8(insure.textValue(0)), column};
            if (!m_contracts.contains(key))
                m_contracts.insert(key, QString::fromUtf8(insure.textValue(2)));
        }
        // Set only after the whole table has been read, so a read that fails is started again by
        // the next call. Once set, later changes to the table are not seen by this object.
        m_contractsRead = true;
    }
    // A person without a row for this column gets an empty string.
    return m_contracts.value(ContractKey{m_pid->asString(), payNo});
}

CustomCell CustomValues::value(std::size_t i, int number)
{
    const Reader &r = m_readers[i];
    switch (r.source) {
    case Source::Nothing:
        return {};
    case Source::Number:
        // The running number is text with a full stop, as 7 gives "7.", and its amount stays 0.
        return {Currency(), QString::number(number) + QLatin1Char('.')};
    case Source::Text:
        return {Currency(), r.field->asString()};
    case Source::TextWithoutDash:
        return {Currency(), RemoveChar(r.field->asString(), QLatin1Char('-'))};
    case Source::Position:
        // PositionName takes no code but works from data, so the look-up must happen while the
        // person whose POSIT is the key is still current.
        return {Currency(), cached(m_positions, m_posit->asString(), [this] { return PositionName(m_data); })};
    case Source::District: {
        const QString dCode = m_dCode->asString();
        return {Currency(), cached(m_units, dCode, [&] { return DistrictName(m_data, dCode); })};
    }
    case Source::School: {
        const QString dCode = m_dCode->asString(), sCode = m_sCode->asString();
        // Codes hold no line break, so the pair makes one key.
        return {Currency(), cached(m_subUnits, dCode + QLatin1Char('\n') + sCode,
                                   [&] { return SchoolName(m_data, dCode, sCode); })};
    }
    case Source::Money: {
        const Currency amount = r.field->asCurrency();
        return {amount, ReportMoney(amount)};
    }
    // The rate is kept as the amount too, so a number cell gets the value itself; the text shows
    // at most four decimals, 3.5 as "3.5" and 3 as "3".
    case Source::Rate: {
        const Currency rate = r.field->asCurrency();
        return {rate, FormatFloat(QStringLiteral("0.####"), rate)};
    }
    case Source::Contract:
        return {Currency(), contractNumber(r.payNo)};
    }
    return {};
}

CustomRow CustomValues::row(int number)
{
    CustomRow cells;
    cells.reserve(m_readers.size());
    for (std::size_t i = 0; i < m_readers.size(); ++i)
        cells.push_back(value(i, number));
    return cells;
}

bool PassesRowTest(bool payable, bool onlyGeneral, Currency rowTestSum)
{
    return payable && (onlyGeneral || !rowTestSum.isZero());
}

// The totals are added to whatever the columns already hold, so they must come in at 0. The list
// is left past its last person, and putting it back is the caller's part. Changing the totals does
// not disturb the reader, which depends on the columns' codes and order.
std::vector<CustomRow> CustomRegisterRows(TDatFrm &data, std::vector<CustomColumn> &columns,
                                          const BatchProgress &progress)
{
    db::Dataset &persons = data.SalTbl;
    CustomValues values(data, columns);
    std::vector<CustomRow> rows;
    for (persons.first(); !persons.eof(); persons.next()) {
        // Steps before the row test, so that persons left out still move the progress towards the
        // record count.
        progress.stepIt();
        if (!values.passesRowTest())
            continue;
        // The number is taken before the row is added, so the first row gets 1, and a person left
        // out uses up no number.
        CustomRow &row = rows.emplace_back(values.row(static_cast<int>(rows.size()) + 1));
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].totalled)
                columns[i].total += row[i].amount;
    }
    return rows;
}
