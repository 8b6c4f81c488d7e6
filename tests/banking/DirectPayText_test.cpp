// The small texts the direct-pay files share.

#include "banking/DirectPayText.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// One baht is 10000 raw units, so a satang is 100 of them: satang(12345) gives raw 1234500, which
// is 123.45 baht.
Currency satang(std::int64_t s)
{
    return Currency::fromRaw(s * 100);
}

TEST(DirectPayText, AmountsAsTheDepartmentReadsThem)
{
    struct Case
    {
        Currency amount;
        const char *satang;
        const char *debt;
        const char *loan;
    };
    // SatangText keeps at least three digits, so 50 satang becomes "050" and nothing becomes
    // "000". The other two drop the decimals for whole baht and otherwise show two, as in 1500
    // against 1234.50.
    const Case cases[] = {
        {satang(12345), "12345", "123.45", "123.45"},
        {Currency(), "000", "0", "0"},
        {satang(50), "050", "0.50", "0.50"},
        {Currency::baht(-5), "-500", "-5", "-5"},
        {Currency::baht(1500), "150000", "1500", "1500"},
        {satang(123450), "123450", "1234.50", "1234.50"},
        {satang(35025), "35025", "350.25", "350.25"},
        {Currency::baht(350), "35000", "350", "350"},
        // Beyond the satang: not whole baht, rounded at the second decimal.
        {Currency::fromRaw(15000050), "150001", "1500.01", "1500.01"},
        {Currency::baht(12345678), "1234567800", "12345678", "12345678"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SatangText(c.amount), u(c.satang)) << c.amount;
        EXPECT_EQ(DebtAmountText(c.amount), u(c.debt)) << c.amount;
        EXPECT_EQ(LoanAmountText(c.amount), u(c.loan)) << c.amount;
    }
}

TEST(DirectPayText, NamesRebuiltAndSplit)
{
    // Only the gap after the first word shrinks to one space; the double space after "ณ" further
    // on stays as typed.
    EXPECT_EQ(RebuiltName(u("นายสมชาย    ใจดี")), u("นายสมชาย ใจดี"));
    EXPECT_EQ(RebuiltName(u("  นางสาวสมศรี   ณ  อยุธยา ")), u("นางสาวสมศรี ณ  อยุธยา"));
    EXPECT_EQ(RebuiltName(u("นายสมชาย")), u("นายสมชาย"));
    EXPECT_EQ(RebuiltName(QString()), QString());

    struct Case
    {
        const char *name;
        const char *first;
        const char *last;
    };
    // The split falls at the first gap, and whatever follows stays together as the last name. A
    // single word counts as the last name, leaving the first empty.
    const Case cases[] = {
        {"สมชาย ใจดี", "สมชาย", "ใจดี"},
        {"สมชาย", "", "สมชาย"},
        {"สมศรี  ณ อยุธยา", "สมศรี", "ณ อยุธยา"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const NameParts parts = SplitName(u(c.name));
        EXPECT_EQ(parts.first, u(c.first)) << c.name;
        EXPECT_EQ(parts.last, u(c.last)) << c.name;
    }
}

} // namespace
