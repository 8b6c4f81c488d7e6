/*
 * Builds the CodeRule for each kind of number, so that its digit counts, dashes and length are set
 * in one place. Each function passes its counts to DigitCode, directly for plain digits or through
 * dashed where dashes may part them. The caller's noun and blankAllowed go into the rule
 * unchanged; nothing is read or checked here.
 */
#include "foundation/CodeRules.h"

namespace {

// The digit bounds go to DigitCode, while longest is set apart from them because it must leave
// room for the dashes: 10 digits with 13 characters leave three.
CodeRule dashed(const QString &noun, int least, int most, int longest, bool keepDashes, bool blankAllowed)
{
    CodeRule rule = DigitCode(noun, least, most, blankAllowed);
    rule.dashes = true;
    rule.keepDashes = keepDashes;
    rule.longest = longest;
    return rule;
}

} // namespace

CodeRule CitizenIdRule(const QString &noun, bool blankAllowed)
{
    // 1-2345-67890-12-3: four dashes at most, as the card prints it.
    return dashed(noun, 13, 13, 17, false, blankAllowed);
}

CodeRule PersonTaxIdRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 10, 13, false, blankAllowed);
}

// A 13-digit number gets 17 characters, room for four dashes; another digit count gets 13, which
// suits 10 digits and three dashes.
CodeRule OfficeTaxIdRule(int digits, const QString &noun, bool blankAllowed)
{
    return dashed(noun, digits, digits, digits == 13 ? 17 : 13, false, blankAllowed);
}

CodeRule EmployerNumberRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 10, 13, false, blankAllowed);
}

CodeRule BankAccountRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 15, 20, true, blankAllowed);
}

CodeRule PostcodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 5, 5, blankAllowed);
}

CodeRule PayingUnitCodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 10, 10, blankAllowed);
}

CodeRule ProvinceCodeRule(const QString &noun, bool blankAllowed)
{
    return DigitCode(noun, 4, 4, blankAllowed);
}

CodeRule TransferAccountRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 10, 0, true, blankAllowed);
}

// At the full 16 digits the 20 characters leave room for four dashes.
CodeRule OtherBankAccountRule(const QString &noun, bool blankAllowed)
{
    return dashed(noun, 10, 16, 20, true, blankAllowed);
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
