/*
 * Builds a CodeRule for each kind of number from two starting points: DigitCode for plain digits,
 * and dashed, which adds dashes and a cap on the typed length. No text is read while a rule is
 * built; ReadStoredCode later hands text and rule to ReadCodeText, and CodeWanted words the same
 * rule for a message. The functions share no state, so a caller may alter the rule it gets, as
 * CitizenIdPartRule does.
 */
#include "foundation/reading/CodeRules.h"

namespace {

// Digits that may be parted by dashes, at most longest characters typed,
// kept without them (or with them, keepDashes).
CodeRule dashed(const QString &noun, int least, int most, int longest, bool blankAllowed, bool keepDashes = false)
{
    CodeRule rule = DigitCode(noun, least, most, blankAllowed);
    rule.dashes = true;
    rule.keepDashes = keepDashes;
    // Counts the characters as typed, separators included, so it must leave room for the dashes
    // beside most: 13 digits and 4 dashes need 17.
    rule.longest = longest;
    return rule;
}

} // namespace

CodeRule CitizenIdRule(bool blankAllowed)
{
    // 1-2345-67890-12-3: four dashes, or four blanks, as the card prints it.
    CodeRule rule = dashed(QStringLiteral("เลขประชาชน"), 13, 13, 17, blankAllowed);
    // Blanks take the same four places as dashes, so the 17 characters cover both ways of typing.
    rule.blanks = true;
    return rule;
}

CodeRule CitizenIdPartRule()
{
    CodeRule rule = CitizenIdRule(true);
    // Only the lower bound drops; the 13 digits, the 17 characters and the separators stay, so
    // "3-1001" passes as five digits.
    rule.least = 1;
    return rule;
}

CodeRule PersonTaxIdRule(bool blankAllowed)
{
    // 1-2345-6789-0
    return dashed(QStringLiteral("เลขประจำตัวผู้เสียภาษี"), 10, 10, 13, blankAllowed);
}

CodeRule OfficeTaxIdRule(int digits, bool blankAllowed)
{
    // 13 digits with four dashes make 17 characters, 10 digits with three make 13.
    return dashed(QStringLiteral("เลขภาษี %1 หลัก").arg(digits), digits, digits, digits == 13 ? 17 : 13, blankAllowed);
}

CodeRule EmployerNumberRule(bool blankAllowed)
{
    // 10-0012345-6
    return dashed(QStringLiteral("เลขบัญชีนายจ้าง"), 10, 10, 13, blankAllowed);
}

CodeRule SocialSecurityBranchRule(bool blankAllowed)
{
    return DigitCode(QStringLiteral("ลำดับที่สาขา"), 1, 6, blankAllowed);
}

CodeRule BankAccountRule(bool blankAllowed, const QString &noun)
{
    // The dashes stay in the text that is stored, so 20 bounds the result too: 15 digits leave
    // room for five dashes.
    return dashed(noun, 10, 15, 20, blankAllowed, true);
}

CodeRule PostcodeRule(bool blankAllowed)
{
    return DigitCode(QStringLiteral("รหัสไปรษณีย์"), 5, 5, blankAllowed);
}

CodeRule PayingUnitCodeRule(bool blankAllowed)
{
    return DigitCode(QStringLiteral("รหัสหน่วยผู้เบิก"), 10, 10, blankAllowed);
}

CodeRule ProvinceCodeRule(bool blankAllowed)
{
    return DigitCode(QStringLiteral("รหัสจังหวัด"), 4, 4, blankAllowed);
}

CodeRule TransferAccountRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 10, 0, blankAllowed, true);
}

CodeRule OtherBankAccountRule(const QString &noun, bool blankAllowed)
{
    // With all 16 digits typed, 20 characters leave room for four dashes.
    return dashed(noun, 10, 16, 20, blankAllowed, true);
}

CodeRule BankCodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 3, 3, blankAllowed);
}

CodeRule KrungsriCodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 1, 3, blankAllowed);
}

CodeRule DirectPayCodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 1, 5, blankAllowed);
}

CodeRule CooperativeMemberRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 1, 10, blankAllowed);
}

CodeRule MobileNumberRule(bool blankAllowed)
{
    return dashed(QStringLiteral("เบอร์โทรศัพท์มือถือ"), 10, 10, 12, blankAllowed);
}

QString CodeWanted(const CodeRule &rule)
{
    // Equal bounds give one number ("10"), 1 and 5 give a range, and a most of 0 gives only the
    // lower bound. Equality is tested first, so a fixed length is never worded as a range.
    const QString length = rule.most == rule.least ? QString::number(rule.least)
                           : rule.most > 0          ? QStringLiteral("%1 ถึง %2").arg(rule.least).arg(rule.most)
                                                    : QStringLiteral("อย่างน้อย %1").arg(rule.least);
    return rule.noun + QLatin1Char(' ') + length + QStringLiteral(" หลัก")
        + (rule.dashes ? QStringLiteral(" (ใส่ขีด - คั่นได้)") : QString());
}

TypedValue ReadStoredCode(const QString &stored, const CodeRule &rule, const QString &blankAs)
{
    TypedValue read = ReadCodeText(stored, rule);
    // A blank the rule refuses keeps its problem and does not become blankAs, so callers must
    // still check taken().
    if (read.taken() && read.blank)
        read.text = blankAs;
    return read;
}
