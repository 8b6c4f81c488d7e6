// The agencies' numbers have one rule each wherever they are typed or read
// back: the employer's account, the branch, a citizen ID and a person's tax
// number, as printed on their cards and letters.

#include "foundation/reading/CodeRules.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct Case
{
    const char *typed;
    const char *read; // the digits taken; null: refused with problem
    const char *problem;
};

void expectReads(const CodeRule &rule, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const TypedValue value = ReadCodeText(u(c.typed), rule);
        if (c.read) {
            EXPECT_TRUE(value.taken()) << c.typed << ": " << value.problem.toStdString();
            EXPECT_EQ(value.text, u(c.read)) << c.typed;
        } else {
            EXPECT_EQ(value.problem, u(c.problem)) << c.typed;
        }
    }
}

TEST(CodeRules, TheEmployersAccountIsTenDigitsAsItIsWritten)
{
    expectReads(EmployerNumberRule(),
                {{"1000123456", "1000123456", nullptr},
                 {"10-0012345-6", "1000123456", nullptr},
                 {"๑๒๓๔๕๖๗๘๙๐", "1234567890", nullptr},
                 {"10-0012345", nullptr, "เลขบัญชีนายจ้าง \"10-0012345\" ต้องมี 10 หลัก"},
                 {"1234567890123", nullptr, "เลขบัญชีนายจ้าง \"1234567890123\" ต้องมี 10 หลัก"},
                 {"1 2", nullptr, "เลขบัญชีนายจ้าง \"1 2\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"10--0012345-6", nullptr, "เลขบัญชีนายจ้าง \"10--0012345-6\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"", nullptr, "ยังไม่ได้ระบุเลขบัญชีนายจ้าง"}});
    EXPECT_TRUE(ReadCodeText(QString(), EmployerNumberRule(true)).blank);
}

// The card prints the citizen ID in groups parted by blanks; typed so, with
// one blank or several between the groups, it is the same 13 digits.
TEST(CodeRules, ACitizenIdTypedWithBlanksBetweenItsGroups)
{
    expectReads(CitizenIdRule(),
                {{"3 1001 10000 06 1", "3100110000061", nullptr},
                 {"3  1001   10000  06 1", "3100110000061", nullptr},
                 {" ๓ ๑๐๐๑ ๑๐๐๐๐ ๐๖ ๑ ", "3100110000061", nullptr},
                 {"3 1001 1000O 06 1", nullptr, "เลขประชาชน \"3 1001 1000O 06 1\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"3 - 1001-10000-06-1", nullptr, "เลขประชาชน \"3 - 1001-10000-06-1\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"3 1001 10000 06", nullptr, "เลขประชาชน \"3 1001 10000 06\" ต้องมี 13 หลัก"},
                 {"3 1 0 0 1 1 0 0 0 0 0 6 1", nullptr, "เลขประชาชน \"3 1 0 0 1 1 0 0 0 0 0 6 1\" ยาวเกิน 17 ตัวอักษร"}});
    // The box takes the groups with their blanks doubled.
    EXPECT_GE(CodeBoxLength(CitizenIdRule()), int(u("3  1001  10000  06  1").size()));
    // A number not printed so keeps to its digits and dashes.
    expectReads(PersonTaxIdRule(),
                {{"0 1234 56789", nullptr, "เลขประจำตัวผู้เสียภาษี \"0 1234 56789\" ต้องเป็นตัวเลขเท่านั้น"}});
    // A search is given a part of an ID, typed the same ways.
    expectReads(CitizenIdPartRule(), {{"๓๑", "31", nullptr},
                                      {"3 1001 1", "310011", nullptr},
                                      {"1001-1", "10011", nullptr},
                                      {"สมชาย", nullptr, "เลขประชาชน \"สมชาย\" ต้องเป็นตัวเลขเท่านั้น"}});
}

TEST(CodeRules, APersonsIdsAsOnTheirCards)
{
    expectReads(CitizenIdRule(),
                {{"3-1005-00123-45-6", "3100500123456", nullptr},
                 {"๓๑๐๐๕๐๐๑๒๓๔๕๖", "3100500123456", nullptr},
                 {"3-1005-00123-", nullptr, "เลขประชาชน \"3-1005-00123-\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"310050012345", nullptr, "เลขประชาชน \"310050012345\" ต้องมี 13 หลัก"},
                 // Groups parted by blanks, however many, as a sheet or a card spaces them.
                 {"3 1005 00123 45 6", "3100500123456", nullptr},
                 {"3  1005  00123  45  6", "3100500123456", nullptr},
                 {"๓ ๑๐๐๕\u00A0๐๐๑๒๓   ๔๕ ๖", "3100500123456", nullptr},
                 {"3-1005 00123-45 6", "3100500123456", nullptr},
                 {"3 -1005-00123-45-6", nullptr, "เลขประชาชน \"3 -1005-00123-45-6\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"3 1005 00123 45 6 7", nullptr, "เลขประชาชน \"3 1005 00123 45 6 7\" ต้องมี 13 หลัก"},
                 {"3 1 0 0 5 0 0 1 2 3 4 5 6", nullptr,
                  "เลขประชาชน \"3 1 0 0 5 0 0 1 2 3 4 5 6\" ยาวเกิน 17 ตัวอักษร"}});
    expectReads(PersonTaxIdRule(),
                {{"0-1234-56789-0", nullptr, "เลขประจำตัวผู้เสียภาษี \"0-1234-56789-0\" ต้องมี 10 หลัก"},
                 {"0-1234-56789", "0123456789", nullptr},
                 {"3100500123456", nullptr, "เลขประจำตัวผู้เสียภาษี \"3100500123456\" ต้องมี 10 หลัก"}});
    // Only a citizen ID is spaced so: in another number a blank is no part of it.
    expectReads(BankAccountRule(), {{"123 4567890", nullptr, "เลขที่บัญชี \"123 4567890\" ต้องเป็นตัวเลขเท่านั้น"}});
    expectReads(PersonTaxIdRule(), {{"0 1234 56789", nullptr, "เลขประจำตัวผู้เสียภาษี \"0 1234 56789\" ต้องเป็นตัวเลขเท่านั้น"}});
    EXPECT_TRUE(ReadCodeText(u(" "), CitizenIdRule()).blank);
    expectReads(SocialSecurityBranchRule(), {{"๐๐๐๐๐๑", "000001", nullptr},
                                             {"1234567", nullptr, "ลำดับที่สาขา \"1234567\" ต้องมี 1 ถึง 6 หลัก"}});
}

// A stored number read back for a file or a prompt: the digits as a box
// reads them, blankAs for none stored, and one from before the rule refused
// with no text to hand on.
TEST(CodeRules, AStoredNumberIsReadAsItsBoxReadsIt)
{
    const struct
    {
        const char *stored;
        bool blankAllowed;
        const char *text;
        const char *problem;
    } cases[] = {
        {"3-1005-00123-45-6", true, "3100500123456", ""},
        {"๓๑๐๐๕๐๐๑๒๓๔๕๖", false, "3100500123456", ""},
        {"  ", true, "0000000000000", ""},
        {"", false, "", "ยังไม่ได้ระบุเลขประชาชน"},
        {"310050012345", true, "", "เลขประชาชน \"310050012345\" ต้องมี 13 หลัก"},
        {"31005001234ก", true, "", "เลขประชาชน \"31005001234ก\" ต้องเป็นตัวเลขเท่านั้น"},
    };
    for (const auto &c : cases) {
        const TypedValue read = ReadStoredCode(u(c.stored), CitizenIdRule(c.blankAllowed), u("0000000000000"));
        EXPECT_EQ(read.text, u(c.text)) << c.stored;
        EXPECT_EQ(read.problem, u(c.problem)) << c.stored;
    }
    EXPECT_EQ(ReadStoredCode(QString(), EmployerNumberRule(true)).text, QString());
}

} // namespace
