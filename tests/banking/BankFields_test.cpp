// The fixed-width field rules of the bank files, counted in bytes of the Thai
// code page.

#include "banking/BankFields.h"
#include "foundation/ConvertError.h"
#include "foundation/ThaiText.h"

#include "BankTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace bankfield;
using banktest::dateBE;
using banktest::money;
using banktest::u;

// Pins the building blocks of a bank record: filled numbers and text, satang amounts, dates and
// account numbers. Widths are counted in bytes of the Thai code page, since a field one byte too
// long or short moves what follows it. Amounts are rounded to the satang before they become
// digits, and accounts are first reduced to Arabic digits and then judged. The checks need no
// database; they compare literal inputs with literal results.
TEST(BankFieldsTest, NumbersArePaddedOnTheLeftAndNeverCut)
{
    EXPECT_EQ(Z(3, 27), QByteArray(26, '0') + '3');
    EXPECT_EQ(Z(QByteArrayLiteral("1234567"), 10), QByteArrayLiteral("0001234567"));
    EXPECT_EQ(Z(QByteArrayLiteral("12345678901"), 10), QByteArrayLiteral("12345678901"));
    EXPECT_EQ(C3(u("14")), QByteArrayLiteral("014"));
    EXPECT_EQ(C3(u(" 7 ")), QByteArrayLiteral("007"));
    EXPECT_EQ(C3(u("001")), QByteArrayLiteral("001"));
}

TEST(BankFieldsTest, TextIsTrimmedThenCutOrFilledInBytesOfTheThaiCodePage)
{
    EXPECT_EQ(T(u("  abc\t"), 5), QByteArrayLiteral("abc  "));
    EXPECT_EQ(T(u("abcdef"), 4), QByteArrayLiteral("abcd"));
    // Thai letters, vowels and tone marks are one byte each.
    const QByteArray name = T(u("นายวิชัย มั่นคง"), 20);
    EXPECT_EQ(name.size(), 20);
    // The name is 15 bytes in the Thai code page, vowels and tone marks included, so five blanks
    // bring it to 20.
    EXPECT_EQ(name, Utf8ToAnsi(u("นายวิชัย มั่นคง")) + QByteArray(5, ' '));
    // The first word is exactly 8 bytes in the code page; in UTF-8 it would be 24, and a cut at 8
    // would fall inside a letter.
    EXPECT_EQ(T(u("นายวิชัย มั่นคง"), 8), Utf8ToAnsi(u("นายวิชัย")));
    // A character the code page cannot hold refuses the field, naming it;
    // never a "?" the bank would read as part of the name.
    try {
        // The text has six characters for a width of 7, so it is refused for its first character
        // and not for its length.
        T(u("王สมชาย"), 7);
        ADD_FAILURE() << "written";
    } catch (const ConvertError &refusal) {
        EXPECT_EQ(refusal.message(), u("ข้อความ \"王สมชาย\" มีตัวอักษร \"王\" (U+738B) ซึ่งรหัสภาษาไทยของแฟ้มไม่มี "
                                       "ไม่สามารถสร้างแฟ้มได้ กรุณาแก้ไขข้อความนี้แล้วสร้างแฟ้มอีกครั้ง"));
    }
    EXPECT_EQ(B(u("Primary Education Office"), 30), QByteArrayLiteral("Primary Education Office      "));
    EXPECT_EQ(B(QString(40, QLatin1Char('x')), 30).size(), 30);
}

// Amounts become digits without a decimal point, at least three of them: 0.5 is "050". Fits
// compares the number of digits with the field: 99999999.99 has ten and fits a width of 10,
// 100000000.00 has eleven and does not.
TEST(BankFieldsTest, AmountsAreSatangDigits)
{
    EXPECT_EQ(SatangDigits(money("12345.67")), QByteArrayLiteral("1234567"));
    EXPECT_EQ(SatangDigits(money("0.5")), QByteArrayLiteral("050"));
    EXPECT_EQ(SatangDigits(money("1234567.891")), QByteArrayLiteral("123456789"));
    EXPECT_EQ(M(money("0.50"), 10), QByteArrayLiteral("0000000050"));
    EXPECT_EQ(M(money("1000.50"), 11), QByteArrayLiteral("00000100050"));
    EXPECT_EQ(M(money("12345.67"), 15), QByteArrayLiteral("000000001234567"));
    EXPECT_TRUE(Fits(money("99999999.99"), 10));
    EXPECT_FALSE(Fits(money("100000000.00"), 10));
    EXPECT_TRUE(Fits(money("999999999.99"), 11));
    EXPECT_FALSE(Fits(money("1000000000.00"), 11));
    // As digits, 1 baht would be short enough for ten places; the sign alone refuses it, as the
    // digits have no place for a minus.
    EXPECT_FALSE(Fits(money("-1"), 10));
}

// Stricter than the check of a person's account: the result is either ten Arabic digits or empty,
// with no kind of problem given. Dashes, blanks and a line end are dropped, and Thai and
// full-width digits are converted, but a dot or a letter refuses the whole number.
TEST(BankFieldsTest, OfficeAccountIsTenDigitsOnceDashesAndBlanksAreGone)
{
    const struct
    {
        const char *typed;
        const char *digits;   // empty: refused
    } cases[] = {
        {"123-4-56789-0", "1234567890"},
        {"123 4567 890", "1234567890"},
        {" 1234567890 ", "1234567890"},
        {"๑๒๓๔๕๖๗๘๙๐", "1234567890"},
        {"๑๒๓-๔-๕๖๗๘๙-๐", "1234567890"},
        {"１２３４５６７８９０", "1234567890"},
        {"12345", ""},
        {"", ""},
        {"   ", ""},
        {"123-4-56789", ""},        // nine digits: no "0" is made up at its end
        {"12345678901", ""},        // eleven: never cut to ten
        {"123456789O", ""},         // a letter O for a zero
        {"123.456.7890", ""},
        {"1234567890\n", "1234567890"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OfficeAccountDigits(u(c.typed)), QByteArray(c.digits)) << c.typed;
    // The message names the setting and quotes what was typed, so that the officer can find the
    // box to correct.
    EXPECT_EQ(OfficeAccountRefusedText(BankNumberSettingName(), u("12345")),
              u("เลขบัญชีธนาคารของหน่วยงาน (System/Bank Number ในหน้าต่าง \"ตั้งค่าหน่วยงาน\" ช่อง \"เลขบัญชีธนาคาร\") "
                "\"12345\" ต้องเป็นเลขบัญชี 10 หลัก (ตัวเลขเท่านั้น เว้นวรรคและขีด - ได้) ไม่สามารถสร้างแฟ้มได้"));
}

// Halves round away from zero: 1.005 gives 1.01 and -1.005 gives -1.01. Rounding halves to even
// would give 1.00.
TEST(BankFieldsTest, WrittenAmountsAreRoundedToTheSatangAsTheRecordsCarryThem)
{
    const struct
    {
        const char *amount;
        const char *written;
    } cases[] = {
        {"1.005", "1.01"}, {"100.125", "100.13"}, {"3333.3333", "3333.33"}, {"0.0049", "0.00"},
        {"-1.005", "-1.01"}, {"12345.67", "12345.67"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WrittenAmount(money(c.amount)), money(c.written)) << c.amount;
        // Rounding first must not change the digits, or a printed amount could differ from the
        // record by a satang. The absolute value is taken because the table holds a negative
        // amount: 1.005 and 1.01 both give "101".
        EXPECT_EQ(SatangDigits(WrittenAmount(money(c.amount).abs())), SatangDigits(money(c.amount).abs())) << c.amount;
    }
}

TEST(BankFieldsTest, DatesAreDayMonthAndChristianYear)
{
    // 2568 - 543 = 2025, so the year is written 25; the last two digits of the Thai year would
    // give 68.
    EXPECT_EQ(DayMonthYear(dateBE(2568, 3, 5)), QByteArrayLiteral("050325"));
    EXPECT_EQ(DayMonthYear(dateBE(2551, 3, 5)), QByteArrayLiteral("050308"));
    EXPECT_EQ(DayMonthYear(dateBE(2567, 12, 31)), QByteArrayLiteral("311224"));
}

// Too few digits is Short, an empty account included; a letter, a digit too many or a doubled dash
// is NotDigits. AccountDigits also answers for refused accounts, so its result proves nothing
// alone: "111--2333334" gives ten good digits and is still refused. Ask CheckAccount first.
TEST(BankFieldsTest, AccountsAreCheckedByTheirDigits)
{
    const struct
    {
        const char *bid;
        AccountProblem problem;
        const char *digits;
    } cases[] = {
        {"111-2-33333-4", AccountProblem::None, "1112333334"},
        {"555 666 7778", AccountProblem::None, "5556667778"},
        {" 9876543210 ", AccountProblem::None, "9876543210"},
        {"12-345-678", AccountProblem::Short, "12345678"},
        {"", AccountProblem::Short, ""},
        {"123456789", AccountProblem::Short, "123456789"},
        {"123456789012", AccountProblem::NotDigits, "123456789012"},
        {"12345678a0", AccountProblem::NotDigits, "12345678a0"},
        // Thai digits are the same account, carried in Arabic digits.
        {"๑๑๑๒๓๓๓๓๓๔", AccountProblem::None, "1112333334"},
        {"๑๑๑-๒-๓๓๓๓๓-๔", AccountProblem::None, "1112333334"},
        {"๑๑๑๒๓๓๓๓๓๔๕", AccountProblem::NotDigits, "๑๑๑๒๓๓๓๓๓๔๕"},
        {"111--2333334", AccountProblem::NotDigits, "1112333334"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CheckAccount(u(c.bid)), c.problem) << c.bid;
        EXPECT_EQ(AccountDigits(u(c.bid)), u(c.digits)) << c.bid;
    }
    // The text starts with the bar that parts it from the person's name in a problem line, and is
    // empty for None, so appending it to a good account adds nothing.
    EXPECT_EQ(AccountProblemText(AccountProblem::Short), u("| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร "));
    EXPECT_EQ(AccountProblemText(AccountProblem::NotDigits), u("| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก "));
    EXPECT_TRUE(AccountProblemText(AccountProblem::None).isEmpty());
}

} // namespace
