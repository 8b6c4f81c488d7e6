// Every bank file with a control total carries the sum of its own records, as
// each record writes its amount (to the satang), over net pay the calculation
// makes with a fund rate of 33.3333 % (stored as the column's 33.33).

#include "banking/AtpTransfer.h"
#include "banking/KtbFile.h"
#include "banking/KtbOnlineFile.h"
#include "banking/KtbTransfer.h"
#include "banking/KtoExports.h"
#include "banking/KtoRows.h"

#include "BankTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// Where a file keeps its amounts: the detail's amount field and the control
// total's field, as (record, first byte, length).
struct AmountFields
{
    int detailFirst, detailLength;
    bool totalInHeader;   // else in the trailer
    int totalFirst, totalLength;
};

struct WrittenFile
{
    const char *writer;
    QByteArray bytes;
    AmountFields fields;
};

// The detail fields added up, and the control total as written.
std::pair<qint64, qint64> detailsAndTotal(const WrittenFile &file)
{
    const QList<QByteArray> lines = records(file.bytes);
    const AmountFields &f = file.fields;
    const int firstDetail = 1;
    const int endDetail = static_cast<int>(lines.size()) - (f.totalInHeader ? 0 : 1);
    qint64 details = 0;
    for (int k = firstDetail; k < endDetail; ++k)
        details += lines[k].mid(f.detailFirst, f.detailLength).toLongLong();
    const QByteArray &totalRecord = f.totalInHeader ? lines.value(0) : lines.value(lines.size() - 1);
    return {details, totalRecord.mid(f.totalFirst, f.totalLength).toLongLong()};
}

class BankTotalsTest : public BankDbTest
{
protected:
    // A temporary employee paying into the fund at savRate percent of his salary.
    void addPay(const char *name, const char *salary, const char *savRate, const char *bid)
    {
        conn().execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, SAVRATE, SALARY1, "
                         "PAY6, BID, PID, BACKTAX, FSTATUS) values ('01', '01', '01', ?, 'นาย', ?, "
                         "'4..ลูกจ้างชั่วคราว', ?, ?, 0, ?, '3100100000011', 0, 0)"),
                       {Currency::baht(++m_item), u(name), money(savRate), money(salary), u(bid)});
    }

    void payOffice()
    {
        addPay("หนึ่ง", "1.01", "0", "1111111111");
        addPay("สอง", "6.01", "0", "2222222222");
        addPay("สาม", "100.13", "0", "3333333333");
        addPay("สี่", "15000.01", "33.3333", "4444444444");
        addPay("ห้า", "23456.79", "33.3333", "5555555555");
        addPay("หก", "9999.99", "33.3333", "6666666666");
        addPay("เจ็ด", "18000.33", "33.3333", "7777777777");
    }

    // The net pay of every person as the calculation gives it, unrounded.
    std::vector<Currency> netPay()
    {
        std::vector<Currency> nets;
        db::Dataset &persons = sendList();
        for (persons.first(); !persons.eof(); persons.next())
            nets.push_back(persons.field(u("P_TOTAL3")).asCurrency());
        return nets;
    }

    int m_item = 0;
    testsupport::TempFolder out;
};

TEST_F(BankTotalsTest, EveryControlTotalIsTheSumOfItsWrittenRecords)
{
    payOffice();
    // The fixture is what it claims: the fund's share came off the salaries.
    const std::vector<Currency> nets = netPay();
    ASSERT_EQ(nets.size(), 7u);
    EXPECT_LT(nets[3], money("15000.01"));
    EXPECT_LT(nets[6], money("18000.33"));

    // POST.TRF from the pay records: the calculation and the trailer agree, so
    // the file is written at all.
    KtbCalculation calc;
    ForEachTransferPerson(sendList(), {}, [&calc](const TransferPerson &p) { calc.add(p); });
    KtbFileRequest request;
    request.layout = PostTrfLayoutOf(u("ONE DAY"), u("SALARY_130"));
    request.officeAccount = CfgBankNumber;
    request.officeName = CfgBankName;
    request.transferDate = dateBE(2568, 3, 5);
    request.checkTotal = calc.CheckTotal;
    const KtbFileOutcome outcome = WriteKtbTransferFile(sendList(), request, out.file(u("POST.TRF")), {});
    ASSERT_TRUE(outcome.written) << outcome.message.toStdString();
    const QByteArray postTrf = readFile(out.file(u("POST.TRF")));

    // .ATP with a fee of four decimals, as a caller could hand it over: the
    // details and the header round each net alike.
    AtpEntries entries;
    entries.branchCode = u("14");
    entries.companyId = u("001");
    entries.companyName = u("Primary Education Office");
    entries.extCode = u("7");
    entries.fee = money("5.0050");
    AtpCalculation atpCalc(entries.fee);
    ForEachTransferPerson(sendList(), {}, [&atpCalc](const TransferPerson &p) { atpCalc.add(p); });
    WriteAtpFile(sendList(), entries, dateBE(2567, 12, 31), out.file(u("B14_001.ATP")), {});
    const QByteArray atp = readFile(out.file(u("B14_001.ATP")));

    // The KTB Online list of the same persons, as "เพิ่มหมดทุกคน" adds them.
    TransferRows rows;
    db::Dataset &everybody = sendList();
    AppendPersons(everybody, AddEverybody::WithTransferOnly, rows, {});
    ASSERT_EQ(rows.size(), 7u);
    const KtbOnlineRequest online{u("123-4-56789-0"), u("เงินเดือน"), dateBE(2568, 2, 1), 0};
    ASSERT_FALSE(CheckKtbOnlineRows(rows, online));
    ASSERT_FALSE(CheckPostTrfRows(rows));
    const ListPostTrf listPostTrf = PostTrfFromRows(rows, {u("1234567890"), u("สพป.ทดสอบ"), dateBE(2568, 2, 1)});
    ASSERT_FALSE(listPostTrf.refusal);

    const WrittenFile files[] = {
        {"POST.TRF from the pay records", postTrf, {21, 10, false, 47, 13}},
        {".ATP", atp, {36, 11, true, 87, 15}},
        {"KTB Online", KtbOnlineFileBytes(rows, online), {55, 19, true, 19, 19}},
        {"POST.TRF from the list", listPostTrf.bytes, {21, 10, false, 47, 13}},
    };
    for (const WrittenFile &file : files) {
        const auto [details, total] = detailsAndTotal(file);
        EXPECT_GT(details, 0) << file.writer;
        EXPECT_EQ(total, details) << file.writer;
    }
    // What the windows show is that same sum.
    EXPECT_EQ(calc.CheckTotal.raw() / 100, detailsAndTotal(files[0]).first);
    EXPECT_EQ(atpCalc.TransferTotal.raw() / 100, detailsAndTotal(files[1]).first);
    EXPECT_EQ(RowsTotal(rows)->raw() / 100, detailsAndTotal(files[2]).first);
    // Net pay of 1.01 and 100.13 baht are records of 101 and 10,013 satang.
    EXPECT_EQ(records(postTrf).value(1).mid(21, 10), QByteArrayLiteral("0000000101"));
    EXPECT_EQ(records(postTrf).value(3).mid(21, 10), QByteArrayLiteral("0000010013"));
}

} // namespace
